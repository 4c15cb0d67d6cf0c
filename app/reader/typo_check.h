// The warnings about names a deck description uses that the program does not
// know: misspelt elements and attributes, which would otherwise be passed
// over in silence or show up as a misleading message about a missing value.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "model/model.h"
#include "ydom.h"

// One unknown name: an element, or an attribute of `element`.
struct tq_name_finding {
  std::string element;
  std::string attribute;  // empty for an unknown element
  tq_location place;
  const char *suggestion;  // the closest known name, or null
};

// The findings in the content of elements that a read left in the file
// (cards of a deck): gathered while the file is read, when that content is
// in the tree, and reported by tq_check_names in their place among the rest.
class tq_deferred_names {
 public:
  // Checks the content of `element`, linked below it for the call.
  void record(const ydom_node_t *element);
  // The findings in the content of `element`, or null when there are none.
  const std::vector<tq_name_finding> *of(const ydom_node_t *element) const;

 private:
  std::unordered_map<const ydom_node_t *, std::vector<tq_name_finding>> findings_;
};

// Warns once about every element under `root` (the root element of a file)
// that stands where no element of its name is known, and about every
// attribute its element does not take, with the closest known name when one
// is close. The root's own attributes and namespace declarations are free.
// The content of deferred elements is reported from `deferred` (may be null).
void tq_check_names(const ydom_node_t *root, const tq_deferred_names *deferred = nullptr);
