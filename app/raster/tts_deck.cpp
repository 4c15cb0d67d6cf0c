// Tabletop Simulator decks.
#include "picture_outputs.h"

bool tq_write_tts(const std::string &, const std::vector<tq_card_face> &, const tq_picture_options &) {
  return false;
}
bool tq_write_contact_sheet(const std::string &, const std::vector<tq_card_face> &,
                            const tq_picture_options &) {
  return false;
}
