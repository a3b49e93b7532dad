// The voucher entry form's command rules: the module parameters, the
// conditions of the period list and of the waiting vouchers, the detailed
// ledger's condition record and the print rows.

#include "modules/voucherdesk/FinVoucherMRules.h"
#include "modules/voucherdesk/tests/VoucherSaveFixture.h"

#include "platform/data/Field.h"

#include <gtest/gtest.h>

using namespace vouchertest;
using voucherform::OpenAction;

TEST(VoucherFormRules, ModuleParameters)
{
    struct Case {
        const char* mode;
        const char* subMode;
        const char* moduleMode;
        const char* voucherMode;
        OpenAction action;
        bool remarkReadOnly;
    };
    const Case cases[] = {
        {"Approve", "", "Approve", "Approve", OpenAction::SignOff, false},
        {"Check", "x", "Check", "Check", OpenAction::SignOff, false},
        {"Cashier", "", "Cashier", "Cashier", OpenAction::SignOff, false},
        {"C", "Copy", "C", "E", OpenAction::Copy, false},
        {"C", "Redoc", "C", "E", OpenAction::Reverse, false},
        {"O", "", "E", "E", OpenAction::Entry, true},
        {"B", "any", "E", "E", OpenAction::Entry, true},
        {"E", "", "E", "E", OpenAction::Entry, true},
        {"C", "", "C", "E", OpenAction::Base, true},
        {"X", "Copy", "X", "E", OpenAction::Base, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + "/" + c.subMode);
        const voucherform::ModuleParams p =
            voucherform::ReadModuleParams(QString::fromUtf8(c.mode), QString::fromUtf8(c.subMode));
        EXPECT_EQ(p.moduleMode, QString::fromUtf8(c.moduleMode));
        EXPECT_EQ(p.voucherMode, QString::fromUtf8(c.voucherMode));
        EXPECT_EQ(p.action, c.action);
        EXPECT_EQ(p.remarkReadOnly, c.remarkReadOnly);
    }
}

TEST(VoucherFormRules, Conditions)
{
    EXPECT_EQ(voucherform::PeriodVouchersCondition(QDate(2026, 3, 1), QDate(2026, 3, 31)),
              QStringLiteral("(DocDate >= '2026-03-01' AND DocDate <= '2026-03-31')"));
    EXPECT_EQ(voucherform::PeriodVouchersCondition(QDate(), QDate()), QStringLiteral("(PeriodID = -1)"));
    EXPECT_EQ(voucherform::DuplicateNumberCommand(-3, 3, Variant(1), QStringLiteral("0'1")),
              QStringLiteral("WHERE DocEntry <> -3 AND PeriodID = 3 AND NumCa = 1 AND DocNum = '0''1'"));
    EXPECT_EQ(voucherform::DuplicateNumberCommand(5, 3, Variant::Null(), QStringLiteral("7")),
              QStringLiteral("WHERE DocEntry <> 5 AND PeriodID = 3 AND NumCa IS NULL AND DocNum = '7'"));
    EXPECT_EQ(voucherform::SignOffNavigationWhere(QStringLiteral("Cashier")),
              QStringLiteral("ISNULL(CashierID,0) = 0 AND ISNULL(ApproveTag,0) = 1 AND ISNULL(DueTag,0) = 0"));
    EXPECT_EQ(voucherform::SignOffNavigationWhere(QStringLiteral("Check")),
              QStringLiteral("ISNULL(CheckTag,0) = 0 AND ISNULL(ApproveTag,0) = 1 AND ISNULL(DueTag,0) = 0"));
    EXPECT_EQ(voucherform::SignOffNavigationWhere(QStringLiteral("Approve")),
              QStringLiteral("ISNULL(ApproveTag,0) = 0 AND ISNULL(DueTag,0) = 0"));
}

// The record holds one row of the stated values; a second use replaces it.
TEST(VoucherFormRules, LedgerConditionRecord)
{
    ClientDataSet record;
    voucherform::LedgerConditionPacket(record, 9, 2, QStringLiteral("USD"));
    const QString xml = voucherform::LedgerConditionPacket(record, 7, 3, QStringLiteral("RMB"));
    ClientDataSet read;
    read.SetXMLData(xml);
    ASSERT_EQ(read.RecordCount(), 1);
    const std::pair<const char*, const char*> expected[] = {
        {"DataType", "1001"},  {"CurrCode", "ALLCUR"}, {"BeginCurrCode", "RMB"},  {"OnlyIsNode", "False"},
        {"BeginLevels", "1"},  {"EndLevels", "10"},    {"BeingTag", "False"},     {"BeingBalanceTag", "False"},
        {"DueTag", "True"},    {"Frozen", "True"},     {"IsOffsetting", "False"}, {"BeginAcctID", "7"},
        {"BeginPeriodID", "3"}, {"EndPeriodID", "3"},
    };
    for (const auto& [field, value] : expected)
        EXPECT_EQ(read.FieldByName(QLatin1String(field)).AsString(), QLatin1String(value)) << field;
    EXPECT_EQ(read.ChangeCount(), 0);
}

class VoucherPrintRows : public VoucherSave {};

// One print row per line: header values, then the line's values winning
// where both have the field; the line position stays.
TEST_P(VoucherPrintRows, HeaderThenLineValues)
{
    const int entry = SavedVoucher();
    TTestVoucherDM& dm = NewVoucher();
    dm.OpenBill(entry);
    dm.cdsItem.SetRecNo(2);
    ClientDataSet print;
    print.SetRemoteServer(QXDllExport::AppServer);
    print.SetProviderName(QStringLiteral("QX_FINDocVoucherListCurt"));
    print.SetCommandText(QStringLiteral("WHERE -1=1"));
    print.Open();
    ASSERT_EQ(print.RecordCount(), 0);
    print.FieldByName(QStringLiteral("ItDebit")).SetReadOnly(true);
    // A stand-in header value that the line also carries.
    dm.cdsEntry.Edit();
    dm.cdsEntry.FieldByName(QStringLiteral("TaxDate")).SetAsDateTime(platform::DateTime::FromDate(QDate(2020, 1, 1)));
    dm.cdsEntry.FieldByName(QStringLiteral("JrnlMemo")).SetAsString(QStringLiteral("报销差旅费"));
    dm.cdsEntry.Post();
    voucherform::FillPrintRows(print, dm.cdsEntry, dm.cdsItem, dm.LineCount());
    ASSERT_EQ(print.RecordCount(), 2);
    EXPECT_EQ(dm.cdsItem.RecNo(), 2);
    EXPECT_EQ(print.ChangeCount(), 0);
    print.First();
    EXPECT_EQ(Text(print, "DocNum"), Text(dm.cdsEntry, "DocNum"));
    EXPECT_EQ(Text(print, "JrnlMemo"), QStringLiteral("报销差旅费"));
    EXPECT_EQ(Text(print, "ItAcctCode"), QStringLiteral("6602"));
    EXPECT_EQ(Text(print, "ItDebit"), QStringLiteral("100"));
    dm.cdsItem.SetRecNo(1);
    EXPECT_EQ(Text(print, "TaxDate"), Text(dm.cdsItem, "TaxDate")) << "the line's value wins";
    print.Next();
    EXPECT_EQ(Text(print, "ItAcctCode"), QStringLiteral("100101"));
    EXPECT_EQ(Text(print, "ItCredit"), QStringLiteral("100"));
    EXPECT_EQ(Text(print, "DocNum"), Text(dm.cdsEntry, "DocNum"));
}

// The provider lists each stored line with its header.
TEST_P(VoucherPrintRows, ProviderRows)
{
    const int entry = SavedVoucher();
    ClientDataSet rows;
    rows.SetRemoteServer(QXDllExport::AppServer);
    rows.SetProviderName(QStringLiteral("QX_FINDocVoucherListCurt"));
    rows.SetCommandText(QStringLiteral("WHERE DocEntry = %1 ORDER BY DocIt").arg(entry));
    rows.Open();
    ASSERT_EQ(rows.RecordCount(), 2);
    EXPECT_EQ(Text(rows, "ItTotal"), QStringLiteral("100"));
    EXPECT_EQ(Text(rows, "PeriodCode").isEmpty(), false);
}

INSTANTIATE_TEST_SUITE_P(Backends, VoucherPrintRows, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });
