// The posting-account dialog against the in-process server: typed and
// picked account codes, the new settings row, the categories' codes after
// the highest stored one and their checks, the voucher words, one
// transaction for the four tables (a failing last table stores none of
// them, and a second OK sends them all), the reopened CDS_GLAcct, and the
// console and page controls that open it.

#include "client/QXListDataDM.h"
#include "framework/QXDllExport.h"
#include "framework/common/pickers/SelAccountingForm.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "modules/navhub/ControlCentreForm.h"
#include "modules/navhub/FinGLAccountingConfigureMForm.h"
#include "modules/navhub/SetupCommands.h"
#include "modules/navhub/tests/NavhubTestUtil.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "testing/MessageDialogScript.h"

#include <QTabWidget>
#include <gtest/gtest.h>

using frameworktest::InProcessPlugin;
using platform::Variant;
using tallytest::PluginFixture;

namespace {

// Posting seeds the demo account set, Open builds the form over it, and the tests edit through the
// form's own methods before they read the tables back with Stored, so the client's data sets and
// the stored rows are both checked. Answers accepts each message dialog and keeps its text, which
// lets a failed Save say what was reported. Tests that save grant right 2002 before they open the
// form. RunPicker and the static RunDialog stand in for modal windows, so nothing waits for a
// user. The suite is parameterised, so each test runs once for every database backend.
struct Answers : tallytest::MessageDialogScript {
    QStringList seen;
    int Answered(const QString& kind, const QString& text) override
    {
        // Kind and text are joined by one blank; the check for a leading "warning " further down
        // relies on this form.
        seen << kind + u' ' + text;
        return QDialog::Accepted;
    }
};

class Posting : public ::testing::TestWithParam<platform::sql::Backend> {
protected:
    void SetUp() override
    {
        // The environment comes first because the plugin is built on its shell.
        env = std::make_unique<PluginFixture>(tallytest::ConnectionKind::Local, GetParam());
        plugin = std::make_unique<InProcessPlugin>(*env->shell);
        auto& db = env->server.Set(QStringLiteral("demo"));
        // Account 1002 is a parent (IsNode 0, with 100201 and 100202 below it) and 100202 is
        // frozen, so both must be refused. That leaves 1001, 100201 and 2203 as codes that can be
        // chosen.
        db.Execute(QStringLiteral(
            "INSERT INTO T0102010 (AcctID, AcctCode, AcctName, FullName, AcctType, Levels, LevelCode, IsNode, Frozen, DC) VALUES "
            "(1, '1001', '现金', '现金', 1, 1, '1.01.', 1, 0, 'D'), "
            "(2, '1002', '银行存款', '银行存款', 1, 1, '1.02.', 0, 0, 'D'), "
            "(3, '100201', '工行', '银行存款－工行', 1, 2, '1.02.01.', 1, 0, 'D'), "
            "(4, '100202', '建行', '银行存款－建行', 1, 2, '1.02.02.', 1, 1, 'D'), "
            "(5, '2203', '预收账款', '预收账款', 2, 1, '2.03.', 1, 0, 'C')"));
        // Five stored receipt categories with codes 01 … 05 (in place of the
        // account set's own); one issue category.
        db.Execute(QStringLiteral("DELETE FROM T0000051 WHERE ObjType = 3511"));
        // The counter gives "01" to "05"; the leading zero is fixed text, so the pattern keeps two
        // digits up to 9 only. Each row points at account 1.
        for (int i = 1; i <= 5; ++i)
            db.Execute(QStringLiteral("INSERT INTO T0000051 (ObjType, DocType, DocDesc, DocTypeFor, DocTypeAcctID) "
                                      "VALUES (3511, ?, ?, 0, 1)"),
                       {Variant(QStringLiteral("0%1").arg(i)), Variant(QStringLiteral("入库%1").arg(i))});
        // The issue list starts at 07 with nothing below it, so the next code shows whether it
        // follows the highest code or the number of rows.
        db.Execute(QStringLiteral("INSERT INTO T0000051 (ObjType, DocType, DocDesc, DocTypeFor, DocTypeAcctID) "
                                  "VALUES (3521, '07', '领用', 11, NULL)"));
        db.Execute(QStringLiteral("INSERT INTO T0000050 (ObjType, ObjName, ObjDesc, InTag, AutoAcctTag) VALUES "
                                  "(99101, '测试单', '测试凭证', 0, 1), (99102, '内部单', NULL, 1, 1)"));
    }
    void TearDown() override
    {
        // Torn down in the reverse of the order they were built: the form goes while its server is
        // still up, and the plugin before the shell it was given.
        form.reset();
        plugin.reset();
        env.reset();
    }
    void Open()
    {
        // The new form is created before reset destroys the old one, so two forms exist for a
        // moment when a test opens a second time.
        form.reset(TQXCustomForm::Create<TFinGLAccountingConfigureMForm>());
        EXPECT_TRUE(form->Settings()->Active());
    }
    QString Stored(const QString& sql)
    {
        // Results are compared as text: a NULL column reads as an empty string and a count as "7".
        const Variant v = env->server.Set(QStringLiteral("demo")).Value(sql);
        return v.IsEmpty() ? QString() : v.ToString();
    }
    std::unique_ptr<PluginFixture> env;
    std::unique_ptr<InProcessPlugin> plugin;
    std::unique_ptr<TFinGLAccountingConfigureMForm> form;
};

// Follows one settings row from nothing to the stored table and on to the shared client list. A
// slot is three fields, for example SalAdvance (the id), SalAdvanceCode and SalAdvanceName, which
// have to change together.
TEST_P(Posting, TypedAndPickedCodesFillTheSlotsOfANewSettingsRow)
{
    env->GrantRight(2002);   // the dialog saves under the posting-account object
    Answers answers;
    Open();
    ASSERT_TRUE(answers.seen.isEmpty()) << answers.seen.join(u'\n').toStdString();
    platform::ClientDataSet& row = *form->Settings();
    EXPECT_TRUE(row.IsEmpty());
    EXPECT_EQ(form->Pages()->currentIndex(), 0);
    // Unknown, parent and sealed codes are refused; the slot keeps its value.
    for (const char* code : {"9999", "1002", "100202"})
        EXPECT_THROW(form->SetSlotCode(QStringLiteral("SalAdvance"), QString::fromLatin1(code)), platform::Error) << code;
    // A refused code must not leave a started row behind either; the row appears with the first
    // code that is accepted.
    EXPECT_TRUE(row.IsEmpty());
    form->SetSlotCode(QStringLiteral("SalAdvance"), QStringLiteral("2203"));
    EXPECT_EQ(row.FieldByName(QStringLiteral("RowID")).AsInteger(), 1);
    // These flags come from the new row's defaults, as the test sets none of them.
    for (const char* flag : {"AutoPost", "PurAllowChangingCA", "SalAllowChangingCA"})
        EXPECT_TRUE(row.FieldByName(QLatin1String(flag)).AsBoolean()) << flag;
    // Code 2203 is stored as its AcctID, 5.
    EXPECT_EQ(row.FieldByName(QStringLiteral("SalAdvance")).AsInteger(), 5);
    EXPECT_EQ(row.FieldByName(QStringLiteral("SalAdvanceName")).AsString(), QStringLiteral("预收账款"));
    // The same refusal with a value already in the slot: 2203 has to stay.
    EXPECT_THROW(form->SetSlotCode(QStringLiteral("SalAdvance"), QStringLiteral("9999")), platform::Error);
    EXPECT_EQ(row.FieldByName(QStringLiteral("SalAdvanceCode")).AsString(), QStringLiteral("2203"));

    // The picker: its current row's id, code and full name.
    form->RunPicker = [](TSelAccountingForm& picker) {
        // The picker is not shown here, so its rows are loaded by hand before Locate can find one.
        picker.LoadData(true);
        // Locate makes 100201 the current row, and that is the row PickSlot takes over once the
        // dialog is accepted.
        EXPECT_TRUE(picker.cdsData->Locate(QStringLiteral("AcctCode"), Variant(QStringLiteral("100201"))));
        return int(QDialog::Accepted);
    };
    form->PickSlot(QStringLiteral("REDiffGain"));
    // The full name is expected, not the short 工行. Account 2203 could not show this, since its two
    // names are equal.
    EXPECT_EQ(row.FieldByName(QStringLiteral("REDiffGainName")).AsString(), QStringLiteral("银行存款－工行"));
    // An empty code clears the slot instead of being looked up and refused.
    form->SetSlotCode(QStringLiteral("SalAdvance"), QString());
    EXPECT_TRUE(row.FieldByName(QStringLiteral("SalAdvance")).IsNull());

    ASSERT_TRUE(form->Save()) << answers.seen.join(u'\n').toStdString();
    EXPECT_EQ(Stored(QStringLiteral("SELECT REDiffGainCode FROM T0100040 WHERE RowID = 1")), QStringLiteral("100201"));
    EXPECT_EQ(Stored(QStringLiteral("SELECT SalAdvance FROM T0100040")), QString());
    // Fetched after the save, so the check sees the reopened list. REDiffGain is 3 there, the
    // AcctID of 100201.
    platform::ClientDataSet& cached = QXDllExport::ListData->DataSetByName(QStringLiteral("CDS_GLAcct"));
    ASSERT_FALSE(cached.IsEmpty()) << "reopened after the save";
    EXPECT_EQ(cached.FieldByName(QStringLiteral("REDiffGain")).AsInteger(), 3);
}

// Passing true means the receipt list (ObjType 3511) and false the issue list (3521). The three
// added rows would take 06, 07 and 08; once the middle one is deleted, 新2 is stored as 07, so no
// gap stays between the new codes.
TEST_P(Posting, NewCategoriesFollowTheHighestStoredCode)
{
    env->GrantRight(2002);   // the dialog saves under the posting-account object
    Answers answers;
    Open();
    EXPECT_FALSE(form->CanDelete(true)) << "a saved category has no delete";
    for (int i = 0; i < 3; ++i) {
        form->AddCategory(true);
        platform::ClientDataSet& in = *form->Categories(true);
        in.FieldByName(QStringLiteral("DocDesc")).SetAsString(QStringLiteral("新%1").arg(i));
        // The account is given by code and kept by id, so 1001 is stored as 1.
        form->SetCategoryCode(true, QStringLiteral("1001"));
        EXPECT_TRUE(form->CanDelete(true));
    }
    // Delete the second added row.
    platform::ClientDataSet& in = *form->Categories(true);
    // The last added row may still be in edit; it is posted before Locate moves to another one.
    in.Post();
    ASSERT_TRUE(in.Locate(QStringLiteral("DocDesc"), Variant(QStringLiteral("新1"))));
    form->DeleteCategory(true);
    // The issue list's stored code is 07: the next is 08; a source other
    // than 0 drops the account.
    form->AddCategory(false);
    form->Categories(false)->FieldByName(QStringLiteral("DocDesc")).SetAsString(QStringLiteral("报废"));
    // The account is set before the source, so that the change to 11 has something to drop.
    form->SetCategoryCode(false, QStringLiteral("1001"));
    form->SetCategorySource(false, 11);
    EXPECT_TRUE(form->Categories(false)->FieldByName(QStringLiteral("DocTypeAcctID")).IsNull());

    ASSERT_TRUE(form->Save()) << answers.seen.join(u'\n').toStdString();
    // Five stored rows, plus three added, less the one deleted, make 7.
    EXPECT_EQ(Stored(QStringLiteral("SELECT COUNT(*) FROM T0000051 WHERE ObjType = 3511")), QStringLiteral("7"));
    EXPECT_EQ(Stored(QStringLiteral("SELECT DocDesc FROM T0000051 WHERE ObjType = 3511 AND DocType = '06'")), QStringLiteral("新0"));
    EXPECT_EQ(Stored(QStringLiteral("SELECT DocDesc FROM T0000051 WHERE ObjType = 3511 AND DocType = '07'")), QStringLiteral("新2"));
    EXPECT_EQ(Stored(QStringLiteral("SELECT DocTypeAcctID FROM T0000051 WHERE ObjType = 3511 AND DocType = '07'")), QStringLiteral("1"));
    EXPECT_EQ(Stored(QStringLiteral("SELECT DocType FROM T0000051 WHERE ObjType = 3521 AND DocDesc = '报废'")), QStringLiteral("08"));
    EXPECT_EQ(Stored(QStringLiteral("SELECT COUNT(*) FROM T0000051 WHERE ObjType = 3521 AND DocDesc = '报废' AND DocTypeAcctID IS NULL")),
              QStringLiteral("1"));
}

// Works on the client's rows alone: the checks run in Post, before anything is sent, so no right
// is granted and nothing is saved.
TEST_P(Posting, CategoryRowsNeedANameAndAnAccountOfTheirOwn)
{
    Answers answers;
    Open();
    form->AddCategory(true);
    platform::ClientDataSet& in = *form->Categories(true);
    // The first page is chosen on purpose, so that the refusal's jump to the category page (index
    // 1) can be seen.
    form->Pages()->setCurrentIndex(0);
    EXPECT_THROW(
        {
            try {
                // The inner catch compares the message and throws again, because EXPECT_THROW has
                // to see the error leave the block.
                in.Post();
            } catch (const platform::Error& e) {
                EXPECT_EQ(e.Message(), QStringLiteral("必须输入 '凭证类型 '"));
                throw;
            }
        },
        platform::Error);
    EXPECT_EQ(form->Pages()->currentIndex(), 1);
    in.FieldByName(QStringLiteral("DocDesc")).SetAsString(QStringLiteral("盘盈"));
    // The name is there now, but the row has neither an account nor a source that makes one
    // unnecessary.
    EXPECT_THROW(in.Post(), platform::Error);
    in.FieldByName(QStringLiteral("DocTypeFor")).SetAsInteger(21);
    EXPECT_NO_THROW(in.Post()) << "a row whose source is the item's account needs none";
}

// Puts a pending change into each of the four tables and then makes the issue list fail. A table
// sent earlier in the same save must be rolled back, and its changes must still be pending for the
// second try.
TEST_P(Posting, AFailingIssueListStoresNoneOfTheFourAndASecondOkSendsThemAll)
{
    env->GrantRight(2002);   // the dialog saves under the posting-account object
    Answers answers;
    Open();
    form->SetSlotCode(QStringLiteral("MBaseCost"), QStringLiteral("1001"));
    platform::ClientDataSet& words = *form->ObjTypes();
    ASSERT_FALSE(words.IsEmpty());
    // Whichever row is current will do; its key is kept to find the same row in the table later.
    const int type = words.FieldByName(QStringLiteral("ObjType")).AsInteger();
    words.Edit();
    words.FieldByName(QStringLiteral("AcctNumCa")).SetAsInteger(7);
    words.Post();
    form->AddCategory(true);
    form->Categories(true)->FieldByName(QStringLiteral("DocDesc")).SetAsString(QStringLiteral("赠品"));
    // Source 11 needs no account, so the row can be posted with a name alone.
    form->SetCategorySource(true, 11);
    form->Categories(true)->Post();
    form->AddCategory(false);
    form->Categories(false)->FieldByName(QStringLiteral("DocDesc")).SetAsString(QStringLiteral("出库"));
    form->SetCategorySource(false, 12);
    form->Categories(false)->Post();
    // Another session takes the issue list's next code first.
    auto& db = env->server.Set(QStringLiteral("demo"));
    // The pending row 出库 has code 08 as the one after 07, so this insert makes the two collide
    // when the form saves.
    db.Execute(QStringLiteral("INSERT INTO T0000051 (ObjType, DocType, DocDesc, DocTypeFor) VALUES (3521, '08', '抢先', 11)"));
    EXPECT_FALSE(form->Save());
    ASSERT_FALSE(answers.seen.isEmpty());
    EXPECT_TRUE(answers.seen.last().startsWith(QStringLiteral("warning ")));
    EXPECT_EQ(Stored(QStringLiteral("SELECT COUNT(*) FROM T0100040")), QStringLiteral("0"));
    EXPECT_EQ(Stored(QStringLiteral("SELECT COUNT(*) FROM T0000051 WHERE DocDesc = '赠品'")), QStringLiteral("0"));
    // The earlier value is not known here, so the check is only that the edited 7 did not arrive.
    EXPECT_NE(Stored(QStringLiteral("SELECT AcctNumCa FROM T0000050 WHERE ObjType = %1").arg(type)), QStringLiteral("7"));

    db.Execute(QStringLiteral("DELETE FROM T0000051 WHERE DocDesc = '抢先'"));
    answers.seen.clear();
    // The form is not touched between the two saves, so whatever is stored now comes from changes
    // that outlived the failed one.
    EXPECT_TRUE(form->Save()) << answers.seen.join(u'\n').toStdString();
    EXPECT_EQ(Stored(QStringLiteral("SELECT MBaseCostCode FROM T0100040")), QStringLiteral("1001"));
    EXPECT_EQ(Stored(QStringLiteral("SELECT DocType FROM T0000051 WHERE DocDesc = '赠品'")), QStringLiteral("06"));
    // The code is still 08 and not 09: the failed try used up no number.
    EXPECT_EQ(Stored(QStringLiteral("SELECT DocType FROM T0000051 WHERE DocDesc = '出库'")), QStringLiteral("08"));
    EXPECT_EQ(Stored(QStringLiteral("SELECT AcctNumCa FROM T0000050 WHERE ObjType = %1").arg(type)), QStringLiteral("7"));
}

TEST_P(Posting, ThePageControlNeedsRight2002)
{
    Answers answers;
    int shown = 0;
    // The hook is static and this lambda refers to locals, so the test clears it before it
    // returns.
    SetupCommands::RunDialog = [&](QDialog& dialog) {
        ++shown;
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("记账科目设置"));
        return int(QDialog::Rejected);
    };
    std::unique_ptr<TProfessionalForm> page(TQXCustomForm::Create<TProfessionalForm>());
    bool canShow = false;
    page->PrepareModule(canShow);
    page->ClickControl(QStringLiteral("sbZZQR"));
    EXPECT_EQ(shown, 0);
    // The right is written straight into the table for user group 1; the page sees it only after
    // PrepareModule has run again.
    env->server.Set(QStringLiteral("demo")).Execute(
        QStringLiteral("INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue) VALUES (1, 2002, 'x', 1)"));
    page->PrepareModule(canShow);
    page->ClickControl(QStringLiteral("sbZZQR"));
    EXPECT_EQ(shown, 1);
    SetupCommands::RunDialog = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Backends, Posting, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             // The backend's text becomes the end of each test name. GoogleTest
                             // wants such names unique and made of letters, digits and
                             // underscores.
                             return tallytest::BackendText(backendInfo.param);
                         });

} // namespace
