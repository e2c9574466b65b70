// Feeds arbitrary bytes to the workbook file reader, both as a whole file and
// as contents past the checksum (so that the fuzzer reaches the contents).
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* bytes = reinterpret_cast<const char*>(data);
    auto whole = sheet::NativeFile::parse(QByteArray(bytes, static_cast<qsizetype>(size)));
    if (whole)
        checkLoadedWorkbook(*whole);
    const size_t skip = size >= 16 ? 16 : 0;
    auto contents = sheet::NativeFile::parseContents(bytes + skip, size - skip);
    if (contents)
        checkLoadedWorkbook(*contents);
    return 0;
}
