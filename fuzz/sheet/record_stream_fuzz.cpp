// Feeds arbitrary bytes to the record-stream reader.
#include "fuzz_check.h"
#include "sheet/record_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto wb = sheet::RecordStream::parse(
        QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    if (wb)
        checkLoadedWorkbook(*wb);
    return 0;
}
