// The two ledgers opening each other through the shell: the general ledger's
// "明细账" opens the detailed ledger of the focused row with the condition
// record, whose "总账" opens the general ledger again with the detailed
// ledger's record. The shell's OpenModule stand-in creates the real target
// form and hands it the packet as the shell does (SetModuleParams).

#include "framework/tests/FrameworkSetTest.h"
#include "modules/ledgerbooks/FinGLBForm.h"
#include "modules/ledgerbooks/FinGLDetailedBForm.h"
#include "modules/bookbase/tests/LedgerShellFixture.h"
#include "modules/periodclose/tests/MessageLog.h"

#include "controls/widgets/QXCtrls.h"
#include "framework/QXDllExport.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "modules/glqueryframes/FinGLDetailedIfDBFrame.h"
#include "modules/glqueryframes/FinGLIfDBFrame.h"
#include "modules/glqueryframes/GLFramePeriods.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "testing/PluginFixture.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using ledgertest::LedgerBook;
using platform::ClientDataSet;
using platform::Decimal;
using platform::Variant;
using tallytest::Backend;
using tallytest::PluginFixture;

using periodtest::Messages;

// Every form, whether made by the test or by the shell callback, is owned by the fixture, so the
// test can still read a form after the click that opened it has returned.
class LedgerRoundTrip : public frameworktest::FrameworkSetTest {
protected:
    void SetUp() override
    {
        // A false return ends the set-up here, before env is dereferenced below.
        if (!StartPlugin())
            return;
        book = std::make_unique<LedgerBook>(env->server.Set(QStringLiteral("demo")));
        ledgertest::OpenShellOnLedger(*env, *book, {2061, 2062});
        // A fatal gtest failure inside a helper leaves only that helper, so SetUp has to look for
        // it itself before going on.
        if (HasFatalFailure())
            return;
        StartFramework();
        // The shell: a module code opens a new form of that book, which
        // gets the packet through SetModuleParams.
        env->frame.openModule = [this](const QString& code, int, const QString& kind, const QString& name,
                                       const Variant& value) {
            // Logged before the code is looked at, so a request for an unexpected module shows up
            // too. "F062 O:GL GL" reads as code F062, kind "O:GL", name "GL".
            opened << code + u' ' + kind + u' ' + name;
            bool canShow = true;
            if (code == u"F062") {
                details.emplace_back(TQXCustomForm::Create<TFinGLDetailedBForm>());
                // The new form is prepared before it gets the packet, the same order as for F061
                // below.
                details.back()->PrepareModule(canShow);
                details.back()->SetModuleParams(kind, name, value);
                return 42;
            }
            if (code == u"F061") {
                ledgers.emplace_back(TQXCustomForm::Create<TFinGLBForm>());
                ledgers.back()->PrepareModule(canShow);
                ledgers.back()->SetModuleParams(kind, name, value);
                return 43;
            }
            // A code other than the two books opens nothing and answers 0, while 42 and 43 only
            // have to be non-zero and distinct.
            return 0;
        };
    }
    void TearDown() override
    {
        // The forms go first, while the in-process plug-in and the environment they were made in
        // still exist. Left to the destructor of the fixture, they would outlive both, since in
        // and env are reset here.
        details.clear();
        ledgers.clear();
        in.reset();
        env.reset();
    }

    static bool Locate(ClientDataSet& ds, int acct, int period, int kind)
    {
        // A hit makes the found row current, and the Amount calls after it read from that row.
        // DataType 3 is the period total and 4 the year total.
        return ds.Locate(QStringLiteral("AcctID;PeriodID;DataType"),
                         Variant(platform::VariantArray{Variant(acct), Variant(period), Variant(kind)}));
    }
    static Decimal Amount(ClientDataSet& ds, const char* field)
    {
        const Variant v = ds.FieldByName(QLatin1String(field)).Value();
        // An empty amount counts as a default Decimal, so a blank cell can be compared and printed
        // like any other.
        return v.IsEmpty() ? Decimal() : Decimal::FromVariant(v);
    }
    // The general ledger's period and year rows of an account and period
    // as "kind/debit/credit/DC/balance" (the opening row depends on where
    // the range begins).
    static QStringList Rows(ClientDataSet& ds, int acct, int period)
    {
        // The scan moves the cursor to the end of the dataset, so a caller that wants a current
        // row has to locate it again. The texts keep the dataset's order, which makes a comparison
        // of two results depend on order too.
        QStringList out;
        for (ds.First(); !ds.Eof(); ds.Next())
            if (ds.FieldByName(QStringLiteral("AcctID")).AsInteger() == acct &&
                ds.FieldByName(QStringLiteral("PeriodID")).AsInteger() == period &&
                ds.FieldByName(QStringLiteral("DataType")).AsInteger() >= 3)
                out << QStringList{ds.FieldByName(QStringLiteral("DataType")).AsString(),
                                   Amount(ds, "Debit").ToString(), Amount(ds, "Credit").ToString(),
                                   ds.FieldByName(QStringLiteral("DC")).AsString(), Amount(ds, "Balance").ToString()}
                           .join(u'/');
        return out;
    }

    Messages messages;
    std::unique_ptr<LedgerBook> book;
    // Held by pointer because the callback adds to the vector while the test keeps a reference to
    // an earlier form: growth moves the pointers, not the forms.
    std::vector<std::unique_ptr<TFinGLBForm>> ledgers;
    std::vector<std::unique_ptr<TFinGLDetailedBForm>> details;
    QStringList opened;
};

// F061 → F062 → F061: the detailed ledger shows the row's account and
// period with the general ledger's currency and options, its period and
// year totals and closing equal the general ledger's row, and the general
// ledger it opens shows that account's rows of the same period again.
TEST_P(LedgerRoundTrip, GeneralToDetailedAndBack)
{
    const int acct = 1001, period = 13;
    // The first ledger is made by hand and not through the callback, so opened is still empty when
    // the button is clicked.
    ledgers.emplace_back(TQXCustomForm::Create<TFinGLBForm>());
    TFinGLBForm& gl = *ledgers.back();
    bool canShow = true;
    gl.PrepareModule(canShow);
    ClientDataSet& where = *gl.QueryFrame->cdsWhere;
    where.Edit();
    where.FieldByName(QStringLiteral("CurrCode")).SetValue(Variant(QStringLiteral("RMB")));
    where.Post();
    // The range covers two periods, but the focused row belongs to period 13 alone. The detailed
    // ledger must therefore arrive with 13 to 13, which tells the row's period apart from the
    // range of the conditions.
    gl.QueryFrame->periods->SetBegin(2026, 12);
    gl.QueryFrame->periods->SetEnd(2027, 1);
    gl.LoadData(true);
    ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
    const QStringList glRows = Rows(*gl.cdsData, acct, period);
    ASSERT_EQ(glRows.size(), 2) << glRows.join(u' ').toStdString();   // period and year totals
    ASSERT_TRUE(Locate(*gl.cdsData, acct, period, 3));
    const Decimal periodDebit = Amount(*gl.cdsData, "Debit"), periodCredit = Amount(*gl.cdsData, "Credit");
    const Decimal closing = Amount(*gl.cdsData, "Balance");
    ASSERT_TRUE(Locate(*gl.cdsData, acct, period, 4));
    const Decimal yearDebit = Amount(*gl.cdsData, "Debit"), yearCredit = Amount(*gl.cdsData, "Credit");
    // Reading the year totals left the year row current. The button works on the focused row, so
    // the period row is made current again.
    ASSERT_TRUE(Locate(*gl.cdsData, acct, period, 3));
    gl.UpdateState();
    ASSERT_TRUE(gl.btnShow->isEnabled());
    // The click has to reach openModule before it returns, as the request and the new form are
    // checked right after it.
    gl.btnShow->Click();

    // Comparing the whole list also proves that one click made one request.
    ASSERT_EQ(opened, QStringList{QStringLiteral("F062 O:GL GL")});
    ASSERT_EQ(details.size(), 1u);
    TFinGLDetailedBForm& det = *details.front();
    ClientDataSet& detWhere = *det.frame->cdsWhere;
    EXPECT_EQ(detWhere.FieldByName(QStringLiteral("BeginAcctID")).AsInteger(), acct);
    EXPECT_EQ(detWhere.FieldByName(QStringLiteral("BeginPeriodID")).AsInteger(), period);
    EXPECT_EQ(detWhere.FieldByName(QStringLiteral("EndPeriodID")).AsInteger(), period);
    EXPECT_EQ(detWhere.FieldByName(QStringLiteral("CurrCode")).AsString(), QStringLiteral("RMB"));
    EXPECT_TRUE(detWhere.FieldByName(QStringLiteral("DueTag")).AsBoolean());
    ClientDataSet& lines = *det.cdsData;
    ASSERT_GT(lines.RecordCount(), 3);
    // Counts the lines by their text. The amounts are compared only where a total's text matches,
    // so without the counts a ledger lacking its total lines would pass.
    QMap<QString, int> kinds;
    for (lines.First(); !lines.Eof(); lines.Next()) {
        const QString text = lines.FieldByName(QStringLiteral("ItExExplanation")).AsString();
        if (text == u"本期合计") {
            EXPECT_EQ(Amount(lines, "ItDebit"), periodDebit);
            EXPECT_EQ(Amount(lines, "ItCredit"), periodCredit);
            // The closing balance is compared on the period line only; the year line is held to
            // its debit and credit.
            EXPECT_EQ(Amount(lines, "ItBalance"), closing);
        } else if (text == u"本年累计") {
            EXPECT_EQ(Amount(lines, "ItDebit"), yearDebit);
            EXPECT_EQ(Amount(lines, "ItCredit"), yearCredit);
        }
        ++kinds[text];
    }
    EXPECT_EQ(kinds.value(QStringLiteral("本期合计")), 1);
    EXPECT_EQ(kinds.value(QStringLiteral("本年累计")), 1);

    det.UpdateState();
    ASSERT_TRUE(det.btnShow->isEnabled());
    // The handler is called directly here, so the check of isEnabled above is what covers the
    // state of the button.
    det.btnShowClick();
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[1], QStringLiteral("F061 O:GLDetailed GLDetailed"));
    // One ledger from the test and one from the callback; gl and back are both alive from here on.
    ASSERT_EQ(ledgers.size(), 2u);
    TFinGLBForm& back = *ledgers.back();
    ClientDataSet& backWhere = *back.QueryFrame->cdsWhere;
    EXPECT_EQ(backWhere.FieldByName(QStringLiteral("BeginAcctID")).AsInteger(), acct);
    EXPECT_EQ(backWhere.FieldByName(QStringLiteral("BeginPeriodID")).AsInteger(), period);
    EXPECT_EQ(backWhere.FieldByName(QStringLiteral("EndPeriodID")).AsInteger(), period);
    EXPECT_EQ(backWhere.FieldByName(QStringLiteral("CurrCode")).AsString(), QStringLiteral("RMB"));
    // The test never calls LoadData on this form, so the rows must come from the packet it was
    // handed. They can equal those of the wider first load because Rows leaves out kinds below 3,
    // such as the opening row, which depends on the start of the range.
    EXPECT_EQ(Rows(*back.cdsData, acct, period), glRows);
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
}

// The test runs once for each backend in the list, and the backend's text becomes the suffix of
// the test name, so it must be unique and valid in a gtest name.
INSTANTIATE_TEST_SUITE_P(Backends, LedgerRoundTrip, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

} // namespace
