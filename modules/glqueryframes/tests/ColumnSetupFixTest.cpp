// The books' column set-up without the pinned columns and the check-item
// category picker: rows offered and left alone, the catalogue's pinned
// columns on the in-process server (both backends), numbering, applying,
// and the picker's tree, choice and refusals.

#include "controls/widgets/QXCtrls.h"
#include "framework/tests/FrameworkSetTest.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "modules/glqueryframes/BrowseSetupFixForm.h"
#include "modules/glqueryframes/SelCheckItemClassForm.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/DataTreeView.h"
#include "platform/ui/ErrorReport.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"
#include "testing/PluginFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidgetItem>
#include <gtest/gtest.h>
#include <memory>

using frameworktest::DesignScope;
using frameworktest::ErrorOf;
using frameworktest::InProcessPlugin;
using platform::ClientDataSet;
using platform::FieldType;
using platform::Variant;

// Runs two dialogs against an in-process server: the column set-up form, which leaves pinned and
// inner columns out of its rows, and the tree picker for check-item categories.
// WritePinnedCatalogue stores column definitions through the shell connection, so it has to run
// before Make builds a form over a BookGrid. Rows and Columns then flatten the form's dataset and
// the grid into strings that are compared whole, order included. The picker tests put classes and
// categories straight into the tables in SetUp, and load them with Prepare or ShowModal before an
// item is made current and chosen.
static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// A book's list: DocNum, Acct, Inner (tag -1), Memo, Debit bound to
// fields, and Extra, a column bound to a field the dataset lacks. Outside
// design mode Inner leaves a gap in the positions of the offered columns.
struct BookGrid {
    // Declared before the grid and therefore destroyed after it, because the grid's view is given
    // this dataset's address.
    ClientDataSet ds;
    platform::ui::Grid grid;
    platform::ui::GridView* view = nullptr;

    // Fields and columns are all the set-up form needs, so the dataset is created without rows.
    // The provider name is also the default DataObject in Make, which ties the book to the rows
    // WritePinnedCatalogue stores.
    BookGrid()
    {
        ds.SetProviderName(QStringLiteral("QX_TestBook"));
        for (const char* f : {"DocNum", "Acct", "Memo", "Inner"})
            ds.AddField(QLatin1String(f), FieldType::WideString, 20);
        ds.AddField(QStringLiteral("Debit"), FieldType::Currency);
        ds.CreateDataSet();
        view = grid.CreateView();
        view->setObjectName(QStringLiteral("tvBook"));
        view->SetDataSet(&ds);
        // An entry gives field, caption, width and tag. The first one reads back from Columns() as
        // DocNum:凭证号:60:1:0, where the 1 is the visible flag that is not given here.
        frameworktest::AddColumns(*view, {{"DocNum", "凭证号", 60, 0}, {"Acct", "科目", 120, 0}, {"Inner", "内部", 30, -1},
                                          {"Memo", "摘要", 150, 0}, {"Debit", "借方", 90, 0}, {"Extra", "附加", 40, 0}});
    }
    // "Field:caption:width:visible:tag" per column in order.
    QStringList Columns() const { return frameworktest::ColumnTexts(*view); }
};

// "ColumnName:Index" per set-up row in Index order.
QStringList Rows(ClientDataSet* ds)
{
    // The walk follows the dataset's own order and sorts nothing, so a comparison with this list
    // checks the order of the rows as well as their numbers.
    QStringList out;
    for (ds->First(); !ds->Eof(); ds->Next())
        out << ds->FieldByName(QStringLiteral("ColumnName")).AsString() + u':' +
                   ds->FieldByName(QStringLiteral("Index")).AsString();
    // The loop ends behind the last row. Going back to the first leaves a usable current row, but
    // the position held before the call is lost, so callers locate their row afterwards.
    ds->First();
    return out;
}

// The view definition of QX_TestBook, view "0", written through the
// catalogue service: DocNum and Extra pinned, Acct not.
void WritePinnedCatalogue()
{
    ClientDataSet cat;
    cat.SetRemoteServer(QXDllExport::ShellConnection);
    cat.SetProviderName(QStringLiteral("ENV_EnvDataObject"));
    // The condition is false for any row, so Open brings the field layout without data and the
    // appends below start from an empty set.
    cat.SetCommandText(QStringLiteral("WHERE -1=1"));
    cat.Open();
    // One entry has to name std::tuple, because the bare braces give no type to deduce the list
    // from. The index values are the stored ones and do not reach the form: Memo is stored with 3
    // and offered with 2.
    for (auto [column, index, pinned, showNo] : {std::tuple{"DocNum", 0, true, "0"}, {"Extra", 5, true, "0"},
                                                 {"Acct", 1, false, "0"}, {"Memo", 3, true, "1"}}) {
        cat.Append();
        cat.FieldByName(QStringLiteral("DataObject")).SetAsString(QStringLiteral("QX_TestBook"));
        cat.FieldByName(QStringLiteral("ShowNo")).SetAsString(QLatin1String(showNo));
        cat.FieldByName(QStringLiteral("ColumnName")).SetAsString(QLatin1String(column));
        cat.FieldByName(QStringLiteral("Index")).SetAsInteger(index);
        cat.FieldByName(QStringLiteral("Caption")).SetAsString(QLatin1String(column));
        cat.FieldByName(QStringLiteral("Width")).SetAsInteger(80);
        cat.FieldByName(QStringLiteral("IsVisible")).SetAsBoolean(true);
        cat.FieldByName(QStringLiteral("InnerTag")).SetAsBoolean(false);
        // PinnedCommandText filters on this flag. Acct gets false, so having a catalogue row does
        // not by itself take a column out of the offer.
        cat.FieldByName(QStringLiteral("LeftFixTag")).SetAsBoolean(pinned);
        cat.Post();
    }
    // Comes before XMLData so that the text carries the four rows as plain data and not as pending
    // inserts.
    cat.MergeChangeLog();
    platform::VariantArray args{Variant(cat.XMLData())};
    // DocNum drops out of the form's rows only once its definition is stored by this call, so the
    // call must finish before a form loads its columns.
    QXDllExport::ShellConnection->Call(QStringLiteral("UpdatesDataObject"), args, {});
}

// The backend is the test parameter, so each TEST_P below runs once for each value listed at the
// suite's instantiation.
class ColumnSetupFix : public frameworktest::FrameworkSetTest {
protected:
    // The form is handed the addresses of the book's dataset and view. The tests declare the book
    // first, so that the form is destroyed before the things it points to.
    std::unique_ptr<TBrowseSetupFixForm> Make(BookGrid& book, const QString& dataObject = QStringLiteral("QX_TestBook"))
    {
        std::unique_ptr<TBrowseSetupFixForm> form(TQXCustomForm::Create<TBrowseSetupFixForm>());
        // DataObject and ShowNo are the two values the pinned-column query is built from, so they
        // are set before LoadColumns fills the rows.
        form->DataObject = dataObject;
        form->ShowNo = QStringLiteral("0");
        form->SetDataSet(&book.ds);
        form->LoadColumns(book.view);
        return form;
    }
};

// Checks the text alone and needs neither server nor form. The quote in QX_O'B is doubled to stay
// inside the SQL literal, and the two blanks before the first AND belong to the expected text.
TEST(ColumnSetupFixText, PinnedColumnsAreAskedForWithQuotedNames)
{
    EXPECT_EQ(TBrowseSetupForm::PinnedCommandText(QStringLiteral("QX_O'B"), QStringLiteral("0")),
              QStringLiteral("WHERE DataObject = 'QX_O''B'  AND ShowNo = '0' AND LeftFixTag = 1 ORDER BY Index"));
}

TEST_P(ColumnSetupFix, PinnedColumnsAndInnerColumnsAreNotOfferedAndOkLeavesThemAlone)
{
    DesignScope design(false);
    WritePinnedCatalogue();
    BookGrid book;
    // Taken before the form can touch the view, so that DocNum's entry can be shown to be the same
    // at the start and after OK.
    const QStringList before = book.Columns();
    // Inner is skipped before the numbering and DocNum after it: DocNum 0, Acct 1, Memo 2, Debit
    // 3, Extra 4, and then row 0 goes. That is why the offered list starts at 1.
    auto form = Make(book);
    // DocNum is pinned (left out), Inner has tag -1 (left out), Extra is
    // pinned but the dataset has no such field: it stays offered. Memo is
    // pinned only in view 1. Numbered 0, 1, ... in column order before the
    // pinned rows went.
    EXPECT_EQ(Rows(form->cdsShowData()), (QStringList{"Acct:1", "Memo:2", "Debit:3", "Extra:4"}));
    // The form is never shown in this test, so isVisible would be false for any child. isVisibleTo
    // tells whether the button would appear together with the form.
    EXPECT_FALSE(form->btnDefault()->isVisibleTo(form.get()));
    EXPECT_FALSE(form->btnToSystem()->isVisibleTo(form.get()));

    // Move Debit up before Memo, rename Acct, hide Extra; OK.
    ClientDataSet* rows = form->cdsShowData();
    ASSERT_TRUE(rows->Locate(QStringLiteral("ColumnName"), Variant(QStringLiteral("Debit"))));
    // Works on the current row, hence the Locate before it. Debit changes places with Memo, which
    // gives Acct, Debit, Memo, Extra.
    form->MoveUp();
    ASSERT_TRUE(rows->Locate(QStringLiteral("ColumnName"), Variant(QStringLiteral("Acct"))));
    rows->Edit();
    rows->FieldByName(QStringLiteral("Caption")).SetAsString(QStringLiteral("会计科目"));
    rows->Post();
    ASSERT_TRUE(rows->Locate(QStringLiteral("ColumnName"), Variant(QStringLiteral("Extra"))));
    rows->Edit();
    rows->FieldByName(QStringLiteral("IsVisible")).SetAsBoolean(false);
    rows->Post();
    form->Confirm();
    EXPECT_EQ(form->result(), mrOk);
    // DocNum keeps its place, caption and width; Inner keeps tag -1 and
    // stays hidden (the offered columns take the places before it).
    EXPECT_EQ(before.first(), QStringLiteral("DocNum:凭证号:60:1:0"));
    // The four offered columns fill places 1 to 4 behind DocNum in the order of the form, which
    // moves Inner from place 2 to place 5.
    EXPECT_EQ(book.Columns(), (QStringList{"DocNum:凭证号:60:1:0", "Acct:会计科目:120:1:0", "Debit:借方:90:1:0",
                                           "Memo:摘要:150:1:0", "Extra:附加:40:0:0", "Inner:内部:30:0:-1"}));
}

TEST_P(ColumnSetupFix, WithoutCatalogueRowsEveryUserColumnIsOfferedFromZero)
{
    DesignScope design(false);
    BookGrid book;
    // No definition is stored under this name, so nothing counts as pinned and DocNum keeps its
    // row with number 0.
    auto form = Make(book, QStringLiteral("QX_NoSuchList"));
    EXPECT_EQ(Rows(form->cdsShowData()), (QStringList{"DocNum:0", "Acct:1", "Memo:2", "Debit:3", "Extra:4"}));
    // In design mode the inner column is offered too, as an inner row.
    DesignScope on(true);
    // A second form is built because the rows are made while the columns load, under the design
    // mode in force at that moment. Inner now takes 2 and moves Memo, Debit and Extra up by one.
    auto design2 = Make(book, QStringLiteral("QX_NoSuchList"));
    EXPECT_EQ(Rows(design2->cdsShowData()), (QStringList{"DocNum:0", "Acct:1", "Inner:2", "Memo:3", "Debit:4", "Extra:5"}));
    EXPECT_TRUE(design2->chkUpdateConfig()->isVisibleTo(design2.get()));
    ASSERT_TRUE(design2->cdsShowData()->Locate(QStringLiteral("ColumnName"), Variant(QStringLiteral("Inner"))));
    EXPECT_FALSE(design2->cdsShowData()->FieldByName(QStringLiteral("InnerTag")).AsBoolean());
}

TEST_P(ColumnSetupFix, RenderOffscreen)
{
    DesignScope design(false);
    WritePinnedCatalogue();
    BookGrid book;
    auto form = Make(book);
    form->show();
    // Lets the pending layout and paint events run before the form is grabbed. The check covers
    // the saving of the picture, not its content, and each backend writes to the same file name.
    QApplication::processEvents();
    EXPECT_TRUE(form->grab().save(QDir::currentPath() + QStringLiteral("/BrowseSetupFixForm.png")));
}

INSTANTIATE_TEST_SUITE_P(Backends, ColumnSetupFix, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             // The text becomes the suffix of the test name, so it has to differ
                             // between backends and hold only characters that googletest accepts
                             // in names.
                             return tallytest::BackendText(backendInfo.param);
                         });

// ------------------------------------------------------------------ picker

class CategoryPicker : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto& set = env.server.Set(QStringLiteral("demo"));
        set.Execute(QStringLiteral("INSERT INTO T0102051 (ACheckID, ACheckCode, ACheckName, SysTag) VALUES "
                                   "(12, '001', '项目', 0), (13, '002', '合同', 0)"));
        // Class 12: 工程 (inner) with 一期 and 二期; 咨询 (leaf). Class 13: 甲类.
        set.Execute(QStringLiteral(
            "INSERT INTO T0102053 (DacvLevel, ACheckID, DacvClassCode, DacvClassName, DacvFullName, DacvLevels, "
            "DacvLevelCode, PDacvLevelCode, DacvIsNode) VALUES "
            "(101, 12, '01', '工程', '工程', 1, '12.01.', '12.', 0), "
            "(102, 12, '0101', '一期', '工程－一期', 2, '12.01.01.', '12.01.', 1), "
            "(103, 12, '0102', '二期', '工程－二期', 2, '12.01.02.', '12.01.', 1), "
            "(104, 12, '02', '咨询', '咨询', 1, '12.02.', '12.', 1), "
            "(105, 13, 'A01', '甲类', '甲类', 1, '13.01.', '13.', 1)"));
    }
    tallytest::PluginFixture env;
    // Built from env's shell, so it must stay declared after env; members are constructed in the
    // order of their declaration.
    InProcessPlugin in{*env.shell};
};

TEST_F(CategoryPicker, ShowsTheClassesTreeAndRefusesAnInnerCategoryUnlessLeafOnlyIsCleared)
{
    std::unique_ptr<TSelCheckItemClassForm> picker(TQXCustomForm::Create<TSelCheckItemClassForm>());
    EXPECT_EQ(picker->windowTitle(), QStringLiteral("从清单中选择"));
    EXPECT_EQ(picker->CheckClassID, -1);
    EXPECT_TRUE(picker->LeafOnly);
    picker->CheckClassID = 12;
    picker->Title = QStringLiteral("项目分类");
    picker->Prepare();
    // Sorting by level code gives 12.01., 12.01.01., 12.01.02., 12.02., so a parent is read before
    // its children.
    EXPECT_EQ(TSelCheckItemClassForm::CommandText(12), QStringLiteral("WHERE ACheckID = 12 ORDER BY DacvLevelCode"));
    EXPECT_EQ(picker->lbTitle->text(), QStringLiteral(" 项目分类"));
    // 工程 and 咨询 have the parent code 12., which is no category's own code, so they stand at the
    // top. 一期 and 二期 name 12.01. as parent and hang below 工程.
    ASSERT_EQ(picker->tvData->topLevelItemCount(), 2);
    QTreeWidgetItem* inner = picker->tvData->topLevelItem(0);
    EXPECT_EQ(inner->text(0), QStringLiteral("工程"));
    EXPECT_EQ(inner->childCount(), 2);
    EXPECT_TRUE(inner->isExpanded());
    EXPECT_EQ(platform::ui::DataTreeView::ImageIndex(inner), 1);
    EXPECT_EQ(platform::ui::DataTreeView::ImageIndex(inner->child(0)), 2);

    // The inner category is refused while LeafOnly, the dialog stays open.
    picker->tvData->setCurrentItem(inner);
    EXPECT_EQ(ErrorOf([&] { picker->Choose(); }), QStringLiteral("只能选择最底级的项目分类。"));
    EXPECT_NE(picker->result(), mrOk);
    // A leaf is taken; the callers read its row.
    picker->tvData->setCurrentItem(inner->child(1));
    EXPECT_TRUE(ErrorOf([&] { picker->Choose(); }).isEmpty());
    EXPECT_EQ(picker->result(), mrOk);
    // Choosing leaves the dataset on the row of the chosen item, here 二期 with DacvLevel 103, and
    // callers read the answer from there.
    const ClientDataSet& row = *picker->cdsData;
    EXPECT_EQ(row.FieldByName(QStringLiteral("DacvLevel")).AsInteger(), 103);
    EXPECT_EQ(row.FieldByName(QStringLiteral("DacvClassCode")).AsString(), QStringLiteral("0102"));
    EXPECT_EQ(row.FieldByName(QStringLiteral("DacvFullName")).AsString(), QStringLiteral("工程－二期"));
    EXPECT_EQ(row.FieldByName(QStringLiteral("PDacvLevelCode")).AsString(), QStringLiteral("12.01."));

    // LeafOnly cleared: the inner category is accepted.
    picker->LeafOnly = false;
    // The result is still mrOk from the leaf chosen above. Without the reset the last check of the
    // result would pass even if Choose did nothing.
    picker->setResult(0);
    picker->Prepare();
    // Prepare has loaded the tree again, so the item is fetched anew instead of being reached
    // through the earlier pointer.
    picker->tvData->setCurrentItem(picker->tvData->topLevelItem(0));
    EXPECT_TRUE(ErrorOf([&] { picker->Choose(); }).isEmpty());
    EXPECT_EQ(picker->result(), mrOk);
    EXPECT_EQ(picker->cdsData->FieldByName(QStringLiteral("DacvLevelCode")).AsString(), QStringLiteral("12.01."));
}

TEST_F(CategoryPicker, AClassWithoutCategoriesHasNothingToChoose)
{
    std::unique_ptr<TSelCheckItemClassForm> picker(TQXCustomForm::Create<TSelCheckItemClassForm>());
    picker->CheckClassID = 99;
    picker->Prepare();
    EXPECT_EQ(picker->tvData->topLevelItemCount(), 0);
    EXPECT_EQ(ErrorOf([&] { picker->Choose(); }), QStringLiteral("没有选择科目辅助核算项目分类。"));
    // Through the button the message is shown and the dialog stays open.
    QStringList reported;
    // The handler is global and its replacement refers to a local list, so the previous one is put
    // back right after the click, before anything else can report.
    const platform::ui::ErrorHandler previous =
        platform::ui::SetErrorHandler([&](QWidget*, const QString& message) { reported << message; });
    picker->btnOk->click();
    platform::ui::SetErrorHandler(previous);
    EXPECT_EQ(reported, QStringList{QStringLiteral("没有选择科目辅助核算项目分类。")});
    EXPECT_NE(picker->result(), mrOk);
}

TEST_F(CategoryPicker, ShownModallyItReloadsTheClassAndAnswersOk)
{
    std::unique_ptr<TSelCheckItemClassForm> picker(TQXCustomForm::Create<TSelCheckItemClassForm>());
    for (int classId : {12, 13}) {
        picker->CheckClassID = classId;
        // Queued before ShowModal blocks, so it runs inside the dialog's own event loop, when the
        // picker is already the active modal widget.
        QTimer::singleShot(0, [&] {
            ASSERT_EQ(QApplication::activeModalWidget(), picker.get());
            // The last top-level item is 咨询 (104) for class 12 and 甲类 (105) for class 13. Getting
            // 105 in the second round shows that the same picker loaded the other class.
            picker->tvData->setCurrentItem(picker->tvData->topLevelItem(picker->tvData->topLevelItemCount() - 1));
            picker->btnOk->click();
        });
        EXPECT_EQ(picker->ShowModal(), mrOk);
        EXPECT_EQ(picker->cdsData->FieldByName(QStringLiteral("DacvLevel")).AsInteger(), classId == 12 ? 104 : 105);
    }
    picker->CheckClassID = 12;
    picker->resize(320, 300);
    picker->show();
    QApplication::processEvents();
    EXPECT_TRUE(picker->grab().save(QDir::currentPath() + QStringLiteral("/SelCheckItemClassForm.png")));
    picker->hide();
}

} // namespace
