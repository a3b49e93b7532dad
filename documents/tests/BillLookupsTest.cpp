// The bill module's look-ups into the master data on the account set's own
// providers: warehouse items (latest movement first, ties by code, items
// the warehouse never held), a quote in the typed text, the sales items'
// plant fall-backs, the customer look-up's extra condition, the planning
// and finance look-ups; the item data taken into a line, the navigation's
// messages, the line summary, the payment record and dialog, and the
// partner file, contact, forecast and stock dialogs by object type.

#include "documents/entry/BillEntryForm.h"
#include "documents/dialogs/SelPartSourceForm.h"
#include "documents/tests/BillTestFixture.h"
#include "documents/tests/EntryFormSteps.h"
#include "documents/tests/LineBillFixture.h"
#include "client/ChildShell.h"
#include "client/ShellFrame.h"
#include "client/QXListDataDM.h"
#include "framework/ForestockListForm.h"
#include "framework/QXDllExport.h"
#include "framework/common/masterdata/LinkmanInfoForm.h"
#include "framework/common/masterdata/PartnerInfoForm.h"
#include "framework/common/doctools/PayInfoForm.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"
#include "testing/ModalSteps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <tuple>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace billtest;
using platform::ClientDataSet;
using platform::Variant;

namespace {

// The look-ups' line: the fields the item data, the partner items and the
// summary fill.
class TLookupBillDM : public TCountingBillDM {
public:
    explicit TLookupBillDM(int objType = BillType, QObject* owner = nullptr)
        : TCountingBillDM(QStringLiteral("QX_TestLookupLn"), objType, owner)
    {
    }
    void Line(const Variant& wh, const Variant& ft, const char* qty, const Variant& desc, const Variant& price)
    {
        AddLine(1, qty);
        cdsItem.Edit();
        cdsItem.FieldByName(QStringLiteral("WHCode")).SetValue(wh);
        cdsItem.FieldByName(QStringLiteral("FTCode")).SetValue(ft);
        cdsItem.FieldByName(QStringLiteral("ItDesc")).SetValue(desc);
        cdsItem.FieldByName(QStringLiteral("Price")).SetValue(price);
        cdsItem.Post();
    }
};

class TLookupForm : public TBillEntryForm {
    Q_OBJECT
public:
    TLookupForm()
    {
        resize(700, 300);
        CreateDataModule([](TBillEntryForm* owner) { return new TLookupBillDM(BillType, owner); });
        BuildLineGrid(*this, {{"ItNum"}, {"ItDesc"}, {"Qty"}, {"Price"}, {"FTCode"}, {"WHCode"}}, 80);
    }
    TLookupBillDM& DM() const { return static_cast<TLookupBillDM&>(*DataModule()); }
};

// Master data: units; plants F1, F2; warehouses W1, W2 of F1 and W1 of F2;
// items with stock rows at F1/W1 moved on different days; suppliers,
// customers, a customer's item sources, accounts and a tax code.
void Seed(tallytest::AccountSetDb& db, PluginFixture& env)
{
    db.Execute(QStringLiteral("INSERT INTO T0100045 (UMCode, UMName, UMCase) VALUES ('PC', '个', 'Q'), ('BOX', '箱', 'Q')"));
    db.Execute(QStringLiteral("INSERT INTO T0100015 (FTCode, FTName) VALUES ('F1', '一厂'), ('F2', '二厂')"));
    db.Execute(QStringLiteral("INSERT INTO T0100030 (WHID, FTCode, WHCode, WHName) VALUES (1, 'F1', 'W1', '一号仓'), "
                              "(2, 'F1', 'W2', '二号仓'), (3, 'F2', 'W1', '二厂仓')"));
    db.Execute(QStringLiteral(
        "INSERT INTO T0101010 (PartID, PartCode, PartDesc, UMCode, CuxUM, StockMag, SearchKey, LastDate, PlanCost, "
        "IsBeginSerial, ValidDays, PartProp3) VALUES "
        "(1, 'B100', '螺栓 大', 'PC', 'BOX', 1, NULL, '2026-01-05', 2.5, 1, 30, '镀锌'), "
        "(2, 'B200', '螺栓 中', 'PC', NULL, 1, NULL, '2026-01-07', NULL, 0, NULL, NULL), "
        "(3, 'B300', '螺栓 小', 'PC', NULL, 1, NULL, '2026-01-06', NULL, 0, NULL, NULL), "
        "(4, 'B050', '螺栓 旧', 'PC', NULL, 1, NULL, NULL, NULL, 0, NULL, NULL), "
        "(5, 'O''B-1', '奥氏件', 'PC', NULL, 1, NULL, NULL, NULL, 0, NULL, NULL), "
        "(6, 'N900', '不管库存的螺栓', 'PC', NULL, 0, NULL, NULL, NULL, 0, NULL, NULL), "
        "(7, 'K1', '键', 'PC', NULL, 1, 'B1', NULL, NULL, 0, NULL, NULL)"));
    // B300 and B200 moved last and on the same day (ties by code); B100
    // before them; B050 has never been in W1.
    db.Execute(QStringLiteral(
        "INSERT INTO T0101013 (InvPartID, InvFTCode, InvWHCode, InvUM, InvCurr, InvAvgPrice, InvMinTotal, InvLocation, "
        "InvLastDate) VALUES (1, 'F1', 'W1', 'BOX', 12, 3.5, 1, 'A-01', '2026-02-01'), "
        "(2, 'F1', 'W1', 'PC', 40, 1.25, 0, NULL, '2026-02-09'), (3, 'F1', 'W1', 'PC', 7, 0.5, 0, NULL, '2026-02-09'), "
        "(1, 'F1', 'W2', 'PC', 99, 3, 0, NULL, '2026-03-01'), (5, 'F1', 'W1', 'PC', 1, 1, 0, NULL, NULL)"));
    db.Execute(QStringLiteral("INSERT INTO T0101015 (FTPartID, FTFTCode, FTWHCode, FTUM, FTCurr, FTUsable, FTLastDate) VALUES "
                              "(1, 'F1', 'W2', 'PC', 387, 380, '2026-02-01'), (1, 'F2', NULL, 'PC', 4, 4, NULL), "
                              "(2, 'F1', 'W1', 'PC', 40, 40, '2026-02-09')"));
    db.Execute(QStringLiteral("INSERT INTO T0101012 (SalPartID, SalUM, LastSalDate) VALUES (1, 'PC', '2026-02-02')"));
    db.Execute(QStringLiteral("INSERT INTO T0103010 (SupplierID, SuppCode, SuppName, LastPurDate) VALUES "
                              "(5, 'S01', '华东五金', '2026-01-02'), (6, 'S02', '华东紧固件', '2026-02-02'), "
                              "(7, 'X01', '西南', NULL)"));
    db.Execute(QStringLiteral("INSERT INTO T0108010 (CustomerID, CustCode, CustName, CustStatus, LastSalDate) VALUES "
                              "(9, 'C01', '华东贸易', 'AC', '2026-01-03'), (10, 'C02', '华东商行', 'CL', '2026-03-03'), "
                              "(11, 'D01', '东北', 'AC', NULL)"));
    db.Execute(QStringLiteral("INSERT INTO T0360020 (SourceID, CustomerID, PartID, PartNum, DefProp0, DefProp1, Source) VALUES "
                              "(1, 9, 1, 'KH-100', '红', NULL, 1), (2, 9, 1, 'KH-101', NULL, NULL, 1), "
                              "(3, 9, 2, 'KH-200', NULL, '大', 1)"));
    db.Execute(QStringLiteral("INSERT INTO T0100025 (EmpID, EmpCode, EmpName, DeptID) VALUES (1, 'E02', '王林', 1), "
                              "(2, 'E01', '林红', 2), (3, 'L01', '李四', 1)"));
    db.Execute(QStringLiteral("INSERT INTO T0360010 (SourceID, SupplierID, PartID, PartNum, DefProp0, Source) VALUES "
                              "(1, 5, 1, 'GY-7', '蓝', 1)"));
    db.Execute(QStringLiteral("INSERT INTO T0100110 (TaxID, Tax, TaxName, TaxRate) VALUES (1, 'VAT13', '增值税', 13)"));
    db.Execute(QStringLiteral("INSERT INTO T0102010 (AcctID, AcctCode, AcctName, FullName, IsNode, LevelCode, Levels) VALUES "
                              "(1, '1001', '库存现金', '库存现金', 1, '1001', 1), (2, '1002', '银行存款', '银行存款', 0, '1002', 1), "
                              "(3, '100201', '工行', '银行存款-工行', 1, '100201', 2)"));
    db.Execute(QStringLiteral(
        "CREATE TABLE TTestLookupLn (DocEntry int NOT NULL, DocIt int NOT NULL, ItNum int NULL, PartID int NULL, "
        "ItDesc nvarchar(100) NULL, Qty numeric(19,6) NULL, Price numeric(19,6) NULL, FTCode nvarchar(10) NULL, "
        "WHCode nvarchar(10) NULL, WHName nvarchar(30) NULL, MCCode nvarchar(20) NULL, InvUM nvarchar(8) NULL, "
        "InvCurr numeric(19,6) NULL, InvAvgPrice numeric(19,6) NULL, InvLocation nvarchar(40) NULL, "
        "FTUM nvarchar(8) NULL, FTCurr numeric(19,6) NULL, FTUsable numeric(19,6) NULL, VendorNum nvarchar(30) NULL, "
        "VendeeNum nvarchar(30) NULL, DefProp0 nvarchar(30) NULL, DefProp1 nvarchar(30) NULL)"));
    // The forecast dialog's movements (a stand-in without rows).
    db.Execute(QStringLiteral(
        "CREATE TABLE TTestForecast (FTCode nvarchar(10) NOT NULL, PartID int NOT NULL, PartCode nvarchar(20) NULL, "
        "ItDesc nvarchar(60) NULL, SKind nvarchar(2) NULL, ItStatus nvarchar(1) NULL, ForeDate datetime NULL, "
        "ForeQty numeric(19,6) NULL, UMCode nvarchar(8) NULL, FTUM nvarchar(8) NULL, FTUMName nvarchar(10) NULL, "
        "FTCurr numeric(19,6) NULL, Bearing nvarchar(1) NULL, FreeTxt nvarchar(60) NULL, MCName nvarchar(20) NULL)"));
    ReplaceProviderSql(env, QStringLiteral("BMListForestock"), QStringLiteral("SELECT * FROM TTestForecast"));
    // The set holds the finance bill's own id class; the test's replaces it.
    db.Execute(QStringLiteral("DELETE FROM T0000040 WHERE EntryTag = '2202'"));
    // Bills of 2202 take a provisional id and may be edited.
    db.Execute(QStringLiteral("INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) "
                              "VALUES ('QX', '2202', NULL, NULL, 0, 700)"));
    db.Execute(QStringLiteral("INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue) VALUES (?, 2202, 'bill', 1)"),
               {Variant(PluginFixture::UserGroup)});
    AddBillLines(env, QStringLiteral("TestLookupLn"), QStringLiteral("TTestLookupLn"));
}

QStringList Column(ClientDataSet& ds, const char* field)
{
    QStringList values;
    for (ds.First(); !ds.Eof(); ds.Next())
        values << ds.FieldByName(QLatin1String(field)).AsString();
    return values;
}

class BillLookups : public BillEntry {
protected:
    void SetUp() override
    {
        BillEntry::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Seed(env->server.Set(QStringLiteral("demo")), *env);
        Relogin();
    }
    void TearDown() override
    {
        QXDllExport::SysValues.FTCode = savedPlant;
        BillEntry::TearDown();
    }
    QString savedPlant = QXDllExport::SysValues.FTCode;
};

} // namespace

// Two of three matches by the latest movement, ties by code; an item the
// warehouse never held is there without stock figures; items without
// stock management, of another warehouse or matching nothing are not.
TEST_P(BillLookups, WarehouseItemsLatestMovementFirstTiesByCode)
{
    TLookupBillDM dm;
    struct Case {
        const char* text;
        const char* plant;
        const char* warehouse;
        QStringList codes;
    };
    const Case cases[] = {
        {"B", "F1", "W1", {"B200", "B300"}},   // B100 moved earlier; B050 never; K1 by SearchKey "B1" only
        {"B1", "F1", "W1", {"B100", "K1"}},    // code begins, or SearchKey equals
        {"螺栓", "F1", "W2", {"B100", "B050"}}, // the description contains it; B050 without a stock row
        {"不管", "F1", "W1", {}},               // StockMag 0
        {"O'B", "F1", "W1", {"O'B-1"}},         // a quote in the text
        {"x' OR '1'='1", "F1", "W1", {}},       // a text that would end the literal finds nothing
        {"B", "F1", "W'1", {}},
    };
    for (const Case& c : cases) {
        dm.FindWarehouseItems(QString::fromUtf8(c.text), QLatin1String(c.plant), QLatin1String(c.warehouse));
        EXPECT_EQ(Column(dm.cdsPublic, "PartCode"), c.codes) << c.text << ' ' << c.warehouse;
    }
    dm.FindWarehouseItems(QStringLiteral("螺栓"), QStringLiteral("F1"), QStringLiteral("W2"));
    dm.cdsPublic.Last();
    EXPECT_TRUE(dm.cdsPublic.FieldByName(QStringLiteral("InvUM")).IsNull());
    EXPECT_EQ(dm.cdsPublic.FieldByName(QStringLiteral("InvWHName")).AsString(), QStringLiteral("二号仓"));

    // One item at one warehouse, with the item's new columns and its plant row.
    dm.OpenWarehouseItem(1, QStringLiteral("F1"), QStringLiteral("W1"));
    ASSERT_EQ(dm.cdsPublic.RecordCount(), 1);
    for (auto [field, value] : {std::pair{"InvUM", "BOX"}, {"InvUMName", "箱"}, {"InvCurr", "12"}, {"FTUM", "PC"},
                                {"PlanCost", "2.5"}, {"ValidDays", "30"}, {"PartProp3", "镀锌"}, {"InvFTCode", "F1"},
                                {"InvWHCode", "W1"}, {"InvWHName", "一号仓"}, {"CuxUMName", "箱"}, {"InvLocation", "A-01"}})
        EXPECT_EQ(dm.cdsPublic.FieldByName(QLatin1String(field)).AsString(), QString::fromUtf8(value)) << field;
    EXPECT_TRUE(dm.cdsPublic.FieldByName(QStringLiteral("IsBeginSerial")).AsBoolean());

    // The row's warehouse and stock data into the line, posted.
    dm.NewBill();
    dm.AddLine(1, "2");
    dm.cdsItem.SetRecNo(1);
    dm.FillWarehouseItemData();
    EXPECT_EQ(dm.cdsItem.State(), platform::dsBrowse);
    for (auto [field, value] : {std::pair{"FTCode", "F1"}, {"WHCode", "W1"}, {"WHName", "一号仓"}, {"InvUM", "BOX"},
                                {"InvCurr", "12"}, {"InvAvgPrice", "3.5"}, {"InvLocation", "A-01"}})
        EXPECT_EQ(dm.cdsItem.FieldByName(QLatin1String(field)).AsString(), QString::fromUtf8(value)) << field;
    // A plant row's default warehouse and figures.
    dm.OpenPlantItem(1, QStringLiteral("F1"));
    dm.FillPlantItemData();
    EXPECT_EQ(dm.cdsItem.State(), platform::dsEdit);
    for (auto [field, value] : {std::pair{"WHCode", "W2"}, {"WHName", "二号仓"}, {"FTCurr", "387"}, {"FTUsable", "380"}})
        EXPECT_EQ(dm.cdsItem.FieldByName(QLatin1String(field)).AsString(), QString::fromUtf8(value)) << field;
    dm.cdsItem.Post();
    // Nothing found: the line stays as it is.
    dm.OpenWarehouseItem(6, QStringLiteral("F9"), QStringLiteral("W1"));
    dm.FillWarehouseItemData();
    EXPECT_EQ(dm.cdsItem.FieldByName(QStringLiteral("WHCode")).AsString(), QStringLiteral("W2"));
}

// The other look-ups through the server, each with its order and limit,
// and each safe with a quote in the text.
TEST_P(BillLookups, PartnerPlanAndFinanceLookups)
{
    TLookupBillDM dm;
    struct Case {
        const char* name;
        std::function<void()> run;
        const char* field;
        QStringList values;
    };
    const Case cases[] = {
        {"suppliers", [&] { dm.FindSuppliers(QStringLiteral("华东")); }, "SuppCode", {"S02", "S01"}},
        {"supplier code", [&] { dm.FindSuppliers(QStringLiteral("X")); }, "SuppCode", {"X01"}},
        {"supplier", [&] { dm.OpenSupplier(5); }, "SuppName", {"华东五金"}},
        {"customers", [&] { dm.FindCustomers(QStringLiteral("华东")); }, "CustCode", {"C02", "C01"}},
        {"customers, extra", [&] { dm.FindCustomers(QStringLiteral("华东"), QStringLiteral("CustStatus = 'AC'")); },
         "CustCode", {"C01"}},
        {"customers, extra on both", [&] { dm.FindCustomers(QStringLiteral("C0"), QStringLiteral("CustStatus = 'AC'")); },
         "CustCode", {"C01"}},
        {"customer", [&] { dm.OpenCustomer(11); }, "CustName", {"东北"}},
        {"quote", [&] { dm.FindCustomers(QStringLiteral("华'东")); }, "CustCode", {}},
        {"plan items", [&] { dm.FindPlanItems(QStringLiteral("B")); }, "PartCode", {"B200", "B300"}},
        {"plan items, extra", [&] { dm.FindPlanItems(QStringLiteral("B"), QStringLiteral("PartID < 2")); }, "PartCode", {"B100"}},
        {"plan items, no description", [&] { dm.FindPlanItems(QStringLiteral("螺栓")); }, "PartCode", {}},
        {"plant item", [&] { dm.FindPlantItem(QStringLiteral("B"), QStringLiteral("F1")); }, "PartCode", {"B200"}},
        {"plant item by id", [&] { dm.OpenPlantItem(1, QStringLiteral("F2")); }, "FTCurr", {"4"}},
        {"buy items", [&] { dm.FindBuyItems(QStringLiteral("B1"), QStringLiteral("F2")); }, "FTFTCode", (QStringList{"F2", ""})},
        {"buy item", [&] { dm.OpenBuyItem(4, QStringLiteral("F1")); }, "PartCode", {"B050"}},   // no site row
        {"sales items", [&] { dm.FindSalesItems(QStringLiteral("B100"), QStringLiteral("F1")); }, "FTCode", {"F1"}},
        {"currency", [&] { dm.OpenCurrency(QStringLiteral("RMB")); }, "CurrCode", {"RMB"}},
        {"currency, quote", [&] { dm.OpenCurrency(QStringLiteral("R'MB")); }, "CurrCode", {}},
        {"tax", [&] { dm.OpenTax(1); }, "Tax", {"VAT13"}},
        {"account, exact code", [&] { dm.FindAccount(QStringLiteral("1001")); }, "AcctCode", {"1001"}},
        {"account, code begins only with extra", [&] { dm.FindAccount(QStringLiteral("100")); }, "AcctCode", {}},
        {"account, begins", [&] { dm.FindAccount(QStringLiteral("1002"), QStringLiteral("1=1")); }, "AcctCode", {"100201"}},
        {"account, name", [&] { dm.FindAccount(QStringLiteral("工行")); }, "AcctCode", {"100201"}},
        {"employees", [&] { dm.FindEmployees(QStringLiteral("林")); }, "EmpCode", (QStringList{"E01", "E02"})},
        {"employees, code", [&] { dm.FindEmployees(QStringLiteral("L")); }, "EmpName", {"李四"}},
        {"employees, extra", [&] { dm.FindEmployees(QStringLiteral("林"), QStringLiteral("DeptID = 1")); }, "EmpCode", {"E02"}},
        {"employee, extra", [&] { dm.OpenEmployee(2, QStringLiteral("DeptID = 1")); }, "EmpCode", {}},
        {"employee", [&] { dm.OpenEmployee(3); }, "EmpCode", {"L01"}},
        {"item", [&] { dm.OpenItem(2, QStringLiteral("PartStatus = 'AC'")); }, "PartCode", {"B200"}},
    };
    for (const Case& c : cases) {
        c.run();
        EXPECT_EQ(Column(dm.cdsPublic, c.field), c.values) << c.name;
    }
}

// An empty plant is the session plant, else the current plant of the
// shell's list; with neither only the rows without a plant match.
TEST_P(BillLookups, SalesItemPlantFallbacks)
{
    TLookupBillDM dm;
    ClientDataSet& plants = QXDllExport::ListData->DataSetByName(QStringLiteral("CDS_Plant"));
    plants.Close();
    plants.Open();
    ASSERT_TRUE(plants.Locate(QStringLiteral("FTCode"), Variant(QStringLiteral("F2"))));
    QXDllExport::SysValues.FTCode = QStringLiteral("F1");
    dm.OpenSalesItem(1);
    EXPECT_EQ(Column(dm.cdsPublic, "FTFTCode"), QStringList{"F1"});
    QXDllExport::SysValues.FTCode.clear();
    dm.OpenSalesItem(1);
    EXPECT_EQ(Column(dm.cdsPublic, "FTFTCode"), QStringList{"F2"});
    dm.FindSalesItems(QStringLiteral("B05"));
    EXPECT_EQ(Column(dm.cdsPublic, "PartCode"), QStringList{"B050"});   // no site row: FTFTCode NULL

    env->server.Set(QStringLiteral("demo")).Execute(QStringLiteral("DELETE FROM T0100015"));
    plants.Close();
    plants.Open();
    ASSERT_TRUE(plants.IsEmpty());
    dm.OpenSalesItem(1);
    EXPECT_TRUE(dm.cdsPublic.IsEmpty());   // item 1 has site rows only
    dm.OpenSalesItem(4);
    EXPECT_EQ(Column(dm.cdsPublic, "PartCode"), QStringList{"B050"});
}

// A partner's item: the partner number and the non-empty property values,
// from a source row, the single-line pickers or a typed customer number.
TEST_P(BillLookups, PartnerItemsFillTheLine)
{
    TLookupBillDM dm;
    dm.NewBill();
    dm.AddLine(1, "1");
    dm.cdsItem.SetRecNo(1);
    dm.cdsItem.Edit();
    dm.cdsItem.FieldByName(QStringLiteral("DefProp1")).SetAsString(QStringLiteral("原值"));
    dm.cdsItem.Post();
    ClientDataSet source;
    source.SetRemoteServer(dm.cdsPublic.RemoteServer());
    source.SetProviderName(QStringLiteral("QX_BMListSalSource"));
    source.SetCommandText(QStringLiteral("WHERE SourceID = 1"));
    source.Open();
    dm.ApplyCustomerItem(source);
    EXPECT_EQ(dm.cdsItem.FieldByName(QStringLiteral("VendeeNum")).AsString(), QStringLiteral("KH-100"));
    EXPECT_EQ(dm.cdsItem.FieldByName(QStringLiteral("DefProp0")).AsString(), QStringLiteral("红"));
    EXPECT_EQ(dm.cdsItem.FieldByName(QStringLiteral("DefProp1")).AsString(), QStringLiteral("原值"));
    EXPECT_TRUE(dm.cdsItem.FieldByName(QStringLiteral("VendorNum")).IsNull());
    source.Close();
    source.SetCommandText(QStringLiteral("WHERE 1=-1"));
    source.Open();
    dm.cdsItem.Post();
    dm.ApplySupplierItem(source);   // no row: nothing
    EXPECT_EQ(dm.cdsItem.State(), platform::dsBrowse);

    // The single-line picker of the supplier's sources of the item.
    QString fixed;
    tallytest::ModalSteps supplier{{QStringLiteral("SelSuppPartForm"), [&](QDialog& d) {
                                        auto& picker = static_cast<TSelSuppPartForm&>(d);
                                        fixed = picker.FixedWhereText;
                                        picker.Choose();
                                    }}};
    dm.PickSupplierPart(5, 1);
    ASSERT_TRUE(supplier.Finished());
    EXPECT_EQ(fixed, QStringLiteral("SupplierID = 5 AND PartID = 1"));
    EXPECT_EQ(dm.cdsItem.FieldByName(QStringLiteral("VendorNum")).AsString(), QStringLiteral("GY-7"));
    EXPECT_EQ(dm.cdsItem.FieldByName(QStringLiteral("DefProp0")).AsString(), QStringLiteral("蓝"));
    dm.cdsItem.Post();

    // A customer part number typed in the line: none, one, two (the picker
    // chooses, or is cancelled) or an empty value.
    struct Case {
        const char* typed;
        const char* choose;   // the picker's row; "" cancels; nullptr: no picker
        const char* value;
        const char* vendeeNum;
        const char* error;
    };
    const Case cases[] = {
        {"KH-100", nullptr, "KH-100", "KH-100", ""},
        {"KH-2", nullptr, "KH-2", "KH-100", "输入客户存货代码无效。"},   // KH-200 is another item's
        {"KH-10", "KH-101", "KH-101", "KH-101", ""},
        {"KH'1", nullptr, "KH'1", "KH-101", "输入客户存货代码无效。"},
        {"KH-1", "", "", "", ""},
        {"", nullptr, "", "", ""},
    };
    for (const Case& c : cases) {
        Variant value(QString::fromUtf8(c.typed));
        QString errorText;
        bool error = false;
        std::unique_ptr<tallytest::ModalSteps> steps;
        if (c.choose)
            steps = std::make_unique<tallytest::ModalSteps>(std::initializer_list<tallytest::ModalSteps::Step>{
                {QStringLiteral("SelCustPartForm"), [&](QDialog& d) {
                     auto& picker = static_cast<TSelCustPartForm&>(d);
                     if (*c.choose && picker.cdsData->Locate(QStringLiteral("PartNum"), Variant(QLatin1String(c.choose))))
                         picker.Choose();
                     else
                         d.reject();
                 }}});
        dm.CustPartNumEntered(value, errorText, error, 1, 9);
        if (steps) {
            EXPECT_TRUE(steps->Finished()) << c.typed;
        }
        EXPECT_EQ(value.ToString(), QString::fromUtf8(c.value)) << c.typed;
        EXPECT_EQ(dm.cdsItem.FieldByName(QStringLiteral("VendeeNum")).AsString(), QString::fromUtf8(c.vendeeNum)) << c.typed;
        EXPECT_EQ(errorText, QString::fromUtf8(c.error)) << c.typed;
        EXPECT_EQ(error, *c.error != 0) << c.typed;
    }
}

// The ends of the list and an empty list, told on the status line.
TEST_P(BillLookups, NavigationMessages)
{
    TLookupBillDM dm;
    dm.OpenNavigation();
    env->frame.calls.clear();
    dm.NextFiltered();
    EXPECT_TRUE(env->frame.calls.contains(QStringLiteral("I 筛选条件中没有凭证，请在查询窗口中选择。 ")));
    {
        TTestBillDM maker;
        for (int i = 0; i < 2; ++i)
            ASSERT_TRUE(maker.SaveDraft()) << maker.MessageText().toStdString();
    }
    dm.cdsNavigation.Close();
    for (auto move : {&TBillEntryDM::FirstFiltered, &TBillEntryDM::FirstFiltered, &TBillEntryDM::PriorFiltered}) {
        dm.timOpenDoc.stop();
        env->frame.calls.clear();
        (dm.*move)();
        EXPECT_EQ(dm.LoadedEntry(), 100);
    }
    EXPECT_TRUE(env->frame.calls.contains(QStringLiteral("I 已经是筛选凭证中的第一张凭证。 ")));
    dm.timOpenDoc.stop();
    dm.LastFiltered();
    dm.timOpenDoc.stop();
    env->frame.calls.clear();
    dm.LastFiltered();
    EXPECT_EQ(dm.LoadedEntry(), 101);
    EXPECT_TRUE(env->frame.calls.contains(QStringLiteral("I 已经是筛选凭证中的最后一张凭证。 ")));
}

// Groups by the key (an empty warehouse by its plant), sums, counts and
// the mean of the non-null values; ItNum listed as an aggregate still
// numbers the rows.
TEST_P(BillLookups, SummaryOfTheLines)
{
    std::unique_ptr<TLookupForm> form(TQXCustomForm::Create<TLookupForm>());
    form->SetModuleParams(QStringLiteral("C"), QString(), Variant());
    TLookupBillDM& dm = form->DM();
    dm.NewBill();
    const Variant null = Variant::Null();
    dm.Line(Variant("W1"), Variant("F1"), "1", Variant("甲"), Variant(10));
    dm.Line(Variant(""), Variant("F2"), "5", Variant("乙"), null);
    dm.Line(Variant("W1"), Variant("F1"), "2", Variant("丙"), null);
    dm.Line(Variant("W1"), Variant("F1"), "0.25", Variant("丁"), Variant(11.015));
    dm.Line(Variant(""), Variant("W1"), "0.5", null, null);   // its plant stands for the warehouse

    const QString path = form->SummaryFilePath();
    ASSERT_FALSE(path.isEmpty());
    formtest::WriteSummaryLayout(path, {{"WHCode", true, "FTCode", ""}, {"Qty", false, "", "SUM"},
                                        {"ItDesc", false, "", "COUNT"}, {"Price", false, "", "AVG"},
                                        {"ItNum", false, "", "SUM"}});
    dm.SummarizeLines();
    ClientDataSet& sum = dm.cdsSum;
    EXPECT_EQ(Column(sum, "WHCode"), (QStringList{"W1", "F2"}));
    EXPECT_EQ(Column(sum, "ItNum"), (QStringList{"1", "2"}));
    EXPECT_EQ(Column(sum, "Qty"), (QStringList{"3.75", "5"}));
    EXPECT_EQ(Column(sum, "ItDesc"), (QStringList{"4", "1"}));   // the line without a text counts too
    EXPECT_EQ(Column(sum, "Price"), (QStringList{"10.51", ""}));  // (10 + 11.015) / 2; no value: none
    EXPECT_TRUE(dm.FieldGuard);
    EXPECT_FALSE(dm.Loading);
}

// A payment record on load for the payment types only; the dialog edits a
// copy that OK in edit mode takes back into the record and the header.
TEST_P(BillLookups, PaymentRecordAndDialog)
{
    for (auto [type, rows] : {std::pair{2202, 1}, {3521, 0}}) {
        TLookupBillDM dm(type);
        dm.LoadBill(4711);
        EXPECT_EQ(dm.cdsPayInfo.RecordCount(), rows) << type;
    }
    TLookupBillDM dm(2202);
    dm.NewBill();
    dm.SetHeader("PayMethod", Variant(QStringLiteral("02")));
    dm.SetHeader("BizNum", Variant(QStringLiteral("ZP-1")));
    dm.cdsEntry.Edit();
    QString shown;
    tallytest::ModalSteps steps{{QStringLiteral("ShowPayInfoForm"), [&](QDialog& d) {
                                     auto& pay = static_cast<TShowPayInfoForm&>(d);
                                     shown = pay.cdsPayInfo->FieldByName(QStringLiteral("ChequeNo")).AsString();
                                     pay.cdsPayInfo->Edit();
                                     pay.cdsPayInfo->FieldByName(QStringLiteral("ChequeNo")).SetAsString(QStringLiteral("ZP-2"));
                                     pay.btnOkClick();
                                 }}};
    dm.ShowPayInfo();
    ASSERT_TRUE(steps.Finished());
    EXPECT_EQ(shown, QStringLiteral("ZP-1"));
    EXPECT_EQ(dm.Header("BizNum"), QStringLiteral("ZP-2"));
    EXPECT_EQ(dm.cdsPayInfo.FieldByName(QStringLiteral("ChequeNo")).AsString(), QStringLiteral("ZP-2"));
    EXPECT_EQ(dm.cdsPayInfo.FieldByName(QStringLiteral("PayMethod")).AsString(), QStringLiteral("02"));
}

// The partner's master file and the contact by object type; each dialog
// records what it was given and closes.
TEST_P(BillLookups, PartnerFileAndContactByObjectType)
{
    const auto header = [](TLookupBillDM& dm, int supplier, int customer, int contact) {
        ClientDataSet h;
        for (const char* f : {"SupplierID", "CustomerID", "LinkManID"})
            h.AddField(QLatin1String(f), platform::FieldType::Integer);
        h.CreateDataSet();
        h.Append();
        h.FieldByName(QStringLiteral("SupplierID")).SetAsInteger(supplier);
        h.FieldByName(QStringLiteral("CustomerID")).SetAsInteger(customer);
        h.FieldByName(QStringLiteral("LinkManID")).SetAsInteger(contact);
        h.Post();
        dm.cdsEntry.Close();
        dm.cdsEntry.SetData(h.Data());
    };
    struct Case {
        int type;
        int supplier;
        int customer;
        const char* file;      // the dialog and its id, or the information text
    };
    const Case files[] = {
        {2202, 5, 0, "ShowSuppInfoForm 5"}, {3523, 0, 9, "information 没有选择供应商。"},
        {3522, 0, 9, "ShowCustInfoForm 9"}, {2302, 5, 0, "information 没有选择客户。"},
        {2204, 0, 9, "ShowCustInfoForm 9"}, {2304, 6, 9, "ShowSuppInfoForm 6"},
        {2204, 0, 0, ""},                   {3521, 5, 9, ""},
    };
    for (const Case& c : files) {
        TLookupBillDM dm(c.type);
        header(dm, c.supplier, c.customer, 0);
        QStringList seen;
        struct Info : tallytest::MessageDialogScript {
            QStringList* seen;
            int Answered(const QString& kind, const QString& text) override
            {
                *seen << kind + u' ' + text;
                return 1;
            }
        } info;
        info.seen = &seen;
        tallytest::ModalSteps steps{
            {QStringLiteral("ShowSuppInfoForm"), [&](QDialog& d) {
                 seen << d.objectName() + u' ' + QString::number(static_cast<TShowSuppInfoForm&>(d).SupplierToShow);
                 d.reject();
             }},
        };
        tallytest::ModalSteps customer{
            {QStringLiteral("ShowCustInfoForm"), [&](QDialog& d) {
                 seen << d.objectName() + u' ' + QString::number(static_cast<TShowCustInfoForm&>(d).CustomerToShow);
                 d.reject();
             }},
        };
        dm.ShowPartnerFile();
        EXPECT_EQ(seen.join(u'|'), QString::fromUtf8(c.file)) << c.type;
    }

    const Case contacts[] = {
        {2202, 0, 9, "S"}, {2305, 5, 0, "C"}, {2204, 5, 0, "S"}, {2304, 0, 9, "C"}, {2204, 0, 0, "?"}, {3521, 5, 9, "?"},
    };
    for (const Case& c : contacts) {
        TLookupBillDM dm(c.type);
        header(dm, c.supplier, c.customer, 3);
        QString kind;
        tallytest::ModalSteps steps{{QStringLiteral("LinkmanInfoForm"), [&](QDialog& d) {
                                         auto& form = static_cast<TLinkmanInfoForm&>(d);
                                         kind = QString::number(form.ContactID) + u' ' + form.ContactKind;
                                         d.reject();
                                     }}};
        // The kind the form had before: other types leave it.
        dm.ShowContact();
        EXPECT_EQ(kind, QStringLiteral("3 ") + (QLatin1String(c.file) == QLatin1String("?") ? QString() : QLatin1String(c.file)))
            << c.type;
    }
    TLookupBillDM none(2202);
    header(none, 5, 0, 0);
    Warnings w;
    none.ShowContact();
    EXPECT_EQ(w.texts, QStringList{"information:没有选择联系人。"});
}

// The forecast dialog and the shell's stock enquiry get the line's plant
// (the header's when the lines have none) and item.
TEST_P(BillLookups, ForecastAndStockEnquiry)
{
    TLookupBillDM dm;
    dm.NewBill();
    dm.SetHeader("FTCode", Variant(QStringLiteral("F1")));
    dm.AddLine(2, "1");
    dm.cdsItem.SetRecNo(1);
    dm.cdsItem.Edit();
    dm.cdsItem.FieldByName(QStringLiteral("FTCode")).SetAsString(QStringLiteral("F2"));
    dm.cdsItem.Post();
    QString forecast;
    tallytest::ModalSteps steps{{QStringLiteral("ForestockListForm"), [&](QDialog& d) {
                                     auto& form = static_cast<TForestockListForm&>(d);
                                     forecast = form.FTCode + u' ' + QString::number(form.PartID);
                                     d.reject();
                                 }}};
    dm.ForecastStock();
    EXPECT_EQ(forecast, QStringLiteral("F2 2"));

    struct Recorder : IQXPartInfoDialog {
        QStringList* shown;
        void ShowPart(const QString& site, int partID) override { *shown << site + u' ' + QString::number(partID); }
    };
    QStringList shown;
    env->shell->SetPartInfoFactory([&shown](IQXShell&) {
        auto r = std::make_unique<Recorder>();
        r->shown = &shown;
        return r;
    });
    dm.StockEnquiry();
    dm.cdsItem.Edit();
    dm.cdsItem.FieldByName(QStringLiteral("FTCode")).Clear();
    dm.cdsItem.Post();
    dm.StockEnquiry();   // no plant on the line: nothing
    EXPECT_EQ(shown, QStringList{"F2 2"});
}

INSTANTIATE_TEST_SUITE_P(Backends, BillLookups, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

#include "BillLookupsTest.moc"
