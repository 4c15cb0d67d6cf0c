// Process-wide logger. Every module reports through ylog_write; in the
// program's own runs the logger is never configured, so WARN and above go to
// standard error and nothing else is written.
#pragma once

enum ylog_level : unsigned { YLOG_DEBUG = 0, YLOG_INFO, YLOG_NOTE, YLOG_WARN, YLOG_ERR, YLOG_CRIT };

enum ylog_output : unsigned { YLOG_STDERR = 1, YLOG_FILE = 2, YLOG_SYSLOG = 4, YLOG_CALLBACK = 8 };

// `module` names the reporting module ("conf", "ysax", ...). The caller's
// message is formatted first and then placed after the prefix, so no outside
// text is ever used as a format.
int ylog_write(unsigned level, const char *module, int line, const char *function, const char *format, ...)
    __attribute__((format(printf, 5, 6)));
void ylog_init(unsigned flags, const char *path, const char *program, unsigned size);
void ylog_set_level(unsigned threshold);
void ylog_set_max_size(unsigned size);
void ylog_set_callback(void (*fn)(const char *line));
void ylog_set_ident(const char *ident);
void ylog_set_facility(int facility);
int ylog_module_enabled(const char *module);
// The number of messages of `level` or above passed to ylog_write since the
// process started, written or not: a run can tell whether it had warnings
// even when the threshold hides them.
unsigned long ylog_count(unsigned level);
void ylog_reset(unsigned threshold);
// Called with every WARN, ERR and CRIT message, whatever the threshold and
// the outputs, with its module and the caller's own text (no prefix), so that
// a run can gather the messages of what it is doing. Null for none.
typedef void (*ylog_observer)(unsigned level, const char *module, const char *text, void *context);
void ylog_set_observer(ylog_observer observer, void *context);

// A message a module can give: its level and its printf-style text. Each
// room lists the messages it can give in one header, as constants, so that
// a reader sees everything the room can say in one place:
//   constexpr ylog_message kEmptyBox = {YLOG_WARN, "Empty box declaration [line %d]."};
// The compiler checks the arguments against the text as it does for a
// literal format.
struct ylog_message {
  ylog_level level;
  const char *text;
};

// The one family of log macros; nothing else calls ylog_write. Each source
// file defines YLOG_MODULE_NAME before using them, e.g.
//   #define YLOG_MODULE_NAME "conf"
//   YLOG_SAY(kReadConf, kEmptyBox, line);
// A line names the operation it reports for: a named constant of the room
// (its public operation, such as "tq_put_box"), never the C function that
// happens to log it, so renaming, splitting or merging functions changes no
// message. YLOG_SAY_IN also names the module, for a shared helper that
// reports for the operation of another module that runs it.
#define YLOG_SAY(operation, message, ...) \
  YLOG_SAY_IN(YLOG_MODULE_NAME, operation, message __VA_OPT__(, ) __VA_ARGS__)
#define YLOG_SAY_IN(module, operation, message, ...) \
  ylog_write((message).level, module, __LINE__, operation, (message).text __VA_OPT__(, ) __VA_ARGS__)
// A DEBUG trace ("Entering", "Exiting") of a library module for `operation`,
// written only when YLOG_MODULES enables the module.
#define YLOG_TRACE_OF(operation, message)                                           \
  do {                                                                              \
    if (ylog_module_enabled(YLOG_MODULE_NAME))                                      \
      ylog_write(YLOG_DEBUG, YLOG_MODULE_NAME, __LINE__, operation, "%s", message); \
  } while (0)
