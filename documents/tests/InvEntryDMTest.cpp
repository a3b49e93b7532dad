// The stock bill data module on a logged-in shell of the in-process server,
// on the other stock issue's providers (QX_INVDocOut, QX_INVDocOutIt) and
// the warehouse item list QX_BMListWHMateriel: header defaults and
// lists, lines from warehouse items with their prices and units, the item
// picker's hand-over, totals, line checks, states and the posting hand-over,
// on both backends.

#include "client/DocPosting.h"
#include "documents/stock/InvEntryDM.h"
#include "documents/tests/StockBillTestDM.h"
#include "documents/tests/PostingStandIn.h"
#include "documents/dialogs/SelInvPartForm.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/pickers/SelPartnerForm.h"
#include "controls/widgets/QXCtrls.h"
#include "testing/ModalSteps.h"

#include <QCheckBox>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <ostream>

// Texts in failure messages as text.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

using namespace billtest;
using platform::ClientDataSet;
using platform::Variant;

namespace {

class TInvTestDM : public StockViewed<TInvEntryDM> {
public:
    explicit TInvTestDM(const char* header = "QX_INVDocOut", QObject* owner = nullptr)
        : StockViewed<TInvEntryDM>(owner, BillType)
    {
        cdsEntry.SetProviderName(QLatin1String(header));
        cdsItem.SetProviderName(QStringLiteral("QX_INVDocOutIt"));
        cdsNavigation.SetProviderName(QLatin1String(header));
    }
    void SetLineCount(int count) { m_lineCount = count; }
    using StockViewed<TInvEntryDM>::L;
    std::string L(const char* field) const { return Shown(cdsItem.FieldByName(QLatin1String(field))).toStdString(); }
    std::vector<std::string> Column(const char* field)
    {
        std::vector<std::string> values;
        for (int row = 1; row <= LineCount(); ++row)
            values.push_back(L(row, field));
        return values;
    }
};

class InvEntry : public BillEntry {
protected:
    void SetUp() override
    {
        BillEntry::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        auto& db = env->server.Set(QStringLiteral("demo"));
        db.Execute(QStringLiteral("INSERT INTO T0100015 (FTCode, FTName) VALUES ('01', '总厂'), ('02', '分厂'), ('03', '新厂')"));
        db.Execute(QStringLiteral("INSERT INTO T0100030 (WHID, FTCode, WHCode, WHName) VALUES (1, '01', 'W1', '原料库'), "
                                  "(2, '01', 'W2', '成品库'), (3, '02', 'W9', '分厂库')"));
        db.Execute(QStringLiteral("INSERT INTO T0100020 (DeptID, DeptCode, DeptName, FTCode) VALUES "
                                  "(5, 'D05', '生产部', '01'), (6, 'D06', '空部门', '01'), (7, 'D07', '分厂部', '02')"));
        db.Execute(QStringLiteral("INSERT INTO T0100025 (EmpID, EmpCode, EmpName, FTCode, DeptID) VALUES "
                                  "(21, 'E21', '张三', '01', 5), (22, 'E22', '李四', '01', 5), (23, 'E23', '王五', '01', 0), "
                                  "(24, 'E24', '赵六', '02', 7)"));
        db.Execute(QStringLiteral("INSERT INTO T0100031 (CustosID, EmpID, FTCode, WHCode) VALUES (21, 21, '01', 'W1'), "
                                  "(22, 22, '01', 'W1'), (23, 23, '01', 'W2'), (24, 24, '02', 'W9')"));
        // The user is employee 22 of plant 01: the session's FTCODE and EmpID.
        db.Execute(QStringLiteral("UPDATE T0010010 SET EmpID = 22"));
        // Item 1 is kept in pieces; the plant counts boxes of 12.
        db.Execute(QStringLiteral("INSERT INTO T0100046 (ALTID, PartID, UMCode, UMCase, Mole, Denom, BaseUM, BaCase, Gene) "
                                  "VALUES (1, 1, 'PC', 'Q', 1, 1, 'PC', 'Q', 1), (2, 1, 'BOX', 'Q', 1, 12, 'PC', 'Q', 12), "
                                  "(3, 2, 'PC', 'Q', 1, 1, 'PC', 'Q', 1), (4, 2, 'BOX', 'Q', 1, 10, 'PC', 'Q', 10)"));
        // Items, their stock in the warehouses and plant figures, read
        // through QX_BMListWHMateriel.
        db.Execute(QStringLiteral("INSERT INTO T0100045 (UMCode, UMName, UMCase) VALUES ('PC', '个', 'Q'), "
                                  "('BOX', '箱', 'Q'), ('BA', '把', 'Q')"));
        db.Execute(QStringLiteral(
            "INSERT INTO T0101010 (PartID, PartCode, PartDesc, PartStatus, UMCode, CuxUM, QtyDecimal, PriceDecimal, "
            "PartDefCheck, PlanCost, StockMag, ValidDays, LastDate) VALUES "
            "(1, 'A001', '螺丝', 'AC', 'PC', 'BOX', 2, 2, '0000000000', 8, 1, 30, '2026-01-05'), "
            "(2, 'A002', '螺母', 'AC', 'PC', 'BOX', 2, 2, '0010000000', 5, 1, NULL, '2026-01-04'), "
            "(3, 'A003', '垫片', 'AC', 'PC', NULL, 2, 2, '0000000000', 7, 1, NULL, '2026-01-03'), "
            "(4, 'B001', '扳手', 'AC', 'BA', NULL, 2, 2, '0000000000', 18, 1, NULL, '2026-01-02'), "
            "(5, 'B002', '钳子', 'AC', 'BA', NULL, 2, 2, '0000000000', 25, 1, NULL, '2026-01-01')"));
        // Item 2 has no stock row at W1 (no stock unit there); W2 holds item 1 only.
        db.Execute(QStringLiteral(
            "INSERT INTO T0101013 (InvPartID, InvFTCode, InvWHCode, InvUM, InvPackUM, InvCurr, InvAvgPrice, "
            "InvMinTotal, InvLastDate) VALUES "
            "(1, '01', 'W1', 'PC', 'BOX', 50, 9.5, 5, '2026-02-05'), (3, '01', 'W1', 'PC', NULL, 30, 7, 1, '2026-02-03'), "
            "(4, '01', 'W1', 'BA', NULL, 9, 20, 1, '2026-02-02'), (5, '01', 'W1', 'BA', NULL, 8, 30, 1, '2026-02-01'), "
            "(1, '01', 'W2', 'PC', 'BOX', 7, 11, 0, '2026-02-06')"));
        // The plant's average price of item 1 is 120 a box of 12.
        db.Execute(QStringLiteral("INSERT INTO T0101015 (FTPartID, FTFTCode, FTUM, FTAvgPrice) VALUES "
                                  "(1, '01', 'BOX', 120), (2, '01', 'PC', 60), (3, '01', 'PC', 0), "
                                  "(4, '01', 'BA', 20), (5, '01', 'BA', 30)"));
        Relogin();
        UseTwoDecimals();
    }
    void TearDown() override
    {
        DocPosting::RegisterFactory({});
        BillEntry::TearDown();
    }
    void SetPriceFor(const char* priceFor)
    {
        ClientDataSet& init = *QXDllExport::SysInitInfoData;
        init.Edit();
        init.FieldByName(QStringLiteral("PriceFor")).SetAsString(QLatin1String(priceFor));
        init.Post();
    }

};

// A new header takes the session plant, the plant's first warehouse and,
// among its keepers, the session employee; the lists follow the new
// header's plant also after a plant change of the bill before.
TEST_P(InvEntry, NewHeaderTakesSessionPlantWarehouseAndKeeper)
{
    TInvTestDM dm;
    dm.Start();
    EXPECT_EQ(dm.H("FTCode"), "01");
    EXPECT_EQ(dm.H("WHCode"), "W1");
    EXPECT_EQ(dm.H("CustosID"), "22");   // not the first keeper, 21
    EXPECT_EQ(dm.cdsWH.RecordCount(), 2);
    EXPECT_EQ(dm.cdsDept.RecordCount(), 2);
    EXPECT_EQ(dm.cdsCustos.RecordCount(), 2);

    dm.PlantChanged(QStringLiteral("02"));
    EXPECT_EQ(dm.H("WHCode"), "W9");
    dm.Start();
    EXPECT_EQ(dm.H("FTCode"), "01");
    EXPECT_EQ(dm.H("WHCode"), "W1");
    EXPECT_EQ(dm.H("CustosID"), "22");
    EXPECT_EQ(dm.cdsWH.RecordCount(), 2);
}

// A plant change reopens the plant's lists and resets department,
// warehouse and keeper; a plant without warehouse leaves warehouse and
// keeper empty (no keeper of another plant's warehouse stays). A quote in
// the code is part of the literal.
TEST_P(InvEntry, PlantChangeResetsWarehouseKeeperAndDepartment)
{
    struct Case {
        const char* plant;
        const char* warehouse;
        const char* keeper;
        int warehouses;
        int departments;
        int keepers;
    } cases[] = {
        {"02", "W9", "24", 1, 1, 1},
        {"03", "null", "null", 0, 0, 0},
        {"0'1", "null", "null", 0, 0, 0},
        {"01", "W1", "21", 2, 2, 2},
    };
    TInvTestDM dm;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plant);
        dm.Start();
        dm.SetHeader("DeptID", Variant(5));
        dm.SetHeader("FTCode", Variant(QLatin1String(c.plant)));
        dm.PlantChanged(QLatin1String(c.plant));
        EXPECT_EQ(dm.H("DeptID"), "null");
        EXPECT_EQ(dm.H("WHCode"), std::string(c.warehouse));
        EXPECT_EQ(dm.H("CustosID"), std::string(c.keeper));
        EXPECT_EQ(dm.cdsWH.RecordCount(), c.warehouses);
        EXPECT_EQ(dm.cdsDept.RecordCount(), c.departments);
        EXPECT_EQ(dm.cdsCustos.Active() ? dm.cdsCustos.RecordCount() : 0, c.keepers);
    }
}

// A department change lists its employees and names the department; an
// unknown department empties the fields.
TEST_P(InvEntry, DepartmentChangeTakesFirstEmployeeAndName)
{
    TInvTestDM dm;
    dm.Start();
    dm.DeptChanged(5);
    EXPECT_EQ(dm.cdsEmp.RecordCount(), 2);
    EXPECT_EQ(dm.cdsEmp.FieldByName(QStringLiteral("EmpDesc")).AsString(), QStringLiteral("E21 张三"));
    EXPECT_EQ(dm.H("EmpID"), "21");
    EXPECT_EQ(dm.H("LinkManID"), "21");
    EXPECT_EQ(dm.H("DeptCode"), "D05");
    EXPECT_EQ(dm.H("DeptName"), "生产部");
    EXPECT_EQ(dm.H("SourceName"), "生产部");
    dm.DeptChanged(-1);
    EXPECT_EQ(dm.cdsEmp.RecordCount(), 0);
    for (const char* field : {"EmpID", "LinkManID", "DeptCode", "DeptName", "SourceName"})
        EXPECT_EQ(dm.H(field), "null") << field;
}

// The default price by PriceFor, the units and the pack rate of a line.
TEST_P(InvEntry, ItemTakenIntoALineGetsUnitsAndThePriceOfPriceFor)
{
    struct Case {
        const char* priceFor;
        int part;
        const char* price;
        const char* unit;
        const char* packUnit;
        const char* packRate;
    } cases[] = {
        {"1", 1, "null", "PC", "BOX", "12"},   // no default price
        {"1", 2, "null", "PC", "BOX", "10"},
        {"2", 1, "10", "PC", "BOX", "12"},     // 120 per box of 12, per piece
        {"2", 2, "5", "PC", "BOX", "10"},      // no stock unit: the planned cost
        {"2", 3, "7", "PC", "null", "1"},      // zero average price: the planned cost
        {"0", 1, "8", "PC", "BOX", "12"},      // other: the planned cost
        {"0", 2, "5", "PC", "BOX", "10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.priceFor) + " item " + std::to_string(c.part));
        SetPriceFor(c.priceFor);
        TInvTestDM dm;
        dm.Start();
        dm.Take(c.part, "3");
        EXPECT_EQ(dm.LineCount(), 1);
        EXPECT_EQ(dm.L(1, "Price"), std::string(c.price));
        EXPECT_EQ(dm.L(1, "UMCode"), std::string(c.unit));
        EXPECT_EQ(dm.L(1, "PackUM"), std::string(c.packUnit));
        EXPECT_EQ(dm.L(1, "PackUMRate"), std::string(c.packRate));
        EXPECT_EQ(dm.L(1, "FTCode") + dm.L(1, "WHCode"), "01W1");
        EXPECT_EQ(dm.L(1, "ItStatus"), "0");
        EXPECT_EQ(dm.L(1, "ItCur"), QXDllExport::SysValues.SysCur.toStdString());
        const std::string total = c.price == std::string("null")
                                      ? "null"
                                      : QString::number(3 * QString::fromLatin1(c.price).toDouble()).toStdString();
        EXPECT_EQ(dm.L(1, "ItTotal"), total);
        EXPECT_EQ(dm.H("DocTotal"), total);
    }
    TInvTestDM dm;
    dm.Start();
    dm.Take(1);
    EXPECT_EQ(dm.L(1, "PartCode") + dm.L(1, "ItDesc"), "A001螺丝");
    EXPECT_EQ(dm.L(1, "Qty"), "null");
    EXPECT_EQ(dm.L(1, "InvCurr"), "50");
    EXPECT_EQ(dm.L(1, "InvAvgPrice"), "9.5");
    EXPECT_EQ(dm.L(1, "BatchDays"), "30");
    EXPECT_EQ(dm.L(1, "BaseUM"), "PC");
}

// A blank row further down than the entry row takes its item as the next
// line (the padding after the lines is dropped at the save).
TEST_P(InvEntry, AnItemTypedBelowTheEntryRowBecomesTheNextLine)
{
    TInvTestDM dm;
    dm.Start();
    dm.Take(3, "1");
    while (dm.cdsItem.RecordCount() < 4) {
        dm.cdsItem.Append();
        dm.cdsItem.Post();
    }
    dm.cdsItem.SetRecNo(4);
    dm.OpenWarehouseItem(1, QStringLiteral("01"), QStringLiteral("W1"));
    dm.TakeItemIntoLine();
    EXPECT_EQ(dm.LineCount(), 2);
    EXPECT_EQ(dm.Column("PartCode"), (std::vector<std::string>{"A003", "A001"}));
    EXPECT_EQ(dm.cdsItem.RecNo(), 2);
}

// The header's supplier or customer cannot change while the bill has lines
// (an information message in the item word, the header kept); without
// lines an emptied code clears the partner.
TEST_P(InvEntry, PartnerChangeIsRefusedWhileLinesExist)
{
    auto& db = env->server.Set(QStringLiteral("demo"));
    for (const char* column : {"SupplierID int NULL", "SuppCode nvarchar(20) NULL", "CustomerID int NULL",
                               "CustCode nvarchar(20) NULL", "SourceName nvarchar(100) NULL"})
        db.Execute(QStringLiteral("ALTER TABLE TTestBill ADD ") + QLatin1String(column));
    db.Execute(QStringLiteral("UPDATE T0100000 SET CaptionPartName = '物料'"));
    Relogin();
    for (bool supplier : {true, false}) {
        SCOPED_TRACE(supplier ? "supplier" : "customer");
        const char* id = supplier ? "SupplierID" : "CustomerID";
        const char* code = supplier ? "SuppCode" : "CustCode";
        const std::string refusal = supplier ? "修改供应商需要首先清除物料行。" : "修改客户需要首先清除物料行。";
        Warnings w;
        TInvTestDM dm("QX_TestBill");
        dm.Start();
        dm.SetHeader(id, Variant(3));
        dm.SetHeader(code, Variant(QStringLiteral("P003")));
        dm.SetHeader("SourceName", Variant(QStringLiteral("老伙伴")));
        dm.SetLineCount(1);
        QString error;
        bool failed = false;
        Variant typed{QStringLiteral("P009")};
        if (supplier) {
            dm.SupplierChanged(9);
            dm.SuppCodeEntered(typed, error, failed);
        } else {
            dm.CustomerChanged(9);
            dm.CustCodeEntered(typed, error, failed);
        }
        ASSERT_EQ(w.texts.size(), 2);
        for (const QString& text : w.texts)
            EXPECT_EQ(text.section(u':', 1).toStdString(), refusal);
        EXPECT_EQ(typed.ToString(), QStringLiteral("P003"));   // the editor shows the kept code
        EXPECT_FALSE(failed);
        EXPECT_EQ(dm.H(id) + dm.H(code) + dm.H("SourceName"), "3P003老伙伴");

        dm.SetLineCount(0);
        typed = Variant(QStringLiteral("P003"));   // the header's code: nothing happens
        supplier ? dm.SuppCodeEntered(typed, error, failed) : dm.CustCodeEntered(typed, error, failed);
        EXPECT_EQ(dm.H(id), "3");
        typed = Variant(QString());
        supplier ? dm.SuppCodeEntered(typed, error, failed) : dm.CustCodeEntered(typed, error, failed);
        EXPECT_EQ(dm.H(id) + dm.H(code) + dm.H("SourceName"), "nullnullnull");
        EXPECT_EQ(w.texts.size(), 2);
    }
}

// A typed item code: one warehouse match fills the line, none is refused
// with the line emptied, two open the picker with the text (cancel leaves
// an empty code, OK the chosen item's).
TEST_P(InvEntry, TypedItemCodeTakesOneRefusesNoneAndPicksAmongTwo)
{
    SetPriceFor("0");
    struct Case {
        const char* typed;
        bool pick;             // the picker opens; true: OK on its focused row
        bool accept;
        const char* value;     // the value the editor gets back
        const char* part;      // the line's item afterwards
        const char* error;
    } cases[] = {
        {"B001", false, false, "B001", "B001", ""},
        {"B00", true, false, "", "A003", ""},             // two matches, cancelled: the line stays
        {"A00", true, true, "A001", "A001", ""},          // the latest movement first
        {"ZZ", false, false, "ZZ", "null", "输入存货编码无效。"},
        {"A'1", false, false, "A'1", "null", "输入存货编码无效。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        TInvTestDM dm;
        dm.Start();
        dm.Take(3, "1");
        dm.cdsItem.SetRecNo(1);
        Variant value{QString::fromUtf8(c.typed)};
        QString error;
        bool failed = false;
        QString shown;
        tallytest::ModalSteps steps{{QStringLiteral("SelInvPartForm"), [&](QDialog& d) {
                                         auto& picker = static_cast<TSelInvPartForm&>(d);
                                         shown = picker.edValue->text();
                                         if (c.accept)
                                             picker.Choose();
                                         else
                                             d.reject();
                                     }}};
        dm.PartCodeEntered(value, error, failed);
        EXPECT_EQ(steps.Finished(), c.pick);
        EXPECT_FALSE(steps.timedOut);
        if (c.pick) {
            EXPECT_EQ(shown.toStdString(), c.typed);
        }
        EXPECT_EQ(value.ToString().toStdString(), c.value);
        EXPECT_EQ(error.toStdString(), c.error);
        EXPECT_EQ(failed, *c.error != 0);
        EXPECT_EQ(dm.L(1, "PartCode"), c.part);
        EXPECT_EQ(dm.LineCount(), 1);
        EXPECT_EQ(dm.cdsItem.RecNo(), 1);
    }
}

// The picker opened with a search text lists the matching stock items;
// select-all and OK hand them to the lines in the grid's order.
TEST_P(InvEntry, PickItemsTakesEverySelectedItemInGridOrder)
{
    TInvTestDM dm;
    dm.Start();
    int listed = -1;
    tallytest::ModalSteps steps{{QStringLiteral("SelInvPartForm"), [&](QDialog& d) {
                                     auto& picker = static_cast<TSelInvPartForm&>(d);
                                     listed = picker.cdsData->RecordCount();
                                     picker.btnSelectAll->click();
                                     picker.Choose();
                                 }}};
    QString first;
    dm.PickItems(QString(), QString(), first, QStringLiteral("B00"));
    ASSERT_TRUE(steps.Finished());
    EXPECT_EQ(listed, 2);
    EXPECT_EQ(first, QStringLiteral("B001"));
    EXPECT_EQ(dm.Column("PartCode"), (std::vector<std::string>{"B001", "B002"}));   // latest movement first
    EXPECT_EQ(dm.cdsItem.RecNo(), 1);   // no row was current: the first chosen item's line
}

// Typed partner codes (one engine for the twins): one match is taken with
// its name, none is refused, two open the picker with the text and the
// only-open option cleared.
TEST_P(InvEntry, TypedPartnerCodeTakesOneRefusesNoneAndPicksAmongTwo)
{
    auto& db = env->server.Set(QStringLiteral("demo"));
    for (const char* column : {"SupplierID int NULL", "SuppCode nvarchar(20) NULL", "CustomerID int NULL",
                               "CustCode nvarchar(20) NULL", "SourceName nvarchar(100) NULL"})
        db.Execute(QStringLiteral("ALTER TABLE TTestBill ADD ") + QLatin1String(column));
    db.Execute(QStringLiteral("INSERT INTO T0103010 (SupplierID, SuppCode, SuppName, SuppStatus, LastPurDate) VALUES "
                              "(5, 'S01', '华东五金', 'AC', '2026-01-02'), (6, 'S02', '华东紧固件', 'AC', '2026-02-02'), "
                              "(7, 'X01', '西南', 'AC', NULL)"));
    db.Execute(QStringLiteral("INSERT INTO T0108010 (CustomerID, CustCode, CustName, CustStatus, LastSalDate) VALUES "
                              "(9, 'C01', '华东贸易', 'AC', '2026-01-03'), (10, 'C02', '华东商行', 'AC', '2026-03-03'), "
                              "(11, 'D01', '东北', 'AC', NULL)"));
    db.Execute(QStringLiteral("INSERT INTO T0100096 (LinkManID, SupplierID, CustomerID, ShowName) VALUES "
                              "(1, 7, NULL, '西南联系人'), (2, NULL, 11, '东北联系人'), (3, NULL, 7, '同号客户的联系人')"));
    Relogin();
    struct Case {
        bool supplier;
        const char* typed;
        int pick;              // 0 no picker, 1 cancelled, 2 OK
        const char* header;    // id, code and name afterwards
        const char* value;
        const char* error;
    } cases[] = {
        {true, "X01", 0, "7X01西南", "X01", ""},
        {true, "Q9", 0, "nullnullnull", "Q9", "输入供应商代码错误。"},
        {true, "S0", 1, "nullnullnull", "", ""},
        {true, "华东", 2, "*", "*", ""},
        {false, "D01", 0, "11D01东北", "D01", ""},
        {false, "Q'9", 0, "nullnullnull", "Q'9", "输入客户代码错误。"},
        {false, "C0", 2, "*", "*", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const char* id = c.supplier ? "SupplierID" : "CustomerID";
        const char* code = c.supplier ? "SuppCode" : "CustCode";
        TInvTestDM dm("QX_TestBill");
        dm.Start();
        Variant value{QString::fromUtf8(c.typed)};
        QString error;
        bool failed = false;
        QString shown;
        bool openCleared = false;
        tallytest::ModalSteps steps{{c.supplier ? QStringLiteral("SelSupplierForm") : QStringLiteral("SelCustomerForm"),
                                     [&](QDialog& d) {
                                         auto& picker = static_cast<TSelPartnerForm&>(d);
                                         shown = picker.edValue->text();
                                         openCleared = !picker.ckOpen->isChecked();
                                         if (c.pick == 2)
                                             picker.Choose();
                                         else
                                             d.reject();
                                     }}};
        c.supplier ? dm.SuppCodeEntered(value, error, failed) : dm.CustCodeEntered(value, error, failed);
        EXPECT_EQ(steps.Finished(), c.pick != 0);
        if (c.pick) {
            EXPECT_EQ(shown.toStdString(), c.typed);
            EXPECT_TRUE(openCleared);
        }
        EXPECT_EQ(error.toStdString(), c.error);
        EXPECT_EQ(failed, *c.error != 0);
        if (*c.header == '*') {
            // The chosen partner, whichever the list showed first.
            EXPECT_NE(dm.H(id), "null");
            EXPECT_EQ(value.ToString().toStdString(), dm.H(code));
            EXPECT_NE(dm.H("SourceName"), "null");
        } else {
            EXPECT_EQ(dm.H(id) + dm.H(code) + dm.H("SourceName"), c.header);
            EXPECT_EQ(value.ToString().toStdString(), c.value);
        }
        // The contacts of the header's partner; none without a partner.
        c.supplier ? dm.OpenSupplierContacts() : dm.OpenCustomerContacts();
        const std::string contact = !dm.cdsLinkMan.Active() ? "closed"
                                    : dm.cdsLinkMan.IsEmpty()
                                        ? "none"
                                        : dm.cdsLinkMan.FieldByName(QStringLiteral("ShowName")).AsString().toStdString();
        if (*c.header != '*') {
            EXPECT_EQ(contact, c.pick || *c.error ? "closed" : c.supplier ? "西南联系人" : "东北联系人");
            EXPECT_LE(dm.cdsLinkMan.Active() ? dm.cdsLinkMan.RecordCount() : 0, 1);
        }
    }
}

// Three items chosen while the cursor is on line 2 of 5: line 2 takes the
// first, two lines follow line 5, the cursor returns to line 2, and the
// total follows the lines.
TEST_P(InvEntry, PickedItemsFillTheCurrentLineAndAppendTheOthers)
{
    SetPriceFor("0");
    TInvTestDM dm;
    dm.Start();
    for (int part : {1, 2, 3, 1, 2})
        dm.Take(part, "1");
    ASSERT_EQ(dm.LineCount(), 5);
    EXPECT_EQ(dm.H("DocTotal"), "33");   // 8 + 5 + 7 + 8 + 5
    dm.cdsItem.SetRecNo(2);
    QString first;
    dm.TakePickedItems({4, 5, 3}, QStringLiteral("01"), QStringLiteral("W1"), first);
    EXPECT_EQ(first, QStringLiteral("B001"));
    EXPECT_EQ(dm.LineCount(), 7);
    EXPECT_EQ(dm.cdsItem.RecNo(), 2);
    EXPECT_EQ(dm.Column("PartCode"), (std::vector<std::string>{"A001", "B001", "A003", "A001", "A002", "B002", "A003"}));
    EXPECT_EQ(dm.Column("DocIt"), (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7"}));
    EXPECT_EQ(dm.L(2, "Qty"), "null");   // the replaced line starts without quantity
    EXPECT_EQ(dm.H("DocTotal"), "28");   // line 2 (5) left the total
    EXPECT_TRUE(dm.LineEventGuard);

    // An item that is not found (deleted meanwhile) is passed over.
    dm.cdsItem.SetRecNo(dm.LineCount() + 1);
    dm.SetHeader("WHCode", Variant(QStringLiteral("W2")));
    dm.TakePickedItems({99, 1}, QStringLiteral("01"), QStringLiteral("W2"), first);
    EXPECT_EQ(first, QStringLiteral("A001"));
    EXPECT_EQ(dm.LineCount(), 8);
    EXPECT_EQ(dm.L(8, "WHCode") + dm.L(8, "InvCurr"), "W27");
}

// A warehouse change on a bill without lines changes the header only; with
// lines, they take the new warehouse and its stock figures but keep their
// units, prices and amounts. A refill takes prices and units again.
TEST_P(InvEntry, WarehouseChangeMovesTheLinesStockFigures)
{
    SetPriceFor("2");
    TInvTestDM dm;
    dm.Start();
    const int rows = dm.cdsItem.RecordCount();
    dm.WarehouseChanged(QStringLiteral("W2"));
    EXPECT_EQ(dm.H("WHCode"), "W2");
    EXPECT_EQ(dm.H("CustosID"), "23");
    EXPECT_EQ(dm.LineCount(), 0);
    EXPECT_EQ(dm.cdsItem.RecordCount(), rows);
    for (int row = 1; row <= rows; ++row)
        EXPECT_EQ(dm.L(row, "PartID"), "null");
    // A quote in the code stays inside the literal: no keeper, no failure.
    dm.WarehouseChanged(QStringLiteral("W'2"));
    EXPECT_EQ(dm.H("CustosID"), "null");
    EXPECT_EQ(dm.cdsCustos.RecordCount(), 0);

    dm.WarehouseChanged(QStringLiteral("W1"));
    dm.Take(1, "2");
    dm.Take(2, "1");
    EXPECT_EQ(dm.H("DocTotal"), "25");   // 2 x 10 + 5
    dm.cdsItem.SetRecNo(2);
    dm.WarehouseChanged(QStringLiteral("W2"));
    EXPECT_EQ(dm.cdsItem.RecNo(), 2);
    EXPECT_EQ(dm.Column("WHCode"), (std::vector<std::string>{"W2", "W2"}));
    EXPECT_EQ(dm.Column("InvCurr"), (std::vector<std::string>{"7", "null"}));
    EXPECT_EQ(dm.Column("InvAvgPrice"), (std::vector<std::string>{"11", "null"}));
    EXPECT_EQ(dm.Column("Price"), (std::vector<std::string>{"10", "5"}));
    EXPECT_EQ(dm.H("DocTotal"), "25");

    // A new plant average of 144 a box: 12 a piece.
    env->server.Set(QStringLiteral("demo")).Execute(QStringLiteral("UPDATE T0101015 SET FTAvgPrice = 144 WHERE FTPartID = 1"));
    dm.RefillLines(QString());
    EXPECT_EQ(dm.Column("Price"), (std::vector<std::string>{"12", "5"}));
    EXPECT_EQ(dm.Column("ItTotal"), (std::vector<std::string>{"24", "5"}));
    EXPECT_EQ(dm.H("DocTotal"), "29");
}

// Totals: a line without item leaves the total as it is when deleted, a
// total of exactly zero is null, and an emptied item code takes its line's
// amount out first.
TEST_P(InvEntry, TotalsFollowTheLinesAndZeroIsNull)
{
    SetPriceFor("0");
    TInvTestDM dm;
    dm.Start();
    dm.Take(1, "2");    // 2 x 8
    dm.Take(3, "1");    // 7
    EXPECT_EQ(dm.H("DocTotal"), "23");
    dm.cdsItem.SetRecNo(1);
    dm.InsertLine();    // a line without item before line 1
    ASSERT_EQ(dm.LineCount(), 3);
    dm.cdsItem.SetRecNo(1);
    ASSERT_EQ(dm.L("PartID"), "null");
    dm.DeleteLine();
    EXPECT_EQ(dm.LineCount(), 2);
    EXPECT_EQ(dm.H("DocTotal"), "23");

    dm.cdsItem.SetRecNo(2);
    dm.SetQty("-2");    // -14: 16 - 14 = 2
    EXPECT_EQ(dm.H("DocTotal"), "2");
    dm.cdsItem.SetRecNo(1);
    dm.SetQty("1.75");  // 14 - 14 = 0
    EXPECT_EQ(dm.H("DocTotal"), "null");

    Variant value{QString()};
    QString error;
    bool failed = false;
    dm.PartCodeEntered(value, error, failed);   // line 1 (14) emptied
    EXPECT_FALSE(failed);
    EXPECT_EQ(dm.L(1, "PartID"), "null");
    EXPECT_EQ(dm.L(1, "ItTotal"), "null");
    EXPECT_EQ(dm.L(1, "DocIt"), "1");
    EXPECT_EQ(dm.H("DocTotal"), "-14");
    // The typed code equal to the line's code changes nothing.
    dm.cdsItem.SetRecNo(2);
    value = Variant(QStringLiteral("A003"));
    dm.PartCodeEntered(value, error, failed);
    EXPECT_EQ(dm.L(2, "Qty"), "-2");
}

// The line checks in their order and texts; success sets the total to the
// sum of the lines.
TEST_P(InvEntry, ValidationTextsAndOrder)
{
    SetPriceFor("0");
    struct Case {
        const char* field;     // changed on line 2 (null: no lines at all)
        const char* value;
        const char* empty;     // the property left empty on line 2 (the others hold "x")
        const char* text;      // empty: passes
    } cases[] = {
        {nullptr, nullptr, nullptr, "必须输入单据行！"},
        {"ItDesc", "", nullptr, "需要输入存货描述。"},
        {"ItDesc", " ", nullptr, "需要输入存货描述。"},
        {"Qty", "0", nullptr, "需要输入存货数量。"},
        {"Qty", "-3", nullptr, ""},
        {"UMName", "", nullptr, "需要输入存货的计量单位。"},
        // "0010000000" requires DefProp2 only.
        {"ItDesc", "螺母", "DefProp1", ""},
        {"ItDesc", "螺母", "DefProp2", "需要指定第2行螺母存货的存货属性项2。"},
        {"PartDefCheck", "0100000001", "DefProp2", ""},
        {"PartDefCheck", "0100000001", "DefProp9", "需要指定第2行螺母存货的存货属性项9。"},
        {"Qty", "0", "DefProp2", "需要输入存货数量。"},   // the quantity is checked first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field ? std::string(c.field) + "=" + c.value : std::string("none"));
        TInvTestDM dm;
        dm.Start();
        if (c.field) {
            dm.Take(1, "1");
            dm.Take(2, "1");
            dm.cdsItem.SetRecNo(2);
            dm.cdsItem.Edit();
            for (int i = 0; i < 10; ++i)
                dm.cdsItem.FieldByName(QStringLiteral("DefProp") + QString::number(i)).SetAsString(QStringLiteral("x"));
            if (c.empty)
                dm.cdsItem.FieldByName(QLatin1String(c.empty)).Clear();
            dm.cdsItem.FieldByName(QLatin1String(c.field)).SetAsString(QString::fromUtf8(c.value));
            dm.cdsItem.Post();
            // A stale total: the check puts it right.
            dm.SetHeader("DocTotal", Variant(1));
        }
        const bool ok = dm.Validate();
        EXPECT_EQ(ok, *c.text == 0);
        EXPECT_EQ(dm.CheckErrorText().toStdString(), c.text);
        if (ok) {
            EXPECT_EQ(dm.H("DocTotal"), "13");   // 8 + 5
        }
    }
}

// Cancelling and restoring do nothing; closing only with AllowClose, and
// the server refuses it for a stock issue.
TEST_P(InvEntry, CancelRestoreNothingCloseOnlyWhenAllowed)
{
    env->server.Set(QStringLiteral("demo")).Execute(QStringLiteral("UPDATE T0100000 SET StopAutoPost = 1"));
    Relogin();
    Warnings w;
    w.Answer({1, 1});
    TInvTestDM dm;
    dm.Start();
    dm.Take(1, "1");
    ASSERT_TRUE(dm.SaveBill()) << dm.MessageText().toStdString();
    dm.AuditBill();
    ASSERT_EQ(dm.StateCode(), 3) << dm.MessageText().toStdString();
    const auto status = [&] { return Stored(QStringLiteral("SELECT DocStatus FROM T0352100")).ToString(); };
    dm.CancelBill();
    dm.RestoreBill();
    dm.CloseBill();
    EXPECT_EQ(status(), QStringLiteral("AC"));
    EXPECT_EQ(w.texts.size(), 1);   // the approval's question only
    // With AllowClose the module closes; the stock issue types, whose
    // modules never set it, refuse the close on the server.
    dm.AllowClose = true;
    dm.CloseBill();
    EXPECT_EQ(status(), QStringLiteral("AC"));
    EXPECT_TRUE(w.texts.join(u'|').contains(QStringLiteral("此类凭证不可以关闭。"))) << w.texts.join(u'|').toStdString();
}

// The approving save hands the bill to the shell's posting inside its
// transaction: a stand-in engine gets header and lines and writes the
// voucher id; a failing one and a missing one leave nothing stored.
TEST_P(InvEntry, ApprovalHandsTheBillToPosting)
{
    Warnings w;
    w.Answer({1, 1, 1});
    const auto stored = [&](const char* field) {
        return Stored(QStringLiteral("SELECT %1 FROM T0352100").arg(QLatin1String(field))).ToString();
    };
    {
        // No engine installed: the approval rolls back with the shell's text.
        TInvTestDM dm;
        dm.Start();
        dm.Take(1, "1");
        ASSERT_TRUE(dm.SaveBill()) << dm.MessageText().toStdString();
        dm.AuditBill();
        EXPECT_EQ(dm.MessageText(), QString::fromUtf16(DocPosting::NotInstalledText));
        EXPECT_EQ(dm.StateCode(), 1);
        EXPECT_EQ(stored("DocStatus"), QStringLiteral("CG"));
    }
    Relogin();   // a new shell session creates its engine afresh
    QString failure = QStringLiteral("过账失败：存货科目未设置。");
    QStringList seen;
    InstallPostingStandIn(failure, seen, "DocEntry");
    TInvTestDM dm;
    dm.OpenBill(100);
    ASSERT_EQ(dm.LineCount(), 1);
    dm.AuditBill();
    EXPECT_EQ(dm.MessageText(), failure);
    EXPECT_EQ(stored("DocStatus"), QStringLiteral("CG"));
    EXPECT_EQ(Count("T0101058"), 0);
    EXPECT_EQ(dm.LineCount(), 1);

    failure.clear();
    dm.AuditBill();
    EXPECT_EQ(dm.MessageText(), QString()) << dm.MessageText().toStdString();
    EXPECT_EQ(stored("DocStatus"), QStringLiteral("AC"));
    EXPECT_EQ(stored("JrnlID"), QStringLiteral("77"));
    EXPECT_EQ(seen, (QStringList{"100 1 0", "100 1 0"}));
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Backends, InvEntry, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });
