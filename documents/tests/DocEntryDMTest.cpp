// The trade document data module on a logged-in shell of the in-process
// server, over the sales return's tables and providers: previews and final
// numbers, blank rows, navigation, the save between the server's hooks,
// approval with its inventory record and posting, the state changes and
// the server's state rule on the return providers, on both backends.

#include "client/IQXActions.h"
#include "documents/entry/DocEntryDM.h"
#include "documents/entry/EntryData.h"
#include "documents/tests/BillTestFixture.h"
#include "documents/tests/TestReturn.h"
#include "framework/QXDialogForms.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/core/Errors.h"
#include "platform/sql/Connection.h"
#include "server/core/hooks/DocumentHooks.h"

#include <gtest/gtest.h>

using platform::ClientDataSet;
using platform::Variant;
using tallytest::PluginFixture;

namespace {

using doctest_return::ReturnType;
using doctest_return::TTestReturnDM;

class DocEntry : public billtest::BillEntry {
protected:
    void SetUp() override
    {
        BillEntry::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        SetReturnRight(1);
    }
    // The stored right of the fixture's group on returns (1 full, 3 draft,
    // 2 read only), in force from a new log-in.
    void SetReturnRight(int value)
    {
        auto& set = env->server.Set(QStringLiteral("demo"));
        set.Execute(QStringLiteral("DELETE FROM T0010021 WHERE UserGroup = ? AND ObjType = 8104"), {Variant(PluginFixture::UserGroup)});
        set.Execute(QStringLiteral("INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue) VALUES (?, 8104, '退货', ?)"),
                    {Variant(PluginFixture::UserGroup), Variant(value)});
        Relogin();
    }
    void Execute(const QString& sql) { env->server.Set(QStringLiteral("demo")).Execute(sql); }
    QString StoredText(const QString& sql) { return Stored(sql).ToString(); }
};

struct Hooks : DocumentHooks::ScopedHandlers {
    explicit Hooks(DocumentHooks::Handler<DocumentHooks::DocumentArgs> before,
                   DocumentHooks::Handler<DocumentHooks::DocumentArgs> after = {})
        : ScopedHandlers(ReturnType, std::move(before), std::move(after))
    {
    }
};

TEST_P(DocEntry, ANewDocumentShowsPreviewsAndTheSaveTakesTheNext)
{
    TTestReturnDM dm;
    EXPECT_EQ(dm.Title(), QStringLiteral("销售退货"));
    EXPECT_TRUE(dm.Postable());
    EXPECT_EQ(dm.PackCalCase() + dm.QtyCalCase() + dm.UMRateCase(), QStringLiteral("QUQ"));
    dm.NewDocument();
    EXPECT_EQ(dm.DocState(), 1);
    EXPECT_EQ(dm.Header("DocEntry"), QStringLiteral("10000"));
    EXPECT_EQ(dm.Header("DocNum"), QStringLiteral("SR26030001"));
    EXPECT_EQ(dm.Header("DocStatus") + dm.Header("StatusDesc"), QStringLiteral("CG草稿"));
    EXPECT_EQ(dm.Header("DocType"), QStringLiteral("01"));
    EXPECT_EQ(dm.Header("Maker"), PluginFixture::User);
    EXPECT_TRUE(dm.cdsEntry.FieldByName(QStringLiteral("IncludeTax")).AsBoolean());
    dm.AddLine(7, "2");

    // Another document saved in between takes the previewed id and number.
    TTestReturnDM other;
    EXPECT_EQ(other.SavedDraft(), 10000);
    ASSERT_TRUE(dm.SaveDocument());
    EXPECT_EQ(dm.CurrentEntry(), 10001);
    EXPECT_EQ(dm.Header("DocNum"), QStringLiteral("SR26030002"));
    EXPECT_EQ(Stored(QStringLiteral("SELECT COUNT(*) FROM T0810420 WHERE DocEntry = 10001")).ToInt(), 1);
    EXPECT_FALSE(dm.IsModified(true));

    // The unit options come from the type's row; a type without one (or
    // with blanks) takes "Q", "U", "Q".
    Execute(QStringLiteral("UPDATE T0000050 SET PackCalCase = 'P', QtyCalCase = 'Q', UMRateCase = ' ' WHERE ObjType = 8104"));
    env->shell->ReopenListDataSet(QStringLiteral("CDS_ObjType"));
    TTestReturnDM again;
    EXPECT_EQ(again.PackCalCase() + again.QtyCalCase() + again.UMRateCase(), QStringLiteral("PQQ"));
    TTestReturnDM order(8101);
    EXPECT_EQ(order.PackCalCase() + order.QtyCalCase() + order.UMRateCase(), QStringLiteral("QUQ"));
    EXPECT_EQ(order.Title(), QStringLiteral("销售订单"));
    EXPECT_FALSE(order.Postable());

    // Without a numbering category the number stays empty.
    Execute(QStringLiteral("DELETE FROM T0000030 WHERE ObjType = 8104"));
    TTestReturnDM plain;
    plain.NewDocument();
    EXPECT_EQ(plain.Header("DocNum"), QString());
    EXPECT_EQ(plain.Header("NumCa"), QString());
}

// Blank rows, the pending-change test and navigation.
TEST_P(DocEntry, BlankRowsModifiedAndNavigation)
{
    TTestReturnDM dm;
    dm.SetMinRowCount(10);
    dm.NewDocument();
    EXPECT_FALSE(dm.IsModified(true));   // no real lines
    struct Case {
        int lines;
        int state;
        int rows;
    };
    for (const Case c : {Case{3, 1, 10}, Case{10, 1, 11}, Case{10, 3, 10}}) {
        SCOPED_TRACE(c.lines * 10 + c.state);
        dm.NewDocument();
        for (int i = 0; i < c.lines; ++i)
            dm.AddLine(7, "1");
        dm.SetState(c.state);
        dm.PadItemRows();
        EXPECT_EQ(dm.cdsItem.RecordCount(), c.rows);
        EXPECT_EQ(dm.LineCount(), c.lines);
    }
    dm.SetState(1);
    dm.PadItemRows();
    EXPECT_TRUE(dm.IsModified(true));
    EXPECT_EQ(dm.cdsItem.RecordCount(), 11);   // padded again
    ASSERT_TRUE(dm.SaveDocument());
    EXPECT_EQ(Stored(QStringLiteral("SELECT COUNT(*) FROM T0810420")).ToInt(), 10);   // blank rows are not stored
    EXPECT_FALSE(dm.IsModified(true));

    // A closed document's line change does not count.
    Execute(QStringLiteral("UPDATE T0810400 SET DocStatus = 'CL'"));
    dm.OpenDocument(dm.CurrentEntry());
    dm.cdsItem.First();
    dm.cdsItem.Edit();
    dm.cdsItem.FieldByName(QStringLiteral("Qty")).SetAsInteger(9);
    dm.cdsItem.Post();
    EXPECT_FALSE(dm.IsModified(true));
    dm.SetHeader("Remark", Variant(QStringLiteral("x")));   // the header flag counts
    EXPECT_TRUE(dm.IsModified(true));
    // The shell's "add" asks before it drops the change; only yes does.
    {
        billtest::Warnings w;
        w.Answer({2, 1});
        dm.RowActions().Append();
        EXPECT_EQ(dm.Header("Remark"), QStringLiteral("x"));
        dm.RowActions().Append();
        EXPECT_EQ(dm.cdsEntry.GetUpdateStatus(), platform::usInserted);
        EXPECT_EQ(dm.DocState(), 1);
        const QString question = QStringLiteral("question:凭证已被修改，继续将取消本次修改？");
        EXPECT_EQ(w.texts, (QStringList{question, question}));
    }

    // Navigation walks the open documents by date and number (the closed
    // one is left out); next on the last one opens nothing again.
    TTestReturnDM walk;
    walk.SavedDraft();
    walk.SavedDraft();
    walk.LastDocument();
    walk.FirstDocument();
    EXPECT_EQ(walk.CurrentEntry(), 10001);
    walk.NextDocument();
    EXPECT_EQ(walk.CurrentEntry(), 10002);
    const int opened = walk.opened;
    walk.NextDocument();
    EXPECT_EQ(walk.CurrentEntry(), 10002);
    EXPECT_EQ(walk.opened, opened);
    // Without a right navigation does nothing and the finder is refused
    // without its class.
    walk.SetAccess(0);
    walk.FirstDocument();
    EXPECT_EQ(walk.CurrentEntry(), 10002);
    try {
        walk.FindDocument();
        ADD_FAILURE() << "no finder class";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("没有定义查找窗体类"));
    }
}

// The cleared quantity (Qty - OpenQty of the current line) is exact where
// doubles are not: 0.3 - 0.1 is 0.19999999999999998 in doubles, 10.05 - 10
// 0.05000000000000071; lines still in state "0" or "N" have cleared none.
TEST_P(DocEntry, ClearedQuantityIsExact)
{
    TTestReturnDM dm;
    dm.NewDocument();
    dm.cdsItem.First();
    EXPECT_TRUE(dm.ClearedQty().IsZero());   // blank rows only
    dm.AddLine(7, "1");
    struct Case {
        const char* status;
        const char* qty;
        const char* open;
        const char* cleared;
    } const cases[] = {
        {"O", "0.3", "0.1", "0.2"},      {"O", "10.05", "10", "0.05"}, {"C", "1.1", "", "1.1"},
        {"O", "123456789.123456", "0.000001", "123456789.123455"},   {"0", "0.3", "0.1", "0"},
        {"N", "0.3", "0.1", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.qty);
        dm.cdsItem.First();
        dm.cdsItem.Edit();
        dm.cdsItem.FieldByName(QStringLiteral("ItStatus")).SetAsString(QLatin1String(c.status));
        dm.cdsItem.FieldByName(QStringLiteral("Qty")).SetAsString(QLatin1String(c.qty));
        dm.cdsItem.FieldByName(QStringLiteral("OpenQty"))
            .SetValue(*c.open ? Variant(QString::fromLatin1(c.open)) : Variant::Null());
        dm.cdsItem.Post();
        EXPECT_EQ(dm.ClearedQty().ToString(), QLatin1String(c.cleared));
    }
}

// A finder that answers at once with the returns its condition names.
class TInstantFinder : public TDocFindForm {
public:
    using TDocFindForm::TDocFindForm;
    platform::ClientDataSet found{QStringLiteral("found")};
    bool accept = true;
    int exec() override
    {
        found.Close();
        found.SetRemoteServer(QXDllExport::AppServer);
        found.SetProviderName(QStringLiteral("QX_SALDocReturn"));
        found.SetCommandText(QStringLiteral("WHERE ") + (FixedWhereText.isEmpty() ? QStringLiteral("1=1") : FixedWhereText) +
                             QStringLiteral(" ORDER BY DocEntry DESC"));
        found.Open();
        SetMainDataSet(&found);
        KeyValue = found.IsEmpty() ? Variant() : found.FieldByName(QStringLiteral("DocEntry")).Value();
        return accept ? QDialog::Accepted : QDialog::Rejected;
    }
};

// After a find, navigation walks the found list; without a right the
// finder lists nothing.
TEST_P(DocEntry, AFindMakesTheFoundListTheNavigationList)
{
    TTestReturnDM dm;
    for (int i = 0; i < 3; ++i)
        dm.SavedDraft();
    TInstantFinder* finder = nullptr;
    dm.FinderClass = [&finder](QWidget* owner) { return finder = new TInstantFinder(owner); };
    dm.FinderCondition = QStringLiteral("DocEntry <> 10001");
    dm.FindDocument();
    ASSERT_NE(finder, nullptr);
    EXPECT_EQ(dm.CurrentEntry(), 10002);   // the finder's choice
    dm.NextDocument();
    EXPECT_EQ(dm.CurrentEntry(), 10000);   // the found list skips 10001
    dm.SetAccess(0);
    dm.FindDocument();
    EXPECT_EQ(finder->FixedWhereText, QStringLiteral("-1=1"));
    EXPECT_TRUE(finder->found.IsEmpty());
}

TEST_P(DocEntry, NumbersFollowDateAndCategoryButNeverAHandWrittenOne)
{
    TTestReturnDM dm;
    dm.SavedDraft();
    dm.SetHeader("DocNum", Variant(QStringLiteral("typed over")));
    ASSERT_TRUE(dm.SaveDocument());
    EXPECT_EQ(dm.Header("DocNum"), QStringLiteral("SR26030001"));   // nothing numbering-related changed
    EXPECT_EQ(dm.Header("Modifier"), PluginFixture::User);
    dm.SetHeader("DocDate", billtest::Day(4, 2));
    ASSERT_TRUE(dm.SaveDocument());
    EXPECT_EQ(dm.Header("DocNum"), QStringLiteral("SR26040001"));
    dm.SetHeader("HandWrtten", Variant(true));
    dm.SetHeader("DocNum", Variant(QStringLiteral("手工-7")));
    dm.SetHeader("DocDate", billtest::Day(5, 9));
    ASSERT_TRUE(dm.SaveDocument());
    EXPECT_EQ(StoredText(QStringLiteral("SELECT DocNum FROM T0810400")), QStringLiteral("手工-7"));
}

// The first approval writes the inventory record and posts; approving
// again only saves; a second first approval finds the record.
TEST_P(DocEntry, ApprovalWritesOneInventoryRecordAndPostsOnce)
{
    billtest::Warnings w;
    w.Answer({1, 1});
    TTestReturnDM dm;
    dm.SavedDraft(2);
    dm.SetHeader("SpID", Variant(12));
    dm.AuditDocument();
    ASSERT_TRUE(w.texts.size() == 1) << w.texts.join(u'|').toStdString();
    EXPECT_EQ(w.texts.value(0), QStringLiteral("question:单据审核后就不可再修改，是否继续？"));
    EXPECT_EQ(dm.DocState(), 3);
    EXPECT_EQ(dm.SubTitle(), QStringLiteral("正文"));
    EXPECT_EQ(dm.posted, 1);
    EXPECT_EQ(StoredText(QStringLiteral("SELECT DocStatus FROM T0810400")), QStringLiteral("AC"));
    EXPECT_EQ(StoredText(QStringLiteral("SELECT Ratifier FROM T0810400")), PluginFixture::User);
    EXPECT_EQ(Stored(QStringLiteral("SELECT EmpID FROM T0101058 WHERE ObjType = 8104")).ToInt(), 12);
    EXPECT_EQ(Stored(QStringLiteral("SELECT COUNT(*) FROM T0101059 WHERE DocEntry = 10000 AND DocItID = 0")).ToInt(), 2);
    EXPECT_EQ(Stored(QStringLiteral("SELECT MAX(DocIt) FROM T0101059 WHERE DocEntry = 10000")).ToInt(), 2);   // lines 1 and 2

    dm.AuditDocument();   // already approved: saved again, no question
    EXPECT_EQ(w.texts.size(), 1);
    EXPECT_EQ(dm.posted, 1);

    // Back to a draft on the server (and given a voucher): the next
    // approval finds its record and does not post again.
    Execute(QStringLiteral("UPDATE T0810400 SET DocStatus = 'CG', StatusDesc = '草稿', JrnlID = 5"));
    dm.OpenDocument(10000);
    ASSERT_EQ(dm.DocState(), 1);
    dm.AuditDocument();
    EXPECT_EQ(dm.DocState(), 3);
    EXPECT_EQ(dm.posted, 1);
    EXPECT_EQ(Stored(QStringLiteral("SELECT COUNT(*) FROM T0101058")).ToInt(), 1);
    EXPECT_EQ(Stored(QStringLiteral("SELECT COUNT(*) FROM T0101059")).ToInt(), 2);
}

// Failures of an approving save: the posting, a hook refusal, a reload
// without header. Each is shown with its own text, nothing is stored, and
// the document stays on the form as the user left it.
TEST_P(DocEntry, AFailedApprovalStoresNothingAndKeepsThePendingChanges)
{
    const QString refusal = QStringLiteral("退货数量超过可退数量。");
    QString mode;
    Hooks hooks(
        [&](platform::sql::Connection&, const DocumentHooks::DocumentArgs&, QString& text) {
            if (mode == QLatin1String("before"))
                text = refusal;
        },
        [&](platform::sql::Connection& db, const DocumentHooks::DocumentArgs& args, QString&) {
            // The stored header moves out of the user's sight.
            if (mode == QLatin1String("hide"))
                db.Execute(QStringLiteral("UPDATE T0810400 SET DocEntry = DocEntry + 50000 WHERE DocEntry = ?"), {Variant(args.docEntry)});
        });
    struct Case {
        const char* mode;
        const char* warning;
    };
    for (const Case c : {Case{"post", "过账失败：科目未设置。"}, Case{"before", "退货数量超过可退数量。"},
                         Case{"hide", "用户权限限制导致凭证保存失败！"}}) {
        SCOPED_TRACE(c.mode);
        Execute(QStringLiteral("DELETE FROM T0810400"));
        Execute(QStringLiteral("DELETE FROM T0810420"));
        mode.clear();
        billtest::Warnings w;
        w.Answer({1});
        TTestReturnDM dm;
        const int entry = dm.SavedDraft();
        dm.SetHeader("Remark", Variant(QStringLiteral("改过")));
        mode = QLatin1String(c.mode);
        if (mode == QLatin1String("post"))
            dm.postFailure = QString::fromUtf8(c.warning);
        dm.AuditDocument();
        EXPECT_EQ(w.texts.value(1), QStringLiteral("warning:") + QString::fromUtf8(c.warning));
        EXPECT_EQ(dm.DocState(), 1);
        EXPECT_EQ(dm.Header("DocStatus"), QStringLiteral("CG"));
        EXPECT_EQ(dm.Header("Ratifier"), QString());
        EXPECT_EQ(dm.Header("Remark"), QStringLiteral("改过"));
        EXPECT_TRUE(dm.IsModified(true));
        EXPECT_EQ(StoredText(QStringLiteral("SELECT DocStatus FROM T0810400 WHERE DocEntry = %1").arg(entry)), QStringLiteral("CG"));
        EXPECT_EQ(Stored(QStringLiteral("SELECT COUNT(*) FROM T0810400 WHERE Remark IS NOT NULL")).ToInt(), 0);
        EXPECT_EQ(Stored(QStringLiteral("SELECT COUNT(*) FROM T0101058")).ToInt(), 0);
        // After the cause is gone the same document saves.
        mode.clear();
        dm.postFailure.clear();
        ASSERT_TRUE(dm.SaveDocument());
        EXPECT_EQ(StoredText(QStringLiteral("SELECT Remark FROM T0810400 WHERE DocEntry = %1").arg(entry)), QStringLiteral("改过"));
    }
}

// Of two modules approving one draft, the second is told of the first and
// the record is written once.
TEST_P(DocEntry, TwoApprovalsOfOneDraftTheSecondIsRefused)
{
    billtest::Warnings w;
    w.Answer({1, 1});
    TTestReturnDM first;
    const int entry = first.SavedDraft();
    TTestReturnDM second;
    second.OpenDocument(entry);
    first.AuditDocument();
    ASSERT_EQ(first.DocState(), 3);
    second.AuditDocument();
    EXPECT_EQ(w.texts.value(2), QStringLiteral("warning:其他用户已修改凭证。"));
    EXPECT_EQ(second.DocState(), 1);
    EXPECT_EQ(Stored(QStringLiteral("SELECT COUNT(*) FROM T0101058")).ToInt(), 1);
    EXPECT_EQ(first.posted + second.posted, 1);
}

// Delete, cancel, restore and close with their guards and questions.
// The return's module never cancels, restores nor closes, and its header
// provider refuses the first two; the base's state commands run here on a
// copy of that provider over the same tables that refuses none (a
// cancellable document of the base).
class TCancellableDM : public TTestReturnDM {
public:
    TCancellableDM()
    {
        cdsEntry.SetProviderName(QStringLiteral("QX_TestTradeDoc"));
        cdsNavigation.SetProviderName(QStringLiteral("QX_TestTradeDoc"));
    }
};

TEST_P(DocEntry, StateChangesFollowTheirGuards)
{
    env->server.SystemExecute(QStringLiteral(
        "INSERT INTO T0000120 (SysTag, SqlTag, StoredProc, SqlSelect, InitTag, FixWhere, DefWhere, RightWhere, OrderBy, "
        "RightTypes, RightRead, ReadTables, BillRole, WriteTables) SELECT SysTag, 'TestTradeDoc', StoredProc, SqlSelect, "
        "InitTag, FixWhere, DefWhere, RightWhere, OrderBy, RightTypes, RightRead, ReadTables, 'header', WriteTables "
        "FROM T0000120 WHERE SysTag = 'QX' AND SqlTag = 'SALDocReturn'"));
    env->server.SystemExecute(QStringLiteral(
        "INSERT INTO T0000121 (SysTag, SqlTag, TableName, Description, UpdateMode, UpdateFieldList, KeyFieldList) "
        "SELECT SysTag, 'TestTradeDoc', TableName, Description, UpdateMode, UpdateFieldList, KeyFieldList "
        "FROM T0000121 WHERE SysTag = 'QX' AND SqlTag = 'SALDocReturn'"));
    Relogin();
    billtest::Warnings w;
    TCancellableDM dm;
    const int draft = dm.SavedDraft();
    Execute(QStringLiteral("INSERT INTO T0000080 (ObjType, DocEntry, DocStatus) VALUES (8104, %1, 'CG')").arg(draft));
    Execute(QStringLiteral("INSERT INTO T0000080 (ObjType, DocEntry, DocStatus) VALUES (8104, %1, 'AC')").arg(draft));
    dm.CancelDocument();
    dm.CloseDocument();
    dm.RestoreDocument();
    EXPECT_EQ(w.texts, (QStringList{QStringLiteral("information:不能撤销此凭证！"), QStringLiteral("information:不能关闭此凭证。"),
                                    QStringLiteral("information:不能恢复此凭证！")}));
    w.texts.clear();
    w.Answer({1});
    dm.DeleteDocument();
    EXPECT_EQ(w.texts.value(0), QStringLiteral("question:是否删除当前凭证？"));
    EXPECT_EQ(Stored(QStringLiteral("SELECT COUNT(*) FROM T0810400")).ToInt(), 0);
    EXPECT_EQ(Stored(QStringLiteral("SELECT COUNT(*) FROM T0810420")).ToInt(), 0);
    EXPECT_EQ(StoredText(QStringLiteral("SELECT DocStatus FROM T0000080")), QStringLiteral("AC"));
    EXPECT_EQ(dm.DocState(), 1);   // a new document follows

    struct Step {
        const char* command;
        int answers;
        const char* stored;
        const char* desc;
        int state;
    };
    dm.SavedDraft();
    w.texts.clear();
    w.Answer({1});
    dm.AuditDocument();
    for (const Step s : {Step{"cancel", 1, "CA", "正文-撤销", 4}, Step{"restore", 0, "AC", "正文", 3},
                         Step{"close", 1, "CL", "正文-关闭", 5}}) {
        SCOPED_TRACE(s.command);
        w.texts.clear();
        if (s.answers)
            w.Answer({1});
        const QString command = QLatin1String(s.command);
        if (command == QLatin1String("cancel"))
            dm.CancelDocument();
        else if (command == QLatin1String("restore"))
            dm.RestoreDocument();
        else
            dm.CloseDocument();
        EXPECT_EQ(w.texts.size(), s.answers);
        EXPECT_EQ(StoredText(QStringLiteral("SELECT DocStatus FROM T0810400")), QLatin1String(s.stored));
        EXPECT_EQ(dm.SubTitle(), QString::fromUtf8(s.desc));
        EXPECT_EQ(dm.DocState(), s.state);
    }
    w.texts.clear();
    dm.DeleteDocument();
    EXPECT_EQ(w.texts.value(0), QStringLiteral("information:不能删除正文凭证！"));
    EXPECT_EQ(Stored(QStringLiteral("SELECT COUNT(*) FROM T0810400")).ToInt(), 1);
}

TEST_P(DocEntry, ApprovalLimitsAndTheMakerCheck)
{
    Execute(QStringLiteral("UPDATE T0010010 SET CTRDOCTOTAL = 1, MAXDOCTOTAL = 100, ModifyLimit = 1"));
    Relogin();
    TTestReturnDM dm;
    dm.SavedDraft();
    dm.SetHeader("DocTotal", Variant(500));
    try {
        dm.AuditDocument();
        ADD_FAILURE() << "approved above the limit";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("最大金额限制，不能对此凭证进行确认操作。"));
    }
    EXPECT_EQ(dm.DocState(), 1);
    // The server holds the same limit for an approval sent past the module.
    ASSERT_TRUE(dm.SaveDocument());
    {
        ClientDataSet crafted{QStringLiteral("crafted")};
        crafted.SetRemoteServer(QXDllExport::AppServer);
        crafted.SetProviderName(QStringLiteral("QX_SALDocReturn"));
        crafted.SetCommandText(QStringLiteral("WHERE DocEntry = %1").arg(dm.CurrentEntry()));
        crafted.Open();
        crafted.Edit();
        crafted.FieldByName(QStringLiteral("DocStatus")).SetAsString(QStringLiteral("AC"));
        crafted.Post();
        try {
            QXDllExport::ApplyUpdatesChecked(crafted);
            ADD_FAILURE() << "the server approved above the limit";
        } catch (const std::exception& e) {
            EXPECT_EQ(EntryData::MessageOf(e), QStringLiteral("最大金额限制，不能对此凭证进行确认操作。"));
        }
    }
    dm.SetHeader("DocTotal", Variant(80));
    {
        billtest::Warnings yes;
        yes.Answer({1});
        dm.AuditDocument();
    }
    EXPECT_EQ(dm.DocState(), 3);
    EXPECT_EQ(StoredText(QStringLiteral("SELECT DocStatus FROM T0810400")), QStringLiteral("AC"));
    // Another maker's saved document is not changed under ModifyLimit.
    EXPECT_TRUE(dm.CheckEditAllowed());
    Execute(QStringLiteral("UPDATE T0810400 SET MakerID = 'someone'"));
    dm.OpenDocument(dm.CurrentEntry());
    billtest::Warnings w;
    EXPECT_FALSE(dm.CheckEditAllowed());
    EXPECT_EQ(w.texts.value(0), QStringLiteral("warning:系统禁止修改/删除他人填制凭证。"));
}

// What the save refuses before the transaction: a validation with and
// without its text, a draft before the current period while automatic
// posting is on, a read-only right. Nothing is stored.
TEST_P(DocEntry, SaveGuardsRaiseTheirTextsAndStoreNothing)
{
    struct Checked : TTestReturnDM {
        QString refusal;
        bool ValidateDocument() override
        {
            ValidationText = refusal;
            return false;
        }
    };
    const auto raised = [](const std::function<void()>& body) {
        try {
            body();
        } catch (const platform::Error& e) {
            return e.Message();
        }
        return QStringLiteral("(nothing raised)");
    };
    {
        Checked dm;
        dm.NewDocument();
        dm.AddLine(7, "1");
        EXPECT_FALSE(dm.SaveDocument());   // refused without a text
        dm.refusal = QStringLiteral("退货数量不能为零。");
        EXPECT_EQ(raised([&] { dm.SaveDocument(); }), dm.refusal);
        EXPECT_EQ(dm.LineCount(), 1);
    }
    Execute(QStringLiteral("UPDATE T0100000 SET GLNowPeriodID = 4"));
    Relogin();
    TTestReturnDM dm;
    dm.NewDocument();
    dm.AddLine(7, "1");
    EXPECT_EQ(raised([&] { dm.SaveDocument(); }), EntryData::ClosedPeriodText());
    SetReturnRight(2);   // read only
    TTestReturnDM reader;
    reader.NewDocument();
    EXPECT_EQ(raised([&] { reader.SaveDocument(); }), QStringLiteral("操作权限限制！"));
    EXPECT_EQ(Stored(QStringLiteral("SELECT COUNT(*) FROM T0810400")).ToInt(), 0);
}

// Deltas written past the module are checked by the server's state rule.
TEST_P(DocEntry, CraftedDeltasAreRefusedByTheServer)
{
    billtest::Warnings w;
    w.Answer({1});
    TTestReturnDM dm;
    const int draft = dm.SavedDraft();
    const int approved = dm.SavedDraft();
    dm.AuditDocument();
    ASSERT_EQ(dm.DocState(), 3);
    SetReturnRight(3);   // drafts only
    const auto refusal = [&](const char* provider, int entry, const std::function<void(ClientDataSet&)>& change) {
        ClientDataSet ds{QStringLiteral("crafted")};
        ds.SetRemoteServer(QXDllExport::AppServer);
        ds.SetProviderName(QLatin1String(provider));
        ds.SetCommandText(QStringLiteral("WHERE DocEntry = %1").arg(entry));
        ds.Open();
        change(ds);
        try {
            QXDllExport::ApplyUpdatesChecked(ds);
        } catch (const std::exception& e) {
            return EntryData::MessageOf(e);
        }
        return QString();
    };
    const auto status = [](const char* code) {
        return [code](ClientDataSet& ds) {
            ds.Edit();
            ds.FieldByName(QStringLiteral("DocStatus")).SetAsString(QLatin1String(code));
            ds.Post();
        };
    };
    EXPECT_EQ(refusal("QX_SALDocReturn", draft, status("AC")), QStringLiteral("操作权限限制！"));
    EXPECT_EQ(refusal("QX_SALDocReturn", approved, [](ClientDataSet& ds) { ds.Delete(); }),
              QStringLiteral("只有草稿状态的凭证可以删除。"));
    EXPECT_EQ(refusal("QX_SALDocReturnIt", approved,
                      [](ClientDataSet& ds) {
                          ds.Edit();
                          ds.FieldByName(QStringLiteral("Qty")).SetAsInteger(99);
                          ds.Post();
                      }),
              QStringLiteral("操作权限限制！"));
    // A return is never cancelled nor closed, whatever the right.
    EXPECT_EQ(refusal("QX_SALDocReturn", approved, status("CA")), QStringLiteral("此类凭证不可以作废。"));
    EXPECT_EQ(refusal("QX_SALDocReturn", approved, status("CL")), QStringLiteral("此类凭证不可以关闭。"));
    EXPECT_EQ(StoredText(QStringLiteral("SELECT DocStatus FROM T0810400 WHERE DocEntry = %1").arg(approved)), QStringLiteral("AC"));
    // Lines of a closed return (as an older set may hold) never change.
    Execute(QStringLiteral("UPDATE T0810400 SET DocStatus = 'CL' WHERE DocEntry = %1").arg(approved));
    EXPECT_EQ(refusal("QX_SALDocReturnExpns", approved,
                      [&](ClientDataSet& ds) {
                          ds.Append();
                          ds.FieldByName(QStringLiteral("DocEntry")).SetAsInteger(approved);
                          ds.FieldByName(QStringLiteral("LineNum")).SetAsInteger(1);
                          ds.Post();
                      }),
              QStringLiteral("已关闭或已作废的凭证不能修改。"));
    EXPECT_EQ(StoredText(QStringLiteral("SELECT DocStatus FROM T0810400 WHERE DocEntry = %1").arg(draft)), QStringLiteral("CG"));
    // Nor restored at full right: one stored "CA" (as an older set may hold)
    // stays so.
    SetReturnRight(1);
    Execute(QStringLiteral("UPDATE T0810400 SET DocStatus = 'CA' WHERE DocEntry = %1").arg(draft));
    EXPECT_EQ(refusal("QX_SALDocReturn", draft, status("AC")), QStringLiteral("此类凭证不可以恢复。"));
    EXPECT_EQ(StoredText(QStringLiteral("SELECT DocStatus FROM T0810400 WHERE DocEntry = %1").arg(draft)), QStringLiteral("CA"));
}

// The approval of a trade document dated before the current inventory
// period (KCPostingFrom) is refused before its question; nothing is stored.
TEST_P(DocEntry, ApprovalInAClosedStockPeriodIsRefusedFirst)
{
    Execute(QStringLiteral("UPDATE T0100000 SET InvStartPeriodID = 2, InvNowPeriodID = 4"));
    Relogin();
    billtest::Warnings w;
    TTestReturnDM dm;
    ASSERT_GT(dm.SavedDraft(), 0);
    QString refusal;
    try {
        dm.AuditDocument();
    } catch (const platform::Error& e) {
        refusal = e.Message();
    }
    EXPECT_EQ(refusal, EntryData::ClosedStockPeriodText());
    EXPECT_TRUE(w.texts.isEmpty()) << w.texts.join(u'|').toStdString();
    EXPECT_EQ(StoredText(QStringLiteral("SELECT DocStatus FROM T0810400")), QStringLiteral("CG"));
    EXPECT_EQ(Stored(QStringLiteral("SELECT COUNT(*) FROM T0101058")).ToInt(), 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, DocEntry, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

} // namespace
