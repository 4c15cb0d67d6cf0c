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

// Each source file defines YLOG_MODULE_NAME before using YLOG, e.g.
//   #define YLOG_MODULE_NAME "conf"
//   YLOG(WARN, "Empty box declaration [line %d].", line);
#define YLOG(level, ...) ylog_write(YLOG_##level, YLOG_MODULE_NAME, __LINE__, __func__, __VA_ARGS__)
// The same, naming `function` instead of the caller: an internal helper
// reports under the public operation it works for, so a log line points at
// the documented entry.
#define YLOG_AS(function, level, ...) \
  ylog_write(YLOG_##level, YLOG_MODULE_NAME, __LINE__, function, __VA_ARGS__)
