// Line layout inside a box. Widths are asked for single words, blank runs
// and characters and then added up, which is exact for PDF text (no
// kerning: a run's width is the sum of its bytes' advances) and keeps the
// layout linear in the length of the text.
#include "text_layout.h"

#include <algorithm>
#include <cmath>

namespace {

// Tolerance for a baseline that lands on the box bottom after a few
// additions of fractional leadings.
constexpr double baseline_tolerance = 1e-6;

struct broken_line {
  std::size_t begin = 0;
  std::size_t end = 0;   // excludes the blanks at a break
  std::size_t next = 0;  // where the following line starts
  double width = 0;
  bool ends_paragraph = false;
  bool hyphen = false;
};

template <typename View>
std::size_t skip_blanks(View text, std::size_t pos, std::size_t limit) {
  while (pos < limit && text[pos] == typename View::value_type(' ')) ++pos;
  return pos;
}

template <typename View>
std::size_t paragraph_end(View text, std::size_t pos) {
  const std::size_t end = text.find(typename View::value_type('\n'), pos);
  return end == View::npos ? text.size() : end;
}

// The longest run from `begin` that fits `width` with its hyphen and ends
// at a marked break point, else, with `anywhere`, at any character; `begin`
// itself when there is none.
template <typename View, typename Width>
broken_line hyphenate_word(View text, std::size_t begin, std::size_t limit, double width,
                           const Width &width_of, const pdf_word_breaks &breaks) {
  broken_line marked{.begin = begin, .end = begin}, any = marked;
  double run = 0;
  for (std::size_t end = begin + 1; end < limit; ++end) {
    run += width_of(text.substr(end - 1, 1));
    if (!(run + breaks.hyphen_width <= width)) break;
    broken_line here{
        .begin = begin, .end = end, .next = end, .width = run + breaks.hyphen_width, .hyphen = true};
    if (end < breaks.allowed.size() && breaks.allowed[end]) marked = here;
    if (breaks.anywhere) any = here;
  }
  return marked.end > begin ? marked : any;
}

// The longest run from `begin` (at least one character) no wider than `width`,
// for a word that does not fit on a line of its own: with `breaks`, the one
// that ends at a break point and fits with its hyphen when there is one.
template <typename View, typename Width>
broken_line break_inside_word(View text, std::size_t begin, std::size_t limit, double width,
                              const Width &width_of, const pdf_word_breaks *breaks) {
  if (breaks) {
    broken_line hyphenated = hyphenate_word(text, begin, limit, width, width_of, *breaks);
    if (hyphenated.end > begin) return hyphenated;
  }
  broken_line line{.begin = begin, .end = begin + 1};
  line.width = width_of(text.substr(begin, 1));
  while (line.end < limit) {
    const double next = line.width + width_of(text.substr(line.end, 1));
    if (!(next <= width)) break;
    line.width = next;
    ++line.end;
  }
  line.next = line.end;
  return line;
}

// Takes words while they fit; `begin` is the start of the line, `limit` the
// end of its paragraph.
template <typename View, typename Width>
broken_line fill_line(View text, std::size_t begin, std::size_t limit, double width, const Width &width_of,
                      const pdf_word_breaks *breaks) {
  broken_line line{.begin = begin, .end = begin};
  std::size_t word = skip_blanks(text, begin, limit);
  double blanks_width = width_of(text.substr(begin, word - begin));
  bool has_word = false;
  while (word < limit) {
    std::size_t word_end = text.find(typename View::value_type(' '), word);
    word_end = std::min(word_end == View::npos ? limit : word_end, limit);
    const double candidate = line.width + blanks_width + width_of(text.substr(word, word_end - word));
    if (!(candidate <= width)) {
      if (!has_word) return break_inside_word(text, begin, limit, width, width_of, breaks);
      line.next = word;
      return line;
    }
    has_word = true;
    line.width = candidate;
    line.end = word_end;
    word = skip_blanks(text, word_end, limit);
    blanks_width = width_of(text.substr(word_end, word - word_end));
  }
  line.next = limit;
  line.ends_paragraph = true;
  return line;
}

// The next line starting at `pos`: an empty paragraph is an empty line, a
// paragraph's end consumes its line feed.
template <typename View, typename Width>
broken_line next_line(View text, std::size_t pos, double width, const Width &width_of,
                      const pdf_word_breaks *breaks) {
  broken_line line = fill_line(text, pos, paragraph_end(text, pos), width, width_of, breaks);
  if (line.ends_paragraph && line.next < text.size())
    ++line.next;
  else if (!line.ends_paragraph)
    line.next = skip_blanks(text, line.next, text.size());
  return line;
}

template <typename View>
std::size_t count_blanks(View text) {
  return std::count(text.begin(), text.end(), typename View::value_type(' '));
}

// Characters from `pos` on, or 0 when only blanks and line feeds remain.
template <typename View>
int leftover_from(View text, std::size_t pos) {
  using Char = typename View::value_type;
  static constexpr Char kBlanks[] = {Char(' '), Char('\n'), Char(0)};
  if (text.find_first_not_of(kBlanks, pos) == View::npos) return 0;
  return static_cast<int>(text.size() - pos);
}

template <typename View>
pdf_layout_line place(View text, const broken_line &broken, double width, double baseline,
                      pdf_box_align align) {
  pdf_layout_line line{.begin = broken.begin,
                       .length = broken.end - broken.begin,
                       .baseline = baseline,
                       .hyphen = broken.hyphen};
  const double free_width = width - broken.width;
  const std::size_t blanks = count_blanks(text.substr(line.begin, line.length));
  const bool stretch =
      blanks > 0 && free_width > 0 &&
      (align == pdf_box_align::fulljustify || (align == pdf_box_align::justify && !broken.ends_paragraph));
  if (align == pdf_box_align::right) line.x = free_width;
  if (align == pdf_box_align::center) line.x = free_width / 2;
  if (stretch) line.word_spacing = free_width / static_cast<double>(blanks);
  return line;
}

// Width 0 and height 0: each paragraph on one line, from the bottom edge
// downwards, aligned about the left edge.
template <typename View, typename Width>
pdf_box_layout layout_at_point(View text, double leading, pdf_box_align align, const Width &width_of) {
  pdf_box_layout layout;
  std::size_t pos = 0;
  for (int index = 0; pos < text.size() || index == 0; ++index) {
    const std::size_t end = paragraph_end(text, pos);
    std::size_t trimmed = end;
    while (trimmed > pos && text[trimmed - 1] == typename View::value_type(' ')) --trimmed;
    const double line_width = width_of(text.substr(pos, trimmed - pos));
    pdf_layout_line line{.begin = pos, .length = trimmed - pos, .baseline = -index * leading};
    if (align == pdf_box_align::right) line.x = -line_width;
    if (align == pdf_box_align::center) line.x = -line_width / 2;
    layout.lines.push_back(line);
    pos = end + 1;
  }
  return layout;
}

template <typename View, typename Width>
pdf_box_layout layout_box(View text, double width, double height, double size, double leading,
                          pdf_box_align align, const Width &width_of,
                          const pdf_word_breaks *breaks = nullptr) {
  if (width == 0 && height == 0) return layout_at_point(text, leading, align, width_of);
  pdf_box_layout layout;
  const bool one_line_at_bottom = height == 0;
  const int max_lines = one_line_at_bottom ? 1 : -1;  // -1: as many as the height allows
  double baseline = one_line_at_bottom ? 0 : height - size;
  std::size_t pos = 0;
  // A first baseline that is not a number (an infinite box or size) has no
  // line that could stand inside the box.
  const bool degenerate = !(width >= 0) || !(height >= 0) || !std::isfinite(baseline);
  while (!degenerate && pos < text.size() && baseline >= -baseline_tolerance &&
         static_cast<int>(layout.lines.size()) != max_lines) {
    const broken_line broken = next_line(text, pos, width, width_of, breaks);
    layout.lines.push_back(place(text, broken, width, baseline, align));
    pos = broken.next;
    baseline -= leading;
  }
  layout.leftover = leftover_from(text, pos);
  return layout;
}

}  // namespace

bool pdf_parse_box_align(std::string_view name, pdf_box_align &out) {
  static constexpr std::pair<std::string_view, pdf_box_align> names[] = {
      {"left", pdf_box_align::left},
      {"right", pdf_box_align::right},
      {"center", pdf_box_align::center},
      {"justify", pdf_box_align::justify},
      {"fulljustify", pdf_box_align::fulljustify},
  };
  for (const auto &[text, align] : names) {
    if (name == text) {
      out = align;
      return true;
    }
  }
  return false;
}

pdf_box_layout pdf_layout_box(std::string_view text, double width, double height, double size, double leading,
                              pdf_box_align align, const pdf_width_function &width_of) {
  return layout_box(text, width, height, size, leading, align, width_of);
}

pdf_box_layout pdf_layout_box(std::u32string_view text, double width, double height, double size,
                              double leading, pdf_box_align align, const pdf_char_width_function &width_of,
                              const pdf_word_breaks *breaks) {
  return layout_box(text, width, height, size, leading, align, width_of, breaks);
}
