// Choosing a workbook's sheet, and reading a workbook file for a `cards`
// element with the messages its faults give.
#include "workbook.h"

#include <cstdlib>

#include "data.h"
#include "data_messages.h"

// Runs the XLSX or ODS reader on a workbook's bytes and turns its status into true, or into false
// with a message where one is still due. The messages take the file name from the table, so
// table->file must be set beforehand. tq_sheet_index stands apart and resolves a sheet's name or
// 1-based position to a 0-based index.
#define YLOG_MODULE_NAME "data"

long tq_sheet_index(const std::vector<std::string> &names, const std::string &sheet) {
  if (names.empty()) return -1;
  if (sheet.empty()) return 0;
  // Names come before positions, so a sheet called "2" is found even when it is the third.
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == sheet) return static_cast<long>(i);
  char *end;
  unsigned long position = strtoul(sheet.c_str(), &end, 10);
  // strtoul accepts leading blanks and signs, hence the test of the first character. With three
  // sheets "2" gives 1, while "0", "4", "-1" and "2x" give -1.
  if (*end != '\0' || sheet[0] < '0' || sheet[0] > '9' || position < 1 || position > names.size()) return -1;
  return static_cast<long>(position - 1);
}

bool tq_data_read_workbook(std::string_view bytes, const tq_data_source &source, tq_data_table *table) {
  const tq_workbook_request request{source.sheet ? source.sheet : "", source.max_size, source.markup};
  const std::string &sheet = request.sheet;
  tq_workbook_status status = source.format == TQ_DATA_XLSX ? tq_data_read_xlsx(bytes, request, table)
                                                            : tq_data_read_ods(bytes, request, table);
  const char *file = table->file.c_str();
  switch (status) {
    case tq_workbook_status::kOk:
      return true;
    case tq_workbook_status::kEmpty:
      return false;  // reported as a file without a header
    case tq_workbook_status::kNotAWorkbook:
      YLOG_SAY(kOpReadDeckData, kMsgNotAWorkbook, file, source.format == TQ_DATA_XLSX ? "XLSX" : "ODS",
               tq_location_text(source.place).c_str());
      return false;
    case tq_workbook_status::kNoSuchSheet:
      YLOG_SAY(kOpReadDeckData, kMsgNoSuchSheet, sheet.c_str(), file, tq_location_text(source.place).c_str());
      return false;
    case tq_workbook_status::kTooLarge:
      YLOG_SAY(kOpReadDeckData, kMsgDataTooLarge, file, static_cast<unsigned long long>(source.max_size),
               tq_location_text(source.place).c_str());
      return false;
  }
  return false;
}
