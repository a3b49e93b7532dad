#include "controls/QXSpell.h"

#include "platform/core/TextCodec.h"

#include <array>
#include <iterator>
#include <string_view>

namespace QXSpell {

namespace {

// Row 0xA2, trail bytes 0xA1 to 0xFE: the number a numbered symbol shows.
constexpr const char* SymbolTable[] = {
    // A2A1-A2AA small Roman numerals, A2AB-A2B0 unused
    "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "", "", "", "", "", "",
    // A2B1-A2C4 numbers with a full stop
    "1", "2", "3", "4", "5", "6", "7", "8", "9", "10",
    "11", "12", "13", "14", "15", "16", "17", "18", "19", "20",
    // A2C5-A2D8 numbers in parentheses
    "1", "2", "3", "4", "5", "6", "7", "8", "9", "10",
    "11", "12", "13", "14", "15", "16", "17", "18", "19", "20",
    // A2D9-A2E2 circled numbers, A2E3-A2E4 unused
    "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "", "",
    // A2E5-A2EE Chinese numerals in parentheses, A2EF-A2F0 unused
    "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "", "",
    // A2F1-A2FC capital Roman numerals, A2FD-A2FE unused
    "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "", "",
};
static_assert(std::size(SymbolTable) == 0xFE - 0xA1 + 1);

// Row 0xA6: alpha to omega, capitals from A6A1 and small letters from A6C1.
constexpr const char* GreekTable[] = {
    "a", "b", "g", "d", "e", "z", "e", "th", "i", "k", "l", "m",
    "n", "x", "o", "p", "r", "s", "t", "u", "ph", "kh", "ps", "o",
};
static_assert(std::size(GreekTable) == 0xB8 - 0xA1 + 1);

// ASCII characters that stand for themselves; every other single byte
// reads as nothing.
constexpr bool IsKeptSingle(int c)
{
    return (c >= 0x21 && c <= 0x26) || (c >= 0x28 && c <= 0x2B) || c == 0x2D || c == 0x2E
        || (c >= 0x30 && c <= 0x3A) || c == 0x3C || (c >= 0x3E && c <= 0x5B) || c == 0x5D
        || c == 0x5E || (c >= 0x61 && c <= 0x7A);
}

// Full-width characters of row 0xA3 (less 0x80) that read as their
// half-width form.
constexpr bool IsKeptFullWidth(int c)
{
    return c == '(' || c == ')' || (c >= '0' && c <= '9') || (c >= 'A' && c <= '[') || c == ']'
        || (c >= 'a' && c <= 'z');
}

// One-character texts for the bytes below 0x80.
constexpr std::array<std::array<char, 2>, 128> SingleTexts = [] {
    std::array<std::array<char, 2>, 128> texts{};
    for (int c = 0; c < 128; ++c)
        texts[c] = {char(c), '\0'};
    return texts;
}();

std::string_view Single(int c)
{
    return {SingleTexts[c].data(), 1};
}

std::string_view Reading(const char* p, qsizetype length)
{
    if (length <= 0)
        return {};
    const int c1 = static_cast<unsigned char>(p[0]);
    const int c2 = length >= 2 ? static_cast<unsigned char>(p[1]) : 0;
    if (length >= 2 && c1 >= 0x81 && c2 >= 0x40) {
        switch (c1) {
        case 0xA2:
            return c2 > 0xA0 && c2 <= 0xFE ? SymbolTable[c2 - 0xA1] : "";
        case 0xA3: {
            const int c = c2 - 0x80;
            return IsKeptFullWidth(c) ? Single(c) : std::string_view();
        }
        case 0xA6:
            if (c2 >= 0xA1 && c2 <= 0xB8)
                return GreekTable[c2 - 0xA1];
            if (c2 >= 0xC1 && c2 <= 0xD8)
                return GreekTable[c2 - 0xC1];
            return {};
        default:
            if (c1 > 0xFE || c2 > 0xFE)
                return {};
            return SyllableTable[ReadingTable[(c1 - 0x81) * ReadingColumns + (c2 - 0x40)]];
        }
    }
    return c1 < 0x80 && IsKeptSingle(c1) ? Single(c1) : std::string_view();
}

QString ToText(std::string_view ascii)
{
    return QString::fromLatin1(ascii.data(), qsizetype(ascii.size()));
}

// Walks GBK text one character at a time: a byte of 0x81 or more that has
// a byte after it takes two bytes, any other byte one.
template<typename Step>
void Walk(const QByteArray& gbk, Step step)
{
    const char* p = gbk.constData();
    const qsizetype size = gbk.size();
    qsizetype i = 0;
    while (i < size) {
        const qsizetype length =
            static_cast<unsigned char>(p[i]) >= 0x81 && i + 1 < size ? 2 : 1;
        step(Reading(p + i, length));
        i += length;
    }
}

} // namespace

QString GetHzPy(const char* p, qsizetype length)
{
    return ToText(Reading(p, length));
}

QString GetHzPyHead(const char* p, qsizetype length)
{
    return ToText(Reading(p, length).substr(0, 1));
}

QString GetHzPyFull(const QByteArray& gbk)
{
    std::string result;
    result.reserve(size_t(gbk.size()) * 3);
    Walk(gbk, [&](std::string_view reading) {
        if (reading.empty())
            return;
        if (!result.empty())
            result += ' ';
        result += reading;
    });
    return ToText(result);
}

QString GetHzPyFull(const QString& text)
{
    return GetHzPyFull(platform::ToGbk(text, platform::Unmappable::Skip));
}

QString GetPyChars(const QByteArray& gbk)
{
    std::string result;
    result.reserve(size_t(gbk.size()));
    Walk(gbk, [&](std::string_view reading) {
        if (!reading.empty())
            result += reading.front();
    });
    return ToText(result);
}

QString GetPyChars(const QString& text)
{
    return GetPyChars(platform::ToGbk(text, platform::Unmappable::Skip));
}

} // namespace QXSpell

TQXSpell::TQXSpell(QObject* owner) : QObject(owner) {}

QString TQXSpell::PyOfHz(const QString& text)
{
    return QXSpell::GetHzPyFull(text);
}

QString TQXSpell::PyHeadOfHz(const QString& text)
{
    return QXSpell::GetPyChars(text);
}

void TQXSpell::SetHzText(const QString& value)
{
    m_hzText = value;
    m_hzSpell.clear();
    m_pyHead.clear();
}

QString TQXSpell::HzSpell() const
{
    if (m_hzSpell.isEmpty())
        m_hzSpell = PyOfHz(m_hzText);
    return m_hzSpell;
}

QString TQXSpell::PyHead() const
{
    if (m_pyHead.isEmpty())
        m_pyHead = PyHeadOfHz(m_hzText);
    return m_pyHead;
}
