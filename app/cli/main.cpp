// The program's entry: options, reading, overrides, layout, PDF, release.
#include "cli.h"
#include "document/document.h"
#include "model/model.h"
#include "overrides.h"
#include "pdflib.h"
#include "reader/reader.h"
#include "ylog.h"

#define YLOG_MODULE_NAME "main"

int main(int argc, char *argv[]) {
  tq_command_line cl;
  if (tq_parse_command_line(argc, argv, &cl) != TQ_CLI_OK) {
    tq_print_usage();
    return 1;
  }
  // The output is opened first: an output that cannot be created fails at
  // once, not after the whole document has been built.
  PDF *output = tq_open_output(cl.output);
  if (!output) return 1;
  tq_main *model = tq_init(cl.input, cl.include_dirs);
  if (!model) {
    PDF_delete(output);  // removes the unused temporary file
    YLOG(ERR, "Unable to read input file '%s'", cl.input);
    return 1;
  }
  model->pdf = output;
  // A run that writes no PDF reports failure: an output that would replace
  // the deck itself, no usable deck, or a document that could not be
  // completed.
  int written = 0;
  if (tq_conf_was_read(cl.output))
    YLOG(ERR, "Output file '%s' is the input deck or one of its included files.", cl.output);
  else if (tq_apply_overrides(model, &cl.overrides) == 1 && tq_compute_cols_rows(model) == 1)
    written = tq_create_document(cl.output, model);
  PDF_delete(model->pdf);  // not used when no document was made
  model->pdf = nullptr;
  tq_free_main(model);
  return written == 1 ? 0 : 1;
}
