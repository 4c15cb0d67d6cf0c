// The named paper sizes and their lookup by name, in any case; an unknown
// name is reported and taken as A4.
#include "paper.h"

#include <strings.h>

#include "model_messages.h"

// Names this module for the YLOG_SAY calls below, which do not pass it themselves.
#define YLOG_MODULE_NAME "paper"

namespace {

// One row of the table. The unit covers both dimensions of its row, and nothing is converted here:
// letter stays 8.5 by 11 inches, and the unit travels with the number to the caller.
struct paper_size {
  // Written in lower case. tq_paper_name returns this very string, so its spelling is what callers
  // get back, whatever case the user typed.
  const char *name;
  // The shorter side: rows are portrait, so landscape is left to the caller.
  double width;
  double height;
  tq_unit unit;
};

// Indexed by paper code; sizes are portrait.
constexpr paper_size kPapers[TQ_PAPER_COUNT] = {
    {"a4", 210, 297, TQ_MILLIMETER},
    {"4a0", 1682, 2378, TQ_MILLIMETER},
    {"2a0", 1189, 1682, TQ_MILLIMETER},
    {"a0", 841, 1189, TQ_MILLIMETER},
    {"a1", 594, 841, TQ_MILLIMETER},
    {"a2", 420, 594, TQ_MILLIMETER},
    {"a3", 297, 420, TQ_MILLIMETER},
    {"a5", 148, 210, TQ_MILLIMETER},
    {"a6", 105, 148, TQ_MILLIMETER},
    {"a7", 74, 105, TQ_MILLIMETER},
    {"a8", 52, 74, TQ_MILLIMETER},
    {"a9", 37, 52, TQ_MILLIMETER},
    {"a10", 26, 37, TQ_MILLIMETER},
    {"ra0", 860, 1120, TQ_MILLIMETER},
    {"ra1", 610, 860, TQ_MILLIMETER},
    {"ra2", 430, 610, TQ_MILLIMETER},
    {"ra3", 305, 430, TQ_MILLIMETER},
    {"ra4", 215, 305, TQ_MILLIMETER},
    {"sra0", 900, 1280, TQ_MILLIMETER},
    {"sra1", 640, 900, TQ_MILLIMETER},
    {"sra2", 450, 640, TQ_MILLIMETER},
    {"sra3", 320, 450, TQ_MILLIMETER},
    {"sra4", 225, 320, TQ_MILLIMETER},
    {"b0", 1000, 1414, TQ_MILLIMETER},
    {"b1", 707, 1000, TQ_MILLIMETER},
    {"b2", 500, 707, TQ_MILLIMETER},
    {"b3", 353, 500, TQ_MILLIMETER},
    {"b4", 250, 353, TQ_MILLIMETER},
    {"b5", 176, 250, TQ_MILLIMETER},
    {"b6", 125, 176, TQ_MILLIMETER},
    {"b7", 88, 125, TQ_MILLIMETER},
    {"b8", 62, 88, TQ_MILLIMETER},
    {"b9", 44, 62, TQ_MILLIMETER},
    {"b10", 31, 44, TQ_MILLIMETER},
    {"c0", 917, 1297, TQ_MILLIMETER},
    {"c1", 648, 917, TQ_MILLIMETER},
    {"c2", 458, 648, TQ_MILLIMETER},
    {"c3", 324, 458, TQ_MILLIMETER},
    {"c4", 229, 324, TQ_MILLIMETER},
    {"c5", 162, 229, TQ_MILLIMETER},
    {"c6", 114, 162, TQ_MILLIMETER},
    {"c7", 81, 114, TQ_MILLIMETER},
    {"c8", 57, 81, TQ_MILLIMETER},
    {"c9", 40, 57, TQ_MILLIMETER},
    {"c10", 28, 40, TQ_MILLIMETER},
    {"d0", 779, 1090, TQ_MILLIMETER},
    {"d1", 545, 779, TQ_MILLIMETER},
    {"d2", 385, 545, TQ_MILLIMETER},
    {"d3", 272, 385, TQ_MILLIMETER},
    {"d4", 192, 272, TQ_MILLIMETER},
    {"d5", 136, 192, TQ_MILLIMETER},
    {"d6", 96, 136, TQ_MILLIMETER},
    {"d7", 68, 96, TQ_MILLIMETER},
    {"d8", 48, 68, TQ_MILLIMETER},
    {"d9", 34, 48, TQ_MILLIMETER},
    {"d10", 24, 34, TQ_MILLIMETER},
    {"letter", 8.5, 11, TQ_INCH},
    {"legal", 8.5, 14, TQ_INCH},
    {"ledger", 11, 17, TQ_INCH},
    {"semi-letter", 5.5, 8.5, TQ_INCH},
    {"executive", 7.25, 10.5, TQ_INCH},
    {"tabloid", 279.4, 431.8, TQ_MILLIMETER},
    {"dl", 110, 220, TQ_MILLIMETER},
    {"com10", 104.8, 241.3, TQ_MILLIMETER},
    {"monarch", 98.4, 190.5, TQ_MILLIMETER},
    {"e0", 1120, 1600, TQ_MILLIMETER},
    {"e1", 800, 1120, TQ_MILLIMETER},
    {"e2", 560, 800, TQ_MILLIMETER},
    {"e3", 400, 560, TQ_MILLIMETER},
    {"e4", 280, 400, TQ_MILLIMETER},
    {"e5", 200, 280, TQ_MILLIMETER},
    {"e6", 140, 200, TQ_MILLIMETER},
    {"e7", 100, 140, TQ_MILLIMETER},
    {"e8", 70, 100, TQ_MILLIMETER},
    {"e9", 50, 70, TQ_MILLIMETER},
    {"e10", 35, 50, TQ_MILLIMETER},
    {"e-a3", 312, 441, TQ_MILLIMETER},
    {"e-a3/2", 156, 441, TQ_MILLIMETER},
    {"e-a4", 220, 312, TQ_MILLIMETER},
    {"e-a4/2", 115, 312, TQ_MILLIMETER},
    {"e-a5", 156, 220, TQ_MILLIMETER},
    {"e-a5/2", 110, 220, TQ_MILLIMETER},
    {"e-a6", 110, 156, TQ_MILLIMETER},
    {"e-a7", 78, 110, TQ_MILLIMETER},
    {"e-b4", 262, 371, TQ_MILLIMETER},
    {"e-b4/2", 131, 371, TQ_MILLIMETER},
    {"e-b5", 185, 262, TQ_MILLIMETER},
    {"e-b6", 131, 185, TQ_MILLIMETER},
    {"e-b7", 92, 131, TQ_MILLIMETER},
    {"e-b8", 65, 92, TQ_MILLIMETER},
    {"id1", 53.98, 85.6, TQ_MILLIMETER},
    {"id2", 74, 105, TQ_MILLIMETER},
    {"id3", 88, 125, TQ_MILLIMETER},
    {"business-card", 51, 90, TQ_MILLIMETER},
};

// Guards the table index for codes that come from outside. With 94 papers, 0 and 93 pass while -1
// and 94 do not.
bool valid_code(int code) {
  return code >= 0 && code < TQ_PAPER_COUNT;
}

}  // namespace

// The result is a valid table index in every case. Code 0 does not tell a caller whether a4 was
// asked for or was the fallback; only the log shows that.
int tq_get_paper(const char *name) {
  // The null test must come first, since the second test reads the first character. An absent name
  // and an empty one get the same message, apart from that of an unknown name.
  if (!name || !*name) {
    YLOG_SAY(kOpGetPaper, kMsgNoPaperType);
    return 0;
  }
  // The scan relies on all 94 rows being filled in: a row left out would have a null name, which
  // strcasecmp cannot take. TQ_PAPER_COUNT must therefore change together with the table.
  for (int code = 0; code < TQ_PAPER_COUNT; code++) {
    // Whole names are compared, so "a1" does not match a10. "Letter" matches the row at index 56
    // and gives 56.
    if (strcasecmp(name, kPapers[code].name) == 0) return code;
  }
  YLOG_SAY(kOpGetPaper, kMsgUnknownPaper, name);
  return 0;
}

// An invalid code is read as row 0, so -1 gives 210 mm, while 56 gives 8.5 inches.
tq_measure tq_paper_width(int code) {
  const paper_size &p = kPapers[valid_code(code) ? code : 0];
  return {p.unit, p.width};
}

// Falls back to the same row as the width, so that a bad code still yields a matching pair, 210 by
// 297 mm.
tq_measure tq_paper_height(int code) {
  const paper_size &p = kPapers[valid_code(code) ? code : 0];
  return {p.unit, p.height};
}

// Unlike the two sizes, this has no fallback to a4, so callers must handle null. The string
// belongs to the table and must not be freed.
const char *tq_paper_name(int code) {
  return valid_code(code) ? kPapers[code].name : nullptr;
}
