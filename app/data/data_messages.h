// Everything the data room can say in the log: the operation its lines name
// and the messages, each once with its level. Data files are read as part of
// reading the deck description, so the room reports under that operation, as
// module "data".
#pragma once

#include "ylog.h"

// The operation this room's messages name.
inline constexpr const char kOpReadDeckData[] = "tq_read_conf";

// Data files.
inline constexpr ylog_message kMsgUnreadableDataFile = {YLOG_WARN,
                                                        "Unable to read data file '%s' [line %d]."};
inline constexpr ylog_message kMsgDataFileNotRegular = {
    YLOG_WARN, "Data file '%s' is not a regular file (a directory, FIFO or device) [line %d]."};
inline constexpr ylog_message kMsgNoColumnNames = {YLOG_WARN,
                                                   "No column names in '%s' at line %d. File skipped."};
inline constexpr ylog_message kMsgHeaderUnterminatedQuote = {
    YLOG_WARN, "Unterminated quote in '%s' at line %d. File skipped."};
inline constexpr ylog_message kMsgHeaderInvalidUtf8 = {YLOG_WARN,
                                                       "Invalid UTF-8 in '%s' at line %d. File skipped."};
inline constexpr ylog_message kMsgHeaderNul = {YLOG_WARN, "NUL byte in '%s' at line %d. File skipped."};
inline constexpr ylog_message kMsgDuplicateColumn = {
    YLOG_WARN, "Column '%s' is named twice (columns %d and %d) in '%s' at line %d; the first is used."};
inline constexpr ylog_message kMsgJsonTrailingText = {
    YLOG_WARN, "Text after the closing ']' in '%s' at line %d. Ignored."};
inline constexpr ylog_message kMsgJsonNotArray = {
    YLOG_WARN, "JSON that is not an array of objects in '%s' at line %d. File skipped."};

// Rows.
inline constexpr ylog_message kMsgMoreCells = {
    YLOG_WARN, "More cells than columns in '%s' at line %d. Extra cells ignored."};
inline constexpr ylog_message kMsgFewerCells = {
    YLOG_WARN, "Fewer cells than columns in '%s' at line %d. Missing cells left empty."};
inline constexpr ylog_message kMsgRowUnterminatedQuote = {
    YLOG_WARN, "Unterminated quote in '%s' at line %d. Row skipped."};
inline constexpr ylog_message kMsgRowInvalidUtf8 = {YLOG_WARN,
                                                    "Invalid UTF-8 in '%s' at line %d. Row skipped."};
inline constexpr ylog_message kMsgRowNul = {YLOG_WARN, "NUL byte in row %d of '%s' at line %d. Row skipped."};
inline constexpr ylog_message kMsgInvalidJson = {YLOG_WARN, "Invalid JSON in '%s' at line %d. Row skipped."};
inline constexpr ylog_message kMsgJsonRowNotObject = {
    YLOG_WARN, "JSON row that is not an object in '%s' at line %d. Row skipped."};
inline constexpr ylog_message kMsgInvalidCopies = {YLOG_WARN,
                                                   "Invalid copies for row %d of '%s' [line %d]. 1 used."};

// Variables named in attributes, for the operation of the caller.
inline constexpr ylog_message kMsgUnsetVariable = {YLOG_WARN,
                                                   "Unset variable '%s' in %s [line %d]. Skipped."};
