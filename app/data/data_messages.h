// Everything the data room can say in the log: the operation its lines name
// and the messages, each once with its level. Data files are read as part of
// reading the deck description, so the room reports under that operation, as
// module "data".
#pragma once

#include "ylog.h"

// The operation this room's messages name.
inline constexpr const char kOpReadDeckData[] = "tq_read_conf";

// Data files.
inline constexpr ylog_message kMsgUnreadableDataFile = {YLOG_WARN, "Unable to read data file '%s' [%s]."};
inline constexpr ylog_message kMsgDataFileNotRegular = {
    YLOG_WARN, "Data file '%s' is not a regular file (a directory, FIFO or device) [%s]."};
// Faults in the header line cost the whole file, as no row can be matched to columns without it.
// The same faults further down cost one row and have messages of their own.
inline constexpr ylog_message kMsgNoColumnNames = {YLOG_WARN,
                                                   "No column names in '%s' at line %d. File skipped."};
inline constexpr ylog_message kMsgHeaderUnterminatedQuote = {
    YLOG_WARN, "Unterminated quote in '%s' at line %d. File skipped."};
inline constexpr ylog_message kMsgHeaderInvalidUtf8 = {YLOG_WARN,
                                                       "Invalid UTF-8 in '%s' at line %d. File skipped."};
inline constexpr ylog_message kMsgHeaderNul = {YLOG_WARN, "NUL byte in '%s' at line %d. File skipped."};
// The arguments are the name, the two column positions, the file and the line, in that order.
inline constexpr ylog_message kMsgDuplicateColumn = {
    YLOG_WARN, "Column '%s' is named twice (columns %d and %d) in '%s' at line %d; the first is used."};
inline constexpr ylog_message kMsgJsonTrailingText = {
    YLOG_WARN, "Text after the closing ']' in '%s' at line %d. Ignored."};
inline constexpr ylog_message kMsgJsonNotArray = {
    YLOG_WARN, "JSON that is not an array of objects in '%s' at line %d. File skipped."};
// Information only: the fallback succeeded, and tq_render_result counts just WARN and ERR messages
// as warnings.
inline constexpr ylog_message kMsgReadAsWindows1252 = {YLOG_INFO,
                                                       "'%s' is not UTF-8: read as windows-1252 [%s]."};
inline constexpr ylog_message kMsgUnknownEncoding = {YLOG_WARN, "Unknown encoding '%s' [%s]. Ignored."};
// The separator is passed as a string, not as the single char that tq_data_source holds.
inline constexpr ylog_message kMsgSuggestSeparator = {
    YLOG_WARN, "Most rows of '%s' do not have as many cells as its header: is its separator '%s'? [%s]."};
// The second argument is the name of the workbook format, put between "no" and "workbook".
inline constexpr ylog_message kMsgNotAWorkbook = {YLOG_WARN, "'%s' is no %s workbook [%s]. File skipped."};
// The sheet is shown as text because it may be given by name or by 1-based position.
inline constexpr ylog_message kMsgNoSuchSheet = {YLOG_WARN, "No sheet '%s' in '%s' [%s]. File skipped."};
// %llu takes an unsigned long long. The limit is a uint64_t, which is another type on some
// platforms, so it needs a cast when passed.
inline constexpr ylog_message kMsgDataTooLarge = {
    YLOG_WARN, "'%s' holds more than %llu bytes of data (--max-data-size) [%s]. File skipped."};

// URLs.
inline constexpr ylog_message kMsgUrlSchemeRefused = {YLOG_ERR,
                                                      "Only http and https URLs are read: '%s' [%s]."};
// An error, because no data is left to use; the two messages on cached copies below are warnings,
// since the deck still gets its rows.
inline constexpr ylog_message kMsgUrlUnavailable = {YLOG_ERR, "Unable to fetch '%s': %s [%s]."};
// The arguments are the URL, the reason for the failure, the age of the copy and the place. The
// age is text that carries its own unit, as the format adds only "ago".
inline constexpr ylog_message kMsgUrlCachedCopy = {
    YLOG_WARN, "Unable to fetch '%s' (%s): cached copy from %s ago used [%s]."};
// There is no reason to give here, so the age comes second, unlike in the message above.
inline constexpr ylog_message kMsgUrlOfflineCopy = {YLOG_WARN,
                                                    "Offline: cached copy of '%s' from %s ago used [%s]."};
inline constexpr ylog_message kMsgUnknownDownloadFormat = {YLOG_WARN, "Unknown data format of '%s' [%s]."};

// Rows.
inline constexpr ylog_message kMsgMoreCells = {
    YLOG_WARN, "More cells than columns in '%s' at line %d. Extra cells ignored."};
// The row stays, filled up with empty cells: set_row_variables indexes a row's cells by column
// number and needs one for each column.
inline constexpr ylog_message kMsgFewerCells = {
    YLOG_WARN, "Fewer cells than columns in '%s' at line %d. Missing cells left empty."};
inline constexpr ylog_message kMsgRowUnterminatedQuote = {
    YLOG_WARN, "Unterminated quote in '%s' at line %d. Row skipped."};
inline constexpr ylog_message kMsgRowInvalidUtf8 = {YLOG_WARN,
                                                    "Invalid UTF-8 in '%s' at line %d. Row skipped."};
// Unlike the other row messages, this one takes the row number before the file and the line.
inline constexpr ylog_message kMsgRowNul = {YLOG_WARN, "NUL byte in row %d of '%s' at line %d. Row skipped."};
inline constexpr ylog_message kMsgInvalidJson = {YLOG_WARN, "Invalid JSON in '%s' at line %d. Row skipped."};
inline constexpr ylog_message kMsgJsonRowNotObject = {
    YLOG_WARN, "JSON row that is not an object in '%s' at line %d. Row skipped."};
// Used both when `copies` is not a whole expression and when its value is not a whole scalar from
// 0 to 10000. A result of 2.5 therefore warns and makes one card, while 0 is valid and makes none
// without a message.
inline constexpr ylog_message kMsgInvalidCopies = {YLOG_WARN,
                                                   "Invalid copies for row %d of '%s' [%s]. 1 used."};
// Logged only when the condition cannot be decided. A condition that is plainly false leaves its
// row out silently.
inline constexpr ylog_message kMsgInvalidWhenRow = {
    YLOG_WARN, "Condition 'when' fails for row %d of '%s' [%s]. Row left out."};
// The column name is passed three times: first, then after the file, and again for var(). It is
// logged once for each such column, not for each row.
inline constexpr ylog_message kMsgBuiltinColumn = {
    YLOG_WARN,
    "Column '%s' of '%s' is a built-in variable: $%s stays the built-in, var(\"%s\") reads the column [%s]."};
// The first argument is the whole NAME=VALUE text, followed by the name three times. It has no
// place in brackets because the definition does not come from an element of the deck.
inline constexpr ylog_message kMsgBuiltinDefine = {
    YLOG_WARN, "-D %s: '%s' is a built-in variable: $%s stays the built-in, var(\"%s\") reads the value."};
// Only the unknown name is passed over; the other names of the list still take effect.
inline constexpr ylog_message kMsgUnknownTextColumn = {YLOG_WARN,
                                                       "No column '%s' in '%s' for text-columns [%s]."};

// Variables named in attributes, for the operation of the caller.
inline constexpr ylog_message kMsgUnsetVariable = {YLOG_WARN, "Unset variable '%s' in %s [%s]. Skipped."};
