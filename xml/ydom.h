// XML document kept as a tree of nodes: built from ysax events, read through
// accessors that decode entity references, changed by program, written back
// as XML, and searched with the path language of ydom_xpath.h.
#pragma once

#include <cstdio>

#include "ystatus.h"
#include "ystr.h"
#include "yvect.h"

enum ydom_node_kind {
  YDOM_ELEMENT = 1,
  YDOM_ATTRIBUTE = 2,
  YDOM_TEXT = 3,
  YDOM_CDATA = 4,
  YDOM_PROCESS_INSTR = 5,
  YDOM_COMMENT = 6,
  YDOM_DOCUMENT = 7,
};

// A node of the tree: an element, attribute, text, CDATA section,
// instruction, comment or the document. Its layout is the xml layer's own
// (attribute and text records are shorter than elements): read it through
// the accessors below, which give null or 0 for a field its kind lacks.
// Nodes and their strings belong to the document's storage: read them, but
// change a tree only through the functions below. Texts and attribute values
// are stored escaped, as read; the reading accessors decode them.
typedef struct ydom_node_s ydom_node_t;

typedef struct ydom_s {
  ydom_node_t *root;     // the document node
  ydom_node_t *current;  // insertion point while reading
  ystatus status;        // TQ_OK after a good read, else the code it ended with
  char *version;         // from the XML declaration, or null
  char *encoding;
  char *standalone;
  int source;  // nodes read into the document carry it (ydom_set_source)
} ydom_t;

// Documents.
ydom_t *ydom_new(void);
void ydom_del(ydom_t *doc);
// The reads return the document's status: TQ_OK, TQ_NOTHING for a file or
// text that cannot be read, TQ_ENOMEM, TQ_ESYNTAX, or TQ_ENOTHING when no
// parser could be made. A null document is left alone (TQ_OK).
ystatus ydom_read_file(ydom_t *doc, const char *path);

// Deferred content: a read may leave the content of chosen elements in the
// file. Such an element keeps its name, attributes and line in the tree but
// no children until ydom_node_load reads them back; the document keeps its
// file open for that. Its content is still parsed on the first read, so a
// syntax error there fails the read as usual.
typedef struct ydom_read_hooks_s {
  // Asked after each start tag outside deferred content, with the element in
  // place (name, attributes, parents); non-zero defers its content. May be
  // null.
  int (*defer)(const ydom_node_t *element, void *user);
  // Called when a deferred element ends, with the elements of its content
  // (names, attributes, lines; no texts, comments, CDATA or instructions)
  // linked below it; they are released when it returns. May be null.
  void (*on_deferred)(const ydom_node_t *element, void *user);
  void *user;
} ydom_read_hooks;

// ydom_read_file with `hooks` (null: none). Only a regular file read from
// the start defers anything; any other file is read whole.
ystatus ydom_read_file_with(ydom_t *doc, const char *path, const ydom_read_hooks *hooks);
// True when `node` is an element whose content was left in its file.
bool ydom_node_is_deferred(const ydom_node_t *node);
// Reads the content of a deferred element back into the tree, giving the same
// nodes and lines as a read of the whole file would. True when the content
// is in place (loaded now or before, or never deferred), false after an ERR
// naming the file when it cannot be read or the file has changed since.
bool ydom_node_load(ydom_node_t *node);
// Releases the loaded content of a deferred element; children added to it by
// program go with it. Nothing for any other node.
void ydom_node_unload(ydom_node_t *node);

ystatus ydom_read_stream(ydom_t *doc, FILE *stream);
ystatus ydom_read_memory(ydom_t *doc, const char *text);
// Indented XML; true when written, false otherwise (null or failed
// document, write error). The content of deferred elements is loaded for the writing
// and released again.
bool ydom_write(ydom_t *doc, FILE *stream);
// Same content without indentation or line ends; null for a null or failed
// document. Release with ystr_free.
ystr_t ydom_to_string(ydom_t *doc);
void ydom_set_version(ydom_t *doc, const char *text);
void ydom_set_encoding(ydom_t *doc, const char *text);
void ydom_set_standalone(ydom_t *doc, const char *text);

// Sources: a document read from an included file may name that file, so
// that a message about one of its nodes says which file the line is in.
// Names are numbered once per process (the same name always gets the same
// number); 0 is no name, the default, and so is a name that cannot be kept.
int ydom_source_named(const char *name);
// The name of source `source`; null for 0 or a number never given.
const char *ydom_source_name(int source);
// Nodes read into `doc` from now on, and the deferred content loaded later,
// carry `source`.
void ydom_set_source(ydom_t *doc, int source);
// The source of the file `node` was read from; 0 for none.
int ydom_node_source(const ydom_node_t *node);

// Path evaluation from the root element or from one node; the caller frees
// the vector with yvect_free and no element function. It sees the tree as it
// is: a deferred element that is not loaded has no children.
yvect_t ydom_xpath(ydom_t *doc, const char *path);
yvect_t ydom_node_xpath(ydom_node_t *node, const char *path);

// Reading nodes; all give 0 or null for a null node. Returned strings are new
// allocations released with free().
int ydom_node_type(const ydom_node_t *node);
int ydom_node_is_element(const ydom_node_t *node);
int ydom_node_is_attribute(const ydom_node_t *node);
int ydom_node_is_text(const ydom_node_t *node);
int ydom_node_is_cdata(const ydom_node_t *node);
int ydom_node_is_process_instr(const ydom_node_t *node);
int ydom_node_is_comment(const ydom_node_t *node);
int ydom_node_is_document(const ydom_node_t *node);
char *ydom_node_name(const ydom_node_t *node);
char *ydom_node_value(const ydom_node_t *node);
char *ydom_node_get_attribute(const ydom_node_t *node, const char *name);
// The source line the node was read from; 0 when it was made by program.
int ydom_node_line(const ydom_node_t *node);
// Whether character data ending in a blank (or made of blanks alone) stood
// just before the node in the source: a text's leading blanks, or the
// blanks after the previous text or between two tags. The parser drops
// those blanks from the texts; inline markup reads them back from here.
bool ydom_node_blank_before(const ydom_node_t *node);
// The name (element, attribute, instruction target) and the value (text,
// comment, CDATA, attribute value, instruction data; null for an element and
// the document) as the document keeps them, in place and without a copy: the
// value still escaped. Valid while the document lives and the node keeps
// them; never changed through these pointers.
const char *ydom_node_name_ref(const ydom_node_t *node);
const char *ydom_node_value_ref(const ydom_node_t *node);
// The first attribute of `element` named `name`; null when there is none or
// the node cannot hold attributes.
ydom_node_t *ydom_node_attribute_named(const ydom_node_t *element, const char *name);
int ydom_node_child_count(const ydom_node_t *node);
// With a null name, all attributes are counted.
int ydom_node_attribute_count(const ydom_node_t *node, const char *name);
// Links a node's kind lacks give null: an attribute has no parent (it does
// not know its element), and only elements and the document have attributes
// and children.
ydom_node_t *ydom_node_parent(const ydom_node_t *node);
ydom_node_t *ydom_node_prev(const ydom_node_t *node);
ydom_node_t *ydom_node_next(const ydom_node_t *node);
ydom_node_t *ydom_node_first_attribute(const ydom_node_t *node);
ydom_node_t *ydom_node_first_child(const ydom_node_t *node);
ydom_node_t *ydom_node_last_child(const ydom_node_t *node);

// Changing a tree. Each appends to the parent's child list and returns the new
// node, or null for a null parent or memory exhaustion. Strings passed as
// `char *` are taken over (released once copied into the document, or on
// failure); `const char *` ones are copied, texts and values in escaped form.
ydom_node_t *ydom_add_element(ydom_node_t *parent, char *name);
ydom_node_t *ydom_add_text(ydom_node_t *parent, const char *text);
ydom_node_t *ydom_add_comment(ydom_node_t *parent, char *text);
ydom_node_t *ydom_add_process_instr(ydom_node_t *parent, char *target, char *data);
ydom_node_t *ydom_add_cdata(ydom_node_t *parent, char *text);
ydom_node_t *ydom_node_add_attribute(ydom_node_t *element, const char *name, const char *value);
ydom_node_t *ydom_node_set_attribute(ydom_node_t *element, const char *name, const char *value);
void ydom_node_remove_attribute(ydom_node_t *element, const char *name);
// Unlinks the node with its attributes and subtree, which are released with
// the document; returns the parent. Attribute and document nodes are refused
// (null): an attribute does not know its element, so
// ydom_node_remove_attribute removes those.
ydom_node_t *ydom_node_del(ydom_node_t *node);
