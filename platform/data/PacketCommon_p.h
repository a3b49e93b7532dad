#pragma once
// Helpers shared by the packet codecs; not part of the data layer's interface.

#include "platform/core/Errors.h"
#include "platform/data/DataPacket.h"

#include <QString>
#include <cstring>

namespace platform::packet {

// Detail levels below the top packet, and nesting of arrays inside values.
constexpr int MaxDepth = 16;

// Row state bits a packet may carry.
constexpr std::uint8_t KnownRowStateBits = rsOriginal | rsDeleted | rsInserted | rsModified | rsDetailUpdates;

// Same type and same value; doubles compared by their bits.
bool SameValue(const Variant& a, const Variant& b);

int DataSetFieldCount(const QList<FieldDesc>& fields);

// The fields of a DataSet field (an empty list when it has none).
const QList<FieldDesc>& DetailFields(const FieldDesc& field);

// Names not empty, shorter than MaxFieldNameLength, unique ignoring case;
// nested field lists checked to MaxDepth. Throws FormatError.
void ValidateFieldList(const QList<FieldDesc>& fields, int depth = 0);

// Known parameter types and directions.
void ValidateParams(const QList<PacketParam>& params);

// Rows as wide as the fields, one detail packet per DataSet field, known
// row states; detail levels checked recursively.
void ValidateRows(const QList<FieldDesc>& fields, const std::vector<PacketRow>& rows, int depth = 0);

[[noreturn]] void ThrowFieldNameTooLong();

// Strict UTF-8 (no overlong forms, surrogates or code points past
// U+10FFFF). Counts the UTF-16 units first so that the text is allocated
// once at its exact size.
inline bool DecodeUtf8(const unsigned char* s, std::size_t n, QString& out)
{
    std::size_t i = 0;
    while (i + 8 <= n) {
        std::uint64_t word;
        std::memcpy(&word, s + i, 8);
        if (word & 0x8080808080808080ull)
            break;
        i += 8;
    }
    while (i < n && s[i] < 0x80)
        ++i;
    if (i == n) {
        out = QString::fromLatin1(reinterpret_cast<const char*>(s), qsizetype(n));
        return true;
    }
    std::size_t units = i;
    for (std::size_t j = i; j < n;) {
        const unsigned char c = s[j];
        if (c < 0x80) {
            ++j, ++units;
            continue;
        }
        int len;
        char32_t cp;
        if (c >= 0xC2 && c <= 0xDF)
            len = 2, cp = c & 0x1F;
        else if (c >= 0xE0 && c <= 0xEF)
            len = 3, cp = c & 0x0F;
        else if (c >= 0xF0 && c <= 0xF4)
            len = 4, cp = c & 0x07;
        else
            return false;
        if (j + std::size_t(len) > n)
            return false;
        for (int k = 1; k < len; ++k) {
            const unsigned char cc = s[j + std::size_t(k)];
            if ((cc & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if ((len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
            (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)))
            return false;
        units += cp >= 0x10000 ? 2 : 1;
        j += std::size_t(len);
    }
    out = QString(qsizetype(units), Qt::Uninitialized);
    char16_t* d = reinterpret_cast<char16_t*>(out.data());
    for (std::size_t j = 0; j < n;) {
        const unsigned char c = s[j];
        if (c < 0x80) {
            *d++ = c;
            ++j;
        } else if (c < 0xE0) {
            *d++ = char16_t(((c & 0x1F) << 6) | (s[j + 1] & 0x3F));
            j += 2;
        } else if (c < 0xF0) {
            *d++ = char16_t(((c & 0x0F) << 12) | ((s[j + 1] & 0x3F) << 6) | (s[j + 2] & 0x3F));
            j += 3;
        } else {
            const char32_t cp = (char32_t(c & 0x07) << 18) | (char32_t(s[j + 1] & 0x3F) << 12) |
                                (char32_t(s[j + 2] & 0x3F) << 6) | char32_t(s[j + 3] & 0x3F);
            *d++ = QChar::highSurrogate(cp);
            *d++ = QChar::lowSurrogate(cp);
            j += 4;
        }
    }
    return true;
}

} // namespace platform::packet
