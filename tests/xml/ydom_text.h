// The text form of a document as the XML tests compare it.
#pragma once

#include <string>

#include "ydom.h"

// The document written without indentation, or "(null)" when it cannot be.
inline std::string compact(ydom_t *doc) {
  ystr_t text = ydom_to_string(doc);
  std::string copy = text ? text : "(null)";
  ystr_free(&text);
  return copy;
}
