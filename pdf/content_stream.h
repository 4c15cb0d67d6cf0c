// Writer of one page's content stream: operands then operator, one operation
// per line, numbers through pdf_append_number.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

class pdf_content_stream {
 public:
  // "x1 x2 ... op"
  void op(std::initializer_list<double> operands, std::string_view op);
  void op(std::string_view op);
  // "/Name size Tf", "/Name gs", "/Name Do": a resource name operand.
  void name_op(std::string_view name, std::string_view op);
  void font_op(std::string_view name, double size);
  // "1 0 0 1 x y Tm": a text line's start.
  void text_position(double x, double y);
  // "(bytes) Tj" with the string escaped for a PDF literal.
  void show_text(std::string_view bytes);
  // "[d1 d2] 0 d"; an empty pattern writes a solid line.
  void dash(double on, double off);

  const std::string &data() const { return data_; }
  void clear() { data_.clear(); }

 private:
  void operands(std::initializer_list<double> values);
  std::string data_;
  double font_size_ = 0;        // the size of the last font operation
  std::string font_size_text_;  // and its text, empty before the first
  double line_y_ = 0;           // the y of the last text position
  std::string line_y_text_;     // and its text, empty before the first
};
