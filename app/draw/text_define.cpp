// Recording text definitions: the `text-define` element read into blocks of
// styled pieces, and the release of those records.
#include "text_define.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "draw_messages.h"
#include "drawers.h"
#include "expr/expr.h"
#include "text_content.h"
#include "text_markup.h"
#include "text_state.h"
#include "ymalloc.h"
#include "ystatus.h"

#define YLOG_MODULE_NAME "text_define"

// Messages name the operation they belong to, not the helper that logs them.

namespace {

// The block's size must be a measure. It must also be a positive finite
// length: laying out moves down by the size for every line, so a size of 0
// or less would never reach the bottom of an area.
bool read_size(tq_main *main, const ydom_node_t *block, tq_measure *size) {
  tq_attribute value(main, block, tq_attr::size, main->default_unit);
  if (!value.is(TQ_EXPR_MEASURE)) return false;
  double points = tq_measure_convert(value.value().measure, TQ_POINT);
  if (!std::isfinite(points) || points <= 0) return false;
  *size = value.value().measure;
  return true;
}

// The optional settings of a style; only h-scale reports a bad value.
void read_style(tq_main *main, const ydom_node_t *block, tq_location place, tq_fontdef *style) {
  const tq_unit unit = main->default_unit;
  if (tq_attribute color(main, block, tq_attr::color, unit); color.is(TQ_EXPR_COLOR))
    style->color.color = color.value().color;
  if (tq_attribute space(main, block, tq_attr::space, unit, tq_attribute_form::as_number);
      space.is(TQ_EXPR_SCALAR))
    style->space = space.value().scalar;
  tq_text_decorations decorations = tq_read_decorations(block);
  style->underline = decorations.underline;
  style->overline = decorations.overline;
  style->strikeout = decorations.strikeout;
  if (tq_attribute spacing(main, block, tq_attr::char_space, unit); spacing.is(TQ_EXPR_MEASURE))
    style->char_space = spacing.value().measure;
  tq_attribute scale(main, block, tq_attr::h_scale, unit, tq_attribute_form::as_number);
  // A scaling of 0, which the PDF layer refuses, is a bad value too.
  if (scale.is(TQ_EXPR_SCALAR) && std::isfinite(scale.value().scalar) && scale.value().scalar != 0)
    style->h_scale = scale.value().scalar;
  else if (scale.present())
    YLOG_SAY(kOpPutTextDefine, kMsgExpressionError, tq_attr::h_scale, tq_location_text(place).c_str());
}

std::unique_ptr<tq_text_piece> new_piece(int32_t kind) {
  auto piece = std::make_unique<tq_text_piece>();
  piece->kind = kind;
  return piece;
}

// A value child gives one text piece holding the text of its last text child
// that evaluates; none that does gives a piece without text.
bool fill_value_piece(tq_main *main, const ydom_node_t *value, tq_text_piece *piece) {
  bool ok = true;
  tq_for_each_value_text(main, value, [&](const char *text) {
    ystr_free(&piece->text);
    piece->text = ystr_new(text);
    ok = piece->text != nullptr;
  });
  return ok;
}

// The piece one child of a block gives; null for a child that gives none.
// *failed is set when memory runs out.
std::unique_ptr<tq_text_piece> piece_of_child(tq_main *main, const ydom_node_t *child, bool *failed) {
  std::unique_ptr<tq_text_piece> piece;
  bool ok = true;
  const tq_element_kind *kind = tq_child_kind(tq_kind(TQ_KIND_BLOCK), child);
  if (ydom_node_is_text(child)) {
    tq_owned_text text(ydom_node_value(child));
    piece = new_piece(TQ_PIECE_TEXT);
    ok = (piece->text = ystr_new(text.get())) != nullptr;
  } else if (kind && kind->id == TQ_KIND_BR) {
    piece = new_piece(TQ_PIECE_LINE);
  } else if (kind && kind->id == TQ_KIND_P) {
    piece = new_piece(TQ_PIECE_PARAGRAPH);
  } else if (kind && kind->id == TQ_KIND_VALUE) {
    piece = new_piece(TQ_PIECE_TEXT);
    ok = fill_value_piece(main, child, piece.get());
  } else {
    return nullptr;
  }
  if (ok) return piece;
  *failed = true;
  return nullptr;
}

void read_pieces(tq_main *main, const ydom_node_t *block_node, tq_text_block *block) {
  for (const ydom_node_t *child = ydom_node_first_child(block_node); child; child = ydom_node_next(child)) {
    bool failed = false;
    std::unique_ptr<tq_text_piece> piece = piece_of_child(main, child, &failed);
    if (piece) block->pieces.push_back(std::move(piece));
    if (failed) YLOG_SAY(kOpPutTextDefine, kMsgOutOfMemory);
  }
}

// A style like `base` with the markup of `run` over it.
tq_fontdef *run_style(tq_main *main, const tq_fontdef &base, const tq_markup_style &markup) {
  tq_fontdef *style = tq_new_fontdef();
  if (!style) return nullptr;
  const char *family = markup.font.empty() ? tq_c_str(base.font) : markup.font.c_str();
  const char *face = tq_font_face_name(main, family, static_cast<tq_font_face>(markup.face));
  if (const char *name = face ? face : family) style->font = name;
  style->size = {base.size.unit, base.size.value * markup.scale};
  style->color.color = markup.colored ? markup.color : base.color.color;
  style->space = base.space;
  style->underline = base.underline || markup.underline;
  style->overline = base.overline;
  style->strikeout = base.strikeout || markup.strikeout;
  style->char_space = markup.spaced ? tq_measure{TQ_POINT, markup.char_space} : base.char_space;
  style->h_scale = base.h_scale;
  return style;
}

// Appends the pieces of a run's text: its lines as text pieces, each line
// feed a line break.
void append_run_pieces(const std::string &text, tq_text_block *block) {
  std::size_t from = 0;
  for (;;) {
    const std::size_t feed = text.find('\n', from);
    const std::string line = text.substr(from, feed == std::string::npos ? std::string::npos : feed - from);
    if (!line.empty()) {
      auto piece = new_piece(TQ_PIECE_TEXT);
      piece->text = ystr_new(line.c_str());
      if (piece->text) block->pieces.push_back(std::move(piece));
    }
    if (feed == std::string::npos) return;
    block->pieces.push_back(new_piece(TQ_PIECE_LINE));
    from = feed + 1;
  }
}

// An icon run as a block of its own: one icon piece.
void append_icon_piece(const tq_markup_run &run, tq_text_block *block) {
  auto piece = new_piece(TQ_PIECE_ICON);
  piece->image = run.image;
  if (!run.alt.empty()) piece->text = ystr_new(run.alt.c_str());
  block->pieces.push_back(std::move(piece));
}

// A block written with inline markup becomes one block per run, in the
// block's style with the run's over it. A run, an icon as a text, goes on
// the previous one's line without a blank unless one stands between them in
// the text.
void read_marked_up_block(tq_main *main, const ydom_node_t *block_node, tq_text_def *def) {
  const tq_drawing drawing = {main, block_node, &tq_kind(TQ_KIND_TEXT_DEFINE)};
  std::unique_ptr<tq_text_block> base = std::move(def->blocks.back());
  def->blocks.pop_back();
  const double size = tq_measure_convert(base->style->size, TQ_POINT);
  bool blank_before = false, first = true;
  for (const tq_markup_run &run : tq_markup_runs(drawing, nullptr, size)) {
    auto block = std::make_unique<tq_text_block>();
    block->style = run_style(main, *base->style, run.style);
    if (!block->style) continue;
    const bool leading_blank = !run.is_icon && run.text.front() == ' ';
    block->glued = !first && !blank_before && !leading_blank;
    if (run.is_icon)
      append_icon_piece(run, block.get());
    else
      append_run_pieces(run.text, block.get());
    blank_before = !run.is_icon && run.text.back() == ' ';
    first = false;
    def->blocks.push_back(std::move(block));
  }
}

std::unique_ptr<tq_text_block> new_block() {
  auto block = std::make_unique<tq_text_block>();
  block->style = tq_new_fontdef();
  if (!block->style) return nullptr;
  return block;
}

// Reads one `block` element and appends it to the definition; a block
// without a usable size is left out.
void read_block(tq_main *main, const ydom_node_t *block_node, tq_location place, tq_text_def *def) {
  std::unique_ptr<tq_text_block> owned = new_block();
  if (!owned) {
    YLOG_SAY(kOpPutTextDefine, kMsgOutOfMemory);
    return;
  }
  if (!read_size(main, block_node, &owned->style->size)) {
    YLOG_SAY(kOpPutTextDefine, kMsgExpressionError, tq_attr::size, tq_location_text(place).c_str());
    return;
  }
  tq_text_block *block = owned.get();
  def->blocks.push_back(std::move(owned));
  block->style->font = tq_node_optional_attribute(block_node, tq_attr::font);
  read_style(main, block_node, place, block->style);
  if (tq_has_markup(block_node))
    read_marked_up_block(main, block_node, def);
  else
    read_pieces(main, block_node, block);
}

// The definition a text-define records into: a new record, or, when the same
// element is drawn again for the next data row, its record emptied for the
// new row's text. A different element that defines the id again is warned
// about; its record is never used, as text areas take the first.
tq_text_def *record_for(tq_main *main, const char *id, tq_location place, bool per_card) {
  tq_text_def *existing = tq_find_text_def(main, id);
  if (existing && existing->place == place && per_card) {
    existing->blocks.clear();
    existing->first = 0;
    return existing;
  }
  if (existing && !(existing->place == place))
    YLOG_SAY(kOpPutTextDefine, kMsgTextDefinedTwice, id, tq_location_text(place).c_str(),
             tq_location_text(existing->place).c_str());
  auto def = std::make_unique<tq_text_def>();
  def->id = id;
  def->place = place;
  main->text_defs.push_back(std::move(def));
  return main->text_defs.back().get();
}

}  // namespace

ystatus tq_put_text_define(tq_main *main, ydom_node_t *element, bool per_card) {
  tq_attribute_text id(element, tq_attr::id);
  if (!id.get() || !*id.get()) {
    YLOG_SAY(kOpPutTextDefine, kMsgEmptyTextDefinitionId, tq_location_text(element).c_str());
    return TQ_EINVAL;
  }
  const tq_location place = tq_location_of(element);
  tq_text_def *def = record_for(main, id.get(), place, per_card);
  const tq_element_kind &text_define = tq_kind(TQ_KIND_TEXT_DEFINE);
  for (const ydom_node_t *child = ydom_node_first_child(element); child; child = ydom_node_next(child)) {
    const tq_element_kind *kind = tq_child_kind(text_define, child);
    if (kind && kind->id == TQ_KIND_BLOCK) read_block(main, child, place, def);
  }
  return TQ_OK;
}
