// The parts of a zip archive (XLSX and ODS workbooks), read whole into
// memory under a budget of bytes shared by every part read, so that a small
// archive that expands without end is refused early.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

typedef struct zip zip_t;

enum class tq_zip_status { kOk, kMissing, kTooLarge, kBroken };

class tq_zip_archive {
 public:
  // Opens the archive held in `bytes`, which must outlive this object;
  // every part read counts against `budget` bytes.
  tq_zip_archive(std::string_view bytes, size_t budget);
  ~tq_zip_archive();
  tq_zip_archive(const tq_zip_archive &) = delete;
  tq_zip_archive &operator=(const tq_zip_archive &) = delete;

  bool is_open() const { return archive_ != nullptr; }
  // What is left of the budget.
  size_t remaining() const { return budget_; }
  // Reads the part `name` into `content`. kTooLarge as soon as the bytes
  // read pass the budget left, whatever size the archive claims.
  tq_zip_status read(const char *name, std::string *content);

 private:
  zip_t *archive_ = nullptr;
  size_t budget_;
};
