// What the tests of every layer use to write files, run commands and read a
// PDF back with independent tools: shell quoting, running a command, a
// temporary directory, whole files, fixture paths, the program's command
// line, pages rendered to pixels by pdftoppm and words with their boxes from
// pdftotext -bbox.
#pragma once

#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <ostream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace probe {

// Puts `text` in single quotes, so that a path or a password reaches the
// command as written.
inline std::string shell_quote(const std::string &text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

struct command_result {
  int status = -1;     // the exit status, or -1 when the command did not exit
  std::string output;  // what it wrote on standard output and standard error
};

// Runs `command` with the shell. Its own redirections win over the capture:
// a command ending in "2>/dev/null" gives its standard output alone, one
// ending in ">/dev/null" its standard error alone.
inline command_result run(const std::string &command) {
  command_result result;
  std::FILE *pipe = popen(("{ " + command + "\n} 2>&1").c_str(), "r");
  if (pipe == nullptr) return result;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, n);
  int status = pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

// The command line that runs the program on `deck` and writes `output`.
inline std::string program_command(const std::string &deck, const std::string &output) {
  return std::string(TQ_BINARY) + " -i " + shell_quote(deck) + " -o " + shell_quote(output);
}

// The bytes of a file, or "" when it cannot be read.
inline std::string read_file(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The path of `relative` below tests/fixtures.
inline std::string fixture(const std::string &relative) {
  return std::string(TQ_FIXTURES) + "/" + relative;
}

// Every file ending in .xml below `dir`, in a stable order.
inline std::vector<std::string> xml_files(const std::string &dir) {
  std::vector<std::string> files;
  for (const auto &entry : std::filesystem::recursive_directory_iterator(dir))
    if (entry.is_regular_file() && entry.path().extension() == ".xml") files.push_back(entry.path().string());
  std::sort(files.begin(), files.end());
  return files;
}

// A fresh directory, removed with its contents when the object goes. Its
// path is empty when it could not be made.
class temp_dir {
 public:
  temp_dir() {
    std::error_code ignored;
    std::string pattern = (std::filesystem::temp_directory_path(ignored) / "tq-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~temp_dir() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  temp_dir(const temp_dir &) = delete;
  temp_dir &operator=(const temp_dir &) = delete;

  const std::string &path() const { return path_; }
  std::string file(const std::string &name) const { return path_ + "/" + name; }

  // The names of what the directory holds, sorted.
  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    std::error_code ignored;
    for (const auto &entry : std::filesystem::directory_iterator(path_, ignored))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  std::string path_;
};

struct rgb {
  int r, g, b;
};

inline bool near(rgb actual, rgb expected, int tolerance = 3) {
  return std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
         std::abs(actual.b - expected.b) <= tolerance;
}

inline std::ostream &operator<<(std::ostream &out, rgb c) {
  return out << "rgb(" << c.r << ", " << c.g << ", " << c.b << ")";
}

constexpr rgb kWhite = {255, 255, 255};
constexpr rgb kRed = {255, 0, 0};
constexpr rgb kBlue = {0, 0, 255};

// A rendered page: grey (1 channel) or colour (3 channels), 8-bit samples,
// rows from the top.
struct raster {
  int width = 0, height = 0, channels = 0;
  std::vector<unsigned char> pixels;

  bool ok() const {
    return width > 0 && pixels.size() == static_cast<std::size_t>(width) * height * channels;
  }

  // The sample of `channel` at column x of row y (from the top), or -1
  // outside the image.
  int at(int x, int y, int channel = 0) const {
    if (x < 0 || y < 0 || x >= width || y >= height || channel < 0 || channel >= channels) return -1;
    return pixels[(static_cast<std::size_t>(y) * width + x) * channels + channel];
  }

  // The colour of the pixel at column x of row y counted from the bottom:
  // the page point (x, y) of a rendering at 72 dpi. Each part is -1 outside
  // the image.
  rgb at_point(int x, int y) const {
    int row = height - 1 - y;
    if (channels == 1) return {at(x, row), at(x, row), at(x, row)};
    return {at(x, row, 0), at(x, row, 1), at(x, row, 2)};
  }
};

// Reads a binary PGM (P5) or PPM (P6) file with 8-bit samples, as pdftoppm
// writes them; an empty raster for anything else.
inline raster read_pnm(const std::string &path) {
  std::string data = read_file(path);
  std::istringstream header(data);
  std::string magic;
  int width = 0, height = 0, maximum = 0;
  header >> magic >> width >> height >> maximum;
  raster image;
  if (!header || (magic != "P5" && magic != "P6") || maximum != 255 || width <= 0 || height <= 0)
    return image;
  int channels = magic == "P6" ? 3 : 1;
  std::size_t offset = static_cast<std::size_t>(header.tellg()) + 1;  // one blank after the maximum
  std::size_t size = static_cast<std::size_t>(width) * height * channels;
  if (data.size() < offset + size) return image;
  image.width = width;
  image.height = height;
  image.channels = channels;
  image.pixels.assign(data.begin() + offset, data.begin() + offset + size);
  return image;
}

struct render_options {
  int page = 1;
  int dpi = 72;  // 72: one pixel per point
  bool grey = false;
  bool antialias = true;  // false: a one-point line is a run of solid pixels
};

// Renders one page of `pdf` with pdftoppm into `prefix`.ppm (or .pgm when
// grey) and reads it back; an empty raster when pdftoppm fails.
inline raster render_page(const std::string &pdf, const std::string &prefix,
                          const render_options &options = {}) {
  std::string page = std::to_string(options.page);
  std::string command = "pdftoppm" + std::string(options.antialias ? "" : " -aa no -aaVector no") +
                        " -singlefile -r " + std::to_string(options.dpi) + (options.grey ? " -gray" : "") +
                        " -f " + page + " -l " + page + " " + shell_quote(pdf) + " " + shell_quote(prefix);
  if (run(command).status != 0) return raster();
  return read_pnm(prefix + (options.grey ? ".pgm" : ".ppm"));
}

// One word of pdftotext -bbox.
struct word_box {
  std::string text;
  double x_min, y_min, x_max, y_max;  // points from the page's top left
  int page;                           // 1-based
};

// The number in `name="..."` of the tag starting at `from`, or NaN.
inline double tag_number(const std::string &text, std::size_t from, const std::string &name) {
  std::size_t end = text.find('>', from);
  std::size_t at = text.find(" " + name + "=\"", from);
  if (at == std::string::npos || at > end) return std::numeric_limits<double>::quiet_NaN();
  return std::strtod(text.c_str() + at + name.size() + 3, nullptr);
}

// The words of page `page` of `pdf` in reading order, or of every page when
// `page` is 0. The text is as pdftotext writes it, entities included.
inline std::vector<word_box> words_of(const std::string &pdf, int page = 0) {
  std::string pages = page > 0 ? " -f " + std::to_string(page) + " -l " + std::to_string(page) : "";
  std::string html = run("pdftotext -bbox" + pages + " " + shell_quote(pdf) + " - 2>/dev/null").output;
  std::vector<word_box> words;
  int current = page > 0 ? page - 1 : 0;
  // Pages open with <page ...>; each word reads <word xMin=".." yMin=".."
  // xMax=".." yMax="..">text</word>.
  for (std::size_t at = html.find('<'); at != std::string::npos; at = html.find('<', at + 1)) {
    if (html.compare(at, 6, "<page ") == 0) ++current;
    if (html.compare(at, 6, "<word ") != 0) continue;
    std::size_t start = html.find('>', at);
    std::size_t end = html.find("</word>", at);
    if (start == std::string::npos || end == std::string::npos || end < start) break;
    words.push_back({html.substr(start + 1, end - start - 1), tag_number(html, at, "xMin"),
                     tag_number(html, at, "yMin"), tag_number(html, at, "xMax"), tag_number(html, at, "yMax"),
                     current});
  }
  return words;
}

}  // namespace probe
