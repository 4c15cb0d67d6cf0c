// The pictures a deck asks for at its top level: `<output png="cards"
// tts="tts" sheet="sheet.png"/>` and `<tts hidden="back"/>` (or a template id).
#pragma once

#include "model/model.h"

// Reads them from `root`, the root element of the main file at `path`, into
// `main->deck_pictures`. A deck names its outputs inside its own folder:
// each path is taken from the deck's folder, and one that is absolute or
// climbs out with ".." is refused with a warning, so that a deck from
// elsewhere cannot replace a folder of pictures the user did not name.
void tq_read_deck_pictures(tq_main *main, ydom_node_t *root, const char *path);

// Once every file is read: a hidden card that names no template is reported
// with the closest template id and dropped, so the back stays in the last
// cell.
void tq_check_deck_pictures(tq_main *main);
