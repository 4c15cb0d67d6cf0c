// The cut file of a run for a cutting machine: the outline of every card on
// each front page, as SVG or DXF, at 1:1 in millimetres and in the page's own
// frame, so that it meets the registration marks printed on that page.
#include "cut_file.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "document_messages.h"
#include "imposition.h"

#define YLOG_MODULE_NAME "document"

namespace {

constexpr double kMmPerPoint = 0.3528;

// The gap below which a blade cutting one card may tear its neighbour.
constexpr double kLeastGapMm = 2;

// A card outline in millimetres from the page's lower-left corner.
struct outline {
  double x, y, width, height, radius;
};

// The outlines of one front page.
struct cut_page {
  int64_t number;  // of the front page in the PDF, from 1
  double width, height;
  std::vector<outline> outlines;
};

// Numbers as the PDF writes them: fixed notation, at most four decimals.
std::string number(double value) {
  char text[64];
  value = std::round(value * 10000) / 10000;
  if (value == 0) value = 0;  // no "-0"
  auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 4);
  std::string out(text, result.ptr);
  out.erase(out.find_last_not_of('0') + 1);
  if (out.back() == '.') out.pop_back();
  return out;
}

// The gaps between cards are too narrow for a clean cut: say so once per deck.
void check_gaps(const tq_deck *deck) {
  const tq_sheet &sheet = deck->layout.sheet;
  double gap = 1e300;
  if (deck->columns > 1) gap = std::min(gap, sheet.space_width * kMmPerPoint);
  if (deck->rows > 1) gap = std::min(gap, sheet.space_height * kMmPerPoint);
  if (gap < kLeastGapMm - 1e-9)
    YLOG_SAY(kOpWriteCutFile, kMsgCutGapTooSmall, gap, kLeastGapMm, tq_location_text(deck->place).c_str());
}

// The outlines of every drawn front page of every deck, in the order the PDF
// holds the pages.
std::vector<cut_page> collect_pages(const tq_main *main) {
  std::vector<cut_page> pages;
  int64_t page_number = 0;
  for (const auto &owned : main->decks) {
    const tq_deck *deck = owned.get();
    if (deck->columns <= 0 || deck->rows <= 0) continue;
    check_gaps(deck);
    const tq_deck_layout &layout = deck->layout;
    int per_page = deck->columns * deck->rows;
    double radius = tq_measure_convert(deck->radius, TQ_MILLIMETER);
    int64_t cards = static_cast<int64_t>(deck->cards.size());
    for (int64_t sheet = 0; sheet < tq_deck_sheet_count(deck); ++sheet) {
      if (!tq_sheet_is_drawn(main, deck, sheet)) continue;
      bool back_first = layout.back_pages && main->back_reverse;
      cut_page page = {page_number + (back_first ? 2 : 1),
                       layout.page_width * kMmPerPoint,
                       layout.page_height * kMmPerPoint,
                       {}};
      page_number += layout.back_pages ? 2 : 1;
      for (int i = 0; i < per_page && sheet * per_page + i < cards; ++i) {
        if (!tq_card_is_selected(main->card_selection.get(), sheet * per_page + i + 1)) continue;
        tq_box box = tq_card_box_on_page(deck, layout.front, i);
        double width = box.width * kMmPerPoint, height = box.height * kMmPerPoint;
        page.outlines.push_back({box.x * kMmPerPoint, box.y * kMmPerPoint, width, height,
                                 std::min(radius, std::min(width, height) / 2)});
      }
      pages.push_back(std::move(page));
    }
  }
  return pages;
}

// SVG: y runs down from the top of the page; one group per front page.
std::string svg_of(const std::vector<cut_page> &pages) {
  double width = 0, height = 0;
  for (const cut_page &page : pages)
    width = std::max(width, page.width), height = std::max(height, page.height);
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
      number(width) + "mm\" height=\"" + number(height) + "mm\" viewBox=\"0 0 " + number(width) + " " +
      number(height) + "\">\n";
  for (const cut_page &page : pages) {
    out += "<g id=\"page-" + std::to_string(page.number) +
           "\" fill=\"none\" stroke=\"#ff0000\" stroke-width=\"0.1\">\n";
    for (const outline &o : page.outlines) {
      out += "<rect x=\"" + number(o.x) + "\" y=\"" + number(page.height - o.y - o.height) + "\" width=\"" +
             number(o.width) + "\" height=\"" + number(o.height) + "\"";
      if (o.radius > 0) out += " rx=\"" + number(o.radius) + "\" ry=\"" + number(o.radius) + "\"";
      out += "/>\n";
    }
    out += "</g>\n";
  }
  return out + "</svg>\n";
}

void dxf_pair(std::string *out, int code, const std::string &value) {
  *out += std::to_string(code) + "\n" + value + "\n";
}

// One closed polyline: the rectangle counter-clockwise from its bottom edge,
// each rounded corner an arc of a quarter turn (bulge tan(22.5 degrees)).
void dxf_outline(std::string *out, const std::string &layer, const outline &o) {
  dxf_pair(out, 0, "POLYLINE");
  dxf_pair(out, 8, layer);
  dxf_pair(out, 66, "1");
  dxf_pair(out, 70, "1");
  const double bulge = std::tan(M_PI / 8), r = o.radius;
  double x0 = o.x, y0 = o.y, x1 = o.x + o.width, y1 = o.y + o.height;
  struct vertex {
    double x, y, bulge;
  };
  std::vector<vertex> vertices;
  if (r > 0)
    vertices = {{x0 + r, y0, 0}, {x1 - r, y0, bulge}, {x1, y0 + r, 0}, {x1, y1 - r, bulge},
                {x1 - r, y1, 0}, {x0 + r, y1, bulge}, {x0, y1 - r, 0}, {x0, y0 + r, bulge}};
  else
    vertices = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
  for (const vertex &v : vertices) {
    dxf_pair(out, 0, "VERTEX");
    dxf_pair(out, 8, layer);
    dxf_pair(out, 10, number(v.x));
    dxf_pair(out, 20, number(v.y));
    if (v.bulge != 0) dxf_pair(out, 42, number(v.bulge));
  }
  dxf_pair(out, 0, "SEQEND");
  dxf_pair(out, 8, layer);
}

// DXF (AutoCAD R12, read by every cutter's software): y runs up from the
// bottom of the page, units millimetres, one layer per front page.
std::string dxf_of(const std::vector<cut_page> &pages) {
  std::string out;
  dxf_pair(&out, 0, "SECTION");
  dxf_pair(&out, 2, "HEADER");
  dxf_pair(&out, 9, "$ACADVER");
  dxf_pair(&out, 1, "AC1009");
  dxf_pair(&out, 9, "$INSUNITS");
  dxf_pair(&out, 70, "4");
  dxf_pair(&out, 0, "ENDSEC");
  dxf_pair(&out, 0, "SECTION");
  dxf_pair(&out, 2, "ENTITIES");
  for (const cut_page &page : pages)
    for (const outline &o : page.outlines) dxf_outline(&out, "PAGE_" + std::to_string(page.number), o);
  dxf_pair(&out, 0, "ENDSEC");
  dxf_pair(&out, 0, "EOF");
  return out;
}

bool ends_with(const char *path, const char *suffix) {
  size_t length = strlen(path), size = strlen(suffix);
  return length >= size && strcasecmp(path + length - size, suffix) == 0;
}

// Writes `bytes` to a temporary file beside `path` and renames it over
// `path` once complete, so a failed run leaves no partial cut file and an
// older one untouched. False, with errno set, on any failure.
bool write_whole_file(const char *path, const std::string &bytes) {
  std::string temp = std::string(path) + ".XXXXXX";
  int fd = mkstemp(temp.data());
  if (fd < 0) return false;
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  // mkstemp makes the file private; a cut file is as readable as the PDF.
  mode_t mask = umask(0);
  umask(mask);
  bool ok = done == bytes.size() && fchmod(fd, 0666 & ~mask) == 0 && fsync(fd) == 0;
  int saved = errno;
  ok = close(fd) == 0 && ok;
  if (ok && rename(temp.c_str(), path) == 0) return true;
  saved = ok ? errno : saved;
  unlink(temp.c_str());
  errno = saved;
  return false;
}

}  // namespace

bool tq_cut_file_kind_is_known(const char *path) {
  return ends_with(path, ".svg") || ends_with(path, ".dxf");
}

bool tq_write_cut_file(const tq_main *main, const char *path) {
  if (!tq_cut_file_kind_is_known(path)) {
    YLOG_SAY(kOpWriteCutFile, kMsgUnknownCutFileKind, path);
    return false;
  }
  std::vector<cut_page> pages = collect_pages(main);
  std::string bytes = ends_with(path, ".svg") ? svg_of(pages) : dxf_of(pages);
  if (write_whole_file(path, bytes)) return true;
  YLOG_SAY(kOpWriteCutFile, kMsgCannotWriteCutFile, path, strerror(errno));
  return false;
}
