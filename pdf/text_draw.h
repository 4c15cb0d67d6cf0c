// Writing one line of already-encoded text into the page's content stream,
// with the text state of the handle and the decoration lines it asks for.
#pragma once

#include <string_view>

#include "pdf_document.h"

// Width in points of encoded text in the current text state (font, size,
// character spacing, word spacing, horizontal scaling).
double pdf_current_text_width(const pdf_document &doc, const pdf_text_state &text, std::string_view encoded);

// Writes `encoded` with its baseline starting at (x, y). `extra_word_spacing`
// is added after every blank (justified lines), in points on the page. The
// underline, overline and strikeout lines are drawn over the text's advance.
void pdf_draw_text_line(pdf_document &doc, const pdf_text_state &text, std::string_view encoded, double x,
                        double y, double extra_word_spacing);
