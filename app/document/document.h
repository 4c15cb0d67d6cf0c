// The PDF document of one run: options, information, fonts, masks and
// images, then the pages of every deck.
#pragma once

#include <string>

#include "calibration.h"
#include "model/model.h"

// Creates the PDF handle and opens the output file at `path` at once, so that
// an output that cannot be created ends the run before the deck is read.
// Returns the handle, or null after logging ERR "Unable to create file '%s'"
// and the system's reason. Give it to tq_create_document in `main->pdf`.
PDF *tq_open_output(const char *path);

// Writes the whole PDF to `path`, with the handle of tq_open_output when
// `main->pdf` holds one, else with a new one; the handle is deleted either
// way. Returns 1 when the document was completed, 0 when it could not be
// created or a PDF layer error ended it.
int tq_create_document(const char *path, tq_main *main);

// The option list of PDF_begin_document: the compatibility level, when both
// are set the two passwords, each quoted as one option value, and the
// viewer preferences for the first deck's paper.
std::string tq_document_options(const tq_main *main);

// Viewer preferences that make the document print at actual size and, with
// back pages, duplex with the flip that matches `back_side` on portrait or
// landscape paper.
std::string tq_viewer_preferences(int32_t back_side, bool landscape);

// Publishes DECK_INDEX (`index` from 1) and the sizes and card count of
// `deck` as expression variables.
void tq_set_deck_variables(tq_main *main, const tq_deck *deck, int index);

// Registers every declared font with the PDF layer. Returns 1.
int tq_load_fonts(tq_main *main);
