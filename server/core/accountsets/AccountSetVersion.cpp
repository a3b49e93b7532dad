/*
 * Reduces each version text to digit strings and compares these by length, then by character, so
 * parts too long for an integer type still order correctly.
 */
#include "server/core/accountsets/AccountSetVersion.h"

#include <QStringList>

#include <algorithm>

namespace AccountSetVersion {

namespace {

// The parts of a version without leading zeros; nullopt when it is no version.
std::optional<QStringList> Parts(const QString& version)
{
    const QString text = version.trimmed();
    // Blank text gives an empty list, not nullopt, so IsValid accepts it.
    if (text.isEmpty())
        return QStringList{};
    QStringList parts = text.split(u'.');
    for (QString& part : parts) {
        // Refuses "1..2" and "1.", whose split yields an empty part.
        if (part.isEmpty())
            return std::nullopt;
        for (QChar c : part)
            if (c < u'0' || c > u'9')
                return std::nullopt;
        // Keeps the last digit: "000" becomes "0", the value Compare pads with.
        while (part.size() > 1 && part.startsWith(u'0'))
            part.remove(0, 1);
    }
    return parts;
}

} // namespace

bool IsValid(const QString& version)
{
    return Parts(version).has_value();
}

std::optional<int> Compare(const QString& a, const QString& b)
{
    const std::optional<QStringList> left = Parts(a);
    const std::optional<QStringList> right = Parts(b);
    if (!left || !right)
        return std::nullopt;
    // Must precede the padding below, which would make an empty text equal "0".
    if (left->isEmpty() || right->isEmpty())
        return left->isEmpty() == right->isEmpty() ? 0 : left->isEmpty() ? -1 : 1;
    const qsizetype count = std::max(left->size(), right->size());
    for (qsizetype i = 0; i < count; ++i) {
        const QString x = i < left->size() ? left->at(i) : QStringLiteral("0");
        const QString y = i < right->size() ? right->at(i) : QStringLiteral("0");
        // Digits without leading zeros: the longer is the greater.
        if (x.size() != y.size())
            return x.size() < y.size() ? -1 : 1;
        // At equal length character order is numeric order; "10" against "9" was settled by
        // length.
        if (const int c = x.compare(y); c != 0)
            return c < 0 ? -1 : 1;
    }
    return 0;
}

} // namespace AccountSetVersion
