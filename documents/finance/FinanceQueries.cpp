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
    const QString id = QString::number(acctID);
    return {{QStringLiteral("QX_FINDocVoucherItPost"), QStringLiteral("TOP 1 WHERE ItAcctID = ") + id},
            {QStringLiteral("QX_TillAccountCheck"), QStringLiteral("TOP 1 WHERE AcctID = ") + id},
            {QStringLiteral("QX_FINDocVTempletIt"), QStringLiteral("TOP 1 WHERE ItAcctID = ") + id},
            {QStringLiteral("QX_PeriodCloseBalance"), QStringLiteral("TOP 1 WHERE AcctID = ") + id}};
}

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

UsageProbe CheckItemUsageProbe(int aCheckID, int dacvID)
{
    const QString id = QString::number(dacvID);
    if (aCheckID == 0)
        return {QStringLiteral("QX_FINDocVoucherFlowItem"),
                QStringLiteral("TOP 1 WHERE DacvID = %1 OR ExcursusDacvID = %1").arg(id)};
    QString condition;
    for (int k = 1; k <= 8; ++k)
        condition += (k > 1 ? QStringLiteral(" OR ") : QString()) + QStringLiteral("DefRef%1 = %2").arg(k).arg(id);
    return {QStringLiteral("QX_FINDocVoucherItPost"),
            QStringLiteral("TOP 1 WHERE ") + condition + QStringLiteral(" ORDER BY DocEntry DESC")};
}

UsageProbe CategoryUsageProbe(const QString& dacvLevelCode)
{
    return {QStringLiteral("QX_FINBaseACheckItem"),
            QStringLiteral("TOP 1 WHERE DacvLevelCode LIKE ") + SqlText(dacvLevelCode + u'%')};
}

UsageProbe CategoryItemsProbe(int aCheckID, int dacvLevel)
{
    return {QStringLiteral("QX_FINBaseACheckItem"),
            QStringLiteral("TOP 1 WHERE ACheckID = %1 AND DacvLevel = %2").arg(aCheckID).arg(dacvLevel)};
}

QString SameCategoryCodeCondition(const QString& classCode, int dacvLevel)
{
    return QStringLiteral("WHERE DacvLevel <> ") + QString::number(dacvLevel) + QStringLiteral(" AND DacvClassCode = ") +
           SqlText(classCode);
}

} // namespace finance
