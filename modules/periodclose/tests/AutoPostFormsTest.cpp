// The automatic transfer definitions offscreen, on a shell logged in to the
// in-process server (both backends) with the ledger of LedgerFixture: the
// list, the definition editor's save checks and line deletion, the formula
// editor, the check-item editor, the delete batch and the run's start
// checks. Pictures go to $TALLY_RENDER_DIR when it is set.

#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/pickers/SelAccountingForm.h"
#include "modules/periodclose/AutoPostRows.h"
#include "modules/periodclose/FinGLAutoPostEditForm.h"
#include "modules/periodclose/FinGLAutoPostForAcctForm.h"
#include "modules/periodclose/FinGLAutoPostItemForm.h"
#include "modules/periodclose/FinGLAutoPostMForm.h"
#include "modules/periodclose/PeriodCloseDM.h"
#include "modules/periodclose/tests/FormScript.h"
#include "ledger/tests/LedgerFixture.h"
#include "modules/periodclose/tests/MessageLog.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "testing/ModalSteps.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using namespace periodtest;
using platform::ClientDataSet;

namespace {

// Null and empty text both come back as an empty string, so an expectation on this helper cannot
// tell them apart; tests that care about null ask the field itself with IsNull.
QString Text(const ClientDataSet& ds, const char* field)
{
    const platform::Field& f = ds.FieldByName(QLatin1String(field));
    return f.IsNull() ? QString() : f.AsString();
}

// Writes straight into the current row and calls neither Edit nor Post. The caller opens the row
// with Edit, or has just had it added, and posts it when a later step needs the posted value.
void Put(ClientDataSet& ds, const char* field, const platform::Variant& value)
{
    ds.FieldByName(QLatin1String(field)).SetValue(value);
}

// "DocIt:AcctID" of every row in DocIt order (terms: "DocIt.IDNum:AcctID").
QStringList Rows(AccountSetDb& db, const QString& sql)
{
    QStringList out;
    // Cells are joined with colons and a null cell is written as "-", so null stays distinct from
    // empty text. A row (1, 6001, 'C', '结转') reads "1:6001:C:结转".
    for (const QList<platform::Variant>& row : db.Rows(sql)) {
        QStringList cells;
        for (const platform::Variant& v : row)
            cells << (v.IsNull() ? QStringLiteral("-") : v.ToString());
        out << cells.join(u':');
    }
    return out;
}

// Runs its tests once per backend. Seed prepares accounts and suppliers that the tests share;
// definitions are added per test with Store, before the list form is shown, because the list reads
// them when it opens.
class AutoPostForms : public ShellLedgerTest {
protected:
    // 2054 is the object type of the automatic transfers; the failed-delete test lowers this same
    // right to provoke a refusal.
    QList<int> Rights() const override { return {2054}; }
    void Seed() override
    {
        AccountSetDb& db = Set();
        db.Execute(QStringLiteral("UPDATE T0102010 SET FullName = AcctName WHERE AcctID IN (1001, 1002, 2202, 5001, 6001)"));
        // Gives account 2202 a kept supplier item (S:Y) and an optional department (D:N). The
        // formula test relies on it to carry a line's supplier into a term, and the picker test
        // expects the format to be copied to the line.
        db.Execute(QStringLiteral("UPDATE T0102010 SET ACItemFormat = '[S:Y;D:N]' WHERE AcctID = 2202"));
        // A parent account: a formula may name it, a line may not.
        db.Execute(QStringLiteral("INSERT INTO T0102010 (AcctID, AcctCode, AcctName, FullName, IsNode) VALUES "
                                  "(6600, '6600', '期间费用', '期间费用', 0)"));
        // The codes 010 and 020 differ in their second character, so the typed beginning "02" can
        // mean supplier 8 alone.
        db.Execute(QStringLiteral("INSERT INTO T0103010 (SupplierID, SuppCode, SuppName) VALUES (7, '010', '华东'), "
                                  "(8, '020', '华南')"));
    }

    // A stored definition with lines (account per line) and one term per
    // line on account 5001 (line 3: a second one on 6001, coefficient
    // 0.333333, which the rows' where-all writes compare).
    void Store(const QString& typedNumber, const QString& desc, const QList<int>& lineAccounts)
    {
        AccountSetDb& db = Set();
        // Doubles quotes so that a number such as A'1 can be stored through literal SQL; the
        // delete test depends on such a number.
        const QString number = QString(typedNumber).replace(u'\'', QStringLiteral("''"));
        db.Execute(QStringLiteral("INSERT INTO T0211010 (DocNum, DocDesc, NumCa, NumDesc, CaptionDesc, SelectTag) VALUES "
                                  "('%1', '%2', 1, '记', '记', 0)")
                       .arg(number, desc));
        int it = 0;
        for (const int acct : lineAccounts) {
            ++it;
            // A marker used twice is filled in both places: %2 gives DocIt and RowID the same
            // number, and %4 gives AcctID and AcctCode the same digits. The seeded accounts have
            // codes equal to their IDs, so the two stay consistent.
            db.Execute(QStringLiteral("INSERT INTO T0211011 (DocNum, DocIt, RowID, Explanation, AcctID, AcctCode, DC, "
                                      "ValueDesc, Coefficient, [Const], CE) VALUES ('%1', %2, %2, '%3', %4, '%4', 'D', "
                                      "'Y (5001)', 1, 0, 0)")
                           .arg(number)
                           .arg(it)
                           .arg(desc)
                           .arg(acct));
            // Only the third line gets a second term. A definition of four lines therefore has
            // five terms, numbered 1.1, 2.1, 3.1, 3.2 and 4.1, which lets the renumbering test see
            // a group of terms move together.
            for (int term = 1; term <= (it == 3 ? 2 : 1); ++term)
                db.Execute(QStringLiteral("INSERT INTO T0211012 (DocNum, DocIt, IDNum, RowID, SumType, AcctValueType, "
                                          "AcctID, AcctCode, Coefficient) VALUES ('%1', %2, %3, %3, '+', 'Y', %4, '%4', %5)")
                               .arg(number)
                               .arg(it)
                               .arg(term)
                               .arg(term == 2 ? 6001 : 5001)
                               .arg(term == 2 ? QStringLiteral("0.333333") : QStringLiteral("1")));
        }
    }

    // The namespace must be spelled out: inside the class a plain Shown would find this member and
    // not the template.
    static std::unique_ptr<TFinGLAutoPostMForm> Shown() { return periodtest::Shown<TFinGLAutoPostMForm>(); }

    // An editor bound to the list's current row.
    static std::unique_ptr<TFinGLAutoPostEditForm> EditorOn(ClientDataSet& list)
    {
        // The editor is not run modally here. Tests call its click handlers directly and read
        // result() afterwards. They declare it after the list form, so it is destroyed first.
        std::unique_ptr<TFinGLAutoPostEditForm> editor(TQXCustomForm::Create<TFinGLAutoPostEditForm>());
        editor->Bind(list);
        return editor;
    }

};

} // namespace

// Checks the text rules alone, without a shell or a database.
TEST(AutoPostRules, FormulaTexts)
{
    using AutoPostRows::TermText;
    // The parts are sign, value type, account code, check-item text and the term's own
    // coefficient, in that order.
    const TermText y5101{QStringLiteral("+"), QStringLiteral("Y"), QStringLiteral("5101"), QString(), QStringLiteral("1")};
    struct Case {
        const char* name;
        QString constText;
        bool isConst, isCE;
        QList<TermText> terms;
        QString coefficient;
        QString expected;
    };
    // The cases fix when brackets and factors appear. A constant counts as a part like a term, and
    // brackets come only with two or more parts and a factor other than 1. So 10 and one term
    // times 2 give "(10 + Y (5101)) * 2", while one term times 3 stays bare. A coefficient of 1 or
    // an empty one is not written, nor is a leading plus.
    const Case cases[] = {
        {"one term", QString(), false, false, {y5101}, QStringLiteral("1"), QStringLiteral("Y (5101)")},
        {"a constant alone times 2", QStringLiteral("100"), true, false, {}, QStringLiteral("2"), QStringLiteral("100 * 2")},
        {"a constant and one term, bracketed", QStringLiteral("10"), true, false, {y5101}, QStringLiteral("2"),
         QStringLiteral("(10 + Y (5101)) * 2")},
        {"one term times 3, no brackets", QString(), false, false, {y5101}, QStringLiteral("3"), QStringLiteral("Y (5101) * 3")},
        {"two terms with items and a term coefficient", QString(), false, false,
         {{QStringLiteral("+"), QStringLiteral("JF"), QStringLiteral("5101"), QString(), QStringLiteral("1")},
          {QStringLiteral("-"), QStringLiteral("DF"), QStringLiteral("2202"), QStringLiteral("供应商:010"), QStringLiteral("0.5")}},
         QString(), QStringLiteral("JF (5101) - DF (2202,供应商:010) * 0.5")},
        {"two terms times 2", QString(), false, false, {y5101, y5101}, QStringLiteral("2"),
         QStringLiteral("(Y (5101) + Y (5101)) * 2")},
        {"balancing difference", QString(), false, true, {}, QStringLiteral("1"), QStringLiteral("CE()")},
    };
    // The case name is printed on failure, since the loop would otherwise not show which formula
    // went wrong.
    for (const Case& c : cases)
        EXPECT_EQ(AutoPostRows::FormulaText(c.constText, c.isConst, c.isCE, c.terms, c.coefficient), c.expected) << c.name;
}

TEST(AutoPostRules, ItemTextsGridRowsAndValueTypes)
{
    // Empty codes are skipped together with their labels and separators: the third and fifth
    // arguments are empty here, so the text runs from supplier straight to department and from
    // there to warehouse.
    EXPECT_EQ(AutoPostRows::ItemDescText(QStringLiteral("P1"), QStringLiteral("010"), QString(), QStringLiteral("D1"), QString(),
                                     QStringLiteral("W1"), QStringLiteral("商品"), QStringLiteral("A-1")),
              QStringLiteral("项目:P1; 供应商:010; 部门:D1; 仓库:W1; 商品:A-1"));
    // The seventh argument is only the label for the eighth. A label without a code gives no text
    // at all.
    EXPECT_EQ(AutoPostRows::ItemDescText({}, {}, {}, {}, {}, {}, QStringLiteral("存货"), {}), QString());
    // Hides the helper function of the same name within this test.
    struct Rows {
        int height, definitions, rows;
    };
    // Below a height of 600 the grid has 6 to 8 rows, from 600 on at most 12. Between the limits
    // it follows the number of definitions (7 gives 7, 10 gives 10). Three definitions are raised
    // to 6, and an empty list takes the upper limit.
    for (const Rows& r : {Rows{599, 0, 8}, Rows{599, 3, 6}, Rows{599, 7, 7}, Rows{599, 20, 8}, Rows{600, 0, 12},
                          Rows{768, 10, 10}, Rows{768, 30, 12}})
        EXPECT_EQ(AutoPostRows::ListGridRows(r.height, r.definitions), r.rows) << r.height << " " << r.definitions;
    for (const char* code : {"C", "Y", "JF", "DL"})
        EXPECT_TRUE(AutoPostRows::FormulaValueType(QLatin1String(code))) << code;
    // Openings of the year are not offered in a formula; the formula editor test checks the same
    // against its list of value types.
    for (const char* code : {"NC", "NJC", "NDC"})
        EXPECT_FALSE(AutoPostRows::FormulaValueType(QLatin1String(code))) << code;
}

TEST_P(AutoPostForms, ListShowsDefinitionsAndTheCurrentPeriod)
{
    // Stored in reverse order, so that finding "001" on the first row below proves sorting by
    // number and not by insertion.
    Store(QStringLiteral("002"), QStringLiteral("结转制造费用"), {5001, 6001});
    Store(QStringLiteral("001"), QStringLiteral("计提折旧"), {5001, 6001});
    auto form = Shown();
    EXPECT_EQ(form->GetTitle(), QStringLiteral("自动转账"));
    EXPECT_EQ(form->edYear->text(), QStringLiteral("2026"));
    EXPECT_EQ(form->edPeriodNo->text(), QStringLiteral("2"));
    EXPECT_TRUE(form->btnRun->isEnabled());
    EXPECT_FALSE(form->lbInfo->isVisible());
    ASSERT_EQ(form->cdsData->RecordCount(), 2);
    EXPECT_EQ(Text(*form->cdsData, "DocNum"), QStringLiteral("001"));
    EXPECT_TRUE(form->btnDelete->isEnabled());
    // Two definitions still give the minimum of six rows.
    EXPECT_EQ(form->GridRows(), 6);
    form->btnSelectAllClick();
    int selected = 0;
    // Walks the whole list because the selection is a field of each row; the cursor ends past the
    // last row.
    for (form->cdsData->First(); !form->cdsData->Eof(); form->cdsData->Next())
        selected += form->cdsData->FieldByName(QStringLiteral("SelectTag")).AsBoolean() ? 1 : 0;
    EXPECT_EQ(selected, 2);
    Render(*form, QStringLiteral("FinGLAutoPostMForm"));
    // A new definition takes the voucher word "记".
    EXPECT_EQ(TFinGLAutoPostMForm::DefaultNumCa(),
              Set().Value(QStringLiteral("SELECT NumCa FROM T0000030 WHERE ObjType = 2101 AND NumDesc = '记'")).ToInt());
}

TEST_P(AutoPostForms, ListWithoutAStartPeriodCannotRun)
{
    // Must be changed before the form is shown, since the form reads the period while it opens.
    Set().Execute(QStringLiteral("UPDATE T0100000 SET GLStartPeriodID = 0 WHERE DefID = 1"));
    auto form = Shown();
    EXPECT_FALSE(form->btnRun->isEnabled());
    EXPECT_TRUE(form->lbInfo->isVisible());
    // No definition is stored in this test, so there is also no row to delete or edit.
    EXPECT_FALSE(form->btnDelete->isEnabled());
    EXPECT_FALSE(form->btnEdit->isEnabled());
}

// Repairs one refusal at a time, so each next message shows which check follows. The order is
// number, description, voucher word, presence of a line, uniqueness of the number, then the line's
// summary, account, direction, amount and coefficient.
TEST_P(AutoPostForms, SaveChecksInTheirOrderThenSavesInOneTransaction)
{
    Store(QStringLiteral("001"), QStringLiteral("计提折旧"), {5001, 6001});
    auto form = Shown();
    // The editor works on the list's own current row, so a new definition starts as an appended
    // row that has not been saved.
    form->cdsData->Append();
    Put(*form->cdsData, "NumCa", platform::Variant(TFinGLAutoPostMForm::DefaultNumCa()));
    auto editor = EditorOn(*form->cdsData);
    Messages m;
    // Answers the first message of this attempt, or an empty string when the save raised none.
    // Clearing the log first keeps an earlier refusal from being read again.
    const auto save = [&] {
        m.texts.clear();
        editor->btnOkClick();
        return m.texts.value(0);
    };
    EXPECT_EQ(editor->edNumCa->currentText(), QStringLiteral("记"));
    // Takes away the preselected word. Number, description and word are now missing together, and
    // the first message shows that the number is asked for first.
    editor->edNumCa->setCurrentIndex(-1);
    EXPECT_EQ(save(), QStringLiteral("warning:必须输入转账序号。"));
    // Already taken by the stored definition on purpose. The clash is reported only after a line
    // exists, as the uniqueness check comes after the check for lines.
    editor->edDocNum->setText(QStringLiteral("001"));
    EXPECT_EQ(save(), QStringLiteral("warning:必须输入转账说明。"));
    editor->edDocDesc->setText(QStringLiteral("结转费用"));
    EXPECT_EQ(save(), QStringLiteral("warning:必须选择凭证字。"));
    editor->edNumCa->setCurrentIndex(0);
    EXPECT_EQ(save(), QStringLiteral("warning:必须输入结转凭证行。"));
    editor->btnAddClick();
    ClientDataSet& lines = *editor->cdsItem;
    // A new line takes the definition's description as its summary and debit as its direction, and
    // counts from 1.
    EXPECT_EQ(Text(lines, "Explanation"), QStringLiteral("结转费用"));
    EXPECT_EQ(Text(lines, "DC"), QStringLiteral("D"));
    EXPECT_EQ(lines.FieldByName(QStringLiteral("DocIt")).AsInteger(), 1);
    // The line has no account yet, but the duplicate number is named first: uniqueness comes
    // before the checks of the lines.
    EXPECT_EQ(save(), QStringLiteral("warning:转账序号必须唯一。"));
    // "001" and "1" are two numbers.
    editor->edDocNum->setText(QStringLiteral("1"));
    lines.Edit();
    lines.FieldByName(QStringLiteral("Explanation")).Clear();
    EXPECT_EQ(save(), QStringLiteral("warning:必须输入凭证行摘要。"));
    lines.Edit();
    Put(lines, "Explanation", platform::Variant(QStringLiteral("结转")));
    EXPECT_EQ(save(), QStringLiteral("warning:必须输入凭证行科目。"));
    // The refusal is returned as text and not shown, so it does not enter the message log.
    EXPECT_EQ(editor->SetLineAccount(QStringLiteral("6600")), QStringLiteral("输入科目代码无效。"));   // a parent
    // Typed into the cell: by its name; an unknown text is refused.
    lines.Edit();
    EXPECT_THROW(lines.FieldByName(QStringLiteral("AcctCode")).SetText(QStringLiteral("无此科目")), platform::Error);
    // A text that matches by name is replaced by the account's code, so the cell ends up holding
    // 6001 and not what was typed.
    lines.FieldByName(QStringLiteral("AcctCode")).SetText(QStringLiteral("主营"));
    EXPECT_EQ(Text(lines, "AcctCode"), QStringLiteral("6001"));
    lines.FieldByName(QStringLiteral("DC")).Clear();
    EXPECT_EQ(save(), QStringLiteral("warning:必须输入凭证行方向。"));
    lines.Edit();
    Put(lines, "DC", platform::Variant(QStringLiteral("C")));
    EXPECT_EQ(save(), QStringLiteral("warning:必须输入凭证行结转金额。"));
    lines.Edit();
    Put(lines, "ValueDesc", platform::Variant(QStringLiteral("Y (5001)")));
    // A zero coefficient is refused just like a missing one. The amount text is filled in at the
    // same time, so that the earlier amount check passes and this one is reached.
    Put(lines, "Coefficient", platform::Variant(0));
    EXPECT_EQ(save(), QStringLiteral("warning:必须输入凭证行系数。"));
    lines.Edit();
    Put(lines, "Coefficient", platform::Variant(2));
    EXPECT_EQ(save(), QString());
    EXPECT_EQ(editor->result(), QDialog::Accepted);
    // The new row's NumDesc and CaptionDesc came from the chosen voucher word; the test typed
    // neither. Numbers are compared as text, so "001" sorts before "1".
    EXPECT_EQ(Rows(Set(), QStringLiteral("SELECT DocNum, DocDesc, NumDesc, CaptionDesc FROM T0211010 ORDER BY DocNum")),
              (QStringList{QStringLiteral("001:计提折旧:记:记"), QStringLiteral("1:结转费用:记:记账凭证")}));
    EXPECT_EQ(Rows(Set(), QStringLiteral("SELECT DocIt, AcctID, DC, Explanation FROM T0211011 WHERE DocNum = '1'")),
              (QStringList{QStringLiteral("1:6001:C:结转")}));
    // The list shares the row with the editor. After the save no change may remain pending, or the
    // list's next save would send the definition again.
    EXPECT_EQ(form->cdsData->ChangeCount(), 0);
    Render(*editor, QStringLiteral("FinGLAutoPostEditForm"));
}

TEST_P(AutoPostForms, AddingThroughTheEditorKeepsTheSavedRowAndCancelDiscardsIt)
{
    auto form = Shown();
    {
        // Cancelled: the new row goes.
        tallytest::ModalSteps steps{{QStringLiteral("FinGLAutoPostEditForm"), [](QDialog& d) { d.reject(); }}};
        // The click does not return until the dialog closes, so the step that closes it has to be
        // registered beforehand.
        form->btnAddClick();
        EXPECT_TRUE(steps.Finished());
    }
    // The row appended for the editor must leave the list again when the editor is cancelled; with
    // the list empty, editing is switched off too.
    EXPECT_EQ(form->cdsData->RecordCount(), 0);
    EXPECT_FALSE(form->btnEdit->isEnabled());
    {
        tallytest::ModalSteps steps{{QStringLiteral("FinGLAutoPostEditForm"), [](QDialog& d) {
                                         auto& e = static_cast<TFinGLAutoPostEditForm&>(d);
                                         EXPECT_EQ(e.edNumCa->currentText(), QStringLiteral("记"));
                                         e.edDocNum->setText(QStringLiteral("7"));
                                         e.edDocDesc->setText(QStringLiteral("结转"));
                                         e.btnAddClick();
                                         EXPECT_EQ(e.SetLineAccount(QStringLiteral("5001")), QString());
                                         // The test sets no coefficient. The save refuses zero, so
                                         // its success also shows that a new line starts with a
                                         // usable one.
                                         Put(*e.cdsItem, "ValueDesc", platform::Variant(QStringLiteral("Y (6001)")));
                                         e.btnAddClick();
                                         EXPECT_EQ(e.SetLineAccount(QStringLiteral("6001")), QString());
                                         Put(*e.cdsItem, "DC", platform::Variant(QStringLiteral("C")));
                                         // The second line takes the balancing difference: the
                                         // flag and the text "CE()" are set together, as the
                                         // formula editor would leave them. The text is needed for
                                         // the amount check.
                                         Put(*e.cdsItem, "CE", platform::Variant(true));
                                         Put(*e.cdsItem, "ValueDesc", platform::Variant(QStringLiteral("CE()")));
                                         e.btnOkClick();
                                     }}};
        form->btnAddClick();
        EXPECT_TRUE(steps.Finished());
    }
    ASSERT_EQ(form->cdsData->RecordCount(), 1);
    EXPECT_EQ(Text(*form->cdsData, "DocNum"), QStringLiteral("7"));
    EXPECT_EQ(form->cdsData->ChangeCount(), 0);
    EXPECT_TRUE(form->btnEdit->isEnabled());
    // The second line took the first one's explanation.
    EXPECT_EQ(Rows(Set(), QStringLiteral("SELECT DocIt, RowID, AcctID, DC, CASE WHEN CE = 1 THEN 1 ELSE 0 END, Explanation FROM T0211011 ORDER BY DocIt")),
              (QStringList{QStringLiteral("1:1:5001:D:0:结转"), QStringLiteral("2:2:6001:C:1:结转")}));
    // Edited and closed without saving: the list keeps the stored row.
    {
        tallytest::ModalSteps steps{{QStringLiteral("FinGLAutoPostEditForm"), [](QDialog& d) {
                                         auto& e = static_cast<TFinGLAutoPostEditForm&>(d);
                                         EXPECT_EQ(e.cdsItem->RecordCount(), 2);
                                         // The next line number follows the two stored lines.
                                         EXPECT_EQ(e.NextRowID(), 3);
                                         e.edDocDesc->setText(QStringLiteral("不存"));
                                         d.reject();
                                     }}};
        form->btnEditClick();
    }
    // The description typed before closing is undone in the list row, and nothing is left for a
    // later save to send.
    EXPECT_EQ(Text(*form->cdsData, "DocDesc"), QStringLiteral("结转"));
    EXPECT_EQ(form->cdsData->ChangeCount(), 0);
}

TEST_P(AutoPostForms, ASecondDefinitionWithTheSameNumberIsRefusedByTheTable)
{
    Store(QStringLiteral("001"), QStringLiteral("计提折旧"), {5001});
    // Goes past the editor's own check to show that the table refuses the duplicate itself. The
    // kind of exception is left open, as it may differ between backends.
    EXPECT_ANY_THROW(Set().Execute(
        QStringLiteral("INSERT INTO T0211010 (DocNum, DocDesc, SelectTag) VALUES ('001', '重复', 0)")));
    // The key is text, so "1" and "001" can stand side by side.
    EXPECT_NO_THROW(Set().Execute(QStringLiteral("INSERT INTO T0211010 (DocNum, DocDesc, SelectTag) VALUES ('1', '另一', 0)")));
}

TEST_P(AutoPostForms, DeletingLineTwoOfFourRenumbersLinesAndTerms)
{
    Store(QStringLiteral("D4"), QStringLiteral("四行"), {1001, 1002, 2202, 5001});
    auto form = Shown();
    auto editor = EditorOn(*form->cdsData);
    ClientDataSet& lines = *editor->cdsItem;
    ASSERT_EQ(lines.RecordCount(), 4);
    EXPECT_EQ(editor->NextRowID(), 5);
    // Record numbers start at 1, so this is the line on account 1002.
    lines.SetRecNo(2);
    editor->btnDeleteClick();
    QStringList shown;
    for (lines.First(); !lines.Eof(); lines.Next())
        shown << Text(lines, "DocIt") + u':' + Text(lines, "AcctID");
    // The remaining lines are renumbered at once in the editor, before anything is saved.
    EXPECT_EQ(shown, (QStringList{QStringLiteral("1:1001"), QStringLiteral("2:2202"), QStringLiteral("3:5001")}));
    Messages m;
    editor->btnOkClick();
    EXPECT_EQ(m.texts, QStringList());
    EXPECT_EQ(Rows(Set(), QStringLiteral("SELECT DocIt, AcctID FROM T0211011 WHERE DocNum = 'D4' ORDER BY DocIt")),
              (QStringList{QStringLiteral("1:1001"), QStringLiteral("2:2202"), QStringLiteral("3:5001")}));
    // Line 3's two terms moved with it to 2; line 4's term to 3.
    EXPECT_EQ(Rows(Set(), QStringLiteral("SELECT DocIt, IDNum, AcctID FROM T0211012 WHERE DocNum = 'D4' ORDER BY DocIt, IDNum")),
              (QStringList{QStringLiteral("1:1:5001"), QStringLiteral("2:1:5001"), QStringLiteral("2:2:6001"),
                           QStringLiteral("3:1:5001")}));
    // The moved term is still there exactly once with its fraction unchanged. The fraction matters
    // because the old values of a row are compared when it is written.
    EXPECT_EQ(Set().Value(QStringLiteral("SELECT COUNT(*) FROM T0211012 WHERE DocNum = 'D4' AND Coefficient = 0.333333")).ToInt(), 1);
}

TEST_P(AutoPostForms, FormulaEditorTermsTextsAndTheBalancingDifference)
{
    Store(QStringLiteral("F1"), QStringLiteral("公式"), {2202});
    auto form = Shown();
    auto editor = EditorOn(*form->cdsData);
    ClientDataSet& line = *editor->cdsItem;
    line.Edit();
    // The supplier is set on the line only; further down, the item editor has to carry it into a
    // term that has none.
    Put(line, "SupplierID", platform::Variant(8));
    Put(line, "SuppCode", platform::Variant(QStringLiteral("020")));
    line.Post();
    std::unique_ptr<TFinGLAutoPostForAcctForm> f(TQXCustomForm::Create<TFinGLAutoPostForAcctForm>());
    f->Bind(line, *editor->cdsForAcct);
    // The stored term and the add row after it with the last term's defaults.
    ASSERT_EQ(f->TermCount(), 1);
    // Blank filler rows are records too, so RecordCount says nothing about the formula; TermCount
    // counts the real terms.
    EXPECT_GE(f->cdsTerm->RecordCount(), 6);   // filled to the grid's height
    // With one stored term, the row numbered 2 is the add row.
    ASSERT_TRUE(f->cdsTerm->Locate(QStringLiteral("IDNum"), platform::Variant(2)));
    EXPECT_TRUE(f->OnAddRow());
    EXPECT_EQ(Text(*f->cdsTerm, "IDNum"), QStringLiteral("2"));
    EXPECT_EQ(Text(*f->cdsTerm, "AcctValueType"), QStringLiteral("Y"));
    // The value types offered leave out the year openings and the
    // statements' SY and SL.
    QStringList types;
    for (f->cdsValueType->First(); !f->cdsValueType->Eof(); f->cdsValueType->Next())
        types << Text(*f->cdsValueType, "PropValue");
    EXPECT_EQ(types.size(), 12);
    for (const char* left : {"NC", "NJC", "NDC", "SY", "SL"})
        EXPECT_FALSE(types.contains(QLatin1String(left))) << left;
    // An unknown code is answered with a text, and the add row can still be filled in afterwards.
    EXPECT_EQ(f->SetAccount(QStringLiteral("zz")), QStringLiteral("未找到指定科目编号记录！"));
    f->cdsTerm->Edit();
    Put(*f->cdsTerm, "SumType", platform::Variant(QStringLiteral("-")));
    Put(*f->cdsTerm, "AcctValueType", platform::Variant(QStringLiteral("JF")));
    // Typed into the cell as the grid writes it: the text, then the post.
    f->cdsTerm->FieldByName(QStringLiteral("AcctCode")).SetText(QStringLiteral("2202"));
    f->cdsTerm->Post();
    // Lets work queued by the post run before the terms are counted. The later counts after
    // SetAccount and after the picker wait in the same way.
    QCoreApplication::processEvents();
    EXPECT_EQ(f->TermCount(), 2);
    // The term's empty supplier comes from the line; the item editor sets
    // the text.
    f->cdsTerm->SetRecNo(2);
    tallytest::ModalSteps steps{{QStringLiteral("FinGLAutoPostItemForm"), [](QDialog& d) {
                                     static_cast<TFinGLAutoPostItemForm&>(d).btnOkClick();
                                 }}};
    EXPECT_TRUE(f->EditItems());
    EXPECT_EQ(Text(*f->cdsTerm, "SuppCode"), QStringLiteral("020"));
    EXPECT_EQ(Text(*f->cdsTerm, "ItemDesc"), QStringLiteral("供应商:020"));
    // Term 2 has been completed, so the add row has moved on to number 3 and takes its sign and
    // value type from term 2.
    ASSERT_TRUE(f->cdsTerm->Locate(QStringLiteral("IDNum"), platform::Variant(3)));
    EXPECT_TRUE(f->OnAddRow());
    EXPECT_EQ(Text(*f->cdsTerm, "SumType"), QStringLiteral("-"));   // the new add row's defaults
    EXPECT_EQ(Text(*f->cdsTerm, "AcctValueType"), QStringLiteral("JF"));
    // A parent account is a term's account.
    EXPECT_EQ(f->SetAccount(QStringLiteral("6600")), QString());
    QCoreApplication::processEvents();
    EXPECT_EQ(f->TermCount(), 3);
    // Clearing the first term is refused; clearing the last removes it.
    f->cdsTerm->First();
    // The first of three terms cannot be emptied, whereas emptying the third takes it away and
    // leaves two.
    EXPECT_EQ(f->SetAccount(QString()), QStringLiteral("添加栏的科目代码不能为空！"));
    f->cdsTerm->SetRecNo(3);
    EXPECT_EQ(f->SetAccount(QString()), QString());
    QCoreApplication::processEvents();
    EXPECT_EQ(f->TermCount(), 2);
    Messages m;
    // The balancing difference excludes terms. With two terms present, OK must warn and leave the
    // dialog unaccepted.
    f->ckCE->setChecked(true);
    f->btnOkClick();
    EXPECT_EQ(m.texts, QStringList{QStringLiteral("warning:结转余额取借贷平衡差额时不能同时取科目期末值。")});
    EXPECT_NE(f->result(), QDialog::Accepted);
    f->ckCE->setChecked(false);
    f->edCoefficient->setText(QStringLiteral("2"));
    Render(*f, QStringLiteral("FinGLAutoPostForAcctForm"));
    f->btnOkClick();
    EXPECT_EQ(f->result(), QDialog::Accepted);
    // Two parts with a factor of 2 bring the brackets. The second term shows its minus sign and
    // the supplier it took over from the line.
    EXPECT_EQ(f->FormulaText, QStringLiteral("(Y (5001) - JF (2202,供应商:020)) * 2"));
    // Back in the editor's terms: two rows of the line, RowID = IDNum.
    QStringList terms;
    // OK writes the terms back into the data set that the definition editor passed in, so they are
    // read from there and not from the formula editor.
    for (editor->cdsForAcct->First(); !editor->cdsForAcct->Eof(); editor->cdsForAcct->Next())
        terms << Text(*editor->cdsForAcct, "DocIt") + u'.' + Text(*editor->cdsForAcct, "IDNum") + u'.' +
                     Text(*editor->cdsForAcct, "RowID") + u':' + Text(*editor->cdsForAcct, "AcctCode");
    EXPECT_EQ(terms, (QStringList{QStringLiteral("1.1.1:5001"), QStringLiteral("1.2.2:2202")}));
    // A constant alone: its text times the coefficient, no brackets.
    std::unique_ptr<TFinGLAutoPostForAcctForm> g(TQXCustomForm::Create<TFinGLAutoPostForAcctForm>());
    line.Edit();
    // Terms belong to a line through DocIt. No term carries number 9, so the next formula editor
    // opens without terms and the constant stands alone.
    Put(line, "DocIt", platform::Variant(9));
    line.Post();
    g->Bind(line, *editor->cdsForAcct);
    EXPECT_EQ(g->TermCount(), 0);
    g->ckConst->setChecked(true);
    g->edConstValue->setText(QStringLiteral("100"));
    g->edCoefficient->setText(QStringLiteral("2"));
    g->btnOkClick();
    EXPECT_EQ(g->FormulaText, QStringLiteral("100 * 2"));
    EXPECT_TRUE(g->Const);
    EXPECT_EQ(g->ConstValue.ToString(), QStringLiteral("100"));
}

TEST_P(AutoPostForms, AccountPickersTakeALeafForALineAndAnyAccountForATerm)
{
    Store(QStringLiteral("P1"), QStringLiteral("选科目"), {5001});
    auto form = Shown();
    auto editor = EditorOn(*form->cdsData);
    // Builds a dialog step that finds an account by code and chooses it. The inner function
    // returns nothing, which the ASSERT in it requires.
    const auto pick = [](const char* code) {
        return [code](QDialog& d) {
            auto& picker = static_cast<TSelAccountingForm&>(d);
            ASSERT_TRUE(picker.cdsData->Locate(QStringLiteral("AcctCode"), platform::Variant(QLatin1String(code))));
            picker.Choose();
            // A refused choice leaves the picker open. It has to be rejected here, or the modal
            // call would not return and the test would hang.
            if (picker.isVisible())
                picker.reject();
        };
    };
    Messages m;
    {
        // The line's picker refuses a parent account and keeps the line.
        tallytest::ModalSteps steps{{QStringLiteral("SelAccountingForm"), pick("6600")}};
        // Emits the column's signal just as a press of the cell's button would, so the handler
        // connected to it is tested too.
        emit editor->tvItem->ColumnByFieldName(QStringLiteral("AcctCode"))->ButtonClick(0);
        EXPECT_TRUE(steps.Finished());
    }
    EXPECT_EQ(m.texts, QStringList{QStringLiteral("warning:只能选择最底级科目。")});
    EXPECT_EQ(Text(*editor->cdsItem, "AcctCode"), QStringLiteral("5001"));
    {
        tallytest::ModalSteps steps{{QStringLiteral("SelAccountingForm"), pick("2202")}};
        emit editor->tvItem->ColumnByFieldName(QStringLiteral("AcctCode"))->ButtonClick(0);
    }
    EXPECT_EQ(Text(*editor->cdsItem, "AcctID"), QStringLiteral("2202"));
    // The check-item format comes along with the picked account; the check-item editor reads it
    // from the line.
    EXPECT_EQ(Text(*editor->cdsItem, "ACItemFormat"), QStringLiteral("[S:Y;D:N]"));
    std::unique_ptr<TFinGLAutoPostForAcctForm> f(TQXCustomForm::Create<TFinGLAutoPostForAcctForm>());
    f->Bind(*editor->cdsItem, *editor->cdsForAcct);
    ASSERT_TRUE(f->cdsTerm->Locate(QStringLiteral("IDNum"), platform::Variant(2)));
    {
        // The same parent account that the line's picker refused is taken for a term.
        tallytest::ModalSteps steps{{QStringLiteral("SelAccountingForm"), pick("6600")}};
        emit f->tvTerm->ColumnByFieldName(QStringLiteral("AcctCode"))->ButtonClick(0);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(f->TermCount(), 2);
    // Positions on the second term again before reading, as the current row need not be the same
    // after the queued work.
    f->cdsTerm->SetRecNo(2);
    EXPECT_EQ(Text(*f->cdsTerm, "AcctCode"), QStringLiteral("6600"));
}

TEST_P(AutoPostForms, CheckItemEditorFieldsLookupsAndText)
{
    Store(QStringLiteral("K1"), QStringLiteral("核算"), {2202});
    auto form = Shown();
    auto editor = EditorOn(*form->cdsData);
    ClientDataSet& line = *editor->cdsItem;
    std::unique_ptr<TFinGLAutoPostItemForm> f(TQXCustomForm::Create<TFinGLAutoPostItemForm>());
    line.Edit();
    // Replaces the account's own format so that three situations meet in one editor: supplier and
    // part kept, department optional, customer and warehouse absent.
    Put(line, "ACItemFormat", platform::Variant(QStringLiteral("[S:Y;P:Y;D:N]")));
    f->Bind(line);
    using Item = TFinGLAutoPostItemForm;
    // Only items marked Y can be typed. An item marked N is read-only, just like one the format
    // does not name.
    EXPECT_FALSE(f->edCode[Item::Supplier]->isReadOnly());
    EXPECT_FALSE(f->edCode[Item::Part]->isReadOnly());
    EXPECT_TRUE(f->edCode[Item::Dept]->isReadOnly());   // optional only
    EXPECT_TRUE(f->edCode[Item::Customer]->isReadOnly());
    EXPECT_FALSE(f->btnPick[Item::Warehouse]->isEnabled());
    Messages m;
    EXPECT_FALSE(f->SetCode(Item::Supplier, QStringLiteral("99")));
    // The quote in the code must reach the look-up as text: the expected outcome is the ordinary
    // "not found" message and not a database error.
    EXPECT_FALSE(f->SetCode(Item::Part, QStringLiteral("X'1")));
    EXPECT_EQ(m.texts, (QStringList{QStringLiteral("warning:未找到指定供应商编号记录！"),
                                    QStringLiteral("warning:未找到指定存货编码记录！")}));
    // The beginning of a code is enough: "02" finds supplier 8, and the texts then use its full
    // code 020.
    EXPECT_TRUE(f->SetCode(Item::Supplier, QStringLiteral("02")));
    EXPECT_EQ(Text(line, "SupplierID"), QStringLiteral("8"));
    EXPECT_EQ(f->edName[Item::Supplier]->text(), QStringLiteral("华南"));
    EXPECT_EQ(f->BuildItemDesc(), QStringLiteral("供应商:020"));
    Render(*f, QStringLiteral("FinGLAutoPostItemForm"));
    f->btnOkClick();
    EXPECT_EQ(Text(line, "ItemDesc"), QStringLiteral("供应商:020"));
    // Every item cleared: no text is kept.
    f->Bind(line);
    // An empty code is valid input that clears the item, unlike an unknown code, which is refused
    // with a warning.
    EXPECT_TRUE(f->SetCode(Item::Supplier, QString()));
    EXPECT_TRUE(line.FieldByName(QStringLiteral("SupplierID")).IsNull());
    f->btnOkClick();
    // The text is stored as null, not as an empty string; that is why the field is asked directly.
    EXPECT_TRUE(line.FieldByName(QStringLiteral("ItemDesc")).IsNull());
}

TEST_P(AutoPostForms, DeleteRemovesTheDefinitionInOneBatchAndLeavesNoPendingDeletion)
{
    // The quote in the number checks that the delete statements escape it. The second definition
    // must survive.
    Store(QStringLiteral("A'1"), QStringLiteral("甲"), {5001, 6001});
    Store(QStringLiteral("B"), QStringLiteral("乙"), {5001, 6001});
    auto form = Shown();
    // Selecting both rows leaves pending changes in the list, one on the row about to be deleted
    // and one on the row that stays.
    form->btnSelectAllClick();
    ASSERT_TRUE(form->cdsData->Locate(QStringLiteral("DocNum"), platform::Variant(QStringLiteral("A'1"))));
    Messages m;
    // Answer 2 declines and answer 1 accepts. The question is logged both times, but only the
    // second click deletes.
    m.Answer({2});
    form->btnDeleteClick();   // declined
    m.Answer({1});
    form->btnDeleteClick();
    EXPECT_EQ(m.texts, (QStringList{QStringLiteral("question:是否删除[甲]自动结转项？"),
                                    QStringLiteral("question:是否删除[甲]自动结转项？")}));
    // Header, lines and terms must go together; otherwise the lines or terms would be left without
    // a definition.
    for (const char* table : {"T0211010", "T0211011", "T0211012"})
        EXPECT_EQ(Set().Value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE DocNum = 'A''1'").arg(QLatin1String(table))).ToInt(),
                  0)
            << table;
    EXPECT_EQ(form->cdsData->RecordCount(), 1);
    // The list's next save sends B's selection only.
    QXDllExport::ApplyUpdatesChecked(*form->cdsData);
    EXPECT_EQ(Set().Value(QStringLiteral("SELECT SelectTag FROM T0211010 WHERE DocNum = 'B'")).ToInt(), 1);
    EXPECT_EQ(Set().Value(QStringLiteral("SELECT COUNT(*) FROM T0211011 WHERE DocNum = 'B'")).ToInt(), 2);
}

TEST_P(AutoPostForms, AFailedDeleteKeepsTheRowAndShowsTheServersText)
{
    Store(QStringLiteral("A"), QStringLiteral("甲"), {5001, 6001});
    // Read only: the batch may not write.
    Set().Execute(QStringLiteral("UPDATE T0010021 SET RightValue = 2 WHERE ObjType = 2054 AND UserGroup = %1")
                      .arg(tallytest::PluginFixture::UserGroup));
    auto form = Shown();
    Messages m;
    m.Answer({1});
    form->btnDeleteClick();
    // The question comes first and the refusal second. Only the prefix "error:" is checked,
    // because the rest is the server's text.
    ASSERT_EQ(m.texts.size(), 2);
    EXPECT_TRUE(m.texts[1].startsWith(QStringLiteral("error:"))) << m.texts[1].toStdString();
    EXPECT_EQ(form->cdsData->RecordCount(), 1);
    // Two lines with one term each were stored, and both terms are still there.
    EXPECT_EQ(Set().Value(QStringLiteral("SELECT COUNT(*) FROM T0211012 WHERE DocNum = 'A'")).ToInt(), 2);
}

TEST_P(AutoPostForms, RunStartChecksThenHandsTheRunItsParameters)
{
    Store(QStringLiteral("001"), QStringLiteral("甲"), {5001, 6001});
    Store(QStringLiteral("002"), QStringLiteral("乙"), {5001, 6001});
    auto form = Shown();
    Messages m;
    m.Answer({2});
    form->btnRunClick();   // declined: nothing
    m.Answer({1});
    form->btnRunClick();
    // The question is asked before the checks, so even a run without a selected definition is
    // confirmed first and refused afterwards.
    EXPECT_EQ(m.texts, (QStringList{QStringLiteral("question:是否进行期末自动转账处理？"),
                                    QStringLiteral("question:是否进行期末自动转账处理？"),
                                    QStringLiteral("error:必须选择自动结转凭证项！")}));
    form->cdsData->First();
    form->cdsData->Edit();
    Put(*form->cdsData, "SelectTag", platform::Variant(true));
    form->cdsData->Post();
    struct Stop {
        const char* update;
        const char* text;
    };
    // Each entry puts period 2 into one state that forbids new vouchers, and each state has a
    // message of its own.
    for (const Stop& s : {Stop{"Locked = 'Y'", "凭证日期所在会计期间被冻结，不可以添加记账凭证。"},
                          Stop{"Active = 'N'", "凭证日期所在会计期间没有激活，不可以添加记账凭证。"},
                          Stop{"GLPost = 1", "凭证日期所在会计期间已经结账，不可以添加记账凭证。"}}) {
        Set().Execute(QStringLiteral("UPDATE T0102000 SET %1 WHERE PeriodID = 2").arg(QLatin1String(s.update)));
        m.texts.clear();
        m.Answer({1});
        form->btnRunClick();
        // Index 0 holds the confirming question, so the refusal is at index 1. The texts are UTF-8
        // literals and must be converted as such.
        EXPECT_EQ(m.texts.value(1), QStringLiteral("error:") + QString::fromUtf8(s.text));
        // Puts back the three columns together, so that the next case is refused for its own
        // reason and not for the one before.
        Set().Execute(QStringLiteral("UPDATE T0102000 SET Locked = 'N', Active = 'Y', GLPost = 0 WHERE PeriodID = 2"));
    }
    // A period number without a row gives the message for a missing period.
    form->GLNowPeriodID = 99;
    m.texts.clear();
    m.Answer({1});
    form->btnRunClick();
    EXPECT_EQ(m.texts.value(1), QStringLiteral("error:凭证日期所在期间不存在，不能保存凭证。"));
    // None of the refused starts may create the module; it appears only once the checks have
    // passed.
    EXPECT_EQ(form->DM, nullptr);

    form->GLNowPeriodID = 2;
    form->ckDueTag->setChecked(true);
    m.Answer({1});
    form->btnRunClick();
    ASSERT_NE(form->DM, nullptr);
    ClientDataSet& p = *form->DM->cdsIF;
    EXPECT_EQ(p.FieldByName(QStringLiteral("PeriodID")).AsInteger(), 2);
    EXPECT_EQ(p.FieldByName(QStringLiteral("DocPeriodID")).AsInteger(), 2);
    EXPECT_TRUE(p.FieldByName(QStringLiteral("DueTag")).AsBoolean());
    // The voucher, tax and value dates are preset alike to the last day of period 2, 28 February
    // 2026.
    for (const char* date : {"DocDate", "TaxDateTo", "ValueDateTo"})
        EXPECT_EQ(p.FieldByName(QLatin1String(date)).AsDateTime().Date(), QDate(2026, 2, 28)) << date;
    EXPECT_EQ(form->DM->cdsAutoPost->RecordCount(), 2);
}

// Runs the fixture's tests on both backends and puts the backend's name into the test name, so a
// failure shows where it happened. The AutoPostRules tests need no database and run once.
INSTANTIATE_TEST_SUITE_P(Backends, AutoPostForms, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& p) { return tallytest::BackendText(p.param); });
