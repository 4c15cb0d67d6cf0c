// The record of measured word widths: one table of words per font setting,
// for one document at a time, emptied when it grows past a bound so that a
// deck of many distinct words cannot make it grow without end.
#include "word_widths.h"

#include <cstddef>
#include <functional>
#include <limits>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// Past these, everything recorded is dropped and recording starts again;
// 16384 words take about 1.5 MB.
constexpr std::size_t kMaxWords = 1 << 14;
constexpr std::size_t kMaxSettings = 64;

constexpr tq_word_measures kUnknown = {std::numeric_limits<double>::quiet_NaN(),
                                       std::numeric_limits<double>::quiet_NaN()};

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
    std::unordered_map<std::string, tq_word_measures, word_hash, std::equal_to<>> widths;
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

void tq_word_widths_release::operator()(tq_word_widths *widths) const {
  delete widths;
}

tq_word_measures *tq_word_measures_of(tq_word_widths_ptr *widths, const PDF *pdf, const tq_word_font &font,
                                      std::string_view word) {
  if (!*widths) widths->reset(new (std::nothrow) tq_word_widths);
  tq_word_widths *record = widths->get();
  if (!record) return nullptr;
  if (record->pdf != pdf) record->clear(pdf);
  try {
    tq_word_widths::setting *setting = record->find(font);
    if (setting) {
      auto found = setting->widths.find(word);
      if (found != setting->widths.end()) return &found->second;
    }
    if (record->words >= kMaxWords || (!setting && record->settings.size() >= kMaxSettings)) {
      record->clear(pdf);
      setting = nullptr;
    }
    if (!setting) {
      record->settings.push_back({font, {}});
      record->current = record->settings.size() - 1;
      setting = &record->settings.back();
    }
    tq_word_measures *made = &setting->widths.emplace(word, kUnknown).first->second;
    ++record->words;
    return made;
  } catch (const std::bad_alloc &) {
    return nullptr;
  }
}
