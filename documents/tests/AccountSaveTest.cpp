// Saving an account of the chart on a logged-in shell of the in-process
// server: level codes and full names as one delta, the checks that stop a
// save before anything is sent, and a failed save that leaves the account
// unsaved and the chart as it was, on both backends.

#include "documents/finance/AccountSave.h"
#include "framework/QXDllExport.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "testing/ClusterSkip.h"
#include "testing/PluginFixture.h"

#include <gtest/gtest.h>

#include <functional>

using platform::ClientDataSet;
using platform::Variant;
using tallytest::PluginFixture;

namespace {

// The sort puts a parent directly before its subtree, since "1.02." sorts before "1.02.01." and
// that before "1.03.", and keeps the accounts of one AcctType together. The expected lists below
// rely on this order.
const QString ChartText = QStringLiteral("WHERE 1=1 ORDER BY AcctType, LevelCode, AcctID");

// Each test starts from the same five accounts in one class and runs once per backend. Rows are
// planted by direct SQL, edited through client datasets, saved with finance::SaveAccount and then
// read back from the database.
class AccountSave : public ::testing::TestWithParam<platform::sql::Backend> {
protected:
    // Besides the framework's call before each test, the table-driven tests call this again for
    // every case, so it has to tear down an earlier environment before it builds a new one. The
    // plugin goes first because it was built on the shell that env owns.
    void SetUp() override
    {
        if (tallytest::SkippedWithoutCluster(GetParam()))
            return;
        in.reset();
        env.reset();
        env = std::make_unique<PluginFixture>(tallytest::ConnectionKind::Local, GetParam());
        env->GrantRight(2001);   // the chart
        // 1001 库存现金 (leaf), 1002 银行存款 with 100201 工行 and 100202 建行,
        // 1003 其他货币资金 (leaf).
        Add(1, "1001", "库存现金", "1.01.", "1.", 1, true, "库存现金");
        // The last flag goes to IsNode, which is true for a leaf, so this account with two
        // children gets false. The level code is the parent's level code plus a two-digit place:
        // "1." and "02." give "1.02.".
        Add(2, "1002", "银行存款", "1.02.", "1.", 1, false, "银行存款");
        Add(3, "100201", "工行", "1.02.01.", "1.02.", 2, true, "银行存款 - 工行");
        Add(4, "100202", "建行", "1.02.02.", "1.02.", 2, true, "银行存款 - 建行");
        Add(5, "1003", "其他货币资金", "1.03.", "1.", 1, true, "其他货币资金");
        // The link points at account 3 but holds a text that is not its code, so a test can tell a
        // rewritten link from an untouched one.
        Exec("INSERT INTO T0200098 (TempID, ItemID, AcctID, ItemAcctCode) VALUES (1, 1, 3, 'old')");
        in = std::make_unique<frameworktest::InProcessPlugin>(*env->shell);
    }
    // Runs directly on the server's data set, past SaveAccount and past any client dataset that is
    // already open. Such a dataset keeps the rows it loaded earlier.
    void Exec(const char* sql) { env->server.Set(QStringLiteral("demo")).Execute(QString::fromUtf8(sql)); }
    // Inserts a finished row as given: nothing here derives the level code, full name or leaf
    // flag, so the caller must pass values that fit together. AcctType is fixed at 1. The values
    // are bound in column order, where Levels comes before LevelCode, unlike the parameter order.
    void Add(int id, const char* code, const char* name, const char* level, const char* parent, int levels, bool leaf,
             const char* fullName)
    {
        env->server.Set(QStringLiteral("demo"))
            .Execute(QStringLiteral("INSERT INTO T0102010 (AcctID, AcctCode, AcctName, AcctType, Levels, LevelCode, "
                                    "PLevelCode, FullName, InFull, IsNode, DC, CurrCode) VALUES (?, ?, ?, 1, ?, ?, ?, ?, ?, ?, 'D', 'RMB')"),
                     {Variant(id), Variant(QString::fromUtf8(code)), Variant(QString::fromUtf8(name)), Variant(levels),
                      Variant(QString::fromUtf8(level)), Variant(QString::fromUtf8(parent)),
                      Variant(QString::fromUtf8(fullName)), Variant(true), Variant(leaf)});
    }
    // The stored chart as "code level fullName leaf" lines, in chart order.
    QStringList Stored()
    {
        // A fresh dataset is opened on each call, so the result shows what the database holds and
        // not what a test's own chart has in memory.
        auto ds = Opened(ChartText);
        QStringList lines;
        for (ds->First(); !ds->Eof(); ds->Next()) {
            QStringList parts;
            for (const char* column : {"AcctCode", "LevelCode", "FullName"})
                parts << ds->FieldByName(QLatin1String(column)).AsString();
            // IsNode reads the opposite of its name here: true prints "leaf", false prints "node".
            parts << QString::fromUtf8(ds->FieldByName(QStringLiteral("IsNode")).AsBoolean() ? "leaf" : "node");
            lines << parts.join(u' ');
        }
        return lines;
    }
    // The command text holds only the WHERE and ORDER BY part; the provider named here supplies
    // the rest. The caller owns the returned dataset, which is independent of any other one opened
    // on the same rows.
    std::unique_ptr<ClientDataSet> Opened(const QString& commandText)
    {
        auto ds = std::make_unique<ClientDataSet>();
        ds->SetRemoteServer(QXDllExport::AppServer);
        ds->SetProviderName(QStringLiteral("QX_DMAccounting"));
        ds->SetCommandText(commandText);
        ds->Open();
        return ds;
    }
    // A new account record with the editor's defaults.
    std::unique_ptr<ClientDataSet> NewAccount(const char* code, const char* name, int levels)
    {
        // No planted account has the id -1, so this opens without rows and still brings the fields
        // that Append needs.
        auto ds = Opened(QStringLiteral("WHERE AcctID = -1"));
        ds->Append();
        // -1 marks a record that has not been saved. A successful save returns the real id, and
        // the failure test checks that -1 is still there afterwards.
        ds->FieldByName(QStringLiteral("AcctID")).SetAsInteger(-1);
        ds->FieldByName(QStringLiteral("AcctCode")).SetAsString(QString::fromUtf8(code));
        ds->FieldByName(QStringLiteral("AcctName")).SetAsString(QString::fromUtf8(name));
        ds->FieldByName(QStringLiteral("AcctType")).SetAsInteger(1);
        ds->FieldByName(QStringLiteral("Levels")).SetAsInteger(levels);
        ds->FieldByName(QStringLiteral("DC")).SetAsString(QStringLiteral("D"));
        ds->FieldByName(QStringLiteral("CurrCode")).SetAsString(QStringLiteral("RMB"));
        for (const char* flag : {"InFull", "IsNode"})
            ds->FieldByName(QLatin1String(flag)).SetAsBoolean(true);
        // The flags are set explicitly because an appended record would otherwise leave them null.
        // IsBank is in this list too and is overridden just after the loop.
        for (const char* flag : {"Frozen", "IsCash", "IsBank", "IsEquivalent", "IsCashFlow", "Journal", "AdjustRate",
                                 "QtyEnter", "ComeAndGoCheck", "IsCostRules", "IsControl", "ACurrAcct", "Budget",
                                 "Fixed", "DeleteTag"})
            ds->FieldByName(QLatin1String(flag)).SetAsBoolean(false);
        // Must stay after the loop, which sets the same field to false. Journal stays false here,
        // yet the new-account test expects it to be true once saved.
        ds->FieldByName(QStringLiteral("IsBank")).SetAsBoolean(true);
        ds->FieldByName(QStringLiteral("ACItemID")).SetAsInteger(0);
        // Ends the editing of the record on the client only. LevelCode has not been given a value,
        // as the place in the tree is left to the save.
        ds->Post();
        return ds;
    }

    // Declared before the plugin so that it is destroyed after it, the same order SetUp uses when
    // it resets both.
    std::unique_ptr<PluginFixture> env;
    std::unique_ptr<frameworktest::InProcessPlugin> in;
};

// One new account and the chart expected after saving it. The parent is given by level code, with
// "1." standing for the first level of class 1. An afterEntry of -1 asks for the first place;
// otherwise it is the zero-based position of the sibling to follow, so 1 under "1.02." means after
// 100202 and yields "1.02.03.".
struct NewCase {
    const char* what;
    const char* code;
    int levels;
    const char* parent;
    int afterEntry;
    QStringList chart;
};

// New accounts: the first child of a leaf, the first place among the
// first-level accounts (every sibling and its subtree moves down).
TEST_P(AccountSave, NewAccountsTakeTheirPlaceInOneDelta)
{
    // In the second case 1000 takes "1.01.", so 1001 moves to "1.02." and 1002 to "1.03."; its
    // child 100201 has to follow from "1.02.01." to "1.03.01.", and 1003 ends at "1.04.".
    const NewCase cases[] = {
        {"first child of a leaf", "100101", 2, "1.01.", -1,
         {"1001 1.01. 库存现金 node", "100101 1.01.01. 库存现金 - 零用 leaf", "1002 1.02. 银行存款 node",
          "100201 1.02.01. 银行存款 - 工行 leaf", "100202 1.02.02. 银行存款 - 建行 leaf", "1003 1.03. 其他货币资金 leaf"}},
        {"第一个 among the first level", "1000", 1, "1.", -1,
         {"1000 1.01. 零用 leaf", "1001 1.02. 库存现金 leaf", "1002 1.03. 银行存款 node",
          "100201 1.03.01. 银行存款 - 工行 leaf", "100202 1.03.02. 银行存款 - 建行 leaf", "1003 1.04. 其他货币资金 leaf"}},
        {"after the last child", "100203", 2, "1.02.", 1,
         {"1001 1.01. 库存现金 leaf", "1002 1.02. 银行存款 node", "100201 1.02.01. 银行存款 - 工行 leaf",
          "100202 1.02.02. 银行存款 - 建行 leaf", "100203 1.02.03. 银行存款 - 零用 leaf", "1003 1.03. 其他货币资金 leaf"}},
    };
    for (const NewCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The save of the previous case changed the chart, and the expected id 6 also depends on
        // starting again with five accounts.
        SetUp();
        auto chart = Opened(ChartText);
        auto account = NewAccount(c.code, "零用", c.levels);
        finance::AccountSaveContext context;
        // A new account has no earlier place, code or name, so only the target parent and position
        // are filled in and the other context members keep their defaults.
        context.pLevelCode = QString::fromUtf8(c.parent);
        context.afterEntry = c.afterEntry;
        const int id = finance::SaveAccount(*account, *chart, context);
        EXPECT_EQ(id, 6);   // the entity counter: the greatest id + 1
        EXPECT_EQ(Stored(), c.chart);
        // No pending change may remain in the loaded chart, or a later save from it would send the
        // same rows again.
        EXPECT_EQ(chart->ChangeCount(), 0);
        // The record was posted with Journal false and IsBank true, so a true value here can only
        // have been set during the save.
        EXPECT_TRUE(env->server.Set(QStringLiteral("demo"))
                        .Value(QStringLiteral("SELECT Journal FROM T0102010 WHERE AcctID = 6"))
                        .ToBool());
    }
}

// A changed code renames the descendants that start with it, and the
// statement links of the subtree follow.
TEST_P(AccountSave, ACodeChangeCascadesToTheSubtreeAndItsLinks)
{
    // The chart is loaded separately from the account being edited, so it still has the old code
    // and name of account 2 when the save begins.
    auto chart = Opened(ChartText);
    auto account = Opened(QStringLiteral("WHERE AcctID = 2"));
    account->Edit();
    account->FieldByName(QStringLiteral("AcctCode")).SetAsString(QStringLiteral("1012"));
    account->FieldByName(QStringLiteral("AcctName")).SetAsString(QStringLiteral("银行"));
    account->Post();
    // The first four values are the account's level code, parent level code, code and name from
    // before the edit, which the edited record no longer shows. The target is parent "1." at
    // position 0, behind 1001, so the account stays at "1.02.".
    finance::AccountSaveContext context{QStringLiteral("1.02."), QStringLiteral("1."), QStringLiteral("1002"),
                                        QStringLiteral("银行存款"), 1, 0, QStringLiteral("1."), 0, QString()};
    EXPECT_EQ(finance::SaveAccount(*account, *chart, context), 2);
    // The prefix 1002 is replaced by 1012 and the rest of each code is kept: 100201 becomes
    // 101201. The full names of the children change as well, because they begin with the parent's
    // name.
    EXPECT_EQ(Stored(), (QStringList{"1001 1.01. 库存现金 leaf", "1012 1.02. 银行 node", "101201 1.02.01. 银行 - 工行 leaf",
                                     "101202 1.02.02. 银行 - 建行 leaf", "1003 1.03. 其他货币资金 leaf"}));
    // The link held "old", so it is set to the account's new code and not derived from its former
    // text.
    EXPECT_EQ(env->server.Set(QStringLiteral("demo")).Value(QStringLiteral("SELECT ItemAcctCode FROM T0200098")).ToString(),
              QStringLiteral("101201"));
}

// Moving an account with children under another first-level account: the
// subtree moves with its depth, the old siblings close the gap, the new
// parent is no longer a leaf, the full names follow.
TEST_P(AccountSave, ASubtreeMovesUnderANewParent)
{
    auto chart = Opened(ChartText);
    auto account = Opened(QStringLiteral("WHERE AcctID = 2"));
    account->Edit();
    account->FieldByName(QStringLiteral("Levels")).SetAsInteger(2);
    account->Post();
    // The target is the first place under "1.01.", so the account lands on "1.01.01.". Its child
    // at "1.02.01." keeps its last part and becomes "1.01.01.01.", while 1003 moves up from
    // "1.03." to "1.02.".
    finance::AccountSaveContext context{QStringLiteral("1.02."), QStringLiteral("1."), QStringLiteral("1002"),
                                        QStringLiteral("银行存款"), 1, 0, QStringLiteral("1.01."), -1, QString()};
    EXPECT_EQ(finance::SaveAccount(*account, *chart, context), 2);
    EXPECT_EQ(Stored(), (QStringList{"1001 1.01. 库存现金 node", "1002 1.01.01. 库存现金 - 银行存款 node",
                                     "100201 1.01.01.01. 库存现金 - 银行存款 - 工行 leaf",
                                     "100202 1.01.01.02. 库存现金 - 银行存款 - 建行 leaf", "1003 1.02. 其他货币资金 leaf"}));
    // The test changed Levels only on the moved account, from 1 to 2. The child has to go down by
    // the same step, from 2 to 3.
    EXPECT_EQ(env->server.Set(QStringLiteral("demo"))
                  .Value(QStringLiteral("SELECT Levels FROM T0102010 WHERE AcctID = 3"))
                  .ToInt(),
              3);
    // The caller's record is updated too, so it can be used further without being opened again.
    EXPECT_EQ(account->FieldByName(QStringLiteral("LevelCode")).AsString(), QStringLiteral("1.01.01."));
}

// Moving an account with children into another class: the subtree takes
// the class's type and places, the old class closes the gap. Only the
// columns the move changes are written to the rows (their other tree
// columns keep what they held): each changed column reaches the database.
TEST_P(AccountSave, ASubtreeMovesIntoAnotherClass)
{
    auto chart = Opened(ChartText);
    auto account = Opened(QStringLiteral("WHERE AcctID = 2"));
    account->Edit();
    account->FieldByName(QStringLiteral("AcctType")).SetAsInteger(2);
    account->Post();
    // Class 2 has no accounts yet, so the parent "2." with position -1 gives "2.01.". The first
    // four values still describe the old place in class 1.
    finance::AccountSaveContext context{QStringLiteral("1.02."), QStringLiteral("1."), QStringLiteral("1002"),
                                        QStringLiteral("银行存款"), 1, 0, QStringLiteral("2."), -1, QString()};
    EXPECT_EQ(finance::SaveAccount(*account, *chart, context), 2);
    EXPECT_EQ(Stored(), (QStringList{"1001 1.01. 库存现金 leaf", "1003 1.02. 其他货币资金 leaf", "1002 2.01. 银行存款 node",
                                     "100201 2.01.01. 银行存款 - 工行 leaf", "100202 2.01.02. 银行存款 - 建行 leaf"}));
    for (int id : {2, 3, 4}) {
        SCOPED_TRACE(id);
        const auto row = Opened(QStringLiteral("WHERE AcctID = %1").arg(id));
        EXPECT_EQ(row->FieldByName(QStringLiteral("AcctType")).AsInteger(), 2);
        // The account stays on the first level of its new class, so the depth of the subtree must
        // not change: 1 for the account and 2 for its children.
        EXPECT_EQ(row->FieldByName(QStringLiteral("Levels")).AsInteger(), id == 2 ? 1 : 2);
        EXPECT_EQ(row->FieldByName(QStringLiteral("PLevelCode")).AsString(),
                  QString::fromUtf8(id == 2 ? "2." : "2.01."));
    }
    EXPECT_EQ(chart->ChangeCount(), 0);
}

// Refused before anything is sent: a duplicate code (one with a quote among
// them), a leaf parent that any of the four uses names; a stale chart fails
// inside the transaction. Each leaves the chart stored and loaded as it was and a
// new account unsaved.
TEST_P(AccountSave, FailedSavesLeaveTheChartAsItWas)
{
    // The data for one save that must fail. An empty message means that only the presence of some
    // text is checked. The refused flag separates AccountSaveRefused, thrown by the checks made
    // beforehand, from AccountSaveFailed.
    struct Case {
        const char* what;
        std::function<void()> prepare;
        const char* code;
        const char* parent;
        int afterEntry;
        QString message;
        bool refused;
    };
    // Account 5 is 1003 at "1.03.", the leaf that the parent cases try to put 100301 under. Each
    // of those cases plants a different kind of row that refers to it.
    const Case cases[] = {
        {"duplicate code", [] {}, "1003", "1.", -1,
         QStringLiteral("输入的科目代码不能与科目[1003-其他货币资金]重复。请修改科目代码，确保所有科目代码唯一。"), true},
        {"used leaf parent", [this] {
             Exec("INSERT INTO T0210100 (DocEntry, PeriodID, DocStatus) VALUES (7, 1, 'CG')");
             Exec("INSERT INTO T0210120 (DocEntry, DocIt, ItAcctID) VALUES (7, 1, 5)");
         },
         "100301", "1.03.", -1,
         QStringLiteral("选择的父项科目1003  其他货币资金已经输入凭证或期初余额，已经不可以直接添加该科目下的明细科目科目！"), true},
        {"duplicate code with a quote", [this] { Add(6, "10'9", "备用金", "1.04.", "1.", 1, true, "备用金"); }, "10'9",
         "1.", -1, QStringLiteral("输入的科目代码不能与科目[10'9-备用金]重复。请修改科目代码，确保所有科目代码唯一。"), true},
        {"leaf parent with a cash or bank account",
         [this] { Exec("INSERT INTO T0211001 (CAccountID, AcctID, CurrCode) VALUES (1, 5, 'RMB')"); }, "100301", "1.03.",
         -1, QString(), true},
        {"leaf parent with a template line",
         [this] {
             Exec("INSERT INTO T0210200 (DocEntry) VALUES (3)");
             Exec("INSERT INTO T0210220 (DocEntry, DocIt, ItAcctID) VALUES (3, 1, 5)");
         },
         "100301", "1.03.", -1, QString(), true},
        {"leaf parent with a ledger balance",
         [this] { Exec("INSERT INTO T0211007 (PeriodID, AcctID, DataType, CurrCode) VALUES (1, 5, 0, 'RMB')"); },
         "100301", "1.03.", -1, QString(), true},
        {"stale chart", [this] { Exec("UPDATE T0102010 SET HelpCode = 'x' WHERE AcctID = 1"); }, "1000", "1.", -1,
         QString(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        auto chart = Opened(ChartText);
        // Runs after the chart was loaded, so the chart does not know these rows. The account 10'9
        // is therefore found in the database, not in the loaded chart. For the stale chart,
        // inserting 1000 in first place has to move 1001, whose stored row has changed since
        // loading.
        c.prepare();
        // Taken after the preparation, since that may itself add an account which must survive the
        // failed save.
        const QStringList stored = Stored();
        auto account = NewAccount(c.code, "新", 1);
        finance::AccountSaveContext context;
        context.pLevelCode = QString::fromUtf8(c.parent);
        context.afterEntry = c.afterEntry;
        // The refusal for a used parent quotes this text as it is given, including the two spaces.
        context.parentText = QStringLiteral("1003  其他货币资金");
        QString message;
        bool refused = false;
        try {
            finance::SaveAccount(*account, *chart, context);
        } catch (const finance::AccountSaveRefused& e) {
            message = e.Message();
            refused = true;
        } catch (const finance::AccountSaveFailed& e) {
            message = e.Message();
        }
        // If the save goes through, nothing is caught and the message stays empty, so this line
        // also catches an unexpected success.
        EXPECT_FALSE(message.isEmpty());
        if (!c.message.isEmpty()) {
            EXPECT_EQ(message, c.message);
        }
        EXPECT_EQ(refused, c.refused);
        EXPECT_EQ(Stored(), stored);
        EXPECT_EQ(chart->ChangeCount(), 0);
        // The id and the level code must not keep values assigned during the failed attempt, while
        // the typed code has to remain so that the user can correct it and save again.
        EXPECT_EQ(account->FieldByName(QStringLiteral("AcctID")).AsInteger(), -1);
        EXPECT_TRUE(account->FieldByName(QStringLiteral("LevelCode")).IsNull());
        EXPECT_EQ(account->FieldByName(QStringLiteral("AcctCode")).AsString(), QString::fromUtf8(c.code));
    }
}

// A code change whose rewritten descendant code equals another account's
// is refused inside the transaction, naming that account.
TEST_P(AccountSave, ACascadeClashIsRefused)
{
    // The clash is with a descendant, not with the typed code: 1099 is free, but changing 1002 to
    // 1099 turns 100201 into 109901, which this account already has.
    Add(6, "109901", "外埠存款", "1.04.", "1.", 1, true, "外埠存款");
    const QStringList stored = Stored();
    auto chart = Opened(ChartText);
    auto account = Opened(QStringLiteral("WHERE AcctID = 2"));
    account->Edit();
    account->FieldByName(QStringLiteral("AcctCode")).SetAsString(QStringLiteral("1099"));
    account->Post();
    finance::AccountSaveContext context{QStringLiteral("1.02."), QStringLiteral("1."), QStringLiteral("1002"),
                                        QStringLiteral("银行存款"), 1, 0, QStringLiteral("1."), 0, QString()};
    QString message;
    try {
        // A clash of this kind arrives as AccountSaveFailed, whereas a duplicate of the typed code
        // itself is reported as AccountSaveRefused. Without an exception the message stays empty
        // and the comparison below fails.
        finance::SaveAccount(*account, *chart, context);
    } catch (const finance::AccountSaveFailed& e) {
        message = e.Message();
    }
    EXPECT_EQ(message, QStringLiteral("输入的科目代码不能与科目[109901-外埠存款]重复。请修改科目代码，确保所有科目代码唯一。"));
    EXPECT_EQ(Stored(), stored);
    EXPECT_EQ(chart->ChangeCount(), 0);
    // An existing account keeps its id after the failure, and the edited code stays in the record
    // although the database still has 1002.
    EXPECT_EQ(account->FieldByName(QStringLiteral("AcctID")).AsInteger(), 2);
    EXPECT_EQ(account->FieldByName(QStringLiteral("AcctCode")).AsString(), QStringLiteral("1099"));
}

INSTANTIATE_TEST_SUITE_P(Backends, AccountSave, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             // The text becomes part of the test name, so it has to be unique per
                             // backend and made of characters that GoogleTest accepts in names.
                             return tallytest::BackendText(backendInfo.param);
                         });

} // namespace
