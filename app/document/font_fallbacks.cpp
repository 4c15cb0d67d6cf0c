// Fallback fonts: the deck-wide list and the lists of single fonts, turned
// into font handles for the PDF layer.
#include "font_fallbacks.h"

#include <set>
#include <string>
#include <vector>

#include "document_messages.h"
#include "model/model.h"
#include "pdflib.h"

#define YLOG_MODULE_NAME "document"

namespace {

constexpr tq_font_face kOtherFaces[] = {TQ_FACE_BOLD, TQ_FACE_ITALIC, TQ_FACE_BOLD_ITALIC};

// The ids of a list, separated by commas or blanks.
std::vector<std::string> list_ids(const std::string &list) {
  std::vector<std::string> ids;
  for (std::size_t pos = 0; pos < list.size();) {
    const std::size_t begin = list.find_first_not_of(", \t\r\n", pos);
    if (begin == std::string::npos) break;
    std::size_t end = list.find_first_of(", \t\r\n", begin);
    if (end == std::string::npos) end = list.size();
    ids.push_back(list.substr(begin, end - begin));
    pos = end;
  }
  return ids;
}

// Handles as the PDF layer reads a list of them: separated by blanks.
std::string handle_list(const std::vector<int> &handles) {
  std::string text;
  for (int handle : handles) {
    if (!text.empty()) text += ' ';
    text += std::to_string(handle);
  }
  return text;
}

// Hands the handles of the deck-wide list to the PDF layer; a name that is
// no font is reported and skipped.
void set_deck_fallbacks(tq_main *main) {
  std::vector<int> handles;
  for (const std::string &id : list_ids(*main->fallback_fonts)) {
    const int handle = tq_get_font(main, id.c_str());
    if (handle >= 0) handles.push_back(handle);
  }
  PDF_set_parameter(main->pdf, "fallbackfonts", handle_list(handles).c_str());
}

// The fonts of `font`'s own list that exist; an unknown id is reported
// with the line that declares the font.
std::vector<std::string> known_fallbacks(tq_main *main, const tq_font &font) {
  std::vector<std::string> known;
  for (std::string &id : list_ids(*font.fallback)) {
    if (tq_find_font(main, id.c_str()) >= 0)
      known.push_back(std::move(id));
    else
      YLOG_SAY(kOpCreateDocument, kMsgUnknownFallbackFont, id.c_str(), tq_c_str(font.id),
               tq_location_text(font.place).c_str());
  }
  return known;
}

// The handle of face `face` of each font of `ids`: its family's matching
// face when it has one, else the font itself.
std::vector<int> face_handles(tq_main *main, const std::vector<std::string> &ids, tq_font_face face) {
  std::vector<int> handles;
  for (const std::string &id : ids) {
    const char *name = tq_family_face_name(main, id.c_str(), face);
    const int handle = name ? tq_find_font(main, name) : -1;
    handles.push_back(handle >= 0 ? handle : tq_find_font(main, id.c_str()));
  }
  return handles;
}

// Gives the faces of `font`'s family that have no list of their own the
// list of `ids` in their face. A face shared by two families keeps the list
// it got first.
void set_face_fallbacks(tq_main *main, const tq_font &font, const std::vector<std::string> &ids,
                        std::set<int> &handled) {
  for (tq_font_face face : kOtherFaces) {
    const char *name = tq_family_face_name(main, font.id->c_str(), face);
    const int handle = name ? tq_find_font(main, name) : -1;
    if (handle < 0 || !handled.insert(handle).second) continue;
    PDF_set_font_fallbacks(main->pdf, handle, handle_list(face_handles(main, ids, face)).c_str());
  }
}

// Each font's own list, for the font itself and then for the faces of its
// family that declare no list.
void set_font_fallbacks(tq_main *main) {
  std::vector<const tq_font *> listed;
  std::set<int> handled;
  for (const std::unique_ptr<tq_font> &font : main->fonts) {
    if (!font->fallback || !font->id || font->handle < 0) continue;
    listed.push_back(font.get());
    handled.insert(font->handle);
  }
  for (const tq_font *font : listed) {
    const std::vector<std::string> ids = known_fallbacks(main, *font);
    PDF_set_font_fallbacks(main->pdf, font->handle,
                           handle_list(face_handles(main, ids, TQ_FACE_REGULAR)).c_str());
    set_face_fallbacks(main, *font, ids, handled);
  }
}

}  // namespace

void tq_set_fallback_fonts(tq_main *main) {
  if (main->fallback_fonts) set_deck_fallbacks(main);
  set_font_fallbacks(main);
}
