// libFuzzer target: the binary packet decoder. The input is the packet body
// after the signature and version. Whatever decodes must encode again and
// decode to an equal packet; anything but FormatError is a fault.
#include "platform/core/Errors.h"
#include "platform/data/DataPacket.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QByteArray bytes("\x89TDP\x01", 5);
    bytes.append(reinterpret_cast<const char*>(data), qsizetype(size));
    platform::DataPacket packet;
    try {
        packet = platform::DecodeBinaryPacket(bytes);
    } catch (const platform::FormatError&) {
        return 0;
    }
    if (!(platform::DecodeBinaryPacket(platform::EncodeBinaryPacket(packet)) == packet))
        std::abort();
    return 0;
}
