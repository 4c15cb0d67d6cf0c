// Text definition records: styles, blocks and pieces, their release, the
// lookup by id and the consumption of written text from the front.
#include "text_defs.h"

#include <new>

#include "model_messages.h"

#define YLOG_MODULE_NAME "text_define"

// The text is a plain handle that does not release itself, so dropping a piece must do it here.
tq_text_piece::~tq_text_piece() {
  ystr_free(&text);
}

tq_text_block::~tq_text_block() {
  tq_free_fontdef(style);
}

// The parentheses in the `new` zero the fields not set below, so the three decorations start off.
tq_fontdef *tq_new_fontdef(void) {
  auto *style = new (std::nothrow) tq_fontdef();
  if (!style) {
    YLOG_SAY(kOpNewFontdef, kMsgStyleNoMemory);
    return nullptr;
  }
  style->size = {TQ_POINT, 0};
  style->color.kind = TQ_EXPR_COLOR;
  style->color.color = {0, 0, 0};
  style->space = 1.0;
  style->char_space = {TQ_POINT, 0};
  style->h_scale = 100.0;
  return style;
}

void tq_free_fontdef(tq_fontdef *style) {
  if (!style) return;
  delete style;
}

// The index is given a way to read the id at a position rather than ids of its own. The definition
// found still belongs to the model.
tq_text_def *tq_find_text_def(tq_main *main, const char *id) {
  const std::vector<std::unique_ptr<tq_text_def>> &defs = main->text_defs;
  auto text_def_id = [&defs](uint32_t i) { return tq_optional_text(defs[i]->id); };
  uint32_t found = tq_id_index_find(&main->text_def_index, defs.size(), text_def_id, id, 0);
  return found == TQ_ID_NOT_FOUND ? nullptr : defs[found].get();
}

tq_text_block *tq_text_def_front(tq_text_def *def) {
  // The cursor equals the size once all blocks are dropped, hence the test.
  return def->first < def->blocks.size() ? def->blocks[def->first].get() : nullptr;
}

void tq_text_def_drop_front(tq_text_def *def) {
  if (def->first >= def->blocks.size()) return;
  // The slot stays, now null, so later positions do not shift. A pointer from tq_text_def_front is
  // dead after this.
  def->blocks[def->first++].reset();
}

tq_text_piece *tq_text_block_front(tq_text_block *block) {
  return block->first < block->pieces.size() ? block->pieces[block->first].get() : nullptr;
}

void tq_text_block_drop_front(tq_text_block *block) {
  if (block->first >= block->pieces.size()) return;
  // Frees the piece and its text, but keeps the slot as above.
  block->pieces[block->first++].reset();
}
