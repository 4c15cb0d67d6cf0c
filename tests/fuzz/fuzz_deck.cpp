// libFuzzer target: the whole program on arbitrary deck descriptions. Each
// input is written to a file and run through the same steps as the command
// line (read, lay out, write the PDF, release). Relative file names in the
// deck are looked up from TQ_FUZZ_ROOT, the repository root, so the seeds
// taken from examples/ find their fonts and images. Built and run by
// scripts/fuzz.sh (target "deck"). Any crash, leak, hang or sanitizer report
// is a finding; a run that writes no PDF is not.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "model/cols_rows.h"
#include "model/conf.h"
#include "document/document.h"
#include "reader/reader.h"
#include "ylog.h"

#ifndef TQ_FUZZ_ROOT
#define TQ_FUZZ_ROOT "."
#endif

namespace {

const std::string &work_file(const char *suffix) {
  static const std::string base = "/tmp/tq_fuzz_deck_" + std::to_string(getpid());
  static const std::string deck = base + ".xml", pdf = base + ".pdf";
  return suffix[0] == 'x' ? deck : pdf;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  ylog_set_level(YLOG_CRIT + 1);  // the log is not the subject here
  if (chdir(TQ_FUZZ_ROOT) != 0) abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string &deck = work_file("xml");
  FILE *file = fopen(deck.c_str(), "wb");
  if (!file) abort();
  fwrite(data, 1, size, file);
  fclose(file);
  tq_main *model = tq_init(deck.c_str(), nullptr);
  if (!model) return 0;
  if (tq_compute_cols_rows(model)) tq_create_document(work_file("pdf").c_str(), model);
  tq_free_main(model);
  remove(work_file("pdf").c_str());
  return 0;
}
