// Gathering the print-shop check's findings while the document is drawn,
// and its one block in the log afterwards.
#include "preflight.h"

#include <string>

#include "conf.h"
#include "model_messages.h"

#define YLOG_MODULE_NAME "preflight"

namespace {

// Finds the deck by its address, not its content, and counts from 1 for the log. 0 means that the
// deck is not in the model's list.
int deck_number(const tq_main *main, const tq_deck *deck) {
  for (size_t i = 0; i < main->decks.size(); ++i)
    if (main->decks[i].get() == deck) return static_cast<int>(i + 1);
  return 0;
}

// A run that asked for the check covers all decks; otherwise only those laid out one card per page
// are covered, even when other decks share the document.
bool deck_is_checked(const tq_preflight &check, const tq_deck *deck) {
  return check.every_deck || deck->layout.per_card;
}

const char *face_name(bool back) {
  return back ? "back" : "front";
}

// ", and 3 more cards" when the finding repeats on other faces.
std::string others_text(const tq_preflight_finding &finding) {
  // Empty text lets the log line end after the first card. One other gives ", and 1 more card".
  if (finding.others == 0) return std::string();
  return ", and " + std::to_string(finding.others) + (finding.others == 1 ? " more card" : " more cards");
}

}  // namespace

void tq_preflight_start(tq_main *main, bool asked) {
  bool per_card = false;
  for (const auto &deck : main->decks) per_card = per_card || deck->per_card;
  // Leaving the record null is what switches the check off: the other functions test for it before
  // doing anything.
  if (!asked && !per_card) return;
  main->preflight = std::make_unique<tq_preflight>();
  main->preflight->every_deck = asked;
}

// Must run before the faces of a page begin, because they take their page index from this count:
// after the first call it is 1, and the faces get page 0.
void tq_preflight_page(tq_main *main) {
  if (main->preflight) ++main->preflight->pages;
}

void tq_preflight_face_begins(tq_main *main, const tq_deck *deck, int64_t index, const tq_layout_side &side,
                              const tq_box &trim) {
  tq_preflight *check = main->preflight.get();
  if (!check) return;
  // Set before the return below, so that a face of an unchecked deck clears the state left by the
  // face before it. Otherwise its findings would be noted against that earlier face.
  check->current = deck_is_checked(*check, deck);
  if (!check->current) return;
  const tq_deck_layout &layout = deck->layout;
  check->deck = deck;
  // Card index 0 becomes card 1. The last value is true when just one of the two half turns
  // applies, since two of them cancel out.
  check->face = {deck_number(main, deck), index + 1, side.back,    check->pages - 1,
                 layout.page_height,      trim,      layout.bleed, side.half_turn != side.turn_cards};
  // Without a bleed there is nothing for the edge scan to look at, so the face is not kept.
  if (layout.bleed > 0) check->faces.push_back(check->face);
}

tq_preflight *tq_preflight_checking(tq_main *main) {
  tq_preflight *check = main->preflight.get();
  return check && check->current ? check : nullptr;
}

void tq_preflight_note(std::vector<tq_preflight_finding> *list, const tq_preflight_face &face,
                       const std::string &what, double measure, double limit) {
  for (tq_preflight_finding &found : *list) {
    // Measure and limit take no part in the match, so a merged finding keeps the numbers of its
    // first face.
    if (found.what != what || found.deck != face.deck || found.back != face.back) continue;
    // The same text found twice on one card counts once: cards 4, 4 and 5 give one other.
    if (found.last_card != face.card) ++found.others;
    found.last_card = face.card;
    return;
  }
  list->push_back({what, face.deck, face.card, face.back, measure, limit, 0, face.card});
}

double tq_preflight_safe_distance(const tq_preflight &check) {
  // The deck stays null until a checked face has begun; the distance is then 0.
  return check.deck ? tq_measure_convert(check.deck->safe, TQ_POINT) : 0;
}

int64_t tq_preflight_report(const tq_main *main) {
  const tq_preflight *check = main->preflight.get();
  if (!check) return 0;
  // This line is a notice and does not add to the count.
  if (check->edges_unchecked) YLOG_SAY(kOpPreflightReport, kMsgPreflightEdgesUnchecked);
  // Counts merged findings, not faces: a text too close to the trim on twenty cards of one deck
  // and side adds 1.
  auto count = static_cast<long long>(check->unembedded_fonts.size() + check->low_images.size() +
                                      check->short_art.size() + check->close_texts.size());
  if (count == 0) {
    YLOG_SAY(kOpPreflightReport, kMsgPreflightClean);
    return 0;
  }
  YLOG_SAY(kOpPreflightReport, kMsgPreflightHeading, count);
  for (const std::string &font : check->unembedded_fonts)
    YLOG_SAY(kOpPreflightReport, kMsgPreflightFont, font.c_str());
  // The casts drop the fraction, so an image at 299.7 dpi is logged as 299 and not as the 300 it
  // fell short of.
  for (const tq_preflight_finding &f : check->low_images)
    YLOG_SAY(kOpPreflightReport, kMsgPreflightImage, f.what.c_str(), static_cast<int>(f.measure),
             static_cast<int>(f.limit), static_cast<long long>(f.card), f.deck, face_name(f.back),
             others_text(f).c_str());
  for (const tq_preflight_finding &f : check->short_art)
    YLOG_SAY(kOpPreflightReport, kMsgPreflightArt, f.what.c_str(), static_cast<long long>(f.card), f.deck,
             face_name(f.back), others_text(f).c_str());
  for (const tq_preflight_finding &f : check->close_texts)
    YLOG_SAY(kOpPreflightReport, kMsgPreflightText, f.what.c_str(), f.measure, f.limit,
             static_cast<long long>(f.card), f.deck, face_name(f.back), others_text(f).c_str());
  return count;
}
