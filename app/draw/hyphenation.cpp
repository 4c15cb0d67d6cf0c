// Hyphenation points from libhyphen's dictionaries, marked in a text as
// soft hyphens. Dictionaries are loaded once per language for the run.
#include "hyphenation.h"

#include <hyphen.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

namespace {

constexpr char kSoftHyphen[] = "\xC2\xAD";
constexpr char kSoftHyphenEntity[] = "&shy;";
constexpr char kDictionaryDir[] = "/usr/share/hyphen/";
constexpr int kLeastPart = 2;
// Longer tags than this name no dictionary (the longest is en_Latn_US).
constexpr size_t kLongestTag = 16;

struct dictionary_release {
  void operator()(HyphenDict *dict) const { hnj_hyphen_free(dict); }
};
using dictionary = std::unique_ptr<HyphenDict, dictionary_release>;

// A language tag is used in a file name: only letters, "-" and "_".
bool is_language_tag(const char *lang) {
  size_t length = strlen(lang);
  if (length == 0 || length > kLongestTag) return false;
  for (const char *c = lang; *c; ++c)
    if (!((*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || *c == '-' || *c == '_')) return false;
  return true;
}

HyphenDict *load(const std::string &name) {
  return hnj_hyphen_load((kDictionaryDir + std::string("hyph_") + name + ".dic").c_str());
}

// The dictionary of `lang`: "en-US" is looked up as en_US, then as en.
HyphenDict *dictionary_of(const char *lang) {
  static std::map<std::string, dictionary> loaded;  // null: none installed
  std::string name = lang;
  for (char &c : name)
    if (c == '-') c = '_';
  auto found = loaded.find(name);
  if (found != loaded.end()) return found->second.get();
  HyphenDict *dict = load(name);
  if (!dict && name.find('_') != std::string::npos) dict = load(name.substr(0, name.find('_')));
  loaded.emplace(name, dictionary(dict));
  return dict;
}

size_t sequence_length(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

bool is_word_byte(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c >= 0x80;
}

// One word, one entry per character: its UTF-8 bytes and its code point.
struct word_chars {
  std::vector<std::string> bytes;
  std::vector<char32_t> points;
};

word_chars split_word(const std::string &word) {
  word_chars chars;
  for (size_t i = 0; i < word.size();) {
    size_t length = std::min(sequence_length(static_cast<unsigned char>(word[i])), word.size() - i);
    chars.bytes.push_back(word.substr(i, length));
    char32_t point = static_cast<unsigned char>(word[i]);
    if (length == 2) point = ((point & 0x1F) << 6) | (static_cast<unsigned char>(word[i + 1]) & 0x3F);
    if (length > 2) point = 0x10000;  // beyond Latin-1: only its bytes matter
    chars.points.push_back(point);
    i += length;
  }
  return chars;
}

char32_t lower(char32_t c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 0x20;
  return c;
}

// The word as the dictionary reads it, lower case: UTF-8, or Latin-1 for
// the older dictionaries; empty when a character has no Latin-1 form there.
std::string dictionary_form(const word_chars &chars, bool utf8) {
  std::string form;
  for (size_t i = 0; i < chars.points.size(); ++i) {
    char32_t c = lower(chars.points[i]);
    if (!utf8 && c > 0xFF) return std::string();
    if (!utf8 || c < 0x80) {
      form += static_cast<char>(c);
    } else if (c <= 0xFF) {
      form += static_cast<char>(0xC0 | (c >> 6));
      form += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      form += chars.bytes[i];
    }
  }
  return form;
}

// `word` with soft hyphens at its hyphenation points.
std::string hyphenated(HyphenDict *dict, const std::string &word) {
  word_chars chars = split_word(word);
  std::string form = dictionary_form(chars, dict->utf8 != 0);
  if (form.empty() || chars.points.size() < 4) return word;
  std::vector<char> hyphens(form.size() + 5, '0');
  char **rep = nullptr;
  int *pos = nullptr, *cut = nullptr;
  // At least two characters stay on either side of a break.
  int failed =
      hnj_hyphen_hyphenate3(dict, form.c_str(), static_cast<int>(form.size()), hyphens.data(), nullptr, &rep,
                            &pos, &cut, kLeastPart, kLeastPart, kLeastPart, kLeastPart);
  if (rep) {
    for (size_t i = 0; i < form.size(); ++i) free(rep[i]);
    free(rep);
  }
  free(pos);
  free(cut);
  if (failed) return word;
  // One mark per character: after character i when it is odd.
  std::string marked;
  for (size_t i = 0; i < chars.bytes.size(); ++i) {
    marked += chars.bytes[i];
    if (i + 1 < chars.bytes.size() && (hyphens[i] & 1)) marked += kSoftHyphen;
  }
  return marked;
}

}  // namespace

void tq_mark_soft_hyphens(std::string *text) {
  for (size_t at = text->find(kSoftHyphenEntity); at != std::string::npos;
       at = text->find(kSoftHyphenEntity, at))
    text->replace(at, strlen(kSoftHyphenEntity), kSoftHyphen);
}

bool tq_hyphenate(std::string *text, const char *lang) {
  if (!lang || !is_language_tag(lang)) return false;
  HyphenDict *dict = dictionary_of(lang);
  if (!dict) return false;
  std::string result;
  result.reserve(text->size() + text->size() / 4);
  auto in_word = [text](size_t at) {
    return at < text->size() && is_word_byte(static_cast<unsigned char>((*text)[at])) &&
           text->compare(at, 2, kSoftHyphen) != 0;
  };
  for (size_t i = 0; i < text->size();) {
    size_t end = i;
    while (in_word(end)) ++end;
    if (end == i) {
      // A soft hyphen the deck wrote is kept whole, as a break of its own.
      size_t length = text->compare(i, 2, kSoftHyphen) == 0 ? 2 : 1;
      result.append(*text, i, length);
      i += length;
      continue;
    }
    result += hyphenated(dict, text->substr(i, end - i));
    i = end;
  }
  *text = std::move(result);
  return true;
}

bool tq_hyphenate_pieces(const std::vector<std::string *> &pieces, const char *lang) {
  // A byte that is no word byte and that text never holds stands for an icon.
  constexpr char kIconMark = '\x01';
  std::string joined;
  for (const std::string *piece : pieces) joined += piece ? *piece : std::string(1, kIconMark);
  if (!tq_hyphenate(&joined, lang)) return false;
  // The hyphenated text is the joined one with soft hyphens added (never at
  // a word's end): each piece takes its bytes back, with the soft hyphens
  // added before and among them.
  size_t at = 0;
  const size_t mark_length = strlen(kSoftHyphen);
  for (std::string *piece : pieces) {
    if (!piece) {
      ++at;
      continue;
    }
    std::string marked;
    for (size_t i = 0; i < piece->size();) {
      if (joined.compare(at, mark_length, kSoftHyphen) == 0 &&
          piece->compare(i, mark_length, kSoftHyphen) != 0) {
        marked += kSoftHyphen;
        at += mark_length;
        continue;
      }
      marked += (*piece)[i++];
      ++at;
    }
    *piece = std::move(marked);
  }
  return true;
}
