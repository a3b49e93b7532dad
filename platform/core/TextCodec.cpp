/*
 * Converts between QString's UTF-16 and GBK bytes with iconv. Each direction takes its own
 * per-thread descriptor, reset before use, fills a buffer sized from the input length and cuts it
 * to what was written. iconv moves the input and output pointers even when it stops early, so both
 * loops resume from them, and the error code decides whether to grow the buffer, skip a character
 * or throw.
 */
#include "platform/core/TextCodec.h"

#include "platform/core/Errors.h"

#include <QtEndian>
#include <cerrno>
#include <cstring>
#include <iconv.h>

namespace platform {

namespace {

#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
// The byte order is spelled out because glibc's plain "UTF-16" would put a byte order mark in
// front of decoded text.
constexpr const char* Utf16Name = "UTF-16LE";
#else
constexpr const char* Utf16Name = "UTF-16BE";
#endif
constexpr const char* GbkName = "GBK";

// iconv_open reports failure with this value, not null, so it also serves as the "not open yet"
// mark.
const iconv_t NoDescriptor = reinterpret_cast<iconv_t>(-1);
const size_t ConversionFailed = static_cast<size_t>(-1);

// A conversion descriptor may not be used by two threads at once, so each
// thread opens its own on first use and keeps it.
class Descriptor {
public:
    // The name pointers are kept, not copied, so they must outlive the object; string literals do.
    Descriptor(const char* to, const char* from) : m_to(to), m_from(from) {}
    ~Descriptor()
    {
        if (m_cd != NoDescriptor)
            iconv_close(m_cd);
    }
    // A copy would close the same descriptor a second time.
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    // The descriptor in its initial state.
    iconv_t Get()
    {
        // A failed open leaves m_cd unset, so the next call tries again.
        if (m_cd == NoDescriptor) {
            m_cd = iconv_open(m_to, m_from);
            if (m_cd == NoDescriptor)
                throw Error(QStringLiteral("GBK conversion is not available: iconv cannot convert "
                                           "from %1 to %2 (%3)")
                                .arg(QLatin1StringView(m_from), QLatin1StringView(m_to),
                                     QString::fromLocal8Bit(std::strerror(errno))));
        }
        // Clears any state left by an earlier conversion that ended in an exception.
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        return m_cd;
    }

private:
    const char* m_to;
    const char* m_from;
    iconv_t m_cd = NoDescriptor;
};

iconv_t Encoder()
{
    thread_local Descriptor descriptor(GbkName, Utf16Name);
    return descriptor.Get();
}

iconv_t Decoder()
{
    thread_local Descriptor descriptor(Utf16Name, GbkName);
    return descriptor.Get();
}

} // namespace

// Under Skip the loop steps over what iconv refuses; under Fail the first such character throws. A
// two-unit text of one ASCII letter and one Chinese character gets 4 bytes of room, uses 3 and is
// truncated to 3.
QByteArray ToGbk(const QString& text, Unmappable unmappable)
{
    if (text.isEmpty())
        return {};
    iconv_t cd = Encoder();

    const ushort* units = text.utf16();
    const qsizetype unitCount = text.size();
    // GBK needs at most two bytes for one UTF-16 unit.
    QByteArray result(unitCount * 2, Qt::Uninitialized);

    // iconv takes a non-const input pointer but does not write through it.
    char* in = reinterpret_cast<char*>(const_cast<ushort*>(units));
    size_t inLeft = size_t(unitCount) * 2;
    char* out = result.data();
    size_t outLeft = size_t(result.size());

    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &out, &outLeft) != ConversionFailed)
            break;
        // Saved at once, since later calls may overwrite errno.
        const int error = errno;
        if (error == E2BIG) {
            // Resizing may move the buffer, so the write position is kept as an offset.
            const qsizetype written = out - result.data();
            result.resize(result.size() * 2);
            out = result.data() + written;
            outLeft = size_t(result.size() - written);
            continue;
        }
        if (error != EILSEQ && error != EINVAL)
            throw ConversionError(QStringLiteral("Text cannot be converted to GBK: %1")
                                      .arg(QString::fromLocal8Bit(std::strerror(error))));
        // A character without a GBK form, or a lone surrogate.
        const qsizetype position = (in - reinterpret_cast<const char*>(units)) / 2;
        // iconv stops at the start of the failing character. A surrogate pair there counts as one
        // character, and the bound is tested before the second unit is read.
        const bool pair = position + 1 < unitCount && QChar::isHighSurrogate(units[position])
            && QChar::isLowSurrogate(units[position + 1]);
        if (unmappable == Unmappable::Fail) {
            const char32_t codePoint = pair
                ? QChar::surrogateToUcs4(units[position], units[position + 1])
                : char32_t(units[position]);
            // Pads to four digits: 0xFF shows as 00FF, while 0x1F600 keeps its five.
            const QString hex = QString::number(uint(codePoint), 16).toUpper().rightJustified(4, u'0');
            throw ConversionError(
                QStringLiteral("Text cannot be converted to GBK: character U+%1 at position %2 "
                               "has no GBK form")
                    .arg(hex)
                    .arg(position));
        }
        // Counted in bytes, two per unit. If the skipped character was the last, the loop
        // condition ends the conversion.
        const size_t skip = pair ? 4 : 2;
        in += skip;
        inLeft -= skip;
    }
    result.truncate(out - result.data());
    return result;
}

// There is no skip mode here: a bad sequence or an input cut after a lead byte throws with its
// byte offset.
QString FromGbk(QByteArrayView gbk)
{
    if (gbk.isEmpty())
        return {};
    iconv_t cd = Decoder();

    // Every GBK character is one byte or two and decodes to one UTF-16 unit.
    QString result(gbk.size(), Qt::Uninitialized);
    char* in = const_cast<char*>(gbk.data());
    size_t inLeft = size_t(gbk.size());
    char* outBegin = reinterpret_cast<char*>(result.data());
    char* out = outBegin;
    // iconv counts bytes, the string counts UTF-16 units, hence the factor of two here and after
    // each resize.
    size_t outLeft = size_t(result.size()) * 2;

    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &out, &outLeft) != ConversionFailed)
            break;
        const int error = errno;
        const qsizetype offset = in - gbk.data();
        if (error == E2BIG) {
            const qsizetype written = out - outBegin;
            result.resize(result.size() * 2);
            // The data may have moved, so the start is read again before the write position is
            // rebuilt from it.
            outBegin = reinterpret_cast<char*>(result.data());
            out = outBegin + written;
            outLeft = size_t(result.size()) * 2 - size_t(written);
            continue;
        }
        if (error == EINVAL)
            throw ConversionError(
                QStringLiteral("Malformed GBK text: incomplete character at offset %1").arg(offset));
        if (error == EILSEQ)
            throw ConversionError(
                QStringLiteral("Malformed GBK text: invalid byte sequence at offset %1").arg(offset));
        throw ConversionError(QStringLiteral("GBK text cannot be decoded: %1")
                                  .arg(QString::fromLocal8Bit(std::strerror(error))));
    }
    // Turns the written bytes back into units.
    result.truncate((out - outBegin) / 2);
    return result;
}

} // namespace platform
