// Writing one line of prepared text into the page's content stream,
// with the text state of the handle and the decoration lines it asks for.
#pragma once

#include <string_view>

#include "pdf_document.h"
#include "text_runs.h"

// Writes chars[begin, end) of a prepared text with its baseline starting
// at (x, y), run by run. `extra_word_spacing` is added after every blank
// (justified lines), in points on the page. The underline, overline and
// strikeout lines are drawn over the text's advance, from the metrics of the
// text state's font.
void pdf_draw_text_line(pdf_document &doc, const pdf_text_state &text, const pdf_prepared_text &prepared,
                        std::size_t begin, std::size_t end, double x, double y, double extra_word_spacing);

// The same for text that pdf_prints_as_bytes in the text state's font: its
// bytes are its codes, one run in that font, drawn without preparing them.
void pdf_draw_byte_line(pdf_document &doc, const pdf_text_state &text, std::string_view codes, double x,
                        double y);
