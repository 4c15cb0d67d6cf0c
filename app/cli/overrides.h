// Command-line values laid over the model after the deck description has
// been read: paper, landscape, margins, back pages, PDF version, passwords,
// author and title, bleed, one card per page and the back offset.
#pragma once

#include "model/model.h"

// What the command line asked for. A `has_` flag is set only for a valid
// option value; texts are borrowed and null when the option was not given.
struct tq_overrides {
  bool has_width;  // -p or -w
  tq_measure width;
  bool has_height;  // -p or -h
  tq_measure height;
  bool has_landscape;     // -l yes or true
  bool has_margin_width;  // -m or -x
  tq_measure margin_width;
  bool has_margin_height;  // -m or -y
  tq_measure margin_height;
  bool has_back_side;  // -b width, height or no
  int32_t back_side;
  bool has_back_reverse;  // -r yes, true, no or false
  int32_t back_reverse;
  bool has_compatibility;  // -v 1.3, 1.4 or 1.5
  int32_t compatibility;
  const char *master_password;  // -a
  const char *user_password;    // -u
  const char *author;           // -e
  const char *title;            // -t
  bool has_bleed;               // -B, --bleed
  tq_measure bleed;
  bool per_card;         // --per-card
  bool has_back_offset;  // --back-offset x,y
  tq_measure back_offset_x, back_offset_y;
  bool has_min_dpi;  // --min-dpi
  double min_dpi;
  bool allow_any_path;  // --allow-any-path
  bool embed_fonts;     // --embed-fonts
};

// Applies the overrides to every deck and to the model, in the order the
// command line documents.
void tq_apply_overrides(tq_main *main, const tq_overrides *overrides);
