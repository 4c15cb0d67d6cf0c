// Names of the sources documents are read from, numbered once per process so
// that every node can carry its file in an int rather than a string.
#include <deque>
#include <mutex>
#include <new>
#include <string>

#include "ydom.h"
#include "ydom_node.h"

namespace {

// Number n is names[n - 1]. A deque keeps each name in place as it grows,
// so a name handed out stays valid. A deck names a handful of files, and
// reading it again (watch, preview) finds them already here.
struct source_names {
  std::mutex lock;
  std::deque<std::string> names;
};

source_names &registry() {
  static source_names names;
  return names;
}

}  // namespace

int ydom_source_named(const char *name) {
  if (!name) return 0;
  source_names &sources = registry();
  std::lock_guard<std::mutex> hold(sources.lock);
  for (size_t i = 0; i < sources.names.size(); ++i)
    if (sources.names[i] == name) return static_cast<int>(i + 1);
  try {
    sources.names.emplace_back(name);
  } catch (const std::bad_alloc &) {
    return 0;
  }
  return static_cast<int>(sources.names.size());
}

const char *ydom_source_name(int source) {
  source_names &sources = registry();
  std::lock_guard<std::mutex> hold(sources.lock);
  if (source <= 0 || static_cast<size_t>(source) > sources.names.size()) return nullptr;
  return sources.names[static_cast<size_t>(source) - 1].c_str();
}

void ydom_set_source(ydom_t *doc, int source) {
  if (doc) doc->source = source;
}

int ydom_node_source(const ydom_node_t *node) {
  return node ? node->source : 0;
}
