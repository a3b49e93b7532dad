// Payment terms of the trade documents: the dates and texts of each term
// case, the term applied to the header, and the payment-term dialog over a
// return of the in-process server (days derived from the header's dates,
// "确认" writing only in an editing mode, the due-day warning).

#include "controls/QXUtils.h"
#include "documents/dialogs/ShowPayTermForm.h"
#include "documents/tests/ReturnFixture.h"
#include "documents/tests/TestDoc.h"
#include "documents/tests/TestReturn.h"
#include "platform/ui/Editors.h"
#include "testing/ModalSteps.h"

#include <QDir>
#include <QLabel>
#include <gtest/gtest.h>

using platform::Decimal;
using platform::Variant;

namespace {

using doctest_return::TTestReturnDM;

Decimal D(const char* text)
{
    return *Decimal::FromString(QString::fromLatin1(text));
}

TEST(PayTermRules, DatesOfEachCase)
{
    struct Case {
        int termCase;
        QDate doc;
        int days;
        QDate expected;
    };
    const Case cases[] = {
        {4, {2026, 2, 10}, 31, {2026, 2, 28}}, {4, {2028, 2, 10}, 31, {2028, 2, 29}}, {4, {2026, 4, 3}, 30, {2026, 4, 30}},
        {4, {2026, 4, 3}, 31, {2026, 4, 30}},  {4, {2026, 4, 3}, 0, {2026, 4, 1}},    {6, {2026, 1, 31}, 31, {2026, 2, 28}},
        {6, {2026, 1, 31}, 15, {2026, 2, 15}}, {5, {2026, 3, 15}, 10, {2026, 4, 11}}, {5, {2026, 3, 15}, 30, {2026, 5, 1}},
        {5, {2026, 12, 15}, 0, {2027, 1, 1}},  {3, {2026, 3, 5}, 60, {2026, 5, 4}},   {1, {2026, 3, 5}, 0, {2026, 3, 5}},
        {9, {2026, 3, 5}, 2, {2026, 3, 7}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShowPayTermForm::TermDate(c.termCase, c.doc, c.days), c.expected) << c.termCase << ' ' << c.days;

    // The days a date stands for, as the dialog reopens them: no cap for
    // days counted from the document date, a month's last day as 31.
    EXPECT_EQ(ShowPayTermForm::TermDays(3, {2026, 3, 1}, {2026, 5, 30}), 90);
    EXPECT_EQ(ShowPayTermForm::TermDays(3, {2026, 3, 5}, {2026, 3, 1}), 0);
    EXPECT_EQ(ShowPayTermForm::TermDays(4, {2026, 2, 10}, {2026, 2, 28}), 31);
    EXPECT_EQ(ShowPayTermForm::TermDays(6, {2026, 1, 31}, {2026, 2, 10}), 10);
    EXPECT_EQ(ShowPayTermForm::TermDays(5, {2026, 3, 15}, {2026, 4, 11}), 10);
}

TEST(PayTermRules, TermTexts)
{
    struct Case {
        int termCase;
        int disc;
        int due;
        const char* percent;
        const char* text;
        const char* dialog;
    };
    const Case cases[] = {
        {3, 10, 30, "2", "30天到期；10天内减2%", "30天到期；10天内减2%"},
        {3, 10, 30, "0", "30天到期", "30天到期"},
        {4, 10, 31, "2.5", "本月月底前付清；10号前减2.5%", "本月月底前付清；10号前减2.5%"},
        {4, 31, 20, "1.25", "本月20号前付清；本月月底前减1.25%", "本月20号前付清；本月月底前减1.25%"},
        {6, 5, 31, "0", "下月月底前付清", "下月月底前付清"},
        {6, 31, 10, "3", "下月10号前付清；下月月底前减3%", "下月10号前付清；下月月底前减3%"},
        {5, 10, 30, "2", "月结后30天内付清；10天内减2%", "月结后30天内付清；10天内减2%"},
        {1, 10, 30, "2", "货到付款", "货到付款"},
        {2, 0, 0, "0", "预缴", "预缴"},
        {7, 0, 10, "0", "未知", "未知"},
        // Due days 0 name the case in the dialog.
        {3, 10, 0, "2", "0天到期；10天内减2%", "于某日内付款"},
        {4, 0, 0, "0", "本月0号前付清", "于本月某日前付款"},
        {5, 0, 0, "0", "月结后0天内付清", "于本月结后某日内付款"},
        {6, 0, 0, "0", "下月0号前付清", "于下月某日前付款"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TDocEntryDM::BuildPayTermText(c.termCase, c.disc, c.due, D(c.percent), D("9")), QString::fromUtf8(c.text));
        EXPECT_EQ(ShowPayTermForm::TermText(c.termCase, c.disc, c.due, D(c.percent), true), QString::fromUtf8(c.dialog));
    }
}

// A return of the fixture's group with the account set's payment terms:
// 1 cash on delivery, 2 by month end (discount by the 10th), 3 30 days
// (10 days 2 %), 4 next month's end, 5 30 days after the month's end.
class PayTerms : public doctest_return::ReturnEntry {
protected:
    void SetUp() override
    {
        ReturnEntry::SetUp();
        if (!IsSkipped() && !HasFatalFailure())
            env->shell->ReopenListDataSet(QStringLiteral("CDS_PayTerm"));
    }
    void Seed() override
    {
        Execute(QStringLiteral(
            "INSERT INTO T0100043 (PayTerm, TermDesc, PayTermCase, DiscDays, DueDays, DiscPrcnt, FeePrcnt) VALUES "
            "(1, '货到付款', 1, 0, 0, 0, 0), (2, '本月月底', 4, 10, 31, 2.5, 1.5), (3, '30天', 3, 10, 30, 2, 1), "
            "(4, '下月月底', 6, 31, 31, 0, 0), (5, '月结30天', 5, 10, 30, 0, 0)"));
    }
    static QDate Date(TTestReturnDM& dm, const char* field)
    {
        const platform::Field& f = dm.cdsEntry.FieldByName(QLatin1String(field));
        return f.IsNull() ? QDate() : f.AsDateTime().Date();
    }
    static QString Terms(TTestReturnDM& dm)
    {
        return dm.Header("PayTerm") + u' ' + Date(dm, "TaxDate").toString(Qt::ISODate) + u' ' +
               Date(dm, "DueDate").toString(Qt::ISODate) + u' ' + dm.Header("TermDiscPrcnt") + u' ' +
               dm.Header("TermFeePrcnt") + u' ' + dm.Header("PayTermText");
    }
    static void SetDate(TTestReturnDM& dm, const char* field, QDate date)
    {
        dm.SetHeader(field, Variant(platform::DateTime::FromDate(date)));
    }
};

TEST_P(PayTerms, TheTermIntoTheHeader)
{
    TTestReturnDM dm;
    dm.NewDocument();
    struct Case {
        int term;
        QDate doc;
        const char* expected;
    };
    const Case cases[] = {
        {2, {2026, 2, 10}, " 2026-02-10 2026-02-28 2.5 1.5 本月月底前付清；10号前减2.5%"},
        {4, {2026, 1, 31}, " 2026-02-28 2026-02-28 0 0 下月月底前付清"},
        {5, {2026, 3, 15}, " 2026-04-11 2026-05-01 0 0 月结后30天内付清"},
        {3, {2026, 3, 5}, " 2026-03-15 2026-04-04 2 1 30天到期；10天内减2%"},
    };
    for (const Case& c : cases) {
        SetDate(dm, "DocDate", c.doc);
        dm.ApplyPayTerm(c.term);
        // The term code itself is the lookup's: ApplyPayTerm leaves it.
        EXPECT_EQ(Terms(dm), dm.Header("PayTerm") + QString::fromUtf8(c.expected)) << c.term;
    }
    // A code the list does not hold, or a document that is not editable,
    // changes nothing.
    const QString before = Terms(dm);
    dm.ApplyPayTerm(99);
    EXPECT_EQ(Terms(dm), before);
    dm.SetState(3);
    dm.ApplyPayTerm(2);
    EXPECT_EQ(Terms(dm), before);
}

// Dates set by hand reopen as the days they stand for (60 days, over the
// 31 a term's editor would show), "确认" keeps them and writes the text of
// those days; a term picked in the dialog brings its own values.
TEST_P(PayTerms, TheDialogStartsFromTheHeadersDates)
{
    TTestReturnDM dm;
    dm.NewDocument();
    dm.SetHeader("PayTerm", Variant(3));
    dm.ApplyPayTerm(3);
    SetDate(dm, "TaxDate", {2026, 3, 8});
    SetDate(dm, "DueDate", {2026, 5, 4});
    dm.SetHeader("DocTotalFC", Variant(1000));
    QString shown;
    tallytest::ModalSteps steps{{QStringLiteral("ShowPayTermForm"), [&](QDialog& d) {
                                     auto& form = static_cast<TShowPayTermForm&>(d);
                                     shown = form.edDiscDays->EditValue().ToString() + u' ' +
                                             form.edDueDays->EditValue().ToString() + u' ' +
                                             form.edPayTerm->DisplayText() + u' ' + form.lbTaxValue->text() + u' ' +
                                             form.lbDueValue->text() + u' ' + QString::number(form.DayListsShown());
                                     if (const QString dir = qEnvironmentVariable("TALLY_RENDER_DIR"); !dir.isEmpty()) {
                                         QDir().mkpath(dir);
                                         form.grab().save(dir + QStringLiteral("/ShowPayTermForm.png"));
                                     }
                                     form.btnOkClick();
                                 }}};
    dm.ShowPayTermDialog();
    ASSERT_TRUE(steps.Finished());
    EXPECT_EQ(shown, QStringLiteral("3 60 60天到期；3天内减2% 20.00 10.00 0"));
    EXPECT_EQ(Terms(dm), QStringLiteral("3 2026-03-08 2026-05-04 2 1 60天到期；3天内减2%"));

    // Term 2 picked in the dialog: its day lists, days and percentages.
    tallytest::ModalSteps pick{{QStringLiteral("ShowPayTermForm"), [&](QDialog& d) {
                                    auto& form = static_cast<TShowPayTermForm&>(d);
                                    form.edPayTerm->SetEditValue(Variant(2));
                                    form.edPayTermPropertiesEditValueChanged();
                                    shown = form.edListDiscDays->DisplayText() + u' ' + form.edListDueDays->DisplayText() +
                                            u' ' + form.lbTaxDate->text() + u' ' + form.lbDueDate->text() + u' ' +
                                            QString::number(form.DayListsShown());
                                    if (const QString dir = qEnvironmentVariable("TALLY_RENDER_DIR"); !dir.isEmpty())
                                        form.grab().save(dir + QStringLiteral("/ShowPayTermForm-DayLists.png"));
                                    form.btnOkClick();
                                }}};
    dm.ShowPayTermDialog();
    ASSERT_TRUE(pick.Finished());
    const QString march31 = QXUtils::FormatDateYMD(platform::DateTime::FromDate({2026, 3, 31}));
    EXPECT_EQ(shown, QStringLiteral("10号 月底 ") + QXUtils::FormatDateYMD(platform::DateTime::FromDate({2026, 3, 10})) +
                         u' ' + march31 + QStringLiteral(" 1"));
    EXPECT_EQ(Terms(dm), QStringLiteral("2 2026-03-10 2026-03-31 2.5 1.5 本月月底前付清；10号前减2.5%"));
}

// Browse mode: the dialog shows the term, "确认" writes nothing; an empty
// due-day list is refused with its warning and the dialog stays open.
TEST_P(PayTerms, BrowseModeWritesNothingAndTheDueDayIsRequired)
{
    TTestReturnDM dm;
    dm.NewDocument();
    dm.SetHeader("PayTerm", Variant(2));
    dm.ApplyPayTerm(2);
    const QString before = Terms(dm);
    billtest::Warnings warnings;
    bool stayed = false;
    tallytest::ModalSteps steps{{QStringLiteral("ShowPayTermForm"), [&](QDialog& d) {
                                     auto& form = static_cast<TShowPayTermForm&>(d);
                                     form.edListDueDays->SetEditValue(Variant::Null());
                                     form.btnOkClick();
                                     stayed = form.isVisible();
                                     form.edListDueDays->SetEditValue(Variant(15));
                                     form.DayListValidated(form.edListDueDays, 31);
                                     form.btnOkClick();
                                 }},
                                {QStringLiteral("ShowPayTermForm"), [&](QDialog& d) {
                                     auto& form = static_cast<TShowPayTermForm&>(d);
                                     form.edListDueDays->SetEditValue(Variant(20));
                                     form.DayListValidated(form.edListDueDays, 31);
                                     form.btnOkClick();
                                 }}};
    dm.SetState(3);
    dm.ShowPayTermDialog();
    EXPECT_EQ(Terms(dm), before);
    dm.SetState(1);
    dm.ShowPayTermDialog();
    ASSERT_TRUE(steps.Finished());
    EXPECT_TRUE(stayed);
    EXPECT_EQ(warnings.texts, QStringList{QStringLiteral("warning:必须指定结欠日数")});
    EXPECT_EQ(Terms(dm), QStringLiteral("2 2026-03-10 2026-03-20 2.5 1.5 本月20号前付清；10号前减2.5%"));
}

// On the entry form the form's own edit mode decides: browse writes
// nothing, the edit mode of a saved draft writes.
TEST_P(PayTerms, TheEntryFormsEditModeDecides)
{
    std::unique_ptr<TDocEntryForm> form(TQXCustomForm::Create<TDocEntryForm>());
    doctest::BuildTestDocForm(*form, doctest_return::ReturnType);
    auto& dm = static_cast<TTestReturnDM&>(*form->DataModule());
    dm.NewDocument();
    dm.SetHeader("PayTerm", Variant(3));
    dm.ApplyPayTerm(3);
    const QString before = Terms(dm);
    const auto dueDays = [](int days) {
        return tallytest::ModalSteps::Step{QStringLiteral("ShowPayTermForm"), [days](QDialog& d) {
                                               auto& dialog = static_cast<TShowPayTermForm&>(d);
                                               dialog.edDueDays->SetEditValue(Variant(days));
                                               dialog.NumberValidated(dialog.edDueDays);
                                               dialog.btnOkClick();
                                           }};
    };
    for (const int mode : {1, 3}) {
        form->SetEditMode(mode);
        tallytest::ModalSteps steps{dueDays(45)};
        dm.ShowPayTermDialog();
        ASSERT_TRUE(steps.Finished());
        EXPECT_EQ(Terms(dm), mode == 1 ? before : QStringLiteral("3 2026-03-15 2026-04-19 2 1 45天到期；10天内减2%")) << mode;
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, PayTerms,
                         ::testing::Values(platform::sql::Backend::SQLite, platform::sql::Backend::PostgreSQL),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

} // namespace
