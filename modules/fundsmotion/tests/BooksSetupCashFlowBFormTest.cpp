// The cash-flow opening values form on the in-process server (SQLite and
// PostgreSQL) over the cash-flow ledger of ledger/tests/CashFlowLedgerSeed.h
// with a third opening (item 301, hidden below a one-line category, RMB
// 40): an outflow entered moves the rows above it, category 14 and -101 but
// not -5 and -100; the check; 0 stores no row; hidden items keep their
// openings; a foreign currency at the rate, CURDIGIT rounding and the
// proposed rate on reload; "ALLCUR" adds up and cannot save; no entry once
// a period is closed. Picture: cashflow-openings.png.

#include "modules/fundsmotion/BooksSetupCashFlowBForm.h"

#include "controls/widgets/QXCtrls.h"
#include "framework/QXDllExport.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "ledger/tests/CashFlowLedgerSeed.h"
#include "modules/fundsmotion/tests/CashFlowFormFixture.h"
#include "modules/periodclose/tests/MessageLog.h"
#include "platform/core/Decimal.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "testing/PluginFixture.h"

#include <QApplication>
#include <QLineEdit>
#include <gtest/gtest.h>
#include <memory>

using platform::ClientDataSet;
using platform::Decimal;
using platform::Variant;

namespace {

class OpeningsForm : public CashFlowFormFixture<TBooksSetupCashFlowBForm> {
protected:
    void SetUp() override
    {
        Start({2085}, {QStringLiteral("INSERT INTO T0211006 (DacvID, DacvLevel, CurrCode, InitValue, InitValueFC) "
                                      "VALUES (301, 30, 'RMB', 40, 40)")});
    }

    TBooksSetupCashFlowBForm& Form() { return Show(900, 620); }

    // The FC amount of the first row of DacvID id (or of category level,
    // kind), "" for empty.
    QString Amount(int id, const char* field = "DacvTotalFC", int level = -1, int kind = -1)
    {
        ClientDataSet& d = *form->cdsData;
        for (int r = 0; r < d.RecordCount(); ++r) {
            const auto at = [&](const char* f) { return d.ValueAt(r, d.FieldByName(QLatin1String(f)).Index()); };
            if (at("DacvID").ToInt() != id || (level >= 0 && at("DacvLevel").ToInt() != level) ||
                (kind >= 0 && at("DacvNum").ToInt() != kind))
                continue;
            const Variant v = at(field);
            return v.IsNull() || v.IsEmpty() ? QString() : Decimal::FromVariant(v).ToString();
        }
        return QStringLiteral("<no row>");
    }
    QString Stored(int id, const char* cur, const char* field = "InitValue")
    {
        const Variant v = ledger->Db().Value(
            QStringLiteral("SELECT %1 FROM T0211006 WHERE DacvID = %2 AND CurrCode = '%3'").arg(QLatin1String(field)).arg(id).arg(QLatin1String(cur)));
        return v.IsNull() || v.IsEmpty() ? QStringLiteral("<none>") : Decimal::FromVariant(v).ToString();
    }

    periodtest::Messages messages;
};

TEST_P(OpeningsForm, AnOutflowMovesTheRowsAboveTheCheckAndTheSave)
{
    TBooksSetupCashFlowBForm& f = Form();
    ASSERT_TRUE(f.CanEdit());
    // As loaded: 101 = 25, 301 (hidden) = 40 in its one-line row and in 14.
    EXPECT_EQ(Amount(101), QStringLiteral("25"));
    EXPECT_EQ(Amount(0, "DacvTotalFC", 21, 2), QStringLiteral("25"));
    EXPECT_EQ(Amount(0, "DacvTotalFC", 30, 1), QStringLiteral("40"));
    EXPECT_EQ(Amount(0, "DacvTotalFC", 14, 0), QStringLiteral("65"));
    EXPECT_EQ(Amount(-5), QStringLiteral("-10"));
    EXPECT_EQ(Amount(-100), QStringLiteral("10"));
    EXPECT_EQ(Amount(-101), QStringLiteral("75"));

    ASSERT_TRUE(f.EnterAmount(201, Variant(100)));
    EXPECT_EQ(Amount(0, "DacvTotalFC", 22, 2), QStringLiteral("100"));   // the outflows' subtotal
    EXPECT_EQ(Amount(0, "DacvTotalFC", 21, 2), QStringLiteral("25"));    // the inflows' stays
    EXPECT_EQ(Amount(0, "DacvTotalFC", 20, 3), QStringLiteral("-75"));   // the net row
    EXPECT_EQ(Amount(0, "DacvTotalFC", 14, 0), QStringLiteral("-35"));
    EXPECT_EQ(Amount(-101), QStringLiteral("-25"));
    EXPECT_EQ(Amount(-5), QStringLiteral("-10"));
    EXPECT_EQ(Amount(-100), QStringLiteral("10"));
    EXPECT_EQ(f.CheckText(), QStringLiteral("主表：现金及现金等价物净增加额不等于附表：现金及现金等价物净增加额！"));
    ASSERT_TRUE(f.EnterAmount(-1, Variant(-25)));
    EXPECT_EQ(Amount(-5), QStringLiteral("-35"));
    EXPECT_EQ(f.CheckText(), QStringLiteral("现金流量检查正确！"));
    // 0 leaves the cell empty and stores no row.
    ASSERT_TRUE(f.EnterAmount(101, Variant(0)));
    EXPECT_EQ(Amount(101), QString());
    EXPECT_FALSE(f.EnterAmount(0, Variant(5)));   // a title is not entered
    EXPECT_EQ(f.RowColour(15), QColor(Qt::black));   // an item (not the focused one)
    EXPECT_TRUE(f.grab().save(QStringLiteral("cashflow-openings.png")));

    ASSERT_TRUE(f.SaveOpenings()) << messages.texts.join(u'\n').toStdString();
    EXPECT_EQ(Stored(101, "RMB"), QStringLiteral("<none>"));
    EXPECT_EQ(Stored(201, "RMB"), QStringLiteral("100"));
    EXPECT_EQ(Stored(-1, "RMB"), QStringLiteral("-25"));
    EXPECT_EQ(Stored(-2, "RMB"), QStringLiteral("10"));
    EXPECT_EQ(Stored(301, "RMB"), QStringLiteral("40"));   // hidden, kept
    EXPECT_FALSE(f.Modified());
}

TEST_P(OpeningsForm, AForeignCurrencyAtTheRateAndAllCurrencies)
{
    TBooksSetupCashFlowBForm& f = Form();
    ASSERT_TRUE(f.ChooseCurrency(QStringLiteral("USD")));
    EXPECT_TRUE(f.edRate->isVisibleTo(&f));
    f.edRate->setText(QStringLiteral("6.5432"));
    ASSERT_TRUE(f.EnterAmount(101, Variant(10)));
    ASSERT_TRUE(f.SaveOpenings()) << messages.texts.join(u'\n').toStdString();
    const int digits = QXDllExport::SysValues.CurDigit;
    EXPECT_EQ(Stored(101, "USD", "InitValueFC"), QStringLiteral("10"));
    EXPECT_EQ(Stored(101, "USD"), Decimal::FromString(u"65.432")->Round(digits).ToString());
    // Reloaded, the rate is the stored one to six decimals.
    f.LoadData(true);
    EXPECT_EQ(f.edRate->text(), Decimal::Divide(*Decimal::FromString(Stored(101, "USD")), Decimal::FromInteger(10), 6).ToString());
    EXPECT_EQ(Amount(101), QStringLiteral("10"));

    // All currencies: every opening added up in the local currency; no entry.
    ASSERT_TRUE(f.ChooseCurrency(CashFlowBatches::kAllCurrencies));
    EXPECT_FALSE(f.CanEdit());
    EXPECT_EQ(Amount(101, "DacvTotal"), (Decimal::FromInteger(25) + *Decimal::FromString(Stored(101, "USD"))).ToString());
    EXPECT_FALSE(f.EnterAmount(101, Variant(1)));
    EXPECT_FALSE(f.SaveOpenings());
}

TEST_P(OpeningsForm, NoEntryOnceAPeriodIsClosed)
{
    {
        auto admin = env->server.Connect(tallytest::ConnectionKind::Local);
        ASSERT_EQ(env->server.Login(*admin, QStringLiteral("Administrator"), QString(), QStringLiteral("demo")), 0);
        ASSERT_EQ(ledger->PostAndClose(*admin, ledgertest::kStart), ledgertest::kStart + 1);
    }
    Relogin();
    TBooksSetupCashFlowBForm& f = Form();
    EXPECT_FALSE(f.CanEdit());
    EXPECT_FALSE(f.btnSave->isEnabled());
    EXPECT_EQ(Amount(101), QStringLiteral("25"));   // shown, not changed
    EXPECT_FALSE(f.EnterAmount(101, Variant(1)));
}

INSTANTIATE_TEST_SUITE_P(Backends, OpeningsForm, ::testing::Values(tallytest::Backend::SQLite, tallytest::Backend::PostgreSQL),
                         [](const auto& p) { return tallytest::BackendText(p.param); });

} // namespace
