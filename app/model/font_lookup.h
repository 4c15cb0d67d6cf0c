// Font names to PDF font handles: the fonts declared in the deck description,
// and the fourteen standard PDF fonts, loaded the first time they are named.
#pragma once

struct tq_main;

// The handle of the font `name` (the default font when null), or -1 after a
// warning.
int tq_get_font(tq_main *main, const char *name);
