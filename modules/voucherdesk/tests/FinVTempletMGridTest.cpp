// The line grid and the line detail panel of the voucher template entry
// form on a new template of the test set: the entry checks of quantity,
// price and rate, the focus rules, one writable side, the panel rebuilt
// once after a burst of row changes, the account cell by the display
// choice, the balancing keys; the panel's visibility by the account's
// check-item format and the line's values, its order, the slot captions,
// and the typed codes of the check items.

#include "controls/forms/QXFrameSettings.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/QXDllExport.h"
#include "modules/voucherdesk/templates/FinVTempletMForm.h"
#include "modules/voucherdesk/templates/FinVTempletDM.h"
#include "modules/voucherdesk/tests/VoucherSaveFixture.h"
#include "platform/data/Field.h"
#include "platform/ui/Editors.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"
#include "platform/ui/tests/UiTestUtil.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTest>
#include <QThread>
#include <array>
#include <optional>
#include <gtest/gtest.h>
#include <vector>

namespace vouchertest {
namespace {

using platform::ui::GridColumn;

class TempletGrid : public VoucherSave {
protected:
    void SetUp() override
    {
        VoucherSave::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        settings.emplace();
    }
    void TearDown() override
    {
        entry.reset();
        settings.reset();
        VoucherSave::TearDown();
    }
    // The form on a new template of the type, shown.
    TFinVTempletMForm& Open(const char* type = "02")
    {
        entry.reset(TQXCustomForm::Create<TFinVTempletMForm>());
        entry->resize(1185, 700);
        bool canShow = true;
        entry->PrepareModule(canShow);
        entry->SetModuleParams(QStringLiteral("C"), QString(), Variant());
        entry->ShowModule(canShow);
        entry->show();
        QApplication::processEvents();
        entry->edDocType->SetEditValue(Variant(QLatin1String(type)));
        entry->edDocType->PostEditValue();
        entry->DocTypeChanged();
        return *entry;
    }
    TFinVTempletDM& DM() { return entry->TempletDM(); }
    // Line n (numbered, counted) takes the values, as the grid leaves it:
    // the blank rows padded after the lines, line n current; the line
    // events are off meanwhile.
    void Line(int n, LineFieldValues values)
    {
        TFinVTempletDM& dm = DM();
        const bool guard = dm.LineEventGuard;
        dm.LineEventGuard = false;
        if (dm.cdsItem.State() != platform::dsBrowse)
            dm.cdsItem.Post();
        dm.TrimItemRows();
        PutTestLine(dm, n, {{"ItNum", Variant(n)}, {"DocIt", Variant(n)}});
        PutTestLine(dm, n, values);
        dm.RefreshItemView();
        dm.cdsItem.SetRecNo(n);
        dm.LineEventGuard = guard;
    }
    void SetHeaderValue(const char* field, const Variant& value)
    {
        ClientDataSet& e = DM().cdsEntry;
        if (e.State() == platform::dsBrowse)
            e.Edit();
        e.FieldByName(QLatin1String(field)).SetValue(value);
        e.Post();
    }
    GridColumn* Col(const char* field) { return entry->grdItem->ColumnByFieldName(QLatin1String(field)); }
    QString Focused()
    {
        const GridColumn* c = entry->grdItem->FocusedColumn();
        return c ? c->FieldName() : QString();
    }
    bool Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        int k = key;
        entry->DoKeyDown(k, modifiers);
        return k == 0;
    }
    // The panels shown, in their stacking order (top to bottom).
    QStringList ShownPanels()
    {
        QList<QWidget*> shown;
        for (QWidget* p : entry->plItemBox->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (p->objectName().startsWith(QLatin1String("pl")) && p->isVisibleTo(entry->plItemBox))
                shown.append(p);
        }
        std::sort(shown.begin(), shown.end(), [](QWidget* a, QWidget* b) { return a->y() < b->y(); });
        QStringList names;
        for (QWidget* p : shown)
            names << p->objectName();
        return names;
    }

    std::unique_ptr<TFinVTempletMForm> entry;
    std::optional<EntryFormSettings> settings;
};

// ------------------------------------------------------------------ grid

// Quantity against the side of the amount, negative prices in the panel
// (the grid column passes them on and the module stores them positive),
// negative rates; 0 and an empty rate pass.
TEST_P(TempletGrid, EntryChecksOfQuantityPriceAndRate)
{
    TFinVTempletMForm& form = Open();
    struct Case {
        const char* name;
        const char* debit;
        const char* credit;
        const char* what;   // "qty", "panel price", "grid price", "rate"
        Variant value;
        const char* refusal;
        const char* field;
        const char* stored;   // the field afterwards
    } cases[] = {
        {"-2 against debit 100", "100", nullptr, "qty", Variant(-2), "数量方向必须与金额方向一致。", "Qty", "<null>"},
        {"-2 without amounts", nullptr, nullptr, "qty", Variant(-2), "", "Qty", "-2"},
        {"2 against credit -50", nullptr, "-50", "qty", Variant(2), "数量方向必须与金额方向一致。", "Qty", "<null>"},
        {"panel price -1", "100", nullptr, "panel price", Variant(-1), "单价不可为负数。", "Price", "<null>"},
        {"grid price -1", "100", nullptr, "grid price", Variant(-1), "", nullptr, nullptr},
        {"rate -1", "100", nullptr, "rate", Variant(-1), "汇率不可为负数。", "ExchRate", "1"},
        {"rate 0", "100", nullptr, "rate", Variant(0), "", "ExchRate", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Line(1, {{"ItExplanation", Variant(QStringLiteral("计提"))}, {"ItAcctID", Variant(8)},
                 {"ItAcctCode", Variant(QStringLiteral("1405"))}, {"AcctDC", Variant(QStringLiteral("D"))},
                 {"AcctQtyEnter", Variant(true)}, {"ItCur", Variant(QStringLiteral("RMB"))}, {"ExchRate", Variant(1.0)},
                 {"DeciDigit", Variant(2)}, {"Qty", Variant::Null()}, {"Price", Variant::Null()},
                 {"ItDebit", c.debit ? Variant(QString::fromLatin1(c.debit).toDouble()) : Variant::Null()},
                 {"ItCredit", c.credit ? Variant(QString::fromLatin1(c.credit).toDouble()) : Variant::Null()}});
        QString errorText;
        bool error = false;
        const QString what = QLatin1String(c.what);
        if (what == QLatin1String("qty"))
            form.QtyEntered(c.value, errorText, error);
        else if (what == QLatin1String("rate"))
            form.RateEntered(c.value, errorText, error);
        else
            form.PriceEntered(c.value, what == QLatin1String("panel price"), errorText, error);
        EXPECT_EQ(error, *c.refusal != 0);
        EXPECT_EQ(errorText, QString::fromUtf8(c.refusal));
        ClientDataSet& line = DM().cdsItem;
        if (line.State() != platform::dsBrowse)
            line.Post();
        if (c.field) {
            EXPECT_EQ(FieldText(line, c.field), QString::fromLatin1(c.stored));
        }
    }
    // A refusal typed into the panel editor is reported and its text stays.
    uitest::ErrorRecorder errors;
    form.RefreshLinePanel();
    QWidget* inner = form.edDocRate->InnerWidget();
    inner->setFocus();
    if (auto* edit = qobject_cast<QLineEdit*>(inner))
        edit->selectAll();
    QTest::keyClicks(inner, QStringLiteral("-3"));
    QTest::keyClick(inner, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(errors.messages, QStringList{QStringLiteral("汇率不可为负数。")});
    EXPECT_EQ(form.edDocRate->EditText(), QStringLiteral("-3"));
    form.edDocRate->Reset();
}

// Focus: the line-number column hands over to the explanation; line 1 is
// not left without an explanation; a row without number is not entered;
// an amount on one side makes the other read only.
TEST_P(TempletGrid, FocusRulesAndOneWritableSide)
{
    TFinVTempletMForm& form = Open();
    Line(1, {{"ItExplanation", Variant(QStringLiteral("计提"))}, {"ItAcctID", Variant(7)},
             {"ItAcctCode", Variant(QStringLiteral("6602"))}, {"AcctDC", Variant(QStringLiteral("D"))},
             {"ItDebit", Variant(100.0)}});
    Line(2, {{"ItAcctID", Variant(6)}, {"ItAcctCode", Variant(QStringLiteral("2202"))},
             {"AcctDC", Variant(QStringLiteral("C"))}});
    ClientDataSet& lines = DM().cdsItem;
    lines.SetRecNo(1);
    ASSERT_EQ(form.EditMode(), TQXCustomForm::emInsert);
    form.FocusedColumnChanged(Col("ItNum"));
    EXPECT_EQ(Focused(), QStringLiteral("ItExplanation"));

    form.grdItem->SetFocusedColumn(Col("ItDebit"));
    EXPECT_TRUE(Col("ItCredit")->ReadOnly());
    EXPECT_FALSE(Col("ItDebit")->ReadOnly());
    form.DebitEntered(Variant::Null());
    EXPECT_FALSE(Col("ItCredit")->ReadOnly());
    EXPECT_FALSE(Col("ItDebit")->ReadOnly());

    // Line 1 without explanation keeps the cursor.
    Line(1, {{"ItExplanation", Variant::Null()}});
    lines.SetRecNo(1);
    form.FocusedLineChanged();
    lines.SetRecNo(2);
    form.FocusedLineChanged();
    EXPECT_EQ(lines.RecNo(), 1);
    // A padding row (without line number) sends the cursor back.
    Line(1, {{"ItExplanation", Variant(QStringLiteral("计提"))}});
    lines.SetRecNo(2);
    form.FocusedLineChanged();
    int padding = 0;
    {
        const bool guard = DM().LineEventGuard;
        DM().LineEventGuard = false;
        lines.Last();
        lines.Append();
        lines.FieldByName(QStringLiteral("ItNum")).Clear();
        lines.Post();
        padding = lines.RecNo();
        DM().LineEventGuard = guard;
    }
    ASSERT_GT(padding, 0);
    lines.SetRecNo(2);
    form.FocusedLineChanged();
    lines.SetRecNo(padding);
    form.FocusedLineChanged();
    EXPECT_EQ(lines.RecNo(), 2);
}

// Five row changes within 100 ms rebuild the panel once, after the last.
TEST_P(TempletGrid, ABurstOfRowChangesRebuildsThePanelOnce)
{
    TFinVTempletMForm& form = Open();
    for (int n = 1; n <= 3; ++n)
        Line(n, {{"ItExplanation", Variant(QStringLiteral("计提"))}, {"ItAcctID", Variant(7)},
                 {"ItAcctCode", Variant(QStringLiteral("6602"))}, {"AcctDC", Variant(QStringLiteral("D"))}});
    ClientDataSet& lines = DM().cdsItem;
    QApplication::processEvents();
    form.tiItemChanged->stop();
    const int before = form.PanelRebuilds();
    for (int move : {2, 3, 2, 1, 2}) {
        lines.SetRecNo(move);
        form.FocusedLineChanged();
    }
    QApplication::processEvents();
    EXPECT_EQ(form.PanelRebuilds(), before) << "no rebuild before the timer";
    EXPECT_TRUE(form.tiItemChanged->isActive());
    QTest::qWait(250);
    EXPECT_EQ(form.PanelRebuilds(), before + 1);
}

// The account cell shows the choice of CAcctShowType: 1 the code, 2 the
// name, 3 code and name, 4 (the default) the line description.
TEST_P(TempletGrid, TheAccountCellByTheDisplayChoice)
{
    Open();
    Line(1, {{"ItExplanation", Variant(QStringLiteral("计提"))}, {"ItAcctID", Variant(7)},
             {"ItAcctCode", Variant(QStringLiteral("6602"))}, {"ItAcctName", Variant(QStringLiteral("管理费用"))},
             {"ItDesc", Variant(QStringLiteral("6602 管理费用 - 行政部"))}});
    const std::pair<int, const char*> cases[] = {
        {1, "6602"}, {2, "管理费用"}, {3, "6602 - 管理费用"}, {4, "6602 管理费用 - 行政部"}};
    for (const auto& [type, text] : cases) {
        QXFrame::CAcctShowType = type;
        EXPECT_EQ(DM().cdsItem.FieldByName(QStringLiteral("ItAcctCode")).DisplayText(), QString::fromUtf8(text)) << type;
    }
}

// "=" outside the amount columns does nothing; Ctrl+= balances the line
// and puts the focus on the side that took the amount.
TEST_P(TempletGrid, TheBalancingKeys)
{
    TFinVTempletMForm& form = Open();
    Line(1, {{"ItExplanation", Variant(QStringLiteral("计提"))}, {"ItAcctID", Variant(7)},
             {"ItAcctCode", Variant(QStringLiteral("6602"))}, {"AcctDC", Variant(QStringLiteral("D"))},
             {"ItDebit", Variant(100.0)}});
    Line(2, {{"ItExplanation", Variant(QStringLiteral("计提"))}, {"ItAcctID", Variant(6)},
             {"ItAcctCode", Variant(QStringLiteral("2202"))}, {"AcctDC", Variant(QStringLiteral("C"))}});
    ClientDataSet& lines = DM().cdsItem;
    lines.SetRecNo(2);
    form.grdItem->SetFocusedColumn(Col("ItExplanation"));
    EXPECT_TRUE(Key(Qt::Key_Equal));
    EXPECT_EQ(FieldText(lines, "ItCredit"), QStringLiteral("<null>"));
    form.grdItem->SetFocusedColumn(Col("ItDebit"));
    EXPECT_TRUE(Key(Qt::Key_Equal, Qt::ControlModifier));
    lines.SetRecNo(2);
    EXPECT_EQ(FieldText(lines, "ItCredit"), QStringLiteral("100"));
    EXPECT_EQ(Focused(), QStringLiteral("ItCredit"));
    EXPECT_TRUE(Col("ItDebit")->ReadOnly());
}

// ------------------------------------------------------------------ panel

// Which panels show: presence in the format counts, not its flag; a posted
// template shows only what the line holds; the order is fixed.
TEST_P(TempletGrid, PanelsByFormatPostingAndValues)
{
    TFinVTempletMForm& form = Open();
    struct Case {
        const char* name;
        const char* format;
        bool posted;
        LineFieldValues values;
        QStringList shown;
    };
    const Case cases[] = {
        {"D:N still shows", "[D:N]", false, {}, {"plOffsetting", "plDept", "plRef"}},
        {"fixed order", "[W:Y;S:Y;DR2:Y=0;C:N;P:Y;E:Y;OG:Y;SO:Y;PO:Y]", false, {},
         {"plOffsetting", "plSupplier", "plCustomer", "plOGCode", "plSOCode", "plPOCode", "plEmp", "plWH", "plPart",
          "plDefRef2", "plRef"}},
        {"posted: only held values", "[S:Y;D:Y]", true, {{"DeptID", Variant(5)}}, {"plOffsetting", "plDept", "plRef"}},
        {"quantities, currency and amount", "", false, {{"AcctQtyEnter", Variant(true)}},
         {"plOffsetting", "plItCur", "plItemQty", "plItTotalFC", "plRef"}},
        {"a bank account", "", false, {{"AcctIsBank", Variant(true)}}, {"plOffsetting", "plPayInfo", "plRef"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetHeaderValue("DueTag", Variant(c.posted));
        Line(1, {{"ItExplanation", Variant(QStringLiteral("计提"))}, {"ItAcctID", Variant(7)},
                 {"ItAcctCode", Variant(QStringLiteral("6602"))}, {"ItCur", Variant(QStringLiteral("RMB"))},
                 {"AcctCurrCode", Variant(QStringLiteral("RMB"))}, {"AcctQtyEnter", Variant(false)},
                 {"AcctIsBank", Variant(false)}, {"DeptID", Variant::Null()},
                 {"ACItemFormat", Variant(QString::fromLatin1(c.format))}});
        Line(1, c.values);
        form.RefreshLinePanel();
        EXPECT_EQ(ShownPanels(), c.shown);
    }
    // A percentage template has no amount in the line currency.
    SetHeaderValue("DueTag", Variant(false));
    form.edDocType->SetEditValue(Variant(QStringLiteral("01")));
    form.edDocType->PostEditValue();
    form.DocTypeChanged();
    Line(1, {{"AcctQtyEnter", Variant(true)}, {"AcctIsBank", Variant(false)}});
    form.RefreshLinePanel();
    EXPECT_EQ(ShownPanels(), (QStringList{"plOffsetting", "plItCur", "plItemQty", "plRef"}));
}

// An "ALLCUR" account shows the currency with a writable editor in edit
// mode 3, a fixed one read only; an unknown class of slot 2 keeps the
// "自定义2" labels and no class button, a known one names its labels.
TEST_P(TempletGrid, CurrencyEditorAndSlotCaptions)
{
    TFinVTempletMForm& form = Open();
    Line(1, {{"ItExplanation", Variant(QStringLiteral("计提"))}, {"ItAcctID", Variant(5)},
             {"ItAcctCode", Variant(QStringLiteral("1012"))}, {"ItCur", Variant(QStringLiteral("RMB"))},
             {"AcctCurrCode", Variant(QStringLiteral("ALLCUR"))}, {"ACItemFormat", Variant(QStringLiteral("[DR2:Y=77;DR3:N=0]"))}});
    form.RefreshLinePanel();
    EXPECT_TRUE(form.plItCur->isVisibleTo(form.plItemBox));
    EXPECT_FALSE(form.edItCur->EffectiveReadOnly());
    EXPECT_EQ(form.lbDefRefCode[1]->text(), QStringLiteral("自定义2代码"));
    EXPECT_EQ(form.lbDefRefName[1]->text(), QStringLiteral("自定义2名称"));
    EXPECT_FALSE(form.sbACItem[1]->isVisibleTo(form.plDefRef[1]));
    EXPECT_EQ(form.lbDefRefCode[2]->text(), QStringLiteral("现金流量项目代码"));
    EXPECT_TRUE(form.sbACItem[2]->isVisibleTo(form.plDefRef[2]));
    EXPECT_EQ(form.SlotClassIDs[1], -1);
    EXPECT_EQ(form.SlotClassIDs[2], 0);
    QString errorText;
    bool error = false;
    form.SlotCodeEntered(2, Variant(QStringLiteral("01")), errorText, error);
    EXPECT_TRUE(error);
    EXPECT_EQ(errorText, QStringLiteral("未找到指定核销项编号记录！"));

    Line(1, {{"AcctCurrCode", Variant(QStringLiteral("RMB"))}});
    form.RefreshLinePanel();
    EXPECT_FALSE(form.plItCur->isVisibleTo(form.plItemBox));
    Line(1, {{"ItCur", Variant(QStringLiteral("USD"))}});
    form.RefreshLinePanel();
    EXPECT_TRUE(form.plItCur->isVisibleTo(form.plItemBox));
    EXPECT_TRUE(form.edItCur->EffectiveReadOnly());
}

// Typed codes: the equal code wins, else the first code beginning with the
// text (items: the latest LastDate); quotes, "%" and "_" are literal;
// nothing found keeps the line; an empty code empties id, code and name.
TEST_P(TempletGrid, TypedCheckItemCodes)
{
    for (const char* sql : {
             "INSERT INTO T0103010 (SupplierID, SuppCode, SuppName) VALUES (11, '010', '华东'), (12, '01', '华南'), "
             "(13, '0100', '华北'), (14, 'A%B', '百分'), (15, 'AXB', '叉'), (16, 'O''K', '引号')",
             "INSERT INTO T0101010 (PartID, PartCode, PartDesc, LastDate) VALUES (21, 'P1', '甲', '2026-01-01'), "
             "(22, 'P10', '乙', '2026-03-01'), (23, 'P11', '丙', '2026-03-01')",
         })
        Db().Execute(QString::fromUtf8(sql));
    TFinVTempletMForm& form = Open();
    Line(1, {{"ItExplanation", Variant(QStringLiteral("计提"))}, {"ItAcctID", Variant(6)},
             {"ItAcctCode", Variant(QStringLiteral("2202"))}, {"ACItemFormat", Variant(QStringLiteral("[S:Y;P:Y]"))}});
    form.RefreshLinePanel();
    struct Case {
        VoucherAuxEntry::Member member;
        const char* typed;
        const char* refusal;
        const char* idField;
        const char* id;
    } cases[] = {
        {VoucherAuxEntry::Supplier, "01", "", "SupplierID", "12"},
        {VoucherAuxEntry::Supplier, "010", "", "SupplierID", "11"},
        {VoucherAuxEntry::Supplier, "A%", "", "SupplierID", "14"},
        {VoucherAuxEntry::Supplier, "O'", "", "SupplierID", "16"},
        {VoucherAuxEntry::Supplier, "9'9", "未找到指定供应商编号记录！", "SupplierID", "16"},
        {VoucherAuxEntry::Part, "P1", "", "PartID", "21"},
        {VoucherAuxEntry::Part, "P1_", "未找到指定存货编码记录！", "PartID", "21"},
        {VoucherAuxEntry::Part, "P", "", "PartID", "22"},
        {VoucherAuxEntry::Part, "Q", "未找到指定存货编码记录！", "PartID", "22"},
        {VoucherAuxEntry::Supplier, "", "", "SupplierID", "<null>"},
    };
    ClientDataSet& line = DM().cdsItem;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        QString errorText;
        bool error = false;
        form.MemberCodeEntered(c.member, Variant(QString::fromUtf8(c.typed)), errorText, error);
        EXPECT_EQ(errorText, QString::fromUtf8(c.refusal));
        EXPECT_EQ(error, *c.refusal != 0);
        EXPECT_EQ(FieldText(line, c.idField), QString::fromLatin1(c.id));
    }
    EXPECT_EQ(FieldText(line, "SuppCode"), QStringLiteral("<null>"));
    EXPECT_EQ(FieldText(line, "SuppName"), QStringLiteral("<null>"));
    EXPECT_EQ(FieldText(line, "PartCode"), QStringLiteral("P10"));
}

INSTANTIATE_TEST_SUITE_P(Backends, TempletGrid, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

} // namespace
} // namespace vouchertest
