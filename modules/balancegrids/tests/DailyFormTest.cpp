// The account daily report on the in-process server of a temporary account
// set: the ledger of LedgerBookFixture.h posted and closed through 2026-12
// (2027-01 is the current period, its vouchers unposted). The first open
// with its prompt, one day with its figures, the hiding options, unposted
// vouchers left out, the foreign and all-currency columns, the quantity
// bands, the drill-down to a recording F062 stand-in, refused dates and
// the level 0 of the report's type.

#include "modules/balancegrids/FinGLDailyBForm.h"
#include "modules/bookbase/tests/LedgerFormCase.h"
#include "modules/bookbase/tests/LedgerShellFixture.h"

#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "ledger/BookBatch.h"
#include "modules/glqueryframes/FinGLDailyIfDBFrame.h"
#include "modules/glqueryframes/GLFrameFields.h"
#include "modules/periodclose/tests/MessageLog.h"
#include "controls/widgets/QXCtrls.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"
#include "testing/PluginFixture.h"

#include <QApplication>
#include <QDir>
#include <gtest/gtest.h>
#include <memory>

using platform::ClientDataSet;
using platform::Variant;

static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace platform {
static void PrintTo(const Decimal& value, std::ostream* os)
{
    *os << value.ToString().toStdString();
}
} // namespace platform

namespace {

using ledgertest::D;
using periodtest::Messages;

// What the shell's stand-in for "F062" got.
struct Opened {
    QString code, kind, name;
    Variant value;
};

// One result row: opening, debit, credit, closing (signed by their sides:
// credit balances negative) and the two line counts.
struct Figures {
    platform::Decimal init, debit, credit, balance;
    int debitCount = 0, creditCount = 0;
};

class DailyForm : public ledgertest::LedgerFormCase<TFinGLDailyBForm> {
protected:
    void SetUp() override
    {
        if (GetParam() == tallytest::Backend::PostgreSQL && tallytest::PgText().isEmpty())
            GTEST_SKIP() << "PostgreSQL case skipped: TALLY_TEST_PG is not set (scripts/test sets it)";
        env = std::make_unique<tallytest::PluginFixture>(tallytest::ConnectionKind::Local, GetParam());
        ledger = std::make_unique<ledgertest::LedgerBook>(env->server.Set(QStringLiteral("demo")));
        ledgertest::OpenShellOnLedger(*env, *ledger, withRight ? std::initializer_list<int>{2073} : std::initializer_list<int>{});
        if (HasFatalFailure())
            return;
        // The dollar's display format and the unit of 1403's quantities (read with the report's rows).
        ledger->Db().Execute(QStringLiteral("UPDATE T0100035 SET FormatStr = '#,##0.00' WHERE CurrCode = 'USD'"));
        ledger->Db().Execute(QStringLiteral("INSERT INTO T0100045 (UMCode, UMName) VALUES ('吨', '吨')"));
        // The account types as the seeding left them.
        env->shell->ReopenListDataSet(QStringLiteral("CDS_Accttype"));
        in = std::make_unique<frameworktest::InProcessPlugin>(*env->shell);
        env->frame.openModule = [this](const QString& code, int, const QString& kind, const QString& name,
                                       const Variant& value) {
            opened.append({code, kind, name, value});
            return 42;
        };
    }
    // The dates, then a load.
    void Load(const QDate& begin, const QDate& end)
    {
        Set("BeginDate", Variant(platform::DateTime::FromDate(begin)));
        Set("EndDate", Variant(platform::DateTime::FromDate(end)));
        form->LoadData(true);
    }
    bool Locate(const QString& rowId) { return form->cdsData->Locate(QStringLiteral("RowID"), Variant(rowId)); }
    platform::Decimal Amount(const char* field) { return glref::Dec(form->cdsData->FieldByName(QLatin1String(field)).Value()); }
    int Count(const char* field)
    {
        const platform::Field& f = form->cdsData->FieldByName(QLatin1String(field));
        return f.IsNull() ? 0 : f.AsInteger();
    }
    // The figures of the current row, signed.
    Figures Current()
    {
        const auto signedBy = [this](const char* amount, const char* side) {
            return Text(side) == u"C" ? platform::Decimal() - Amount(amount) : Amount(amount);
        };
        return {signedBy("InitBalance", "InitDC"), Amount("Debit"), Amount("Credit"), signedBy("Balance", "DC"),
                Count("DebitCount"), Count("CreditCount")};
    }
    QStringList RowIds()
    {
        QStringList out;
        for (form->cdsData->First(); !form->cdsData->Eof(); form->cdsData->Next())
            out << Text("RowID");
        return out;
    }
    // Whether the band of each field is shown.
    QString BandsShown(std::initializer_list<const char*> fields)
    {
        QString out;
        for (const char* f : fields)
            out += form->BandOf(QLatin1String(f)) && form->BandOf(QLatin1String(f))->Visible() ? u'1' : u'0';
        return out;
    }
    QList<Opened> opened;
};

// The first open: the columns without rows and the prompt; the quantity
// bands, the foreign columns and the extension band hidden; the begin
// level 1 and the current period's dates.
TEST_P(DailyForm, PrepareShowsTheEmptyGridWithThePrompt)
{
    Messages messages;
    TFinGLDailyBForm& f = Form();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("科目日报表"));
    EXPECT_EQ(f.ObjType(), 2073);
    EXPECT_TRUE(f.cdsData->Active());
    EXPECT_EQ(f.cdsData->RecordCount(), 0);
    EXPECT_TRUE(f.cdsData->FindField(QStringLiteral("DebitCount")));
    EXPECT_EQ(f.GetNoDataHint(), QStringLiteral("请指定科目日报表查询条件后，单击刷新数据按钮！"));
    EXPECT_EQ(BandsShown({"FullName", "InitBalanceQty", "InitBalance", "DebitQty", "Debit", "BalanceQty", "Balance",
                          "DebitCount", "RowID"}),
              QStringLiteral("101010110"));
    EXPECT_EQ(Visible({"FullName", "UMName", "AcctCode", "AcctName", "InitBalanceFC", "DebitFC", "CreditFC", "BalanceFC"}),
              QStringLiteral("11000000"));
    EXPECT_TRUE(f.ckShowQty->isVisible());
    EXPECT_FALSE(f.ckShowQty->isChecked());
    EXPECT_EQ(f.ckShowQty->text(), QStringLiteral("显示数量与单价列"));
    EXPECT_TRUE(f.ckDueTag->isChecked());
    EXPECT_FALSE(f.ckBeingTag->isChecked());
    EXPECT_FALSE(f.ckBeingBalanceTag->isChecked());
    EXPECT_EQ(Where().FieldByName(QStringLiteral("BeginLevels")).AsInteger(), 1);
    EXPECT_EQ(Where().FieldByName(QStringLiteral("BeginDate")).AsDateTime().Date(), QDate(2027, 1, 1));
    EXPECT_EQ(Where().FieldByName(QStringLiteral("EndDate")).AsDateTime().Date(), QDate(2027, 1, 31));
    ASSERT_TRUE(f.btnShow);
    EXPECT_FALSE(f.btnShow->isEnabled());
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
}

// One day of the current period: the balance before it, its movements and
// line counts, its closing; parents carry their descendants, the type and
// total rows the top-level accounts; every row's closing is its opening
// plus debit minus credit.
TEST_P(DailyForm, OneDayShowsTheBalanceBeforeItsMovementsCountsAndTheClosing)
{
    Messages messages;
    TFinGLDailyBForm& f = Form();
    Load({2027, 1, 3}, {2027, 1, 3});
    ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
    EXPECT_EQ(Where().FieldByName(QStringLiteral("BeginPeriodID")).AsInteger(), 13);
    EXPECT_EQ(Where().FieldByName(QStringLiteral("EndPeriodID")).AsInteger(), 13);
    struct Case {
        const char* rowId;
        const char* init;
        const char* debit;
        const char* credit;
        const char* balance;
        int debitCount, creditCount;
    } const cases[] = {
        // 1001: 1 000 + 200 (2026-02) + 1 000 (2026-12) + 10 on each of the 1st and 2nd; 记3 10 and 收3 7 on the 3rd.
        {"1001-RMB", "2220", "17", "", "2237", 2, 0},
        {"100201-RMB", "4780", "", "10", "4770", 0, 1},
        // 1002 holds the dollar account too: 700 + 350 − 140.
        {"1002-RMB", "5690", "", "10", "5680", 0, 1},
        {"11220101-RMB", "800", "", "7", "793", 0, 1},
        // 1122 holds 华北客户's 120 of 2026-05 too.
        {"1122-RMB", "920", "", "7", "913", 0, 1},
        // 2202: −16 400 − 500 − 350 − 120 − 1 000.
        {"2202-RMB", "-18370", "", "", "-18370", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rowId);
        ASSERT_TRUE(Locate(QLatin1String(c.rowId)));
        const Figures got = Current();
        EXPECT_EQ(got.init, D(c.init)) << got.init.ToString().toStdString();
        EXPECT_EQ(got.debit, D(c.debit));
        EXPECT_EQ(got.credit, D(c.credit));
        EXPECT_EQ(got.balance, D(c.balance)) << got.balance.ToString().toStdString();
        EXPECT_EQ(got.debitCount, c.debitCount);
        EXPECT_EQ(got.creditCount, c.creditCount);
    }
    // A credit balance shows "贷"; zero figures are empty.
    ASSERT_TRUE(Locate(QStringLiteral("2202-RMB")));
    EXPECT_EQ(Shown("DC"), QStringLiteral("贷"));
    EXPECT_TRUE(f.cdsData->FieldByName(QStringLiteral("Debit")).IsNull());
    // Every row: closing = opening + debit − credit; the total is the sum
    // of the top-level accounts.
    platform::Decimal topInit, topBalance;
    for (f.cdsData->First(); !f.cdsData->Eof(); f.cdsData->Next()) {
        const Figures r = Current();
        EXPECT_EQ(r.init + r.debit - r.credit, r.balance) << Text("RowID").toStdString();
        if (Text("AcctID").toInt() > 0 && Text("Levels").toInt() == 1) {
            topInit = topInit + r.init;
            topBalance = topBalance + r.balance;
        }
    }
    ASSERT_TRUE(Locate(QStringLiteral("0-RMB")));
    EXPECT_EQ(Current().init, topInit);
    EXPECT_EQ(Current().balance, topBalance);
    EXPECT_EQ(Current().debitCount, 2);
    EXPECT_EQ(Text("FullName"), QStringLiteral("合计"));
    ASSERT_TRUE(Locate(QStringLiteral("-1-RMB")));
    EXPECT_EQ(Text("FullName"), QStringLiteral("资产"));
    // Account names: indented by Levels − BeginLevels + 1 units, the code in front.
    ASSERT_TRUE(Locate(QStringLiteral("11220101-RMB")));
    EXPECT_EQ(Text("FullName"), QString(3, QChar(0x3000)) + QStringLiteral("11220101 - 甲公司"));
    ASSERT_TRUE(Locate(QStringLiteral("1001-RMB")));
    EXPECT_EQ(Text("FullName"), QStringLiteral("　1001 - 库存现金"));
    // The conditions of the load are kept for the drill-down.
    EXPECT_EQ(f.cdsOpenWhere->FieldByName(QStringLiteral("EndPeriodID")).AsInteger(), 13);
    Render(QStringLiteral("gl-daily-form"));
    // Closing the report drops its result table.
    form.reset();
    EXPECT_FALSE(frameworktest::ErrorOf([] { QXDllExport::ExecuteBatch(QStringLiteral("SELECT COUNT(*) FROM #TAcctDaily")); })
                     .isEmpty());
}

// The hiding options and the unposted vouchers: each box reloads.
TEST_P(DailyForm, HidingOptionsAndUnpostedVouchersReload)
{
    Messages messages;
    TFinGLDailyBForm& f = Form();
    Load({2027, 1, 3}, {2027, 1, 3});
    const QStringList all = RowIds();
    // No movement or balance: 11220102 shows (both boxes off) with empty figures.
    EXPECT_TRUE(all.contains(QStringLiteral("11220102-RMB"))) << all.join(u' ').toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("2202-RMB")));
    f.ckBeingBalanceTag->click();
    EXPECT_TRUE(Where().FieldByName(QStringLiteral("BeingBalanceTag")).AsBoolean());
    QStringList rows = RowIds();
    EXPECT_FALSE(rows.contains(QStringLiteral("11220102-RMB")));
    EXPECT_TRUE(rows.contains(QStringLiteral("2202-RMB")));   // a balance without movement stays
    f.ckBeingBalanceTag->click();
    f.ckBeingTag->click();
    rows = RowIds();
    EXPECT_FALSE(rows.contains(QStringLiteral("2202-RMB")));  // no movement on the 3rd
    EXPECT_TRUE(rows.contains(QStringLiteral("1001-RMB")));
    f.ckBeingTag->click();
    // Without unposted vouchers January counts nothing: the closing of 2026-12.
    f.ckDueTag->click();
    EXPECT_FALSE(Where().FieldByName(QStringLiteral("DueTag")).AsBoolean());
    ASSERT_TRUE(Locate(QStringLiteral("1001-RMB")));
    const Figures posted = Current();
    EXPECT_EQ(posted.init, D("2200"));
    EXPECT_EQ(posted.debit, D(""));
    EXPECT_EQ(posted.balance, D("2200"));
    EXPECT_EQ(posted.debitCount, 0);
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
}

// A foreign currency shows its accounts with the foreign columns; the
// system currency and all currencies hide them. Quantities show with their
// unit when the box is ticked.
TEST_P(DailyForm, ForeignColumnsFollowTheCurrencyAndQuantitiesTheBox)
{
    Messages messages;
    TFinGLDailyBForm& f = Form();
    Set("CurrCode", Variant(QStringLiteral("USD")));
    Load({2027, 1, 1}, {2027, 1, 31});
    EXPECT_EQ(Visible({"InitBalanceFC", "DebitFC", "CreditFC", "BalanceFC"}), QStringLiteral("1111"));
    const QStringList rows = RowIds();
    EXPECT_TRUE(rows.contains(QStringLiteral("100202-USD"))) << rows.join(u' ').toStdString();
    EXPECT_FALSE(rows.contains(QStringLiteral("1001-USD")));
    ASSERT_TRUE(Locate(QStringLiteral("1403-USD")));
    EXPECT_EQ(Amount("InitBalanceFC"), D("220"));
    EXPECT_EQ(Amount("InitBalance"), D("1540"));
    EXPECT_EQ(Shown("InitBalanceFC"), QStringLiteral("220.00"));
    // Quantities: the three bands, the value followed by the unit.
    EXPECT_EQ(BandsShown({"InitBalanceQty", "DebitQty", "BalanceQty"}), QStringLiteral("000"));
    f.ckShowQty->click();
    EXPECT_EQ(BandsShown({"InitBalanceQty", "DebitQty", "BalanceQty"}), QStringLiteral("111"));
    EXPECT_TRUE(Shown("InitBalanceQty").endsWith(QStringLiteral("吨"))) << Shown("InitBalanceQty").toStdString();
    EXPECT_TRUE(Shown("InitBalanceQty").startsWith(QStringLiteral("11"))) << Shown("InitBalanceQty").toStdString();
    Render(QStringLiteral("gl-daily-form-usd"));
    f.ckShowQty->click();
    EXPECT_EQ(BandsShown({"InitBalanceQty", "DebitQty", "BalanceQty"}), QStringLiteral("000"));

    for (const char* curr : {"RMB", "ALLCUR"}) {
        SCOPED_TRACE(curr);
        Set("CurrCode", Variant(QLatin1String(curr)));
        f.LoadData(true);
        EXPECT_EQ(Visible({"InitBalanceFC", "DebitFC", "CreditFC", "BalanceFC"}), QStringLiteral("0000"));
    }
    // All currencies add up in the system currency.
    ASSERT_TRUE(Locate(QStringLiteral("1002-RMB")));
    EXPECT_EQ(Current().init, D("5710"));   // 4 800 + 910 before January
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
}

// "明细账" on an account row opens F062 with "O:GL" and the row's account;
// type and total rows and an empty list open nothing.
TEST_P(DailyForm, DrillDownOpensTheDetailedLedgerOfTheRow)
{
    Messages messages;
    TFinGLDailyBForm& f = Form();
    Load({2027, 1, 3}, {2027, 1, 3});
    ASSERT_TRUE(Locate(QStringLiteral("100201-RMB")));
    f.UpdateState();
    ASSERT_TRUE(f.btnShow->isEnabled());
    f.btnShow->Click();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].code, QStringLiteral("F062"));
    EXPECT_EQ(opened[0].kind, QStringLiteral("O:GL"));
    EXPECT_EQ(opened[0].name, QStringLiteral("GL"));
    ClientDataSet passed;
    passed.SetXMLData(opened[0].value.ToString());
    EXPECT_EQ(passed.FieldByName(QStringLiteral("BeginAcctID")).AsInteger(), 100201);
    EXPECT_EQ(passed.FieldByName(QStringLiteral("BeginPeriodID")).AsInteger(), 13);
    EXPECT_EQ(passed.FieldByName(QStringLiteral("BeginDate")).AsDateTime().Date(), QDate(2027, 1, 3));
    for (const char* row : {"0-RMB", "-1-RMB"}) {
        SCOPED_TRACE(row);
        ASSERT_TRUE(Locate(QLatin1String(row)));
        f.UpdateState();
        EXPECT_FALSE(f.btnShow->isEnabled());
    }
    f.ClearList();
    f.UpdateState();
    EXPECT_FALSE(f.btnShow->isEnabled());
    EXPECT_EQ(opened.size(), 1);
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
}

// Dates the frame refuses stop the load before any batch; a begin date
// before the GL start counts from the start period.
TEST_P(DailyForm, RefusedDatesRunNothingAndAnEarlyBeginStartsAtTheGLStart)
{
    TFinGLDailyBForm& f = Form();
    {
        Messages messages;
        f.Batches().ClearMemo();
        Load({2027, 1, 20}, {2027, 1, 10});
        ASSERT_EQ(messages.texts.size(), 1);
        EXPECT_TRUE(messages.texts[0].endsWith(QStringLiteral("输入结束日期无效。"))) << messages.texts[0].toStdString();
        EXPECT_TRUE(f.Batches().Memo().isEmpty());
    }
    Messages messages;
    Load({2026, 1, 15}, {2026, 2, 28});
    ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
    EXPECT_EQ(Where().FieldByName(QStringLiteral("BeginPeriodID")).AsInteger(), ledgertest::kStart);
    // 1001 from the opening of the start period through February's 200.
    ASSERT_TRUE(Locate(QStringLiteral("1001-RMB")));
    EXPECT_EQ(Current().init, D("1000"));
    EXPECT_EQ(Current().balance, D("1200"));
    f.UpdateState();
    EXPECT_TRUE(f.btnShow->isEnabled());
}

class DailyFormNoRight : public DailyForm {
protected:
    void SetUp() override
    {
        withRight = false;
        DailyForm::SetUp();
    }
};

// Without a right on 2073 the report stays empty and opens nothing.
TEST_P(DailyFormNoRight, EmptyReportAndNoDrillDown)
{
    Messages messages;
    TFinGLDailyBForm& f = Form();
    EXPECT_EQ(f.AccessLevel(), 0);
    Load({2027, 1, 3}, {2027, 1, 3});
    EXPECT_TRUE(f.cdsData->Active());
    EXPECT_EQ(f.cdsData->RecordCount(), 0);
    f.UpdateState();
    EXPECT_FALSE(f.btnShow->isEnabled());
    f.btnShow->Click();
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
}

std::string BackendName(const ::testing::TestParamInfo<platform::sql::Backend>& info)
{
    return tallytest::BackendText(info.param);
}

INSTANTIATE_TEST_SUITE_P(Backends, DailyForm, ::testing::ValuesIn(tallytest::Backends()), BackendName);
INSTANTIATE_TEST_SUITE_P(Backends, DailyFormNoRight, ::testing::ValuesIn(tallytest::Backends()), BackendName);

} // namespace
