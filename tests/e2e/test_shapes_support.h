// Whole runs of small decks for the card drawing tests: one card of 200 by
// 200 points filling a page of the same size, so card and page coordinates
// agree. The PDF is read back with independent tools only: qpdf for the
// uncompressed page content, pdftoppm for pixels, pdfimages for images.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace shapes_test {

inline std::string fixture(const std::string &name) {
  return std::string(TQ_FIXTURES) + "/shapes/" + name;
}

inline std::string read_file(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs a shell command; its standard output, or empty when it fails.
inline std::string command_output(const std::string &command) {
  std::string output;
  FILE *pipe = popen(command.c_str(), "r");
  if (!pipe) return output;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
  pclose(pipe);
  return output;
}

// The first element of a card is on this line of the deck file.
constexpr int kFirstElementLine = 8;

// The deck: `resources` goes on line 3, each of `cards` is the content of one
// card (elements on one line each, the first card's starting on line 8).
inline std::string deck_text(const std::vector<std::string> &cards, const std::string &resources) {
  std::string text =
      "<brunhaven:tavro-quenel>\n"
      "  <unit base=\"pt\"/>\n" +
      resources +
      "\n"
      "  <deck>\n"
      "    <paper width=\"200\" height=\"200\" margin=\"0\"/>\n"
      "    <cardsize width=\"200\" height=\"200\" space=\"0\"/>\n";
  for (const std::string &card : cards) text += "    <card>\n" + card + "\n    </card>\n";
  return text + "  </deck>\n</brunhaven:tavro-quenel>\n";
}

struct run_result {
  int status = -1;
  std::string log;  // standard error
  std::string pdf;  // path of the output
};

class ShapesRun : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tq_shapes_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  run_result run_cards(const std::vector<std::string> &cards, const std::string &resources = "") {
    std::string name = "deck" + std::to_string(++runs_);
    std::string deck = dir_ + "/" + name + ".xml";
    std::ofstream(deck) << deck_text(cards, resources);
    run_result result;
    result.pdf = dir_ + "/" + name + ".pdf";
    std::string log = dir_ + "/" + name + ".log";
    std::string command =
        std::string(TQ_BINARY) + " -i '" + deck + "' -o '" + result.pdf + "' 2>'" + log + "' >/dev/null";
    int status = std::system(command.c_str());
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.log = read_file(log);
    return result;
  }

  run_result run_card(const std::string &elements, const std::string &resources = "") {
    return run_cards({elements}, resources);
  }

  // The uncompressed content stream of page 1, as qpdf writes it.
  static std::string page_content(const std::string &pdf) {
    std::string qdf = command_output("qpdf --qdf --object-streams=disable '" + pdf + "' -");
    size_t page = qdf.find("%% Contents for page 1");
    size_t start = qdf.find("stream\n", page);
    size_t end = qdf.find("endstream", start);
    if (page == std::string::npos || start == std::string::npos || end == std::string::npos) return "";
    return qdf.substr(start + 7, end - start - 7);
  }

  // What the card's elements added to the page: the content of page 1 past
  // what an empty card gives (the page's own marks), from the first line
  // that differs.
  std::string card_content(const run_result &run) {
    if (empty_page_.empty()) empty_page_ = page_content(run_card("").pdf);
    std::string content = page_content(run.pdf);
    size_t same = 0;
    while (same < content.size() && same < empty_page_.size() && content[same] == empty_page_[same]) ++same;
    size_t line_start = content.rfind('\n', same == 0 ? 0 : same - 1);
    return content.substr(line_start == std::string::npos || same == 0 ? 0 : line_start + 1);
  }

  // True when the card's content is exactly that of an empty card: the
  // elements made no PDF call that writes anything.
  bool draws_nothing(const run_result &run) {
    if (empty_page_.empty()) empty_page_ = page_content(run_card("").pdf);
    return page_content(run.pdf) == empty_page_;
  }

  std::string dir_;
  std::string empty_page_;
  int runs_ = 0;
};

struct rgb {
  int r, g, b;
};

// Page 1 rendered at 72 dpi, one pixel per point.
class rendering {
 public:
  explicit rendering(const std::string &pdf) {
    std::string prefix = pdf + ".render";
    std::string command = "pdftoppm -r 72 -singlefile '" + pdf + "' '" + prefix + "'";
    if (std::system(command.c_str()) != 0) return;
    std::string ppm = read_file(prefix + ".ppm");
    std::istringstream header(ppm);
    std::string magic;
    int max_value = 0;
    header >> magic >> width_ >> height_ >> max_value;
    if (magic != "P6" || max_value != 255) return;
    size_t offset = static_cast<size_t>(header.tellg()) + 1;
    pixels_ = ppm.substr(offset);
  }

  bool ok() const { return pixels_.size() == static_cast<size_t>(width_) * height_ * 3 && width_ > 0; }

  // The pixel holding the point (x, y) of the page, y upward.
  rgb at(int x, int y) const {
    size_t index = (static_cast<size_t>(height_ - 1 - y) * width_ + x) * 3;
    auto byte = [&](size_t i) { return static_cast<unsigned char>(pixels_[index + i]); };
    return {byte(0), byte(1), byte(2)};
  }

 private:
  int width_ = 0, height_ = 0;
  std::string pixels_;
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

}  // namespace shapes_test
