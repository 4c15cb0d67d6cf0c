// The PDF document of one run: options, information, fonts, masks and
// images, then the pages of every deck.
#pragma once

#include <functional>
#include <string>

#include "calibration.h"
#include "cut_file.h"
#include "model/model.h"

// Creates the PDF handle and opens the output file at `path` at once, so that
// an output that cannot be created ends the run before the deck is read.
// Returns the handle, or null after logging ERR "Unable to create file '%s'"
// and the system's reason. Give it to tq_create_document in `main->pdf`.
PDF *tq_open_output(const char *path);

// Writes the whole PDF to `path`, with the handle of tq_open_output when
// `main->pdf` holds one, else with a new one; the handle is deleted either
// way. True when the document was completed; false when it could not be
// created or a PDF layer error ended it.
bool tq_create_document(const char *path, tq_main *main);

// Runs `steps`, the writing of a whole document on `pdf`, and is the one
// place that catches what the PDF layer throws: a kit error (or anything
// else escaping the layer, such as exhausted memory) is logged once for
// `operation` and gives false, the document unfinished. Otherwise what
// `steps` returns.
bool tq_catch_pdf_errors(PDF *pdf, const char *operation, const std::function<bool()> &steps);

// The option list of PDF_begin_document: the compatibility level, when both
// are set the two passwords, each quoted as one option value, and the
// viewer preferences for the first deck's paper.
std::string tq_document_options(const tq_main *main);

// Viewer preferences that make the document print at actual size and, with
// back pages, duplex with the flip that matches `back_side` on portrait or
// landscape paper.
std::string tq_viewer_preferences(int32_t back_side, bool landscape);

// Publishes DECK_INDEX (`index` from 1), the sizes of `deck` as laid out, in
// their own units, and its card count as expression variables.
void tq_set_deck_variables(tq_main *main, const tq_deck *deck, int index);

// Registers every declared font with the PDF layer.
void tq_load_fonts(tq_main *main);
