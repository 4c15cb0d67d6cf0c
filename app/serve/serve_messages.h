// Everything the preview room can say in the log, each message once with its
// level, and the operations its messages name.
#pragma once

#include "ylog.h"

inline constexpr const char kOpServe[] = "tq_serve";

inline constexpr ylog_message kMsgNoRandomToken = {
    YLOG_ERR, "Unable to read the system's random source for the preview's token."};
inline constexpr ylog_message kMsgCannotMakeFolder = {
    YLOG_ERR, "Unable to create a temporary folder for the preview: %s"};
inline constexpr ylog_message kMsgCannotListen = {YLOG_ERR,
                                                  "Unable to serve the preview on 127.0.0.1 port %d."};
inline constexpr ylog_message kMsgCannotOpenBrowser = {YLOG_WARN, "Unable to start xdg-open: %s"};
