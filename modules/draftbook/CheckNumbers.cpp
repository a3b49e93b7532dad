/*
 * Converts check numbers between text and inclusive number ranges, and keeps the list of a book's
 * unused numbers up to date. ParseUnused reads that list and ParseTyped reads what was entered;
 * Take checks the second against the first and the book's bounds, then returns the numbers taken
 * and the ranges left. PutBack returns one number to the list, and WriteUnused turns ranges back
 * into text that ParseUnused accepts. The functions share no changing state; they rely on unused
 * ranges being sorted and disjoint.
 */
#include "modules/draftbook/CheckNumbers.h"

#include "platform/core/Errors.h"

#include <algorithm>
#include <limits>

namespace draftbook {

namespace {

// Held in 64 bits so that last + 1 on the largest number cannot overflow in the range arithmetic
// below.
constexpr std::int64_t MaxNumber = std::numeric_limits<std::int32_t>::max();

const QString& InvalidTyped()
{
    static const QString text = QStringLiteral("输入支票号码无效。");
    return text;
}

// A whole number of digits within the integer range, or -1.
std::int64_t Number(QStringView text)
{
    // Ten digits always fit in 64 bits, so the loop cannot overflow before the limit is checked.
    if (text.isEmpty() || text.size() > 10)
        return -1;
    std::int64_t n = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return -1;
        n = n * 10 + (c.unicode() - u'0');
    }
    return n > MaxNumber ? -1 : n;
}

} // namespace

QString FormatNumber(const QString& pattern, std::int64_t number)
{
    // The first run of asterisks sets the minimum width: "AB****" with 42 gives "AB0042", while
    // "AB**" with 123 widens to "AB123". Without an asterisk the number does not appear.
    const qsizetype start = pattern.indexOf(u'*');
    if (start < 0)
        return pattern;
    qsizetype end = start;
    while (end < pattern.size() && pattern.at(end) == u'*')
        ++end;
    const QString digits = QString::number(number).rightJustified(end - start, u'0');
    return pattern.left(start) + digits + pattern.mid(end);
}

QString FormatRange(const QString& pattern, std::int64_t first, std::int64_t last)
{
    if (first == last)
        return FormatNumber(pattern, first);
    return FormatNumber(pattern, first) + QStringLiteral(" - ") + FormatNumber(pattern, last);
}

Ranges ParseUnused(const QString& list)
{
    Ranges ranges;
    const QString text = list.trimmed();
    if (text.isEmpty())
        return ranges;
    const auto fail = [] { throw platform::Error(QStringLiteral("支票未使用号码列表无效。")); };
    for (QStringView item : QStringView(text).split(u',')) {
        const qsizetype dash = item.indexOf(u'-');
        const std::int64_t first = Number(dash < 0 ? item : item.left(dash));
        const std::int64_t last = dash < 0 ? first : Number(item.mid(dash + 1));
        // An unreadable last number is -1 and so falls below first. Items must also ascend without
        // overlap.
        if (first < 0 || last < first || (!ranges.isEmpty() && first <= ranges.back().last))
            fail();
        // Touching items are joined: "1-3,4,7" becomes 1-3, then 1-4, then a separate 7.
        if (!ranges.isEmpty() && first == ranges.back().last + 1)
            ranges.back().last = last;
        else
            ranges.append({first, last});
    }
    return ranges;
}

QString WriteUnused(const Ranges& ranges)
{
    QString text;
    for (const NumberRange& r : Normalised(ranges)) {
        if (!text.isEmpty())
            text += u',';
        text += QString::number(r.first) + u'-' + QString::number(r.last);
        // A single number loses its dash and repeated end, so "5-5" becomes "5".
        if (r.first == r.last)
            text.chop(QString::number(r.last).size() + 1);
    }
    return text;
}

Ranges Normalised(Ranges ranges)
{
    std::sort(ranges.begin(), ranges.end(),
              [](const NumberRange& a, const NumberRange& b) { return a.first < b.first; });
    Ranges out;
    for (const NumberRange& r : ranges) {
        // The + 1 joins neighbours as well as overlaps: 1-3 and 4-6 become 1-6. The maximum keeps
        // 1-9 whole when 2-3 follows.
        if (!out.isEmpty() && r.first <= out.back().last + 1)
            out.back().last = std::max(out.back().last, r.last);
        else
            out.append(r);
    }
    return out;
}

std::int64_t Count(const Ranges& ranges)
{
    std::int64_t n = 0;
    for (const NumberRange& r : ranges)
        n += r.last - r.first + 1;
    return n;
}

// Typing order and overlaps are kept so that Take can report duplicates. Spaces around numbers are
// allowed, but an empty item, as after a trailing comma, throws.
Ranges ParseTyped(const QString& typed)
{
    Ranges ranges;
    for (QStringView raw : QStringView(typed).split(u',')) {
        const QStringView item = raw.trimmed();
        const qsizetype dash = item.indexOf(u'-');
        const std::int64_t first = Number(dash < 0 ? item : item.left(dash).trimmed());
        const std::int64_t last = dash < 0 ? first : Number(item.mid(dash + 1).trimmed());
        if (first < 0 || last < 0)
            throw platform::Error(InvalidTyped());
        if (last >= first)
            ranges.append({first, last});
    }
    return ranges;
}

// Items are checked in typing order, and the first failure throws, so no partial result is
// returned.
TakeOut Take(const Ranges& unused, const Ranges& typed, std::int64_t beginNum, std::int64_t endNum,
             const QString& pattern)
{
    TakeOut result;
    Ranges typedSoFar;   // normalised: what earlier items took
    for (const NumberRange& t : typed) {
        // The first number of the item that fails a check, if any.
        std::int64_t failing = std::numeric_limits<std::int64_t>::max();
        // With a book of 100 to 199, item 190-205 fails at 200 and item 300-301 at 300.
        if (t.first < beginNum)
            failing = t.first;
        else if (t.last > endNum)
            failing = std::max(t.first, endNum + 1);
        for (const NumberRange& d : typedSoFar)
            if (d.first <= t.last && d.last >= t.first)
                failing = std::min(failing, std::max(d.first, t.first));
        // The first number of the item inside the book that is not unused.
        const std::int64_t lo = std::max(t.first, beginNum);
        const std::int64_t hi = std::min(t.last, endNum);
        if (lo <= hi) {
            std::int64_t next = lo;   // the first number not yet shown unused
            // The binary search needs unused sorted; it skips ranges ending before lo.
            auto it = std::lower_bound(unused.begin(), unused.end(), lo,
                                       [](const NumberRange& r, std::int64_t n) { return r.last < n; });
            for (; it != unused.end() && next <= hi; ++it) {
                // A gap stops the walk: with 100-104 and 108-199 unused, item 103-110 fails at
                // 105.
                if (it->first > next)
                    break;
                next = it->last + 1;
            }
            if (next <= hi)
                failing = std::min(failing, next);
        }
        if (failing != std::numeric_limits<std::int64_t>::max()) {
            const QString shown = FormatNumber(pattern, failing);
            bool typedBefore = false;
            for (const NumberRange& d : typedSoFar)
                typedBefore = typedBefore || (d.first <= failing && failing <= d.last);
            if (failing < beginNum || failing > endNum)
                throw platform::Error(QStringLiteral("输入支票号码[%1]超出购置支票起止码。").arg(shown));
            // Earlier items passed every check, so a repeated number is still inside the book and
            // listed as unused.
            if (typedBefore)
                throw platform::Error(QStringLiteral("输入支票号码[%1]重复。").arg(shown));
            throw platform::Error(QStringLiteral("输入支票号码[%1]已领用。").arg(shown));
        }
        for (std::int64_t n = t.first; n <= t.last; ++n)
            result.taken.append(n);
        typedSoFar = Normalised(typedSoFar + Ranges{t});
    }
    // The unused ranges less what was taken, in one merge of two sorted lists.
    auto cut = typedSoFar.cbegin();
    for (NumberRange r : unused) {
        while (cut != typedSoFar.cend() && cut->last < r.first)
            ++cut;
        // The inner walk leaves cut in place, because one taken range can reach into the next
        // unused range when the two touch.
        auto c = cut;
        while (c != typedSoFar.cend() && c->first <= r.last) {
            // Taking 3-4 and 7 from 1-10 leaves 1-2, 5-6 and finally 8-10.
            if (c->first > r.first)
                result.unused.append({r.first, c->first - 1});
            r.first = c->last + 1;
            if (r.first > r.last)
                break;
            ++c;
        }
        if (r.first <= r.last)
            result.unused.append(r);
    }
    return result;
}

Ranges PutBack(const Ranges& unused, std::int64_t number)
{
    Ranges ranges = unused;
    ranges.append({number, number});
    // Normalising closes the gap: 4 put back into 1-3 and 5-9 gives 1-9. A number already listed
    // changes nothing.
    return Normalised(std::move(ranges));
}

QString CheckTypeText(const QString& type)
{
    if (type == u"1")
        return QStringLiteral("现金支票");
    if (type == u"2")
        return QStringLiteral("转账支票");
    return QStringLiteral("普通支票");
}

QString CheckStatusText(const QString& status)
{
    if (status == u"A")
        return QStringLiteral("已领用");
    if (status == u"C")
        return QStringLiteral("已报销");
    if (status == u"D")
        return QStringLiteral("已作废");
    if (status == u"0")
        return QStringLiteral("未使用");
    // An unknown status is shown as it is, whereas CheckTypeText gives every other type the
    // ordinary check's name.
    return status;
}

} // namespace draftbook
