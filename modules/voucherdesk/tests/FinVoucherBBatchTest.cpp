// The GL journal's batch sign-offs: the placeholder filling of its batch
// texts, which selected vouchers each command takes, the batches run on
// the server (SQLite and PostgreSQL) over seeded vouchers (status texts,
// vouchers changed after loading skipped, 2 000 keys in one batch), and the
// journal's menu commands over its list: the stops that send nothing, the
// messages and the reload.

#include "modules/voucherdesk/journal/FinVoucherBForm.h"
#include "ledger/GLBatchText.h"
#include "ledger/rules/VoucherSignOff.h"
#include "client/ShellText.h"
#include "modules/voucherdesk/tests/VoucherSaveFixture.h"

#include "framework/common/pickers/DateifFrame.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/GridView.h"

#include "framework/QXDllExportHelpers.h"
#include "platform/core/Errors.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QRadioButton>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace vouchertest;
using GLBatchText::Command;
using GLBatchText::SelectedRow;

namespace {

// ---- placeholders

TEST(GLBatchReplaceParam, WholePlaceholdersOnePass)
{
    // The parameters are an ordered list of pairs and not a map, so a case controls which value is
    // filled in first and can also hand over the same name twice, as the refusal test below does.
    struct Case {
        const char* name;
        const char* text;
        QList<std::pair<QString, QString>> params;
        const char* expected;
    };
    // A placeholder counts only as a whole word. With @EndPeriod = 7, "@EndPeriodID" and
    // "@EndPeriod_2" stay as they are, while "@EndPeriod@DateWhere" is two placeholders because
    // the second @ ends the first name. The value for @DateWhere contains '@EndPeriod' and must
    // come out unchanged, although @EndPeriod is itself given as 3. Replacing one parameter after
    // another over the whole text would break that case.
    const std::vector<Case> cases{
        {"every occurrence", "A @EndPeriod B @EndPeriod", {{"@EndPeriod", "7"}}, "A 7 B 7"},
        {"longer names untouched", "@EndPeriodID @EndPeriod @EndPeriod_2", {{"@EndPeriod", "7"}}, "@EndPeriodID 7 @EndPeriod_2"},
        {"placeholders side by side", "P = @EndPeriod@DateWhere", {{"@EndPeriod", "7"}, {"@DateWhere", " AND X"}},
         "P = 7 AND X"},
        {"system variables untouched", "SELECT @@ROWCOUNT, @ROWCOUNT", {{"@ROWCOUNT", "1"}}, "SELECT @@ROWCOUNT, 1"},
        {"a value spelling a placeholder stays", "WHERE @DateWhere AND P = @EndPeriod",
         {{"@DateWhere", "Memo = '@EndPeriod'"}, {"@EndPeriod", "3"}}, "WHERE Memo = '@EndPeriod' AND P = 3"},
        {"empty value removes", "WHERE 1=1@DateWhere", {{"@DateWhere", ""}}, "WHERE 1=1"},
        {"names not given stay", "DECLARE @N int\nSET @N = @BeginPeriod", {{"@BeginPeriod", "2"}},
         "DECLARE @N int\nSET @N = 2"},
        {"case as given", "@endperiod @EndPeriod", {{"@EndPeriod", "5"}}, "@endperiod 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both sides go through fromUtf8, so a difference is a real difference in text and not in
        // encoding.
        EXPECT_EQ(GLBatchText::ReplaceParam(QString::fromUtf8(c.text), c.params), QString::fromUtf8(c.expected));
    }
}

TEST(GLBatchReplaceParam, RefusesNamesThatWouldChangeTheBatch)
{
    // The text declares @GLNowPeriodID, @Y and @z but only uses @EndPeriod. A name that is merely
    // used can be filled in. A declared one must be refused, since replacing it would turn
    // "DECLARE @Y int" into "DECLARE 4 int".
    const QString text = QStringLiteral("DECLARE @GLNowPeriodID int, @Y int\ndeclare @z int = 1\nSET @Y = @EndPeriod");
    struct Case {
        const char* name;
        QList<std::pair<QString, QString>> params;
        const char* error;
    };
    // The comparison with declared variables ignores case, so @Z is refused because of "declare
    // @z". The filling itself is case-sensitive, as the "case as given" row above shows. The last
    // row uses an undeclared name, so its error can come only from the repetition.
    const std::vector<Case> cases{
        {"declared variable", {{"@GLNowPeriodID", "4"}}, "批处理参数“@GLNowPeriodID”与批处理中声明的变量同名。"},
        {"declared after a comma", {{"@Y", "4"}}, "批处理参数“@Y”与批处理中声明的变量同名。"},
        {"declared in lower case", {{"@Z", "4"}}, "批处理参数“@Z”与批处理中声明的变量同名。"},
        {"no @", {{"EndPeriod", "4"}}, "批处理参数名“EndPeriod”无效。"},
        {"part of a word", {{"@End Period", "4"}}, "批处理参数名“@End Period”无效。"},
        {"twice", {{"@EndPeriod", "4"}, {"@EndPeriod", "5"}}, "批处理参数“@EndPeriod”重复。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            GLBatchText::ReplaceParam(text, c.params);
            // Reached only when ReplaceParam returns normally. An exception of another type is not
            // caught here and fails the test through the framework.
            ADD_FAILURE() << "no error";
        } catch (const platform::Error& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(c.error));
        }
    }
}

// ---- which vouchers a command takes

SelectedRow Row(int entry, bool a, bool c, bool d, const char* cashier = "", const char* maker = "m")
{
    // The defaults describe an unsigned voucher made by "m", who is not the user "t-1" of the
    // tests below. A row therefore triggers the approver rule only when the test names the maker.
    SelectedRow r;
    r.docEntry = entry;
    r.approved = a;
    r.checked = c;
    r.posted = d;
    r.cashierID = QString::fromUtf8(cashier);
    r.makerID = QString::fromUtf8(maker);
    return r;
}

TEST(GLBatchSelection, QualificationPerCommand)
{
    // One voucher per state: 1 draft, 2 approved, 3 approved and signed,
    // 4 checked, 5 posted, 6 signed draft ("0" is unsigned).
    const QList<SelectedRow> rows{Row(1, false, false, false, "0"), Row(2, true, false, false),
                                  Row(3, true, false, false, "41"), Row(4, true, true, false, "41"),
                                  Row(5, true, true, true, "41"), Row(6, false, false, false, "41")};
    struct Case {
        Command command;
        QList<int> taken;
    };
    // Approval takes rows neither approved nor posted (1, 6), and unapproval and check take
    // approved rows not yet checked (2, 3). The cashier signature also takes rows that already
    // carry one (3, 6), so it is the batch's own condition that leaves those alone on the server.
    // Removing a signature skips 1, because "0" counts as unsigned, and skips 4 and 5, because
    // they are checked.
    const std::vector<Case> cases{
        {Command::Approve, {1, 6}},      {Command::UnApprove, {2, 3}}, {Command::Check, {2, 3}},
        {Command::UnCheck, {4}},         {Command::Cashier, {1, 2, 3, 6}}, {Command::UnCashier, {3, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.command));
        // The default session names no user and sets no option, so the result depends on the row
        // states alone and no stop text is expected.
        const GLBatchText::Selection s = GLBatchText::Collect(c.command, rows, GLBatchText::Session{});
        EXPECT_EQ(s.entries, c.taken);
        EXPECT_TRUE(s.stop.isEmpty());
    }
}

TEST(GLBatchSelection, KeysOnceInSelectionOrderAndTheStops)
{
    GLBatchText::Session session;
    session.userID = QStringLiteral("t-1");
    // Three lines of voucher 9, one of voucher 4, in the order selected.
    const QList<SelectedRow> lines{Row(9, false, false, false), Row(4, false, false, false), Row(9, false, false, false),
                                   Row(9, false, false, false)};
    // The selection holds lines, not vouchers: 9, 4, 9, 9 becomes 9, 4. The first appearance
    // decides the position.
    EXPECT_EQ(GLBatchText::Collect(Command::Approve, lines, session).entries, (QList<int>{9, 4}));
    // KeyList removes repeated keys by itself, so it does not depend on Collect having done so. An
    // empty list must throw, because "IN ()" is not a condition that every server accepts.
    EXPECT_EQ(GLBatchText::KeyList({9, 4, 9}), QStringLiteral("DocEntry IN (9, 4)"));
    EXPECT_THROW(GLBatchText::KeyList({}), platform::Error);

    // Only posted vouchers: nothing qualifies and nothing stops.
    const GLBatchText::Selection none = GLBatchText::Collect(Command::Approve, {Row(5, true, true, true)}, session);
    // An empty result without a stop text is a separate outcome. The caller can tell "nothing to
    // do" from "not allowed" and show a different message for each.
    EXPECT_TRUE(none.entries.isEmpty() && none.stop.isEmpty());

    // The approver rule stops on a qualifying voucher of the user only.
    session.ratifierLimit = true;
    // One voucher made by the user is enough to stop the whole selection, even though voucher 1
    // could be approved on its own.
    EXPECT_EQ(GLBatchText::Collect(Command::Approve, {Row(1, false, false, false), Row(2, false, false, false, "", "t-1")}, session)
                  .stop,
              QStringLiteral("审核人与制单人不能为同一人。"));
    // Here the user's own voucher 2 is already approved and drops out before the approver rule
    // looks at it, so voucher 1 goes through without a stop.
    EXPECT_EQ(GLBatchText::Collect(Command::Approve, {Row(1, false, false, false), Row(2, true, false, false, "", "t-1")}, session)
                  .entries,
              QList<int>{1});

    // Option 11: one approved row anywhere in the selection stops the
    // signature, even one that would not qualify (checked).
    session.option11 = true;
    // Voucher 4 is checked and would not be signed anyway, yet its approved flag stops voucher 1
    // too. Option 11 is thus judged over the raw selection, while the approver rule above is
    // judged over the qualifying rows.
    const GLBatchText::Selection stopped =
        GLBatchText::Collect(Command::Cashier, {Row(1, false, false, false), Row(4, true, true, false)}, session);
    EXPECT_EQ(stopped.stop, QStringLiteral("系统参数控制凭证审核后不允许出纳签字。"));
    // A stop leaves the key list empty, so a caller that looked only at the entries would still
    // have nothing to send.
    EXPECT_TRUE(stopped.entries.isEmpty());
}

TEST(GLBatchSelection, CashierNeedsAWholeEmployeeId)
{
    // Zero is the answer for everything that is not entirely a positive whole number. "4a" must
    // not be read as 4, and "1 OR 1=1" must not reach the SQL text as a condition.
    for (const char* text : {"", " ", "0", "-3", "4a", "1 OR 1=1"})
        EXPECT_EQ(GLBatchText::CashierEmpID(QString::fromUtf8(text)), 0) << text;
    EXPECT_EQ(GLBatchText::CashierEmpID(QStringLiteral("41")), 41);
    GLBatchText::Session session;
    try {
        // The key list is valid and the session has no employee number, so the error can come only
        // from the cashier check made while the text is built, before a server is involved.
        GLBatchText::Batch(Command::Cashier, {1}, session);
        ADD_FAILURE() << "no error";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("执行失败，无效出纳用户不能进行出纳签字！"));
    }
}

} // namespace

// ---- the batches on the server

namespace {

// The employee number given to the session user. It is written as a number into the user table and
// comes back as the text "41" in CashierID.
constexpr int kCashier = 41;

// A snapshot of the columns that the sign-offs write. Most are kept as text so that NULL
// ("<null>") stays distinct from an empty string and from "0", which matters because the undo
// commands must store NULL.
struct StoredRow {
    QString status;      // DocStatus
    QString desc;        // StatusDesc
    bool approved = false;
    bool checked = false;
    QString cashier;     // CashierID, "<null>" when NULL
    QString ratifier;    // Ratifier, "<null>" when NULL
    QString checker;
};

} // namespace

// Fixture for the batches on a real server, run once per backend. Seed stores a voucher in a
// chosen state, Run executes a command's batch inside a transaction, and Read fetches the row
// again for comparison. The form fixture further down builds on it.
class GLJournalBatch : public VoucherSave {
protected:
    // The session user, whom the batches name as signer, is a cashier and
    // the maker of the seeded vouchers (RatifierLimit off but where a test
    // turns it on).
    void SetUp() override
    {
        VoucherSave::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be asked for here before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        Db().Execute(QStringLiteral("UPDATE T0010010 SET EmpID = ? WHERE UserID = 't-1'"), {Variant(kCashier)});
        Db().Execute(QStringLiteral("UPDATE T0100000 SET RatifierLimit = 0"));
        // The login comes after the updates, so the new session starts with the employee number
        // and the limit already stored.
        Relogin();
    }
    // A voucher header with one line, stored as given (its id).
    int Seed(int id, const char* autoTag, bool a, bool c, bool d, const char* cashier = nullptr, const char* maker = "t-1",
             int lines = 1)
    {
        // An approved or posted voucher is stored as AC and a plain draft as CG. A test that needs
        // the closed state CL sets it afterwards, as the rights test does with voucher 303.
        const QString status = d ? QStringLiteral("AC") : a ? QStringLiteral("AC") : QStringLiteral("CG");
        // StatusDesc starts as 'x' and the approver of an approved voucher as 'R', values the
        // batches do not write. A row that a batch touched by mistake therefore shows a change. A
        // null autoTag or cashier is stored as NULL, which differs from "N" or "0".
        Db().Execute(QStringLiteral("INSERT INTO T0210100 (DocEntry, ObjType, NumCa, DocNum, DocDate, PeriodID, DocStatus, "
                                    "StatusDesc, ApproveTag, CheckTag, DueTag, AutoTag, CashierID, MakerID, Maker, Ratifier) "
                                    "VALUES (?, 2101, 1, ?, '2026-03-05', 3, ?, 'x', ?, ?, ?, ?, ?, ?, 'm', ?)"),
                     {Variant(id), Variant(QString::number(id)), Variant(status), Variant(a), Variant(c), Variant(d),
                      autoTag ? Variant(QString::fromUtf8(autoTag)) : Variant(),
                      cashier ? Variant(QString::fromUtf8(cashier)) : Variant(), Variant(QString::fromUtf8(maker)),
                      a ? Variant(QStringLiteral("R")) : Variant()});
        // The lines exist because the journal lists one row per line: a voucher seeded with lines
        // = 3 appears as three rows sharing one DocEntry.
        for (int n = 1; n <= lines; ++n)
            Db().Execute(QStringLiteral("INSERT INTO T0210120 (DocEntry, DocIt, ItNum, ItAcctID, ItAcctCode, ItDebit) "
                                        "VALUES (?, ?, ?, 2, '100101', 10)"),
                         {Variant(id), Variant(n), Variant(n)});
        return id;
    }
    StoredRow Read(int id)
    {
        const auto text = [&](const char* column) {
            return StoredText(QStringLiteral("SELECT %1 FROM T0210100 WHERE DocEntry = %2").arg(QLatin1String(column)).arg(id));
        };
        StoredRow s;
        s.status = text("DocStatus");
        s.desc = text("StatusDesc");
        // The flag may be read back as "1" or as "true" in any case, depending on the backend, so
        // both count as set. Anything else, including "<null>", counts as not set.
        s.approved = text("ApproveTag") == QLatin1String("1") || text("ApproveTag").compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
        s.checked = text("CheckTag") == QLatin1String("1") || text("CheckTag").compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
        s.cashier = text("CashierID");
        s.ratifier = text("Ratifier");
        s.checker = text("Checker");
        return s;
    }
    GLBatchText::Session Me() const
    {
        // The date is fixed so that the stored ApproveDate can be checked exactly. The approver
        // limit and option 11 keep their defaults, so these sessions rely on the batch and the
        // server rather than on Collect.
        GLBatchText::Session s;
        s.userName = tallytest::PluginFixture::User;
        s.userID = QStringLiteral("t-1");
        s.today = QDate(2026, 3, 9);
        s.empID = QString::number(kCashier);
        return s;
    }
    // The command's batch over the ids, run as the journal runs it.
    void Run(Command command, const QList<int>& ids, const GLBatchText::Session& session)
    {
        // The batch text is built inside the try block, so an error from building it ends the
        // transaction just as an error from the server does. The exception is passed on after the
        // rollback, because the tests check its message.
        QXDllExport::ServerBeginTrans();
        try {
            QXDllExport::ExecuteBatch(GLBatchText::Batch(command, ids, session));
        } catch (...) {
            QXDllExport::ServerRollbackTrans();
            throw;
        }
        QXDllExport::ServerCommitTrans();
    }
};

TEST_P(GLJournalBatch, StatusTextsAndSignOffFields)
{
    // The three vouchers differ in AutoTag: "Y" gets the system-generated status text, while "N"
    // and NULL both get the plain one. A comparison with 'N' alone would miss the NULL row.
    const int sys = Seed(101, "Y", false, false, false);
    const int hand = Seed(102, "N", false, false, false);
    const int nullTag = Seed(103, nullptr, false, false, false, "0");
    ASSERT_NO_THROW(Run(Command::Approve, {sys, hand, nullTag}, Me()));
    EXPECT_EQ(Read(sys).desc, QStringLiteral("系统产生-正文"));
    EXPECT_EQ(Read(hand).desc, QStringLiteral("正文"));
    EXPECT_EQ(Read(nullTag).desc, QStringLiteral("正文"));
    for (int id : {sys, hand, nullTag}) {
        EXPECT_EQ(Read(id).status, QStringLiteral("AC"));
        EXPECT_TRUE(Read(id).approved);
        EXPECT_EQ(Read(id).ratifier, tallytest::PluginFixture::User);
    }
    EXPECT_EQ(StoredText(QStringLiteral("SELECT RatifierID FROM T0210100 WHERE DocEntry = 101")), QStringLiteral("t-1"));
    EXPECT_TRUE(StoredText(QStringLiteral("SELECT ApproveDate FROM T0210100 WHERE DocEntry = 101")).startsWith(QLatin1String("2026-03-09")));

    // The signature is written on three approved vouchers. The "0" that voucher 103 was seeded
    // with counts as unsigned and is replaced by 41.
    ASSERT_NO_THROW(Run(Command::Cashier, {sys, hand, nullTag}, Me()));
    EXPECT_EQ(Read(nullTag).cashier, QStringLiteral("41"));
    // Only voucher 102 is checked, so the unapproval that follows meets two vouchers it may change
    // and one it must leave alone.
    ASSERT_NO_THROW(Run(Command::Check, {hand}, Me()));
    EXPECT_EQ(Read(hand).checker, tallytest::PluginFixture::User);
    EXPECT_TRUE(Read(hand).checked);

    // Unapproval: the checked voucher stays; the others lose the signature.
    ASSERT_NO_THROW(Run(Command::UnApprove, {sys, hand, nullTag}, Me()));
    EXPECT_EQ(Read(sys).desc, QStringLiteral("系统产生"));
    EXPECT_EQ(Read(nullTag).desc, QStringLiteral("草稿"));
    // Unapproval takes back the cashier signature together with the approval, and both end as NULL
    // rather than as an empty string or "0".
    EXPECT_EQ(Read(sys).cashier, QStringLiteral("<null>"));
    EXPECT_EQ(Read(sys).ratifier, QStringLiteral("<null>"));
    EXPECT_EQ(Read(sys).status, QStringLiteral("CG"));
    EXPECT_EQ(Read(hand).status, QStringLiteral("AC"));
    EXPECT_EQ(Read(hand).cashier, QStringLiteral("41"));

    // The order matters: a checked voucher keeps its signature, so the check has to be undone
    // before UnCashier can have an effect on voucher 102.
    ASSERT_NO_THROW(Run(Command::UnCheck, {hand}, Me()));
    EXPECT_FALSE(Read(hand).checked);
    EXPECT_EQ(Read(hand).checker, QStringLiteral("<null>"));
    ASSERT_NO_THROW(Run(Command::UnCashier, {hand}, Me()));
    EXPECT_EQ(Read(hand).cashier, QStringLiteral("<null>"));
}

TEST_P(GLJournalBatch, VouchersChangedAfterLoadingAreSkipped)
{
    // The list showed every voucher unapproved, unchecked, unposted and
    // unsigned; another session has since changed each of them.
    struct Case {
        const char* name;
        Command command;
        bool a, c, d;
        const char* cashier;
    };
    // Each row pairs a command with a state in which the stored voucher no longer qualifies. For
    // example, signing a voucher that now carries cashier "7" must leave the 7 and not overwrite
    // it with 41. The batch has to repeat the qualification in its own conditions, because the
    // keys come from an older list.
    const std::vector<Case> cases{
        {"approved meanwhile, approve", Command::Approve, true, false, false, nullptr},
        {"posted meanwhile, approve", Command::Approve, false, false, true, nullptr},
        {"checked meanwhile, unapprove", Command::UnApprove, true, true, false, nullptr},
        {"checked meanwhile, check", Command::Check, true, true, false, nullptr},
        {"signed meanwhile, sign", Command::Cashier, false, false, false, "7"},
        {"checked meanwhile, sign", Command::Cashier, true, true, false, nullptr},
        {"checked meanwhile, unsign", Command::UnCashier, true, true, false, "7"},
        {"posted meanwhile, uncheck", Command::UnCheck, true, true, true, nullptr},
    };
    int id = 200;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int changed = Seed(++id, "N", c.a, c.c, c.d, c.cashier);
        const StoredRow before = Read(changed);
        // Skipping is silent: the batch has to succeed while changing nothing, so that one
        // outdated voucher does not fail the others in the same selection.
        ASSERT_NO_THROW(Run(c.command, {changed}, Me()));
        const StoredRow after = Read(changed);
        // The fields are compared as tuples because StoredRow has no comparison of its own. The
        // extra parentheses keep the commas inside the braces from being taken as separate macro
        // arguments.
        EXPECT_EQ((std::tuple{after.status, after.desc, after.approved, after.checked, after.cashier, after.ratifier, after.checker}),
                  (std::tuple{before.status, before.desc, before.approved, before.checked, before.cashier, before.ratifier,
                              before.checker}));
    }
}

TEST_P(GLJournalBatch, TwoThousandVouchersInOneBatch)
{
    // SQLite's expression depth is what an OR chain of keys would break.
    QList<int> ids;
    QStringList headers, lines;
    // The keys run from 1000 to 2999. Even positions get 'N' and odd ones 'Y', so exactly 1000
    // vouchers must end with the system-generated text, which the last check counts.
    for (int i = 0; i < 2000; ++i) {
        const int id = 1000 + i;
        ids.append(id);
        // The first arg call fills both places marked %1, the key and the quoted number. The
        // second then fills %2 with a literal that already carries its quotes.
        headers << QStringLiteral("(%1, 2101, 1, '%1', 'CG', %2, 't-1')").arg(id).arg(QLatin1String(i % 2 ? "'Y'" : "'N'"));
        lines << QStringLiteral("(%1, 1, 1, 2)").arg(id);
    }
    Db().Execute(QStringLiteral("INSERT INTO T0210100 (DocEntry, ObjType, NumCa, DocNum, DocStatus, AutoTag, MakerID) VALUES ") +
                 headers.join(u','));
    Db().Execute(QStringLiteral("INSERT INTO T0210120 (DocEntry, DocIt, ItNum, ItAcctID) VALUES ") + lines.join(u','));
    // The flags were left out of the insert, so this also shows that a voucher whose approval
    // columns were never written counts as unapproved.
    ASSERT_NO_THROW(Run(Command::Approve, ids, Me()));
    EXPECT_EQ(Stored(QStringLiteral("SELECT COUNT(*) FROM T0210100 WHERE ApproveTag = 1 AND DocStatus = 'AC'")).ToInt(), 2000);
    EXPECT_EQ(Stored(QStringLiteral("SELECT COUNT(*) FROM T0210100 WHERE StatusDesc = '系统产生-正文'")).ToInt(), 1000);
}

// A draft-level user (3 on 2101) signs vouchers off only where the
// sign-off table lets level 2 (the cashier); approval, check and their
// undo, and any state but closed or cancelled, need full right on 2101,
// whatever the batch declares. The posting's marks and the return of
// posted vouchers to their state before the posting are no approval.
TEST_P(GLJournalBatch, BatchSignOffsNeedTheApprovalLevel)
{
    Db().Execute(QStringLiteral("UPDATE T0010021 SET RightValue = 3 WHERE ObjType = 2101"));
    // The lowered right is stored before the login, so the session under test starts with it.
    Relogin();
    const int draft = Seed(301, "N", false, false, false);
    const int approved = Seed(302, "N", true, false, false);
    const int posted = Seed(303, "N", true, false, true);
    // Seed stores posted vouchers as AC. Setting CL here makes the later return to AC a visible
    // change.
    Db().Execute(QStringLiteral("UPDATE T0210100 SET DocStatus = 'CL' WHERE DocEntry = 303"));
    // Returns the error text, or an empty string when the batch ran. It opens no transaction,
    // unlike Run, so an allowed statement keeps its effect for the cases after it.
    const auto failure = [](const QString& text) {
        try {
            QXDllExport::ExecuteBatch(text);
        } catch (const platform::Error& e) {
            return e.Message();
        }
        return QString();
    };
    const QString refused = QStringLiteral("需要单据的全部权限");
    // Each command gets a voucher it would really change: the draft for approval, the approved one
    // for unapproval and check. The refusal thus comes from the right and not from an empty match.
    for (Command c : {Command::Approve, Command::UnApprove, Command::Check}) {
        SCOPED_TRACE(int(c));
        EXPECT_TRUE(failure(GLBatchText::Batch(c, {c == Command::Approve ? draft : approved}, Me())).contains(refused));
    }
    const QString head = QStringLiteral("-- rights: 2101, 2171, 2051, 2055\n-- writes: T0210100\n");
    // The cases run in order on the same rows. "The posting" sets voucher 301 to DueTag = 1 and
    // CL, and the last case brings it back to CG, so the two must stay in this order. The refused
    // returns differ from the allowed one in the approval condition: without it, or with it
    // weakened by an OR, unapproved vouchers would be set to AC.
    struct Case {
        const char* what;
        const char* statement;
        bool allowed;
    } cases[] = {
        {"the state alone", "UPDATE T0210100 SET DocStatus = 'AC' WHERE DocEntry = 301", false},
        {"the approval mark alone", "UPDATE T0210100 SET ApproveTag = 1 WHERE DocEntry = 301", false},
        {"the state computed", "UPDATE T0210100 SET DueTag = 0, DocStatus = CASE WHEN ApproveTag = 1 THEN 'AC' ELSE 'CG' END "
                               "WHERE DueTag = 1", false},
        {"a return without the approval condition", "UPDATE T0210100 SET DueTag = 0, DocStatus = 'AC' WHERE DueTag = 1", false},
        {"a return with the condition in an OR",
         "UPDATE T0210100 SET DueTag = 0, DocStatus = 'AC' WHERE DueTag = 1 OR ISNULL(ApproveTag, 0) = 1", false},
        {"back to draft without the posting", "UPDATE T0210100 SET DocStatus = 'CG' WHERE DocEntry = 302", false},
        {"the posting", "UPDATE T0210100 SET DueTag = 1, DocStatus = 'CL', StatusDesc = '已登帐' WHERE DocEntry = 301", true},
        {"the approved posted back", "UPDATE T0210100 SET PurseBearer = NULL, DueTag = 0, DocStatus = 'AC' "
                                     "WHERE ISNULL(ApproveTag, 0) = 1 AND DueTag = 1 AND DocEntry = 303", true},
        {"the unapproved posted back", "UPDATE T0210100 SET DueTag = 0, DocStatus = 'CG' WHERE DueTag = 1 "
                                       "AND ISNULL(ApproveTag, 0) <> 1 AND DocEntry = 301", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString got = failure(head + QString::fromUtf8(c.statement));
        if (c.allowed)
            EXPECT_EQ(got, QString());
        else
            EXPECT_TRUE(got.contains(refused)) << got.toStdString();
    }
    // The draft has been posted and returned by now, so it is CG again and still unapproved, ready
    // for the approval at the end of the test.
    EXPECT_EQ(Read(draft).status, QStringLiteral("CG"));
    EXPECT_FALSE(Read(draft).approved);
    EXPECT_EQ(Read(posted).status, QStringLiteral("AC"));
    // The same user who was refused approval may sign as cashier, since the signature has its own
    // entry in the sign-off table.
    ASSERT_NO_THROW(Run(Command::Cashier, {approved}, Me()));
    EXPECT_EQ(Read(approved).cashier, QString::number(kCashier));

    // Full right on the posting run does not stand in for the voucher's own.
    Db().Execute(QStringLiteral("DELETE FROM T0010021 WHERE ObjType = 2051"));
    // The groups that hold a right on 2101 get right 1 on 2051, while their right on 2101 stays at
    // 3. The old 2051 rows go first so that no group ends up with two.
    Db().Execute(QStringLiteral("INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue) "
                                "SELECT UserGroup, 2051, 'x', 1 FROM T0010021 WHERE ObjType = 2101"));
    Relogin();
    EXPECT_TRUE(failure(QStringLiteral("-- rights: 2051\n-- writes: T0210100\n"
                                       "UPDATE T0210100 SET DocStatus = 'AC', ApproveTag = 1 WHERE DocEntry = 301"))
                    .contains(refused));
    // Raising the right on 2101 is the only change before the approval succeeds, which ties the
    // refusals above to that right.
    Db().Execute(QStringLiteral("UPDATE T0010021 SET RightValue = 1 WHERE ObjType = 2101"));
    Relogin();
    EXPECT_EQ(failure(GLBatchText::Batch(Command::Approve, {draft}, Me())), QString());
    EXPECT_EQ(Read(draft).status, QStringLiteral("AC"));
}

// The signers a batch writes are the session user (NULL for an undo), and
// with RatifierLimit on no row the batch approves is the user's own: the
// batch is refused whole, whether or not the session holds a transaction.
// The cashier signature needs level 1 or 2 on either declared type.
TEST_P(GLJournalBatch, BatchSignOffsKeepTheApprovalHooks)
{
    const auto failure = [](const QString& text) {
        try {
            QXDllExport::ExecuteBatch(text);
        } catch (const platform::Error& e) {
            return e.Message();
        }
        return QString();
    };
    // Both vouchers are made by "m-2", so the rule against approving one's own voucher cannot
    // interfere with the cases on signer names.
    const int draft = Seed(401, "N", false, false, false, nullptr, "m-2");
    const int approved = Seed(402, "N", true, false, false, nullptr, "m-2");
    const QString head = QStringLiteral("-- rights: 2101, 2171\n-- writes: T0210100\n");
    // The fragment ends in a comma on purpose: each case appends the signer columns and the WHERE
    // clause, so the cases differ only in who is named as approver.
    const QString approve = QStringLiteral("UPDATE T0210100 SET ApproveTag = 1, DocStatus = 'AC', ");
    const QString me = ShellText::Quoted(tallytest::PluginFixture::User);
    const QString notMe = QStringLiteral("只能写入当前登录的用户或空值");
    struct Case {
        const char* what;
        QString batch;
        QString refused;   // a part of the refusal; empty: runs
    };
    // A signer must be a literal that matches the session user, so a variable is refused even when
    // it holds the right name, and so is a column. The id is compared without regard to case:
    // 'T-1' passes for "t-1". That case approves voucher 401 and the undo after it takes the
    // approval back, so their order matters.
    const std::vector<Case> cases{
        {"another approver's name", approve + "Ratifier = '王五', RatifierID = 't-1' WHERE DocEntry = 401", notMe},
        {"another approver's id", approve + "Ratifier = " + me + ", RatifierID = 'x-9' WHERE DocEntry = 401", notMe},
        {"the approver from a variable",
         "DECLARE @n nvarchar(20) = " + me + "\n" + approve + "Ratifier = @n, RatifierID = 't-1' WHERE DocEntry = 401", notMe},
        {"the approver from a column", approve + "Ratifier = Maker, RatifierID = MakerID WHERE DocEntry = 401", notMe},
        {"another checker", "UPDATE T0210100 SET Checker = '王五', CheckerID = 'x-9', CheckTag = 1 WHERE DocEntry = 402", notMe},
        {"another cashier", "UPDATE T0210100 SET CashierID = '99' WHERE DocEntry = 402", QStringLiteral("出纳职员号")},
        {"the session user, id in another case",
         approve + "Ratifier = " + me + ", RatifierID = 'T-1' WHERE DocEntry = 401", QString()},
        {"the undo", "UPDATE T0210100 SET Ratifier = NULL, RatifierID = NULL, ApproveTag = 0, DocStatus = 'CG' "
                     "WHERE DocEntry = 401", QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString got = failure(head + c.batch);
        if (c.refused.isEmpty())
            EXPECT_EQ(got, QString());
        else
            EXPECT_TRUE(got.contains(c.refused)) << got.toStdString();
    }
    // Voucher 402 still has neither cashier nor checker, which shows that the refused statements
    // stored nothing before they were turned down.
    EXPECT_EQ(Read(approved).cashier, QStringLiteral("<null>"));
    EXPECT_EQ(Read(approved).checker, QStringLiteral("<null>"));
    EXPECT_FALSE(Read(draft).approved);

    // RatifierLimit: the user's own voucher (stored in another case, with
    // blanks), in the second statement of the batch or through a variable.
    Db().Execute(QStringLiteral("UPDATE T0100000 SET RatifierLimit = 1"));
    const int other = Seed(411, "Y", false, false, false, nullptr, "m-2");
    // The maker is stored as " T-1 " while the user is "t-1". A plain text comparison would take
    // them for two people and let the user approve their own voucher.
    const int own = Seed(412, "N", false, false, false, nullptr, " T-1 ");
    const QString maker = VoucherSignOff::MakerIsApproverText();
    // The same batch is tried twice, first without a surrounding transaction and then through Run,
    // which opens one. Both must give the same message.
    EXPECT_EQ(failure(GLBatchText::Batch(Command::Approve, {other, own}, Me())), maker);
    try {
        Run(Command::Approve, {other, own}, Me());
        ADD_FAILURE() << "no error";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.Message(), maker);
    }
    // The key is in a variable, so the voucher cannot be recognised from a number in the WHERE
    // clause. The rule has to hold for the rows the statement really reaches.
    EXPECT_EQ(failure(head + "DECLARE @e int = 412\n" + approve + "Ratifier = " + me +
                      ", RatifierID = 't-1' WHERE DocEntry = @e"),
              maker);
    // Voucher 411 was made by someone else and would be allowed alone. It must stay unapproved as
    // well, because a refused batch leaves no part behind.
    for (int id : {other, own}) {
        EXPECT_FALSE(Read(id).approved) << id;
        EXPECT_EQ(Read(id).ratifier, QStringLiteral("<null>")) << id;
    }
    // The limit is still on here, and two vouchers made by others pass, so it does not block
    // approval in general.
    ASSERT_NO_THROW(Run(Command::Approve, {other, draft}, Me()));
    EXPECT_TRUE(Read(other).approved);
    // No login follows this change, so the limit has to be read when the batch runs and not
    // remembered from the start of the session.
    Db().Execute(QStringLiteral("UPDATE T0100000 SET RatifierLimit = 0"));
    ASSERT_NO_THROW(Run(Command::Approve, {own}, Me()));
    EXPECT_TRUE(Read(own).approved);

    // The cashier with the draft level on the journal (2171) only.
    Db().Execute(QStringLiteral("DELETE FROM T0010021 WHERE ObjType = 2171"));
    // The new rows take their user groups from the 2101 rows, so this insert has to come before
    // those are deleted. Afterwards the groups hold level 2 on 2171 and nothing on 2101.
    Db().Execute(QStringLiteral("INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue) "
                                "SELECT UserGroup, 2171, 'x', 2 FROM T0010021 WHERE ObjType = 2101"));
    Db().Execute(QStringLiteral("DELETE FROM T0010021 WHERE ObjType = 2101"));
    Relogin();
    ASSERT_NO_THROW(Run(Command::Cashier, {approved}, Me()));
    EXPECT_EQ(Read(approved).cashier, QString::number(kCashier));
}

// Runs each test of the fixture once per backend and puts the backend's name into the test name,
// so a failure shows which server it happened on.
INSTANTIATE_TEST_SUITE_P(Backends, GLJournalBatch, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

// ---- the journal's commands

class GLJournalBatchForm : public GLJournalBatch {
protected:
    void SetUp() override
    {
        GLJournalBatch::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        env->GrantRight(2171);   // the journal's list
        Db().Execute(QStringLiteral("UPDATE T0010010 SET EmpID = %1 WHERE UserID = 't-1'").arg(kCashier));
        // The cashier needs an entry that is not frozen besides the employee number. The frozen
        // case below changes this row.
        Db().Execute(QStringLiteral("INSERT INTO T0211100 (CashierID, Frozen) VALUES (%1, 0)").arg(kCashier));
        Db().Execute(QStringLiteral("UPDATE T0100000 SET RatifierLimit = 0"));
        Relogin();
    }
    void TearDown() override
    {
        // The form goes before the base fixture takes down what the form works with, such as its
        // database session.
        form.reset();
        GLJournalBatch::TearDown();
    }
    TFinVoucherBForm& Open()
    {
        // A second call replaces the earlier form, so settings that a test changed on the old one
        // do not carry over. References to the old form are invalid after that.
        form.reset(TQXCustomForm::Create<TFinVoucherBForm>());
        bool canShow = true;
        form->PrepareModule(canShow);
        // The range covers March 2026, which includes the fixed date 2026-03-05 that Seed gives
        // its vouchers. It is set after PrepareModule and before LoadData, so the first load
        // already uses it.
        form->DateFrame->SetDates(QDate(2026, 3, 1), QDate(2026, 3, 31));
        // Every state listed (the posting group starts at "未登帐").
        form->rbStatus[TFinVoucherBForm::fgPost][2]->setChecked(true);
        form->ShowModule(canShow);
        form->LoadData(true);
        return *form;
    }
    // The list rows of these vouchers selected (all their lines, or the
    // first only).
    void Select(const QList<int>& entries, bool firstLineOnly = false)
    {
        // Record positions in the data set are used directly as row numbers of the grid's model,
        // so this works only while both have the same order.
        platform::ClientDataSet& ds = *form->cdsData;
        platform::ui::DataSetModel* model = form->cxgData->Model();
        form->cxgData->ClearSelection();
        const int entry = ds.FieldByName(QStringLiteral("DocEntry")).Index();
        const int itNum = ds.FieldByName(QStringLiteral("ItNum")).Index();
        for (int r = 0; r < ds.RecordCount(); ++r)
            if (entries.contains(ds.ValueAt(r, entry).ToInt()) && (!firstLineOnly || ds.ValueAt(r, itNum).ToInt() == 1))
                form->cxgData->selectionModel()->select(model->index(r, 0),
                                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // The dialogs shown, "kind:text" joined by "|".
    QString Run(void (TFinVoucherBForm::*command)(), std::initializer_list<int> answers = {})
    {
        // The recorder must exist before the command runs, because it supplies the answers and
        // collects the texts. Without given answers the questions count as accepted. This Run
        // hides the batch version inherited from GLJournalBatch, so in this fixture the name means
        // a menu command.
        billtest::Warnings w;
        w.Answer(answers);
        (form.get()->*command)();
        return w.texts.join(u'|');
    }
    // Owned by the fixture and empty until Open is called, so Select and Run need an Open before
    // them.
    std::unique_ptr<TFinVoucherBForm> form;
};

TEST_P(GLJournalBatchForm, ApprovesTheSelectedVouchersAndReloads)
{
    // Three, two and one lines give six list rows: 0 to 2 for voucher 1, 3 and 4 for voucher 2,
    // and 5 for voucher 3. The row numbers used below rest on this.
    Seed(1, "Y", false, false, false, nullptr, "t-1", 3);
    Seed(2, "N", false, false, false, nullptr, "t-1", 2);
    Seed(3, "N", false, false, false);
    Open();
    ASSERT_EQ(form->cdsData->RecordCount(), 6);
    // Three lines of voucher 1 and one of voucher 2; voucher 3 unselected.
    Select({1});
    form->cxgData->selectionModel()->select(form->cxgData->Model()->index(3, 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Four selected rows stand for two vouchers. One selected line is enough to have voucher 2
    // approved as a whole.
    ASSERT_EQ(form->SelectedDataRows().size(), 4);
    EXPECT_EQ(Run(&TFinVoucherBForm::menBApproveClick), QStringLiteral("question:是否成批审核选中的凭证？"));
    EXPECT_EQ(Read(1).desc, QStringLiteral("系统产生-正文"));
    EXPECT_EQ(Read(2).desc, QStringLiteral("正文"));
    EXPECT_FALSE(Read(3).approved);
    // The list was read again: the approved flag shows on the first lines.
    const int tag = form->cdsData->FieldByName(QStringLiteral("ApproveTag")).Index();
    // Row 0 belongs to voucher 1 and row 5 to voucher 3. The flag in the client's own data can
    // only have changed through a new load, as the batch writes to the server alone.
    EXPECT_TRUE(form->cdsData->ValueAt(0, tag).ToBool());
    EXPECT_FALSE(form->cdsData->ValueAt(5, tag).ToBool());

    // The check runs from the approve entry; "no" sends nothing.
    Select({1, 2, 3});
    // The answer 2 is "no". Nothing is sent and the selection stays, so the next call can run the
    // same command without selecting again.
    EXPECT_EQ(Run(&TFinVoucherBForm::menPFHClick, {2}), QStringLiteral("question:是否成批复核选中的凭证？"));
    EXPECT_FALSE(Read(1).checked);
    EXPECT_EQ(Run(&TFinVoucherBForm::menPFHClick), QStringLiteral("question:是否成批复核选中的凭证？"));
    EXPECT_TRUE(Read(1).checked && Read(2).checked);
    // Voucher 3 was selected too but is not approved, so the check passes over it without a
    // message while the other two go through.
    EXPECT_FALSE(Read(3).checked);
}

TEST_P(GLJournalBatchForm, StopsBeforeAnythingIsSent)
{
    Seed(1, "N", false, false, false, nullptr, "other");
    Seed(2, "N", false, false, false);                       // made by the user
    Seed(3, "N", true, false, false);                        // approved
    Seed(4, "N", true, true, true, "41");                    // posted
    struct Case {
        const char* name;
        // Runs after the form is open, because several cases change fields of the form. It may be
        // empty.
        std::function<void()> setUp;
        void (TFinVoucherBForm::*command)();
        QList<int> selected;
        const char* dialogs;
    };
    // The expected texts also fix the order of the steps. The approver rule and "nothing to do"
    // show up after the question, while option 11 and the cashier check end the command before any
    // question is asked. Option 11 is the eleventh character of FinOptions, hence ten zeros and a
    // 1.
    const std::vector<Case> cases{
        {"the approver made one of them", [this] { form->RatifierLimit = true; },
         &TFinVoucherBForm::menBApproveClick, {1, 2},
         "question:是否成批审核选中的凭证？|warning:审核人与制单人不能为同一人。"},
        {"nothing to approve", nullptr, &TFinVoucherBForm::menBApproveClick, {4},
         "question:是否成批审核选中的凭证？|information:选中凭证中没有需要审核的凭证。"},
        {"option 11 with an approved voucher", [this] { form->FinOptions = QStringLiteral("00000000001"); },
         &TFinVoucherBForm::menBCashierClick, {1, 3}, "warning:系统参数控制凭证审核后不允许出纳签字。"},
        {"no employee (0)", [this] {
             Db().Execute(QStringLiteral("UPDATE T0010010 SET EmpID = 0"));
             Relogin();
             // The form is opened again after the new login, so the command works with a form
             // created in the session that has employee number 0.
             Open();
         },
         &TFinVoucherBForm::menBCashierClick, {1, 2}, "error:执行失败，无效出纳用户不能进行出纳签字！"},
        {"a frozen cashier", [this] { Db().Execute(QStringLiteral("UPDATE T0211100 SET Frozen = 1")); },
         &TFinVoucherBForm::menBCashierClick, {1, 2}, "error:执行失败，无效出纳用户不能进行出纳签字！"},
        {"nothing to unsign", nullptr, &TFinVoucherBForm::menBUnCashierClick, {1, 4},
         "question:是否对选中的凭证进行成批反出纳签字？|information:选中凭证中没有可被反出纳签字的凭证。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh form for each case drops a RatifierLimit or FinOptions set by the one before.
        Open();
        if (c.setUp)
            c.setUp();
        // Selecting comes after the case's preparation, since that may have replaced the form and
        // its selection with it.
        Select(c.selected);
        // Taken after the preparation and just before the command, so the comparison below
        // measures the command alone.
        const QList<StoredRow> before{Read(1), Read(2), Read(3), Read(4)};
        QString shown;
        try {
            shown = Run(c.command);
        } catch (const platform::Error& e) {
            shown = QStringLiteral("error:") + e.Message();   // the menu's binding shows it in the error dialog
        }
        EXPECT_EQ(shown, QString::fromUtf8(c.dialogs));
        for (int id = 1; id <= 4; ++id) {
            const StoredRow now = Read(id);
            EXPECT_EQ((std::tuple{now.approved, now.checked, now.cashier, now.ratifier}),
                      (std::tuple{before[id - 1].approved, before[id - 1].checked, before[id - 1].cashier,
                                  before[id - 1].ratifier}))
                << id;
        }
    }
}

TEST_P(GLJournalBatchForm, SignsAfterTheCashierCheckAndShowsFailures)
{
    Seed(1, "N", false, false, false);
    // An approved voucher with cashier "0" can be signed here because option 11 is not set, and
    // "0" counts as no signature.
    Seed(2, "N", true, false, false, "0");
    Open();
    Select({1, 2});
    EXPECT_EQ(Run(&TFinVoucherBForm::menBCashierClick), QStringLiteral("question:是否对选中的凭证进行成批出纳签字？"));
    EXPECT_EQ(Read(1).cashier, QStringLiteral("41"));
    EXPECT_EQ(Read(2).cashier, QStringLiteral("41"));

    // A failing batch: the command's prefix before the server's text,
    // nothing of it kept, the list not read again (it could not be: the
    // column is gone).
    Seed(3, "Y", true, false, false);
    // Voucher 3 was stored after the list was loaded, so the list has to be read again before the
    // voucher can be selected.
    form->ReloadKeepRow();
    Select({2, 3});
    // Unapproval clears the cashier signature, so its batch needs this column and fails on the
    // server. Dropping it only now lets the list load and the selection succeed first.
    Db().Execute(QStringLiteral("ALTER TABLE T0210100 DROP COLUMN CashierID"));
    const QString shown = Run(&TFinVoucherBForm::menBUnApproveClick);
    // Only the prefix is compared, because the text after it comes from the database and differs
    // between backends. The size check then makes sure that such a text follows.
    EXPECT_TRUE(shown.startsWith(QStringLiteral("question:是否成批反审核选中的凭证？|error:成批反审核凭证失败：")))
        << shown.toStdString();
    EXPECT_GT(shown.size(), QStringLiteral("question:是否成批反审核选中的凭证？|error:成批反审核凭证失败：").size());
    // Vouchers 2 and 3 are still approved, which makes 2. The count is queried directly because
    // Read also selects CashierID, which no longer exists.
    EXPECT_EQ(Stored(QStringLiteral("SELECT COUNT(*) FROM T0210100 WHERE ApproveTag = 1 AND DocStatus = 'AC'")).ToInt(), 2);
    // The three rows loaded earlier are still shown: a failed command leaves the list as the user
    // last saw it.
    EXPECT_EQ(form->cdsData->RecordCount(), 3);
}

INSTANTIATE_TEST_SUITE_P(Backends, GLJournalBatchForm, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });
