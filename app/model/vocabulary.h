// The vocabulary of the deck description: every element kind, where it may
// stand and the attributes it takes, in one table. The reader and the
// drawers read attributes through tq_node_attribute and
// tq_node_has_attribute, which, in a build with assertions, stop the
// program when code reads a name this table does not list; the reader warns
// about every name of a deck that the table does not know. So what the
// program reads and what it accepts cannot drift apart.
#pragma once

#include "owned_text.h"
#include "ydom.h"

struct tq_element_kind {
  const char *name;
  const char *const *attributes;           // null-terminated
  const tq_element_kind *const *children;  // null-terminated, or null for none
  bool children_any_case;                  // children's names match without regard to case
};

// The root element, `brunhaven:tavro-quenel`. Its own attributes are free.
const tq_element_kind *tq_root_kind(void);

// The kind of the child named `name` of a `parent` element, or null.
const tq_element_kind *tq_child_kind(const tq_element_kind *parent, const char *name);

// True when elements of `kind` take the attribute `name` (compared exactly).
bool tq_kind_has_attribute(const tq_element_kind *kind, const char *name);

// The known name closest to `name` by edit distance when it is at most two
// edits away, else null: among the children of `parent`, or among the
// attributes of `kind`.
const char *tq_closest_child_name(const tq_element_kind *parent, const char *name);
const char *tq_closest_attribute(const tq_element_kind *kind, const char *name);

// The kind of `element` found down from the root element of its document;
// null when the element stands where the vocabulary knows no element (an
// unknown element and everything under it, or a tree of another root).
const tq_element_kind *tq_kind_of(const ydom_node_t *element);

// The attribute's value as a new string to free, or null when absent.
char *tq_node_attribute(const ydom_node_t *element, const char *name);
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
