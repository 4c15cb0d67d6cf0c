// Kit settings that written text takes around it: the transparency of the
// element, the decoration lines, and the spacing put back after the text.
#pragma once

#include "drawing.h"

// The decoration lines of a text; each is a kit parameter of the same name.
struct tq_text_decorations {
  bool underline;
  bool overline;
  bool strikeout;
};

// The decorations whose attributes on `element` are set.
tq_text_decorations tq_read_decorations(const ydom_node_t *element);
// Sets the kit parameter of each decoration that is on to `value` ("true"
// while writing, "false" afterwards); those that are off are left alone.
void tq_switch_decorations(PDF *pdf, const tq_text_decorations &decorations, const char *value);

// Character spacing 0 and horizontal scaling 100: these are set outside the
// saved graphics state, so every text puts them back when it is done.
void tq_reset_text_spacing(PDF *pdf);
