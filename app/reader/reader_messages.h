// Everything the reader room can say in the log: the operations its messages
// name and the messages, each once with its level.
#pragma once

#include "ylog.h"

// The operations this room's messages name.
inline constexpr const char kOpReadConf[] = "tq_read_conf";
inline constexpr const char kOpCheckNames[] = "tq_check_names";
// The typo check of deferred card content reports under this name.
inline constexpr const char kOpRecordDeferredNames[] = "record";

// Papers and card sizes.
inline constexpr ylog_message kMsgNoPaperSize = {YLOG_INFO, "No paper size, set to default (A4)."};
inline constexpr ylog_message kMsgNoValidPaperSize = {YLOG_WARN, "No valid paper size. Set to a4."};
inline constexpr ylog_message kMsgNoCardSize = {YLOG_INFO, "No card size. Set to a6."};
inline constexpr ylog_message kMsgNoValidCardSize = {YLOG_WARN, "No valid card size. Set to a6."};
inline constexpr ylog_message kMsgExpressionError = {YLOG_WARN,
                                                     "Expression error ('%s' parameter) [line %d]."};

// Names the vocabulary does not know.
inline constexpr ylog_message kMsgUnknownElementSuggestion = {
    YLOG_WARN, "Unknown element '%s' [line %d]; did you mean '%s'?"};
inline constexpr ylog_message kMsgUnknownElement = {YLOG_WARN, "Unknown element '%s' [line %d]"};
inline constexpr ylog_message kMsgUnknownAttributeSuggestion = {
    YLOG_WARN, "Unknown attribute '%s' on %s [line %d]; did you mean '%s'?"};
inline constexpr ylog_message kMsgUnknownAttribute = {YLOG_WARN, "Unknown attribute '%s' on %s [line %d]"};
inline constexpr ylog_message kMsgMemoryError = {YLOG_ERR, "Memory error"};
