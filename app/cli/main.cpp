// The program's entry: options, reading, overrides, layout, PDF, release.
#include <utility>

#include "cli.h"
#include "document/calibration.h"
#include "document/document.h"
#include "model/model.h"
#include "overrides.h"
#include "reader/reader.h"
#include "ylog.h"

#define YLOG_MODULE_NAME "main"

namespace {

// The calibration sheet on the paper of -p, -w, -h and -l (a4 by default),
// for sheets turned over as -b says (top to bottom by default).
int tq_run_calibration(const tq_command_line *cl) {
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
  tq_command_line cl;
  if (tq_parse_command_line(argc, argv, &cl) != TQ_CLI_OK) {
    tq_print_usage();
    return 1;
  }
  if (cl.calibration) return tq_run_calibration(&cl) == 1 ? 0 : 1;
  tq_main *model = tq_init(cl.input, cl.include_dirs);
  if (!model) {
    YLOG(ERR, "Unable to read input file '%s'", cl.input);
    return 1;
  }
  // A run that writes no PDF reports failure: no usable deck, or a document
  // that could not be completed.
  int written = 0;
  if (tq_apply_overrides(model, &cl.overrides) == 1 && tq_compute_cols_rows(model) == 1) {
    written = tq_create_document(cl.output, model);
  }
  tq_free_main(model);
  return written == 1 ? 0 : 1;
}
