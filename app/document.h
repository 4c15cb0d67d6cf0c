// The PDF document of one run: options, information, fonts, masks and
// images, then the pages of every deck.
#pragma once

#include "conf.h"

// Writes the whole PDF to `path`. Returns 1 when the document was completed,
// 0 when it could not be created or a PDF layer error ended it.
int tq_create_document(const char *path, tq_main *main);
