// The PDF document of one run: options, information, fonts, masks and
// images, then the pages of every deck.
#pragma once

#include <string>

#include "conf.h"

// Writes the whole PDF to `path`. Returns 1 when the document was completed,
// 0 when it could not be created or a PDF layer error ended it.
int tq_create_document(const char *path, tq_main *main);

// The option list of PDF_begin_document: the compatibility level and, when
// both are set, the two passwords, each quoted as one option value.
std::string tq_document_options(const tq_main *main);

// Publishes DECK_INDEX (`index` from 1) and the sizes and card count of
// `deck` as expression variables.
void tq_set_deck_variables(tq_main *main, const tq_deck *deck, int index);

// Registers every declared font with the PDF layer. Returns 1.
int tq_load_fonts(tq_main *main);
// Loads every mask, then every image. A failure does not stop the loading of
// the others; the result is 1, or that of the first failure.
int tq_load_images(tq_main *main);
// Loads one image (is_mask 0) or mask (is_mask 1) and sets its handles.
// 1 when loaded or absent, 0 for an unknown type or a file that cannot be
// opened, -22 for a mask that is not PNG.
int tq_load_image(tq_main *main, tq_image *image, int is_mask);
// Closes an image and its own mask file, and clears their handles. Returns 1.
int tq_close_image(tq_main *main, tq_image *image);
// Closes every image of `images`; masks stay open until the document ends.
int tq_close_images(tq_main *main);
