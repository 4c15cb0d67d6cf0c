// Everything the model room can say in the log: the operations its lines
// name and the messages, each once with its level. The expression tables
// report as module "expr", the papers as "paper", the text styles as
// "text_define".
#pragma once

#include "ylog.h"

// The operations of this room's messages.
inline constexpr const char kOpExprGetFunc[] = "tq_expr_get_func";
inline constexpr const char kOpExprSetPrecision[] = "tq_expr_set_precision";
inline constexpr const char kOpGetPaper[] = "tq_get_paper";
inline constexpr const char kOpNewFontdef[] = "tq_new_fontdef";

// The expression tables.
inline constexpr ylog_message kMsgUnknownFunction = {YLOG_WARN, "Unknown function '%s'"};
// Names the function but neither count; arity is exact, so too many arguments are as wrong as too
// few.
inline constexpr ylog_message kMsgWrongArgumentCount = {YLOG_WARN, "Wrong arguments count to function '%s'."};
inline constexpr ylog_message kMsgEmptyPrecision = {YLOG_WARN, "Empty precision."};

// Papers.
inline constexpr ylog_message kMsgNoPaperType = {YLOG_WARN, "No paper type. Set to A4."};
inline constexpr ylog_message kMsgUnknownPaper = {YLOG_WARN, "Unknown paper (%s). Set to A4."};

// Text styles.
inline constexpr ylog_message kMsgStyleNoMemory = {YLOG_WARN, "Memory allocation error."};

// Columns and rows.
inline constexpr const char kOpComputeColsRows[] = "tq_compute_cols_rows";

inline constexpr ylog_message kMsgSpaceRaisedForBleed = {YLOG_INFO, "Space raised to twice the bleed [%s]."};
inline constexpr ylog_message kMsgMarginsRaisedForBleed = {YLOG_INFO,
                                                           "Margins raised to hold the bleed [%s]."};
// Both arguments are texts, so swapping them would still compile: the name of the marks comes
// first, the place second.
inline constexpr ylog_message kMsgMarginsRaisedForMarks = {
    YLOG_INFO, "Margins raised to keep the cards clear of the %s registration marks [%s]."};
inline constexpr ylog_message kMsgSpaceRaisedForMachine = {
    YLOG_INFO, "Space raised to the gap the %s needs between cuts [%s]."};
inline constexpr ylog_message kMsgCardsOutsideMachineArea = {
    YLOG_WARN, "Cards do not fit inside the %s registration marks [%s]. Deck skipped."};
inline constexpr ylog_message kMsgNoCardInDeck = {YLOG_WARN, "No card in deck [%s]. Deck skipped."};
// Lengths can be infinite because tq_parse_number leaves "inf" to strtod. The 200 inches are 14400
// points at 72 to the inch.
inline constexpr ylog_message kMsgGeometryNotFinite = {
    YLOG_WARN, "Paper, margins, gaps or cards not finite or beyond 200 inches [%s]. Deck skipped."};
inline constexpr ylog_message kMsgCardsBiggerThanPaper = {YLOG_WARN,
                                                          "Cards bigger than paper size [%s]. Deck skipped."};
// The one message here at error level: those that skip a single deck are warnings.
inline constexpr ylog_message kMsgNoUsableDeck = {YLOG_ERR, "No usable deck. Abort."};

// The font lookup, shared by the expressions and the drawers (module "card").
inline constexpr const char kOpGetFont[] = "tq_get_font";
inline constexpr ylog_message kMsgNoFontName = {YLOG_WARN, "No font name."};
// tq_get_font logs this only when no usable record has the name. A standard font that failed to
// load still leaves a record, so it gives a negative handle without this line.
inline constexpr ylog_message kMsgFontNotFound = {YLOG_WARN, "Unable to find the font '%s'."};
inline constexpr const char kOpFontFace[] = "tq_font_face_name";
// Takes the font name, then the face word. The face's bit in warned_faces, 1u << 3 = 8 for
// bold-italic, keeps it to once per font record and face.
inline constexpr ylog_message kMsgNoFontFace = {YLOG_WARN,
                                                "The font '%s' has no %s face: its regular face is used."};

// The print-shop check's block, after the document.
inline constexpr const char kOpPreflightReport[] = "tq_preflight_report";

// The %lld wants a long long, so a count of another integer type has to be converted first.
inline constexpr ylog_message kMsgPreflightHeading = {
    YLOG_WARN, "Print-shop check: %lld problem(s) that a print service's preflight would reject."};
inline constexpr ylog_message kMsgPreflightClean = {YLOG_INFO, "Print-shop check: nothing found."};
inline constexpr ylog_message kMsgPreflightFont = {YLOG_WARN, "Font '%s' is not embedded."};
// The measured resolution comes before the limit. The last two %s touch, so a separator must be
// part of one of the texts, and an unused one must be an empty text, not null.
inline constexpr ylog_message kMsgPreflightImage = {
    YLOG_WARN, "Image '%s' prints at %d dpi, below %d dpi (card %lld of deck %d, %s%s)."};
inline constexpr ylog_message kMsgPreflightArt = {
    YLOG_WARN, "Art stops short of the bleed edge at the %s (card %lld of deck %d, %s%s)."};
// Both distances are rounded to one decimal: 2.96 mm against a limit of 3 mm prints as 3.0 twice.
inline constexpr ylog_message kMsgPreflightText = {
    YLOG_WARN, "Text '%s' is %.1f mm from the trim, closer than %.1f mm (card %lld of deck %d, %s%s)."};
inline constexpr ylog_message kMsgPreflightEdgesUnchecked = {
    YLOG_INFO, "Print-shop check: the art at the bleed edge was not checked, the PDF being encrypted."};
