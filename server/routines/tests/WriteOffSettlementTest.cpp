// The receivable (2309) and payable (2209) write-offs on the settlement
// engine through their bill providers and the document hook on both
// backends, one set of cases for both kinds: one approval brings an
// invoice, a receipt's unapplied money and a supplier's invoice to exactly
// 0, a cancel gives each back, a restore applies again; refusals over or
// away from a balance and of an unbalanced document store nothing; a
// credit-type item; a receipt whose money was written off cannot be
// cancelled; two sessions over one invoice; the two source views and the
// numbering row.

#include "server/routines/tests/SettleSaveFixture.h"

using namespace tallytest;
using platform::Variant;
using platform::remote::ServerConnection;

namespace {

// A write-off line: source (type, id, line), settled amount, debit, credit
// (texts, empty: null).
struct CheckLine {
    int itCase;
    int baseType = 0;
    int baseEntry = 0;
    int baseIt = 0;
    const char* itDocTotalFC = "";
    const char* debit = "";
    const char* credit = "";
};

// What the two write-offs differ in here: the saved side (type, bill
// provider, header partner), tables and the case numbers (the header
// partner's are 11/12).
struct WriteOffKind {
    const SettleSide& side;
    const char* headTable;
    const char* lineTable;
    bool supplierHeader;
    const char* firstNumber;
    const char* unbalancedText;
};

const WriteOffKind ReceivableKind{receivableWriteOff, "T0230900", "T0230920", false, "YC26030001",
                                  "选择应收冲销凭证的借贷金额必须相等。"};
const WriteOffKind PayableKind{payableWriteOff, "T0220900", "T0220920", true, "FC26030001",
                               "选择应付冲销凭证的借贷金额必须相等。"};

class WriteOffSettlement : public SettleSaveFixture {
protected:
    virtual const WriteOffKind& K() const { return ReceivableKind; }
    // The cases below are the receivable write-off's (11/12 customer,
    // 13/14 supplier); the payable write-off names the supplier's first.
    int CaseOf(int itCase) const
    {
        if (!K().supplierHeader || itCase < 11 || itCase > 14)
            return itCase;
        return itCase <= 12 ? itCase + 2 : itCase - 2;
    }
    QString Sql(const char* text) const
    {
        return QString::fromUtf8(text)
            .replace(QStringLiteral("T0230920"), QLatin1String(K().lineTable))
            .replace(QStringLiteral("T0230900"), QLatin1String(K().headTable));
    }
    void ApprovalBringsTheSourcesToZeroCancelGivesBack();
    void RefusalsStoreNothing();
    void TwoWriteOffsOfOneInvoiceCannotBothPass();
    void FreshSetNumbersWriteOffs();

    void SetUp() override
    {
        SettleSaveFixture::SetUp();
        if (IsSkipped())
            return;
        // Customer 1: invoice 1 of 1,000, credit note 2 of 100, receipt 3
        // (applied) with 300 unapplied on its line 1; supplier 1: purchase
        // invoice 4 of 500 (item 7) and a credit-type opening payable 5 of
        // 40 (item 8, Direction -1).
        Run({"INSERT INTO T0108010 (CustomerID, CustCode, CustName) VALUES (1, 'C001', '华东商贸')",
             "INSERT INTO T0103010 (SupplierID, SuppCode, SuppName) VALUES (1, 'S001', '华北钢材')",
             "INSERT INTO T0810300 (DocEntry, CustomerID, DocNum, DocStatus, DocCur, DocRate, DocTotal, DocTotalFC, "
             "DocBalance, DocBalanceFC) VALUES (1, 1, 'SI1', 'AC', 'RMB', 1, 1000, 1000, 1000, 1000)",
             "INSERT INTO T0810700 (DocEntry, CustomerID, DocNum, DocStatus, DocCur, DocRate, DocTotal, DocTotalFC, "
             "DocBalance, DocBalanceFC) VALUES (2, 1, 'SC2', 'AC', 'RMB', 1, 100, 100, 100, 100)",
             "INSERT INTO T0230200 (DocEntry, CustomerID, DocNum, DocStatus, DocCur, DocRate, SettleTag) "
             "VALUES (3, 1, 'SK3', 'AC', 'RMB', 1, 1)",
             "INSERT INTO T0230220 (DocEntry, DocIt, ItNum, ItCase, ItCur, ExchRate, ItTotal, ItTotalFC, ItBalance, "
             "ItBalanceFC, CustomerID) VALUES (3, 1, 1, 12, 'RMB', 1, 300, 300, 300, 300, 1)",
             "INSERT INTO T0228200 (TrnsID, ObjType, BaseType, BaseEntry, BaseIt, RefNum, DocStatus, DocCur, DocRate, "
             "DocTotal, DocTotalFC, DocBalance, DocBalanceFC, Direction, SupplierID) VALUES "
             "(7, 3303, 3303, 4, 0, 'PI4', 'AC', 'RMB', 1, 500, 500, 500, 500, 1, 1), "
             "(8, 3313, 3313, 5, 0, 'OP5', 'AC', 'RMB', 1, 40, 40, 40, 40, -1, 1)"});
    }

    // Saves write-off `entry` as the entry form does (SaveOn), its lines'
    // cases those of the kind; commits when the hook accepted.
    Outcome Save(ServerConnection& c, int entry, const char* status, const std::vector<CheckLine>& lines = {})
    {
        std::vector<SettleLine> saved;
        for (const CheckLine& l : lines)
            saved.push_back({CaseOf(l.itCase), l.baseType, l.baseEntry, l.itDocTotalFC, "", "", l.baseIt, l.debit, l.credit});
        return SaveOn(K().side, c, K().side.ownType, entry, status, saved, true);
    }

    std::string Pair(const QString& sql)
    {
        const QList<QList<Variant>> rows = Set().Rows(sql);
        return rows.isEmpty() ? "none" : (Number(rows[0][0]) + u'/' + Number(rows[0][1])).toStdString();
    }
    // Invoice, credit note, receipt line, purchase invoice item, opening
    // payable item: "balance/balanceFC" each.
    std::string Balances()
    {
        return Pair(QStringLiteral("SELECT DocBalance, DocBalanceFC FROM T0810300 WHERE DocEntry = 1")) + " "
               + Pair(QStringLiteral("SELECT DocBalance, DocBalanceFC FROM T0810700 WHERE DocEntry = 2")) + " "
               + Pair(QStringLiteral("SELECT ItBalance, ItBalanceFC FROM T0230220 WHERE DocEntry = 3 AND DocIt = 1")) + " "
               + Pair(QStringLiteral("SELECT DocBalance, DocBalanceFC FROM T0228200 WHERE TrnsID = 7")) + " "
               + Pair(QStringLiteral("SELECT DocBalance, DocBalanceFC FROM T0228200 WHERE TrnsID = 8"));
    }
    static constexpr const char* Untouched = "1000/1000 100/100 300/300 500/500 40/40";
};

// The invoice (debit 1,000) against the receipt's 300 and the purchase
// invoice's 500 (credits) and a fee line of 200: all three reach exactly 0;
// a re-save changes nothing, a cancel gives back, a restore applies again;
// the supplier's balance follows its items.
void WriteOffSettlement::ApprovalBringsTheSourcesToZeroCancelGivesBack()
{
    auto c = Session();
    const std::vector<CheckLine> lines{{11, 8103, 1, 0, "1000", "1000", ""},
                                       {12, 2302, 3, 1, "300", "", "300"},
                                       {13, 3303, 4, 0, "500", "", "500"},
                                       {21, 0, 0, 0, "", "", "200"}};
    ASSERT_EQ(Save(*c, 10, "CG", lines).result, 0);
    EXPECT_EQ(Balances(), Untouched);

    const std::string settled = "0/0 100/100 0/0 0/0 40/40";
    const Outcome approved = Save(*c, 10, "AC");
    ASSERT_EQ(approved.result, 0) << approved.errorText.toStdString();
    EXPECT_EQ(Balances(), settled);
    EXPECT_EQ(Result(*c, QStringLiteral("GetSuppBalance"), {Variant(1), Variant(0)}).ToDouble(), -40.0);
    ASSERT_EQ(Save(*c, 10, "AC").result, 0);
    EXPECT_EQ(Balances(), settled);
    // The write-off's own lines keep no open money: applied, they are closed.
    EXPECT_EQ(Set().Value(Sql("SELECT COUNT(*) FROM T0230920 WHERE ItBalance IS NOT NULL")).ToInt(), 0);
    const QString states = Sql("SELECT COUNT(*) FROM T0230920 WHERE DocEntry = 10 AND ItStatus = '%1'");
    EXPECT_EQ(Set().Value(states.arg(QStringLiteral("C"))).ToInt(), 4);

    ASSERT_EQ(Save(*c, 10, "CA").result, 0);
    EXPECT_EQ(Balances(), Untouched);
    EXPECT_EQ(Set().Value(states.arg(QStringLiteral("0"))).ToInt(), 4);
    ASSERT_EQ(Save(*c, 10, "AC").result, 0);
    EXPECT_EQ(Balances(), settled);

    // Manual partner lines (both advance cases, no source) open nothing:
    // no open money on the lines, no new open item, the sources as they were.
    const int items = Set().Value(QStringLiteral("SELECT COUNT(*) FROM T0228200")).ToInt();
    const Outcome manual = Save(*c, 11, "AC", {{12, 0, 0, 0, "", "50", ""}, {14, 0, 0, 0, "", "", "50"}});
    ASSERT_EQ(manual.result, 0) << manual.errorText.toStdString();
    EXPECT_EQ(Set().Value(Sql("SELECT COUNT(*) FROM T0230920 WHERE ItBalance IS NOT NULL OR ItBalanceFC IS NOT NULL")).ToInt(), 0);
    EXPECT_EQ(Set().Value(QStringLiteral("SELECT COUNT(*) FROM T0228200")).ToInt(), items);
    EXPECT_EQ(Balances(), settled);
}

// Refusals name the line and store nothing: over a balance, away from 0 (a
// negative amount), an unbalanced document; the credit-type item (stored
// 40, Direction -1, read as -40) is settled by -40; a receipt whose money
// a write-off took cannot be cancelled until the write-off is.
void WriteOffSettlement::RefusalsStoreNothing()
{
    auto c = Session();
    struct Case {
        std::vector<CheckLine> lines;
        const char* error;
    };
    const Case cases[] = {
        {{{11, 8103, 1, 0, "1000.01", "1000.01", ""}, {21, 0, 0, 0, "", "", "1000.01"}}, "第1行本次冲销金额不能大于基础凭证结欠金额！"},
        {{{21, 0, 0, 0, "", "10", ""}, {11, 8107, 2, 0, "-10", "", "-10"}, {21, 0, 0, 0, "", "", "20"}},
         "第2行本次冲销金额不能大于基础凭证结欠金额！"},
        {{{11, 8103, 1, 0, "800", "800", ""}, {13, 3303, 4, 0, "500", "", "799.99"}}, K().unbalancedText},
        {{{13, 3313, 5, 0, "40", "40", ""}, {21, 0, 0, 0, "", "", "40"}}, "第1行本次冲销金额不能大于基础凭证结欠金额！"},
    };
    int entry = 20;
    for (const Case& k : cases) {
        const Outcome o = Save(*c, entry, "AC", k.lines);
        EXPECT_EQ(o.result, -1) << entry;
        EXPECT_EQ(o.errorText.toStdString(), k.error) << entry;
        EXPECT_EQ(Set().Value(Sql("SELECT COUNT(*) FROM T0230900")).ToInt(), 0);
        EXPECT_EQ(Balances(), Untouched);
        ++entry;
    }
    // 0.10 + 0.20 against 0.30 balances.
    const Outcome small = Save(*c, 30, "AC", {{11, 8103, 1, 0, "0.3", "0.3", ""}, {21, 0, 0, 0, "", "", "0.1"},
                                              {21, 0, 0, 0, "", "", "0.2"}});
    EXPECT_EQ(small.result, 0) << small.errorText.toStdString();
    const Outcome credit = Save(*c, 31, "AC", {{13, 3313, 5, 0, "-40", "-40", ""}, {21, 0, 0, 0, "", "", "-40"}});
    ASSERT_EQ(credit.result, 0) << credit.errorText.toStdString();
    EXPECT_EQ(Balances(), "999.7/999.7 100/100 300/300 500/500 0/0");

    ASSERT_EQ(Save(*c, 32, "AC", {{12, 2302, 3, 1, "120", "", "120"}, {21, 0, 0, 0, "", "120", ""}}).result, 0);
    EXPECT_EQ(Pair(QStringLiteral("SELECT ItBalance, ItBalanceFC FROM T0230220 WHERE DocEntry = 3")), "180/180");
    // The receipt's cancel, saved as its entry form does.
    c->Call(QStringLiteral("BeginTrans"));
    platform::ClientDataSet receipt;
    OpenOn(receipt, *c, QStringLiteral("QX_FINDocSalReceipt"), QStringLiteral("WHERE DocEntry = 3"));
    receipt.Edit();
    receipt.FieldByName(QStringLiteral("DocStatus")).SetAsString(QStringLiteral("CA"));
    receipt.Post();
    EXPECT_EQ(receipt.ApplyUpdates(0), 0);
    platform::VariantArray args{Variant(2302), Variant(3), Variant(0), Variant(QString())};
    EXPECT_EQ(c->Call(QStringLiteral("DocAfterUpdates"), args, {3}).ToInt(), -1);
    c->Call(QStringLiteral("RollbackTrans"));
    // The refusal names the approved write-off that used the line.
    EXPECT_EQ(args[3].ToString().toStdString(), std::string(K().supplierHeader ? "第1行的未销余额已被应付冲销单YC32冲销，不能取消。"
                                                                              : "第1行的未销余额已被应收冲销单YC32冲销，不能取消。"));
    EXPECT_EQ(Pair(QStringLiteral("SELECT ItBalance, ItBalanceFC FROM T0230220 WHERE DocEntry = 3")), "180/180");
}

// Two sessions writing off 700 each of the invoice's 1,000 at once: one is
// refused, 300 are left.
void WriteOffSettlement::TwoWriteOffsOfOneInvoiceCannotBothPass()
{
    ExpectOneOfTwoPasses([this](ServerConnection& s, int slot) {
        return Save(s, 40 + slot, "AC", {{11, 8103, 1, 0, "700", "700", ""}, {21, 0, 0, 0, "", "", "700"}});
    });
    EXPECT_EQ(Pair(QStringLiteral("SELECT DocBalance, DocBalanceFC FROM T0810300 WHERE DocEntry = 1")), "300/300");
}

// The two source views under the pickers' conditions: unique RowIDs, the
// case and the signs the line rules read (credit note and receipt money
// negative, payables by their Direction); the fields the write-off reads.
TEST_P(WriteOffSettlement, SourceViewsReportCasesAndSigns)
{
    auto c = Session();
    const auto list = [&](const QString& provider, const QString& where, const QString& columns) {
        platform::ClientDataSet set;
        OpenOn(set, *c, provider, where);
        EXPECT_EQ(Missing(set, columns), QString());
        QStringList rows;
        for (set.First(); !set.Eof(); set.Next())
            rows << set.FieldByName(QStringLiteral("RowID")).AsString() + u' ' + set.FieldByName(QStringLiteral("ItCase")).AsString()
                        + u' ' + Number(set.FieldByName(QStringLiteral("DocBalanceFC")).Value());
        return rows.join(u',').toStdString();
    };
    const QString common = QStringLiteral(
        "RowID, BaseType, ItCase, DocDate, TaxDate, FixDate, BaseEntry, BaseIt, RefNum, DocCur, DocTotal, DocTotalFC, DocRate, "
        "DocBalance, DocBalanceFC, DocAcctID, FormatStr, DeciDigit, Project, AccBank, AccNo, CurrName, DocStatus");
    const QString receivables = QStringLiteral(
        "WHERE DocStatus = 'AC' AND ISNULL(DocBalanceFC,0) <> 0 AND (BaseType = 8113 OR BaseType = 8103 OR BaseType = 8107 OR "
        "BaseType = 2302 OR BaseType = 2303) AND (CustomerID = 1 OR ISNULL(PCustomerID,0) = 1) ORDER BY RowID");
    EXPECT_EQ(list(QStringLiteral("QX_FINRecCheckSource"), receivables,
                   common + QStringLiteral(", CustomerID, CustCode, CustName, SOCode, SOName, SpID, SPCode, SPName")),
              "2302.3.1 12 -300,8103.1 11 1000,8107.2 11 -100");
    const QString payables = QStringLiteral(
        "WHERE DocStatus = 'AC' AND ISNULL(DocBalanceFC,0) <> 0 AND (BaseType = 3313 OR BaseType = 3303 OR BaseType = 3307  OR "
        "BaseType = 2202 OR BaseType = 2203) ORDER BY RowID");
    EXPECT_EQ(list(QStringLiteral("QX_FINPayCheckSource"), payables,
                   common + QStringLiteral(", SupplierID, SuppCode, SuppName, POCode, POName, BuyerID, BuyerCode, BuyerName")),
              "7 11 500,8 11 -40");
}

// A fresh set numbers write-offs ("YC" and "FC", month, four digits).
void WriteOffSettlement::FreshSetNumbersWriteOffs()
{
    ExpectFreshNumbers({{K().side.ownType, K().firstNumber}});
}

class PayableWriteOffSettlement : public WriteOffSettlement {
protected:
    const WriteOffKind& K() const override { return PayableKind; }
};

#define WRITE_OFF_CASES(Fixture)                                                                                         \
    TEST_P(Fixture, ApprovalBringsTheSourcesToZeroCancelGivesBack) { ApprovalBringsTheSourcesToZeroCancelGivesBack(); } \
    TEST_P(Fixture, RefusalsStoreNothing) { RefusalsStoreNothing(); }                                                   \
    TEST_P(Fixture, TwoWriteOffsOfOneInvoiceCannotBothPass) { TwoWriteOffsOfOneInvoiceCannotBothPass(); }               \
    TEST_P(Fixture, FreshSetNumbersWriteOffs) { FreshSetNumbersWriteOffs(); }

WRITE_OFF_CASES(WriteOffSettlement)
WRITE_OFF_CASES(PayableWriteOffSettlement)

} // namespace

INSTANTIATE_TEST_SUITE_P(Backends, PayableWriteOffSettlement, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& param) { return BackendText(param.param); });
INSTANTIATE_TEST_SUITE_P(Backends, WriteOffSettlement, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& param) { return BackendText(param.param); });
