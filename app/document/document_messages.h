// Everything the document room can say in the log, each message once with
// its level, and the operations its messages name.
#pragma once

#include "ylog.h"

// The operations this room's messages name.
inline constexpr const char kOpCreateDocument[] = "tq_create_document";
inline constexpr const char kOpWriteCalibration[] = "tq_write_calibration";
inline constexpr const char kOpProcessDeck[] = "tq_process_deck";
inline constexpr const char kOpDrawMarks[] = "tq_draw_marks";
inline constexpr const char kOpWriteCutFile[] = "tq_write_cut_file";

// The messages, each once, with its level.
inline constexpr ylog_message kMsgPdfAllocation = {YLOG_ERR, "PDF allocation error."};
inline constexpr ylog_message kMsgCannotCreateFile = {YLOG_ERR, "Unable to create file '%s'"};
inline constexpr ylog_message kMsgOutputIsAnInput = {YLOG_ERR,
                                                     "Output file '%s' is '%s', which the deck reads."};
// The system's reason, given after the line above.
inline constexpr ylog_message kMsgSystemReason = {YLOG_ERR, "%s"};
inline constexpr ylog_message kMsgPdfException = {YLOG_ERR, "PDFlib exception: [%d] %s: %s"};
inline constexpr ylog_message kMsgCannotUseFontFile = {YLOG_WARN, "Unable to use font file '%s': %s."};
inline constexpr ylog_message kMsgUnknownFallbackFont = {
    YLOG_WARN, "Unknown fallback font '%s' of font '%s' [%s]."};
inline constexpr ylog_message kMsgBadBandColour = {YLOG_WARN,
                                                   "Invalid hidden-ditch colour '%s' [%s]. No band drawn."};
inline constexpr ylog_message kMsgCardNotReadAgain = {YLOG_ERR,
                                                      "Card [%s] could not be read again. No PDF written."};
inline constexpr ylog_message kMsgDeckWithoutPlaces = {YLOG_WARN,
                                                       "Cards bigger than paper size [%s]. Deck skipped."};
// The layout of a deck, said with --verbose.
inline constexpr ylog_message kMsgDeckSheets = {YLOG_INFO, "%lld cards, %d per sheet, %lld sheets."};
inline constexpr ylog_message kMsgDeckSheetsWithBacks = {
    YLOG_INFO, "%lld cards, %d per sheet, %lld sheets (%lld pages with backs)."};
// The cut file.
inline constexpr ylog_message kMsgUnknownCutFileKind = {YLOG_ERR, "Cut file '%s' must end in .svg or .dxf."};
inline constexpr ylog_message kMsgCannotWriteCutFile = {YLOG_ERR, "Unable to write cut file '%s': %s."};
inline constexpr ylog_message kMsgCutGapTooSmall = {
    YLOG_INFO, "Gaps of %.1f mm between cards; a cutting machine needs %.1f mm [%s]."};
