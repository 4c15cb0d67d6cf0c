// Serialisation of content-stream operations.
#include "content_stream.h"

#include "number_format.h"

// The operands are written into a line on the stack and appended at once:
// one capacity check per operation instead of one per character.
void pdf_content_stream::operands(std::initializer_list<double> values) {
  constexpr std::size_t kBatch = 8;
  char line[kBatch * (pdf_number_max_length + 1)];
  char *end = line;
  std::size_t pending = 0;
  for (double value : values) {
    end = pdf_write_number(end, value);
    *end++ = ' ';
    if (++pending == kBatch) {
      data_.append(line, end);
      end = line;
      pending = 0;
    }
  }
  data_.append(line, end);
}

void pdf_content_stream::op(std::initializer_list<double> values, std::string_view op) {
  operands(values);
  data_.append(op);
  data_ += '\n';
}

void pdf_content_stream::op(std::string_view op) {
  data_ += op;
  data_ += '\n';
}

void pdf_content_stream::name_op(std::string_view name, std::string_view op) {
  data_ += '/';
  data_ += name;
  data_ += ' ';
  this->op(op);
}

const std::string &pdf_remembered_number::text_of(double value) {
  if (value != value_ || text_.empty()) {
    value_ = value;
    text_.clear();
    pdf_append_number(text_, value);
  }
  return text_;
}

void pdf_content_stream::font_op(std::string_view name, double size) {
  data_ += '/';
  data_ += name;
  data_ += ' ';
  data_ += font_size_.text_of(size);
  data_ += " Tf\n";
}

void pdf_content_stream::text_position(double x, double y) {
  data_ += "1 0 0 1 ";
  pdf_append_number(data_, x);
  data_ += ' ';
  data_ += line_y_.text_of(y);
  data_ += " Tm\n";
}

namespace {

// The escape of a byte inside a PDF literal string, or null for a byte
// written as it is. A raw end of line inside a string would be read as "\n".
const char *literal_escape(char c) {
  switch (c) {
    case '(':
      return "\\(";
    case ')':
      return "\\)";
    case '\\':
      return "\\\\";
    case '\r':
      return "\\r";
    case '\n':
      return "\\n";
    default:
      return nullptr;
  }
}

}  // namespace

void pdf_content_stream::show_text(std::string_view bytes) {
  data_ += '(';
  // Stretches without a byte to escape are appended at once.
  std::size_t plain = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char *escape = literal_escape(bytes[i]);
    if (escape == nullptr) continue;
    data_.append(bytes.data() + plain, i - plain);
    data_ += escape;
    plain = i + 1;
  }
  data_.append(bytes.data() + plain, bytes.size() - plain);
  data_ += ") Tj\n";
}

void pdf_content_stream::dash(double on, double off) {
  if (on <= 0 && off <= 0) {
    data_ += "[] 0 d\n";
    return;
  }
  data_ += '[';
  pdf_append_number(data_, on);
  data_ += ' ';
  pdf_append_number(data_, off);
  data_ += "] 0 d\n";
}
