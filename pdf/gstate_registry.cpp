// Validation and one-copy storage of extended graphics states.
#include "gstate_registry.h"

#include <array>
#include <string_view>
#include <utility>
#include <vector>

#include "kit_error.h"
#include "number_format.h"
#include "option_list.h"
#include "pdf_document.h"

namespace {

// Turns an option list into a numbered graphics state and stores equal ones once. read_settings
// validates the values and builds both the entries to write and a key text. pdf_gstate_create
// looks that key up in doc.gstates and makes a dictionary, resource name and handle only when it
// is new.
constexpr std::array<std::string_view, 16> kBlendModes = {
    "Normal",    "Multiply",  "Screen",     "Overlay",   "Darken", "Lighten",    "ColorDodge", "ColorBurn",
    "HardLight", "SoftLight", "Difference", "Exclusion", "Hue",    "Saturation", "Color",      "Luminosity"};

// The blend mode's PDF name for a name given in any case.
std::string_view blend_mode_name(const std::string &given) {
  // PDF names are case-sensitive, so the table's spelling is returned and not the caller's:
  // "multiply" gives "Multiply". The view stays valid because it points at a constant.
  for (std::string_view mode : kBlendModes)
    if (pdf_iequals(mode, given)) return mode;
  pdf_fail(PDF_ERR_OPTION, "Unknown blend mode '%s'.", given.c_str());
}

double opacity_value(const std::string &text, std::string_view key) {
  double value = pdf_option_number(text, key);
  if (value < 0 || value > 1) {
    // The view need not end in a null character, which %s relies on, so it is copied into a
    // string.
    std::string name(key);
    pdf_fail(PDF_ERR_OPTION, "Option '%s' must be from 0 to 1, not '%s'.", name.c_str(), text.c_str());
  }
  return value;
}

// The settings of an option list, and the canonical text that is equal for
// equal states; the dictionary is made only for a state not seen before.
struct gstate_settings {
  std::string key;
  std::vector<std::pair<const char *, std::string>> opacities;  // entry, written number
  std::string blend_mode;                                       // empty: not set
};

void add_opacity(gstate_settings &settings, const pdf_option_list &options, const char *option,
                 const char *entry) {
  const std::string *value = pdf_find_option(options, option);
  // An option not given leaves no trace in the key, so "not set" and an explicit 1 are different
  // states; the first leaves the current opacity unchanged when applied.
  if (value == nullptr) return;
  // The key is built from the number as it will be written, so 0.5 and 0.50 count as the same
  // state.
  std::string number = pdf_number_text(opacity_value(*value, option));
  settings.key += std::string(entry) + "=" + number + ";";
  settings.opacities.emplace_back(entry, std::move(number));
}

gstate_settings read_settings(const char *optlist) {
  pdf_option_list options = pdf_parse_options(optlist, {"opacityfill", "opacitystroke", "blendmode"});
  gstate_settings settings;
  // The fixed order of these steps makes the key independent of the order in the option list. In
  // PDF "ca" is the fill opacity and "CA" the stroke opacity.
  add_opacity(settings, options, "opacityfill", "ca");
  add_opacity(settings, options, "opacitystroke", "CA");
  if (const std::string *mode = pdf_find_option(options, "blendmode")) {
    settings.blend_mode = blend_mode_name(*mode);
    settings.key += "BM=" + settings.blend_mode + ";";
  }
  return settings;
}

QPDFObjectHandle gstate_dictionary(const gstate_settings &settings) {
  QPDFObjectHandle dictionary = QPDFObjectHandle::newDictionary();
  dictionary.replaceKey("/Type", QPDFObjectHandle::newName("/ExtGState"));
  for (const auto &[entry, number] : settings.opacities)
    dictionary.replaceKey(std::string("/") + entry, QPDFObjectHandle::newReal(number));
  if (!settings.blend_mode.empty())
    dictionary.replaceKey("/BM", QPDFObjectHandle::newName("/" + settings.blend_mode));
  return dictionary;
}

}  // namespace

int pdf_gstate_create(pdf_document &doc, const char *optlist) {
  gstate_settings settings = read_settings(optlist);
  pdf_gstate_registry &registry = doc.gstates;
  // An option list that sets nothing has the empty key, which is stored and shared like any other.
  auto found = registry.by_key.find(settings.key);
  if (found != registry.by_key.end()) return found->second;
  // Taken before the name is added, so the third state gets handle 2 and name "GS2". Both registry
  // members must grow together, as the handle indexes names.
  int handle = static_cast<int>(registry.names.size());
  std::string name = "GS" + std::to_string(handle);
  pdf_add_resource(doc, "/ExtGState", name, doc.qpdf.makeIndirectObject(gstate_dictionary(settings)));
  registry.names.push_back(name);
  registry.by_key.emplace(settings.key, handle);
  return handle;
}

const std::string &pdf_gstate_name(const pdf_document &doc, int handle) {
  if (handle < 0 || handle >= static_cast<int>(doc.gstates.names.size()))
    pdf_fail(PDF_ERR_HANDLE, "Graphics state handle %d is not valid.", handle);
  return doc.gstates.names[handle];
}
