// The customer and supplier pickers and the supplier balance list on the
// in-process server of a temporary account set: modes (only-open option,
// shown columns, balance tests), the command texts of options, search and
// district nodes, picking, empty lists, a second showing, the supplier's
// muted options, and the balance list's loading rules.

#include "controls/widgets/QXCtrls.h"
#include "framework/common/pickers/SelCustomerForm.h"
#include "framework/common/pickers/SelSupplierForm.h"
#include "framework/common/masterdata/CusBalanceLForm.h"
#include "framework/common/masterdata/SupBalanceLForm.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/DataTreeView.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"
#include "platform/ui/TreePopupEdit.h"
#include "testing/MessageDialogScript.h"
#include "testing/PluginFixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <gtest/gtest.h>
#include <memory>

using platform::Variant;

// Texts in failure messages as texts.
static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// Stands in for the user at message boxes. Each message is kept as its kind, a space and its text,
// so the warning for an empty customer list is found in seen as "warning 必须选择客户。". A test that
// expects no message checks that seen is still empty.
struct SeenMessages : tallytest::MessageDialogScript {
    QStringList seen;
    int Answered(const QString& kind, const QString& text) override
    {
        seen << kind + u' ' + text;
        // Each message is answered Accepted, so the picker's code runs on without waiting for
        // anyone.
        return QDialog::Accepted;
    }
};

// Reads one field of all rows in the data set's current order, so comparing the result with a list
// checks the sorting as well as the filter. It moves the cursor: whatever row was focused before,
// the first one is focused afterwards.
QStringList Column(platform::ClientDataSet& ds, const QString& field)
{
    QStringList out;
    for (ds.First(); !ds.Eof(); ds.Next())
        out << ds.FieldByName(field).AsString();
    // Back to the first row, since a later Choose() takes the focused one. The supplier test
    // relies on this; the customer test calls Locate to get another row.
    ds.First();
    return out;
}

// The grid columns shown, of those that modes switch.
QStringList ShownModeColumns(TSelPartnerForm& picker, const QString& balance, const QString& date)
{
    // The result follows the order of the list below, not that of the grid. The column texts in
    // the case table have to name their fields in this same order, or the comparison fails
    // although the right columns are shown.
    QStringList shown;
    for (const QString& f : {balance, QStringLiteral("DlvBalance"), QStringLiteral("Advance"),
                             QStringLiteral("InvoDlvBalance"), QStringLiteral("ReturnBalance"),
                             QStringLiteral("LoanBalance"), date, QStringLiteral("LinkMan"),
                             QStringLiteral("Telephone"), QStringLiteral("Fax")})
        if (picker.tvData->ColumnByFieldName(f)->Visible())
            shown << f;
    return shown;
}

// For tests that need the plugin but no rows of an account set. The order of the two members
// matters: in is built from env.shell, so env has to be constructed first and destroyed last.
class PartnerPickers : public ::testing::Test {
protected:
    tallytest::PluginFixture env;
    frameworktest::InProcessPlugin in{*env.shell};
};

TEST_F(PartnerPickers, ModesSetTheOnlyOpenOptionColumnsAndBalanceTests)
{
    // Neither picker is shown in this test. SetMode, OptionCondition and OptionOrder are checked
    // on the forms as created, without loading a list.
    std::unique_ptr<TSelCustomerForm> customer(TQXCustomForm::Create<TSelCustomerForm>());
    std::unique_ptr<TSelSupplierForm> supplier(TQXCustomForm::Create<TSelSupplierForm>());
    struct Case {
        const char* mode;
        bool open;
        const char* customerColumns;
        const char* supplierColumns;
        const char* tests;   // $ stands for the kind's invoiced balance
    } const cases[] = {
        {"NULL", false, "LinkMan Telephone Fax", "LinkMan Telephone Fax", ""},
        {"G", true, "$ Advance LastSalDate", "LinkMan Telephone Fax", "(ISNULL($,0) <> 0)"},
        {"C", true, "Advance LoanBalance LastSalDate", "Advance LoanBalance LastPurDate LinkMan Telephone Fax",
         "(ISNULL(Advance,0) <> 0) OR (ISNULL(LoanBalance,0) <> 0)"},
        {"D", false, "Advance InvoDlvBalance LastSalDate", "Advance InvoDlvBalance LastPurDate LinkMan Telephone Fax",
         "(ISNULL(Advance,0) <> 0) OR (ISNULL(InvoDlvBalance,0) <> 0) OR (ISNULL(ReturnBalance,0) <> 0)"},
        {"T", true, "$ DlvBalance LastSalDate", "$ DlvBalance LastPurDate LinkMan Telephone Fax",
         "(ISNULL(DlvBalance,0) <> 0)"},
        {"I", true, "DlvBalance Advance LastSalDate", "DlvBalance Advance LastPurDate LinkMan Telephone Fax",
         "(ISNULL(DlvBalance,0) <> 0)"},
        {"L", true, "InvoDlvBalance ReturnBalance LastSalDate",
         "InvoDlvBalance ReturnBalance LastPurDate LinkMan Telephone Fax",
         "(ISNULL(InvoDlvBalance,0) <> 0) OR (ISNULL(ReturnBalance,0) <> 0)"},
        {"P", true, "LinkMan Telephone Fax", "$ Advance LastPurDate", "(ISNULL($,0) <> 0)"},
    };
    for (const Case& c : cases) {
        // Both kinds go through the same checks by way of their common base; only the field names
        // and the expected columns differ.
        for (TSelPartnerForm* picker : {static_cast<TSelPartnerForm*>(customer.get()),
                                        static_cast<TSelPartnerForm*>(supplier.get())}) {
            const bool isCustomer = picker == customer.get();
            const QString balance = isCustomer ? QStringLiteral("CustBalance") : QStringLiteral("SuppBalance");
            const QString status = isCustomer ? QStringLiteral("CustStatus = 'AC'") : QStringLiteral("SuppStatus = 'AC'");
            // Each mode from the creation mode, so that LoanBalance starts hidden.
            picker->SetMode(QStringLiteral("NULL"));
            // Sets the checkbox, its visibility and the columns that the next expectations read.
            picker->SetMode(QLatin1String(c.mode));
            // G is the customer's group mode, P the supplier's; the other kind takes them as the default.
            const bool isDefault = QLatin1String(c.mode) == "NULL" || (isCustomer && QLatin1String(c.mode) == "P") ||
                                   (!isCustomer && QLatin1String(c.mode) == "G");
            const std::string what = std::string(c.mode) + (isCustomer ? " customer" : " supplier");
            // The row's open value counts only where the mode means something to this kind. Row G
            // says true, but for the supplier, which takes G as the default, the option has to be
            // unchecked.
            EXPECT_EQ(picker->ckOpen->isChecked(), !isDefault && c.open) << what;
            // isVisible() would be false for any child of a form not yet shown. isVisibleTo()
            // tells whether the option would appear once the picker does.
            EXPECT_EQ(picker->ckOpen->isVisibleTo(picker), !isDefault) << what;
            QString columns = QString::fromLatin1(isCustomer ? c.customerColumns : c.supplierColumns);
            // For the customer "$ Advance LastSalDate" becomes "CustBalance Advance LastSalDate";
            // for the supplier the same sign gives SuppBalance.
            columns.replace(u'$', balance);
            EXPECT_EQ(ShownModeColumns(*picker, balance, isCustomer ? QStringLiteral("LastSalDate")
                                                                    : QStringLiteral("LastPurDate")),
                      columns.split(u' ', Qt::SkipEmptyParts))
                << what;
            // A kind that takes the mode as its default has no balance tests, whatever the row
            // says. The checks below then expect the only-open option to add nothing, even when
            // checked.
            QString tests = isDefault ? QString() : QString::fromLatin1(c.tests);
            tests.replace(u'$', balance);
            // Checked by hand because D and the default mode leave it unchecked, and the condition
            // with the option on is wanted for each mode.
            picker->ckOpen->setChecked(true);
            // The balance tests get their own parentheses, as they may be joined by OR and the
            // status test must hold for all of them. Mode T of the customer gives
            // "((ISNULL(DlvBalance,0) <> 0)) AND CustStatus = 'AC'"; the default mode gives the
            // status test alone.
            EXPECT_EQ(picker->OptionCondition(), tests.isEmpty() ? status : u'(' + tests + QStringLiteral(") AND ") + status) << what;
            // Including the disabled partners removes the status test and leaves the balance tests
            // in their parentheses, or nothing where there are none.
            picker->ckStop->setChecked(true);
            EXPECT_EQ(picker->OptionCondition(), tests.isEmpty() ? QString() : u'(' + tests + u')') << what;
            // With neither option limiting the list the condition is an empty text, not a test
            // that is true for all rows.
            picker->ckOpen->setChecked(false);
            EXPECT_EQ(picker->OptionCondition(), QString()) << what;
            // The pickers are used again for the next case, whose first condition expects the
            // status test to be there.
            picker->ckStop->setChecked(false);
        }
    }

    // T, I, L and the default mode leave LoanBalance as the mode before left it.
    platform::ui::GridColumn* loan = customer->tvData->ColumnByFieldName(QStringLiteral("LoanBalance"));
    // C shows LoanBalance. The modes in the loop follow one another without a reset, so each has
    // to leave the column as it found it.
    customer->SetMode(QStringLiteral("C"));
    for (const char* mode : {"T", "I", "L", "NULL"}) {
        customer->SetMode(QLatin1String(mode));
        EXPECT_TRUE(loan->Visible()) << mode;
    }
    // D is the mode here that hides the column again.
    customer->SetMode(QStringLiteral("D"));
    EXPECT_FALSE(loan->Visible());

    // The sort option.
    EXPECT_EQ(customer->OptionOrder(), QStringLiteral("LastSalDate DESC,CustCode"));
    // The option swaps the two sort keys; the date stays descending in both orders. The supplier's
    // option is left unchecked, so the last line expects the date first.
    customer->ckSortForCode->setChecked(true);
    EXPECT_EQ(customer->OptionOrder(), QStringLiteral("CustCode, LastSalDate DESC"));
    EXPECT_EQ(supplier->OptionOrder(), QStringLiteral("LastPurDate DESC,SuppCode"));
}

// Each test runs once per backend. The environment is built inside the test from GetParam(), so
// every run has its own account set and its own rows.
class PartnerPickersOnServer : public ::testing::TestWithParam<platform::sql::Backend> {};

// Districts 上海市 (01.) { 浦东新区 (01.01.), 徐汇区 (01.02.) }; customers:
// C001 at an address beginning 上海市浦东新区 in 01.01., invoiced 100;
// C002 in 南京, advance 50; C003 disabled, at 上海市徐汇区…, returns 10;
// C004 whose address text names no city, in district 01.02.
template <class Db>
void AddCustomers(Db& db)
{
    // {D9} has the same LevelCode as the city but belongs to group 20. It would be a fourth record
    // in the district tree if the group filter were lost.
    db.Execute(QStringLiteral(
        "INSERT INTO T0110100 (ID, GroupID, TypeID, Code, Name, FullName, LevelCode, PLevelCode, Levels, IsLeaf) VALUES "
        "('{D1}', 10, 12, '01', '上海市', '上海市', '01.', NULL, 1, 0), "
        "('{D2}', 10, 14, '01.01', '浦东新区', '上海市浦东新区', '01.01.', '01.', 2, 1), "
        "('{D3}', 10, 14, '01.02', '徐汇区', '上海市徐汇区', '01.02.', '01.', 2, 1), "
        "('{D9}', 20, 0, '01', '摘要', '摘要', '01.', NULL, 1, 1)"));
    // Only C001 and C004 have an address row, and so a DistrictCode. C002 and C003 can be found by
    // a district node through their address text alone.
    db.Execute(QStringLiteral("INSERT INTO T0100095 (AddressID, CustomerID, DistrictID, DistrictCode) VALUES "
                              "(1, 1, '{D2}', '01.01.'), (4, 4, '{D3}', '01.02.')"));
    // The sale dates fall as the codes rise, so sorting by date descending and sorting by code
    // list these customers alike. The two orders are told apart by the command text, not by the
    // rows.
    db.Execute(QStringLiteral(
        "INSERT INTO T0108010 (CustomerID, CustCode, CustName, CustStatus, CustBalance, Advance, ReturnBalance, "
        "LastSalDate, Address, AddressID, Telephone) VALUES "
        "(1, 'C001', 'O''Brien 贸易', 'AC', 100, NULL, NULL, '2026-12-01', '上海市浦东新区世纪大道1号', 1, '021-1'), "
        "(2, 'C002', '南京华联', 'AC', 0, 50, 0, '2026-11-01', '江苏省南京市', NULL, '025-1'), "
        "(3, 'C003', '停用客户', 'CL', NULL, 0, 10, '2026-10-01', '上海市徐汇区漕溪路', NULL, NULL), "
        "(4, 'C004', '徐汇客户', 'AC', NULL, NULL, NULL, '2026-09-01', '漕河泾开发区', 4, NULL)"));
    // The balances come from the documents: an open invoice of 100 (C001),
    // advance money of 50 (C002), a return of 10 not yet credited (C003).
    db.Execute(QStringLiteral("INSERT INTO T0810300 (DocEntry, CustomerID, DocStatus, DocTotal, DocBalance) "
                              "VALUES (1, 1, 'AC', 100, 100)"));
    db.Execute(QStringLiteral("INSERT INTO T0230200 (DocEntry, CustomerID, DocStatus) VALUES (1, 2, 'AC')"));
    db.Execute(QStringLiteral("INSERT INTO T0230220 (DocEntry, DocIt, ItCase, ItTotal, ItBalance) VALUES (1, 1, 12, 50, 50)"));
    db.Execute(QStringLiteral("INSERT INTO T0810400 (DocEntry, ObjType, CustomerID, DocStatus, DocTotal, OpenDlvBalance) "
                              "VALUES (1, 8104, 3, 'AC', 10, 10)"));
}

// Picks a district as a user would: open the popup, select the node by its LevelCode, close with
// acceptance, then let the picker apply the choice. The ASSERT inside leaves only this helper when
// it fails, not the calling test, and it needs the void return type.
void ChooseNode(TSelPartnerForm& picker, const char* levelCode)
{
    picker.edDistrict->DropDown();
    ASSERT_TRUE(picker.edDistrict->Tree()->SelectKey(Variant(QLatin1String(levelCode))));
    // true accepts the selected node, so that ChooseDistrict() below finds it as the chosen one.
    picker.edDistrict->CloseUp(true);
    picker.ChooseDistrict();
}

// One picker goes through all the steps, and the options, search text and district of one step
// carry over to the next. A step added in between has to restore what it changes, or the row lists
// further down no longer hold.
TEST_P(PartnerPickersOnServer, CustomerPickerListsSearchesFiltersAndPicks)
{
    tallytest::PluginFixture env{tallytest::ConnectionKind::Local, GetParam()};
    frameworktest::InProcessPlugin in{*env.shell};
    auto& db = env.server.Set(QStringLiteral("demo"));
    // The rows have to be in place before the picker is shown, because showing it loads the list.
    AddCustomers(db);
    SeenMessages messages;

    std::unique_ptr<TSelCustomerForm> picker(TQXCustomForm::Create<TSelCustomerForm>());
    EXPECT_EQ(picker->windowTitle(), QStringLiteral("从清单选择"));
    EXPECT_EQ(picker->lbTitle->text(), QStringLiteral(" 客户"));
    picker->show();
    platform::ClientDataSet& ds = *picker->cdsData;
    const QString code = QStringLiteral("CustCode");
    // Default mode: only the customers in use, the latest sale first.
    EXPECT_EQ(ds.CommandText(), QStringLiteral("TOP 2000  WHERE (CustStatus = 'AC')  ORDER BY LastSalDate DESC,CustCode"));
    // C003 is missing for its status 'CL'.
    EXPECT_EQ(Column(ds, code), (QStringList{"C001", "C002", "C004"}));
    for (const char* f : {"CustomerID", "CustCode", "CustName", "CustEName", "CustBalance", "DlvBalance", "Advance",
                          "InvoDlvBalance", "ReturnBalance", "LoanBalance", "LastSalDate", "LinkMan", "Telephone",
                          "Fax", "Remark", "Address", "DistrictCode", "CustStatus"})
        EXPECT_NE(ds.FindField(QLatin1String(f)), nullptr) << f;

    // Each option click reloads: disabled ones too, then the code order, then
    // nothing limits the list at all.
    picker->ckStop->click();
    // click() is used here rather than setChecked(), as the reload is expected from a user's
    // click.
    EXPECT_EQ(Column(ds, code), (QStringList{"C001", "C002", "C003", "C004"}));
    picker->ckSortForCode->click();
    // With the status test gone and no search text, the condition is empty and the command falls
    // back to WHERE 1=1. The comparison is exact, down to the three spaces before WHERE.
    EXPECT_EQ(ds.CommandText(), QStringLiteral("TOP 2000   WHERE 1=1 ORDER BY CustCode, LastSalDate DESC"));
    // Both options go back to unchecked, so the mode steps below start from the default list.
    picker->ckSortForCode->click();
    picker->ckStop->click();

    // Mode D: only-open starts unchecked; checked, the non-zero advance,
    // invoiced-not-delivered or returned balances.
    picker->SetMode(QStringLiteral("D"));
    EXPECT_FALSE(picker->ckOpen->isChecked());
    picker->ckOpen->click();
    EXPECT_EQ(ds.CommandText(),
              QStringLiteral("TOP 2000  WHERE (((ISNULL(Advance,0) <> 0) OR (ISNULL(InvoDlvBalance,0) <> 0) OR "
                             "(ISNULL(ReturnBalance,0) <> 0)) AND CustStatus = 'AC')  ORDER BY LastSalDate DESC,CustCode"));
    // C002 passes by its advance of 50. C001 has only an invoiced balance of 100, which D does not
    // test, and C003 with its return of 10 is still kept out by its status.
    EXPECT_EQ(Column(ds, code), QStringList{"C002"});
    picker->ckStop->click();
    // Now that the status no longer counts, the return of 10 brings in C003.
    EXPECT_EQ(Column(ds, code), (QStringList{"C002", "C003"}));
    // Undone by clicks, so the list has been loaded for the plain options when its command text is
    // noted below.
    picker->ckStop->click();
    picker->ckOpen->click();
    // Setting the mode never loads, also where it checks the option.
    const QString unchanged = ds.CommandText();
    // T checks the option from code, and that must not count as a click: the command text stays
    // the one noted before.
    picker->SetMode(QStringLiteral("T"));
    EXPECT_TRUE(picker->ckOpen->isChecked());
    EXPECT_EQ(ds.CommandText(), unchanged);
    // Back to the default mode, or the delivery balance test of T would also limit the searches
    // that follow.
    picker->SetMode(QStringLiteral("NULL"));
    EXPECT_EQ(ds.CommandText(), unchanged);

    // A quote in the search text; the address and telephone begin with it.
    picker->edValue->setText(QStringLiteral("O'B"));
    picker->ApplySearch();
    // The quote is doubled in each pattern, so it stays part of the text. The two names are
    // searched anywhere (%O''B%), while code, address and telephone have to begin with the text.
    EXPECT_EQ(ds.CommandText(),
              QStringLiteral("TOP 2000  WHERE (CustStatus = 'AC')  AND (CustCode LIKE 'O''B%' OR CustName LIKE '%O''B%' "
                             "OR CustEName LIKE '%O''B%' OR Address LIKE 'O''B%' OR Telephone LIKE 'O''B%')  ORDER BY "
                             "LastSalDate DESC,CustCode"));
    EXPECT_EQ(Column(ds, code), QStringList{"C001"});
    picker->edValue->setText(QStringLiteral("025"));
    picker->ApplySearch();
    // 025 begins the telephone 025-1 of C002; 021-1 of C001 does not match.
    EXPECT_EQ(Column(ds, code), QStringList{"C002"});

    // District nodes: an inner node takes its subtree's codes, a leaf its own;
    // both take the addresses that begin with the full name.
    ChooseNode(*picker, "01.");
    EXPECT_EQ(picker->cdsDistrict->CommandText(), QStringLiteral("WHERE GroupID=10 ORDER BY LevelCode"));
    // For the inner node the code is a prefix: LIKE '01.%' takes in 01.01. and 01.02. as well as
    // 01. itself.
    EXPECT_EQ(picker->WhereText, QStringLiteral("(Address LIKE '上海市%' OR DistrictCode LIKE '01.%')"));
    EXPECT_EQ(picker->edValue->text(), QStringLiteral("上海市"));
    // C001 matches by address and by code. C004 matches by its code 01.02. only, as its address
    // does not name the city. C003 has a matching address but is disabled.
    EXPECT_EQ(Column(ds, code), (QStringList{"C001", "C004"}));
    ChooseNode(*picker, "01.02.");
    // A leaf has nothing below it, so its code is compared for equality.
    EXPECT_EQ(picker->WhereText, QStringLiteral("(Address LIKE '上海市徐汇区%' OR DistrictCode = '01.02.')"));
    EXPECT_EQ(Column(ds, code), QStringList{"C004"});
    picker->ckStop->click();
    // The option click keeps the district condition. C003, which has no DistrictCode, comes in by
    // its address, which begins with the district's full name.
    EXPECT_EQ(Column(ds, code), (QStringList{"C003", "C004"}));
    // The group-10 tree only, read once.
    EXPECT_EQ(picker->cdsDistrict->RecordCount(), 3);

    // "选择" takes the focused row's CustomerID.
    ds.Locate(code, Variant(QStringLiteral("C004")));
    // Choose() works on the focused row. Column() left the cursor on C003, so without the Locate
    // the key would be 3 instead of 4.
    picker->Choose();
    EXPECT_EQ(picker->result(), mrOk);
    EXPECT_EQ(picker->KeyValue.ToInt(), 4);
    EXPECT_TRUE(messages.seen.isEmpty());

    // A second showing keeps the options and the search, forgets the pick.
    picker->show();
    // KeyValue still held 4 from the pick. It has to be null again after showing, so that a caller
    // cannot take the former pick for a new one.
    EXPECT_TRUE(picker->KeyValue.IsNull());
    EXPECT_TRUE(picker->ckStop->isChecked());
    EXPECT_EQ(picker->edValue->text(), QStringLiteral("上海市徐汇区"));
    EXPECT_EQ(Column(ds, code), (QStringList{"C003", "C004"}));

    // An empty list: the warning, and the picker stays open.
    picker->edValue->setText(QStringLiteral("无此客户"));
    picker->ApplySearch();
    // An ASSERT, because with a row in the list Choose() would pick it and the checks on the
    // warning would mean nothing.
    ASSERT_TRUE(ds.IsEmpty());
    picker->Choose();
    // No message came before this one, so the whole list can be compared: exactly one warning.
    EXPECT_EQ(messages.seen, QStringList{QStringLiteral("warning 必须选择客户。")});
    EXPECT_TRUE(picker->isVisible());
    EXPECT_TRUE(picker->KeyValue.IsNull());
    // The customer picker still reloads at an option click after the warning.
    picker->edValue->clear();
    // Applying an empty search text also drops the district condition, so the full list is the
    // base for the next click.
    picker->ApplySearch();
    // The option has been checked since the district step. This click unchecks it, and C003 leaves
    // the list.
    picker->ckStop->click();
    EXPECT_EQ(Column(ds, code), (QStringList{"C001", "C002", "C004"}));
}

// Follows the option clicks through three phases: heard before a warning, ignored after it, heard
// again from the next showing on.
TEST_P(PartnerPickersOnServer, SupplierPickerIgnoresOptionClicksFromAWarningToItsNextShowing)
{
    tallytest::PluginFixture env{tallytest::ConnectionKind::Local, GetParam()};
    frameworktest::InProcessPlugin in{*env.shell};
    auto& db = env.server.Set(QStringLiteral("demo"));
    // S003 has the latest purchase date but is disabled, so it can appear only when the status
    // test is off.
    db.Execute(QStringLiteral(
        "INSERT INTO T0103010 (SupplierID, SuppCode, SuppName, SuppStatus, SuppBalance, LastPurDate) VALUES "
        "(1, 'S001', '甲', 'AC', NULL, '2026-01-01'), (2, 'S002', '乙', 'AC', 25, '2026-02-01'), "
        "(3, 'S003', '丙', 'CL', 0, '2026-03-01')"));
    // The balance is the signed sum of the open items (S001 owes 10), not
    // the stored column (S002's 25 counts for nothing).
    db.Execute(QStringLiteral("INSERT INTO T0228200 (TrnsID, ObjType, BaseType, BaseEntry, DocBalance, Direction, SupplierID) "
                              "VALUES (1, 3303, 3303, 1, 30, 1, 1), (2, 3307, 3307, 2, 20, -1, 1)"));
    SeenMessages messages;
    std::unique_ptr<TSelSupplierForm> picker(TQXCustomForm::Create<TSelSupplierForm>());
    // The mode is set before showing, since SetMode itself loads nothing; the first load then uses
    // the conditions of P.
    picker->SetMode(QStringLiteral("P"));
    picker->show();
    platform::ClientDataSet& ds = *picker->cdsData;
    const QString code = QStringLiteral("SuppCode");
    EXPECT_EQ(ds.CommandText(), QStringLiteral("TOP 2000  WHERE (((ISNULL(SuppBalance,0) <> 0)) AND SuppStatus = 'AC')  "
                                               "ORDER BY LastPurDate DESC,SuppCode"));
    // The open items of S001 give 30 - 20 = 10, which is not zero. S002 has no open items and
    // drops out in spite of its stored 25.
    EXPECT_EQ(Column(ds, code), QStringList{"S001"});
    // Before any warning a click reloads.
    picker->ckOpen->click();
    // The click unchecks only-open, and the status test stays. S002 comes first by its later
    // purchase date, February against January.
    EXPECT_EQ(Column(ds, code), (QStringList{"S002", "S001"}));

    picker->edValue->setText(QStringLiteral("无"));
    picker->ApplySearch();
    // The list is empty, so this gives the warning and from here on the option clicks are ignored.
    picker->Choose();
    EXPECT_EQ(messages.seen, QStringList{QStringLiteral("warning 必须选择供应商。")});
    EXPECT_TRUE(picker->isVisible());
    picker->edValue->clear();
    // A search still loads after the warning; only the options are muted. The text noted next is
    // therefore that of a fresh load, and any reload by a click would show against it.
    picker->ApplySearch();
    const QString before = ds.CommandText();
    picker->ckStop->click();
    picker->ckSortForCode->click();
    EXPECT_EQ(ds.CommandText(), before);
    // The box itself does change; only the loading is left out. The list and the options disagree
    // until the next showing.
    EXPECT_TRUE(picker->ckStop->isChecked());

    // The next showing loads with the options as they are and listens again.
    picker->hide();
    picker->show();
    // By now only-open is unchecked and the other two options are checked, those two by the
    // ignored clicks. This load is the first to use them: no condition, and the code before the
    // date.
    EXPECT_EQ(ds.CommandText(), QStringLiteral("TOP 2000   WHERE 1=1 ORDER BY SuppCode, LastPurDate DESC"));
    EXPECT_EQ(Column(ds, code), (QStringList{"S001", "S002", "S003"}));
    picker->ckStop->click();
    EXPECT_EQ(Column(ds, code), (QStringList{"S001", "S002"}));
    // Column() left the cursor on the first row, S001, so the key picked is 1.
    picker->Choose();
    EXPECT_EQ(picker->result(), mrOk);
    EXPECT_EQ(picker->KeyValue.ToInt(), 1);
}

// Each view is loaded when it is first seen for a supplier and kept until another supplier is set.
// Rows added behind the list's back show whether it has read again.
TEST_P(PartnerPickersOnServer, SupplierBalanceListLoadsEachViewOncePerSupplier)
{
    tallytest::PluginFixture env{tallytest::ConnectionKind::Local, GetParam()};
    frameworktest::InProcessPlugin in{*env.shell};
    auto& db = env.server.Set(QStringLiteral("demo"));
    db.Execute(QStringLiteral("INSERT INTO T0103010 (SupplierID, SuppCode, SuppName) VALUES (1, 'S1', '甲'), (2, 'S2', '乙')"));
    // B3 is settled and B9 belongs to the other supplier, so neither may appear. B2 is entered
    // before B1, which makes the sorting by RefNum visible.
    db.Execute(QStringLiteral(
        "INSERT INTO T0228200 (TrnsID, ObjType, RefNum, DocCur, DocTotal, DocBalance, SupplierID) VALUES "
        "(1, 3303, 'B2', 'RMB', 100, 40, 1), (2, 3303, 'B1', 'RMB', 80, 80, 1), (3, 3303, 'B3', 'RMB', 50, 0, 1), "
        "(4, 3303, 'B9', 'RMB', 70, 70, 2)"));
    // Each receipt left out has one reason of its own: R3 by UpdOpening 'C', R4 by its status, R5
    // by its supplier.
    db.Execute(QStringLiteral(
        "INSERT INTO T0330200 (DocEntry, DocNum, DocStatus, SupplierID, DocTotal, OpenDlvBalance, UpdOpening) VALUES "
        "(1, 'R2', 'AC', 1, 30, 30, '0'), (2, 'R1', 'AC', 1, 20, 20, 'Y'), (3, 'R3', 'AC', 1, 10, 0, 'C'), "
        "(4, 'R4', 'CG', 1, 10, 10, '0'), (5, 'R5', 'AC', 2, 10, 10, '0')"));

    std::unique_ptr<TSupBalanceLForm> list(TQXCustomForm::Create<TSupBalanceLForm>());
    EXPECT_EQ(list->windowTitle(), QStringLiteral("未清余额"));
    // The name shown as long as no supplier is set.
    EXPECT_EQ(list->lbSuppName->text(), QStringLiteral("无"));
    list->SetSupplier(1);
    list->show();
    EXPECT_EQ(list->lbTitle->text(), QStringLiteral("供应商待付款余额"));
    EXPECT_EQ(list->cdsInvoice->CommandText(),
              QStringLiteral("TOP 2000  WHERE (SupplierID = 1 AND DocBalance <> 0)  ORDER BY RefNum"));
    EXPECT_EQ(Column(*list->cdsInvoice, QStringLiteral("RefNum")), (QStringList{"B1", "B2"}));
    // The footer adds up the rows loaded: 40 + 80 = 120.
    EXPECT_EQ(list->tvInvoice->ColumnByFieldName(QStringLiteral("DocBalance"))->SummaryText(), QStringLiteral("120"));
    // Showing the list loads the checked view only; the receipts wait until their button is
    // checked.
    EXPECT_FALSE(list->cdsReceipt->Active());

    list->rbReceipt->setChecked(true);
    EXPECT_EQ(list->lbTitle->text(), QStringLiteral("供应商收货待开票余额"));
    EXPECT_TRUE(list->grdReceipt->isVisible());
    EXPECT_FALSE(list->grdInvoice->isVisible());
    EXPECT_EQ(list->cdsReceipt->CommandText(),
              QStringLiteral("TOP 2000  WHERE (SupplierID = 1 AND DocStatus = 'AC' AND UpdOpening <> 'C')  ORDER BY DocNum"));
    // UpdOpening '0' and 'Y' both count as open; only 'C' is left out.
    EXPECT_EQ(Column(*list->cdsReceipt, QStringLiteral("DocNum")), (QStringList{"R1", "R2"}));

    // Switching back, another showing or the same supplier read nothing again.
    db.Execute(QStringLiteral("INSERT INTO T0228200 (TrnsID, ObjType, RefNum, DocBalance, SupplierID) VALUES "
                              "(5, 3303, 'B0', 5, 1)"));
    list->rbInvoice->setChecked(true);
    list->SetSupplier(1);
    list->hide();
    list->show();
    // B0 was added after the first load and has an open balance, so a third row here would mean
    // that the invoices had been read again.
    EXPECT_EQ(list->cdsInvoice->RecordCount(), 2);
    // Another supplier: the checked view loads afresh, the other on demand.
    list->hide();
    // A different supplier closes both views at once, also the one not on screen, so that
    // switching to it cannot show the former supplier's rows.
    list->SetSupplier(2);
    EXPECT_FALSE(list->cdsReceipt->Active());
    list->show();
    EXPECT_EQ(Column(*list->cdsInvoice, QStringLiteral("RefNum")), QStringList{"B9"});
    list->SetSupplier(1);
    list->hide();
    list->show();
    // Going by way of supplier 2 dropped the rows kept for supplier 1. They are read anew, and B0
    // with its balance of 5 now appears.
    EXPECT_EQ(Column(*list->cdsInvoice, QStringLiteral("RefNum")), (QStringList{"B0", "B1", "B2"}));
    // This list only shows balances: closing it gives mrOk, but no key is picked.
    EXPECT_TRUE(list->KeyValue.IsNull());
    list->btnClose->click();
    EXPECT_EQ(list->result(), mrOk);
}

// The customer twin: the open bills of QX_FINListReceivable (a settled
// invoice and a receipt without money left stay out) and the approved
// deliveries not fully invoiced of QX_SALDocDelivery; the view last checked
// opens the next showing, and a bill settled meanwhile shows its old
// balance until the customer changes.
TEST_P(PartnerPickersOnServer, CustomerBalanceListIsTheSupplierListsTwin)
{
    tallytest::PluginFixture env{tallytest::ConnectionKind::Local, GetParam()};
    frameworktest::InProcessPlugin in{*env.shell};
    auto& db = env.server.Set(QStringLiteral("demo"));
    db.Execute(QStringLiteral("INSERT INTO T0108010 (CustomerID, CustCode, CustName) VALUES (1, 'C1', '甲'), (2, 'C2', '乙')"));
    // The documents are entered by DocNum, and the invoice view lists those numbers under RefNum.
    // I3 is settled and I9 belongs to customer 2.
    db.Execute(QStringLiteral(
        "INSERT INTO T0810300 (DocEntry, DocNum, DocStatus, CustomerID, DocTotal, DocBalance) VALUES "
        "(1, 'I2', 'AC', 1, 100, 40), (2, 'I1', 'AC', 1, 80, 80), (3, 'I3', 'AC', 1, 50, 0), (4, 'I9', 'AC', 2, 70, 70)"));
    db.Execute(QStringLiteral("INSERT INTO T0230200 (DocEntry, DocNum, DocStatus, CustomerID, DocTotal) VALUES (1, 'RC', 'AC', 1, 60)"));
    // D3 is left out by UpdOpening 'C' and D4 by its status, as with the supplier's receipts.
    db.Execute(QStringLiteral(
        "INSERT INTO T0810200 (DocEntry, DocNum, DocStatus, CustomerID, DocTotal, OpenDlvBalance, UpdOpening) VALUES "
        "(1, 'D2', 'AC', 1, 30, 30, '0'), (2, 'D1', 'AC', 1, 20, 20, 'Y'), (3, 'D3', 'AC', 1, 10, 0, 'C'), "
        "(4, 'D4', 'CG', 1, 10, 10, '0')"));

    env.GrantRight(2381);
    env.GrantRight(8102);
    std::unique_ptr<TCusBalanceLForm> list(TQXCustomForm::Create<TCusBalanceLForm>());
    EXPECT_EQ(list->lbCustName->objectName(), QStringLiteral("lbCustName"));
    EXPECT_EQ(list->rbTwo->text(), QStringLiteral(" 发货待开票凭证"));
    list->SetCustomerID(1);
    list->show();
    EXPECT_EQ(list->lbTitle->text(), QStringLiteral("客户待付款余额"));
    EXPECT_EQ(list->cdsInvoice->CommandText(),
              QStringLiteral("TOP 2000  WHERE (CustomerID = 1 AND DocBalance <> 0)  ORDER BY RefNum"));
    EXPECT_EQ(Column(*list->cdsInvoice, QStringLiteral("RefNum")), (QStringList{"I1", "I2"}));
    list->rbTwo->setChecked(true);
    EXPECT_EQ(list->lbTitle->text(), QStringLiteral("客户发货待开票余额"));
    EXPECT_EQ(Column(*list->cdsReceipt, QStringLiteral("DocNum")), (QStringList{"D1", "D2"}));
    // 30 + 20 = 50, the open amounts of D2 and D1.
    EXPECT_EQ(list->tvReceipt->ColumnByFieldName(QStringLiteral("OpenDlvBalance"))->SummaryText(), QStringLiteral("50"));

    // Settles I1 after the invoices were loaded. Setting the same customer again below must keep
    // the loaded rows, so I1 is still expected in them.
    db.Execute(QStringLiteral("UPDATE T0810300 SET DocBalance = 0 WHERE DocEntry = 2"));
    list->hide();
    list->SetCustomerID(1);
    list->show();
    // The deliveries were checked when the list was hidden, and the new showing opens with them
    // instead of going back to the invoices.
    EXPECT_TRUE(list->grdReceipt->isVisible());
    list->rbOne->setChecked(true);
    EXPECT_EQ(Column(*list->cdsInvoice, QStringLiteral("RefNum")), (QStringList{"I1", "I2"}));
    list->hide();
    list->SetCustomerID(2);
    list->show();
    // The invoices are loaded for customer 2 because their button was checked last. The deliveries
    // were closed by the change of customer and stay so until asked for.
    EXPECT_EQ(Column(*list->cdsInvoice, QStringLiteral("RefNum")), QStringList{"I9"});
    EXPECT_FALSE(list->cdsReceipt->Active());
}

// Runs each server test for every backend that Backends() returns. The function names the runs by
// backend; GoogleTest requires these names to be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Backends, PartnerPickersOnServer, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

} // namespace
