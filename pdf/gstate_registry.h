// Extended graphics states (opacity, blend mode) created by PDF_create_gstate.
// Identical states are written once and share one handle.
#pragma once

#include <map>
#include <string>
#include <vector>

struct pdf_document;

struct pdf_gstate_registry {
  std::map<std::string, int> by_key;  // canonical settings -> handle
  std::vector<std::string> names;     // handle -> resource name
};

// Validates the option list ("opacityfill N", "opacitystroke N" with N from 0
// to 1, "blendmode Name"), writes the ExtGState once per distinct settings and
// returns its handle. Bad values are kit errors.
int pdf_gstate_create(pdf_document &doc, const char *optlist);

// Resource name of a handle; an unknown handle is a kit error.
const std::string &pdf_gstate_name(const pdf_document &doc, int handle);
