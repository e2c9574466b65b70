// What every reader's fuzz target checks of a workbook it managed to load:
// formulas evaluate, and the workbook survives a save and load unchanged.
#pragma once

#include "sheet/native_file.h"

#include <cstdlib>

inline void checkLoadedWorkbook(sheet::Workbook& wb)
{
    wb.recalculateAll();
    const QByteArray saved = sheet::NativeFile::serialize(wb);
    auto again = sheet::NativeFile::parse(saved);
    if (!again || sheet::NativeFile::serialize(*again) != saved)
        std::abort();
}
