// Banks and bank accounts on the in-process server (SQLite and
// PostgreSQL): rights of the lists, the toggle's texts, a new bank with its
// bank id and its address id stored twice, the typed region (quotes
// literal, the first node in level order, its post code), bank groups (a
// used group stays), and bank accounts at a disabled bank with a repeated
// account number.

#include "modules/bookssetup/BankForms.h"

#include "framework/common/masterdata/DefDistrictForm.h"

#include "documents/finance/tests/FinanceFormsTestUtil.h"
#include "framework/QXDllExportHelpers.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QToolButton>

using financetest::OnServer;
using platform::Variant;

namespace {

// Holds one list at a time through its base class pointer, so the tests of both the bank list and
// the account list share the same helpers and the same message recorder.
class Banks : public OnServer {
protected:
    void SetUp() override
    {
        OnServer::SetUp();
        // A skip raised in the base SetUp returns only from that function, so it has to be asked
        // for here, before env is used.
        if (IsSkipped())
            return;
        // 2006 is the object type of the bank list and 2007 that of the account list;
        // ListsBelowFullRightOfferNoCommands lowers both again.
        env->GrantRight(2006);
        env->GrantRight(2007);
        Exec(QStringLiteral("INSERT INTO T0100050 (BankGroupID, BankGroupName) VALUES (1, '工商银行'), (2, '建设银行')"));
        // Group 10 is emptied first so that the three nodes below are the only regions in it.
        Exec(QStringLiteral("DELETE FROM T0110100 WHERE GroupID = 10"));
        // The doubled quote is SQL's escape, so d3 is stored as 北京'东城, the one name here
        // containing 北京'. It is inserted last but precedes d2 in level order (01.01. before
        // 01.02.), so insertion order cannot pass for level order.
        Exec(QStringLiteral("INSERT INTO T0110100 (ID, GroupID, TypeID, LevelCode, PLevelCode, Levels, Name, FullName, "
                            "InfoA) VALUES "
                            "('d1', 10, 13, '01.', '', 1, '北京', '北京', '100000'), "
                            "('d2', 10, 14, '01.02.', '01.', 2, '北京市', '北京市', '100010'), "
                            "('d3', 10, 14, '01.01.', '01.', 2, '北京''东城', '北京''东城', '100011')"));
    }
    void TearDown() override
    {
        // The list is destroyed while the base fixture is still up, not after its TearDown.
        list.reset();
        OnServer::TearDown();
    }
    template <class T>
    TBankListBForm& Open()
    {
        // The new form is created before reset deletes the previous one, so on a second Open both
        // exist for a moment. References taken from the earlier list are invalid afterwards.
        list.reset(TQXCustomForm::Create<T>());
        bool canShow = true;
        list->PrepareModule(canShow);
        list->ShowModule(canShow);
        return *list;
    }
    QString Value(const QString& sql)
    {
        // Gives the single value as text, which is why counts are compared with strings such as
        // "1"; an empty Variant becomes an empty string.
        const Variant v = env->server.Set(QStringLiteral("demo")).Value(sql);
        return v.IsEmpty() ? QString() : v.ToString();
    }

    std::unique_ptr<TBankListBForm> list;
    financetest::Messages messages;
};

TEST_P(Banks, ANewBankWithItsAddressAndTheToggle)
{
    Open<TTreasuryBForm>();
    // No bank exists yet. The text changes to 禁用 once a bank in use is the current row, as checked
    // further down.
    EXPECT_EQ(list->Button("btnStop")->text(), QStringLiteral("启用"));
    // Runs inside list->Add() below, not here. The cast is unchecked: it relies on the bank list
    // handing over a TTreasuryMForm.
    list->RunEditor = [&](TBankRecordMForm& editor) {
        auto& bank = static_cast<TTreasuryMForm&>(editor);
        EXPECT_EQ(bank.Title(), QStringLiteral(" 开户银行：添加"));
        EXPECT_TRUE(bank.AddNext()->isChecked());
        bank.AddNext()->setChecked(false);
        platform::ClientDataSet& row = *bank.cdsData;
        messages.seen.clear();
        // Name and bank group are both missing, yet exactly one warning is expected: the checks
        // stop at the first failure, the name before the group.
        EXPECT_FALSE(bank.Save());
        EXPECT_EQ(messages.seen, QStringList{QStringLiteral("warning 必须输入银行名称。")});
        row.Edit();
        row.FieldByName(QStringLiteral("BankName")).SetAsString(QStringLiteral("工行海淀支行"));
        messages.seen.clear();
        EXPECT_FALSE(bank.Save());
        EXPECT_EQ(messages.seen, QStringList{QStringLiteral("warning 必须选择银行组。")});
        row.Edit();
        row.FieldByName(QStringLiteral("BankGroupID")).SetAsInteger(1);
        // A typed region: the quote is literal, the first node in level
        // order that is not of type 13, its post code.
        bank.RegionEntered(QStringLiteral("北京'"));
        EXPECT_EQ(row.FieldByName(QStringLiteral("DistrictID")).AsString(), QStringLiteral("d3"));
        EXPECT_EQ(row.FieldByName(QStringLiteral("Postcode")).AsString(), QStringLiteral("100011"));
        EXPECT_EQ(row.FieldByName(QStringLiteral("AddrDesc")).AsString(), QStringLiteral("北京'东城"));
        // A text that matches no region throws. The row keeps its earlier region, which the tree
        // shows next by opening on d3.
        EXPECT_THROW(bank.RegionEntered(QStringLiteral("上海")), platform::Error);
        // The region tree opens on the bank's region; a chosen node gives
        // its id, code and post code (the address text stays as typed).
        bank.RunRegions = [&](TDefDistrictForm& tree) {
            // The hook calls Prepare itself, and only then reads which node the tree stands on.
            tree.Prepare();
            EXPECT_EQ(tree.cdsData->FieldByName(QStringLiteral("ID")).AsString(), QStringLiteral("d3"));
            EXPECT_TRUE(tree.cdsData->Locate(QStringLiteral("ID"), Variant(QStringLiteral("d2"))));
            // Accepted makes PickRegion take the node the tree was left on, d2.
            return int(QDialog::Accepted);
        };
        bank.PickRegion();
        EXPECT_EQ(row.FieldByName(QStringLiteral("DistrictID")).AsString(), QStringLiteral("d2"));
        EXPECT_EQ(row.FieldByName(QStringLiteral("DistrictCode")).AsString(), QStringLiteral("01.02."));
        EXPECT_EQ(row.FieldByName(QStringLiteral("Postcode")).AsString(), QStringLiteral("100010"));
        EXPECT_EQ(row.FieldByName(QStringLiteral("AddrDesc")).AsString(), QStringLiteral("北京'东城"));
        // Typing the region again moves the row from d2 back to d3, so the post code to be stored
        // is 100011 and not 100010; the query after Add counts on it.
        bank.RegionEntered(QStringLiteral("北京'"));
        bank.SelectPhone(2);
        row.Edit();
        row.FieldByName(QStringLiteral("AddPhone2")).SetAsString(QStringLiteral("010-2"));
        bank.grab().save(QDir::current().filePath(QStringLiteral("TreasuryMForm.png")));
        EXPECT_TRUE(bank.Save()) << messages.seen.join(u'\n').toStdString();
        return int(QDialog::Accepted);
    };
    list->Add();
    // The join finds a row only if the bank's BKAddressID points to a stored address carrying the
    // region's post code and the phone. A count of exactly 1 also rules out a second bank or
    // address row.
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM T0100051 B JOIN T0100095 A ON A.AddressID = B.BKAddressID "
                                   "WHERE B.BankName = '工行海淀支行' AND A.Postcode = '100011' AND A.AddPhone2 = '010-2' "
                                   "AND B.BankID > 0 AND B.BKIsStop = 0")),
              QStringLiteral("1"));
    ASSERT_EQ(list->cdsData->RecordCount(), 1);
    // The editor set only the group's id, 1; the list has to supply the name that belongs to it.
    EXPECT_EQ(list->cdsData->FieldByName(QStringLiteral("BankGroupName")).AsString(), QStringLiteral("工商银行"));

    // Disable, then enable again.
    EXPECT_EQ(list->Button("btnStop")->text(), QStringLiteral("禁用"));
    ASSERT_TRUE(list->ToggleStop()) << messages.seen.join(u'\n').toStdString();
    // The question is the last message, so a successful toggle reports nothing after it.
    EXPECT_EQ(messages.seen.last(), QStringLiteral("question 确定禁用选择的银行吗？"));
    EXPECT_EQ(list->Button("btnStop")->text(), QStringLiteral("启用"));
    EXPECT_EQ(list->Button("btnStop")->toolTip(), QStringLiteral("启用银行"));
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM T0100051 WHERE BKIsStop = 1")), QStringLiteral("1"));

    // A disabled bank is offered for a new account; numbers may repeat.
    Open<TTreasuryAccountBForm>();
    // Both rounds enter the same account number, 6222, and both saves must succeed.
    for (int k = 0; k < 2; ++k) {
        list->RunEditor = [&](TBankRecordMForm& editor) {
            auto& account = static_cast<TTreasuryAccountMForm&>(editor);
            // The bank disabled above is the only one stored, so a count of 1 means disabled banks
            // are offered too.
            EXPECT_EQ(account.cdsBanks->RecordCount(), 1);
            account.AddNext()->setChecked(false);
            platform::ClientDataSet& row = *account.cdsData;
            EXPECT_FALSE(row.FieldByName(QStringLiteral("BankAcctFrozen")).AsBoolean());
            row.Edit();
            row.FieldByName(QStringLiteral("BankAccountCode")).SetAsString(QStringLiteral("6222"));
            row.FieldByName(QStringLiteral("BankID")).SetValue(account.cdsBanks->FieldByName(QStringLiteral("BankID")).Value());
            row.FieldByName(QStringLiteral("CurrCode")).SetAsString(QStringLiteral("RMB"));
            messages.seen.clear();
            // Number, bank and currency are filled in by now, so the opening date is the only
            // thing left to refuse.
            EXPECT_FALSE(account.Save());
            EXPECT_EQ(messages.seen, QStringList{QStringLiteral("warning 必须选择开户日期。")});
            row.Edit();
            row.FieldByName(QStringLiteral("CreateDate")).SetAsDateTime(QXDllExport::GetSysDate());
            EXPECT_TRUE(account.Save()) << messages.seen.join(u'\n').toStdString();
            return int(QDialog::Accepted);
        };
        list->Add();
    }
    // Counting distinct ids shows two separate accounts, not one account saved twice.
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(DISTINCT BankAcctID) FROM T0100052 WHERE BankAccountCode = '6222'")),
              QStringLiteral("2"));
    // The account list words its button 停用, where the bank list says 禁用.
    EXPECT_EQ(list->Button("btnStop")->text(), QStringLiteral("停用"));
    list->resize(900, 260);
    list->grab().save(QDir::current().filePath(QStringLiteral("TreasuryAccountBForm.png")));
}

TEST_P(Banks, ListsBelowFullRightOfferNoCommands)
{
    // Each list is opened at right 3 and at right 2; neither is enough for any of the three
    // buttons.
    for (const auto& [type, right] : {std::pair{2006, 3}, std::pair{2006, 2}, std::pair{2007, 3}, std::pair{2007, 2}}) {
        // An UPDATE touches only rows that exist, so this depends on the rights granted in SetUp.
        Exec(QStringLiteral("UPDATE T0010021 SET RightValue = %1 WHERE UserGroup = 1 AND ObjType = %2").arg(right).arg(type));
        if (type == 2006)
            Open<TTreasuryBForm>();
        else
            Open<TTreasuryAccountBForm>();
        for (const char* b : {"btnNew", "btnEdit", "btnStop"})
            EXPECT_FALSE(list->Button(b)->isEnabled()) << type << ' ' << right << ' ' << b;
    }
}

TEST_P(Banks, AGroupABankUsesStays)
{
    Exec(QStringLiteral("INSERT INTO T0100051 (BankID, BankName, BankGroupID) VALUES (5, '建行', 2)"));
    TDefBankGroupForm groups;
    groups.LoadData();
    platform::ClientDataSet& rows = *groups.DataSet;
    ASSERT_TRUE(rows.Locate(QStringLiteral("BankGroupID"), Variant(2)));
    try {
        // The refusal comes from Delete itself, before anything is sent by SaveGroups, and names
        // both the group and a bank using it.
        rows.Delete();
        // Reached only when Delete did not throw; the failure is recorded and the test goes on.
        ADD_FAILURE() << "a used group was deleted";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("银行组“建设银行”已经被银行“建行”使用，不能删除。"));
    }
    // No bank refers to group 1, so this delete goes through.
    ASSERT_TRUE(rows.Locate(QStringLiteral("BankGroupID"), Variant(1)));
    rows.Delete();
    rows.Append();
    // A new row carries a negative id until it is saved; SaveGroups then leaves the final,
    // positive id in ResultValue.
    EXPECT_LT(rows.FieldByName(QStringLiteral("BankGroupID")).AsInteger(), 0);
    rows.FieldByName(QStringLiteral("BankGroupName")).SetAsString(QStringLiteral("农业银行"));
    rows.Post();
    ASSERT_TRUE(groups.SaveGroups()) << messages.seen.join(u'\n').toStdString();
    EXPECT_GT(groups.ResultValue.ToInt(), 0);
    // Two groups at the start, one deleted and one added, give 2 again; the used group 2 is still
    // among them.
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM T0100050")), QStringLiteral("2"));
    EXPECT_EQ(Value(QStringLiteral("SELECT BankGroupName FROM T0100050 WHERE BankGroupID = %1").arg(groups.ResultValue.ToInt())),
              QStringLiteral("农业银行"));
}

// Runs every test of the fixture once for each backend.
INSTANTIATE_TEST_SUITE_P(Backends, Banks, ::testing::ValuesIn(tallytest::Backends()), financetest::BackendName);

} // namespace
