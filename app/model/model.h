// The model of one run: its records (decks, fonts, images, text definitions,
// expression values and tables), measures, papers and the column and row count.
#pragma once

#include "attribute_reading.h"
#include "card_presets.h"
#include "card_selection.h"
#include "closest_name.h"
#include "cols_rows.h"
#include "conf.h"
#include "deck_data.h"
#include "expr_table.h"
#include "font_lookup.h"
#include "measure.h"
#include "node_location.h"
#include "owned_text.h"
#include "paper.h"
#include "preflight.h"
#include "progress_listener.h"
#include "scoped_setting.h"
#include "text_defs.h"
#include "word_widths.h"
