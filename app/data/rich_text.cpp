// Styled runs of a spreadsheet cell into markup text.
#include "rich_text.h"

namespace {

// The tags in the order they are opened; they are closed in the reverse
// order, so the markup always nests.
struct style_tag {
  bool tq_run_style::*flag;
  const char *open, *close;
};
constexpr style_tag kTags[] = {{&tq_run_style::bold, "<b>", "</b>"},
                               {&tq_run_style::italic, "<i>", "</i>"},
                               {&tq_run_style::underline, "<u>", "</u>"},
                               {&tq_run_style::strikeout, "<s>", "</s>"}};

void close_tags(const tq_run_style &style, std::string *text) {
  for (auto tag = std::rbegin(kTags); tag != std::rend(kTags); ++tag)
    if (style.*(tag->flag)) *text += tag->close;
}

}  // namespace

void tq_rich_text::clear() {
  text_.clear();
  open_ = tq_run_style{};
}

void tq_rich_text::switch_to(const tq_run_style &style) {
  if (style == open_) return;
  close_tags(open_, &text_);
  for (const style_tag &tag : kTags)
    if (style.*(tag.flag)) text_ += tag.open;
  open_ = style;
}

void tq_rich_text::append(std::string_view text, const tq_run_style &style) {
  if (text.empty()) return;
  if (!markup_) {
    text_ += text;
    return;
  }
  // A line feed inside a run is a line break of the cell; the markup reader
  // takes a bare one for a blank.
  for (size_t start = 0;;) {
    size_t feed = text.find('\n', start);
    std::string_view part = text.substr(start, feed == std::string_view::npos ? feed : feed - start);
    if (!part.empty()) {
      switch_to(style);
      text_ += part;
    }
    if (feed == std::string_view::npos) break;
    line_break();
    start = feed + 1;
  }
}

void tq_rich_text::line_break() {
  text_ += markup_ ? "<br/>" : "\n";
}

std::string tq_rich_text::text() const {
  std::string whole = text_;
  close_tags(open_, &whole);
  return whole;
}
