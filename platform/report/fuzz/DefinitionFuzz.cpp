// libFuzzer target: the .prm definition reader. Whatever it accepts must
// write back and read again to the same bytes; everything else must be
// refused with a FormatError, never a crash.

#include "platform/core/Errors.h"
#include "platform/report/PrmFormat.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const platform::report::ReportDefinition d = platform::report::ReadDefinition(bytes, QStringLiteral("fuzz.prm"));
        const QByteArray written = platform::report::WriteDefinition(d);
        const platform::report::ReportDefinition again = platform::report::ReadDefinition(written, QStringLiteral("again.prm"));
        if (platform::report::WriteDefinition(again) != written)
            std::abort();   // a definition that does not survive its own round trip
    } catch (const platform::FormatError&) {
    }
    return 0;
}
