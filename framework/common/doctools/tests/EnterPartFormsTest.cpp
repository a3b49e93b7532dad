// Batch entry of partner items on the in-process server of a temporary
// account set: the factor rules, unit and pack-unit changes through the
// server's conversions, pack-rate refusals, the row check, the load that
// clears quantities, the twins' differences and the caller's walk over the
// rows.

#include "framework/common/doctools/EnterPartForm.h"
#include "framework/common/tests/PartFormsTestUtil.h"
#include "controls/forms/QXFrame.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/QXDllExport.h"
#include "framework/tests/FrameworkSetTest.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/ErrorReport.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"
#include "testing/MessageDialogScript.h"
#include "testing/PluginFixture.h"

#include <QCheckBox>
#include <QPushButton>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

using platform::Variant;

namespace {

using partformstest::SeenMessages;

// Session quantity decimals for the length of a test.
struct QuantityDigits {
    explicit QuantityDigits(int digits) : saved(QXDllExport::SysDecimal.Quantities)
    {
        QXDllExport::SysDecimal.Quantities = digits;
    }
    ~QuantityDigits() { QXDllExport::SysDecimal.Quantities = saved; }
    int saved;
};

// Customer 7 and supplier 8. Item 1 (A001) counts in pieces, sells by the
// piece in boxes of 24 and has dozens; item 2 (B002) counts its boxes on
// their own (DynamicUM); item 3 (C003) has no source; item 4 (D004) no
// conversion to its pack unit. Customer 7 has a valid source of each of
// items 1, 2 and 4 and an invalid one of item 1;
// supplier 8 one source of item 2.
void Seed(tallytest::AccountSetDb& db)
{
    db.Execute(QStringLiteral("INSERT INTO T0108010 (CustomerID, CustCode, CustName) VALUES (7, 'C07', '华东商贸')"));
    db.Execute(QStringLiteral("INSERT INTO T0103010 (SupplierID, SuppCode, SuppName) VALUES (8, 'S08', '北方供应')"));
    db.Execute(QStringLiteral("INSERT INTO T0100045 (UMCode, UMName, UMCase) VALUES ('PC', '个', 'Q'), "
                              "('DZ', '打', 'Q'), ('BOX', '箱', 'Q')"));
    db.Execute(QStringLiteral("INSERT INTO T0101010 (PartID, PartCode, PartDesc, Marque, UMCode, CuxUM, DynamicUM) VALUES "
                              "(1, 'A001', '螺丝', 'M4', 'PC', 'BOX', 0), (2, 'B002', '垫片', NULL, 'PC', 'BOX', 1), "
                              "(3, 'C003', '螺母', NULL, 'PC', 'DZ', 0), (4, 'D004', '弹簧', NULL, 'PC', 'BOX', 0)"));
    db.Execute(QStringLiteral("INSERT INTO T0101012 (SalPartID, SalUM, SalPackUM) VALUES (1, 'PC', 'BOX')"));
    db.Execute(QStringLiteral("INSERT INTO T0101011 (PurPartID, PurUM, PurPackUM) VALUES (2, 'PC', 'BOX')"));
    db.Execute(QStringLiteral("INSERT INTO T0100046 (ALTID, PartID, UMCode, UMCase, Mole, Denom, BaseUM, BaCase, Gene) "
                              "VALUES (1, 1, 'PC', 'Q', 1, 1, 'PC', 'Q', 1), (2, 1, 'DZ', 'Q', 1, 12, 'PC', 'Q', 12), "
                              "(3, 1, 'BOX', 'Q', 1, 24, 'PC', 'Q', 24), (4, 2, 'PC', 'Q', 1, 1, 'PC', 'Q', 1), "
                              "(5, 2, 'BOX', 'Q', 1, 10, 'PC', 'Q', 10), (6, 3, 'PC', 'Q', 1, 1, 'PC', 'Q', 1), "
                              "(7, 3, 'DZ', 'Q', 1, 12, 'PC', 'Q', 12)"));
    db.Execute(QStringLiteral("INSERT INTO T0360020 (SourceID, CustomerID, PartID, PartIndex, PartNum, CustPDesc, Price, "
                              "Source, Qty, BusiTotal, CurrStock) VALUES "
                              "(11, 7, 1, 0, 'K-1', '客户螺丝', 5, 1, 300, 1500, 40), "
                              "(12, 7, 2, 0, 'K-2', '客户垫片', 0.5, 1, 0, 0, 0), "
                              "(13, 7, 1, 1, 'K-1B', '旧螺丝', 4, 0, 0, 0, 0), "
                              "(14, 7, 4, 0, 'K-4', '客户弹簧', 1, 1, 0, 0, 0)"));
    db.Execute(QStringLiteral("INSERT INTO T0360010 (SourceID, SupplierID, PartID, PartIndex, PartNum, SuppPDesc, Price, "
                              "Source, Qty) VALUES (21, 8, 2, 0, 'G-2', '供方垫片', 0.3, 1, 500)"));
}

QStringList Column(platform::ClientDataSet& ds, const QString& field)
{
    QStringList values;
    for (ds.First(); !ds.Eof(); ds.Next())
        values << ds.FieldByName(field).AsString();
    return values;
}

bool Locate(platform::ClientDataSet& ds, int sourceID)
{
    for (ds.First(); !ds.Eof(); ds.Next())
        if (ds.FieldByName(QStringLiteral("SourceID")).AsInteger() == sourceID)
            return true;
    return false;
}

double Num(platform::ClientDataSet& ds, const char* field)
{
    return ds.FieldByName(QString::fromLatin1(field)).AsFloat();
}

// What the caller takes: rows with a quantity (every row with "导出全部存货").
QList<int> LineRows(TEnterPartForm& form)
{
    QList<int> rows;
    platform::ClientDataSet& ds = *form.cdsData;
    for (ds.First(); !ds.Eof(); ds.Next())
        if (form.ckAll->isChecked() || ds.FieldByName(QStringLiteral("Qty")).AsFloat() != 0)
            rows << ds.FieldByName(QStringLiteral("SourceID")).AsInteger();
    return rows;
}

class EnterPartForms : public frameworktest::FrameworkSetTest {
protected:
    void SetUp() override
    {
        if (!StartPlugin())
            return;
        StartFramework();
        Seed(env->server.Set(QStringLiteral("demo")));
        // After the log-in, which takes the set's own quantity decimals.
        digits.emplace(2);
    }
    void TearDown() override
    {
        digits.reset();
        in.reset();
        env.reset();
    }
    std::unique_ptr<TEnterCustPartForm> Customer()
    {
        std::unique_ptr<TEnterCustPartForm> form(TQXCustomForm::Create<TEnterCustPartForm>());
        form->SetFixedCondition(7);
        form->show();
        return form;
    }

    std::optional<QuantityDigits> digits;
    SeenMessages messages;
};

} // namespace

TEST_P(EnterPartForms, ShowingListsThePartnersValidSourcesWithEmptyQuantities)
{
    auto form = Customer();
    platform::ClientDataSet& ds = *form->cdsData;
    EXPECT_EQ(form->lbTitle->text(), QStringLiteral(" 依据客户存货批量输入单据存货行"));
    EXPECT_EQ(ds.CommandText(), QStringLiteral("WHERE (CustomerID = 7 AND (Source = 1))  ORDER BY PartCode, PartNum, PartIndex"));
    EXPECT_EQ(Column(ds, QStringLiteral("SourceID")),
              (QStringList{QStringLiteral("11"), QStringLiteral("12"), QStringLiteral("14")}));
    // No conversion to the pack unit: no pack rate, and the load goes on.
    ASSERT_TRUE(Locate(ds, 14));
    EXPECT_TRUE(ds.FieldByName(QStringLiteral("PackUMRate")).IsNull());
    ASSERT_TRUE(Locate(ds, 11));
    EXPECT_TRUE(ds.FieldByName(QStringLiteral("Qty")).IsNull());
    EXPECT_EQ(Num(ds, "PackUMRate"), 24);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("UMName")).AsString(), QStringLiteral("个"));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("PackUMName")).AsString(), QStringLiteral("箱"));
    EXPECT_EQ(Num(ds, "CurrStock"), 40);
    EXPECT_FALSE(form->tvData->ColumnByFieldName(QStringLiteral("PartDesc"))->Visible());

    // Quantities typed, then a new showing: every quantity is empty again.
    ds.Edit();
    ds.FieldByName(QStringLiteral("Qty")).SetValue(Variant(48.0));
    EXPECT_EQ(Num(ds, "PackQty"), 2);
    ds.Post();
    EXPECT_EQ(LineRows(*form), QList<int>{11});
    form->ckAll->setChecked(true);
    EXPECT_EQ(LineRows(*form), (QList<int>{11, 12, 14}));
    form->ckAll->setChecked(false);
    form->hide();
    form->show();
    EXPECT_TRUE(form->SelectedKey.IsNull());
    EXPECT_EQ(Column(ds, QStringLiteral("Qty")), (QStringList{QString(), QString(), QString()}));
    EXPECT_TRUE(LineRows(*form).isEmpty());

    // Invalid sources too; the quick search over the partner's description.
    form->ckStop->click();
    EXPECT_EQ(ds.RecordCount(), 4);
    form->edValue->setText(QStringLiteral("垫"));
    form->ApplySearch();
    EXPECT_EQ(Column(ds, QStringLiteral("SourceID")), QStringList{QStringLiteral("12")});
}

TEST_P(EnterPartForms, FactorsGiveTheQuantityByTheAccountSetsRule)
{
    auto form = Customer();
    platform::ClientDataSet& ds = *form->cdsData;
    ASSERT_TRUE(Locate(ds, 12));   // pack rate 10
    struct Case {
        const char* calCase;
        const char* calValue;
        QList<Variant> factors;
        bool changes;
        double qty, pack;
    } const cases[] = {
        // Multiplied, the zero factor skipped; the quantity is the product.
        {"C", "Q", {Variant(2.0), Variant(0.0), Variant(3.0)}, true, 6, 0.6},
        // Summed, the quantity is pack rate times the sum, rounded to whole: 37.5 -> 38.
        {"S", "P", {Variant(1.5), Variant(2.25)}, true, 38, 3.8},
        // Only zero or empty factors multiply to 1: nothing changes.
        {"C", "Q", {Variant(0.0), Variant()}, false, 0, 0},
        // Exact where doubles are not: 1.1 x 1.1 is 1.2100000000000002 in
        // doubles, 0.1 + 0.2 is 0.30000000000000004, 1.005 x 10 is
        // 10.049999999999999; the pack quantity 1.005 rounds once to 1.01.
        {"C", "Q", {Variant(1.1), Variant(1.1)}, true, 1.21, 0.12},
        {"S", "Q", {Variant(0.1), Variant(0.2)}, true, 0.3, 0.03},
        {"C", "Q", {Variant(1.005), Variant(10.0)}, true, 10.05, 1.01},
        // Pack rate x product: 10 x 0.25 x 0.6 = 1.5, half a unit rounds away once.
        {"C", "P", {Variant(QStringLiteral("0.25")), Variant(0.6)}, true, 2, 0.2},
    };
    for (const Case& c : cases) {
        form->FactorCalCase = QString::fromLatin1(c.calCase);
        form->FactorCalValue = QString::fromLatin1(c.calValue);
        ds.Edit();
        for (int i = 0; i < 10; ++i)
            ds.FieldByName(QStringLiteral("Factor%1").arg(i)).SetValue(Variant::Null());
        ds.FieldByName(QStringLiteral("Qty")).SetValue(Variant(7.0));   // the quantity before
        for (int i = 0; i < c.factors.size(); ++i)
            form->FactorEntered(i, c.factors[i]);
        EXPECT_EQ(Num(ds, "Qty"), c.changes ? c.qty : 7.0) << c.calCase << c.factors.size();
        EXPECT_EQ(Num(ds, "PackQty"), c.changes ? c.pack : 0.7) << c.calCase << c.factors.size();
        ds.Post();
    }
}

TEST_P(EnterPartForms, UnitChangesKeepTheLineValueThroughTheServersConversions)
{
    auto form = Customer();
    platform::ClientDataSet& ds = *form->cdsData;
    ASSERT_TRUE(Locate(ds, 11));
    ds.Edit();
    ds.FieldByName(QStringLiteral("Qty")).SetValue(Variant(12.0));
    ds.FieldByName(QStringLiteral("Price")).SetValue(Variant(5.0));
    ds.FieldByName(QStringLiteral("PackQty")).SetValue(Variant::Null());   // typed empty: no quantity
    EXPECT_EQ(Num(ds, "Qty"), 0);
    ds.FieldByName(QStringLiteral("Qty")).SetValue(Variant(12.0));
    EXPECT_EQ(Num(ds, "PackQty"), 0.5);

    // A unit the item has no conversion to: refused, the row unchanged.
    EXPECT_THROW(form->ChangeUnit(QStringLiteral("KG"), QStringLiteral("千克")), platform::Error);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("UMCode")).AsString(), QStringLiteral("PC"));
    EXPECT_EQ(Num(ds, "Qty"), 12);

    // 12 pieces at 5 become 1 dozen at 60; the pack rate follows the
    // quantity (1 dozen in half a box: 2).
    form->ChangeUnit(QStringLiteral("DZ"), QStringLiteral("打"));
    EXPECT_EQ(ds.State(), platform::dsEdit);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("UMCode")).AsString(), QStringLiteral("DZ"));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("UMName")).AsString(), QStringLiteral("打"));
    EXPECT_EQ(Num(ds, "Qty"), 1);
    EXPECT_EQ(Num(ds, "Price"), 60);
    EXPECT_EQ(Num(ds, "PackUMRate"), 2);
    EXPECT_EQ(Num(ds, "PackQty"), 0.5);

    // The pack unit: half a box is 1 dozen, at 1 dozen a pack.
    form->ChangePackUnit(QStringLiteral("DZ"), QStringLiteral("打"));
    EXPECT_EQ(Num(ds, "PackQty"), 1);
    EXPECT_EQ(Num(ds, "PackUMRate"), 1);

    // A zero quantity: no division, the price becomes empty.
    ds.FieldByName(QStringLiteral("Qty")).SetValue(Variant(0.0));
    form->ChangeUnit(QStringLiteral("PC"), QStringLiteral("个"));
    EXPECT_EQ(Num(ds, "Qty"), 0);
    EXPECT_TRUE(ds.FieldByName(QStringLiteral("Price")).IsNull());
    EXPECT_EQ(Num(ds, "PackUMRate"), 12);
    ds.Post();

    // Independent pack counting refuses a pack-unit change.
    ASSERT_TRUE(Locate(ds, 12));
    try {
        form->ChangePackUnit(QStringLiteral("DZ"), QStringLiteral("打"));
        ADD_FAILURE() << "pack unit changed";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("采用包装单位独立计数时不可以修改包装单位。"));
    }
    EXPECT_EQ(ds.FieldByName(QStringLiteral("PackUM")).AsString(), QStringLiteral("BOX"));
}

TEST_P(EnterPartForms, PackRatesOnlyForIndependentPackCountingAndAboveZero)
{
    auto form = Customer();
    platform::ClientDataSet& ds = *form->cdsData;
    const auto refused = [&](const Variant& rate) {
        try {
            ds.FieldByName(QStringLiteral("PackUMRate")).SetValue(rate);
        } catch (const platform::Error& e) {
            return e.Message();
        }
        return QString();
    };
    ASSERT_TRUE(Locate(ds, 11));
    ds.Edit();
    EXPECT_EQ(refused(Variant(12.0)), QStringLiteral("不可以修改客户螺丝每包装单位数量。"));
    EXPECT_EQ(Num(ds, "PackUMRate"), 24);
    ds.Cancel();

    ASSERT_TRUE(Locate(ds, 12));
    ds.Edit();
    EXPECT_EQ(refused(Variant(0.0)), QStringLiteral("输入每包装单位数量不能小于等于零。"));
    EXPECT_EQ(refused(Variant(-2.0)), QStringLiteral("输入每包装单位数量不能小于等于零。"));
    EXPECT_EQ(refused(Variant::Null()), QStringLiteral("输入每包装单位数量不能小于等于零。"));
    EXPECT_EQ(Num(ds, "PackUMRate"), 10);
    // Accepted: with no pack quantity the pack quantity follows the quantity,
    // with one the quantity follows the pack quantity.
    ds.FieldByName(QStringLiteral("Qty")).SetValue(Variant(30.0));
    ds.FieldByName(QStringLiteral("PackQty")).SetValue(Variant(0.0));
    EXPECT_EQ(refused(Variant(6.0)), QString());
    EXPECT_EQ(Num(ds, "PackQty"), 0);
    ds.FieldByName(QStringLiteral("Qty")).SetValue(Variant(30.0));
    EXPECT_EQ(Num(ds, "PackQty"), 5);
    EXPECT_EQ(refused(Variant(7.5)), QString());
    EXPECT_EQ(Num(ds, "Qty"), 37.5);
}

TEST_P(EnterPartForms, NewRowsTakeItemsByCodeAndAreCheckedBeforeOk)
{
    auto form = Customer();
    platform::ClientDataSet& ds = *form->cdsData;
    form->NewRow(true);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("SourceID")).AsInteger(), -4);
    EXPECT_TRUE(ds.FieldByName(QStringLiteral("Source")).AsBoolean());
    EXPECT_EQ(form->tvData->FocusedColumn()->FieldName(), QStringLiteral("PartCode"));

    // No description yet: "批量输入" fails and focuses the item code.
    form->tvData->SetFocusedColumn(form->tvData->ColumnByFieldName(QStringLiteral("Qty")));
    try {
        form->Choose();
        ADD_FAILURE() << "closed without a description";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("必须输入") + QXFrame::PartNameCaption + QStringLiteral("。"));
    }
    EXPECT_EQ(form->tvData->FocusedColumn()->FieldName(), QStringLiteral("PartCode"));
    EXPECT_NE(form->result(), QDialog::Accepted);
    // Pressed as a button, the refusal goes to the error dialog.
    QStringList reported;
    const auto previous = platform::ui::SetErrorHandler(
        [&reported](QWidget*, const QString& message) { reported << message; });
    form->btnOk->click();
    platform::ui::SetErrorHandler(previous);
    EXPECT_EQ(reported, QStringList{QStringLiteral("必须输入") + QXFrame::PartNameCaption + QStringLiteral("。")});
    EXPECT_TRUE(form->isVisible());

    // An unknown code leaves the row; a code's beginning takes the item.
    ds.FieldByName(QStringLiteral("PartCode")).SetValue(Variant(QStringLiteral("ZZ")));
    EXPECT_TRUE(ds.FieldByName(QStringLiteral("PartID")).IsNull());
    ds.FieldByName(QStringLiteral("PartCode")).SetValue(Variant(QStringLiteral("C0")));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("PartID")).AsInteger(), 3);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("PartCode")).AsString(), QStringLiteral("C003"));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("PartNum")).AsString(), QStringLiteral("C003"));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("CustPDesc")).AsString(), QStringLiteral("螺母"));
    // No sales row: the base and pack units of the item.
    EXPECT_EQ(ds.FieldByName(QStringLiteral("UMCode")).AsString(), QStringLiteral("PC"));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("PackUMName")).AsString(), QStringLiteral("打"));
    EXPECT_EQ(Num(ds, "PackUMRate"), 12);
    ds.FieldByName(QStringLiteral("PackQty")).SetValue(Variant(2.0));
    EXPECT_EQ(Num(ds, "Qty"), 24);
    form->Choose();
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(form->SelectedKey.ToInt(), -4);
    EXPECT_EQ(LineRows(*form), QList<int>{-4});

    // A new showing drops the added row. Deleting every row, then
    // "批量输入": the message, and the form stays.
    form->show();
    EXPECT_EQ(ds.RecordCount(), 3);
    messages.seen.clear();
    while (!ds.IsEmpty())
        form->DeleteRow();
    form->setResult(0);
    form->Choose();
    EXPECT_EQ(messages.seen, (QStringList(3, QStringLiteral("是否删除选择记录行？")) << QStringLiteral("必须选择客户存货。")));
    EXPECT_TRUE(form->isVisible());
}

TEST_P(EnterPartForms, TheSupplierTwinReadsItsOwnSourcesAndUnits)
{
    std::unique_ptr<TEnterSuppPartForm> form(TQXCustomForm::Create<TEnterSuppPartForm>());
    form->SetFixedCondition(8);
    form->show();
    platform::ClientDataSet& ds = *form->cdsData;
    EXPECT_EQ(form->lbTitle->text(), QStringLiteral(" 依据供应商存货批量输入单据存货行"));
    EXPECT_EQ(Column(ds, QStringLiteral("SuppPDesc")), QStringList{QStringLiteral("供方垫片")});
    EXPECT_EQ(Num(ds, "QtyTotal"), 500);
    EXPECT_EQ(Num(ds, "PackUMRate"), 10);
    auto* view = form->tvData;
    EXPECT_EQ(view->ColumnByFieldName(QStringLiteral("Price"))->Caption(), QStringLiteral("最近进价"));
    EXPECT_GT(view->ColumnByFieldName(QStringLiteral("Qty"))->Index(),
              view->ColumnByFieldName(QStringLiteral("Factor9"))->Index());
    EXPECT_EQ(view->ColumnByFieldName(QStringLiteral("MCName"))->Index(),
              view->ColumnByFieldName(QStringLiteral("PartCode"))->Index() + 1);

    // A picked item by id takes the purchase units.
    form->NewRow(true);
    EXPECT_TRUE(form->TakeItem(2));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("SuppPDesc")).AsString(), QStringLiteral("垫片"));
    EXPECT_TRUE(ds.FieldByName(QStringLiteral("DynamicUM")).AsBoolean());
    EXPECT_EQ(Num(ds, "PackUMRate"), 10);
    EXPECT_FALSE(form->TakeItem(99));
    ds.Cancel();

    // The supplier form lets a failing load reach the caller.
    form->ExtraWhereText.clear();
    form->SetFixedWhere(QStringLiteral("NoSuchColumn = 1"));
    EXPECT_THROW(form->LoadData(true), platform::Error);
}

INSTANTIATE_TEST_SUITE_P(Backends, EnterPartForms, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });
