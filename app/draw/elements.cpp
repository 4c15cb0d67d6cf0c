// The element registry's rows and its queries: kinds by name and place,
// the closest known names for the typo check, and the debug-build check of
// the attributes the program reads.
#include "elements.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "data/data.h"
#include "draw_messages.h"
#include "drawers.h"
#include "fitting.h"
#include "setting_checks.h"

namespace {

using names = const char *const[];

// Builds the row of an attribute that may be absent. The last field stays false here; the shared
// rows below, dash1 to when, set it to true and so are written out in full. Like its two siblings
// it is constexpr, which lets the tables be checked by static_assert and used before main runs.
constexpr tq_attribute_row optional(const char *name, tq_value_kind kind, const char *note = nullptr) {
  return {name, kind, false, note, {}, false};
}
// Differs from optional() only in the third field. That flag is what tq_has_required demands, and
// the order of the required lengths in a table is the order in which the row-driven
// tq_eval_geometry fills its slots. Swapping two such rows therefore swaps the numbers a drawer
// receives, without any compile error.
constexpr tq_attribute_row required(const char *name, tq_value_kind kind, const char *note = nullptr) {
  return {name, kind, true, note, {}, false};
}
// An optional attribute limited to a fixed set of words. The row keeps a span, not a copy, so the
// list of values must live as long as the registry, which means static storage.
constexpr tq_attribute_row choice(const char *name, std::span<const char *const> values) {
  return {name, TQ_VALUE_CHOICE, false, nullptr, values, false};
}

// The attributes every drawing element takes, but images: described once,
// above the README's table.
constexpr tq_attribute_row kDash1 = {tq_attr::dash1, TQ_VALUE_LENGTH, false, nullptr, {}, true};
// The dash is applied only when dash1 and dash2 are both present. A row describes one attribute
// alone and cannot state this pairing, so the drawing code has to keep it.
constexpr tq_attribute_row kDash2 = {tq_attr::dash2, TQ_VALUE_LENGTH, false, nullptr, {}, true};
constexpr tq_attribute_row kOpacity = {tq_attr::opacity, TQ_VALUE_NUMBER, false, nullptr, {}, true};
constexpr tq_attribute_row kBlendmode = {
    tq_attr::blendmode, TQ_VALUE_CHOICE, false, nullptr, kTqBlendModes, true};

// The condition every element of a card body takes, and cards and templates.
constexpr tq_attribute_row kWhen = {tq_attr::when, TQ_VALUE_TEXT, false, nullptr, {}, true};

// Both colours are optional as rows even for closed shapes. The rule that such a shape needs at
// least one of them sits in the kind's own flag, which is true for polygon, circle, box, grid,
// hexagon and ellipse.
constexpr tq_attribute_row kFillColor = optional(tq_attr::fill_color, TQ_VALUE_COLOR);
constexpr tq_attribute_row kLineColor = optional(tq_attr::line_color, TQ_VALUE_COLOR);
constexpr tq_attribute_row kLineWidth = optional(tq_attr::line_width, TQ_VALUE_LENGTH);
// Texts and text areas write their own rotation row instead of using this one, because theirs
// carries a note that leads into the attributes of the box.
constexpr tq_attribute_row kRotation = optional(tq_attr::rotation, TQ_VALUE_NUMBER);

// Adapters that give the two elements that only change the run's state the
// drawer shape.
bool draw_var(tq_main *main, tq_deck *, ydom_node_t *, ydom_node_t *element, tq_measure, tq_measure) {
  // The variable needs neither deck nor position, so those parameters stay unnamed. Every result
  // other than TQ_OK becomes false; the particular code is not passed on.
  return tq_put_var(main, element) == TQ_OK;
}
// Needs the deck, unlike draw_var, because the recorded text is stored together with the card
// value that tq_data_drawing_row_card gives for the row being drawn.
bool draw_text_define(tq_main *main, tq_deck *deck, ydom_node_t *, ydom_node_t *element, tq_measure,
                      tq_measure) {
  return tq_put_text_define(main, element, tq_data_drawing_row_card(main, deck)) == TQ_OK;
}

// The document and its settings.
constexpr tq_attribute_row kInfoAttributes[] = {
    optional("author", TQ_VALUE_TEXT),    optional("title", TQ_VALUE_TEXT),
    optional("subject", TQ_VALUE_TEXT),   optional("keywords", TQ_VALUE_TEXT),
    optional("copyright", TQ_VALUE_TEXT), optional("version", TQ_VALUE_TEXT),
    optional("lang", TQ_VALUE_TEXT),      optional("note", TQ_VALUE_TEXT)};
// `version` is also listed for info. Tables are searched per kind, so the same name in two of them
// is two independent attributes.
constexpr tq_attribute_row kPdfAttributes[] = {
    optional("version", TQ_VALUE_TEXT), optional("master-password", TQ_VALUE_TEXT),
    optional("user-password", TQ_VALUE_TEXT), optional("embed-fonts", TQ_VALUE_FLAG)};
// The pictures a deck asks for beside its PDF.
constexpr tq_attribute_row kOutputAttributes[] = {
    optional("png", TQ_VALUE_TEXT), optional("tts", TQ_VALUE_TEXT), optional("sheet", TQ_VALUE_TEXT)};
constexpr tq_attribute_row kTtsAttributes[] = {optional("hidden", TQ_VALUE_TEXT)};
constexpr tq_attribute_row kUnitAttributes[] = {optional("base", TQ_VALUE_TEXT)};
constexpr tq_attribute_row kBackAttributes[] = {
    optional("side", TQ_VALUE_TEXT), optional("offset-x", TQ_VALUE_LENGTH),
    optional("offset-y", TQ_VALUE_LENGTH), optional("reverse", TQ_VALUE_FLAG)};

// Templates, and the attributes of the elements that hold card elements.
constexpr tq_attribute_row kTemplateAttributes[] = {optional(tq_attr::id, TQ_VALUE_ID),
                                                    optional(tq_attr::templates, TQ_VALUE_TEXT), kWhen};
// A plain card has no `id`, while a template does: cards refer to others through `templates` and
// `back`.
constexpr tq_attribute_row kCardAttributes[] = {optional(tq_attr::templates, TQ_VALUE_TEXT),
                                                optional(tq_attr::back, TQ_VALUE_ID), kWhen};
// Repeats the three attributes of a plain card and adds those of the data source. The two tables
// are independent, so an attribute meant for both kinds of card has to be entered in each.
constexpr tq_attribute_row kDataCardsAttributes[] = {optional(tq_attr::templates, TQ_VALUE_TEXT),
                                                     optional(tq_attr::back, TQ_VALUE_ID),
                                                     optional("data", TQ_VALUE_TEXT),
                                                     optional("format", TQ_VALUE_TEXT),
                                                     optional("separator", TQ_VALUE_TEXT),
                                                     optional("copies", TQ_VALUE_NUMBER),
                                                     optional("encoding", TQ_VALUE_TEXT),
                                                     optional("sheet", TQ_VALUE_TEXT),
                                                     kWhen,
                                                     optional("text-columns", TQ_VALUE_TEXT),
                                                     optional(tq_attr::markup, TQ_VALUE_FLAG)};

// Resources and search paths.
constexpr tq_attribute_row kFontsAttributes[] = {
    optional("default", TQ_VALUE_ID), optional("fallback", TQ_VALUE_ID), optional("lang", TQ_VALUE_TEXT)};
// Some rows use string literals and others tq_attr constants. Both work alike, because names are
// compared by their text and not by their address.
constexpr tq_attribute_row kFontAttributes[] = {optional("id", TQ_VALUE_ID),
                                                optional("outline", TQ_VALUE_TEXT),
                                                optional("metrics", TQ_VALUE_TEXT),
                                                optional("file", TQ_VALUE_TEXT),
                                                optional("index", TQ_VALUE_NUMBER),
                                                optional(tq_attr::bold, TQ_VALUE_ID),
                                                optional(tq_attr::italic, TQ_VALUE_ID),
                                                optional(tq_attr::bold_italic, TQ_VALUE_ID),
                                                optional("fallback", TQ_VALUE_ID)};
// The declaration inside `images`, not the picture on a card. Both elements are called `image`,
// and tq_child_kind tells them apart by the parent's place, so each has its own table.
constexpr tq_attribute_row kImageDeclarationAttributes[] = {
    optional("id", TQ_VALUE_ID),      optional("file", TQ_VALUE_TEXT),    optional("mask", TQ_VALUE_TEXT),
    optional("mask-id", TQ_VALUE_ID), optional("width", TQ_VALUE_LENGTH), optional("height", TQ_VALUE_LENGTH),
    optional("page", TQ_VALUE_NUMBER)};
constexpr tq_attribute_row kImagesAttributes[] = {optional("min-dpi", TQ_VALUE_NUMBER)};
constexpr tq_attribute_row kMaskAttributes[] = {optional("id", TQ_VALUE_ID), optional("file", TQ_VALUE_TEXT)};
constexpr tq_attribute_row kIncludeAttributes[] = {optional("file", TQ_VALUE_TEXT)};
// One table serves the path element in all three sections of kPathPlaces; an attribute added here
// is accepted in fonts, images and includes at once.
constexpr tq_attribute_row kPathAttributes[] = {optional("dir", TQ_VALUE_TEXT)};

// A deck and its layout.
constexpr tq_attribute_row kDeckAttributes[] = {optional("lang", TQ_VALUE_TEXT)};
constexpr tq_attribute_row kPaperAttributes[] = {
    optional("type", TQ_VALUE_TEXT),           optional("landscape", TQ_VALUE_FLAG),
    optional("width", TQ_VALUE_LENGTH),        optional("height", TQ_VALUE_LENGTH),
    optional("margin", TQ_VALUE_LENGTH),       optional("margin-width", TQ_VALUE_LENGTH),
    optional("margin-height", TQ_VALUE_LENGTH),
    optional("align", TQ_VALUE_TEXT)};
constexpr tq_attribute_row kHiddenDitchAttributes[] = {optional("even", TQ_VALUE_TEXT),
                                                       optional("odd", TQ_VALUE_TEXT)};
// Nothing is marked required, since a size can be given in several ways: by type, by width and
// height, or by preset. Which combination is complete cannot be read from the table.
constexpr tq_attribute_row kCardsizeAttributes[] = {
    optional("type", TQ_VALUE_TEXT),           optional("landscape", TQ_VALUE_FLAG),
    optional("width", TQ_VALUE_LENGTH),        optional("height", TQ_VALUE_LENGTH),
    optional("space", TQ_VALUE_LENGTH),        optional("space-width", TQ_VALUE_LENGTH),
    optional("space-height", TQ_VALUE_LENGTH), optional("bleed", TQ_VALUE_LENGTH),
    optional("radius", TQ_VALUE_LENGTH),
    optional("safe", TQ_VALUE_LENGTH, "how far inside the trim the print-shop check wants texts (3mm)"),
    optional("preset", TQ_VALUE_TEXT, "a print service's card size and bleed, such as tgc-poker")};
constexpr tq_attribute_row kMarksAttributes[] = {
    optional("style", TQ_VALUE_TEXT),      optional("length", TQ_VALUE_LENGTH),
    optional("distance", TQ_VALUE_LENGTH), optional("width", TQ_VALUE_LENGTH),
    optional("color", TQ_VALUE_COLOR),     optional("backs", TQ_VALUE_FLAG),
    optional("marks", TQ_VALUE_TEXT)};

// The elements of a card.
constexpr tq_attribute_row kVarAttributes[] = {required(tq_attr::name, TQ_VALUE_TEXT, ","),
                                               optional(tq_attr::precision, TQ_VALUE_NUMBER), kWhen};
// The four required lengths fill geometry slots 0 to 3 as x1, y1, x2, y2. The colour is required
// too but is not a length, so it takes no slot.
constexpr tq_attribute_row kLineAttributes[] = {required(tq_attr::x1, TQ_VALUE_LENGTH),
                                                required(tq_attr::y1, TQ_VALUE_LENGTH),
                                                required(tq_attr::x2, TQ_VALUE_LENGTH),
                                                required(tq_attr::y2, TQ_VALUE_LENGTH),
                                                required(tq_attr::color, TQ_VALUE_COLOR),
                                                optional(tq_attr::width, TQ_VALUE_LENGTH),
                                                kDash1,
                                                kDash2,
                                                kOpacity,
                                                kBlendmode,
                                                kWhen};
// The largest geometry of all tables: eight required lengths, with the end points in slots 0 to 3
// and the control points in 4 to 7. kTqMostGeometry must therefore be at least 8.
constexpr tq_attribute_row kBezierAttributes[] = {
    required(tq_attr::x1, TQ_VALUE_LENGTH),
    required(tq_attr::y1, TQ_VALUE_LENGTH),
    required(tq_attr::x2, TQ_VALUE_LENGTH),
    required(tq_attr::y2, TQ_VALUE_LENGTH, "(ends),"),
    required(tq_attr::cp_x1, TQ_VALUE_LENGTH),
    required(tq_attr::cp_y1, TQ_VALUE_LENGTH),
    required(tq_attr::cp_x2, TQ_VALUE_LENGTH),
    required(tq_attr::cp_y2, TQ_VALUE_LENGTH, "(control points),"),
    required(tq_attr::color, TQ_VALUE_COLOR),
    optional(tq_attr::width, TQ_VALUE_LENGTH),
    kDash1,
    kDash2,
    kOpacity,
    kBlendmode,
    kWhen};
// Only the start point is geometry of the polygon itself; the remaining corners come from its
// child elements, which have tables of their own below.
constexpr tq_attribute_row kPolygonAttributes[] = {required(tq_attr::x, TQ_VALUE_LENGTH),
                                                   required(tq_attr::y, TQ_VALUE_LENGTH, "(start),"),
                                                   kFillColor,
                                                   kLineColor,
                                                   kLineWidth,
                                                   kRotation,
                                                   kDash1,
                                                   kDash2,
                                                   kOpacity,
                                                   kBlendmode,
                                                   kWhen};
// Has no rotation row, unlike the other closed shapes, so `rotation` on a circle counts as an
// unlisted attribute. The centre and the radius make three geometry slots.
constexpr tq_attribute_row kCircleAttributes[] = {required(tq_attr::x, TQ_VALUE_LENGTH),
                                                  required(tq_attr::y, TQ_VALUE_LENGTH, "(centre)"),
                                                  required(tq_attr::radius, TQ_VALUE_LENGTH),
                                                  kFillColor,
                                                  kLineColor,
                                                  kLineWidth,
                                                  kDash1,
                                                  kDash2,
                                                  kOpacity,
                                                  kBlendmode,
                                                  kWhen};
// The corner radius is a length but optional, so the row-driven tq_eval_geometry fills four slots
// and leaves it out. Marking it required would add a fifth slot and reject boxes with square
// corners.
constexpr tq_attribute_row kBoxAttributes[] = {
    required(tq_attr::x, TQ_VALUE_LENGTH),
    required(tq_attr::y, TQ_VALUE_LENGTH),
    required(tq_attr::width, TQ_VALUE_LENGTH),
    required(tq_attr::height, TQ_VALUE_LENGTH),
    optional(tq_attr::radius, TQ_VALUE_LENGTH, "(rounds the corners)"),
    kFillColor,
    kLineColor,
    kLineWidth,
    kRotation,
    kDash1,
    kDash2,
    kOpacity,
    kBlendmode,
    kWhen};
// The cell counts are required but are numbers, not lengths. tq_has_required insists on them, yet
// tq_eval_geometry fills only the four slots before them, so the counts need their own evaluation.
constexpr tq_attribute_row kGridAttributes[] = {
    required(tq_attr::x, TQ_VALUE_LENGTH),
    required(tq_attr::y, TQ_VALUE_LENGTH),
    required(tq_attr::cell_width, TQ_VALUE_LENGTH),
    required(tq_attr::cell_height, TQ_VALUE_LENGTH),
    required(tq_attr::nbr_width, TQ_VALUE_NUMBER),
    required(tq_attr::nbr_height, TQ_VALUE_NUMBER, "(cell counts)"),
    kFillColor,
    kLineColor,
    kLineWidth,
    kRotation,
    kDash1,
    kDash2,
    kOpacity,
    kBlendmode,
    kWhen};
// Three lengths are enough because the height follows from the width: by the note's formula a
// width of 30 gives a height of about 34.6.
constexpr tq_attribute_row kHexagonAttributes[] = {
    required(tq_attr::x, TQ_VALUE_LENGTH),
    required(tq_attr::y, TQ_VALUE_LENGTH, "(lower-left of its bounding box)"),
    required(tq_attr::width, TQ_VALUE_LENGTH, "(across the flat sides; height = width × 2/√3)"),
    kFillColor,
    kLineColor,
    kLineWidth,
    kRotation,
    kDash1,
    kDash2,
    kOpacity,
    kBlendmode,
    kWhen};
// Only the position is required. An image names its picture by `id` or by `file`, and since the
// flags cannot say "one of these", both are optional here. `fit` is plain text with its words in
// the note, not a choice() as for texts, whose fit modes are a different list. Dash, opacity and
// blend mode are not taken.
constexpr tq_attribute_row kImageAttributes[] = {
    optional(tq_attr::id, TQ_VALUE_ID, "(a declared image)"),
    optional(tq_attr::file, TQ_VALUE_TEXT, "(an image file, with `width` and `height`)"),
    optional(tq_attr::mask, TQ_VALUE_TEXT, "(its mask file)"),
    optional(tq_attr::mask_id, TQ_VALUE_ID, "(a declared mask for the file)"),
    required(tq_attr::x, TQ_VALUE_LENGTH),
    required(tq_attr::y, TQ_VALUE_LENGTH),
    optional(tq_attr::width, TQ_VALUE_LENGTH),
    optional(tq_attr::height, TQ_VALUE_LENGTH, "(box; default the declared size)"),
    kRotation,
    optional(tq_attr::entire, TQ_VALUE_FLAG, "(stretch instead of fit)"),
    kWhen,
    optional(tq_attr::fit, TQ_VALUE_TEXT, "(`cover`, `contain` or `fill`)"),
    optional(tq_attr::focus_x, TQ_VALUE_NUMBER),
    optional(tq_attr::focus_y, TQ_VALUE_NUMBER, "(0 to 1: the part of a covered image kept)"),
    optional(tq_attr::color, TQ_VALUE_COLOR, "(recolours an SVG or PDF)"),
    optional(tq_attr::page, TQ_VALUE_NUMBER, "(of a PDF file)")};
// A note belongs to the attributes before it as well: "(box)" after height covers x, y, width and
// height. The font size is a required length and takes geometry slot 4, after those four. The fill
// and line attributes describe the box behind the text, so the kind's colour flag is false and a
// text with neither colour is complete.
constexpr tq_attribute_row kTextAttributes[] = {
    required(tq_attr::x, TQ_VALUE_LENGTH),
    required(tq_attr::y, TQ_VALUE_LENGTH),
    required(tq_attr::width, TQ_VALUE_LENGTH),
    required(tq_attr::height, TQ_VALUE_LENGTH, "(box)"),
    required(tq_attr::size, TQ_VALUE_LENGTH),
    required(tq_attr::color, TQ_VALUE_COLOR),
    optional(tq_attr::font, TQ_VALUE_ID),
    choice(tq_attr::align, kTqAlignments),
    optional(tq_attr::space, TQ_VALUE_NUMBER, "(line spacing factor)"),
    optional(tq_attr::adapt, TQ_VALUE_FLAG, "(shrink by 2 pt until it fits)"),
    optional(tq_attr::border, TQ_VALUE_LENGTH, "(inner margin)"),
    optional(tq_attr::char_space, TQ_VALUE_LENGTH),
    optional(tq_attr::h_scale, TQ_VALUE_NUMBER, "(percent)"),
    optional(tq_attr::underline, TQ_VALUE_FLAG),
    optional(tq_attr::overline, TQ_VALUE_FLAG),
    optional(tq_attr::strikeout, TQ_VALUE_FLAG),
    optional(tq_attr::markup, TQ_VALUE_FLAG, "(values read as markup)"),
    choice(tq_attr::fit, kTqFitModes),
    optional(tq_attr::min_size, TQ_VALUE_LENGTH, "(smallest size of `shrink` and `line`, default 4)"),
    optional(tq_attr::max_scale, TQ_VALUE_NUMBER, "(`line` may first narrow the text to this percentage)"),
    choice(tq_attr::valign, kTqVerticalAlignments),
    optional(tq_attr::lang, TQ_VALUE_TEXT, "(hyphenation language: `de`, `en-US`)"),
    optional(tq_attr::rotation, TQ_VALUE_NUMBER, ", and a box behind it with"),
    kFillColor,
    kLineColor,
    kLineWidth,
    optional(tq_attr::radius, TQ_VALUE_LENGTH),
    kDash1,
    kDash2,
    kOpacity,
    kBlendmode,
    kWhen};
// The id is the link to the text areas: what is recorded under it here is laid out by each
// text-area that gives the same id.
constexpr tq_attribute_row kTextDefineAttributes[] = {required(tq_attr::id, TQ_VALUE_ID), kWhen};
// Has no font, size or text colour, because those come with the recorded blocks. The colours here
// are for the box, and both may be missing. The required id is no length, so the geometry is the
// four slots x, y, width and height.
constexpr tq_attribute_row kTextAreaAttributes[] = {
    required(tq_attr::id, TQ_VALUE_ID, "(of a text-define)"),
    required(tq_attr::x, TQ_VALUE_LENGTH),
    required(tq_attr::y, TQ_VALUE_LENGTH),
    required(tq_attr::width, TQ_VALUE_LENGTH),
    required(tq_attr::height, TQ_VALUE_LENGTH),
    optional(tq_attr::border, TQ_VALUE_LENGTH),
    choice(tq_attr::fit, kTqFitModes),
    optional(tq_attr::min_size, TQ_VALUE_LENGTH, "(smallest size of the first block, default 4)"),
    optional(tq_attr::rotation, TQ_VALUE_NUMBER, ", box:"),
    kFillColor,
    kLineColor,
    kLineWidth,
    optional(tq_attr::radius, TQ_VALUE_LENGTH),
    kDash1,
    kDash2,
    kOpacity,
    kBlendmode,
    kWhen};
// Two radii in place of one make four geometry slots. Unlike the circle it takes a rotation, since
// turning an ellipse about its centre changes its look.
constexpr tq_attribute_row kEllipseAttributes[] = {required(tq_attr::x, TQ_VALUE_LENGTH),
                                                   required(tq_attr::y, TQ_VALUE_LENGTH, "(centre)"),
                                                   required(tq_attr::rx, TQ_VALUE_LENGTH),
                                                   required(tq_attr::ry, TQ_VALUE_LENGTH, "(radii)"),
                                                   kFillColor,
                                                   kLineColor,
                                                   kLineWidth,
                                                   kRotation,
                                                   kDash1,
                                                   kDash2,
                                                   kOpacity,
                                                   kBlendmode,
                                                   kWhen};

// The sides of a polygon, the blocks of a text definition and the content
// of texts.
constexpr tq_attribute_row kSideLineAttributes[] = {required(tq_attr::x, TQ_VALUE_LENGTH),
                                                    required(tq_attr::y, TQ_VALUE_LENGTH)};
// A side names only where it ends; it starts where the path already stands. Sides are drawn with
// the polygon's row, so the row-driven tq_eval_geometry would read just the polygon's x and y. The
// control points have to be asked for by name.
constexpr tq_attribute_row kSideBezierAttributes[] = {
    required(tq_attr::x, TQ_VALUE_LENGTH),     required(tq_attr::y, TQ_VALUE_LENGTH),
    required(tq_attr::cp_x1, TQ_VALUE_LENGTH), required(tq_attr::cp_y1, TQ_VALUE_LENGTH),
    required(tq_attr::cp_x2, TQ_VALUE_LENGTH), required(tq_attr::cp_y2, TQ_VALUE_LENGTH)};
// Of the text style only the size is required. The colour is optional here, although it is
// required for a text element.
constexpr tq_attribute_row kBlockAttributes[] = {
    required(tq_attr::size, TQ_VALUE_LENGTH),    optional(tq_attr::font, TQ_VALUE_ID),
    optional(tq_attr::color, TQ_VALUE_COLOR),    optional(tq_attr::space, TQ_VALUE_NUMBER),
    optional(tq_attr::underline, TQ_VALUE_FLAG), optional(tq_attr::overline, TQ_VALUE_FLAG),
    optional(tq_attr::strikeout, TQ_VALUE_FLAG), optional(tq_attr::char_space, TQ_VALUE_LENGTH),
    optional(tq_attr::h_scale, TQ_VALUE_NUMBER), optional(tq_attr::markup, TQ_VALUE_FLAG)};
constexpr tq_attribute_row kValueAttributes[] = {optional(tq_attr::precision, TQ_VALUE_NUMBER)};
// The size is text, not a length, because a percentage such as `120%` is allowed and would not
// pass as a measure.
constexpr tq_attribute_row kSpanAttributes[] = {
    optional(tq_attr::font, TQ_VALUE_ID), optional(tq_attr::size, TQ_VALUE_TEXT, "(a length or `120%`)"),
    optional(tq_attr::color, TQ_VALUE_COLOR), optional(tq_attr::char_space, TQ_VALUE_LENGTH)};
constexpr tq_attribute_row kIconAttributes[] = {required(tq_attr::id, TQ_VALUE_ID, "(an icon key)"),
                                                optional(tq_attr::alt, TQ_VALUE_TEXT, "(its copied text)")};
// The size is kept as text here too, as for a span, so the value kind alone does not promise a
// length.
constexpr tq_attribute_row kIconsAttributes[] = {optional(tq_attr::size, TQ_VALUE_TEXT),
                                                 optional(tq_attr::baseline, TQ_VALUE_TEXT)};
// `key` is the name under which a text's icon element finds this entry through its `id`; `image`
// refers to a declared image.
constexpr tq_attribute_row kIconEntryAttributes[] = {optional(tq_attr::key, TQ_VALUE_TEXT),
                                                     optional(tq_attr::image, TQ_VALUE_ID)};

// Aliases lead to the same row as the main name, so `round-box` has exactly the attributes and the
// drawer of `box`. The arrays have names of their own because the rows only refer to them and they
// must outlive the table.
constexpr names kRoundBox = {"round-box"};
constexpr names kTextdef = {"textdef"};
constexpr names kTextbox = {"textbox"};

// A row of an element that draws nothing itself.
constexpr tq_element_kind row(tq_kind_id id, const char *name, unsigned places, tq_place holds,
                              std::span<const tq_attribute_row> attributes = {}) {
  // Leaves aliases empty, the colour flag false and drawer, module, operation and note null. A
  // tq_drawing made with such a row would have no names for its messages, which is one reason why
  // polygon sides borrow the polygon's row.
  return {id, name, {}, places, holds, attributes, false, nullptr, nullptr, nullptr, nullptr};
}

// Paths stand in three sections.
constexpr unsigned kPathPlaces = TQ_PLACE_FONTS | TQ_PLACE_IMAGES | TQ_PLACE_INCLUDES;
// Line and paragraph breaks stand in every content of text.
constexpr unsigned kBreakPlaces = TQ_PLACE_TEXT_CONTENT | TQ_PLACE_VAR_CONTENT;

// The rows, in the order of tq_kind_id. Among the kinds that stand in one
// place, this order is the order of the suggestions' ties.
constexpr tq_element_kind kKinds[] = {
    row(TQ_KIND_ROOT, "brunhaven:tavro-quenel", TQ_PLACE_DOCUMENT, TQ_PLACE_ROOT),
    row(TQ_KIND_INFO, "info", TQ_PLACE_ROOT, TQ_PLACE_NONE, kInfoAttributes),
    row(TQ_KIND_PDF, "pdf", TQ_PLACE_ROOT, TQ_PLACE_NONE, kPdfAttributes),
    row(TQ_KIND_UNIT, "unit", TQ_PLACE_ROOT, TQ_PLACE_NONE, kUnitAttributes),
    row(TQ_KIND_BACK, "back", TQ_PLACE_ROOT, TQ_PLACE_NONE, kBackAttributes),
    row(TQ_KIND_TEMPLATES, "templates", TQ_PLACE_ROOT, TQ_PLACE_TEMPLATES),
    row(TQ_KIND_TEMPLATE, "template", TQ_PLACE_TEMPLATES, TQ_PLACE_BODY, kTemplateAttributes),
    row(TQ_KIND_FONTS, "fonts", TQ_PLACE_ROOT, TQ_PLACE_FONTS, kFontsAttributes),
    row(TQ_KIND_FONT, "font", TQ_PLACE_FONTS, TQ_PLACE_NONE, kFontAttributes),
    row(TQ_KIND_IMAGES, "images", TQ_PLACE_ROOT, TQ_PLACE_IMAGES, kImagesAttributes),
    row(TQ_KIND_IMAGE_DECLARATION, "image", TQ_PLACE_IMAGES, TQ_PLACE_NONE, kImageDeclarationAttributes),
    row(TQ_KIND_MASK, "mask", TQ_PLACE_IMAGES, TQ_PLACE_NONE, kMaskAttributes),
    row(TQ_KIND_INCLUDES, "includes", TQ_PLACE_ROOT, TQ_PLACE_INCLUDES),
    row(TQ_KIND_INCLUDE, "include", TQ_PLACE_INCLUDES, TQ_PLACE_NONE, kIncludeAttributes),
    row(TQ_KIND_PATH, "path", kPathPlaces, TQ_PLACE_NONE, kPathAttributes),
    row(TQ_KIND_DECK, "deck", TQ_PLACE_ROOT, TQ_PLACE_DECK, kDeckAttributes),
    row(TQ_KIND_PAPER, "paper", TQ_PLACE_DECK, TQ_PLACE_NONE, kPaperAttributes),
    row(TQ_KIND_HIDDEN_DITCH, "hidden-ditch", TQ_PLACE_DECK, TQ_PLACE_NONE, kHiddenDitchAttributes),
    row(TQ_KIND_CARDSIZE, "cardsize", TQ_PLACE_DECK, TQ_PLACE_NONE, kCardsizeAttributes),
    row(TQ_KIND_MARKS, "marks", TQ_PLACE_DECK, TQ_PLACE_NONE, kMarksAttributes),
    row(TQ_KIND_CARD, "card", TQ_PLACE_DECK, TQ_PLACE_BODY, kCardAttributes),
    row(TQ_KIND_DATA_CARDS, "cards", TQ_PLACE_DECK, TQ_PLACE_BODY, kDataCardsAttributes),
    {TQ_KIND_VAR,
     "var",
     {},
     TQ_PLACE_BODY,
     TQ_PLACE_VAR_CONTENT,
     kVarAttributes,
     false,
     draw_var,
     kModuleCard,
     kOpPutVar,
     "; content: an expression whose value is stored in `$name`"},
    {TQ_KIND_LINE,
     "line",
     {},
     TQ_PLACE_BODY,
     TQ_PLACE_NONE,
     kLineAttributes,
     false,
     tq_put_line,
     kModuleCard,
     kOpPutLine,
     ""},
    {TQ_KIND_BEZIER,
     "bezier",
     {},
     TQ_PLACE_BODY,
     TQ_PLACE_NONE,
     kBezierAttributes,
     false,
     tq_put_bezier,
     kModuleCard,
     kOpPutBezier,
     ""},
    {TQ_KIND_POLYGON,
     "polygon",
     {},
     TQ_PLACE_BODY,
     TQ_PLACE_POLYGON,
     kPolygonAttributes,
     true,
     tq_put_polygon,
     kModuleCard,
     kOpPutPolygon,
     "; children `<line x y/>` and `<bezier x y cp-x1 cp-y1 cp-x2 cp-y2/>` add sides; the path is closed"},
    {TQ_KIND_CIRCLE,
     "circle",
     {},
     TQ_PLACE_BODY,
     TQ_PLACE_NONE,
     kCircleAttributes,
     true,
     tq_put_circle,
     kModuleCard,
     kOpPutCircle,
     ""},
    {TQ_KIND_BOX, "box", kRoundBox, TQ_PLACE_BODY, TQ_PLACE_NONE, kBoxAttributes, true, tq_put_box,
     kModuleCard, kOpPutBox, ""},
    {TQ_KIND_GRID,
     "grid",
     {},
     TQ_PLACE_BODY,
     TQ_PLACE_NONE,
     kGridAttributes,
     true,
     tq_put_grid,
     kModuleCard,
     kOpPutGrid,
     ". Inner lines closer than 0.01 pt or more than a million per direction are thinned to every n-th, "
     "with the warning \"Grid reduced to N lines\""},
    {TQ_KIND_HEXAGON,
     "hexagon",
     {},
     TQ_PLACE_BODY,
     TQ_PLACE_NONE,
     kHexagonAttributes,
     true,
     tq_put_hexagon,
     kModuleCard,
     kOpPutHexagon,
     ""},
    {TQ_KIND_IMAGE,
     "image",
     {},
     TQ_PLACE_BODY,
     TQ_PLACE_NONE,
     kImageAttributes,
     false,
     tq_put_image,
     kModuleCard,
     kOpPutImage,
     ""},
    {TQ_KIND_TEXT,
     "text",
     {},
     TQ_PLACE_BODY,
     TQ_PLACE_TEXT_CONTENT,
     kTextAttributes,
     false,
     tq_put_text,
     kModuleCard,
     kOpPutText,
     ". Content: text, `<br/>` (new line), `<p/>` (empty line), `<value precision=\"2\">expression</value>`, "
     "and the markup `<b>` `<i>` `<u>` `<s>` `<span>` `<icon>` (see \"Card text\")"},
    {TQ_KIND_TEXT_DEFINE, "text-define", kTextdef, TQ_PLACE_BODY, TQ_PLACE_TEXT_DEFINE, kTextDefineAttributes,
     false, draw_text_define, kModuleTextDefine, kOpPutTextDefine,
     "; children `<block size=\"9pt\"* font color space underline overline strikeout char-space h-scale "
     "markup>` holding text, `<br/>`, `<p/>`, `<value>` and the markup of `text`, icons included. Records a "
     "text; draws nothing"},
    {TQ_KIND_TEXT_AREA, "text-area", kTextbox, TQ_PLACE_BODY, TQ_PLACE_NONE, kTextAreaAttributes, false,
     tq_put_text_area, kModuleTextDefine, kOpPutTextArea,
     ". Lays the recorded text in, word by word; the words that do not fit stay for the next text area with "
     "the same id, on this card or a later one"},
    {TQ_KIND_ELLIPSE,
     "ellipse",
     {},
     TQ_PLACE_BODY,
     TQ_PLACE_NONE,
     kEllipseAttributes,
     true,
     tq_put_ellipse,
     kModuleCard,
     kOpPutEllipse,
     ""},
    row(TQ_KIND_SIDE_LINE, "line", TQ_PLACE_POLYGON, TQ_PLACE_NONE, kSideLineAttributes),
    row(TQ_KIND_SIDE_BEZIER, "bezier", TQ_PLACE_POLYGON, TQ_PLACE_NONE, kSideBezierAttributes),
    row(TQ_KIND_BLOCK, "block", TQ_PLACE_TEXT_DEFINE, TQ_PLACE_TEXT_CONTENT, kBlockAttributes),
    row(TQ_KIND_BR, "br", kBreakPlaces, TQ_PLACE_NONE),
    row(TQ_KIND_P, "p", kBreakPlaces, TQ_PLACE_NONE),
    row(TQ_KIND_VALUE, "value", TQ_PLACE_TEXT_CONTENT, TQ_PLACE_NONE, kValueAttributes),
    row(TQ_KIND_BOLD, "b", TQ_PLACE_TEXT_CONTENT, TQ_PLACE_TEXT_CONTENT),
    row(TQ_KIND_ITALIC, "i", TQ_PLACE_TEXT_CONTENT, TQ_PLACE_TEXT_CONTENT),
    row(TQ_KIND_UNDERLINE, "u", TQ_PLACE_TEXT_CONTENT, TQ_PLACE_TEXT_CONTENT),
    row(TQ_KIND_STRIKEOUT, "s", TQ_PLACE_TEXT_CONTENT, TQ_PLACE_TEXT_CONTENT),
    row(TQ_KIND_SPAN, "span", TQ_PLACE_TEXT_CONTENT, TQ_PLACE_TEXT_CONTENT, kSpanAttributes),
    row(TQ_KIND_ICON, "icon", TQ_PLACE_TEXT_CONTENT, TQ_PLACE_NONE, kIconAttributes),
    row(TQ_KIND_ICONS, "icons", TQ_PLACE_ROOT, TQ_PLACE_ICONS, kIconsAttributes),
    row(TQ_KIND_ICON_ENTRY, "icon", TQ_PLACE_ICONS, TQ_PLACE_NONE, kIconEntryAttributes),
    row(TQ_KIND_OUTPUT, "output", TQ_PLACE_ROOT, TQ_PLACE_NONE, kOutputAttributes),
    row(TQ_KIND_TTS, "tts", TQ_PLACE_ROOT, TQ_PLACE_NONE, kTtsAttributes),
};
// A kind added to the enum without a row, or a row without an enum value, stops the build here.
static_assert(std::size(kKinds) == TQ_KIND_COUNT);
// tq_kind indexes the table directly with the id, so a row out of place would silently hand out
// another kind's attributes and drawer. The size check alone would not notice two swapped rows.
static_assert(
    [] {
      for (int i = 0; i < TQ_KIND_COUNT; ++i)
        if (kKinds[i].id != i) return false;
      return true;
    }(),
    "the rows follow the order of tq_kind_id");

// tq_eval_geometry writes one slot per required length into a buffer of kTqMostGeometry. Counting
// at compile time keeps a longer table from running past that buffer.
static_assert(
    [] {
      for (const tq_element_kind &kind : kKinds) {
        int lengths = 0;
        // Adds 1 only when both conditions hold. For a text this counts x, y, width, height and
        // size, giving 5; its required colour and its optional lengths add nothing.
        for (const tq_attribute_row &attribute : kind.attributes)
          lengths += attribute.required && attribute.kind == TQ_VALUE_LENGTH;
        if (lengths > kTqMostGeometry) return false;
      }
      return true;
    }(),
    "a drawer's geometry fits kTqMostGeometry slots");

// Kinds more than this many levels below the root do not exist: an element
// deeper down stands at no known place.
constexpr int kDeepestKind = 8;

// The elements of bodies and contents match in any case; the settings and
// sections of a deck description, and the blocks of a text definition
// (selected by a path), exactly.
bool matches_in_any_case(tq_place place) {
  // TQ_PLACE_TEXT_DEFINE is left out on purpose of the rule above: `<TEXT>` in a card is found,
  // while `<Block>` in a text-define is not. A new place is matched exactly unless it is added to
  // this mask.
  constexpr unsigned kAnyCase =
      TQ_PLACE_BODY | TQ_PLACE_POLYGON | TQ_PLACE_TEXT_CONTENT | TQ_PLACE_VAR_CONTENT;
  return (place & kAnyCase) != 0;
}

// Neither name may be null, as both comparisons read the strings at once. The callers check the
// searched name first, and the table's names are literals.
bool same_name(const char *a, const char *b, bool any_case) {
  return any_case ? strcasecmp(a, b) == 0 : strcmp(a, b) == 0;
}

// The main name is tried before the aliases, and both follow the same case rule, so `Round-Box` in
// a card body is also a box.
bool is_named(const tq_element_kind &kind, const char *name, bool any_case) {
  if (same_name(kind.name, name, any_case)) return true;
  for (const char *alias : kind.aliases)
    if (same_name(alias, name, any_case)) return true;
  return false;
}

#ifndef NDEBUG
// Code that reads an attribute its element's kind does not list would read
// a name that every deck is warned about: a fault of the program, caught in
// builds with assertions. Elements at no known place (test fragments,
// unknown elements) are not checked.
void check_listed(const ydom_node_t *element, const char *name) {
  // Finds the kind from the element's ancestors on every attribute read. This does not call itself
  // again, because the walk looks at names and parents and reads no attributes.
  const tq_element_kind *kind = tq_kind_of(element);
  // A null kind means no known place, and there is no list to compare with.
  if (!kind || tq_kind_has_attribute(kind, name)) return;
  // Goes to stderr directly, so the text is out before abort ends the process, and it names both
  // the attribute and the kind whose table lacks it.
  fprintf(stderr,
          "tq_node_attribute: attribute '%s' of '%s' is read but not listed in app/draw/elements.cpp\n", name,
          kind->name);
  abort();
}

// Installed before main runs, in every program that links the registry.
[[maybe_unused]] const bool kCheckInstalled = (tq_set_attribute_read_check(check_listed), true);
#endif

}  // namespace

// The span covers the static table, so it stays valid for the whole run and its index equals the
// kind's id.
std::span<const tq_element_kind> tq_element_kinds(void) {
  return kKinds;
}

// There is no range check: the id must be a real kind, below TQ_KIND_COUNT.
const tq_element_kind &tq_kind(tq_kind_id id) {
  return kKinds[id];
}

const tq_element_kind *tq_root_kind(void) {
  return &kKinds[TQ_KIND_ROOT];
}

// Finds what `name` means inside `parent`. The same word can be several kinds: `line` in a card is
// the drawn line, in a polygon it is a side. The parent is therefore needed for the answer, and a
// name alone is not enough.
const tq_element_kind *tq_child_kind(const tq_element_kind *parent, const char *name) {
  // A null parent or name is allowed and gives null, so callers can pass on the result of an
  // earlier lookup. A parent that holds nothing ends here too.
  if (!parent || !name || parent->holds == TQ_PLACE_NONE) return nullptr;
  // The case rule comes from the place the parent holds, not from the child, because the child's
  // kind is not known yet.
  bool any_case = matches_in_any_case(parent->holds);
  // `places` can have several bits, as for `br` and `path`, and one shared bit is enough. The
  // first match is returned, so two rows with a common place must not share a name or alias; the
  // later one could not be reached.
  for (const tq_element_kind &kind : kKinds)
    if ((kind.places & parent->holds) && is_named(kind, name, any_case)) return &kind;
  return nullptr;
}

// Text, comments and other nodes that are not elements give null, the same answer as for an
// unknown element name.
const tq_element_kind *tq_child_kind(const tq_element_kind &parent, const ydom_node_t *child) {
  if (!ydom_node_is_element(child)) return nullptr;
  return tq_child_kind(&parent, ydom_node_name_ref(child));
}

// Looks the name up as a child of `card`. Templates and data cards hold the same place,
// TQ_PLACE_BODY, so the answer is valid for their children as well.
tq_drawer_fn tq_card_drawer(const char *name) {
  const tq_element_kind *kind = tq_child_kind(&kKinds[TQ_KIND_CARD], name);
  // Every kind that stands in a body has a drawer, so null from here means that the name is not a
  // card element. A body kind added through row() would break that.
  return kind ? kind->drawer : nullptr;
}

// Attribute names match exactly, even on elements whose own name may be written in any case:
// `<TEXT>` is a text, but its `Width` is not `width`.
bool tq_kind_has_attribute(const tq_element_kind *kind, const char *name) {
  if (!kind || !name) return false;
  // Comparing the first letters saves a strcmp for most rows, as this may run for every attribute
  // read. An empty name matches nothing, since every row's name has at least one character.
  for (const tq_attribute_row &attribute : kind->attributes)
    if (attribute.name[0] == name[0] && strcmp(attribute.name, name) == 0) return true;
  return false;
}

// Uses the same place and case rule as tq_child_kind, so the suggestion is a name that would be
// accepted inside this parent.
const char *tq_closest_child_name(const tq_element_kind *parent, const char *name) {
  if (!parent || !name || parent->holds == TQ_PLACE_NONE) return nullptr;
  tq_closest_name_finder closest(name, matches_in_any_case(parent->holds));
  for (const tq_element_kind &kind : kKinds) {
    // Kinds of other places are skipped, however close their names are. A misspelt `crad` in a
    // deck can lead to `card`, but the same word in a text cannot.
    if (!(kind.places & parent->holds)) continue;
    closest.consider(kind.name);
    // An alias can be the suggestion itself: it is returned as written in the table and not
    // replaced by the main name.
    for (const char *alias : kind.aliases) closest.consider(alias);
  }
  return closest.best();
}

// Compares with case, because attributes are matched exactly. Only the kind's own table is
// searched, so an attribute that other elements take is not suggested.
const char *tq_closest_attribute(const tq_element_kind *kind, const char *name) {
  if (!kind || !name) return nullptr;
  tq_closest_name_finder closest(name, false);
  for (const tq_attribute_row &attribute : kind->attributes) closest.consider(attribute.name);
  return closest.best();
}

// A name has a meaning only within its parent, so the kind is found in two passes: up to the top
// to collect the ancestors, then down from the root, looking up each name inside the kind found
// before. Null means that the element does not hang from a known root or that some level is
// unknown.
const tq_element_kind *tq_kind_of(const ydom_node_t *element) {
  // The elements from `element` up to the root element, bottom first.
  const ydom_node_t *chain[kDeepestKind + 1];
  int depth = 0;
  // Stops at the first ancestor that is not an element, which for a whole document is the node
  // above the root element. If `element` itself is no element, the chain stays empty.
  for (const ydom_node_t *node = element; ydom_node_is_element(node); node = ydom_node_parent(node)) {
    // The chain has nine slots, for the root and eight levels below it; a tenth element returns
    // here before it is stored. A card's text stands at level 3, so five levels of markup nested
    // in it still have a kind and a sixth does not.
    if (depth > kDeepestKind) return nullptr;
    chain[depth++] = node;
  }
  const tq_element_kind *root = tq_root_kind();
  // The last entry is the topmost element. The depth is tested first because an empty chain has no
  // last entry.
  const char *top_name = depth > 0 ? ydom_node_name_ref(chain[depth - 1]) : nullptr;
  // Fragments without the registry's root end here, even if their elements have known names,
  // because nothing fixes their place.
  if (!top_name || strcmp(top_name, root->name) != 0) return nullptr;
  const tq_element_kind *kind = root;
  // Starts below the root at depth - 2 and ends at the element itself, index 0. For a text in a
  // card the chain is text, card, deck, root: depth is 4 and the indexes 2, 1, 0 look up deck,
  // card and text. An unknown level makes the kind null and ends the loop. For the root alone the
  // loop does not run and the root's kind is returned.
  for (int i = depth - 2; i >= 0 && kind; --i) kind = tq_child_kind(kind, ydom_node_name_ref(chain[i]));
  return kind;
}

