// Resource declarations of the deck description: the three lists of search
// directories, the font, image and mask records, and the lookup of included
// files.
#pragma once

#include <string>
#include <vector>

#include "model/model.h"

// Split `text` at ";" and "," and append each directory to the list; an
// absent or empty text adds nothing.
void tq_add_font_paths(tq_main *main, const char *text);
void tq_add_image_paths(tq_main *main, const char *text);
void tq_add_include_paths(tq_main *main, const char *text);

// Read one `font` element into `fonts`, or drop it with a warning.
void tq_import_font(tq_main *main, ydom_node_t *element);
// Read one `image` element (is_mask 0) into `images` or one `mask` element
// (is_mask 1) into `masks`, or drop it with a warning.
void tq_import_image(tq_main *main, ydom_node_t *element, int is_mask);
// True when a file exists at `path` (its status can be read).
bool tq_file_exists(const char *path);
// The path of `file` inside `dir`.
std::string tq_join_path(const std::string &dir, const std::string &file);
// Looks for `*name` in each directory of `dirs` in turn; at the first where
// it exists, replaces `*name` by that path and returns true.
bool tq_find_in_dirs(const std::vector<std::string> &dirs, std::string *name);
// A device such as /dev/zero or a FIFO would never end or never come: only
// regular files are read as deck descriptions.
bool tq_is_regular_file(const char *path);
