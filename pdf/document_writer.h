// Creating a document's skeleton and writing the finished document.
#pragma once

#include "pdf_document.h"

// A new empty document (catalog and page tree) with the options of
// PDF_begin_document applied: "compatibility", "masterpassword",
// "userpassword", "viewerpreferences". Malformed options are kit errors.
std::unique_ptr<pdf_document> pdf_document_create(const char *optlist);

// Appends the finished page dictionary to the page tree.
void pdf_document_add_page(pdf_document &doc, QPDFObjectHandle page);

// Writes the document to its temporary file and renames it over the target:
// the information dictionary, then QPDF's writer with the stream data as we
// compressed it, the version asked for, encryption when passwords are set
// (1.3: 40-bit RC4, 1.4 and 1.5: 128-bit RC4, 1.7: AES-256), object streams
// for 1.5 and 1.7 and a deterministic ID when unencrypted. A failure is a
// kit error carrying the system's reason; the temporary file is then removed
// and an older file at the target left as it was.
void pdf_document_write(pdf_document &doc);
