// Small queries the deck reader makes on element nodes.
#pragma once

#include <vector>

#include "ydom.h"

// The nodes that `path` selects from `from`, in order; none when the path
// cannot be evaluated.
std::vector<ydom_node_t *> tq_conf_select(ydom_node_t *from, const char *path);
// The same from the root element of `doc`.
std::vector<ydom_node_t *> tq_conf_select_in(ydom_t *doc, const char *path);
// The first node that `path` selects from `from`, or null.
ydom_node_t *tq_conf_first(ydom_node_t *from, const char *path);

// True when `element` is an element named exactly `name`: the reader
// compares element names with their case.
bool tq_conf_is_named(const ydom_node_t *element, const char *name);

// True when the attribute `name` of `element` equals `expected` in any case.
bool tq_conf_attribute_is(ydom_node_t *element, const char *name, const char *expected);

struct tq_main;
struct tq_measure;

// Reads the attribute `name` of `element` as an expression giving a length
// in the default unit. False when it is absent; false with the expression
// WARN when it gives no finite length, or a negative one where `non_negative`.
bool tq_conf_length(tq_main *main, ydom_node_t *element, const char *name, bool non_negative,
                    tq_measure *out);

// Reads the attribute `name` as an expression giving a colour, into three
// components from 0 to 1. False when absent, or with the WARN when bad.
bool tq_conf_color(tq_main *main, ydom_node_t *element, const char *name, double rgb[3]);
