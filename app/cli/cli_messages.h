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
inline constexpr ylog_message kMsgDeckPicturesFromStdin = {
    YLOG_WARN, "The pictures the deck asks for (output) are not drawn from a deck read on standard input."};
inline constexpr ylog_message kMsgOutputIsInput = {
    YLOG_ERR, "Output file '%s' is the input deck or one of its included files."};
inline constexpr ylog_message kMsgOutputIsAnInput = {YLOG_ERR,
                                                     "Output file '%s' is '%s', which the deck reads."};
inline constexpr ylog_message kMsgNoStdoutDirectory = {
    YLOG_ERR, "Unable to create a temporary directory for standard output: %s"};
inline constexpr ylog_message kMsgStdoutWriteFailed = {YLOG_ERR,
                                                       "Unable to write the PDF to standard output: %s"};

// Option values that are ignored, or used though they cannot be meant; each
// takes the option, its value and the accepted values.
inline constexpr ylog_message kMsgOptionValueIgnored = {YLOG_WARN,
                                                        "%s: '%s' is not one of %s; the option is ignored."};
inline constexpr ylog_message kMsgOptionLengthNotPositive = {
    YLOG_WARN, "%s: '%s' is not a positive length; it is used as given."};
inline constexpr ylog_message kMsgOptionLengthNegative = {YLOG_WARN,
                                                          "%s: '%s' is negative; it is used as given."};

// Why an option's value is refused before any work: each follows the option
// and its quoted value on one line of standard error.
inline constexpr const char kWhyNotALength[] = "is not a length (a number with mm, cm, in or pt)";
inline constexpr const char kWhyNegativeLength[] = "is negative (a length of 0 or more)";
inline constexpr const char kWhyNotTwoLengths[] = "is not two lengths X,Y (numbers with mm, cm, in or pt)";
inline constexpr const char kWhyNotResolution[] = "is not a resolution (a number of dots per inch from 10 to 4800)";
inline constexpr const char kWhyNotYesOrNo[] = "is not yes or no";
inline constexpr const char kWhyNotACardList[] =
    "is not a list of card numbers and ranges from 1, such as 3-7,12";
inline constexpr const char kWhyNotADefinition[] =
    "is not NAME=VALUE with a variable name (letters, digits and _)";
inline constexpr ylog_message kMsgNoCardChosen = {YLOG_ERR, "--cards %s: the deck has %lld cards."};
inline constexpr ylog_message kMsgNoCardChosenInDecks = {YLOG_ERR,
                                                         "--cards %s: no deck has more than %lld cards."};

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
