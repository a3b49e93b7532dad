// The item master's server rules on SQLite and PostgreSQL, by deltas sent
// as any client could send them: rows that other rows name are not
// deleted (groups, manufacturers, taxes, property values), the writers
// need a level on the item master (1110), and the item record provider
// writes the item with its five companion rows.

#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "modules/itemcatalog/tests/CatalogTestFixture.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

using platform::ClientDataSet;
using platform::Variant;

namespace {

class ItemMasterServer : public catalogtest::Fixture {
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        if (IsSkipped())
            return;
        Db().Execute(QStringLiteral("INSERT INTO T0101000 (MCa, MCaDesc, MCaSort) VALUES (1, '原料', 1), (2, '空组', 2)"));
        Db().Execute(QStringLiteral("INSERT INTO T0101003 (MftrID, MftrName) VALUES (1, '一厂'), (2, '二厂')"));
        Db().Execute(QStringLiteral("INSERT INTO T0100110 (TaxID, Tax, TaxName, TaxRate, TaxType) VALUES "
                                    "(1, 'J0', '进项17', 17, 'J'), (2, 'X0', '销项17', 17, 'X'), "
                                    "(3, 'J1', '进项13', 13, 'J'), (4, 'X1', '销项13', 13, 'X')"));
        // Item 100 names group 1, manufacturer 1, input tax 1 and the
        // custom value "红" of column 1; a voucher line names tax 4.
        Db().Execute(QStringLiteral("INSERT INTO T0101010 (PartID, PartCode, PartDesc, MCa, MftrID, PartProp1) "
                                    "VALUES (100, 'P100', '螺丝', 1, 1, '红')"));
        Db().Execute(QStringLiteral("INSERT INTO T0101011 (PurPartID, PartPurTaxID) VALUES (100, 1)"));
        Db().Execute(QStringLiteral("INSERT INTO T0101012 (SalPartID, PartSalTaxID) VALUES (100, 2)"));
        Db().Execute(QStringLiteral("INSERT INTO T0210120 (DocEntry, DocIt, TaxID) VALUES (9, 1, 4)"));
        Db().Execute(QStringLiteral("INSERT INTO T0101020 (PropIndex, PropType, PropID, PartID, PropCode, PropValue) "
                                    "VALUES (1, 1, 0, 0, 'R', '红'), (2, 1, 0, 0, 'G', '绿'), (3, 0, 0, 0, 'A', '甲')"));
    }
    // Deletes the rows of where through provider in one server transaction;
    // the server's refusal, empty when the delete went through.
    QString Delete(const QString& provider, const QString& where)
    {
        ClientDataSet ds;
        ds.SetRemoteServer(QXDllExport::ShellConnection);
        ds.SetProviderName(provider);
        ds.SetCommandText(QStringLiteral("WHERE ") + where);
        ds.Open();
        while (!ds.IsEmpty())
            ds.Delete();
        return Send(ds);
    }
    static QString Send(ClientDataSet& ds)
    {
        QXDllExport::ServerBeginTrans();
        try {
            QXDllExport::ApplyUpdatesChecked(ds, true);
            QXDllExport::ServerCommitTrans();
        } catch (const std::exception& e) {
            QXDllExport::ServerRollbackTrans();
            return QString::fromUtf8(e.what());
        }
        return {};
    }
    int Count(const QString& sql) { return Db().Value(sql).ToInt(); }
};

// A row that another row names is refused inside the apply and stays; one
// that nothing names goes.
TEST_P(ItemMasterServer, NamedRowsAreNotDeleted)
{
    LogIn({{1110, 1}});
    const struct {
        const char* provider;
        const char* where;
        const char* table;
        bool refused;
        const char* text;
    } cases[] = {
        {"QX_BMListMCa", "MCa = 1", "T0101000 WHERE MCa = 1", true, "存货组已被使用"},
        {"QX_BMListMCa", "MCa = 2", "T0101000 WHERE MCa = 2", false, ""},
        {"QX_BMListManufacturer", "MftrID = 1", "T0101003 WHERE MftrID = 1", true, "制造商已被使用"},
        {"QX_BMListManufacturer", "MftrID = 2", "T0101003 WHERE MftrID = 2", false, ""},
        // By the item's purchase row, its sales row, a voucher line.
        {"QX_DMTax", "TaxID = 1", "T0100110 WHERE TaxID = 1", true, "税码已被使用"},
        {"QX_DMTax", "TaxID = 2", "T0100110 WHERE TaxID = 2", true, "税码已被使用"},
        {"QX_DMTax", "TaxID = 4", "T0100110 WHERE TaxID = 4", true, "T0210120"},
        {"QX_DMTax", "TaxID = 3", "T0100110 WHERE TaxID = 3", false, ""},
        // A custom column's value by the items' text; an input item's value
        // is copied into lines and may go.
        {"QX_DMMaterielPropValue", "PropIndex = 1", "T0101020 WHERE PropIndex = 1", true, "“红”已被存货使用"},
        {"QX_DMMaterielPropValue", "PropIndex = 2", "T0101020 WHERE PropIndex = 2", false, ""},
        {"QX_DMMaterielPropValue", "PropIndex = 3", "T0101020 WHERE PropIndex = 3", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        const QString refusal = Delete(QLatin1String(c.provider), QLatin1String(c.where));
        EXPECT_EQ(!refusal.isEmpty(), c.refused) << refusal.toStdString();
        EXPECT_TRUE(refusal.contains(QString::fromUtf8(c.text))) << refusal.toStdString();
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(c.table)), c.refused ? 1 : 0);
    }
    // A group of two rows, one named: nothing of the delete is kept.
    EXPECT_FALSE(Delete(QStringLiteral("QX_BMListMCa"), QStringLiteral("MCa IN (1)")).isEmpty());
    Db().Execute(QStringLiteral("INSERT INTO T0101000 (MCa, MCaDesc) VALUES (3, '新组')"));
    EXPECT_FALSE(Delete(QStringLiteral("QX_BMListMCa"), QStringLiteral("MCa >= 1")).isEmpty());
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T0101000")), 2);
}

// Without a level on 1110 the classes, groups, manufacturers, taxes and
// property values are read but not written.
TEST_P(ItemMasterServer, WritersNeedTheItemMaster)
{
    Db().Execute(QStringLiteral("INSERT INTO T0101001 (MCID, GroupID, MCCode, MCName, LevelCode, LastPartNum) "
                                "VALUES (5, 10, '01', '五金', '01.', 1)"));
    LogIn({{1110, -1}});
    const struct {
        const char* provider;
        const char* field;
        const char* table;
    } cases[] = {
        {"QX_BMListMaterielClass", "MCName", "T0101001 WHERE MCName = 'x'"},
        {"QX_BMListMCa", "MCaDesc", "T0101000 WHERE MCaDesc = 'x'"},
        {"QX_BMListManufacturer", "MftrName", "T0101003 WHERE MftrName = 'x'"},
        {"QX_DMTax", "TaxDesc", "T0100110 WHERE TaxName = 'x'"},
        {"QX_DMMaterielPropValue", "PropValue", "T0101020 WHERE PropValue = 'x'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.provider);
        ClientDataSet ds;
        ds.SetRemoteServer(QXDllExport::ShellConnection);
        ds.SetProviderName(QLatin1String(c.provider));
        ds.Open();
        ASSERT_FALSE(ds.IsEmpty());
        ds.Edit();
        ds.FieldByName(QLatin1String(c.field)).SetAsString(QStringLiteral("x"));
        ds.Post();
        EXPECT_FALSE(Send(ds).isEmpty());
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(c.table)), 0);
    }
}

// The record provider inserts the item and its five companion rows, each
// keyed by the PartID; a companion key of another value is refused whole;
// an item that lacks its companion rows gets them at its next update.
TEST_P(ItemMasterServer, ItemRecordKeepsItsCompanionRows)
{
    LogIn({{1110, 1}});
    const QStringList keys{"PurPartID", "SalPartID", "PlanPartID", "EngPartID", "PartPropID"};
    const auto insert = [&](int id, int companion) {
        ClientDataSet ds;
        ds.SetRemoteServer(QXDllExport::ShellConnection);
        ds.SetProviderName(QStringLiteral("QX_DMMaterielForBase"));
        ds.SetCommandText(QStringLiteral("WHERE PartID = -1"));
        ds.Open();
        ds.Append();
        ds.FieldByName(QStringLiteral("PartID")).SetAsInteger(id);
        ds.FieldByName(QStringLiteral("PartCode")).SetAsString(QStringLiteral("N%1").arg(id));
        for (const QString& k : keys)
            ds.FieldByName(k).SetAsInteger(id);
        ds.FieldByName(QStringLiteral("PlanPartID")).SetAsInteger(companion);
        ds.FieldByName(QStringLiteral("DrawNo")).SetAsString(QStringLiteral("D-1"));
        ds.FieldByName(QStringLiteral("PurFactor1")).SetAsFloat(1);
        ds.Post();
        return Send(ds);
    };
    EXPECT_EQ(insert(200, 200), QString());
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T0101017 WHERE EngPartID = 200 AND DrawNo = 'D-1'")), 1);
    for (const char* t : {"T0101011 WHERE PurPartID", "T0101012 WHERE SalPartID", "T0101016 WHERE PlanPartID",
                          "T010101A WHERE PartPropID"})
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM %1 = 200").arg(QLatin1String(t))), 1) << t;
    EXPECT_TRUE(insert(201, 7).contains(QStringLiteral("PlanPartID")));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T0101010 WHERE PartID = 201")), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T0101016 WHERE PlanPartID IN (7, 201)")), 0);

    // Item 100 has purchase and sales rows only.
    ClientDataSet ds;
    ds.SetRemoteServer(QXDllExport::ShellConnection);
    ds.SetProviderName(QStringLiteral("QX_DMMaterielForBase"));
    ds.SetCommandText(QStringLiteral("WHERE PartID = 100"));
    ds.Open();
    ASSERT_EQ(ds.RecordCount(), 1);
    for (const QString& k : keys)
        EXPECT_EQ(ds.FieldByName(k).AsInteger(), 100) << k.toStdString();
    EXPECT_EQ(ds.FieldByName(QStringLiteral("PurTaxRate")).AsFloat(), 17);
    ds.Edit();
    ds.FieldByName(QStringLiteral("DrawNo")).SetAsString(QStringLiteral("D-9"));
    ds.FieldByName(QStringLiteral("PlanUM")).SetAsString(QStringLiteral("PC"));
    ds.FieldByName(QStringLiteral("PartDesc")).SetAsString(QStringLiteral("螺栓"));
    ds.Post();
    EXPECT_EQ(Send(ds), QString());
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T0101017 WHERE EngPartID = 100 AND DrawNo = 'D-9'")), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T0101016 WHERE PlanPartID = 100 AND PlanUM = 'PC'")), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T010101A WHERE PartPropID = 100")), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T0101010 WHERE PartID = 100 AND PartDesc = '螺栓'")), 1);
}

CATALOG_BACKENDS(ItemMasterServer);

} // namespace
