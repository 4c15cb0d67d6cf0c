// Reading the attributes of an element. Every attribute the program reads
// goes through these three, so that a build with assertions can check each
// name read against the element kinds the program knows (see
// tq_set_attribute_read_check): what the program reads and what the typo
// check accepts cannot drift apart.
#pragma once

#include "owned_text.h"
#include "ydom.h"

// The attribute's value as a new string to free, or null when absent.
char *tq_node_attribute(const ydom_node_t *element, const char *name);

// The attribute's value as a text a record keeps, absent when the attribute is.
tq_optional_text tq_node_optional_attribute(const ydom_node_t *element, const char *name);

// The attribute's value as tq_node_attribute gives it, for reading in place:
// the document's own text when it holds no reference to decode, as nearly
// every value does, else a decoded copy owned by the object. Null when the
// attribute is absent. Valid while the object and the element live.
class tq_attribute_text {
 public:
  tq_attribute_text(const ydom_node_t *element, const char *name);
  const char *get() const { return text_; }

 private:
  tq_owned_text decoded_;
  const char *text_ = nullptr;
};

// True when the element has the attribute (an empty value counts).
bool tq_node_has_attribute(const ydom_node_t *element, const char *name);

// A check run, in builds with assertions, before every read above with the
// element and the attribute name. The element registry installs one that
// stops the program when the element's kind does not list the name: the
// registry lives above this room, so it is reached through this hook
// instead of an include. Without a check nothing is checked.
using tq_attribute_read_check = void (*)(const ydom_node_t *element, const char *name);
void tq_set_attribute_read_check(tq_attribute_read_check check);
