/*
 * Builds and takes apart level codes and full names as plain text, without a dataset or server.
 * Code segments are zero-filled to one width among siblings, so that sorting codes as text gives
 * the siblings in number order. On the name side, ChildrenPrefix finds what a stored node hands
 * down, FullNameOf joins a prefix to a name, and RewriteFullName exchanges one prefix for another.
 * The separator has to be the one the names were stored with, or the cuts fall in the wrong place.
 */
#include "framework/common/levels/LevelCodes.h"

#include <algorithm>
#include <charconv>

LevelCodeRule LevelCodeRule::LevelGroups(const QString& separator)
{
    LevelCodeRule rule;
    rule.separator = separator;
    return rule;
}

LevelCodeRule LevelCodeRule::Chart(int type)
{
    LevelCodeRule rule;
    rule.root = QString::number(type) + u'.';
    rule.fullNameMatch = FullNameMatch::ByText;
    return rule;
}

int LevelCodeRule::Width(int count) const
{
    // 99 siblings give width 2 and 100 give 3; a negative count is taken as 0 and gets the
    // minimum.
    return std::max(minWidth, int(QString::number(std::max(count, 0)).size()));
}

QString LevelCodeRule::Segment(int number, int width)
{
    // The width only fills and does not cut: 7 at width 3 gives "007", while 1000 stays "1000".
    return QStringLiteral("%1").arg(number, width, 10, QLatin1Char('0'));
}

QString LevelCodeRule::ChildCode(const QString& parent, int number, int width)
{
    return parent + Segment(number, width) + u'.';
}

QString LevelCodeRule::Repad(const QString& code, const QString& prefix, int width, int delta)
{
    // Only the first segment after prefix changes, so siblings and their descendants go through
    // the same call. Repad("02.07.01.", "02.", 3, 1) reads 7 and returns "02.008.01.". That code
    // begins with prefix is not checked here.
    const qsizetype from = prefix.size();
    const qsizetype end = code.indexOf(u'.', from);
    if (end < 0)
        return code;
    // A segment of digits (a level code's always is) is read here, in the
    // same pass that tells whether it is; another goes through toInt.
    const auto* const text = reinterpret_cast<const char16_t*>(code.utf16());
    bool digitsOnly = true;
    int number = 0;
    for (qsizetype i = from; i < end; ++i) {
        const char16_t c = text[i];
        if (c < u'0' || c > u'9') {
            digitsOnly = false;
            break;
        }
        number = number * 10 + int(c - u'0');
        if (number > 99999999) {
            digitsOnly = false;   // past what an int surely holds: toInt decides
            break;
        }
    }
    // Unmoved and already at the width: the code itself, no new text.
    if (delta == 0 && digitsOnly && end - from == width)
        return code;
    // toInt gives 0 for text that is no number or does not fit an int, so such a segment becomes
    // delta alone.
    if (!digitsOnly)
        number = QStringView(code).mid(from, end - from).toInt();
    number += delta;
    if (number < 0)
        return prefix + Segment(number, width) + code.mid(end);
    // Built in one text, written in place: a chart's renumbering re-pads
    // thousands of codes.
    char digits[12];
    // A non-negative int has at most ten digits, so the buffer is large enough and error needs no
    // check. No terminator is written; last marks the end.
    const auto [last, error] = std::to_chars(digits, digits + sizeof digits, number);
    const qsizetype count = last - digits;
    const qsizetype pad = std::max<qsizetype>(width - count, 0);
    // The text starts uninitialized, so the four copies below must fill exactly this length:
    // prefix, zeros, digits, and the rest from the point on.
    QString out(from + pad + count + code.size() - end, Qt::Uninitialized);
    char16_t* at = reinterpret_cast<char16_t*>(out.data());
    at = std::copy_n(reinterpret_cast<const char16_t*>(prefix.utf16()), from, at);
    at = std::fill_n(at, pad, u'0');
    at = std::copy(digits, last, at);
    std::copy(text + end, text + code.size(), at);
    return out;
}

QString LevelCodeRule::CodeOf(const QString& levelCode)
{
    return levelCode.endsWith(u'.') ? levelCode.left(levelCode.size() - 1) : levelCode;
}

int LevelCodeRule::LevelsOf(const QString& levelCode)
{
    // A root counts as a segment too: "1.01." gives 2.
    return int(levelCode.count(u'.'));
}

QString LevelCodeRule::ParentOf(const QString& levelCode)
{
    // The search starts before the final point. "02.01.03." gives "02.01.", "02." gives an empty
    // text, and under a root "1.01." gives "1.".
    const qsizetype cut = levelCode.lastIndexOf(u'.', levelCode.size() - 2);
    return cut < 0 ? QString() : levelCode.left(cut + 1);
}

QString LevelCodeRule::ChildrenPrefix(const QString& fullName, const QString& name, bool inFull) const
{
    if (inFull)
        return fullName;
    return ParentPrefix(fullName, name);
}

QString LevelCodeRule::ParentPrefix(const QString& fullName, const QString& name) const
{
    if (fullName == name)
        return {};
    if (fullNameMatch == FullNameMatch::ByText) {
        const QString tail = separator + name;
        return fullName.endsWith(tail) ? fullName.left(fullName.size() - tail.size()) : fullName;
    }
    // Too short to hold a prefix, a separator and the name; cutting by length would leave nothing
    // useful.
    if (fullName.size() <= name.size() + separator.size())
        return {};
    return fullName.left(fullName.size() - name.size() - separator.size());
}

QString LevelCodeRule::FullNameOf(const QString& prefix, const QString& name) const
{
    return prefix.isEmpty() ? name : prefix + separator + name;
}

QString LevelCodeRule::RewriteFullName(const QString& fullName, const QString& oldPrefix,
                                       const QString& newPrefix) const
{
    // Names without a prefix gain one: "C" becomes "N - C" for newPrefix "N". As the two prefixes
    // differ, newPrefix is not empty here.
    if (oldPrefix.isEmpty())
        return newPrefix + separator + fullName;
    const bool byText = fullNameMatch == FullNameMatch::ByText;
    if (byText && !fullName.startsWith(oldPrefix))
        return fullName;
    // The separator after the old prefix is kept and serves the new one: "A - B - C" from "A - B"
    // to "X" gives "X - C".
    if (!newPrefix.isEmpty())
        return newPrefix + fullName.mid(oldPrefix.size());
    if (byText && !QStringView(fullName).mid(oldPrefix.size()).startsWith(separator))
        return fullName.mid(oldPrefix.size());
    // With no new prefix the separator goes as well: "A - B - C" without "A - B" leaves "C".
    return fullName.mid(oldPrefix.size() + separator.size());
}
