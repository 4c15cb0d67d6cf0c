// Everything the command-line room can say in the log: the operations its
// lines name and the messages, each once with its level. The room reports
// as module "main".
#pragma once

#include "ylog.h"

// The operations of this room's messages.
inline constexpr const char kOpMain[] = "main";
inline constexpr const char kOpApplyOverrides[] = "tq_apply_overrides";
inline constexpr const char kOpWatch[] = "tq_watch";

// Input and output.
inline constexpr ylog_message kMsgUnreadableInput = {YLOG_ERR, "Unable to read input file '%s'"};
inline constexpr ylog_message kMsgOutputIsInput = {
    YLOG_ERR, "Output file '%s' is the input deck or one of its included files."};
inline constexpr ylog_message kMsgNoStdoutDirectory = {
    YLOG_ERR, "Unable to create a temporary directory for standard output"};
inline constexpr ylog_message kMsgStdoutWriteFailed = {YLOG_ERR,
                                                       "Unable to write the PDF to standard output"};

// Passwords.
inline constexpr ylog_message kMsgUnreadablePasswordFile = {YLOG_ERR, "Unable to read password file '%s'"};
inline constexpr ylog_message kMsgMasterWithoutUser = {
    YLOG_WARN, "-a without a user password: the file will not be encrypted."};
inline constexpr ylog_message kMsgUserWithoutMaster = {
    YLOG_WARN, "-u without a master password: the file will not be encrypted."};

// Watching the files of a deck.
inline constexpr ylog_message kMsgCannotWatchDirectory = {YLOG_WARN, "Unable to watch directory '%s': %s."};
inline constexpr ylog_message kMsgCannotWait = {YLOG_ERR, "Unable to wait for changes: %s."};
inline constexpr ylog_message kMsgCannotWatch = {YLOG_ERR, "Unable to watch files: %s."};
inline constexpr ylog_message kMsgNothingToWatch = {YLOG_ERR, "No file of '%s' can be watched."};
