// The pictures a deck asks for beside its PDF.
#include "deck_outputs.h"

#include <cstring>
#include <string>
#include <string_view>

#include "conf_query.h"
#include "reader_messages.h"

#define YLOG_MODULE_NAME "conf"

namespace {

// True for a relative path none of whose parts is "..".
bool stays_inside(std::string_view path) {
  if (path.empty() || path.front() == '/') return false;
  for (size_t start = 0; start <= path.size();) {
    size_t slash = path.find('/', start);
    if (slash == std::string_view::npos) slash = path.size();
    if (path.substr(start, slash - start) == "..") return false;
    start = slash + 1;
  }
  return true;
}

// The folder of the deck file `path`, with its trailing slash; empty for a
// deck in the working directory.
std::string folder_of(const char *path) {
  const char *slash = strrchr(path, '/');
  return slash ? std::string(path, slash - path + 1) : std::string();
}

// The output path written in attribute `name` of `output`, from the deck's
// folder; empty when absent or refused.
std::string output_path(ydom_node_t *output, const char *name, const std::string &folder) {
  tq_attribute_text value(output, name);
  if (!value.get()) return std::string();
  if (!stays_inside(value.get())) {
    // Appended rather than concatenated: GCC 12 falsely warns about the
    // concatenation at -O2.
    std::string where = "<output ";
    where.append(name).append(">");
    YLOG_SAY(kOpReadConf, kMsgOutputPathRefused, value.get(), where.c_str(),
             tq_location_text(output).c_str());
    return std::string();
  }
  std::string path = folder;
  return path.append(value.get());
}

}  // namespace

void tq_read_deck_pictures(tq_main *main, ydom_node_t *root, const char *path) {
  tq_deck_pictures &pictures = main->deck_pictures;
  if (ydom_node_t *output = tq_conf_first(root, "output")) {
    std::string folder = folder_of(path);
    pictures.png_dir = output_path(output, "png", folder);
    pictures.tts_dir = output_path(output, "tts", folder);
    pictures.sheet_file = output_path(output, "sheet", folder);
  }
  if (ydom_node_t *tts = tq_conf_first(root, "tts")) {
    tq_attribute_text hidden(tts, "hidden");
    pictures.tts_place = tq_location_of(tts);
    if (hidden.get() && strcmp(hidden.get(), "back") == 0)
      pictures.tts_back_hidden = true;
    else if (hidden.get())
      pictures.tts_hidden_template = hidden.get();
  }
}

void tq_check_deck_pictures(tq_main *main) {
  tq_deck_pictures &pictures = main->deck_pictures;
  const std::string &id = pictures.tts_hidden_template;
  uint32_t from = 0;
  if (id.empty() || tq_find_template(main, id.c_str(), &from)) return;
  std::vector<const char *> ids;
  std::vector<tq_optional_text> texts;
  texts.reserve(main->templates.size());
  for (ydom_node_t *element : main->templates)
    if ((texts.emplace_back(tq_node_optional_attribute(element, "id")))) ids.push_back(texts.back()->c_str());
  if (const char *closest = tq_closest_name(id.c_str(), ids))
    YLOG_SAY(kOpReadConf, kMsgUnknownTtsHiddenNear, id.c_str(), tq_location_text(pictures.tts_place).c_str(),
             closest);
  else
    YLOG_SAY(kOpReadConf, kMsgUnknownTtsHidden, id.c_str(), tq_location_text(pictures.tts_place).c_str());
  pictures.tts_hidden_template.clear();
}
