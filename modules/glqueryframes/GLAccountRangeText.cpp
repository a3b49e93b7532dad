/*
 * Builds the condition texts that narrow a query or a result list to the accounts between a begin
 * and an end account. AccountRange::Of copies four texts out of the condition record, and the
 * other functions work on that copy alone. The account codes decide which case applies, while the
 * level codes go into the text. LevelWhere is the one function that also reads the record's level,
 * leaf and frozen options, and it ends with the text of RangeOnRows.
 */
#include "modules/glqueryframes/GLAccountRangeText.h"

#include "client/ShellText.h"
#include "modules/glqueryframes/GLFrameFields.h"

namespace glqueryframes {

namespace {

// The level code of the one account a range names (equal codes, or the one
// end that is set).
QString SingleLevel(const AccountRange& r)
{
    // Meant for a range that is neither empty nor two-ended, so callers test Empty() and TwoEnds()
    // first. With equal codes the begin side answers for both.
    return r.beginCode.isEmpty() ? r.endLevel : r.beginLevel;
}

bool TwoEnds(const AccountRange& r)
{
    return !r.beginCode.isEmpty() && !r.endCode.isEmpty() && r.beginCode != r.endCode;
}

} // namespace

AccountRange AccountRange::Of(const platform::ClientDataSet& where)
{
    return {Text(where, "BeginAcctCode"), Text(where, "EndAcctCode"), Text(where, "BeginLevelCode"),
            Text(where, "EndLevelCode")};
}

QString RangeOnAccounts(const AccountRange& r)
{
    if (r.Empty())
        return {};
    // For level codes 1001 and 1002 the upper bound is '1002A': 100205 sorts below it and is
    // included, 1003 sorts above it and is not.
    if (TwoEnds(r))
        return QStringLiteral("(TA.LevelCode >= ") + ShellText::Quoted(r.beginLevel) +
               QStringLiteral(" AND TA.LevelCode <= ") + ShellText::Quoted(r.endLevel + u'A') + QStringLiteral(") ");
    return QStringLiteral("(TA.LevelCode Like ") + ShellText::Quoted(SingleLevel(r) + u'%') + QStringLiteral(") ");
}

QString AccountWhereOnAccounts(const AccountRange& range, bool onlyIsNode, bool frozen)
{
    QString text = RangeOnAccounts(range);
    if (onlyIsNode)
        text = text.isEmpty() ? QStringLiteral("TA.IsNode = 1") : QStringLiteral("(TA.IsNode = 1) AND ") + text;
    // Put in front last, so leaf accounts without frozen ones give "(TA.Frozen = 0) AND (TA.IsNode
    // = 1) AND " and then the range.
    if (!frozen)
        text = text.isEmpty() ? QStringLiteral("TA.Frozen = 0") : QStringLiteral("(TA.Frozen = 0) AND ") + text;
    return text.isEmpty() ? text : QStringLiteral(" AND (") + text + QStringLiteral(") ");
}

QString RangeOnRows(const AccountRange& r)
{
    if (r.Empty())
        return {};
    if (TwoEnds(r))
        return QStringLiteral(" AND ((LevelCode >= ") + ShellText::Quoted(r.beginLevel) +
               QStringLiteral(" AND LevelCode <= ") + ShellText::Quoted(r.endLevel + u'A') +
               QStringLiteral(") OR AcctType <=0 ) ");
    // Has to come before the Like text below, which would also take equal codes and let the
    // subaccounts through.
    if (!r.beginCode.isEmpty() && r.beginCode == r.endCode)
        return QStringLiteral(" AND (LevelCode = ") + ShellText::Quoted(r.beginLevel) + QStringLiteral(" OR AcctType <=0 ) ");
    return QStringLiteral(" AND (LevelCode Like ") + ShellText::Quoted(SingleLevel(r) + u'%') +
           QStringLiteral(" OR AcctType <=0 ) ");
}

QString LevelWhere(const platform::ClientDataSet& where, bool doubleBrackets)
{
    QString text;
    if (Flag(where, "OnlyIsNode")) {
        text = QStringLiteral("IsNode = 1");
    } else {
        text = QStringLiteral("(Levels >= %1 AND Levels <= %2)").arg(Number(where, "BeginLevels")).arg(Number(where, "EndLevels"));
        if (doubleBrackets)
            text = u'(' + text + u')';
    }
    if (!Flag(where, "Frozen"))
        text += QStringLiteral(" AND Frozen = 0");
    // RangeOnRows begins with " AND ", so text must hold a condition by now; both branches above
    // see to that.
    return text + RangeOnRows(AccountRange::Of(where));
}

QString BalanceRowWhere(const AccountRange& r)
{
    if (r.Empty())
        return {};
    const QString text = TwoEnds(r) ? QStringLiteral("((LevelCode >= ") + ShellText::Quoted(r.beginLevel) +
                                          QStringLiteral(" AND LevelCode <= ") + ShellText::Quoted(r.endLevel + u'A') +
                                          QStringLiteral(") OR AcctType <=0 ) ")
                                    : QStringLiteral("(LevelCode Like ") + ShellText::Quoted(SingleLevel(r) + u'%') +
                                          QStringLiteral(" OR AcctType <=0 ) ");
    return QStringLiteral("((") + text + QStringLiteral(") OR (AcctType = 9))");
}

} // namespace glqueryframes
