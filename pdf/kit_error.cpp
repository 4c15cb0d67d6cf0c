// Raising and recording kit errors.
#include "kit_error.h"

#include <cstdarg>
#include <cstdio>

#include "pdf_document.h"

// Throws errors whose messages are cut to 511 characters and carry no operation name; recording
// then fills in the name and copies the error to the handle.
void pdf_fail(int errnum, const char *format, ...) {
  char message[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(message, sizeof message, format, args);
  va_end(args);
  throw pdf_error(errnum, "", message);
}

void pdf_record_error(PDF *p, pdf_error &error, const char *apiname) {
  // A name already set by a nested operation stays.
  if (error.apiname.empty()) error.apiname = apiname;
  if (p == nullptr) return;
  p->last_error.errnum = error.errnum;
  p->last_error.apiname = error.apiname;
  p->last_error.message = error.message;
}
