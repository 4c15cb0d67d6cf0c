// Characters of a text, the font of each, and the runs measured and drawn.
#include "text_runs.h"

#include <algorithm>
#include <optional>

#include "font_registry.h"
#include "kit_error.h"
#include "pdf_messages.h"
#include "symbol_unicode.h"

#define YLOG_MODULE_NAME "pdf"

namespace {

constexpr char32_t kReplacement = U'?';

// The code of `c` in a single-byte font, or -1. Control characters keep
// their code (the layout needs line feeds). In Symbol and ZapfDingbats a
// character below U+0100 is the font's own code whenever the font has a
// glyph there, as old decks wrote them ("&#172;" is Symbol's arrowleft, not
// the logical not of Unicode); characters above go through the glyph names.
// A character below U+0100 that another encoding lacks is the font's own
// code too when the font has a glyph there.
int simple_code(const pdf_font_metrics &m, char32_t c) {
  if (c < 0x20) return static_cast<int>(c);
  int code = -1;
  if (m.encoding == pdf_encoding::builtin) {
    if (c < 0x100 && m.widths[c] > 0) return static_cast<int>(c);
    code = pdf_symbolic_code(m.name, c);
  } else if (c < 0x80) {
    return static_cast<int>(c);
  } else {
    for (int k = 0x80; k < 256 && code < 0; ++k)
      if (pdf_encoding_unicode(m.encoding, static_cast<unsigned char>(k)) == c) code = k;
  }
  if (code < 0 && c < 0x100 && m.widths[c] > 0) code = static_cast<int>(c);
  return code;
}

// Whether `font` prints `c`; `code` gets its single-byte code.
bool font_has(const pdf_loaded_font &font, char32_t c, int &code) {
  if (font.sfnt) return c < 0x20 || pdf_sfnt_has_char(*font.sfnt, c);
  code = simple_code(font.metrics, c);
  return code >= 0;
}

// U+0080-U+009F are control characters that print nothing; a character
// reference in that range (from decks written for windows-1252) means the
// character windows-1252 has at that code, such as the euro sign at 128.
char32_t windows_1252_reading(char32_t c) {
  if (c < 0x80 || c >= 0xA0) return 0;
  return pdf_encoding_unicode(pdf_encoding::winansi, static_cast<unsigned char>(c));
}

// Finds the font of chars[i] among the text's font and its fallbacks, and
// may replace the character by the one that font prints.
bool assign(pdf_document &doc, const std::vector<int> &candidates, pdf_prepared_text &out, std::size_t i) {
  const char32_t c = out.chars[i];
  const char32_t alternative = windows_1252_reading(c);
  for (int handle : candidates) {
    const pdf_loaded_font &font = pdf_font_at(doc, handle);
    int code = 0;
    char32_t chosen = c;
    bool found = font_has(font, c, code);
    if (!found && alternative != 0) {
      chosen = alternative;
      found = font_has(font, alternative, code);
    }
    if (found) {
      out.chars[i] = chosen;
      out.font[i] = handle;
      out.codes[i] = static_cast<char>(code);
      return true;
    }
  }
  return false;
}

void warn_missing(pdf_document &doc, int font, char32_t c, const char *apiname) {
  if (!doc.missing_characters.emplace(font, c).second) return;
  const std::string context = doc.warning_context.empty() ? "" : " (" + doc.warning_context + ")";
  YLOG_SAY(apiname, kMsgMissingCharacter, static_cast<unsigned>(c), pdf_font_at(doc, font).name.c_str(),
           context.c_str());
}

// Whether `font` has a real question mark, and its code: code 63 of Symbol
// is one, that of ZapfDingbats a cross.
bool has_question_mark(const pdf_loaded_font &font, int &code) {
  if (font.metrics.encoding == pdf_encoding::builtin && !font.sfnt) {
    code = pdf_symbolic_code(font.metrics.name, kReplacement);
    return code >= 0;
  }
  return font_has(font, kReplacement, code);
}

// The replacement of a missing character: "?" from the first of the text's
// fonts that has one, else from Helvetica, loaded for it.
void replace_missing(pdf_document &doc, const std::vector<int> &candidates, pdf_prepared_text &out,
                     std::size_t i) {
  out.chars[i] = kReplacement;
  for (int handle : candidates) {
    int code = 0;
    if (!has_question_mark(pdf_font_at(doc, handle), code)) continue;
    out.font[i] = handle;
    out.codes[i] = static_cast<char>(code);
    return;
  }
  std::string error;
  const int helvetica = pdf_font_load(doc, pdf_font_files{}, "Helvetica", "winansi", "", error);
  if (helvetica < 0)
    pdf_fail(PDF_ERR_PARAMETER, "Cannot load Helvetica for a missing character: %s", error.c_str());
  out.font[i] = helvetica;
  out.codes[i] = static_cast<char>(kReplacement);
}

// Text that is not UTF-8 comes from single-byte decks: one character per
// byte, read as Latin-1.
std::u32string bytes_as_chars(std::string_view text) {
  std::u32string chars;
  chars.reserve(text.size());
  for (char byte : text) chars.push_back(static_cast<unsigned char>(byte));
  return chars;
}

// A single-byte font takes the bytes of such text as codes, as it always
// did.
void prepare_single_bytes(std::string_view text, int font, pdf_prepared_text &out) {
  out.codes.assign(text);
  out.chars.assign(text.begin(), text.end());
  for (char32_t &c : out.chars) c &= 0xFF;  // the bytes as unsigned values
  out.font.assign(text.size(), font);
}

// Appends the fonts of `fallbacks` that `candidates` does not hold yet.
void add_candidates(std::vector<int> &candidates, const std::vector<int> &fallbacks) {
  for (int fallback : fallbacks)
    if (std::find(candidates.begin(), candidates.end(), fallback) == candidates.end())
      candidates.push_back(fallback);
}

}  // namespace

int pdf_symbolic_code(std::string_view font_name, char32_t c) {
  const pdf_symbol_entry *table = nullptr;
  int count = 0;
  if (font_name == "Symbol") {
    table = pdf_symbol_unicode;
    count = pdf_symbol_unicode_count;
  } else if (font_name == "ZapfDingbats") {
    table = pdf_dingbats_unicode;
    count = pdf_dingbats_unicode_count;
  } else {
    return -1;
  }
  const pdf_symbol_entry *end = table + count;
  const pdf_symbol_entry *found = std::lower_bound(
      table, end, c, [](const pdf_symbol_entry &e, char32_t value) { return e.unicode < value; });
  return found != end && found->unicode == c ? found->code : -1;
}

bool pdf_prints_as_bytes(const pdf_loaded_font &font, std::string_view text) {
  if (font.sfnt || font.metrics.encoding == pdf_encoding::builtin) return false;
  for (char byte : text)
    if (static_cast<unsigned char>(byte) >= 0x80) return false;
  return true;
}

void pdf_prepare_text(pdf_document &doc, std::string_view text, int font, const char *apiname,
                      pdf_prepared_text &out) {
  const pdf_loaded_font &primary = pdf_font_at(doc, font);
  if (pdf_prints_as_bytes(primary, text)) return prepare_single_bytes(text, font, out);
  std::optional<std::u32string> decoded = pdf_decode_utf8(text);
  if (!decoded && !primary.sfnt) return prepare_single_bytes(text, font, out);
  out.chars = decoded ? std::move(*decoded) : bytes_as_chars(text);
  out.font.assign(out.chars.size(), font);
  out.codes.assign(out.chars.size(), '\0');
  std::vector<int> candidates{font};
  add_candidates(candidates, primary.fallback_fonts);
  add_candidates(candidates, doc.fallback_fonts);
  for (std::size_t i = 0; i < out.chars.size(); ++i) {
    if (assign(doc, candidates, out, i)) continue;
    warn_missing(doc, font, out.chars[i], apiname);
    replace_missing(doc, candidates, out, i);
  }
}

std::size_t pdf_next_run(pdf_document &doc, const pdf_prepared_text &prepared, std::size_t begin,
                         std::size_t end, pdf_text_run &run) {
  const int handle = prepared.font[begin];
  const pdf_loaded_font &font = pdf_font_at(doc, handle);
  std::size_t next = begin + 1;
  if (font.sfnt) {
    const bool blank = prepared.chars[begin] == U' ';
    while (next < end && prepared.font[next] == handle && (prepared.chars[next] == U' ') == blank) ++next;
  } else {
    while (next < end && prepared.font[next] == handle) ++next;
  }
  run.font = &font;
  run.resource_name = font.resource_name;
  if (font.sfnt) {
    std::u32string &shaped_text = doc.shaping_text;
    shaped_text.clear();
    for (std::size_t k = begin; k < next; ++k)
      if (prepared.chars[k] >= 0x20) shaped_text += prepared.chars[k];
    if (!shaped_text.empty()) run.shaped = &pdf_sfnt_shape(*font.sfnt, shaped_text);
  } else {
    run.codes = std::string_view(prepared.codes).substr(begin, next - begin);
  }
  return next;
}

double pdf_run_width(const pdf_text_run &run, double size, double charspacing, double wordspacing,
                     double horizscaling) {
  if (!run.shaped)
    return pdf_text_width(run.font->metrics, run.codes, size, charspacing, wordspacing, horizscaling);
  const pdf_shaped_segment &s = *run.shaped;
  const double width =
      s.advance / 1000.0 * size + charspacing * static_cast<double>(s.glyphs.size()) + wordspacing * s.blanks;
  return width * horizscaling / 100.0;
}

double pdf_prepared_width(pdf_document &doc, const pdf_text_state &text, const pdf_prepared_text &prepared,
                          std::size_t begin, std::size_t end) {
  double width = 0;
  pdf_for_each_run(doc, prepared, begin, end, [&](const pdf_text_run &run) {
    width += pdf_run_width(run, text.size, text.charspacing, text.wordspacing, text.horizscaling);
  });
  return width;
}
