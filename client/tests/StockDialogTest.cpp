// The stock enquiry dialog on providers of the test's own: sites, an item
// at a site and its warehouses.

#include "client/WHPartsInfoForm.h"
#include "client/tests/DialogScript.h"
#include "testing/ShellFixture.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/sql/Connection.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QLabel>
#include <QTimer>
#include <gtest/gtest.h>

using platform::Variant;
using tallytest::ConnectionKind;
using tallytest::ShellFixture;

namespace {

// Each test gets a fresh server fixture with three small tables, and the list queries behind the
// dialog are pointed at them. SetUp only prepares data: the form exists after LogIn, which must
// therefore come before any use of it or of Warehouses.
class StockDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto& set = env.server.Set(QStringLiteral("demo"));
        set.Execute(QStringLiteral("CREATE TABLE TTestPlant (FTCode nvarchar(10) NOT NULL, FTName nvarchar(40) NULL)"));
        set.Execute(QStringLiteral(
            "CREATE TABLE TTestFTMat (FTFTCode nvarchar(10) NOT NULL, PartID int NOT NULL, PartCode nvarchar(20) NULL, "
            "PartDesc nvarchar(60) NULL, FTUMName nvarchar(10) NULL, MCName nvarchar(20) NULL, "
            "FTUsable numeric(19,6) NULL, FTCurr numeric(19,6) NULL, FTInOrder numeric(19,6) NULL, "
            "FTAvgPrice numeric(19,6) NULL, FTAvgValue numeric(19,6) NULL)"));
        set.Execute(QStringLiteral(
            "CREATE TABLE TTestWHMat (InvFTCode nvarchar(10) NOT NULL, PartID int NOT NULL, InvWHCode nvarchar(10) NULL, "
            "InvWHName nvarchar(40) NULL, InvCurr numeric(19,6) NULL, InvInDate datetime NULL)"));
        // The doubled quote is SQL escaping; the stored site code is O'B. It makes sure that a
        // code with a quote survives the queries of the dialog.
        set.Execute(QStringLiteral("INSERT INTO TTestPlant VALUES ('A', '总厂'), ('O''B', '分厂')"));
        set.Execute(QStringLiteral("INSERT INTO TTestFTMat VALUES ('A', 7, 'P-7', '螺栓', '个', '五金', 12.5, 1234.125, 3, "
                                   "2.75, 3393.84375)"));
        // The same item exists at both sites, here with zero totals, so a change of site can
        // reload it.
        set.Execute(QStringLiteral("INSERT INTO TTestFTMat VALUES ('O''B', 7, 'P-7', '螺栓', '个', '五金', 0, 0, 0, 0, 0)"));
        // W2 is inserted before W1 and item 8 also lies in W1, so the tests notice both a missing
        // sort order and a missing filter on the item.
        set.Execute(QStringLiteral("INSERT INTO TTestWHMat VALUES ('A', 7, 'W2', '二号仓', 1000.125, '2026-03-04 10:20:00'), "
                                   "('A', 7, 'W1', '一号仓', 234, NULL), ('A', 8, 'W1', '一号仓', 5, NULL)"));
        auto system = env.server.core->OpenSystemDatabase();
        // The dialog finds its SQL by tag. The existing entry is deleted first so that the
        // inserted one is the only query under that tag.
        for (auto [tag, table] : {std::pair{"BMListPlant", "TTestPlant"}, std::pair{"BMListFTMateriel", "TTestFTMat"},
                                  std::pair{"BMListWHMateriel", "TTestWHMat"}}) {
            // The test's own plants in place of the account set's list.
            system->Execute(QStringLiteral("DELETE FROM T0000120 WHERE SysTag = 'QX' AND SqlTag = ?"),
                            {Variant(QLatin1String(tag))});
            system->Execute(QStringLiteral("INSERT INTO T0000120 (SysTag, SqlTag, SqlSelect) VALUES ('QX', ?, ?)"),
                            {Variant(QLatin1String(tag)), Variant(QStringLiteral("SELECT * FROM ") + QLatin1String(table))});
        }
    }
    // Grants the rights to the user group, creates the user in that group and logs in before
    // building the form, because the form is given the connection of the logged-in shell.
    void LogIn(int userGroup, QList<int> rightTypes)
    {
        for (int type : rightTypes)
            env.server.Set(QStringLiteral("demo"))
                .Execute(QStringLiteral("INSERT INTO T0010021 (UserGroup, ObjType, RightValue) VALUES (?, ?, 2)"),
                         {Variant(userGroup), Variant(type)});
        env.server.AddUser(QStringLiteral("demo"), QStringLiteral("u-1"), QStringLiteral("张三"), Variant("pw"), 0,
                           userGroup);
        ASSERT_EQ(env.Login(QStringLiteral("张三"), QStringLiteral("pw")), 0);
        form.reset(TQXCustomForm::Create<TWHPartsInfoForm>(*env.shell));
        form->SetConnection(env.shell->GetConnection());
    }
    // Lists the rows in data set order as code=quantity, using the display text so that the number
    // format is tested too. The walk leaves the data set at its end.
    QStringList Warehouses()
    {
        QStringList out;
        platform::ClientDataSet& w = form->cdsWHMateriel();
        for (w.First(); !w.Eof(); w.Next())
            out << w.FieldByName(QStringLiteral("InvWHCode")).AsString() + QLatin1Char('=') +
                       w.FieldByName(QStringLiteral("InvCurr")).DisplayText();
        return out;
    }

    ShellFixture env{ConnectionKind::Local};
    // Declared after env, so it is destroyed first and the form never outlives the shell it was
    // created with.
    std::unique_ptr<TWHPartsInfoForm> form;
};

TEST_F(StockDialog, LoadsTheItemAtTheSiteWithSixDecimalQuantities)
{
    LogIn(5, {1110});
    form->LoadPart(QStringLiteral("A"), 7);
    EXPECT_EQ(env.shell->WaitCount(), 0);
    EXPECT_EQ(form->PartID(), 7);
    EXPECT_EQ(form->cdsFTMateriel().RecordCount(), 1);
    // The column holds six decimals, but trailing zeros are not shown: 1234.125 appears as
    // 1,234.125.
    EXPECT_EQ(form->cdsFTMateriel().FieldByName(QStringLiteral("FTCurr")).DisplayText(), QStringLiteral("1,234.125"));
    // W1 comes first although it was inserted second, and its 234 shows that the row of item 8
    // with quantity 5 was left out.
    EXPECT_EQ(Warehouses(), (QStringList{"W1=234", "W2=1,000.125"}));
    // The editor holds the site code A but displays the name looked up for it.
    EXPECT_EQ(form->edFTCode->DisplayText(), QStringLiteral("总厂"));
    // The header editors show the item, opened while the controls were detached.
    auto* curr = form->findChild<platform::ui::CustomEdit*>(QStringLiteral("edFTCurr"));
    ASSERT_NE(curr, nullptr);
    EXPECT_EQ(curr->DisplayText(), QStringLiteral("1,234.125"));
    EXPECT_EQ(form->findChild<platform::ui::CustomEdit*>(QStringLiteral("edMCName"))->DisplayText(), QStringLiteral("五金"));
    platform::ui::GridView* view = form->Grid->View();
    EXPECT_TRUE(view->ColumnByFieldName(QStringLiteral("InvWHCode"))->Visible());
    // The test table has no WHLock field, so the column comes from the grid's own layout; it must
    // exist there and stay hidden.
    EXPECT_FALSE(view->ColumnByFieldName(QStringLiteral("WHLock"))->Visible());
    EXPECT_FALSE(view->Editing());
    // The site look-up is the only writable editor.
    EXPECT_FALSE(form->edFTCode->EffectiveReadOnly());
    for (platform::ui::CustomEdit* edit : form->findChildren<platform::ui::CustomEdit*>()) {
        if (edit != form->edFTCode) {
            EXPECT_TRUE(edit->EffectiveReadOnly()) << edit->objectName().toStdString();
        }
    }
}

TEST_F(StockDialog, PriceAndValueNeedARightOnEitherObjectType)
{
    // Either 1110 or 2101 is enough to show price and value. No right at all, or a right on
    // another type such as 3000, keeps them hidden.
    const struct {
        QList<int> types;
        bool shown;
    } cases[] = {{{}, false}, {{1110}, true}, {{2101}, true}, {{3000}, false}};
    int group = 10;
    for (const auto& c : cases) {
        SCOPED_TRACE(group);
        env.shell->Logout();
        // LogIn adds u-1 again on each pass, so the user of the previous pass has to go first.
        env.server.Set(QStringLiteral("demo")).Execute(QStringLiteral("DELETE FROM T0010010 WHERE UserID = 'u-1'"));
        // A new group per case (10, 11, 12, 13) keeps rights granted in earlier passes from
        // counting, since their rows stay in the table.
        LogIn(group++, c.types);
        // The form is never shown here, so isVisible would be false in every case; isVisibleTo
        // tells whether the label would appear along with the form.
        EXPECT_EQ(form->lbAvgPrice->isVisibleTo(form.get()), c.shown);
        EXPECT_EQ(form->lbAvgValueValue->isVisibleTo(form.get()), c.shown);
    }
}

TEST_F(StockDialog, ChoosingAnotherSiteReloadsTheSameItemThere)
{
    LogIn(5, {1110});
    form->LoadPart(QStringLiteral("A"), 7);
    // The user picks the site "O'B" (a quote in the code).
    form->edFTCode->SetEditText(QStringLiteral("分厂"));
    // Posting commits the typed name, which the look-up turns into the code O'B. That change alone
    // triggers the reload; LoadPart is not called again.
    ASSERT_TRUE(form->edFTCode->PostEditValue());
    EXPECT_EQ(form->PartID(), 7);
    EXPECT_EQ(form->cdsFTMateriel().FieldByName(QStringLiteral("FTFTCode")).AsString(), QStringLiteral("O'B"));
    // No stock rows there: an empty grid and the site totals.
    EXPECT_EQ(form->cdsWHMateriel().RecordCount(), 0);
    EXPECT_EQ(form->cdsFTMateriel().RecordCount(), 1);
    EXPECT_EQ(env.shell->WaitCount(), 0);
}

TEST_F(StockDialog, ServerErrorsReachTheCallerAndTheWaitEnds)
{
    LogIn(5, {});
    env.server.Set(QStringLiteral("demo")).Execute(QStringLiteral("DROP TABLE TTestWHMat"));
    // The missing table makes the load fail halfway. The error has to reach the caller, and the
    // wait begun for the load must still be ended, or the wait cursor would stay.
    EXPECT_THROW(form->LoadPart(QStringLiteral("A"), 7), platform::Error);
    EXPECT_EQ(env.shell->WaitCount(), 0);
    // The site handler works again afterwards.
    env.server.Set(QStringLiteral("demo"))
        .Execute(QStringLiteral("CREATE TABLE TTestWHMat (InvFTCode nvarchar(10) NOT NULL, PartID int NOT NULL, "
                                "InvWHCode nvarchar(10) NULL, InvWHName nvarchar(40) NULL, InvCurr numeric(19,6) NULL, "
                                "InvInDate datetime NULL)"));
    // The table was created again without rows, so success here means an empty warehouse list and
    // no error.
    form->LoadPart(QStringLiteral("A"), 7);
    EXPECT_EQ(form->cdsWHMateriel().RecordCount(), 0);
}

TEST_F(StockDialog, ShellShowsTheRegisteredDialogAndRenders)
{
    LogIn(5, {1110});
    RegisterPartInfoDialog(*env.shell, nullptr);
    bool rendered = false;
    // ShowPartInfo blocks in the modal dialog, so the checks are queued beforehand and run from
    // the dialog's own event loop.
    QTimer::singleShot(50, [&] {
        auto* shown = qobject_cast<TWHPartsInfoForm*>(QApplication::activeModalWidget());
        if (shown) {
            EXPECT_EQ(shown->PartID(), 7);
            EXPECT_EQ(shown->lbAvgPriceValue->text().isEmpty(), false);
            rendered = dialogtest::Render(shown, QStringLiteral("stock"));
            // Closes the dialog so that ShowPartInfo returns; without it the test would hang.
            shown->done(2);
        }
    });
    env.shell->ShowPartInfo(QStringLiteral("A"), 7);
    // Also fails when the timer found no dialog of the expected type, because the flag is set only
    // inside that branch.
    EXPECT_TRUE(rendered);
}

} // namespace
