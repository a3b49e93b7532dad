/*
 * Builds the query conditions, probe commands and the one UPDATE as strings; nothing here runs
 * them, so a caller passes each to the provider named with it or in the header. Subtree tests
 * match a level code as a LIKE prefix, which takes in the account or category itself as well as
 * what lies below it. The probes ask for a single row, since one found row already proves the use.
 */
#include "documents/finance/FinanceQueries.h"

#include "client/ShellText.h"

namespace finance {

QString SqlText(const QString& text)
{
    return ShellText::Quoted(text);
}

QString SameAccountCodeCondition(const QString& acctCode, int acctID)
{
    // Concatenated, not arg(): a typed "%1" stays text.
    return QStringLiteral("WHERE AcctCode = ") + SqlText(acctCode) + QStringLiteral(" AND AcctID <> ") +
           QString::number(acctID);
}

QList<UsageProbe> AccountUsageProbes(int acctID)
{
    // One id serves all four probes, but the column differs: voucher and template lines hold the
    // account in ItAcctID, the other two in AcctID.
    const QString id = QString::number(acctID);
    return {{QStringLiteral("QX_FINDocVoucherItPost"), QStringLiteral("TOP 1 WHERE ItAcctID = ") + id},
            {QStringLiteral("QX_TillAccountCheck"), QStringLiteral("TOP 1 WHERE AcctID = ") + id},
            {QStringLiteral("QX_FINDocVTempletIt"), QStringLiteral("TOP 1 WHERE ItAcctID = ") + id},
            {QStringLiteral("QX_PeriodCloseBalance"), QStringLiteral("TOP 1 WHERE AcctID = ") + id}};
}

QList<SubtreeProbe> AccountSubtreeProbes(const QString& levelCode)
{
    // %1 is left open for the column name, which is AcctLevelCode in QX_PeriodCloseBalance and
    // LevelCode in the other two. For level code 1001 the pattern is 1001%, so 1001 and 100101
    // match and 1002 does not.
    const QString top = QStringLiteral("TOP 1 WHERE %1 LIKE ") + SqlText(levelCode + u'%');
    return {{{QStringLiteral("QX_TillAccountCheck"), top.arg(QStringLiteral("LevelCode"))},
             QStringLiteral("”科目的出纳科目，不能删除此科目？")},
            {{QStringLiteral("QX_FINDocVTempletIt"), top.arg(QStringLiteral("LevelCode"))},
             QStringLiteral("”科目的凭证模板，不能删除此科目？")},
            {{QStringLiteral("QX_PeriodCloseBalance"), top.arg(QStringLiteral("AcctLevelCode"))},
             QStringLiteral("”科目的期初设置，不能删除此科目？")}};
}

UsageProbe AccountReferencesProbe(const QString& levelCode)
{
    // Asked from the subtree's accounts, so a chart of many voucher lines
    // reads one index entry an account; the least kind names the use.
    return {QStringLiteral("QX_FINAcctReferences"),
            QStringLiteral("TOP 1 WHERE LevelCode LIKE ") + SqlText(levelCode + u'%') + QStringLiteral(" ORDER BY RefKind")};
}

QString AccountReferenceEnding(int refKind)
{
    // The default serves kind 5 and would serve an unlisted kind too, so a new RefKind needs its
    // own case here or the refusal names customers' and suppliers' default accounts.
    switch (refKind) {
    case 0:
        return QStringLiteral("”科目的记帐凭证，不能删除此科目？");
    case 1:
        return QStringLiteral("”科目的记账科目设定，不能删除此科目？");
    case 2:
        return QStringLiteral("”科目的单据类型设置，不能删除此科目？");
    case 3:
        return QStringLiteral("”科目的辅助核算期初设置，不能删除此科目？");
    case 4:
        return QStringLiteral("”科目的应付单据，不能删除此科目？");
    default:
        return QStringLiteral("”科目的客户或供应商默认科目，不能删除此科目？");
    }
}

// The EXISTS test keeps out template rows without a matching account, whose code the subselect
// would otherwise set to NULL. The IS NULL test is needed because <> against NULL is not true, so
// unfilled codes would be passed over.
QString StatementLinksStatement(const QString& levelCode)
{
    // Driven by the template rows (few) and reaching the chart by its key,
    // so the chart's rows are not scanned for the level code; rows whose
    // code is already the account's are left as they are.
    return QStringLiteral("-- writes: T0200098\nUPDATE T0200098 SET ItemAcctCode = (SELECT a.AcctCode FROM T0102010 a "
                          "WHERE a.AcctID = T0200098.AcctID) WHERE EXISTS (SELECT 1 FROM T0102010 a WHERE a.AcctID = "
                          "T0200098.AcctID AND (T0200098.ItemAcctCode IS NULL OR T0200098.ItemAcctCode <> a.AcctCode) "
                          "AND a.LevelCode LIKE ") +
           SqlText(levelCode + u'%') + u')';
}

QList<UsageProbe> CheckItemUsageProbes(int aCheckID, int dacvID)
{
    // The loop below joins the eight slots with OR: for id 7 it gives DefRef1 = 7 OR DefRef2 = 7
    // and so on to DefRef8 = 7.
    const QString id = QString::number(dacvID);
    QString condition;
    for (int k = 1; k <= 8; ++k)
        condition += (k > 1 ? QStringLiteral(" OR ") : QString()) + QStringLiteral("DefRef%1 = %2").arg(k).arg(id);
    QList<UsageProbe> probes{
        // Any line will do: no order, so the first found ends the read.
        {QStringLiteral("QX_FINVoucherItemRefs"), QStringLiteral("TOP 1 WHERE ") + condition},
        {QStringLiteral("QX_FINACheckItemReferences"), QStringLiteral("TOP 1 WHERE DacvID = ") + id}};
    // Cash-flow split rows are asked about for type 0 alone; the single arg() fills both places of
    // %1.
    if (aCheckID == 0)
        probes << UsageProbe{QStringLiteral("QX_FINDocVoucherFlowItem"),
                             QStringLiteral("TOP 1 WHERE DacvID = %1 OR ExcursusDacvID = %1").arg(id)};
    return probes;
}

UsageProbe CategoryUsageProbe(const QString& dacvLevelCode)
{
    return {QStringLiteral("QX_FINBaseACheckItem"),
            QStringLiteral("TOP 1 WHERE DacvLevelCode LIKE ") + SqlText(dacvLevelCode + u'%')};
}

UsageProbe CategoryItemsProbe(int aCheckID, int dacvLevel)
{
    // Compares DacvLevel for equality, so unlike CategoryUsageProbe it does not count items in the
    // categories below.
    return {QStringLiteral("QX_FINBaseACheckItem"),
            QStringLiteral("TOP 1 WHERE ACheckID = %1 AND DacvLevel = %2").arg(aCheckID).arg(dacvLevel)};
}

QString SameCategoryCodeCondition(const QString& classCode, int dacvLevel)
{
    return QStringLiteral("WHERE DacvLevel <> ") + QString::number(dacvLevel) + QStringLiteral(" AND DacvClassCode = ") +
           SqlText(classCode);
}

QString CategoryCodesElsewhereCondition(const QStringList& classCodes, int aCheckID)
{
    // Needs at least one code, because an empty list would leave IN (), which SQL does not accept.
    // Codes A and B give the two quoted texts parted by a comma.
    QString list;
    for (const QString& code : classCodes)
        list += (list.isEmpty() ? QString() : QStringLiteral(", ")) + SqlText(code);
    return QStringLiteral("WHERE ACheckID <> ") + QString::number(aCheckID) + QStringLiteral(" AND DacvClassCode IN (") +
           list + u')';
}

} // namespace finance
