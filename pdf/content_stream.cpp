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

void pdf_content_stream::font_op(std::string_view name, double size) {
  data_ += '/';
  data_ += name;
  data_ += ' ';
  op({size}, "Tf");
}

void pdf_content_stream::show_text(std::string_view bytes) {
  data_ += '(';
  for (char c : bytes) {
    switch (c) {
      case '(':
      case ')':
      case '\\':
        data_ += '\\';
        data_ += c;
        break;
      case '\r':  // a raw end of line inside a string would be read as "\n"
        data_ += "\\r";
        break;
      case '\n':
        data_ += "\\n";
        break;
      default:
        data_ += c;
    }
  }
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
