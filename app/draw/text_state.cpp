// Kit settings around written text: decoration flags, character spacing and
// horizontal scaling.
#include "text_state.h"

#include <string>

#include "pdflib.h"

namespace {

// Reads which decoration lines an element asks for and switches the matching PDFlib parameters;
// the caller reads the flags once, then passes them with one value before the text and another
// after it.
bool attribute_flag(const ydom_node_t *element, const char *name) {
  tq_attribute_text text(element, name);
  return tq_flag_is_set(text.get());
}

}  // namespace

tq_text_decorations tq_read_decorations(const ydom_node_t *element) {
  return {attribute_flag(element, tq_attr::underline), attribute_flag(element, tq_attr::overline),
          attribute_flag(element, tq_attr::strikeout)};
}

// Both calls around a text need the same flags: a line switched on but absent from the second set
// would keep its first value.
void tq_switch_decorations(PDF *pdf, const tq_text_decorations &decorations, const char *value) {
  if (decorations.underline) PDF_set_parameter(pdf, "underline", value);
  if (decorations.overline) PDF_set_parameter(pdf, "overline", value);
  if (decorations.strikeout) PDF_set_parameter(pdf, "strikeout", value);
}

void tq_reset_text_spacing(PDF *pdf) {
  PDF_set_value(pdf, "charspacing", 0);
  PDF_set_value(pdf, "horizscaling", 100);
}
