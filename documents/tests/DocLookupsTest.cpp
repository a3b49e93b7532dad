// The trade document's look-ups on the return form over the account set's
// providers, on both backends: typed property values (codes become values,
// a check item's values are required), customers within an extra
// condition, typed and picked units and pack units with the server's
// conversions, the dynamic pack unit's refusal, the finder's condition and
// the price window.

#include "documents/tests/DocLineFixture.h"
#include "framework/QXDialogForms.h"
#include "framework/common/pickers/SelAccountingCheckItemForm.h"
#include "framework/common/pickers/SelPartUnitForm.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"
#include "platform/core/Errors.h"
#include "testing/ModalSteps.h"

#include <gtest/gtest.h>

using namespace doclines;
using billtest::Warnings;

namespace {

class DocLookups : public DocLines {};

// Typed property values: a code stores its value, the item's own values
// and the common ones count, another item's do not; a property on a check
// item takes only that item's values, whatever PartDefCheck says. The
// refusal names the grid's column (the set's caption "属性 n").
TEST_P(DocLookups, TypedPropertyValues)
{
    const PropertySetup properties({{0, 0}, {1, 50}}, 2);
    TypeLine(1, "A001", "1");
    dm().cdsItem.First();
    struct Case {
        const char* field;
        const char* typed;
        const char* mask;   // PartDefCheck
        const char* stored;
        const char* error;
    };
    const Case cases[] = {
        {"DefProp0", "R", "", "红", ""},
        {"DefProp0", "B", "", "蓝", ""},     // the item's own value
        {"DefProp0", "红", "", "红", ""},    // a value as itself
        {"DefProp0", "G", "", "G", ""},      // another item's: kept with a warning
        {"DefProp0", "Y", "1", "", "输入属性 0“Y”无效。"},    // a custom column's value is no input value
        {"DefProp0", "O'R", "1", "", "输入属性 0“O'R”无效。"},
        {"DefProp0", "", "1", "", ""},       // empty clears
        {"DefProp1", "E1", "", "华东", ""},
        {"DefProp1", "华南", "", "华南", ""},
        {"DefProp1", "N1", "", "", "输入属性 1“N1”无效。"},   // another check item's
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.typed);
        dm().SetLine("PartDefCheck", Variant(QString::fromUtf8(c.mask)));
        dm().SetLine(c.field, Variant());
        Variant value(QString::fromUtf8(c.typed));
        QString errorText;
        bool error = false;
        dm().PropValueEntered(QLatin1String(c.field), value, errorText, error);
        if (dm().cdsItem.State() != platform::dsBrowse)
            dm().cdsItem.Post();
        EXPECT_EQ(errorText, QString::fromUtf8(c.error));
        EXPECT_EQ(error, *c.error != 0);
        EXPECT_EQ(dm().Line(c.field), QString::fromUtf8(c.stored));
        if (!error && *c.typed) {
            EXPECT_EQ(value.ToString(), QString::fromUtf8(c.stored));
        }
    }
    EXPECT_EQ(StatusWarnings(), QStringList{QStringLiteral("未查找到输入的存货属性值。")});

    // The grid's editor text runs the handler; a refusal raises its text.
    dm().cdsItem.Edit();
    dm().cdsItem.FieldByName(QStringLiteral("DefProp0")).SetText(QStringLiteral("B"));
    EXPECT_EQ(dm().Line("DefProp0"), QStringLiteral("蓝"));
    EXPECT_THROW(dm().cdsItem.FieldByName(QStringLiteral("DefProp1")).SetText(QStringLiteral("N1")), platform::Error);
    dm().cdsItem.Post();
    // The property column's button: the check item's values; the picked
    // name is stored.
    tallytest::ModalSteps steps{{QStringLiteral("SelAccountingCheckItemForm"), [](QDialog& d) {
                                     auto& picker = static_cast<TSelAccountingCheckItemForm&>(d);
                                     EXPECT_EQ(picker.CheckClass(), 50);
                                     picker.cdsData->Locate(QStringLiteral("DacvCode"), Variant(QStringLiteral("S1")));
                                     picker.Choose();
                                 }}};
    emit form->ItemView()->ColumnByFieldName(QStringLiteral("DefProp1"))->ButtonClick(0);
    EXPECT_TRUE(steps.Finished());
    EXPECT_EQ(dm().Line("DefProp1"), QStringLiteral("华南"));
}

// Customers by code prefix or name part, latest sale first; the extra
// condition applies to the whole search.
TEST_P(DocLookups, CustomersWithinTheExtraCondition)
{
    const auto found = [this](const char* text, const char* extra) {
        dm().FindCustomers(QString::fromUtf8(text), QString::fromUtf8(extra));
        QStringList codes;
        for (dm().cdsPublic.First(); !dm().cdsPublic.Eof(); dm().cdsPublic.Next())
            codes << dm().cdsPublic.FieldByName(QStringLiteral("CustCode")).AsString();
        return codes;
    };
    EXPECT_EQ(found("C0", ""), (QStringList{QStringLiteral("C02"), QStringLiteral("C01")}));
    EXPECT_EQ(found("华东", ""), (QStringList{QStringLiteral("C02"), QStringLiteral("C01")}));
    EXPECT_EQ(found("C0", "CustStatus = 'AC'"), QStringList{QStringLiteral("C01")});
    // C02 matches by name but is closed.
    EXPECT_EQ(found("商行", "CustStatus = 'AC'"), QStringList{});
    EXPECT_EQ(found("C", "CustStatus = 'AC' OR CustCode = 'D01'").size(), 1);   // the search stays bracketed
    EXPECT_EQ(found("O'N", ""), QStringList{});
    dm().OpenCustomer(11);
    EXPECT_EQ(dm().cdsPublic.FieldByName(QStringLiteral("CustName")).AsString(), QStringLiteral("东北"));
}

// A line of 12 pieces for 120 changed to the dozen: 1 dozen, still 120, at
// 120 a dozen; the pack quantity stays and the pack rate follows.
TEST_P(DocLookups, ALineUnitKeepsTheAmount)
{
    TypeLine(1, "A001", "12");
    dm().cdsItem.First();
    for (auto [field, value] : {std::pair{"UMCode", Variant("PC")}, {"UMName", Variant("个")}, {"PackUM", Variant("BOX")},
                                {"PackQty", Variant(0.5)}, {"PackUMRate", Variant(24)}, {"QtyDecimal", Variant(2)},
                                {"PriceDecimal", Variant(2)}, {"FixPrice", Variant(10)}, {"Price", Variant(10)},
                                {"ItTotalFC", Variant(120)}, {"BaseItPrice", Variant(9)}})
        dm().SetLine(field, value);
    dm().ApplyLineUnit(QStringLiteral("DZ"), QStringLiteral("打"));
    if (dm().cdsItem.State() != platform::dsBrowse)
        dm().cdsItem.Post();
    const auto line = [this](const char* f) { return dm().Line(f); };
    EXPECT_EQ(line("UMCode") + line("UMName"), QStringLiteral("DZ打"));
    EXPECT_EQ(line("Qty"), QStringLiteral("1"));
    EXPECT_EQ(line("ItTotalFC"), QStringLiteral("120"));
    EXPECT_EQ(line("Price"), QStringLiteral("120"));
    EXPECT_EQ(line("FixPrice"), QStringLiteral("120"));
    EXPECT_EQ(line("BaseItPrice"), QStringLiteral("108"));
    EXPECT_EQ(line("PackUMRate"), QStringLiteral("2"));
    EXPECT_EQ(line("PackQty"), QStringLiteral("0.5"));
}

// The pack unit through the unit picker: the picked code and name, the
// pack quantity converted (half a box is one dozen), the rate anew. An item
// counting its packs independently refuses before any picker.
TEST_P(DocLookups, PackUnitsThroughThePicker)
{
    TypeLine(1, "A001", "12");
    TypeLine(2, "A002", "24");
    dm().cdsItem.First();
    for (auto [field, value] :
         {std::pair{"UMCode", Variant("PC")}, {"PackUM", Variant("BOX")}, {"PackQty", Variant(0.5)}, {"PackUMRate", Variant(24)}})
        dm().SetLine(field, value);
    {
        tallytest::ModalSteps steps{{QStringLiteral("SelPartUnitForm"), [](QDialog& d) {
                                         auto& picker = static_cast<TSelPartUnitForm&>(d);
                                         EXPECT_EQ(picker.FixedWhereText, QStringLiteral("PartID = 1"));
                                         picker.cdsData->Locate(QStringLiteral("UMCode"), Variant(QStringLiteral("DZ")));
                                         picker.Choose();
                                     }}};
        dm().ChangePackUnit();
        EXPECT_TRUE(steps.Finished());
    }
    EXPECT_EQ(dm().Line("PackUM") + dm().Line("PackUMName"), QStringLiteral("DZ打"));
    EXPECT_EQ(dm().Line("PackQty"), QStringLiteral("1"));
    EXPECT_EQ(dm().Line("PackUMRate"), QStringLiteral("12"));
    EXPECT_EQ(dm().Line("Qty"), QStringLiteral("12"));

    dm().cdsItem.SetRecNo(2);
    dm().SetLine("DynamicUM", Variant(true));
    dm().SetLine("PackUM", Variant("BOX"));
    Warnings w;
    tallytest::ModalSteps none{{QStringLiteral("SelPartUnitForm"), [](QDialog& d) { d.reject(); }}};
    dm().ChangePackUnit();
    EXPECT_FALSE(none.Finished());
    EXPECT_EQ(w.texts, QStringList{QStringLiteral("warning:采用辅助单位独立计数时不可以修改辅助单位。")});
    EXPECT_EQ(dm().Line("PackUM"), QStringLiteral("BOX"));
}

// A typed unit by code or name: the item's unit, the pack rate from the
// item's pack unit; the quantity stays. Unknown and empty units refused.
TEST_P(DocLookups, TypedUnits)
{
    TypeLine(1, "A001", "12");
    dm().cdsItem.First();
    dm().SetLine("UMCode", Variant("PC"));
    struct Case {
        const char* typed;
        const char* error;
        const char* unit;
        const char* rate;
    };
    for (const Case& c : {Case{"打", "", "DZ", "2"}, Case{"BOX", "", "BOX", "1"}, Case{"KG", "未查找到输入的计量单位！", "BOX", "1"},
                          Case{"O'K", "未查找到输入的计量单位！", "BOX", "1"}, Case{"", "必须输入计量单位！", "BOX", "1"}}) {
        SCOPED_TRACE(c.typed);
        Variant value(QString::fromUtf8(c.typed));
        QString errorText;
        bool error = false;
        dm().UnitEntered(value, errorText, error);
        if (dm().cdsItem.State() != platform::dsBrowse)
            dm().cdsItem.Post();
        EXPECT_EQ(errorText, QString::fromUtf8(c.error));
        EXPECT_EQ(dm().Line("UMCode"), QLatin1String(c.unit));
        EXPECT_EQ(dm().Line("PackUMRate"), QLatin1String(c.rate));
        EXPECT_EQ(dm().Line("Qty"), QStringLiteral("12"));
    }
    // Typed into the grid's cell.
    dm().cdsItem.Edit();
    dm().cdsItem.FieldByName(QStringLiteral("UMName")).SetText(QStringLiteral("打"));
    dm().cdsItem.Post();
    EXPECT_EQ(dm().Line("UMCode"), QStringLiteral("DZ"));
}

// The finder with a fixed condition for one find; without a finder class
// the module says so. The price window is only announced for a line item.
TEST_P(DocLookups, FinderConditionAndPriceWindow)
{
    EXPECT_THROW(
        {
            try {
                dm().FindWithCondition(QStringLiteral("CustomerID = 9"));
            } catch (const platform::Error& e) {
                EXPECT_EQ(e.Message(), QStringLiteral("没有定义查找窗体类"));
                throw;
            }
        },
        platform::Error);
    dm().FinderClass = [](QWidget* owner) {
        auto* finder = new TDocFindForm(owner);
        finder->setObjectName(QStringLiteral("TestFinder"));
        return finder;
    };
    dm().FinderCondition = QStringLiteral("DocStatus = 'CG'");
    QString seen;
    tallytest::ModalSteps steps{{QStringLiteral("TestFinder"), [&seen](QDialog& d) {
                                     seen = static_cast<TDocFindForm&>(d).FixedWhereText;
                                     d.reject();
                                 }}};
    dm().FindWithCondition(QStringLiteral("CustomerID = 9"));
    EXPECT_TRUE(steps.Finished());
    EXPECT_EQ(seen, QStringLiteral("CustomerID = 9"));
    EXPECT_EQ(dm().FinderCondition, QStringLiteral("DocStatus = 'CG'"));

    Warnings w;
    dm().ShowPriceWindow();   // the blank row has no item
    TypeLine(1, "A001", "1");
    dm().cdsItem.First();
    dm().ShowPriceWindow();
    EXPECT_EQ(w.texts, QStringList{QStringLiteral("information:显示存货价格窗体正在实现中！")});
}

INSTANTIATE_TEST_SUITE_P(Backends, DocLookups, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

} // namespace
