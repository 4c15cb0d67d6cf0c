// Whole runs of the program on deck fixtures, and independent readers of the
// PDF it writes: pdfinfo for pages, sizes, boxes and information, qpdf for
// encryption, pdftoppm renderings for the band and cut marks.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace probe {

// 1 point is 0.3528 mm in the program's measures.
inline double mm(double millimetres) {
  return millimetres / 0.3528;
}

struct command_result {
  int status = -1;
  std::string output;  // standard output and standard error together
};

// Arguments are put in single quotes, so paths and passwords reach the
// command as written.
inline std::string shell_quote(const std::string &text) {
  std::string result = "'";
  for (char c : text) result += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return result + "'";
}

inline command_result run(const std::string &command) {
  command_result result;
  FILE *pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return result;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, n);
  int status = pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

// A fresh directory for one test's output, removed at its end.
class temp_dir {
 public:
  temp_dir() {
    char pattern[] = "/tmp/tq_document_XXXXXX";
    path_ = mkdtemp(pattern) ? pattern : "";
  }
  ~temp_dir() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  std::string file(const std::string &name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

inline std::string fixture(const std::string &name) {
  return std::string(TQ_FIXTURES) + "/document/" + name;
}

// Runs the program on a fixture deck with extra options.
inline command_result run_deck(const std::string &deck, const std::string &output,
                               const std::string &options = "") {
  return run(std::string(TQ_BINARY) + " -i " + shell_quote(fixture(deck)) + " -o " + shell_quote(output) +
             " " + options);
}

// The value of the line "key: value" in the output of a reader, or "".
inline std::string field(const std::string &text, const std::string &key) {
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind(key + ":", 0) != 0) continue;
    size_t start = line.find_first_not_of(' ', key.size() + 1);
    return start == std::string::npos ? "" : line.substr(start);
  }
  return "";
}

inline int page_count(const std::string &pdf) {
  std::string pages = field(run("pdfinfo " + shell_quote(pdf)).output, "Pages");
  return pages.empty() ? -1 : std::atoi(pages.c_str());
}

inline std::string read_file(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

// A rendered page: grey (1 channel) or colour (3 channels), rows from the top.
struct raster {
  int width = 0, height = 0, channels = 0;
  std::vector<unsigned char> pixels;

  int at(int x, int y, int channel = 0) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return -1;
    return pixels[(static_cast<size_t>(y) * width + x) * channels + channel];
  }
};

// Renders page `page` with pdftoppm at `dpi`, without anti-aliasing so that a
// one-point line is a run of solid pixels.
inline raster render(const std::string &pdf, int page, int dpi, bool colour, const std::string &dir) {
  std::string base = dir + "/page" + std::to_string(page) + (colour ? "c" : "g");
  std::string command = "pdftoppm -aa no -aaVector no -singlefile -r " + std::to_string(dpi) +
                        (colour ? "" : " -gray") + " -f " + std::to_string(page) + " -l " +
                        std::to_string(page) + " " + shell_quote(pdf) + " " + shell_quote(base);
  raster image;
  if (run(command).status != 0) return image;
  std::string data = read_file(base + (colour ? ".ppm" : ".pgm"));
  std::istringstream header(data);
  std::string magic;
  int maximum = 0;
  header >> magic >> image.width >> image.height >> maximum;
  image.channels = magic == "P6" ? 3 : 1;
  size_t offset = static_cast<size_t>(header.tellg()) + 1;
  size_t size = static_cast<size_t>(image.width) * image.height * image.channels;
  if (data.size() >= offset + size) image.pixels.assign(data.begin() + offset, data.begin() + offset + size);
  return image;
}

// Centres of the runs of dark pixels (below 128) along one image row or
// column, in pixels from its start.
inline std::vector<double> dark_runs(const raster &image, bool along_row, int fixed) {
  std::vector<double> centres;
  int length = along_row ? image.width : image.height;
  int start = -1;
  for (int i = 0; i <= length; ++i) {
    int value = i < length ? (along_row ? image.at(i, fixed) : image.at(fixed, i)) : 255;
    bool dark = value >= 0 && value < 128;
    if (dark && start < 0) start = i;
    if (!dark && start >= 0) {
      centres.push_back((start + i) / 2.0);
      start = -1;
    }
  }
  return centres;
}

}  // namespace probe
