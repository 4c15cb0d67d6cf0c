// Workbook XML through the event parser of xml/, with its lent events: the
// parser keeps each string only for the call, and so does nothing else here.
// The parser cannot be stopped from a handler, so once stop() is called the
// events are dropped until the end.
#include "xml_events.h"

#include <cstdlib>
#include <cstring>

#include "ysax.h"
#include "ystr.h"

namespace {

tq_xml_events *events_of(ysax_t *sax) {
  return static_cast<tq_xml_events *>(sax->user_data);
}

}  // namespace

bool tq_xml_events::parse(std::string_view bytes) {
  ysax_t *sax = ysax_new(this);
  if (!sax) return false;
  sax->keep_blanks = true;  // a cell's blanks are part of its text
  ysax_set_tag_lent_hdlrs(
      sax,
      [](ysax_t *s, const char *name, const char *const *attributes, size_t count) {
        if (!events_of(s)->stopped_) events_of(s)->open(name, attributes, count);
      },
      [](ysax_t *s, const char *name) {
        if (!events_of(s)->stopped_) events_of(s)->close(name);
      });
  ysax_set_inside_lent_hdlr(sax, [](ysax_t *s, const char *text) {
    if (!events_of(s)->stopped_) events_of(s)->text(text);
  });
  ystatus status = ysax_read_bytes(sax, bytes.data(), bytes.size(), 1);
  ysax_del(sax);
  return status == TQ_OK && !stopped_;
}

std::string tq_xml_events::attribute(const char *const *attributes, size_t count, const char *name,
                                     const char *fallback) {
  for (size_t i = 0; i < count; ++i)
    if (strcmp(attributes[2 * i], name) == 0) return decoded(attributes[2 * i + 1]);
  return fallback;
}

bool tq_xml_events::has_attribute(const char *const *attributes, size_t count, const char *name) {
  for (size_t i = 0; i < count; ++i)
    if (strcmp(attributes[2 * i], name) == 0) return true;
  return false;
}

std::string tq_xml_events::decoded(const char *text) {
  char *plain = ystr_xml_unescape(text);
  std::string result = plain ? plain : "";
  free(plain);
  return result;
}
