// The card walk. Templates may name further templates; the walk keeps its
// own stack of nodes being walked instead of recursing, so that a long chain
// of templates cannot exhaust the call stack, and it refuses to enter a
// template that is already on that stack, so that a cycle ends.
#include "card.h"

#include <cstring>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "data/data.h"
#include "draw_messages.h"
#include "expr/expr.h"

#define YLOG_MODULE_NAME "card"

namespace {

bool is_separator(char c) {
  return c == ',' || c == ';' || c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Reads the next item of a template list at *cursor into `item`: the run of
// characters up to the next separator, then the run of separators after it
// is skipped. False at the end of the list. A list that starts with a
// separator thus starts with an empty item.
bool next_template_item(const char **cursor, std::string *item) {
  const char *p = *cursor;
  if (!*p) return false;
  const char *start = p;
  while (*p && !is_separator(*p)) ++p;
  item->assign(start, p);
  while (*p && is_separator(*p)) ++p;
  *cursor = p;
  return true;
}

// Whether `node` is to be drawn: its `when` condition holds, or it has none.
// A condition that cannot be decided is reported under `module` and
// `operation`, and the node is not drawn.
bool wanted(tq_main *main, const ydom_node_t *node, const char *module, const char *operation) {
  tq_attribute_text when(node, tq_attr::when);
  if (!when.get()) return true;
  std::optional<bool> holds = tq_eval_condition(main, when.get());
  if (!holds && !main->expr.failed_on_reported_unknown)
    YLOG_SAY_IN(module, operation, kMsgExpressionError, tq_attr::when, tq_location_text(node).c_str());
  return holds.value_or(false);
}

// The rows of a `cards` element were chosen by its `when` as the deck was
// read; the other cards and the templates decide as they are drawn.
bool front_wanted(tq_main *main, const ydom_node_t *node) {
  if (strcmp(ydom_node_name_ref(node), "cards") == 0) return true;
  return wanted(main, node, YLOG_MODULE_NAME, kOpProcessCard);
}

// Hands every element child of `holder`, in document order, to its drawer.
void draw_elements(tq_drawer_lookup drawers, tq_main *main, tq_deck *deck, ydom_node_t *card,
                   ydom_node_t *holder, tq_measure x, tq_measure y) {
  for (ydom_node_t *child = ydom_node_first_child(holder); child; child = ydom_node_next(child)) {
    const char *name = ydom_node_is_element(child) ? ydom_node_name_ref(child) : nullptr;
    tq_drawer_fn draw = name ? drawers(name) : nullptr;
    if (!draw) continue;
    const tq_element_kind *kind = tq_child_kind(&tq_kind(TQ_KIND_CARD), name);
    // Messages about unknown variables name the element's place, once.
    tq_scoped_setting<tq_location> place(&main->expr.place, tq_location_of(child));
    main->expr.failed_on_reported_unknown = false;
    if (kind && !wanted(main, child, kind->module, kind->operation)) continue;
    draw(main, deck, card, child, x, y);
  }
}

// One node being walked on the front side: its template list, read item by
// item, and the search for the templates matching the current item.
struct walk_frame {
  ydom_node_t *node;
  tq_owned_text list;
  const char *cursor;
  std::string item;
  bool searching;  // the templates matching `item` are being gone through
  bool matched;
  uint32_t next_template;
  std::string cell;  // the data cell an item written $Name took, for messages; empty for none
};

class front_walk {
 public:
  front_walk(tq_drawer_lookup drawers, tq_main *main, tq_deck *deck, tq_measure x, tq_measure y)
      : drawers_(drawers), main_(main), deck_(deck), x_(x), y_(y) {}

  void run(ydom_node_t *card) {
    if (!front_wanted(main_, card)) return;
    enter(card);
    while (!stack_.empty()) step();
  }

 private:
  void enter(ydom_node_t *node) {
    walk_frame frame{
        node, tq_owned_text(tq_node_attribute(node, tq_attr::templates)), nullptr, {}, false, false, 0, {}};
    frame.cursor = frame.list ? frame.list.get() : "";
    stack_.push_back(std::move(frame));
    active_.insert(node);
  }

  void step() {
    walk_frame &top = stack_.back();
    if (top.searching) {
      continue_search(top);
    } else if (next_template_item(&top.cursor, &top.item)) {
      // An item written $Name names the template that the variable gives.
      top.cell =
          top.item[0] == '$' ? tq_data_cell_origin(main_, deck_, std::string_view(top.item).substr(1)) : "";
      top.searching =
          tq_data_substitute(main_, &top.item, tq_attr::templates, tq_location_of(top.node), kOpProcessCard);
      top.matched = false;
      top.next_template = 0;
    } else {
      // Templates done: the node's own elements go on top of them.
      ydom_node_t *node = top.node;
      active_.erase(node);
      stack_.pop_back();
      draw_elements(drawers_, main_, deck_, node, node, x_, y_);
    }
  }

  void continue_search(walk_frame &top) {
    ydom_node_t *found = tq_find_template(main_, top.item.c_str(), &top.next_template);
    if (!found) {
      top.searching = false;
      if (top.matched) return;
      if (!top.cell.empty())
        YLOG_SAY(kOpProcessCard, kMsgNoTemplateInCell, top.item.c_str(), top.cell.c_str(),
                 tq_location_text(top.node).c_str());
      else
        YLOG_SAY(kOpProcessCard, kMsgNoTemplate, top.item.c_str(), tq_location_text(top.node).c_str());
      return;
    }
    top.matched = true;
    if (active_.count(found)) {
      YLOG_SAY(kOpProcessCard, kMsgTemplateNamesItself, top.item.c_str(), tq_location_text(top.node).c_str());
      return;
    }
    if (wanted(main_, found, YLOG_MODULE_NAME, kOpProcessCard)) enter(found);  // may move `top`
  }

  tq_drawer_lookup drawers_;
  tq_main *main_;
  tq_deck *deck_;
  tq_measure x_, y_;
  std::vector<walk_frame> stack_;
  std::unordered_set<ydom_node_t *> active_;
};

}  // namespace

void tq_walk_card(tq_drawer_lookup drawers, tq_main *main, tq_deck *deck, ydom_node_t *card, tq_measure x,
                  tq_measure y) {
  if (!main || !card) return;
  front_walk(drawers, main, deck, x, y).run(card);
}

void tq_walk_card_back(tq_drawer_lookup drawers, tq_main *main, tq_deck *deck, ydom_node_t *card,
                       tq_measure x, tq_measure y) {
  if (!main || !card) return;
  tq_owned_text back(tq_node_attribute(card, tq_attr::back));
  if (!back || !front_wanted(main, card)) return;
  std::string id = back.get();
  if (!tq_data_substitute(main, &id, tq_attr::back, tq_location_of(card), kOpProcessCardBack)) return;
  uint32_t next = 0;
  while (ydom_node_t *found = tq_find_template(main, id.c_str(), &next))
    if (wanted(main, found, YLOG_MODULE_NAME, kOpProcessCardBack))
      draw_elements(drawers, main, deck, card, found, x, y);
}

void tq_process_card(tq_main *main, tq_deck *deck, ydom_node_t *card, tq_measure x, tq_measure y) {
  tq_walk_card(tq_card_drawer, main, deck, card, x, y);
}

void tq_process_card_back(tq_main *main, tq_deck *deck, ydom_node_t *card, tq_measure x, tq_measure y) {
  tq_walk_card_back(tq_card_drawer, main, deck, card, x, y);
}
