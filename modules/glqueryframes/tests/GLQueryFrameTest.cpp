// The general-ledger query frame in a book's filter panel: its defaults,
// the period inputs and their resolution, the account range with its two
// fragments (run in a batch over the balance table), the popup's options,
// and conditions passed from another form.

#include "modules/glqueryframes/FinGLIfDBFrame.h"
#include "modules/glqueryframes/GLFrameStyles.h"
#include "modules/glqueryframes/tests/GLFrameFixture.h"
#include "platform/data/Field.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Editors.h"
#include "platform/ui/GridView.h"

#include <QLineEdit>
#include <QSpinBox>

static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

using platform::Variant;

class GLQueryFrame : public glframetest::FrameCase<TFinGLIfDBFrame> {
protected:
    void SetFlag(const char* name, bool on)
    {
        Frame()->cdsWhere->Edit();
        Frame()->cdsWhere->FieldByName(QLatin1String(name)).SetValue(Variant(on));
        Frame()->cdsWhere->Post();
        Frame()->ApplyAccountFilter();
    }
    // The book's batch: the accounts with balance rows in the resolved
    // periods that the account fragment lets through.
    QSet<int> RunBook()
    {
        if (!book->Run([this] { Frame()->ResolvePeriods(); }))
            return {};
        const QString where = Frame()->Conditions().query.acctWhere;
        const QString batch = glframetest::Fill(
            QStringLiteral("DELETE FROM #TBookRows; INSERT INTO #TBookRows (AcctID) SELECT DISTINCT TB.AcctID FROM T0211007 TB "
                           "INNER JOIN T0102010 TA ON TA.AcctID = TB.AcctID WHERE TB.PeriodID >= @Begin AND "
                           "TB.PeriodID <= @End @AcctWhere"),
            {{QStringLiteral("@Begin"), Text("BeginPeriodID")},
             {QStringLiteral("@End"), Text("EndPeriodID")},
             {QStringLiteral("@AcctWhere"), where}});
        EXPECT_TRUE(book->Run(nullptr, {batch})) << book->message.toStdString();
        return BookRows();
    }
};

TEST_P(GLQueryFrame, AFreshFrameShowsTheCurrentPeriodAllCurrenciesLevelsOneToFour)
{
    TFinGLIfDBFrame* f = Frame();
    EXPECT_EQ(Inputs(), QStringLiteral("2026/3-2026/3"));
    EXPECT_EQ(f->periods->edBeginYear->text(), QStringLiteral("2026"));
    EXPECT_EQ(f->periods->edEndPeriod->text(), QStringLiteral("3"));
    EXPECT_EQ(Field("DataType").ToInt(), 1001);
    EXPECT_EQ(Text("CurrCode"), QStringLiteral("ALLCUR"));
    EXPECT_EQ(f->edCur->DisplayText(), QStringLiteral("(综合本位币)"));
    EXPECT_EQ(Text("BeginCurrCode"), QStringLiteral("RMB"));
    EXPECT_EQ(Field("BeginLevels").ToInt(), 1);
    EXPECT_EQ(Field("EndLevels").ToInt(), 4);
    EXPECT_FALSE(Field("OnlyIsNode").ToBool());
    EXPECT_FALSE(Field("BeingTag").ToBool());
    EXPECT_FALSE(Field("BeingBalanceTag").ToBool());
    EXPECT_TRUE(Field("DueTag").ToBool());
    EXPECT_TRUE(Field("Frozen").ToBool());
    EXPECT_FALSE(Field("IsOffsetting").ToBool());
    EXPECT_TRUE(Field("BeginAcctID").IsEmpty());
    EXPECT_EQ(f->cdsShowStyle->RecordCount(), 4);
    EXPECT_TRUE(f->ckOnlySelect->isChecked());
    EXPECT_EQ(f->periods->sbBeginPeriod->maximum(), 13);
    EXPECT_EQ(f->periods->sbBeginYear->minimum(), 1500);
    EXPECT_EQ(f->periods->sbBeginYear->maximum(), 2500);
    // The whole chart is listed (levels 1 to 4, frozen shown), nothing was queried.
    EXPECT_EQ(f->cdsAccount->RecordCount(), 8);
    EXPECT_EQ(book->refreshes, 0);
    const glqueryframes::FrameConditions cond = f->Conditions();
    const QString acct = cond.query.acctWhere;
    const QString level = cond.levelWhere;
    EXPECT_EQ(acct, QString());
    EXPECT_EQ(level, QStringLiteral("((Levels >= 1 AND Levels <= 4))"));
    EXPECT_TRUE(book->Render(QStringLiteral("gl-query-frame.png")));
}

TEST_P(GLQueryFrame, PeriodsResolveWithTheStartFloorAndTheBeginAsTheEndsFloor)
{
    TFinGLIfDBFrame* f = Frame();
    struct Case {
        int by, bn, ey, en;
        const char* inputs;   // what the inputs show afterwards
        int begin, end;
    } const cases[] = {
        {2026, 3, 2026, 3, "2026/3-2026/3", 3, 3},
        {2026, 1, 2026, 4, "2026/2-2026/4", 2, 4},     // before the GL start: the start period
        {2026, 6, 2026, 4, "2026/6-2026/6", 6, 6},     // end before begin: the begin period
        {2026, 1, 2026, 1, "2026/2-2026/2", 2, 2},     // both before the start
    };
    for (const Case& c : cases) {
        f->periods->SetBegin(c.by, c.bn);
        f->periods->SetEnd(c.ey, c.en);
        ASSERT_TRUE(book->Run([f] { f->ResolvePeriods(); })) << book->message.toStdString();
        EXPECT_EQ(Inputs(), QLatin1String(c.inputs));
        EXPECT_EQ(Field("BeginPeriodID").ToInt(), c.begin);
        EXPECT_EQ(Field("EndPeriodID").ToInt(), c.end);
        EXPECT_EQ(Text("BeginPeriodCode"), QStringLiteral("2026-%1").arg(c.begin, 2, 10, QLatin1Char('0')));
        EXPECT_EQ(Text("EndPeriodCode"), QStringLiteral("2026-%1").arg(c.end, 2, 10, QLatin1Char('0')));
        EXPECT_EQ(Field("BeginYear").ToInt(), 2026);
        // The first day of the begin period, the last of the end period.
        EXPECT_EQ(Field("BeginDate").ToDateTime().Date(), QDate(2026, c.begin, 1));
        EXPECT_EQ(Field("EndDate").ToDateTime().Date(), QDate(2026, c.end, 1).addMonths(1).addDays(-1));
    }
    // No such period: the message, the book does not query, the record keeps the last run.
    f->periods->SetBegin(2030, 1);
    EXPECT_FALSE(book->Run([f] { f->ResolvePeriods(); }));
    EXPECT_EQ(book->message, QStringLiteral("输入开始会计期间无效。"));
    EXPECT_EQ(Field("BeginPeriodID").ToInt(), 2);
    f->periods->SetBegin(2026, 5);
    f->periods->SetEnd(2031, 2);
    EXPECT_FALSE(book->Run([f] { f->ResolvePeriods(); }));
    EXPECT_EQ(book->message, QStringLiteral("输入结束会计期间无效。"));
    EXPECT_EQ(Field("BeginPeriodID").ToInt(), 5);   // the begin side was resolved before the failure
    EXPECT_EQ(Field("EndPeriodID").ToInt(), 2);
    EXPECT_EQ(book->runs, 4);
}

TEST_P(GLQueryFrame, TypedYearsAndPeriodsFollowTheCouplingRules)
{
    TFinGLIfDBFrame* f = Frame();
    glqueryframes::PeriodInputs& p = *f->periods;
    p.Today = [] { return QDate(2031, 7, 9); };
    struct Case {
        int by, bn, ey, en;
        QLineEdit* edit;
        const char* typed;
        const char* inputs;
    } const cases[] = {
        {2009, 3, 2009, 5, f->periods->edEndYear, "2008", "2008/3-2008/5"},     // end year below the begin: the begin year follows
        {2008, 3, 2008, 5, f->periods->edBeginYear, "2009", "2009/3-2009/5"},   // begin year past the end: end year follows
        {2009, 3, 2009, 1, f->periods->edBeginYear, "2009", "2009/3-2009/3"},   // equal years, end period follows the begin
        {2009, 3, 2009, 5, f->periods->edBeginPeriod, "7", "2009/7-2009/7"},
        {2009, 3, 2009, 5, f->periods->edEndPeriod, "2", "2009/2-2009/2"},
        {2009, 3, 2010, 5, f->periods->edBeginYear, "0", "2031/3-2031/5"},      // "0": the year of the session date
        {2009, 3, 2010, 5, f->periods->edBeginYear, "", "2031/3-2031/5"},
        {2009, 3, 2010, 5, f->periods->edBeginPeriod, "", "2009/1-2010/5"},
        {2009, 3, 2010, 5, f->periods->edEndYear, "0", "2009/3-2009/5"},        // the begin year
        {2009, 3, 2010, 5, f->periods->edEndPeriod, "", "2009/3-2010/3"},       // the begin period
    };
    for (const Case& c : cases) {
        p.SetBegin(c.by, c.bn);
        p.SetEnd(c.ey, c.en);
        c.edit->setText(QLatin1String(c.typed));
        emit c.edit->editingFinished();
        EXPECT_EQ(Inputs(), QLatin1String(c.inputs)) << c.edit->objectName().toStdString() << " " << c.typed;
    }
    // A spin button shows its value in its edit and couples the same way.
    p.SetBegin(2026, 3);
    p.SetEnd(2026, 3);
    f->periods->sbBeginPeriod->setValue(5);
    EXPECT_EQ(f->periods->edBeginPeriod->text(), QStringLiteral("5"));
    EXPECT_EQ(Inputs(), QStringLiteral("2026/5-2026/5"));
}

TEST_P(GLQueryFrame, TheAccountRangeGivesTheFragmentAndTheDisplayFilter)
{
    TFinGLIfDBFrame* f = Frame();
    struct Case {
        const char* begin;
        const char* end;
        bool onlyNode, frozen;
        const char* acctWhere;
        const char* levelWhere;
        QSet<int> queried;     // accounts the book's batch finds in periods 3 to 3
        QSet<int> displayed;   // chart rows the display filter keeps
    } const cases[] = {
        {"1002", "1002", false, true, " AND ((TA.LevelCode Like '1002.%') ) ",
         "((Levels >= 1 AND Levels <= 4)) AND (LevelCode = '1002.' OR AcctType <=0 ) ", {100201, 100202}, {1002}},
        {"1001", "2202", false, true, " AND ((TA.LevelCode >= '1001.' AND TA.LevelCode <= '2202.A') ) ",
         "((Levels >= 1 AND Levels <= 4)) AND ((LevelCode >= '1001.' AND LevelCode <= '2202.A') OR AcctType <=0 ) ",
         {1001, 100201, 100202, 2202}, {1001, 1002, 100201, 100202, 2202}},
        {"5001", "", false, true, " AND ((TA.LevelCode Like '5001.%') ) ",
         "((Levels >= 1 AND Levels <= 4)) AND (LevelCode Like '5001.%' OR AcctType <=0 ) ", {50010101},
         {5001, 500101, 50010101}},
        {"", "1002", false, true, " AND ((TA.LevelCode Like '1002.%') ) ",
         "((Levels >= 1 AND Levels <= 4)) AND (LevelCode Like '1002.%' OR AcctType <=0 ) ", {100201, 100202},
         {1002, 100201, 100202}},
        {"1001", "2202", true, true, " AND ((TA.IsNode = 1) AND (TA.LevelCode >= '1001.' AND TA.LevelCode <= '2202.A') ) ",
         "IsNode = 1 AND ((LevelCode >= '1001.' AND LevelCode <= '2202.A') OR AcctType <=0 ) ",
         {1001, 100201, 100202, 2202}, {1001, 100201, 100202, 2202}},
        {"1001", "2202", false, false,
         " AND ((TA.Frozen = 0) AND (TA.LevelCode >= '1001.' AND TA.LevelCode <= '2202.A') ) ",
         "((Levels >= 1 AND Levels <= 4)) AND Frozen = 0 AND ((LevelCode >= '1001.' AND LevelCode <= '2202.A') OR "
         "AcctType <=0 ) ",
         {1001, 100201, 2202}, {1001, 1002, 100201, 2202}},
        {"", "", true, false, nullptr, nullptr, {}, {}},   // no account: checked below
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.begin) + ".." + c.end);
        SetFlag("OnlyIsNode", c.onlyNode);
        SetFlag("Frozen", c.frozen);
        TypeRange(c.begin, c.end);
        if (!c.levelWhere)
            continue;
        const glqueryframes::FrameConditions cond = f->Conditions();
        const QString acct = cond.query.acctWhere;
        const QString level = cond.levelWhere;
        EXPECT_EQ(acct, QLatin1String(c.acctWhere));
        EXPECT_EQ(level, QLatin1String(c.levelWhere));
        EXPECT_EQ(RunBook(), c.queried);
        EXPECT_EQ(Displayed(), c.displayed);
    }
    // Leaf only and frozen hidden without an account: the two terms alone.
    QString acct = f->Conditions().query.acctWhere;
    EXPECT_EQ(acct, QStringLiteral(" AND ((TA.Frozen = 0) AND TA.IsNode = 1) "));
    EXPECT_EQ(RunBook(), (QSet<int>{1001, 100201, 2202, 50010101}));
    // Without "仅汇总选择的子阶科目" there is no account fragment.
    f->ckOnlySelect->setChecked(false);
    acct = f->Conditions().query.acctWhere;
    EXPECT_EQ(acct, QString());
    // Level codes enter as literals with their quotes doubled.
    f->cdsWhere->Edit();
    f->cdsWhere->FieldByName(QStringLiteral("BeginAcctCode")).SetValue(Variant(QStringLiteral("X")));
    f->cdsWhere->FieldByName(QStringLiteral("EndAcctCode")).SetValue(Variant(QStringLiteral("X")));
    f->cdsWhere->FieldByName(QStringLiteral("BeginLevelCode")).SetValue(Variant(QStringLiteral("O'K.")));
    f->cdsWhere->Post();
    f->ckOnlySelect->setChecked(true);
    QString level;
    const glqueryframes::FrameConditions cond = f->Conditions();
    acct = cond.query.acctWhere;
    level = cond.levelWhere;
    EXPECT_EQ(acct, QStringLiteral(" AND ((TA.Frozen = 0) AND (TA.IsNode = 1) AND (TA.LevelCode Like 'O''K.%') ) "));
    EXPECT_EQ(level, QStringLiteral("IsNode = 1 AND Frozen = 0 AND (LevelCode = 'O''K.' OR AcctType <=0 ) "));
}

TEST_P(GLQueryFrame, ATypedCodeMustBeListedExactly)
{
    TFinGLIfDBFrame* f = Frame();
    EXPECT_EQ(frameworktest::ErrorOf([f] { f->ValidateAccountCode(true, QStringLiteral("100")); }),
              QStringLiteral("输入科目代码无效。"));
    EXPECT_TRUE(Field("BeginAcctID").IsEmpty());
    f->ValidateAccountCode(true, QStringLiteral("100201"));
    EXPECT_EQ(Field("BeginAcctID").ToInt(), 100201);
    EXPECT_EQ(Text("BeginFullName"), QStringLiteral("银行存款-工商银行"));
    EXPECT_EQ(Text("BeginLevelCode"), QStringLiteral("1002.01."));
    EXPECT_EQ(Text("BeginAcctDC"), QStringLiteral("D"));
    EXPECT_EQ(f->edBeginAcct->DisplayText(), QStringLiteral("银行存款-工商银行"));
    // A rejected code keeps the account; an empty text clears the side.
    EXPECT_EQ(frameworktest::ErrorOf([f] { f->ValidateAccountCode(true, QStringLiteral("9999")); }),
              QStringLiteral("输入科目代码无效。"));
    EXPECT_EQ(Field("BeginAcctID").ToInt(), 100201);
    // A leaf keeps the normal colour, an inner account is navy lightened by its level.
    EXPECT_EQ(glqueryframes::AccountColour(1, false, Qt::black), QColor(0, 0, 128));
    EXPECT_EQ(glqueryframes::AccountColour(2, true, Qt::black), QColor(Qt::black));
    EXPECT_NE(glqueryframes::AccountColour(2, false, Qt::black), glqueryframes::AccountColour(3, false, Qt::black));
    EXPECT_EQ(glqueryframes::AccountColour(6, false, Qt::black), glqueryframes::AccountColour(9, false, Qt::black));
    f->ValidateAccountCode(true, QString());
    EXPECT_TRUE(Field("BeginAcctID").IsEmpty());
    EXPECT_TRUE(Field("ACItemFormat").IsEmpty());
    EXPECT_EQ(f->cdsWhere->State(), platform::dsBrowse);
}

TEST_P(GLQueryFrame, HidingFrozenAccountsClearsARangeThatBeginsWithOne)
{
    TFinGLIfDBFrame* f = Frame();
    f->ValidateAccountCode(true, QStringLiteral("100202"));
    f->ValidateAccountCode(false, QStringLiteral("2202"));
    ASSERT_EQ(Field("BeginAcctID").ToInt(), 100202);
    // The user unticks "显示封存科目" in the popup.
    f->ckFrozen->click();
    EXPECT_EQ(reported, QStringList());
    EXPECT_FALSE(Field("Frozen").ToBool());
    EXPECT_EQ(f->cdsAccount->Filter(), QStringLiteral("(Levels >= 1 AND Levels <= 4 AND Frozen = 0) "));
    EXPECT_EQ(f->cdsAccount->RecordCount(), 7);
    EXPECT_FALSE(f->cdsAccount->Locate(QStringLiteral("AcctID"), Variant(100202)));
    for (const char* name : {"BeginAcctID", "BeginAcctCode", "BeginFullName", "BeginLevelCode", "EndAcctID", "EndAcctCode",
                             "EndFullName", "EndLevelCode"})
        EXPECT_TRUE(Field(name).IsEmpty()) << name;
    EXPECT_EQ(f->edBeginAcct->DisplayText(), QString());
    // A frozen end account alone clears the end only.
    f->ckFrozen->click();
    f->ValidateAccountCode(true, QStringLiteral("1001"));
    f->ValidateAccountCode(false, QStringLiteral("100202"));
    f->ckFrozen->click();
    EXPECT_EQ(Field("BeginAcctID").ToInt(), 1001);
    EXPECT_TRUE(Field("EndAcctID").IsEmpty());
    // Leaf accounts only; the level edits are read-only meanwhile.
    f->ckOnlyIsNode->click();
    EXPECT_EQ(f->cdsAccount->Filter(), QStringLiteral("IsNode = 1 AND Frozen = 0"));
    EXPECT_EQ(f->cdsAccount->RecordCount(), 4);
    EXPECT_TRUE(f->edBeginLevels->isReadOnly());
    EXPECT_FALSE(f->sbEndLevels->isEnabled());
    f->OpenAccountPopup(QStringLiteral("B"));
    EXPECT_EQ(f->AccountPopupHeight(), 4 * f->grdData->DataRowHeight() + f->plOptions->height() + 2);
    // The name column: code and full name for leaf lists.
    f->cdsAccount->Locate(QStringLiteral("AcctID"), Variant(50010101));
    EXPECT_EQ(f->AccountNameText(), QStringLiteral("50010101 - 管理费用-办公费-文具"));
    EXPECT_EQ(book->refreshes, 0);
}

TEST_P(GLQueryFrame, LevelsPushEachOtherAndAZeroLevelIsTwo)
{
    TFinGLIfDBFrame* f = Frame();
    Type(f->edBeginLevels, "0");
    EXPECT_EQ(Field("BeginLevels").ToInt(), 2);
    EXPECT_EQ(f->sbBeginLevels->value(), 2);
    EXPECT_EQ(f->cdsAccount->Filter(), QStringLiteral("(Levels >= 2 AND Levels <= 4) "));
    EXPECT_EQ(f->cdsAccount->RecordCount(), 4);
    Type(f->edEndLevels, "");
    EXPECT_EQ(Field("EndLevels").ToInt(), 2);
    Type(f->edBeginLevels, "3");
    EXPECT_EQ(Field("EndLevels").ToInt(), 3);
    Type(f->edEndLevels, "1");
    EXPECT_EQ(Field("BeginLevels").ToInt(), 1);
    EXPECT_EQ(f->edBeginLevels->text(), QStringLiteral("1"));
    f->sbEndLevels->setValue(2);
    EXPECT_EQ(Field("EndLevels").ToInt(), 2);
    // Below the begin level the name column indents by full-width spaces.
    f->cdsAccount->Locate(QStringLiteral("AcctID"), Variant(100201));
    EXPECT_EQ(f->AccountNameText(), QStringLiteral("　100201 - 工商银行"));
    f->cdsAccount->Locate(QStringLiteral("AcctID"), Variant(1002));
    EXPECT_EQ(f->AccountNameText(), QStringLiteral("1002 - 银行存款"));
}

TEST_P(GLQueryFrame, PopupPicksAndANewBeginWithEqualEndsMovesBothAndRefreshes)
{
    TFinGLIfDBFrame* f = Frame();
    Pick(QStringLiteral("B"), 1001);
    EXPECT_EQ(book->refreshes, 0);
    // The end side with both edits filled runs the query.
    Pick(QStringLiteral("E"), 1001);
    EXPECT_EQ(book->refreshes, 1);
    // Begin = end: a new begin account moves the end too and runs the query.
    Pick(QStringLiteral("B"), 2202);
    EXPECT_EQ(Field("BeginAcctID").ToInt(), 2202);
    EXPECT_EQ(Field("EndAcctID").ToInt(), 2202);
    EXPECT_EQ(Text("EndFullName"), QStringLiteral("应付账款"));
    EXPECT_EQ(book->refreshes, 2);
    EXPECT_EQ(book->refreshKinds, (QList<int>{1, 1}));
    EXPECT_EQ(RunBook(), (QSet<int>{2202}));
    // A different end: a new begin leaves the end alone and asks for nothing.
    Pick(QStringLiteral("E"), 50010101);
    EXPECT_EQ(book->refreshes, 3);
    Pick(QStringLiteral("B"), 1001);
    EXPECT_EQ(Field("EndAcctID").ToInt(), 50010101);
    EXPECT_EQ(book->refreshes, 3);
    f->btnRefreshClick();
    EXPECT_EQ(book->refreshes, 4);
    // A currency chosen in the list asks for a query when it is not the one
    // the book queried last (CurrName, which the book writes at each run).
    f->cdsWhere->Edit();
    f->cdsWhere->FieldByName(QStringLiteral("CurrName")).SetValue(Variant(QStringLiteral("人民币")));
    f->cdsWhere->Post();
    f->edCur->SetEditText(QStringLiteral("人民币"));
    ASSERT_TRUE(f->edCur->PostEditValue());
    EXPECT_EQ(Text("CurrCode"), QStringLiteral("RMB"));
    EXPECT_EQ(book->refreshes, 4);
    f->edCur->SetEditText(QStringLiteral("(综合本位币)"));
    ASSERT_TRUE(f->edCur->PostEditValue());
    EXPECT_EQ(Text("CurrCode"), QStringLiteral("ALLCUR"));
    EXPECT_EQ(book->refreshes, 5);
    EXPECT_TRUE(book->Render(QStringLiteral("gl-query-frame-range.png")));
    f->OpenAccountPopup(QStringLiteral("B"));
    EXPECT_EQ(f->plAcctPopup->height(), 8 * f->grdData->DataRowHeight() + f->plOptions->height() + 2);
    EXPECT_TRUE(f->plAcctPopup->grab().save(QStringLiteral("gl-query-frame-popup.png")));
}

TEST_P(GLQueryFrame, PassedConditionsFillPeriodsAndQueryOnlyForAListedAccount)
{
    TFinGLIfDBFrame* f = Frame();
    // The record as another book passes it: periods 2 to 4, a currency, DueTag off.
    glframetest::PassingBook<TFinGLIfDBFrame> other;
    const auto passed = [&other](int acct) {
        return other.Passed({{"CurrCode", Variant(QStringLiteral("USD"))},
                             {"DueTag", Variant(false)},
                             {"BeginAcctID", Variant(acct)}});
    };
    f->LoadConditions(passed(777));
    EXPECT_EQ(Inputs(), QStringLiteral("2026/2-2026/4"));
    EXPECT_EQ(Field("BeginPeriodID").ToInt(), 2);
    EXPECT_EQ(Field("EndPeriodID").ToInt(), 4);
    EXPECT_EQ(Field("EndDate").ToDateTime().Date(), QDate(2026, 4, 30));   // the last day after a load
    EXPECT_EQ(Text("CurrCode"), QStringLiteral("USD"));
    EXPECT_FALSE(Field("DueTag").ToBool());
    EXPECT_TRUE(Field("BeginAcctID").IsEmpty());
    EXPECT_EQ(book->refreshes, 0);

    f->LoadConditions(passed(100201));
    EXPECT_EQ(Field("BeginAcctID").ToInt(), 100201);
    EXPECT_EQ(Field("EndAcctID").ToInt(), 100201);
    EXPECT_EQ(book->refreshes, 1);
    EXPECT_EQ(RunBook(), (QSet<int>{100201}));

    // A record lacking fields: what it has is taken, the rest stays.
    platform::ClientDataSet partial;
    partial.AddField(QStringLiteral("EndPeriodID"), platform::FieldType::Integer);
    partial.AddField(QStringLiteral("DueTag"), platform::FieldType::Boolean);
    partial.CreateDataSet();
    partial.AppendRecord({Variant(6), Variant(true)});
    f->LoadConditions(partial.XMLData());
    EXPECT_EQ(Field("BeginPeriodID").ToInt(), 2);
    EXPECT_EQ(Field("EndPeriodID").ToInt(), 6);
    EXPECT_EQ(Inputs(), QStringLiteral("2026/2-2026/6"));
    EXPECT_TRUE(Field("DueTag").ToBool());
    EXPECT_EQ(Text("CurrCode"), QStringLiteral("USD"));
    EXPECT_EQ(book->refreshes, 1);

    // A record that does not decode changes nothing and says so.
    const QString before = f->cdsWhere->XMLData();
    env->frame.calls.clear();
    f->LoadConditions(QStringLiteral("<DATAPACKET broken"));
    EXPECT_EQ(f->cdsWhere->XMLData(), before);
    EXPECT_EQ(Inputs(), QStringLiteral("2026/2-2026/6"));
    EXPECT_EQ(book->refreshes, 1);
    EXPECT_TRUE(env->frame.calls.join(u'\n').contains(QStringLiteral("传入的查询条件无法读取")))
        << env->frame.calls.join(u'\n').toStdString();
}

// The balance tables' row filter on the rows without an account: the
// account range on LevelCode, rows of AcctType 0 or below and 9 always
// kept; empty without an account. Applied to the chart it keeps the range.
TEST_P(GLQueryFrame, BalanceRowFilterKeepsTheRangeAndTheNonAccountRows)
{
    TFinGLIfDBFrame* f = Frame();
    struct Case {
        const char* begin;
        const char* end;
        const char* text;
        QSet<int> kept;
    } const cases[] = {
        {"1002", "", "(((LevelCode Like '1002.%' OR AcctType <=0 ) ) OR (AcctType = 9))", {1002, 100201, 100202}},
        {"1002", "1002", "(((LevelCode Like '1002.%' OR AcctType <=0 ) ) OR (AcctType = 9))", {1002, 100201, 100202}},
        {"", "5001", "(((LevelCode Like '5001.%' OR AcctType <=0 ) ) OR (AcctType = 9))", {5001, 500101, 50010101}},
        {"1001", "2202",
         "((((LevelCode >= '1001.' AND LevelCode <= '2202.A') OR AcctType <=0 ) ) OR (AcctType = 9))",
         {1001, 1002, 100201, 100202, 2202}},
        {"", "", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.begin) + ".." + c.end);
        f->ValidateAccountCode(true, QString());
        f->ValidateAccountCode(false, QString());
        if (*c.begin)
            f->ValidateAccountCode(true, QLatin1String(c.begin));
        if (*c.end)
            f->ValidateAccountCode(false, QLatin1String(c.end));
        const QString text = f->Conditions().balanceRowWhere;
        EXPECT_EQ(text, QLatin1String(c.text));
        if (text.isEmpty())
            continue;
        platform::ClientDataSet rows;
        rows.CloneCursor(*f->cdsAccount, true);
        rows.SetFilter(text);
        rows.SetFiltered(true);
        QSet<int> kept;
        for (rows.First(); !rows.Eof(); rows.Next())
            kept.insert(rows.FieldByName(QStringLiteral("AcctID")).AsInteger());
        EXPECT_EQ(kept, c.kept);
    }
    // Level codes enter as literals with their quotes doubled.
    f->cdsWhere->Edit();
    f->cdsWhere->FieldByName(QStringLiteral("BeginAcctCode")).SetValue(Variant(QStringLiteral("X")));
    f->cdsWhere->FieldByName(QStringLiteral("EndAcctCode")).SetValue(Variant(QStringLiteral("Y")));
    f->cdsWhere->FieldByName(QStringLiteral("BeginLevelCode")).SetValue(Variant(QStringLiteral("O'K.")));
    f->cdsWhere->FieldByName(QStringLiteral("EndLevelCode")).SetValue(Variant(QStringLiteral("P'Q.")));
    f->cdsWhere->Post();
    const QString text = f->Conditions().balanceRowWhere;
    EXPECT_EQ(text, QStringLiteral("((((LevelCode >= 'O''K.' AND LevelCode <= 'P''Q.A') OR AcctType <=0 ) ) OR "
                                   "(AcctType = 9))"));
}

// OnOptionChange follows the value of "仅汇总选择的子阶科目", once per change.
TEST_P(GLQueryFrame, OptionChangeIsRaisedWhenOnlySelectChanges)
{
    TFinGLIfDBFrame* f = Frame();
    int raised = 0;
    f->OnOptionChange = [&raised] { ++raised; };
    f->ckOnlySelect->setChecked(true);   // already checked
    EXPECT_EQ(raised, 0);
    f->ckOnlySelect->setChecked(false);
    f->ckOnlySelect->setChecked(true);
    EXPECT_EQ(raised, 2);
    f->OnOptionChange = nullptr;
    f->ckOnlySelect->setChecked(false);   // no handler: nothing happens
    EXPECT_EQ(raised, 2);
}

INSTANTIATE_TEST_SUITE_P(Backends, GLQueryFrame, ::testing::ValuesIn(tallytest::Backends()), glframetest::BackendName);

} // namespace
