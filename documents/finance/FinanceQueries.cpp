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

QList<SubtreeProbe> AccountSubtreeProbes(const QString& levelCode)
{
    const QString like = QStringLiteral(" LIKE ") + SqlText(levelCode + u'%');
    const auto top = [&like](const char* column) { return QStringLiteral("TOP 1 WHERE ") + QLatin1String(column) + like; };
    // QX_FINAcctReferences gives one row per reference with its kind.
    const auto reference = [&like](int kind) {
        return QStringLiteral("TOP 1 WHERE RefKind = ") + QString::number(kind) + QStringLiteral(" AND LevelCode") + like;
    };
    const QString references = QStringLiteral("QX_FINAcctReferences");
    return {{{QStringLiteral("QX_FINDocVoucherItPost"), top("LevelCode")}, QStringLiteral("”科目的记帐凭证，不能删除此科目？")},
            {{QStringLiteral("QX_TillAccountCheck"), top("LevelCode")}, QStringLiteral("”科目的出纳科目，不能删除此科目？")},
            {{QStringLiteral("QX_FINDocVTempletIt"), top("LevelCode")}, QStringLiteral("”科目的凭证模板，不能删除此科目？")},
            {{QStringLiteral("QX_PeriodCloseBalance"), top("AcctLevelCode")}, QStringLiteral("”科目的期初设置，不能删除此科目？")},
            {{references, reference(1)}, QStringLiteral("”科目的记账科目设定，不能删除此科目？")},
            {{references, reference(2)}, QStringLiteral("”科目的单据类型设置，不能删除此科目？")},
            {{references, reference(3)}, QStringLiteral("”科目的辅助核算期初设置，不能删除此科目？")},
            {{references, reference(4)}, QStringLiteral("”科目的应付单据，不能删除此科目？")},
            {{references, reference(5)}, QStringLiteral("”科目的客户或供应商默认科目，不能删除此科目？")}};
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

QList<UsageProbe> CheckItemUsageProbes(int aCheckID, int dacvID)
{
    const QString id = QString::number(dacvID);
    QString condition;
    for (int k = 1; k <= 8; ++k)
        condition += (k > 1 ? QStringLiteral(" OR ") : QString()) + QStringLiteral("DefRef%1 = %2").arg(k).arg(id);
    QList<UsageProbe> probes{
        {QStringLiteral("QX_FINDocVoucherItPost"), QStringLiteral("TOP 1 WHERE ") + condition + QStringLiteral(" ORDER BY DocEntry DESC")},
        {QStringLiteral("QX_FINACheckItemReferences"), QStringLiteral("TOP 1 WHERE DacvID = ") + id}};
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
    QString list;
    for (const QString& code : classCodes)
        list += (list.isEmpty() ? QString() : QStringLiteral(", ")) + SqlText(code);
    return QStringLiteral("WHERE ACheckID <> ") + QString::number(aCheckID) + QStringLiteral(" AND DacvClassCode IN (") +
           list + u')';
}

} // namespace finance
