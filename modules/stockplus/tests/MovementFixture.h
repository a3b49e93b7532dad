#pragma once
// The movement lists' tests: the stock fixture with stock movement records
// (T0101058/T0101059) of receipts, a production receipt and an issue, and
// log-ins with chosen rights on the journal (3590), the receipt and issue
// details (3577) and the price entry (3495).
//
//   3511/1 QR001 2026-12-05 CalID 1 (supplier S1 供应商甲):
//        line 1 A01 F1/W1 in 3 without price, line 2 B01 F1/W1 in 5 at 1.5
//   3517/2 QP001 2026-12-06 CalID 2 (department D1 生产部):
//        line 3 A01 F1/W1 in 10 at 10 = 100
//   3521/3 QI001 2026-12-06 CalID 3 (customer C1 客户乙):
//        line 4 A01 F1/W1 out 4 at 10 = 40 (same date as 3517/2)
//   3511/4 QR002 2026-12-07 CalID 4, carried forward (PostTag 1):
//        line 5 A01 F1/W2 in 2 without price
//   3511/5 QR003 2026-12-06 CalID 5: line 6 A01 F2/W3 in 2 without price

#include "framework/QXDllExportHelpers.h"
#include "modules/stockplus/tests/StockPlusFixture.h"

#include "platform/core/Decimal.h"

#include <QHash>

namespace stockplustest {

inline constexpr int JournalType = 3590;
inline constexpr int DetailsType = 3577;
inline constexpr int PriceEntryType = 3495;

class MovementFixture : public Fixture {
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        if (IsSkipped())
            return;
        SeedMovements();
        LogInWith({{JournalType, 1}, {DetailsType, 1}, {PriceEntryType, 1}});
    }

    // Logs in again with the stored right values (1 full, 2 read only, 3
    // draft) on the movement types; a type left out has no right.
    void LogInWith(const QHash<int, int>& rights)
    {
        QList<std::pair<int, int>> levels;
        for (int type : {JournalType, DetailsType, PriceEntryType})
            levels.append({type, rights.value(type, -1)});
        LogInWithRights(levels);
    }

    void SeedMovements()
    {
        Execute(QStringLiteral("INSERT INTO T0103010 (SupplierID, SuppCode, SuppName) VALUES (1, 'S1', '供应商甲')"));
        Execute(QStringLiteral("INSERT INTO T0108010 (CustomerID, CustCode, CustName) VALUES (1, 'C1', '客户乙')"));
        Execute(QStringLiteral("INSERT INTO T0100020 (DeptID, DeptCode, DeptName) VALUES (1, 'D1', '生产部')"));
        Execute(QStringLiteral(
            "INSERT INTO T0101058 (ObjType, DocEntry, DocNum, DocDate, FTCode, WHCode, DeptID, SupplierID, CustomerID, "
            "PostTag, CalID, Maker, Ratifier) VALUES "
            "(3511, 1, 'QR001', '2026-12-05', 'F1', 'W1', NULL, 1, NULL, 0, 1, '张三', '李四'), "
            "(3517, 2, 'QP001', '2026-12-06', 'F1', 'W1', 1, NULL, NULL, 0, 2, '张三', '李四'), "
            "(3521, 3, 'QI001', '2026-12-06', 'F1', 'W1', NULL, NULL, 1, 0, 3, '张三', '李四'), "
            "(3511, 4, 'QR002', '2026-12-07', 'F1', 'W2', NULL, 1, NULL, 1, 4, '张三', '李四'), "
            "(3511, 5, 'QR003', '2026-12-06', 'F2', 'W3', NULL, 1, NULL, 0, 5, '张三', '李四')"));
        Execute(QStringLiteral(
            "INSERT INTO T0101059 (InOutID, ObjType, DocEntry, DocIt, CalID, PartID, PartCode, ItDesc, FTCode, WHCode, "
            "UMCode, InQty, InPrice, InTotal, OutQty, OutPrice, OutTotal) VALUES "
            "(1, 3511, 1, 0, 1, 1, 'A01', '螺栓', 'F1', 'W1', 'PCS', 3, NULL, NULL, NULL, NULL, NULL), "
            "(2, 3511, 1, 1, 1, 2, 'B01', '垫片', 'F1', 'W1', 'PCS', 5, 1.5, 7.5, NULL, NULL, NULL), "
            "(3, 3517, 2, 0, 2, 1, 'A01', '螺栓', 'F1', 'W1', 'PCS', 10, 10, 100, NULL, NULL, NULL), "
            "(4, 3521, 3, 0, 3, 1, 'A01', '螺栓', 'F1', 'W1', 'PCS', NULL, NULL, NULL, 4, 10, 40), "
            "(5, 3511, 4, 0, 4, 1, 'A01', '螺栓', 'F1', 'W2', 'PCS', 2, NULL, NULL, NULL, NULL, NULL), "
            "(6, 3511, 5, 0, 5, 1, 'A01', '螺栓', 'F2', 'W3', 'PCS', 2, NULL, NULL, NULL, NULL, NULL)"));
    }

    std::unique_ptr<platform::ClientDataSet> OpenProvider(const QString& provider, const QString& command)
    {
        auto ds = std::make_unique<platform::ClientDataSet>();
        ds->SetRemoteServer(QXDllExport::ShellConnection);
        ds->SetProviderName(provider);
        ds->SetCommandText(command);
        ds->Open();
        return ds;
    }

    QString Cell(const QString& sql) { const Variant v = Db().Value(sql); return v.IsEmpty() ? QStringLiteral("-") : platform::Decimal::FromVariant(v).ToString(); }
};

} // namespace stockplustest
