// The one-table document base (TBaseEntryDM) on a logged-in shell of the
// in-process server, over the opening receivables' table T0811300: its
// provider QX_InitDocReceivable (8113) and a test provider of the deposit
// types 2207/2208 on the same table (numbering and ids of their own), on
// both backends. Numbering previews against a competing save, numbers kept
// and hand-written, rights by level (client and server), approval with a
// failing posting, delete neighbours, navigation, conflicts.

#include "documents/entry/BaseEntryDM.h"
#include "documents/entry/EntryData.h"
#include "documents/tests/BillTestFixture.h"
#include "framework/QXDllExport.h"
#include "framework/tests/FrameworkSetTest.h"
#include "platform/core/Errors.h"
#include "platform/data/Field.h"

#include <QStringList>
#include <gtest/gtest.h>

using billtest::Warnings;
using platform::ClientDataSet;
using platform::Variant;
using tallytest::PluginFixture;

namespace {

constexpr int Receivable = 8113;
constexpr int Deposit = 2207;
constexpr int Withdrawal = 2208;

// A one-table module on T0811300: the opening receivable's provider, or for
// the deposit types the test provider QX_TestOneTable.
class TOneTableDM : public TBaseEntryDM {
public:
    explicit TOneTableDM(int objType = Receivable) : TBaseEntryDM(nullptr, objType)
    {
        const QString provider =
            objType == Receivable ? QStringLiteral("QX_InitDocReceivable") : QStringLiteral("QX_TestOneTable");
        cdsEntry.SetProviderName(provider);
        cdsNavigation.SetProviderName(provider);
    }
    void SetAccess(int level) { m_accessLevel = level; }
    void Set(const char* field, const Variant& value)
    {
        EntryData::EnsureEdit(cdsEntry);
        cdsEntry.FieldByName(QLatin1String(field)).SetValue(value);
    }
    QString H(const char* field) const { return cdsEntry.FieldByName(QLatin1String(field)).AsString(); }
    // A new draft of customer 1 and a total, saved.
    int SaveDraft(const char* total = "100")
    {
        NewDocument();
        Set("CustomerID", Variant(1));
        Set("DocTotal", Variant(QString::fromLatin1(total)));
        Set("DocTotalFC", Variant(QString::fromLatin1(total)));
        if (!Save())
            return 0;
        return CurrentEntry();
    }
    // The posting stand-in: refuses when asked to.
    QString postingRefusal;
    int posted = 0;
    void AutoPost() override
    {
        if (!postingRefusal.isEmpty())
            throw platform::Error(postingRefusal);
        ++posted;
    }
};

class OneTable : public frameworktest::FrameworkSetTest {
protected:
    void SetUp() override
    {
        if (!StartPlugin())
            return;
        auto& set = env->server.Set(QStringLiteral("demo"));
        // The deposit types on the receivables' table: their own numbering,
        // ids from 500 and the fixture group's right.
        env->server.SystemExecute(QStringLiteral("INSERT INTO T0000120 (SysTag, SqlTag, StoredProc, SqlSelect, InitTag, RightTypes, "
                                   "RightRead, BillRole) VALUES ('QX', 'TestOneTable', 0, 'SELECT * FROM T0811300', 0, "
                                   "'2207,2208', 'guarded', 'header')"));
        env->server.SystemExecute(QStringLiteral("INSERT INTO T0000121 (SysTag, SqlTag, TableName, UpdateMode, KeyFieldList) VALUES "
                                   "('QX', 'TestOneTable', 'T0811300', 0, 'DocEntry')"));
        set.Execute(QStringLiteral("DELETE FROM T0000030 WHERE ObjType IN (2207, 2208)"));
        set.Execute(QStringLiteral("DELETE FROM T0000040 WHERE EntryTag IN ('2207', '2208')"));
        for (int type : {Deposit, Withdrawal}) {
            set.Execute(QStringLiteral("INSERT INTO T0000030 (ObjType, NumCa, NumDesc, SortNo, DefItem, DateType, "
                                       "NumFormat, NextNum) VALUES (?, 1, '存', 0, 1, 'M', '[C:CK][D:YYMM][N:000]', 1)"),
                        {Variant(type)});
            set.Execute(QStringLiteral("INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) "
                                       "VALUES ('QX', ?, NULL, NULL, 0, 500)"),
                        {Variant(QString::number(type))});
        }
        for (int type : {Receivable, Deposit, Withdrawal})
            env->GrantRight(type, 1);
        // A second numbering class of 8113 ("QZ").
        set.Execute(QStringLiteral("INSERT INTO T0000030 (ObjType, NumCa, NumDesc, SortNo, DefItem, DateType, NumFormat, "
                                   "NextNum) VALUES (8113, 2, '乙', 1, 0, 'M', '[C:QZ][D:YYMM][N:0000]', 1)"));
        Relogin();
    }
    void Relogin()
    {
        ASSERT_EQ(frameworktest::LoginAgain(*env, in), 0);
        env->shell->SetDocDate(platform::DateTime::FromDate(QDate(2026, 3, 5)));
    }
    void SetRight(int type, int rightValue)
    {
        env->server.Set(QStringLiteral("demo"))
            .Execute(QStringLiteral("DELETE FROM T0010021 WHERE UserGroup = ? AND ObjType = ?"),
                     {Variant(PluginFixture::UserGroup), Variant(type)});
        env->GrantRight(type, rightValue);
        Relogin();
    }
    Variant Stored(const QString& sql) { return env->server.Set(QStringLiteral("demo")).Value(sql); }
    qint64 Count(const QString& where = QStringLiteral("1=1"))
    {
        return Stored(QStringLiteral("SELECT COUNT(*) FROM T0811300 WHERE ") + where).ToInt64();
    }
};

// A new document previews its id and number; a competing save takes them,
// and the first save takes fresh ones inside its transaction.
TEST_P(OneTable, ThePreviewGivesWayToACompetingSave)
{
    TOneTableDM mine;
    mine.NewDocument();
    EXPECT_EQ(mine.State(), 1);
    EXPECT_EQ(mine.H("DocEntry"), QStringLiteral("10000"));
    EXPECT_EQ(mine.H("DocNum"), QStringLiteral("QY26030001"));
    EXPECT_EQ(mine.H("StatusDesc"), QStringLiteral("草稿"));
    EXPECT_EQ(mine.H("Maker"), PluginFixture::User);
    EXPECT_EQ(mine.H("ObjType"), QStringLiteral("8113"));
    TOneTableDM other;
    ASSERT_EQ(other.SaveDraft(), 10000);
    mine.Set("CustomerID", Variant(1));
    ASSERT_TRUE(mine.Save());
    EXPECT_EQ(mine.CurrentEntry(), 10001);
    EXPECT_EQ(Stored(QStringLiteral("SELECT DocNum FROM T0811300 WHERE DocEntry = 10001")).ToString(),
              QStringLiteral("QY26030002"));
}

// Class and date: previews while a draft; back at the stored values the
// save keeps the stored number; a hand-written number is never replaced.
TEST_P(OneTable, NumbersFollowClassAndDateUnlessHandWritten)
{
    TOneTableDM dm;
    dm.NewDocument();
    dm.NumCaChanged(2);
    EXPECT_EQ(dm.H("DocNum"), QStringLiteral("QZ26030001"));
    dm.Set("NumCa", Variant(2));
    dm.DocDateChanged(platform::DateTime::FromDate(QDate(2026, 4, 1)));
    EXPECT_EQ(dm.H("DocNum"), QStringLiteral("QZ26040001"));
    dm.Set("NumCa", Variant(1));
    dm.Set("DocNum", Variant(QStringLiteral("QY26030001")));
    dm.Set("CustomerID", Variant(1));
    ASSERT_TRUE(dm.Save());
    const int entry = dm.CurrentEntry();
    // A saved draft: another date previews, the stored date back keeps it.
    dm.SetDocDate(Variant(platform::DateTime::FromDate(QDate(2026, 5, 2))));
    EXPECT_EQ(dm.H("DocNum"), QStringLiteral("QY26050001"));
    dm.SetDocDate(Variant(platform::DateTime::FromDate(QDate(2026, 3, 5))));
    dm.Set("Remark", Variant(QStringLiteral("改")));
    ASSERT_TRUE(dm.Save());
    EXPECT_EQ(dm.H("DocNum"), QStringLiteral("QY26030001"));
    // Hand-written: neither a date nor the save replaces it.
    dm.Set("HandWrtten", Variant(true));
    dm.Set("DocNum", Variant(QStringLiteral("手工-1")));
    dm.SetDocDate(Variant(platform::DateTime::FromDate(QDate(2026, 6, 1))));
    EXPECT_EQ(dm.H("DocNum"), QStringLiteral("手工-1"));
    ASSERT_TRUE(dm.Save());
    EXPECT_EQ(Stored(QStringLiteral("SELECT DocNum FROM T0811300 WHERE DocEntry = %1").arg(entry)).ToString(),
              QStringLiteral("手工-1"));
    // A new hand-written document keeps its number too.
    dm.NewDocument();
    dm.Set("HandWrtten", Variant(true));
    dm.Set("DocNum", Variant(QStringLiteral("手工-2")));
    dm.Set("CustomerID", Variant(1));
    ASSERT_TRUE(dm.Save());
    EXPECT_EQ(dm.H("DocNum"), QStringLiteral("手工-2"));
}

// Level 2 (draft right): saves and deletes drafts, cannot approve, void or
// close; the server refuses a crafted approval of his.
TEST_P(OneTable, DraftRightSavesAndDeletesDraftsOnly)
{
    int approved = 0;
    {
        TOneTableDM full;
        approved = full.SaveDraft();
        full.Approve();
        ASSERT_EQ(full.State(), 3);
    }
    SetRight(Receivable, 3);
    Warnings w;
    w.Answer({1});
    TOneTableDM dm;
    ASSERT_EQ(dm.AccessLevel(), 2);
    const int draft = dm.SaveDraft();
    ASSERT_GT(draft, 0);
    dm.Approve();
    EXPECT_EQ(dm.State(), 1);
    EXPECT_EQ(dm.H("DocStatus"), QStringLiteral("CG"));
    EXPECT_EQ(Stored(QStringLiteral("SELECT DocStatus FROM T0811300 WHERE DocEntry = %1").arg(draft)).ToString(),
              QStringLiteral("CG"));
    dm.DeleteDocument();
    EXPECT_EQ(Count(QStringLiteral("DocEntry = %1").arg(draft)), 0);
    // Void and close of an approved one: refused by the save's rights check.
    dm.OpenDocument(approved);
    for (auto op : {&TBaseEntryDM::CancelDocument, &TBaseEntryDM::CloseDocument}) {
        (dm.*op)();
        EXPECT_EQ(dm.State(), 3);
        EXPECT_EQ(dm.H("DocStatus"), QStringLiteral("AC"));
    }
    EXPECT_THROW(dm.Save(), platform::Error);
    EXPECT_EQ(Stored(QStringLiteral("SELECT DocStatus FROM T0811300 WHERE DocEntry = %1").arg(approved)).ToString(),
              QStringLiteral("AC"));
    // A client that skips its own check: the server refuses the approval.
    TOneTableDM crafted;
    crafted.SetAccess(1);
    const int entry = crafted.SaveDraft();
    crafted.Approve();
    EXPECT_NE(crafted.H("DocStatus"), QStringLiteral("AC"));
    EXPECT_EQ(Stored(QStringLiteral("SELECT DocStatus FROM T0811300 WHERE DocEntry = %1").arg(entry)).ToString(),
              QStringLiteral("CG"));
    QStringList refusals = w.texts.filter(QStringLiteral("warning:"));
    EXPECT_GE(refusals.size(), 3) << w.texts.join(u'|').toStdString();
    EXPECT_TRUE(refusals.first().contains(QStringLiteral("操作权限限制！")));
}

// Approval from a draft: "正文"; a deposit without voucher is posted in the
// save's transaction, a failing posting keeps nothing and restores status.
TEST_P(OneTable, ApprovalPostsDepositsAndAFailureKeepsNothing)
{
    Warnings w;
    TOneTableDM dm(Deposit);
    EXPECT_EQ(dm.Title(), QStringLiteral("银行存款单"));
    dm.NewDocument();
    dm.Set("CustomerID", Variant(1));
    dm.Set("JrnlID", Variant(0));
    dm.postingRefusal = QStringLiteral("凭证模板未定义。");
    dm.Approve();
    EXPECT_EQ(dm.State(), 1);
    EXPECT_EQ(dm.H("DocStatus"), QStringLiteral("CG"));
    EXPECT_EQ(dm.H("StatusDesc"), QStringLiteral("草稿"));
    EXPECT_EQ(Count(), 0);
    EXPECT_EQ(Stored(QStringLiteral("SELECT EntryID FROM T0000040 WHERE EntryTag = '2207'")).ToInt(), 500);
    ASSERT_EQ(w.texts.size(), 1);
    EXPECT_EQ(w.texts.first(), QStringLiteral("warning:凭证模板未定义。"));
    dm.postingRefusal.clear();
    dm.Approve();
    EXPECT_EQ(dm.posted, 1);
    EXPECT_EQ(dm.State(), 3);
    EXPECT_EQ(Stored(QStringLiteral("SELECT StatusDesc FROM T0811300 WHERE DocEntry = 500")).ToString(),
              QStringLiteral("正文"));
    // An approved one that arrived as "CH" reads "正文:已审批"; an 8113
    // approval never posts.
    TOneTableDM receivable;
    const int entry = receivable.SaveDraft();
    env->server.Set(QStringLiteral("demo"))
        .Execute(QStringLiteral("UPDATE T0811300 SET DocStatus = 'CH' WHERE DocEntry = %1").arg(entry));
    receivable.OpenDocument(entry);
    ASSERT_EQ(receivable.State(), 2);
    receivable.Approve();
    EXPECT_EQ(receivable.H("StatusDesc"), QStringLiteral("正文:已审批"));
    EXPECT_EQ(receivable.posted, 0);
}

// Void, restore and close move by the table; a withdrawal always has a
// payment row with a fresh PayID.
TEST_P(OneTable, StateChangesAndTheWithdrawalsPaymentRow)
{
    TOneTableDM dm;
    const int entry = dm.SaveDraft();
    dm.Approve();
    const struct {
        void (TBaseEntryDM::*op)();
        int state;
        const char* status;
        const char* desc;
    } steps[] = {
        {&TBaseEntryDM::CancelDocument, 4, "CA", "正文-撤销"},
        {&TBaseEntryDM::CloseDocument, 4, "CA", "正文-撤销"},   // not from 4
        {&TBaseEntryDM::RestoreDocument, 3, "AC", "正文"},
        {&TBaseEntryDM::CloseDocument, 5, "CL", "正文-关闭"},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        (dm.*steps[i].op)();
        EXPECT_EQ(dm.State(), steps[i].state);
        EXPECT_EQ(Stored(QStringLiteral("SELECT DocStatus FROM T0811300 WHERE DocEntry = %1").arg(entry)).ToString(),
                  QLatin1String(steps[i].status));
        EXPECT_EQ(dm.SubTitle(), QString::fromUtf8(steps[i].desc));
    }
    TOneTableDM withdrawal(Withdrawal);
    withdrawal.NewDocument();
    const QString payID = withdrawal.cdsPayInfo.FieldByName(QStringLiteral("PayID")).AsString();
    EXPECT_EQ(payID.size(), 38);
    withdrawal.Set("CustomerID", Variant(1));
    ASSERT_TRUE(withdrawal.Save());
    EXPECT_EQ(withdrawal.H("PayID"), payID);
    EXPECT_EQ(Stored(QStringLiteral("SELECT COUNT(*) FROM T0000070 WHERE PayID = '%1'").arg(payID)).ToInt(), 1);
}

// Delete: only drafts, with its T0000080 row; the neighbour above, else
// below, else an empty form.
TEST_P(OneTable, DeleteOpensTheNeighbour)
{
    Warnings w;
    TOneTableDM dm;
    const int a = dm.SaveDraft();
    const int b = dm.SaveDraft();
    const int c = dm.SaveDraft();
    env->server.Set(QStringLiteral("demo"))
        .Execute(QStringLiteral("INSERT INTO T0000080 (DocStatus, ObjType, DocEntry) VALUES ('CG', 8113, %1)").arg(b));
    dm.OpenDocument(b);
    w.Answer({1});
    dm.DeleteDocument();
    EXPECT_EQ(dm.CurrentEntry(), c);
    EXPECT_EQ(Stored(QStringLiteral("SELECT COUNT(*) FROM T0000080 WHERE DocEntry = %1").arg(b)).ToInt(), 0);
    w.Answer({1});
    dm.DeleteDocument();   // the last: the previous one
    EXPECT_EQ(dm.CurrentEntry(), a);
    dm.Approve();
    dm.DeleteDocument();
    EXPECT_TRUE(w.texts.contains(QStringLiteral("information:不能删除正文凭证！")));
    env->server.Set(QStringLiteral("demo"))
        .Execute(QStringLiteral("UPDATE T0811300 SET DocStatus = 'CG', StatusDesc = '草稿'"));
    dm.OpenDocument(a);
    w.Answer({1});
    dm.DeleteDocument();   // the only one
    EXPECT_EQ(dm.State(), 0);
    EXPECT_EQ(dm.SubTitle(), QStringLiteral("无查找凭证"));
    EXPECT_EQ(Count(), 0);
}

// Navigation by DocEntry from a new and from a saved header.
TEST_P(OneTable, NavigationFromNewAndSavedHeaders)
{
    Warnings w;
    TOneTableDM dm;
    // No current entry: both steps go to the lowest entry.
    {
        TOneTableDM writer;
        for (int i = 0; i < 3; ++i)
            writer.SaveDraft();   // 10000 10001 10002
    }
    const struct {
        int open;        // 0: a new header with no current entry; -n: new after opening n
        void (TBaseEntryDM::*step)();
        int expected;
    } cases[] = {
        {0, &TBaseEntryDM::Next, 10000},      {0, &TBaseEntryDM::Prior, 10000},
        {-10001, &TBaseEntryDM::Next, 10001}, {-10001, &TBaseEntryDM::Prior, 10001},
        {10001, &TBaseEntryDM::Next, 10002},  {10001, &TBaseEntryDM::Prior, 10000},
        {10002, &TBaseEntryDM::Next, 10002},  {10000, &TBaseEntryDM::Prior, 10000},
        {10001, &TBaseEntryDM::First, 10000}, {10001, &TBaseEntryDM::Last, 10002},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.open);
        TOneTableDM nav;
        if (c.open < 0) {
            nav.OpenDocument(-c.open);
            nav.NewDocument();
        } else if (c.open > 0) {
            nav.OpenDocument(c.open);
        } else {
            nav.NewDocument();
        }
        w.Answer({1});   // the new header counts as changed
        (nav.*c.step)();
        EXPECT_EQ(nav.H("DocEntry"), QString::number(c.expected));
    }
}

// Two clients save one document: the second gets the conflict text.
TEST_P(OneTable, TheSecondSaveOfOneDocumentIsAConflict)
{
    TOneTableDM first;
    const int entry = first.SaveDraft();
    TOneTableDM second;
    second.OpenDocument(entry);
    first.Set("Remark", Variant(QStringLiteral("一")));
    ASSERT_TRUE(first.Save());
    second.Set("Remark", Variant(QStringLiteral("二")));
    try {
        second.Save();
        FAIL() << "the second save went through";
    } catch (const platform::Error& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("其他用户已修改凭证。"));
    }
    EXPECT_EQ(Stored(QStringLiteral("SELECT Remark FROM T0811300 WHERE DocEntry = %1").arg(entry)).ToString(),
              QStringLiteral("一"));
}

INSTANTIATE_TEST_SUITE_P(Backends, OneTable, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

} // namespace
