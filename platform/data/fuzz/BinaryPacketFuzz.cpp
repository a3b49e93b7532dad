// libFuzzer target: the binary packet decoder. The input is the packet body
// after the signature and version. Whatever decodes must encode again and
// decode to an equal packet; anything but FormatError is a fault. The
// straight decode into row blocks runs on the same bytes: what it reads
// the packet decoder must read too.
#include "platform/core/Errors.h"
#include "platform/data/DataPacket.h"
#include "platform/data/PacketCommon_p.h"
#include "platform/data/RowStore.h"

#include <memory>
#include <vector>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QByteArray bytes("\x89TDP\x01", 5);
    bytes.append(reinterpret_cast<const char*>(data), qsizetype(size));
    struct Sink final : platform::packet::FlatRowSink {
        std::unique_ptr<platform::detail::RowLayout> layout;
        std::vector<platform::detail::PackedRow> rows;
        const platform::detail::RowLayout* Begin(const platform::DataPacket& header, std::size_t n) override
        {
            layout = std::make_unique<platform::detail::RowLayout>(header.fields);
            rows.resize(n);
            return layout.get();
        }
        void Row(std::size_t index, platform::detail::PackedRow&& row) override { rows[index] = std::move(row); }
    } sink;
    const bool flat = platform::packet::DecodeFlatBinaryPacket(bytes, sink);
    if (flat) {
        for (const platform::detail::PackedRow& row : sink.rows) {
            for (int c = 0; c < sink.layout->Count(); ++c)
                (void)row.Get(*sink.layout, c);
        }
    }
    platform::DataPacket packet;
    try {
        packet = platform::DecodeBinaryPacket(bytes);
    } catch (const platform::FormatError&) {
        if (flat)
            std::abort();
        return 0;
    }
    if (!(platform::DecodeBinaryPacket(platform::EncodeBinaryPacket(packet)) == packet))
        std::abort();
    return 0;
}
