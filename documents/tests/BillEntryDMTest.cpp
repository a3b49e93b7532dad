// The bill data module on a logged-in shell of the in-process server, with
// a bill type of its own (fixture tables and providers): defaults of a new
// header, numbering across saves, hook refusals and the stock movement
// record, on both backends.

#include "documents/tests/BillTestFixture.h"
#include "server/core/hooks/DocumentHooks.h"
#include "documents/entry/EntrySave.h"

#include <QFileInfo>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>
#include <QThread>

using namespace billtest;
using platform::ClientDataSet;
using platform::Variant;
using tallytest::PluginFixture;

namespace {

TEST_P(BillEntry, NewBillPreviewsAndTheFirstSaveTakesIdAndNumber)
{
    TTestBillDM dm;
    EXPECT_EQ(dm.AccessLevel(), 1);
    EXPECT_EQ(dm.Title(), QStringLiteral("其他出库单"));
    EXPECT_EQ(dm.PackCalCase() + dm.QtyCalCase() + dm.UMRateCase(), QStringLiteral("QUQ"));   // no CDS_ObjType row
    dm.NewBill();
    EXPECT_EQ(dm.StateCode(), 1);
    EXPECT_EQ(dm.Header("DocEntry"), QStringLiteral("100"));
    EXPECT_EQ(dm.Header("DocNum"), QStringLiteral("OI2603001"));
    EXPECT_EQ(dm.Header("DocType"), QStringLiteral("01"));
    EXPECT_EQ(dm.Header("StatusDesc"), QStringLiteral("草稿"));
    EXPECT_EQ(dm.Header("Maker"), PluginFixture::User);
    // A preview takes nothing: a second new bill shows the same values.
    dm.NewBill();
    EXPECT_EQ(dm.Header("DocEntry"), QStringLiteral("100"));
    EXPECT_EQ(dm.Header("DocNum"), QStringLiteral("OI2603001"));

    dm.AddLine(7, "2.5");
    ASSERT_TRUE(dm.SaveBill()) << dm.MessageText().toStdString();
    EXPECT_EQ(dm.LoadedEntry(), 100);
    EXPECT_EQ(Stored(QStringLiteral("SELECT DocNum FROM TTestBill WHERE DocEntry = 100")).ToString(), QStringLiteral("OI2603001"));
    EXPECT_EQ(Stored(QStringLiteral("SELECT DocEntry FROM TTestBillIt")).ToInt(), 100);
    dm.NewBill();
    EXPECT_EQ(dm.Header("DocEntry"), QStringLiteral("101"));
    EXPECT_EQ(dm.Header("DocNum"), QStringLiteral("OI2603002"));
}

TEST_P(BillEntry, ASavedBillKeepsItsNumberUnlessItsDateOrCategoryChanged)
{
    TTestBillDM dm;
    dm.NewBill();
    dm.AddLine(7, "1");
    ASSERT_TRUE(dm.SaveBill()) << dm.MessageText().toStdString();
    dm.SetHeader("FTCode", Variant(QStringLiteral("01")));
    ASSERT_TRUE(dm.SaveBill()) << dm.MessageText().toStdString();
    EXPECT_EQ(dm.Header("DocNum"), QStringLiteral("OI2603001"));
    EXPECT_EQ(dm.Header("Modifier"), PluginFixture::User);
    // A new month: the server gives a changed number.
    dm.SetHeader("DocDate", Day(4, 2));
    ASSERT_TRUE(dm.SaveBill()) << dm.MessageText().toStdString();
    EXPECT_EQ(dm.Header("DocNum"), QStringLiteral("OI2604001"));
    // A hand-written number stays whatever the date.
    dm.SetHeader("HandWrtten", Variant(true));
    dm.SetHeader("DocNum", Variant(QStringLiteral("手工-7")));
    dm.SetHeader("DocDate", Day(5, 9));
    ASSERT_TRUE(dm.SaveBill()) << dm.MessageText().toStdString();
    EXPECT_EQ(Stored(QStringLiteral("SELECT DocNum FROM TTestBill")).ToString(), QStringLiteral("手工-7"));
}

TEST_P(BillEntry, ARefusedSaveShowsItsTextAndStoresNothing)
{
    TTestBillDM dm;
    dm.NewBill();
    dm.AddLine(7, "1");
    // The line provider refuses the row (a missing column): the header's
    // apply and the numbers taken are rolled back with it.
    env->server.Set(QStringLiteral("demo")).Execute(QStringLiteral("DROP TABLE TTestBillIt"));
    EXPECT_FALSE(dm.SaveBill());
    EXPECT_FALSE(dm.MessageText().isEmpty());
    EXPECT_NE(dm.MessageText(), QStringLiteral("其他用户已修改参照凭证。"));
    EXPECT_EQ(Count("TTestBill"), 0);
    EXPECT_EQ(Stored(QStringLiteral("SELECT EntryID FROM T0000040 WHERE EntryTag = '3521'")).ToInt(), 100);
}

// The server's document hooks: a refusal before or after the apply keeps
// its text and leaves nothing stored, the numbers taken included; a
// numbering failure shows the server's own text.
TEST_P(BillEntry, HookRefusalsAndNumberingFailuresKeepTheirText)
{
    const QString before = QStringLiteral("库存不足，不能保存。");
    const QString after = QStringLiteral("批次未登记：B-7 '试'");
    QString refuse;
    // In place of the server's own 3521 hooks for this test only.
    const DocumentHooks::ScopedHandlers hooks(
        BillType, [&](platform::sql::Connection&, const DocumentHooks::DocumentArgs&, QString& text) {
            if (refuse == QLatin1String("before"))
                text = before;
        },
        [&](platform::sql::Connection&, const DocumentHooks::DocumentArgs&, QString& text) {
            if (refuse == QLatin1String("after"))
                text = after;
        });
    for (const char* which : {"before", "after"}) {
        SCOPED_TRACE(which);
        refuse = QLatin1String(which);
        TTestBillDM dm;
        dm.NewBill();
        dm.AddLine(7, "1");
        dm.UseDocHooks = true;
        dm.AuditSave = refuse == QLatin1String("after");   // the after-hook runs on an approving save
        EXPECT_FALSE(dm.SaveBill());
        EXPECT_EQ(dm.MessageText(), refuse == QLatin1String("before") ? before : after);
        EXPECT_EQ(Count("TTestBill"), 0);
        EXPECT_EQ(Count("TTestBillIt"), 0);
        EXPECT_EQ(Count("T0101058"), 0);
        EXPECT_EQ(Stored(QStringLiteral("SELECT EntryID FROM T0000040 WHERE EntryTag = '3521'")).ToInt(), 100);
    }
    refuse.clear();
    // The numbering category goes away between the preview and the save.
    TTestBillDM dm;
    dm.NewBill();
    dm.AddLine(7, "1");
    env->server.Set(QStringLiteral("demo")).Execute(QStringLiteral("DELETE FROM T0000030 WHERE ObjType = 3521"));
    EXPECT_FALSE(dm.SaveBill());
    EXPECT_FALSE(dm.MessageText().isEmpty());
    EXPECT_NE(dm.MessageText(), QStringLiteral("其他用户已修改参照凭证。"));
    EXPECT_EQ(Count("TTestBill"), 0);
}

// The server applies the save but the reload finds no header (the user may
// not see the bill any more): the save fails and nothing stays.
TEST_P(BillEntry, AReloadWithoutHeaderRollsTheSaveBack)
{
    // The separate calls: the client's reload inside the transaction.
    struct Hidden : TTestBillDM {
        void LoadBill(int docEntry) override { TTestBillDM::LoadBill(docEntry > 0 ? -docEntry : docEntry); }
        bool SavesInOneCall() override { return false; }
    };
    // One call: the server's read of the header, as the user may see it.
    struct HiddenOnServer : TTestBillDM {
        void AddReloadReads(EntrySave::OneCallReads& reads) override
        {
            TTestBillDM::AddReloadReads(reads);
            for (platform::remote::DocumentSave::Request::Read& read : reads.request.reads) {
                if (read.mustFindRow)
                    read.commandText = QStringLiteral("WHERE DocEntry = 0 - @DocEntry");
            }
        }
    };
    const auto check = [this](TTestBillDM& dm) {
        dm.NewBill();
        dm.AddLine(7, "1");
        EXPECT_FALSE(dm.SaveBill());
        EXPECT_EQ(dm.MessageText(), QStringLiteral("用户权限限制导致凭证保存失败！"));
        EXPECT_EQ(Count("TTestBill"), 0);
        EXPECT_EQ(Count("TTestBillIt"), 0);
        // The bill is still on the form with its changes, for another try.
        EXPECT_EQ(dm.LineCount(), 1);
        dm.cdsItem.First();
        EXPECT_EQ(dm.cdsItem.FieldByName(QStringLiteral("PartID")).AsInteger(), 7);
        EXPECT_EQ(dm.cdsEntry.GetUpdateStatus(), platform::usInserted);
    };
    {
        SCOPED_TRACE("separate calls");
        Hidden dm;
        check(dm);
    }
    {
        SCOPED_TRACE("one call");
        HiddenOnServer dm;
        check(dm);
    }
}

TEST_P(BillEntry, TwoSessionsChangingOneBillTheSecondIsToldOfTheOther)
{
    TTestBillDM first;
    first.NewBill();
    first.AddLine(7, "1");
    ASSERT_TRUE(first.SaveBill()) << first.MessageText().toStdString();
    TTestBillDM second;
    second.OpenBill(100);
    ASSERT_EQ(second.StateCode(), 1);
    first.SetHeader("FTCode", Variant(QStringLiteral("01")));
    ASSERT_TRUE(first.SaveBill()) << first.MessageText().toStdString();
    second.SetHeader("FTCode", Variant(QStringLiteral("02")));
    EXPECT_FALSE(second.SaveBill());
    EXPECT_EQ(second.MessageText(), QStringLiteral("其他用户已修改凭证。"));
}

// An approving save of a stock bill writes its movement record once; an
// issue to customers (3522) writes none.
TEST_P(BillEntry, TheApprovingSaveWritesTheMovementRecordOnce)
{
    for (int type : {3521, 3522}) {
        SCOPED_TRACE(type);
        TTestBillDM dm(type);
        dm.NewBill();
        dm.SetHeader("CustosID", Variant(12));
        dm.AddLine(7, "2");
        dm.AddLine(8, "3");
        ASSERT_TRUE(dm.SaveBill()) << dm.MessageText().toStdString();
        for (int round = 0; round < 2; ++round) {
            dm.UseDocHooks = true;
            dm.AuditSave = true;
            dm.SetHeader("DocStatus", Variant(QStringLiteral("AC")));
            ASSERT_TRUE(dm.SaveBill()) << dm.MessageText().toStdString();
        }
        EXPECT_EQ(dm.StateCode(), 3);
    }
    EXPECT_EQ(Count("T0101058"), 1);
    EXPECT_EQ(Count("T0101059"), 2);
    EXPECT_EQ(Stored(QStringLiteral("SELECT EmpID FROM T0101058 WHERE ObjType = 3521")).ToInt(), 12);
    EXPECT_EQ(Stored(QStringLiteral("SELECT SUM(Qty) FROM T0101059 WHERE CalID = 1")).ToDouble(), 5.0);
}

// The after-hook ends an approving save; with AfterHookOnEverySave (the
// voucher's rule) it ends every save, and the movement record still waits
// for the approving one.
TEST_P(BillEntry, TheAfterHookRunsOnApprovalOrOnEverySave)
{
    int afterHooks = 0;
    const DocumentHooks::ScopedHandlers hooks(
        BillType, [](platform::sql::Connection&, const DocumentHooks::DocumentArgs&, QString&) {},
        [&](platform::sql::Connection&, const DocumentHooks::DocumentArgs&, QString&) { ++afterHooks; });
    for (const bool everySave : {false, true}) {
        SCOPED_TRACE(everySave);
        afterHooks = 0;
        TTestBillDM dm;
        dm.NewBill();
        dm.AddLine(7, "1");
        dm.UseDocHooks = true;
        dm.AfterHookOnEverySave = everySave;
        ASSERT_TRUE(dm.SaveBill()) << dm.MessageText().toStdString();
        EXPECT_EQ(afterHooks, everySave ? 1 : 0);
        dm.AuditSave = true;
        dm.SetHeader("DocStatus", Variant(QStringLiteral("AC")));
        ASSERT_TRUE(dm.SaveBill()) << dm.MessageText().toStdString();
        EXPECT_EQ(afterHooks, everySave ? 2 : 1);
    }
    EXPECT_EQ(Count("T0101058"), 2);
}

TEST_P(BillEntry, CanSaveChecksMakerRightsAndThePeriod)
{
    const QString period = QStringLiteral("warning:输入日期错误，凭证日期所在期间已经完成期末结账，不能再添加此期间的凭证。");
    {
        Warnings w;
        TTestBillDM dm;
        dm.NewBill();
        EXPECT_TRUE(dm.CanSave());
        ASSERT_TRUE(dm.SaveBill()) << dm.MessageText().toStdString();
        EXPECT_TRUE(w.texts.isEmpty()) << w.texts.join(u'\n').toStdString();
    }
    // Another maker's bill under ModifyLimit; a draft before the current
    // period while automatic posting is on.
    auto& set = env->server.Set(QStringLiteral("demo"));
    set.Execute(QStringLiteral("UPDATE TTestBill SET MakerID = 'other'"));
    set.Execute(QStringLiteral("UPDATE T0010010 SET ModifyLimit = 1"));
    set.Execute(QStringLiteral("UPDATE T0100000 SET GLNowPeriodID = 4"));
    set.Execute(QStringLiteral("DELETE FROM T0000040 WHERE EntryTag = '3509'"));
    set.Execute(QStringLiteral("INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) "
                               "VALUES ('QX', '3509', NULL, NULL, 0, 900)"));
    Relogin();
    {
        Warnings w;
        TTestBillDM dm;
        dm.OpenBill(100);
        EXPECT_FALSE(dm.CanSave());
        dm.NewBill();   // a bill the user is still creating is his
        EXPECT_FALSE(dm.CanSave());
        EXPECT_EQ(dm.CheckErrorText(), period.mid(8));
        TTestBillDM none(3509);   // no right on the type
        none.NewBill();
        EXPECT_FALSE(none.CanSave());
        EXPECT_EQ(w.texts, (QStringList{QStringLiteral("warning:系统禁止修改/删除他人填制凭证。"), period,
                                        QStringLiteral("warning:操作权限限制！")}));
    }
    set.Execute(QStringLiteral("UPDATE T0100000 SET StopAutoPost = 1"));
    Relogin();
    {
        struct Refusing : TTestBillDM {
            bool Validate() override { throw platform::Error(QStringLiteral("出库数量不能为零。")); }
        } dm;
        Warnings w;
        dm.NewBill();
        EXPECT_FALSE(dm.CanSave());
        EXPECT_EQ(dm.CheckErrorText(), QStringLiteral("出库数量不能为零。"));   // the period is not checked
        EXPECT_EQ(w.texts, QStringList{QStringLiteral("warning:出库数量不能为零。")});
    }
}

// Approve, close, cancel and restore as a walk through the states; the
// questions answered yes.
TEST_P(BillEntry, StateOperationsMoveTheBillWithItsStatusText)
{
    Warnings w;
    w.Answer({1, 1, 1, 1, 1});
    TTestBillDM dm;
    dm.NewBill();
    dm.AddLine(7, "1");
    ASSERT_TRUE(dm.SaveBill()) << dm.MessageText().toStdString();
    dm.AuditBill();
    EXPECT_EQ(dm.MessageText(), QString());
    EXPECT_EQ(dm.StateCode(), 3);
    EXPECT_EQ(dm.Header("StatusDesc"), QStringLiteral("正文"));
    EXPECT_EQ(dm.Header("Ratifier"), PluginFixture::User);
    dm.DeleteBill();   // an approved bill stays
    dm.CancelBill();
    EXPECT_EQ(dm.StateCode(), 4);
    EXPECT_EQ(dm.Header("StatusDesc"), QStringLiteral("正文-撤销"));
    dm.RestoreBill();   // no question
    EXPECT_EQ(dm.StateCode(), 3);
    EXPECT_EQ(dm.Header("StatusDesc"), QStringLiteral("正文"));
    dm.CloseBill();
    EXPECT_EQ(dm.StateCode(), 5);
    EXPECT_EQ(Stored(QStringLiteral("SELECT StatusDesc FROM TTestBill")).ToString(), QStringLiteral("正文-关闭"));
    dm.CancelBill();
    EXPECT_EQ(w.texts, (QStringList{QStringLiteral("question:单据审核后就不可再修改，是否继续？"),
                                    QStringLiteral("information:不能删除正文凭证！"),
                                    QStringLiteral("question:单据撤销后不能被其他凭证引用，是否继续？"),
                                    QStringLiteral("question:单据关闭后不能被其他凭证引用，是否继续？"),
                                    QStringLiteral("information:不能撤销此凭证！")}));

    // Draft-only access (stored right 3) may not approve.
    env->server.Set(QStringLiteral("demo")).Execute(QStringLiteral("UPDATE T0010021 SET RightValue = 3"));
    TTestBillDM drafts;
    drafts.NewBill();
    drafts.AuditBill();
    EXPECT_EQ(drafts.AccessLevel(), 2);
    EXPECT_EQ(drafts.MessageText(), QStringLiteral("操作权限限制！"));
    EXPECT_EQ(drafts.StateCode(), 1);
}

// A cancel that another session's change makes fail warns with the save's
// text and shows the stored bill again.
TEST_P(BillEntry, AFailedCancelWarnsAndReloads)
{
    Warnings w;
    w.Answer({1, 1});
    TTestBillDM dm;
    dm.NewBill();
    dm.AddLine(7, "1");
    ASSERT_TRUE(dm.SaveBill()) << dm.MessageText().toStdString();
    dm.AuditBill();
    ASSERT_EQ(dm.StateCode(), 3);
    TTestBillDM other;
    other.OpenBill(100);
    other.SetHeader("FTCode", Variant(QStringLiteral("09")));
    ASSERT_TRUE(other.SaveBill()) << other.MessageText().toStdString();
    dm.CancelBill();
    EXPECT_EQ(w.texts.value(2), QStringLiteral("warning:其他用户已修改凭证。"));
    EXPECT_EQ(dm.StateCode(), 3);
    EXPECT_EQ(dm.Header("StatusDesc"), QStringLiteral("正文"));
    EXPECT_EQ(dm.Header("FTCode"), QStringLiteral("09"));
}

// Deleting a draft removes it, its lines and its draft rows in one
// transaction and starts a new bill; a failing batch undoes all of it.
TEST_P(BillEntry, DeleteRemovesTheDraftAndItsDraftRows)
{
    Warnings w;
    w.Answer({1, 1});
    auto& set = env->server.Set(QStringLiteral("demo"));
    TTestBillDM dm;
    dm.NewBill();
    dm.AddLine(7, "1");
    ASSERT_TRUE(dm.SaveBill()) << dm.MessageText().toStdString();
    // The batch fails (its table is gone): the bill and its lines stay.
    set.Execute(QStringLiteral("DROP TABLE T0000080"));
    dm.DeleteBill();
    EXPECT_EQ(Count("TTestBill"), 1);
    EXPECT_EQ(Count("TTestBillIt"), 1);
    EXPECT_EQ(dm.Header("DocEntry"), QStringLiteral("100"));
    ASSERT_EQ(w.texts.size(), 2);
    EXPECT_TRUE(w.texts[1].startsWith(QStringLiteral("warning:"))) << w.texts[1].toStdString();

    set.Execute(QStringLiteral("CREATE TABLE T0000080 (ObjType int NOT NULL, DocEntry int NOT NULL, DocStatus nvarchar(2) NULL)"));
    set.Execute(QStringLiteral("INSERT INTO T0000080 (ObjType, DocEntry, DocStatus) VALUES (3521, 100, 'CG')"));
    set.Execute(QStringLiteral("INSERT INTO T0000080 (ObjType, DocEntry, DocStatus) VALUES (3521, 100, 'AC')"));
    set.Execute(QStringLiteral("INSERT INTO T0000080 (ObjType, DocEntry, DocStatus) VALUES (3521, 101, 'CG')"));
    dm.DeleteBill();
    EXPECT_EQ(Count("TTestBill"), 0);
    EXPECT_EQ(Count("TTestBillIt"), 0);
    EXPECT_EQ(Stored(QStringLiteral("SELECT COUNT(*) FROM T0000080 WHERE DocEntry = 100")).ToInt(), 1);
    EXPECT_EQ(Count("T0000080"), 2);
    EXPECT_EQ(dm.StateCode(), 1);   // a new bill
    EXPECT_EQ(w.texts.size(), 3) << w.texts.join(u'\n').toStdString();
}

// The module's own edge cases: titles, a type without numbering category,
// blank-row padding, the modified test and an unknown status.
TEST_P(BillEntry, ModuleEdgeCases)
{
    EXPECT_EQ(TBillEntryDM::TitleOf(6102, QStringLiteral("物料")), QStringLiteral("物料需求计划"));
    EXPECT_EQ(TBillEntryDM::TitleOf(4711, QStringLiteral("物料")), QString());   // the form keeps its caption
    env->server.Set(QStringLiteral("demo")).Execute(QStringLiteral("DELETE FROM T0000040 WHERE EntryTag = '3509'"));
    env->server.Set(QStringLiteral("demo")).Execute(QStringLiteral("DELETE FROM T0000030 WHERE ObjType = 3509"));
    env->server.Set(QStringLiteral("demo"))
        .Execute(QStringLiteral("INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) "
                                "VALUES ('QX', '3509', NULL, NULL, 0, 900)"));
    {
        TTestBillDM noCategory(3509);
        noCategory.NewBill();
        EXPECT_EQ(noCategory.Header("DocNum"), QString());
        EXPECT_TRUE(noCategory.cdsEntry.FieldByName(QStringLiteral("NumCa")).IsNull());
    }

    // Padding: (real lines, visible rows, state, level) → rows.
    const struct {
        int lines, visible, state, level, rows;
    } pads[] = {
        {3, 10, 1, 1, 10},    // a draft is padded to the grid
        {10, 10, 1, 1, 11},   // a full draft keeps one entry row
        {10, 10, 1, 2, 11},
        {10, 10, 1, 3, 10},   // read only: no entry row
        {12, 10, 5, 1, 12},   // real lines are never removed
        {0, 4, 3, 1, 4},
    };
    for (const auto& p : pads) {
        SCOPED_TRACE(testing::Message() << p.lines << " lines, " << p.visible << " visible, state " << p.state
                                        << ", level " << p.level);
        TTestBillDM dm;
        dm.NewBill();
        for (int i = 0; i < p.lines; ++i)
            dm.AddLine(7, "1");
        dm.SetStateCode(p.state);
        dm.SetAccess(p.level);
        dm.SetVisibleRowCount(p.visible);
        EXPECT_EQ(dm.cdsItem.RecordCount(), p.rows);
        EXPECT_EQ(dm.LineCount(), p.lines);
        dm.TrimItemRows();
        EXPECT_EQ(dm.cdsItem.RecordCount(), p.lines);
    }

    // Blank rows are no change; a cancelled or closed bill never counts as changed.
    TTestBillDM dm;
    ASSERT_TRUE(dm.SaveDraft(2)) << dm.MessageText().toStdString();
    dm.SetVisibleRowCount(6);
    ASSERT_EQ(dm.cdsItem.RecordCount(), 6);
    EXPECT_FALSE(dm.IsModified());
    EXPECT_EQ(dm.cdsItem.RecordCount(), 2);
    dm.cdsItem.First();
    dm.cdsItem.Edit();
    dm.cdsItem.FieldByName(QStringLiteral("Qty")).SetAsInteger(4);
    EXPECT_TRUE(dm.IsModified());
    dm.SetHeader("DocStatus", Variant(QStringLiteral("CA")));
    EXPECT_FALSE(dm.IsModified());
    // An unknown status leaves the state code.
    dm.SetHeader("DocStatus", Variant(QStringLiteral("XX")));
    dm.UpdateStateCode();
    EXPECT_EQ(dm.StateCode(), 1);
}

// Two sessions save new bills at the same moment: the second waits for the
// first's numbers and takes the next ones.
TEST_P(BillEntry, TwoSessionsSavingNewBillsGetDistinctIdsAndNumbers)
{
    auto other = env->server.Connect(tallytest::ConnectionKind::Local);
    ASSERT_EQ(env->server.Login(*other, PluginFixture::User, PluginFixture::Password, QStringLiteral("demo")), 0);
    struct Racing : TTestBillDM {
        platform::remote::ServerConnection* other = nullptr;
        QThread* second = nullptr;
        int id = 0;
        QString number;
        void ApplyDocumentUpdates() override
        {
            TTestBillDM::ApplyDocumentUpdates();
            // The other session saves while this save's transaction holds
            // its id and number.
            second = QThread::create([this] {
                try {
                    other->Call(QStringLiteral("BeginTrans"));
                    id = other->Call(QStringLiteral("GetEntityID"), {Variant(QStringLiteral("3521")), Variant(1)}).ToInt();
                    number = other->Call(QStringLiteral("GetDocNum"),
                                         {Variant(3521), Variant(1), Variant(1), Day(3, 5)})
                                 .ToString();
                    other->Call(QStringLiteral("CommitTrans"));
                } catch (const std::exception& e) {
                    number = QString::fromUtf8(e.what());
                }
            });
            second->start();
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
        // The other session saves inside this save's transaction: the
        // separate calls (the one call has no client step inside it).
        bool SavesInOneCall() override { return false; }
    } dm;
    dm.other = other.get();
    dm.NewBill();
    dm.AddLine(7, "1");
    const bool saved = dm.SaveBill();
    dm.second->wait();
    delete dm.second;
    ASSERT_TRUE(saved) << dm.MessageText().toStdString();
    EXPECT_EQ(dm.Header("DocEntry"), QStringLiteral("100"));
    EXPECT_EQ(dm.Header("DocNum"), QStringLiteral("OI2603001"));
    EXPECT_EQ(dm.id, 101);
    EXPECT_EQ(dm.number, QStringLiteral("OI2603002"));
}

// Navigation over the list of bills: the first, prior, next and last one,
// the ends told on the status line, and a delete that moves on.
TEST_P(BillEntry, NavigationListWalksTheBillsAndDeleteMovesOn)
{
    {
        TTestBillDM maker;
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(maker.SaveDraft()) << maker.MessageText().toStdString();
    }
    TTestBillDM dm;
    dm.OpenNavigation();
    EXPECT_EQ(dm.cdsNavigation.CommandText(), QStringLiteral("WHERE DocStatus <> 'CL' AND DocStatus <> 'CA' ORDER BY DocDate, DocNum"));
    ASSERT_EQ(dm.cdsNavigation.RecordCount(), 3);
    const auto step = [&](void (TBillEntryDM::*move)()) {
        dm.timOpenDoc.stop();   // the 200 ms guard of the step before
        (dm.*move)();
        return dm.LoadedEntry();
    };
    EXPECT_EQ(step(&TBillEntryDM::FirstFiltered), 100);
    EXPECT_EQ(step(&TBillEntryDM::NextFiltered), 101);
    EXPECT_EQ(step(&TBillEntryDM::LastFiltered), 102);
    env->frame.calls.clear();
    EXPECT_EQ(step(&TBillEntryDM::NextFiltered), 102);
    EXPECT_TRUE(env->frame.calls.contains(QStringLiteral("I 已经是筛选凭证中的最后一张凭证。 "))) << env->frame.calls.join(u'\n').toStdString();
    EXPECT_EQ(step(&TBillEntryDM::PriorFiltered), 101);
    // Two steps within 200 ms open one bill.
    dm.NextFiltered();
    EXPECT_EQ(dm.LoadedEntry(), 101);

    // Deleting the bill shown moves to the list's next bill; deleting the
    // last one left opens a new bill.
    Warnings w;
    w.Answer({1, 1, 1});
    dm.timOpenDoc.stop();
    dm.DeleteBill();
    EXPECT_EQ(dm.LoadedEntry(), 102);
    EXPECT_EQ(dm.cdsNavigation.RecordCount(), 2);
    dm.DeleteBill();
    EXPECT_EQ(dm.LoadedEntry(), 100);
    dm.DeleteBill();
    EXPECT_EQ(dm.StateCode(), 1);
    EXPECT_EQ(dm.cdsEntry.GetUpdateStatus(), platform::usInserted);   // a new bill
    EXPECT_EQ(Count("TTestBill"), 0);

    // A user without access gets an empty list.
    SetRight(0);
    TTestBillDM none;
    EXPECT_EQ(none.AccessLevel(), 0);
    none.OpenNavigation();
    EXPECT_TRUE(none.cdsNavigation.CommandText().startsWith(
        QStringLiteral("WHERE DocStatus <> 'CL' AND DocStatus <> 'CA' AND -1=1")));
    EXPECT_TRUE(none.cdsNavigation.IsEmpty());
}

// What each level may do, through the module's checks and, for a module
// that skips them, through the server's state rule.
TEST_P(BillEntry, RightsOfEachLevel)
{
    enum Op { Open, Save, Approve, Delete, Cancel, Restore, Close };
    const char* const names[] = {"open", "save", "approve", "delete", "cancel", "restore", "close"};
    // Stored right → level: 1 → 1, 3 → 2, 2 → 3, none → 0.
    const struct {
        int right;
        bool allowed[7];
    } levels[] = {
        {1, {true, true, true, true, true, true, true}},
        {3, {true, true, false, true, true, false, true}},   // restoring approves again
        {2, {true, false, false, false, false, false, false}},
        {0, {false, false, false, false, false, false, false}},
    };
    for (const auto& level : levels) {
        // The bills of each case are made at full right.
        SetRight(1);
        env->server.Set(QStringLiteral("demo")).Execute(QStringLiteral("DELETE FROM TTestBill"));
        env->server.Set(QStringLiteral("demo")).Execute(QStringLiteral("DELETE FROM TTestBillIt"));
        int ids[7] = {};
        {
            Warnings w;
            w.Answer({1, 1, 1, 1, 1, 1, 1, 1});
            TTestBillDM maker;
            for (int op = Open; op <= Close; ++op) {
                ASSERT_TRUE(maker.SaveDraft()) << maker.MessageText().toStdString();
                ids[op] = maker.LoadedEntry();
                if (op == Cancel || op == Restore || op == Close) {
                    maker.AuditBill();
                    ASSERT_EQ(maker.StateCode(), 3) << maker.MessageText().toStdString();
                }
                if (op == Restore)
                    maker.CancelBill();
            }
        }
        SetRight(level.right);
        for (int op = Open; op <= Close; ++op) {
            SCOPED_TRACE(testing::Message() << "right " << level.right << ", " << names[op]);
            Warnings w;
            w.Answer({1, 1});
            TTestBillDM dm;
            const QString before = Stored(QStringLiteral("SELECT DocStatus FROM TTestBill WHERE DocEntry = %1").arg(ids[op])).ToString();
            dm.OpenBill(ids[op]);
            if (op == Open) {
                EXPECT_EQ(dm.StateCode() != 5, level.allowed[op]) << dm.SubTitle().toStdString();
                continue;
            }
            bool done = false;
            try {
                switch (op) {
                case Save:
                    dm.SetHeader("FTCode", Variant(QStringLiteral("07")));
                    done = dm.CanSave() && dm.SaveBill();
                    break;
                case Approve: dm.AuditBill(); break;
                case Delete: dm.DeleteBill(); break;
                case Cancel: dm.CancelBill(); break;
                case Restore: dm.RestoreBill(); break;
                default: dm.CloseBill(); break;
                }
            } catch (const platform::Error& e) {
                EXPECT_EQ(e.Message(), QStringLiteral("操作权限限制！"));
            }
            const Variant after = Stored(QStringLiteral("SELECT DocStatus FROM TTestBill WHERE DocEntry = %1").arg(ids[op]));
            if (op == Save)
                done = done && Stored(QStringLiteral("SELECT FTCode FROM TTestBill WHERE DocEntry = %1").arg(ids[op])).ToString() ==
                                   QLatin1String("07");
            else
                done = op == Delete ? after.IsEmpty() : after.ToString() != before;
            EXPECT_EQ(done, level.allowed[op]) << w.texts.join(u'\n').toStdString();
        }
    }

    // A module that skips its checks: the server refuses the write and
    // nothing changes.
    SetRight(1);
    {
        TTestBillDM maker;
        ASSERT_TRUE(maker.SaveDraft()) << maker.MessageText().toStdString();
    }
    const int id = Stored(QStringLiteral("SELECT MAX(DocEntry) FROM TTestBill")).ToInt();
    SetRight(3);
    {
        Warnings w;
        w.Answer({1});
        TTestBillDM crafted;
        crafted.OpenBill(id);
        crafted.SetAccess(1);   // claims full access
        crafted.AuditBill();
        EXPECT_EQ(crafted.MessageText(), QStringLiteral("操作权限限制！"));
        EXPECT_EQ(Stored(QStringLiteral("SELECT DocStatus FROM TTestBill WHERE DocEntry = %1").arg(id)).ToString(), QStringLiteral("CG"));
    }
    SetRight(2);
    {
        TTestBillDM crafted;
        crafted.OpenBill(id);
        crafted.SetAccess(2);   // claims draft entry
        crafted.SetHeader("FTCode", Variant(QStringLiteral("99")));
        EXPECT_FALSE(crafted.SaveBill());
        EXPECT_EQ(crafted.MessageText(), QStringLiteral("操作权限限制！"));
        EXPECT_TRUE(Stored(QStringLiteral("SELECT FTCode FROM TTestBill WHERE DocEntry = %1").arg(id)).IsEmpty());
    }
}

// ModifyLimit: the user's own bills change as before; another maker's bill
// is neither saved nor deleted (by the module nor, when it skips its check,
// by the server), while approving it, which writes only sign-off fields,
// goes through.
TEST_P(BillEntry, ModifyLimitOwnOthersAndApprovalOnly)
{
    {
        TTestBillDM maker;
        ASSERT_TRUE(maker.SaveDraft()) << maker.MessageText().toStdString();   // 100: the user's own
        ASSERT_TRUE(maker.SaveDraft()) << maker.MessageText().toStdString();   // 101: made "by another"
    }
    auto& set = env->server.Set(QStringLiteral("demo"));
    set.Execute(QStringLiteral("UPDATE TTestBill SET MakerID = 'other', Maker = '别人' WHERE DocEntry = 101"));
    set.Execute(QStringLiteral("UPDATE T0010010 SET ModifyLimit = 1"));
    Relogin();
    Warnings w;
    w.Answer({1, 1});
    TTestBillDM dm;
    dm.OpenBill(100);
    dm.SetHeader("WHCode", Variant(QStringLiteral("A1")));
    EXPECT_TRUE(dm.CanSave() && dm.SaveBill()) << dm.MessageText().toStdString();

    dm.OpenBill(101);
    dm.SetHeader("WHCode", Variant(QStringLiteral("B2")));
    EXPECT_FALSE(dm.CanSave());
    EXPECT_FALSE(dm.SaveBill());   // skipping the check: the server refuses
    EXPECT_EQ(dm.MessageText(), QStringLiteral("系统禁止修改/删除他人填制凭证。"));
    dm.OpenBill(101);
    dm.DeleteBill();
    EXPECT_EQ(Count("TTestBill"), 2);
    dm.AuditBill();
    EXPECT_EQ(dm.MessageText(), QString());
    EXPECT_EQ(Stored(QStringLiteral("SELECT DocStatus FROM TTestBill WHERE DocEntry = 101")).ToString(), QStringLiteral("AC"));
    EXPECT_TRUE(Stored(QStringLiteral("SELECT WHCode FROM TTestBill WHERE DocEntry = 101")).IsEmpty());
    const QString limit = QStringLiteral("warning:系统禁止修改/删除他人填制凭证。");
    EXPECT_EQ(w.texts, (QStringList{limit, limit, QStringLiteral("question:单据审核后就不可再修改，是否继续？")}));
}

// Opening stock (3509) and voucher templates (2102) are saved whatever the
// closed period; other drafts before it are refused.
TEST_P(BillEntry, OpeningStockAndTemplatesIgnoreTheClosedPeriod)
{
    auto& set = env->server.Set(QStringLiteral("demo"));
    set.Execute(QStringLiteral("UPDATE T0100000 SET GLNowPeriodID = 4"));
    for (int type : {3509, 2102})
        set.Execute(QStringLiteral("INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue) VALUES (?, ?, 'bill', 1)"),
                    {Variant(PluginFixture::UserGroup), Variant(type)});
    set.Execute(QStringLiteral("DELETE FROM T0000040 WHERE EntryTag = '3509'"));
    set.Execute(QStringLiteral("INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) "
                               "VALUES ('QX', '3509', NULL, NULL, 0, 900)"));
    // Voucher templates (2102) take their ids from the class a new set holds.
    Relogin();
    Warnings w;
    for (auto [type, allowed] : {std::pair{3509, true}, std::pair{2102, true}, std::pair{3521, false}}) {
        SCOPED_TRACE(type);
        TTestBillDM dm(type);
        dm.NewBill();
        EXPECT_EQ(dm.CanSave(), allowed) << dm.CheckErrorText().toStdString();
    }
    EXPECT_EQ(w.texts.size(), 1);
}

// The datasets' apply handlers run once around the whole apply; approving
// a bill stored as CH writes "正文:已审批".
TEST_P(BillEntry, ApplyHandlersAndApprovalFromCH)
{
    TTestBillDM dm;
    QStringList order;
    dm.cdsEntry.BeforeApplyUpdates = [&](ClientDataSet&, Variant&) { order << QStringLiteral("before entry"); };
    dm.cdsItem.BeforeApplyUpdates = [&](ClientDataSet&, Variant&) { order << QStringLiteral("before lines"); };
    dm.cdsItem.AfterApplyUpdates = [&](ClientDataSet&, Variant&) { order << QStringLiteral("after lines"); };
    ASSERT_TRUE(dm.SaveDraft()) << dm.MessageText().toStdString();
    EXPECT_EQ(order, (QStringList{QStringLiteral("before entry"), QStringLiteral("before lines"), QStringLiteral("after lines")}));

    env->server.Set(QStringLiteral("demo")).Execute(QStringLiteral("UPDATE TTestBill SET DocStatus = 'CH', StatusDesc = '待审'"));
    Warnings w;
    w.Answer({1});
    dm.OpenBill(100);
    ASSERT_EQ(dm.StateCode(), 2);
    dm.AuditBill();
    EXPECT_EQ(dm.MessageText(), QString());
    EXPECT_EQ(Stored(QStringLiteral("SELECT StatusDesc FROM TTestBill")).ToString(), QStringLiteral("正文:已审批"));
}

// A receipt (2302) carries a payment record that follows the header's
// payment fields; a stock issue has none.
TEST_P(BillEntry, PaymentRecordOfReceipts)
{
    auto& set = env->server.Set(QStringLiteral("demo"));
    // The set holds the finance bill's own id class; the test's replaces it.
    set.Execute(QStringLiteral("DELETE FROM T0000040 WHERE EntryTag = '2302'"));
    set.Execute(QStringLiteral("INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) "
                               "VALUES ('QX', '2302', NULL, NULL, 0, 700)"));
    set.Execute(QStringLiteral("INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue) VALUES (?, 2302, 'bill', 1)"),
                {Variant(PluginFixture::UserGroup)});
    Relogin();
    TTestBillDM receipt(2302);
    receipt.NewBill();
    ASSERT_EQ(receipt.cdsPayInfo.RecordCount(), 1);
    const QString payID = receipt.cdsPayInfo.FieldByName(QStringLiteral("PayID")).AsString();
    EXPECT_EQ(payID.size(), 38);
    receipt.SetHeader("PayMethod", Variant(QStringLiteral("02")));
    receipt.SetHeader("BizNum", Variant(QStringLiteral("ZP-0042")));
    receipt.AddLine(7, "1");
    ASSERT_TRUE(receipt.SaveBill()) << receipt.MessageText().toStdString();
    EXPECT_EQ(Stored(QStringLiteral("SELECT PayID FROM TTestBill WHERE DocEntry = 700")).ToString(), payID);
    EXPECT_EQ(Stored(QStringLiteral("SELECT PayMethod FROM T0000070 WHERE PayID = '%1'").arg(payID)).ToString(), QStringLiteral("02"));
    EXPECT_EQ(Stored(QStringLiteral("SELECT ChequeNo FROM T0000070 WHERE PayID = '%1'").arg(payID)).ToString(), QStringLiteral("ZP-0042"));
    EXPECT_FALSE(Stored(QStringLiteral("SELECT PayDate FROM T0000070 WHERE PayID = '%1'").arg(payID)).IsEmpty());
    EXPECT_EQ(receipt.cdsPayInfo.RecordCount(), 1);   // reloaded with the bill

    TTestBillDM issue;
    ASSERT_TRUE(issue.SaveDraft()) << issue.MessageText().toStdString();
    EXPECT_TRUE(issue.cdsPayInfo.IsEmpty());
    EXPECT_EQ(Count("T0000070"), 1);
}

// Approving a stock issue without voucher hands it to posting inside the
// save: a posting failure undoes the whole save and keeps its own text;
// with StopAutoPost nothing is posted.
TEST_P(BillEntry, PostingFailureUndoesTheApproval)
{
    struct Posting : TTestBillDM {
        int posted = 0;
        bool fail = true;
        void PostToLedger() override
        {
            ++posted;
            if (fail)
                throw platform::Error(QStringLiteral("过账失败：存货科目未设置。"));
        }
    } dm;
    Warnings w;
    w.Answer({1, 1});
    ASSERT_TRUE(dm.SaveDraft(2)) << dm.MessageText().toStdString();
    dm.AuditBill();
    EXPECT_EQ(dm.posted, 1);
    EXPECT_EQ(dm.MessageText(), QStringLiteral("过账失败：存货科目未设置。"));
    EXPECT_EQ(dm.StateCode(), 1);
    EXPECT_EQ(dm.Header("StatusDesc"), QStringLiteral("草稿"));
    EXPECT_EQ(dm.LineCount(), 2);
    EXPECT_EQ(Stored(QStringLiteral("SELECT DocStatus FROM TTestBill")).ToString(), QStringLiteral("CG"));
    EXPECT_EQ(Count("T0101058"), 0);

    env->server.Set(QStringLiteral("demo")).Execute(QStringLiteral("UPDATE T0100000 SET StopAutoPost = 1"));
    Relogin();
    Posting stopped;
    stopped.OpenBill(100);
    stopped.AuditBill();
    EXPECT_EQ(stopped.MessageText(), QString());
    EXPECT_EQ(stopped.posted, 0);
    EXPECT_EQ(Stored(QStringLiteral("SELECT DocStatus FROM TTestBill")).ToString(), QStringLiteral("AC"));
}

// The named line layouts: kept in the data folder's .itd file from one
// module to the next; a language that is no plain folder name writes none.
TEST_P(BillEntry, LayoutListFileRoundTrip)
{
    const QString path = dataFolder.filePath(QStringLiteral("env/format/CH/3521.itd"));
    ASSERT_EQ(QXDllExport::SysValues.Language, QStringLiteral("CH"));
    {
        TTestBillDM dm;
        EXPECT_EQ(dm.LayoutListFile(), path);
        EXPECT_TRUE(dm.cdsItShow.Active());   // from the provider: no file yet
        dm.cdsItShow.Append();
        dm.cdsItShow.FieldByName(QStringLiteral("ItShow")).SetAsInteger(1);
        dm.cdsItShow.FieldByName(QStringLiteral("ItShowDesc")).SetAsString(QStringLiteral("仓库视图"));
        dm.cdsItShow.FieldByName(QStringLiteral("DefItem")).SetAsBoolean(true);
        dm.cdsItShow.Post();
    }
    ASSERT_TRUE(QFileInfo::exists(path));
    {
        TTestBillDM dm;
        ASSERT_EQ(dm.cdsItShow.RecordCount(), 1);
        EXPECT_EQ(dm.cdsItShow.FieldByName(QStringLiteral("ItShowDesc")).AsString(), QStringLiteral("仓库视图"));
    }
    EXPECT_EQ(TBillEntryDM::LayoutListPath(QStringLiteral("/data"), QStringLiteral("../CH"), 3521), QString());
    EXPECT_EQ(TBillEntryDM::LayoutListPath(QStringLiteral("/data"), QStringLiteral("ABCDEFGHIJKLMNOPQ"), 3521), QString());
    EXPECT_EQ(TBillEntryDM::LayoutListPath(QStringLiteral("/data"), QStringLiteral("EN_2"), 3521),
              QStringLiteral("/data/env/format/EN_2/3521.itd"));
    const QString saved = QXDllExport::SysValues.Language;
    QXDllExport::SysValues.Language = QStringLiteral("../x");
    {
        TTestBillDM dm;
        EXPECT_EQ(dm.LayoutListFile(), QString());
        EXPECT_EQ(dm.cdsItShow.RecordCount(), 0);   // no file read: the provider's rows
    }
    QXDllExport::SysValues.Language = saved;
    EXPECT_FALSE(QFileInfo::exists(dataFolder.filePath(QStringLiteral("env/x"))));
}

// The approving save of a stock bill dated before the current inventory
// period (KCPostingFrom) refuses before it goes to the server; a draft save
// and an approval in the current period go through.
TEST_P(BillEntry, ApprovalInAClosedStockPeriodIsRefusedBeforeTheSave)
{
    auto& set = env->server.Set(QStringLiteral("demo"));
    set.Execute(QStringLiteral("UPDATE T0100000 SET InvStartPeriodID = 2, InvNowPeriodID = 4"));
    Relogin();
    Warnings w;
    TTestBillDM dm(3521);
    dm.NewBill();
    dm.AddLine(7, "2");
    ASSERT_TRUE(dm.SaveBill()) << dm.MessageText().toStdString();
    dm.UseDocHooks = true;
    dm.AuditBill(); // nothing is asked: the check comes first
    EXPECT_EQ(dm.MessageText(), QStringLiteral("单据日期所在库存期间已结账。"));
    EXPECT_EQ(dm.StateCode(), 1);
    EXPECT_TRUE(w.texts.isEmpty()) << w.texts.join(u'\n').toStdString();
    EXPECT_EQ(Count("T0101058"), 0);
    set.Execute(QStringLiteral("UPDATE T0100000 SET InvNowPeriodID = 3"));
    Relogin();
    TTestBillDM again(3521);
    again.OpenBill(dm.LoadedEntry());
    again.UseDocHooks = true;
    again.AuditSave = true;
    again.SetHeader("DocStatus", Variant(QStringLiteral("AC")));
    ASSERT_TRUE(again.SaveBill()) << again.MessageText().toStdString();
    EXPECT_EQ(Count("T0101058"), 1);
}

INSTANTIATE_TEST_SUITE_P(Backends, BillEntry, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

} // namespace
