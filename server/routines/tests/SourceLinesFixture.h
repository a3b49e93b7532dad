#pragma once
// Source documents for the write-back tests of the stock issues and the
// sales return: a kind of source (the document that takes from it, the
// source's type and tables, the open quantity that moves, the header flag)
// and a fixture that makes a source and reads its open quantities back.

#include "server/routines/tests/RoutinesFixture.h"

namespace tallytest {

// A kind of source: the issue that takes from it, the source's type and
// tables, the open quantity that moves (OpenOut grows), the flag.
struct WriteBackKind {
    int issueType;
    int baseType;
    bool preInvoice;
    const char* header;
    const char* lines;
    const char* open;
    const char* flag;
};

inline const WriteBackKind IssueKinds[] = {
    {3522, 8106, false, "T0810600", "T0810620", "OpenWH", "WHOpening"},
    {3522, 8102, false, "T0810200", "T0810220", "OpenWH", "WHOpening"},
    {3522, 8103, false, "T0810300", "T0810320", "OpenWH", "WHOpening"},
    {3522, 8103, true, "T0810300", "T0810320", "OpenQty", "UpdOpening"},
    {3522, 8101, false, "T0810100", "T0810120", "OpenQty", "DlvStatus"},
    {3522, 3513, false, "T0351300", "T0351320", "OpenQty", "UpdOpening"},
    {3523, 3304, false, "T0330400", "T0330420", "OpenWH", "WHOpening"},
    {3523, 3307, false, "T0330700", "T0330720", "OpenWH", "WHOpening"},
    {3523, 3307, true, "T0330700", "T0330720", "OpenOut", "UpdOpening"},
    {3523, 3303, false, "T0330300", "T0330320", "OReturnQty", "ReturnOpening"},
    {3523, 3512, false, "T0351200", "T0351220", "OpenQty", "UpdOpening"},
};

class SourceLinesFixture : public StockFixture {
protected:
    // Source document `docEntry` of the kind, flag "N", with line 1 of 24
    // pieces and line 2 of `second`, every open quantity wholly open
    // (OpenOut 0).
    void AddSource(const WriteBackKind& k, int docEntry, int second = 5)
    {
        Set().Execute(QStringLiteral("INSERT INTO %1 (DocEntry, ObjType, DocNum, DocStatus, FTCode, WHOpening, UpdOpening, "
                                     "ReturnOpening, DlvStatus) VALUES (%2, %3, 'S%2', 'AC', '01', 'N', 'N', 'N', 'N')")
                          .arg(QLatin1String(k.header))
                          .arg(docEntry)
                          .arg(k.baseType));
        for (const auto& [it, qty] : {std::pair{1, 24}, std::pair{2, second}})
            Set().Execute(QStringLiteral("INSERT INTO %1 (DocEntry, DocIt, ItNum, PartID, PartCode, UMCode, Qty, OpenQty, "
                                         "OpenWH, OReturnQty) VALUES (%2, %3, %3, 1, 'A001', 'PCS', %4, %4, %4, %4)")
                              .arg(QLatin1String(k.lines))
                              .arg(docEntry)
                              .arg(it)
                              .arg(qty));
    }
    // The moving quantity of line `it`: what is open, or for OpenOut what
    // was issued.
    double Open(const WriteBackKind& k, int docEntry, int it)
    {
        return Stock(QLatin1String(k.open), LineWhere(k, docEntry, it)).toDouble();
    }
    static QString LineWhere(const WriteBackKind& k, int docEntry, int it)
    {
        return QStringLiteral("%1 WHERE DocEntry = %2 AND DocIt = %3").arg(QLatin1String(k.lines)).arg(docEntry).arg(it);
    }
    // The source document as AddSource made it.
    void ExpectUntouched(const WriteBackKind& k, int docEntry)
    {
        EXPECT_EQ(Open(k, docEntry, 1), 24);
        EXPECT_EQ(Open(k, docEntry, 2), 5);
        EXPECT_EQ(Flag(k, docEntry), QStringLiteral("N"));
    }
    QString Flag(const WriteBackKind& k, int docEntry)
    {
        return Stock(QLatin1String(k.flag), QStringLiteral("%1 WHERE DocEntry = %2").arg(QLatin1String(k.header)).arg(docEntry));
    }
};

} // namespace tallytest
