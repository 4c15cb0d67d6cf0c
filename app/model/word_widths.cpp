// The record of measured word widths: one table of words per font setting,
// for one document at a time, emptied when it grows past a bound so that a
// deck of many distinct words cannot make it grow without end.
#include "word_widths.h"

#include <cstddef>
#include <functional>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// Past these, everything recorded is dropped and recording starts again.
constexpr std::size_t kMaxWords = 1 << 16;
constexpr std::size_t kMaxSettings = 64;

// Looks words up by view, without making a string of them.
struct word_hash {
  using is_transparent = void;
  std::size_t operator()(std::string_view word) const { return std::hash<std::string_view>{}(word); }
};

bool same_setting(const tq_word_font &a, const tq_word_font &b) {
  return a.font == b.font && a.size == b.size && a.char_space == b.char_space && a.h_scale == b.h_scale;
}

}  // namespace

struct tq_word_widths {
  struct setting {
    tq_word_font font;
    std::unordered_map<std::string, double, word_hash, std::equal_to<>> widths;
  };
  const PDF *pdf = nullptr;
  std::vector<setting> settings;
  std::size_t words = 0;    // over all settings
  std::size_t current = 0;  // the setting found last: words come in runs of one setting

  setting *find(const tq_word_font &font) {
    if (current < settings.size() && same_setting(settings[current].font, font)) return &settings[current];
    for (current = 0; current < settings.size(); ++current)
      if (same_setting(settings[current].font, font)) return &settings[current];
    return nullptr;
  }

  void clear(const PDF *document) {
    pdf = document;
    settings.clear();
    words = 0;
    current = 0;
  }
};

bool tq_word_width_find(tq_word_widths **widths, const PDF *pdf, const tq_word_font &font,
                        std::string_view word, double *width) {
  if (!*widths || (*widths)->pdf != pdf) return false;
  tq_word_widths::setting *setting = (*widths)->find(font);
  if (!setting) return false;
  auto found = setting->widths.find(word);
  if (found == setting->widths.end()) return false;
  *width = found->second;
  return true;
}

void tq_word_width_keep(tq_word_widths **widths, const PDF *pdf, const tq_word_font &font,
                        std::string_view word, double width) {
  if (!*widths) *widths = new (std::nothrow) tq_word_widths;
  tq_word_widths *record = *widths;
  if (!record) return;
  if (record->pdf != pdf || record->words >= kMaxWords) record->clear(pdf);
  try {
    tq_word_widths::setting *setting = record->find(font);
    if (!setting) {
      if (record->settings.size() >= kMaxSettings) record->clear(pdf);
      record->settings.push_back({font, {}});
      record->current = record->settings.size() - 1;
      setting = &record->settings.back();
    }
    if (setting->widths.emplace(word, width).second) ++record->words;
  } catch (const std::bad_alloc &) {
    // Not recorded: the word is measured again at its next use.
  }
}

void tq_word_widths_free(tq_word_widths **widths) {
  delete *widths;
  *widths = nullptr;
}
