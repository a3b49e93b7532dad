#pragma once
// The master data of a small purchase account set for the tests: the
// full right on the purchase order (3301), a unit, the plant's warehouse
// and addresses, three purchase items with their last prices, two
// suppliers (the first with a contact); a logged-in shell over them with
// two decimals.

#include "documents/tests/BillTestFixture.h"
#include "framework/QXDllExport.h"
#include "framework/common/doctools/PartLineRules.h"
#include "testing/PluginFixture.h"

#include <gtest/gtest.h>

namespace purtest {

using platform::Variant;

class PurchaseFixture : public billtest::BillEntry {
protected:
    void SetUp() override
    {
        BillEntry::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Seed();
        Relogin();
        UseTwoDecimals();
    }
    void Execute(const QString& sql) { env->server.Set(QStringLiteral("demo")).Execute(sql); }
    // The test user's group gets the full right (1) on the object type;
    // takes effect with the next login.
    void GrantFullRight(int objType, const QString& objName)
    {
        auto& set = env->server.Set(QStringLiteral("demo"));
        set.Execute(QStringLiteral("DELETE FROM T0010021 WHERE UserGroup = ? AND ObjType = ?"),
                    {Variant(tallytest::PluginFixture::UserGroup), Variant(objType)});
        set.Execute(QStringLiteral("INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue) VALUES (?, ?, ?, 1)"),
                    {Variant(tallytest::PluginFixture::UserGroup), Variant(objType), Variant(objName)});
    }
    // The module's lines, each its fields' texts joined by "|", the lines
    // by ";".
    template <class Module>
    static QString Lines(Module& dm, std::initializer_list<const char*> fields)
    {
        QStringList rows;
        for (int row = 1; row <= dm.LineCount(); ++row) {
            dm.cdsItem.SetRecNo(row);
            QStringList values;
            for (const char* f : fields)
                values << billtest::FieldText(dm.cdsItem, f);
            rows << values.join(u'|');
        }
        return rows.join(u';');
    }
    // One field's text of line `row`.
    template <class Module>
    static QString Line(Module& dm, int row, const char* field)
    {
        dm.cdsItem.SetRecNo(row);
        return billtest::FieldText(dm.cdsItem, field);
    }
    // One header field set and posted.
    template <class Module>
    static void SetHeader(Module& dm, const char* field, const Variant& value)
    {
        PartLineRules::EnsureEdit(dm.cdsEntry);
        dm.cdsEntry.FieldByName(QLatin1String(field)).SetValue(value);
        dm.cdsEntry.Post();
    }
    void Seed()
    {
        GrantFullRight(3301, QStringLiteral("采购订单"));
        Execute(QStringLiteral("INSERT INTO T0100045 (UMCode, UMName, UMCase) VALUES ('PC', '个', 'Q')"));
        Execute(QStringLiteral("INSERT INTO T0100030 (WHID, FTCode, WHCode, WHName) VALUES (1, '01', 'W1', '原料库')"));
        Execute(QStringLiteral("INSERT INTO T0101010 (PartID, PartCode, PartDesc, UMCode, DynamicUM, IsBuy, IsSale, PartStatus, "
                               "QtyDecimal, PriceDecimal) VALUES "
                               "(1, 'M001', '钢板', 'PC', 0, 1, 0, 'AC', 2, 2), (2, 'M002', '钢管', 'PC', 0, 1, 0, 'AC', 2, 2), "
                               "(3, 'M003', '角钢', 'PC', 0, 1, 0, 'AC', 2, 2)"));
        Execute(QStringLiteral("INSERT INTO T0101011 (PurPartID, PurUM, LastPurPric, PurBasePrice, LowPurPric, LastPurDate) VALUES "
                               "(1, 'PC', 8, 9, 7, '2026-01-03'), (2, 'PC', 5, 0, 0, '2026-01-02'), "
                               "(3, 'PC', 2, 0, 0, '2026-01-01')"));
        Execute(QStringLiteral("INSERT INTO T0103010 (SupplierID, SuppCode, SuppName, SuppStatus, PayTerm, DocCur, LinkManID, "
                               "LastPurDate) VALUES (5, 'S01', '华北钢材', 'AC', '30', 'RMB', NULL, '2026-01-03'), "
                               "(6, 'S02', '华北五金', 'AC', NULL, 'RMB', NULL, '2026-01-02')"));
        Execute(QStringLiteral("INSERT INTO T0100096 (LinkManID, SupplierID, ShowName, BsPhone, BsExt) VALUES "
                               "(7, 5, '赵经理', '010-6000', '3')"));
        Execute(QStringLiteral("INSERT INTO T0100095 (AddressID, FTCode, AddrDesc, DefShipTo, DefPayTo) VALUES "
                               "(1, '01', '天津市河西路1号', 0, 1), (2, '01', '天津市南京路2号', 1, 0)"));
    }
};


} // namespace purtest
