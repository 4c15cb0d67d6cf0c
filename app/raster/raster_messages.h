// Everything the raster room can say in the log, each message once with its
// level, and the operations its messages name.
#pragma once

#include "ylog.h"

// The operations this room's messages name.
inline constexpr const char kOpWritePictures[] = "tq_write_pictures";
// Operation names are passed beside a message, so one message can serve several outputs, as
// tq_write_grid_sheet does with its `operation` parameter.
inline constexpr const char kOpWritePng[] = "tq_write_png";
inline constexpr const char kOpNamePictures[] = "tq_name_pictures";
inline constexpr const char kOpWriteTts[] = "tq_write_tts";
inline constexpr const char kOpWriteSheet[] = "tq_write_sheet";
inline constexpr const char kOpCheckBleedEdges[] = "tq_check_bleed_edges";

// The messages, each once, with its level.
inline constexpr ylog_message kMsgNoCardToPicture = {YLOG_ERR, "No card to turn into pictures."};
inline constexpr ylog_message kMsgCannotOpenCardPdf = {YLOG_ERR, "Unable to read the cards' PDF '%s'."};
inline constexpr ylog_message kMsgCannotRenderPage = {YLOG_ERR,
                                                      "Unable to render page %d of the cards' PDF."};
// Takes the path, then the reason. Grid sheets use it for a failed open as well as for failed rows
// or a failed finish.
inline constexpr ylog_message kMsgCannotWritePng = {YLOG_ERR, "Unable to write picture '%s': %s"};
inline constexpr ylog_message kMsgCannotWriteSavedObject = {YLOG_ERR, "Unable to write deck.json: %s"};
// Also logged when the temporary PDF cannot be made; the folder named is then the parent of the
// first output.
inline constexpr ylog_message kMsgCannotCreateFolder = {YLOG_ERR, "Unable to create folder '%s': %s"};
// The second argument is the first foreign entry found. A subfolder counts as one even if its name
// ends in .png.
inline constexpr ylog_message kMsgFolderNotPictures = {
    YLOG_ERR, "Folder '%s' holds other files than pictures ('%s'); it is not replaced."};
// Covers both renames of commit(): moving the earlier folder aside and moving the new one in.
inline constexpr ylog_message kMsgCannotReplaceFolder = {YLOG_ERR, "Unable to replace folder '%s': %s"};
inline constexpr ylog_message kMsgDuplicateName = {YLOG_WARN,
                                                   "Picture name '%s' is used twice; this one is '%s'."};
// The dollar sign is part of the text, so the argument is the variable's bare name.
inline constexpr ylog_message kMsgUnknownNameVariable = {
    YLOG_WARN, "Picture name pattern names '$%s', which no card has; it is left as written."};
// The count is read as an int, so a size_t has to be cast before it is passed.
inline constexpr ylog_message kMsgPicturesWritten = {YLOG_INFO, "%d pictures written to '%s'."};
inline constexpr ylog_message kMsgPicturesFailed = {
    YLOG_ERR, "Pictures not written to '%s': an earlier folder is left as it was."};
inline constexpr ylog_message kMsgSheetFailed = {YLOG_ERR, "Contact sheet '%s' not written."};
