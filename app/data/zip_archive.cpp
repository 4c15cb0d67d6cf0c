// Zip parts through libzip, read in blocks and stopped at the budget: the
// sizes an archive claims are not trusted, only the bytes that come out.
#include "zip_archive.h"

#include <zip.h>

namespace {

constexpr size_t kBlock = 64 * 1024;

}  // namespace

tq_zip_archive::tq_zip_archive(std::string_view bytes, size_t budget) : budget_(budget) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t *source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  if (source) {
    archive_ = zip_open_from_source(source, ZIP_RDONLY, &error);
    if (!archive_) zip_source_free(source);
  }
  zip_error_fini(&error);
}

tq_zip_archive::~tq_zip_archive() {
  if (archive_) zip_discard(archive_);
}

tq_zip_status tq_zip_archive::read(const char *name, std::string *content) {
  content->clear();
  if (!archive_) return tq_zip_status::kBroken;
  zip_file_t *file = zip_fopen(archive_, name, 0);
  if (!file) return tq_zip_status::kMissing;
  tq_zip_status status = tq_zip_status::kOk;
  char block[kBlock];
  for (;;) {
    zip_int64_t got = zip_fread(file, block, sizeof block);
    if (got < 0) {
      status = tq_zip_status::kBroken;
      break;
    }
    if (got == 0) break;
    if (static_cast<size_t>(got) > budget_) {
      status = tq_zip_status::kTooLarge;
      break;
    }
    budget_ -= static_cast<size_t>(got);
    content->append(block, static_cast<size_t>(got));
  }
  zip_fclose(file);
  if (status != tq_zip_status::kOk) content->clear();
  return status;
}
