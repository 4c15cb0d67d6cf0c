// Text as the layer receives it (UTF-8, or single-byte text from old
// decks) turned into characters, each given the font that prints it: the
// text's own font when it has the character, else the first fallback font
// that has it: the font's own fallbacks first, then the document's. Widths
// and drawing then go run by run: a run is a stretch of characters in one
// font, and in a TrueType/OpenType font also a single word or a single
// stretch of blanks, the unit that is shaped. Measuring and drawing cut a
// range into the same runs, so a width always matches what is drawn.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "pdf_document.h"

struct pdf_prepared_text {
  std::u32string chars;   // one entry per character
  std::vector<int> font;  // per character: the font handle that prints it
  std::string codes;      // per character: its code in a single-byte font
};

// Whether `text` is ASCII and `font` a single-byte font whose encoding keeps
// ASCII as it is: every byte is then its own code in that font, and the
// font has every character (no fallback is needed).
bool pdf_prints_as_bytes(const pdf_loaded_font &font, std::string_view text);

// Decodes `text` and picks the font of every character, starting from
// `font` and trying its own fallback fonts, then the document's (each font
// once). A character that no font
// has prints as "?" (or the font's .notdef) and is reported once per font
// and character for the document, under the operation `apiname`.
// The result goes into `out`, whose buffers are reused.
void pdf_prepare_text(pdf_document &doc, std::string_view text, int font, const char *apiname,
                      pdf_prepared_text &out);

// Width in points of chars[begin, end) in the text state (size, character
// and word spacing, horizontal scaling; its font is not used).
double pdf_prepared_width(pdf_document &doc, const pdf_text_state &text, const pdf_prepared_text &prepared,
                          std::size_t begin, std::size_t end);

// One run: a stretch of characters in one font. A single-byte font shows
// `codes`; a TrueType/OpenType font shows the glyphs of `shaped`.
struct pdf_text_run {
  const pdf_loaded_font *font = nullptr;
  std::string_view resource_name;
  std::string_view codes;
  const pdf_shaped_segment *shaped = nullptr;
};

// Sets `run` to the run that starts at chars[begin], ending at `end` at the
// latest, and returns where it ends. A run of control characters alone
// shows nothing: it has neither codes nor a shaped segment.
std::size_t pdf_next_run(pdf_document &doc, const pdf_prepared_text &prepared, std::size_t begin,
                         std::size_t end, pdf_text_run &run);

// Calls `visit` for each run of chars[begin, end) that shows something, in
// order. A template, so that measuring a word costs no callable object.
template <typename Visit>
void pdf_for_each_run(pdf_document &doc, const pdf_prepared_text &prepared, std::size_t begin,
                      std::size_t end, Visit &&visit) {
  for (std::size_t i = begin; i < end;) {
    pdf_text_run run;
    i = pdf_next_run(doc, prepared, i, end, run);
    if (run.shaped != nullptr || !run.codes.empty()) visit(run);
  }
}

// Width in points of one run, as a PDF viewer advances it.
double pdf_run_width(const pdf_text_run &run, double size, double charspacing, double wordspacing,
                     double horizscaling);
