// The periods dialog against the in-process server: a new table from the
// session date, the caller's table kept, edited start dates (refused and
// accepted), the first-year shift, the voucher lock of the grid, the
// activate and freeze buttons, and the table handed back.

#include "framework/QXDllExportHelpers.h"
#include "framework/tests/FrameworkSetTest.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "modules/navhub/PeriodsMForm.h"
#include "modules/navhub/tests/NavhubTestUtil.h"
#include "platform/data/Abort.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/GridView.h"
#include "testing/MessageDialogScript.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

using frameworktest::InProcessPlugin;
using platform::DateTime;
using platform::Variant;
using tallytest::PluginFixture;

namespace {

// Answers message dialogs in place of a user and keeps each as "kind text" in order, so that a
// test can check both the wording and how many appeared.
struct Messages : tallytest::MessageDialogScript {
    QStringList seen;
    int Answered(const QString& kind, const QString& text) override
    {
        seen << kind + u' ' + text;
        // Questions take their answer from the script a test queues with Answer; other kinds are
        // acknowledged with 1.
        return kind == u"question" ? NextAnswer(2) : 1;
    }
};

// Runs once for each database backend. The fixture owns the dialog, and opening another one
// replaces it.
class PeriodsDialog : public frameworktest::FrameworkSetTest {
protected:
    // The table and the three settings must be in place before show(), because showing the dialog
    // builds the year tree and may replace them, as the test with first year 0 checks.
    TPeriodsMForm& Open(int firstYear, int perYear, bool editable, const PeriodLayout::Rows& rows = {})
    {
        form.reset(TQXCustomForm::Create<TPeriodsMForm>());
        if (!rows.empty()) {
            // The caller's table: a dataset of the provider's row layout.
            platform::ClientDataSet ds;
            TPeriodsMForm::DefineFields(ds);
            for (const PeriodLayout::PeriodRow& r : rows) {
                ds.Append();
                ds.FieldByName(QStringLiteral("PeriodID")).SetValue(Variant(r.periodId));
                ds.FieldByName(QStringLiteral("Year")).SetValue(Variant(r.year));
                ds.FieldByName(QStringLiteral("No")).SetValue(Variant(r.no));
                ds.FieldByName(QStringLiteral("PeriodCode")).SetValue(Variant(r.code));
                ds.FieldByName(QStringLiteral("PeriodName")).SetValue(Variant(r.name));
                ds.FieldByName(QStringLiteral("Active")).SetValue(Variant(r.active));
                // Locked is written as Y and GLPost as true whatever the row says. NewTable gives
                // N and false, so these values mark rows that came from the caller.
                ds.FieldByName(QStringLiteral("Locked")).SetValue(Variant(QStringLiteral("Y")));
                ds.FieldByName(QStringLiteral("PostingFrom")).SetValue(Variant(DateTime::FromDate(r.from)));
                ds.FieldByName(QStringLiteral("PostingTo")).SetValue(Variant(DateTime::FromDate(r.to)));
                ds.FieldByName(QStringLiteral("GLPost")).SetValue(Variant(true));
                ds.Post();
            }
            // Turns the appended rows into the unchanged base state, so the dialog does not
            // receive them as pending inserts.
            ds.MergeChangeLog();
            form->cdsPeriod->SetData(ds.Data());
        }
        form->FirstYear = firstYear;
        form->PeriodsPerYear = perYear;
        form->StructureEditable = editable;
        form->show();
        // Lets events queued by the showing run before a test reads the widgets.
        QApplication::processEvents();
        return *form;
    }
    // The shown year's rows: "No from to active".
    static QStringList Shown(platform::ClientDataSet& ds)
    {
        // The walk moves the dataset's cursor to the end, so a test has to locate a row again
        // before it reads single fields.
        QStringList out;
        for (ds.First(); !ds.Eof(); ds.Next())
            out << ds.FieldByName(QStringLiteral("No")).AsString() + u' ' +
                       ds.FieldByName(QStringLiteral("PostingFrom")).AsDateTime().Date().toString(Qt::ISODate) +
                       u' ' + ds.FieldByName(QStringLiteral("PostingTo")).AsDateTime().Date().toString(Qt::ISODate) +
                       u' ' + ds.FieldByName(QStringLiteral("Active")).AsString();
        return out;
    }
    // Edits a start the way the grid would: find the period in the shown year, change the field,
    // leave edit mode.
    static void SetStart(platform::ClientDataSet& ds, int no, const Variant& value)
    {
        ASSERT_TRUE(ds.Locate(QStringLiteral("No"), Variant(no)));
        ds.Edit();
        // A refused date ends the assignment with AbortError. It is caught here so that the edit
        // is still closed and the test can look at the messages and the kept date.
        try {
            ds.FieldByName(QStringLiteral("PostingFrom")).SetValue(value);
        } catch (const platform::AbortError&) {
        }
        ds.CheckBrowseMode();
    }

    std::unique_ptr<TPeriodsMForm> form;
};

TEST_P(PeriodsDialog, NewTableStartsThreeYearsBeforeTheSessionDate)
{
    // Taken from the session date, not fixed, so the test holds in any year: a session in 2026
    // gives 2023 as the first year.
    const int year = QXDllExport::GetSysDate().Date().year() - 3;
    // With a first year of 0 the dialog starts afresh: the table from 1999, the 13 periods and the
    // locked structure passed here are all replaced.
    TPeriodsMForm& f = Open(0, 13, false, PeriodLayout::NewTable(1999));
    EXPECT_TRUE(f.StructureEditable);
    EXPECT_EQ(f.FirstYear, year);
    EXPECT_TRUE(f.rb12->isChecked());
    EXPECT_EQ(f.CheckedPeriodsPerYear(), 12);
    EXPECT_EQ(f.ShownYear(), year);
    EXPECT_EQ(f.tvPeriod->topLevelItem(0)->text(0), QStringLiteral("会计年度"));
    EXPECT_EQ(f.tvPeriod->topLevelItem(0)->childCount(), 50);
    // cdsPeriod holds only the shown year, while PeriodData() hands back all 50 years, 600 rows,
    // without a change log.
    EXPECT_EQ(f.cdsPeriod->RecordCount(), 12);
    EXPECT_EQ(f.cdsPeriod->FieldByName(QStringLiteral("PeriodID")).AsInteger(), year * 100 + 1);

    platform::ClientDataSet back;
    back.SetData(f.PeriodData());
    EXPECT_EQ(back.RecordCount(), 600);
    EXPECT_EQ(back.ChangeCount(), 0);
}

TEST_P(PeriodsDialog, CallersTableIsKeptAndFrozenWhenSaved)
{
    PeriodLayout::Rows rows = PeriodLayout::NewTable(2020);
    PeriodLayout::SplitThirteenth(rows);
    // A saved structure: the 13 periods follow from the caller's setting, and neither the period
    // count nor the first year can be changed.
    TPeriodsMForm& f = Open(2020, 13, false, rows);
    EXPECT_TRUE(f.rb13->isChecked());
    EXPECT_FALSE(f.rb12->isEnabled());
    EXPECT_TRUE(f.edYear->isReadOnly());
    EXPECT_EQ(f.cdsPeriod->RecordCount(), 13);
    EXPECT_EQ(f.cdsPeriod->FieldByName(QStringLiteral("Locked")).AsString(), QStringLiteral("Y"));
    f.edYear->setText(QStringLiteral("2022"));
    // Calling the timer's handler directly handles the typed year without waiting for the timer.
    f.TimerTimer();
    EXPECT_EQ(f.FirstYear, 2020);   // the structure stays as saved
}

TEST_P(PeriodsDialog, TakesTheProvidersRows)
{
    // Open() is not used because the rows come from the provider itself, through the dialog's own
    // connection, which checks that their layout fits the dialog.
    form.reset(TQXCustomForm::Create<TPeriodsMForm>());
    platform::ClientDataSet stored;
    stored.SetRemoteServer(form->Connection());
    stored.SetProviderName(QStringLiteral("QX_FINPostingPeriods"));
    stored.Open();
    form->cdsPeriod->SetData(stored.Data());
    form->FirstYear = 2026;
    form->PeriodsPerYear = 12;
    form->StructureEditable = true;
    form->show();
    EXPECT_EQ(form->cdsPeriod->RecordCount(), 12);
    form->rb13->click();
    platform::ClientDataSet back;
    back.SetData(form->PeriodData());
    // The stored table covers a single year, so the split adds one row, not fifty. Its id is 2026
    // * 100 + 13 = 202613.
    EXPECT_EQ(back.RecordCount(), 13);
    ASSERT_TRUE(back.Locate(QStringLiteral("PeriodID"), Variant(202613)));
    EXPECT_FALSE(back.FieldByName(QStringLiteral("InvPost")).AsBoolean());
}

TEST_P(PeriodsDialog, TwelveThirteenTwelve)
{
    TPeriodsMForm& f = Open(2024, 12, true, PeriodLayout::NewTable(2024));
    f.rb13->click();
    // mid(11) drops periods 1 to 11, leaving the end of the year, where the split happens.
    EXPECT_EQ(Shown(*f.cdsPeriod).mid(11), (QStringList{"12 2024-12-01 2024-12-30 Y", "13 2024-12-31 2024-12-31 Y"}));
    EXPECT_EQ(f.CheckedPeriodsPerYear(), 13);
    f.rb12->click();
    EXPECT_EQ(Shown(*f.cdsPeriod).mid(11), (QStringList{"12 2024-12-01 2024-12-31 Y"}));
    platform::ClientDataSet back;
    back.SetData(f.PeriodData());
    EXPECT_EQ(back.RecordCount(), 600);
}

TEST_P(PeriodsDialog, EditedStartIsCheckedAndSpacesTheLaterPeriods)
{
    Messages messages;
    TPeriodsMForm& f = Open(2024, 12, true, PeriodLayout::NewTable(2024));
    f.SelectYear(2025);
    // 1 December 2024 is the very start of the previous year's last period, so it is refused and
    // January keeps its dates.
    SetStart(*f.cdsPeriod, 1, Variant(DateTime::FromDate(QDate(2024, 12, 1))));
    EXPECT_EQ(messages.seen, (QStringList{"warning 第1期开始日期不能早于上一年最后一期开始日期!"}));
    EXPECT_EQ(Shown(*f.cdsPeriod).front(), QStringLiteral("1 2025-01-01 2025-01-31 Y"));

    SetStart(*f.cdsPeriod, 1, Variant::Null());   // an empty entry keeps the date, silently
    EXPECT_EQ(messages.seen.size(), 1);
    EXPECT_EQ(Shown(*f.cdsPeriod).front(), QStringLiteral("1 2025-01-01 2025-01-31 Y"));

    // An accepted start raises no further message. Period 2 now ends on 14 March, period 4 runs
    // from 15 April to 14 May, and the dialog still shows 2025.
    SetStart(*f.cdsPeriod, 3, Variant(DateTime::FromDate(QDate(2025, 3, 15))));
    EXPECT_EQ(messages.seen.size(), 1);
    EXPECT_EQ(f.ShownYear(), 2025);
    const QStringList year = Shown(*f.cdsPeriod);
    EXPECT_EQ(year[1], QStringLiteral("2 2025-02-01 2025-03-14 Y"));
    EXPECT_EQ(year[3], QStringLiteral("4 2025-04-15 2025-05-14 Y"));
    f.SelectYear(2030);
    EXPECT_EQ(Shown(*f.cdsPeriod)[2], QStringLiteral("3 2030-03-15 2030-04-14 Y"));
    // The years before the edited one stay as they were.
    f.SelectYear(2024);
    EXPECT_EQ(Shown(*f.cdsPeriod)[11], QStringLiteral("12 2024-12-01 2024-12-31 Y"));
}

TEST_P(PeriodsDialog, FirstYearShiftAndTypedYearRefusals)
{
    Messages messages;
    TPeriodsMForm& f = Open(2023, 12, true, PeriodLayout::NewTable(2023));
    // Showing the second year makes the shift visible: the dialog stays on the second year of the
    // table, which is 2024 before and 2025 after.
    f.SelectYear(2024);
    f.edYear->setText(QStringLiteral("2024"));
    f.TimerTimer();
    EXPECT_EQ(f.FirstYear, 2024);
    EXPECT_EQ(f.ShownYear(), 2025);
    EXPECT_EQ(f.tvPeriod->topLevelItem(0)->child(0)->text(0), QStringLiteral("2024"));
    // 2024 is now the first year and shows the rows made for 2023: February ends on the 29th, but
    // its id is still 202302.
    f.SelectYear(2024);
    EXPECT_EQ(Shown(*f.cdsPeriod)[1], QStringLiteral("2 2024-02-01 2024-02-29 Y"));
    ASSERT_TRUE(f.cdsPeriod->Locate(QStringLiteral("No"), Variant(2)));
    EXPECT_EQ(f.cdsPeriod->FieldByName(QStringLiteral("PeriodCode")).AsString(), QStringLiteral("2024-02"));
    EXPECT_EQ(f.cdsPeriod->FieldByName(QStringLiteral("PeriodID")).AsInteger(), 202302);   // ids stay

    // Each refused entry gives one message and puts the valid year back into the box. A table of
    // fifty years from 9951 would run to the year 10000.
    for (const char* typed : {"1899", "9951", "x"}) {
        f.edYear->setText(QString::fromLatin1(typed));
        f.TimerTimer();
        EXPECT_EQ(f.FirstYear, 2024) << typed;
        EXPECT_EQ(f.edYear->text(), QStringLiteral("2024")) << typed;
    }
    // Three messages for three refusals also show that the accepted shift was silent.
    EXPECT_EQ(messages.seen.size(), 3);
}

TEST_P(PeriodsDialog, VouchersLockTheirYearsCellsButNotTheActiveToggle)
{
    // The voucher has to exist before the dialog opens, since its period is expected in
    // LastVoucherPeriodID right after the showing.
    env->server.Set(QStringLiteral("demo")).Execute(QStringLiteral("INSERT INTO T0210100 (DocEntry, DocDate, PeriodID) VALUES (1, '2025-02-10', 202502)"));
    TPeriodsMForm& f = Open(2024, 12, false, PeriodLayout::NewTable(2024));
    EXPECT_EQ(f.LastVoucherPeriodID, 202502);
    EXPECT_FALSE(f.CellsEditable());
    EXPECT_FALSE(f.grdPeriod->Editing());
    // Id 202502 locks the whole of 2025, not just the periods up to February, and 2024 before it.
    // 2026 lies after the last voucher, so its cells can be edited even though the structure is
    // fixed.
    f.SelectYear(2025);
    EXPECT_FALSE(f.CellsEditable());
    // Acts on the current row, period 1 after the year was selected, and works although the cells
    // are locked.
    f.ToggleActive();
    EXPECT_EQ(Shown(*f.cdsPeriod).front(), QStringLiteral("1 2025-01-01 2025-01-31 N"));
    f.SelectYear(2026);
    EXPECT_TRUE(f.grdPeriod->Editing());
}

TEST_P(PeriodsDialog, ActivateAndFreezeAllYearsOrTheOneShown)
{
    Messages messages;
    TPeriodsMForm& f = Open(2024, 12, true, PeriodLayout::NewTable(2024));
    f.SelectYear(2026);
    // The answer is queued first because SetAllActive asks its question before it returns. Answer
    // 2 is "no", which freezes only the shown year.
    messages.Answer({2});
    f.SetAllActive(false);
    ASSERT_EQ(messages.seen.size(), 1);
    EXPECT_EQ(messages.seen[0],
              QStringLiteral("question 冻结全部年份会计期间选择\"是\"，仅冻结2026年全部会计期间选择\"否\"？"));
    // The active flag is the last part of each text, so no match for " Y" means that no period of
    // 2026 is active.
    EXPECT_TRUE(Shown(*f.cdsPeriod).filter(QStringLiteral(" Y")).isEmpty());
    f.SelectYear(2027);
    EXPECT_TRUE(Shown(*f.cdsPeriod).filter(QStringLiteral(" N")).isEmpty());
    // Answer 1 is "yes": all 50 * 12 = 600 periods are frozen, whichever year is shown.
    messages.Answer({1});
    f.SetAllActive(false);
    platform::ClientDataSet back;
    back.SetData(f.PeriodData());
    int frozen = 0;
    for (back.First(); !back.Eof(); back.Next())
        frozen += back.FieldByName(QStringLiteral("Active")).AsString() == u"N";
    EXPECT_EQ(frozen, 600);
    EXPECT_EQ(back.FieldByName(QStringLiteral("Locked")).AsString(), QStringLiteral("Y"));   // untouched
}

// Repeats each test for every backend and puts the backend's text into the test name, so a failure
// tells which database it came from.
INSTANTIATE_TEST_SUITE_P(Backends, PeriodsDialog, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

} // namespace
