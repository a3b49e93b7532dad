// The account editor and the check-item format picker on the in-process
// server: where a new account is placed by default, the parent and
// position lists, the required entries, the refusals that keep the dialog
// open, saves that renumber the chart, continuous adding, and the format
// the picker writes into the account.

#include "documents/finance/FinAccountingACItemMForm.h"
#include "documents/finance/FinAccountingCheckItemDefMForm.h"
#include "documents/finance/FinAccountingCheckItemMForm.h"
#include "documents/finance/FinAccountingEntryMForm.h"
#include "documents/finance/tests/FinanceFormsTestUtil.h"
#include "controls/widgets/QXCtrls.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Editors.h"

#include <QComboBox>

using financetest::Messages;
using financetest::OnServer;
using platform::Variant;

namespace {

// Rows joins these fields with spaces in this order, so an expected line such as "1001 1.01. 库存现金
// 1" reads code, level code, full name, IsNode. Adding or moving a field here changes the expected
// strings of the tests that use Stored.
const QStringList ChartFields{QStringLiteral("AcctCode"), QStringLiteral("LevelCode"), QStringLiteral("FullName"),
                              QStringLiteral("IsNode")};
const QString ChartText = QStringLiteral("WHERE 1=1 ORDER BY AcctType, LevelCode, AcctID");

// Walks the dataset from its first row, so a comparison checks the order as well as the values.
// The cursor is left at the end: a caller that needs the current row must position it again.
QStringList Column(platform::ClientDataSet& ds, const char* field)
{
    QStringList values;
    for (ds.First(); !ds.Eof(); ds.Next())
        values << ds.FieldByName(QLatin1String(field)).AsString();
    return values;
}

// Gives a test a small seeded chart and one dialog object. That object is reused by repeated Open
// calls, so defaults set for an earlier account stay until the test overwrites them.
class AccountEntryForm : public OnServer {
protected:
    void SetUp() override
    {
        OnServer::SetUp();
        // A skip raised in the base SetUp only leaves that function, so it is asked for here
        // before the server is touched. The form then stays null, which the reset in TearDown
        // accepts.
        if (IsSkipped())
            return;
        // One debit and one credit class: the new-account cases need both, with class 2 reached
        // through its root "2.".
        Exec(QStringLiteral("INSERT INTO T0102011 (AcctType, AcctTypeCode, AcctTypeDesc, AcctTypeDC) VALUES "
                            "(1, '1', '资产', 'D'), (2, '2', '负债', 'C')"));
        // Removed first so that the insert cannot meet a USD row that is already there.
        Exec(QStringLiteral("DELETE FROM T0100035 WHERE CurrCode = 'USD'"));
        Exec(QStringLiteral("INSERT INTO T0100035 (CurrCode, DeciDigit) VALUES ('USD', 2)"));
        // 1001 库存现金 (leaf), 1002 银行存款 with 100201 工行 and 100202 建行,
        // 1003 其他货币资金 (leaf), 2001 短期借款 in class 2.
        Add(1, "1001", "库存现金", 1, "1.01.", "1.", 1, true, "库存现金");
        // The only seeded account with children, hence the only one passed with leaf false. Its
        // children's level codes extend its own: "1.02." becomes "1.02.01." and "1.02.02.".
        Add(2, "1002", "银行存款", 1, "1.02.", "1.", 1, false, "银行存款");
        Add(3, "100201", "工行", 1, "1.02.01.", "1.02.", 2, true, "银行存款 - 工行");
        Add(4, "100202", "建行", 1, "1.02.02.", "1.02.", 2, true, "银行存款 - 建行");
        Add(5, "1003", "其他货币资金", 1, "1.03.", "1.", 1, true, "其他货币资金");
        Add(6, "2001", "短期借款", 2, "2.01.", "2.", 1, true, "短期借款");
        form.reset(TQXCustomForm::Create<TFinAccountingEntryMForm>());
    }
    void TearDown() override
    {
        // The dialog goes before the base fixture is torn down, because its datasets were loaded
        // from that fixture's server.
        form.reset();
        OnServer::TearDown();
    }
    // Inserts straight into the table and checks nothing, so the caller keeps level, parent, depth
    // and full name consistent. IsNode receives the leaf flag: true marks an account without
    // children. DC and currency are fixed to 'D' and 'RMB', also for the class 2 account.
    void Add(int id, const char* code, const char* name, int type, const char* level, const char* parent, int levels,
             bool leaf, const char* fullName)
    {
        env->server.Set(QStringLiteral("demo"))
            .Execute(QStringLiteral("INSERT INTO T0102010 (AcctID, AcctCode, AcctName, AcctType, Levels, LevelCode, "
                                    "PLevelCode, FullName, InFull, IsNode, DC, CurrCode) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                    "'D', 'RMB')"),
                     {Variant(id), Variant(QString::fromUtf8(code)), Variant(QString::fromUtf8(name)), Variant(type),
                      Variant(levels), Variant(QString::fromUtf8(level)), Variant(QString::fromUtf8(parent)),
                      Variant(QString::fromUtf8(fullName)), Variant(true), Variant(leaf)});
    }
    // Reads the chart back from the server, not from the dialog's datasets, in level code order.
    // The default condition leaves out 2001, so the untouched seed gives five rows.
    QStringList Stored(const char* where = "AcctType = 1")
    {
        return Rows(QStringLiteral("QX_DMAccounting"),
                    QStringLiteral("WHERE ") + QLatin1String(where) + QStringLiteral(" ORDER BY LevelCode"), ChartFields);
    }
    // Shows the dialog on the account as its caller does (showing loads it).
    void Open(int acctID)
    {
        // Qt ignores show() on a widget that is already visible, so a second Open would load
        // nothing without hiding first. AcctID has to be set before show(); 0 starts a new
        // account.
        form->hide();
        form->AcctID = acctID;
        form->show();
    }
    // Replaces the editor's whole value in one step; an empty text therefore clears an entry.
    void Type(platform::ui::CustomEdit* editor, const QString& text)
    {
        editor->SetEditValue(Variant(text));
    }

    std::unique_ptr<TFinAccountingEntryMForm> form;
    // Collects the dialog's messages as kind and text, for example "warning 必须输入科目代码。". The list
    // keeps growing, so tests clear it before a step whose messages they compare.
    Messages messages;
};

TEST_P(AccountEntryForm, NewAccountTakesItsPlaceFromTheCallersDefaults)
{
    // The defaults are tried in turn. Parent "1.02." gives level 2 under 1002; the unknown "9.99."
    // falls back to the sibling "1.02.01.", whose parent is again "1.02."; with both empty, class
    // 2 gives level 1 under its root "2.".
    struct Case {
        const char* what;
        const char* parent;
        const char* sibling;
        int type;
        // Empty means no default from the caller, and the account is then expected to start with
        // "D".
        const char* dc;
        int levels;
        const char* pLevelCode;
        QStringList parents;     // the parent list's codes
        // An entry names the account the new one follows, and "0." stands for the first place.
        // Preselecting the last entry therefore appends the account: after "1.02.02." it would
        // become "1.02.03.".
        QStringList positions;   // the position list's level codes
        const char* chosen;      // preselected: the last entry
    } const cases[] = {
        {"default parent", "1.02.", "", 1, "", 2, "1.02.", {"1001", "1002", "1003"}, {"0.", "1.02.01.", "1.02.02."}, "1.02.02."},
        {"sibling when the parent is unknown", "9.99.", "1.02.01.", 1, "", 2, "1.02.", {"1001", "1002", "1003"},
         {"0.", "1.02.01.", "1.02.02."}, "1.02.02."},
        {"first level of the default class", "", "", 2, "C", 1, "2.", {"2."}, {"0.", "2.01."}, "2.01."},
    };
    for (const Case& c : cases) {
        // Names the case in a failure, since the cases share the same checks.
        SCOPED_TRACE(c.what);
        // All four defaults are set for each case because the same form serves them all and would
        // otherwise carry over the previous case's values.
        form->DefaultPLevelCode = QString::fromUtf8(c.parent);
        form->DefaultLevelCode = QString::fromUtf8(c.sibling);
        form->DefaultAcctType = c.type;
        form->DefaultDC = QString::fromUtf8(c.dc);
        Open(0);
        platform::ClientDataSet& d = *form->cdsData;
        // -1 marks an account that has not been saved yet; the real id is given by the save.
        EXPECT_EQ(d.FieldByName(QStringLiteral("AcctID")).AsInteger(), -1);
        EXPECT_EQ(d.FieldByName(QStringLiteral("Levels")).AsInteger(), c.levels);
        EXPECT_EQ(d.FieldByName(QStringLiteral("PLevelCode")).AsString(), QString::fromUtf8(c.pLevelCode));
        EXPECT_EQ(d.FieldByName(QStringLiteral("AcctType")).AsInteger(), c.type);
        EXPECT_EQ(d.FieldByName(QStringLiteral("DC")).AsString(), QString::fromUtf8(*c.dc ? c.dc : "D"));
        EXPECT_TRUE(d.FieldByName(QStringLiteral("IsNode")).AsBoolean());
        EXPECT_TRUE(d.FieldByName(QStringLiteral("InFull")).AsBoolean());
        // At level 1 the parent list holds the class root, which the test identifies by its level
        // code; at deeper levels it holds accounts, which are compared by code.
        EXPECT_EQ(Column(*form->cdsPAccount, c.levels == 1 ? "LevelCode" : "AcctCode"), c.parents);
        EXPECT_EQ(Column(*form->cdsPosition, "LevelCode"), c.positions);
        EXPECT_EQ(form->edPosition->EditValue().ToString(), QString::fromUtf8(c.chosen));
    }
    // The class root shows "没有" in the parent picker.
    EXPECT_EQ(form->edPAccount->DisplayText(), QStringLiteral("没有"));
}

TEST_P(AccountEntryForm, ParentListLeavesOutTheAccountsOwnSubtree)
{
    Open(2);   // 1002, first level: only the class root
    EXPECT_EQ(Column(*form->cdsPAccount, "LevelCode"), QStringList{QStringLiteral("1.")});
    // One level deeper: the first-level accounts of the class but not 1002's subtree.
    form->cdsData->Edit();
    // The parent list is read while the row is still in edit state, so it has to follow the field
    // change itself and not wait for the Post.
    form->cdsData->FieldByName(QStringLiteral("Levels")).SetAsInteger(2);
    EXPECT_EQ(Column(*form->cdsPAccount, "AcctCode"), (QStringList{QStringLiteral("1001"), QStringLiteral("1003")}));
    // Drops the trial level so that nothing of it remains when the next account is opened.
    form->cdsData->Cancel();

    // An existing account preselects the entry before it.
    Open(4);
    // The account itself is missing from its position list, as it cannot follow itself: 100202
    // sees only the first place and its sibling 100201.
    EXPECT_EQ(Column(*form->cdsPosition, "LevelCode"), (QStringList{QStringLiteral("0."), QStringLiteral("1.02.01.")}));
    EXPECT_EQ(form->edPosition->EditValue().ToString(), QStringLiteral("1.02.01."));
    Open(3);
    // 100201 is the first child of 1002, so no sibling precedes it and "0." is preselected.
    EXPECT_EQ(form->edPosition->EditValue().ToString(), QStringLiteral("0."));
}

TEST_P(AccountEntryForm, SavesRenumberTheChartAndReportTheSave)
{
    // A new account first under 1002: its children move down.
    form->DefaultPLevelCode = QStringLiteral("1.02.");
    Open(0);
    Type(form->edAcctCode, QStringLiteral("100203"));
    Type(form->edAcctName, QStringLiteral("农行"));
    // Overrides the preselected last place "1.02.02.", which would have appended the account and
    // left its siblings' codes alone.
    form->edPosition->SetEditValue(Variant(QStringLiteral("0.")));
    ASSERT_TRUE(form->SaveAccount()) << messages.seen.join(u'\n').toStdString();
    EXPECT_EQ(form->result(), mrOk);
    EXPECT_TRUE(form->Saved);
    EXPECT_EQ(form->LastAcctID, 7);   // the greatest id + 1
    EXPECT_EQ(form->DefaultPLevelCode, QStringLiteral("1.02."));
    // The new account takes 1.02.01., so 100201 moves from 01 to 02 and 100202 from 02 to 03. Only
    // the children of 1002 shift; 1003 keeps 1.03.
    EXPECT_EQ(Stored(), (QStringList{QStringLiteral("1001 1.01. 库存现金 1"), QStringLiteral("1002 1.02. 银行存款 0"),
                                     QStringLiteral("100203 1.02.01. 银行存款 - 农行 1"),
                                     QStringLiteral("100201 1.02.02. 银行存款 - 工行 1"),
                                     QStringLiteral("100202 1.02.03. 银行存款 - 建行 1"),
                                     QStringLiteral("1003 1.03. 其他货币资金 1")}));

    // Moving 1002 with its subtree under 1001 (a leaf without use) to the
    // first place: the old siblings close up and 1001 becomes a node.
    Open(2);
    form->cdsData->Edit();
    // The level decides which parents are offered, so it is set to 2 before the level 1 account
    // "1.01." is named as parent.
    form->cdsData->FieldByName(QStringLiteral("Levels")).SetAsInteger(2);
    form->cdsData->FieldByName(QStringLiteral("PLevelCode")).SetAsString(QStringLiteral("1.01."));
    form->cdsData->Post();
    // 1001 has no children yet, which leaves the first place as the only position.
    EXPECT_EQ(Column(*form->cdsPosition, "LevelCode"), QStringList{QStringLiteral("0.")});
    ASSERT_TRUE(form->SaveAccount()) << messages.seen.join(u'\n').toStdString();
    // The whole subtree moves with 1002: its prefix 1.02. becomes 1.01.01., so 100203 goes from
    // 1.02.01. to 1.01.01.01. Full names gain the new ancestor, 1003 closes the gap from 1.03. to
    // 1.02., and 1001 loses its leaf mark (1 becomes 0).
    EXPECT_EQ(Stored(), (QStringList{QStringLiteral("1001 1.01. 库存现金 0"),
                                     QStringLiteral("1002 1.01.01. 库存现金 - 银行存款 0"),
                                     QStringLiteral("100203 1.01.01.01. 库存现金 - 银行存款 - 农行 1"),
                                     QStringLiteral("100201 1.01.01.02. 库存现金 - 银行存款 - 工行 1"),
                                     QStringLiteral("100202 1.01.01.03. 库存现金 - 银行存款 - 建行 1"),
                                     QStringLiteral("1003 1.02. 其他货币资金 1")}));
    // The depth is not among the fields Stored reads. Account 7 was saved at level 2 above and
    // must now stand at 3, though only its parent was edited.
    EXPECT_EQ(Rows(QStringLiteral("QX_DMAccounting"), QStringLiteral("WHERE AcctID = 7"), {QStringLiteral("Levels")}),
              QStringList{QStringLiteral("3")});
    EXPECT_TRUE(messages.seen.isEmpty()) << messages.seen.join(u'\n').toStdString();
}

TEST_P(AccountEntryForm, RequiredEntriesAndRefusalsKeepTheDialogOpen)
{
    form->DefaultPLevelCode = QStringLiteral("1.02.");
    Open(0);
    // Each step empties one editor while the others hold valid entries, so the single message
    // expected can only come from that editor.
    struct Step {
        platform::ui::CustomEdit* editor;
        const char* value;
        const char* message;
    } const steps[] = {
        {form->edAcctCode, "", "必须输入科目代码。"},
        {form->edAcctName, "", "必须输入科目名称。"},
        {form->edCurrCode, "", "必须选择核算货币。"},
    };
    Type(form->edAcctCode, QStringLiteral("1009"));
    Type(form->edAcctName, QStringLiteral("测试"));
    for (const Step& s : steps) {
        // Put back at the end of the step; otherwise an earlier missing entry could be reported in
        // place of the next one.
        const Variant kept = s.editor->EditValue();
        s.editor->SetEditValue(Variant(QString::fromUtf8(s.value)));
        messages.seen.clear();
        EXPECT_FALSE(form->SaveAccount());
        EXPECT_EQ(messages.seen, QStringList{QStringLiteral("warning ") + QString::fromUtf8(s.message)});
        s.editor->SetEditValue(kept);
    }
    // Quantity accounting asks for its unit.
    form->cdsData->Edit();
    // Only the switch is turned on and no unit is chosen, which is the combination to be refused.
    form->cdsData->FieldByName(QStringLiteral("QtyEnter")).SetAsBoolean(true);
    form->cdsData->Post();
    messages.seen.clear();
    EXPECT_FALSE(form->SaveAccount());
    EXPECT_EQ(messages.seen, QStringList{QStringLiteral("warning 必须选择数量核算计量单位。")});
    form->cdsData->Edit();
    // Turned off again so that the next refusal is about the account code and not the missing
    // unit.
    form->cdsData->FieldByName(QStringLiteral("QtyEnter")).SetAsBoolean(false);
    form->cdsData->Post();

    // A code with a quote that another account has.
    Exec(QStringLiteral("UPDATE T0102010 SET AcctCode = 'O''K' WHERE AcctID = 5"));
    // The same code as in the SQL literal above, where the quote is doubled. The duplicate check
    // has to find it with its single quote, and the message shows it unchanged.
    Type(form->edAcctCode, QStringLiteral("O'K"));
    messages.seen.clear();
    EXPECT_FALSE(form->SaveAccount());
    EXPECT_EQ(messages.seen, QStringList{QStringLiteral("warning 输入的科目代码不能与科目[O'K-其他货币资金]重复。"
                                                        "请修改科目代码，确保所有科目代码唯一。")});

    // A used leaf parent cannot take a first child.
    Exec(QStringLiteral("INSERT INTO T0210100 (DocEntry) VALUES (1)"));
    // ItAcctID 1 is account 1001, so this voucher line makes it a used account. The same leaf
    // accepts a child while it has no use, as the renumbering test shows.
    Exec(QStringLiteral("INSERT INTO T0210120 (DocEntry, DocIt, ItAcctID) VALUES (1, 1, 1)"));
    form->DefaultPLevelCode = QStringLiteral("1.01.");
    Open(0);
    Type(form->edAcctCode, QStringLiteral("100101"));
    Type(form->edAcctName, QStringLiteral("零用"));
    messages.seen.clear();
    EXPECT_FALSE(form->SaveAccount());
    EXPECT_EQ(messages.seen, QStringList{QStringLiteral("warning 选择的父项科目1001  库存现金已经输入凭证或期初余额，"
                                                        "已经不可以直接添加该科目下的明细科目科目！")});
    // A refused save leaves the account new, with its temporary id, and does not report a save to
    // the caller.
    EXPECT_EQ(form->cdsData->FieldByName(QStringLiteral("AcctID")).AsInteger(), -1);
    EXPECT_FALSE(form->Saved);
    // The five seeded accounts of class 1: none of the refusals in this test has written a row.
    EXPECT_EQ(Stored().size(), 5);
}

TEST_P(AccountEntryForm, ContinuousAddingOpensTheNextAccountAsLastChild)
{
    form->DefaultPLevelCode = QStringLiteral("1.02.");
    // With this box set, a successful save starts the next account in the open dialog and does not
    // close it with mrOk.
    form->ckEnter->SetEditValue(Variant(true));
    Open(0);
    Type(form->edAcctCode, QStringLiteral("100203"));
    Type(form->edAcctName, QStringLiteral("农行"));
    ASSERT_TRUE(form->SaveAccount());
    EXPECT_NE(form->result(), mrOk);   // still open
    EXPECT_EQ(form->cdsData->FieldByName(QStringLiteral("AcctID")).AsInteger(), -1);
    // The entries of the saved account are cleared while its parent is kept for the next one.
    EXPECT_TRUE(form->cdsData->FieldByName(QStringLiteral("AcctCode")).IsNull());
    EXPECT_EQ(form->cdsData->FieldByName(QStringLiteral("PLevelCode")).AsString(), QStringLiteral("1.02."));
    // The account just saved as 1.02.03. is already in the position list and preselected, so the
    // next one lands on 1.02.04. without the test choosing a place.
    EXPECT_EQ(form->edPosition->EditValue().ToString(), QStringLiteral("1.02.03."));
    Type(form->edAcctCode, QStringLiteral("100204"));
    Type(form->edAcctName, QStringLiteral("中行"));
    ASSERT_TRUE(form->SaveAccount());
    EXPECT_EQ(Stored("PLevelCode = '1.02.'"),
              (QStringList{QStringLiteral("100201 1.02.01. 银行存款 - 工行 1"), QStringLiteral("100202 1.02.02. 银行存款 - 建行 1"),
                           QStringLiteral("100203 1.02.03. 银行存款 - 农行 1"),
                           QStringLiteral("100204 1.02.04. 银行存款 - 中行 1")}));
}

TEST_P(AccountEntryForm, PickerWritesTheFormatAndItsDescription)
{
    Exec(QStringLiteral("INSERT INTO T0102051 (ACheckID, ACheckCode, ACheckName, SysTag) VALUES (12, '001', '项目', 0)"));
    Open(1);
    form->cdsData->Edit();
    // Switched on beforehand so that the second half can show that it is taken away together with
    // the format.
    form->cdsData->FieldByName(QStringLiteral("ComeAndGoCheck")).SetAsBoolean(true);
    form->cdsData->Post();
    // The handler is set up before SelectCheckItems, because that call opens the picker modally
    // and returns only once the picker is closed.
    financetest::OnModal<TFinAccountingACItemMForm>([](TFinAccountingACItemMForm& picker) {
        // The cash-flow type 0 is no slot type.
        EXPECT_EQ(Column(*picker.cdsClass, "ACheckID"), QStringList{QStringLiteral("12")});
        picker.requiredBoxes[0]->SetEditValue(Variant(true));
        // Called explicitly after setting a box from code, so that the dependent boxes and pickers
        // are up to date before the next choice.
        picker.UpdateItemBoxes();
        picker.slotPickers[0]->SetEditValue(Variant(12));
        picker.optionalBoxes[2]->SetEditValue(Variant(true));
        picker.UpdateItemBoxes();
        picker.Confirm();
    });
    form->SelectCheckItems();
    // Y marks a required item and N an optional one. The first slot picker (index 0) is written as
    // DR1 with the id of its type, 12, and the department box (index 2) as D. The account stores
    // the brackets too.
    EXPECT_EQ(form->cdsData->FieldByName(QStringLiteral("ACItemFormat")).AsString(), QStringLiteral("[C:Y;DR1:Y=12;D:N]"));
    EXPECT_EQ(form->cdsData->FieldByName(QStringLiteral("ACItemDesc")).AsString(),
              QStringLiteral("客户核算;项目  \r\n可选：部门核算"));
    EXPECT_TRUE(form->ckComeAndGoCheck->isEnabled());

    // Nothing chosen: both fields null, and current-account accounting goes.
    financetest::OnModal<TFinAccountingACItemMForm>([](TFinAccountingACItemMForm& picker) {
        // Clears the boxes and the one filled slot, so that the picker confirms an empty choice.
        for (auto* box : picker.requiredBoxes)
            box->SetEditValue(Variant(false));
        for (auto* box : picker.optionalBoxes)
            box->SetEditValue(Variant(false));
        picker.slotPickers[0]->SetEditValue(Variant::Null());
        picker.Confirm();
    });
    form->SelectCheckItems();
    // An empty choice is stored as null, not as an empty text or a bare pair of brackets.
    EXPECT_TRUE(form->cdsData->FieldByName(QStringLiteral("ACItemFormat")).IsNull());
    EXPECT_TRUE(form->cdsData->FieldByName(QStringLiteral("ACItemDesc")).IsNull());
    EXPECT_FALSE(form->cdsData->FieldByName(QStringLiteral("ComeAndGoCheck")).AsBoolean());
    EXPECT_FALSE(form->ckComeAndGoCheck->isEnabled());
}

TEST_P(AccountEntryForm, PickerLoadsLocksAndRefusesDuplicateSlots)
{
    Exec(QStringLiteral("INSERT INTO T0102051 (ACheckID, ACheckCode, ACheckName, SysTag) VALUES (12, '001', '项目', 0), "
                        "(13, '002', '合同', 0)"));
    std::unique_ptr<TFinAccountingACItemMForm> picker(TQXCustomForm::Create<TFinAccountingACItemMForm>());
    // SlotLocks counts from 0, so index 1 locks the slot written as DR2. The locks are set before
    // LoadFormat, which applies them to the pickers.
    picker->SlotLocks[1] = true;
    picker->SlotLocks[5] = true;   // slots 5 to 8 are never locked by the editor; a lock holds all the same
    picker->LoadFormat(QStringLiteral("[DR2:Y=12;D:N;DR6:N=13]"));
    // The department stays optional: its required box is disabled.
    EXPECT_FALSE(picker->requiredBoxes[2]->isEnabled());
    EXPECT_TRUE(picker->optionalBoxes[2]->EditValue().ToBool());
    EXPECT_TRUE(picker->slotPickers[1]->ReadOnly());
    EXPECT_FALSE(picker->slotPickers[2]->ReadOnly());
    EXPECT_EQ(picker->slotPickers[5]->EditValue().ToInt(), 13);
    EXPECT_EQ(picker->slotChoosers[5]->currentText(), QStringLiteral("可选"));
    // Written back unchanged; the last slot's id is read before the bracket.
    EXPECT_EQ(picker->ReadFormat().format, QStringLiteral("DR2:Y=12;D:N;DR6:N=13"));

    // Slots 1 and 3 with one type are refused; 5 and 6 are not compared.
    picker->slotPickers[0]->SetEditValue(Variant(13));
    picker->slotPickers[2]->SetEditValue(Variant(13));
    // Slots 1, 3 and 6 all hold 13 here, yet only the pair 1 and 3 is reported.
    EXPECT_FALSE(picker->Confirm());
    EXPECT_EQ(messages.seen, QStringList{QStringLiteral("error 核算项1不能与核算项3相同！")});
    picker->slotPickers[2]->SetEditValue(Variant::Null());
    // Slots 1, 5 and 6 now share type 13 and the picker still confirms, since the comparison does
    // not reach slots 5 and 6.
    picker->slotPickers[4]->SetEditValue(Variant(13));
    EXPECT_TRUE(picker->Confirm());
    EXPECT_EQ(picker->result(), mrOk);
}

TEST_P(AccountEntryForm, PickerDefinesTypesAndOpensTheirItems)
{
    Exec(QStringLiteral("INSERT INTO T0102051 (ACheckID, ACheckCode, ACheckName, SysTag) VALUES (12, '001', '项目', 0)"));
    std::unique_ptr<TFinAccountingACItemMForm> picker(TQXCustomForm::Create<TFinAccountingACItemMForm>());
    picker->LoadFormat(QStringLiteral("[DR1:Y=12]"));
    // An empty slot defines a new type; the slot stays empty.
    financetest::OnModal<TFinAccountingCheckItemDefMForm>([](TFinAccountingCheckItemDefMForm& editor) {
        // Runs inside the modal editor: it fills in the name of the prepared row and saves, after
        // which DefineSlotType continues.
        editor.cdsClass->Edit();
        editor.cdsClass->FieldByName(QStringLiteral("ACheckName")).SetAsString(QStringLiteral("合同"));
        editor.cdsClass->Post();
        editor.Save();
    });
    // The slot number counts from 1 here, while slotPickers counts from 0: slot 3 is
    // slotPickers[2].
    picker->DefineSlotType(3);
    // The picker's own type list must already contain the new type, so that it can be chosen
    // without reopening the picker.
    EXPECT_EQ(Column(*picker->cdsClass, "ACheckName"), (QStringList{QStringLiteral("项目"), QStringLiteral("合同")}));
    EXPECT_TRUE(picker->slotPickers[2]->EditValue().IsNull());
    // A slot with a type opens the type's items.
    int shownType = -1;
    // The type id is copied out of the handler and compared afterwards; it would still be -1 if
    // the items dialog had never opened.
    financetest::OnModal<TFinAccountingCheckItemMForm>([&shownType](TFinAccountingCheckItemMForm& items) {
        shownType = items.TypeID();
        items.SaveItems();
    });
    picker->DefineSlotType(1);
    EXPECT_EQ(shownType, 12);
    // Opening the items of an existing type adds no type: the list still holds 12 and the 13
    // defined above.
    EXPECT_EQ(Column(*picker->cdsClass, "ACheckID"), (QStringList{QStringLiteral("12"), QStringLiteral("13")}));
}

// GoogleTest runs the parameterised tests above once for each backend returned here, so their SQL
// and expected orders must hold on all of them.
INSTANTIATE_TEST_SUITE_P(Backends, AccountEntryForm, ::testing::ValuesIn(tallytest::Backends()), financetest::BackendName);

} // namespace
