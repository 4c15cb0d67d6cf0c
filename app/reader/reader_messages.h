// Everything the reader room can say in the log, each message once with its
// level, and the operations its messages name.
#pragma once

#include "ylog.h"

// The operations this room's messages name.
inline constexpr const char kOpReadConf[] = "tq_read_conf";

// The messages, each once, with its level.
inline constexpr ylog_message kMsgNoPaperSize = {YLOG_INFO, "No paper size, set to default (A4)."};
inline constexpr ylog_message kMsgNoValidPaperSize = {YLOG_WARN, "No valid paper size. Set to a4."};
inline constexpr ylog_message kMsgNoCardSize = {YLOG_INFO, "No card size. Set to a6."};
inline constexpr ylog_message kMsgNoValidCardSize = {YLOG_WARN, "No valid card size. Set to a6."};
inline constexpr ylog_message kMsgExpressionError = {YLOG_WARN,
                                                     "Expression error ('%s' parameter) [line %d]."};
inline constexpr ylog_message kMsgMemoryError = {YLOG_ERR, "Memory error"};
