// Text definition records: styles, blocks and pieces, their release, the
// lookup by id and the consumption of written text from the front.
#include "text_defs.h"

#include <cstdlib>

#include "id_index.h"
#include "model_messages.h"
#include "ymalloc.h"

#define YLOG_MODULE_NAME "text_define"

namespace {

bool text_def_id(void *def, std::string *id) {
  *id = static_cast<tq_text_def *>(def)->id;
  return true;
}

void free_piece_entry(void *piece, void *) {
  tq_free_text_piece(static_cast<tq_text_piece *>(piece));
}

void free_block_entry(void *block, void *) {
  tq_free_text_block(static_cast<tq_text_block *>(block));
}

}  // namespace

void tq_free_text_piece(tq_text_piece *piece) {
  if (!piece) return;
  ystr_free(&piece->text);
  free(piece);
}

void tq_free_text_block(tq_text_block *block) {
  if (!block) return;
  tq_free_fontdef(block->style);
  yvect_free(&block->pieces, free_piece_entry, nullptr);
  free(block);
}

tq_fontdef *tq_new_fontdef(void) {
  auto *style = static_cast<tq_fontdef *>(malloc0(sizeof(tq_fontdef)));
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
  free(style->font);
  tq_expr_free_value(&style->color, 1);
  free(style);
}

void tq_free_text_def(tq_text_def *def) {
  if (!def) return;
  free(def->id);
  yvect_free(&def->blocks, free_block_entry, nullptr);
  free(def);
}

void tq_free_text_def_entry(void *def, void *) {
  tq_free_text_def(static_cast<tq_text_def *>(def));
}

tq_text_def *tq_find_text_def(tq_main *main, const char *id) {
  uint32_t found = tq_id_index_find(&main->text_def_index, text_def_id, main->text_defs, id, 0);
  return found == TQ_ID_NOT_FOUND ? nullptr : static_cast<tq_text_def *>(main->text_defs[found]);
}

tq_text_block *tq_text_def_front(tq_text_def *def) {
  return def->first < yvect_count(def->blocks) ? static_cast<tq_text_block *>(def->blocks[def->first])
                                               : nullptr;
}

void tq_text_def_drop_front(tq_text_def *def) {
  if (def->first >= yvect_count(def->blocks)) return;
  tq_free_text_block(static_cast<tq_text_block *>(def->blocks[def->first]));
  def->blocks[def->first++] = nullptr;
}

tq_text_piece *tq_text_block_front(tq_text_block *block) {
  return block->first < yvect_count(block->pieces) ? static_cast<tq_text_piece *>(block->pieces[block->first])
                                                   : nullptr;
}

void tq_text_block_drop_front(tq_text_block *block) {
  if (block->first >= yvect_count(block->pieces)) return;
  tq_free_text_piece(static_cast<tq_text_piece *>(block->pieces[block->first]));
  block->pieces[block->first++] = nullptr;
}
