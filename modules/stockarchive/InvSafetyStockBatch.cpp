/*
 * Builds, as one text, the SQL that drops, recreates and fills #TInvSafetyStorage; nothing is run
 * here. The order of the statements matters: the table needs its typed columns before the two
 * inserts, and the updates work on the rows that both inserts have put in. Both inserts share one
 * column list, so a column added to it needs a value at the same position in each SELECT.
 */
#include "modules/stockarchive/InvSafetyStockBatch.h"

#include "ledger/BookBatch.h"

#include <QStringList>

namespace stockarchive {

QString SafetyStockBatch()
{
    const QString t = QStringLiteral("#TInvSafetyStorage");
    QStringList s;
    // An SQL line comment, which ends only at a line break; the join at the end must therefore
    // stay '\n', or this line would swallow the statements after it.
    s << QStringLiteral("-- rights: %1").arg(SafetyStockObjType);
    s << BookBatch::DropTableText(t).trimmed();
    // Site and warehouse codes as wide as the stock tables' (nvarchar(20)).
    QStringList cols{QStringLiteral("CAST(NULL AS int) AS PartID"), QStringLiteral("CAST(NULL AS nvarchar(20)) AS FTCode"),
                     QStringLiteral("CAST(NULL AS nvarchar(20)) AS WHCode"), QStringLiteral("CAST(NULL AS nvarchar(8)) AS UMCode"),
                     QStringLiteral("CAST(NULL AS nvarchar(8)) AS PackUM")};
    for (const char* c : {"CurrQty", "CurrPack", "Allocated", "InOrder", "Usable", "PlanQty", "SafeQty", "MaxQty", "MinQty",
                          "MaxDifference", "MinDifference"})
        cols << QStringLiteral("CAST(NULL AS numeric(19, 6)) AS ") + QLatin1String(c);
    for (const char* c : {"CntDate", "InDate", "OutDate"})
        cols << QStringLiteral("CAST(NULL AS datetime) AS ") + QLatin1String(c);
    // WHERE 1=-1 matches no row: T0101013 only serves as a source for SELECT INTO, and the CASTs
    // alone give the columns their types.
    s << QStringLiteral("SELECT %1 INTO %2 FROM T0101013 WHERE 1=-1").arg(cols.join(QStringLiteral(", ")), t);
    const QString list = QStringLiteral("PartID, FTCode, WHCode, UMCode, PackUM, CurrQty, CurrPack, Allocated, InOrder, Usable, "
                                        "PlanQty, SafeQty, MaxQty, MinQty, CntDate, InDate, OutDate");
    // The four NULLs stand for Allocated, InOrder, Usable and PlanQty, which the warehouse rows
    // leave open.
    s << QStringLiteral("INSERT INTO %1 (%2) SELECT InvPartID, InvFTCode, InvWHCode, InvUM, InvPackUM, InvCurr, InvCurrPack, "
                        "NULL, NULL, NULL, NULL, InvSafeStock, InvMaxTotal, InvMinTotal, InvCntDate, InvInDate, InvOutDate "
                        "FROM T0101013 WHERE (InvMaxTotal <> 0 AND InvCurr > InvMaxTotal) OR (InvMinTotal <> 0 AND InvMinTotal > InvCurr)")
             .arg(t, list);
    s << QStringLiteral("INSERT INTO %1 (%2) SELECT FTPartID, FTFTCode, NULL, FTUM, FTPackUM, FTCurr, FTCurrPack, FTAllocated, "
                        "FTInOrder, FTUsable, FTPlanQty, FTSafeStock, FTMaxTotal, FTMinTotal, NULL, FTInDate, FTOutDate "
                        "FROM T0101015 WHERE (FTMaxTotal <> 0 AND FTCurr > FTMaxTotal) OR (FTMinTotal <> 0 AND FTMinTotal > FTCurr)")
             .arg(t, list);
    // With CurrQty 120 and MaxQty 100 MaxDifference becomes 20, and with CurrQty 5 and MinQty 8
    // MinDifference becomes 3; the side that is not breached stays NULL.
    s << QStringLiteral("UPDATE %1 SET MaxDifference = CurrQty - MaxQty WHERE MaxQty <> 0 AND CurrQty > MaxQty").arg(t);
    s << QStringLiteral("UPDATE %1 SET MinDifference = MinQty - CurrQty WHERE MinQty <> 0 AND MinQty > CurrQty").arg(t);
    s << QStringLiteral("UPDATE %1 SET MaxQty = NULLIF(MaxQty, 0), MinQty = NULLIF(MinQty, 0), SafeQty = NULLIF(SafeQty, 0), "
                        "MaxDifference = NULLIF(MaxDifference, 0), MinDifference = NULLIF(MinDifference, 0)")
             .arg(t);
    return s.join(u'\n');
}

} // namespace stockarchive
