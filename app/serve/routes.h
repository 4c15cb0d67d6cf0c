// What a request to the preview asks for, from its path alone. Every path
// starts with "/t/<token>/"; what follows names the page, one of its assets,
// the state, the event stream or a card picture by its generated name. No
// part of a path is ever used as a file name: names are looked up in the
// preview's own tables.
#pragma once

#include <string>
#include <string_view>

enum tq_route_kind {
  TQ_ROUTE_REFUSED,    // no token, or not the preview's: 403
  TQ_ROUTE_TOO_LONG,   // a path longer than any the preview makes: 414
  TQ_ROUTE_NOT_FOUND,  // the token is right but the path names nothing: 404
  TQ_ROUTE_PAGE,       // "/t/<token>/"
  TQ_ROUTE_ASSET,      // "/t/<token>/<asset>": a script or style sheet of the page
  TQ_ROUTE_STATE,      // "/t/<token>/state.json"
  TQ_ROUTE_EVENTS,     // "/t/<token>/events": the server-sent events
  TQ_ROUTE_CARD,       // "/t/<token>/card/<picture name>"
};

struct tq_route {
  tq_route_kind kind;
  std::string name;  // the asset's or picture's name; empty for the others
};

// The longest path served; longer ones are refused before anything else.
inline constexpr size_t kMaxPathLength = 256;

// Routes the request path `path` (a query after "?" is ignored) for the
// preview whose token is `token`.
tq_route tq_route_request(std::string_view token, std::string_view path);

// The HTTP status of a refusal: 403, 414 or 404; 200 for the others.
int tq_route_status(tq_route_kind kind);

// True when `name` is a card picture's name as the preview makes them:
// "<deck>-<card>-<front|back>-<16 hex digits>.png".
bool tq_is_card_picture_name(std::string_view name);
