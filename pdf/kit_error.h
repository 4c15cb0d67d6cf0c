// Raising kit errors and running an operation under the layer's error rule:
// every pdf_error leaving a PDF_* operation carries that operation's name and
// is remembered on the handle for PDF_get_errnum / _apiname / _errmsg.
#pragma once

#include <new>
#include <string>

#include "pdflib.h"

// Throws pdf_error with `errnum` and a printf-style message; the operation
// name is filled in by pdf_run_api.
[[noreturn]] void pdf_fail(int errnum, const char *format, ...) __attribute__((format(printf, 2, 3)));

// Records `error` as the handle's last error (p may be null).
void pdf_record_error(PDF *p, pdf_error &error, const char *apiname);

// Runs `body` as the operation `apiname`: errors from QPDF or allocation are
// turned into pdf_error, the error is recorded, then rethrown.
template <typename Body>
auto pdf_run_api(PDF *p, const char *apiname, Body &&body) -> decltype(body()) {
  try {
    if (p == nullptr) pdf_fail(PDF_ERR_HANDLE, "No PDF handle given.");
    return body();
  } catch (pdf_error &error) {
    pdf_record_error(p, error, apiname);
    throw;
  } catch (const std::bad_alloc &) {
    pdf_error error(PDF_ERR_MEMORY, "", "Out of memory.");
    pdf_record_error(p, error, apiname);
    throw error;
  } catch (const std::exception &other) {
    pdf_error error(PDF_ERR_IO, "", other.what());
    pdf_record_error(p, error, apiname);
    throw error;
  }
}
