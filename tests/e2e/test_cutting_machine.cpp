// Whole runs for cutting machines: the registration marks read back from a
// rendering and measured against the machines' published figures, the
// layout kept clear of them, and the cut file (SVG and DXF, parsed back)
// compared with the card places pdftotext finds in the PDF.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "document_probe.h"

using probe::mm;

namespace {

// Runs of dark pixels (below 128) along image row `row` (from the top), as
// [start, end) in pixels.
std::vector<std::pair<int, int>> dark_spans(const probe::raster &image, int row) {
  std::vector<std::pair<int, int>> spans;
  int start = -1;
  for (int x = 0; x <= image.width; ++x) {
    int value = x < image.width ? image.at(x, row) : 255;
    bool dark = value >= 0 && value < 128;
    if (dark && start < 0) start = x;
    if (!dark && start >= 0) spans.push_back({start, x}), start = -1;
  }
  return spans;
}

// The dark spans of the page row `from_top` points below the top edge, in
// points from the left edge, of a rendering at `dpi`.
std::vector<std::pair<double, double>> spans_at(const probe::raster &image, int dpi, double from_top) {
  double scale = dpi / 72.0;
  std::vector<std::pair<double, double>> spans;
  for (auto [start, end] : dark_spans(image, static_cast<int>(from_top * scale)))
    spans.push_back({start / scale, end / scale});
  return spans;
}

// A millimetre deck on `paper` with `marks`, whose cards carry probe words:
// L starts at the card's left edge, R ends at its right edge, B (turned a
// quarter turn) starts at its bottom edge and T ends at its top edge.
std::string write_probe_deck(const probe::temp_dir &dir, const std::string &paper, const std::string &marks,
                             const std::string &cardsize, int cards) {
  std::string path = dir.file("cut.xml");
  std::ofstream out(path);
  out << "<brunhaven:tavro-quenel><unit base=\"mm\"/><fonts default=\"Helvetica\"/><templates>"
      << "<template id=\"probes\">"
      << "<text x=\"0\" y=\"40\" width=\"$CARD_TRIM_WIDTH\" height=\"6\" size=\"8\" "
         "color=\"#000000\">L</text>"
      << "<text x=\"0\" y=\"60\" width=\"$CARD_TRIM_WIDTH\" height=\"6\" size=\"8\" color=\"#000000\" "
         "align=\"right\">R</text>"
      << "<text x=\"20\" y=\"0\" width=\"$CARD_TRIM_HEIGHT\" height=\"6\" size=\"8\" color=\"#000000\" "
         "rotation=\"90\">B</text>"
      << "<text x=\"40\" y=\"0\" width=\"$CARD_TRIM_HEIGHT\" height=\"6\" size=\"8\" color=\"#000000\" "
         "rotation=\"90\" align=\"right\">T</text>"
      << "</template></templates><deck>" << paper << cardsize << marks;
  for (int i = 0; i < cards; ++i) out << "<card template=\"probes\"/>";
  out << "</deck></brunhaven:tavro-quenel>";
  return path;
}

// A card's trim rectangle in millimetres from the page's lower-left corner.
struct card_rect {
  double left, bottom, right, top;
};

// The edges of every card of page `page`, from its probe words, each list
// sorted: lefts, bottoms, rights, tops.
std::map<std::string, std::vector<double>> edges_from_pdf(const std::string &pdf, int page,
                                                          double page_height) {
  std::map<std::string, std::vector<double>> edges;
  for (const probe::word_box &w : probe::words_of(pdf, page)) {
    if (w.text == "L") edges["left"].push_back(w.x_min * 0.3528);
    if (w.text == "R") edges["right"].push_back(w.x_max * 0.3528);
    if (w.text == "B") edges["bottom"].push_back((page_height - w.y_max) * 0.3528);
    if (w.text == "T") edges["top"].push_back((page_height - w.y_min) * 0.3528);
  }
  for (auto &[name, list] : edges) std::sort(list.begin(), list.end());
  return edges;
}

std::map<std::string, std::vector<double>> edges_of(const std::vector<card_rect> &rects) {
  std::map<std::string, std::vector<double>> edges;
  for (const card_rect &r : rects) {
    edges["left"].push_back(r.left);
    edges["right"].push_back(r.right);
    edges["bottom"].push_back(r.bottom);
    edges["top"].push_back(r.top);
  }
  for (auto &[name, list] : edges) std::sort(list.begin(), list.end());
  return edges;
}

void expect_same_edges(const std::map<std::string, std::vector<double>> &pdf,
                       const std::map<std::string, std::vector<double>> &cut) {
  for (const char *name : {"left", "right", "bottom", "top"}) {
    SCOPED_TRACE(name);
    auto p = pdf.find(name), c = cut.find(name);
    ASSERT_TRUE(p != pdf.end() && c != cut.end());
    ASSERT_EQ(p->second.size(), c->second.size());
    for (size_t i = 0; i < p->second.size(); ++i) EXPECT_NEAR(p->second[i], c->second[i], 0.05) << i;
  }
}

// The number of attribute `name` in the tag starting at `from`.
double attribute(const std::string &text, size_t from, const std::string &name) {
  return probe::tag_number(text, from, name);
}

// The rectangles of the SVG group of page `page`, turned to the page frame
// with y up; the corner radius of each rounded one in `radii`.
std::vector<card_rect> svg_rects(const std::string &svg, int page, double page_height_mm,
                                 std::vector<double> *radii) {
  std::vector<card_rect> rects;
  size_t group = svg.find("<g id=\"page-" + std::to_string(page) + "\"");
  if (group == std::string::npos) return rects;
  size_t end = svg.find("</g>", group);
  for (size_t at = svg.find("<rect", group); at != std::string::npos && at < end;
       at = svg.find("<rect", at + 1)) {
    double x = attribute(svg, at, "x"), y = attribute(svg, at, "y");
    double w = attribute(svg, at, "width"), h = attribute(svg, at, "height");
    rects.push_back({x, page_height_mm - y - h, x + w, page_height_mm - y});
    double rx = attribute(svg, at, "rx");
    if (!std::isnan(rx)) radii->push_back(rx);
  }
  return rects;
}

// The closed polylines of DXF layer `layer`: each one's bounding box, and
// the bulges its vertices carry.
std::vector<card_rect> dxf_rects(const std::string &dxf, const std::string &layer,
                                 std::vector<double> *bulges) {
  std::istringstream in(dxf);
  std::vector<std::pair<int, std::string>> pairs;
  std::string code, value;
  while (std::getline(in, code) && std::getline(in, value)) pairs.push_back({std::atoi(code.c_str()), value});
  std::vector<card_rect> rects;
  for (size_t i = 0; i < pairs.size(); ++i) {
    if (pairs[i].first != 0 || pairs[i].second != "POLYLINE") continue;
    card_rect box = {1e9, 1e9, -1e9, -1e9};
    bool ours = false, closed = false;
    std::vector<double> own_bulges;
    double x = 0;
    for (++i; i < pairs.size() && !(pairs[i].first == 0 && pairs[i].second == "SEQEND"); ++i) {
      auto [c, v] = pairs[i];
      if (c == 8) ours = v == layer;
      if (c == 70) closed = std::atoi(v.c_str()) & 1;
      if (c == 10) x = std::atof(v.c_str());
      if (c == 20) {
        double y = std::atof(v.c_str());
        box = {std::min(box.left, x), std::min(box.bottom, y), std::max(box.right, x), std::max(box.top, y)};
      }
      if (c == 42) own_bulges.push_back(std::atof(v.c_str()));
    }
    if (!ours || !closed) continue;
    rects.push_back(box);
    bulges->insert(bulges->end(), own_bulges.begin(), own_bulges.end());
  }
  return rects;
}

}  // namespace

// Silhouette on a4: a 5 mm square at the top left and L marks 5 mm long and
// 1 mm thick at the other corners, all 10 mm inside the edges; marks="4"
// adds one at the bottom right. Cricut on letter: a 1 mm frame round the
// 6.75 by 9.25 inch area, centred.
TEST(RegistrationMarks, SizesAndPlacesFollowTheMachinesFigures) {
  const int dpi = 288;
  const double w = mm(210), h = mm(297), tolerance = 0.6;
  auto expect_spans = [&](const probe::raster &page, double from_top,
                          const std::vector<std::pair<double, double>> &expected) {
    SCOPED_TRACE("row " + std::to_string(from_top * 0.3528) + " mm from the top");
    std::vector<std::pair<double, double>> spans = spans_at(page, dpi, from_top);
    ASSERT_EQ(spans.size(), expected.size());
    for (size_t i = 0; i < spans.size(); ++i) {
      EXPECT_NEAR(spans[i].first, expected[i].first, tolerance) << i;
      EXPECT_NEAR(spans[i].second, expected[i].second, tolerance) << i;
    }
  };
  for (bool four : {false, true}) {
    SCOPED_TRACE(four ? "four marks" : "three marks");
    probe::temp_dir dir;
    std::string deck =
        write_probe_deck(dir, "<paper type=\"a4\"/>",
                         std::string("<marks style=\"silhouette\"") + (four ? " marks=\"4\"" : "") + "/>",
                         "<cardsize width=\"63\" height=\"88\"/>", 1);
    std::string pdf = dir.file("cut.pdf");
    probe::command_result result = probe::run_deck_file(deck, pdf, ">/dev/null");
    ASSERT_EQ(result.status, 0) << result.output;
    probe::raster page = probe::render_page(pdf, dir.file("marks"), {1, dpi, true, false});
    ASSERT_TRUE(page.ok());
    // 12.5 mm down: the square's middle and the top-right L's upright arm.
    expect_spans(page, mm(12.5), {{mm(10), mm(15)}, {w - mm(11), w - mm(10)}});
    // 10.5 mm down: the square and the top-right L's level arm.
    expect_spans(page, mm(10.5), {{mm(10), mm(15)}, {w - mm(15), w - mm(10)}});
    // 10.5 mm up from the bottom: the bottom-left L, and with four marks the
    // bottom-right one.
    if (four)
      expect_spans(page, h - mm(10.5), {{mm(10), mm(15)}, {w - mm(15), w - mm(10)}});
    else
      expect_spans(page, h - mm(10.5), {{mm(10), mm(15)}});
    // The back of nothing: no cut marks in the margins, only the marks.
    expect_spans(page, mm(5), {});
  }
  {
    SCOPED_TRACE("cricut");
    probe::temp_dir dir;
    std::string deck = write_probe_deck(dir, "<paper type=\"letter\"/>", "<marks style=\"cricut\"/>",
                                        "<cardsize width=\"63\" height=\"88\"/>", 1);
    std::string pdf = dir.file("cut.pdf");
    ASSERT_EQ(probe::run_deck_file(deck, pdf, ">/dev/null").status, 0);
    probe::raster page = probe::render_page(pdf, dir.file("marks"), {1, dpi, true, false});
    ASSERT_TRUE(page.ok());
    double left = (8.5 - 6.75) / 2 * 72, right = left + 6.75 * 72, frame = mm(1);
    double top = (11 - 9.25) / 2 * 72;
    // Half-way down the page: the frame's two sides.
    expect_spans(page, 5.5 * 72, {{left - frame, left}, {right, right + frame}});
    // Just inside the top of the frame: its sides only; its top edge across.
    expect_spans(page, top - frame / 2, {{left - frame, right + frame}});
  }
}

// The layout moves inward, out of the marks' clear strips: cards on a deck
// with 5 mm margins start 18 mm in (10 mm inset, 5 mm mark, 3 mm clear); a
// card too wide for what is left is a warning naming the machine.
TEST(RegistrationMarks, MoveTheCardsInwardOrSayTheyNoLongerFit) {
  probe::temp_dir dir;
  std::string deck =
      write_probe_deck(dir, "<paper type=\"a4\" margin=\"5\"/>", "<marks style=\"silhouette\"/>",
                       "<cardsize width=\"63\" height=\"88\"/>", 9);
  std::string pdf = dir.file("cut.pdf");
  probe::command_result result = probe::run_deck_file(deck, pdf, ">/dev/null --verbose");
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_NE(result.output.find("Margins raised to keep the cards clear of the Silhouette registration marks"),
            std::string::npos)
      << result.output;
  std::map<std::string, std::vector<double>> edges = edges_from_pdf(pdf, 1, mm(297));
  ASSERT_FALSE(edges["left"].empty());
  EXPECT_NEAR(edges["left"].front(), 18, 0.05);
  EXPECT_NEAR(edges["bottom"].front(), 18, 0.05);
  // Three columns need 63 * 3 + 2 * 2 = 193 mm, more than the 174 mm left.
  EXPECT_EQ(edges["left"].size(), 4u) << "two columns, two rows";

  std::string wide = write_probe_deck(dir, "<paper type=\"a4\"/>", "<marks style=\"silhouette\"/>",
                                      "<cardsize width=\"180\" height=\"88\"/>", 1);
  result = probe::run_deck_file(wide, pdf, ">/dev/null");
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(
      result.output.find("Cards do not fit inside the Silhouette registration marks [line 1]. Deck skipped."),
      std::string::npos)
      << result.output;
}

// The cut file's outlines stand exactly where the PDF's cards are, on every
// front page, in SVG and in DXF, with the deck's corner radius; a bleed
// keeps the outlines on the trim lines.
TEST(CutFile, OutlinesMeetTheCardsOfThePdfInSvgAndDxf) {
  struct layout_case {
    const char *name, *paper, *marks, *cardsize, *back;
  };
  const layout_case cases[] = {
      {"silhouette", "<paper type=\"a4\"/>", "<marks style=\"silhouette\"/>",
       "<cardsize width=\"63\" height=\"88\" radius=\"3mm\"/>", ""},
      {"cricut, bleed, duplex", "<paper type=\"letter\"/>", "<marks style=\"cricut\"/>",
       "<cardsize width=\"63\" height=\"88\" radius=\"2\" bleed=\"1.5\"/>", "<back side=\"width\"/>"},
      {"centred, no machine", "<paper type=\"a4\" align=\"center\" margin=\"7\"/>", "",
       "<cardsize width=\"63.5\" height=\"88.9\" space=\"3\"/>", ""},
  };
  for (const layout_case &c : cases) {
    SCOPED_TRACE(c.name);
    probe::temp_dir dir;
    std::string deck = write_probe_deck(dir, c.paper, c.marks, c.cardsize, 7);
    if (*c.back) {
      std::string text = probe::read_file(deck);
      text.insert(text.find("<templates>"), c.back);
      std::ofstream(deck) << text;
    }
    std::string pdf = dir.file("cut.pdf");
    bool letter = std::string(c.paper).find("letter") != std::string::npos;
    double page_height = letter ? 11 * 72 : mm(297), page_height_mm = page_height * 0.3528;
    int second_front = *c.back ? 3 : 2;
    for (const char *kind : {"svg", "dxf"}) {
      SCOPED_TRACE(kind);
      std::string cut = dir.file(std::string("cut.") + kind);
      probe::command_result result = probe::run_deck_file(deck, pdf, "--cut-file " + probe::shell_quote(cut));
      ASSERT_EQ(result.status, 0) << result.output;
      std::string text = probe::read_file(cut);
      ASSERT_FALSE(text.empty());
      for (int page : {1, second_front}) {
        SCOPED_TRACE("page " + std::to_string(page));
        std::vector<double> corners;
        std::vector<card_rect> rects = std::string(kind) == "svg"
                                           ? svg_rects(text, page, page_height_mm, &corners)
                                           : dxf_rects(text, "PAGE_" + std::to_string(page), &corners);
        ASSERT_FALSE(rects.empty());
        expect_same_edges(edges_from_pdf(pdf, page, page_height), edges_of(rects));
        double radius = std::string(c.cardsize).find("radius=\"3mm\"") != std::string::npos ? 3
                        : std::string(c.cardsize).find("radius") != std::string::npos       ? 2
                                                                                            : 0;
        for (double corner : corners)
          EXPECT_NEAR(corner, std::string(kind) == "svg" ? radius : std::tan(M_PI / 8), 1e-4);
        EXPECT_EQ(corners.size(), radius > 0 ? rects.size() * (std::string(kind) == "svg" ? 1 : 4) : 0u);
      }
    }
  }
}

// Gaps too narrow for a clean cut are an INFO line; a cut file of another
// kind is refused before anything is written.
TEST(CutFile, SaysWhenGapsAreTooNarrowAndRefusesOtherKinds) {
  probe::temp_dir dir;
  std::string deck =
      write_probe_deck(dir, "<paper type=\"a4\"/>", "", "<cardsize width=\"63\" height=\"88\"/>", 4);
  std::string pdf = dir.file("cut.pdf");
  probe::command_result result =
      probe::run_deck_file(deck, pdf, "--verbose --cut-file " + probe::shell_quote(dir.file("cut.svg")));
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_NE(result.output.find("Gaps of 0.0 mm between cards; a cutting machine needs 2.0 mm [line 1]."),
            std::string::npos)
      << result.output;
  std::string other = dir.file("other.pdf");
  result = probe::run_deck_file(deck, other, "--cut-file " + probe::shell_quote(dir.file("cut.png")));
  EXPECT_EQ(result.status, 1);
  EXPECT_FALSE(std::ifstream(other).good());
  EXPECT_FALSE(std::ifstream(dir.file("cut.png")).good());
}
