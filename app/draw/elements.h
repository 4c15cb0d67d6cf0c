// The element registry: one row per element kind of a deck description,
// from the root element down to the content of a text block. A row gives
// the kind's name and aliases, the places where it may stand, the place its
// children stand in, its attributes with their kinds, and for the elements
// of a card its drawer and the operation its messages name. The typo check,
// the card walk, the drawers and the README's element table all come from
// these rows; in a build with assertions, reading an attribute that the
// element's row does not list stops the program.
#pragma once

#include <span>
#include <vector>

#include "model/model.h"

// The names of the attributes the drawers and the card walk read. A drawer
// reads an attribute through these constants, the ones its row lists.
namespace tq_attr {
inline constexpr char x[] = "x";
inline constexpr char y[] = "y";
inline constexpr char x1[] = "x1";
inline constexpr char y1[] = "y1";
inline constexpr char x2[] = "x2";
inline constexpr char y2[] = "y2";
inline constexpr char cp_x1[] = "cp-x1";
inline constexpr char cp_y1[] = "cp-y1";
inline constexpr char cp_x2[] = "cp-x2";
inline constexpr char cp_y2[] = "cp-y2";
inline constexpr char rx[] = "rx";
inline constexpr char ry[] = "ry";
inline constexpr char width[] = "width";
inline constexpr char height[] = "height";
inline constexpr char radius[] = "radius";
inline constexpr char cell_width[] = "cell-width";
inline constexpr char cell_height[] = "cell-height";
inline constexpr char nbr_width[] = "nbr-width";
inline constexpr char nbr_height[] = "nbr-height";
inline constexpr char color[] = "color";
inline constexpr char fill_color[] = "fill-color";
inline constexpr char line_color[] = "line-color";
inline constexpr char line_width[] = "line-width";
inline constexpr char dash1[] = "dash1";
inline constexpr char dash2[] = "dash2";
inline constexpr char opacity[] = "opacity";
inline constexpr char blendmode[] = "blendmode";
inline constexpr char rotation[] = "rotation";
inline constexpr char id[] = "id";
inline constexpr char file[] = "file";
inline constexpr char mask[] = "mask";
inline constexpr char mask_id[] = "mask-id";
inline constexpr char entire[] = "entire";
inline constexpr char fit[] = "fit";
inline constexpr char focus_x[] = "focus-x";
inline constexpr char focus_y[] = "focus-y";
inline constexpr char page[] = "page";
inline constexpr char size[] = "size";
inline constexpr char font[] = "font";
inline constexpr char align[] = "align";
inline constexpr char space[] = "space";
inline constexpr char adapt[] = "adapt";
inline constexpr char border[] = "border";
inline constexpr char char_space[] = "char-space";
inline constexpr char h_scale[] = "h-scale";
inline constexpr char underline[] = "underline";
inline constexpr char overline[] = "overline";
inline constexpr char strikeout[] = "strikeout";
inline constexpr char name[] = "name";
inline constexpr char precision[] = "precision";
inline constexpr char templates[] = "template";  // the list of templates of a card or template
inline constexpr char back[] = "back";
inline constexpr char markup[] = "markup";
inline constexpr char alt[] = "alt";
inline constexpr char key[] = "key";
inline constexpr char image[] = "image";
inline constexpr char baseline[] = "baseline";
inline constexpr char bold[] = "bold";
inline constexpr char italic[] = "italic";
inline constexpr char bold_italic[] = "bold-italic";
inline constexpr char min_size[] = "min-size";
inline constexpr char max_scale[] = "max-scale";
inline constexpr char valign[] = "valign";
inline constexpr char lang[] = "lang";
inline constexpr char when[] = "when";  // a condition: the element is drawn only when it holds
}  // namespace tq_attr

// Every drawer takes the run, the deck being drawn, the card or template node
// that holds the element, the element itself and the card's lower-left corner
// in points. True when the element was drawn (or recorded); the walk does
// not look at it.
typedef bool tq_drawer_signature(tq_main *main, tq_deck *deck, ydom_node_t *card, ydom_node_t *element,
                                 tq_measure x, tq_measure y);
typedef tq_drawer_signature *tq_drawer_fn;

// What an attribute's text is read as.
enum tq_value_kind : int {
  TQ_VALUE_LENGTH,  // an expression giving a length
  TQ_VALUE_COLOR,   // an expression giving a colour
  TQ_VALUE_NUMBER,  // an expression giving a number
  TQ_VALUE_FLAG,    // "yes" or "true" to set it
  TQ_VALUE_TEXT,    // a text taken as it is (names, files, expressions)
  TQ_VALUE_ID,      // the id of a declared thing (image, font, text, template)
  TQ_VALUE_CHOICE,  // one of the row's choices
};

struct tq_attribute_row {
  const char *name;
  tq_value_kind kind;
  bool required;                         // without it the element is not drawn
  const char *note;                      // the README text after the name, or null
  std::span<const char *const> choices;  // the values of a choice
  bool shared;  // taken by every drawing element and described once, above the README's table
};

// Where an element may stand: the places its parents hold.
enum tq_place : unsigned {
  TQ_PLACE_NONE = 0,
  TQ_PLACE_DOCUMENT = 1u << 0,       // the root element of a file
  TQ_PLACE_ROOT = 1u << 1,           // the settings and sections of the root element
  TQ_PLACE_TEMPLATES = 1u << 2,      // the templates section
  TQ_PLACE_FONTS = 1u << 3,          // the fonts section
  TQ_PLACE_IMAGES = 1u << 4,         // the images section
  TQ_PLACE_INCLUDES = 1u << 5,       // the includes section
  TQ_PLACE_DECK = 1u << 6,           // a deck's layout and cards
  TQ_PLACE_BODY = 1u << 7,           // the elements of a card, template or cards body
  TQ_PLACE_POLYGON = 1u << 8,        // the sides of a polygon
  TQ_PLACE_TEXT_DEFINE = 1u << 9,    // the blocks of a text definition
  TQ_PLACE_TEXT_CONTENT = 1u << 10,  // the content of a text or a block
  TQ_PLACE_VAR_CONTENT = 1u << 11,   // the content of a var
  TQ_PLACE_ICONS = 1u << 12,         // the icons section
};

// The kinds, in the registry's order (its index).
enum tq_kind_id : int {
  TQ_KIND_ROOT,
  TQ_KIND_INFO,
  TQ_KIND_PDF,
  TQ_KIND_UNIT,
  TQ_KIND_BACK,
  TQ_KIND_TEMPLATES,
  TQ_KIND_TEMPLATE,
  TQ_KIND_FONTS,
  TQ_KIND_FONT,
  TQ_KIND_IMAGES,
  TQ_KIND_IMAGE_DECLARATION,
  TQ_KIND_MASK,
  TQ_KIND_INCLUDES,
  TQ_KIND_INCLUDE,
  TQ_KIND_PATH,
  TQ_KIND_DECK,
  TQ_KIND_PAPER,
  TQ_KIND_HIDDEN_DITCH,
  TQ_KIND_CARDSIZE,
  TQ_KIND_MARKS,
  TQ_KIND_CARD,
  TQ_KIND_DATA_CARDS,
  TQ_KIND_VAR,
  TQ_KIND_LINE,
  TQ_KIND_BEZIER,
  TQ_KIND_POLYGON,
  TQ_KIND_CIRCLE,
  TQ_KIND_BOX,
  TQ_KIND_GRID,
  TQ_KIND_HEXAGON,
  TQ_KIND_IMAGE,
  TQ_KIND_TEXT,
  TQ_KIND_TEXT_DEFINE,
  TQ_KIND_TEXT_AREA,
  TQ_KIND_ELLIPSE,
  TQ_KIND_SIDE_LINE,
  TQ_KIND_SIDE_BEZIER,
  TQ_KIND_BLOCK,
  TQ_KIND_BR,
  TQ_KIND_P,
  TQ_KIND_VALUE,
  TQ_KIND_BOLD,
  TQ_KIND_ITALIC,
  TQ_KIND_UNDERLINE,
  TQ_KIND_STRIKEOUT,
  TQ_KIND_SPAN,
  TQ_KIND_ICON,
  TQ_KIND_ICONS,
  TQ_KIND_ICON_ENTRY,
  TQ_KIND_OUTPUT,
  TQ_KIND_TTS,
  TQ_KIND_COUNT
};

// The most lengths a kind marks required: its geometry (tq_eval_geometry).
inline constexpr int kTqMostGeometry = 8;

struct tq_element_kind {
  tq_kind_id id;
  const char *name;
  std::span<const char *const> aliases;  // other names of the same kind
  unsigned places;                       // the tq_place bits where it may stand
  tq_place holds;                        // where its children stand, or TQ_PLACE_NONE
  std::span<const tq_attribute_row> attributes;
  bool needs_a_color;     // drawn only with `fill-color` or `line-color`
  tq_drawer_fn drawer;    // for the elements of a card, else null
  const char *module;     // the module its drawer's messages name
  const char *operation;  // the operation its drawer's messages name
  const char *readme;     // the README table's text after the attributes
};

// Every row, in the registry's order.
std::span<const tq_element_kind> tq_element_kinds(void);
// The row of `id`.
const tq_element_kind &tq_kind(tq_kind_id id);
// The root element, `brunhaven:tavro-quenel`.
const tq_element_kind *tq_root_kind(void);

// The kind of the child named `name` of a `parent` element, or null. Names
// match without regard to case in the bodies and contents of elements,
// exactly elsewhere.
const tq_element_kind *tq_child_kind(const tq_element_kind *parent, const char *name);
// The same for a child node: null for text and unknown elements.
const tq_element_kind *tq_child_kind(const tq_element_kind &parent, const ydom_node_t *child);

// The drawer of the card element named `name`, or null when it has none.
tq_drawer_fn tq_card_drawer(const char *name);

// True when elements of `kind` take the attribute `name` (compared exactly).
bool tq_kind_has_attribute(const tq_element_kind *kind, const char *name);

// The known name closest to `name` by edit distance when it is at most two
// edits away, else null: among the children of `parent`, or among the
// attributes of `kind`.
const char *tq_closest_child_name(const tq_element_kind *parent, const char *name);
const char *tq_closest_attribute(const tq_element_kind *kind, const char *name);

// The kind of `element` found down from the root element of its document;
// null when the element stands where the registry knows no element (an
// unknown element and everything under it, or a tree of another root).
const tq_element_kind *tq_kind_of(const ydom_node_t *element);
