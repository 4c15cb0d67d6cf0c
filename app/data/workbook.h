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

// Each fills `table` (whose `file` names it in messages) from the chosen
// sheet of the workbook in `bytes`; every byte unpacked and every cell kept
// counts against `budget`. Rows past the header that are too long are
// reported as in CSV; the other faults are left to the caller to report.
tq_workbook_status tq_data_read_xlsx(std::string_view bytes, const std::string &sheet, size_t budget,
                                     tq_data_table *table);
tq_workbook_status tq_data_read_ods(std::string_view bytes, const std::string &sheet, size_t budget,
                                    tq_data_table *table);

// Reads the workbook of `source` (XLSX or ODS) from `bytes`; false after a
// warning naming the element's line when it gives no table.
bool tq_data_read_workbook(std::string_view bytes, const tq_data_source &source, tq_data_table *table);
