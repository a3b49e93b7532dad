// The write-off form on the in-process server of a temporary account set
// (the item ledger of ItemLedgerSeed.h; 2202 marked for current-account
// checking by supplier), both backends, offscreen: the two sums and
// "核销" at 100.00 against 100.00 and 99.99, the system-line question once
// per load, an opening remainder cleared with a line under one write-off
// id, a line cleared in part elsewhere, a line cleared meanwhile by another
// session (the write-off fails whole and the list is read again), the undo
// from a date, the drill-down to the voucher, and the plug-in's module
// code. Supplier 9 (S09) has no seeded rows; its vouchers are the test's.

#include "framework/tests/FrameworkSetTest.h"
#include "modules/contrareconcile/ComeGoIfFrame.h"
#include "modules/contrareconcile/FinGLComeGoCheckCancelMForm.h"
#include "modules/contrareconcile/FinGLComeGoCheckMForm.h"

#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/ui/CheckBox.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "framework/tests/LoginAgain.h"
#include "ledger/tests/ItemLedgerSeed.h"
#include "ledger/tests/LedgerBookFixture.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/Editors.h"
#include "platform/ui/GridView.h"
#include "testing/ClusterSkip.h"
#include "testing/MessageDialogScript.h"
#include "testing/PluginFixture.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

using platform::Variant;

constexpr int kPayables = 2202;
constexpr int kSupplier = 9;

// One call to the shell's openModule as the stub in SetUp recorded it. The integer argument is not
// kept.
struct Opened {
    QString code, kind, name;
    Variant value;
};

// Each test first changes the database through Voucher or plain SQL, then calls Load, which reads
// the list into the form. Tick and the button handlers drive the form as a user would, while
// Cleared, Tag, HistoryRows and WriteOffIds read the stored rows directly. Rows added after Load
// do not appear until the list is read again.
class WriteOffForm : public frameworktest::FrameworkSetTest {
protected:
    void SetUp() override
    {
        if (!StartPlugin())
            return;
        // The order matters: the ledger is seeded before its items, and account 2202 must exist
        // before the UPDATE below can mark it for checking by supplier.
        ledger = std::make_unique<ledgertest::LedgerBook>(Db());
        ledger->SeedLedger();
        ledgertest::SeedItems(*ledger);
        Db().Execute(QStringLiteral("UPDATE T0102010 SET ComeAndGoCheck = 1, ACItemFormat = 'S:Y;' WHERE AcctID = %1")
                         .arg(kPayables));
        // Supplier 9: a system-made debit of 100.00, credits of 100.00 and 99.99.
        Voucher(9001, "100.00", "", "Y");
        Voucher(9002, "", "100.00");
        Voucher(9003, "", "99.99");
        // The right is granted before the new login, so the session under test starts with it.
        env->GrantRight(2041);
        ASSERT_EQ(frameworktest::LoginAgain(*env, in), 0);
        // Closed and opened again so that its contents are read after the seeding above.
        QXDllExport::SysInitInfoData->Close();
        QXDllExport::SysInitInfoData->Open();
        // Replaces the shell's way of opening a module: the call is recorded and a fixed positive
        // handle comes back, so the drill-down test opens no second form.
        env->frame.openModule = [this](const QString& code, int, const QString& kind, const QString& name,
                                       const Variant& value) {
            opened.append({code, kind, name, value});
            return 42;
        };
    }
    void TearDown() override
    {
        // Taken down in the reverse of the order of creation, so the form never outlives the login
        // and the server it works with.
        form.reset();
        in.reset();
        env.reset();
    }

    // Goes to the account set's database past the form, so a check on it proves what was stored
    // and not merely what is displayed.
    tallytest::AccountSetDb& Db() { return env->server.Set(QStringLiteral("demo")); }

    // A voucher of period 2 with one line of 2202 for supplier 9 (against cash).
    void Voucher(int doc, const char* debit, const char* credit, const char* autoTag = "N")
    {
        glref::TestVoucher v;
        v.doc = doc;
        v.period = ledgertest::kStart;
        // The last digit of the number is added to the period's first day, so 9001 falls one day
        // after it and 9004 four days after.
        v.date = ledger->PeriodFrom(ledgertest::kStart).addDays(doc % 10);
        v.autoTag = autoTag;
        // The amount pair is given twice because foreign and local amounts are the same in RMB.
        glref::TestLine line{kPayables, "RMB", debit, credit, debit, credit, ""};
        line.supplier = kSupplier;
        // The cash line swaps debit and credit, so the voucher balances. It also means each
        // voucher has two lines, which is why the queries below filter on the account.
        v.lines = {line, {1001, "RMB", credit, debit, credit, debit, ""}};
        glref::AddVoucher(Db(), v);
        // Fills in columns that are not set through TestVoucher here. The serial number uses the
        // last two digits, so 9001 becomes 记-1.
        Db().Execute(QStringLiteral("UPDATE T0210100 SET ObjType = 2101, TaxDate = DocDate, DocSNum = '记-%1' "
                                    "WHERE DocEntry = %2")
                         .arg(doc % 100)
                         .arg(doc));
    }

    // The form by its class, prepared and shown; 2202 and S09 chosen and loaded.
    TFinGLComeGoCheckMForm& Load()
    {
        // Replaces any earlier form, so a load starts with no ticks and with the system-line
        // question not yet answered.
        form.reset(TQXCustomForm::Create<TFinGLComeGoCheckMForm>());
        bool canShow = true;
        form->PrepareModule(canShow);
        EXPECT_TRUE(canShow);
        form->resize(1100, 560);
        form->show();
        QApplication::processEvents();
        contrareconcile::TFinGLComeGoCheckIfDBFrame& frame = *form->Frame;
        // The handlers are called directly, in the order a user would set them off: the account
        // popup opens, a row is picked by double click, the item code is validated, and then the
        // list is loaded.
        frame.edBeginAcctCodePropertiesInitPopup();
        EXPECT_TRUE(frame.cdsAccount->Locate(QStringLiteral("AcctID"), Variant(kPayables)));
        frame.grdDataDblClick();
        Variant code(QStringLiteral("S09"));
        QString error;
        // The validate handler reports through its reference parameters, so both start out as
        // "accepted" and are checked after the call.
        bool refused = false;
        frame.edItemCodePropertiesValidate(code, error, refused);
        EXPECT_FALSE(refused) << error.toStdString();
        form->LoadData(true);
        return *form;
    }
    // Ticks the listed line of voucher doc; the error raised, empty when none.
    QString Tick(int doc)
    {
        // A double click toggles the line, so calling this twice for the same voucher ticks and
        // then unticks it. Only platform::Error becomes a returned text; any other exception still
        // fails the test.
        platform::ClientDataSet& lines = *form->cdsData;
        if (!lines.Locate(QStringLiteral("DocEntry"), Variant(doc)))
            return QStringLiteral("not listed");
        try {
            form->grdDataCellDblClick();
        } catch (const platform::Error& e) {
            return e.Message();
        }
        return QString();
    }
    QList<int> Listed()
    {
        // The walk leaves the cursor at the end of the list. Tick locates its own row, so the two
        // can be mixed freely.
        QList<int> docs;
        platform::ClientDataSet& lines = *form->cdsData;
        for (lines.First(); !lines.Eof(); lines.Next())
            docs << lines.FieldByName(QStringLiteral("DocEntry")).AsInteger();
        return docs;
    }
    QString Cleared(int doc)
    {
        // A line that was never cleared holds null and gives an empty string, which the tests tell
        // apart from a number. A cleared amount comes back without trailing zeros, as "100" and
        // not "100.00".
        const QString sql = QStringLiteral("SELECT ItBalance FROM T0210120 WHERE DocEntry = %1 AND ItAcctID = %2")
                                .arg(doc)
                                .arg(kPayables);
        const Variant v = Db().Value(sql);
        return v.IsEmpty() ? QString() : platform::Decimal::FromVariant(v).ToString();
    }
    int Tag(int doc)
    {
        // A tag that was never written is null and counts as 0 here.
        return Db().Value(QStringLiteral("SELECT COALESCE(ComeAndGoTag, 0) FROM T0210120 WHERE DocEntry = %1 AND ItAcctID = %2")
                              .arg(doc)
                              .arg(kPayables))
            .ToInt();
    }
    // Counts the whole table, so the tests that expect exactly two rows rely on the seed writing
    // none.
    int HistoryRows() { return Db().Value(QStringLiteral("SELECT COUNT(*) FROM T0210191")).ToInt(); }
    int WriteOffIds()
    {
        // Two history rows with a result of 1 mean that both carry the same write-off id.
        return Db().Value(QStringLiteral("SELECT COUNT(DISTINCT ComeAndGoCheckID) FROM T0210191")).ToInt();
    }
    // Reads the debit label alone: blue when the sums are equal, red when they differ.
    QColor SumColour() const { return form->lbDebitSum->palette().color(QPalette::WindowText); }
    void Render(const QString& name)
    {
        // Pending events are handled first so that the picture shows the current state. The
        // backend is part of the file name, so the runs do not overwrite each other's picture.
        QApplication::processEvents();
        const QString path = QDir::current().filePath(name + u'-' + QString::fromStdString(tallytest::BackendText(GetParam())) +
                                                      QStringLiteral(".png"));
        EXPECT_TRUE(form->grab().save(path)) << path.toStdString();
    }

    std::unique_ptr<ledgertest::LedgerBook> ledger;
    std::unique_ptr<TFinGLComeGoCheckMForm> form;
    // Records the messages shown. Each entry in seen starts with its kind, such as "question ",
    // "warning " or "information ", followed by the text.
    tallytest::RecordedMessages messages;
    QList<Opened> opened;
};

// Debit 9001 is set first against 9003, 100.00 to 99.99, which stays blocked and red. It is then
// set against 9002, 100.00 to 100.00, which goes through.
TEST_P(WriteOffForm, HundredAgainstHundredClearsAndNinetyNineNinetyNineDoesNot)
{
    Load();
    EXPECT_EQ(Listed(), (QList<int>{9001, 9002, 9003}));
    EXPECT_TRUE(form->plInit->isHidden()) << "no opening";
    EXPECT_FALSE(form->btnHRun->isEnabled());
    // The system-made line asks once in this load.
    EXPECT_EQ(Tick(9001), QString());
    EXPECT_EQ(Tick(9003), QString());
    EXPECT_FALSE(form->btnHRun->isEnabled());
    EXPECT_EQ(SumColour(), QColor(Qt::red));
    EXPECT_EQ(form->lbDebitSum->text(), QStringLiteral("100.00"));
    EXPECT_EQ(form->lbCreditSum->text(), QStringLiteral("99.99"));
    // The second click on 9003 takes its 99.99 off again, so that 9002 alone makes up the credit
    // side.
    EXPECT_EQ(Tick(9003), QString());
    EXPECT_EQ(Tick(9002), QString());
    EXPECT_TRUE(form->btnHRun->isEnabled());
    EXPECT_EQ(SumColour(), QColor(Qt::blue));
    Render(QStringLiteral("writeoff-ticked"));
    EXPECT_EQ(Tick(9001), QString());   // unticked: no question
    EXPECT_EQ(Tick(9001), QString());   // ticked again: agreed in this load
    // 9001 was clicked three times: ticked, unticked and ticked again. One question in total shows
    // that the first answer held.
    EXPECT_EQ(messages.seen.count(QStringLiteral("question ") + contrareconcile::writeoff::kSystemLineQuestion), 1);

    form->btnHRunClick();
    EXPECT_EQ(Cleared(9001), QStringLiteral("100"));
    EXPECT_EQ(Cleared(9002), QStringLiteral("100"));
    // The unticked 9003 is left as it was, with no cleared amount and a tag of 0.
    EXPECT_EQ(Cleared(9003), QString());
    EXPECT_EQ(Tag(9001), 1);
    EXPECT_EQ(Tag(9003), 0);
    EXPECT_EQ(HistoryRows(), 2);
    EXPECT_EQ(WriteOffIds(), 1);
    // Debits and credits in the history cancel out: 100 - 100 = 0.
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT SUM(ItDebitFC) - SUM(ItCreditFC) FROM T0210191")).ToDouble(), 0.0);
    // The list is read again: the cleared lines have gone, the sums start afresh.
    EXPECT_EQ(Listed(), (QList<int>{9003}));
    EXPECT_EQ(form->Ticks().Count(), 0);
    EXPECT_FALSE(form->btnHRun->isEnabled());
    // Shown with the cleared lines, a cleared one refuses its tick.
    form->ckAll->SetEditValue(Variant(true));
    form->LoadData(true);
    EXPECT_EQ(Listed(), (QList<int>{9001, 9002, 9003}));
    EXPECT_EQ(Tick(9002), QStringLiteral("此笔分录已经清算完成，不可以重复清算！"));
    EXPECT_EQ(form->Ticks().Count(), 0);
}

TEST_P(WriteOffForm, AnOpeningRemainderIsClearedWithALineUnderOneId)
{
    // No cleared value is inserted, so the full 100 is still open. This must happen before Load,
    // which reads the opening.
    Db().Execute(QStringLiteral("INSERT INTO T0211018 (PeriodID, AcctID, DataType, CurrCode, SupplierID, InitDC, InitBalance, "
                                "InitBalanceFC) VALUES (%1, %2, 0, 'RMB', %3, 'C', 100, 100)")
                     .arg(ledgertest::kStart)
                     .arg(kPayables)
                     .arg(kSupplier));
    Load();
    EXPECT_FALSE(form->plInit->isHidden());
    EXPECT_EQ(form->lbInitNotValue->text(), QStringLiteral("贷 100.00"));
    EXPECT_EQ(form->lbCreditSum->text(), QStringLiteral("100.00")) << "the remainder on the account's side";
    EXPECT_EQ(Tick(9001), QString());
    ASSERT_TRUE(form->btnHRun->isEnabled());
    Render(QStringLiteral("writeoff-opening"));
    form->btnHRunClick();
    EXPECT_EQ(HistoryRows(), 2);
    EXPECT_EQ(WriteOffIds(), 1);
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT COUNT(*) FROM T0210191 WHERE DocEntry = -1")).ToInt(), 1);
    // The cleared value has grown to the full 100, so nothing remains and the panel is hidden
    // after the reload.
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT CheckValueFC FROM T0211018 WHERE SupplierID = %1").arg(kSupplier)).ToDouble(),
              100.0);
    EXPECT_TRUE(form->plInit->isHidden()) << "the opening is cleared";
}

TEST_P(WriteOffForm, ALinePartlyClearedElsewhereAddsItsOpenPart)
{
    Voucher(9004, "", "70.00");
    // Simulates an earlier clearing of 30 on the debit of 100.00. That leaves 70 open, matched by
    // the credit of voucher 9004. It runs before Load so that the form sees the changed line.
    Db().Execute(QStringLiteral("UPDATE T0210120 SET ItBalance = 30, ItBalanceFC = 30 WHERE DocEntry = 9001 AND ItAcctID = %1")
                     .arg(kPayables));
    Load();
    EXPECT_EQ(Tick(9001), QString());
    EXPECT_EQ(form->lbDebitSum->text(), QStringLiteral("70.00"));
    // The 30 cleared earlier reduces the debit side and is not booked on the credit side.
    EXPECT_EQ(form->lbCreditSum->text(), QStringLiteral("0.00"));
    EXPECT_EQ(Tick(9004), QString());
    ASSERT_TRUE(form->btnHRun->isEnabled());
    form->btnHRunClick();
    // The line holds the running total, 30 + 70 = 100, while its history row below holds the 70 of
    // this write-off alone.
    EXPECT_EQ(Cleared(9001), QStringLiteral("100"));
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT ItDebitFC FROM T0210191 WHERE DocEntry = 9001")).ToDouble(), 70.0);
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT ItBalanceFC FROM T0210191 WHERE DocEntry = 9001")).ToDouble(), 70.0);
}

// Both ticks are made while 9001 is still open, then the stored row changes behind the form. The
// form's copy is now stale, and the write-off must not store half of the pair.
TEST_P(WriteOffForm, ALineClearedMeanwhileFailsTheWholeWriteOffAndTheListIsReadAgain)
{
    Load();
    ASSERT_EQ(Tick(9001), QString());
    ASSERT_EQ(Tick(9002), QString());
    // Another session clears 9001 first.
    Db().Execute(QStringLiteral("UPDATE T0210120 SET ItBalance = 100, ItBalanceFC = 100, ComeAndGoTag = 1 "
                                "WHERE DocEntry = 9001 AND ItAcctID = %1")
                     .arg(kPayables));
    form->btnHRunClick();
    // Stops the test when no message came, because last() must not be called on an empty list.
    ASSERT_FALSE(messages.seen.isEmpty());
    EXPECT_TRUE(messages.seen.last().startsWith(QStringLiteral("warning "))) << messages.seen.last().toStdString();
    EXPECT_EQ(Cleared(9002), QString()) << "nothing of the failed write-off is stored";
    EXPECT_EQ(HistoryRows(), 0);
    // 9001 is missing because it is now fully cleared in the database. 9002 is still open and
    // listed.
    EXPECT_EQ(Listed(), (QList<int>{9002, 9003}));
    EXPECT_EQ(form->Ticks().Count(), 0);
    // A load that stops at its period leaves no tick behind.
    ASSERT_EQ(Tick(9002), QString());
    // Period 40 does not exist, so the next load ends in an error instead of a new list.
    form->Frame->Periods().SetBegin(2026, 40);
    try {
        form->LoadData(true);
        // Reached only if LoadData did not throw. It marks the test as failed but lets the rest
        // run.
        ADD_FAILURE() << "no error";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("输入截止会计期间无效。"));
    }
    EXPECT_EQ(form->Ticks().Count(), 0);
    // The rows of the last good load are still in the dataset. Their tags must be 0 as well: with
    // a tag left over, the next double click would untick a line that the sums no longer count.
    form->cdsData->Locate(QStringLiteral("DocEntry"), Variant(9002));
    EXPECT_EQ(form->cdsData->FieldByName(QStringLiteral("ComeAndGoTag")).AsInteger(), 0);
    EXPECT_EQ(form->lbCreditSum->text(), QStringLiteral("0.00"));
    form->Frame->Periods().SetBegin(2026, ledgertest::kStart);
    form->LoadData(true);
    // The next write-off starts from what is stored.
    ASSERT_EQ(Tick(9002), QString());
    EXPECT_EQ(form->lbCreditSum->text(), QStringLiteral("100.00"));
}

TEST_P(WriteOffForm, TheUndoFromADateRestoresTheLines)
{
    Load();
    ASSERT_EQ(Tick(9001), QString());
    ASSERT_EQ(Tick(9002), QString());
    form->btnHRunClick();
    ASSERT_EQ(HistoryRows(), 2);
    // Taken from the session and not from the machine's clock, because the dialog's preset is
    // compared with it.
    const QDate today = QXDllExport::GetSysDate().Date();
    QDate chosen = today.addDays(1);
    // Stands in for showing the dialog: it sets the date, presses OK and returns the result. The
    // lambda holds chosen by reference, so assigning a new date later changes what the next undo
    // uses.
    form->RunDialog = [&](QDialog& d) {
        auto& dialog = static_cast<TFinGLComeGoCheckCancelMForm&>(d);
        EXPECT_EQ(dialog.Date(), today) << "preset to the session date";
        dialog.SetDate(chosen);
        dialog.btnOkClick();
        return dialog.result();
    };
    // A date after every write-off changes nothing.
    form->btnCanleClick();
    // Tomorrow lies after the write-off made today, so the undo runs and reports success but finds
    // nothing to take back.
    EXPECT_EQ(HistoryRows(), 2);
    EXPECT_TRUE(messages.seen.contains(QStringLiteral("information 取消核销执行完成！")));
    EXPECT_TRUE(messages.seen.contains(QStringLiteral("question ") + TFinGLComeGoCheckCancelMForm::Question(chosen)));
    chosen = today;
    // From today on, both rows are undone. The cleared amount returns to null and not to zero, the
    // tag to 0, and the three lines are listed again.
    form->btnCanleClick();
    EXPECT_EQ(HistoryRows(), 0);
    EXPECT_EQ(Cleared(9001), QString());
    EXPECT_EQ(Tag(9001), 0);
    EXPECT_EQ(Listed(), (QList<int>{9001, 9002, 9003}));
    // The command is built from the date alone, written as a quoted year-month-day literal.
    EXPECT_EQ(TFinGLComeGoCheckCancelMForm::UndoCommand(QDate(2026, 3, 1)),
              QStringLiteral("-- rights: 2041\nEXEC P0210191 '2026-03-01', NULL, NULL"));
}

TEST_P(WriteOffForm, AnUndoTheServerRefusesNamesItsReason)
{
    Load();
    ASSERT_EQ(Tick(9001), QString());
    ASSERT_EQ(Tick(9002), QString());
    form->btnHRunClick();
    ASSERT_EQ(HistoryRows(), 2);
    // Draft-only right (stored value 3): the routine refuses the undo.
    Db().Execute(QStringLiteral("UPDATE T0010021 SET RightValue = 3 WHERE UserGroup = %1 AND ObjType = 2041")
                     .arg(tallytest::PluginFixture::UserGroup));
    // Presses OK on the preset date, which would cover today's write-off if the undo were allowed.
    form->RunDialog = [](QDialog& d) {
        static_cast<TFinGLComeGoCheckCancelMForm&>(d).btnOkClick();
        return d.result();
    };
    QString error;
    try {
        form->btnCanleClick();
    } catch (const platform::Error& e) {
        error = e.Message();
    }
    EXPECT_TRUE(error.startsWith(QStringLiteral("取消核销失败："))) << error.toStdString();
    // A text longer than the prefix shows that a reason was added behind it.
    EXPECT_GT(error.size(), QStringLiteral("取消核销失败：").size()) << "the server's reason follows";
    // The refused undo leaves the history and the cleared amounts as they were.
    EXPECT_EQ(HistoryRows(), 2);
    EXPECT_EQ(Cleared(9001), QStringLiteral("100"));
}

TEST_P(WriteOffForm, AUserWithoutTheRightSeesAnEmptyList)
{
    // The right is removed after the login but before the load. The list then comes back empty
    // without an error, so Tick finds no row to click.
    Db().Execute(QStringLiteral("DELETE FROM T0010021 WHERE UserGroup = %1 AND ObjType = 2041")
                     .arg(tallytest::PluginFixture::UserGroup));
    Load();
    EXPECT_TRUE(Listed().isEmpty());
    EXPECT_EQ(Tick(9001), QStringLiteral("not listed"));
}

TEST_P(WriteOffForm, DrillsDownToTheVoucherAndKeepsTheTicks)
{
    Load();
    ASSERT_EQ(Tick(9002), QString());
    EXPECT_TRUE(form->Button("btnShow")->isEnabled());
    EXPECT_FALSE(form->Button("btnRefDoc")->isEnabled()) << "no source document";
    form->btnShowClick();
    // The elements are indexed next, so the test stops here unless exactly one call was recorded.
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].code, QStringLiteral("FAVC"));
    EXPECT_EQ(opened[0].kind, QStringLiteral("O"));
    EXPECT_EQ(opened[0].name, QStringLiteral("DocEntry"));
    EXPECT_EQ(opened[0].value.ToInt(), 9002);
    // Repeats what happens when the user returns to the form from the voucher. A reload at this
    // point would drop the tick on 9002.
    bool canShow = true;
    form->ShowModule(canShow);
    EXPECT_EQ(form->Ticks().Count(), 1) << "coming back keeps the ticks";
}

// Runs each test once per backend and uses the backend's text as the instance name, which
// GoogleTest restricts to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Backends, WriteOffForm, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<tallytest::Backend>& backend) {
                             return tallytest::BackendText(backend.param);
                         });

// The plug-in as the shell loads it: the write-off opens by its module code.
class WriteOffPlugin : public ::testing::TestWithParam<tallytest::Backend> {};

TEST_P(WriteOffPlugin, OpensByItsModuleCode)
{
    // Leaves before the fixture is built when this backend's cluster is not available.
    if (tallytest::SkippedWithoutCluster(GetParam()))
        return;
    // Registers one module by code, library and class name, so Open has to find the form through
    // these texts and not through a direct reference to its type.
    tallytest::PluginFixture env(tallytest::ConnectionKind::Local, GetParam(),
                                 {{QStringLiteral("F041"), QStringLiteral("contrareconcile.dll"),
                                   QStringLiteral("TFinGLComeGoCheckMForm")}});
    env.GrantRight(2041);
    const int handle = env.Open(QStringLiteral("F041"));
    ASSERT_GT(handle, 0);
    QWidget* opened = env.Form(handle);
    ASSERT_NE(opened, nullptr);
    // The class is compared by its Qt meta-object name, since the form was created from a name and
    // comes back as a plain QWidget.
    EXPECT_STREQ(opened->metaObject()->className(), "TFinGLComeGoCheckMForm");
    EXPECT_TRUE(env.frame.title.startsWith(QStringLiteral("往来核销"))) << env.frame.title.toStdString();
    EXPECT_NE(opened->findChild<QWidget*>(QStringLiteral("FinGLComeGoCheckIfDBFrame")), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Backends, WriteOffPlugin, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<tallytest::Backend>& backend) {
                             return tallytest::BackendText(backend.param);
                         });

} // namespace
