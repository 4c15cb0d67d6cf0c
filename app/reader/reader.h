// Reading deck descriptions into the model: the main file and, depth first,
// the files it includes.
#pragma once

#include <vector>

#include "model/model.h"

// Creates the model, adds the include directories (`include_dirs`, the -d
// text, may be null), builds the expression context, sets the variables of
// `defines` ("NAME=VALUE" texts, see data/data.h) and reads `path`.
// Returns null, after logging, when the main file cannot be used.
tq_main *tq_init(const char *path, const char *include_dirs, const std::vector<const char *> &defines = {});

// True when the deck file at `path` can be opened for reading; otherwise
// says once why not ("Cannot read 'deck.xml': No such file or directory"),
// so that a run stops with that line alone.
bool tq_input_is_readable(const char *path);

// Reads one file into the model; `is_main` is 1 for the main file, 0 for an
// included one, which messages about its elements name `name` (the file as
// the deck wrote it). False, after logging, when the file cannot be read or
// used.
bool tq_read_conf(tq_main *main, const char *path, int is_main, const char *name = nullptr);

// True while the file at `path` is being read (an include of it would loop).
bool tq_conf_is_being_read(const char *path);

// True when the file at `path` is one that the last tq_init read: the main
// file or one of its includes (same device and inode).
bool tq_conf_was_read(const char *path);
// Locate an included file as written, then in `include_paths`, and read it.
// `place` is that of the `include` element, quoted when the file is
// already being read (an include cycle) and is therefore skipped.
void tq_include_file(tq_main *main, const char *file, tq_location place);
