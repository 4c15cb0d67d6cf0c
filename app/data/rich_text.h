// The text of a spreadsheet cell with styled runs (bold, italic, underlined
// or struck-out parts) as the card-text markup: `<b>`, `<i>`, `<u>` and `<s>`
// around the styled runs, line breaks as `<br/>`. Without markup the runs
// are joined as plain text, as the cell shows it.
#pragma once

#include <string>
#include <string_view>

struct tq_run_style {
  bool bold = false, italic = false, underline = false, strikeout = false;
  bool operator==(const tq_run_style &) const = default;
};

class tq_rich_text {
 public:
  explicit tq_rich_text(bool markup) : markup_(markup) {}

  void clear();
  // Appends `text` in `style`. Neighbouring runs in one style share their
  // tags, so a cell split into many runs of the same style reads simply.
  void append(std::string_view text, const tq_run_style &style);
  // Appends a line break: a line feed, or `<br/>` in markup.
  void line_break();
  // The text so far, with every tag still open closed.
  std::string text() const;
  bool empty() const { return text_.empty(); }

 private:
  void switch_to(const tq_run_style &style);

  bool markup_;
  std::string text_;
  tq_run_style open_;
};
