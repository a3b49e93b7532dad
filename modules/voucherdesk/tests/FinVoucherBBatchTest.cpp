// The GL journal's batch sign-offs: the placeholder filling of its batch
// texts, which selected vouchers each command takes, and the batches run on
// the server (SQLite and PostgreSQL) over seeded vouchers: status texts,
// vouchers changed after loading skipped, 2 000 keys in one batch.

#include "modules/voucherdesk/GLBatchText.h"
#include "modules/voucherdesk/tests/VoucherSaveFixture.h"

#include "framework/QXDllExportHelpers.h"
#include "platform/core/Errors.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace vouchertest;
using glbatch::Command;
using glbatch::SelectedRow;

namespace {

// ---- placeholders

TEST(GLBatchReplaceParam, WholePlaceholdersOnePass)
{
    struct Case {
        const char* name;
        const char* text;
        QList<std::pair<QString, QString>> params;
        const char* expected;
    };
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
        EXPECT_EQ(glbatch::ReplaceParam(QString::fromUtf8(c.text), c.params), QString::fromUtf8(c.expected));
    }
}

TEST(GLBatchReplaceParam, RefusesNamesThatWouldChangeTheBatch)
{
    const QString text = QStringLiteral("DECLARE @GLNowPeriodID int, @Y int\ndeclare @z int = 1\nSET @Y = @EndPeriod");
    struct Case {
        const char* name;
        QList<std::pair<QString, QString>> params;
        const char* error;
    };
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
            glbatch::ReplaceParam(text, c.params);
            ADD_FAILURE() << "no error";
        } catch (const platform::Error& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(c.error));
        }
    }
}

// ---- which vouchers a command takes

SelectedRow Row(int entry, bool a, bool c, bool d, const char* cashier = "", const char* maker = "m")
{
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
    const std::vector<Case> cases{
        {Command::Approve, {1, 6}},      {Command::UnApprove, {2, 3}}, {Command::Check, {2, 3}},
        {Command::UnCheck, {4}},         {Command::Cashier, {1, 2, 3, 6}}, {Command::UnCashier, {3, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.command));
        const glbatch::Selection s = glbatch::Collect(c.command, rows, glbatch::Session{});
        EXPECT_EQ(s.entries, c.taken);
        EXPECT_TRUE(s.stop.isEmpty());
    }
}

TEST(GLBatchSelection, KeysOnceInSelectionOrderAndTheStops)
{
    glbatch::Session session;
    session.userID = QStringLiteral("t-1");
    // Three lines of voucher 9, one of voucher 4, in the order selected.
    const QList<SelectedRow> lines{Row(9, false, false, false), Row(4, false, false, false), Row(9, false, false, false),
                                   Row(9, false, false, false)};
    EXPECT_EQ(glbatch::Collect(Command::Approve, lines, session).entries, (QList<int>{9, 4}));
    EXPECT_EQ(glbatch::KeyList({9, 4, 9}), QStringLiteral("DocEntry IN (9, 4)"));
    EXPECT_THROW(glbatch::KeyList({}), platform::Error);

    // Only posted vouchers: nothing qualifies and nothing stops.
    const glbatch::Selection none = glbatch::Collect(Command::Approve, {Row(5, true, true, true)}, session);
    EXPECT_TRUE(none.entries.isEmpty() && none.stop.isEmpty());

    // The approver rule stops on a qualifying voucher of the user only.
    session.ratifierLimit = true;
    EXPECT_EQ(glbatch::Collect(Command::Approve, {Row(1, false, false, false), Row(2, false, false, false, "", "t-1")}, session)
                  .stop,
              QStringLiteral("审核人与制单人不能为同一人。"));
    EXPECT_EQ(glbatch::Collect(Command::Approve, {Row(1, false, false, false), Row(2, true, false, false, "", "t-1")}, session)
                  .entries,
              QList<int>{1});

    // Option 11: one approved row anywhere in the selection stops the
    // signature, even one that would not qualify (checked).
    session.option11 = true;
    const glbatch::Selection stopped =
        glbatch::Collect(Command::Cashier, {Row(1, false, false, false), Row(4, true, true, false)}, session);
    EXPECT_EQ(stopped.stop, QStringLiteral("系统参数控制凭证审核后不允许出纳签字。"));
    EXPECT_TRUE(stopped.entries.isEmpty());
}

TEST(GLBatchSelection, CashierNeedsAWholeEmployeeId)
{
    for (const char* text : {"", " ", "0", "-3", "4a", "1 OR 1=1"})
        EXPECT_EQ(glbatch::CashierEmpID(QString::fromUtf8(text)), 0) << text;
    EXPECT_EQ(glbatch::CashierEmpID(QStringLiteral("41")), 41);
    glbatch::Session session;
    try {
        glbatch::Batch(Command::Cashier, {1}, session);
        ADD_FAILURE() << "no error";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("执行失败，无效出纳用户不能进行出纳签字！"));
    }
}

} // namespace

// ---- the batches on the server

namespace {

constexpr int kCashier = 41;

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

class GLJournalBatch : public VoucherSave {
protected:
    void SetUp() override
    {
        VoucherSave::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        env->GrantRight(2171);
        Relogin();
    }
    // A voucher header with one line, stored as given (its id).
    int Seed(int id, const char* autoTag, bool a, bool c, bool d, const char* cashier = nullptr, const char* maker = "t-1")
    {
        const QString status = d ? QStringLiteral("AC") : a ? QStringLiteral("AC") : QStringLiteral("CG");
        Db().Execute(QStringLiteral("INSERT INTO T0210100 (DocEntry, ObjType, NumCa, DocNum, DocDate, PeriodID, DocStatus, "
                                    "StatusDesc, ApproveTag, CheckTag, DueTag, AutoTag, CashierID, MakerID, Maker, Ratifier) "
                                    "VALUES (?, 2101, 1, ?, '2026-03-05', 3, ?, 'x', ?, ?, ?, ?, ?, ?, 'm', ?)"),
                     {Variant(id), Variant(QString::number(id)), Variant(status), Variant(a), Variant(c), Variant(d),
                      autoTag ? Variant(QString::fromUtf8(autoTag)) : Variant(),
                      cashier ? Variant(QString::fromUtf8(cashier)) : Variant(), Variant(QString::fromUtf8(maker)),
                      a ? Variant(QStringLiteral("R")) : Variant()});
        Db().Execute(QStringLiteral("INSERT INTO T0210120 (DocEntry, DocIt, ItNum, ItAcctID, ItAcctCode, ItDebit) "
                                    "VALUES (?, 1, 1, 2, '100101', 10)"),
                     {Variant(id)});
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
        s.approved = text("ApproveTag") == QLatin1String("1") || text("ApproveTag").compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
        s.checked = text("CheckTag") == QLatin1String("1") || text("CheckTag").compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
        s.cashier = text("CashierID");
        s.ratifier = text("Ratifier");
        s.checker = text("Checker");
        return s;
    }
    glbatch::Session Me() const
    {
        glbatch::Session s;
        s.userName = QStringLiteral("O'Neil 王%1");
        s.userID = QStringLiteral("t-1");
        s.today = QDate(2026, 3, 9);
        s.empID = QString::number(kCashier);
        return s;
    }
    // The command's batch over the ids, run as the journal runs it.
    void Run(Command command, const QList<int>& ids, const glbatch::Session& session)
    {
        QXDllExport::ServerBeginTrans();
        try {
            QXDllExport::ExecuteBatch(glbatch::Batch(command, ids, session));
        } catch (...) {
            QXDllExport::ServerRollbackTrans();
            throw;
        }
        QXDllExport::ServerCommitTrans();
    }
};

TEST_P(GLJournalBatch, StatusTextsAndSignOffFields)
{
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
        EXPECT_EQ(Read(id).ratifier, QStringLiteral("O'Neil 王%1"));
    }
    EXPECT_EQ(StoredText(QStringLiteral("SELECT RatifierID FROM T0210100 WHERE DocEntry = 101")), QStringLiteral("t-1"));
    EXPECT_TRUE(StoredText(QStringLiteral("SELECT ApproveDate FROM T0210100 WHERE DocEntry = 101")).startsWith(QLatin1String("2026-03-09")));

    ASSERT_NO_THROW(Run(Command::Cashier, {sys, hand, nullTag}, Me()));
    EXPECT_EQ(Read(nullTag).cashier, QStringLiteral("41"));
    ASSERT_NO_THROW(Run(Command::Check, {hand}, Me()));
    EXPECT_EQ(Read(hand).checker, QStringLiteral("O'Neil 王%1"));
    EXPECT_TRUE(Read(hand).checked);

    // Unapproval: the checked voucher stays; the others lose the signature.
    ASSERT_NO_THROW(Run(Command::UnApprove, {sys, hand, nullTag}, Me()));
    EXPECT_EQ(Read(sys).desc, QStringLiteral("系统产生"));
    EXPECT_EQ(Read(nullTag).desc, QStringLiteral("草稿"));
    EXPECT_EQ(Read(sys).cashier, QStringLiteral("<null>"));
    EXPECT_EQ(Read(sys).ratifier, QStringLiteral("<null>"));
    EXPECT_EQ(Read(sys).status, QStringLiteral("CG"));
    EXPECT_EQ(Read(hand).status, QStringLiteral("AC"));
    EXPECT_EQ(Read(hand).cashier, QStringLiteral("41"));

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
        ASSERT_NO_THROW(Run(c.command, {changed}, Me()));
        const StoredRow after = Read(changed);
        EXPECT_EQ((std::tuple{after.status, after.desc, after.approved, after.checked, after.cashier, after.ratifier, after.checker}),
                  (std::tuple{before.status, before.desc, before.approved, before.checked, before.cashier, before.ratifier,
                              before.checker}));
    }
}

TEST_P(GLJournalBatch, TwoThousandVouchersInOneBatch)
{
    if (GetParam() != platform::sql::Backend::SQLite)
        GTEST_SKIP() << "the expression depth limit is SQLite's";
    QList<int> ids;
    QStringList headers, lines;
    for (int i = 0; i < 2000; ++i) {
        const int id = 1000 + i;
        ids.append(id);
        headers << QStringLiteral("(%1, 2101, 1, '%1', 'CG', %2, 't-1')").arg(id).arg(QLatin1String(i % 2 ? "'Y'" : "'N'"));
        lines << QStringLiteral("(%1, 1, 1, 2)").arg(id);
    }
    Db().Execute(QStringLiteral("INSERT INTO T0210100 (DocEntry, ObjType, NumCa, DocNum, DocStatus, AutoTag, MakerID) VALUES ") +
                 headers.join(u','));
    Db().Execute(QStringLiteral("INSERT INTO T0210120 (DocEntry, DocIt, ItNum, ItAcctID) VALUES ") + lines.join(u','));
    ASSERT_NO_THROW(Run(Command::Approve, ids, Me()));
    EXPECT_EQ(Stored(QStringLiteral("SELECT COUNT(*) FROM T0210100 WHERE ApproveTag = 1 AND DocStatus = 'AC'")).ToInt(), 2000);
    EXPECT_EQ(Stored(QStringLiteral("SELECT COUNT(*) FROM T0210100 WHERE StatusDesc = '系统产生-正文'")).ToInt(), 1000);
}

INSTANTIATE_TEST_SUITE_P(Backends, GLJournalBatch, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });
