// Serialising a DOM document: the indented file form (ydom_write) and the
// compact string form (ydom_to_string). The walk follows parent and sibling
// links instead of recursing, so any depth that fits in memory can be written.
// The content of a deferred element is loaded while it is written and
// released after it.
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "xml_messages.h"
#include "ydom.h"
#include "ydom_deferred.h"
#include "ydom_node.h"

#define YLOG_MODULE_NAME "ydom"

namespace {

// Collects the output in memory; the file writer copies it out in one go.
// Stored values are already escaped and are written as they are.
struct xml_writer {
  std::string out;
  bool indented;
  std::vector<const ydom_node_t *> loaded = {};  // deferred elements loaded for the writing, innermost last

  void put(const char *text) { out += text ? text : ""; }
  void indent(int depth) {
    if (indented) out.append(static_cast<size_t>(depth), '\t');
  }
  void end_line() {
    if (indented) out += '\n';
  }

  void declaration(const ydom_t *doc) {
    put("<?xml");
    const char *keys[] = {"version", "encoding", "standalone"};
    const char *values[] = {doc->version, doc->encoding, doc->standalone};
    for (int i = 0; i < 3; i++) {
      if (!values[i]) continue;
      out += ' ';
      put(keys[i]);
      put("=\"");
      put(values[i]);
      out += '"';
    }
    put("?>");
    end_line();
  }

  void start_tag(const ydom_node_t *element) {
    out += '<';
    put(element->name);
    for (const ydom_node_t *attribute = element->first_attribute; attribute; attribute = attribute->next) {
      out += ' ';
      put(attribute->name);
      put("=\"");
      put(attribute->value);
      out += '"';
    }
    put(element->first_child ? ">" : "/>");
  }

  void process_instr(const ydom_node_t *node) {
    put("<?");
    put(node->name);
    out += ' ';
    put(node->value);
    // The compact form keeps a space before "?>" so that a following
    // instruction never runs into the data.
    put(indented ? "?>" : " ?>");
  }

  // Everything of a node that comes before its children.
  void open(const ydom_node_t *node, int depth) {
    indent(depth);
    switch (node->type) {
      case YDOM_ELEMENT:
        start_tag(node);
        break;
      case YDOM_TEXT:
        put(node->value);
        break;
      case YDOM_COMMENT:
        put("<!-- ");
        put(node->value);
        put(" -->");
        break;
      case YDOM_PROCESS_INSTR:
        process_instr(node);
        break;
      case YDOM_CDATA:
        put("<![CDATA[");
        put(node->value);
        put("]]>");
        break;
      default:
        break;
    }
    end_line();
  }

  // The end tag of an element whose children have been written.
  void close(const ydom_node_t *element, int depth) {
    indent(depth);
    put("</");
    put(element->name);
    out += '>';
    end_line();
  }

  // The children of the document node, depth first; false when the content
  // of a deferred element could not be loaded.
  bool tree(const ydom_node_t *document) {
    const ydom_node_t *node = document->first_child;
    int depth = 0;
    while (node) {
      if (ydom_content_is_out(node)) {
        if (!ydom_node_load(const_cast<ydom_node_t *>(node))) return false;
        loaded.push_back(node);
      }
      open(node, depth);
      if (node->type == YDOM_ELEMENT && node->first_child) {
        node = node->first_child;
        depth++;
        continue;
      }
      release(node);
      while (!node->next && node->parent != document) {
        node = node->parent;
        depth--;
        close(node, depth);
        release(node);
      }
      node = node->next;
    }
    return true;
  }

  void release(const ydom_node_t *node) {
    if (loaded.empty() || loaded.back() != node) return;
    ydom_node_unload(const_cast<ydom_node_t *>(node));
    loaded.pop_back();
  }
};

// The whole document in the chosen form, or false when memory ran out;
// messages name `operation`, the writer called.
bool serialise(const ydom_t *doc, xml_writer &writer, const char *operation) {
  try {
    writer.declaration(doc);
    return writer.tree(doc->root);
  } catch (const std::bad_alloc &) {
    YLOG_SAY(operation, kMsgNoMemory);
    return false;
  }
}

}  // namespace

bool ydom_write(ydom_t *doc, FILE *stream) {
  if (!doc) {
    YLOG_SAY(kOpYdomWrite, kMsgNullDocument);
    return false;
  }
  if (doc->status != TQ_OK) {
    YLOG_SAY(kOpYdomWrite, kMsgPreviousError);
    return false;
  }
  if (!stream) return false;
  xml_writer writer{{}, true};
  if (!serialise(doc, writer, kOpYdomWrite)) return false;
  return fwrite(writer.out.data(), 1, writer.out.size(), stream) == writer.out.size();
}

ystr_t ydom_to_string(ydom_t *doc) {
  if (!doc || doc->status != TQ_OK) return nullptr;
  xml_writer writer{{}, false};
  if (!serialise(doc, writer, kOpYdomToString)) return nullptr;
  return ystr_new(writer.out.c_str());
}
