// Creating the PDF document: option list, information entries, resources,
// the per-deck variables and the decks' pages, all inside one handler of the
// PDF layer's errors.
#include "document.h"

#include <exception>

#include "draw/draw.h"
#include "imposition.h"
#include "pdflib.h"
#include "progress.h"
#include "ylog.h"

#define YLOG_MODULE_NAME "document"

namespace {

void set_info_when_set(PDF *pdf, const char *key, const char *value) {
  if (value) PDF_set_info(pdf, key, value);
}

void write_information(tq_main *main) {
  PDF *pdf = main->pdf;
  PDF_set_info(pdf, "Creator", "Brunhaven Tavro-Quenel (" TQ_HOME_PAGE ")");
  set_info_when_set(pdf, "Author", main->author);
  PDF_set_info(pdf, "Title",
               main->title ? main->title : "Cards generated using Brunhaven Tavro-Quenel (" TQ_HOME_PAGE ")");
  set_info_when_set(pdf, "Subject", main->subject);
  set_info_when_set(pdf, "Keywords", main->keywords);
  set_info_when_set(pdf, "Copyright", main->copyright);
  set_info_when_set(pdf, "Version", main->version);
  set_info_when_set(pdf, "Language", main->lang);
  set_info_when_set(pdf, "Note", main->note);
}

void set_element_group(tq_main *main, const char *const names[3], tq_measure width, tq_measure height) {
  for (int i = 0; i < 3; ++i) tq_expr_set_element(main, names[i], width, height);
}

// Steps run inside the error handler, from the opening of the file to its
// end. Returns 1 when the document was completed, 0 when the file could not
// be created or a deck could not be drawn whole.
int write_document(const char *path, tq_main *main) {
  std::string options = tq_document_options(main);
  if (PDF_begin_document(main->pdf, path, 0, options.c_str()) == -1) {
    YLOG_AS("tq_create_document", ERR, "Unable to create file '%s'", path);
    YLOG_AS("tq_create_document", ERR, "%s", PDF_get_errmsg(main->pdf));  // the system's reason
    return 0;
  }
  write_information(main);
  tq_load_fonts(main);
  tq_load_images(main);
  uint32_t deck_count = yvect_count(main->decks);
  tq_expr_set_scalar(main, "DECK_TOTAL", deck_count);
  tq_progress_start(main);
  for (uint32_t i = 0; i < deck_count; ++i) {
    tq_deck *deck = static_cast<tq_deck *>(main->decks[i]);
    tq_set_deck_variables(main, deck, static_cast<int>(i + 1));
    if (tq_process_deck(main, deck) == 0) return 0;  // the unfinished document is discarded
  }
  tq_close_images(main);
  PDF_end_document(main->pdf, "");
  return 1;
}

}  // namespace

std::string tq_document_options(const tq_main *main) {
  pdf_optlist options;
  options.keyword("compatibility", tq_pdf_version_name(main->compatibility));
  if (main->master_password && main->user_password)
    options.text("masterpassword", main->master_password).text("userpassword", main->user_password);
  const tq_deck *first = yvect_count(main->decks) ? static_cast<const tq_deck *>(main->decks[0]) : nullptr;
  bool landscape = first && tq_measure_convert(first->paper_width, TQ_POINT) >
                                tq_measure_convert(first->paper_height, TQ_POINT);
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
  tq_expr_set_scalar(main, "DECK_INDEX", index);
  set_element_group(main, page, deck->paper_width, deck->paper_height);
  set_element_group(main, card, deck->card_width, deck->card_height);
  set_element_group(main, margin, deck->margin_width, deck->margin_height);
  set_element_group(main, space, deck->space_width, deck->space_height);
  for (const char *name : count) tq_expr_set_scalar(main, name, yvect_count(deck->cards));
  // CARD is the trimmed card; art reaches CARD_BLEED beyond it on every side.
  tq_expr_set_measure(main, "CARD_BLEED", deck->bleed);
  tq_expr_set_measure(main, "CARD_TRIM_WIDTH", deck->card_width);
  tq_expr_set_measure(main, "CARD_TRIM_HEIGHT", deck->card_height);
}

PDF *tq_open_output(const char *path) {
  PDF *pdf = PDF_new();
  if (!pdf) {
    YLOG_AS("tq_create_document", ERR, "PDF allocation error.");
    return nullptr;
  }
  if (PDF_open_output(pdf, path, 0) == 1) return pdf;
  YLOG_AS("tq_create_document", ERR, "Unable to create file '%s'", path);
  YLOG_AS("tq_create_document", ERR, "%s", PDF_get_errmsg(pdf));  // the system's reason
  PDF_delete(pdf);
  return nullptr;
}

int tq_create_document(const char *path, tq_main *main) {
  if (!main->pdf) main->pdf = PDF_new();
  if (!main->pdf) {
    YLOG(ERR, "PDF allocation error.");
    return 0;
  }
  int result = 0;
  try {
    result = write_document(path, main);
  } catch (const pdf_error &) {
    YLOG(ERR, "PDFlib exception:\n[%d] %s: %s\n", PDF_get_errnum(main->pdf), PDF_get_apiname(main->pdf),
         PDF_get_errmsg(main->pdf));
    result = 0;
  } catch (const std::exception &error) {
    // Anything else escaping the layer (memory exhausted) ends the document
    // the same way rather than the run.
    YLOG(ERR, "PDFlib exception:\n[%d] %s: %s\n", 0, "", error.what());
    result = 0;
  }
  PDF_delete(main->pdf);
  main->pdf = nullptr;  // no dangling handle for whoever looks later
  return result;
}
