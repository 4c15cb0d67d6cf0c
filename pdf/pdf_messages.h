// Everything the PDF layer can say in the log: the kit operations its lines
// name and the messages, each once with its level. (Kit errors are thrown,
// not logged: see kit_error.h.)
#pragma once

#include "ylog.h"

// The kit operations that log.
inline constexpr const char kOpPdfBeginDocument[] = "PDF_begin_document";
inline constexpr const char kOpPdfEndDocument[] = "PDF_end_document";
inline constexpr const char kOpPdfLoadFont[] = "PDF_load_font";
inline constexpr const char kOpPdfStringwidth[] = "PDF_stringwidth";
inline constexpr const char kOpPdfShowBoxed[] = "PDF_show_boxed";
inline constexpr const char kOpPdfShowStyled[] = "PDF_show_styled";
inline constexpr const char kOpPdfFitTextline[] = "PDF_fit_textline";

inline constexpr ylog_message kMsgBadSourceDateEpoch = {
    YLOG_WARN,
    "SOURCE_DATE_EPOCH '%s' is not a number of seconds from 1970 to 9999; the current time is used."};
inline constexpr ylog_message kMsgStandardFontNotEmbedded = {
    YLOG_WARN, "Font '%s' is not embedded: its face '%s' cannot be used (%s)."};
inline constexpr ylog_message kMsgFontEmbeddedWhole = {
    YLOG_WARN, "Font file '%s' cannot be subset: it is embedded whole."};
inline constexpr ylog_message kMsgPasswordCut = {
    YLOG_WARN, "A password of %u bytes is cut to its first %u bytes, as AES-256 readers cut it."};
inline constexpr ylog_message kMsgMissingCharacter = {
    YLOG_WARN, "No font has the character U+%04X of a text in font '%s'%s."};
