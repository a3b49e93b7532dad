// libFuzzer target: the XML packet decoder. Whatever decodes must encode
// again and decode to an equal packet; anything but FormatError is a fault.
#include "platform/core/Errors.h"
#include "platform/data/DataPacket.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray xml(reinterpret_cast<const char*>(data), qsizetype(size));
    platform::DataPacket packet;
    try {
        packet = platform::DecodeXmlPacket(xml);
    } catch (const platform::FormatError&) {
        return 0;
    }
    if (!(platform::DecodeXmlPacket(platform::EncodeXmlPacket(packet)) == packet))
        std::abort();
    return 0;
}
