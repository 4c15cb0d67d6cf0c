// Reading speed of the XML toolkit: generates documents of several shapes at
// 1/4, 1/2 and all of a target size (default 50 MB), reads each from a file
// into a DOM tree and prints the time per megabyte. Linear reading shows as a
// constant time per megabyte across the three sizes of one shape. Times are
// processor time of this process, so other work on a shared machine does not
// blur them.
//
// Usage: xml_read [megabytes]
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "ydom.h"

namespace {

using generator = std::string (*)(size_t bytes);

// Cards with attributes and short texts, like a deck description.
std::string many_elements(size_t bytes) {
  std::string text = "<?xml version=\"1.0\"?>\n<deck name=\"bench\">\n";
  for (int i = 0; text.size() < bytes; i++)
    text += "  <card id=\"c" + std::to_string(i) + "\" x=\"1mm\"><text value=\"Card &amp; " +
            std::to_string(i) + "\">Title  of\n  card</text></card>\n";
  return text + "</deck>\n";
}

// One text node holding everything.
std::string one_long_text(size_t bytes) {
  std::string text = "<a>";
  while (text.size() < bytes) text += "word  ";
  return text + "</a>";
}

// One attribute value holding everything.
std::string one_long_attribute(size_t bytes) {
  std::string text = "<a v='";
  text.append(bytes, 'x');
  return text + "'/>";
}

// One element with as many attributes as the size allows.
std::string many_attributes(size_t bytes) {
  std::string text = "<a";
  for (int i = 0; text.size() < bytes; i++) text += " a" + std::to_string(i) + "='v'";
  return text + "/>";
}

// Text broken by abandoned tags, merged into one text node piece by piece.
std::string merged_text(size_t bytes) {
  std::string text = "<a>";
  while (text.size() < bytes) text += "t<b=c ";
  return text + "</a>";
}

// Elements nested as deep as the size allows.
std::string deep(size_t bytes) {
  size_t depth = bytes / 8;
  std::string text;
  text.reserve(depth * 8);
  for (size_t i = 0; i < depth; i++) text += "<n>";
  for (size_t i = 0; i < depth; i++) text += "</n>";
  return text;
}

double seconds_to_read(const std::string &text) {
  const char *path = "xml_read_bench.xml";
  FILE *file = fopen(path, "w");
  if (!file || fwrite(text.data(), 1, text.size(), file) != text.size()) {
    perror(path);
    exit(1);
  }
  fclose(file);
  std::clock_t start = std::clock();
  ydom_t *doc = ydom_new();
  int status = ydom_read_file(doc, path);
  ydom_del(doc);
  double elapsed = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
  remove(path);
  if (status != 1) {
    fprintf(stderr, "read failed with %d\n", status);
    exit(1);
  }
  return elapsed;
}

}  // namespace

int main(int argc, char **argv) {
  size_t megabytes = argc > 1 ? strtoul(argv[1], nullptr, 10) : 50;
  struct {
    const char *name;
    generator make;
  } shapes[] = {{"many elements", many_elements},
                {"one long text", one_long_text},
                {"one long attribute", one_long_attribute},
                {"many attributes", many_attributes},
                {"merged text", merged_text},
                {"deep nesting", deep}};
  printf("%-20s %10s %10s %12s\n", "shape", "MB", "seconds", "ms per MB");
  for (const auto &shape : shapes) {
    for (size_t quarter : {1, 2, 4}) {
      std::string text = shape.make(megabytes * quarter * 1024 * 1024 / 4);
      double mb = static_cast<double>(text.size()) / (1024 * 1024);
      double seconds = seconds_to_read(text);
      printf("%-20s %10.1f %10.3f %12.2f\n", shape.name, mb, seconds, 1000 * seconds / mb);
    }
  }
  return 0;
}
