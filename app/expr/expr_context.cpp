// Builds the expression context of a run: the deck count, pi, the named
// colours, one element per paper size and the function table.
#include <cstring>
#include <string>

#include "expr_eval.h"
#include "expr_functions.h"
#include "model/model.h"

namespace {

// Supplies the names an expression can use and tells whether a variable name belongs to the
// program. tq_expr_init opens the context first and then fills it from the tables here: scalars,
// colours, papers and functions of fixed arity. tq_expr_is_builtin_name reads the same colour
// table and paper names without a context, so a new colour or paper reaches both. A new scalar has
// to be added by hand both in tq_expr_init and in kDrawingVariables. Variadic functions stay out
// of the context and are found through tq_expr_find_variadic.
struct named_color {
  const char *name;
  double red, green, blue;
};

constexpr named_color kColors[] = {
    {"BLACK", 0, 0, 0},           {"WHITE", 1, 1, 1},
    {"GREY", 0.5, 0.5, 0.5},      {"RED", 1, 0, 0},
    {"GREEN", 0, 1, 0},           {"BLUE", 0, 0, 1},
    {"YELLOW", 1, 1, 0},          {"TURQUOISE", 0, 1, 1},
    {"PURPLE", 1, 0, 1},          {"DARK_RED", 0.5, 0, 0},
    {"DARK_GREEN", 0, 0.5, 0},    {"DARK_BLUE", 0, 0, 0.5},
    {"DARK_YELLOW", 0.5, 0.5, 0}, {"DARK_TURQUOISE", 0, 0.5, 0.5},
    {"DARK_PURPLE", 0.5, 0, 0.5},
};

struct named_function {
  const char *name;
  int arity;
  tq_expr_fn fn;
};

// The C++ signature has three operand slots whatever the arity; the number here tells the context
// how many the name takes. The word and the symbol of an operator share one template instance, so
// "plus" and "+" cannot drift apart.
constexpr named_function kFunctions[] = {
    {"var", 1, tq_expr_f_var},
    {"width", 1, tq_expr_f_width},
    {"height", 1, tq_expr_f_height},
    {"landscape", 1, tq_expr_f_landscape},
    {"plus", 2, tq_expr_f_operator<TQ_EXPR_PLUS>},
    {"minus", 2, tq_expr_f_operator<TQ_EXPR_MINUS>},
    {"mult", 2, tq_expr_f_operator<TQ_EXPR_MULT>},
    {"div", 2, tq_expr_f_operator<TQ_EXPR_DIV>},
    {"mod", 2, tq_expr_f_operator<TQ_EXPR_MOD>},
    {"+", 2, tq_expr_f_operator<TQ_EXPR_PLUS>},
    {"-", 2, tq_expr_f_operator<TQ_EXPR_MINUS>},
    {"*", 2, tq_expr_f_operator<TQ_EXPR_MULT>},
    {"/", 2, tq_expr_f_operator<TQ_EXPR_DIV>},
    {"%", 2, tq_expr_f_operator<TQ_EXPR_MOD>},
    {"strlen", 1, tq_expr_f_strlen},
    {"strwidth", 3, tq_expr_f_strwidth},
    {"sin", 1, tq_expr_f_trigonometric<TQ_EXPR_SIN>},
    {"cos", 1, tq_expr_f_trigonometric<TQ_EXPR_COS>},
    {"tan", 1, tq_expr_f_trigonometric<TQ_EXPR_TAN>},
    {"asin", 1, tq_expr_f_trigonometric<TQ_EXPR_ASIN>},
    {"acos", 1, tq_expr_f_trigonometric<TQ_EXPR_ACOS>},
    {"atan", 1, tq_expr_f_trigonometric<TQ_EXPR_ATAN>},
    {"string", 1, tq_expr_f_string},
    {"scalar", 1, tq_expr_f_scalar},
    {"value", 1, tq_expr_f_value},
    {"element", 1, tq_expr_f_element},
    {"color", 1, tq_expr_f_color},
    {"not", 1, tq_expr_f_not},
    {"if", 3, tq_expr_f_if},
    {"empty", 1, tq_expr_f_empty},
    {"contains", 2, tq_expr_f_contains},
    {"upper", 1, tq_expr_f_upper},
    {"lower", 1, tq_expr_f_lower},
    {"replace", 3, tq_expr_f_replace},
    {"substr", 3, tq_expr_f_substr},
};

// There is no arity here, because the function receives its arguments as a span and has to look at
// their number itself.
struct variadic_function {
  const char *name;
  tq_expr_variadic_fn fn;
};

constexpr variadic_function kVariadicFunctions[] = {{"join", tq_expr_f_join}};

// The constant's name of a paper: upper case, with "-" and "/" written "_".
std::string paper_constant_name(const char *paper) {
  std::string name = paper;
  for (char &c : name) {
    // "-" and "/" are operators in kFunctions, so they cannot stay in a constant's name. A name
    // such as "ab-c/1" becomes "AB_C_1"; digits pass unchanged.
    if (c == '-' || c == '/')
      c = '_';
    else if (c >= 'a' && c <= 'z')
      c = static_cast<char>(c - 'a' + 'A');
  }
  return name;
}

void enter_paper(tq_main *main, int code) {
  const char *paper = tq_paper_name(code);
  // A code without a name is skipped, so gaps in the numbering are harmless to the loops of
  // enter_papers.
  if (paper)
    tq_expr_set_element(main, paper_constant_name(paper).c_str(), tq_paper_width(code),
                        tq_paper_height(code));
}

// Papers are entered in the order of codes 1 to 6, then 0 (a4), then the rest,
// so that A4 sits among the A sizes.
void enter_papers(tq_main *main) {
  for (int code = 1; code <= 6; code++) enter_paper(main, code);
  enter_paper(main, 0);
  // Starting at 7 completes the sequence without entering a code twice; a code added below
  // TQ_PAPER_COUNT is picked up here.
  for (int code = 7; code < TQ_PAPER_COUNT; code++) enter_paper(main, code);
}

}  // namespace

namespace {

// The variables the program sets as decks, sheets and cards are drawn.
constexpr const char *kDrawingVariables[] = {
    "PAGE",        "PAGE_DIM",      "PAGE_DIMENSION",    "CARD",        "CARD_DIM",        "CARD_DIMENSION",
    "MARGIN",      "MARGIN_DIM",    "MARGIN_DIMENSION",  "SPACE",       "SPACE_DIM",       "SPACE_DIMENSION",
    "CARD_DECK",   "CARDS_IN_DECK", "NBR_CARDS_IN_DECK", "DECK_INDEX",  "DECK_TOTAL",      "CARD_BLEED",
    "CARD_TRIM_WIDTH", "CARD_TRIM_HEIGHT", "CARD_INDEX", "ROW",         "COPY",            "PI",
};

}  // namespace

// The comparison is exact and respects case: "PI" is built in, "pi" is not. Function names are not
// looked at, so "plus" gives false.
bool tq_expr_is_builtin_name(std::string_view name) {
  for (const char *builtin : kDrawingVariables)
    if (name == builtin) return true;
  for (const named_color &color : kColors)
    if (name == color.name) return true;
  // The names are built by the same helper that enter_paper uses, so the test matches the
  // constants as they were entered.
  for (int code = 0; code < TQ_PAPER_COUNT; code++) {
    const char *paper = tq_paper_name(code);
    if (paper && name == paper_constant_name(paper)) return true;
  }
  return false;
}

// `name` must not be null, since strcmp reads it at once.
tq_expr_variadic_fn tq_expr_find_variadic(const char *name) {
  for (const variadic_function &function : kVariadicFunctions)
    if (strcmp(function.name, name) == 0) return function.fn;
  return nullptr;
}

ystatus tq_expr_init(tq_main *main) {
  // The context must be open before anything is entered; on failure its status goes back unchanged
  // and no entry is tried.
  ystatus status = tq_expr_open_context(main);
  if (status != TQ_OK) return status;
  // Entries that cannot be added for lack of memory are simply missing; the
  // lookups that need them then fail with their own messages.
  tq_expr_set_scalar(main, "DECK_TOTAL", static_cast<double>(main->decks.size()));
  tq_expr_set_scalar(main, "PI", 3.141592653589793);
  for (const named_color &color : kColors)
    tq_expr_set_color(main, color.name, color.red, color.green, color.blue);
  enter_papers(main);
  for (const named_function &function : kFunctions)
    tq_expr_add_func(main, function.name, function.arity, function.fn);
  return TQ_OK;
}
