// The planning bill base TPartEntryDM on a logged-in shell of the
// in-process server, on the purchase requisition's providers (object type
// 3308, QX_PURDocRequisition / QX_PURDocRequisitionIt): filling a line from
// an item by id, typed code and picker (within an extra condition), the
// pack rate, replacing an item (its old amount leaves the header total
// first), the required item properties blocking the save, and the line
// supplier by key, code and picker.

#include "documents/planning/PartEntryDM.h"
#include "documents/tests/BillTestFixture.h"
#include "framework/common/pickers/SelPartForm.h"
#include "framework/common/pickers/SelSupplierForm.h"
#include "testing/ModalSteps.h"

#include <QLineEdit>

#include <gtest/gtest.h>

using namespace billtest;
using platform::ClientDataSet;
using platform::Variant;

namespace {

// The planning base with the amounts of the bill base in its hooks, as a
// bill with totals fills them.
class TPlanTestDM : public Viewed<TPartEntryDM> {
public:
    TPlanTestDM()
        : Viewed<TPartEntryDM>(nullptr, 3308)
    {
        cdsEntry.SetProviderName(QStringLiteral("QX_PURDocRequisition"));
        cdsItem.SetProviderName(QStringLiteral("QX_PURDocRequisitionIt"));
        cdsNavigation.SetProviderName(QStringLiteral("QX_PURDocRequisition"));
    }
    void RecalcLine() override { TBillEntryDM::CalcLineAmounts(); }
    void AddLineTotal() override { TBillEntryDM::AddLineTotal(); }
    void SubtractLineTotal() override { TBillEntryDM::SubtractLineTotal(); }

    // Item `partID` into the row after the lines, with a quantity and price.
    void Take(int partID, const char* qty = nullptr, const char* price = nullptr)
    {
        if (cdsItem.RecordCount() < LineCount() + 1) {
            cdsItem.Append();
            cdsItem.Post();
        }
        cdsItem.SetRecNo(LineCount() + 1);
        PickItemById(partID);
        if (qty)
            Set(qty, price);
    }
    // A typed quantity and price: the line leaves the total and comes back.
    void Set(const char* qty, const char* price)
    {
        SubtractLineTotal();
        cdsItem.Edit();
        cdsItem.FieldByName(QStringLiteral("Qty")).SetAsString(QLatin1String(qty));
        cdsItem.FieldByName(QStringLiteral("Price")).SetAsString(QLatin1String(price));
        cdsItem.Post();
        RecalcLine();
        cdsItem.Post();
        AddLineTotal();
    }
};

class PartEntry : public BillEntry {
protected:
    void SetUp() override
    {
        BillEntry::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        auto& db = env->server.Set(QStringLiteral("demo"));
        db.Execute(QStringLiteral("INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue) VALUES (?, 3308, '采购申请', 1)"),
                   {Variant(PluginFixture::UserGroup)});
        db.Execute(QStringLiteral("INSERT INTO T0100045 (UMCode, UMName, UMCase) VALUES ('PC', '个', 'Q'), "
                                  "('BOX', '箱', 'Q'), ('BAG', '袋', 'Q')"));
        // Item 1: 12 pieces to the box; item 2's bag has no conversion.
        db.Execute(QStringLiteral("INSERT INTO T0100046 (ALTID, PartID, UMCode, UMCase, Mole, Denom, BaseUM, BaCase, Gene) "
                                  "VALUES (1, 1, 'PC', 'Q', 1, 1, 'PC', 'Q', 1), (2, 1, 'BOX', 'Q', 1, 12, 'PC', 'Q', 12), "
                                  "(3, 2, 'PC', 'Q', 1, 1, 'PC', 'Q', 1)"));
        db.Execute(QStringLiteral(
            "INSERT INTO T0101010 (PartID, PartCode, PartDesc, PartStatus, UMCode, CuxUM, QtyDecimal, PriceDecimal, "
            "PartDefCheck, StockMag, IsMake, LastDate) VALUES "
            "(1, 'A001', '螺丝', 'AC', 'PC', 'BOX', 2, 2, '0000000000', 1, 0, '2026-01-05'), "
            "(2, 'A002', '螺母', 'AC', 'PC', 'BAG', 2, 2, '0010000000', 1, 1, '2026-01-04'), "
            "(3, 'B001', '垫片', 'AC', 'PC', NULL, 2, 2, '0000000000', 1, 1, '2026-01-03')"));
        db.Execute(QStringLiteral("INSERT INTO T0103010 (SupplierID, SuppCode, SuppName) VALUES "
                                  "(1, 'S01', '东方五金'), (2, 'S02', '南方机电'), (3, 'T01', '天河贸易')"));
        Relogin();
        UseTwoDecimals();
    }
};

// A line takes the item's attributes and units; the pack rate is the
// line units in one pack unit, 1 when the item's pack unit has no
// conversion or the item has no pack unit.
TEST_P(PartEntry, ItemFillsTheLineWithItsUnitsAndPackRate)
{
    TPlanTestDM dm;
    dm.Start();
    dm.Take(1);
    dm.Take(2);
    dm.Take(3);
    ASSERT_EQ(dm.LineCount(), 3);
    EXPECT_EQ(dm.L(1, "PartCode") + "/" + dm.L(1, "ItDesc") + "/" + dm.L(1, "UMName") + "/" + dm.L(1, "PackUM"),
              "A001/螺丝/个/BOX");
    EXPECT_EQ(dm.L(1, "ItStatus"), "0");
    const char* rates[] = {"12", "1", "1"};
    for (int row = 1; row <= 3; ++row)
        EXPECT_EQ(std::stod(dm.L(row, "PackUMRate")), std::stod(rates[row - 1])) << "line " << row;
    // An extra condition the item misses fills nothing.
    dm.cdsItem.SetRecNo(1);
    dm.PickItemById(3, QStringLiteral("IsMake = 0"));
    EXPECT_EQ(dm.L(1, "PartCode"), "A001");
}

// Replacing the item of a filled line first takes its amount out of the
// header total, so the total stays the sum of the lines; deleting a line
// takes its amount out once.
TEST_P(PartEntry, ReplacingAnItemSubtractsTheOldTotal)
{
    TPlanTestDM dm;
    dm.Start();
    dm.Take(1, "2", "10");
    dm.Take(3, "1", "5");
    EXPECT_EQ(std::stod(dm.H("DocTotal")), 25);
    dm.cdsItem.SetRecNo(1);
    dm.PickItemById(2);
    EXPECT_EQ(dm.L(1, "PartCode"), "A002");
    EXPECT_EQ(std::stod(dm.H("DocTotal")), 5);
    dm.Set("3", "2");
    EXPECT_EQ(std::stod(dm.H("DocTotal")), 11);
    dm.cdsItem.SetRecNo(2);
    dm.cdsItem.Delete();
    EXPECT_EQ(std::stod(dm.H("DocTotal")), 6);
}

// A typed item code: one match fills the line, none empties it with
// "输入存货编码无效。", two open the picker with the text (within the extra
// condition) and the chosen item's code comes back.
TEST_P(PartEntry, TypedItemCodeTakesOneRefusesNoneAndPicksAmongTwo)
{
    struct Case {
        const char* typed;
        const char* condition;
        bool pick;
        const char* value;
        const char* part;
        const char* error;
    } cases[] = {
        {"B001", "", false, "B001", "B001", ""},
        {"A00", "", true, "A001", "A001", ""},
        {"A00", "IsMake = 1", false, "A002", "A002", ""},
        {"ZZ", "", false, "ZZ", "null", "输入存货编码无效。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " " + c.condition);
        TPlanTestDM dm;
        dm.Start();
        dm.Take(3);
        dm.cdsItem.SetRecNo(1);
        Variant value{QString::fromUtf8(c.typed)};
        QString error;
        bool failed = false;
        QString shown;
        tallytest::ModalSteps steps{{QStringLiteral("SelPartForm"), [&](QDialog& d) {
                                         auto& picker = static_cast<TSelPartForm&>(d);
                                         shown = picker.edValue->text();
                                         picker.Choose();
                                     }}};
        dm.PartCodeEntered(value, error, failed, QString::fromUtf8(c.condition));
        EXPECT_EQ(steps.Finished(), c.pick);
        if (c.pick) {
            EXPECT_EQ(shown.toStdString(), c.typed);
        }
        EXPECT_EQ(value.ToString().toStdString(), c.value);
        EXPECT_EQ(error.toStdString(), c.error);
        EXPECT_EQ(failed, *c.error != 0);
        EXPECT_EQ(dm.L(1, "PartCode"), c.part);
    }
}

// A "1" at position 3 of PartDefCheck with an empty DefProp2 blocks the
// save with the line named; the value lets it pass.
TEST_P(PartEntry, RequiredItemPropertyBlocksTheSave)
{
    TPlanTestDM dm;
    dm.Start();
    dm.Take(1, "1", "1");
    dm.Take(2, "1", "1");
    EXPECT_FALSE(dm.Validate());
    EXPECT_EQ(dm.CheckErrorText().toStdString(), "需要指定第2行螺母存货的存货属性项2。");
    dm.cdsItem.SetRecNo(2);
    dm.cdsItem.Edit();
    dm.cdsItem.FieldByName(QStringLiteral("DefProp2")).SetAsString(QStringLiteral("M8"));
    dm.cdsItem.Post();
    EXPECT_TRUE(dm.Validate()) << dm.CheckErrorText().toStdString();
}

// The line supplier: by key; by typed code one match is taken, none
// refused, two open the supplier picker with the text; empty clears it.
TEST_P(PartEntry, LineSupplierByKeyCodeAndPicker)
{
    TPlanTestDM dm;
    dm.Start();
    dm.Take(1);
    dm.cdsItem.SetRecNo(1);
    dm.LineSupplierChosen(3);
    EXPECT_EQ(dm.L(1, "SupplierID") + dm.L(1, "SuppCode") + dm.L(1, "SuppName"), "3T01天河贸易");

    Variant value{QStringLiteral("S02")};
    QString error;
    bool failed = false;
    dm.LineSuppCodeEntered(value, error, failed);
    EXPECT_EQ(dm.L(1, "SupplierID") + dm.L(1, "SuppCode"), "2S02");

    value = Variant(QStringLiteral("X9"));
    dm.LineSuppCodeEntered(value, error, failed);
    EXPECT_TRUE(failed);
    EXPECT_EQ(error.toStdString(), "输入供应商代码错误。");
    EXPECT_EQ(dm.L(1, "SuppCode"), "S02");

    QString shown;
    tallytest::ModalSteps steps{{QStringLiteral("SelSupplierForm"), [&](QDialog& d) {
                                     auto& picker = static_cast<TSelSupplierForm&>(d);
                                     shown = picker.edValue->text();
                                     picker.Choose();
                                 }}};
    value = Variant(QStringLiteral("S0"));
    failed = false;
    dm.LineSuppCodeEntered(value, error, failed);
    EXPECT_TRUE(steps.Finished());
    EXPECT_EQ(shown.toStdString(), "S0");
    EXPECT_FALSE(failed);
    EXPECT_EQ(value.ToString().toStdString().substr(0, 2), "S0");
    EXPECT_EQ(dm.L(1, "SuppCode"), value.ToString().toStdString());

    value = Variant(QString());
    dm.LineSuppCodeEntered(value, error, failed);
    EXPECT_EQ(dm.L(1, "SupplierID") + dm.L(1, "SuppCode") + dm.L(1, "SuppName"), "nullnullnull");
}

INSTANTIATE_TEST_SUITE_P(Backends, PartEntry, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

} // namespace
