#pragma once
// A growing output buffer for the packet encoders, with UTF-16 to UTF-8
// conversion straight into it (no temporary QByteArray per text).

#include <QByteArray>
#include <QChar>
#include <QStringView>
#include <algorithm>
#include <cstdint>
#include <cstring>

namespace platform::packet {

class ByteBuffer {
public:
    explicit ByteBuffer(std::size_t reserve)
    {
        m_buf.resize(qsizetype(std::max<std::size_t>(reserve, 256)));
        m_p = m_buf.data();
        m_end = m_p + m_buf.size();
    }

    // The same, sized to exactly reserve bytes (not rounded up to a power
    // of two), in the allocation of reuse when nothing else holds it (its
    // bytes are written over from its start; none of them is read), else
    // in fresh memory.
    ByteBuffer(QByteArray reuse, std::size_t reserve)
    {
        if (!reuse.isNull() && reuse.isDetached()) {
            QByteArray::DataPointer& d = reuse.data_ptr();
            d.setBegin(d.data() - d.freeSpaceAtBegin());
            d.size = 0;
            m_buf = std::move(reuse);
        }
        const qsizetype size = qsizetype(std::max<std::size_t>(reserve, 256));
        m_buf.reserve(size);
        m_buf.resize(size);
        m_p = m_buf.data();
        m_end = m_p + m_buf.size();
    }

    [[gnu::always_inline]] void Need(std::size_t n)
    {
        if (std::size_t(m_end - m_p) < n) [[unlikely]]
            Grow(n);
    }

    // Room for n more bytes, grown to exactly that when short.
    void Reserve(std::size_t n)
    {
        if (std::size_t(m_end - m_p) < n)
            Resize(std::size_t(m_p - m_buf.data()) + n);
    }

    [[gnu::always_inline]] void Put(char c)
    {
        Need(1);
        *m_p++ = c;
    }

    [[gnu::always_inline]] void Put(const char* data, std::size_t n)
    {
        Need(n);
        if (n)
            std::memcpy(m_p, data, n);
        m_p += n;
    }

    template <std::size_t N>
    void Literal(const char (&text)[N])
    {
        Put(text, N - 1);
    }

    // Bytes of the UTF-8 form; a lone surrogate counts as U+FFFD.
    static std::size_t Utf8Length(QStringView s)
    {
        const char16_t* src = s.utf16();
        const qsizetype n = s.size();
        std::size_t bytes = 0;
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t c = src[i];
            if (c < 0x80)
                bytes += 1;
            else if (c < 0x800)
                bytes += 2;
            else if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(src[i + 1]))
                bytes += 4, ++i;
            else
                bytes += 3;
        }
        return bytes;
    }

    // Writes the UTF-8 form of s to out, which has room for 3 bytes per
    // UTF-16 unit, and returns its end; a lone surrogate becomes U+FFFD.
    // Runs of ASCII go four units at a time.
    static char* EncodeUtf8(QStringView s, char* to)
    {
        const char16_t* src = s.utf16();
        const qsizetype n = s.size();
        auto* out = reinterpret_cast<unsigned char*>(to);
        qsizetype i = 0;
        while (i < n) {
            if (src[i] < 0x80 && i + 4 <= n) {
                std::uint64_t word;
                std::memcpy(&word, src + i, 8);
                if (!(word & 0xFF80FF80FF80FF80ull)) {
                    out[0] = static_cast<unsigned char>(src[i]);
                    out[1] = static_cast<unsigned char>(src[i + 1]);
                    out[2] = static_cast<unsigned char>(src[i + 2]);
                    out[3] = static_cast<unsigned char>(src[i + 3]);
                    out += 4, i += 4;
                    continue;
                }
            }
            char32_t c = src[i++];
            if (c < 0x80) {
                *out++ = static_cast<unsigned char>(c);
            } else if (c < 0x800) {
                *out++ = static_cast<unsigned char>(0xC0 | (c >> 6));
                *out++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
            } else if (QChar::isHighSurrogate(c) && i < n && QChar::isLowSurrogate(src[i])) {
                c = QChar::surrogateToUcs4(char16_t(c), src[i++]);
                *out++ = static_cast<unsigned char>(0xF0 | (c >> 18));
                *out++ = static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3F));
                *out++ = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
                *out++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
            } else {
                if (QChar::isSurrogate(c))
                    c = 0xFFFD;
                *out++ = static_cast<unsigned char>(0xE0 | (c >> 12));
                *out++ = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
                *out++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
            }
        }
        return reinterpret_cast<char*>(out);
    }

    // Writes the UTF-8 form. Escape(c, out) may write a replacement for an
    // ASCII character and return the new end, or return nullptr to keep it.
    template <class Escape>
    void PutUtf8(QStringView s, std::size_t reserve, Escape escape)
    {
        Need(reserve);
        const char16_t* src = s.utf16();
        const qsizetype n = s.size();
        auto* out = reinterpret_cast<unsigned char*>(m_p);
        for (qsizetype i = 0; i < n; ++i) {
            char32_t c = src[i];
            if (c < 0x80) {
                if (unsigned char* end = escape(char(c), out))
                    out = end;
                else
                    *out++ = static_cast<unsigned char>(c);
                continue;
            }
            if (c < 0x800) {
                *out++ = static_cast<unsigned char>(0xC0 | (c >> 6));
                *out++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
                continue;
            }
            if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(src[i + 1])) {
                c = QChar::surrogateToUcs4(char16_t(c), src[++i]);
                *out++ = static_cast<unsigned char>(0xF0 | (c >> 18));
                *out++ = static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3F));
                *out++ = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
                *out++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
                continue;
            }
            if (QChar::isSurrogate(c))
                c = 0xFFFD;
            *out++ = static_cast<unsigned char>(0xE0 | (c >> 12));
            *out++ = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
            *out++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
        }
        m_p = reinterpret_cast<char*>(out);
    }

    void PutUtf8(QStringView s, std::size_t reserve)
    {
        PutUtf8(s, reserve, [](char, unsigned char*) -> unsigned char* { return nullptr; });
    }

    char* Cursor() { return m_p; }
    char* End() { return m_end; }
    std::size_t Used() const { return std::size_t(m_p - m_buf.constData()); }
    const char* Start() const { return m_buf.constData(); }
    void Advance(std::size_t n) { m_p += n; }

    QByteArray Finish()
    {
        const qsizetype used = m_p - m_buf.data();
        m_buf.resize(used);
        if (m_buf.capacity() > used + used / 4 + 4096)
            m_buf.squeeze();
        return std::move(m_buf);
    }

private:
    // Past 64 KiB the buffer grows fourfold: a grown buffer is copied into
    // fresh memory, whose first touch costs more than the copy, and room
    // not written to is never touched (Finish gives the rest back).
    [[gnu::noinline]] void Grow(std::size_t n)
    {
        const qsizetype used = m_p - m_buf.data();
        const qsizetype factor = m_buf.size() >= 64 * 1024 ? 4 : 2;
        Resize(std::size_t(std::max<qsizetype>(m_buf.size() * factor, used + qsizetype(n))));
    }

    void Resize(std::size_t size)
    {
        const qsizetype used = m_p - m_buf.data();
        m_buf.resize(qsizetype(size));
        m_p = m_buf.data() + used;
        m_end = m_buf.data() + m_buf.size();
    }

    QByteArray m_buf;
    char* m_p = nullptr;
    char* m_end = nullptr;
};

} // namespace platform::packet
