// The GL journal list on the in-process server: voucher-wise loading, the
// first-line display and voucher numbering, the status filters, the date
// range, the quick and number searches, the user's account limit, the
// button and menu states, and the reload that keeps the row.

#include "modules/voucherdesk/tests/JournalFixture.h"

#include "framework/QXDllExport.h"
#include "platform/core/Errors.h"

#include "controls/widgets/QXCtrls.h"
#include "platform/ui/Editors.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QKeyEvent>
#include <gtest/gtest.h>

using namespace vouchertest;

namespace {

class JournalList : public Journal {};

// A search that matches only the second line of voucher 1 lists all its
// lines; header cells and flags stay on the first line of each voucher, and
// DocID counts vouchers, not lines.
TEST_P(JournalList, ListsWholeVouchersAndShowsTheHeaderOnFirstLines)
{
    TFinVoucherBForm& f = Open();
    EXPECT_EQ(Rows(), "1.1 1.2 1.3 2.1 2.2 4.1 4.2 3.1 3.2");
    ClientDataSet& ds = *f.cdsData;
    QStringList ids;
    for (int r = 0; r < ds.RecordCount(); ++r)
        ids << ds.ValueAt(r, ds.FieldByName(QStringLiteral("DocID")).Index()).ToString();
    EXPECT_EQ(ids.join(u' ').toStdString(), "1 1 1 2 2 3 3 4 4");
    // Row 3 (2.1) is the first line of the system-made, posted voucher 2.
    EXPECT_EQ(Cell(3, "AutoTag"), "√");
    EXPECT_EQ(Cell(3, "DueTag"), "√");
    EXPECT_EQ(Cell(4, "DueTag"), "");
    EXPECT_EQ(Cell(4, "AutoTag"), "");
    EXPECT_EQ(Cell(0, "HandWrtten"), "√");
    EXPECT_EQ(Cell(1, "HandWrtten"), "");
    EXPECT_EQ(Cell(0, "DocSNum"), "记-0001");
    for (const char* header : {"DocSNum", "DocDate", "PeriodCode", "AccesCount"})
        EXPECT_EQ(Cell(1, header), "") << header;
    // The row's own currency format; the cleared cells are never a change.
    EXPECT_EQ(Cell(7, "ItTotalFC"), "76.923");
    EXPECT_EQ(Cell(5, "ItTotalFC"), "300.00");
    EXPECT_EQ(ds.ChangeCount(), 0);

    f.edValue->setText(QStringLiteral("O'Brien"));
    f.edValuePropertiesValidate();
    EXPECT_EQ(Rows(), "1.1 1.2 1.3");
}

// The quick search: quotes, a literal "%", a date, the fields compared
// whole; the number box by value, a lettered number never failing.
TEST_P(JournalList, SearchesTakeTextsLiterallyAndNumbersByValue)
{
    TFinVoucherBForm& f = Open();
    struct Case {
        const char* text;
        const char* vouchers;
    };
    const Case searches[] = {
        {"O'Brien", "1"},
        {"50%", "1"},       // "500" of voucher 3 is no match
        {"%", "1"},
        {"_", ""},
        {"2026-03-07", "3"},
        {"记-A", "3"},       // DocSNum begins with it
        {"R-7", "1"},        // Ref1 equal
        {"R-", ""},          // ... but only whole
        {"100", "1 2 4"},    // the account code begins with it
        {"办公费", "3"},     // explanations contain it
        {"李四", "2 4 3"},   // approver
    };
    for (const Case& c : searches) {
        f.edValue->setText(QString::fromUtf8(c.text));
        f.edValuePropertiesValidate();
        EXPECT_EQ(Vouchers(), c.vouchers) << c.text;
    }
    const Case numbers[] = {{"12", "4"}, {"1", "1"}, {"0002", "2"}, {"99", ""}};
    for (const Case& c : numbers) {
        f.edNum->setText(QString::fromUtf8(c.text));
        f.edNumPropertiesValidate();
        EXPECT_EQ(Vouchers(), c.vouchers) << "number " << c.text;
    }
    // An empty search box after a number search clears the number too.
    f.edValue->clear();
    f.edValuePropertiesValidate();
    EXPECT_EQ(Vouchers(), "1 2 4 3");
}

// The four status groups (posting defaults to "未登帐" in the form; here
// each case sets all four) and the filter box's text.
TEST_P(JournalList, StatusFiltersPickTheirVouchers)
{
    TFinVoucherBForm& f = Open(false);
    // At start only the posting group filters: unposted vouchers.
    EXPECT_EQ(Vouchers(), "1 4 3");
    EXPECT_EQ(f.edCheck->EditText().toStdString(), "未登帐");
    struct Case {
        int approve, check, cashier, post;   // 0 first button, 1 second, 2 "全部"
        const char* vouchers;
        const char* text;
    };
    const Case cases[] = {
        {2, 2, 2, 2, "1 2 4 3", "全部"},
        {2, 2, 2, 0, "1 4 3", "未登帐"},
        {0, 2, 2, 2, "1", "未审核"},          // system-made 2 never waits
        {1, 2, 2, 2, "2 4 3", "已审核"},
        {2, 0, 2, 2, "1 3", "未复核"},
        {2, 1, 2, 2, "2 4", "已复核"},
        // Unsigned vouchers with a cash or bank line; "0" is unsigned.
        {2, 2, 0, 2, "1 4", "未签字"},
        {2, 2, 1, 2, "2", "已签字"},
        {1, 0, 2, 0, "3", "已审核;未复核;未登帐"},
        {2, 1, 0, 1, "", "已复核;已登帐;未签字"},
    };
    for (const Case& c : cases) {
        const int choice[4] = {c.approve, c.check, c.cashier, c.post};
        for (int g = 0; g < 4; ++g)
            f.rbStatus[g][choice[g]]->click();
        f.btnRefreshClick();
        EXPECT_EQ(Vouchers(), c.vouchers) << c.text;
        EXPECT_EQ(f.edCheck->EditText().toStdString(), c.text);
    }
}

// The status box drops its groups down (Alt+Down, its button) and takes
// no typed text.
TEST_P(JournalList, TheStatusBoxDropsDownAndTakesNoTypedText)
{
    TFinVoucherBForm& f = Open(false);
    f.show();
    auto* text = qobject_cast<QLineEdit*>(f.edCheck->InnerWidget());
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->isReadOnly());
    QKeyEvent altDown(QEvent::KeyPress, Qt::Key_Down, Qt::AltModifier);
    QApplication::sendEvent(text, &altDown);
    EXPECT_TRUE(f.edCheck->IsDroppedDown());
    EXPECT_TRUE(f.pnlCheck->isVisible());
    f.rbStatus[3][2]->click();
    f.edCheck->CloseUp(true);
    EXPECT_FALSE(f.edCheck->IsDroppedDown());
    f.btnRefreshClick();
    EXPECT_EQ(Vouchers(), "1 2 4 3");
    EXPECT_EQ(f.edCheck->EditText().toStdString(), "全部");
}

// A bad range raises the frame's message, loads nothing and keeps the
// rows; the range reaches cdsWhere only with a load.
TEST_P(JournalList, ABadDateRangeKeepsTheList)
{
    TFinVoucherBForm& f = Open();
    const std::string before = Rows();
    f.DateFrame->SetDates(QDate(2026, 3, 31), QDate(2026, 3, 1));
    try {
        f.LoadData(true);
        ADD_FAILURE() << "a reversed range loaded";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("输入开始日期不能大于截止日期！"));
    }
    EXPECT_EQ(Rows(), before);
    EXPECT_EQ(f.cdsWhere->FieldByName(QStringLiteral("BeginDate")).AsDateTime().Date(), QDate(2026, 3, 1));

    f.DateFrame->SetDates(QDate(2026, 3, 6), QDate(2026, 3, 7));
    f.LoadData(true);
    EXPECT_EQ(Vouchers(), "2 3");
    EXPECT_EQ(f.cdsWhere->FieldByName(QStringLiteral("EndDate")).AsDateTime().Date(), QDate(2026, 3, 7));
}

// The user's account limit lists every line of each voucher that has a line
// on a matching account.
TEST_P(JournalList, TheAccountLimitListsWholeVouchers)
{
    Db().Execute(QStringLiteral("UPDATE T0010010 SET AccountingLimit = 'AcctCode LIKE ''1002%'''"));
    Relogin();
    Open();
    EXPECT_EQ(Rows(), "4.1 4.2");
}

// Buttons and menu entries over level × approved/checked/posted × option 7.
TEST_P(JournalList, StatesFollowTheLineTheLevelAndOption7)
{
    struct Case {
        int right;    // stored right on 2101: 1 full, 3 draft, 2 read only
        int entry;    // the focused voucher
        bool option7;
        // expected: edit, approve shown/enabled, unapprove shown/enabled,
        // check shown/enabled, uncheck shown/enabled, cashier, batch approve
        // shown/enabled, batch cashier enabled, post enabled
        const char* states;
    };
    // Voucher 1 draft, 2 posted, 3 approved, 4 approved and checked.
    const Case cases[] = {
        {1, 1, false, "E A+ a- C- c- S- BA+ BS+ P+"},
        {1, 3, false, "E A- a+ C+ c- S+ BA+ BS+ P+"},
        {1, 4, false, "- A- a- C- c+ S+ BA+ BS+ P+"},
        {1, 2, false, "- A- a- C- c- S- BA+ BS+ P+"},
        {3, 1, false, "E A- a- C- c- S- BA- BS+ P-"},
        {3, 3, false, "E A- a- C- c- S+ BA- BS+ P-"},
        {2, 3, false, "- A- a- C- c- S- BA- BS- P-"},
        {1, 3, true, "E A- a+ C+ c- S+ BA* BS* P+"},
    };
    for (const Case& c : cases) {
        Db().Execute(QStringLiteral("UPDATE T0010021 SET RightValue = %1 WHERE ObjType = 2101").arg(c.right));
        SetFinanceOptions(c.option7 ? std::initializer_list<int>{7} : std::initializer_list<int>{});
        TFinVoucherBForm& f = Open();
        GoTo(c.entry, 1);
        f.UpdateState();
        f.pmDataPopup();
        auto show = [](const TQXSpeedButton* b) { return QString(b->isEnabled() ? u'+' : u'-'); };
        // A hidden button reads "-" for its enabled state below.
        auto shown = [](const QWidget* b, const QString& on) { return b->isHidden() ? QStringLiteral("-") : on; };
        QStringList got;
        got << (f.btnEdit->isEnabled() ? QStringLiteral("E") : QStringLiteral("-"));
        got << u'A' + shown(f.btnApprove, show(f.btnApprove));
        got << u'a' + shown(f.btnUnApprove, show(f.btnUnApprove));
        got << u'C' + shown(f.btnCheck, show(f.btnCheck));
        got << u'c' + shown(f.btnUnCheck, show(f.btnUnCheck));
        got << u'S' + show(f.btnCashier);
        got << QStringLiteral("BA") +
                   (f.menBApprove->isVisible() ? QString(f.menBApprove->isEnabled() ? u'+' : u'-') : QStringLiteral("*"));
        got << QStringLiteral("BS") +
                   (f.menBCashier->isVisible() ? QString(f.menBCashier->isEnabled() ? u'+' : u'-') : QStringLiteral("*"));
        got << QStringLiteral("P") + QString(f.menDug->isEnabled() ? u'+' : u'-');
        EXPECT_EQ(got.join(u' ').toStdString(), c.states) << "right " << c.right << " voucher " << c.entry;
        // The menu's single-voucher entries follow their buttons.
        EXPECT_EQ(f.menApprove->isVisible(), !f.btnApprove->isHidden());
        EXPECT_EQ(f.menApprove->isEnabled(), f.btnApprove->isEnabled());
        EXPECT_EQ(f.menModifyDoc->isEnabled(), f.btnEdit->isEnabled());
        // Batch check and unposting keep their entries under option 7.
        EXPECT_TRUE(f.menPFH->isVisible());
        form.reset();
    }
}

// An empty list: everything disabled but new, arrange and select all.
TEST_P(JournalList, AnEmptyListDisablesTheCommands)
{
    TFinVoucherBForm& f = Open();
    f.DateFrame->SetDates(QDate(2025, 1, 1), QDate(2025, 1, 31));
    f.LoadData(true);
    ASSERT_TRUE(f.cdsData->IsEmpty());
    for (TQXSpeedButton* b : {f.btnShow, f.btnRefDoc, f.btnEdit, f.btnApprove, f.btnCheck, f.btnCashier})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_FALSE(f.btnApprove->isHidden());
    EXPECT_TRUE(f.btnUnApprove->isHidden());
    QStringList enabled;
    for (QAction* a : f.pmData->actions())
        if (!a->isSeparator() && a->isEnabled())
            enabled << a->objectName();
    EXPECT_EQ(enabled.join(u' ').toStdString(), "menNewDoc menArrange menSelect");
}

// ReloadKeepRow finds the line again by RowID, else the same row number,
// else the last row; the states follow the new values.
TEST_P(JournalList, ReloadKeepRowFallsBackToTheRowNumberAndTheLastRow)
{
    TFinVoucherBForm& f = Open();
    ClientDataSet& ds = *f.cdsData;
    GoTo(1, 2);
    ASSERT_EQ(ds.RecNo(), 2);
    Db().Execute(QStringLiteral("UPDATE T0210100 SET CheckTag = 1 WHERE DocEntry = 1"));
    // Voucher 4 now sorts first and moves the focused line down.
    Db().Execute(QStringLiteral("UPDATE T0210100 SET DocNum = '0000' WHERE DocEntry = 4"));
    f.ReloadKeepRow();
    EXPECT_EQ(Rows(), "4.1 4.2 1.1 1.2 1.3 2.1 2.2 3.1 3.2");
    EXPECT_EQ(ds.FieldByName(QStringLiteral("RowID")).AsString().toStdString(), "1.2");
    EXPECT_EQ(ds.RecNo(), 4);
    EXPECT_FALSE(f.btnUnCheck->isHidden());
    EXPECT_TRUE(f.btnUnCheck->isEnabled());
    // The header is shown again on each voucher's first line only.
    EXPECT_EQ(Cell(2, "DocSNum"), "记-0001");
    EXPECT_EQ(Cell(1, "DocSNum"), "");
    EXPECT_EQ(Cell(3, "DocSNum"), "");

    // The line is gone: the same row number.
    Db().Execute(QStringLiteral("DELETE FROM T0210120 WHERE DocEntry = 1 AND DocIt = 2"));
    f.ReloadKeepRow();
    EXPECT_EQ(ds.RecNo(), 4);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("RowID")).AsString().toStdString(), "1.3");

    // Fewer rows than the row number: the last row.
    ds.Last();
    Db().Execute(QStringLiteral("DELETE FROM T0210120 WHERE DocEntry IN (2, 3)"));
    f.ReloadKeepRow();
    EXPECT_EQ(ds.RecordCount(), 4);
    EXPECT_EQ(ds.RecNo(), 4);
    ds.First();
    QStringList ids;
    for (int r = 0; r < ds.RecordCount(); ++r)
        ids << ds.ValueAt(r, ds.FieldByName(QStringLiteral("DocID")).Index()).ToString();
    EXPECT_EQ(ids.join(u' ').toStdString(), "1 1 2 2");
}

// Level 0 on the journal lists nothing.
TEST_P(JournalList, NoRightOnTheJournalListsNothing)
{
    Db().Execute(QStringLiteral("DELETE FROM T0010021 WHERE ObjType = 2171"));
    Relogin();
    Open();
    EXPECT_TRUE(form->cdsData->Active());
    EXPECT_EQ(form->cdsData->RecordCount(), 0);
}

// The journal registers after the voucher entry form and the voucher
// template form, and its module row opens it through the shell.
TEST_P(JournalList, TheModuleCodeOpensTheJournal)
{
    ASSERT_TRUE(QXDllExport::PluginObject);
    const QStringList names = QXDllExport::PluginObject->FormClassNames();
    EXPECT_EQ(names.indexOf(QStringLiteral("TFINVOUCHERMFORM")) + 2, names.indexOf(QStringLiteral("TFINVOUCHERBFORM")))
        << names.join(u' ').toStdString();
    ClientDataSet table;
    table.SetRemoteServer(QXDllExport::AppServer);
    table.SetProviderName(QStringLiteral("SYS_SMModules"));
    table.SetCommandText(QStringLiteral("WHERE MCode = 'FAVB'"));
    table.Open();
    ASSERT_EQ(table.RecordCount(), 1);
    EXPECT_EQ(table.FieldByName(QStringLiteral("ClassName")).AsString().toStdString(), "TFinVoucherBForm");
    EXPECT_EQ(table.FieldByName(QStringLiteral("ObjType")).AsInteger(), 2171);
    env->modules << tallytest::ModuleRow{QStringLiteral("FAVB"), table.FieldByName(QStringLiteral("DllFile")).AsString(),
                                         QStringLiteral("TFinVoucherBForm")};
    // No GL period in this set: the frame's preset leaves the dates empty,
    // the first load shows the frame's message and the journal opens.
    billtest::Warnings messages;
    const int handle = env->Open(QStringLiteral("FAVB"), 0, QStringLiteral("O"), QString(), Variant());
    ASSERT_GT(handle, 0);
    EXPECT_EQ(messages.texts.join(u' ').toStdString(), "error:输入开始日期无效！");
    QWidget* widget = env->Form(handle);
    ASSERT_TRUE(widget);
    EXPECT_EQ(widget->metaObject()->className(), QByteArray("TFinVoucherBForm"));
    EXPECT_EQ(env->Library(QStringLiteral("FAVB")).Plugin().CloseForm(handle), 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, JournalList, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

} // namespace
