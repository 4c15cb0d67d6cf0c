// One render of the preview: the deck read again and drawn one card per page
// into a temporary PDF, each face given a name from its content digest, and
// only the faces whose name is new rasterised; the others keep the picture
// of the render before.
#pragma once

#include <functional>
#include <string>

#include "model/model.h"
#include "preview_state.h"

struct tq_preview_render_settings {
  std::string deck_file;   // the deck, for the messages' file
  std::string pdf_folder;  // where the temporary cards' PDF is drawn
  double dpi = 150;
  int jobs = 0;  // render workers; 0 for one per core
};

// What a render made: the state (its version, pages and render time are the
// caller's to set) and the pictures it shows. On failure `state.ok` is false,
// `state.errors` say why and `pictures` is empty.
struct tq_preview_render {
  tq_preview_state state;
  tq_picture_store pictures;
  size_t rasterised = 0;  // faces drawn into pictures this time
};

// Renders the deck `read_deck` returns (read, with its overrides and card
// selection; null when it cannot be read), reusing the pictures of
// `previous` whose names it gives again.
tq_preview_render tq_render_preview(const std::function<tq_main *()> &read_deck,
                                    const tq_preview_render_settings &settings,
                                    const tq_picture_store &previous);

// The picture name of a face: "<deck>-<card>-<front|back>-<digest>.png", the
// digest in 16 hexadecimal digits.
std::string tq_face_picture_name(int deck, int64_t card, bool back, uint64_t digest);
