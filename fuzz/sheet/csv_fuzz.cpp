// Feeds arbitrary text to the CSV import; its formulas are evaluated too.
#include "fuzz_check.h"
#include "sheet/csv_import.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    sheet::Workbook wb;
    wb.addSheet("Data");
    wb.addSheet("Loan Calc");
    if (sheet::CsvImport::import(
            wb, 1, QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size))))
        checkLoadedWorkbook(wb);
    return 0;
}
