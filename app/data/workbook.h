// Spreadsheet workbooks as data: XLSX and ODS files read into a table from
// one of their sheets, within a budget of bytes against archives and tables
// that expand without end.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "data.h"
#include "model/model.h"

enum class tq_workbook_status { kOk, kNotAWorkbook, kNoSuchSheet, kTooLarge, kEmpty };

// The 0-based position among `names` of the sheet that `sheet` names: by
// name, else by its 1-based position when it is a number; empty names the
// first. -1 when there is no such sheet.
long tq_sheet_index(const std::vector<std::string> &names, const std::string &sheet);

// What to read from a workbook: the sheet (as tq_sheet_index takes it), the
// bytes that unpacking and the cells kept may spend, and whether the styled
// runs of a text cell become markup (`<b>`, `<i>`, `<u>`, `<s>`, `<br/>`).
struct tq_workbook_request {
  std::string sheet;
  size_t budget;
  bool markup = false;
};

// Each fills `table` (whose `file` names it in messages) from the sheet of
// the workbook in `bytes` that `request` names. Rows past the header that
// are too long are reported as in CSV; the other faults are left to the
// caller to report.
tq_workbook_status tq_data_read_xlsx(std::string_view bytes, const tq_workbook_request &request,
                                     tq_data_table *table);
tq_workbook_status tq_data_read_ods(std::string_view bytes, const tq_workbook_request &request,
                                    tq_data_table *table);

// Reads the workbook of `source` (XLSX or ODS) from `bytes`; false after a
// warning naming the element's line when it gives no table.
bool tq_data_read_workbook(std::string_view bytes, const tq_data_source &source, tq_data_table *table);
