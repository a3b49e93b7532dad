// The date-range frame with a fixed session date on the in-process server
// of a temporary account set (the template's periods: the twelve months of
// 2026): every preset, the reloads it asks for, typed dates, and the
// range's refusals.

#include "framework/common/pickers/DateifFrame.h"
#include "framework/QXDllExport.h"
#include "framework/tests/FrameworkSetTest.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/Editors.h"
#include "testing/PluginFixture.h"

#include <gtest/gtest.h>
#include <memory>

// QString lives in the global namespace, so GoogleTest finds this overload by argument-dependent
// lookup and prints readable text in a failure.
static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// Replaces the session date by a fixed one, so that the expected ranges do not depend on when the
// tests run.
class FixedDayFrame : public TDateifFrame {
public:
    QDate today;
    int reloads = 0;
    FixedDayFrame(const QDate& day) : today(day)
    {
        // The two kinds of reload are counted in different units: one with disable set adds 1, one
        // without adds 100. A count of exactly 1 thus proves a single reload and its flag at once;
        // one of each would give 101.
        OnRefresh = [this](bool disable) { reloads += disable ? 1 : 100; };
    }

protected:
    QDate Today() const override { return today; }
};

// Both ends in one string let a single comparison check the whole range; an invalid date leaves
// its half empty.
QString Range(TDateifFrame& frame)
{
    return frame.BeginDate().toString(QStringLiteral("yyyy-MM-dd")) + u' ' +
           frame.EndDate().toString(QStringLiteral("yyyy-MM-dd"));
}

// Runs each test once per backend, on the account set "demo" that Db() gives direct access to.
class DateFrame : public frameworktest::FrameworkSetTest {
protected:
    tallytest::AccountSetDb& Db() { return env->server.Set(QStringLiteral("demo")); }
    // A shown frame on day, initialised with the custom preset.
    std::unique_ptr<FixedDayFrame> Frame(const QDate& day)
    {
        // The frame is shown before anything is chosen, because a hidden one does not ask for
        // reloads and the counts would stay at 0.
        auto frame = std::make_unique<FixedDayFrame>(day);
        frame->show();
        frame->Init(QStringLiteral("C"));
        return frame;
    }
    // The range after choosing key on day, and whether the owner reloaded.
    QString After(const QDate& day, const char* key, bool* reloaded = nullptr)
    {
        auto frame = Frame(day);
        // These two days in 2000 lie outside every range the presets compute here, so finding them
        // afterwards means that the preset left the dates alone.
        frame->SetDates(QDate(2000, 1, 1), QDate(2000, 1, 2));
        frame->SelectPreset(QLatin1String(key));
        // A new frame is made per call, so the count covers this one choice; SetDates must not
        // reload either, or it would not be 1.
        if (reloaded)
            *reloaded = frame->reloads == 1;
        return Range(*frame);
    }
    // The client holds its own copy of the system row. A direct UPDATE on the server stays
    // invisible to the frame until the data set is closed and opened again.
    void ReloadSystemRow()
    {
        QXDllExport::SysInitInfoData->Close();
        QXDllExport::SysInitInfoData->Open();
    }
};

} // namespace

TEST_P(DateFrame, InitSetsTheLastThirtyDaysAndListsThePresetsWithoutAReload)
{
    auto frame = Frame(QDate(2026, 12, 20));
    EXPECT_EQ(frame->reloads, 0);
    // Thirty days before 20 December is 20 November.
    EXPECT_EQ(Range(*frame), QStringLiteral("2026-11-20 2026-12-20"));
    EXPECT_EQ(frame->PresetKey(), QStringLiteral("C"));
    EXPECT_EQ(frame->cdsDateIf->RecordCount(), 16);
    EXPECT_EQ(frame->cdsDateIf->CommandText(), QStringLiteral("WHERE (PropType = 'Dataif') ORDER BY PropType, SortNo"));
    // Init with a preset computes it, still without a reload.
    auto ac = std::make_unique<FixedDayFrame>(QDate(2026, 12, 20));
    ac->show();
    ac->Init(QStringLiteral("D"));
    EXPECT_EQ(Range(*ac), QStringLiteral("2026-12-20 2026-12-20"));
    EXPECT_EQ(ac->reloads, 0);
}

TEST_P(DateFrame, CalendarPresetsFollowTheSessionDate)
{
    // The days are picked at the edges: February in a common and a leap year, January for a
    // previous month that falls in 2026, and February for a previous quarter that falls in 2025. S
    // is the calendar quarter, so 5 November gives October to December.
    struct Case {
        QDate day;
        const char* key;
        const char* range;
    } const cases[] = {
        {QDate(2026, 12, 20), "D", "2026-12-20 2026-12-20"},
        {QDate(2026, 12, 20), "W", "2026-12-14 2026-12-20"},    // a Sunday ends its week
        {QDate(2026, 12, 20), "PW", "2026-12-07 2026-12-13"},
        {QDate(2026, 12, 14), "W", "2026-12-14 2026-12-20"},    // a Monday begins it
        {QDate(2026, 2, 10), "M", "2026-02-01 2026-02-28"},
        {QDate(2028, 2, 10), "M", "2028-02-01 2028-02-29"},
        {QDate(2027, 1, 15), "PM", "2026-12-01 2026-12-31"},
        {QDate(2026, 11, 5), "S", "2026-10-01 2026-12-31"},
        {QDate(2026, 8, 15), "S", "2026-07-01 2026-09-30"},
        {QDate(2026, 2, 10), "PS", "2025-10-01 2025-12-31"},
        {QDate(2026, 8, 15), "PS", "2026-04-01 2026-06-30"},
        {QDate(2026, 8, 15), "Y", "2026-01-01 2026-12-31"},
        {QDate(2026, 8, 15), "PY", "2025-01-01 2025-12-31"},
    };
    for (const Case& c : cases) {
        bool reloaded = false;
        EXPECT_EQ(After(c.day, c.key, &reloaded), QLatin1String(c.range)) << c.key << ' ' << c.day.toString().toStdString();
        EXPECT_TRUE(reloaded) << c.key;
    }
    // Starts as true so that the EXPECT_FALSE below can pass only if After has written the flag.
    bool reloaded = true;
    EXPECT_EQ(After(QDate(2026, 8, 15), "C", &reloaded), QStringLiteral("2000-01-01 2000-01-02"));
    EXPECT_FALSE(reloaded);
    EXPECT_EQ(After(QDate(2026, 8, 15), "XX", &reloaded), QStringLiteral("2000-01-01 2000-01-02"));
    EXPECT_TRUE(reloaded);   // an unknown key keeps the dates and reloads
}

TEST_P(DateFrame, PeriodPresetsReadThisYearsAndLastYearsPeriods)
{
    // AC follows this stored period and not the session date: a day in August still gives March.
    // A, PA and AY start from the session date instead.
    Db().Execute(QStringLiteral("UPDATE T0100000 SET GLNowPeriodID = 3"));
    ReloadSystemRow();
    bool reloaded = false;
    EXPECT_EQ(After(QDate(2026, 8, 15), "AC", &reloaded), QStringLiteral("2026-03-01 2026-03-31"));
    EXPECT_EQ(After(QDate(2026, 8, 15), "A", &reloaded), QStringLiteral("2026-08-01 2026-08-31"));
    EXPECT_EQ(After(QDate(2026, 8, 15), "PA", &reloaded), QStringLiteral("2026-07-01 2026-07-31"));
    EXPECT_EQ(After(QDate(2026, 8, 15), "AY", &reloaded), QStringLiteral("2026-01-01 2026-12-31"));
    EXPECT_TRUE(reloaded);
    // No earlier year: period 1's previous period and the previous year change nothing, without a reload.
    EXPECT_EQ(After(QDate(2026, 1, 10), "PA", &reloaded), QStringLiteral("2000-01-01 2000-01-02"));
    EXPECT_FALSE(reloaded);
    EXPECT_EQ(After(QDate(2026, 1, 10), "PAY", &reloaded), QStringLiteral("2000-01-01 2000-01-02"));
    EXPECT_FALSE(reloaded);
    // A year without periods.
    EXPECT_EQ(After(QDate(2030, 5, 5), "A", &reloaded), QStringLiteral("2000-01-01 2000-01-02"));
    EXPECT_FALSE(reloaded);
    // Gives 2025 two half-year periods. Their IDs 101 and 102 lie above those of 2026, so the
    // period before January cannot be found by counting IDs down; it is number 2 of 2025, July to
    // December. PAY then spans both, from the first start to the last end.
    Db().Execute(QStringLiteral("INSERT INTO T0102000 (PeriodID, [Year], [No], PeriodCode, PostingFrom, PostingTo, Active, "
                                "Locked) VALUES (101, 2025, 1, '2025-A', '2025-01-01', '2025-06-30', 'Y', 'N'), "
                                "(102, 2025, 2, '2025-B', '2025-07-01', '2025-12-31', 'Y', 'N')"));
    EXPECT_EQ(After(QDate(2026, 1, 10), "PA", &reloaded), QStringLiteral("2025-07-01 2025-12-31"));
    EXPECT_TRUE(reloaded);
    EXPECT_EQ(After(QDate(2026, 1, 10), "PAY", &reloaded), QStringLiteral("2025-01-01 2025-12-31"));
    // A day in no period of its year keeps the dates and still reloads.
    Db().Execute(QStringLiteral("DELETE FROM T0102000 WHERE PeriodID = 5"));
    EXPECT_EQ(After(QDate(2026, 5, 5), "A", &reloaded), QStringLiteral("2000-01-01 2000-01-02"));
    EXPECT_TRUE(reloaded);
}

TEST_P(DateFrame, DueRunsFromTheDayAfterTheLastClosedPeriod)
{
    // Period 2 is February, which gives the start on 1 February while no period is closed.
    Db().Execute(QStringLiteral("UPDATE T0100000 SET GLStartPeriodID = 2"));
    ReloadSystemRow();
    // Nothing closed yet: from the first day of the ledger's first period.
    EXPECT_EQ(After(QDate(2026, 6, 15), "DUE"), QStringLiteral("2026-02-01 2026-06-15"));
    // Periods 1 to 4 are closed, the last ending on 30 April, so the range begins on 1 May. The
    // system row needs no reopening this time, since GLPost stands in the period table.
    Db().Execute(QStringLiteral("UPDATE T0102000 SET GLPost = 1 WHERE PeriodID <= 4"));
    EXPECT_EQ(After(QDate(2026, 6, 15), "DUE"), QStringLiteral("2026-05-01 2026-06-15"));
    // The last closed period ends after today: today to that end + 1 day.
    Db().Execute(QStringLiteral("UPDATE T0102000 SET GLPost = 1 WHERE PeriodID <= 7"));
    // Period 7 ends on 31 July and the day after it is 1 August, later than today, 15 June; the
    // two ends change places so that the range still runs forwards.
    EXPECT_EQ(After(QDate(2026, 6, 15), "DUE"), QStringLiteral("2026-06-15 2026-08-01"));
}

TEST_P(DateFrame, ATypedDateSelectsTheCustomPresetWithoutAReload)
{
    auto frame = Frame(QDate(2026, 12, 20));
    frame->SelectPreset(QStringLiteral("M"));
    ASSERT_EQ(frame->reloads, 1);
    // Setting the text and posting it stands for a user's typing. Only the begin date is typed, so
    // the end keeps 31 December from the preset M.
    frame->edBeginDate->SetEditText(QStringLiteral("2026-12-05"));
    ASSERT_TRUE(frame->edBeginDate->PostEditValue());
    EXPECT_EQ(frame->PresetKey(), QStringLiteral("C"));
    EXPECT_EQ(frame->reloads, 1);
    EXPECT_EQ(Range(*frame), QStringLiteral("2026-12-05 2026-12-31"));
    // The refresh button is the way to reload after typing, as the typed date itself does not.
    frame->btnRefreshClick();
    EXPECT_EQ(frame->reloads, 2);
    // A hidden frame chooses without a reload.
    frame->hide();
    frame->SelectPreset(QStringLiteral("D"));
    EXPECT_EQ(frame->reloads, 2);
}

TEST_P(DateFrame, TheRangeIsRefusedForMissingOrReversedDatesAndAcceptsOneDay)
{
    auto frame = Frame(QDate(2026, 12, 20));
    // With both dates missing the begin date is reported, so it is checked first.
    struct Case {
        QDate begin, end;
        const char* message;
    } const cases[] = {
        {QDate(), QDate(2026, 12, 1), "输入开始日期无效！"},
        {QDate(2026, 12, 1), QDate(), "输入截止日期无效！"},
        {QDate(), QDate(), "输入开始日期无效！"},
        {QDate(2026, 12, 2), QDate(2026, 12, 1), "输入开始日期不能大于截止日期！"},
    };
    for (const Case& c : cases) {
        frame->SetDates(c.begin, c.end);
        // Declared inside the loop: if GetDateRange does not throw, the text stays empty and the
        // comparison fails instead of seeing the previous case's message.
        QString message;
        try {
            frame->GetDateRange(QStringLiteral("DocDate"));
        } catch (const platform::Error& e) {
            message = e.Message();
        }
        EXPECT_EQ(message, QString::fromUtf8(c.message));
    }
    // Equal dates are a valid range of one day, and both comparisons in the condition include
    // their bound.
    frame->SetDates(QDate(2026, 12, 1), QDate(2026, 12, 1));
    EXPECT_EQ(frame->GetDateRange(QStringLiteral("DocDate")),
              QStringLiteral("DocDate >= '2026-12-01' AND DocDate <= '2026-12-01'"));
    EXPECT_EQ(frame->edBeginDate->DisplayText(), QStringLiteral("2026-12-01"));
}

// The name function labels each run with its backend; GoogleTest requires these names to be
// unique.
INSTANTIATE_TEST_SUITE_P(Backends, DateFrame, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });
