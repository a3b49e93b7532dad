// The income document's providers (QX_FINDocIncome, QX_FINDocIncomeIt) on
// both backends: a header and its lines written with the payer, contact,
// currency and totals and read back with the accounts' names, by the
// finder's conditions (a payer code with a quote in it, the receiving
// account); the supplier list's empty receiving account; the numbering
// row of 2304.

#include "RoutinesFixture.h"

using platform::ClientDataSet;
using platform::Variant;

namespace tallytest {
namespace {

// Saves one document header and one line through their providers inside a single transaction, then
// reads them back through the same providers with different conditions. The accounts are stored
// beforehand because the document rows carry only account ids, while the checks expect codes,
// names and a currency that exist only in the account rows. Two closing checks read a supplier and
// a numbering row that do not depend on the document.
class IncomeProvidersTest : public RoutinesFixture {};

TEST_P(IncomeProvidersTest, HeaderAndLinesRoundTrip)
{
    // Account 901 becomes the header's DocAcctID and 902 the line's ItAcctID. The supplier is
    // inserted without a RevenueAcctID, which the null check near the end relies on.
    Run({"INSERT INTO T0102010 (AcctID, AcctCode, AcctName, FullName, CurrCode, IsNode) VALUES "
         "(901, '100201', '工商银行', '银行存款-工商银行', 'ALLCUR', 1), (902, '6051', '其他业务收入', '其他业务收入', 'RMB', 1)",
         "INSERT INTO T0103010 (SupplierID, SuppCode, SuppName) VALUES (1, 'S001', '苏州精工')"});
    auto c = Session();
    // Header and line are applied between this call and CommitTrans, so a failed assertion in
    // between leaves the test before anything is committed.
    c->Call(QStringLiteral("BeginTrans"));
    ClientDataSet head;
    // No document 1 has been stored yet, so this opens the provider for appending rather than for
    // editing a row.
    OpenOn(head, *c, QStringLiteral("QX_FINDocIncome"), QStringLiteral("WHERE DocEntry = 1"));
    head.Append();
    // The amounts agree with each other: NetTotal 80 less DocTotal 100 gives PayMargin -20, and
    // the single line below carries the same 80. The negative margin also shows that the sign
    // survives storage.
    const std::pair<const char*, Variant> values[] = {
        {"DocEntry", Variant(1)},        {"DocNum", Variant(QStringLiteral("SR0001"))},
        {"SourceType", Variant(QStringLiteral("C"))}, {"CustomerID", Variant(7)},
        {"CustCode", Variant(QStringLiteral("O'1"))}, {"SourceName", Variant(QStringLiteral("华东商贸"))},
        {"LinkManID", Variant(3)},       {"LinkMan", Variant(QStringLiteral("张三"))},
        {"LinkPhone", Variant(QStringLiteral("021-1-8"))}, {"DocCur", Variant(QStringLiteral("RMB"))},
        {"DocRate", Variant(1)},         {"DeciDigit", Variant(2)},
        {"FormatStr", Variant(QStringLiteral(",0.00"))}, {"DocAcctID", Variant(901)},
        {"TempAcct", Variant(true)},     {"DocTotal", Variant(100.0)},
        {"DocTotalFC", Variant(100.0)},  {"NetTotal", Variant(80.0)},
        {"NetTotalFC", Variant(80.0)},   {"PayMargin", Variant(-20.0)},
        {"PayMarginFC", Variant(-20.0)}, {"PayRemark", Variant(QStringLiteral("转账"))},
        {"JrnlMemo", Variant(QStringLiteral("收入 - 华东商贸"))}};
    for (const auto& [field, value] : values)
        head.FieldByName(QLatin1String(field)).SetValue(value);
    head.Post();
    // Post only completes the row in the client data set; ApplyUpdates sends it to the server, and
    // 0 means no row failed.
    ASSERT_EQ(head.ApplyUpdates(0), 0);
    ClientDataSet lines;
    OpenOn(lines, *c, QStringLiteral("QX_FINDocIncomeIt"), QStringLiteral("WHERE DocEntry = 1"));
    lines.Append();
    lines.FieldByName(QStringLiteral("DocEntry")).SetAsInteger(1);
    lines.FieldByName(QStringLiteral("DocIt")).SetAsInteger(1);
    lines.FieldByName(QStringLiteral("ItNum")).SetAsInteger(1);
    lines.FieldByName(QStringLiteral("ItAcctID")).SetAsInteger(902);
    lines.FieldByName(QStringLiteral("ItStatus")).SetAsInteger(0);
    lines.FieldByName(QStringLiteral("ItTotal")).SetAsFloat(80);
    lines.FieldByName(QStringLiteral("ItTotalFC")).SetAsFloat(80);
    lines.FieldByName(QStringLiteral("FreeTxt")).SetAsString(QStringLiteral("房租"));
    lines.Post();
    ASSERT_EQ(lines.ApplyUpdates(0), 0);
    c->Call(QStringLiteral("CommitTrans"));

    ClientDataSet found;
    // The doubled quote is SQL escaping, so the condition matches the stored code O'1.
    OpenOn(found, *c, QStringLiteral("QX_FINDocIncome"), QStringLiteral("WHERE CustCode = 'O''1'"));
    // This has to be an ASSERT, since the field checks below need a current row.
    ASSERT_EQ(found.RecordCount(), 1);
    EXPECT_EQ(found.FieldByName(QStringLiteral("SourceName")).AsString(), QStringLiteral("华东商贸"));
    EXPECT_EQ(found.FieldByName(QStringLiteral("AcctCode")).AsString(), QStringLiteral("100201"));
    // ALLCUR comes from account 901's CurrCode; the document's own DocCur is RMB, so mixing up the
    // two would show here.
    EXPECT_EQ(found.FieldByName(QStringLiteral("AcctCurr")).AsString(), QStringLiteral("ALLCUR"));
    EXPECT_EQ(found.FieldByName(QStringLiteral("PayMarginFC")).AsFloat(), -20);
    EXPECT_TRUE(found.FieldByName(QStringLiteral("TempAcct")).AsBoolean());
    ClientDataSet byAccount;
    OpenOn(byAccount, *c, QStringLiteral("QX_FINDocIncome"), QStringLiteral("WHERE DocAcctID = 901"));
    EXPECT_EQ(byAccount.RecordCount(), 1);
    ClientDataSet readLines;
    OpenOn(readLines, *c, QStringLiteral("QX_FINDocIncomeIt"), QStringLiteral("WHERE DocEntry = 1"));
    ASSERT_EQ(readLines.RecordCount(), 1);
    // The line was saved with ItAcctID 902 alone; its code and name come from that account.
    EXPECT_EQ(readLines.FieldByName(QStringLiteral("ItAcctCode")).AsString(), QStringLiteral("6051"));
    EXPECT_EQ(readLines.FieldByName(QStringLiteral("ItAcctName")).AsString(), QStringLiteral("其他业务收入"));
    EXPECT_EQ(readLines.FieldByName(QStringLiteral("FreeTxt")).AsString(), QStringLiteral("房租"));

    ClientDataSet supplier;
    OpenOn(supplier, *c, QStringLiteral("QX_BMListSupplier"), QStringLiteral("WHERE SupplierID = 1"));
    ASSERT_EQ(supplier.RecordCount(), 1);
    // An account that was not given must read as null, not as 0.
    EXPECT_TRUE(supplier.FieldByName(QStringLiteral("RevenueAcctID")).IsNull());
    EXPECT_EQ(Set().Value(QStringLiteral("SELECT NumFormat FROM T0000030 WHERE ObjType = 2304")).ToString(),
              QStringLiteral("[C:SR][D:YYMM][N:0000]"));
}

// Each backend's text becomes part of the test name, which GoogleTest requires to be unique and
// free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Backends, IncomeProvidersTest, ::testing::ValuesIn(Backends()),
                         [](const ::testing::TestParamInfo<Backend>& backendInfo) { return BackendText(backendInfo.param); });

} // namespace
} // namespace tallytest
