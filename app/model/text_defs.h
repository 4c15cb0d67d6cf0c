// Text definition records: the blocks of styled pieces that a `text-define`
// element records under an id and that text areas consume.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "conf.h"
#include "ystr.h"

// The style of one block.
struct tq_fontdef {
  tq_optional_text font;  // absent: the document's default font
  tq_measure size;
  tq_expr_value color;  // kind color; black by default
  double space;         // line spacing, a factor of the size
  int32_t underline;
  int32_t overline;
  int32_t strikeout;
  tq_measure char_space;
  double h_scale;  // percent
};

enum tq_text_piece_kind : int32_t {
  TQ_PIECE_TEXT = 0,
  TQ_PIECE_PARAGRAPH = 1,
  TQ_PIECE_LINE = 2,
  TQ_PIECE_ICON = 3,  // an inline icon: its image handle, its alt text in `text`
};

// Written text is consumed from the front of a definition. Rather than
// moving what remains each time a word, piece or block is used up (which
// would make a long text cost time in the square of its length), each record
// keeps a cursor: what lies before it has been written and released.
struct tq_text_piece {
  int32_t kind;        // tq_text_piece_kind
  ystr_t text;         // owned, text pieces only; null writes nothing
  uint32_t offset;     // start of the text not yet written
  int32_t image = -1;  // icon pieces: the image handle

  tq_text_piece() = default;
  tq_text_piece(const tq_text_piece &) = delete;
  tq_text_piece &operator=(const tq_text_piece &) = delete;
  ~tq_text_piece();
};

struct tq_text_block {
  tq_fontdef *style;                                   // owned
  std::vector<std::unique_ptr<tq_text_piece>> pieces;  // in document order; written ones released
  uint32_t first;                                      // index of the first piece not yet written
  bool glued;  // continues the previous block's last word without a blank (a run of inline markup)

  tq_text_block() = default;
  tq_text_block(const tq_text_block &) = delete;
  tq_text_block &operator=(const tq_text_block &) = delete;
  ~tq_text_block();
};

struct tq_text_def {
  std::string id;                                      // not empty
  tq_location place;                                   // of the text-define element that recorded it
  std::vector<std::unique_ptr<tq_text_block>> blocks;  // in document order; written ones released
  uint32_t first;                                      // index of the first block not yet written
};

// A style with the defaults: no font, 0 point, black, space 1, no
// decorations, no character spacing, scaling 100. Null after a warning when
// memory is exhausted.
tq_fontdef *tq_new_fontdef(void);
void tq_free_fontdef(tq_fontdef *style);

// The first definition recorded under `id` (exact comparison), or null.
tq_text_def *tq_find_text_def(tq_main *main, const char *id);

// The first block not yet written, or null when the definition is done.
tq_text_block *tq_text_def_front(tq_text_def *def);
// Releases the first block not yet written.
void tq_text_def_drop_front(tq_text_def *def);
// The first piece of `block` not yet written, or null.
tq_text_piece *tq_text_block_front(tq_text_block *block);
// Releases the first piece of `block` not yet written.
void tq_text_block_drop_front(tq_text_block *block);
