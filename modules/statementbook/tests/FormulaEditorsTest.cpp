// The item editor's formula and constant editors on the in-process server
// of a temporary account set, both backends: the account editor's typed
// codes, clearing, confirming and column import saved through the item
// editor; the subtotal editor; the picker's A − C expansion, a negated
// constant and a cycle; the constant editor's pages per kind and its
// confirm (cleared values delete, zero never stored).

#include "modules/statementbook/StatementBookTempletForAcctSelForm.h"
#include "modules/statementbook/StatementBookTempletForConstForm.h"
#include "modules/statementbook/StatementBookTempletMForm.h"
#include "modules/statementbook/StatementFormulaForm.h"
#include "modules/statementbook/TemplateStore.h"
#include "modules/statementbook/tests/StatementTemplates.h"

#include "framework/QXDllExport.h"
#include "framework/tests/FrameworkSetTest.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "platform/core/Decimal.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"
#include "testing/MessageDialogScript.h"
#include "testing/PluginFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

using platform::ClientDataSet;
using platform::Variant;

namespace {

// Template 5 (type 1, columns 年初数 and 期末数): A (501) +1001 −1002 in
// column 1 and +2001 in column 2; C (502) +2001; B (503) = A − C; M (504)
// a constant item (3 and 4); N (505) = −M; X (506) = Y, Y (507) = X.
statementtest::Template Sample()
{
    statementtest::Template t;
    t.id = 5;
    t.type = 1;
    t.desc = QStringLiteral("公式");
    t.valueCount = 2;
    t.columns = {{QStringLiteral("年初数"), QString()}, {QStringLiteral("期末数"), QString()}};
    // The sixth value, id - 500, numbers the items 1 to 7. It shows up again in the subtotal
    // texts: items 501, 502 and 505 read there as BZ(1,1), BZ(1,2) and BZ(1,5).
    const auto item = [](int id, const char* code, const char* name, bool subtotal, bool accounts, bool isConst) {
        return statementtest::ItemRow{id, QLatin1String(code), 1, QString::fromUtf8(name), {}, id - 500,
                                      false, subtotal, accounts, isConst, true, 1};
    };
    t.items = {item(501, "01.", "A", false, true, false), item(502, "02.", "C", false, true, false),
               item(503, "03.", "B", true, false, false), item(504, "04.", "M", false, false, true),
               item(505, "05.", "N", true, false, false), item(506, "06.", "X", true, false, false),
               item(507, "07.", "Y", true, false, false)};
    // The numbers are item, column, line number and account id, then the type letter that the
    // formula text puts before the account, as in Y('1001','C'). A row without an operator counts
    // as "+".
    t.acct = {{501, 1, 1, 1001, QStringLiteral("Y")},
              {501, 1, 2, 1002, QStringLiteral("Y"), QStringLiteral("-")},
              {501, 2, 1, 2001, QStringLiteral("F")},
              {502, 1, 1, 2001, QStringLiteral("Y")}};
    // These rows fill column 1 alone, so the formula text of item 503 has a 年初数 part and no 期末数
    // part. Items 506 and 507 name each other on purpose: expanding either one comes back to
    // itself.
    t.sums = {{503, 1, 1, 501}, {503, 1, 2, 502, QStringLiteral("-")}, {505, 1, 1, 504, QStringLiteral("-")},
              {506, 1, 1, 507}, {507, 1, 1, 506}};
    return t;
}

// SetUp gives a test the sample template, four accounts and an item editor pointed at template 5.
// The tests then play the user through the editor's Run... hooks and compare the database rows
// after Save, so a wrong value may come from the dialog, from the editor or from the save.
class FormulaEditors : public frameworktest::FrameworkSetTest {
protected:
    void SetUp() override
    {
        if (!StartPlugin())
            return;
        env->GrantRight(statementbook::TemplateObjType);
        statementtest::Seed(Db(), Sample());
        // The amounts go in after the seed because the update needs the row of item 504 to exist.
        // The picker test expects them back negated, as -3 and -4.
        Db().Execute(QStringLiteral("UPDATE T0200097 SET ConstValue1 = 3, ConstValue2 = 4 WHERE ItemID = 504"));
        // The account ids equal the codes read as numbers, so AcctID and ItemAcctCode look alike
        // in the expected rows. Three of the codes begin with "10" and two with "1002", which
        // gives the lookup by first digits something to choose between. In the insert, %1 stands
        // twice: account 1001 gets the level code 1.1001.
        for (const auto& [id, code, name] : {std::tuple{1001, "1001", "库存现金"}, std::tuple{1002, "1002", "银行存款"},
                                             std::tuple{100201, "100201", "工行"}, std::tuple{2001, "2001", "短期借款"}})
            Db().Execute(QStringLiteral("INSERT INTO T0102010 (AcctID, AcctCode, AcctName, AcctType, Levels, LevelCode) "
                                        "VALUES (%1, '%2', '%3', 1, 1, '1.%1.')")
                             .arg(id)
                             .arg(QLatin1String(code))
                             .arg(QString::fromUtf8(name)));
        StartFramework();
        editor = std::make_unique<TStatementBookTempletMForm>();
        editor->TempID = 5;
        editor->TempType = 1;
        // The captions are read back from the seeded template row, so the button texts and formula
        // texts checked below come from what is stored.
        editor->ValueCaption = Db().Value(QStringLiteral("SELECT TempValueCaption FROM T0200096 WHERE TempID = 5")).ToString();
    }
    tallytest::AccountSetDb& Db() { return env->server.Set(QStringLiteral("demo")); }
    void Edit(int itemID)
    {
        // ItemID and ParentCode must be set before Open. Tests call this again after a save or
        // before a second pass to start from the item's stored rows.
        editor->ItemID = itemID;
        editor->ParentCode = QStringLiteral("5.");
        editor->Open(QStringLiteral(" 财务报表项：修改"));
    }
    // Numbers in their shortest form and flags as 0/1 on both backends.
    static QString Normal(const Variant& v)
    {
        // Null is tested first, so a missing number reads "null" and cannot be mistaken for a
        // stored 0.
        if (v.IsNull())
            return QStringLiteral("null");
        if (v.Type() == platform::VariantType::Boolean)
            return QString::number(int(v.ToBool()));
        if (v.IsNumeric())
            return platform::Decimal::FromVariant(v).ToString();
        // Some values arrive as text. One with a dot is tried as a decimal, so "12.50" becomes
        // "12.5"; if it does not parse it stays as it is. Text without a dot is left alone, which
        // keeps the leading zeros of a code.
        const QString text = v.ToString();
        if (text.contains(u'.'))
            if (const auto d = platform::Decimal::FromString(text))
                return d->ToString();
        return text;
    }
    QStringList Lines(const QString& sql)
    {
        // Gives one string per row, its values joined by a space. The lists are compared in order,
        // so a query that can return several rows needs an ORDER BY.
        QStringList out;
        for (const auto& r : Db().Rows(sql)) {
            QStringList values;
            for (const Variant& v : r)
                values << Normal(v);
            out << values.join(u' ');
        }
        return out;
    }
    // "IDNum SumType term" of the editor's rows in grid order ("-" for a
    // row without IDNum).
    static QStringList Grid(TStatementFormulaForm& f, const char* term)
    {
        // Walks the set from the first row and leaves the cursor at its end, so callers use
        // SetRecNo before they touch a row again. The next line already has a number and an
        // operator but no term, and so reads "3 - " with a space at the end.
        QStringList out;
        ClientDataSet& d = *f.cdsData;
        for (d.First(); !d.Eof(); d.Next()) {
            const platform::Field& id = d.FieldByName(QStringLiteral("IDNum"));
            out << (id.IsNull() ? QStringLiteral("-")
                                : id.AsString() + u' ' + d.FieldByName(QStringLiteral("SumType")).AsString() + u' ' +
                                      d.FieldByName(QLatin1String(term)).AsString());
        }
        // Drops the blank filler rows at the bottom only. A blank row between two lines would stay
        // in the list and fail the comparison.
        while (!out.isEmpty() && out.last() == QLatin1String("-"))
            out.removeLast();
        return out;
    }

    std::unique_ptr<TStatementBookTempletMForm> editor;
};

// Line numbers must run without gaps, so an empty code is accepted on the last line and refused on
// an earlier one. The dialog's changes reach the database in two steps: Confirm hands them to the
// item editor, and its Save writes them.
TEST_P(FormulaEditors, TheAccountEditorTakesClearsConfirmsAndSaves)
{
    Edit(501);
    EXPECT_TRUE(editor->btnAcct->isVisibleTo(editor.get()));
    EXPECT_FALSE(editor->btnSum->isVisibleTo(editor.get()));
    EXPECT_EQ(editor->btnAcct->text(), QStringLiteral("年初数"));
    QString title;
    // The hook takes the place of a user at the dialog. What it returns is the outcome: true for
    // confirmed, false for cancelled. It runs inside the click below, so the title is filled in by
    // the time it is compared.
    editor->RunFormulaEditor = [&](TStatementFormulaForm& f) {
        title = f.lbTitle->text();
        ClientDataSet& d = *f.cdsData;
        // Lines() counts the lines that have a term. The next line is not among them, which is why
        // the grid lists three entries here.
        EXPECT_EQ(f.Lines(), 2);
        EXPECT_EQ(Grid(f, "ItemAcctCode"), (QStringList{"1 + 1001", "2 - 1002", "3 - "}))
            << "the next line takes the last line's operator";
        EXPECT_EQ(d.RecordCount(), f.RowsThatFit()) << "blank rows fill the grid";
        EXPECT_EQ(f.btnImport->text(), QStringLiteral("导入期末数"));
        // The next line: "10" is the first account whose code begins with it.
        d.SetRecNo(3);
        // EnterAccount returns an empty text when the entry is accepted and the message for the
        // user when it is refused. "10" fits 1001, 1002 and 100201, and the first of them is
        // taken.
        EXPECT_EQ(f.EnterAccount(QStringLiteral("10")), QString());
        EXPECT_EQ(d.FieldByName(QStringLiteral("AcctName")).AsString(), QStringLiteral("库存现金"));
        EXPECT_EQ(f.Lines(), 3);
        // A code no account begins with; an earlier line cleared.
        d.SetRecNo(4);
        EXPECT_EQ(f.EnterAccount(QStringLiteral("99")), QStringLiteral("未找到指定科目编号记录！"));
        EXPECT_EQ(f.Lines(), 3);
        d.SetRecNo(1);
        EXPECT_EQ(f.EnterAccount(QString()), QStringLiteral("添加栏的科目代码不能为空！"));
        // The last line cleared is the next line again.
        d.SetRecNo(3);
        EXPECT_EQ(f.EnterAccount(QString()), QString());
        EXPECT_EQ(f.Lines(), 2);
        EXPECT_EQ(Grid(f, "ItemAcctCode"), (QStringList{"1 + 1001", "2 - 1002", "3 - "}));
        // Typed into the cell as the grid does: the row advances once the
        // cell's commit is done; a refused text leaves the cell as it was.
        d.SetRecNo(3);
        d.Edit();
        d.FieldByName(QStringLiteral("ItemAcctCode")).SetText(QStringLiteral("1002"));
        d.Post();
        // The advance to the next row is queued by the post, so the event loop has to run once
        // before the rows are looked at.
        QApplication::processEvents();
        EXPECT_EQ(f.Lines(), 3);
        d.SetRecNo(4);
        EXPECT_EQ(d.FieldByName(QStringLiteral("IDNum")).AsInteger(), 4) << "the next line";
        d.Edit();
        // Through the field a refusal comes as an exception, where EnterAccount returns a text.
        // The row stays in edit state, so the valid code on the next line needs no second Edit.
        EXPECT_THROW(d.FieldByName(QStringLiteral("ItemAcctCode")).SetText(QStringLiteral("99")), std::exception);
        d.FieldByName(QStringLiteral("ItemAcctCode")).SetText(QStringLiteral("2001"));
        d.Post();
        QApplication::processEvents();
        EXPECT_EQ(f.Lines(), 4);
        // The operator of a line, changed in place.
        d.SetRecNo(4);
        d.Edit();
        d.FieldByName(QStringLiteral("SumType")).SetAsString(QStringLiteral("+"));
        d.Post();
        // The form is shown just long enough to be drawn for the picture, which goes to the
        // working directory. The test checks that it could be saved, not what it looks like.
        f.show();
        QApplication::processEvents();
        EXPECT_TRUE(f.grab().save(QStringLiteral("statement-formula-account.png")));
        f.hide();
        f.Confirm();
        return true;
    };
    editor->btnAcct->click();
    EXPECT_EQ(title, QStringLiteral(" A：年初数"));
    ASSERT_TRUE(editor->Save());
    // Blank rows dropped, the lines numbered, column 2 untouched; the
    // formula text from the rows.
    EXPECT_EQ(Lines(QStringLiteral("SELECT ColNum, IDNum, SumType, AcctID, ItemAcctCode FROM T0200098 WHERE ItemID = 501 "
                                   "ORDER BY ColNum, IDNum")),
              (QStringList{"1 1 + 1001 1001", "1 2 - 1002 1002", "1 3 - 1002 1002", "1 4 + 2001 2001",
                           "2 1 + 2001 2001"}));
    // Four rows in column 1 and one in column 2 make five pairs. Two rows of a column sharing a
    // RowID would lower the count.
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT COUNT(*) FROM (SELECT DISTINCT ColNum, RowID FROM T0200098 "
                                        "WHERE ItemID = 501) k")).ToInt(), 5)
        << "every row keeps a key of its own";
    // The first term of a column carries no plus sign, each column ends in "; " and a line break
    // parts the two columns. The lines typed in this test have the letter Y like the stored lines
    // of column 1.
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT ItemValueDesc FROM T0200097 WHERE ItemID = 501")).ToString(),
              QStringLiteral("年初数 = Y('1001','C')-Y('1002','C')-Y('1002','C')+Y('2001','C'); \r\n"
                             "期末数 = F('2001','C'); "));

    // "取消" leaves the item's rows as they are.
    Edit(501);
    editor->RunFormulaEditor = [](TStatementFormulaForm& f) {
        f.cdsData->SetRecNo(1);
        f.cdsData->Edit();
        f.cdsData->FieldByName(QStringLiteral("SumType")).SetAsString(QStringLiteral("-"));
        f.cdsData->Post();
        return false;
    };
    editor->EditAccounts(1);
    ASSERT_TRUE(editor->cdsForAcct->Locate(QStringLiteral("ColNum;IDNum"), Variant(platform::VariantArray{Variant(1), Variant(1)})));
    EXPECT_EQ(editor->cdsForAcct->FieldByName(QStringLiteral("SumType")).AsString(), QStringLiteral("+"));
}

// The output-kind controls: "小计值", "汇总值", the constant kind and
// "输入常量" follow their boxes; a text title hides every kind.
TEST_P(FormulaEditors, TheKindControlsFollowTheirBoxes)
{
    Edit(501);
    const struct {
        bool title, sums, consts, accounts;
        const char* shown;   // 小计 常量 科目汇总 小计值 常量类型 输入常量 汇总值
    } cases[] = {{false, false, false, false, "1110000"}, {false, true, false, false, "1111000"},
                 {false, false, true, false, "1110110"}, {false, false, false, true, "1110001"},
                 {true, true, true, true, "0000000"}};
    // Every case sets all four boxes, so one opened item serves for the whole table.
    for (const auto& c : cases) {
        editor->ckTextTitle->setChecked(c.title);
        editor->ckSubtotal->setChecked(c.sums);
        editor->ckConst->setChecked(c.consts);
        editor->ckDummyTitle->setChecked(c.accounts);
        QString shown;
        // The editor is not shown in this test, so isVisibleTo asks whether a control would be
        // visible if it were. The widgets stand in the order of the digits: "1110110" means the
        // three kind boxes, the constant type and its button, without 小计值 and 汇总值.
        for (QWidget* w : std::initializer_list<QWidget*>{editor->ckSubtotal, editor->ckConst, editor->ckDummyTitle,
                                                          editor->btnSum, editor->edConstType, editor->btnConst,
                                                          editor->btnAcct})
            shown += w->isVisibleTo(editor.get()) ? u'1' : u'0';
        EXPECT_EQ(shown, QLatin1String(c.shown)) << c.title << c.sums << c.consts << c.accounts;
    }
}

TEST_P(FormulaEditors, ImportingAColumnReplacesItsLinesKeepingItsColumn)
{
    Edit(501);
    editor->RunFormulaEditor = [&](TStatementFormulaForm& f) {
        EXPECT_EQ(f.ColNum, 2);
        EXPECT_EQ(f.btnImport->text(), QStringLiteral("导入年初数"));
        f.btnImport->click();
        EXPECT_EQ(Grid(f, "ItemAcctCode"), (QStringList{"1 + 1001", "2 - 1002", "3 - "}));
        // The code cell's button: the account chosen in the picker.
        f.PickAccount = [] { return 100201; };
        f.cdsData->SetRecNo(3);
        emit f.tvData->ColumnByFieldName(QStringLiteral("ItemAcctCode"))->ButtonClick(0);
        EXPECT_EQ(f.Lines(), 3);
        f.Confirm();
        return true;
    };
    editor->EditAccounts(2);
    EXPECT_EQ(editor->btnAcct->text(), QStringLiteral("年初数")) << "the button keeps its caption when called directly";
    ASSERT_TRUE(editor->Save());
    EXPECT_EQ(Lines(QStringLiteral("SELECT ColNum, IDNum, SumType, ItemAcctCode FROM T0200098 WHERE ItemID = 501 "
                                   "ORDER BY ColNum, IDNum")),
              (QStringList{"1 1 + 1001", "1 2 - 1002", "2 1 + 1001", "2 2 - 1002", "2 3 - 100201"}));
}

TEST_P(FormulaEditors, TheSubtotalEditorOffersNamedItemsAndRefusesAnEmptyEarlierLine)
{
    Edit(503);
    EXPECT_TRUE(editor->btnSum->isVisibleTo(editor.get()));
    editor->show();
    QApplication::processEvents();
    EXPECT_TRUE(editor->grab().save(QStringLiteral("statement-item-subtotal.png")));
    editor->hide();
    editor->RunFormulaEditor = [&](TStatementFormulaForm& f) {
        ClientDataSet& items = *f.cdsItems;
        EXPECT_FALSE(items.Locate(QStringLiteral("ItemID"), Variant(503))) << "not the item itself";
        // An item cannot be a term of its own subtotal, so six of the template's seven items are
        // offered.
        EXPECT_EQ(items.RecordCount(), 6);
        ClientDataSet& d = *f.cdsData;
        EXPECT_EQ(Grid(f, "SumItemID"), (QStringList{"1 + 501", "2 - 502", "3 - "}));
        d.SetRecNo(3);
        // An unknown item gives no message: the returned text is empty, as for an accepted one.
        // The unchanged line count is the sign that nothing was entered.
        EXPECT_EQ(f.EnterItem(99999), QString());
        EXPECT_EQ(f.Lines(), 2) << "an unknown item changes nothing";
        EXPECT_EQ(f.EnterItem(504), QString());
        EXPECT_EQ(f.Lines(), 3);
        d.SetRecNo(1);
        EXPECT_EQ(f.EnterItem(0), QStringLiteral("此行项不能为空！"));
        d.SetRecNo(3);
        EXPECT_EQ(f.EnterItem(0), QString());
        d.SetRecNo(3);
        EXPECT_EQ(f.EnterItem(505), QString());
        f.show();
        QApplication::processEvents();
        EXPECT_TRUE(f.grab().save(QStringLiteral("statement-formula-subtotal.png")));
        f.hide();
        f.Confirm();
        return true;
    };
    editor->btnSum->click();
    ASSERT_TRUE(editor->Save());
    EXPECT_EQ(Lines(QStringLiteral("SELECT IDNum, SumType, SumItemID FROM T0200099 WHERE ItemID = 503 ORDER BY IDNum")),
              (QStringList{"1 + 501", "2 - 502", "3 - 505"}));
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT ItemValueDesc FROM T0200097 WHERE ItemID = 503")).ToString(),
              QStringLiteral("年初数 = BZ(1,1)-BZ(1,2)-BZ(1,5); "));
}

// The first half uses the picker alone; the second runs it through the account editor of a new
// item, where a picked constant has to travel further than the account lines do.
TEST_P(FormulaEditors, ThePickerExpandsSubtotalsAndConstantsAndRefusesACycle)
{
    // Catches the message dialogs for the whole test. One message is expected after the cycle,
    // which also shows that confirming with nothing chosen is refused without one.
    tallytest::RecordedMessages messages;
    TFinGLRTempForAcctSelForm picker;
    EXPECT_FALSE(picker.Confirm()) << "nothing chosen";
    // The choices build on each other, so they are made in the order type, template, item.
    picker.ChooseType(1);
    EXPECT_EQ(picker.edColumn->itemText(0), QStringLiteral("年初数"));
    picker.ChooseTemplate(5);
    picker.ChooseItem(503);
    EXPECT_EQ(picker.edColumn->currentData().toInt(), 1) << "an item chosen sets the first column";
    ASSERT_TRUE(picker.Confirm());
    QStringList terms;
    for (const statementbook::PickerAccount& a : picker.Result.terms)
        terms << a.sumType + a.acctCode;
    // B is A − C. The lines of A keep their signs, +1001 and -1002, and the minus before C turns
    // its +2001 into -2001.
    EXPECT_EQ(terms, (QStringList{"+1001", "-1002", "-2001"}));
    picker.show();
    QApplication::processEvents();
    EXPECT_TRUE(picker.grab().save(QStringLiteral("statement-picker.png")));
    picker.hide();

    // X leads to Y and Y back to X, so the expansion has to stop and refuse. Either name may stand
    // in the message, depending on where the loop is noticed.
    picker.ChooseItem(506);
    EXPECT_FALSE(picker.Confirm());
    ASSERT_EQ(messages.seen.size(), 1);
    EXPECT_TRUE(messages.seen[0].contains(QStringLiteral("“X”")) || messages.seen[0].contains(QStringLiteral("“Y”")))
        << messages.seen[0].toStdString();

    // Through the account editor of a new item: the lines replace the
    // column's, the negated constants go to the item's own amounts.
    editor->ItemID = 0;
    editor->ParentCode = QStringLiteral("5.");
    editor->Open(QStringLiteral(" 财务报表项：添加"));
    editor->edItemName->setText(QStringLiteral("导入"));
    editor->ckDummyTitle->setChecked(true);
    // Item 505 is the negated constant item 504, so this pick brings no account line, just the
    // amounts -3 and -4.
    const auto pickN = [](TFinGLRTempForAcctSelForm& p) {
        p.ChooseType(1);
        p.ChooseTemplate(5);
        p.ChooseItem(505);
        return p.Confirm();
    };
    // "取消" after a picked constant leaves the item as it was.
    editor->RunFormulaEditor = [&](TStatementFormulaForm& f) {
        f.RunPicker = pickN;
        f.btnOther->click();
        return false;
    };
    editor->EditAccounts(1);
    // A picked constant waits in the dialog until it is confirmed. After a cancel neither the box
    // nor the field behind it may have changed.
    EXPECT_FALSE(editor->ckConst->isChecked());
    EXPECT_FALSE(editor->cdsData->FieldByName(QStringLiteral("Const")).AsBoolean());
    editor->RunFormulaEditor = [&](TStatementFormulaForm& f) {
        f.RunPicker = pickN;
        f.btnOther->click();
        EXPECT_EQ(f.Lines(), 0);
        // This pick names just the item and relies on the type and template still being those of
        // the pick before.
        f.RunPicker = [](TFinGLRTempForAcctSelForm& p) {
            p.ChooseItem(503);
            return p.Confirm();
        };
        // The second pick replaces the column's lines but brings no constant, and the amounts of
        // the first pick stay. The saved item therefore has three account rows and both amounts.
        f.btnOther->click();
        EXPECT_EQ(Grid(f, "ItemAcctCode"), (QStringList{"1 + 1001", "2 - 1002", "3 - 2001", "4 - "}));
        f.Confirm();
        return true;
    };
    editor->EditAccounts(1);
    EXPECT_TRUE(editor->ckConst->isChecked());
    ASSERT_TRUE(editor->Save());
    // The item was opened with ItemID 0, so the id it was given is known only after Save.
    const int id = editor->SavedItemID;
    // The dialog was opened for column 1, yet the constants of both columns arrive: -3 for the
    // first and -4 for the second.
    EXPECT_EQ(Lines(QStringLiteral("SELECT [Const], ConstValue1, ConstValue2 FROM T0200097 WHERE ItemID = %1").arg(id)),
              QStringList{QStringLiteral("1 -3 -4")});
    EXPECT_EQ(Lines(QStringLiteral("SELECT ColNum, IDNum, SumType, AcctID FROM T0200098 WHERE ItemID = %1 ORDER BY IDNum").arg(id)),
              (QStringList{"1 1 + 1001", "1 2 - 1002", "1 3 - 2001"}));
}

TEST_P(FormulaEditors, TheConstantEditorPagesKeepsValuesAndStoresNoZero)
{
    // Rows of kind 3 depend on neither year nor period, so both are stored as 0 and the column
    // number alone tells the two values apart.
    Db().Execute(QStringLiteral("INSERT INTO T0200095 (TempID, ItemID, ConstType, YearNo, PeriodID, ColNum, ConstValue) "
                                "VALUES (5, 504, 3, 0, 0, 1, 5), (5, 504, 3, 0, 0, 2, 6)"));
    Edit(504);
    EXPECT_TRUE(editor->btnConst->isVisibleTo(editor.get()));
    // Kind 3: one row of year 0; the stored 5 cleared, 6 → 0, a new 7.5
    // cannot go anywhere else.
    editor->edConstType->setCurrentIndex(2);
    QString title;
    editor->RunConstEditor = [&](TFinGLRTempForConstForm& c) {
        title = c.lbTitle->text();
        // The grid has ten rows for this kind too, but only the first one holds values. Cell and
        // SetCell count rows and columns from 1.
        EXPECT_EQ(c.cdsData->RecordCount(), 10);
        EXPECT_EQ(c.Cell(1, 1).ToString(), QStringLiteral("5"));
        EXPECT_TRUE(c.Cell(2, 1).IsNull());
        EXPECT_FALSE(c.btnNextpage->isVisibleTo(&c));
        // An empty value and a 0 have the same effect: the stored row is deleted. That is why no
        // row of the item is left after the save.
        c.SetCell(1, 1, Variant());
        c.SetCell(1, 2, Variant(0));
        c.Confirm();
        return true;
    };
    editor->btnConst->click();
    EXPECT_EQ(title, QStringLiteral(" M：常量值录入"));
    // A filter left on after the dialog closes would hide part of the item's constants from
    // whatever reads the set next.
    EXPECT_FALSE(editor->cdsForConst->Filtered());
    ASSERT_TRUE(editor->Save());
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT COUNT(*) FROM T0200095 WHERE ItemID = 504")).ToInt(), 0);

    // Kind 2: ten years a page from StartYear, five pages.
    Edit(504);
    // The list index is one below the kind: index 1 is kind 2, as index 2 was kind 3 above.
    editor->edConstType->setCurrentIndex(1);
    editor->RunConstEditor = [&](TFinGLRTempForConstForm& c) {
        // The dialog is already open when the hook receives it, so the new start year takes effect
        // only after opening it again.
        c.StartYear = 2020;
        c.Open(c.lbTitle->text());
        ClientDataSet& d = *c.cdsData;
        EXPECT_FALSE(c.PriorPage()) << "the first page";
        d.First();
        EXPECT_EQ(d.FieldByName(QStringLiteral("YearNo")).AsInteger(), 2020);
        // Row 2 of the first page is the year after StartYear, 2021.
        c.SetCell(2, 1, Variant(12.5));
        // Four steps from the page 2020 to 2029 lead to the fifth and last, 2060 to 2069.
        for (int k = 0; k < 4; ++k)
            EXPECT_TRUE(c.NextPage());
        d.First();
        EXPECT_EQ(d.FieldByName(QStringLiteral("YearNo")).AsInteger(), 2060);
        d.Last();
        EXPECT_EQ(d.FieldByName(QStringLiteral("YearNo")).AsInteger(), 2069);
        EXPECT_FALSE(c.NextPage());
        // Row 10 of the last page is 2069. The dialog is confirmed from another page afterwards,
        // so values typed on pages no longer on screen must be kept and saved as well.
        c.SetCell(10, 2, Variant(-1));
        c.show();
        QApplication::processEvents();
        EXPECT_TRUE(c.grab().save(QStringLiteral("statement-constants.png")));
        c.hide();
        EXPECT_TRUE(c.PriorPage());
        c.Confirm();
        return true;
    };
    editor->btnConst->click();
    ASSERT_TRUE(editor->Save());
    EXPECT_EQ(Lines(QStringLiteral("SELECT ConstType, YearNo, PeriodID, ColNum, ConstValue FROM T0200095 WHERE ItemID = 504 "
                                   "ORDER BY YearNo")),
              (QStringList{"2 2021 0 1 12.5", "2 2069 0 2 -1"}));
}

TEST_P(FormulaEditors, PeriodConstantsPageByYearAndKeepWhatWasTyped)
{
    // Three years of twelve periods.
    Db().Execute(QStringLiteral("DELETE FROM T0102000"));
    // The period ids run on through the years, from 1 to 36: y = 0 and n = 3 give id 3 with the
    // code 202403, and y = 2 and n = 12 give id 36.
    for (int y = 0; y < 3; ++y)
        for (int n = 1; n <= 12; ++n)
            Db().Execute(QStringLiteral("INSERT INTO T0102000 (PeriodID, [Year], [No], PeriodCode, PeriodName, PostingFrom, "
                                        "PostingTo) VALUES (%1, %2, %3, '%2%3', '%2-%3', '%2-01-01', '%2-01-31')")
                             .arg(y * 12 + n)
                             .arg(2024 + y)
                             .arg(n, 2, 10, QChar(u'0')));
    // The dialog is used here without the item editor, so the test sets the fields itself, and it
    // does so before Open.
    TFinGLRTempForConstForm c;
    c.YearPeriods = 12;
    ClientDataSet rows;
    rows.SetRemoteServer(QXDllExport::AppServer);
    rows.SetProviderName(QStringLiteral("QX_StatementBookTempletForConst"));
    rows.SetCommandText(QStringLiteral("WHERE ItemID = 504"));
    rows.Open();
    c.TempID = 5;
    c.ItemID = 504;
    c.ConstType = 1;
    c.ValueCaption = editor->ValueCaption;
    c.ItemSet = &rows;
    // FAIL reports the text of the exception and leaves the test at once, so the checks below do
    // not run on a dialog that failed to open.
    try {
        c.Open(QStringLiteral(" M：常量值录入"));
    } catch (const std::exception& e) {
        FAIL() << e.what();
    }
    ClientDataSet& d = *c.cdsData;
    EXPECT_EQ(d.RecordCount(), 12);
    ASSERT_TRUE(c.cdsPeriod->Active());
    EXPECT_EQ(c.cdsPeriod->RecordCount(), 36);
    // Row 3 of the first page is the third period of 2024.
    c.SetCell(3, 2, Variant(9));
    EXPECT_TRUE(c.NextPage());
    EXPECT_TRUE(c.NextPage());
    d.First();
    EXPECT_EQ(d.FieldByName(QStringLiteral("YearNo")).AsInteger(), 2026);
    EXPECT_FALSE(c.NextPage()) << "three years: three pages";
    EXPECT_TRUE(c.PriorPage());
    EXPECT_TRUE(c.PriorPage());
    EXPECT_EQ(c.Cell(3, 2).ToInt(), 9);
    c.Confirm();
    // Confirm writes to the set given as ItemSet, and the test reads the result there without
    // saving it. Of all the cells on three pages only the typed one becomes a row, with period 3
    // and year 2024.
    EXPECT_EQ(rows.RecordCount(), 1);
    EXPECT_EQ(rows.FieldByName(QStringLiteral("PeriodID")).AsInteger(), 3);
    EXPECT_EQ(rows.FieldByName(QStringLiteral("YearNo")).AsInteger(), 2024);
}

// Tests written with TEST_P run through this instantiation, once on SQLite and once on PostgreSQL.
// A new test of the fixture joins both without a change here, so its SQL and expected texts must
// hold on both.
INSTANTIATE_TEST_SUITE_P(Backends, FormulaEditors,
                         ::testing::Values(tallytest::Backend::SQLite, tallytest::Backend::PostgreSQL),
                         [](const auto& param) { return tallytest::BackendText(param.param); });

} // namespace
