// DOM documents: creation and release, building a tree from ysax events, the
// XML declaration, and path evaluation from a document or node.
#include "ydom.h"

#include <sys/stat.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <unordered_set>

#include "xml_messages.h"
#include "ydom_deferred.h"
#include "ydom_tree.h"
#include "ydom_xpath.h"
#include "ymalloc.h"
#include "ysax.h"
#include "yxml_encoding.h"
#include "yxml_text.h"

#define YLOG_MODULE_NAME "ydom"

static void ydom_set_leaf_hdlrs(ysax_t *sax, bool build);

namespace {

// State of one read: the document, its storage, and the text node that
// character data is being gathered for. Pieces of text are collected here and
// stored in the node once the text ends, so that merging many pieces stays
// linear and leaves no partial copies in the document's storage.
struct ydom_builder {
  ydom_builder(ydom_t *doc, ydom_store *store, yxml_encoding encoding)
      : doc(doc), store(store), encoding(encoding) {}

  ydom_t *doc;
  ydom_store *store;
  ydom_node_t *text_node = nullptr;
  std::string text;
  bool text_failed = false;  // memory ran out while gathering: the text is lost
  yxml_encoding encoding;    // from the XML declaration: texts after it are converted to UTF-8
  // Deferring: the elements the hooks choose get their content parsed into
  // `scratch`, which is emptied when the element ends. Null `deferred` when
  // this read defers nothing.
  const ydom_read_hooks *hooks = nullptr;
  ydom_deferred_file *deferred = nullptr;
  ydom_node_t *deferring = nullptr;  // the element whose content is being parsed
  ydom_store *tree_store = nullptr;  // the document's storage while `store` is scratch
  std::unique_ptr<ydom_store> scratch;
  ydom_deferred_content content = {};  // where the deferred content lies so far
  ydom_checksum checksum;
  bool failed = false;  // memory ran out recording a deferred element
  // Open elements already warned about as not closed, and open elements
  // whose end tag came while an element inside them was still open: neither
  // is warned about again. An element leaves the set when it closes.
  std::unordered_set<const ydom_node_t *> reported;
};

// Blocks of the storage of one deferred element's content: a card of a deck
// takes a few kilobytes.
constexpr size_t kContentBlockSize = 16 * 1024;

ydom_builder *builder_of(ysax_t *sax) {
  return static_cast<ydom_builder *>(sax->user_data);
}

// A node of the document being read, carrying the document's source.
ydom_node_t *make_node(ydom_builder *builder, int type, char *name, char *value, int line) {
  ydom_node_t *node = ydom_node_make(builder->store, type, name, value, line);
  if (node) node->source = builder->doc->source;
  return node;
}

// The gathered text as the tree keeps it: in a deck that declares no
// encoding, converted as a whole when it is not UTF-8, before any of its
// references is decoded. Null when memory ran out.
char *keep_text(ydom_builder *builder) {
  const std::string &text = builder->text;
  if (builder->encoding != YXML_UTF8 || yxml_is_utf8(text.data(), text.size()))
    return builder->store->keep(text.c_str());
  char *converted = yxml_undeclared_to_utf8(yxml_copy(text.c_str()));
  char *kept = converted ? builder->store->keep(converted) : nullptr;
  free(converted);
  return kept;
}

// Stores the gathered text in its node; the node keeps an empty text when
// memory ran out.
void end_text(ydom_builder *builder) {
  if (!builder->text_node) return;
  char *kept = builder->text_failed ? nullptr : keep_text(builder);
  if (!kept) {
    YLOG_SAY(kOpYdomTextEvent, kMsgNoMemory);
    kept = builder->store->keep("");
  }
  builder->text_node->value = kept;
  builder->text_node = nullptr;
  builder->text.clear();
  builder->text_failed = false;
}

// New nodes go beside an open text node, never into it.
ydom_node_t *insertion_parent(ydom_t *doc) {
  return doc->current->type == YDOM_TEXT ? doc->current->parent : doc->current;
}

// Places a comment, CDATA or instruction node; text after it starts a new
// text node.
void place_leaf(ydom_t *doc, ydom_node_t *node) {
  ydom_append_child(insertion_parent(doc), node);
  if (doc->current->type == YDOM_TEXT) doc->current = doc->current->parent;
}

// Records on `node` whether blanks the parser dropped stood just before it.
void take_blank_before(ysax_t *sax, ydom_node_t *node) {
  if (node) node->blank_before = sax->blank_before;
  sax->blank_before = 0;
}

// A leaf node of `type` holding `name` and `value` (handed over, either may
// be null), placed at the insertion point; false when memory ran out.
bool add_leaf(ysax_t *sax, int type, char *name, char *value) {
  ydom_builder *builder = builder_of(sax);
  end_text(builder);
  char *kept_name = ydom_keep_owned(builder->store, name, true);
  char *kept_value = ydom_keep_owned(builder->store, value, false);
  ydom_node_t *node = nullptr;
  if ((kept_name || !name) && (kept_value || !value))
    node = make_node(builder, type, kept_name, kept_value, sax->line);
  if (!node) return false;
  take_blank_before(sax, node);
  place_leaf(builder->doc, node);
  return true;
}

void add_to_checksum(const unsigned char *bytes, size_t size, void *checksum) {
  static_cast<ydom_checksum *>(checksum)->add(bytes, size);
}

// Starts leaving the content of `element`, just opened, in the file when the
// hooks ask for it: from here to its end, nodes go to the scratch storage and
// the bytes read are summed.
void begin_deferring(ysax_t *sax, ydom_builder *builder, ydom_node_t *element) {
  if (!builder->deferred || builder->deferring || !builder->hooks->defer ||
      !builder->hooks->defer(element, builder->hooks->user))
    return;
  builder->deferring = element;
  builder->content = {ysax_offset(sax), 0, sax->line, builder->encoding, 0, nullptr};
  builder->checksum = ydom_checksum();
  ysax_watch_begin(sax, add_to_checksum, &builder->checksum);
  ydom_set_leaf_hdlrs(sax, false);
  builder->tree_store = builder->store;
  builder->store = builder->scratch.get();
}

// Ends the deferred element: its content, complete in the scratch storage, is
// shown to the hooks, then unlinked and released, and its place recorded.
void end_deferring(ysax_t *sax, ydom_builder *builder) {
  ydom_node_t *element = builder->deferring;
  ysax_watch_end(sax);
  builder->content.size = ysax_offset(sax) - builder->content.offset;
  builder->content.checksum = builder->checksum.value();
  if (builder->hooks->on_deferred) builder->hooks->on_deferred(element, builder->hooks->user);
  element->first_child = element->last_child = nullptr;
  builder->scratch->reset();
  builder->store = builder->tree_store;
  builder->deferring = nullptr;
  ydom_set_leaf_hdlrs(sax, true);
  if (!builder->deferred->add(element, std::move(builder->content))) builder->failed = true;
}

}  // namespace

namespace {

// A text lent by the parser, in UTF-8: the text itself, or its conversion,
// released with this object. `text` is null when memory ran out. A `whole`
// text of a deck that declares no encoding is converted when it is not
// UTF-8; a piece of a longer text is left for the whole text to be judged
// (a piece may end inside a character).
struct lent_utf8 {
  lent_utf8(const char *lent, yxml_encoding encoding, bool whole = true) {
    if (encoding != YXML_UTF8)
      text = converted = yxml_to_utf8(yxml_copy(lent), encoding);
    else if (whole && lent && !yxml_is_utf8(lent, strlen(lent)))
      text = converted = yxml_undeclared_to_utf8(yxml_copy(lent));
    else
      text = lent;
  }
  ~lent_utf8() { free(converted); }
  lent_utf8(const lent_utf8 &) = delete;
  lent_utf8 &operator=(const lent_utf8 &) = delete;

  char *converted = nullptr;
  const char *text = nullptr;
};

}  // namespace

// Gives `element` the `count` name and value pairs of `attributes`; false
// when memory ran out.
static bool ydom_take_attributes(ydom_builder *builder, ydom_node_t *element, const char *const *attributes,
                                 size_t count, int line) {
  ydom_node_t *last = nullptr;  // a new element has no attributes yet
  for (size_t i = 0; i < count; i++) {
    lent_utf8 value_text(attributes[2 * i + 1], builder->encoding);
    char *name = builder->store->keep_name(attributes[2 * i]);
    char *value = builder->store->keep(value_text.text);
    if (!name || !value) return false;
    ydom_node_t *attribute = make_node(builder, YDOM_ATTRIBUTE, name, value, line);
    if (!attribute) return false;
    ydom_link_attribute(element, last, attribute);
    last = attribute;
  }
  return true;
}

static void ydom_open_hdlr(ysax_t *sax, const char *name, const char *const *attributes, size_t count) {
  ydom_builder *builder = builder_of(sax);
  end_text(builder);
  ydom_t *doc = builder->doc;
  lent_utf8 name_text(name, builder->encoding);
  char *kept_name = builder->store->keep_name(name_text.text);
  ydom_node_t *element =
      kept_name ? make_node(builder, YDOM_ELEMENT, kept_name, nullptr, sax->line) : nullptr;
  if (!element || !ydom_take_attributes(builder, element, attributes, count, sax->line)) {
    YLOG_SAY(kOpYdomStartTagEvent, kMsgMemoryAllocError);
    return;
  }
  take_blank_before(sax, element);
  ydom_append_child(insertion_parent(doc), element);
  doc->current = element;
  begin_deferring(sax, builder, element);
}

// The open element that `name` closes, from the innermost out, or null.
static ydom_node_t *ydom_open_element_named(ydom_node_t *current, const char *name) {
  for (ydom_node_t *node = current; node && node->type == YDOM_ELEMENT; node = node->parent)
    if (node->name && strcmp(node->name, name) == 0) return node;
  return nullptr;
}

// Warns that `element` is not closed, once, at `line`:`column` of the named
// source.
static void ydom_warn_not_closed(ysax_t *sax, ydom_node_t *element, int line, int column) {
  if (!builder_of(sax)->reported.insert(element).second) return;
  YLOG_SAY(kOpYdomEndTagEvent, kMsgNotClosed, sax->source_name, line, column, element->name, element->line);
}

// An end tag that does not close the current element: the elements it would
// have to close on the way to its own are not closed, or, when no open
// element has its name, it mismatches the current one. Only a read of a
// named source says so; the tree is built the same either way.
static void ydom_warn_end_tag(ysax_t *sax, ydom_node_t *current, const char *name) {
  if (!sax->source_name) return;
  int line = sax->markup_line, column = sax->markup_column;
  if (current->type != YDOM_ELEMENT) {
    YLOG_SAY(kOpYdomEndTagEvent, kMsgEndTagClosesNothing, sax->source_name, line, column, name);
    return;
  }
  ydom_node_t *named = ydom_open_element_named(current, name);
  if (!named) {
    if (builder_of(sax)->reported.insert(current).second)
      YLOG_SAY(kOpYdomEndTagEvent, kMsgMismatchedEndTag, sax->source_name, line, column, name, current->name,
               current->line);
    return;
  }
  for (ydom_node_t *node = current; node != named; node = node->parent)
    ydom_warn_not_closed(sax, node, line, column);
  builder_of(sax)->reported.insert(named);
}

// After the whole source: warns about the elements still open whose end tag
// never came, from the innermost out. They stay in the tree as read.
static void ydom_warn_open_at_end(ysax_t *sax, ydom_node_t *current) {
  if (!sax->source_name) return;
  if (current->type == YDOM_TEXT) current = current->parent;
  int column = ysax_column(sax);
  for (ydom_node_t *node = current; node && node->type == YDOM_ELEMENT; node = node->parent)
    ydom_warn_not_closed(sax, node, sax->line, column);
}

// An end tag closes the open element of that name; any other end tag is
// ignored and later nodes go into the element still open. The name is
// compared in UTF-8, the form the start tag's name was kept in.
static void ydom_close_hdlr(ysax_t *sax, const char *name) {
  end_text(builder_of(sax));
  ydom_t *doc = builder_of(sax)->doc;
  lent_utf8 name_text(name, builder_of(sax)->encoding);
  if (!name_text.text) {
    YLOG_SAY(kOpYdomEndTagEvent, kMsgMemoryAllocError);
    return;
  }
  if (doc->current->type == YDOM_TEXT) doc->current = doc->current->parent;
  if (doc->current->type == YDOM_ELEMENT && doc->current->name &&
      strcmp(doc->current->name, name_text.text) == 0) {
    ydom_node_t *closed = doc->current;
    doc->current = doc->current->parent;
    builder_of(sax)->reported.erase(closed);
    if (closed == builder_of(sax)->deferring) end_deferring(sax, builder_of(sax));
  } else {
    ydom_warn_end_tag(sax, doc->current, name_text.text);
  }
}

static void ydom_inside_hdlr(ysax_t *sax, const char *lent) {
  ydom_builder *builder = builder_of(sax);
  lent_utf8 text(lent, builder->encoding, false);
  if (!text.text) {
    YLOG_SAY(kOpYdomTextEvent, kMsgNoMemory);
    return;
  }
  ydom_t *doc = builder->doc;
  if (doc->current->type != YDOM_TEXT) {
    ydom_node_t *node = make_node(builder, YDOM_TEXT, nullptr, nullptr, sax->line);
    if (!node) {
      YLOG_SAY(kOpYdomTextEvent, kMsgNoMemory);
      return;
    }
    take_blank_before(sax, node);
    ydom_append_child(doc->current, node);
    doc->current = node;
    builder->text_node = node;
  }
  try {
    builder->text += text.text;
  } catch (const std::bad_alloc &) {
    builder->text_failed = true;
  }
}

static void ydom_comment_hdlr(ysax_t *sax, char *text) {
  if (!add_leaf(sax, YDOM_COMMENT, nullptr, text)) YLOG_SAY(kOpYdomCommentEvent, kMsgNoMemory);
}

static void ydom_cdata_hdlr(ysax_t *sax, char *text) {
  yxml_encoding encoding = builder_of(sax)->encoding;
  text = encoding == YXML_UTF8 ? yxml_undeclared_to_utf8(text) : yxml_to_utf8(text, encoding);
  if (!text || !add_leaf(sax, YDOM_CDATA, nullptr, text)) YLOG_SAY(kOpYdomCdataEvent, kMsgNoMemoryDebug);
}

// The value of pseudo-attribute `key` in XML declaration data: the key as a
// word, "=", then a text between a pair of the same quotes (blanks allowed
// around "="). Null when absent or malformed. Pairing the quotes keeps a
// declaration that mixes quote styles from giving one key another's value.
static char *ydom_declaration_value(const char *data, const char *key) {
  size_t key_length = strlen(key);
  for (const char *p = strstr(data, key); p; p = strstr(p + 1, key)) {
    bool word_start = p == data || isspace(static_cast<unsigned char>(p[-1]));
    const char *q = p + key_length;
    while (isspace(static_cast<unsigned char>(*q))) q++;
    if (!word_start || *q != '=') continue;
    q++;
    while (isspace(static_cast<unsigned char>(*q))) q++;
    if (*q != '"' && *q != '\'') return nullptr;
    const char *end = strchr(q + 1, *q);
    return end ? yxml_copy_n(q + 1, static_cast<size_t>(end - q - 1)) : nullptr;
  }
  return nullptr;
}

static void ydom_read_declaration(ydom_t *doc, const char *data) {
  if (!data) return;
  char **fields[] = {&doc->version, &doc->encoding, &doc->standalone};
  const char *keys[] = {"version", "encoding", "standalone"};
  for (int i = 0; i < 3; i++) {
    char *value = ydom_declaration_value(data, keys[i]);
    if (!value) continue;
    free(*fields[i]);
    *fields[i] = value;
  }
}

// The XML declaration fills the document's declaration texts; any other
// instruction becomes a node.
static void ydom_process_instr_hdlr(ysax_t *sax, char *target, char *data) {
  ydom_t *doc = builder_of(sax)->doc;
  if (strcmp(target, "xml") == 0) {
    end_text(builder_of(sax));
    ydom_read_declaration(doc, data);
    builder_of(sax)->encoding = yxml_encoding_of(doc->encoding);
    free(target);
    free(data);
    return;
  }
  if (builder_of(sax)->deferring) {
    free(target);
    free(data);
  } else if (!add_leaf(sax, YDOM_PROCESS_INSTR, target, data)) {
    YLOG_SAY(kOpYdomProcessInstrEvent, kMsgNoMemoryDebug);
  }
}

// The event functions of texts, comments and CDATA, on with `build`. The
// content of a deferred element is read back later, so on the first read
// only its elements are built: the parser then does not even gather the
// rest. Instructions are still seen, for a declaration there.
static void ydom_set_leaf_hdlrs(ysax_t *sax, bool build) {
  ysax_set_inside_lent_hdlr(sax, build ? ydom_inside_hdlr : nullptr);
  ysax_set_comment_hdlr(sax, build ? ydom_comment_hdlr : nullptr);
  ysax_set_cdata_hdlr(sax, build ? ydom_cdata_hdlr : nullptr);
}

// Sets the event functions of the builder on `sax`.
static void ydom_set_hdlrs(ysax_t *sax) {
  ysax_set_tag_lent_hdlrs(sax, ydom_open_hdlr, ydom_close_hdlr);
  ysax_set_process_instr_hdlr(sax, ydom_process_instr_hdlr);
  ydom_set_leaf_hdlrs(sax, true);
}

// Builds the tree through a parser running `parse` on its source; messages
// name `operation`, the read called. `deferred`, when given, receives the
// elements that `hooks` defer and is given to the document after a good
// read.
template <typename Parse>
static ystatus ydom_read(ydom_t *doc, Parse parse, const char *operation, const char *source = nullptr,
                         const ydom_read_hooks *hooks = nullptr,
                         std::unique_ptr<ydom_deferred_file> deferred = nullptr) {
  YLOG_TRACE_OF(operation, kTraceEntering);
  if (!doc) {
    YLOG_SAY(operation, kMsgNullDocument);
    return TQ_OK;
  }
  ydom_builder builder(doc, ydom_store_of(doc->root), YXML_UTF8);
  if (deferred) {
    builder.hooks = hooks;
    builder.deferred = deferred.get();
    builder.scratch.reset(new (std::nothrow) ydom_store(kContentBlockSize, builder.store));
    if (!builder.scratch) builder.deferred = nullptr;
  }
  ysax_t *sax = ysax_new(&builder);
  if (!sax) {
    YLOG_SAY(operation, kMsgBadSaxCreation);
    doc->status = TQ_ENOTHING;
    return doc->status;
  }
  ydom_set_hdlrs(sax);
  sax->source_name = source;
  doc->current = doc->root;
  doc->status = parse(sax);
  end_text(&builder);
  if (doc->status == TQ_OK) ydom_warn_open_at_end(sax, doc->current);
  if (builder.deferring) end_deferring(sax, &builder);  // an element still open at the end
  if (builder.failed && doc->status == TQ_OK) {
    YLOG_SAY(operation, kMsgNoMemory);
    doc->status = TQ_ENOMEM;
  }
  if (builder.deferred && doc->status == TQ_OK) ydom_set_deferred(doc->root, deferred.release());
  doc->current = doc->root;
  ysax_del(sax);
  YLOG_TRACE_OF(operation, kTraceExiting);
  return doc->status;
}

ystatus ydom_read_file(ydom_t *doc, const char *path) {
  return ydom_read_file_with(doc, path, nullptr);
}

// The file at `path` opened for a read that defers content, or null when it
// is not a regular file (standard input, a pipe, a device): only a regular
// file can be read again at a given offset.
static FILE *ydom_open_regular(const char *path) {
  struct stat status;
  if (!path || stat(path, &status) != 0 || !S_ISREG(status.st_mode)) return nullptr;
  FILE *file = fopen(path, "r");
  if (file && (fstat(fileno(file), &status) != 0 || !S_ISREG(status.st_mode))) {
    fclose(file);
    file = nullptr;
  }
  return file;
}

ystatus ydom_read_file_with(ydom_t *doc, const char *path, const ydom_read_hooks *hooks) {
  FILE *file = doc && hooks && !ydom_deferred_of(doc->root) ? ydom_open_regular(path) : nullptr;
  if (!file)
    return ydom_read(
        doc, [path](ysax_t *sax) { return ysax_read_file(sax, path); }, kOpYdomReadFile, path);
  std::unique_ptr<ydom_deferred_file> deferred(new (std::nothrow) ydom_deferred_file(file, path));
  if (!deferred) {
    fclose(file);
    return ydom_read(
        doc, [path](ysax_t *sax) { return ysax_read_file(sax, path); }, kOpYdomReadFile, path);
  }
  return ydom_read(
      doc, [file](ysax_t *sax) { return ysax_read_stream(sax, file); }, kOpYdomReadFile, path, hooks,
      std::move(deferred));
}

ystatus ydom_read_stream(ydom_t *doc, FILE *stream) {
  return ydom_read(
      doc, [stream](ysax_t *sax) { return ysax_read_stream(sax, stream); }, kOpYdomReadStream);
}

ystatus ydom_read_memory(ydom_t *doc, const char *text) {
  return ydom_read(
      doc, [text](ysax_t *sax) { return ysax_read_memory(sax, text); }, kOpYdomReadMemory);
}

bool ydom_node_is_deferred(const ydom_node_t *node) {
  if (!node || node->type != YDOM_ELEMENT) return false;
  ydom_deferred_file *deferred = ydom_deferred_of(node);
  return deferred && deferred->find(node);
}

bool ydom_node_load(ydom_node_t *node) {
  if (!node || node->type != YDOM_ELEMENT) return true;
  ydom_deferred_file *deferred = ydom_deferred_of(node);
  ydom_deferred_content *content = deferred ? deferred->find(node) : nullptr;
  if (!content || content->loaded) return true;
  const std::string *bytes = deferred->read(node, *content);
  if (!bytes) return false;
  std::unique_ptr<ydom_store> store(new (std::nothrow) ydom_store(kContentBlockSize, ydom_store_of(node)));
  // A document of its own for the builder, whose current element is `node`;
  // what a declaration in the content sets there is dropped.
  ydom_t reading = {};
  reading.root = node;
  reading.source = node->source;
  ydom_builder builder(&reading, store.get(), content->encoding);
  ysax_t *sax = store ? ysax_new(&builder) : nullptr;
  ystatus status = TQ_ENOMEM;
  if (sax) {
    ydom_set_hdlrs(sax);
    reading.current = node;
    node->first_child = node->last_child = nullptr;
    status = ysax_read_bytes(sax, bytes->data(), bytes->size(), content->line);
    end_text(&builder);
    ysax_del(sax);
  }
  free(reading.version);
  free(reading.encoding);
  free(reading.standalone);
  if (status != TQ_OK) {
    YLOG_SAY(kOpYdomNodeLoad, kMsgContentNotLoaded, node->name ? node->name : "", node->line);
    node->first_child = node->last_child = nullptr;
    return false;
  }
  content->loaded = std::move(store);
  return true;
}

void ydom_node_unload(ydom_node_t *node) {
  if (!node || node->type != YDOM_ELEMENT) return;
  ydom_deferred_file *deferred = ydom_deferred_of(node);
  ydom_deferred_content *content = deferred ? deferred->find(node) : nullptr;
  if (!content || !content->loaded) return;
  node->first_child = node->last_child = nullptr;
  content->loaded.reset();
}

ydom_t *ydom_new(void) {
  YLOG_TRACE_OF(kOpYdomNew, kTraceEntering);
  auto *doc = static_cast<ydom_t *>(malloc0(sizeof(ydom_t)));
  if (doc) doc->root = ydom_new_document_node();
  if (!doc || !doc->root) {
    YLOG_SAY(kOpYdomNew, kMsgNoMemory);
    free(doc);
    return nullptr;
  }
  doc->current = doc->root;
  doc->status = TQ_OK;
  YLOG_TRACE_OF(kOpYdomNew, kTraceExiting);
  return doc;
}

void ydom_del(ydom_t *doc) {
  YLOG_TRACE_OF(kOpYdomDel, kTraceEntering);
  if (!doc) return;
  ydom_free_document_node(doc->root);
  free(doc->version);
  free(doc->encoding);
  free(doc->standalone);
  free(doc);
  YLOG_TRACE_OF(kOpYdomDel, kTraceExiting);
}

static void ydom_replace_text(char **field, const char *text) {
  char *copy = yxml_copy(text);
  if (text && !copy) return;
  free(*field);
  *field = copy;
}

void ydom_set_version(ydom_t *doc, const char *text) {
  if (doc) ydom_replace_text(&doc->version, text);
}

void ydom_set_encoding(ydom_t *doc, const char *text) {
  if (doc) ydom_replace_text(&doc->encoding, text);
}

void ydom_set_standalone(ydom_t *doc, const char *text) {
  if (doc) ydom_replace_text(&doc->standalone, text);
}

yvect_t ydom_xpath(ydom_t *doc, const char *path) {
  YLOG_TRACE_OF(kOpYdomXpath, kTraceEntering);
  if (!doc || !doc->root) return nullptr;
  ydom_node_t *element = doc->root->first_child;
  while (element && element->type != YDOM_ELEMENT) element = element->next;
  yvect_t result = element ? ydom_node_xpath(element, path) : nullptr;
  YLOG_TRACE_OF(kOpYdomXpath, kTraceExiting);
  return result;
}

yvect_t ydom_node_xpath(ydom_node_t *node, const char *path) {
  YLOG_TRACE_OF(kOpYdomNodeXpath, kTraceEntering);
  if (!node) return nullptr;
  yvect_t context = yvect_new();
  if (!context || !yvect_append(&context, node)) {
    YLOG_SAY(kOpYdomNodeXpath, kMsgNoMemory);
    yvect_free(&context, nullptr, nullptr);
    return nullptr;
  }
  yvect_t result = ydom_get_nodes_from_xpath(context, path);
  YLOG_TRACE_OF(kOpYdomNodeXpath, kTraceExiting);
  return result;
}
