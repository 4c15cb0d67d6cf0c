// Writer of one page's content stream: operands then operator, one operation
// per line, numbers through pdf_append_number.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

// A number written again and again, such as the y of the words of one line:
// its text is kept and made again only when the value changes.
class pdf_remembered_number {
 public:
  const std::string &text_of(double value);

 private:
  double value_ = 0;
  std::string text_;  // empty before the first value
};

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
  // Puts "op" before the content from `offset` on (a path already written).
  void insert_op(std::size_t offset, std::string_view op) { data_.insert(offset, std::string(op) + '\n'); }
  void clear() { data_.clear(); }
  // Exchanges the content with `other`: a finished page's content leaves
  // without a copy, and an emptied buffer comes back in its place.
  void swap_data(std::string &other) { data_.swap(other); }

 private:
  void operands(std::initializer_list<double> values);
  std::string data_;
  pdf_remembered_number font_size_;  // text lines mostly repeat the last size
  pdf_remembered_number line_y_;     // the words of a line share its y
};
