// The bill data module on a logged-in shell of the in-process server, with
// a bill type of its own (fixture tables and providers): defaults of a new
// header, numbering across saves, hook refusals and the stock movement
// record, on both backends.

#include "documents/BillEntryDM.h"
#include "framework/QXDllExport.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "platform/data/Field.h"
#include "testing/MessageDialogScript.h"
#include "testing/PluginFixture.h"

#include "platform/core/Settings.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using platform::ClientDataSet;
using platform::Variant;
using tallytest::PluginFixture;

namespace {

constexpr int BillType = 3521;   // a stock issue: writes a movement record when approved

class TTestBillDM : public TBillEntryDM {
public:
    explicit TTestBillDM(int objType = BillType)
        : TBillEntryDM(nullptr, objType)
    {
        cdsEntry.SetProviderName(QStringLiteral("QX_TestBill"));
        cdsItem.SetProviderName(QStringLiteral("QX_TestBillIt"));
    }
    void AddLine(int partID, const char* qty)
    {
        cdsItem.Append();
        cdsItem.FieldByName(QStringLiteral("DocEntry")).SetValue(cdsEntry.FieldByName(QStringLiteral("DocEntry")).Value());
        cdsItem.FieldByName(QStringLiteral("DocIt")).SetAsInteger(cdsItem.RecordCount() + 1);
        cdsItem.FieldByName(QStringLiteral("ItNum")).SetAsInteger(cdsItem.RecordCount() + 1);
        cdsItem.FieldByName(QStringLiteral("PartID")).SetAsInteger(partID);
        cdsItem.FieldByName(QStringLiteral("Qty")).SetAsString(QLatin1String(qty));
        cdsItem.Post();
        m_lineCount = cdsItem.RecordCount();
    }
    void SetHeader(const char* field, const Variant& value)
    {
        if (cdsEntry.State() == platform::dsBrowse)
            cdsEntry.Edit();
        cdsEntry.FieldByName(QLatin1String(field)).SetValue(value);
        cdsEntry.Post();
    }
    QString Header(const char* field) const { return cdsEntry.FieldByName(QLatin1String(field)).AsString(); }
};

Variant Day(int month, int day)
{
    return Variant(platform::DateTime::FromDate(QDate(2026, month, day)));
}

class BillEntry : public ::testing::TestWithParam<platform::sql::Backend> {
protected:
    void SetUp() override
    {
        if (GetParam() == platform::sql::Backend::PostgreSQL && tallytest::PgText().isEmpty())
            GTEST_SKIP() << "PostgreSQL case skipped: TALLY_TEST_PG is not set (scripts/test sets it)";
        // Layout files go to a data folder of the test's own.
        {
            platform::Settings key(platform::SettingsScope::User, QStringLiteral("SHKEYCONFIG"));
            key.WriteString(QStringLiteral("LocalAppData"), dataFolder.path());
            key.Flush();
        }
        env = std::make_unique<PluginFixture>(tallytest::ConnectionKind::Local, GetParam());
        auto& set = env->server.Set(QStringLiteral("demo"));
        set.Execute(QStringLiteral(
            "CREATE TABLE TTestBill (DocEntry int NOT NULL PRIMARY KEY, ObjType int NULL, DocNum nvarchar(30) NULL, "
            "NumCa int NULL, DocType nvarchar(2) NULL, DocDate datetime NULL, DocStatus nvarchar(2) NULL, "
            "StatusDesc nvarchar(30) NULL, HandWrtten bit NULL, Printed bit NULL, UserDocID int NULL, "
            "Maker nvarchar(50) NULL, MakerID nvarchar(20) NULL, MakeDate datetime NULL, Modifier nvarchar(50) NULL, "
            "ModifierID nvarchar(20) NULL, ModifiyDate datetime NULL, FTCode nvarchar(10) NULL, "
            "WHCode nvarchar(10) NULL, CustosID int NULL, Ratifier nvarchar(50) NULL, RatifierID nvarchar(20) NULL, "
            "ApproveDate datetime NULL)"));
        set.Execute(QStringLiteral(
            "CREATE TABLE TTestBillIt (DocEntry int NOT NULL, DocIt int NOT NULL, ItNum int NULL, PartID int NULL, "
            "Qty numeric(19,6) NULL, FTCode nvarchar(10) NULL, WHCode nvarchar(10) NULL)"));
        set.Execute(QStringLiteral("INSERT INTO T0000030 (ObjType, NumCa, NumDesc, SortNo, DefItem, DateType, NumFormat, "
                                   "NextNum) VALUES (3521, 1, '出', 0, 1, 'M', '[C:OI][D:YYMM][N:000]', 1)"));
        set.Execute(QStringLiteral("INSERT INTO T0000030 (ObjType, NumCa, NumDesc, SortNo, DefItem, DateType, NumFormat, "
                                   "NextNum) VALUES (3522, 1, '销', 0, 1, 'M', '[C:OC][N:000]', 1)"));
        set.Execute(QStringLiteral("INSERT INTO T0000051 (ObjType, DocType, DocDesc) VALUES (3521, '01', '领用')"));
        for (int type : {3521, 3522}) {
            // The two types share the fixture's tables: ids 100... and 500...
            set.Execute(QStringLiteral("INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) "
                                       "VALUES ('QX', ?, NULL, NULL, 0, ?)"),
                        {Variant(QString::number(type)), Variant(type == 3521 ? 100 : 500)});
            set.Execute(QStringLiteral("INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue) VALUES (?, ?, 'bill', 1)"),
                        {Variant(PluginFixture::UserGroup), Variant(type)});
        }
        for (auto [tag, sql, table, keys] :
             {std::tuple{"TestBill", "SELECT * FROM TTestBill", "TTestBill", "DocEntry"},
              std::tuple{"TestBillIt", "SELECT * FROM TTestBillIt", "TTestBillIt", "DocEntry,DocIt"}}) {
            env->server.SystemExecute(QStringLiteral("INSERT INTO T0000120 (SysTag, SqlTag, StoredProc, SqlSelect, InitTag) "
                                                     "VALUES ('QX', ?, 0, ?, 0)"),
                                      {Variant(QLatin1String(tag)), Variant(QLatin1String(sql))});
            env->server.SystemExecute(QStringLiteral("INSERT INTO T0000121 (SysTag, SqlTag, TableName, UpdateMode, "
                                                     "KeyFieldList) VALUES ('QX', ?, ?, 0, ?)"),
                                      {Variant(QLatin1String(tag)), Variant(QLatin1String(table)), Variant(QLatin1String(keys))});
        }
        env->shell->Logout();
        ASSERT_EQ(env->Login(PluginFixture::User, PluginFixture::Password), 0);
        in = std::make_unique<frameworktest::InProcessPlugin>(*env->shell);
        env->shell->SetDocDate(platform::DateTime::FromDate(QDate(2026, 3, 5)));
    }
    // Logs in again after a change of the user's or the set's options.
    void Relogin()
    {
        in.reset();
        env->shell->Logout();
        ASSERT_EQ(env->Login(PluginFixture::User, PluginFixture::Password), 0);
        env->shell->ReopenListDataSet(QStringLiteral("CDS_SysInitInfo"));
        in = std::make_unique<frameworktest::InProcessPlugin>(*env->shell);
        env->shell->SetDocDate(platform::DateTime::FromDate(QDate(2026, 3, 5)));
    }
    Variant Stored(const QString& sql) { return env->server.Set(QStringLiteral("demo")).Value(sql); }
    qint64 Count(const char* table)
    {
        return Stored(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)).ToInt64();
    }

    void TearDown() override
    {
        in.reset();
        env.reset();
        platform::Settings(platform::SettingsScope::User, QStringLiteral("SHKEYCONFIG")).DeleteKey();
    }

    QTemporaryDir dataFolder;
    std::unique_ptr<PluginFixture> env;
    std::unique_ptr<frameworktest::InProcessPlugin> in;
};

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

// The server applies the save but the reload finds no header (the user may
// not see the bill any more): the save fails and nothing stays.
TEST_P(BillEntry, AReloadWithoutHeaderRollsTheSaveBack)
{
    struct Hidden : TTestBillDM {
        void LoadBill(int docEntry) override { TTestBillDM::LoadBill(docEntry > 0 ? -docEntry : docEntry); }
    } dm;
    dm.NewBill();
    dm.AddLine(7, "1");
    EXPECT_FALSE(dm.SaveBill());
    EXPECT_EQ(dm.MessageText(), QStringLiteral("用户权限限制导致凭证保存失败！"));
    EXPECT_EQ(Count("TTestBill"), 0);
    EXPECT_EQ(Count("TTestBillIt"), 0);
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

// Collects the warnings of the checks.
struct Warnings : tallytest::MessageDialogScript {
    QStringList texts;
    int Answered(const QString& kind, const QString& text) override
    {
        texts << kind + u':' + text;
        return 1;
    }
};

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

INSTANTIATE_TEST_SUITE_P(Backends, BillEntry, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

} // namespace
