#include "modules/recordkit/AgeingBatch.h"

#include "framework/ReportTable.h"
#include "ledger/BookBatch.h"
#include "platform/data/FieldType.h"

#include <QStringList>

namespace recordkit {

namespace {

QString L(const char* text)
{
    return QString::fromUtf8(text);
}

const QString Total = QStringLiteral("'　　合　　计'");
const QString Share = QStringLiteral("'　　占总额％'");

} // namespace

QString AgeingCondition(const PartySide& party, const QDate& cutoff, const QString& currency, const QString& start,
                        const QString& end, bool allStates)
{
    const QString code = L(party.codeField);
    QString w = QStringLiteral("WHERE DocDate <= %1 AND ISNULL(DocBalance,0) <> 0 ").arg(ReportTable::DateLiteral(cutoff));
    if (currency != QLatin1String("ALLCUR"))
        w += QStringLiteral(" AND DocCur = %1").arg(BookBatch::SqlLiteral(currency));
    if (!start.isEmpty() && !end.isEmpty())
        w += QStringLiteral(" AND %1 >= %2 AND %1 <= %3").arg(code, BookBatch::SqlLiteral(start), BookBatch::SqlLiteral(end));
    else if (!start.isEmpty() || !end.isEmpty())
        w += QStringLiteral(" AND %1 = %2").arg(code, BookBatch::SqlLiteral(start.isEmpty() ? end : start));
    if (!allStates)
        w += QStringLiteral(" AND (DocStatus = 'AC' OR DocStatus = 'CL')");
    return w;
}

QString AgeingBatch(const AgeingBatchSpec& spec, const BucketSql& buckets)
{
    const PartySide& p = *spec.party;
    const QString t = spec.table;
    const QString key = L(p.keyField);
    const QString code = L(p.codeField);
    const QString name = L(p.nameField);
    const QString source = QStringLiteral("(#%1#) AS TA").arg(spec.sourceProvider);
    const QString b = buckets.FieldList();
    const QString amounts = QStringLiteral("BalanceSUM, BalanceSUMFC, %1DebitSUM, DebitSUMFC, CreditSUM, CreditSUMFC").arg(b);
    const QString sign = QStringLiteral("(CASE WHEN ISNULL(%1.BalanceSUM,0) < 0 THEN 'B-' ELSE 'A-' END)");

    QStringList s;
    // The batch reads the party file and the shape table itself.
    s << QStringLiteral("-- rights: %1").arg(spec.objType);
    s << BookBatch::DropTableText(t).trimmed();
    // The empty table: every column typed and nullable.
    QString create = QStringLiteral("SELECT CAST(NULL AS nvarchar(38)) AS RowID, CAST(NULL AS nvarchar(128)) AS ItemCode, "
                                    "CAST(NULL AS nvarchar(128)) AS ItemDesc, CAST(NULL AS int) AS DataType, ");
    if (spec.detail)
        create += QStringLiteral("DocNum, DocDate, ObjType, DocEntry, ");
    create += QStringLiteral("CAST(NULL AS int) AS %1, CAST(NULL AS nvarchar(64)) AS %2, CAST(NULL AS nvarchar(128)) AS %3, "
                             "CAST(NULL AS numeric(19, 6)) AS BalanceSUM, CAST(NULL AS numeric(19, 6)) AS BalanceSUMFC, %4"
                             "CAST(NULL AS numeric(19, 6)) AS DebitSUM, CAST(NULL AS numeric(19, 6)) AS DebitSUMFC, "
                             "CAST(NULL AS numeric(19, 6)) AS CreditSUM, CAST(NULL AS numeric(19, 6)) AS CreditSUMFC, "
                             "CAST(NULL AS nvarchar(64)) AS NULLStr INTO %5 FROM %6 WHERE 1=-1")
                  .arg(key, code, name, buckets.FieldDefs(), t, spec.shapeTable);
    s << create;
    if (spec.detail) {
        // The document columns come from the shape table: made nullable at their types.
        s << ReportTable::AlterToNullable(t, {{QStringLiteral("DocNum"), platform::FieldType::WideString, 64},
                                               {QStringLiteral("ObjType"), platform::FieldType::Integer},
                                               {QStringLiteral("DocEntry"), platform::FieldType::Integer}})
                 .trimmed();
    }

    if (!spec.detail) {
        s << QStringLiteral("INSERT INTO %1 (RowID, %2, %3) SELECT NewID(), %2, %4 FROM %5 %6 GROUP BY %2")
                 .arg(t, key, amounts, buckets.SumSql(), source, spec.condition);
        s << QStringLiteral("INSERT INTO %1 (RowID, DataType, ItemCode, ItemDesc, %2, %3) SELECT NewID(), 1, 'AZ', %4, %4, %5 "
                            "FROM %1 WHERE ISNULL(BalanceSUM,0) > 0")
                 .arg(t, name, amounts, Total, buckets.TotalSql());
        s << QStringLiteral("INSERT INTO %1 (RowID, DataType, ItemCode, ItemDesc, %2, %3) SELECT NewID(), 2, 'BZ', %4, %4, %5 "
                            "FROM %1 WHERE ISNULL(BalanceSUM,0) < 0")
                 .arg(t, name, amounts, Total, buckets.TotalSql());
        s << QStringLiteral("INSERT INTO %1 (RowID, DataType, ItemCode, ItemDesc, %2, %3) SELECT NewID(), 3, 'AZZ', %4, %4, %3 "
                            "FROM %1 WHERE DataType = 1")
                 .arg(t, name, amounts, Share);
        s << QStringLiteral("INSERT INTO %1 (RowID, DataType, ItemCode, ItemDesc, %2, %3) SELECT NewID(), 4, 'BZZ', %4, %4, %3 "
                            "FROM %1 WHERE DataType = 2")
                 .arg(t, name, amounts, Share);
        s << QStringLiteral("DELETE FROM %1 WHERE ISNULL(BalanceSUM,0) = 0").arg(t);
        s << QStringLiteral("UPDATE %1 SET ItemCode = %2, ItemDesc = TR.%3 + ' - ' + TR.%4, %3 = TR.%3, %4 = TR.%4, "
                            "DataType = 0 FROM %5 AS TR WHERE %1.%6 = TR.%6")
                 .arg(t, ReportTable::GroupKeySql(sign.arg(t), QStringLiteral("TR.") + code, QStringLiteral("''")), code,
                      name, L(p.table), key);
    } else {
        // The documents, written with their party's key (group A) and texts;
        // then the documents of the parties of group B (few, as a rule)
        // take that group's key. A party missing from the party file keeps
        // an empty key and sorts first. A document's RowID is its type and
        // entry (ObjType × 10^10 + DocEntry, as the follow-up lists key
        // theirs): unique among the documents, never a "{…}" of the other
        // rows, the same in every run, and no random number per document
        // (on PostgreSQL one strong random UUID costs about 2 µs: 0.2 s of
        // 100 000 documents).
        s << QStringLiteral("INSERT INTO %1 (RowID, ItemCode, DataType, ItemDesc, ObjType, DocEntry, DocNum, DocDate, %2, %3, %4, %5) "
                            "SELECT CAST(CAST(D.ObjType AS bigint) * 10000000000 + D.DocEntry AS nvarchar(38)), %6, 6, (CASE WHEN ISNULL(D.LinkMan,'') = '' OR ISNULL(D.LinkPhone,'') = '' THEN '　' "
                            "ELSE '　' + D.LinkMan + ' - ' + D.LinkPhone END), D.ObjType, D.DocEntry, D.DocNum, D.DocDate, D.%2, "
                            "TR.%3, TR.%4, %7 FROM (SELECT ObjType, DocEntry, DocNum, DocDate, %2, LinkMan, LinkPhone, %8 FROM %9 %11) AS D "
                            "LEFT JOIN %10 AS TR ON TR.%2 = D.%2")
                 .arg(t, key, code, name, amounts,
                      ReportTable::GroupKeySql(QStringLiteral("'A-'"), QStringLiteral("TR.") + code, QStringLiteral("'1'")),
                      QStringLiteral("D.") + QString(amounts).replace(QStringLiteral(", "), QStringLiteral(", D.")),
                      buckets.CaseSql(), source)
                 // The condition (it holds typed codes) last: no later arg() reads it.
                 .arg(L(p.table), spec.condition);
        // The subtotals: each party's sums of its documents (one pass over
        // the session table), with their keys and texts from the party file
        // (the group by their own sign; a party missing from it keeps them
        // empty); with titles, each party's title (its key and texts, no
        // amounts) from the same sums: the second row of the kind set.
        QStringList sums;
        for (const QString& column : buckets.AmountColumns())
            sums << QStringLiteral("CAST(NULLIF(SUM(%1), 0) AS numeric(19, 6)) AS %1").arg(column);
        QStringList subtotalAmounts;
        for (const QString& column : buckets.AmountColumns())
            subtotalAmounts << (spec.titles ? QStringLiteral("(CASE WHEN K.DataType = 5 THEN S.%1 END)").arg(column)
                                            : QStringLiteral("S.%1").arg(column));
        const QString bySign = sign.arg(QStringLiteral("S"));
        const QString subtotalDocNum = spec.subtotals ? QStringLiteral("'　　小　计'") : QStringLiteral("NULL");
        const QString grouped = QStringLiteral("(SELECT %1, %2 FROM %3 WHERE DataType = 6 GROUP BY %1) AS S "
                                               "LEFT JOIN %4 AS TR ON TR.%1 = S.%1")
                                    .arg(key, sums.join(QStringLiteral(", ")), t, L(p.table));
        if (spec.titles)
            s << QStringLiteral("INSERT INTO %1 (RowID, DataType, ItemCode, ItemDesc, DocNum, %2, %3, %4, %5) "
                                "SELECT NewID(), K.DataType, (CASE WHEN K.DataType = 5 THEN %6 ELSE %7 END), "
                                "(CASE WHEN K.DataType = 5 THEN '　' + TR.%3 + ' - 小　计' ELSE TR.%3 + ' - ' + TR.%4 END), "
                                "(CASE WHEN K.DataType = 5 THEN %8 END), S.%2, TR.%3, TR.%4, %9 "
                                "FROM %10 CROSS JOIN (SELECT 5 AS DataType UNION ALL SELECT 0) AS K "
                                "WHERE K.DataType = 5 OR TR.%3 IS NOT NULL")
                     .arg(t, key, code, name, amounts,
                          ReportTable::GroupKeySql(bySign, QStringLiteral("TR.") + code, QStringLiteral("'2'")),
                          ReportTable::GroupKeySql(bySign, QStringLiteral("TR.") + code, QStringLiteral("'0'")),
                          subtotalDocNum, subtotalAmounts.join(QStringLiteral(", ")))
                     .arg(grouped);
        else
            s << QStringLiteral("INSERT INTO %1 (RowID, DataType, ItemCode, ItemDesc, DocNum, %2, %3, %4, %5) "
                                "SELECT NewID(), 5, %6, '　' + TR.%3 + ' - 小　计', %7, S.%2, TR.%3, TR.%4, %8 FROM %9")
                     .arg(t, key, code, name, amounts,
                          ReportTable::GroupKeySql(bySign, QStringLiteral("TR.") + code, QStringLiteral("'2'")),
                          subtotalDocNum, subtotalAmounts.join(QStringLiteral(", ")))
                     .arg(grouped);
        // Each group's total (1: A, 2: B) and share (3, 4), one statement
        // for both groups each: a group's rows exist when it has parties
        // (its group of the GROUP BY); group A's total sums only its
        // positive parties (a party netting to zero stands in A).
        QStringList groupSums;
        for (const QString& column : buckets.AmountColumns())
            groupSums << QStringLiteral("CAST(NULLIF(SUM(CASE WHEN G.DataType = 2 OR G.Positive = 1 THEN G.%1 ELSE 0 END), 0) "
                                        "AS numeric(19, 6))")
                             .arg(column);
        s << QStringLiteral("INSERT INTO %1 (RowID, DataType, ItemCode, ItemDesc, %2, %3) SELECT NewID(), G.DataType, "
                            "(CASE G.DataType WHEN 1 THEN 'AZ' ELSE 'BZ' END), %4, %4, %5 FROM (SELECT (CASE WHEN "
                            "ISNULL(BalanceSUM,0) >= 0 THEN 1 ELSE 2 END) AS DataType, (CASE WHEN ISNULL(BalanceSUM,0) > 0 "
                            "THEN 1 ELSE 0 END) AS Positive, %3 FROM %1 WHERE DataType = 5) AS G GROUP BY G.DataType")
                 .arg(t, name, amounts, Total, groupSums.join(QStringLiteral(", ")));
        s << QStringLiteral("INSERT INTO %1 (RowID, DataType, ItemCode, ItemDesc, %2, %3) SELECT NewID(), DataType + 2, "
                            "(CASE DataType WHEN 1 THEN 'AZZ' ELSE 'BZZ' END), %4, %4, %3 FROM %1 WHERE DataType = 1 OR DataType = 2")
                 .arg(t, name, amounts, Share);
        s << QStringLiteral("UPDATE %1 SET ItemCode = %2 FROM %3 AS TR WHERE %1.%4 = TR.%4 AND %1.DataType = 6 AND %1.%4 IN "
                            "(SELECT %4 FROM %1 WHERE DataType = 5 AND ISNULL(BalanceSUM,0) < 0)")
                 .arg(t, ReportTable::GroupKeySql(QStringLiteral("'B-'"), QStringLiteral("TR.") + code, QStringLiteral("'1'")),
                      L(p.table), key);
        if (!spec.subtotals)
            s << QStringLiteral("DELETE FROM %1 WHERE DataType = 5").arg(t);
    }
    return s.join(u'\n') + u'\n';
}

} // namespace recordkit
