// The program's entry: options, reading, overrides, layout, PDF, release.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cli.h"
#include "cli_messages.h"
#include "document/document.h"
#include "model/model.h"
#include "overrides.h"
#include "pdflib.h"
#include "progress_line.h"
#include "raster/raster.h"
#include "reader/reader.h"
#include "serve/serve.h"
#include "stdout_output.h"
#include "watch.h"

#define YLOG_MODULE_NAME "main"

namespace {

bool is_standard_stream(const char *path) {
  return strcmp(path, "-") == 0;
}

void set_verbosity(tq_verbosity verbosity) {
  if (verbosity == TQ_VERBOSITY_QUIET) ylog_set_level(YLOG_ERR);
  if (verbosity == TQ_VERBOSITY_VERBOSE) ylog_set_level(YLOG_INFO);
}

// True when --cards, if given, chooses a card of some deck; otherwise says
// how many cards there are, since a PDF of no page is no proof.
bool cards_are_chosen(const tq_command_line &cl, const tq_main *model) {
  if (!cl.has_cards) return true;
  int64_t most = 0;
  for (const auto &deck : model->decks) {
    int64_t count = static_cast<int64_t>(deck->cards.size());
    if (count > 0 && tq_cards_are_selected(&cl.cards, 1, count)) return true;
    most = std::max(most, count);
  }
  const ylog_message &message = model->decks.size() == 1 ? kMsgNoCardChosen : kMsgNoCardChosenInDecks;
  YLOG_SAY(kOpMain, message, cl.cards_text, static_cast<long long>(most));
  return false;
}

// The lowest level shown for `verbosity`.
unsigned log_threshold(tq_verbosity verbosity) {
  if (verbosity == TQ_VERBOSITY_QUIET) return YLOG_ERR;
  return verbosity == TQ_VERBOSITY_VERBOSE ? YLOG_INFO : YLOG_WARN;
}

// Reads the deck again, lays it out one card per page and writes the
// pictures asked for. When the PDF was written first, what reading and
// drawing the deck says was said then: only errors are shown the second
// time. True when every picture output was written.
bool render_pictures(const tq_command_line &cl, bool pdf_written) {
  if (pdf_written) ylog_set_level(YLOG_ERR);
  tq_deck_pictures asked;  // holds the paths the options take from the deck
  tq_picture_options options = cl.pictures;
  std::unique_ptr<tq_picture_run> run;
  bool drawn = false;
  bool readable = tq_input_is_readable(cl.input);
  tq_main *model = readable ? tq_init(cl.input, cl.include_dirs, cl.defines) : nullptr;
  if (model) {
    asked = model->deck_pictures;
    tq_add_deck_pictures(asked, &options);
    run = std::make_unique<tq_picture_run>(options);
    if (cl.has_cards) model->card_selection = std::make_unique<tq_card_selection>(cl.cards);
    tq_apply_overrides(model, &cl.overrides);
    tq_prepare_for_pictures(model);
    drawn = tq_compute_cols_rows(model) && run->draw(model);
    tq_free_main(model);
  }
  ylog_set_level(log_threshold(cl.verbosity));
  if (readable && !model) YLOG_SAY(kOpMain, kMsgUnreadableInput, cl.input);
  if (!drawn) return false;
  tq_progress_listener progress{};
  if (tq_progress_line_wanted(cl.verbosity == TQ_VERBOSITY_QUIET)) {
    tq_progress_line_follow(&progress);
    tq_follow_picture_rendering(&progress);
  }
  bool written = run->write();
  tq_follow_picture_rendering(nullptr);
  tq_progress_line_erase();
  return written;
}

// True when pictures are to be drawn after the PDF: the command line asks
// for some, or the deck does and can be read again (not from standard
// input, which is said).
bool pictures_asked(const tq_command_line &cl, const tq_render_result &result) {
  if (tq_pictures_wanted(cl.pictures)) return true;
  if (!result.deck_pictures) return false;
  if (!is_standard_stream(cl.input)) return true;
  YLOG_SAY(kOpMain, kMsgDeckPicturesFromStdin);
  return false;
}

// The print-shop check once the PDF at `output` is written: the art at the
// bleed edge read from its pages (unless a password keeps them from being
// read), then the block of findings.
void finish_preflight(const tq_command_line &cl, tq_main *model, const char *output) {
  tq_preflight *check = model->preflight.get();
  bool encrypted = model->master_password && model->user_password;
  if (!check->faces.empty() && encrypted)
    check->edges_unchecked = true;
  else if (!check->faces.empty())
    tq_check_bleed_edges(output, check, cl.pictures.jobs);
  tq_preflight_report(model);
}

// Lays the overrides over the model and writes the document: true when it
// was completed. Its pages and cards are counted, for --watch's line and, on a
// terminal, for the progress line.
bool render_model(const tq_command_line &cl, tq_main *model, const char *output, tq_render_result *result) {
  tq_progress_listener progress{};
  if (tq_progress_line_wanted(cl.verbosity == TQ_VERBOSITY_QUIET)) tq_progress_line_follow(&progress);
  model->progress = &progress;
  // A run that writes no PDF reports failure: an output that would replace
  // the deck itself, no usable deck, or a document that could not be
  // completed.
  bool written = false;
  if (cl.has_cards) model->card_selection = std::make_unique<tq_card_selection>(cl.cards);
  const char *input = nullptr;
  if (tq_conf_was_read(output)) {
    YLOG_SAY(kOpMain, kMsgOutputIsInput, output);
  } else if ((input = tq_input_at(model, output))) {
    YLOG_SAY(kOpMain, kMsgOutputIsAnInput, output, input);
  } else {
    tq_apply_overrides(model, &cl.overrides);
    tq_preflight_start(model, cl.preflight);
    written = tq_compute_cols_rows(model) && cards_are_chosen(cl, model) && tq_create_document(output, model);
  }
  // The cut file follows the PDF's layout, so it is written only with it.
  if (written && cl.cut_file) written = tq_write_cut_file(model, cl.cut_file);
  if (written && model->preflight) finish_preflight(cl, model, output);
  tq_progress_line_erase();
  model->progress = nullptr;
  result->pages = progress.position.page;
  result->text_overflows = model->text_overflows;
  return written;
}

// Reads the deck, lays the overrides over it and writes the PDF to `output`.
// True when a PDF was written.
bool render(const tq_command_line &cl, const char *input, const char *output, tq_render_result *result) {
  // The output is opened first: an output that cannot be created fails at
  // once, not after the whole document has been built.
  PDF *pdf = tq_open_output(output);
  if (!pdf) return false;
  if (!tq_input_is_readable(input)) {
    PDF_delete(pdf);  // removes the unused temporary file
    return false;
  }
  tq_main *model = tq_init(input, cl.include_dirs, cl.defines);
  if (!model) {
    PDF_delete(pdf);  // removes the unused temporary file
    YLOG_SAY(kOpMain, kMsgUnreadableInput, cl.input);
    return false;
  }
  model->pdf = pdf;
  bool written = render_model(cl, model, output, result);
  PDF_delete(model->pdf);  // not used when no document was made
  model->pdf = nullptr;
  result->files = model->used_files;  // kept beyond the model's release
  result->deck_pictures = model->deck_pictures.any();
  tq_free_main(model);
  return written;
}

// One render of --watch, with what its line tells.
tq_render_result watched_render(const tq_command_line &cl) {
  tq_render_result result;
  unsigned long warnings_before = ylog_count(YLOG_WARN);
  uint64_t downloads_before = tq_data_url_reads();
  result.written = render(cl, cl.input, cl.output, &result);
  result.warnings = ylog_count(YLOG_WARN) - warnings_before;
  result.reads_urls = tq_data_url_reads() != downloads_before;
  return result;
}

// Reads the deck again for the preview, with the command line's overrides
// and card selection. Null when it cannot be read.
tq_main *read_deck_for_preview(const tq_command_line &cl) {
  tq_main *model = tq_init(cl.input, cl.include_dirs, cl.defines);
  if (model) {
    if (cl.has_cards) model->card_selection = std::make_unique<tq_card_selection>(cl.cards);
    tq_apply_overrides(model, &cl.overrides);
  } else {
    YLOG_SAY(kOpMain, kMsgUnreadableInput, cl.input);
  }
  return model;
}

// --serve: the preview served on the loopback address, then the watch, each
// of whose renders writes the PDF and then the preview.
int serve(const tq_command_line &cl) {
  tq_preview_server server;
  if (!server.start(cl.serving, cl.input)) return 1;
  printf("Preview of %s at %s\n", cl.input, server.url().c_str());
  fflush(stdout);
  if (cl.serving.open) tq_open_in_browser(server.url());
  auto render = [&cl, &server] {
    auto started = std::chrono::steady_clock::now();
    tq_render_result result = watched_render(cl);
    std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - started;
    // What reading and drawing the deck says was said by the PDF's render:
    // only errors are shown again (the preview gathers every line itself).
    ylog_set_level(YLOG_ERR);
    server.render([&cl] { return read_deck_for_preview(cl); }, result.pages, took.count());
    ylog_set_level(log_threshold(cl.verbosity));
    return result;
  };
  int status = tq_watch(cl.input, cl.output, render, cl.poll_seconds);
  server.stop();
  return status;
}

// The calibration sheet on the paper of -p, -w, -h and -l (a4 by default),
// for sheets turned over as -b says (top to bottom by default).
bool tq_run_calibration(const tq_command_line *cl) {
  const tq_overrides &o = cl->overrides;
  int a4 = tq_get_paper("a4");
  tq_measure width = o.has_width ? o.width : tq_paper_width(a4);
  tq_measure height = o.has_height ? o.height : tq_paper_height(a4);
  if (o.has_landscape) std::swap(width, height);
  int32_t back_side = o.has_back_side && o.back_side == TQ_BACK_HEIGHT ? TQ_BACK_HEIGHT : TQ_BACK_WIDTH;
  return tq_write_calibration(cl->output, width, height, back_side);
}

}  // namespace

int main(int argc, char *argv[]) {
  // Under a file-size limit (ulimit -f) a write past it would kill the run
  // with SIGXFSZ and no message; ignored, the write fails with EFBIG and the
  // run ends with the usual error, its temporary file removed.
  signal(SIGXFSZ, SIG_IGN);
  tq_command_line cl;
  switch (tq_parse_command_line(argc, argv, &cl)) {
    case TQ_CLI_HELP:
      tq_print_help(stdout);
      return 0;
    case TQ_CLI_VERSION:
      tq_print_version(stdout);
      return 0;
    case TQ_CLI_OK:
      break;
    case TQ_CLI_REFUSED:  // the option to blame has been named
      return 1;
    default:
      tq_print_usage();
      return 1;
  }
  if (tq_progress_line_wanted(cl.verbosity == TQ_VERBOSITY_QUIET)) tq_progress_line_install();
  set_verbosity(cl.verbosity);
  tq_log_option_warnings(&cl);
  if (cl.calibration) return tq_run_calibration(&cl) ? 0 : 1;
  std::string passwords[2];
  if (!tq_read_passwords(&cl, passwords)) return 1;
  tq_data_configure(cl.data);
  if (cl.serve) return serve(cl);
  if (cl.watch)
    return tq_watch(
        cl.input, cl.output, [&cl] { return watched_render(cl); }, cl.poll_seconds);
  // Standard input is read through its device file: relative paths in the
  // deck are then taken from the current directory, like any deck's.
  const char *input = is_standard_stream(cl.input) ? "/dev/stdin" : cl.input;
  tq_stdout_output to_stdout;
  bool piped = cl.output && is_standard_stream(cl.output);
  if (piped && !to_stdout.open()) return 1;
  tq_render_result result;
  bool written = !cl.output || render(cl, input, piped ? to_stdout.path() : cl.output, &result);
  if (written && piped && !to_stdout.copy_to_stdout()) written = false;
  if (written && pictures_asked(cl, result)) written = render_pictures(cl, cl.output != nullptr);
  if (!written) return 1;
  // A text cut at the edge of its box fails a strict run even where it is
  // only reported as INFO.
  return cl.strict && (ylog_count(YLOG_WARN) > 0 || result.text_overflows > 0) ? 2 : 0;
}
