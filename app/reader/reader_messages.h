// Everything the reader room can say in the log: the operations its lines
// name and the messages, each once with its level. The reader reports as
// module "conf".
#pragma once

#include "ylog.h"

// The operations of this room's messages.
inline constexpr const char kOpInit[] = "tq_init";
inline constexpr const char kOpCheckInput[] = "tq_input_is_readable";
// The helpers under tq_read_conf, such as read_passwords, read_unit and read_min_dpi, log under
// this name too, so it marks the stage of the run rather than the function that speaks.
inline constexpr const char kOpReadConf[] = "tq_read_conf";
inline constexpr const char kOpIncludeFile[] = "include_file";
inline constexpr const char kOpImportFont[] = "import_font";
inline constexpr const char kOpImportImage[] = "import_image";
inline constexpr const char kOpAddFontPaths[] = "add_font_paths";
inline constexpr const char kOpAddImagePaths[] = "add_img_paths";
inline constexpr const char kOpAddIncludePaths[] = "add_inc_paths";

// Starting the model and reading files.
inline constexpr ylog_message kMsgMemoryError = {YLOG_ERR, "Memory error"};
// A warning, because tq_init carries on after it: the defines are still set and the main file is
// still read.
inline constexpr ylog_message kMsgParserInitError = {YLOG_WARN, "Parser init error."};
// Comes after the line in which tq_read_conf gave the actual cause; tq_init then frees the model
// and returns null.
inline constexpr ylog_message kMsgInputProblem = {YLOG_ERR, "Problem during input file processing."};
// Ends the run only for the main file. tq_include_file ignores the result of tq_read_conf, so
// after a failed include the reading goes on.
inline constexpr ylog_message kMsgFileProblem = {YLOG_ERR, "Problem with file '%s'"};
inline constexpr ylog_message kMsgNoConfiguration = {YLOG_ERR, "No configuration"};
// The deck file named on the command line cannot be opened: the one line said.
inline constexpr ylog_message kMsgCannotRead = {YLOG_ERR, "Cannot read '%s': %s"};

// Includes and search paths.
inline constexpr ylog_message kMsgIncludeNotFound = {YLOG_WARN, "Unable to find file '%s' in include paths."};
// Quotes the path after the directory search, whereas the message for a file not found quotes the
// text as the deck wrote it. The path comes first, the place second.
inline constexpr ylog_message kMsgIncludeNotRegular = {
    YLOG_WARN, "Included file '%s' is not a regular file; include skipped [%s]."};
inline constexpr ylog_message kMsgIncludesItself = {YLOG_WARN,
                                                    "File '%s' includes itself; include skipped [%s]."};
// with_required_attribute takes the message as a reference template argument, so it must stay an
// object with static storage and one %s, the place. An empty value is reported like a missing one.
inline constexpr ylog_message kMsgIncludeWithoutFile = {YLOG_WARN, "Include without 'file' argument [%s]."};
// Shared by the path elements of fonts, images and includes; the place tells them apart.
inline constexpr ylog_message kMsgPathWithoutDir = {YLOG_WARN, "Path without 'dir' argument [%s]."};
inline constexpr ylog_message kMsgIconWithoutKey = {YLOG_WARN, "Icon without 'key' or 'image' [%s]."};
// The whole text must be a number from 0 to 1e6: "300" is accepted, "300dpi" stops at the "d" and
// ends here, and min_dpi keeps its previous value.
inline constexpr ylog_message kMsgBadMinDpi = {YLOG_WARN, "Invalid min-dpi value '%s' [%s]."};
inline constexpr ylog_message kMsgNoMainStructure = {YLOG_WARN, "No main structure."};
// A directory that cannot be kept for lack of memory is only warned about.

// Settings of the whole document.
inline constexpr ylog_message kMsgNoDefaultUnit = {YLOG_INFO, "No default unit. Set to mm."};
// An error, unlike a missing unit: read_unit returns false, read_root stops before templates and
// decks, and tq_init returns null.
inline constexpr ylog_message kMsgBadDefaultUnit = {YLOG_ERR, "Bad default unit [%s]"};
inline constexpr ylog_message kMsgSamePasswords = {
    YLOG_WARN, "Master and user passwords are the same [%s]: the file will not be encrypted."};
inline constexpr ylog_message kMsgOnePassword = {
    YLOG_WARN, "Only one of master-password and user-password [%s]: the file will not be encrypted."};
// Needs a complete pair from an earlier file, for instance when the main file sets both passwords
// and an include has a bare pdf element. read_passwords notes the old pair before overwriting it.
inline constexpr ylog_message kMsgPasswordsDropped = {
    YLOG_WARN,
    "This 'pdf' element has no passwords and drops those read before [%s]: the file will not be "
    "encrypted."};
inline constexpr ylog_message kMsgExpressionError = {YLOG_WARN, "Expression error ('%s' parameter) [%s]."};
inline constexpr ylog_message kMsgNegativeBleed = {
    YLOG_WARN, "The bleed must not be negative; the cards have none [%s]."};

// Fonts and images.
inline constexpr ylog_message kMsgEmptyFont = {YLOG_WARN, "Empty font declaration [%s]."};
inline constexpr ylog_message kMsgInvalidFontId = {YLOG_WARN, "Invalid font id '%s' [%s]."};
inline constexpr ylog_message kMsgFontFilesNotFound = {YLOG_WARN,
                                                       "Unable to find files '%s' and '%s' in font paths."};
inline constexpr ylog_message kMsgFontFileNotFound = {YLOG_WARN, "Unable to find file '%s' in font paths."};
inline constexpr ylog_message kMsgFontFileAndOutline = {
    YLOG_WARN, "Font '%s' has both 'file' and 'outline' or 'metrics'; declaration dropped [%s]."};
inline constexpr ylog_message kMsgBadFontIndex = {YLOG_WARN,
                                                  "Bad font index '%s' [%s]; declaration dropped."};
inline constexpr ylog_message kMsgEmptyImage = {YLOG_WARN, "Empty image declaration [%s]."};
inline constexpr ylog_message kMsgEmptyMask = {YLOG_WARN, "Empty image mask declaration [%s]."};
inline constexpr ylog_message kMsgImageFileNotFound = {YLOG_WARN, "Unable to find file '%s' in image paths."};

// Cards from data files.
inline constexpr ylog_message kMsgDataFileNotFound = {YLOG_WARN, "Unable to find data file '%s' [%s]."};
inline constexpr ylog_message kMsgInvalidSeparator = {YLOG_WARN, "Invalid separator '%s' [%s]. ',' used."};
inline constexpr ylog_message kMsgCardsWithoutData = {YLOG_WARN, "Cards without 'data' argument [%s]."};
inline constexpr ylog_message kMsgUnknownDataFormat = {YLOG_WARN, "Unknown data format of '%s' [%s]."};

// The typo check.
inline constexpr const char kOpCheckNames[] = "tq_check_names";
// The typo check of deferred card content reports under this name.
inline constexpr const char kOpRecordDeferredNames[] = "record";

// Papers and card sizes.
inline constexpr ylog_message kMsgNoPaperSize = {YLOG_INFO, "No paper size, set to default (A4)."};
inline constexpr ylog_message kMsgNoValidPaperSize = {YLOG_WARN, "No valid paper size. Set to a4."};
inline constexpr ylog_message kMsgNoCardSize = {YLOG_INFO, "No card size. Set to a6."};
inline constexpr ylog_message kMsgNoValidCardSize = {YLOG_WARN, "No valid card size. Set to a6."};
inline constexpr ylog_message kMsgUnknownCardPreset = {
    YLOG_WARN, "Unknown card preset '%s' [%s]. Size taken from the other attributes."};

// Names the vocabulary does not know.
inline constexpr ylog_message kMsgUnknownElementSuggestion = {
    YLOG_WARN, "Unknown element '%s' [%s]; did you mean '%s'?"};
inline constexpr ylog_message kMsgUnknownElement = {YLOG_WARN, "Unknown element '%s' [%s]"};
// Four arguments in this order: attribute, its element, the place, the suggestion. The form
// without a suggestion takes the first three.
inline constexpr ylog_message kMsgUnknownAttributeSuggestion = {
    YLOG_WARN, "Unknown attribute '%s' on %s [%s]; did you mean '%s'?"};
inline constexpr ylog_message kMsgUnknownAttribute = {YLOG_WARN, "Unknown attribute '%s' on %s [%s]"};

// The pictures a deck asks for.
inline constexpr ylog_message kMsgOutputPathRefused = {
    YLOG_WARN, "Output '%s' of %s must be a relative path inside the deck's folder [%s]: ignored."};
inline constexpr ylog_message kMsgUnknownTtsHidden = {
    YLOG_WARN, "Unknown hidden card '%s' [%s]: no template has that id; the last cell keeps the back."};
// The suggestion is the last argument, after the place, as in the messages for unknown names.
inline constexpr ylog_message kMsgUnknownTtsHiddenNear = {
    YLOG_WARN,
    "Unknown hidden card '%s' [%s]: the closest template is '%s'; the last cell keeps the back."};
