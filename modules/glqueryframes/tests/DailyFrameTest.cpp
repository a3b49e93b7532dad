// The daily report's query frame in a book's filter panel: its defaults,
// the dates turned into periods, the four condition texts (run in batches
// over the balance table and the voucher lines), typed codes, the popup
// and its options.

#include "modules/glqueryframes/FinGLDailyIfDBFrame.h"
#include "modules/glqueryframes/tests/GLFrameFixture.h"
#include "platform/data/Field.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Editors.h"
#include "platform/ui/GridView.h"

#include <QLineEdit>
#include <QSpinBox>

// Checks the daily report's query frame by comparing its four condition texts literally and by
// running two of them in SQL batches. A test sets dates, flags and an account range in the frame's
// condition record, and Conditions turns them into text. BalanceAccounts and VoucherAccounts put
// that text into a query, while Batch first resolves the dates into periods, then fills the
// placeholders and collects the account numbers from #TBookRows. The other tests cover typed
// codes, the level inputs, the popup and the moments at which the book is queried.
static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

using platform::Variant;

class DailyFrame : public glframetest::FrameCase<TFinGLDailyIfDBFrame> {
protected:
    // Opens and posts the record for a single field, so it can be called in any order and leaves
    // no edit pending for the next step.
    void SetField(const char* name, const Variant& value)
    {
        Frame()->cdsWhere->Edit();
        Frame()->cdsWhere->FieldByName(QLatin1String(name)).SetValue(value);
        Frame()->cdsWhere->Post();
    }
    // The value goes into the record and not through a check box, so the account list's filter is
    // applied here explicitly.
    void SetFlag(const char* name, bool on)
    {
        SetField(name, Variant(on));
        Frame()->ApplyAccountFilter();
    }
    // An invalid QDate is written as an empty value, which is how the cases without a begin or end
    // date are made.
    void SetDates(const QDate& begin, const QDate& end)
    {
        SetField("BeginDate", begin.isValid() ? Variant(platform::DateTime::FromDate(begin)) : Variant());
        SetField("EndDate", end.isValid() ? Variant(platform::DateTime::FromDate(end)) : Variant());
    }
    QDate Date(const char* name) { return Field(name).ToDateTime().Date(); }
    // Vouchers of March and April: a posted and an unposted one on 1001, a
    // cancelled one on 2202, a posted one on the frozen 100202 and an
    // unposted one on 50010101.
    void AddVouchers()
    {
        // The five vouchers differ in what the conditions test: period, date, posted or not,
        // cancelled or not, and account. Each gets one line with a debit of 10.
        struct Line {
            int doc, period;
            const char* date;
            int due;
            const char* status;
            int acct;
        } const lines[] = {
            {1, 3, "2026-03-05", 1, "CG", 1001},  {2, 3, "2026-03-20", 0, "CG", 1001},
            {3, 3, "2026-03-20", 0, "CA", 2202},  {4, 4, "2026-04-02", 1, "CG", 100202},
            {5, 4, "2026-04-02", 0, "CG", 50010101},
        };
        for (const Line& l : lines) {
            Db().Execute(QStringLiteral("INSERT INTO T0210100 (DocEntry, PeriodID, DocDate, DueTag, DocStatus, NumCa, DocNum) "
                                        "VALUES (?, ?, ?, ?, ?, 1, ?)"),
                         {Variant(l.doc), Variant(l.period),
                          Variant(platform::DateTime::FromDate(QDate::fromString(QLatin1String(l.date), Qt::ISODate))),
                          Variant(l.due),
                          Variant(QString::fromUtf8(l.status)), Variant(QString::number(l.doc))});
            Db().Execute(QStringLiteral("INSERT INTO T0210120 (DocEntry, DocIt, ItAcctID, ItCur, ItDebit, ItCredit) "
                                        "VALUES (?, 1, ?, 'RMB', 10, 0)"),
                         {Variant(l.doc), Variant(l.acct)});
        }
    }
    // The accounts with balance rows of the resolved periods that @AcctWhere
    // lets through.
    QSet<int> BalanceAccounts()
    {
        // The text names its columns through TA, so the batch must join the chart of accounts
        // under that alias. It also brings its own leading AND, so an empty text leaves a valid
        // statement.
        const QString where = Frame()->Conditions().query.acctWhere;
        return Batch(QStringLiteral("INSERT INTO #TBookRows (AcctID) SELECT DISTINCT TB.AcctID FROM T0211007 TB "
                                    "INNER JOIN T0102010 TA ON TA.AcctID = TB.AcctID WHERE TB.PeriodID >= @BeginPeriod AND "
                                    "TB.PeriodID <= @EndPeriod @AcctWhere"),
                     {{QStringLiteral("@AcctWhere"), where}});
    }
    // The accounts of not cancelled voucher lines dated in the range that
    // @DocWhere lets through.
    QSet<int> VoucherAccounts()
    {
        // This text can name TV as well as TA, so both aliases are needed in the batch. Cancelled
        // vouchers are shut out by the batch itself, which is why 2202 is in none of the expected
        // voucher sets.
        const QString where = Frame()->Conditions().query.docWhere;
        return Batch(QStringLiteral("INSERT INTO #TBookRows (AcctID) SELECT DISTINCT TL.ItAcctID FROM T0210120 TL "
                                    "INNER JOIN T0210100 TV ON TV.DocEntry = TL.DocEntry "
                                    "INNER JOIN T0102010 TA ON TA.AcctID = TL.ItAcctID WHERE TV.DocStatus <> 'CA' AND "
                                    "TV.DocDate >= '@BeginDate' AND TV.DocDate <= '@EndDate' @DocWhere"),
                     {{QStringLiteral("@DocWhere"), where}});
    }
    // Takes the map by value and adds the period and date placeholders to its own copy, so callers
    // pass just the condition text.
    QSet<int> Batch(const QString& text, QMap<QString, QString> values)
    {
        // Has to come first, because the period numbers read below are written into the record by
        // this step.
        if (!book->Run([this] { Frame()->ResolvePeriods(); })) {
            // The fatal ASSERT macros need a function returning void, so the failure is recorded
            // here and an empty set is returned.
            ADD_FAILURE() << book->message.toStdString();
            return {};
        }
        values.insert(QStringLiteral("@BeginPeriod"), Text("BeginPeriodID"));
        values.insert(QStringLiteral("@EndPeriod"), Text("EndPeriodID"));
        values.insert(QStringLiteral("@BeginDate"), Date("BeginDate").toString(QStringLiteral("yyyy-MM-dd")));
        values.insert(QStringLiteral("@EndDate"), Date("EndDate").toString(QStringLiteral("yyyy-MM-dd")));
        // The table is emptied in the same batch, or accounts from the previous query would mix
        // into the result.
        EXPECT_TRUE(book->Run(nullptr, {QStringLiteral("DELETE FROM #TBookRows; ") + glframetest::Fill(text, values)}))
            << book->message.toStdString();
        return BookRows();
    }
    // The widget of the host that took the focus last (the window need not
    // be active).
    bool Focused(QWidget* w)
    {
        QWidget* focus = book->focusWidget();
        // An editor may hold the focus through a child widget, so a descendant counts as well.
        return focus && (focus == w || w->isAncestorOf(focus));
    }
};

TEST_P(DailyFrame, AFreshFrameShowsTheCurrentPeriodsDatesAllCurrenciesLevelsOneToFour)
{
    TFinGLDailyIfDBFrame* f = Frame();
    EXPECT_EQ(Date("BeginDate"), QDate(2026, 3, 1));
    EXPECT_EQ(Date("EndDate"), QDate(2026, 3, 31));
    EXPECT_EQ(f->edBeginDate->DisplayText(), QStringLiteral("2026-03-01"));
    EXPECT_EQ(Field("DataType").ToInt(), 1001);
    EXPECT_EQ(Text("CurrCode"), QStringLiteral("ALLCUR"));
    EXPECT_EQ(f->edCur->DisplayText(), QStringLiteral("(综合本位币)"));
    // Moves to the first row to show that the entry for all currencies heads the list, ahead of
    // the real ones.
    f->cdsCur->First();
    EXPECT_EQ(f->cdsCur->FieldByName(QStringLiteral("CurrCode")).AsString(), QStringLiteral("ALLCUR"));
    EXPECT_EQ(f->edCur->DropDownRows(), 18);
    EXPECT_EQ(Text("BeginCurrCode"), QStringLiteral("RMB"));
    EXPECT_EQ(Field("BeginLevels").ToInt(), 1);
    EXPECT_EQ(Field("EndLevels").ToInt(), 4);
    EXPECT_EQ(f->sbBeginLevels->value(), 1);
    EXPECT_EQ(f->sbEndLevels->value(), 4);
    EXPECT_FALSE(Field("OnlyIsNode").ToBool());
    EXPECT_TRUE(Field("Frozen").ToBool());
    EXPECT_TRUE(Field("DueTag").ToBool());
    EXPECT_FALSE(Field("BeingTag").ToBool());
    EXPECT_FALSE(Field("BeingBalanceTag").ToBool());
    EXPECT_FALSE(Field("IsOffsetting").ToBool());
    EXPECT_TRUE(Field("BeginAcctID").IsEmpty());
    EXPECT_TRUE(Field("EndPeriodCode").IsEmpty());
    EXPECT_EQ(f->cdsAccount->RecordCount(), 8);
    EXPECT_EQ(f->plAcctIF->objectName(), QStringLiteral("plAcctIF"));
    EXPECT_EQ(book->refreshes, 0);
    // With the default options nothing is held back: frozen accounts and unposted vouchers are
    // both included. The account, voucher and balance-row texts are therefore empty, and just the
    // level bounds remain.
    const glqueryframes::FrameConditions cond = f->Conditions();
    const QString acct = cond.query.acctWhere;
    const QString doc = cond.query.docWhere;
    const QString level = cond.levelWhere;
    const QString rows = cond.balanceRowWhere;
    EXPECT_EQ(acct, QString());
    EXPECT_EQ(doc, QString());
    EXPECT_EQ(level, QStringLiteral("(Levels >= 1 AND Levels <= 4)"));
    EXPECT_EQ(rows, QString());
    EXPECT_TRUE(book->Render(QStringLiteral("gl-daily-frame.png")));
}

TEST_P(DailyFrame, DatesResolveIntoTheBeginPeriodAndTheLowestEndPeriod)
{
    TFinGLDailyIfDBFrame* f = Frame();
    book->show();
    struct Case {
        QDate begin, end;
        int beginPeriod, endPeriod;   // 0: refused with message
        const char* message;
    } const cases[] = {
        {{2026, 3, 10}, {2026, 3, 20}, 3, 3, nullptr},   // one day range inside one period
        {{2026, 3, 10}, {2026, 3, 10}, 3, 3, nullptr},
        {{2026, 3, 31}, {2026, 3, 31}, 3, 3, nullptr},   // last day: the lowest period ending on or after it
        {{2026, 3, 1}, {2026, 4, 1}, 3, 4, nullptr},     // first day of the next period
        {{2026, 3, 10}, {2026, 5, 15}, 3, 5, nullptr},   // over three periods
        {{2026, 1, 15}, {2026, 3, 5}, 2, 3, nullptr},    // before the GL start: the start period
        {{2026, 3, 20}, {2026, 3, 10}, 0, 0, "输入结束日期无效。"},   // end before begin
        {{2025, 6, 1}, {2026, 3, 10}, 0, 0, "输入开始日期无效。"},    // before every period
        {{2026, 3, 10}, {2027, 2, 1}, 0, 0, "输入结束日期无效。"},    // after every period
        {{}, {2026, 3, 10}, 0, 0, "输入开始日期无效。"},              // no date
        {{2026, 3, 10}, {}, 0, 0, "输入结束日期无效。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.begin.toString(Qt::ISODate).toStdString() + ".." + c.end.toString(Qt::ISODate).toStdString());
        // The record keeps what the last good run resolved.
        SetField("BeginPeriodID", Variant(7));
        SetField("EndPeriodID", Variant(7));
        SetDates(c.begin, c.end);
        const bool ok = book->Run([f] { f->ResolvePeriods(); });
        if (!c.message) {
            ASSERT_TRUE(ok) << book->message.toStdString();
            // A begin date before the start of the books still resolves: 15 January gives period
            // 2. A date before every period, such as 1 June 2025, is refused instead.
            EXPECT_EQ(Field("BeginPeriodID").ToInt(), c.beginPeriod);
            // The period number is padded to two digits, so 3 becomes 2026-03.
            EXPECT_EQ(Text("BeginPeriodCode"), QStringLiteral("2026-%1").arg(c.beginPeriod, 2, 10, QLatin1Char('0')));
            EXPECT_EQ(Field("EndPeriodID").ToInt(), c.endPeriod);
            EXPECT_EQ(Date("BeginDate"), c.begin);   // the date itself is kept for the batches' date tests
            EXPECT_EQ(Date("EndDate"), c.end);
            EXPECT_TRUE(Text("EndPeriodCode").isEmpty());
            continue;
        }
        EXPECT_FALSE(ok);
        EXPECT_EQ(book->message, QString::fromUtf8(c.message));
        // Neither number is written when one side fails. With 10 March 2026 to 1 February 2027 the
        // begin could be resolved to 3, yet it still reads 7.
        EXPECT_EQ(Field("BeginPeriodID").ToInt(), 7);
        EXPECT_EQ(Field("EndPeriodID").ToInt(), 7);
        // The message tells which side was refused: with 开始 in it the begin date must have the
        // focus, otherwise the end date.
        EXPECT_TRUE(Focused(book->message.contains(QStringLiteral("开始")) ? static_cast<QWidget*>(f->edBeginDate)
                                                                            : static_cast<QWidget*>(f->edEndDate)));
    }
    // The last case was a refused one, so this also shows that a refusal leaves no edit pending in
    // the record.
    EXPECT_EQ(f->cdsWhere->State(), platform::dsBrowse);
}

TEST_P(DailyFrame, TheFourTextsFollowTheRangeAndTheOptions)
{
    TFinGLDailyIfDBFrame* f = Frame();
    AddVouchers();
    // Covers periods 3 and 4, so the vouchers of both months fall inside the range and the
    // conditions alone decide which accounts remain.
    SetDates({2026, 3, 1}, {2026, 4, 30});
    struct Case {
        const char* begin;
        const char* end;
        bool onlyNode, frozen, dueTag;
        // An upper bound such as 2202.A takes in the accounts below 2202, because digits sort
        // before A: 2202.01. is still less than 2202.A. One code alone, or the same code twice,
        // gives a Like on its prefix.
        const char* acctWhere;
        // For 1002 to 1002 this text asks for the level code itself, so the report shows 1002
        // alone, while the account text still gathers the balances of 100201 and 100202. With leaf
        // accounts only, IsNode = 1 takes the place of the level bounds.
        const char* levelWhere;
        // Empty without an account range. With one, it repeats the range without the level, leaf
        // and frozen tests and also lets rows with AcctType 9 through.
        const char* rowWhere;
        QSet<int> balances;    // accounts with balance rows of periods 3 to 4 the batch keeps
        QSet<int> vouchers;    // accounts of the vouchers of March and April the batch keeps
        QSet<int> displayed;   // chart rows the display condition keeps
    } const cases[] = {
        {"", "", false, true, true, "", "(Levels >= 1 AND Levels <= 4)", "",
         {1001, 100201, 100202, 2202, 50010101}, {1001, 100202, 50010101},
         {1001, 1002, 100201, 100202, 2202, 5001, 500101, 50010101}},
        {"", "", false, true, false, "", "(Levels >= 1 AND Levels <= 4)", "",
         {1001, 100201, 100202, 2202, 50010101}, {1001, 100202},   // posted vouchers only
         {1001, 1002, 100201, 100202, 2202, 5001, 500101, 50010101}},
        {"1002", "1002", false, true, true, " AND ((TA.LevelCode Like '1002.%') ) ",
         "(Levels >= 1 AND Levels <= 4) AND (LevelCode = '1002.' OR AcctType <=0 ) ",
         "(((LevelCode Like '1002.%' OR AcctType <=0 ) ) OR (AcctType = 9))", {100201, 100202}, {100202}, {1002}},
        {"1001", "2202", false, true, true, " AND ((TA.LevelCode >= '1001.' AND TA.LevelCode <= '2202.A') ) ",
         "(Levels >= 1 AND Levels <= 4) AND ((LevelCode >= '1001.' AND LevelCode <= '2202.A') OR AcctType <=0 ) ",
         "((((LevelCode >= '1001.' AND LevelCode <= '2202.A') OR AcctType <=0 ) ) OR (AcctType = 9))",
         {1001, 100201, 100202, 2202}, {1001, 100202}, {1001, 1002, 100201, 100202, 2202}},
        {"5001", "", false, true, true, " AND ((TA.LevelCode Like '5001.%') ) ",
         "(Levels >= 1 AND Levels <= 4) AND (LevelCode Like '5001.%' OR AcctType <=0 ) ",
         "(((LevelCode Like '5001.%' OR AcctType <=0 ) ) OR (AcctType = 9))", {50010101}, {50010101},
         {5001, 500101, 50010101}},
        {"", "1002", false, true, true, " AND ((TA.LevelCode Like '1002.%') ) ",
         "(Levels >= 1 AND Levels <= 4) AND (LevelCode Like '1002.%' OR AcctType <=0 ) ",
         "(((LevelCode Like '1002.%' OR AcctType <=0 ) ) OR (AcctType = 9))", {100201, 100202}, {100202},
         {1002, 100201, 100202}},
        {"1001", "2202", true, false, false,
         " AND ((TA.Frozen = 0) AND (TA.IsNode = 1) AND (TA.LevelCode >= '1001.' AND TA.LevelCode <= '2202.A') ) ",
         "IsNode = 1 AND Frozen = 0 AND ((LevelCode >= '1001.' AND LevelCode <= '2202.A') OR AcctType <=0 ) ",
         "((((LevelCode >= '1001.' AND LevelCode <= '2202.A') OR AcctType <=0 ) ) OR (AcctType = 9))",
         {1001, 100201, 2202}, {1001}, {1001, 100201, 2202}},
        {"", "", true, false, true, " AND ((TA.Frozen = 0) AND TA.IsNode = 1) ", "IsNode = 1 AND Frozen = 0", "",
         {1001, 100201, 2202, 50010101}, {1001, 50010101}, {1001, 100201, 2202, 50010101}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.begin) + ".." + c.end + (c.onlyNode ? " leaves" : "") + (c.frozen ? "" : " unfrozen") +
                     (c.dueTag ? "" : " posted"));
        // All cases run on the same frame, so each pass sets the three options and the range again
        // and nothing carries over from the case before.
        SetFlag("OnlyIsNode", c.onlyNode);
        SetFlag("Frozen", c.frozen);
        // Written without applying the account filter, since it concerns vouchers and not the list
        // of accounts.
        SetField("DueTag", Variant(c.dueTag));
        TypeRange(c.begin, c.end);
        const glqueryframes::FrameConditions cond = f->Conditions();
        const QString acct = cond.query.acctWhere;
        const QString doc = cond.query.docWhere;
        const QString level = cond.levelWhere;
        const QString rows = cond.balanceRowWhere;
        EXPECT_EQ(acct, QLatin1String(c.acctWhere));
        // The voucher text is the account text plus, when unposted vouchers are left out, a test
        // on the voucher's posting flag.
        EXPECT_EQ(doc, QLatin1String(c.acctWhere) + (c.dueTag ? QString() : QStringLiteral(" AND (TV.DueTag = 1)")));
        EXPECT_EQ(level, QLatin1String(c.levelWhere));
        EXPECT_EQ(rows, QLatin1String(c.rowWhere));
        // Running the text catches what a literal comparison cannot: a wrong alias, a syntax error
        // on one backend, or a condition that keeps the wrong accounts.
        EXPECT_EQ(BalanceAccounts(), c.balances);
        EXPECT_EQ(VoucherAccounts(), c.vouchers);
        EXPECT_EQ(Displayed(), c.displayed);
    }
    // Level codes enter as literals with their quotes doubled, and the
    // batches still run.
    f->cdsWhere->Edit();
    // Equal codes on both sides select the single-account form, which uses the begin's level code
    // and needs none for the end.
    for (const char* name : {"BeginAcctCode", "EndAcctCode"})
        f->cdsWhere->FieldByName(QLatin1String(name)).SetValue(Variant(QStringLiteral("X")));
    f->cdsWhere->FieldByName(QStringLiteral("BeginLevelCode")).SetValue(Variant(QStringLiteral("O'K.")));
    f->cdsWhere->Post();
    // Leaf accounts only and no frozen accounts are still set from the last case, which is why
    // both tests appear in the expected texts.
    const glqueryframes::FrameConditions cond = f->Conditions();
    const QString acct = cond.query.acctWhere;
    const QString level = cond.levelWhere;
    const QString rows = cond.balanceRowWhere;
    EXPECT_EQ(acct, QStringLiteral(" AND ((TA.Frozen = 0) AND (TA.IsNode = 1) AND (TA.LevelCode Like 'O''K.%') ) "));
    EXPECT_EQ(level, QStringLiteral("IsNode = 1 AND Frozen = 0 AND (LevelCode = 'O''K.' OR AcctType <=0 ) "));
    EXPECT_EQ(rows, QStringLiteral("(((LevelCode Like 'O''K.%' OR AcctType <=0 ) ) OR (AcctType = 9))"));
    // No account has this level code, so an empty set is right. Batch reports an SQL error on its
    // own, so a broken literal would not pass unnoticed as an empty result.
    EXPECT_EQ(BalanceAccounts(), QSet<int>());
    EXPECT_EQ(VoucherAccounts(), QSet<int>());
}

TEST_P(DailyFrame, ATypedCodeMustBeListedExactlyAndAnUnlistedAccountLeavesTheRange)
{
    TFinGLDailyIfDBFrame* f = Frame();
    // Several listed codes begin with 100, but none is 100 itself, so a partial code is refused
    // and the begin side stays empty.
    EXPECT_EQ(frameworktest::ErrorOf([f] { f->ValidateAccountCode(true, QStringLiteral("100")); }),
              QStringLiteral("输入科目代码无效。"));
    EXPECT_TRUE(Field("BeginAcctID").IsEmpty());
    // One accepted code fills the whole side of the record: number, name, full name, level code,
    // currency and balance side.
    f->ValidateAccountCode(true, QStringLiteral("100202"));
    EXPECT_EQ(Field("BeginAcctID").ToInt(), 100202);
    EXPECT_EQ(Text("BeginAcctName"), QStringLiteral("建设银行"));
    EXPECT_EQ(Text("BeginFullName"), QStringLiteral("银行存款-建设银行"));
    EXPECT_EQ(Text("BeginLevelCode"), QStringLiteral("1002.02."));
    EXPECT_EQ(Text("BeginCurrCode"), QStringLiteral("RMB"));
    EXPECT_EQ(Text("BeginAcctDC"), QStringLiteral("D"));
    EXPECT_EQ(f->edBeginAcctCode->DisplayText(), QStringLiteral("建设银行"));
    // The shown name is no new code; a wrong code keeps the account.
    f->ValidateAccountCode(true, QStringLiteral("建设银行"));
    EXPECT_EQ(Field("BeginAcctID").ToInt(), 100202);
    EXPECT_EQ(frameworktest::ErrorOf([f] { f->ValidateAccountCode(false, QStringLiteral("9999")); }),
              QStringLiteral("输入科目代码无效。"));
    EXPECT_TRUE(Field("EndAcctID").IsEmpty());
    f->ValidateAccountCode(false, QStringLiteral("2202"));
    EXPECT_EQ(Text("EndAcctName"), QStringLiteral("应付账款"));
    // Hiding frozen accounts takes the frozen begin out with the whole range;
    // a frozen code typed then is refused.
    f->ckFrozen->click();
    EXPECT_EQ(reported, QStringList());
    EXPECT_FALSE(Field("Frozen").ToBool());
    EXPECT_EQ(f->cdsAccount->Filter(), QStringLiteral("(Levels >= 1 AND Levels <= 4 AND Frozen = 0) "));
    for (const char* name : {"BeginAcctID", "BeginAcctCode", "BeginAcctName", "BeginLevelCode", "EndAcctID", "EndAcctCode",
                             "EndAcctName", "EndLevelCode"})
        EXPECT_TRUE(Field(name).IsEmpty()) << name;
    EXPECT_EQ(f->edBeginAcctCode->DisplayText(), QString());
    EXPECT_EQ(frameworktest::ErrorOf([f] { f->ValidateAccountCode(true, QStringLiteral("100202")); }),
              QStringLiteral("输入科目代码无效。"));
    // An emptied edit clears its side and leaves the record in edit.
    f->ValidateAccountCode(true, QStringLiteral("1001"));
    // Empty text is accepted as clearing the side and raises no error, unlike a code that is not
    // listed.
    f->ValidateAccountCode(true, QString());
    EXPECT_TRUE(Field("BeginAcctID").IsEmpty());
    EXPECT_TRUE(Field("ACItemFormat").IsEmpty());
    EXPECT_EQ(f->cdsWhere->State(), platform::dsEdit);
}

TEST_P(DailyFrame, LevelsStartTheListAtOneAndAZeroLevelIsTwo)
{
    TFinGLDailyIfDBFrame* f = Frame();
    // Zero is replaced by 2 in the record and in the spin box, although the level inputs otherwise
    // accept 1.
    Type(f->edBeginLevels, "0");
    EXPECT_EQ(Field("BeginLevels").ToInt(), 2);
    EXPECT_EQ(f->sbBeginLevels->value(), 2);
    // The list still starts at level 1.
    EXPECT_EQ(f->cdsAccount->Filter(), QStringLiteral("(Levels >= 1 AND Levels <= 4) "));
    EXPECT_EQ(f->cdsAccount->RecordCount(), 8);
    // An emptied input counts as zero and becomes 2 too. Of the eight accounts only 50010101 lies
    // on level 3, so seven remain.
    Type(f->edEndLevels, "");
    EXPECT_EQ(Field("EndLevels").ToInt(), 2);
    EXPECT_EQ(f->cdsAccount->RecordCount(), 7);
    // The bounds push each other: begin 3 lifts the end from 2 to 3, and the end 1 typed next
    // pulls the begin down to 1.
    Type(f->edBeginLevels, "3");
    EXPECT_EQ(Field("EndLevels").ToInt(), 3);
    Type(f->edEndLevels, "1");
    EXPECT_EQ(Field("BeginLevels").ToInt(), 1);
    f->sbEndLevels->setValue(2);
    EXPECT_EQ(Field("EndLevels").ToInt(), 2);
    EXPECT_EQ(f->edEndLevels->text(), QStringLiteral("2"));
    // An account below the new end level leaves the range.
    f->sbEndLevels->setValue(3);
    f->ValidateAccountCode(true, QStringLiteral("50010101"));
    f->sbEndLevels->setValue(2);
    EXPECT_TRUE(Field("BeginAcctID").IsEmpty());
    // Leaf accounts only: the level inputs are read-only meanwhile.
    f->ckOnlyIsNode->click();
    EXPECT_EQ(f->cdsAccount->Filter(), QStringLiteral("IsNode = 1"));
    EXPECT_TRUE(f->edBeginLevels->isReadOnly());
    EXPECT_FALSE(f->sbEndLevels->isEnabled());
    f->cdsAccount->Locate(QStringLiteral("AcctID"), Variant(50010101));
    // Without levels to indent by, the row shows the full name with its parents instead of the
    // account's own short name.
    EXPECT_EQ(f->AccountNameText(), QStringLiteral("50010101 - 管理费用-办公费-文具"));
    EXPECT_EQ(book->refreshes, 0);
}

TEST_P(DailyFrame, PopupPicksTheRangeAndACompletedRangeOrACurrencyQueries)
{
    TFinGLDailyIfDBFrame* f = Frame();
    // With one side chosen the range is incomplete, so the book is not queried yet. Picking the
    // end below completes it and causes the first refresh.
    Pick(QStringLiteral("B"), 1002);
    EXPECT_EQ(Field("BeginAcctID").ToInt(), 1002);
    EXPECT_EQ(book->refreshes, 0);
    f->OpenAccountPopup(QStringLiteral("B"));
    // Opening the popup for a side moves the list onto the account already chosen there, here
    // 1002.
    EXPECT_EQ(Field("BeginAcctID").ToInt(), f->cdsAccount->FieldByName(QStringLiteral("AcctID")).AsInteger());
    // The popup is sized to its content: eight account rows, the height of the option panel and 2
    // more.
    EXPECT_EQ(f->plAcctPopop->height(), 8 * f->grdData->DataRowHeight() + f->plAcctIF->height() + 2);
    Pick(QStringLiteral("E"), 2202);
    EXPECT_EQ(Field("EndAcctID").ToInt(), 2202);
    EXPECT_EQ(book->refreshes, 1);
    EXPECT_EQ(book->refreshKinds, QList<int>{1});
    // The popup's name column indents below the begin level.
    f->cdsAccount->Locate(QStringLiteral("AcctID"), Variant(100201));
    // Account 100201 is on level 2 and the begin level is 1, so one full-width blank goes before
    // the code.
    EXPECT_EQ(f->AccountNameText(), QStringLiteral("　100201 - 工商银行"));
    f->btnRefreshClick();
    EXPECT_EQ(book->refreshes, 2);
    // Any currency chosen queries at once (CurrName stays empty).
    f->edCur->SetEditText(QStringLiteral("人民币"));
    // Setting the text alone does not commit it. Posting writes RMB into the record and raises the
    // refresh count from 2 to 3.
    ASSERT_TRUE(f->edCur->PostEditValue());
    EXPECT_EQ(Text("CurrCode"), QStringLiteral("RMB"));
    EXPECT_EQ(book->refreshes, 3);
    EXPECT_TRUE(book->Render(QStringLiteral("gl-daily-frame-range.png")));
    f->OpenAccountPopup(QStringLiteral("B"));
    EXPECT_TRUE(f->plAcctPopop->grab().save(QStringLiteral("gl-daily-frame-popup.png")));
}

INSTANTIATE_TEST_SUITE_P(Backends, DailyFrame, ::testing::ValuesIn(tallytest::Backends()), glframetest::BackendName);

} // namespace
