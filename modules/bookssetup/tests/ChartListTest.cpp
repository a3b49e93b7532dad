// The chart-of-accounts list "科目主文件" on the in-process server (SQLite and
// PostgreSQL): opened by its module code, the empty chart, the type tabs,
// rights, deleting with the subtree (renumbering, leaf flags, the in-use
// probes of the whole subtree, a stale list refused whole), adding through
// the account editor with the tab kept, the export read back and the
// check-item master opened read-only below full rights.

#include "modules/bookssetup/FinAccountingEntryBForm.h"

#include "documents/finance/FinAccountingCheckItemMForm.h"
#include "documents/finance/FinAccountingEntryMForm.h"
#include "documents/finance/tests/FinanceFormsTestUtil.h"
#include "framework/tests/LoginAgain.h"
#include "controls/widgets/QXCtrls.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Editors.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QTabBar>
#include <QTemporaryDir>
#include <QToolButton>

using financetest::OnServer;
using platform::Variant;

namespace {

using Messages = tallytest::RecordedMessages;

// The columns of one line returned by Stored, parted by spaces: "1002 1.02. 1. 0" is account 1002
// at level code 1.02. under 1., and not a leaf (IsNode is 1 for a leaf).
const QStringList ChartFields{QStringLiteral("AcctCode"), QStringLiteral("LevelCode"), QStringLiteral("PLevelCode"),
                              QStringLiteral("IsNode")};

// The tests compare two views of one tree: the rows in the form's data set and the rows stored on
// the server. A LevelCode is the parent's code plus the account's place and a dot, and a top-level
// account has its type as parent: the second account of type 1 is 1.02. under 1.
class ChartList : public OnServer {
protected:
    void SetUp() override
    {
        OnServer::SetUp();
        if (IsSkipped())
            return;
        // Only two types remain, so tab 0 is 全部, tab 1 资产 and tab 2 负债; the tests select tabs by
        // these numbers.
        Exec(QStringLiteral("DELETE FROM T0102011"));
        Exec(QStringLiteral("INSERT INTO T0102011 (AcctType, AcctTypeCode, AcctTypeDesc, AcctTypeDC) VALUES "
                            "(1, '1', '资产', 'D'), (2, '2', '负债', 'C')"));
    }
    void TearDown() override
    {
        // The form goes first, while the base fixture is still up.
        form.reset();
        OnServer::TearDown();
    }
    // Writes the row directly, past the account editor and its checks, so the caller must keep
    // level, parent, levels and leaf consistent. A child of 1.02. at place 1, for example, needs
    // level 1.02.01., parent 1.02. and levels 2, and its parent must be passed leaf = false.
    void Add(int id, const QString& code, int type, const QString& level, const QString& parent, int levels, bool leaf)
    {
        env->server.Set(QStringLiteral("demo"))
            .Execute(QStringLiteral("INSERT INTO T0102010 (AcctID, AcctCode, AcctName, AcctType, Levels, LevelCode, "
                                    "PLevelCode, FullName, InFull, IsNode, DC, CurrCode) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1, ?, "
                                    "'D', 'RMB')"),
                     {Variant(id), Variant(code), Variant(QStringLiteral("科目") + code), Variant(type), Variant(levels),
                      Variant(level), Variant(parent), Variant(QStringLiteral("科目") + code), Variant(leaf)});
    }
    // 1001 (leaf); 1002 with 100201 and 100202, 100202 with 10020201; 2001.
    void SmallChart()
    {
        // The first argument is the AcctID by which the tests focus accounts, 1 to 6; ids 2 to 5
        // form the subtree of 1002.
        Add(1, QStringLiteral("1001"), 1, QStringLiteral("1.01."), QStringLiteral("1."), 1, true);
        Add(2, QStringLiteral("1002"), 1, QStringLiteral("1.02."), QStringLiteral("1."), 1, false);
        Add(3, QStringLiteral("100201"), 1, QStringLiteral("1.02.01."), QStringLiteral("1.02."), 2, true);
        Add(4, QStringLiteral("100202"), 1, QStringLiteral("1.02.02."), QStringLiteral("1.02."), 2, false);
        Add(5, QStringLiteral("10020201"), 1, QStringLiteral("1.02.02.01."), QStringLiteral("1.02.02."), 3, true);
        Add(6, QStringLiteral("2001"), 2, QStringLiteral("2.01."), QStringLiteral("2."), 1, true);
    }
    TFinAccountingEntryBForm& Open()
    {
        // A fresh form reads the chart anew, so rows added by SQL since the last Open are seen
        // only after another one.
        form.reset(TQXCustomForm::Create<TFinAccountingEntryBForm>());
        bool canShow = true;
        form->PrepareModule(canShow);
        form->ShowModule(canShow);
        return *form;
    }
    QStringList Stored(const char* where = "1=1")
    {
        // Reads the stored accounts, not the form's copy. Sorting the level codes as text gives
        // tree order, a parent before its children, as long as siblings have segments of equal
        // width.
        return Rows(QStringLiteral("QX_DMAccounting"),
                    QStringLiteral("WHERE ") + QLatin1String(where) + QStringLiteral(" ORDER BY AcctType, LevelCode"),
                    ChartFields);
    }
    bool Enabled(const char* name) { return form->Button(name)->isEnabled(); }
    // False when the account is not among the rows shown, for example after its deletion; hence
    // the ASSERT_TRUE around most calls.
    bool Focus(int acctID) { return form->cdsData->Locate(QStringLiteral("AcctID"), Variant(acctID)); }

    std::unique_ptr<TFinAccountingEntryBForm> form;
    // Records each message with its kind in front ("question ", "warning ") and answers the
    // questions; setting answer to 2 declines them.
    Messages messages;
};

TEST_P(ChartList, OpensByItsModuleCode)
{
    // Ties the code F001 to the class by name, so the form is created from that name and not from
    // a type known here.
    env->AddModules({{QStringLiteral("F001"), QStringLiteral("bookssetup.dll"), QStringLiteral("TFinAccountingEntryBForm")}});
    const int handle = env->Open(QStringLiteral("F001"));
    // The handle is used to reach the form below, so the test stops here if opening failed.
    ASSERT_GT(handle, 0);
    EXPECT_STREQ(env->Form(handle)->metaObject()->className(), "TFinAccountingEntryBForm");
    EXPECT_TRUE(env->frame.title.startsWith(QStringLiteral("会计科目"))) << env->frame.title.toStdString();
}

TEST_P(ChartList, EmptyChartTabsAndRights)
{
    // SetUp filled in account types but no accounts, so the chart is empty while its tabs exist.
    Open();
    EXPECT_FALSE(form->EmptyBar()->isHidden());
    EXPECT_EQ(form->EmptyBar()->text(), QStringLiteral("未设置会计科目"));
    EXPECT_TRUE(Enabled("btnNew"));
    // These three commands need a current account; adding a sibling does not.
    for (const char* b : {"btnAppend", "btnEdit", "btnDelete"})
        EXPECT_FALSE(Enabled(b)) << b;
    // A sibling on an empty chart is a top-level account of the tab's type,
    // of type 1 on "全部".
    for (const auto& [tab, type] : {std::pair{0, 1}, std::pair{2, 2}}) {
        SCOPED_TRACE(tab);
        form->SelectTab(tab);
        // Neither start value is an expected result, so the checks below also fail when the editor
        // was never shown.
        int seenType = -1;
        QString seenParent = QStringLiteral("unset");
        financetest::OnModal<TFinAccountingEntryMForm>([&](TFinAccountingEntryMForm& editor) {
            seenType = editor.DefaultAcctType;
            seenParent = editor.DefaultPLevelCode;
            // Leaves without saving, so the chart is still empty for the second tab.
            editor.reject();
        });
        // The argument false asks for a sibling of the current account.
        form->AddAccount(false);
        EXPECT_EQ(seenType, type);
        EXPECT_EQ(seenParent, QString());
    }

    // More than eight types: tabs for the first eight; "全部" shows all.
    for (int t = 3; t <= 9; ++t)
        Exec(QStringLiteral("INSERT INTO T0102011 (AcctType, AcctTypeCode, AcctTypeDesc, AcctTypeDC) VALUES (%1, '%1', "
                            "'类%1', 'D')")
                 .arg(t));
    // Type 9 has no tab of its own, so this account can be seen only on 全部.
    Add(9, QStringLiteral("9001"), 9, QStringLiteral("9.01."), QStringLiteral("9."), 1, true);
    SmallChart();
    Open();
    EXPECT_TRUE(form->EmptyBar()->isHidden());
    // Tab 0 is 全部, so tab 8 is the eighth type. There are nine types by now, but the tab count
    // stays at 9: 全部 plus eight.
    EXPECT_EQ(form->Tabs()->tabText(8), QStringLiteral("类8"));
    EXPECT_TRUE(form->Tabs()->isTabVisible(8));
    EXPECT_EQ(form->Tabs()->count(), 9);
    // The six accounts of SmallChart and the one of type 9.
    EXPECT_EQ(form->cdsData->RecordCount(), 7);
    form->SelectTab(2);
    // 2001 is the only account of type 2.
    EXPECT_EQ(form->cdsData->RecordCount(), 1);
    form->SelectTab(0);
    EXPECT_EQ(form->cdsData->RecordCount(), 7);
    // The indent of the tree and the display rules.
    ASSERT_TRUE(Focus(5));
    // One full-width space is shown for each level below the first, so the level 3 account gets
    // two. They belong to the display text; the stored name has none.
    EXPECT_EQ(form->cdsData->FieldByName(QStringLiteral("AcctName")).DisplayText(), QStringLiteral("　　科目10020201"));
    EXPECT_EQ(form->cdsData->FieldByName(QStringLiteral("DC")).DisplayText(), QStringLiteral("借"));

    // Below full rights: the list shows, nothing changes it.
    Exec(QStringLiteral("DELETE FROM T0010021 WHERE ObjType = 2001"));
    // The existing right is removed first, so that 2 is the only right left for object type 2001.
    env->GrantRight(2001, 2);
    // The login is renewed before the list is opened again, so that the new form works under the
    // lowered right.
    ASSERT_EQ(frameworktest::LoginAgain(*env, in), 0);
    Open();
    EXPECT_EQ(form->cdsData->RecordCount(), 7);
    for (const char* b : {"btnNew", "btnAppend", "btnEdit", "btnDelete"})
        EXPECT_FALSE(Enabled(b)) << b;
    // Called directly, past the disabled button: the method has to refuse by itself, and all 7
    // accounts stay stored.
    EXPECT_FALSE(form->DeleteAccount());
    EXPECT_EQ(Stored().size(), 7);
    // The check-item master opens read-only.
    financetest::OnModal<TFinAccountingCheckItemMForm>([&](TFinAccountingCheckItemMForm& items) {
        EXPECT_TRUE(items.ReadOnly());
        EXPECT_FALSE(items.btnSave->isEnabled());
        EXPECT_FALSE(items.btnAppend->isEnabled());
        EXPECT_EQ(items.TypeID(), 0);
        items.reject();
    });
    form->ManageCheckItems();
    // The checks in the handler above run only if the dialog was shown; this one fails if the
    // master was never created.
    ASSERT_NE(form->CheckItems(), nullptr);
}

TEST_P(ChartList, DeleteRenumbersAndClosesTheGap)
{
    SmallChart();
    Open();
    // The only child of 100202: 100202 becomes a leaf.
    ASSERT_TRUE(Focus(5));
    EXPECT_TRUE(form->DeleteAccount()) << messages.seen.join(u'\n').toStdString();
    // The question quotes the plain name, without the indent the list shows.
    EXPECT_EQ(messages.seen.first(), QStringLiteral("question 是否删除科目“科目10020201”科目？"));
    // Only the IsNode flag of 100202 changes, from 0 to 1. The deleted account was the last in its
    // place, so no level code moves.
    EXPECT_EQ(Stored("AcctType = 1"), (QStringList{QStringLiteral("1001 1.01. 1. 1"), QStringLiteral("1002 1.02. 1. 0"),
                                                   QStringLiteral("100201 1.02.01. 1.02. 1"),
                                                   QStringLiteral("100202 1.02.02. 1.02. 1")}));
    // 1001 goes: 1002 and its subtree move up a place.
    ASSERT_TRUE(Focus(1));
    messages.seen.clear();
    EXPECT_TRUE(form->DeleteAccount());
    // The level codes change, the account codes do not: 1002 goes from 1.02. to 1.01., and 100201
    // follows from 1.02.01. to 1.01.01.
    EXPECT_EQ(Stored("AcctType = 1"), (QStringList{QStringLiteral("1002 1.01. 1. 0"), QStringLiteral("100201 1.01.01. 1.01. 1"),
                                                   QStringLiteral("100202 1.01.02. 1.01. 1")}));
    // A parent with children asks for the subtree and takes it.
    ASSERT_TRUE(Focus(2));
    messages.seen.clear();
    EXPECT_TRUE(form->DeleteAccount());
    // An account with children gets its own question, since agreeing to it removes the whole
    // subtree.
    EXPECT_EQ(messages.seen.first(), QStringLiteral("question “科目1002”存在子科目，是否删除科目全部子科目？"));
    EXPECT_EQ(Stored("AcctType = 1"), QStringList{});
    EXPECT_EQ(form->cdsData->RecordCount(), 1);
    // Zero pending changes: the list has nothing left that a later save could send again.
    EXPECT_EQ(form->cdsData->ChangeCount(), 0);
    // Declined: nothing goes.
    messages.answer = 2;
    // The answer 2 set above declines the question; 2001, the last account, stays.
    EXPECT_FALSE(form->DeleteAccount());
    EXPECT_EQ(Stored().size(), 1);
}

TEST_P(ChartList, DeletingOneOfAHundredChildrenNarrowsTheCodes)
{
    Add(1, QStringLiteral("1001"), 1, QStringLiteral("1.01."), QStringLiteral("1."), 1, false);
    for (int k = 1; k <= 100; ++k) {
        // A hundred siblings need segments of three digits, so place 7 is written 007. With 99
        // left two digits are enough, and the delete has to rewrite every child, including those
        // before the gap.
        const QString seg = QStringLiteral("%1").arg(k, 3, 10, QLatin1Char('0'));
        // The ids run from 11 to 110, clear of 1 and 500. Child 50 is no leaf because it gets the
        // grandchild below.
        Add(10 + k, QStringLiteral("1001") + seg, 1, QStringLiteral("1.01.") + seg + u'.', QStringLiteral("1.01."), 2, k != 50);
    }
    // A grandchild under the 50th child.
    Add(500, QStringLiteral("1001050001"), 1, QStringLiteral("1.01.050.01."), QStringLiteral("1.01.050."), 3, true);
    Open();
    ASSERT_TRUE(Focus(10 + 7));
    EXPECT_TRUE(form->DeleteAccount()) << messages.seen.join(u'\n').toStdString();
    const QStringList stored = Stored("AcctType = 1");
    // One parent, 100 children and one grandchild, less the deleted child: 101.
    ASSERT_EQ(stored.size(), 101);
    // Child 1 keeps its place but not its code: 1.01.001. becomes 1.01.01.
    EXPECT_EQ(stored[1], QStringLiteral("1001001 1.01.01. 1.01. 1"));
    // Index 0 is the parent, so index 7 is the child now seventh, formerly the eighth; its account
    // code still ends in 008.
    EXPECT_EQ(stored[7], QStringLiteral("1001008 1.01.07. 1.01. 1"));
    // The 50th child stands 49th now, its grandchild follows it.
    EXPECT_EQ(stored[49], QStringLiteral("1001050 1.01.49. 1.01. 0"));
    // The grandchild sorts right after its parent, so later children stand one index further on.
    EXPECT_EQ(stored[50], QStringLiteral("1001050001 1.01.49.01. 1.01.49. 1"));
    EXPECT_EQ(stored.last(), QStringLiteral("1001100 1.01.99. 1.01. 1"));
}

TEST_P(ChartList, AUseAnywhereInTheSubtreeRefusesTheDelete)
{
    // The settings row must exist for the UPDATE case below to have something to change; the
    // voucher header belongs to the voucher lines inserted with DocEntry 1.
    SmallChart();
    Exec(QStringLiteral("INSERT INTO T0100040 (RowID) VALUES (1)"));
    Exec(QStringLiteral("INSERT INTO T0210100 (DocEntry) VALUES (1)"));
    // use makes one reference to an account, undo removes it, ending is the tail of the expected
    // warning and what labels a failure. The accounts used are 3, 4 and 5 while the delete is
    // asked for account 2, so a probe of the current account alone would find none of them.
    struct Case {
        const char* what;
        const char* use;
        const char* undo;
        const char* ending;
    } const cases[] = {
        {"a grandchild's voucher line", "INSERT INTO T0210120 (DocEntry, DocIt, ItAcctID) VALUES (1, 1, 5)",
         "DELETE FROM T0210120", "”科目的记帐凭证，不能删除此科目？"},
        {"a cashier's bank account", "INSERT INTO T0211001 (CAccountID, AcctID, CurrCode) VALUES (1, 3, 'RMB')",
         "DELETE FROM T0211001", "”科目的出纳科目，不能删除此科目？"},
        {"a posting-account setting", "UPDATE T0100040 SET RoundingAccount = 5", "UPDATE T0100040 SET RoundingAccount = NULL",
         "”科目的记账科目设定，不能删除此科目？"},
        {"a check-item opening",
         "INSERT INTO T0211018 (PeriodID, AcctID, CurrCode) VALUES (1, 4, 'RMB')", "DELETE FROM T0211018",
         "”科目的辅助核算期初设置，不能删除此科目？"},
        {"a payment line", "INSERT INTO T0220220 (DocEntry, DocIt, ItAcctID) VALUES (1, 1, 3)", "DELETE FROM T0220220",
         "”科目的应付单据，不能删除此科目？"},
        {"a supplier's default account", "INSERT INTO T0103010 (SupplierID, SuppCode, SuppName, PayAcctID) VALUES (1, 'S1', "
                                         "'供应商', 5)",
         "DELETE FROM T0103010", "”科目的客户或供应商默认科目，不能删除此科目？"},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Exec(QString::fromUtf8(c.use));
        ASSERT_TRUE(Focus(2));
        messages.seen.clear();
        EXPECT_FALSE(form->DeleteAccount());
        // Entry 0 is the question about the subtree and entry 1 the refusal. It names 1002, the
        // account to be deleted, even when a descendant is in use. value() yields an empty string
        // if no second message came, so the check fails without reading past the end.
        EXPECT_EQ(messages.seen.value(1), QStringLiteral("warning 已经存在“科目1002") + QString::fromUtf8(c.ending));
        // All six are still there: one use keeps the whole subtree, not only the account
        // concerned.
        EXPECT_EQ(Stored().size(), 6);
        // Removes this use, so that the next case can be refused only for its own reason.
        Exec(QString::fromUtf8(c.undo));
    }
    // Another account's use does not stop it.
    Exec(QStringLiteral("INSERT INTO T0210120 (DocEntry, DocIt, ItAcctID) VALUES (1, 1, 1)"));
    ASSERT_TRUE(Focus(2));
    EXPECT_TRUE(form->DeleteAccount()) << messages.seen.join(u'\n').toStdString();
    // The subtree of 1002 holds four accounts, which leaves 1001 and 2001.
    EXPECT_EQ(Stored().size(), 2);
}

// Two lists loaded on one chart: the first delete renumbers the parent's
// children; the second, built on the stale tree, fails whole, the list is
// put back and read again, and the stored tree stays valid.
TEST_P(ChartList, ADeleteOnAStaleTreeFailsWhole)
{
    SmallChart();
    Add(7, QStringLiteral("1003"), 1, QStringLiteral("1.03."), QStringLiteral("1."), 1, true);
    Open();
    // Created by hand because Open would replace form. It loads before the first delete and so
    // keeps the old level codes.
    std::unique_ptr<TFinAccountingEntryBForm> other(TQXCustomForm::Create<TFinAccountingEntryBForm>());
    bool canShow = true;
    other->PrepareModule(canShow);
    other->ShowModule(canShow);
    ASSERT_TRUE(Focus(1));
    EXPECT_TRUE(form->DeleteAccount());
    // This list still has 1003 at 1.03., while the first delete has moved the stored account to
    // 1.02.
    ASSERT_TRUE(other->cdsData->Locate(QStringLiteral("AcctID"), Variant(7)));
    messages.seen.clear();
    EXPECT_FALSE(other->DeleteAccount());
    // The question, then one warning; only the kind of the warning is checked, not its wording.
    ASSERT_EQ(messages.seen.size(), 2);
    EXPECT_TRUE(messages.seen[1].startsWith(QStringLiteral("warning "))) << messages.seen[1].toStdString();
    // Exactly the tree the first delete left, so nothing of the refused one was stored.
    EXPECT_EQ(Stored("AcctType = 1"), (QStringList{QStringLiteral("1002 1.01. 1. 0"), QStringLiteral("100201 1.01.01. 1.01. 1"),
                                                   QStringLiteral("100202 1.01.02. 1.01. 0"),
                                                   QStringLiteral("10020201 1.01.02.01. 1.01.02. 1"),
                                                   QStringLiteral("1003 1.02. 1. 1")}));
    // The list was read again: it shows the stored tree, nothing pending.
    EXPECT_EQ(other->cdsData->ChangeCount(), 0);
    ASSERT_TRUE(other->cdsData->Locate(QStringLiteral("AcctID"), Variant(7)));
    EXPECT_EQ(other->cdsData->FieldByName(QStringLiteral("LevelCode")).AsString(), QStringLiteral("1.02."));
    // The same delete succeeds on the tree just read, and four of the five accounts of type 1
    // remain.
    EXPECT_TRUE(other->DeleteAccount());
    EXPECT_EQ(Stored("AcctType = 1").size(), 4);
}

TEST_P(ChartList, AnAccountAddedOfAnotherTypeKeepsTheTab)
{
    SmallChart();
    Open();
    form->SelectTab(1);
    // Account 3 is 100201, so a sibling of it is offered the parent 1.02. at first.
    ASSERT_TRUE(Focus(3));
    // Taken before the editor opens, to show later that the list stands on the same row.
    const int recNo = form->cdsData->RecNo();
    financetest::OnModal<TFinAccountingEntryMForm>([&](TFinAccountingEntryMForm& editor) {
        EXPECT_EQ(editor.DefaultPLevelCode, QStringLiteral("1.02."));
        // The user makes it a top-level account of type 2.
        editor.edAcctCode->SetEditValue(Variant(QStringLiteral("2002")));
        editor.edAcctName->SetEditValue(Variant(QStringLiteral("应付票据")));
        editor.cdsData->Edit();
        // Type, level and parent are changed together: a top-level account of type 2 has level 1
        // and the parent 2.
        editor.cdsData->FieldByName(QStringLiteral("AcctType")).SetAsInteger(2);
        editor.cdsData->FieldByName(QStringLiteral("Levels")).SetAsInteger(1);
        editor.cdsData->FieldByName(QStringLiteral("PLevelCode")).SetAsString(QStringLiteral("2."));
        editor.cdsData->Post();
        EXPECT_TRUE(editor.SaveAccount()) << messages.seen.join(u'\n').toStdString();
        // SaveAccount has already stored the account; reject only closes the dialog.
        editor.reject();
    });
    form->AddAccount(false);
    EXPECT_EQ(Stored("AcctType = 2").size(), 2) << messages.seen.join(u'\n').toStdString();
    EXPECT_EQ(form->SelectedTab(), 1);
    // The new account belongs to type 2, so tab 1 still shows the five accounts of type 1.
    EXPECT_EQ(form->cdsData->RecordCount(), 5);
    EXPECT_EQ(form->cdsData->RecNo(), recNo);
}

TEST_P(ChartList, ExportReadBack)
{
    SmallChart();
    Open();
    QTemporaryDir dir;
    // The hook is static and outlives this test, while the lambda put into it refers to local
    // variables. It must be put back before they go out of scope.
    const auto saved = TChildBrowseForm::RunExportDialog;
    int filter = 4;
    QString name = dir.filePath(QStringLiteral("chart.txt"));
    // Stands in for the file dialog and returns true for a confirmed choice. filter and name are
    // captured by reference, so changing them below steers the second export.
    TChildBrowseForm::RunExportDialog = [&](QFileDialog&, TChildBrowseForm::ExportChoice& choice) {
        choice.fileName = name;
        choice.filterIndex = filter;
        return true;
    };
    form->ExportAccounts();
    QFile text(dir.filePath(QStringLiteral("chart.txt")));
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(text.readAll()).split(u'\n', Qt::SkipEmptyParts);
    // A heading line and the six accounts; the empty part after the last line break is skipped.
    ASSERT_EQ(lines.size(), 7);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("级次\t科目代码\t科目名称\t余额方向"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[5].startsWith(QStringLiteral("3\t10020201\t　　科目10020201\t借"))) << lines[5].toStdString();
    // An Excel name ending ".xls" is written as .xlsx.
    filter = 1;
    name = dir.filePath(QStringLiteral("chart.xls"));
    form->ExportAccounts();
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("chart.xlsx"))));
    // The name is replaced, not added to: no file is left under the one chosen.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("chart.xls"))));
    TChildBrowseForm::RunExportDialog = saved;

    form->resize(1000, 420);
    form->grab().save(QDir::current().filePath(QStringLiteral("FinAccountingEntryBForm.png")));
}

INSTANTIATE_TEST_SUITE_P(Backends, ChartList, ::testing::ValuesIn(tallytest::Backends()), financetest::BackendName);

} // namespace
