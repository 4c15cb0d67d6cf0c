// Everything the XML layer can say in the log: the operations its lines name
// and the messages, each once with its level. The event parser reports as
// module "ysax", the tree as "ydom".
#pragma once

#include "ylog.h"

// The operations of the event parser. The readers of single constructs keep
// the names they have always had in the log.
inline constexpr const char kOpYsaxNew[] = "ysax_new";
inline constexpr const char kOpYsaxDel[] = "ysax_del";
inline constexpr const char kOpYsaxReadFile[] = "ysax_read_file";
inline constexpr const char kOpYsaxReadStream[] = "ysax_read_stream";
inline constexpr const char kOpYsaxReadMemory[] = "ysax_read_memory";
inline constexpr const char kOpYsaxReadHandler[] = "ysax_read_handler";
inline constexpr const char kOpYsaxReadBytes[] = "ysax_read_bytes";
inline constexpr const char kOpYsaxParse[] = "_ysax_parse";
inline constexpr const char kOpYsaxMarkup[] = "_ysax_do_open_tag";
inline constexpr const char kOpYsaxStartTag[] = "_ysax_parse_open_tag";
inline constexpr const char kOpYsaxEndTag[] = "_ysax_parse_close_tag";
inline constexpr const char kOpYsaxComment[] = "_ysax_parse_comment";
inline constexpr const char kOpYsaxProcessInstr[] = "_ysax_parse_process_instr";
inline constexpr const char kOpYsaxCdata[] = "_ysax_parse_cdata";

// The operations of the tree: reading, building, changing, writing, paths.
inline constexpr const char kOpYdomNew[] = "ydom_new";
inline constexpr const char kOpYdomDel[] = "ydom_del";
inline constexpr const char kOpYdomReadFile[] = "ydom_read_file";
inline constexpr const char kOpYdomReadStream[] = "ydom_read_stream";
inline constexpr const char kOpYdomReadMemory[] = "ydom_read_memory";
inline constexpr const char kOpYdomStartTagEvent[] = "_ydom_open_hdlr";
inline constexpr const char kOpYdomEndTagEvent[] = "_ydom_close_hdlr";
inline constexpr const char kOpYdomTextEvent[] = "_ydom_inside_hdlr";
inline constexpr const char kOpYdomCommentEvent[] = "_ydom_comment_hdlr";
inline constexpr const char kOpYdomCdataEvent[] = "_ydom_cdata_hdlr";
inline constexpr const char kOpYdomProcessInstrEvent[] = "_ydom_process_instr_hdlr";
inline constexpr const char kOpYdomNodeLoad[] = "ydom_node_load";
inline constexpr const char kOpYdomAddElement[] = "ydom_add_element";
inline constexpr const char kOpYdomAddComment[] = "ydom_add_comment";
inline constexpr const char kOpYdomAddProcessInstr[] = "ydom_add_process_instr";
inline constexpr const char kOpYdomAddCdata[] = "ydom_add_cdata";
inline constexpr const char kOpYdomAddText[] = "ydom_add_text";
inline constexpr const char kOpYdomAddAttribute[] = "ydom_node_add_attribute";
inline constexpr const char kOpYdomSetAttribute[] = "ydom_node_set_attribute";
inline constexpr const char kOpYdomNodeDel[] = "ydom_node_del";
inline constexpr const char kOpYdomWrite[] = "ydom_write";
inline constexpr const char kOpYdomToString[] = "ydom_to_string";
inline constexpr const char kOpYdomXpath[] = "ydom_xpath";
inline constexpr const char kOpYdomNodeXpath[] = "ydom_node_xpath";
inline constexpr const char kOpYdomPath[] = "ydom_get_nodes_from_xpath";

// The texts of the DEBUG traces, written only when YLOG_MODULES names the
// module.
inline constexpr const char kTraceEntering[] = "Entering";
inline constexpr const char kTraceExiting[] = "Exiting";
inline constexpr const char kTraceNoInputNodes[] = "No input nodes";
inline constexpr const char kTraceMemoryError[] = "Memory error";
inline constexpr const char kTraceAfterComparison[] = "Exiting after boolean expression";
inline constexpr const char kTraceAbnormalEnd[] = "Exiting abnormally";

// Input and arguments.
inline constexpr ylog_message kMsgSyntaxError = {YLOG_ERR, "Syntax error"};
inline constexpr ylog_message kMsgBadEnd = {YLOG_ERR, "Bad end"};
inline constexpr ylog_message kMsgBadPointer = {YLOG_WARN, "Bad pointer"};
// The same, with the operation's name in the text.
inline constexpr ylog_message kMsgBadPointerOf = {YLOG_WARN, "%s: Bad pointer"};
inline constexpr ylog_message kMsgBadFileParameter = {YLOG_ERR, "Bad file parameter"};
inline constexpr ylog_message kMsgBadStreamParameter = {YLOG_ERR, "Bad stream parameter"};
inline constexpr ylog_message kMsgBadMemParameter = {YLOG_ERR, "Bad mem parameter"};
inline constexpr ylog_message kMsgInvalidHandler = {YLOG_ERR, "Invalid handler"};
inline constexpr ylog_message kMsgUnableToCloseFile = {YLOG_ERR, "Unable to close file"};
inline constexpr ylog_message kMsgNullDocument = {YLOG_WARN, "NULL dom pointer"};
inline constexpr ylog_message kMsgPreviousError = {YLOG_ERR, "Previous error"};
inline constexpr ylog_message kMsgBadSaxCreation = {YLOG_ERR, "Bad SAX creation"};

// Memory.
inline constexpr ylog_message kMsgNoMemory = {YLOG_ERR, "Unable to allocate memory"};
// The same where the tree carries on without the node.
inline constexpr ylog_message kMsgNoMemoryDebug = {YLOG_DEBUG, "Unable to allocate memory"};
inline constexpr ylog_message kMsgMemoryAllocationError = {YLOG_ERR, "Memory allocation error"};
inline constexpr ylog_message kMsgMemoryAllocError = {YLOG_ERR, "Memory alloc error"};

// Changes to the tree.
inline constexpr ylog_message kMsgNodeOutsideDocument = {YLOG_WARN, "Node is not in a document"};
inline constexpr ylog_message kMsgNodeHoldsNothing = {YLOG_WARN, "Node cannot hold children or attributes"};
inline constexpr ylog_message kMsgCannotDeleteNode = {YLOG_WARN,
                                                      "Cannot delete an attribute or document node this way"};

// Content read back from the file when it is needed.
inline constexpr ylog_message kMsgContentNotLoaded = {YLOG_ERR,
                                                      "Unable to load the content of element '%s' [line %d]"};
inline constexpr ylog_message kMsgFileChanged = {
    YLOG_ERR,
    "File '%s' changed while it was in use: the content of element '%s' [line %d] is no longer there."};

// Places in a named file, as "file:line:column: ". What the reader recovers
// from is a warning and the recovery is the one it has always made: an
// element left open is kept, an end tag that closes nothing is skipped, an
// "&" that starts no reference is an ordinary character.
inline constexpr ylog_message kMsgSyntaxErrorAt = {YLOG_ERR, "%s:%d:%d: Syntax error"};
inline constexpr ylog_message kMsgLoneAmpersand = {YLOG_WARN,
                                                   "%s:%d:%d: '&' must start a reference (write &amp;)"};
inline constexpr ylog_message kMsgNotClosed = {YLOG_WARN, "%s:%d:%d: <%s> opened at line %d is not closed"};
inline constexpr ylog_message kMsgMismatchedEndTag = {YLOG_WARN,
                                                      "%s:%d:%d: mismatched end tag </%s> for <%s> opened at line %d"};
inline constexpr ylog_message kMsgEndTagClosesNothing = {YLOG_WARN, "%s:%d:%d: end tag </%s> closes no element"};
