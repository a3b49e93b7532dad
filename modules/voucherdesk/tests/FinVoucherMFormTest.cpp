// The voucher entry form on a new voucher of the test set: the frame and
// row arithmetic, the auxiliary panel, the display rules and footers, the
// account code column coming back, the grid focus rules and keys, and the
// display options dialog with the settings it writes.

#include "controls/forms/QXFrameSettings.h"
#include "modules/voucherdesk/entry/FinSetAcctShowTypeForm.h"
#include "modules/voucherdesk/entry/FinVoucherMForm.h"
#include "modules/voucherdesk/lines/VoucherFormWidgets.h"
#include "modules/voucherdesk/tests/VoucherFormLines.h"
#include "modules/voucherdesk/tests/VoucherTestForm.h"
#include "platform/ui/tests/UiTestUtil.h"
#include "platform/core/Settings.h"
#include "platform/ui/Editors.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridStyle.h"
#include "platform/ui/GridView.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTest>
#include <array>
#include <optional>
#include <tuple>
#include <vector>

namespace vouchertest {
namespace {

using billtest::Warnings;
using platform::ui::GridColumn;
using Line = FormLine;

class VoucherForm : public Voucher {
protected:
    void SetUp() override
    {
        Voucher::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        settings.emplace();
    }
    void TearDown() override
    {
        entry.reset();
        settings.reset();
        Voucher::TearDown();
    }
    // The form on a new voucher, width wide, with its lines (counted as
    // lines, the blank rows padded after them), line 1 current.
    TFinVoucherMForm& Open(const std::vector<Line>& lines = {}, int width = 1185)
    {
        entry.reset(TQXCustomForm::Create<TFinVoucherMForm>());
        entry->resize(width, 700);
        bool canShow = true;
        entry->PrepareModule(canShow);
        entry->SetModuleParams(QStringLiteral("C"), QString(), Variant());
        TFinVoucherDM& dm = entry->VoucherDM();
        dm.RunCheckEnterDialog = [](TFinVCheckEnterForm&) { return int(QDialog::Rejected); };
        PutFormLines(dm, lines);
        entry->ShowModule(canShow);
        return *entry;
    }
    void SetHeader(std::initializer_list<std::pair<const char*, Variant>> values)
    {
        ClientDataSet& e = entry->VoucherDM().cdsEntry;
        if (e.State() == platform::dsBrowse)
            e.Edit();
        for (const auto& [field, value] : values)
            e.FieldByName(QLatin1String(field)).SetValue(value);
        e.Post();
    }
    GridColumn* Col(const char* field) { return entry->grdItem->ColumnByFieldName(QLatin1String(field)); }
    QString Focused() { return entry->grdItem->FocusedColumn() ? entry->grdItem->FocusedColumn()->FieldName() : QString(); }
    QString Footer(const char* field, QColor* color = nullptr)
    {
        QString text;
        QColor c;
        EXPECT_TRUE(entry->grdItem->OnGetFooterText(Col(field), text, c));
        if (color)
            *color = c;
        return text;
    }
    // A key as the form's key preview sees it; true when it was consumed.
    bool Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        int k = key;
        entry->DoKeyDown(k, modifiers);
        return k == 0;
    }

    std::unique_ptr<TFinVoucherMForm> entry;
    std::optional<EntryFormSettings> settings;
};

Line Rmb(const char* explanation, const char* debit, const char* credit)
{
    auto amount = [](const char* text) { return text ? Variant(QString::fromLatin1(text).toDouble()) : Variant::Null(); };
    return {{"ItExplanation", explanation ? Variant(QString::fromUtf8(explanation)) : Variant::Null()},
            {"ItAcctID", Variant(7)},
            {"ItAcctCode", Variant(QStringLiteral("6602"))},
            {"ItAcctName", Variant(QStringLiteral("管理费用"))},
            {"ItDesc", Variant(QStringLiteral("6602 管理费用 - 行政部"))},
            {"AcctDC", Variant(QStringLiteral("D"))},
            {"ItCur", Variant(QStringLiteral("RMB"))},
            {"ExchRate", Variant(1.0)},
            {"DeciDigit", Variant(2)},
            {"ItDebit", amount(debit)},
            {"ItCredit", amount(credit)}};
}

// ------------------------------------------------------------------ layout

// The shell's caption names the module before the voucher's state.
TEST_P(VoucherForm, CaptionNamesTheModule)
{
    TFinVoucherMForm& form = Open();
    EXPECT_EQ(form.GetTitle(), QStringLiteral("记账凭证"));
    EXPECT_EQ(env->frame.title, QStringLiteral("记账凭证:") + form.SubTitle());
    EXPECT_FALSE(form.SubTitle().isEmpty());
}

// Central width and side panels: the minimum width wins whenever the form
// is wider; the maximum only below the minimum; 30 spare pixels or more
// give panels, centred (two) or not (one on the right).
TEST_P(VoucherForm, FrameWidths)
{
    struct Case {
        int form, min, max;
        bool centred;
        int central, left, right;
    } cases[] = {
        {1185, 1024, 1300, true, 1024, 77, 78},   {1185, 1024, 1300, false, 1024, 0, 158},
        {1040, 1024, 1300, true, 1024, 0, 0},     {1054, 1024, 1300, false, 1024, 0, 27},
        {1000, 1024, 1300, true, 1000, 0, 0},     {1600, 1024, 1300, true, 1024, 285, 285},
        {1350, 1400, 1300, false, 1300, 0, 47},
    };
    for (const Case& c : cases) {
        const TFinVoucherMForm::FrameWidths w = TFinVoucherMForm::ComputeFrameWidths(c.form, c.min, c.max, c.centred);
        EXPECT_EQ(std::tuple(w.central, w.left, w.right), std::tuple(c.central, c.left, c.right)) << c.form;
    }
    // The form itself at 1185, centred and not.
    for (const bool centred : {true, false}) {
        QXFrame::CAcctEnterOption[26] = centred ? u'1' : u'0';
        TFinVoucherMForm& form = Open();
        form.ArrangeFrame();
        EXPECT_EQ(form.plClient->width(), 1024);
        EXPECT_EQ(form.plLeft->isVisibleTo(&form), centred);
        EXPECT_TRUE(form.plRight->isVisibleTo(&form));
        EXPECT_EQ(form.plRight->width(), centred ? 78 : 158);
        EXPECT_EQ(form.plClient->x(), centred ? 77 + 6 : 0);
        if (centred) {
            EXPECT_EQ(form.plLeft->width(), 77);
        }
    }
    // 1040 wide: no side panels.
    TFinVoucherMForm& form = Open({}, 1040);
    form.ArrangeFrame();
    EXPECT_FALSE(form.plLeft->isVisibleTo(&form));
    EXPECT_FALSE(form.plRight->isVisibleTo(&form));
}

// Dragging a splitter widens its side panel at the central frame's cost,
// never below room for the grid; closing stores the edit area (toolbar less
// the right panel) as VoucherSize.
TEST_P(VoucherForm, SplittersAndStoredSize)
{
    QXFrame::CAcctEnterOption[26] = u'1';
    TFinVoucherMForm& form = Open();
    form.show();
    QApplication::processEvents();
    form.ArrangeFrame();
    ASSERT_EQ(std::tuple(form.plLeft->width(), form.plRight->width(), form.plClient->width()), std::tuple(77, 78, 1024));
    const auto drag = [](QWidget* splitter, int dx) {
        const QPointF at(1, 10);
        const QPointF global = splitter->mapToGlobal(at);
        QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(splitter, &press);
        QMouseEvent move(QEvent::MouseMove, at + QPointF(dx, 0), global + QPointF(dx, 0), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(splitter, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, at + QPointF(dx, 0), global + QPointF(dx, 0), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(splitter, &release);
    };
    drag(form.spRight, -40);
    EXPECT_EQ(form.plRight->width(), 118);
    EXPECT_EQ(form.plClient->width(), 984);
    EXPECT_EQ(form.spRight->x(), 1185 - 118 - 4) << "the splitter stays just left of its panel";
    drag(form.spLeft, 20);
    EXPECT_EQ(form.plLeft->width(), 97);
    EXPECT_EQ(form.plClient->x(), 97 + 6);
    EXPECT_EQ(form.plClient->width(), 964);
    // However far it goes, the grid keeps its room beside the auxiliary panel.
    drag(form.spLeft, 2000);
    EXPECT_EQ(form.plClient->width(), 237 + 160);
    EXPECT_EQ(form.plHeaderRMid->width(), 0) << "the header follows the frame";

    // The shell closes the form after its close query granted it.
    platform::Settings key(platform::SettingsScope::User, QXFrame::UISettingsRegPath);
    bool canClose = true;
    form.CloseQuery(canClose);
    ASSERT_TRUE(canClose);
    EXPECT_EQ(key.TryReadInteger(QStringLiteral("VoucherSize")), std::optional<qint64>(1185 - 118));
}

// The grid shows whole rows: pitch 2 × 20 + 8, the rest to the filler.
TEST_P(VoucherForm, WholeRows)
{
    struct Case {
        int available, rowHeight, rows, filler;
    } cases[] = {{500, 20, 10, 20}, {480, 20, 10, 0}, {47, 20, 0, 47}, {-5, 20, 0, 0}, {500, 23, 9, 14}};
    for (const Case& c : cases) {
        int rows = -1;
        int filler = -1;
        VoucherFormWidgets::ComputeRows(c.available, c.rowHeight, rows, filler);
        EXPECT_EQ(std::pair(rows, filler), std::pair(c.rows, c.filler)) << c.available;
    }
    TFinVoucherMForm& form = Open({Rmb("办公用品", "100", nullptr)});
    form.FitGridRows();
    TFinVoucherDM& dm = form.VoucherDM();
    EXPECT_EQ(form.grdItem->DataRowHeight(), 48);
    EXPECT_GT(dm.VisibleRowCount(), 1);
    EXPECT_LT(form.lbItemLine->height(), 48);
    // The lines are padded with blank rows to the visible count.
    EXPECT_GE(dm.cdsItem.RecordCount(), dm.VisibleRowCount());
}

// The supplier panel of an account that requires one: on an open voucher
// always, on a posted one only when the line holds a supplier.
TEST_P(VoucherForm, SupplierPanelOfPostedVoucher)
{
    struct Case {
        bool posted;
        bool withSupplier;
        bool shown;
    } cases[] = {{false, false, true}, {true, false, false}, {true, true, true}};
    for (const Case& c : cases) {
        Line line = Rmb("付货款", "800", nullptr);
        line.push_back({"ACItemFormat", Variant(QStringLiteral("[S:Y]"))});
        if (c.withSupplier) {
            line.push_back({"SupplierID", Variant(7)});
            line.push_back({"SuppCode", Variant(QStringLiteral("S07"))});
        }
        TFinVoucherMForm& form = Open({line});
        SetHeader({{"DueTag", Variant(c.posted)}});
        form.ArrangeAuxPanel();
        EXPECT_EQ(form.plSupplier->isVisibleTo(form.plItemBox), c.shown) << c.posted << c.withSupplier;
        EXPECT_TRUE(form.plRef->isVisibleTo(form.plItemBox));
        EXPECT_FALSE(form.plCustomer->isVisibleTo(form.plItemBox));
    }
}

// A negative debit is red without its sign; the footers show the state and
// the debit total in capital money words.
TEST_P(VoucherForm, AmountsAndFooters)
{
    TFinVoucherMForm& form = Open({Rmb("冲回", "-50", nullptr), Rmb("报销", "1350", nullptr)});
    ClientDataSet& items = form.VoucherDM().cdsItem;
    items.First();
    EXPECT_EQ(items.FieldByName(QStringLiteral("ItDebit")).DisplayText(), QStringLiteral("50.00"));
    const platform::ui::GridStyle* negative = form.grdItem->OnGetContentStyle(0, Col("ItDebit"));
    const platform::ui::GridStyle* positive = form.grdItem->OnGetContentStyle(1, Col("ItDebit"));
    ASSERT_TRUE(negative && positive);
    EXPECT_EQ(negative->TextColor(), QColor(Qt::red));
    EXPECT_NE(positive->TextColor(), QColor(Qt::red));
    EXPECT_TRUE(negative->Font().bold());
    EXPECT_EQ(TFinVoucherMForm::UnsignedAmountText(QStringLiteral("$-1,300.00")), QStringLiteral("$1,300.00"));
    EXPECT_EQ(Footer("ItAcctCode"), QStringLiteral("合计：壹仟叁佰元整"));

    struct Case {
        bool saved, posted, approved, reviewed;
        int cashier;
        const char16_t* text;
        bool red;
    } cases[] = {
        {false, false, false, false, 0, u"新凭证", false},
        {true, false, false, false, 0, u"未审核凭证", false},
        {true, true, false, false, 1, u"【已登帐】【已签字】", true},
        {true, false, true, true, 0, u"【已复核】", true},
        {true, false, true, false, 0, u"【已审核】", true},
    };
    for (const Case& c : cases) {
        SetHeader({{"DueTag", Variant(c.posted)}, {"ApproveTag", Variant(c.approved)}, {"CheckTag", Variant(c.reviewed)},
                   {"CashierID", Variant(c.cashier)}});
        if (c.saved)
            form.VoucherDM().cdsEntry.MergeChangeLog();
        QColor color;
        EXPECT_EQ(Footer("ItExplanation", &color), QString::fromUtf16(c.text));
        EXPECT_EQ(color == QColor(Qt::red), c.red) << QString::fromUtf16(c.text).toStdString();
    }
}

TEST_P(VoucherForm, EmptyTotalReadsZero)
{
    Open();
    EXPECT_EQ(Footer("ItAcctCode"), QStringLiteral("合计：零"));
}

// The account columns by the display choice; the code column comes back
// when a layout hides it, and the name column goes.
TEST_P(VoucherForm, AccountColumns)
{
    TFinVoucherMForm& form = Open({Rmb("办公用品", "100", nullptr)});
    const platform::Field& code = form.VoucherDM().cdsItem.FieldByName(QStringLiteral("ItAcctCode"));
    const std::pair<int, const char16_t*> cases[] = {
        {1, u"6602"}, {2, u"管理费用"}, {3, u"6602 - 管理费用"}, {4, u"6602 管理费用 - 行政部"}, {7, u"管理费用"}};
    for (const auto& [type, text] : cases) {
        QXFrame::CAcctShowType = type;
        EXPECT_EQ(code.DisplayText(), QString::fromUtf16(text)) << type;
    }
    EXPECT_EQ(code.Text(), QStringLiteral("6602"));   // the editor keeps the code

    Col("ItAcctCode")->SetVisible(false);
    Col("ItAcctName")->SetVisible(true);
    form.BuildItemColumns();
    EXPECT_TRUE(Col("ItAcctCode")->Visible());
    EXPECT_FALSE(Col("ItAcctName")->Visible());
}

// Typed explanations and accounts go through the module's checks; an
// account with a required department shows its panel at once.
TEST_P(VoucherForm, TypedExplanationAndAccount)
{
    TFinVoucherMForm& form = Open({Rmb("第一行", "100", nullptr), Line{{"ItExplanation", Variant(QStringLiteral("第二行"))},
                                                                    {"ItAcctID", Variant(-1)}}});
    ClientDataSet& items = form.VoucherDM().cdsItem;
    items.First();
    items.Edit();
    try {
        items.FieldByName(QStringLiteral("ItExplanation")).SetText(QString());
        ADD_FAILURE() << "an empty first explanation was taken";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("必须输入记账凭证第一行的摘要信息。"));
    }
    items.Cancel();
    EXPECT_EQ(Text(items, "ItExplanation"), QStringLiteral("第一行"));

    items.SetRecNo(2);
    items.Edit();
    items.FieldByName(QStringLiteral("ItAcctCode")).SetText(QStringLiteral("6602"));
    if (items.State() != platform::dsBrowse)
        items.Post();
    EXPECT_EQ(Text(items, "ItAcctID"), QStringLiteral("7"));
    EXPECT_TRUE(form.plDept->isVisibleTo(form.plItemBox));
    EXPECT_FALSE(form.plSupplier->isVisibleTo(form.plItemBox));
}

// ------------------------------------------------------------------ focus and keys

// Line 1 cannot be left without an explanation; in edit mode its account
// sends the focus back to the explanation.
TEST_P(VoucherForm, LineOneNeedsExplanation)
{
    TFinVoucherMForm& form = Open({Rmb(nullptr, "100", nullptr), Rmb("第二行", nullptr, "100")});
    ClientDataSet& items = form.VoucherDM().cdsItem;
    form.FocusedLineChanged();
    items.SetRecNo(2);
    form.FocusedLineChanged();
    EXPECT_EQ(items.RecNo(), 1);
    if (form.EditMode() == TQXCustomForm::emInsert) {
        form.grdItem->SetFocusedColumn(Col("ItAcctCode"));
        EXPECT_EQ(Focused(), QStringLiteral("ItExplanation"));
    }
    // With an explanation line 1 may be left.
    items.Edit();
    items.FieldByName(QStringLiteral("ItExplanation")).SetAsString(QStringLiteral("第一行"));
    items.Post();
    items.SetRecNo(2);
    form.FocusedLineChanged();
    EXPECT_EQ(items.RecNo(), 2);
}

// One side per line: the other amount is read only, and Left from a credit
// jumps over the locked debit to the account.
TEST_P(VoucherForm, OneSidePerLine)
{
    struct Case {
        const char* debit;
        const char* credit;
        bool debitReadOnly, creditReadOnly;
    } cases[] = {{"100", nullptr, false, true}, {nullptr, "100", true, false}, {nullptr, nullptr, false, false}};
    for (const Case& c : cases) {
        TFinVoucherMForm& form = Open({Rmb("第一行", c.debit, c.credit)});
        form.ApplySideRules(nullptr);
        EXPECT_EQ(Col("ItDebit")->ReadOnly(), c.debitReadOnly);
        EXPECT_EQ(Col("ItCredit")->ReadOnly(), c.creditReadOnly);
    }
    TFinVoucherMForm& form = Open({Rmb("第一行", nullptr, "100")});
    form.ApplySideRules(nullptr);
    form.GridActive = true;
    form.MovingFocus = true;
    form.grdItem->SetFocusedColumn(Col("ItCredit"));
    form.MovingFocus = false;
    EXPECT_TRUE(Key(Qt::Key_Left));
    EXPECT_EQ(Focused(), QStringLiteral("ItAcctCode"));
    EXPECT_FALSE(form.MovingFocus);
}

// A typed debit goes to the data module with the Enter; Enter on a
// committed debit moves to the next line's explanation; Down after typing
// leaves the move to the grid without a simulated Enter.
TEST_P(VoucherForm, DebitKeys)
{
    TFinVoucherMForm& form = Open({Rmb("第一行", nullptr, nullptr), Rmb("第二行", nullptr, nullptr)});
    TFinVoucherDM& dm = form.VoucherDM();
    ClientDataSet& items = dm.cdsItem;
    form.FocusedLineChanged();
    form.GridActive = true;
    form.MovingFocus = true;
    form.grdItem->SetFocusedColumn(Col("ItDebit"));
    form.MovingFocus = false;
    for (int key : {Qt::Key_2, Qt::Key_5, Qt::Key_0})
        EXPECT_FALSE(Key(key));
    EXPECT_TRUE(form.DebitTyped);
    EXPECT_FALSE(Key(Qt::Key_Return));   // the grid commits the cell
    items.Edit();
    items.FieldByName(QStringLiteral("ItDebit")).SetText(QStringLiteral("250"));
    items.Post();
    EXPECT_EQ(Text(items, "ItDebit"), QStringLiteral("250"));
    EXPECT_FALSE(form.DebitTyped);   // the module took it

    EXPECT_TRUE(Key(Qt::Key_Return));
    EXPECT_EQ(items.RecNo(), 2);
    EXPECT_EQ(Focused(), QStringLiteral("ItExplanation"));
    EXPECT_FALSE(form.AdvancingLine);

    // Down after typing: the module is told to add no Enter; the grid moves.
    items.SetRecNo(1);
    form.MovingFocus = true;
    form.grdItem->SetFocusedColumn(Col("ItDebit"));
    form.MovingFocus = false;
    form.DebitTyped = true;
    EXPECT_FALSE(Key(Qt::Key_Down));
    EXPECT_TRUE(dm.SuppressEnterKey);
    dm.SuppressEnterKey = false;
    // An untyped value is not handed on.
    form.DebitTyped = false;
    items.Edit();
    items.FieldByName(QStringLiteral("ItDebit")).SetText(QStringLiteral("999"));
    items.Post();
    EXPECT_EQ(Text(items, "ItDebit"), QStringLiteral("250"));
}

// "=" balances only from an amount column; Ctrl+= from anywhere.
TEST_P(VoucherForm, BalanceKeys)
{
    TFinVoucherMForm& form = Open({Rmb("第一行", "100", nullptr), Rmb("第二行", nullptr, nullptr)});
    ClientDataSet& items = form.VoucherDM().cdsItem;
    items.SetRecNo(2);
    form.MovingFocus = true;
    form.grdItem->SetFocusedColumn(Col("ItExplanation"));
    form.MovingFocus = false;
    if (!form.edTaxDate->EffectiveReadOnly()) {
        EXPECT_TRUE(Key(Qt::Key_Equal));
        EXPECT_EQ(Text(items, "ItCredit"), QStringLiteral("<null>"));
        EXPECT_TRUE(Key(Qt::Key_Equal, Qt::ControlModifier));
        EXPECT_EQ(Text(items, "ItCredit"), QStringLiteral("100"));
    } else {
        ADD_FAILURE() << "the business date of a new voucher is read only";
    }
}

// Entering the grid with an empty voucher number puts the focus into the
// number editor; the grid is not active then.
TEST_P(VoucherForm, HeaderBeforeLines)
{
    TFinVoucherMForm& form = Open();
    form.show();
    form.activateWindow();
    QApplication::processEvents();
    SetHeader({{"DocNum", Variant(QString())}});
    form.GridEntered();
    EXPECT_FALSE(form.GridActive);
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_TRUE(focus == form.edDocNum || form.edDocNum->isAncestorOf(focus)) << focus->objectName().toStdString();
    SetHeader({{"DocNum", Variant(QStringLiteral("0007"))}});
    form.GridEntered();
    EXPECT_TRUE(form.GridActive);
}

// A line typed as a user types it: keys into the cell editors of the shown
// form, through the form's key preview and the grid's own Enter. The
// explanation goes on to the account, the account to the debit, a typed
// debit to the next line's explanation.
TEST_P(VoucherForm, TypingALineThroughTheCellEditors)
{
    TFinVoucherMForm& form = Open();
    form.show();
    form.activateWindow();
    QApplication::setActiveWindow(&form);
    QApplication::processEvents();
    SetHeader({{"DocNum", Variant(QStringLiteral("0007"))}});
    ClientDataSet& items = form.VoucherDM().cdsItem;
    const auto editor = [&]() -> QWidget* {
        for (auto* e : form.grdItem->findChildren<platform::ui::CustomEdit*>()) {
            if (e->isVisible() && e->geometry().intersects(form.grdItem->visualRect(form.grdItem->currentIndex())))
                return e->InnerWidget();
        }
        return nullptr;
    };
    const auto type = [&](const char* text) {
        QWidget* e = editor();
        ASSERT_NE(e, nullptr) << "no open editor in " << Focused().toStdString();
        QTest::keyClicks(e, QLatin1String(text));
        QTest::keyClick(e, Qt::Key_Return);
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    };
    form.grdItem->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(form.GridActive);
    ASSERT_EQ(Focused(), QStringLiteral("ItExplanation"));

    type("rent");
    EXPECT_EQ(Text(items, "ItExplanation"), QStringLiteral("rent"));
    EXPECT_EQ(Focused(), QStringLiteral("ItAcctCode"));
    type("6602");
    EXPECT_EQ(Text(items, "ItAcctID"), QStringLiteral("7"));
    EXPECT_EQ(Focused(), QStringLiteral("ItDebit"));
    type("250");
    EXPECT_EQ(form.grdItem->currentIndex().row(), 1) << "on to the next line";
    EXPECT_EQ(Focused(), QStringLiteral("ItExplanation"));
    items.SetRecNo(1);
    EXPECT_EQ(Text(items, "ItExplanation"), QStringLiteral("rent"));
    EXPECT_EQ(Text(items, "ItDebit"), QStringLiteral("250"));
}

// ------------------------------------------------------------------ auxiliary panel editors

// Typing into the panel's editors: a code is looked up and written with its
// id and name (a supplier also rebuilds the line description, a department
// does not); a code or amount the checks refuse is reported, keeps its text
// and writes nothing.
TEST_P(VoucherForm, TypingIntoTheAuxiliaryPanel)
{
    env->server.Set(QStringLiteral("demo")).Execute(QStringLiteral(
        "INSERT INTO T0103010 (SupplierID, SuppCode, SuppName, LastPurDate) VALUES (7, 'S07', '华东电子', '2026-02-01')"));
    TFinVoucherMForm& form = Open({{{"ItExplanation", Variant(QStringLiteral("付货款"))},
                                    {"ItAcctID", Variant(6)},
                                    {"ItAcctCode", Variant(QStringLiteral("2202"))},
                                    {"ItAcctName", Variant(QStringLiteral("应付账款"))},
                                    {"ItDesc", Variant(QStringLiteral("应付账款"))},
                                    {"AcctDC", Variant(QStringLiteral("C"))},
                                    {"ItCur", Variant(QStringLiteral("RMB"))},
                                    {"ExchRate", Variant(1.0)},
                                    {"DeciDigit", Variant(2)},
                                    {"ItCredit", Variant(100.0)},
                                    {"ACItemFormat", Variant(QStringLiteral("[S:Y;D:N]"))}}});
    form.show();
    QApplication::processEvents();
    form.ArrangeAuxPanel();
    ClientDataSet& items = form.VoucherDM().cdsItem;
    uitest::ErrorRecorder errors;
    const auto type = [&](platform::ui::CustomEdit* editor, const char* text) {
        QWidget* inner = editor->InnerWidget();
        inner->setFocus();
        if (auto* line = qobject_cast<QLineEdit*>(inner))
            line->selectAll();
        QTest::keyClicks(inner, QString::fromUtf8(text));
        QTest::keyClick(inner, Qt::Key_Return);
        QApplication::processEvents();
    };
    struct Case {
        const char* name;
        platform::ui::CustomEdit* editor;
        const char* typed;
        const char* refusal;   // empty: accepted
        std::vector<std::pair<const char*, const char*>> fields;
    };
    const Case cases[] = {
        {"no such supplier", form.edSuppCode, "Z'9", "输入供应商代码错误。", {{"SupplierID", "<null>"}, {"SuppCode", "<null>"}}},
        {"supplier by the start of its code", form.edSuppCode, "S0", "",
         {{"SupplierID", "7"}, {"SuppCode", "S07"}, {"SuppName", "华东电子"}}},
        {"department", form.edDeptCode, "D0", "", {{"DeptID", "5"}, {"DeptCode", "D01"}, {"DeptName", "行政部"}}},
        {"quantity against the credit side", form.edQty, "-2", "数量方向必须与金额方向一致。", {{"Qty", "<null>"}}},
        {"negative price", form.edPrice, "-1", "单价不可为负数。", {{"Price", "<null>"}}},
        {"negative rate", form.edDocRate, "-1", "汇率不可为负数。", {{"ExchRate", "1"}}},
        {"quantity", form.edQty, "4", "", {{"Qty", "4"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        errors.messages.clear();
        type(c.editor, c.typed);
        if (*c.refusal) {
            EXPECT_EQ(errors.messages, QStringList{QString::fromUtf8(c.refusal)});
            EXPECT_EQ(c.editor->EditText(), QString::fromUtf8(c.typed)) << "the typed text stays";
        } else {
            EXPECT_TRUE(errors.messages.isEmpty()) << errors.messages.join(u'|').toStdString();
        }
        for (const auto& [field, value] : c.fields)
            EXPECT_EQ(FieldText(items, field), QString::fromUtf8(value)) << field;
        c.editor->Reset();
    }
    EXPECT_EQ(form.edSuppCode->EditText(), QStringLiteral("S07"));
    const QString desc = FieldText(items, "ItDesc");
    EXPECT_TRUE(desc.contains(QStringLiteral("华东电子"))) << desc.toStdString();
    EXPECT_FALSE(desc.contains(QStringLiteral("行政部"))) << "a typed department leaves the description";

    // A typed code the line's own post writes: the line is posted whole,
    // then its description follows.
    form.edSuppCode->Reset();
    items.Edit();
    for (const char* f : {"SupplierID", "SuppCode", "SuppName"})
        items.FieldByName(QLatin1String(f)).Clear();
    items.FieldByName(QStringLiteral("ItDesc")).SetAsString(QStringLiteral("应付账款"));
    items.Post();
    QApplication::processEvents();
    QWidget* inner = form.edSuppCode->InnerWidget();
    inner->setFocus();
    QTest::keyClicks(inner, QStringLiteral("S0"));
    ASSERT_TRUE(form.edSuppCode->IsModified());
    items.Post();
    EXPECT_EQ(items.State(), platform::dsBrowse);
    EXPECT_EQ(FieldText(items, "SuppCode"), QStringLiteral("S07"));
    QApplication::processEvents();
    EXPECT_EQ(items.State(), platform::dsBrowse);
    EXPECT_TRUE(FieldText(items, "ItDesc").contains(QStringLiteral("华东电子"))) << FieldText(items, "ItDesc").toStdString();
}

// ------------------------------------------------------------------ display options

class DisplayOptions : public VoucherForm {
protected:
    QString StoredOption()
    {
        platform::Settings key(platform::SettingsScope::User, QXFrame::UISettingsRegPath);
        return key.ReadString(QStringLiteral("CAcctEnterOption"));
    }
    static QStringList Checked(const TFinSetAcctShowTypeForm& d)
    {
        QStringList names;
        for (const QCheckBox* box : d.findChildren<QCheckBox*>()) {
            if (box->isChecked() && box->isVisibleTo(&d))
                names << box->text();
        }
        for (const QRadioButton* rb : d.findChildren<QRadioButton*>()) {
            if (rb->isChecked())
                names << rb->text();
        }
        return names;
    }
};

TEST_P(DisplayOptions, DefaultsShown)
{
    QXFrame::CAcctEnterOption = QStringLiteral("100000000000000000000110000100");
    std::unique_ptr<TFinSetAcctShowTypeForm> d(TQXCustomForm::Create<TFinSetAcctShowTypeForm>());
    QStringList names = Checked(*d);
    names.sort();
    QStringList expected = {QStringLiteral("摘要"), QStringLiteral("辅助核算项科目弹出编辑窗口"),
                            QStringLiteral("保存凭证后自动添加新凭证"), QStringLiteral("审核凭证后自动显示下张凭证"),
                            QStringLiteral("分录描述")};
    expected.sort();
    EXPECT_EQ(names, expected);
    EXPECT_EQ(d->edMinWidth->text(), QStringLiteral("1024"));
    EXPECT_EQ(d->edMaxWidth->text(), QStringLiteral("1300"));
}

// The widths: limits 870 and 1920, empty or "0" fields to 1024 and 1920; a
// refusal stores nothing and keeps the dialog open.
TEST_P(DisplayOptions, Widths)
{
    struct Case {
        const char* min;
        const char* max;
        const char16_t* warning;   // empty: accepted
        int storedMin, storedMax;
    } cases[] = {
        {"869", "1300", u"编辑框最小宽度必须大于等于 870", 1024, 1300},
        {"870", "1300", u"", 870, 1300},
        {"0", "1300", u"", 1024, 1300},
        {"", "", u"", 1024, 1920},
        {"1000", "1921", u"编辑框最大宽度必须小于等于 1920", 1024, 1300},
        {"1000", "1920", u"", 1000, 1920},
        {"1000", "0", u"", 1000, 1920},
    };
    for (const Case& c : cases) {
        QXFrame::CFormMinWidth = 1024;
        QXFrame::CFormMaxWidth = 1300;
        Warnings w;
        std::unique_ptr<TFinSetAcctShowTypeForm> d(TQXCustomForm::Create<TFinSetAcctShowTypeForm>());
        d->edMinWidth->setText(QLatin1String(c.min));
        d->edMaxWidth->setText(QLatin1String(c.max));
        d->Confirm();
        const QString warning = QString::fromUtf16(c.warning);
        EXPECT_EQ(w.texts, warning.isEmpty() ? QStringList() : QStringList{QStringLiteral("warning:") + warning}) << c.min;
        EXPECT_EQ(d->result(), warning.isEmpty() ? int(QDialog::Accepted) : 0) << c.min;
        EXPECT_EQ(std::pair(QXFrame::CFormMinWidth, QXFrame::CFormMaxWidth), std::pair(c.storedMin, c.storedMax)) << c.min;
    }
}

// "原币" takes "本币" and "汇率"; without "汇率" it goes, "本币" stays.
TEST_P(DisplayOptions, LinkedBoxes)
{
    std::unique_ptr<TFinSetAcctShowTypeForm> d(TQXCustomForm::Create<TFinSetAcctShowTypeForm>());
    d->ckItemCopy[7]->setChecked(true);
    EXPECT_TRUE(d->ckItemCopy[8]->isChecked());
    EXPECT_TRUE(d->ckItemCopy[9]->isChecked());
    d->ckItemCopy[9]->setChecked(false);
    EXPECT_FALSE(d->ckItemCopy[7]->isChecked());
    EXPECT_TRUE(d->ckItemCopy[8]->isChecked());
}

// OK without changes writes the same 30 characters back, the hidden
// positions 24 and 25 included, in memory and to the settings key; the
// account display goes as an integer; Cancel stores nothing.
TEST_P(DisplayOptions, WritesBackUnchanged)
{
    const QString option = QStringLiteral("101000000100000000001001110100");
    for (const QString& before : {option, QStringLiteral("100000000000000000000110000100")}) {
        QXFrame::CAcctEnterOption = before;
        QXFrame::CAcctShowType = 3;
        std::unique_ptr<TFinSetAcctShowTypeForm> d(TQXCustomForm::Create<TFinSetAcctShowTypeForm>());
        d->Confirm();
        EXPECT_EQ(QXFrame::CAcctEnterOption, before);
        EXPECT_EQ(StoredOption(), before);
        EXPECT_EQ(QXFrame::CAcctShowType, 3);
    }
    {
        std::unique_ptr<TFinSetAcctShowTypeForm> d(TQXCustomForm::Create<TFinSetAcctShowTypeForm>());
        d->ckItemCopy[1]->setChecked(true);
        d->rb1->setChecked(true);
        d->reject();
        EXPECT_EQ(QXFrame::CAcctEnterOption, QStringLiteral("100000000000000000000110000100"));
        EXPECT_EQ(QXFrame::CAcctShowType, 3);
    }
    // Positions 11-20 and 29-30 are always "0".
    QXFrame::CAcctEnterOption = QString(30, u'1');
    std::unique_ptr<TFinSetAcctShowTypeForm> d(TQXCustomForm::Create<TFinSetAcctShowTypeForm>());
    EXPECT_EQ(d->OptionText(), QStringLiteral("111111111100000000001111111100"));
}

// Through the form: after OK the new widths and centring take effect at once.
TEST_P(DisplayOptions, FormFollowsTheDialog)
{
    TFinVoucherMForm& form = Open();
    form.ArrangeFrame();
    EXPECT_EQ(form.plClient->width(), 1024);
    form.RunOptionsDialog = [](TFinSetAcctShowTypeForm& d) {
        d.edMinWidth->setText(QStringLiteral("900"));
        d.ck[6]->setChecked(true);
        d.Confirm();
        return d.result();
    };
    form.ShowEntryOptions();
    EXPECT_EQ(QXFrame::CFormMinWidth, 900);
    EXPECT_EQ(form.plClient->width(), 900);
    EXPECT_TRUE(form.plLeft->isVisibleTo(&form));
    EXPECT_EQ(form.VoucherDM().AcctEnterOption, QXFrame::CAcctEnterOption);
}

INSTANTIATE_TEST_SUITE_P(Backends, VoucherForm, ::testing::Values(platform::sql::Backend::SQLite),
                         [](const auto&) { return std::string("SQLite"); });
INSTANTIATE_TEST_SUITE_P(Backends, DisplayOptions, ::testing::Values(platform::sql::Backend::SQLite),
                         [](const auto&) { return std::string("SQLite"); });

} // namespace
} // namespace vouchertest
