// libFuzzer target: the XML parts of workbooks. The first byte picks the
// kind (its lowest bit: XLSX or ODS) and whether styled runs are kept as
// markup (its second bit); the rest, cut at its first NUL byte, gives
// the sheet part and, for XLSX, the shared-string table after it. The parts
// are packed into a zip in memory, with a fixed workbook part for XLSX, so
// that the fuzzer's bytes reach the XML readers rather than the zip checks.
// Built and run by scripts/fuzz.sh (target "workbook").
#include <zip.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "data/workbook.h"
#include "ylog.h"

namespace {

// The bytes of a zip archive holding `parts` (name, content), or "".
std::string packed(std::initializer_list<std::pair<const char *, std::string_view>> parts) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t *buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  zip_t *archive = buffer ? zip_open_from_source(buffer, ZIP_TRUNCATE, &error) : nullptr;
  std::string bytes;
  if (archive) {
    zip_source_keep(buffer);
    for (const auto &[name, content] : parts) {
      zip_source_t *source = zip_source_buffer(archive, content.data(), content.size(), 0);
      if (source && zip_file_add(archive, name, source, 0) < 0) zip_source_free(source);
    }
    if (zip_close(archive) == 0 && zip_source_open(buffer) == 0) {
      char block[4096];
      zip_int64_t got;
      while ((got = zip_source_read(buffer, block, sizeof block)) > 0) bytes.append(block, got);
      zip_source_close(buffer);
    } else {
      zip_discard(archive);
    }
    zip_source_free(buffer);
  } else if (buffer) {
    zip_source_free(buffer);
  }
  zip_error_fini(&error);
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  ylog_set_level(YLOG_CRIT + 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size == 0) return 0;
  bool ods = data[0] & 1;
  bool markup = data[0] & 2;  // styled runs kept as markup
  std::string_view rest(reinterpret_cast<const char *>(data) + 1, size - 1);
  size_t nul = rest.find('\0');
  std::string_view sheet = rest.substr(0, nul);
  std::string_view strings = nul == std::string_view::npos ? std::string_view() : rest.substr(nul + 1);
  constexpr size_t kBudget = 4 * 1000 * 1000;
  tq_data_table table;
  table.file = "fuzz";
  if (ods) {
    tq_data_read_ods(packed({{"content.xml", sheet}}), tq_workbook_request{"", kBudget, markup}, &table);
  } else {
    std::string bytes =
        packed({{"xl/workbook.xml",
                 "<workbook><sheets><sheet name=\"S\" r:id=\"r1\"/></sheets>"
                 "<workbookPr date1904=\"1\"/></workbook>"},
                {"xl/_rels/workbook.xml.rels",
                 "<Relationships><Relationship Id=\"r1\" Target=\"sheet.xml\"/></Relationships>"},
                {"xl/styles.xml",
                 "<styleSheet><numFmts><numFmt numFmtId=\"164\" formatCode=\"yyyy\"/>"
                 "<numFmt numFmtId=\"165\" formatCode=\"[h]:mm:ss\"/></numFmts>"
                 "<cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/><xf numFmtId=\"164\"/>"
                 "<xf numFmtId=\"20\"/><xf numFmtId=\"165\"/></cellXfs></styleSheet>"},
                {"xl/sharedStrings.xml", strings},
                {"xl/sheet.xml", sheet}});
    tq_data_read_xlsx(bytes, tq_workbook_request{"1", kBudget, markup}, &table);
  }
  return 0;
}
