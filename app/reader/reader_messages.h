// Everything the reader room can say: the operations its messages name and
// the messages, each once with its level.
#pragma once

#include "ylog.h"

// The operations this room's messages name.
inline constexpr const char kOpReadConf[] = "tq_read_conf";
inline constexpr const char kOpCheckNames[] = "tq_check_names";
// The typo check of deferred card content reports under this name.
inline constexpr const char kOpRecordDeferredNames[] = "record";

// The messages, each once, with its level.
inline constexpr ylog_message kMsgUnknownElementSuggestion = {
    YLOG_WARN, "Unknown element '%s' [line %d]; did you mean '%s'?"};
inline constexpr ylog_message kMsgUnknownElement = {YLOG_WARN, "Unknown element '%s' [line %d]"};
inline constexpr ylog_message kMsgUnknownAttributeSuggestion = {
    YLOG_WARN, "Unknown attribute '%s' on %s [line %d]; did you mean '%s'?"};
inline constexpr ylog_message kMsgUnknownAttribute = {YLOG_WARN, "Unknown attribute '%s' on %s [line %d]"};
inline constexpr ylog_message kMsgMemoryError = {YLOG_ERR, "Memory error"};
