// Everything the model room can say in the log, each message once with its
// level, and the operations its messages name.
#pragma once

#include "ylog.h"

// The operations this room's messages name.
inline constexpr const char kOpComputeColsRows[] = "tq_compute_cols_rows";

// The messages, each once, with its level.
inline constexpr ylog_message kMsgSpaceRaisedForBleed = {YLOG_INFO,
                                                         "Space raised to twice the bleed [line %d]."};
inline constexpr ylog_message kMsgMarginsRaisedForBleed = {YLOG_INFO,
                                                           "Margins raised to hold the bleed [line %d]."};
inline constexpr ylog_message kMsgNoCardInDeck = {YLOG_WARN, "No card in deck [line %d]. Deck skipped."};
inline constexpr ylog_message kMsgGeometryNotFinite = {
    YLOG_WARN, "Paper, margins, gaps or cards not finite or beyond 200 inches [line %d]. Deck skipped."};
inline constexpr ylog_message kMsgCardsBiggerThanPaper = {
    YLOG_WARN, "Cards bigger than paper size [line %d]. Deck skipped."};
inline constexpr ylog_message kMsgNoUsableDeck = {YLOG_ERR, "No usable deck. Abort."};
