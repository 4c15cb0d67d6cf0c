// Creating the PDF document: option list, information entries, resources,
// the per-deck variables and the decks' pages, all inside one handler of the
// PDF layer's errors.
#include "document.h"

#include <algorithm>
#include <exception>

#include "document_messages.h"
#include "draw/draw.h"
#include "imposition.h"
#include "pdflib.h"
#include "progress.h"

#define YLOG_MODULE_NAME "document"

namespace {

void set_info_when_set(PDF *pdf, const char *key, const tq_optional_text &value) {
  if (value) PDF_set_info(pdf, key, value->c_str());
}

void write_information(tq_main *main) {
  PDF *pdf = main->pdf;
  PDF_set_info(pdf, "Creator", "Brunhaven Tavro-Quenel (" TQ_HOME_PAGE ")");
  set_info_when_set(pdf, "Author", main->author);
  PDF_set_info(
      pdf, "Title",
      main->title ? main->title->c_str() : "Cards generated using Brunhaven Tavro-Quenel (" TQ_HOME_PAGE ")");
  set_info_when_set(pdf, "Subject", main->subject);
  set_info_when_set(pdf, "Keywords", main->keywords);
  set_info_when_set(pdf, "Copyright", main->copyright);
  set_info_when_set(pdf, "Version", main->version);
  set_info_when_set(pdf, "Language", main->lang);
  set_info_when_set(pdf, "Note", main->note);
}

// The print-shop check names each font the written file does not embed,
// once, however many encodings it was loaded in.
void note_unembedded_fonts(tq_main *main) {
  std::vector<std::string> &names = main->preflight->unembedded_fonts;
  for (const pdf_font_entry &font : PDF_document_fonts(main->pdf))
    if (!font.embedded && std::find(names.begin(), names.end(), font.name) == names.end())
      names.push_back(font.name);
}

void set_element_group(tq_main *main, const char *const names[3], tq_measure width, tq_measure height) {
  for (int i = 0; i < 3; ++i) tq_expr_set_element(main, names[i], width, height);
}

// Steps run inside the error handler, from the opening of the file to its
// end. False when the file could not be created or a deck could not be drawn
// whole.
bool write_document(const char *path, tq_main *main) {
  std::string options = tq_document_options(main);
  if (PDF_begin_document(main->pdf, path, 0, options.c_str()) == -1) {
    YLOG_SAY(kOpCreateDocument, kMsgCannotCreateFile, path);
    YLOG_SAY(kOpCreateDocument, kMsgSystemReason, PDF_get_errmsg(main->pdf));
    return false;
  }
  write_information(main);
  tq_load_fonts(main);
  tq_load_images(main);
  size_t deck_count = main->decks.size();
  tq_expr_set_scalar(main, "DECK_TOTAL", static_cast<double>(deck_count));
  tq_progress_start(main);
  for (size_t i = 0; i < deck_count; ++i) {
    tq_deck *deck = main->decks[i].get();
    tq_set_deck_variables(main, deck, static_cast<int>(i + 1));
    if (!tq_process_deck(main, deck)) return false;  // the unfinished document is discarded
  }
  tq_process_hidden_card(main);
  tq_close_images(main);
  // A picture named by a data row is known only once drawn: the document
  // must not replace it.
  if (const char *input = tq_input_at(main, path)) {
    YLOG_SAY(kOpCreateDocument, kMsgOutputIsAnInput, path, input);
    return false;
  }
  PDF_end_document(main->pdf, "");
  if (main->preflight) note_unembedded_fonts(main);
  return true;
}

}  // namespace

std::string tq_document_options(const tq_main *main) {
  pdf_optlist options;
  options.keyword("compatibility", tq_pdf_version_name(main->compatibility));
  if (main->master_password && main->user_password)
    options.text("masterpassword", main->master_password->c_str())
        .text("userpassword", main->user_password->c_str());
  const tq_deck *first = main->decks.empty() ? nullptr : main->decks.front().get();
  bool landscape = first && first->layout.page_width > first->layout.page_height;
  options.text("viewerpreferences", tq_viewer_preferences(main->back_side, landscape));
  return options.str();
}

std::string tq_viewer_preferences(int32_t back_side, bool landscape) {
  std::string preferences = "printscaling None";
  if (back_side != TQ_BACK_WIDTH && back_side != TQ_BACK_HEIGHT) return preferences;
  // A sheet turned over left to right (mirrored backs) turns about its long
  // edge when portrait, one turned top to bottom about its short edge;
  // landscape paper swaps the two.
  bool long_edge = (back_side == TQ_BACK_HEIGHT) != landscape;
  return preferences + (long_edge ? " duplex DuplexFlipLongEdge" : " duplex DuplexFlipShortEdge");
}

void tq_set_deck_variables(tq_main *main, const tq_deck *deck, int index) {
  static const char *const page[3] = {"PAGE", "PAGE_DIM", "PAGE_DIMENSION"};
  static const char *const card[3] = {"CARD", "CARD_DIM", "CARD_DIMENSION"};
  static const char *const margin[3] = {"MARGIN", "MARGIN_DIM", "MARGIN_DIMENSION"};
  static const char *const space[3] = {"SPACE", "SPACE_DIM", "SPACE_DIMENSION"};
  static const char *const count[3] = {"CARD_DECK", "CARDS_IN_DECK", "NBR_CARDS_IN_DECK"};
  const tq_deck_lengths &lengths = deck->layout.lengths;
  tq_expr_set_scalar(main, "DECK_INDEX", index);
  set_element_group(main, page, lengths.paper_width, lengths.paper_height);
  set_element_group(main, card, lengths.card_width, lengths.card_height);
  set_element_group(main, margin, lengths.margin_width, lengths.margin_height);
  set_element_group(main, space, lengths.space_width, lengths.space_height);
  for (const char *name : count) tq_expr_set_scalar(main, name, static_cast<double>(deck->cards.size()));
  // CARD is the trimmed card; art reaches CARD_BLEED beyond it on every side.
  tq_expr_set_measure(main, "CARD_BLEED", lengths.bleed);
  tq_expr_set_measure(main, "CARD_TRIM_WIDTH", lengths.card_width);
  tq_expr_set_measure(main, "CARD_TRIM_HEIGHT", lengths.card_height);
}

PDF *tq_open_output(const char *path) {
  PDF *pdf = PDF_new();
  if (!pdf) {
    YLOG_SAY(kOpCreateDocument, kMsgPdfAllocation);
    return nullptr;
  }
  if (PDF_open_output(pdf, path, 0) == 1) return pdf;
  YLOG_SAY(kOpCreateDocument, kMsgCannotCreateFile, path);
  YLOG_SAY(kOpCreateDocument, kMsgSystemReason, PDF_get_errmsg(pdf));
  PDF_delete(pdf);
  return nullptr;
}

bool tq_catch_pdf_errors(PDF *pdf, const char *operation, const std::function<bool()> &steps) {
  try {
    return steps();
  } catch (const pdf_error &) {
    YLOG_SAY(operation, kMsgPdfException, PDF_get_errnum(pdf), PDF_get_apiname(pdf), PDF_get_errmsg(pdf));
  } catch (const std::exception &error) {
    // Anything else escaping the layer (memory exhausted) ends the document
    // the same way rather than the run.
    YLOG_SAY(operation, kMsgPdfException, 0, "", error.what());
  }
  return false;
}

bool tq_create_document(const char *path, tq_main *main) {
  if (!main->pdf) main->pdf = PDF_new();
  if (!main->pdf) {
    YLOG_SAY(kOpCreateDocument, kMsgPdfAllocation);
    return false;
  }
  main->markup_width = tq_markup_width;
  bool written =
      tq_catch_pdf_errors(main->pdf, kOpCreateDocument, [&] { return write_document(path, main); });
  main->markup_width = nullptr;
  PDF_delete(main->pdf);
  main->pdf = nullptr;  // no dangling handle for whoever looks later
  return written;
}
