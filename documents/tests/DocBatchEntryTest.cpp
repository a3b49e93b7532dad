// The batch line entry of the trade documents on the return form, on both
// backends: the spread rules, the quantity dialog run through the data
// module (marked lines spread, the processed part kept, lines hidden by the
// filter handed back, Cancel), the price batch through its dialog, lines
// from a partner's item list (both variants skip an item without quantity,
// the lines keep the typed ones), the pick list's marked items and a typed
// partner item number with a quote.

#include "controls/widgets/QXCtrls.h"
#include "documents/dialogs/BatchEntryForms.h"
#include "documents/tests/DocLineFixture.h"
#include "documents/tests/EntryFormSteps.h"
#include "platform/ui/Editors.h"
#include "testing/ModalSteps.h"

#include <QCheckBox>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace doclines;
using billtest::Warnings;
using platform::Decimal;

namespace {

Decimal D(const char* text)
{
    return *Decimal::FromString(QString::fromLatin1(text));
}

QStringList Texts(const std::vector<Decimal>& values)
{
    QStringList out;
    for (const Decimal& v : values)
        out << v.ToString();
    return out;
}

// The spread: the last line takes what the rounding left, at its digits;
// the open quantity keeps what was processed.
TEST(BatchEntryRules, SpreadAndOpenQuantity)
{
    struct Case {
        std::vector<const char*> quantities;
        const char* total;
        std::vector<int> digits;
        QStringList expected;
    };
    const Case cases[] = {
        {{"1", "1", "1"}, "10", {2, 2, 2}, {"3.33", "3.33", "3.34"}},
        {{"2", "1"}, "5", {0, 0}, {"3", "2"}},
        // A last line of fewer digits rounds what is left.
        {{"1", "1", "1"}, "10", {3, 3, 1}, {"3.333", "3.333", "3.3"}},
        {{"1", "3"}, "0", {2, 2}, {"0", "0"}},
        // Nothing to spread over: the quantities stay.
        {{"0", "0"}, "10", {2, 2}, {"0", "0"}},
    };
    for (const Case& c : cases) {
        std::vector<Decimal> quantities;
        for (const char* q : c.quantities)
            quantities.push_back(D(q));
        EXPECT_EQ(Texts(BatchEntryForms::Spread(quantities, D(c.total), c.digits)), c.expected) << c.total;
    }
    EXPECT_EQ(BatchEntryForms::OpenAfterChange(D("10"), D("4"), D("8")).ToString(), QStringLiteral("2"));
    EXPECT_EQ(BatchEntryForms::OpenAfterChange(D("10"), D("10"), D("8")).ToString(), QStringLiteral("8"));
}

class DocBatchEntry : public DocLines {
protected:
    // A line typed with its quantity, open quantity and price, in the
    // totals as the grid leaves it.
    void PricedLine(int partID, const char* code, const char* qty, const char* open, const char* price,
                    bool dynamicUnit = true)
    {
        TypeLine(partID, code, qty);
        dm().cdsItem.SetRecNo(dm().LineCount());
        dm().RemoveLineFromTotals(true);
        dm().SetLine("DynamicUM", Variant(dynamicUnit));
        dm().SetLine("QtyDecimal", Variant(2));
        dm().SetLine("OpenQty", Variant(QString::fromLatin1(open)));
        dm().SetLine("Price", Variant(QString::fromLatin1(price)));
        dm().SetLine("FixPrice", Variant(QString::fromLatin1(price)));
        dm().SetLine("ItTotalFC", Variant((D(qty) * D(price)).ToString()));
        dm().RecalcLine();
        if (dm().cdsItem.State() != platform::dsBrowse)
            dm().cdsItem.Post();
        dm().AddLineToTotals(true);
    }
    // A partner's item list as the entry list and the pick list give it.
    static void PartnerRows(ClientDataSet& rows, std::initializer_list<std::tuple<int, const char*, const char*, const char*>> items)
    {
        for (auto [name, type] : {std::pair{"PartID", platform::FieldType::Integer},
                                  std::pair{"PartCode", platform::FieldType::WideString},
                                  std::pair{"PartDesc", platform::FieldType::WideString},
                                  std::pair{"PartNum", platform::FieldType::WideString},
                                  std::pair{"DefProp0", platform::FieldType::WideString},
                                  std::pair{"Qty", platform::FieldType::BCD}, std::pair{"PackQty", platform::FieldType::BCD},
                                  std::pair{"Price", platform::FieldType::BCD},
                                  std::pair{"FeePrice", platform::FieldType::BCD},
                                  std::pair{"SelTag", platform::FieldType::Boolean}})
            rows.AddField(QLatin1String(name), type, type == platform::FieldType::WideString ? 40 : 4);
        rows.CreateDataSet();
        for (auto [id, code, qty, price] : items) {
            rows.Append();
            rows.FieldByName(QStringLiteral("PartID")).SetAsInteger(id);
            rows.FieldByName(QStringLiteral("PartCode")).SetAsString(QLatin1String(code));
            rows.FieldByName(QStringLiteral("PartDesc")).SetAsString(QStringLiteral("客户品名") + QLatin1String(code));
            rows.FieldByName(QStringLiteral("PartNum")).SetAsString(QStringLiteral("N-") + QLatin1String(code));
            rows.FieldByName(QStringLiteral("DefProp0")).SetAsString(QStringLiteral("红"));
            if (*qty)
                rows.FieldByName(QStringLiteral("Qty")).SetAsString(QLatin1String(qty));
            rows.FieldByName(QStringLiteral("Price")).SetAsString(QLatin1String(price));
            rows.FieldByName(QStringLiteral("FeePrice")).SetAsString(QStringLiteral("0.5"));
            rows.FieldByName(QStringLiteral("SelTag")).SetAsBoolean(*qty != 0);
            rows.Post();
        }
    }
    QString Totals() { return dm().SumAndHeader("ItTotalFC", "NetTotalFC"); }
};

// Only the dynamic-unit lines are shown. 10 over three marked lines of 1
// (3.33, 3.33, 3.34), then 8 on a line of 10 open 4 (open 2); the filter on
// the marked lines hides the first three, "输入" still hands every line back.
// The totals follow the new amounts.
TEST_P(DocBatchEntry, QuantitySpreadThroughTheDialog)
{
    PricedLine(1, "A001", "1", "1", "2");
    PricedLine(3, "A003", "1", "1", "2");
    PricedLine(1, "A001", "1", "1", "2");
    PricedLine(3, "A003", "10", "4", "1");
    PricedLine(1, "A001", "5", "5", "1", false);
    dm().cdsItem.SetRecNo(2);
    const int distributed = dm().distributed;
    QString statusAfterMarks;
    QString statusAfterSpread;
    tallytest::ModalSteps steps{{QStringLiteral("EnterMQtyForm"), [&](QDialog& d) {
        auto& form = static_cast<TEnterMQtyForm&>(d);
        ClientDataSet& copy = *form.cdsData;
        EXPECT_EQ(copy.RecordCount(), 4);   // no blank row, no fixed-unit line
        EXPECT_EQ(form.lbSum->text(), QStringLiteral("无选择记录"));
        for (int row = 1; row <= 3; ++row) {
            copy.SetRecNo(row);
            form.SetMarked(true);
        }
        statusAfterMarks = form.lbSum->text();
        form.edSum->SetEditText(QStringLiteral("10"));
        form.Redistribute();
        statusAfterSpread = form.lbSum->text();
        form.MarkAll(false);
        copy.SetRecNo(4);
        form.SetMarked(true);
        form.edSum->SetEditText(QStringLiteral("8"));
        form.Redistribute();
        form.ckOnlySelected->setChecked(true);
        EXPECT_EQ(copy.RecordCount(), 1);
        formtest::ShowAndRender(form, QStringLiteral("EnterMQtyForm.png"));
        form.Accept();
    }}};
    dm().EnterMultiQty();
    EXPECT_TRUE(steps.Finished());
    EXPECT_EQ(statusAfterMarks, QStringLiteral("选择辅助数量：0；数量：3"));
    EXPECT_EQ(statusAfterSpread, QStringLiteral("选择辅助数量：0；数量：10"));
    EXPECT_EQ(dm().Lines("Qty"), (QStringList{"3.33", "3.33", "3.34", "8", "5"}));
    EXPECT_EQ(dm().Lines("OpenQty"), (QStringList{"3.33", "3.33", "3.34", "2", "5"}));
    EXPECT_EQ(dm().Lines("ItTotalFC"), (QStringList{"6.66", "6.66", "6.68", "8", "5"}));
    EXPECT_EQ(Totals(), QStringLiteral("33/33"));
    EXPECT_EQ(dm().distributed - distributed, 1);
    EXPECT_EQ(dm().cdsItem.RecNo(), 2);
    EXPECT_GT(dm().cdsItem.RecordCount(), dm().LineCount());   // padded again
    EXPECT_FALSE(dm().ControlsDisabled());

    // Cancel changes no line; the fees are spread again all the same.
    tallytest::ModalSteps cancel{{QStringLiteral("EnterMQtyForm"), [](QDialog& d) {
        auto& form = static_cast<TEnterMQtyForm&>(d);
        form.MarkAll(true);
        EXPECT_EQ(form.lbSum->text(), QStringLiteral("选择辅助数量：0；数量：18"));
        form.edSum->SetEditText(QStringLiteral("1"));
        form.Redistribute();
        form.btnCancel->click();
    }}};
    dm().EnterMultiQty();
    EXPECT_TRUE(cancel.Finished());
    EXPECT_EQ(dm().Lines("Qty"), (QStringList{"3.33", "3.33", "3.34", "8", "5"}));
    EXPECT_EQ(dm().distributed - distributed, 2);
}

// The price batch: every line's list price, FixPrice and Price = InfPrice +
// FeePrice, no discount, the amount from the price; Cancel changes nothing.
TEST_P(DocBatchEntry, PriceBatch)
{
    PricedLine(1, "A001", "2", "2", "9");
    PricedLine(3, "A003", "3", "3", "9");
    dm().cdsItem.First();
    dm().RemoveLineFromTotals(true);
    dm().SetLine("FeePrice", Variant(QStringLiteral("1.5")));
    dm().SetLine("DiscPrcnt", Variant(10));
    dm().AddLineToTotals(true);
    tallytest::ModalSteps cancel{{QStringLiteral("EnterMPriceForm"), [](QDialog& d) {
        static_cast<TEnterMPriceForm&>(d).btnCancel->click();
    }}};
    dm().EnterBatchInfoPrice();
    EXPECT_TRUE(cancel.Finished());
    EXPECT_EQ(dm().Lines("InfPrice"), (QStringList{"", ""}));

    tallytest::ModalSteps steps{{QStringLiteral("EnterMPriceForm"), [](QDialog& d) {
        auto& form = static_cast<TEnterMPriceForm&>(d);
        form.edValue->SetEditText(QStringLiteral("4.25"));
        formtest::ShowAndRender(form, QStringLiteral("EnterMPriceForm.png"));
        form.btnOk->click();
    }}};
    dm().EnterBatchInfoPrice();
    EXPECT_TRUE(steps.Finished());
    EXPECT_EQ(dm().Lines("InfPrice"), (QStringList{"4.25", "4.25"}));
    EXPECT_EQ(dm().Lines("FixPrice"), (QStringList{"5.75", "4.25"}));
    EXPECT_EQ(dm().Lines("Price"), (QStringList{"5.75", "4.25"}));
    EXPECT_EQ(dm().Lines("DiscPrcnt"), (QStringList{"", ""}));
    EXPECT_EQ(dm().Lines("ItTotalFC"), (QStringList{"11.5", "12.75"}));
    EXPECT_EQ(Totals(), QStringLiteral("24.25/24.25"));
    EXPECT_EQ(dm().cdsItem.RecNo(), 1);
}

// A failure inside a batch is shown; the controls, the line events and the
// blank rows are back.
TEST_P(DocBatchEntry, AFailureRestoresTheFrame)
{
    PricedLine(1, "A001", "2", "2", "9");
    const int rows = dm().cdsItem.RecordCount();
    const bool events = dm().LineEvents();
    dm().failIn = QStringLiteral("合计失败");
    Warnings w;
    dm().ApplyBatchPrice(D("3"));
    EXPECT_EQ(w.texts, QStringList{QStringLiteral("warning:合计失败")});
    EXPECT_FALSE(dm().ControlsDisabled());
    EXPECT_EQ(dm().LineEvents(), events);
    EXPECT_TRUE(dm().Ready());
    EXPECT_EQ(dm().cdsItem.RecordCount(), rows);
    dm().failIn.clear();
}

// Lines from the partner's item list, both variants: an item without a
// quantity is skipped and the items after it are kept ("导出全部存货" takes
// every item); the partner's number, properties and the open quantity
// follow the list, the prices only with "导出价格".
TEST_P(DocBatchEntry, PartnerItemListBothVariants)
{
    struct Case {
        bool customer;
        bool allItems;
        bool prices;
        QStringList codes;
        QStringList qty;
        QStringList fixPrice;
    };
    const Case cases[] = {
        {true, false, false, {"A000", "A001", "A002"}, {"1", "2", "4"}, {"3", "", ""}},
        {false, false, true, {"A000", "A001", "A002"}, {"1", "2", "4"}, {"3", "12", "7"}},
        {true, true, true, {"A000", "A001", "A003", "A002"}, {"1", "2", "", "4"}, {"3", "12", "8", "7"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.customer ? "customer" : "supplier");
        dm().NewDocument();
        PricedLine(1, "A000", "1", "1", "3");
        ClientDataSet rows;
        PartnerRows(rows, {{1, "A001", "2", "12"}, {3, "A003", "", "8"}, {2, "A002", "4", "7"}});
        const int distributed = dm().distributed;
        dm().TakePartnerItems(rows, c.customer, c.allItems, c.prices);
        EXPECT_EQ(dm().Lines("PartCode"), c.codes);
        EXPECT_EQ(dm().Lines("Qty"), c.qty);
        QStringList open = c.qty;
        open.replaceInStrings(QRegularExpression(QStringLiteral("^$")), QStringLiteral("0"));
        EXPECT_EQ(dm().Lines("OpenQty"), open);
        EXPECT_EQ(dm().Lines("FixPrice"), c.fixPrice);
        EXPECT_EQ(dm().Lines("DocIt"), dm().Lines("ItNum"));
        const QString number = c.customer ? QStringLiteral("VendeeNum") : QStringLiteral("VendorNum");
        EXPECT_EQ(dm().Lines(number.toLatin1().constData()).mid(1).first(), QStringLiteral("N-A001"));
        EXPECT_EQ(dm().Lines("DefProp0").mid(1).first(), QStringLiteral("红"));
        EXPECT_EQ(dm().Lines("ItDesc").mid(1).first(), QStringLiteral("客户品名A001"));
        if (c.prices) {
            EXPECT_EQ(dm().Lines("FeePrice").mid(1).first(), QStringLiteral("0.5"));
        }
        EXPECT_EQ(Totals().section(u'/', 0, 0), Totals().section(u'/', 1, 1));
        EXPECT_EQ(dm().distributed - distributed, 1);
        EXPECT_EQ(dm().cdsItem.RecNo(), 1);
        EXPECT_GT(dm().cdsItem.RecordCount(), dm().LineCount());
    }
}

// The pick list's marked items go after the lines; the cursor goes back to
// the line it was on.
TEST_P(DocBatchEntry, MarkedItemsAppended)
{
    PricedLine(1, "A000", "1", "1", "3");
    PricedLine(1, "A000", "1", "1", "3");
    dm().cdsItem.SetRecNo(2);
    ClientDataSet rows;
    PartnerRows(rows, {{3, "A003", "1", "8"}, {2, "A002", "", "7"}, {1, "A001", "1", "1"}});
    dm().TakeMarkedItems(rows, true);
    EXPECT_EQ(dm().Lines("PartCode"), (QStringList{"A000", "A000", "A003", "A001"}));
    EXPECT_EQ(dm().Lines("ItDesc").mid(2), (QStringList{"客户品名A003", "客户品名A001"}));
    EXPECT_EQ(dm().LineCount(), 4);
    EXPECT_EQ(dm().cdsItem.RecNo(), 2);
}

// A typed partner item number: one match fills the line (number,
// properties, price), a quote is searched as text, no match refuses with
// the variant's text, a blank clears the number.
TEST_P(DocBatchEntry, PartnerItemNumberTyped)
{
    Execute(QStringLiteral("INSERT INTO T0360020 (SourceID, CustomerID, PartID, PartIndex, PartNum, DefProp0, Price, FeePrice, "
                           "Source) VALUES (1, 9, 1, 0, 'O''K-1', '蓝', 7.5, 0, 1), (2, 9, 1, 1, 'Z-1', NULL, 0, 0, 1)"));
    Execute(QStringLiteral("INSERT INTO T0360010 (SourceID, SupplierID, PartID, PartIndex, PartNum, Source) VALUES "
                           "(1, 8, 1, 0, 'S-1', 1)"));
    PricedLine(1, "A001", "1", "1", "3");
    dm().cdsItem.First();
    Variant value(QStringLiteral("O'K"));
    QString errorText;
    bool error = false;
    dm().CustomerPartNumEntered(value, errorText, error, 1, 9);
    EXPECT_FALSE(error);
    EXPECT_EQ(value.ToString(), QStringLiteral("O'K-1"));
    EXPECT_EQ(dm().Line("VendeeNum"), QStringLiteral("O'K-1"));
    EXPECT_EQ(dm().Line("DefProp0"), QStringLiteral("蓝"));
    EXPECT_EQ(dm().Line("FixPrice"), QStringLiteral("7.5"));

    struct Case {
        bool customer;
        const char* typed;
        const char* error;
    };
    for (const Case& c : {Case{true, "K'", "输入客户存货代码无效。"}, Case{false, "O'K", "输入供应商存货代码无效。"}}) {
        Variant typed(QString::fromUtf8(c.typed));
        errorText.clear();
        error = false;
        if (c.customer)
            dm().CustomerPartNumEntered(typed, errorText, error, 1, 9);
        else
            dm().SupplierPartNumEntered(typed, errorText, error, 1, 8);
        EXPECT_TRUE(error);
        EXPECT_EQ(errorText, QString::fromUtf8(c.error));
    }
    Variant supplier(QStringLiteral("S"));
    error = false;
    dm().SupplierPartNumEntered(supplier, errorText, error, 1, 8);
    EXPECT_FALSE(error);
    EXPECT_EQ(dm().Line("VendorNum"), QStringLiteral("S-1"));

    Variant blank{QString()};
    dm().CustomerPartNumEntered(blank, errorText, error, 1, 9);
    EXPECT_EQ(dm().Line("VendeeNum"), QString());
}

INSTANTIATE_TEST_SUITE_P(Backends, DocBatchEntry, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

} // namespace
