// The trial balance's query frame in a book's filter panel: its defaults,
// the one period with its start floor, the level entries, the options that
// refresh, and the three condition texts, each run on the account set so
// that the "type-levelcode" comparisons are checked on the backend.

#include "modules/glqueryframes/FinTrialBalanceIfDBFrame.h"
#include "modules/glqueryframes/tests/GLFrameFixture.h"
#include "platform/data/Field.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Editors.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

// GoogleTest finds this by argument-dependent lookup when it prints a compared value. QString is
// declared in the global namespace, so the overload has to stand here, outside the unnamed
// namespace below. A failed comparison then shows quoted text.
static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

using platform::Variant;

// The helpers reach the frame by two routes. Set and SetEnd write its record directly to prepare a
// state, while Type goes through an entry as a user would, so that the entry's own rules run. Kept
// turns a condition text into the set of chart accounts it lets through.
class TrialBalanceFrame : public glframetest::FrameCase<TFinTrialBalanceIfDBFrame> {
protected:
    // All values go in under one Edit and Post, so a pair such as BeginLevels and EndLevels is
    // posted together and not as two separate changes.
    void Set(std::initializer_list<std::pair<const char*, Variant>> values)
    {
        Frame()->cdsWhere->Edit();
        for (const auto& [name, value] : values)
            Frame()->cdsWhere->FieldByName(QLatin1String(name)).SetValue(value);
        Frame()->cdsWhere->Post();
    }
    // A range end taken from the chart.
    void SetEnd(bool begin, const glframetest::Account* a)
    {
        const char* side = begin ? "Begin" : "End";
        // Builds the record's field name from side and suffix: "Begin" and "LevelCode" give
        // "BeginLevelCode". A null account writes null into all four fields, so that an end set by
        // an earlier table case does not carry over into the next one.
        const auto name = [side](const char* field) { return QStringLiteral("%1%2").arg(QLatin1String(side), QLatin1String(field)); };
        Frame()->cdsWhere->Edit();
        // The first element spells out std::pair so that the list's element type can be deduced.
        // The bare braces after it only convert to that type.
        for (const auto& [field, value] :
             {std::pair{"AcctID", a ? Variant(a->id) : Variant::Null()},
              {"AcctCode", a ? Variant(QString::fromUtf8(a->code)) : Variant::Null()},
              {"AcctType", a ? Variant(a->type) : Variant::Null()},
              {"LevelCode", a ? Variant(QString::fromUtf8(a->levelCode)) : Variant::Null()}})
            Frame()->cdsWhere->FieldByName(name(field)).SetValue(value);
        Frame()->cdsWhere->Post();
    }
    // The chart's accounts that a condition on the account table keeps: the
    // display and row conditions as a WHERE of their own, @AcctWhere after
    // "WHERE 1 = 1" on the table joined as TA.
    QSet<int> Kept(const QString& condition, bool joinedAsTA)
    {
        // The table is emptied first, or rows of the previous call would count as kept. The two
        // forms take different texts: the joined one is either empty or starts with " AND", so it
        // can follow "1 = 1" directly, while the plain one is a bare expression and needs "1 = 1"
        // put in its place when it is empty.
        const QString batch =
            joinedAsTA ? QStringLiteral("DELETE FROM #TBookRows; INSERT INTO #TBookRows (AcctID) SELECT TA.AcctID FROM T0102010 TA "
                                        "WHERE 1 = 1 ") + condition
                       : QStringLiteral("DELETE FROM #TBookRows; INSERT INTO #TBookRows (AcctID) SELECT AcctID FROM T0102010 "
                                        "WHERE ") + (condition.isEmpty() ? QStringLiteral("1 = 1") : condition);
        // An ASSERT cannot be used in a function that returns a value, so after a failed batch the
        // rows are still read and compared. The message and the batch text printed here are then
        // the first thing to look at.
        EXPECT_TRUE(book->Run(nullptr, {batch})) << book->message.toStdString() << "\n" << batch.toStdString();
        return BookRows();
    }
    // Returns a pointer into the static chart, or null for an id it does not hold. SetEnd reads
    // null as "no account", so a mistyped id in a case table empties that end.
    static const glframetest::Account* Chart(int id)
    {
        for (const glframetest::Account& a : glframetest::kChart)
            if (a.id == id)
                return &a;
        return nullptr;
    }
    // QLineEdit emits editingFinished on Return or loss of focus, not from setText, so the signal
    // is sent by hand to make the frame take the text.
    static void Type(QLineEdit* edit, const char* text)
    {
        edit->setText(QLatin1String(text));
        emit edit->editingFinished();
    }
};

TEST_P(TrialBalanceFrame, AFreshFrameAsksForTheCurrentPeriodAllCurrenciesAndTheTopLevel)
{
    TFinTrialBalanceIfDBFrame* f = Frame();
    EXPECT_EQ(Inputs(), QStringLiteral("2026/3-2026/3"));
    EXPECT_EQ(Field("DataType").ToInt(), 1001);
    EXPECT_EQ(Text("CurrCode"), QStringLiteral("ALLCUR"));
    EXPECT_EQ(f->edCur->DisplayText(), QStringLiteral("(综合本位币)"));
    // Moves to the top row of the currency list, because the check is about the order: the "all
    // currencies" entry has to come first.
    f->cdsCur->First();
    EXPECT_EQ(f->cdsCur->FieldByName(QStringLiteral("CurrCode")).AsString(), QStringLiteral("ALLCUR"));
    EXPECT_EQ(Text("BeginCurrCode"), QStringLiteral("RMB"));
    EXPECT_EQ(Field("BeginLevels").ToInt(), 1);
    EXPECT_EQ(Field("EndLevels").ToInt(), 1);
    EXPECT_EQ(f->edEndLevels->text(), QStringLiteral("1"));
    EXPECT_EQ(f->sbEndLevels->maximum(), 10);
    EXPECT_EQ(f->periods->sbBeginPeriod->maximum(), 60);
    for (const char* flag : {"OnlyIsNode", "BeingTag", "BeingBalanceTag", "IsOffsetting"})
        EXPECT_FALSE(Field(flag).ToBool()) << flag;
    EXPECT_TRUE(Field("DueTag").ToBool());
    EXPECT_TRUE(Field("Frozen").ToBool());
    EXPECT_TRUE(f->ckDueTag->isChecked());
    EXPECT_EQ(f->cdsShowStyle->RecordCount(), 4);
    // Top level only, frozen accounts listed.
    EXPECT_EQ(f->cdsAccount->RecordCount(), 4);
    // Filling in the defaults must not ask the book for data.
    EXPECT_EQ(book->refreshes, 0);

    // A widget reports isVisible only when its parents are shown too. Without this call the first
    // loop would fail and the second would pass without proving anything.
    book->show();
    for (QWidget* shown : std::initializer_list<QWidget*>{f->edCur, f->periods->edBeginYear, f->periods->edBeginPeriod,
                                                           f->edEndLevels, f->ckDueTag, f->ckOnlyIsNode, f->ckFrozen})
        EXPECT_TRUE(shown->isVisible()) << shown->objectName().toStdString();
    for (QWidget* hidden : std::initializer_list<QWidget*>{
             f->edBeginAcctCode, f->edEndAcctCode, f->periods->edEndYear, f->periods->edEndPeriod, f->edBeginLevels,
             f->sbBeginLevels, f->ckBeingTag, f->ckBeingBalanceTag, f->edShowStyle, f->ckOnlySelect, f->ckShowQty, f->lbInfo})
        EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
    // These two were just checked as hidden, so they may be shown only after that loop. They are
    // shown here so that the rendered picture includes them.
    f->ckShowQty->show();
    f->lbInfo->setText(QStringLiteral("试算结果平衡"));
    f->lbInfo->show();
    EXPECT_TRUE(book->Render(QStringLiteral("trial-balance-frame.png")));
}

TEST_P(TrialBalanceFrame, OnePeriodResolvesIntoBothEndsWithTheStartFloor)
{
    TFinTrialBalanceIfDBFrame* f = Frame();
    struct Case {
        int year, no;
        const char* inputs;   // what the inputs show afterwards (the hidden end mirrors the begin)
        int period;
    } const cases[] = {
        {2026, 3, "2026/3-2026/3", 3},
        {2026, 12, "2026/12-2026/12", 12},
        {2026, 1, "2026/2-2026/2", 2},   // before the GL start: the start period, silently
    };
    // The cases run in order on one frame and leave their result behind: the last one ends on
    // period 2, which the failing period after the loop relies on.
    for (const Case& c : cases) {
        f->periods->SetBegin(c.year, c.no);
        // Stops the test on failure, since the fields below would still hold the previous case's
        // period.
        ASSERT_TRUE(book->Run([f] { f->ResolvePeriods(); })) << book->message.toStdString();
        EXPECT_EQ(Inputs(), QLatin1String(c.inputs));
        EXPECT_EQ(Field("BeginPeriodID").ToInt(), c.period);
        EXPECT_EQ(Field("EndPeriodID").ToInt(), c.period);
        // Pads the period to two digits: 3 gives "2026-03" and 12 gives "2026-12".
        const QString code = QStringLiteral("2026-%1").arg(c.period, 2, 10, QLatin1Char('0'));
        EXPECT_EQ(Text("BeginPeriodCode"), code);
        EXPECT_EQ(Text("EndPeriodCode"), code);
        // The period's first and last posting day.
        const QDate first(2026, c.period, 1);
        EXPECT_EQ(Field("BeginDate").ToDateTime().Date(), first);
        // Going one month on and one day back finds the last day whatever the month's length: for
        // period 2, 1 February becomes 1 March and then 28 February.
        EXPECT_EQ(Field("EndDate").ToDateTime().Date(), first.addMonths(1).addDays(-1));
    }
    EXPECT_EQ(reported, QStringList());
    // No such period: the message, no query, the record keeps the last period.
    f->periods->SetBegin(2030, 1);
    EXPECT_FALSE(book->Run([f] { f->ResolvePeriods(); }));
    EXPECT_EQ(book->message, QStringLiteral("输入开始会计期间无效。"));
    // The value 2 comes from the last table case, where 2026/1 was raised to the start period.
    EXPECT_EQ(Field("BeginPeriodID").ToInt(), 2);
    EXPECT_EQ(Field("EndPeriodID").ToInt(), 2);
}

TEST_P(TrialBalanceFrame, TypedPeriodsAndLevelsFollowTheirRules)
{
    TFinTrialBalanceIfDBFrame* f = Frame();
    // Fixes the session date in a year that no case types or starts from, so a 2031 in the inputs
    // can only have come from here. The month 7 must not show up, as an empty period gives 1.
    f->periods->Today = [] { return QDate(2031, 7, 9); };
    struct PeriodCase {
        QLineEdit* edit;
        const char* typed;
        const char* inputs;   // from 2026/3; the hidden end always follows the begin
    } const periodCases[] = {
        {f->periods->edBeginYear, "", "2031/3-2031/3"},    // empty: the year of the session date
        {f->periods->edBeginYear, "0", "2031/3-2031/3"},
        {f->periods->edBeginYear, "2025", "2025/3-2025/3"},
        {f->periods->edBeginPeriod, "", "2026/1-2026/1"},  // empty: the first period
        {f->periods->edBeginPeriod, "0", "2026/1-2026/1"},
        {f->periods->edBeginPeriod, "11", "2026/11-2026/11"},
    };
    for (const PeriodCase& c : periodCases) {
        // Both ends are put back before each case, so the expected texts do not depend on the
        // order of the table.
        f->periods->SetBegin(2026, 3);
        f->periods->SetEnd(2026, 3);
        Type(c.edit, c.typed);
        EXPECT_EQ(Inputs(), QLatin1String(c.inputs)) << c.edit->objectName().toStdString() << " '" << c.typed << "'";
    }
    // A move backwards pulls the hidden end with it.
    f->periods->SetBegin(2026, 9);
    f->periods->SetEnd(2026, 9);
    // The end stood at 9, and 4 to 9 would be a valid range. That it still becomes 4 shows that
    // the hidden end mirrors the begin and is not merely kept from falling below it.
    f->periods->sbBeginPeriod->setValue(4);
    EXPECT_EQ(Inputs(), QStringLiteral("2026/4-2026/4"));

    struct LevelCase {
        int begin, end;   // the record before
        QLineEdit* edit;
        const char* typed;
        int beginAfter, endAfter;
    } const levelCases[] = {
        {1, 1, f->edEndLevels, "", 1, 2},    // empty: 2
        {1, 1, f->edEndLevels, "0", 1, 2},   // "0": 2
        {1, 1, f->edEndLevels, "3", 1, 3},
        {1, 1, f->edEndLevels, "25", 1, 10},   // the entry's top
        {3, 4, f->edEndLevels, "2", 2, 2},     // an end below the begin pulls the begin down
        {1, 2, f->edBeginLevels, "4", 4, 4},   // a begin above the end raises the end
    };
    // Each case writes the levels before into the record, types one entry and then checks both
    // fields. With 3 and 4 before, typing "2" as the end leaves the begin above it, so both become
    // 2. The spin box must agree with the record afterwards.
    for (const LevelCase& c : levelCases) {
        Set({{"BeginLevels", Variant(c.begin)}, {"EndLevels", Variant(c.end)}});
        Type(c.edit, c.typed);
        EXPECT_EQ(Field("BeginLevels").ToInt(), c.beginAfter) << c.edit->objectName().toStdString() << " '" << c.typed << "'";
        EXPECT_EQ(Field("EndLevels").ToInt(), c.endAfter) << c.edit->objectName().toStdString() << " '" << c.typed << "'";
        EXPECT_EQ(f->sbEndLevels->value(), c.endAfter);
    }
    // The begin-level rule the form runs after setting the spin.
    Set({{"BeginLevels", Variant(3)}, {"EndLevels", Variant(3)}});
    // With its signals on, setValue could already run the rule. Blocking them makes the explicit
    // call below the only thing that can bring the record from 3 to 1.
    f->sbBeginLevels->blockSignals(true);
    f->sbBeginLevels->setValue(1);
    f->sbBeginLevels->blockSignals(false);
    f->sbBeginLevelsPropertiesEditValueChanged();
    EXPECT_EQ(Field("BeginLevels").ToInt(), 1);
    // Lowering the begin from 3 to 1 leaves a valid range, so the end stays.
    EXPECT_EQ(Field("EndLevels").ToInt(), 3);
    // The list follows the end level (the chart's deepest account is on level 3).
    EXPECT_EQ(f->cdsAccount->RecordCount(), 8);
    Type(f->edEndLevels, "2");
    // Only 50010101 lies on level 3, so the list goes from eight accounts to seven.
    EXPECT_EQ(f->cdsAccount->RecordCount(), 7);
    // Levels only refilter the list: nothing was queried.
    EXPECT_EQ(book->refreshes, 0);
    EXPECT_EQ(reported, QStringList());
}

// The refresh counts are running totals over the whole test. A step added in the middle that
// refreshes shifts every later number and the list of kinds.
TEST_P(TrialBalanceFrame, OptionsRefreshAndLeafAccountsLockTheLevels)
{
    TFinTrialBalanceIfDBFrame* f = Frame();
    int optionChanges = 0;
    f->OnOptionChange = [&optionChanges] { ++optionChanges; };

    f->ckDueTag->click();
    EXPECT_FALSE(Field("DueTag").ToBool());
    EXPECT_EQ(book->refreshes, 1);

    f->ckOnlyIsNode->click();
    EXPECT_TRUE(Field("OnlyIsNode").ToBool());
    EXPECT_EQ(book->refreshes, 2);
    // Leaf accounts lie on different levels, 1001 on the first and 50010101 on the third, so the
    // end level does not apply while this option is on, and both its entry and its spin box are
    // locked.
    EXPECT_TRUE(f->edEndLevels->isReadOnly());
    EXPECT_FALSE(f->sbEndLevels->isEnabled());
    EXPECT_EQ(f->cdsAccount->RecordCount(), 5);   // the leaf accounts, the frozen one too

    f->ckFrozen->click();
    EXPECT_FALSE(Field("Frozen").ToBool());
    EXPECT_EQ(book->refreshes, 3);
    // Of the five leaf accounts only 100202 is frozen, which leaves 1001, 100201, 2202 and
    // 50010101.
    EXPECT_EQ(f->cdsAccount->RecordCount(), 4);

    f->ckOnlyIsNode->click();
    EXPECT_FALSE(f->edEndLevels->isReadOnly());
    EXPECT_TRUE(f->sbEndLevels->isEnabled());
    EXPECT_EQ(book->refreshes, 4);

    f->btnRefreshClick();
    EXPECT_EQ(book->refreshes, 5);
    f->edCur->SetEditText(QStringLiteral("人民币"));
    // SetEditText only fills in the text; posting it is what turns the shown name into the code
    // RMB and causes the refresh.
    ASSERT_TRUE(f->edCur->PostEditValue());
    EXPECT_EQ(Text("CurrCode"), QStringLiteral("RMB"));
    EXPECT_EQ(book->refreshes, 6);
    // One entry for each refresh so far, in order: the due option, leaf accounts on, frozen
    // accounts off, leaf accounts off, the refresh button and the currency.
    EXPECT_EQ(book->refreshKinds, (QList<int>{1, 1, 1, 1, 1, 1}));

    // "显示数量列" and "仅汇总选择的子阶科目" tell the form; neither queries.
    f->ckShowQty->click();
    f->ckOnlySelect->setChecked(true);
    EXPECT_EQ(optionChanges, 2);
    EXPECT_EQ(book->refreshes, 6);
    EXPECT_EQ(reported, QStringList());
}

TEST_P(TrialBalanceFrame, ConditionTextsWithoutARange)
{
    TFinTrialBalanceIfDBFrame* f = Frame();
    // The two sets differ on purpose, because the level bounds belong to the display condition
    // alone. With end level 1 the display keeps four accounts, while the batch still takes all
    // eight.
    struct Case {
        bool onlyIsNode, frozen, onlySelect;
        int endLevels;
        const char* level;
        const char* acct;
        QSet<int> levelKept;   // chart rows the display condition keeps
        QSet<int> acctKept;    // accounts @AcctWhere lets into the batch
    } const cases[] = {
        {false, true, true, 1, "Levels >= 1 AND Levels <= 1", "", {1001, 1002, 2202, 5001},
         {1001, 1002, 100201, 100202, 2202, 5001, 500101, 50010101}},
        {false, true, true, 2, "Levels >= 1 AND Levels <= 2", "", {1001, 1002, 100201, 100202, 2202, 5001, 500101},
         {1001, 1002, 100201, 100202, 2202, 5001, 500101, 50010101}},
        {false, false, true, 2, "Levels >= 1 AND Levels <= 2 AND Frozen = 0", " AND (TA.Frozen = 0) ",
         {1001, 1002, 100201, 2202, 5001, 500101}, {1001, 1002, 100201, 2202, 5001, 500101, 50010101}},
        {true, true, true, 2, "IsNode = 1", " AND (TA.IsNode = 1) ", {1001, 100201, 100202, 2202, 50010101},
         {1001, 100201, 100202, 2202, 50010101}},
        {true, false, true, 2, "IsNode = 1 AND Frozen = 0", " AND ((TA.Frozen = 0) AND TA.IsNode = 1) ",
         {1001, 100201, 2202, 50010101}, {1001, 100201, 2202, 50010101}},
        // Without "仅汇总选择的子阶科目" the batch takes every account.
        {true, false, false, 2, "IsNode = 1 AND Frozen = 0", "", {1001, 100201, 2202, 50010101},
         {1001, 1002, 100201, 100202, 2202, 5001, 500101, 50010101}},
    };
    for (const Case& c : cases) {
        Set({{"OnlyIsNode", Variant(c.onlyIsNode)}, {"Frozen", Variant(c.frozen)}, {"EndLevels", Variant(c.endLevels)}});
        // This option is set on its check box, unlike the three above, which are written to the
        // record.
        f->ckOnlySelect->setChecked(c.onlySelect);
        const glqueryframes::FrameConditions cond = f->Conditions();
        const QString level = cond.levelWhere;
        const QString row = cond.balanceRowWhere;
        const QString acct = cond.query.acctWhere;
        EXPECT_EQ(level, QLatin1String(c.level));
        // Without a range there is no row condition at all. A null QString equals an empty one, so
        // either result passes.
        EXPECT_EQ(row, QString());
        EXPECT_EQ(acct, QLatin1String(c.acct));
        // The text checks above pin the exact wording. Running the text shows that the backend
        // accepts it and which accounts it really selects.
        EXPECT_EQ(Kept(level, false), c.levelKept) << c.level;
        EXPECT_EQ(Kept(acct, true), c.acctKept) << c.acct;
    }
}

TEST_P(TrialBalanceFrame, ARangeComparesTypeAndLevelCodeOnTheBackend)
{
    TFinTrialBalanceIfDBFrame* f = Frame();
    // With this option off the account condition stays empty, as the last case of the previous
    // test shows, and there would be nothing to compare.
    f->ckOnlySelect->setChecked(true);
    // Level 4 is deeper than the chart goes, so only the range decides which accounts are kept.
    Set({{"EndLevels", Variant(4)}});
    // Type and level code are compared as one string, such as "1-1002.01." for account 100201. The
    // dot closing each level keeps a pattern like '2-2202.%' from also matching a longer code that
    // merely starts with 2202.
    const QString typed = QStringLiteral("CAST(AcctType AS VarChar) + '-' + LevelCode");
    // For 1002 to 2202, "1-1001." sorts below the lower bound and drops out, 100201 passes as type
    // 1 is below 2, 2202 matches the pattern, and 5001 fails both upper tests. A begin alone keeps
    // that account and its descendants, not everything after it. An end alone keeps all up to
    // '1-1002.9', which "1-1002.01." sorts before.
    struct Case {
        int begin, end;   // chart accounts, 0: none
        QString row;
        QSet<int> levelKept, rowKept;
    } const cases[] = {
        {1002, 2202,
         QStringLiteral("((") + QStringLiteral("(%1 >= '1-1002.') AND (AcctType < 2 OR %1 Like '2-2202.%')").arg(typed) +
             QStringLiteral(") OR (AcctType = 9))"),
         {1002, 100201, 100202, 2202}, {1002, 100201, 100202, 2202}},
        {5001, 0, QStringLiteral("((") + QStringLiteral("(%1 Like '5-5001.%')").arg(typed) + QStringLiteral(") OR (AcctType = 9))"),
         {5001, 500101, 50010101}, {5001, 500101, 50010101}},
        {0, 1002, QStringLiteral("((") + QStringLiteral("(%1 <= '1-1002.9')").arg(typed) + QStringLiteral(") OR (AcctType = 9))"),
         {1001, 1002, 100201, 100202}, {1001, 1002, 100201, 100202}},
        // One account as both ends: the display shows it alone, the rows keep its descendants.
        {500101, 500101,
         QStringLiteral("((") + QStringLiteral("(%1 >= '5-5001.01.') AND (AcctType < 5 OR %1 Like '5-5001.01.%')").arg(typed) +
             QStringLiteral(") OR (AcctType = 9))"),
         {500101}, {500101, 50010101}},
    };
    for (const Case& c : cases) {
        SetEnd(true, c.begin ? Chart(c.begin) : nullptr);
        SetEnd(false, c.end ? Chart(c.end) : nullptr);
        const glqueryframes::FrameConditions cond = f->Conditions();
        const QString level = cond.levelWhere;
        const QString row = cond.balanceRowWhere;
        const QString acct = cond.query.acctWhere;
        EXPECT_EQ(row, c.row);
        // Cuts the leading "((" and the closing type 9 part off the row condition. What remains,
        // with its columns qualified by TA, must be exactly the account condition, so the two
        // texts cannot drift apart unnoticed.
        QString taRow = row.mid(2, row.size() - 2 - QStringLiteral(") OR (AcctType = 9))").size());
        taRow.replace(QStringLiteral("AcctType"), QStringLiteral("TA.AcctType"));
        taRow.replace(QStringLiteral("LevelCode"), QStringLiteral("TA.LevelCode"));
        EXPECT_EQ(acct, QStringLiteral(" AND (") + taRow + QStringLiteral(") "));
        EXPECT_EQ(Kept(level, false), c.levelKept) << level.toStdString();
        EXPECT_EQ(Kept(row, false), c.rowKept) << row.toStdString();
        EXPECT_EQ(Kept(acct, true), c.rowKept) << acct.toStdString();
    }
    // A quote in a level code stays inside its literal.
    Set({{"BeginAcctCode", Variant(QStringLiteral("X"))}, {"BeginAcctType", Variant(1)},
         {"BeginLevelCode", Variant(QStringLiteral("10'01."))}, {"EndAcctCode", Variant::Null()}});
    // Only the end's code was cleared above; its other fields still hold the values of 500101. The
    // missing code is enough for the end to count as absent, which gives the form with a begin
    // alone.
    const glqueryframes::FrameConditions cond = f->Conditions();
    const QString level = cond.levelWhere;
    const QString row = cond.balanceRowWhere;
    const QString acct = cond.query.acctWhere;
    EXPECT_TRUE(row.contains(QStringLiteral("'1-10''01.%'"))) << row.toStdString();
    // No chart account has this level code, so nothing is kept. Kept also expects each batch to
    // run, which an unescaped quote would prevent.
    EXPECT_EQ(Kept(level, false), QSet<int>());
    EXPECT_EQ(Kept(row, false), QSet<int>());
    EXPECT_EQ(Kept(acct, true), QSet<int>());
}

TEST_P(TrialBalanceFrame, AnAccountTheListNoLongerShowsLeavesTheRange)
{
    TFinTrialBalanceIfDBFrame* f = Frame();
    Set({{"EndLevels", Variant(4)}});
    // The fresh frame lists level 1 only. The filter has to follow the new end level before
    // 100202, on level 2, is entered.
    f->ApplyAccountFilter();
    f->ValidateAccountCode(true, QStringLiteral("100202"));
    f->ValidateAccountCode(false, QStringLiteral("2202"));
    // Both ends must be filled before going on, or the check for empty fields at the end would
    // pass without the range ever having been set.
    ASSERT_EQ(Field("BeginAcctID").ToInt(), 100202);
    ASSERT_EQ(Text("EndLevelCode"), QStringLiteral("2202."));
    EXPECT_EQ(frameworktest::ErrorOf([f] { f->ValidateAccountCode(true, QStringLiteral("9999")); }),
              QStringLiteral("输入科目代码无效。"));
    // An unknown code is refused without touching the record, so the earlier begin account is
    // still there.
    EXPECT_EQ(Field("BeginAcctID").ToInt(), 100202);
    // The frozen begin account drops out of the list: both ends leave.
    f->ckFrozen->click();
    // The end account 2202 is not frozen and stays in the list, yet its fields are emptied as
    // well: losing one end clears the whole range.
    for (const char* name : {"BeginAcctID", "BeginAcctCode", "BeginLevelCode", "BeginAcctType", "EndAcctID", "EndAcctCode",
                             "EndLevelCode", "EndAcctType"})
        EXPECT_TRUE(Field(name).IsEmpty()) << name;
    const QString row = f->Conditions().balanceRowWhere;
    EXPECT_EQ(row, QString());
    EXPECT_EQ(reported, QStringList());
}

// Runs every test of the fixture once for each backend, with the backend's name in the test name.
// A new TEST_P on this fixture is included without a change here, and its SQL then has to work on
// all of them.
INSTANTIATE_TEST_SUITE_P(Backends, TrialBalanceFrame, ::testing::ValuesIn(tallytest::Backends()), glframetest::BackendName);

} // namespace
