// Everything the foundation layer can say in the log: the operations its
// lines name and the messages, each once with its level.
#pragma once

#include "ylog.h"

// The operations this layer's messages name.
inline constexpr const char kOpMalloc0[] = "malloc0";
inline constexpr const char kOpYlogInit[] = "ylog_init";
inline constexpr const char kOpYlogWrite[] = "ylog_write";

// Memory.
inline constexpr ylog_message kMsgMallocError = {YLOG_ERR, "Malloc error - size=%d"};
inline constexpr ylog_message kMsgMallocErrorLarge = {YLOG_ERR, "Malloc error - size=%llu"};

// The log file.
inline constexpr ylog_message kMsgLogFileProblem = {YLOG_ERR, "Problem with file '%s'"};
inline constexpr ylog_message kMsgLogCloseFailed = {YLOG_WARN, "Unable to close file"};
inline constexpr ylog_message kMsgLogRenameFailed = {YLOG_WARN, "Unable to rename file '%s'"};
inline constexpr ylog_message kMsgLogOpenFailed = {YLOG_ERR, "Unable to open file '%s'"};
inline constexpr ylog_message kMsgLogWriteFailed = {YLOG_ERR, "Problem to write log to file '%s'"};
