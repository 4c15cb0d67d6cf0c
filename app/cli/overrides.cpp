// Laying the command-line values over the model once the description has
// been read: each pending value replaces what every deck or the document says.
#include "overrides.h"

#include <utility>

#include "cli_messages.h"

#define YLOG_MODULE_NAME "main"

namespace {

void override_deck(tq_deck *deck, const tq_overrides *overrides) {
  if (overrides->has_width) deck->paper_width = overrides->width;
  if (overrides->has_height) deck->paper_height = overrides->height;
  if (overrides->has_landscape) std::swap(deck->paper_width, deck->paper_height);
  if (overrides->has_margin_width) deck->margin_width = overrides->margin_width;
  if (overrides->has_margin_height) deck->margin_height = overrides->margin_height;
  if (overrides->has_bleed) deck->bleed = overrides->bleed;
  if (overrides->per_card) deck->per_card = true;
}

// A master password alone, or a user password without a master one, would
// not encrypt anything: such a text is dropped, with a warning (that never
// shows it) so that nobody takes the file for a protected one.
void override_passwords(tq_main *main, const tq_overrides *overrides) {
  if (overrides->master_password && (overrides->user_password || main->user_password))
    main->master_password = overrides->master_password;
  else if (overrides->master_password)
    YLOG_SAY(kOpApplyOverrides, kMsgMasterWithoutUser);
  if (overrides->user_password && main->master_password)
    main->user_password = overrides->user_password;
  else if (overrides->user_password)
    YLOG_SAY(kOpApplyOverrides, kMsgUserWithoutMaster);
}

}  // namespace

void tq_apply_overrides(tq_main *main, const tq_overrides *overrides) {
  if (overrides->has_back_side) main->back_side = overrides->back_side;
  for (const std::unique_ptr<tq_deck> &deck : main->decks) override_deck(deck.get(), overrides);
  if (overrides->has_compatibility) main->compatibility = overrides->compatibility;
  if (overrides->has_back_reverse) main->back_reverse = overrides->back_reverse;
  if (overrides->has_back_offset) {
    main->back_offset_x = overrides->back_offset_x;
    main->back_offset_y = overrides->back_offset_y;
  }
  if (overrides->has_min_dpi) main->min_dpi = overrides->min_dpi;
  if (overrides->allow_any_path) main->allow_any_path = true;
  if (overrides->embed_fonts) main->embed_fonts = true;
  override_passwords(main, overrides);
  if (overrides->author) main->author = overrides->author;
  if (overrides->title) main->title = overrides->title;
}
