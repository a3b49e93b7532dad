// The bank journal against the ledger on the test ledger
// (ledger/tests/LedgerBookFixture.h) on SQLite and PostgreSQL: the first
// ledger period's opening (InitBalance) with its vouchers, hand-made drafts
// left out and system drafts counted, a credit account, and stored rows.

#include "modules/treasury/TreasuryGLCollateBForm.h"

#include "modules/cashbank/tests/CashierFixture.h"
#include "ledger/tests/LedgerBookFixture.h"

#include "framework/common/pickers/DateifFrame.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/Editors.h"

#include <QApplication>
#include <QDir>

using platform::ClientDataSet;
using platform::Variant;

namespace {

class TreasuryGLCollate : public cashiertest::CashierFixture {
protected:
    void SetUp() override
    {
        CashierFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        book = std::make_unique<ledgertest::LedgerBook>(env->server.Set(QStringLiteral("demo")));
        book->SeedLedger();
        Exec("UPDATE T0102010 SET IsBank = 1 WHERE AcctID = 100201");
        // The cashier's account from February (period 2) with the ledger's opening.
        Exec("INSERT INTO T0211001 (CAccountID, AcctID, CurrCode, AcctDC, BalanceDC, DeciDigit, ExchRate, BeginPeriod, "
             "LastPeriod, BalanceFC, Balance, BankBalanceFC, BankBalance, IsStop, FormatStr) VALUES "
             "(1, 100201, 'RMB', 'D', 'C', 2, 1, 2, 2, 5000, 5000, 0, 0, 0, ',0.00')");
        env->GrantRight(2148);
        Relogin();
        SetSessionPeriods(2, 2);
        QXDllExport::SysInitInfoData->Edit();
        QXDllExport::SysInitInfoData->FieldByName(QStringLiteral("GLStartPeriodID")).SetAsInteger(2);
        QXDllExport::SysInitInfoData->Post();
        // Vouchers of February on 100201: approved debit 500, a system draft
        // debit 70, a hand draft credit 200.
        book->AddTransfer(2001, 2, 100201, 2202, "500", ledgertest::kWordJi, QString(), "AC");
        book->AddTransfer(2002, 2, 100201, 2202, "70");
        Exec("UPDATE T0210100 SET AutoTag = 'Y' WHERE DocEntry = 2002");
        book->AddTransfer(2003, 2, 1001, 100201, "200");
        Exec("UPDATE T0210100 SET AutoTag = 'N' WHERE DocEntry = 2003");
        // The journal: 500 and 70 in, 200 out (the hand draft's line).
        Line(1, 10, "D", "500");
        Line(2, 11, "D", "70");
        Line(3, 12, "C", "200");
    }
    void Line(int id, int day, const char* side, const char* amount)
    {
        const bool debit = *side == 'D';
        const QString a = QLatin1String(amount), null = QStringLiteral("NULL");
        Exec(QStringLiteral("INSERT INTO T0211400 (JournalID, ItAcctID, ItCur, ExchRate, DocDate, DateIndex, DocPeriodID, "
                            "ItDC, ItDebitFC, ItCreditFC, ItTotalFC, ItDebit, ItCredit, CollateTag, InitTag) VALUES "
                            "(%1, 100201, 'RMB', 1, '2026-02-%2', 1, 2, '%3', %4, %5, %6, %4, %5, 'N', 0)")
                 .arg(id)
                 .arg(day)
                 .arg(QLatin1String(side), debit ? a : null, debit ? null : a, a));
    }
    std::unique_ptr<TTreasuryGLCollateBForm> Collation()
    {
        auto f = std::make_unique<TTreasuryGLCollateBForm>();
        bool canShow = true;
        f->PrepareModule(canShow);
        f->DateFrame->SetDates(QDate(2026, 2, 1), QDate(2026, 2, 28));
        f->LoadData(true);
        return f;
    }
    // "item|cashier|ledger|difference" in the account currency.
    static QStringList Rows(ClientDataSet& ds)
    {
        QStringList rows;
        const auto t = [&](const char* f) { return ds.FieldByName(QLatin1String(f)).AsString(); };
        for (ds.First(); !ds.Eof(); ds.Next())
            rows << QStringList{t("ItemCode"), t("CashierValueFC"), t("GLValueFC"), t("DifferenceValueFC")}.join(u'|');
        return rows;
    }
    std::unique_ptr<ledgertest::LedgerBook> book;
};

// The ledger still in its first period: its opening and vouchers; the hand
// draft shows as a difference on the credit side.
TEST_P(TreasuryGLCollate, FirstLedgerPeriodAndDrafts)
{
    auto f = Collation();
    EXPECT_EQ(Rows(*f->cdsData), (QStringList{QStringLiteral("01|5000|5000|"), QStringLiteral("02|570|570|"),
                                              QStringLiteral("03|200||200"), QStringLiteral("04|5370|5570|-200")}));
    f->resize(900, 300);
    QApplication::processEvents();
    f->grab().save(QDir::current().filePath(QStringLiteral("TreasuryGLCollateBForm.png")));
    // Approved, the draft counts.
    Exec("UPDATE T0210100 SET DocStatus = 'AC' WHERE DocEntry = 2003");
    f->LoadData(true);
    EXPECT_EQ(Rows(*f->cdsData), (QStringList{QStringLiteral("01|5000|5000|"), QStringLiteral("02|570|570|"),
                                              QStringLiteral("03|200|200|"), QStringLiteral("04|5370|5370|")}));
    // A credit account: closing = opening − debits + credits on both sides.
    Exec("UPDATE T0211001 SET AcctDC = 'C'");
    f = Collation();
    EXPECT_EQ(Rows(*f->cdsData), (QStringList{QStringLiteral("01|5000|5000|"), QStringLiteral("02|570|570|"),
                                              QStringLiteral("03|200|200|"), QStringLiteral("04|4630|4630|")}));
}

// Stored rows of January stand in for the made ones, their openings as
// stored; the cashier's lines after their period count, the ledger's after
// the period before the current one.
TEST_P(TreasuryGLCollate, StoredRows)
{
    for (int item = 1; item <= 4; ++item)
        Exec(QStringLiteral("INSERT INTO T0211700 (CBalanceID, PeriodID, AcctID, CurrCode, ItemCode, CashierValue, "
                            "CashierValueFC, GLValue, GLValueFC) VALUES (%1, 1, 100201, 'RMB', '0%1', 4000, 4000, 3900, "
                            "3900)")
                 .arg(item));
    // A line of January (the stored period) is not counted again.
    Line(4, 1, "D", "1");
    Exec("UPDATE T0211400 SET DocDate = '2026-01-20', DocPeriodID = 1 WHERE JournalID = 4");
    auto f = Collation();
    EXPECT_EQ(Rows(*f->cdsData), (QStringList{QStringLiteral("01|4000|3900|100"), QStringLiteral("02|570|570|"),
                                              QStringLiteral("03|200||200"), QStringLiteral("04|4370|4470|-100")}));
    ASSERT_TRUE(f->cdsData->Locate(QStringLiteral("ItemCode"), Variant(QStringLiteral("01"))));
    EXPECT_EQ(f->cdsData->FieldByName(QStringLiteral("CBalanceID")).AsInteger(), 1);
}

INSTANTIATE_TEST_SUITE_P(Backends, TreasuryGLCollate, cashiertest::Backends(),
                         [](const auto& param) { return tallytest::BackendText(param.param); });

} // namespace
