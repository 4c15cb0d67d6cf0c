// The program's entry: options, reading, overrides, layout, PDF, release.
#include "cli.h"
#include "document/document.h"
#include "model/model.h"
#include "overrides.h"
#include "reader/reader.h"
#include "ylog.h"

#define YLOG_MODULE_NAME "main"

int main(int argc, char *argv[]) {
  tq_command_line cl;
  if (tq_parse_command_line(argc, argv, &cl) != TQ_CLI_OK) {
    tq_print_usage();
    return 1;
  }
  tq_main *model = tq_init(cl.input, cl.include_dirs, cl.defines);
  if (!model) {
    YLOG(ERR, "Unable to read input file '%s'", cl.input);
    return 1;
  }
  // A run that writes no PDF reports failure: no usable deck, or a document
  // that could not be completed.
  int written = 0;
  if (cl.has_cards) model->card_selection = new tq_card_selection(cl.cards);
  if (tq_apply_overrides(model, &cl.overrides) == 1 && tq_compute_cols_rows(model) == 1) {
    written = tq_create_document(cl.output, model);
  }
  tq_free_main(model);
  return written == 1 ? 0 : 1;
}
