// The multi-column layout dialogs offscreen, on a shell logged in to the
// in-process server (both backends) with the test ledger's chart: ids drawn
// only at save, the typed and picked accounts, auto-arrange, the blank-row
// upkeep, the save checks and conditions, the unique column index, the
// exclusion pair taken over on open, the delete transaction and the query
// frame's button. Pictures of both dialogs go to the working folder.

#include "modules/ledgerbooks/FinDefGLCoteDetailedItemForm.h"
#include "modules/ledgerbooks/FinDefGLCoteDetailedForm.h"
#include "ledger/tests/LedgerBookFixture.h"

#include "controls/widgets/QXCtrls.h"
#include "framework/common/pickers/SelAccountingForm.h"
#include "framework/tests/FrameworkSetTest.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "framework/tests/LoginAgain.h"
#include "modules/glqueryframes/FinGLCoteDetailedIfDBFrame.h"
#include "modules/periodclose/tests/MessageLog.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/Editors.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"
#include "testing/ModalSteps.h"
#include "testing/PluginFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

// GoogleTest finds this printer by argument-dependent lookup, so it has to stand in the global
// namespace with QString and not in the anonymous one below. Failed comparisons then show the
// Chinese texts as readable UTF-8.
static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

using ledgertest::LedgerBook;
using periodtest::Messages;
using platform::ClientDataSet;
using platform::Variant;
using tallytest::Backend;
using tallytest::PluginFixture;

// The module code under which Plugin.cpp lists TFinGLCoteDetailedBForm; SetUp grants the right for
// it.
constexpr int kLedgerObjType = 2063;

// NULL and an empty string both come back as an empty text, so a check through this helper cannot
// tell them apart. Rows, which shows NULL as "-", can.
QString Text(const ClientDataSet& ds, const char* field)
{
    const platform::Field& f = ds.FieldByName(QLatin1String(field));
    return f.IsNull() ? QString() : f.AsString();
}

// The rows of a query, each as its cells joined by ':' ("-" for NULL).
QStringList Rows(tallytest::AccountSetDb& db, const QString& sql)
{
    QStringList out;
    for (const QList<Variant>& row : db.Rows(sql)) {
        QStringList cells;
        for (const Variant& v : row)
            cells << (v.IsNull() ? QStringLiteral("-") : v.ToString());
        out << cells.join(u':');
    }
    return out;
}

// The grid's rows as "AcctCode:ColName:ColDC" (blank row "::").
QStringList GridRows(ClientDataSet& items)
{
    QStringList out;
    // The loop moves the cursor of the dialog's own dataset, so the position is put back
    // afterwards. Tests rely on this: one of them checks RecNo right after calling GridRows.
    // Without a current record there is no position to restore.
    const int at = items.RecNo();
    for (items.First(); !items.Eof(); items.Next())
        out << Text(items, "AcctCode") + u':' + Text(items, "ColName") + u':' + Text(items, "ColDC");
    if (at > 0)
        items.SetRecNo(at);
    return out;
}

// A picker step: the account of code chosen.
std::function<void(QDialog&)> Pick(const char* code)
{
    // The pointer is captured, not the characters, so code must outlive the step; the callers pass
    // string literals. A failed ASSERT leaves this lambda alone, not the test that runs it.
    return [code](QDialog& d) {
        auto& picker = static_cast<TSelAccountingForm&>(d);
        ASSERT_TRUE(picker.cdsData->Locate(QStringLiteral("AcctCode"), Variant(QLatin1String(code))));
        picker.Choose();
        // If Choose leaves the picker open, reject ends its modal loop, so the test goes on
        // instead of waiting in it.
        if (picker.isVisible())
            picker.reject();
    };
}

// Fixture for both layout dialogs, run against one backend at a time. Tests act through the
// dialogs and check the result twice: in the dialogs' datasets and, through Db, in the tables
// T0200091 (headers) and T0200092 (columns).
class CoteLayoutDialog : public frameworktest::FrameworkSetTest {
protected:
    void SetUp() override
    {
        if (!StartPlugin())
            return;
        LedgerBook(Db()).SeedLedger();
        env->GrantRight(kLedgerObjType);
        // The login comes after the seeding and the grant, so the session that the dialogs use
        // starts with the ledger and the right in place.
        ASSERT_EQ(frameworktest::LoginAgain(*env, in), 0);
    }

    tallytest::AccountSetDb& Db() { return env->server.Set(QStringLiteral("demo")); }
    // Reads the id counter without drawing from it. Equal values before and after an action show
    // that the action took no id.
    int NextID() { return Db().Value(QStringLiteral("SELECT EntryID FROM T0000040 WHERE EntryTag = 'GLCoteDetailedID'")).ToInt(); }
    int Headers() { return Db().Value(QStringLiteral("SELECT COUNT(*) FROM T0200091")).ToInt(); }
    // Reads the stored columns in ColNo order as "ColNo:AcctID:ColName:ColDC", so a comparison
    // also covers the numbering.
    QStringList Columns(int id)
    {
        return Rows(Db(), QStringLiteral("SELECT ColNo, AcctID, ColName, ColDC FROM T0200092 WHERE CoteDetailedID = %1 "
                                         "ORDER BY ColNo").arg(id));
    }
    // A stored layout with columns (account ids, in order).
    void Store(int id, const QString& name, const QList<int>& accounts)
    {
        // The header is the same for every stored layout except id and name: main account 1122 and
        // transfer kind '1'. The rows go straight into the tables, past the dialogs and their
        // checks.
        Db().Execute(QStringLiteral("INSERT INTO T0200091 (CoteDetailedID, CoteDetailed, AcctID, AcctCode, AcctName, "
                                    "AcctType, Levels, LevelCode, SumDesc) VALUES (?, ?, 1122, '1122', '应收账款', 1, 1, "
                                    "'1.03.', '1')"),
                     {Variant(id), Variant(name)});
        // Columns are numbered from 1 in list order. {1001, 2202} gives "1:1001:栏1001:D" and
        // "2:2202:栏2202:D". The dialogs would propose the account's own name, and "C" for 2202, so
        // a test can tell a seeded column from one the dialog has filled.
        int no = 0;
        for (int acct : accounts)
            Db().Execute(QStringLiteral("INSERT INTO T0200092 (CoteDetailedID, ColNo, AcctID, AcctCode, ColName, ColDC) "
                                        "VALUES (?, ?, ?, ?, ?, 'D')"),
                         {Variant(id), Variant(++no), Variant(acct), Variant(QString::number(acct)),
                          Variant(QStringLiteral("栏%1").arg(acct))});
    }

    // Opens the layout dialog for a stored id, or for a new layout with -1. The id is set before
    // show, so the dialog appears with it already known. A second call destroys the dialog of the
    // first, and a reference kept from that one must not be used afterwards.
    TFinDefGLCoteDetailedItemForm& Item(int layoutID)
    {
        item.reset(TQXCustomForm::Create<TFinDefGLCoteDetailedItemForm>());
        item->LayoutID = layoutID;
        item->show();
        QApplication::processEvents();
        return *item;
    }
    // Opens the list dialog without a modal loop, so the test itself can click its buttons. As
    // with Item, a further call would destroy the dialog returned before.
    TFinDefGLCoteDetailedForm& List()
    {
        list.reset(TQXCustomForm::Create<TFinDefGLCoteDetailedForm>());
        list->show();
        QApplication::processEvents();
        return *list;
    }
    // Types into a column row's account cell; the refusal's text, empty when taken.
    static QString TypeColumn(TFinDefGLCoteDetailedItemForm& f, int row, const QString& code)
    {
        f.cdsItem->SetRecNo(row);
        try {
            // SetText is used as the way typed text enters a field. A refused code then arrives as
            // a platform::Error whose message is handed back; other exceptions pass through and
            // fail the test.
            f.cdsItem->FieldByName(QStringLiteral("AcctCode")).SetText(code);
        } catch (const platform::Error& e) {
            return e.Message();
        }
        return QString();
    }
    // The same for the main account in the header, where no row has to be selected first.
    static QString TypeMain(TFinDefGLCoteDetailedItemForm& f, const QString& code)
    {
        try {
            f.cdsCote->FieldByName(QStringLiteral("AcctCode")).SetText(code);
        } catch (const platform::Error& e) {
            return e.Message();
        }
        return QString();
    }
    static void SetName(TFinDefGLCoteDetailedItemForm& f, const QString& name)
    {
        // Edit is called in browse state alone; a header already being inserted or edited keeps
        // its state and the changes made so far.
        if (f.cdsCote->State() == platform::dsBrowse)
            f.cdsCote->Edit();
        f.cdsCote->FieldByName(QStringLiteral("CoteDetailed")).SetValue(Variant(name));
    }
    void Render(QWidget& w, const QString& name)
    {
        QApplication::processEvents();
        // The backend's name is part of the file name, so the runs for different backends do not
        // overwrite each other's pictures.
        const QString path = QDir::current().filePath(name + u'-' + QString::fromStdString(tallytest::BackendText(GetParam())) +
                                                      QStringLiteral(".png"));
        EXPECT_TRUE(w.grab().save(path)) << path.toStdString();
    }

    std::unique_ptr<TFinDefGLCoteDetailedForm> list;
    std::unique_ptr<TFinDefGLCoteDetailedItemForm> item;
};

// Compares the id counter around a cancelled dialog, then lets a second session hold an id that it
// has not stored while the dialog saves. Ids taken from the highest stored one would collide here,
// because the tables do not yet show the other session's id.
TEST_P(CoteLayoutDialog, ANewLayoutDrawsItsIdOnlyWhenSavedAndTwoSessionsGetDistinctOnes)
{
    TFinDefGLCoteDetailedForm& f = List();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("定义"));
    EXPECT_EQ(f.lbTitle->text(), QStringLiteral(" 多栏式明细账：定义"));
    // The list is still empty, so there is no layout to modify or delete.
    EXPECT_FALSE(f.btnModify->isEnabled());
    EXPECT_FALSE(f.btnDelete->isEnabled());
    const int before = NextID();
    {
        // Filled in, then cancelled: nothing stored, no id drawn.
        tallytest::ModalSteps steps{{QStringLiteral("FinDefGLCoteDetailedItemForm"), [this](QDialog& d) {
                                         auto& e = static_cast<TFinDefGLCoteDetailedItemForm&>(d);
                                         EXPECT_EQ(e.lbTitle->text(), QStringLiteral(" 多栏明细账：新建"));
                                         // A new layout carries -1 until it is saved.
                                         EXPECT_EQ(Text(*e.cdsCote, "CoteDetailedID"), QStringLiteral("-1"));
                                         EXPECT_EQ(TypeMain(e, QStringLiteral("1122")), QString());
                                         e.btnAutoClick();
                                         e.btnCancel->click();
                                     }}};
        // The steps have to be set up before the click: click returns once the modal dialog has
        // closed, and it is the step that closes it. Finished shows that the expected dialog
        // really came up.
        f.btnAppend->click();
        EXPECT_TRUE(steps.Finished());
    }
    EXPECT_EQ(Headers(), 0);
    EXPECT_EQ(NextID(), before);

    // Another session takes an id and has not stored its layout yet.
    auto other = env->server.Connect(tallytest::ConnectionKind::Local);
    // A separate connection to the same account set, so the id is drawn by a session independent
    // of the dialogs' one.
    ASSERT_EQ(env->server.Login(*other, QStringLiteral("Administrator"), QString(), QStringLiteral("demo")), 0);
    const int taken = other->Call(QStringLiteral("GetEntityID"), {Variant(QStringLiteral("GLCoteDetailedID")), Variant(1)}).ToInt();
    ASSERT_GT(taken, 0);
    {
        tallytest::ModalSteps steps{{QStringLiteral("FinDefGLCoteDetailedItemForm"), [](QDialog& d) {
                                         auto& e = static_cast<TFinDefGLCoteDetailedItemForm&>(d);
                                         EXPECT_EQ(TypeMain(e, QStringLiteral("1122")), QString());
                                         EXPECT_EQ(Text(*e.cdsCote, "CoteDetailed"), QStringLiteral("应收账款多栏明细账"));
                                         e.btnAutoClick();
                                         e.btnOkClick();
                                     }}};
        f.btnAppend->click();
        EXPECT_TRUE(steps.Finished());
    }
    const int saved = Db().Value(QStringLiteral("SELECT MAX(CoteDetailedID) FROM T0200091")).ToInt();
    EXPECT_NE(saved, taken);
    EXPECT_GE(saved, 10000);
    // 1122 is the main account and the leaf option is off, so the columns are its direct children,
    // numbered in code order.
    EXPECT_EQ(Columns(saved), (QStringList{QStringLiteral("1:112201:华东客户:D"), QStringLiteral("2:112202:华北客户:D")}));
    // The other session stores its own layout under its id: no clash.
    Store(taken, QStringLiteral("另一个"), {1001});
    EXPECT_EQ(Headers(), 2);
    // The list stands on the saved layout and offers modify and delete.
    EXPECT_EQ(f.cdsCote->FieldByName(QStringLiteral("CoteDetailedID")).AsInteger(), saved);
    EXPECT_TRUE(f.btnModify->isEnabled());
    EXPECT_TRUE(f.btnDelete->isEnabled());
    {
        // Modify: the stored rows and the blank row after them.
        tallytest::ModalSteps steps{{QStringLiteral("FinDefGLCoteDetailedItemForm"), [this](QDialog& d) {
                                         auto& e = static_cast<TFinDefGLCoteDetailedItemForm&>(d);
                                         EXPECT_EQ(e.lbTitle->text(), QStringLiteral(" 多栏明细账：修改"));
                                         EXPECT_EQ(GridRows(*e.cdsItem), (QStringList{QStringLiteral("112201:华东客户:D"),
                                                                                     QStringLiteral("112202:华北客户:D"),
                                                                                     QStringLiteral("::")}));
                                         Render(e, QStringLiteral("FinDefGLCoteDetailedItemForm"));
                                         e.btnCancel->click();
                                     }}};
        // A double click on the grid opens the current layout for modification.
        f.grdDataDblClick();
        EXPECT_TRUE(steps.Finished());
    }
    Render(f, QStringLiteral("FinDefGLCoteDetailedForm"));
}

// Runs all typed codes through one dialog, so the cases build on each other: a refused code has to
// leave the account that the case before it chose.
TEST_P(CoteLayoutDialog, TypedAccountCodesTakeTheExactCodeElseTheFirstThatBeginsWithIt)
{
    TFinDefGLCoteDetailedItemForm& f = Item(-1);
    struct Case {
        const char* typed;
        const char* acctID;    // the header's account afterwards ("" none)
        const char* refusal;   // UTF-8
    };
    // The order counts. "11220" selects 112201, and the three refused codes after it expect that
    // same account to be still there. The code with blanks around it is trimmed before the search.
    const Case cases[] = {
        {"1002", "1002", ""},          // not its sub-account 100201
        {"10020", "100201", ""},       // the first by code
        {"11220", "112201", ""},
        {"1%", "112201", "未找到指定科目编号记录！"},   // no wildcard: the account stays
        {"1_0", "112201", "未找到指定科目编号记录！"},
        {"x'1", "112201", "未找到指定科目编号记录！"},
        {" 2202 ", "2202", ""},
        {"", "", ""},                   // cleared
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TypeMain(f, QString::fromUtf8(c.typed)), QString::fromUtf8(c.refusal)) << c.typed;
        EXPECT_EQ(Text(*f.cdsCote, "AcctID"), QLatin1String(c.acctID)) << c.typed;
    }
    // Clearing the code takes the account's level code away together with its id.
    EXPECT_EQ(Text(*f.cdsCote, "LevelCode"), QString());
    // Every choice proposes the name; typing the chosen account again keeps an edited one.
    EXPECT_EQ(TypeMain(f, QStringLiteral("1122")), QString());
    // The proposed name is the account's name followed by 多栏明细账.
    EXPECT_EQ(Text(*f.cdsCote, "CoteDetailed"), QStringLiteral("应收账款多栏明细账"));
    EXPECT_EQ(Text(*f.cdsCote, "LevelCode"), QStringLiteral("1.03."));
    SetName(f, QStringLiteral("往来多栏"));
    // "112" is no exact code; the first code beginning with it is 1122, which is already chosen.
    // The account does not change, so the edited name survives.
    EXPECT_EQ(TypeMain(f, QStringLiteral("112")), QString());
    EXPECT_EQ(Text(*f.cdsCote, "CoteDetailed"), QStringLiteral("往来多栏"));
    {
        // The picker offers parent accounts and always proposes the name.
        tallytest::ModalSteps steps{{QStringLiteral("SelAccountingForm"), Pick("1122")}};
        // The picker chooses the same 1122 as before, yet here the edited name is replaced by the
        // proposal, unlike with typing.
        f.edOffsettingAcctCodePropertiesButtonClick();
        EXPECT_TRUE(steps.Finished());
    }
    EXPECT_FALSE(f.MainPicker()->LeafOnly);
    EXPECT_EQ(Text(*f.cdsCote, "CoteDetailed"), QStringLiteral("应收账款多栏明细账"));
    {
        // Transfer accounts: the picked codes are appended with ";".
        tallytest::ModalSteps steps{{QStringLiteral("SelAccountingForm"), Pick("2202")},
                                    {QStringLiteral("SelAccountingForm"), Pick("1001")}};
        f.edSumAccountCaptionPropertiesButtonClick();
        f.edSumAccountCaptionPropertiesButtonClick();
        EXPECT_TRUE(steps.Finished());
    }
    EXPECT_EQ(Text(*f.cdsCote, "SumAccountCaption"), QStringLiteral("2202;1001"));
}

// Compares the grid after each arrangement, going from no main account through children and leaves
// to a main account without children. Each result also shows that the rows of the arrangement
// before it are gone.
TEST_P(CoteLayoutDialog, AutoArrangeListsChildrenOrEveryLeafAndReplacesTheRows)
{
    TFinDefGLCoteDetailedItemForm& f = Item(-1);
    // Without a main account it does nothing.
    EXPECT_EQ(TypeColumn(f, 1, QStringLiteral("1001")), QString());
    // The row typed by hand has to survive, since there is no main account to arrange from.
    f.btnAutoClick();
    EXPECT_EQ(GridRows(*f.cdsItem), (QStringList{QStringLiteral("1001:库存现金:D"), QStringLiteral("::")}));
    EXPECT_EQ(TypeMain(f, QStringLiteral("1122")), QString());
    f.btnAutoClick();
    // The hand-typed 1001 is gone: arranging replaces the rows and does not add to them.
    EXPECT_EQ(GridRows(*f.cdsItem),
              (QStringList{QStringLiteral("112201:华东客户:D"), QStringLiteral("112202:华北客户:D"), QStringLiteral("::")}));
    // With the box ticked the leaves are listed instead of the children: 112201 gives way to
    // 11220101 and 11220102, while 112202 has no children and stands for itself.
    f.ckAuto->setChecked(true);
    f.btnAutoClick();
    EXPECT_EQ(GridRows(*f.cdsItem), (QStringList{QStringLiteral("11220101:甲公司:D"), QStringLiteral("11220102:乙公司:D"),
                                                 QStringLiteral("112202:华北客户:D"), QStringLiteral("::")}));
    // A leaf main account is its own only leaf; a credit account proposes "C".
    EXPECT_EQ(TypeMain(f, QStringLiteral("2202")), QString());
    f.btnAutoClick();
    EXPECT_EQ(GridRows(*f.cdsItem), (QStringList{QStringLiteral("2202:应付账款:C"), QStringLiteral("::")}));
    // The row left for the next account takes one and gets a blank row after it.
    EXPECT_EQ(TypeColumn(f, 2, QStringLiteral("1403")), QString());
    EXPECT_EQ(GridRows(*f.cdsItem),
              (QStringList{QStringLiteral("2202:应付账款:C"), QStringLiteral("1403:进口原材料:D"), QStringLiteral("::")}));
    // The new blank row is added behind the typed one without moving the cursor to it, so the user
    // stays on the row just filled.
    EXPECT_EQ(f.cdsItem->RecNo(), 2);
}

// Tries to bring an account in twice by both ways of entry. Picking reports the refusal as a
// message, typing as an error, so the test reads the first from Messages and the second from
// TypeColumn's result.
TEST_P(CoteLayoutDialog, AnAccountStandsInOneColumnByPickingAndByTyping)
{
    TFinDefGLCoteDetailedItemForm& f = Item(-1);
    Messages m;
    {
        tallytest::ModalSteps steps{{QStringLiteral("SelAccountingForm"), Pick("1001")}};
        // Emits the column's own button signal, which also covers its connection to the handler;
        // the second pick below calls the handler directly.
        emit f.tvData->ColumnByFieldName(QStringLiteral("AcctCode"))->ButtonClick(0);
        EXPECT_TRUE(steps.Finished());
    }
    // Columns take leaf accounts, whereas the main account's picker offers parents as well.
    EXPECT_TRUE(f.ColumnPicker()->LeafOnly);
    EXPECT_EQ(GridRows(*f.cdsItem), (QStringList{QStringLiteral("1001:库存现金:D"), QStringLiteral("::")}));
    EXPECT_EQ(TypeColumn(f, 2, QStringLiteral("2202")), QString());
    {
        // Picked again into the blank row: refused, the row stays blank.
        f.cdsItem->SetRecNo(3);
        tallytest::ModalSteps steps{{QStringLiteral("SelAccountingForm"), Pick("1001")}};
        f.grdDataAcctCodePropertiesButtonClick();
        EXPECT_TRUE(steps.Finished());
    }
    EXPECT_EQ(m.texts, QStringList{QStringLiteral("warning:选择科目已经存在。")});
    struct Case {
        int row;
        const char* typed;
        const char* refusal;   // UTF-8
    };
    // Rows 1 and 2 hold 1001 and 2202, and row 3 is blank. "220" is resolved to 2202 before the
    // duplicate check, so a prefix is refused like the full code. A row is not compared with
    // itself, and a filled row cannot be emptied by typing.
    const Case cases[] = {
        {3, "1001", "选择科目已经存在。"},
        {3, "220", "选择科目已经存在。"},          // by its prefix
        {1, "1001", ""},                            // the row's own account
        {1, "", "添加栏的科目代码不能为空！"},
        {3, "9", "未找到指定科目编号记录！"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TypeColumn(f, c.row, QString::fromUtf8(c.typed)), QString::fromUtf8(c.refusal)) << c.typed;
    // None of the refused entries has changed a row.
    EXPECT_EQ(GridRows(*f.cdsItem),
              (QStringList{QStringLiteral("1001:库存现金:D"), QStringLiteral("2202:应付账款:C"), QStringLiteral("::")}));
    // A deleted column's account may be taken again, also by the row that
    // moved up into its place.
    f.cdsItem->SetRecNo(1);
    f.DeleteColumnRow();
    // 2202 has moved up from row 2 to row 1, so typing it there is the row's own account and no
    // duplicate. The deleted 1001 is free again for the blank row.
    EXPECT_EQ(TypeColumn(f, 1, QStringLiteral("2202")), QString());
    EXPECT_EQ(TypeColumn(f, 2, QStringLiteral("1001")), QString());
    EXPECT_EQ(GridRows(*f.cdsItem),
              (QStringList{QStringLiteral("2202:应付账款:C"), QStringLiteral("1001:库存现金:D"), QStringLiteral("::")}));
    // Deleting every row leaves the blank row.
    while (f.cdsItem->RecordCount() > 1) {
        f.cdsItem->First();
        f.DeleteColumnRow();
    }
    // Deletes with the blank row as the last one left; the grid must still offer a row to type
    // into.
    f.DeleteColumnRow();
    EXPECT_EQ(GridRows(*f.cdsItem), QStringList{QStringLiteral("::")});
}

// Walks through the save checks in the order in which they apply: each refused save names one
// missing thing, which the next lines supply so that the following check is reached.
TEST_P(CoteLayoutDialog, SaveChecksWriteTheConditionsAndTheRowsInGridOrder)
{
    TFinDefGLCoteDetailedItemForm& f = Item(-1);
    Messages m;
    const int before = NextID();
    // Clears the messages first and returns the first new one. An empty text means that the save
    // raised no message, because value(0) of an empty list is an empty string.
    const auto save = [&] {
        m.texts.clear();
        f.btnOkClick();
        return m.texts.value(0);
    };
    EXPECT_EQ(save(), QStringLiteral("warning:必须输入多栏账名称。"));
    SetName(f, QStringLiteral("费用多栏"));
    // The grid's blank row does not count as a column.
    EXPECT_EQ(save(), QStringLiteral("warning:必须输入栏。"));
    // A caption without an account, then an account without a caption.
    f.cdsItem->First();
    // Writes the caption straight into the row, which gives a column without an account, something
    // typing a code would not produce.
    f.cdsItem->Edit();
    f.cdsItem->FieldByName(QStringLiteral("ColName")).SetValue(Variant(QStringLiteral("无科目")));
    f.cdsItem->Post();
    EXPECT_EQ(save(), QStringLiteral("warning:必须指定栏的科目代码。"));
    EXPECT_EQ(TypeColumn(f, 1, QStringLiteral("2202")), QString());
    f.cdsItem->Edit();
    // Typing the account has filled in its name as caption, so the caption is cleared again to
    // reach the last check.
    f.cdsItem->FieldByName(QStringLiteral("ColName")).Clear();
    f.cdsItem->Post();
    EXPECT_EQ(save(), QStringLiteral("warning:必须指定栏名称。"));
    // The four refused saves have stored no header and drawn no id: the checks come before the id
    // is taken.
    EXPECT_EQ(Headers(), 0);
    EXPECT_EQ(NextID(), before);
    EXPECT_NE(f.result(), QDialog::Accepted);
    f.cdsItem->Edit();
    f.cdsItem->FieldByName(QStringLiteral("ColName")).SetValue(Variant(QStringLiteral("应付")));
    f.cdsItem->Post();
    EXPECT_EQ(TypeColumn(f, 2, QStringLiteral("1001")), QString());
    EXPECT_EQ(TypeColumn(f, 3, QStringLiteral("1403")), QString());
    // A row without account and caption in the middle and the blank row at
    // the end are left out.
    f.cdsItem->SetRecNo(2);
    // Insert puts the new row before the current one, between 2202 and 1001. It holds nothing but
    // a side, which does not make it a column.
    f.cdsItem->Insert();
    f.cdsItem->FieldByName(QStringLiteral("ColDC")).SetValue(Variant(QStringLiteral("C")));
    f.cdsItem->Post();
    // Three rows with accounts, the inserted one and the blank one at the end.
    ASSERT_EQ(f.cdsItem->RecordCount(), 5);
    // Three transfer codes, one unknown; a quote in a code stays a literal.
    SetName(f, QStringLiteral("费用多栏"));
    f.cdsCote->FieldByName(QStringLiteral("SumAccountCaption")).SetValue(Variant(QStringLiteral("1001; 100201,9'9")));
    EXPECT_EQ(save(), QString());
    EXPECT_EQ(f.result(), QDialog::Accepted);
    const int id = f.cdsCote->FieldByName(QStringLiteral("CoteDetailedID")).AsInteger();
    EXPECT_GE(id, 10000);
    // The numbers run from 1 to 3 without a gap, although a skipped row stood between the first
    // two columns.
    EXPECT_EQ(Columns(id), (QStringList{QStringLiteral("1:2202:应付:C"), QStringLiteral("2:1001:库存现金:D"),
                                        QStringLiteral("3:1403:进口原材料:D")}));
    // Both ";" and "," separate codes, and blanks around a code are ignored. 1001 becomes
    // LevelCode like '1.01.%' and 100201 becomes '1.02.01.%'; 9'9 matches no account and adds no
    // part. The caption is stored as typed.
    EXPECT_EQ(Rows(Db(), QStringLiteral("SELECT CoteDetailed, SumAccountCaption, SumAccount, SumDesc, AccountingLimit FROM T0200091")),
              QStringList{QStringLiteral("费用多栏:1001; 100201,9'9:LevelCode like '1.01.%' OR LevelCode like '1.02.01.%':1:-")});
    // No code matching: no condition.
    EXPECT_TRUE(f.BuildCondition(QStringLiteral("9;8")).IsNull());
    // Blanks are trimmed, empty pieces dropped and the second "a" left out, so the five pieces
    // come down to a and b in order of first appearance.
    EXPECT_EQ(TFinDefGLCoteDetailedItemForm::SplitCodes(QStringLiteral(" a;;b , a,")), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
}

// Covers the two ways an account can meet itself in the table during a save: two rows of one
// dialog trading accounts, which must succeed, and a second user's row, which must make the save
// fail as a whole.
TEST_P(CoteLayoutDialog, AccountsMovedBetweenRowsSaveAndAnAccountSavedTwiceIntoALayoutFails)
{
    Store(10000, QStringLiteral("应收多栏"), {1001, 2202});
    TFinDefGLCoteDetailedItemForm& f = Item(10000);
    // The accounts swap rows by way of a third one.
    EXPECT_EQ(TypeColumn(f, 2, QStringLiteral("1403")), QString());
    EXPECT_EQ(TypeColumn(f, 1, QStringLiteral("2202")), QString());
    EXPECT_EQ(TypeColumn(f, 2, QStringLiteral("1001")), QString());
    Messages m;
    f.btnOkClick();
    EXPECT_EQ(m.texts, QStringList());
    // The side of 2202 is now "C" and the captions are the accounts' names: both follow the typed
    // account and do not stay with the row.
    EXPECT_EQ(Columns(10000), (QStringList{QStringLiteral("1:2202:应付账款:C"), QStringLiteral("2:1001:库存现金:D")}));

    // Two users: the other one stores 1403 into the layout first.
    TFinDefGLCoteDetailedItemForm& g = Item(10000);
    Db().Execute(QStringLiteral("INSERT INTO T0200092 (CoteDetailedID, ColNo, AcctID, AcctCode, ColName, ColDC) "
                                "VALUES (10000, 3, 1403, '1403', '材料', 'D')"));
    SetName(g, QStringLiteral("改名"));
    // Accepted, because the dialog compares with its own rows; the clash shows up at the save.
    EXPECT_EQ(TypeColumn(g, 3, QStringLiteral("1403")), QString());
    g.btnOkClick();
    ASSERT_EQ(m.texts.size(), 1);
    EXPECT_TRUE(m.texts[0].startsWith(QStringLiteral("warning:"))) << m.texts[0].toStdString();
    EXPECT_NE(g.result(), QDialog::Accepted);
    // Nothing of the failed save stays; the dialog keeps the edits.
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT CoteDetailed FROM T0200091 WHERE CoteDetailedID = 10000")).ToString(),
              QStringLiteral("应收多栏"));
    // Row 3 is the other user's: its caption is 材料, not the 进口原材料 that the dialog proposes.
    EXPECT_EQ(Columns(10000), (QStringList{QStringLiteral("1:2202:应付账款:C"), QStringLiteral("2:1001:库存现金:D"),
                                           QStringLiteral("3:1403:材料:D")}));
    EXPECT_EQ(Text(*g.cdsCote, "CoteDetailed"), QStringLiteral("改名"));
    EXPECT_EQ(GridRows(*g.cdsItem), (QStringList{QStringLiteral("2202:应付账款:C"), QStringLiteral("1001:库存现金:D"),
                                                 QStringLiteral("1403:进口原材料:D"), QStringLiteral("::")}));
    // The table itself refuses the account twice.
    EXPECT_ANY_THROW(Db().Execute(QStringLiteral("INSERT INTO T0200092 (CoteDetailedID, ColNo, AcctID, ColName, ColDC) "
                                                 "VALUES (10000, 4, 1001, 'x', 'D')")));
}

// Prepares one layout with an exclusion pair and one with a transfer kind alone, and checks that
// opening converts the first in the dialog, saving stores it, and the second is left as it was.
TEST_P(CoteLayoutDialog, AStoredExclusionPairBecomesTheTransferAccountsOnOpen)
{
    Store(10000, QStringLiteral("旧多栏"), {1001});
    // The doubled quotes put LevelCode like '2.01.%' into the column. The layout also has its own
    // transfer account 1001 and kind '3', so the test can see which of the two sets wins.
    Db().Execute(QStringLiteral("UPDATE T0200091 SET AccountingCaption = '2202', AccountingLimit = 'LevelCode like ''2.01.%''', "
                                "SumAccountCaption = '1001', SumDesc = '3' WHERE CoteDetailedID = 10000"));
    Store(10001, QStringLiteral("制造多栏"), {1403});
    Db().Execute(QStringLiteral("UPDATE T0200091 SET SumDesc = '3' WHERE CoteDetailedID = 10001"));
    TFinDefGLCoteDetailedItemForm& f = Item(10000);
    // The pair replaces the stored transfer account: the result is 2202, not "1001;2202". The kind
    // goes from 3 to 1 and the pair's own two fields are emptied.
    EXPECT_EQ(Text(*f.cdsCote, "SumAccountCaption"), QStringLiteral("2202"));
    EXPECT_EQ(Text(*f.cdsCote, "SumDesc"), QStringLiteral("1"));
    EXPECT_EQ(Text(*f.cdsCote, "AccountingCaption"), QString());
    EXPECT_EQ(Text(*f.cdsCote, "AccountingLimit"), QString());
    EXPECT_FALSE(f.edAccountingCaption->isVisibleTo(&f));
    // Only a save stores it.
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT AccountingCaption FROM T0200091 WHERE CoteDetailedID = 10000")).ToString(),
              QStringLiteral("2202"));
    Messages m;
    f.btnOkClick();
    EXPECT_EQ(m.texts, QStringList());
    // The condition for 2202 now stands in SumAccount, and both fields of the pair are stored as
    // NULL, shown as "-".
    EXPECT_EQ(Rows(Db(), QStringLiteral("SELECT SumAccountCaption, SumAccount, SumDesc, AccountingCaption, AccountingLimit "
                                        "FROM T0200091 WHERE CoteDetailedID = 10000")),
              QStringList{QStringLiteral("2202:LevelCode like '2.01.%':1:-:-")});
    // A stored transfer kind other than "1" stays when there is no pair to take over.
    TFinDefGLCoteDetailedItemForm& g = Item(10001);
    g.btnOkClick();
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT SumDesc FROM T0200091 WHERE CoteDetailedID = 10001")).ToString(),
              QStringLiteral("3"));
}

// Deletes one layout normally, then one whose header has already gone, and checks that the tables
// and the list agree after both.
TEST_P(CoteLayoutDialog, DeleteRemovesHeaderAndColumnsTogetherAndAFailureKeepsBoth)
{
    Store(10000, QStringLiteral("甲多栏"), {1001, 2202});
    Store(10001, QStringLiteral("乙多栏"), {1403});
    TFinDefGLCoteDetailedForm& f = List();
    ASSERT_EQ(f.cdsCote->RecordCount(), 2);
    // Delete works on the list's current layout, so the cursor is placed first.
    ASSERT_TRUE(f.cdsCote->Locate(QStringLiteral("CoteDetailedID"), Variant(10000)));
    Messages m;
    f.btnDelete->click();
    EXPECT_EQ(m.texts, QStringList());
    EXPECT_EQ(Rows(Db(), QStringLiteral("SELECT CoteDetailedID FROM T0200091")), QStringList{QStringLiteral("10001")});
    // The columns go with their header, while the other layout keeps its own.
    EXPECT_EQ(Columns(10000), QStringList());
    EXPECT_EQ(Columns(10001), QStringList{QStringLiteral("1:1403:栏1403:D")});
    ASSERT_EQ(f.cdsCote->RecordCount(), 1);
    // The header went meanwhile (another user): the column delete is rolled back.
    Db().Execute(QStringLiteral("DELETE FROM T0200091 WHERE CoteDetailedID = 10001"));
    f.btnDelete->click();
    ASSERT_EQ(m.texts.size(), 1);
    EXPECT_TRUE(m.texts[0].startsWith(QStringLiteral("warning:"))) << m.texts[0].toStdString();
    EXPECT_EQ(Columns(10001), QStringList{QStringLiteral("1:1403:栏1403:D")});
    // The row is back in the list with no change pending, so a later save or delete does not carry
    // the failed one along.
    EXPECT_EQ(f.cdsCote->RecordCount(), 1);
    EXPECT_EQ(f.cdsCote->ChangeCount(), 0);
    EXPECT_TRUE(f.btnDelete->isEnabled());
    // The last layout deleted: modify and delete are off.
    Store(10002, QStringLiteral("丙多栏"), {1001});
    // Store wrote past the dialog, so the list is read again. That also drops 10001, whose header
    // is gone, and leaves 10002 as the one layout.
    f.FormShow();
    ASSERT_TRUE(f.cdsCote->Locate(QStringLiteral("CoteDetailedID"), Variant(10002)));
    f.btnDelete->click();
    EXPECT_EQ(Headers(), 0);
    EXPECT_FALSE(f.btnModify->isEnabled());
    EXPECT_FALSE(f.btnDelete->isEnabled());
}

// Follows the whole path from the frame's button through the list dialog to the layout dialog and
// back. The frame starts without layouts, so the one row at the end can come from nothing but
// reading again.
TEST_P(CoteLayoutDialog, TheFramesDesignButtonOpensTheListAndReadsTheLayoutsAgain)
{
    TFinGLCoteDetailedIfDBFrame frame;
    frame.InitConditions();
    EXPECT_TRUE(frame.sbType->isVisibleTo(&frame));
    EXPECT_TRUE(frame.cdsCote->IsEmpty());
    // Both sets of steps have to exist at once, because the layout dialog opens inside the list
    // dialog's step, during its click on btnAppend.
    tallytest::ModalSteps listSteps{{QStringLiteral("FinDefGLCoteDetailedForm"), [](QDialog& d) {
                                         auto& l = static_cast<TFinDefGLCoteDetailedForm&>(d);
                                         // The frame opens the list through the factory that
                                         // Plugin.cpp registers, which passes the owner on as
                                         // parent.
                                         EXPECT_NE(l.parentWidget(), nullptr);
                                         l.btnAppend->click();
                                         EXPECT_EQ(l.cdsCote->RecordCount(), 1);
                                         l.btnClose->click();
                                     }}};
    tallytest::ModalSteps itemSteps{{QStringLiteral("FinDefGLCoteDetailedItemForm"), [](QDialog& d) {
                                         auto& e = static_cast<TFinDefGLCoteDetailedItemForm&>(d);
                                         EXPECT_EQ(TypeMain(e, QStringLiteral("1002")), QString());
                                         e.btnAutoClick();
                                         e.btnOkClick();
                                     }}};
    // Returns after both nested dialogs have closed, so the checks below see the finished state.
    frame.sbTypeClick();
    EXPECT_TRUE(listSteps.Finished());
    EXPECT_TRUE(itemSteps.Finished());
    ASSERT_EQ(frame.cdsCote->RecordCount(), 1);
    // The name was never typed; it is the proposal made from account 1002, 银行存款.
    EXPECT_EQ(Text(*frame.cdsCote, "CoteDetailed"), QStringLiteral("银行存款多栏明细账"));
}

// Runs each test once for every backend and uses the backend's text as the suffix of the test
// name, so a failure shows which one it belongs to.
INSTANTIATE_TEST_SUITE_P(Backends, CoteLayoutDialog, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<Backend>& backendInfo) { return tallytest::BackendText(backendInfo.param); });

} // namespace
