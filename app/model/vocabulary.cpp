/*
 * Describes which elements a document may contain, where, and with which attributes, as constant
 * tables linked from kRoot downwards. tq_kind_of climbs from a parsed element to the root and
 * walks the tables back down, so the meaning of a name depends on its parents. The closest-name
 * functions search the same tables for a suggestion when a name is unknown. The attribute readers
 * look in the parsed element itself, but in builds with assertions they first require the name to
 * be listed, so a new attribute must enter its table before any code reads it.
 */
#include "vocabulary.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

using names = const char *const[];
using kinds = const tq_element_kind *const[];

// Content of texts and text blocks: line breaks and evaluated values.
constexpr names kNoAttributes = {nullptr};
// The four values are the name, the attributes, the permitted children and whether the children's
// names match in any case. The attribute list may be empty but not null, as the loops read its
// first entry untested; the child list may be null.
constexpr tq_element_kind kBr = {"br", kNoAttributes, nullptr, false};
constexpr tq_element_kind kP = {"p", kNoAttributes, nullptr, false};
constexpr names kValueAttributes = {"precision", nullptr};
constexpr tq_element_kind kValue = {"value", kValueAttributes, nullptr, false};
// Every list ends in null, and that entry alone stops the loops over it.
constexpr kinds kTextContent = {&kBr, &kP, &kValue, nullptr};
// Leaves out kValue, so a `value` directly inside a `var` has no kind.
constexpr kinds kVarContent = {&kBr, &kP, nullptr};

// The elements of a card or template, one per drawer.
constexpr names kLineAttributes = {"x1",    "y1",    "x2",      "y2",        "color", "width",
                                   "dash1", "dash2", "opacity", "blendmode", nullptr};
constexpr names kBezierAttributes = {"x1",    "y1",    "x2",      "y2",        "cp-x1",
                                     "cp-y1", "cp-x2", "cp-y2",   "color",     "width",
                                     "dash1", "dash2", "opacity", "blendmode", nullptr};
// The sides of a polygon: a line or a curve to the next point.
constexpr names kSideLineAttributes = {"x", "y", nullptr};
constexpr names kSideBezierAttributes = {"x", "y", "cp-x1", "cp-y1", "cp-x2", "cp-y2", nullptr};
// Shares its name with the card element `line` but takes only the next point. The two are told
// apart by the parent: inside a polygon only kPolygonSides is searched.
constexpr tq_element_kind kSideLine = {"line", kSideLineAttributes, nullptr, false};
constexpr tq_element_kind kSideBezier = {"bezier", kSideBezierAttributes, nullptr, false};
constexpr kinds kPolygonSides = {&kSideLine, &kSideBezier, nullptr};
constexpr names kPolygonAttributes = {"x",     "y",     "fill-color", "line-color", "line-width", "rotation",
                                      "dash1", "dash2", "opacity",    "blendmode",  nullptr};
constexpr names kCircleAttributes = {"x",     "y",     "radius",  "fill-color", "line-color", "line-width",
                                     "dash1", "dash2", "opacity", "blendmode",  nullptr};
// Used by both kBox and kRoundBox, so a name added here is accepted by both.
constexpr names kBoxAttributes = {"x",          "y",          "width",      "height",   "radius",
                                  "fill-color", "line-color", "line-width", "rotation", "dash1",
                                  "dash2",      "opacity",    "blendmode",  nullptr};
constexpr names kGridAttributes = {"x",          "y",          "cell-width", "cell-height", "nbr-width",
                                   "nbr-height", "fill-color", "line-color", "line-width",  "rotation",
                                   "dash1",      "dash2",      "opacity",    "blendmode",   nullptr};
constexpr names kHexagonAttributes = {"x",        "y",     "width", "fill-color", "line-color", "line-width",
                                      "rotation", "dash1", "dash2", "opacity",    "blendmode",  nullptr};
constexpr names kImageAttributes = {"id",    "file",   "mask",     "mask-id", "x",    "y",
                                    "width", "height", "rotation", "entire",  nullptr};
constexpr names kTextAttributes = {
    "x",        "y",         "width",    "height",     "size",       "color",      "font",
    "align",    "space",     "adapt",    "border",     "char-space", "h-scale",    "underline",
    "overline", "strikeout", "rotation", "fill-color", "line-color", "line-width", "radius",
    "dash1",    "dash2",     "opacity",  "blendmode",  nullptr};
constexpr names kBlockAttributes = {"size",     "font",      "color",      "space",   "underline",
                                    "overline", "strikeout", "char-space", "h-scale", nullptr};
// The final true lets a `BR` inside a block match br.
constexpr tq_element_kind kBlock = {"block", kBlockAttributes, kTextContent, true};
constexpr kinds kBlocks = {&kBlock, nullptr};
constexpr names kTextDefineAttributes = {"id", nullptr};
constexpr names kTextAreaAttributes = {
    "id",         "x",          "y",      "width", "height", "border",  "rotation",  "fill-color",
    "line-color", "line-width", "radius", "dash1", "dash2",  "opacity", "blendmode", nullptr};
constexpr names kVarAttributes = {"name", "precision", nullptr};

constexpr tq_element_kind kLine = {"line", kLineAttributes, nullptr, false};
constexpr tq_element_kind kBezier = {"bezier", kBezierAttributes, nullptr, false};
constexpr tq_element_kind kPolygon = {"polygon", kPolygonAttributes, kPolygonSides, true};
constexpr tq_element_kind kCircle = {"circle", kCircleAttributes, nullptr, false};
constexpr tq_element_kind kBox = {"box", kBoxAttributes, nullptr, false};
constexpr tq_element_kind kRoundBox = {"round-box", kBoxAttributes, nullptr, false};
constexpr tq_element_kind kGrid = {"grid", kGridAttributes, nullptr, false};
constexpr tq_element_kind kHexagon = {"hexagon", kHexagonAttributes, nullptr, false};
constexpr tq_element_kind kImage = {"image", kImageAttributes, nullptr, false};
constexpr tq_element_kind kText = {"text", kTextAttributes, kTextContent, true};
// A text definition's blocks are selected by a path, whose names match exactly.
constexpr tq_element_kind kTextDefine = {"text-define", kTextDefineAttributes, kBlocks, false};
// Has the same content as kTextDefine but is a kind of its own, so code that compares a kind with
// one of them by address does not match the other.
constexpr tq_element_kind kTextdef = {"textdef", kTextDefineAttributes, kBlocks, false};
constexpr tq_element_kind kTextArea = {"text-area", kTextAreaAttributes, nullptr, false};
constexpr tq_element_kind kTextbox = {"textbox", kTextAreaAttributes, nullptr, false};
constexpr tq_element_kind kVar = {"var", kVarAttributes, kVarContent, true};
// The order matters for suggestions, because the first name wins a tie: "lix" is two edits from
// both line and box, and line is suggested.
constexpr kinds kCardElements = {&kVar,      &kLine,     &kBezier,  &kPolygon, &kCircle, &kBox,
                                 &kRoundBox, &kGrid,     &kHexagon, &kImage,   &kText,   &kTextDefine,
                                 &kTextdef,  &kTextArea, &kTextbox, nullptr};

// Templates, cards and the `cards` element of data rows.
constexpr names kTemplateAttributes = {"id", "template", nullptr};
constexpr names kCardAttributes = {"template", "back", nullptr};
constexpr names kDataCardsAttributes = {"template", "back", "data", "format", "separator", "copies", nullptr};
constexpr tq_element_kind kTemplate = {"template", kTemplateAttributes, kCardElements, true};
constexpr tq_element_kind kCard = {"card", kCardAttributes, kCardElements, true};
// Takes the same drawing elements as a template or card, so an addition to kCardElements reaches
// all three.
constexpr tq_element_kind kDataCards = {"cards", kDataCardsAttributes, kCardElements, true};

// A deck and its layout.
constexpr names kPaperAttributes = {"type",   "landscape",    "width",         "height",
                                    "margin", "margin-width", "margin-height", nullptr};
constexpr names kHiddenDitchAttributes = {"even", "odd", nullptr};
constexpr names kCardsizeAttributes = {"type",        "landscape",    "width", "height", "space",
                                       "space-width", "space-height", "bleed", nullptr};
constexpr names kMarksAttributes = {"style", "length", "distance", "width", "color", "backs", nullptr};
constexpr tq_element_kind kPaper = {"paper", kPaperAttributes, nullptr, false};
constexpr tq_element_kind kHiddenDitch = {"hidden-ditch", kHiddenDitchAttributes, nullptr, false};
constexpr tq_element_kind kCardsize = {"cardsize", kCardsizeAttributes, nullptr, false};
constexpr tq_element_kind kMarks = {"marks", kMarksAttributes, nullptr, false};
constexpr kinds kDeckElements = {&kPaper, &kHiddenDitch, &kCardsize, &kMarks, &kCard, &kDataCards, nullptr};
// Children match exactly here, unlike those of a card: `Card` in a deck is unknown, while `Text`
// in a card is found.
constexpr tq_element_kind kDeck = {"deck", kNoAttributes, kDeckElements, false};

// Resources and search paths.
constexpr names kPathAttributes = {"dir", nullptr};
// One kind that stands under fonts, images and includes alike, so finding it does not tell which
// of them it belongs to.
constexpr tq_element_kind kPath = {"path", kPathAttributes, nullptr, false};
constexpr names kFontAttributes = {"id", "outline", "metrics", "file", "index", nullptr};
constexpr tq_element_kind kFont = {"font", kFontAttributes, nullptr, false};
constexpr kinds kFontsElements = {&kFont, &kPath, nullptr};
constexpr names kFontsAttributes = {"default", "fallback", nullptr};
constexpr tq_element_kind kFonts = {"fonts", kFontsAttributes, kFontsElements, false};
constexpr names kImageDeclarationAttributes = {"id", "file", "mask", "mask-id", "width", "height", nullptr};
// Declares an image under `images`; kImage is the one placed on a card. This one has no position,
// rotation or `entire`, so an `x` on it is not listed.
constexpr tq_element_kind kImageDeclaration = {"image", kImageDeclarationAttributes, nullptr, false};
constexpr names kMaskAttributes = {"id", "file", nullptr};
constexpr tq_element_kind kMask = {"mask", kMaskAttributes, nullptr, false};
constexpr kinds kImagesElements = {&kImageDeclaration, &kMask, &kPath, nullptr};
constexpr tq_element_kind kImages = {"images", kNoAttributes, kImagesElements, false};
constexpr names kIncludeAttributes = {"file", nullptr};
constexpr tq_element_kind kInclude = {"include", kIncludeAttributes, nullptr, false};
constexpr kinds kIncludesElements = {&kInclude, &kPath, nullptr};
constexpr tq_element_kind kIncludes = {"includes", kNoAttributes, kIncludesElements, false};
constexpr kinds kTemplatesElements = {&kTemplate, nullptr};
constexpr tq_element_kind kTemplates = {"templates", kNoAttributes, kTemplatesElements, false};

// The document's settings.
constexpr names kInfoAttributes = {"author",  "title", "subject", "keywords", "copyright",
                                   "version", "lang",  "note",    nullptr};
constexpr names kPdfAttributes = {"version", "master-password", "user-password", nullptr};
constexpr names kUnitAttributes = {"base", nullptr};
constexpr names kBackAttributes = {"side", "offset-x", "offset-y", "reverse", nullptr};
constexpr tq_element_kind kInfo = {"info", kInfoAttributes, nullptr, false};
constexpr tq_element_kind kPdf = {"pdf", kPdfAttributes, nullptr, false};
constexpr tq_element_kind kUnit = {"unit", kUnitAttributes, nullptr, false};
constexpr tq_element_kind kBack = {"back", kBackAttributes, nullptr, false};

constexpr kinds kRootElements = {&kInfo,  &kPdf,    &kUnit,     &kBack, &kTemplates,
                                 &kFonts, &kImages, &kIncludes, &kDeck, nullptr};
// The start of every walk down the tables. tq_kind_of compares this name exactly, letter case
// included.
constexpr tq_element_kind kRoot = {"brunhaven:tavro-quenel", kNoAttributes, kRootElements, false};

// Kinds more than this many levels below the root do not exist: an element
// deeper down stands at no known place.
constexpr int kDeepestKind = 8;

bool same_name(const char *a, const char *b, bool any_case) {
  return any_case ? strcasecmp(a, b) == 0 : strcmp(a, b) == 0;
}

// Levenshtein distance between `a` and `b`, with letters folded to lower
// case when `any_case`.
size_t edit_distance(std::string_view a, std::string_view b, bool any_case) {
  // The casts matter because tolower is undefined for negative values, which bytes beyond ASCII
  // become where char is signed.
  auto same = [any_case](char x, char y) {
    return any_case
               ? std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y))
               : x == y;
  };
  // A single row stands in for the full table of distances. After round i, row[j] is the distance
  // between the first i bytes of `a` and the first j of `b`.
  std::vector<size_t> row(b.size() + 1);
  // From an empty `a`, reaching j bytes takes j insertions.
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    // Keeps the value up and to the left, which the next assignment overwrites.
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      size_t above = row[j];
      // Takes the cheapest of dropping a byte of `a`, adding one of `b`, or going on diagonally,
      // which is free when the two bytes match. "colr" against "color" comes to 1, while the
      // swapped letters of "widht" against "width" cost 2.
      row[j] = std::min({above + 1, row[j - 1] + 1, diagonal + (same(a[i - 1], b[j - 1]) ? 0 : 1)});
      // The old row[j] becomes the diagonal of the next column, so it had to be saved before the
      // line above replaced it.
      diagonal = above;
    }
  }
  return row[b.size()];
}

// The name of `candidates` closest to `name`, the first one on a tie, when
// it is at most two edits away.
template <typename NameOf, typename Item>
const char *closest(const Item *const *candidates, const char *name, bool any_case, NameOf name_of) {
  constexpr size_t kFarthestSuggestion = 2;
  const char *best = nullptr;
  // Starting one past the limit lets a single strict comparison do both jobs: distances 0 to 2 are
  // accepted, and a later candidate at the same distance does not replace the first.
  size_t best_distance = kFarthestSuggestion + 1;
  // The first test covers kinds without a child list, the second the end of the list.
  for (const Item *const *c = candidates; c && *c; ++c) {
    size_t distance = edit_distance(name, name_of(*c), any_case);
    if (distance < best_distance) {
      best = name_of(*c);
      best_distance = distance;
    }
  }
  return best;
}

// The first attribute of `element` named `name`, or null. Drawers ask for
// many names, most of them missing, so the first letters are compared before
// the call that compares whole names.
const ydom_node_t *find_attribute(const ydom_node_t *element, const char *name) {
  // The first letter is read below, so a null name has to leave here.
  if (!name) return nullptr;
  for (const ydom_node_t *attribute = ydom_node_first_attribute(element); attribute;
       attribute = attribute->next)
    if (attribute->name && attribute->name[0] == name[0] && strcmp(attribute->name, name) == 0)
      return attribute;
  return nullptr;
}

#ifndef NDEBUG
// Code that reads an attribute its element's kind does not list would read
// a name that every deck is warned about: a fault of the program, caught in
// builds with assertions. Elements at no known place (test fragments,
// unknown elements) are not checked.
void check_listed(const ydom_node_t *element, const char *name) {
  // A null kind means the element stands at no known place, so there is no list to check against.
  const tq_element_kind *kind = tq_kind_of(element);
  if (!kind || tq_kind_has_attribute(kind, name)) return;
  fprintf(stderr,
          "tq_node_attribute: attribute '%s' of '%s' is read but not listed in app/model/vocabulary.cpp\n",
          name, kind->name);
  // Stops the program at the faulty read, once the message has named the attribute and the
  // element.
  abort();
}
#endif

}  // namespace

// The table is constant and lives as long as the program, so callers may keep the pointer and
// compare kinds by address.
const tq_element_kind *tq_root_kind(void) {
  return &kRoot;
}

// The parent's flag decides how letter case counts, not the child's. A null parent gives null, so
// everything below an unknown element is unknown too and callers can chain the calls without
// testing each step.
const tq_element_kind *tq_child_kind(const tq_element_kind *parent, const char *name) {
  if (!parent || !name) return nullptr;
  for (const tq_element_kind *const *child = parent->children; child && *child; ++child)
    if (same_name((*child)->name, name, parent->children_any_case)) return *child;
  return nullptr;
}

// Attribute names match exactly, even in elements whose children match in any case: `Width` is not
// `width`. Comparing first letters spares most calls to strcmp.
bool tq_kind_has_attribute(const tq_element_kind *kind, const char *name) {
  if (!kind || !name) return false;
  for (const char *const *attribute = kind->attributes; *attribute; ++attribute)
    if ((*attribute)[0] == name[0] && strcmp(*attribute, name) == 0) return true;
  return false;
}

// Follows the same case rule as tq_child_kind, so "TEXTT" in a card is one edit from text. The
// result is the table's own string, or null when nothing is near enough.
const char *tq_closest_child_name(const tq_element_kind *parent, const char *name) {
  if (!parent || !name) return nullptr;
  return closest(parent->children, name, parent->children_any_case,
                 [](const tq_element_kind *kind) { return kind->name; });
}

const char *tq_closest_attribute(const tq_element_kind *kind, const char *name) {
  if (!kind || !name) return nullptr;
  // Case counts here because attributes are matched exactly: "WIDTH" is five edits from "width"
  // and gets no suggestion.
  return closest(kind->attributes, name, false, [](const char *attribute) { return attribute; });
}

const tq_element_kind *tq_kind_of(const ydom_node_t *element) {
  // The elements from `element` up to the root element, bottom first.
  const ydom_node_t *chain[kDeepestKind + 1];
  int depth = 0;
  // The climb ends at the first parent that is not an element. A null element leaves the depth at
  // 0 and is turned away below.
  for (const ydom_node_t *node = element; node && node->type == YDOM_ELEMENT; node = node->parent) {
    // The chain has room for nine elements, the root and eight levels. Testing before the write
    // makes a tenth return null instead of running past the array.
    if (depth > kDeepestKind) return nullptr;
    chain[depth++] = node;
  }
  // The topmost element must be the document's root; a fragment parsed on its own has no place in
  // the tables.
  if (depth == 0 || !chain[depth - 1]->name || strcmp(chain[depth - 1]->name, kRoot.name) != 0)
    return nullptr;
  const tq_element_kind *kind = &kRoot;
  // The root is already matched, so the walk starts one below it. For a text in a card in a deck
  // the depth is 4, and i runs over 2 (deck), 1 (card) and 0 (text). The first unknown name ends
  // it with null; the root element itself skips the loop and gives kRoot.
  for (int i = depth - 2; i >= 0 && kind; --i) kind = tq_child_kind(kind, chain[i]->name);
  return kind;
}

// The caller has to release the text, as tq_attribute_text does for the result of the same call
// through decoded_. That class avoids the copy when the value holds nothing to decode.
char *tq_node_attribute(const ydom_node_t *element, const char *name) {
#ifndef NDEBUG
  // Runs before the search, so a read of an unlisted name is caught even when the document at hand
  // does not use that attribute.
  check_listed(element, name);
#endif
  return ydom_node_value(find_attribute(element, name));
}

// Offers the value for reading without a copy where possible. Depending on the value, text_ points
// either into the parsed document or into decoded_.
tq_attribute_text::tq_attribute_text(const ydom_node_t *element, const char *name) {
#ifndef NDEBUG
  check_listed(element, name);
#endif
  const ydom_node_t *attribute = find_attribute(element, name);
  // With no attribute, or one without a value, both members keep their initial state.
  if (!attribute || !attribute->value) return;
  // Without an ampersand there is no entity to decode, so the raw value is already the final text.
  // It is borrowed, so the element must outlive this object. A value such as "a &amp; b" takes the
  // longer way below.
  if (!strchr(attribute->value, '&')) {
    text_ = attribute->value;
    return;
  }
  decoded_.reset(ydom_node_value(attribute));
  // Points into the copy that decoded_ owns, so it is good only as long as this object is.
  text_ = decoded_.get();
}

// Asks for presence only: an attribute with an empty value counts as there. The name must be
// listed for the element's kind, just as for a read.
bool tq_node_has_attribute(const ydom_node_t *element, const char *name) {
#ifndef NDEBUG
  check_listed(element, name);
#endif
  return find_attribute(element, name) != nullptr;
}
