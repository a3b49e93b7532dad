// The posting-account settings form on the in-process server (SQLite and
// PostgreSQL): the settings row made by the first edit, typed codes
// (parent, frozen, unknown, quoted), the document-type codes and limits,
// the voucher-word list, CDS_GLAcct reopened, the navigator dialog's
// columns kept, and rights (the form and a hand-made delta).

#include "modules/bookssetup/FinGLAccountingConfigureMForm.h"

#include "client/QXListDataDM.h"
#include "documents/finance/tests/FinanceFormsTestUtil.h"
#include "framework/QXDllExportHelpers.h"

#include <QDir>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

using financetest::OnServer;
using platform::Variant;

namespace {

// Checks how posting accounts typed by code get into the T0100040 row and the T0000051 document
// types, and who may write them. Each test seeds tables with SQL, then calls Open, so that the
// form loads what was seeded. Edits go into the form's client data sets and reach the database
// through SaveAll; results are read back with plain SQL. The fixture holds the form and the
// recorded messages, whose texts explain a failed save in the test output.
class PostingSettings : public OnServer {
protected:
    void SetUp() override
    {
        OnServer::SetUp();
        // A skip in the base SetUp returns from that function alone, so this override has to stop
        // by itself.
        if (IsSkipped())
            return;
        // 2002 is the object type the form's rights are read under. ReadOnlyUsersCannotSave lowers
        // this same grant.
        env->GrantRight(2002);
        // Each account serves a check. 1001, 100201 and 22'03 have IsNode 1 and are not frozen, so
        // they can be chosen. 1002 has IsNode 0 and two children, and 100202 is frozen. 100201
        // carries USD for the currency check. The doubled quote in the SQL stores the single one
        // in 22'03.
        Exec(QStringLiteral(
            "INSERT INTO T0102010 (AcctID, AcctCode, AcctName, FullName, AcctType, Levels, LevelCode, IsNode, Frozen, DC, "
            "CurrCode) VALUES "
            "(1, '1001', '现金', '现金', 1, 1, '1.01.', 1, 0, 'D', 'RMB'), "
            "(2, '1002', '银行存款', '银行存款', 1, 1, '1.02.', 0, 0, 'D', NULL), "
            "(3, '100201', '工行', '银行存款－工行', 1, 2, '1.02.01.', 1, 0, 'D', 'USD'), "
            "(4, '100202', '建行', '银行存款－建行', 1, 2, '1.02.02.', 1, 1, 'D', NULL), "
            "(5, '22''03', '预收', '预收', 2, 1, '2.03.', 1, 0, 'C', NULL)"));
    }
    void TearDown() override
    {
        // Fixture members are destroyed after TearDown, so the form has to be dropped here to go
        // before the base class tears down its part.
        form.reset();
        OnServer::TearDown();
    }
    TFinGLAccountingConfigureMForm& Open()
    {
        // The new form is created before reset deletes the previous one, so on a second Open both
        // exist for a moment.
        form.reset(TQXCustomForm::Create<TFinGLAccountingConfigureMForm>());
        bool canShow = true;
        form->PrepareModule(canShow);
        form->ShowModule(canShow);
        return *form;
    }
    // Asks the server's database directly and not the form's data sets, so a value seen here has
    // really been saved. An empty result comes back as an empty string, which is why checks for
    // absence use COUNT(*).
    QString Value(const QString& sql)
    {
        const Variant v = env->server.Set(QStringLiteral("demo")).Value(sql);
        return v.IsEmpty() ? QString() : v.ToString();
    }
    // Appends a document type and posts it on the client; storing it still takes SaveAll. The
    // account has to be set before Post, which refuses a row without one. True works on the
    // receipts (ObjType 3511), false on the issues (3521).
    void AddDocType(bool receipts, const QString& name)
    {
        form->AddDocType(receipts);
        form->DocTypes(receipts)->FieldByName(QStringLiteral("DocDesc")).SetAsString(name);
        form->SetDocTypeCode(receipts, QStringLiteral("1001"));
        form->DocTypes(receipts)->Post();
    }

    std::unique_ptr<TFinGLAccountingConfigureMForm> form;
    financetest::Messages messages;
};

// Follows the settings row from absent to saved. Refused codes must leave no trace, the first good
// code creates the row, and saving refreshes the shared CDS_GLAcct data set.
TEST_P(PostingSettings, TheFirstEditMakesTheRowAndTypedCodesAreChecked)
{
    // Maps the module code to the library and class name, so that opening F002 finds the form the
    // way the shell does.
    env->AddModules({{QStringLiteral("F002"), QStringLiteral("bookssetup.dll"),
                      QStringLiteral("TFinGLAccountingConfigureMForm")}});
    const int handle = env->Open(QStringLiteral("F002"));
    ASSERT_GT(handle, 0);
    EXPECT_STREQ(env->Form(handle)->metaObject()->className(), "TFinGLAccountingConfigureMForm");

    // The rest works on the fixture's own form, whose typed members are reachable; the one opened
    // by handle served the class name check.
    Open();
    platform::ClientDataSet& row = *form->cdsConfig;
    EXPECT_TRUE(row.IsEmpty());
    EXPECT_EQ(form->Pages()->count(), 5);
    EXPECT_EQ(form->Pages()->tabText(4), QStringLiteral("记账字"));
    // 1002 is a parent, 100202 is frozen and 9999 does not exist. 22' is merely the start of
    // 22'03, so a prefix is not enough here, and its unpaired quote must not upset the lookup.
    for (const char* code : {"1002", "100202", "9999", "22'"})
        EXPECT_THROW(form->SetSettingCode(QStringLiteral("SalBank"), QString::fromUtf8(code)), platform::Error) << code;
    // The account is checked before the row is made: four refusals have left the data set empty.
    EXPECT_TRUE(row.IsEmpty());
    form->SetSettingCode(QStringLiteral("SalBank"), QStringLiteral("100201"));
    EXPECT_EQ(row.FieldByName(QStringLiteral("RowID")).AsInteger(), 1);
    // Defaults of the new row; the test sets none of these flags.
    for (const char* flag : {"AutoPost", "PurAllowChangingCA", "SalAllowChangingCA"})
        EXPECT_TRUE(row.FieldByName(QLatin1String(flag)).AsBoolean()) << flag;
    // The name kept is the account's FullName with its parent, not the short AcctName 工行.
    EXPECT_EQ(row.FieldByName(QStringLiteral("SalBankName")).AsString(), QStringLiteral("银行存款－工行"));
    // A quote in a code is a literal.
    form->SetSettingCode(QStringLiteral("TempRevenue"), QStringLiteral("22'03"));
    // The setting itself holds the AcctID, 5 for 22'03; code and name stand in columns of their
    // own beside it.
    EXPECT_EQ(row.FieldByName(QStringLiteral("TempRevenue")).AsInteger(), 5);
    // A refused code keeps the earlier choice, so the code column still reads 22'03 afterwards.
    EXPECT_THROW(form->SetSettingCode(QStringLiteral("TempRevenue"), QStringLiteral("9999")), platform::Error);
    EXPECT_EQ(row.FieldByName(QStringLiteral("TempRevenueCode")).AsString(), QStringLiteral("22'03"));
    form->SetSettingCode(QStringLiteral("PurBankTransfer"), QStringLiteral("1001"));
    // An empty code is no error but clears the setting: the ID and the name both go back to NULL.
    form->SetSettingCode(QStringLiteral("PurBankTransfer"), QString());
    EXPECT_TRUE(row.FieldByName(QStringLiteral("PurBankTransfer")).IsNull());
    EXPECT_TRUE(row.FieldByName(QStringLiteral("PurBankTransferName")).IsNull());

    ASSERT_TRUE(form->SaveAll()) << messages.seen.join(u'\n').toStdString();
    EXPECT_EQ(Value(QStringLiteral("SELECT SalBankCode FROM T0100040 WHERE RowID = 1")), QStringLiteral("100201"));
    // The shell's copy is read again, with the account's currency.
    platform::ClientDataSet& cached = QXDllExport::ListData->DataSetByName(QStringLiteral("CDS_GLAcct"));
    // The data set is fetched after SaveAll and not opened by the test, so these values show the
    // refresh. USD comes from the CurrCode of account 100201, since the settings form was given no
    // currency.
    EXPECT_EQ(cached.FieldByName(QStringLiteral("SalBankCode")).AsString(), QStringLiteral("100201"));
    EXPECT_EQ(cached.FieldByName(QStringLiteral("SalBankCurr")).AsString(), QStringLiteral("USD"));
    EXPECT_EQ(cached.FieldByName(QStringLiteral("SalBankAcctName")).AsString(), QStringLiteral("银行存款－工行"));
    // Leaves a picture of the form in the working directory for viewing; no check depends on it.
    form->resize(820, 460);
    form->grab().save(QDir::current().filePath(QStringLiteral("FinGLAccountingConfigureMForm.png")));
}

// The settings row is shared by several editors, so a save may write the changed columns but must
// not blank the others. It is tried in both directions, from this form and from a data set that
// stands for another editor.
TEST_P(PostingSettings, EachEditorKeepsTheOthersColumns)
{
    // With row 1 already stored, the edit below changes an existing row where the first test had
    // one made.
    Exec(QStringLiteral("INSERT INTO T0100040 (RowID, MBaseCost, MBaseCostCode, MBaseCostName, SalBank, SalBankCode, "
                        "SalBankName) VALUES (1, 1, '1001', '现金', 3, '100201', '银行存款－工行')"));
    Open();
    form->SetSettingCode(QStringLiteral("REDiffGain"), QStringLiteral("1001"));
    ASSERT_TRUE(form->SaveAll()) << messages.seen.join(u'\n').toStdString();
    EXPECT_EQ(Value(QStringLiteral("SELECT MBaseCostCode FROM T0100040")), QStringLiteral("1001"));
    EXPECT_EQ(Value(QStringLiteral("SELECT REDiffGainCode FROM T0100040")), QStringLiteral("1001"));
    // A write through the provider that names only other columns leaves ours.
    platform::ClientDataSet other;
    // Bound straight to the provider, without the form, and changes a single column.
    other.SetRemoteServer(QXDllExport::AppServer);
    other.SetProviderName(QStringLiteral("QX_DMGLAccountingConfigure"));
    other.Open();
    other.Edit();
    // 1001x is no seeded account. The value is written as a field and does not pass through
    // SetSettingCode, which would look it up.
    other.FieldByName(QStringLiteral("MBaseCostCode")).SetAsString(QStringLiteral("1001x"));
    other.Post();
    QXDllExport::ApplyUpdatesChecked(other);
    EXPECT_EQ(Value(QStringLiteral("SELECT SalBankCode FROM T0100040")), QStringLiteral("100201"));
}

// Covers code allocation at its upper end and after a deletion, the filter of the voucher-word
// list, and the refusal of incomplete rows. The changes stay on the client until the single
// SaveAll near the end.
TEST_P(PostingSettings, DocumentTypeCodesAndTheVoucherWordList)
{
    // Starts both lists empty, so that the next codes and the final count follow from the rows
    // seeded here.
    Exec(QStringLiteral("DELETE FROM T0000051 WHERE ObjType IN (3511, 3521)"));
    for (int i = 1; i <= 3; ++i)
        Exec(QStringLiteral("INSERT INTO T0000051 (ObjType, DocType, DocDesc, DocTypeFor, DocTypeAcctID) "
                            "VALUES (3511, '0%1', '入库%1', 0, 1)")
                 .arg(i));
    // Padded to two digits, the codes run from 01 to 99 and leave no free two-digit code.
    for (int i = 1; i <= 99; ++i)
        Exec(QStringLiteral("INSERT INTO T0000051 (ObjType, DocType, DocDesc, DocTypeFor, DocTypeAcctID) "
                            "VALUES (3521, '%1', '出库%1', 0, 1)")
                 .arg(i, 2, 10, QLatin1Char('0')));
    // Only the first row has both InTag 0 and a non-zero AcctNumCa. The others each miss one
    // condition: AcctNumCa NULL, AcctNumCa 0, InTag 1.
    Exec(QStringLiteral("INSERT INTO T0000050 (ObjType, ObjName, ObjDesc, InTag, AcctNumCa) VALUES "
                        "(99101, '有字', 'x', 0, 1), (99102, '无字', 'y', 0, NULL), (99103, '零字', 'z', 0, 0), "
                        "(99104, '内部', 'w', 1, 1)"));
    Open();
    QStringList listed;
    for (form->cdsObjType->First(); !form->cdsObjType->Eof(); form->cdsObjType->Next())
        listed << form->cdsObjType->FieldByName(QStringLiteral("ObjName")).AsString();
    EXPECT_TRUE(listed.contains(QStringLiteral("有字")));
    for (const char* hidden : {"无字", "零字", "内部"})
        EXPECT_FALSE(listed.contains(QString::fromUtf8(hidden))) << hidden;

    // 99 issue types: one more is "100", then none.
    EXPECT_TRUE(form->CanAdd(false));
    AddDocType(false, QStringLiteral("第一百"));
    EXPECT_EQ(form->DocTypes(false)->FieldByName(QStringLiteral("DocType")).AsString(), QStringLiteral("100"));
    EXPECT_FALSE(form->CanAdd(false));
    // The button has to follow CanAdd at once, before anything is saved.
    EXPECT_FALSE(form->findChild<QPushButton*>(QStringLiteral("btnAddOut"))->isEnabled());

    // Two receipts added, the first deleted: the other is stored as "04".
    AddDocType(true, QStringLiteral("新甲"));
    AddDocType(true, QStringLiteral("新乙"));
    // CanDelete and DeleteDocType work on the current row, so the cursor has to be placed first.
    // 新甲 is not stored yet and may go.
    ASSERT_TRUE(form->cdsIn->Locate(QStringLiteral("DocDesc"), Variant(QStringLiteral("新甲"))));
    EXPECT_TRUE(form->CanDelete(true));
    form->DeleteDocType(true);
    ASSERT_TRUE(form->cdsIn->Locate(QStringLiteral("DocDesc"), Variant(QStringLiteral("入库1"))));
    EXPECT_FALSE(form->CanDelete(true)) << "a stored type";
    // A row without an account is refused naming the column.
    form->AddDocType(true);
    form->cdsIn->FieldByName(QStringLiteral("DocDesc")).SetAsString(QStringLiteral("无科目"));
    // Post throws and the row stays unposted. The delete after it discards the row, so that
    // SaveAll does not meet it.
    EXPECT_THROW(form->cdsIn->Post(), platform::Error);
    form->DeleteDocType(true);

    ASSERT_TRUE(form->SaveAll()) << messages.seen.join(u'\n').toStdString();
    // 01 to 03 are stored and 新甲 is gone, so 04 is the next free code, although 新乙 was added
    // second.
    EXPECT_EQ(Value(QStringLiteral("SELECT DocType FROM T0000051 WHERE DocDesc = '新乙'")), QStringLiteral("04"));
    EXPECT_EQ(Value(QStringLiteral("SELECT DocTypeFor FROM T0000051 WHERE DocDesc = '新乙'")), QStringLiteral("0"));
    // Three seeded receipts and 新乙 make 4; neither the deleted 新甲 nor the refused 无科目 was stored.
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM T0000051 WHERE ObjType = 3511")), QStringLiteral("4"));
    EXPECT_EQ(Value(QStringLiteral("SELECT DocType FROM T0000051 WHERE DocDesc = '第一百'")), QStringLiteral("100"));
}

// Rights are enforced twice, by the form and by the server, so a client that goes round the form
// gains nothing.
TEST_P(PostingSettings, ReadOnlyUsersCannotSave)
{
    // Has to come before Open, which sets up the form by the user's rights. 2 is the read-only
    // level.
    Exec(QStringLiteral("UPDATE T0010021 SET RightValue = 2 WHERE UserGroup = 1 AND ObjType = 2002"));
    Open();
    EXPECT_FALSE(form->ModifyButton()->isEnabled());
    // The edit itself still works on the client; it is the save that is refused, and the table
    // stays empty.
    form->SetSettingCode(QStringLiteral("SalBank"), QStringLiteral("1001"));
    EXPECT_FALSE(form->SaveAll());
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM T0100040")), QStringLiteral("0"));
    // The server refuses the same delta sent by hand.
    platform::ClientDataSet delta;
    delta.SetRemoteServer(QXDllExport::AppServer);
    delta.SetProviderName(QStringLiteral("QX_DMGLAccountingConfigure"));
    delta.Open();
    // Builds the insert that the form would make for its first edit, with RowID 1.
    delta.Append();
    delta.FieldByName(QStringLiteral("RowID")).SetAsInteger(1);
    delta.Post();
    EXPECT_THROW(QXDllExport::ApplyUpdatesChecked(delta), platform::Error);
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM T0100040")), QStringLiteral("0"));
}

// Runs the whole suite once for each backend returned by Backends(), with the backend in the
// test's name.
INSTANTIATE_TEST_SUITE_P(Backends, PostingSettings, ::testing::ValuesIn(tallytest::Backends()), financetest::BackendName);

} // namespace
