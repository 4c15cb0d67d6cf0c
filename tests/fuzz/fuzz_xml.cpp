// libFuzzer target: arbitrary bytes read as a document, searched with a few
// paths, written back in both forms and released. Any crash, hang, leak or
// sanitizer report is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "ydom.h"
#include "ylog.h"

namespace {

const char *const paths[] = {"*", "//*", "/*/..", "*[@id|x]", "*/@* != ''", "a|b/c", "//*[@k='v']/.."};

void search(ydom_t *doc) {
  for (const char *path : paths) {
    yvect_t nodes = ydom_xpath(doc, path);
    yvect_free(&nodes, nullptr, nullptr);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static bool quiet = (ylog_set_level(YLOG_CRIT + 1), true);
  (void)quiet;
  std::string text(reinterpret_cast<const char *>(data), size);
  ydom_t *doc = ydom_new();
  ydom_read_memory(doc, text.c_str());
  // The path language also runs on the input's first bytes as a path. Paths
  // come from the program, never from a deck, and each "//" multiplies the
  // set by design, so paths with more than one are left out.
  std::string path = text.substr(0, 32).c_str();
  if (path.find("//") == path.rfind("//")) {
    yvect_t nodes = ydom_xpath(doc, path.c_str());
    yvect_free(&nodes, nullptr, nullptr);
  }
  search(doc);
  doc->status = TQ_OK;  // write even a partly read tree
  ystr_t compact = ydom_to_string(doc);
  ystr_free(&compact);
  FILE *sink = fopen("/dev/null", "w");
  if (sink) {
    ydom_write(doc, sink);
    fclose(sink);
  }
  ydom_del(doc);
  return 0;
}
