// The XML parts of workbooks read as a stream of events with the program's
// own event parser: a reader overrides what it needs and keeps no tree, so
// memory follows what it keeps, not the size of the part.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

class tq_xml_events {
 public:
  virtual ~tq_xml_events() = default;
  // Parses `bytes`; false on a syntax error or when a handler called stop().
  bool parse(std::string_view bytes);

  // `attributes` holds `count` pairs, each a name then its value, with
  // entity references as written (see attribute()).
  virtual void open(std::string_view name, const char *const *attributes, size_t count) = 0;
  virtual void close(std::string_view name) = 0;
  // Character data with entity references as written (see decoded()).
  virtual void text(const char *text) = 0;

 protected:
  // Ends the parse after the current event.
  void stop() { stopped_ = true; }

  // The decoded value of attribute `name`, or `fallback` when absent.
  static std::string attribute(const char *const *attributes, size_t count, const char *name,
                               const char *fallback = "");
  static bool has_attribute(const char *const *attributes, size_t count, const char *name);
  static std::string decoded(const char *text);

 private:
  bool stopped_ = false;
};
