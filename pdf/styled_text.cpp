// Styled runs joined into one text: preparing, measuring and drawing.
#include "styled_text.h"

#include <algorithm>
#include <cmath>

#include "image_registry.h"
#include "kit_error.h"
#include "pdf_messages.h"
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
    content.op({width, 0, 0, height, x, y + state.size * run.image_rise}, "cm");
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

}  // namespace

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
}
