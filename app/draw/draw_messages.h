// Everything the draw room can say: the operations its messages name and
// the messages, each once with its level. A drawer's messages name the
// operation of its element kind's row (elements.cpp) under the row's module.
#pragma once

#include "ylog.h"

// The operations this room's messages name.
inline constexpr const char kOpProcessCard[] = "tq_process_card";
// The back walk uses this name when `back` can't be substituted or the `when` of a back template
// can't be decided. The card's own `when` goes through front_wanted, which reports under
// kOpProcessCard on both sides.
inline constexpr const char kOpProcessCardBack[] = "tq_process_card_back";
inline constexpr const char kOpPutVar[] = "tq_put_var";
inline constexpr const char kOpPutLine[] = "tq_put_line";
inline constexpr const char kOpPutBezier[] = "tq_put_bezier";
inline constexpr const char kOpPutPolygon[] = "tq_put_polygon";
inline constexpr const char kOpPutCircle[] = "tq_put_circle";
inline constexpr const char kOpPutEllipse[] = "tq_put_ellipse";
inline constexpr const char kOpPutBox[] = "tq_put_box";
inline constexpr const char kOpPutGrid[] = "tq_put_grid";
inline constexpr const char kOpPutHexagon[] = "tq_put_hexagon";
inline constexpr const char kOpPutImage[] = "tq_put_image";
inline constexpr const char kOpPutText[] = "tq_put_text";
inline constexpr const char kOpPutTextDefine[] = "tq_put_text_define";
inline constexpr const char kOpPutTextArea[] = "tq_put_text_area";
inline constexpr const char kOpWriteWordsInArea[] = "tq_write_words_in_area";
inline constexpr const char kOpLoadImage[] = "tq_load_image";

// The modules of this room's messages: cards and their elements, text
// definitions and areas, and the loading of images into the document.
inline constexpr const char kModuleCard[] = "card";
inline constexpr const char kModuleTextDefine[] = "text_define";

// The messages, each once, with its level.
inline constexpr ylog_message kMsgNoTemplate = {YLOG_WARN, "No template '%s' found [%s]."};
// Takes the item after substitution, then the cell, then the place. The walk says it only for an
// item written $Name with a known cell, once its search ends without a match. A template that was
// found but held back by its `when`, or refused as a cycle, counts as a match and keeps this
// message silent.
inline constexpr ylog_message kMsgNoTemplateInCell = {YLOG_WARN, "No template '%s' found (%s) [%s]."};
// The place is that of the node whose list holds the item, not of the template named. If A lists B
// and B lists A, the walk enters A, then B, finds A still active, and reports 'A' at the place of
// B. A template named twice outside its own walk is entered twice without this message.
inline constexpr ylog_message kMsgTemplateNamesItself = {YLOG_WARN, "Template '%s' names itself [%s]."};
// Both wanted() and tq_log_expression_error() hold this back while failed_on_reported_unknown is
// set, so one unknown variable doesn't give two messages.
inline constexpr ylog_message kMsgExpressionError = {YLOG_WARN, "Expression error ('%s' parameter) [%s]."};
// tq_log_attribute_message() picks between a plain message and its cell form by whether the cell
// text is empty. The cell form must therefore keep the plain one's arguments and take the cell
// between name and place.
inline constexpr ylog_message kMsgExpressionErrorInCell = {YLOG_WARN,
                                                           "Expression error ('%s' parameter; %s) [%s]."};
inline constexpr ylog_message kMsgEmptyDeclaration = {YLOG_WARN, "Empty %s declaration [%s]."};
// Same text as the warning above at error level; tq_log_empty_declaration() takes the message as a
// parameter, so its caller chooses the level.
inline constexpr ylog_message kMsgEmptyDeclarationError = {YLOG_ERR, "Empty %s declaration [%s]."};
inline constexpr ylog_message kMsgBadLineParameter = {YLOG_WARN, "Bad line parameter ('%s') [%s]."};
inline constexpr ylog_message kMsgBadLineParameterInCell = {YLOG_WARN, "Bad line parameter ('%s'; %s) [%s]."};
// The count is written with %ld and has to be passed as a long, unlike the %d counts elsewhere in
// this list.
inline constexpr ylog_message kMsgGridReduced = {YLOG_WARN, "Grid reduced to %ld lines [%s]."};
inline constexpr ylog_message kMsgImageNotPlaced = {YLOG_WARN, "Image not loaded, not placed [%s]."};
// An image id or file taken from a cell of the card's data row; the second
// text names the cell ("file F, row R, column C"), then any suggestion.
inline constexpr ylog_message kMsgNoImageFromCell = {YLOG_WARN, "No image '%s' (%s) [%s]."};
inline constexpr ylog_message kMsgPathLeavesDeck = {
    YLOG_WARN,
    "Image file '%s' (%s) is outside the deck's folder and image paths; --allow-any-path allows it [%s]."};
inline constexpr ylog_message kMsgUnknownImageType = {YLOG_WARN, "Unknown image type (%s)."};
inline constexpr ylog_message kMsgMaskNotPng = {YLOG_WARN, "Image masks must be PNG (%s)."};
inline constexpr ylog_message kMsgMaskNotOpened = {YLOG_WARN, "Unable to open image mask '%s'."};
inline constexpr ylog_message kMsgMaskNotFound = {YLOG_WARN, "Unable to find image mask '%s'."};
inline constexpr ylog_message kMsgImageNotOpened = {YLOG_WARN, "Unable to open image '%s'."};
inline constexpr ylog_message kMsgImageNotRegular = {
    YLOG_WARN, "Image '%s' is not a regular file (a directory, FIFO or device)."};
inline constexpr ylog_message kMsgArtNotOpened = {YLOG_WARN, "Unable to open image '%s': %s."};
// The card number comes before the deck number here, while kMsgTextCut takes the deck first. Both
// are %d, so a swap would go unnoticed by the compiler.
inline constexpr ylog_message kMsgLowResolution = {YLOG_WARN,
                                                   "Image '%s' prints at %d dpi (card %d of deck %d) [%s]."};
inline constexpr ylog_message kMsgRasterNotRecolored = {
    YLOG_WARN, "Only SVG and PDF images take a colour; the image keeps its own [%s]."};
// tq_eval_color() says this only after the gradient has been parsed; one that can't be parsed
// makes it return false instead. set_color() skips a gradient `fill-color` before evaluating it,
// so a shape's gradient fill doesn't bring this up, but a gradient `line-color` does.
inline constexpr ylog_message kMsgGradientNotFlat = {
    YLOG_WARN, "A gradient cannot be used for '%s'; its first colour is used [%s]."};
inline constexpr ylog_message kMsgBadPage = {YLOG_WARN, "Page '%s' is not a page number, page 1 used [%s]."};
inline constexpr ylog_message kMsgCharactersLeftOver = {YLOG_INFO,
                                                        "There is %d characters out of the text box [%s]."};
// The text after the card number follows it without a space, so it must bring its own separator or
// be empty: deck 2, card 5 and an empty text read "in deck 2, card 5 [".
inline constexpr ylog_message kMsgTextCut = {
    YLOG_WARN, "Text does not fit its box in deck %d, card %d%s [%s]; cut from \"%s\"."};
inline constexpr ylog_message kMsgFontNotFound = {YLOG_WARN, "Unable to find font [%s]."};
inline constexpr ylog_message kMsgNamedFontNotFound = {YLOG_WARN, "Unable to find font '%s'."};
inline constexpr ylog_message kMsgBadAlign = {YLOG_WARN, "Invalid align value '%s' [%s]."};
inline constexpr ylog_message kMsgDefinedTextNotFound = {YLOG_WARN, "Unable to find defined text '%s' [%s]."};
inline constexpr ylog_message kMsgEmptyTextDefinitionId = {YLOG_WARN, "Empty text definition's id [%s]."};
// Takes two places: first that of the repeated definition, then that of the one already recorded.
inline constexpr ylog_message kMsgTextDefinedTwice = {
    YLOG_WARN, "Text '%s' [%s] is already defined [%s]: the first definition is used."};
inline constexpr ylog_message kMsgUnknownIcon = {YLOG_WARN, "Unknown icon '%s' on card %d [%s]."};
// The closest key is the last argument, after the place, unlike the cell forms, whose extra text
// goes before it.
inline constexpr ylog_message kMsgUnknownIconClosest = {
    YLOG_WARN, "Unknown icon '%s' on card %d [%s]: the closest key is '%s'."};
inline constexpr ylog_message kMsgIconImageMissing = {
    YLOG_WARN, "Icon '%s' names the image '%s', which is not loaded [%s]."};
inline constexpr ylog_message kMsgBadValueMarkup = {
    YLOG_WARN, "Markup error (%s) in a value [%s]: drawn as plain text."};
inline constexpr ylog_message kMsgBadCellMarkup = {YLOG_WARN,
                                                   "Markup error (%s) in %s [%s]: drawn as plain text."};
inline constexpr ylog_message kMsgEmptyVariableName = {YLOG_WARN, "Empty variable name [%s]."};
inline constexpr ylog_message kMsgOutOfMemory = {YLOG_ERR, "Memory allocation error."};
