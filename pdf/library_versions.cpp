// The versions of the libraries under the PDF layer, as they were when the
// program was built.
#include <gif_lib.h>
#include <libdeflate.h>
#include <png.h>
#include <qpdf/DLL.h>

#include <cstdio>

#include "pdflib.h"

// jpeglib.h needs the declarations of stdio.h before it.
#include <jpeglib.h>

#define PDF_TEXT(x) #x
#define PDF_VERSION_TEXT(x) PDF_TEXT(x)

namespace {

struct library_version {
  const char *name;
  const char *version;
};

// One row per library the layer links with.
constexpr library_version kLibraries[] = {
    {"qpdf", QPDF_VERSION},
    {"libdeflate", LIBDEFLATE_VERSION_STRING},
    {"libpng", PNG_LIBPNG_VER_STRING},
#ifdef LIBJPEG_TURBO_VERSION
    {"libjpeg-turbo", PDF_VERSION_TEXT(LIBJPEG_TURBO_VERSION)},
#else
    {"libjpeg", PDF_VERSION_TEXT(JPEG_LIB_VERSION)},
#endif
    {"giflib",
     PDF_VERSION_TEXT(GIFLIB_MAJOR) "." PDF_VERSION_TEXT(GIFLIB_MINOR) "." PDF_VERSION_TEXT(GIFLIB_RELEASE)},
};

}  // namespace

std::string pdf_library_versions() {
  std::string text;
  for (const library_version &library : kLibraries) {
    if (!text.empty()) text += ", ";
    text += std::string(library.name) + " " + library.version;
  }
  return text;
}
