// Styled runs joined into one text: preparing, measuring and drawing.
#include "styled_text.h"

#include <algorithm>
#include <cmath>

#include "image_registry.h"
#include "kit_error.h"
#include "pdf_messages.h"
#include "soft_hyphens.h"
#include "text_draw.h"
#include "text_encoding.h"

namespace {

std::size_t run_end(const pdf_styled_text &text, uint32_t run) {
  return run + 1 < text.begin.size() ? text.begin[run + 1] : text.chars.size();
}

pdf_text_state run_state(const pdf_styled_run &run, double size) {
  pdf_text_state state;
  state.font = run.font;
  state.size = size * run.scale;
  state.charspacing = run.charspacing;
  state.horizscaling = run.horizscaling;
  state.underline = run.underline;
  state.overline = run.overline;
  state.strikeout = run.strikeout;
  return state;
}

// The alt text as a PDF text string: UTF-16BE with its byte order mark, in hex.
std::string utf16_hex(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out = "<FEFF";
  auto unit = [&out](uint32_t u) {
    for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(u >> shift) & 0xF];
  };
  std::u32string chars = pdf_decode_utf8(text).value_or(std::u32string(text.begin(), text.end()));
  for (char32_t c : chars) {
    if (c >= 0x10000) {
      unit(0xD800 + ((c - 0x10000) >> 10));
      unit(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      unit(c);
    }
  }
  return out + ">";
}

// The image on the baseline. Its alt text is written invisibly over it, as
// wide as the image, inside a span whose ActualText is that text, so that
// copying the page's text gives the alt text where the image stands.
void draw_image(pdf_document &doc, const pdf_styled_run &run, const pdf_text_state &state, double width,
                double x, double y) {
  pdf_content_stream &content = doc.page.content;
  const pdf_image_object &image = pdf_image_at(doc, run.image);
  const double height = state.size * run.image_height;
  if (!run.alt.empty()) content.op("/Span <</ActualText " + utf16_hex(run.alt) + ">> BDC");
  if (width > 0 && height > 0) {
    content.op("q");
    const std::array<double, 6> matrix =
        pdf_image_matrix(image, x, y + state.size * run.image_rise, width, height);
    content.op({matrix[0], matrix[1], matrix[2], matrix[3], matrix[4], matrix[5]}, "cm");
    content.name_op(image.resource_name, "Do");
    content.op("Q");
  }
  if (!run.alt.empty()) {
    pdf_prepared_text alt;
    pdf_prepare_text(doc, run.alt, run.font, kOpPdfShowStyled, alt);
    pdf_text_state hidden = state;
    hidden.underline = hidden.overline = hidden.strikeout = false;
    hidden.charspacing = 0;
    hidden.horizscaling = 100;
    const double natural = pdf_prepared_width(doc, hidden, alt, 0, alt.chars.size());
    if (natural > 0 && width > 0) {
      hidden.horizscaling = 100 * width / natural;
      content.op("q");
      content.op({3}, "Tr");
      pdf_draw_text_line(doc, hidden, alt, 0, alt.chars.size(), x, y, 0);
      content.op("Q");
    }
    content.op("EMC");
  }
}

// The hyphen in the font of run `r`.
void prepare_hyphen(pdf_document &doc, const pdf_styled_text &text, uint32_t r, pdf_prepared_text &out) {
  pdf_prepare_text(doc, "-", text.states[r].font, kOpPdfShowStyled, out);
}

// The text run whose setting a hyphen after chars[begin, end) takes: the
// run of its last character that is not an image, else the first text run.
// -1 when the text has none.
int64_t hyphen_run(const pdf_styled_text &text, std::size_t begin, std::size_t end) {
  for (std::size_t i = end; i > begin; --i)
    if (!text.texts[text.owner[i - 1]].chars.empty()) return text.owner[i - 1];
  for (uint32_t r = 0; r < text.texts.size(); ++r)
    if (!text.texts[r].chars.empty()) return r;
  return -1;
}

void draw_hyphen(pdf_document &doc, const std::vector<pdf_styled_run> &runs, const pdf_styled_text &text,
                 const pdf_layout_line &line, double x, double y) {
  const int64_t r = hyphen_run(text, line.begin, line.begin + line.length);
  if (r < 0) return;
  const pdf_styled_run &run = runs[r];
  pdf_prepared_text hyphen;
  prepare_hyphen(doc, text, static_cast<uint32_t>(r), hyphen);
  pdf_content_stream &content = doc.page.content;
  if (run.colored) {
    content.op("q");
    content.op({run.red, run.green, run.blue}, "rg");
    content.op({run.red, run.green, run.blue}, "RG");
  }
  pdf_draw_text_line(doc, text.states[r], hyphen, 0, hyphen.chars.size(), x, y, 0);
  if (run.colored) content.op("Q");
}

}  // namespace

bool pdf_take_styled_soft_hyphens(pdf_styled_text &text, std::vector<bool> &breaks) {
  std::vector<std::size_t> marked;  // break positions in the joined text
  std::vector<bool> run_breaks;
  bool any = false;
  std::u32string chars;
  std::vector<uint32_t> owner;
  for (uint32_t r = 0; r < text.texts.size(); ++r) {
    const std::size_t begin = chars.size();
    pdf_prepared_text &prepared = text.texts[r];
    const std::size_t old_begin = text.begin[r];
    const bool image = prepared.chars.empty() && old_begin < text.owner.size() && text.owner[old_begin] == r;
    text.begin[r] = begin;
    if (image) {  // its one character
      chars.push_back(kPdfImageChar);
      owner.push_back(r);
      continue;
    }
    if (pdf_take_soft_hyphens(prepared, run_breaks)) {
      any = true;
      for (std::size_t k = 0; k < run_breaks.size(); ++k)
        if (run_breaks[k]) marked.push_back(begin + k);
    }
    chars += prepared.chars;
    owner.insert(owner.end(), prepared.chars.size(), r);
  }
  if (!any) return false;
  text.chars = std::move(chars);
  text.owner = std::move(owner);
  breaks.assign(text.chars.size() + 1, false);
  for (std::size_t at : marked) breaks[at] = true;
  return true;
}

double pdf_styled_hyphen_width(pdf_document &doc, const pdf_styled_text &text) {
  double widest = 0;
  pdf_prepared_text hyphen;
  for (uint32_t r = 0; r < text.texts.size(); ++r) {
    if (text.texts[r].chars.empty()) continue;
    prepare_hyphen(doc, text, r, hyphen);
    widest = std::max(widest, pdf_prepared_width(doc, text.states[r], hyphen, 0, hyphen.chars.size()));
  }
  return widest;
}

void pdf_prepare_styled(pdf_document &doc, const std::vector<pdf_styled_run> &runs, double size,
                        pdf_styled_text &out) {
  out.chars.clear();
  out.owner.clear();
  out.begin.assign(runs.size(), 0);
  out.texts.resize(runs.size());
  out.states.assign(runs.size(), pdf_text_state{});
  out.image_widths.assign(runs.size(), 0);
  for (uint32_t r = 0; r < runs.size(); ++r) {
    const pdf_styled_run &run = runs[r];
    if (!std::isfinite(run.scale) || !std::isfinite(run.charspacing) || !std::isfinite(run.horizscaling) ||
        !std::isfinite(run.image_height) || !std::isfinite(run.image_rise) || run.horizscaling == 0)
      pdf_fail(PDF_ERR_PARAMETER, "A run's size, spacing or scaling is not a usable number.");
    out.begin[r] = out.chars.size();
    out.states[r] = run_state(run, size);
    if (run.image >= 0) {
      const pdf_image_object &image = pdf_image_at(doc, run.image);
      if (!run.alt.empty()) pdf_font_at(doc, run.font);
      const double height = out.states[r].size * run.image_height;
      out.image_widths[r] = image.height > 0 ? height * image.width / image.height : 0;
      out.texts[r].chars.clear();
      out.chars.push_back(kPdfImageChar);
      out.owner.push_back(r);
      continue;
    }
    pdf_font_at(doc, run.font);
    pdf_prepare_text(doc, run.text, run.font, kOpPdfShowStyled, out.texts[r]);
    out.chars += out.texts[r].chars;
    out.owner.insert(out.owner.end(), out.texts[r].chars.size(), r);
  }
}

double pdf_styled_width(pdf_document &doc, const pdf_styled_text &text, std::size_t begin, std::size_t end,
                        double extra_word_spacing) {
  double width = 0;
  while (begin < end) {
    const uint32_t r = text.owner[begin];
    const std::size_t stop = std::min(end, run_end(text, r));
    if (text.texts[r].chars.empty()) {  // an image
      width += text.image_widths[r];
    } else {
      pdf_text_state state = text.states[r];
      state.wordspacing = extra_word_spacing / (state.horizscaling / 100.0);
      width += pdf_prepared_width(doc, state, text.texts[r], begin - text.begin[r], stop - text.begin[r]);
    }
    begin = stop;
  }
  return width;
}

void pdf_draw_styled_line(pdf_document &doc, const std::vector<pdf_styled_run> &runs,
                          const pdf_styled_text &text, const pdf_layout_line &line, double x, double y) {
  pdf_content_stream &content = doc.page.content;
  std::size_t at = line.begin;
  const std::size_t end = line.begin + line.length;
  while (at < end) {
    const uint32_t r = text.owner[at];
    const std::size_t stop = std::min(end, run_end(text, r));
    const pdf_styled_run &run = runs[r];
    const double width = pdf_styled_width(doc, text, at, stop, line.word_spacing);
    if (run.colored) {
      content.op("q");
      content.op({run.red, run.green, run.blue}, "rg");
      content.op({run.red, run.green, run.blue}, "RG");
    }
    if (run.image >= 0)
      draw_image(doc, run, text.states[r], width, x, y);
    else
      pdf_draw_text_line(doc, text.states[r], text.texts[r], at - text.begin[r], stop - text.begin[r], x, y,
                         line.word_spacing);
    if (run.colored) content.op("Q");
    x += width;
    at = stop;
  }
  if (line.hyphen) draw_hyphen(doc, runs, text, line, x, y);
}
