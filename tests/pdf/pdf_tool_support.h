// Helpers for tests that write a PDF through the PDF_* operations and read it
// back with independent tools (qpdf, poppler-utils).
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "pdflib.h"

namespace pdf_test {

struct tool_result {
  int status = -1;
  std::string output;  // standard output and standard error
};

inline std::string quote(const std::string &text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Runs a shell command and captures what it prints.
inline tool_result run(const std::string &command) {
  tool_result result;
  std::FILE *pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return result;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, n);
  int status = pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

inline std::string read_file(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A fresh directory removed with its contents at the end of the test.
class temp_dir {
 public:
  temp_dir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tq-pdf-XXXXXX").string();
    path_ = mkdtemp(pattern.data()) ? pattern : std::string();
  }
  ~temp_dir() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  std::string file(const std::string &name) const { return path_ + "/" + name; }
  const std::string &path() const { return path_; }
  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(path_))
      names.push_back(entry.path().filename().string());
    return names;
  }

 private:
  std::string path_;
};

// A PDF handle released at the end of the test.
struct handle {
  PDF *p = PDF_new();
  ~handle() { PDF_delete(p); }
  operator PDF *() const { return p; }
};

// Begins a document at `path`; a failure fails the test.
inline void begin(PDF *p, const std::string &path, const std::string &options = "") {
  ASSERT_EQ(PDF_begin_document(p, path.c_str(), 0, options.c_str()), 1) << PDF_get_errmsg(p);
}

// One word of `pdftotext -bbox`, coordinates from the top of the page.
struct word_box {
  std::string text;
  double x_min, y_min, x_max, y_max;
};

// The value of attribute `name` ("xMin=\"12.5\"") in a tag.
inline double attribute(const std::string &tag, const std::string &name) {
  std::size_t at = tag.find(name + "=\"");
  return at == std::string::npos ? -1e9 : std::stod(tag.substr(at + name.size() + 2));
}

inline std::vector<word_box> words_of(const std::string &pdf) {
  std::string html = run("pdftotext -bbox " + quote(pdf) + " -").output;
  std::vector<word_box> words;
  for (std::size_t at = html.find("<word "); at != std::string::npos; at = html.find("<word ", at + 1)) {
    std::size_t text_start = html.find('>', at) + 1;
    std::size_t text_end = html.find("</word>", text_start);
    std::string tag = html.substr(at, text_start - at);
    words.push_back({html.substr(text_start, text_end - text_start), attribute(tag, "xMin"),
                     attribute(tag, "yMin"), attribute(tag, "xMax"), attribute(tag, "yMax")});
  }
  return words;
}

// Tool output with every run of blanks shrunk to one, so that aligned
// columns can be matched as plain text.
inline std::string squeeze(const std::string &text) {
  std::string out;
  for (char c : text)
    if (c != ' ' || out.empty() || out.back() != ' ') out += c;
  return out;
}

inline bool contains(const std::string &text, const std::string &part) {
  return text.find(part) != std::string::npos;
}

// The pixel colour of a page rendered by pdftoppm at 72 dpi (1 pixel per
// point), at (x, y) in PDF coordinates (origin lower left).
struct rgb {
  int r, g, b;
};

class rendered_page {
 public:
  rendered_page(const std::string &pdf, const std::string &prefix) {
    run("pdftoppm -r 72 -f 1 -l 1 -singlefile " + quote(pdf) + " " + quote(prefix));
    std::string data = read_file(prefix + ".ppm");
    std::istringstream in(data);
    std::string magic;
    int max = 0;
    in >> magic >> width_ >> height_ >> max;
    in.get();
    if (magic != "P6" || max != 255) return;
    pixels_ = data.substr(static_cast<std::size_t>(in.tellg()));
  }
  bool ok() const { return pixels_.size() >= static_cast<std::size_t>(width_) * height_ * 3 && width_ > 0; }
  rgb at(int x, int y) const {
    std::size_t offset = (static_cast<std::size_t>(height_ - 1 - y) * width_ + x) * 3;
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(pixels_[offset + i]); };
    return {byte(0), byte(1), byte(2)};
  }

 private:
  int width_ = 0, height_ = 0;
  std::string pixels_;
};

}  // namespace pdf_test
