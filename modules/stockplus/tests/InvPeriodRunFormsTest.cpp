// The costing run and the month-end close forms in a logged-in shell on
// both backends: the period each shows (and the shell's options packet
// replaced), the states where no run can go (ledger or inventory not
// started, nothing left to cost, the current period already closed,
// nothing closed yet, less than full access), the re-check just before a
// run, the batch texts, and a run's end: the routine's error in the error
// dialog or the completion text.
//
// Periods: 1 2026-11, 2 2026-12, 3 2027-01. The stock fixture's items with
// a receipt of A01 (10 at 10) and an issue (4) in 2026-12 at F1/W1; A01 is
// costed by moving average at its site.

#include "modules/stockplus/InvCostKeeperMForm.h"
#include "modules/stockplus/InvPostMForm.h"
#include "modules/stockplus/tests/StockPlusFixture.h"

#include "client/QXListDataDM.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/core/Decimal.h"
#include "platform/sql/RoutineRegistry.h"
#include "testing/MessageDialogScript.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace {

using platform::Variant;
using stockplus::TInvPeriodRunForm;

constexpr int CostType = TInvCostKeeperMForm::FormObjType;
constexpr int PostType = TInvPostMForm::FormObjType;

const QString CostMovedOn = QStringLiteral("显示会计期间不可进行存货核算。");
const QString CloseMovedOn = QStringLiteral("显示会计期间不可进行库存月末结账。");
const QString ReopenMovedOn = QStringLiteral("显示会计期间不可进行库存月末反结账。");
const QString LedgerHint = QStringLiteral("提示：未设置总账启用会计期间不能进行结账处理。");
const QString StockHint = QStringLiteral("提示：未设置库存启用会计期间不能进行结账处理。");

// Whether the routines of the stock period end are in this server.
bool RoutinesThere()
{
    const auto r = platform::sql::RoutineRegistry::Global();
    return r->Contains(u"P0105900") && r->Contains(u"P0105911") && r->Contains(u"P0105912");
}

class PeriodRunForms : public stockplustest::Fixture {
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        if (IsSkipped())
            return;
        Execute(QStringLiteral("DELETE FROM T0102000"));
        Execute(QStringLiteral(
            "INSERT INTO T0102000 (PeriodID, [Year], [No], PostingFrom, PostingTo) VALUES "
            "(1, 2026, 11, '2026-11-01', '2026-11-30'), (2, 2026, 12, '2026-12-01', '2026-12-31'), "
            "(3, 2027, 1, '2027-01-01', '2027-01-31')"));
        Execute(QStringLiteral("UPDATE T0101010 SET CoCase = 'A', CoLevel = 'F', IsMake = 0"));
        Execute(QStringLiteral(
            "INSERT INTO T0101058 (ObjType, DocEntry, DocNum, DocDate, FTCode, WHCode, PostTag, CalID) VALUES "
            "(3511, 1, 'QR001', '2026-12-05', 'F1', 'W1', 0, 1), (3521, 2, 'QI001', '2026-12-06', 'F1', 'W1', 0, 2)"));
        Execute(QStringLiteral(
            "INSERT INTO T0101059 (InOutID, ObjType, DocEntry, DocIt, DocItID, CalID, PartID, PartCode, ItDesc, FTCode, "
            "WHCode, UMCode, InQty, InPrice, InTotal, OutQty, OutPrice, OutTotal) VALUES "
            "(1, 3511, 1, 0, 0, 1, 1, 'A01', '螺栓', 'F1', 'W1', 'PCS', 10, 10, 100, NULL, NULL, NULL), "
            "(2, 3521, 2, 0, 0, 2, 1, 'A01', '螺栓', 'F1', 'W1', 'PCS', NULL, NULL, NULL, 4, NULL, NULL)"));
        // The fixture's stock of A01 at F1 is its opening before the first
        // period: none in these tests.
        Execute(QStringLiteral("DELETE FROM T0101013"));
        Execute(QStringLiteral("DELETE FROM T0101015"));
        Periods(1, 2, 1, 2, 0);
        LogInWith(1, 1);
    }

    // The options (ledger start and current period, inventory start and
    // current period) and the periods up to closedTo marked closed.
    void Periods(int glStart, int glNow, int invStart, int invNow, int closedTo)
    {
        Execute(QStringLiteral("UPDATE T0100000 SET GLStartPeriodID = %1, GLNowPeriodID = %2, InvStartPeriodID = %3, "
                               "InvNowPeriodID = %4")
                    .arg(glStart)
                    .arg(glNow)
                    .arg(invStart)
                    .arg(invNow));
        Execute(QStringLiteral("UPDATE T0102000 SET InvPost = CASE WHEN PeriodID <= %1 THEN 1 ELSE 0 END").arg(closedTo));
    }

    // Logs in again with the stored right values on 3501 and 3502 (1 full,
    // 2 read only, 3 draft; -1 none).
    void LogInWith(int cost, int post) { LogInWithRights({{CostType, cost}, {PostType, post}}); }

    template <class Form>
    std::unique_ptr<Form> Show()
    {
        auto form = std::make_unique<Form>();
        bool canShow = true;
        form->PrepareModule(canShow);
        form->ShowModule(canShow);
        return form;
    }

    // "year/no enabled|disabled hint" of a form.
    static QString State(const TInvPeriodRunForm& f)
    {
        return QStringLiteral("%1/%2 %3 %4")
            .arg(f.edYear->value())
            .arg(f.edPeriodNo->value())
            .arg(f.btnRun->isEnabled() ? QStringLiteral("enabled") : QStringLiteral("disabled"),
                 f.lbInfo->isHidden() ? QStringLiteral("-") : f.lbInfo->text());
    }

    QString Value(const QString& sql)
    {
        const Variant v = Db().Value(sql);
        return v.IsEmpty() ? QStringLiteral("-") : platform::Decimal::FromVariant(v).ToString();
    }
    QString Options() { return Value(QStringLiteral("SELECT InvNowPeriodID FROM T0100000")); }
    QString Closed()
    {
        QStringList closed;
        for (int p = 1; p <= 3; ++p)
            closed << Value(QStringLiteral("SELECT InvPost FROM T0102000 WHERE PeriodID = %1").arg(p));
        return closed.join(u' ');
    }

    tallytest::RecordedMessages messages;
};

TEST_P(PeriodRunForms, CostingShowsTheDuePeriodOrWhyNoneCanRun)
{
    const int year = QXDllExport::GetSysDate().Date().year();
    const struct {
        int glStart, glNow, invStart, invNow, closedTo, right;
        QString state;
        int period;
    } cases[] = {
        {1, 2, 1, 2, 0, 1, "2026/12 enabled -", 2},
        // The stock behind the ledger: its current period is due first.
        {1, 2, 1, 1, 0, 1, "2026/11 enabled -", 1},
        // Closed periods from the ledger's current one on are passed over.
        {1, 1, 1, 2, 1, 1, "2026/12 enabled -", 2},
        // Inventory not started: from the ledger's current period.
        {1, 2, 0, 0, 0, 1, "2026/12 enabled -", 2},
        {0, 0, 0, 0, 0, 1, QStringLiteral("%1/1 disabled ").arg(year) + LedgerHint, 0},
        {1, 1, 1, 3, 3, 1, QStringLiteral("%1/1 disabled ").arg(year) + CostMovedOn, 0},
        // Below full access the period shows, the run does not.
        {1, 2, 1, 2, 0, 2, "2026/12 disabled -", 2},
        {1, 2, 1, 2, 0, 3, "2026/12 disabled -", 2},
    };
    int right = 1;
    for (const auto& c : cases) {
        if (c.right != right)
            LogInWith(right = c.right, 1);
        Periods(c.glStart, c.glNow, c.invStart, c.invNow, c.closedTo);
        const auto form = Show<TInvCostKeeperMForm>();
        EXPECT_EQ(State(*form), c.state) << c.state.toStdString();
        EXPECT_EQ(form->PeriodID, c.period) << c.state.toStdString();
        EXPECT_TRUE(form->rbNotIsMake->isChecked());
        EXPECT_EQ(form->GetTitle(), QStringLiteral("存货成本核算"));
        EXPECT_EQ(form->SubTitle(), QStringLiteral("处理"));
    }
    // The options packet read by the show replaces the shell's.
    Periods(1, 2, 1, 3, 2);
    Show<TInvCostKeeperMForm>();
    platform::ClientDataSet* shell = QXDllExport::ListData->FindDataSet(QStringLiteral("CDS_SysInitInfo"));
    ASSERT_NE(shell, nullptr);
    EXPECT_EQ(shell->FieldByName(QStringLiteral("InvNowPeriodID")).AsInteger(), 3);
    EXPECT_TRUE(messages.seen.isEmpty()) << messages.seen.join(u'\n').toStdString();
}

TEST_P(PeriodRunForms, CostingRefusesAPeriodThatMovedOnAndSendsNothing)
{
    auto form = Show<TInvCostKeeperMForm>();
    ASSERT_EQ(form->PeriodID, 2);
    // Declined: nothing read, nothing sent.
    messages.Answer({2});
    form->btnRunClick();
    EXPECT_EQ(messages.seen, QStringList{"question 是否开始存货核算？"});

    // Another session closed the shown period: the next one is shown.
    messages.seen.clear();
    Periods(1, 2, 1, 3, 2);
    form->btnRunClick();
    EXPECT_EQ(messages.seen, (QStringList{"question 是否开始存货核算？", "information " + CostMovedOn}));
    EXPECT_EQ(State(*form), "2027/1 enabled -");
    EXPECT_EQ(form->PeriodID, 3);

    // Every period closed meanwhile: the form can no longer run.
    messages.seen.clear();
    Periods(1, 2, 1, 3, 3);
    form->btnRunClick();
    EXPECT_EQ(messages.seen, (QStringList{"question 是否开始存货核算？", "information " + CostMovedOn}));
    EXPECT_FALSE(form->btnRun->isEnabled());
    EXPECT_EQ(form->lbInfo->text(), CostMovedOn);
    EXPECT_EQ(Value(QStringLiteral("SELECT OutTotal FROM T0101059 WHERE InOutID = 2")), "-");
}

TEST_P(PeriodRunForms, RunsSendTheirRoutineWithTheShownPeriodAsIsoDates)
{
    auto cost = Show<TInvCostKeeperMForm>();
    TInvPeriodRunForm::Period p;
    p.id = 2;
    p.from = QDate(2026, 12, 1);
    p.to = QDate(2026, 12, 31);
    EXPECT_EQ(cost->RunBatch(QStringLiteral("P0105900"), p, QStringLiteral(",1")),
              "-- rights: 3501\nexec P0105900 2,'2026-12-01','2026-12-31',1");
    auto post = Show<TInvPostMForm>();
    EXPECT_EQ(post->RunBatch(QStringLiteral("P0105912"), p), "-- rights: 3502\nexec P0105912 2,'2026-12-01','2026-12-31'");
}

TEST_P(PeriodRunForms, AFailingRoutineShowsItsTextAndNoCompletion)
{
    // An item without a costing method the routine knows: it refuses.
    Execute(QStringLiteral("UPDATE T0101010 SET CoCase = 'Q' WHERE PartID = 1"));
    auto form = Show<TInvCostKeeperMForm>();
    form->btnRunClick();
    ASSERT_EQ(messages.seen.size(), 2) << messages.seen.join(u'\n').toStdString();
    EXPECT_EQ(messages.seen[0], "question 是否开始存货核算？");
    EXPECT_TRUE(messages.seen[1].startsWith(QStringLiteral("error "))) << messages.seen[1].toStdString();
    if (RoutinesThere()) {
        EXPECT_TRUE(messages.seen[1].contains(QStringLiteral("A01")) || messages.seen[1].contains(QStringLiteral("螺栓")))
            << messages.seen[1].toStdString();
    }
    EXPECT_EQ(Value(QStringLiteral("SELECT OutTotal FROM T0101059 WHERE InOutID = 2")), "-");
}

TEST_P(PeriodRunForms, CloseAndReopenShowTheirPeriodOrWhyNoneCanRun)
{
    const int year = QXDllExport::GetSysDate().Date().year();
    struct Case {
        int invStart, invNow, closedTo, right;
        QString close, reopen;
    };
    const Case cases[] = {
        // Nothing closed yet: the reopen keeps what the close showed.
        {1, 1, 0, 1, "2026/11 enabled -", "2026/11 disabled -"},
        {1, 2, 1, 1, "2026/12 enabled -", "2026/11 enabled -"},
        {1, 3, 2, 1, "2027/1 enabled -", "2026/12 enabled -"},
        // The current period already closed: nothing can be sent.
        {1, 2, 2, 1, "2026/12 disabled " + CloseMovedOn, "2026/11 enabled -"},
        {0, 0, 0, 1, QStringLiteral("%1/1 disabled ").arg(year) + StockHint,
         QStringLiteral("%1/1 disabled ").arg(year) + StockHint},
        {1, 2, 1, 2, "2026/12 disabled -", "2026/11 disabled -"},
    };
    int right = 1;
    for (const Case& c : cases) {
        if (c.right != right)
            LogInWith(1, right = c.right);
        Periods(1, 1, c.invStart, c.invNow, c.closedTo);
        const auto form = Show<TInvPostMForm>();
        EXPECT_TRUE(form->rbDug->isChecked());
        EXPECT_EQ(State(*form), c.close) << c.close.toStdString();
        form->rbReDug->setChecked(true);
        form->rbReDugClick();
        EXPECT_EQ(State(*form), c.reopen) << c.reopen.toStdString();
        form->rbDug->setChecked(true);
        form->rbDugClick();
        EXPECT_EQ(State(*form), c.close) << c.close.toStdString();
        EXPECT_EQ(form->GetTitle(), QStringLiteral("库存月末结账"));
    }
    // Each choice reads the options again, into the shell's packet too.
    LogInWith(1, 1);
    Periods(1, 1, 1, 2, 1);
    const auto form = Show<TInvPostMForm>();
    Periods(1, 1, 1, 3, 2);
    form->rbReDug->setChecked(true);
    form->rbReDugClick();
    EXPECT_EQ(State(*form), "2026/12 enabled -");
    EXPECT_EQ(QXDllExport::ListData->FindDataSet(QStringLiteral("CDS_SysInitInfo"))
                  ->FieldByName(QStringLiteral("InvNowPeriodID"))
                  .AsInteger(),
              3);
    EXPECT_TRUE(messages.seen.isEmpty()) << messages.seen.join(u'\n').toStdString();
}

TEST_P(PeriodRunForms, CloseAndReopenRefuseAPeriodThatMovedOnAndSendNothing)
{
    Periods(1, 1, 1, 2, 1);
    auto form = Show<TInvPostMForm>();
    ASSERT_EQ(State(*form), "2026/12 enabled -");

    // Another session closed the shown period and moved on.
    Periods(1, 1, 1, 3, 2);
    form->btnRunClick();
    EXPECT_EQ(messages.seen, (QStringList{"question 是否开始库存期末结账？", "information " + CloseMovedOn}));
    // Not refreshed until the user chooses again.
    EXPECT_EQ(State(*form), "2026/12 enabled -");

    // Closed without moving on: nothing is sent and nothing can be.
    messages.seen.clear();
    Periods(1, 1, 1, 2, 2);
    form->btnRunClick();
    EXPECT_EQ(messages.seen, (QStringList{"question 是否开始库存期末结账？", "information " + CloseMovedOn}));
    EXPECT_EQ(State(*form), "2026/12 disabled " + CloseMovedOn);

    // The period before the current one is not marked closed.
    messages.seen.clear();
    Periods(1, 1, 1, 3, 0);
    form->rbReDug->setChecked(true);
    form->rbReDugClick();
    ASSERT_EQ(State(*form), "2026/12 enabled -");
    form->btnRunClick();
    EXPECT_EQ(messages.seen, (QStringList{"question 是否开始库存期末反结账？", "information " + ReopenMovedOn}));
    EXPECT_EQ(Options(), "3");
    EXPECT_EQ(Closed(), "0 0 0");
}

TEST_P(PeriodRunForms, CostingRunsTheRoutineAndEndsWithTheCompletionText)
{
    if (!RoutinesThere())
        GTEST_SKIP() << "the stock period-end routines are not in this server";
    Execute(QStringLiteral("UPDATE T0101010 SET IsMake = 1 WHERE PartID = 1"));
    auto form = Show<TInvCostKeeperMForm>();
    // Other items first: A01 is self-made, its issue stays uncosted.
    form->btnRunClick();
    EXPECT_EQ(messages.seen, (QStringList{"question 是否开始存货核算？", "information 完成存货核算。"}));
    EXPECT_EQ(Value(QStringLiteral("SELECT OutTotal FROM T0101059 WHERE InOutID = 2")), "-");
    messages.seen.clear();
    form->rbIsMake->setChecked(true);
    form->btnRunClick();
    EXPECT_EQ(messages.seen, (QStringList{"question 是否开始存货核算？", "information 完成存货核算。"}));
    EXPECT_EQ(Value(QStringLiteral("SELECT OutPrice FROM T0101059 WHERE InOutID = 2")), "10");
    EXPECT_EQ(Value(QStringLiteral("SELECT OutTotal FROM T0101059 WHERE InOutID = 2")), "40");
    // Shown again: the other items are chosen again.
    bool canShow = true;
    form->ShowModule(canShow);
    EXPECT_TRUE(form->rbNotIsMake->isChecked());
}

TEST_P(PeriodRunForms, CloseAndReopenRunTheRoutinesAndReturnToClosing)
{
    if (!RoutinesThere())
        GTEST_SKIP() << "the stock period-end routines are not in this server";
    Periods(1, 1, 1, 2, 1);
    auto form = Show<TInvPostMForm>();
    form->btnRunClick();
    EXPECT_EQ(messages.seen, (QStringList{"question 是否开始库存期末结账？", "information 完成库存月末结账。"}));
    EXPECT_EQ(Options(), "3");
    EXPECT_EQ(Closed(), "1 1 0");
    EXPECT_EQ(State(*form), "2027/1 enabled -");
    EXPECT_EQ(Value(QStringLiteral("SELECT InitQty FROM T0101057 WHERE PeriodID = 3 AND PartID = 1 AND WHCode = 'W1'")),
              "6");

    messages.seen.clear();
    form->rbReDug->setChecked(true);
    form->rbReDugClick();
    ASSERT_EQ(State(*form), "2026/12 enabled -");
    form->btnRunClick();
    EXPECT_EQ(messages.seen, (QStringList{"question 是否开始库存期末反结账？", "information 完成库存月末反结账。"}));
    EXPECT_EQ(Options(), "2");
    EXPECT_EQ(Closed(), "1 0 0");
    EXPECT_TRUE(form->rbDug->isChecked());
    EXPECT_EQ(State(*form), "2026/12 enabled -");
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM T0101057 WHERE PeriodID = 3")), "0");
}

TEST_P(PeriodRunForms, Pictures)
{
    const auto cost = Show<TInvCostKeeperMForm>();
    stockplustest::Render(*cost, QStringLiteral("InvCostKeeperMForm"));
    Periods(1, 1, 1, 2, 2);
    const auto post = Show<TInvPostMForm>();
    stockplustest::Render(*post, QStringLiteral("InvPostMForm_closed"));
    EXPECT_FALSE(post->btnRun->isEnabled());
}

STOCKPLUS_BACKENDS(PeriodRunForms);

} // namespace
