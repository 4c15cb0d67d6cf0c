// Passwords from files and environment variables, so that they need not be
// written on a command line that other users can read in the process list.
#include <cstdlib>
#include <fstream>
#include <string>

#include "cli.h"
#include "cli_messages.h"

#define YLOG_MODULE_NAME "main"

namespace {

// The first line of the file at `path`, without its line end, and without
// the UTF-8 byte order mark editors may put at the start of the file: it is
// not part of the password anyone would type.
bool read_first_line(const char *path, std::string *line) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::getline(in, *line);
  if (in.bad()) return false;
  if (!line->empty() && line->back() == '\r') line->pop_back();
  if (line->starts_with("\xEF\xBB\xBF")) line->erase(0, 3);
  return true;
}

// Fills `*password` from `file`, or else from the variable `variable`, when
// the command line gave no password text. False when the file is unreadable.
bool read_password(const char **password, const char *file, const char *variable, std::string *storage) {
  if (file) {
    if (!read_first_line(file, storage)) {
      YLOG_SAY(kOpMain, kMsgUnreadablePasswordFile, file);
      return false;
    }
    *password = storage->c_str();
    return true;
  }
  const char *value = getenv(variable);
  if (!*password && value) *password = value;
  return true;
}

}  // namespace

bool tq_read_passwords(tq_command_line *cl, std::string storage[2]) {
  tq_overrides *o = &cl->overrides;
  return read_password(&o->master_password, cl->owner_password_file, "TQ_OWNER_PASSWORD", &storage[0]) &&
         read_password(&o->user_password, cl->user_password_file, "TQ_USER_PASSWORD", &storage[1]);
}
