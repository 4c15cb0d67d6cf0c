// Inline markup into styled runs. The element's children and the text of a
// marked-up value reach one reader as the same events (text, a tag opened
// or closed, a break, an icon), so markup means the same in the deck and in
// a data cell. Nested tags are walked with an explicit stack: no depth of
// nesting can exhaust the call stack.
#include "text_markup.h"

#include <strings.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <map>

#include "data/data.h"
#include "draw_messages.h"
#include "expr/expr.h"
#include "image.h"
#include "text_content.h"

namespace {

// The height of an icon without `size` in the icons table: about the cap
// height of common faces, in em.
constexpr double kDefaultIconHeight = 0.7;

bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The attributes of a tag: a lookup by name, null for one not written.
using attribute_lookup = std::function<const char *(const char *name)>;

// Evaluates `text` as an expression; false when it fails or gives another kind.
bool eval_text(tq_main *main, const char *text, tq_unit unit, tq_expr_kind kind, tq_expr_value *value) {
  if (!text || tq_eval_attribute(main, text, value, unit) != TQ_OK) return false;
  return value->kind == kind;
}

class markup_reader {
 public:
  markup_reader(const tq_drawing &drawing, tq_deck *deck) : drawing_(drawing), deck_(deck) {
    styles_.emplace_back();
  }

  // Text as written: blanks next to tags kept, runs of blanks made one.
  void text(std::string_view text) {
    static constexpr std::string_view kNbsp = "&nbsp;";
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text.substr(i, kNbsp.size()) == kNbsp) {
        put(' ');
        blank_ = false;
        i += kNbsp.size() - 1;
      } else if (is_blank(text[i])) {
        blank();
      } else {
        put(text[i]);
        blank_ = false;
      }
    }
  }

  // A blank as written: one for a run of them, none at the start of a line.
  void blank() {
    if (blank_ || line_start_) return;
    put(' ');
    blank_ = true;
    blank_run_ = runs_.size() - 1;
  }

  // A tag opened: its style over the current one.
  void open(tq_kind_id kind, const attribute_lookup &attribute) {
    tq_markup_style style = styles_.back();
    if (kind == TQ_KIND_BOLD) style.face |= TQ_FACE_BOLD;
    if (kind == TQ_KIND_ITALIC) style.face |= TQ_FACE_ITALIC;
    if (kind == TQ_KIND_UNDERLINE) style.underline = true;
    if (kind == TQ_KIND_STRIKEOUT) style.strikeout = true;
    if (kind == TQ_KIND_SPAN) span_style(attribute, &style);
    styles_.push_back(style);
    new_run_ = true;
  }

  void close() {
    if (styles_.size() > 1) styles_.pop_back();
    new_run_ = true;
  }

  // A line break (1) or a paragraph break (2): blanks around it are dropped.
  void hard_break(int lines) {
    drop_trailing_blank();
    for (int i = 0; i < lines; ++i) put('\n');
    line_start_ = true;
  }

  void icon(const char *key, const char *alt) {
    const tq_icon *found = find_icon(key ? key : "");
    if (!found) return;
    const tq_image *image = tq_find_image(drawing_.main, found->image.c_str());
    if (!image || image->handle < 0) {
      YLOG_SAY_IN(drawing_.module(), drawing_.operation(), kMsgIconImageMissing, found->key.c_str(),
                  found->image.c_str(), drawing_.place().c_str());
      return;
    }
    tq_markup_run run;
    run.style = styles_.back();
    run.is_icon = true;
    run.image = image->handle;
    run.alt = alt ? alt : "";
    runs_.push_back(std::move(run));
    new_run_ = true;
    line_start_ = false;
    blank_ = false;
  }

  std::vector<tq_markup_run> finish() {
    drop_trailing_blank();
    std::vector<tq_markup_run> runs;
    for (tq_markup_run &run : runs_)
      if (run.is_icon || !run.text.empty()) runs.push_back(std::move(run));
    return runs;
  }

  const tq_drawing &drawing() const { return drawing_; }
  tq_deck *deck() const { return deck_; }

 private:
  void put(char c) {
    if (new_run_ || runs_.empty() || runs_.back().is_icon) {
      runs_.emplace_back();
      runs_.back().style = styles_.back();
      new_run_ = false;
    }
    runs_.back().text += c;
    line_start_ = false;
  }

  void drop_trailing_blank() {
    if (blank_ && blank_run_ < runs_.size() && !runs_[blank_run_].text.empty() &&
        runs_[blank_run_].text.back() == ' ')
      runs_[blank_run_].text.pop_back();
    blank_ = false;
  }

  // `font`, `size` (a length, or a percentage of the size in force),
  // `color` and `char-space` of a span; a value that does not evaluate is
  // reported and left out.
  void span_style(const attribute_lookup &attribute, tq_markup_style *style) {
    tq_main *main = drawing_.main;
    if (const char *font = attribute(tq_attr::font)) style->font = font;
    if (const char *size = attribute(tq_attr::size)) {
      std::string_view text(size);
      tq_expr_value value;
      if (!text.empty() && text.back() == '%') {
        std::string number = tq_parenthesized(text.substr(0, text.size() - 1));
        if (eval_text(main, number.c_str(), drawing_.unit(), TQ_EXPR_SCALAR, &value) &&
            std::isfinite(value.scalar) && value.scalar > 0)
          style->scale *= value.scalar / 100;
        else
          report(tq_attr::size);
      } else if (eval_text(main, size, TQ_POINT, TQ_EXPR_MEASURE, &value)) {
        const double points = tq_measure_convert(value.measure, TQ_POINT);
        if (std::isfinite(points) && points > 0 && base_size_ > 0)
          style->scale = points / base_size_;
        else
          report(tq_attr::size);
      } else {
        report(tq_attr::size);
      }
    }
    if (const char *color = attribute(tq_attr::color)) {
      tq_expr_value value;
      if (eval_text(main, color, drawing_.unit(), TQ_EXPR_COLOR, &value)) {
        style->colored = true;
        style->color = value.color;
      } else {
        report(tq_attr::color);
      }
    }
    if (const char *spacing = attribute(tq_attr::char_space)) {
      tq_expr_value value;
      if (eval_text(main, spacing, TQ_POINT, TQ_EXPR_MEASURE, &value)) {
        style->spaced = true;
        style->char_space = tq_measure_convert(value.measure, TQ_POINT);
      } else {
        report(tq_attr::char_space);
      }
    }
  }

  void report(const char *attribute) { tq_log_expression_error(drawing_, attribute); }

  // The icon of `key`, or null after a warning naming the closest key.
  const tq_icon *find_icon(const std::string &key) {
    std::vector<const char *> keys;
    for (const tq_icon &icon : drawing_.main->icons.icons) {
      if (icon.key == key) return &icon;
      keys.push_back(icon.key.c_str());
    }
    const char *closest = tq_closest_name(key.c_str(), keys);
    const tq_expr_value *card = tq_expr_find_var(drawing_.main, "CARD_INDEX", sizeof "CARD_INDEX" - 1);
    const int number = card && card->kind == TQ_EXPR_SCALAR ? static_cast<int>(card->scalar) : 0;
    if (closest)
      YLOG_SAY_IN(drawing_.module(), drawing_.operation(), kMsgUnknownIconClosest, key.c_str(), number,
                  drawing_.place().c_str(), closest);
    else
      YLOG_SAY_IN(drawing_.module(), drawing_.operation(), kMsgUnknownIcon, key.c_str(), number,
                  drawing_.place().c_str());
    return nullptr;
  }

 public:
  double base_size_ = 0;  // the element's size in points, for absolute span sizes

 private:
  const tq_drawing &drawing_;
  tq_deck *deck_;
  std::vector<tq_markup_style> styles_;
  std::vector<tq_markup_run> runs_;
  bool new_run_ = true;
  bool line_start_ = true;  // nothing written since the start or the last break
  bool blank_ = false;      // the last character written is a collapsible blank
  std::size_t blank_run_ = 0;
};

// The inline kinds a tag of markup may name.
const tq_element_kind *markup_kind(const char *name) {
  return tq_child_kind(&tq_kind(TQ_KIND_TEXT), name);
}

bool is_style_kind(tq_kind_id id) {
  return id == TQ_KIND_BOLD || id == TQ_KIND_ITALIC || id == TQ_KIND_UNDERLINE || id == TQ_KIND_STRIKEOUT ||
         id == TQ_KIND_SPAN;
}

// A tag of a cell's markup: its name, attributes, and whether it closes or
// is empty.
struct cell_tag {
  std::string name;
  std::map<std::string, std::string> attributes;
  bool closing = false;
  bool empty = false;
};

// Reads the character data of a cell up to `end`, decoding the five
// entities and character references; false on a malformed reference.
bool decode_text(std::string_view text, std::string *out) {
  static const std::pair<std::string_view, char> kEntities[] = {
      {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'}, {"&apos;", '\''}};
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '&') {
      *out += text[i];
      continue;
    }
    bool known = false;
    for (const auto &[entity, c] : kEntities) {
      if (text.substr(i, entity.size()) == entity) {
        *out += c;
        i += entity.size() - 1;
        known = true;
        break;
      }
    }
    if (known) continue;
    // "&nbsp;" stays, as in the deck's own text, for the reader to place.
    if (text.substr(i, 6) == "&nbsp;") {
      *out += "&nbsp;";
      i += 5;
      continue;
    }
    return false;
  }
  return true;
}

// Parses the tag at text[*pos] (a '<'); false when it is malformed.
bool parse_tag(std::string_view text, std::size_t *pos, cell_tag *tag) {
  std::size_t i = *pos + 1;
  if (i < text.size() && text[i] == '/') {
    tag->closing = true;
    ++i;
  }
  auto name_char = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_'; };
  while (i < text.size() && name_char(text[i])) tag->name += text[i++];
  if (tag->name.empty()) return false;
  for (;;) {
    while (i < text.size() && is_blank(text[i])) ++i;
    if (i >= text.size()) return false;
    if (text[i] == '>') break;
    if (text[i] == '/' && i + 1 < text.size() && text[i + 1] == '>') {
      tag->empty = true;
      ++i;
      break;
    }
    std::string name;
    while (i < text.size() && name_char(text[i])) name += text[i++];
    if (name.empty() || tag->closing || i + 1 >= text.size() || text[i] != '=') return false;
    const char quote = text[++i];
    if (quote != '"' && quote != '\'') return false;
    const std::size_t end = text.find(quote, i + 1);
    if (end == std::string_view::npos) return false;
    std::string value;
    if (!decode_text(text.substr(i + 1, end - i - 1), &value)) return false;
    tag->attributes[name] = value;
    i = end + 1;
  }
  *pos = i + 1;
  return true;
}

// Checks a cell's markup and hands its events to `reader`, or gives the
// reason it is refused (nothing is handed over then).
class cell_markup {
 public:
  explicit cell_markup(std::string_view text) : text_(text) {}

  // The reason the markup is refused, or empty when it is sound.
  std::string check() { return walk(nullptr); }
  void replay(markup_reader *reader) { walk(reader); }

 private:
  std::string walk(markup_reader *reader) {
    std::vector<std::string> open;
    std::size_t pos = 0;
    while (pos < text_.size()) {
      const std::size_t lt = text_.find('<', pos);
      const std::size_t stop = lt == std::string_view::npos ? text_.size() : lt;
      std::string chars;
      if (!decode_text(text_.substr(pos, stop - pos), &chars)) return "a malformed '&' reference";
      if (reader) reader->text(chars);
      if (lt == std::string_view::npos) break;
      pos = lt;
      cell_tag tag;
      if (!parse_tag(text_, &pos, &tag)) return "a malformed tag";
      const tq_element_kind *kind = markup_kind(tag.name.c_str());
      if (!kind || kind->id == TQ_KIND_VALUE) return "an unknown tag <" + tag.name + ">";
      auto attribute = [&tag](const char *name) -> const char * {
        auto found = tag.attributes.find(name);
        return found == tag.attributes.end() ? nullptr : found->second.c_str();
      };
      if (tag.closing) {
        if (open.empty() || strcasecmp(open.back().c_str(), tag.name.c_str()) != 0)
          return "a closing </" + tag.name + "> without its opening tag";
        open.pop_back();
        if (reader) reader->close();
      } else if (kind->id == TQ_KIND_BR || kind->id == TQ_KIND_P || kind->id == TQ_KIND_ICON) {
        if (!tag.empty) return "a <" + tag.name + "> that is not empty";
        if (reader && kind->id == TQ_KIND_ICON)
          reader->icon(attribute(tq_attr::id), attribute(tq_attr::alt));
        else if (reader)
          reader->hard_break(kind->id == TQ_KIND_BR ? 1 : 2);
      } else if (is_style_kind(kind->id)) {
        if (reader) reader->open(kind->id, attribute);
        if (tag.empty && reader) reader->close();
        if (!tag.empty) open.push_back(tag.name);
      }
    }
    if (!open.empty()) return "an unclosed <" + open.back() + ">";
    return "";
  }

  std::string_view text_;
};

// Where a value's text comes from, for the message about its markup: the
// data file, row and column when the value is a column of the card's row.
std::string value_origin(const markup_reader &reader, const ydom_node_t *value) {
  for (const ydom_node_t *child = ydom_node_first_child(value); child; child = ydom_node_next(child)) {
    if (!ydom_node_is_text(child)) continue;
    tq_owned_text text(ydom_node_value(child));
    std::string_view expression = text ? text.get() : "";
    while (!expression.empty() && is_blank(expression.front())) expression.remove_prefix(1);
    while (!expression.empty() && is_blank(expression.back())) expression.remove_suffix(1);
    if (expression.size() < 2 || expression[0] != '$') continue;
    std::string origin = tq_data_cell_origin(reader.drawing().main, reader.deck(), expression.substr(1));
    if (!origin.empty()) return origin;
  }
  return "";
}

// A value read as markup: its short forms expanded; markup that is not
// sound is warned about and the text drawn as it stands.
void read_marked_up_value(markup_reader *reader, const ydom_node_t *value, const char *text) {
  std::string expanded = tq_expand_short_forms(text);
  cell_markup markup(expanded);
  std::string problem = markup.check();
  if (problem.empty()) return markup.replay(reader);
  const tq_drawing &drawing = reader->drawing();
  std::string origin = value_origin(*reader, value);
  if (origin.empty())
    YLOG_SAY_IN(drawing.module(), drawing.operation(), kMsgBadValueMarkup, problem.c_str(),
                drawing.place().c_str());
  else
    YLOG_SAY_IN(drawing.module(), drawing.operation(), kMsgBadCellMarkup, problem.c_str(), origin.c_str(),
                drawing.place().c_str());
  reader->text(text);
}

// The attributes a tag's kind takes, as written on `node`.
attribute_lookup node_attributes(const ydom_node_t *node, const tq_element_kind *kind) {
  std::map<std::string, std::string> written;
  for (const tq_attribute_row &row : kind->attributes) {
    tq_attribute_text text(node, row.name);
    if (text.get()) written[row.name] = text.get();
  }
  return [written = std::move(written)](const char *name) -> const char * {
    auto found = written.find(name);
    return found == written.end() ? nullptr : found->second.c_str();
  };
}

// Walks the element's children in document order.
void read_children(markup_reader *reader, const ydom_node_t *element, bool values_as_markup) {
  std::vector<const ydom_node_t *> next{ydom_node_first_child(element)};
  while (!next.empty()) {
    const ydom_node_t *node = next.back();
    if (!node) {
      next.pop_back();
      if (!next.empty()) reader->close();
      continue;
    }
    next.back() = ydom_node_next(node);
    if (ydom_node_blank_before(node)) reader->blank();
    if (ydom_node_is_text(node)) {
      tq_owned_text text(ydom_node_value(node));
      if (text) reader->text(text.get());
      continue;
    }
    const tq_element_kind *kind = tq_child_kind(tq_kind(TQ_KIND_TEXT), node);
    if (!kind) continue;
    switch (kind->id) {
      case TQ_KIND_BR:
        reader->hard_break(1);
        break;
      case TQ_KIND_P:
        reader->hard_break(2);
        break;
      case TQ_KIND_ICON: {
        tq_attribute_text id(node, tq_attr::id), alt(node, tq_attr::alt);
        reader->icon(id.get(), alt.get());
        break;
      }
      case TQ_KIND_VALUE:
        tq_for_each_value_text(reader->drawing().main, node, [&](const char *text) {
          if (values_as_markup)
            read_marked_up_value(reader, node, text);
          else
            reader->text(text);
        });
        break;
      default:
        if (!is_style_kind(kind->id)) break;
        reader->open(kind->id, node_attributes(node, kind));
        next.push_back(ydom_node_first_child(node));
    }
  }
}

// An icon measure of the icons table (`size`, `baseline`) in em of a run
// of `points`: "1.1em", or a length; `fallback` when absent or unusable.
double icon_em(tq_main *main, const std::string &text, double points, double fallback) {
  if (text.empty() || !(points > 0)) return fallback;
  std::string_view written(text);
  tq_expr_value value;
  double em = fallback;
  if (written.size() > 2 && written.substr(written.size() - 2) == "em") {
    std::string number = tq_parenthesized(written.substr(0, written.size() - 2));
    if (eval_text(main, number.c_str(), TQ_POINT, TQ_EXPR_SCALAR, &value)) em = value.scalar;
  } else if (eval_text(main, text.c_str(), TQ_POINT, TQ_EXPR_MEASURE, &value)) {
    em = tq_measure_convert(value.measure, TQ_POINT) / points;
  }
  return std::isfinite(em) ? em : fallback;
}

}  // namespace

bool tq_has_markup(const ydom_node_t *element) {
  tq_attribute_text markup(element, tq_attr::markup);
  if (tq_flag_is_set(markup.get())) return true;
  for (const ydom_node_t *child = ydom_node_first_child(element); child; child = ydom_node_next(child)) {
    const tq_element_kind *kind = tq_child_kind(tq_kind(TQ_KIND_TEXT), child);
    if (kind && (is_style_kind(kind->id) || kind->id == TQ_KIND_ICON)) return true;
  }
  return false;
}

std::string tq_expand_short_forms(std::string_view cell) {
  std::string out;
  bool bold = false, italic = false;
  for (std::size_t i = 0; i < cell.size(); ++i) {
    const char c = cell[i];
    if (c == '\\' && i + 1 < cell.size() && (cell[i + 1] == '*' || cell[i + 1] == ':')) {
      out += cell[++i];
    } else if (cell.substr(i, 3) == "***" && bold == italic) {
      out += bold ? "</i></b>" : "<b><i>";
      bold = italic = !bold;
      i += 2;
    } else if (c == '*' && i + 1 < cell.size() && cell[i + 1] == '*') {
      out += bold ? "</b>" : "<b>";
      bold = !bold;
      ++i;
    } else if (c == '*') {
      out += italic ? "</i>" : "<i>";
      italic = !italic;
    } else if (c == ':') {
      std::size_t end = i + 1;
      while (end < cell.size() &&
             (std::isalnum(static_cast<unsigned char>(cell[end])) || cell[end] == '-' || cell[end] == '_'))
        ++end;
      if (end > i + 1 && end < cell.size() && cell[end] == ':') {
        out += "<icon id=\"" + std::string(cell.substr(i + 1, end - i - 1)) + "\" alt=\"" +
               std::string(cell.substr(i, end - i + 1)) + "\"/>";
        i = end;
      } else {
        out += c;
      }
    } else {
      out += c;
    }
  }
  return out;
}

std::vector<tq_markup_run> tq_markup_runs(const tq_drawing &drawing, tq_deck *deck, double size) {
  markup_reader reader(drawing, deck);
  reader.base_size_ = size;
  tq_attribute_text markup(drawing.element, tq_attr::markup);
  read_children(&reader, drawing.element, tq_flag_is_set(markup.get()));
  return reader.finish();
}

std::vector<pdf_styled_run> tq_styled_runs(tq_main *main, const std::vector<tq_markup_run> &runs,
                                           const char *font_name, int font, double size) {
  std::vector<pdf_styled_run> styled(runs.size());
  for (std::size_t r = 0; r < runs.size(); ++r) {
    const tq_markup_run &run = runs[r];
    pdf_styled_run &out = styled[r];
    const char *family = run.style.font.empty() ? font_name : run.style.font.c_str();
    const char *face = tq_font_face_name(main, family, static_cast<tq_font_face>(run.style.face));
    const int handle = face ? tq_get_font(main, face) : -1;
    out.font = handle >= 0 ? handle : font;
    out.scale = run.style.scale;
    out.colored = run.style.colored;
    out.red = run.style.color.red;
    out.green = run.style.color.green;
    out.blue = run.style.color.blue;
    out.charspacing = run.style.char_space;
    out.underline = run.style.underline;
    out.strikeout = run.style.strikeout;
    if (run.is_icon) {
      const double points = size * run.style.scale;
      out.image = run.image;
      out.image_height = icon_em(main, main->icons.size, points, kDefaultIconHeight);
      out.image_rise = icon_em(main, main->icons.baseline, points, 0);
      out.alt = run.alt;
    } else {
      out.text = run.text;
    }
  }
  return styled;
}

std::string tq_read_cell_markup(const tq_drawing &drawing, std::string_view cell, double size,
                                std::vector<tq_markup_run> *runs) {
  cell_markup markup(cell);
  std::string problem = markup.check();
  if (!problem.empty()) return problem;
  markup_reader reader(drawing, nullptr);
  reader.base_size_ = size;
  markup.replay(&reader);
  *runs = reader.finish();
  return "";
}

bool tq_markup_width(tq_main *main, const char *font, double size, const char *text, double *width) {
  if (!text || !strchr(text, '<')) return false;
  const int handle = tq_get_font(main, font);
  if (handle < 0) return false;
  // Messages of the markup (an unknown icon) name the function measuring.
  static const tq_element_kind kind = [] {
    tq_element_kind measuring = tq_kind(TQ_KIND_TEXT);
    measuring.module = "expr";
    measuring.operation = "tq_expr_f_strwidth";
    return measuring;
  }();
  const tq_drawing drawing = {main, nullptr, &kind};
  std::vector<tq_markup_run> runs;
  if (!tq_read_cell_markup(drawing, text, size, &runs).empty()) return false;
  *width = PDF_styled_width(main->pdf, tq_styled_runs(main, runs, font, handle, size), size);
  return true;
}
