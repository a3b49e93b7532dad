/*
 * Builds the SQL comparisons for the value box and the small display texts of the lists. The
 * functions keep no state and depend only on their arguments.
 */
#include "modules/querykit/QueryTexts.h"

#include "platform/sql/SqlLiteral.h"

namespace querykit {

// The list has no brackets of its own, so joining it to other conditions by AND needs brackets
// around it. No terms give an empty text. The value A'1 with a Prefix term on DocNum gives DocNum
// Like 'A''1%'.
QString ValueCondition(std::span<const ValueTerm> terms, const QString& value)
{
    const QString v = platform::sql::DoubledQuotes(value);
    QString text;
    for (const ValueTerm& t : terms) {
        if (!text.isEmpty())
            text += QStringLiteral(" OR ");
        text += QLatin1String(t.field);
        switch (t.match) {
        case Match::Equal:
            text += QStringLiteral(" = '") + v + u'\'';
            break;
        case Match::Prefix:
            text += QStringLiteral(" Like '") + v + QStringLiteral("%'");
            break;
        case Match::Contains:
            text += QStringLiteral(" Like '%") + v + QStringLiteral("%'");
            break;
        }
    }
    return text;
}

// Letters are compared by case, so "y" counts as any other value and reads "未执行".
QString StatusLetterText(const QString& letter, const QString& yText)
{
    if (letter.isEmpty())
        return QString();
    if (letter == u"Y")
        return yText;
    if (letter == u"C")
        return QStringLiteral("已完成");
    if (letter == u"A")
        return QStringLiteral("已撤销");
    return QStringLiteral("未执行");
}

QString FullWidthSpaces(int n)
{
    return n <= 0 ? QString() : QString(n, QChar(0x3000));
}

} // namespace querykit
