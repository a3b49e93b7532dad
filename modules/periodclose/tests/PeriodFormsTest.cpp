// The voucher posting and voucher data check forms offscreen, on a shell
// logged in to the in-process server with the ledger of LedgerFixture: what
// they show, what a run posts or counts, and the messages. Pictures go to
// $TALLY_RENDER_DIR when it is set.

#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "modules/periodclose/FinGLVoucherCheckMForm.h"
#include "modules/periodclose/FinGLVoucherPostMForm.h"
#include "modules/periodclose/tests/FormScript.h"
#include "ledger/tests/LedgerFixture.h"
#include "modules/periodclose/tests/MessageLog.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/Editors.h"
#include "testing/PluginFixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

using namespace periodtest;

namespace {

// Four vouchers in period 2 on which the expected results of the tests below rest. Each balances:
// 100, 40, 12.5 + 0.1 = 12.6, and 1000, so together they come to 1,152.60 on either side. Their
// dates lie on both sides of 12 February, the date used for the partial posting. Changing an
// amount, date or number here changes the expected texts below.
class PeriodForms : public ShellLedgerTest {
protected:
    QList<int> Rights() const override { return {2050, 2051, 2055}; }
    void Seed() override
    {
        Add({201, 2, QDate(2026, 2, 5), "AC", 1, "N", {{1001, "RMB", "100", "", "100", "", ""}, {6001, "RMB", "", "100", "", "100", ""}}, "0001"});
        Add({202, 2, QDate(2026, 2, 10), "CG", 0, "N", {{5001, "RMB", "40", "", "40", "", "", 7}, {2202, "RMB", "", "40", "", "40", "", 7}}, "0002"});
        // Two debit lines on the same account against one credit: a count taken over lines instead
        // of vouchers would show up here. The 0.1 line is also the one whose rate the check test
        // spoils.
        Add({203, 2, QDate(2026, 2, 20), "CG", 0, "Y",
             {{5001, "RMB", "12.5", "", "12.5", "", ""}, {5001, "RMB", "0.1", "", "0.1", "", ""}, {1002, "RMB", "", "12.6", "", "12.6", ""}}, "0003"});
        Add({204, 2, QDate(2026, 2, 25), "CA", 0, "N", {{5001, "RMB", "1000", "", "1000", "", ""}, {2202, "RMB", "", "1000", "", "1000", ""}}, "0004"});
    }
};

// The date held by the editor in ISO form without its time, or an empty text when the editor holds
// no value, so a missing date fails a comparison instead of being converted.
QString DateText(platform::ui::DateEdit& e)
{
    const platform::Variant v = e.EditValue();
    return v.IsEmpty() || v.IsNull() ? QString() : v.ToDateTime().Date().toString(Qt::ISODate);
}

// One form goes through four clicks of the run button, and each run works on what the run before
// it left: declined, up to a date, all, and nothing left. The order of the clicks is therefore
// part of the test.
TEST_P(PeriodForms, PostingFormShowsThePeriodAndPostsAllOrUpToADate)
{
    auto form = Shown<TFinGLVoucherPostMForm>();
    EXPECT_EQ(form->GetTitle(), QStringLiteral("凭证登帐"));
    EXPECT_EQ(form->edYear->value(), 2026);
    EXPECT_EQ(form->edPeriodNo->value(), 2);
    // The date starts at the last day of the period even while its editor is hidden.
    EXPECT_EQ(DateText(*form->edDate), QStringLiteral("2026-02-28"));
    EXPECT_TRUE(form->ckAll->isChecked());
    EXPECT_FALSE(form->edDate->isVisible());
    EXPECT_TRUE(form->btnRun->isEnabled());
    EXPECT_FALSE(form->lbInfo->isVisible());

    form->ckForDate->click();
    EXPECT_TRUE(form->edDate->isVisible());
    // 12 February falls between voucher 202 (the 10th) and 203 (the 20th), so the dated run takes
    // 201 and 202, which gives the count 2.
    form->edDate->SetEditValue(platform::Variant(platform::DateTime::FromDate(QDate(2026, 2, 12))));
    Render(*form, QStringLiteral("FinGLVoucherPostMForm"), 520);
    Messages m;
    m.Answer({2});   // declined: nothing happens
    form->btnRun->click();
    // One yes for each of the three clicks that follow: the dated run, the run for all, and the
    // run that finds nothing.
    m.Answer({1, 1, 1});
    form->btnRun->click();
    // Going back to all must hide the date and also put it back to the period's end, so that the
    // 12th does not linger for a later dated run.
    form->ckAll->click();
    EXPECT_FALSE(form->edDate->isVisible());
    EXPECT_EQ(DateText(*form->edDate), QStringLiteral("2026-02-28"));
    form->btnRun->click();
    form->btnRun->click();
    // Comparing the whole list checks order and number as well as wording. The declined question
    // is followed directly by the next question, with no result between them. The run for all
    // posts one voucher, although two are dated after the 12th.
    EXPECT_EQ(m.texts, (QStringList{QStringLiteral("question:是否进行凭证登帐处理？"), QStringLiteral("question:是否进行凭证登帐处理？"),
                                    QStringLiteral("information:凭证登帐执行完成，成功登帐凭证总数为 2 张。"),
                                    QStringLiteral("question:是否进行凭证登帐处理？"),
                                    QStringLiteral("information:凭证登帐执行完成，成功登帐凭证总数为 1 张。"),
                                    QStringLiteral("question:是否进行凭证登帐处理？"),
                                    QStringLiteral("information:本期间内没有凭证需要登帐。")}));
    EXPECT_EQ(Status(201), QStringLiteral("CL/已登帐/") + tallytest::PluginFixture::User);
    ExpectTablesEqualTheReference(QStringLiteral("posted by the form"));
}

// Three runs that must each stop, every one from a different cause put straight into the tables
// while the form stays open. Each cause is undone before the next, so that a message can be tied
// to its own cause.
TEST_P(PeriodForms, PostingFormStopsWithItsMessages)
{
    auto form = Shown<TFinGLVoucherPostMForm>();
    Messages m;
    // Another session closed the period after the form was shown.
    Set().Execute(QStringLiteral("UPDATE T0100000 SET GLNowPeriodID = 3 WHERE DefID = 1"));
    m.Answer({1});
    form->btnRun->click();
    Set().Execute(QStringLiteral("UPDATE T0100000 SET GLNowPeriodID = 2 WHERE DefID = 1"));
    // An unbalanced voucher.
    Set().Execute(QStringLiteral("UPDATE T0210120 SET ItCredit = 39 WHERE DocEntry = 202 AND DocIt = 2"));
    // Voucher 202 now has a debit of 40 against a credit of 39.
    m.Answer({1});
    form->btnRun->click();
    // A server failure is an error.
    Set().Execute(QStringLiteral("UPDATE T0210120 SET ItCredit = 40 WHERE DocEntry = 202 AND DocIt = 2"));
    // With the credit back at 40, the missing currency in voucher 201 is the new cause.
    Set().Execute(QStringLiteral("UPDATE T0210120 SET ItCur = NULL WHERE DocEntry = 201 AND DocIt = 2"));
    m.Answer({1});
    form->btnRun->click();
    // Each run leaves a question and then its result, so the results stand at the odd positions 1,
    // 3 and 5.
    ASSERT_EQ(m.texts.size(), 6);
    EXPECT_EQ(m.texts[1], QStringLiteral("warning:会计当前期间已改变，无法对 2026 年第 2 期的凭证执行登帐。"));
    EXPECT_EQ(m.texts[3], QStringLiteral("warning:记账凭证 [记 - 0002] 借贷不平衡，不能登帐。"));
    // Just the kind is compared, since the rest of the text is not fixed by this test, which runs
    // on two databases.
    EXPECT_TRUE(m.texts[5].startsWith(QStringLiteral("error:"))) << m.texts[5].toStdString();
    // A run that stops must leave no voucher posted, not even the balanced ones beside the faulty
    // one.
    EXPECT_EQ(Set().Value(QStringLiteral("SELECT COUNT(*) FROM T0210100 WHERE DueTag = 1")).ToInt(), 0);
    ExpectTablesEqualTheReference(QStringLiteral("nothing posted"));

    // Without a GL start period nothing may be posted.
    Set().Execute(QStringLiteral("UPDATE T0100000 SET GLStartPeriodID = 0 WHERE DefID = 1"));
    // Showing the same form again makes it read the settings anew. Without a start period it falls
    // back to the year of the system date and period 1.
    bool canShow = true;
    form->ShowModule(canShow);
    EXPECT_FALSE(form->btnRun->isEnabled());
    EXPECT_TRUE(form->lbInfo->isVisible());
    EXPECT_EQ(form->edYear->value(), QXDllExport::GetSysDate().Date().year());
    EXPECT_EQ(form->edPeriodNo->value(), 1);
    Render(*form, QStringLiteral("FinGLVoucherPostMForm-nostart"), 520);
}

// The check form writes its result into the form, so these runs need no scripted answers. The
// first run shows that rates are repaired even when no voucher is counted; the later ones narrow
// the selection by number and maker.
TEST_P(PeriodForms, CheckFormCountsVouchersOnceAndRepairsRates)
{
    auto form = Shown<TFinGLVoucherCheckMForm>();
    EXPECT_EQ(form->GetTitle(), QStringLiteral("凭证检查"));
    EXPECT_EQ(DateText(*form->edBegin), QStringLiteral("2026-02-01"));
    EXPECT_EQ(DateText(*form->edEnd), QStringLiteral("2026-02-28"));
    ASSERT_TRUE(form->cdsNumCa->Active());
    form->cdsNumCa->First();
    EXPECT_EQ(form->cdsNumCa->FieldByName(QStringLiteral("NumDesc")).AsString(), QStringLiteral("全部"));
    EXPECT_EQ(form->edPZZ->DisplayText(), QStringLiteral("全部"));
    EXPECT_FALSE(form->edB_PZH->isEnabled());
    // A system-currency line with rate 0 on or after the begin date.
    Set().Execute(QStringLiteral("UPDATE T0210120 SET ExchRate = 0, ItDebitFC = NULL WHERE DocEntry = 203 AND DocIt = 2"));

    const auto run = [&] {
        form->btnRun->click();
        return form->edResult->TextWidget()->toPlainText();
    };
    EXPECT_EQ(run(), QStringLiteral("没有需要检查的记账凭证。"));   // nothing posted yet
    EXPECT_EQ(Set().Value(QStringLiteral("SELECT ExchRate FROM T0210120 WHERE DocEntry = 203 AND DocIt = 2")).ToInt(), 1);
    // The foreign amount was NULL and is filled from the debit of 0.1 at rate 1. It is compared as
    // a decimal, so no binary rounding enters.
    EXPECT_TRUE(glref::Dec(Set().Value(QStringLiteral("SELECT ItDebitFC FROM T0210120 WHERE DocEntry = 203 AND DocIt = 2"))) == D("0.1"));

    // From here on unposted vouchers are counted too; without this the result would stay empty, as
    // nothing has been posted.
    form->ckDug->setChecked(true);
    // Three lines of 203 count once; its amounts add to the sums.
    EXPECT_EQ(run(), QStringLiteral("共检查 4 张记账凭证\n　借方金额合计：1,152.60\n　贷方金额合计：1,152.60"));
    // A selection and the text it must give. A numCa of -1 is the entry 全部; from and to are
    // voucher numbers.
    struct Case {
        const char* name;
        int numCa, from, to;
        const char* maker;
        const char* result;
    };
    // Numbers 2 to 3 pick 202 and 203: 40 + 12.60 = 52.60. The quote in the maker's name must
    // reach the query as data and simply match nothing.
    const Case cases[] = {
        {"numbers 2 to 3 of word 记", 1, 2, 3, "", "共检查 2 张记账凭证\n　借方金额合计：52.60\n　贷方金额合计：52.60"},
        {"one bound 0 is no range", 1, 0, 3, "", "共检查 4 张记账凭证\n　借方金额合计：1,152.60\n　贷方金额合计：1,152.60"},
        {"全部 ignores the numbers", -1, 2, 3, "", "共检查 4 张记账凭证\n　借方金额合计：1,152.60\n　贷方金额合计：1,152.60"},
        {"a maker with a quote", -1, 0, 0, "O'Neil", "没有需要检查的记账凭证。"},
        {"the maker, trimmed", -1, 0, 0, " 张三 ", "共检查 4 张记账凭证\n　借方金额合计：1,152.60\n　贷方金额合计：1,152.60"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form->edPZZ->SetEditValue(platform::Variant(c.numCa));
        // The handler is called by hand once before the numbers are set, to enable or disable
        // their boxes, and once after, to show that 全部 clears numbers already entered.
        form->edPZZPropertiesEditValueChanged();
        EXPECT_EQ(form->edB_PZH->isEnabled(), c.numCa != -1);
        form->edB_PZH->setValue(c.from);
        form->edE_PZH->setValue(c.to);
        form->edPZZPropertiesEditValueChanged();
        if (c.numCa == -1) {
            EXPECT_EQ(form->edB_PZH->value() + form->edE_PZH->value(), 0);
        }
        form->edZDR->setText(QString::fromUtf8(c.maker));
        EXPECT_EQ(run(), QString::fromUtf8(c.result));
    }
    Render(*form, QStringLiteral("FinGLVoucherCheckMForm"), 520);
}

// Runs every PeriodForms test once on each database, with the backend's text as the suffix of the
// test name.
INSTANTIATE_TEST_SUITE_P(Backends, PeriodForms, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& p) { return tallytest::BackendText(p.param); });

} // namespace
