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
void read_style(tq_main *main, const ydom_node_t *block, int line, tq_fontdef *style) {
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
    YLOG_SAY(kOpPutTextDefine, kMsgExpressionError, tq_attr::h_scale, line);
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

std::unique_ptr<tq_text_block> new_block() {
  auto block = std::make_unique<tq_text_block>();
  block->style = tq_new_fontdef();
  if (!block->style) return nullptr;
  return block;
}

// Reads one `block` element and appends it to the definition; a block
// without a usable size is left out.
void read_block(tq_main *main, const ydom_node_t *block_node, int line, tq_text_def *def) {
  std::unique_ptr<tq_text_block> owned = new_block();
  if (!owned) {
    YLOG_SAY(kOpPutTextDefine, kMsgOutOfMemory);
    return;
  }
  if (!read_size(main, block_node, &owned->style->size)) {
    YLOG_SAY(kOpPutTextDefine, kMsgExpressionError, tq_attr::size, line);
    return;
  }
  tq_text_block *block = owned.get();
  def->blocks.push_back(std::move(owned));
  block->style->font = tq_node_optional_attribute(block_node, tq_attr::font);
  read_style(main, block_node, line, block->style);
  read_pieces(main, block_node, block);
}

}  // namespace

ystatus tq_put_text_define(tq_main *main, ydom_node_t *element) {
  tq_attribute_text id(element, tq_attr::id);
  if (!id.get() || !*id.get()) {
    YLOG_SAY(kOpPutTextDefine, kMsgEmptyTextDefinitionId, ydom_node_line(element));
    return TQ_EINVAL;
  }
  auto def = std::make_unique<tq_text_def>();
  def->id = id.get();
  const tq_element_kind &text_define = tq_kind(TQ_KIND_TEXT_DEFINE);
  for (const ydom_node_t *child = ydom_node_first_child(element); child; child = ydom_node_next(child)) {
    const tq_element_kind *kind = tq_child_kind(text_define, child);
    if (kind && kind->id == TQ_KIND_BLOCK) read_block(main, child, ydom_node_line(element), def.get());
  }
  main->text_defs.push_back(std::move(def));
  return TQ_OK;
}
