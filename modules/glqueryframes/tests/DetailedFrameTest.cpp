// The detailed ledger's condition strip in a book's filter panel: its
// defaults, the account list's filter and levels, the period inputs and
// their resolution, the account choice with its currency follow-up and the
// delayed refresh, the step buttons, and conditions handed over by another
// form.

#include "controls/widgets/QXCtrls.h"
#include "modules/glqueryframes/FinGLDetailedIfDBFrame.h"
#include "modules/glqueryframes/tests/GLFrameFixture.h"
#include "platform/data/Field.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Editors.h"
#include "platform/ui/GridView.h"

#include <QLineEdit>
#include <QSpinBox>
#include <QElapsedTimer>
#include <QTimer>

static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

using platform::Variant;

// Runs the event loop for ms milliseconds, or until done() holds.
bool Wait(int ms, const std::function<bool()>& done = {})
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (done && done())
            return true;
    }
    return done ? done() : true;
}

class DetailedFrame : public glframetest::FrameCase<TFinGLDetailedIfDBFrame> {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        if (HasFatalFailure())
            return;
        // Beside the common chart: an account kept in US dollars, one kept
        // in every currency, and a frozen inner account over a leaf.
        tallytest::AccountSetDb& db = Db();
        db.Execute(QStringLiteral("INSERT INTO T0100035 (CurrCode, RndMthd, DeciDigit, FixPrcnt, CurrName, Symbol, LastPrcnt, "
                                  "AdjustTag, Active) VALUES ('USD', 'N', 2, 7, '美元', '$', 7, 1, 1)"));
        const struct {
            int id;
            const char* code;
            const char* name;
            int levels;
            const char* levelCode;
            bool leaf, frozen;
            const char* dc;
            const char* curr;
        } extra[] = {
            {1122, "1122", "应收美元", 1, "1122.", true, false, "D", "USD"},
            {1221, "1221", "其他应收款", 1, "1221.", true, false, "D", "ALLCUR"},
            {1403, "1403", "原材料", 1, "1403.", false, true, "D", "RMB"},
            {140301, "140301", "钢材", 2, "1403.01.", true, false, "C", "RMB"},
        };
        for (const auto& a : extra)
            db.Execute(QStringLiteral("INSERT INTO T0102010 (AcctID, AcctCode, AcctName, FullName, AcctType, Levels, LevelCode, "
                                      "IsNode, Frozen, DC, CurrCode) VALUES (?, ?, ?, ?, 1, ?, ?, ?, ?, ?, ?)"),
                       {Variant(a.id), Variant(QString::fromUtf8(a.code)), Variant(QString::fromUtf8(a.name)),
                        Variant(QString::fromUtf8(a.name)), Variant(a.levels), Variant(QString::fromUtf8(a.levelCode)),
                        Variant(a.leaf ? 1 : 0), Variant(a.frozen ? 1 : 0), Variant(QString::fromUtf8(a.dc)),
                        Variant(QString::fromUtf8(a.curr))});
    }

    void SetField(const char* name, const Variant& value)
    {
        platform::ClientDataSet& where = *Frame()->cdsWhere;
        if (where.State() != platform::dsEdit)
            where.Edit();
        where.FieldByName(QLatin1String(name)).SetValue(value);
        where.Post();
    }
    // The codes the account list shows, in its order.
    QStringList Listed()
    {
        QStringList out;
        platform::ClientDataSet& list = *Frame()->cdsAccount;
        const int at = list.RecNo();
        for (list.First(); !list.Eof(); list.Next())
            out << list.FieldByName(QStringLiteral("AcctCode")).AsString();
        if (at > 0 && at <= list.RecordCount())
            list.SetRecNo(at);
        return out;
    }
    // The user types a code into the code edit and leaves it.
    void TypeCode(const QString& code)
    {
        Frame()->edBeginAcctCode->SetEditText(code);
        Frame()->edBeginAcctCode->PostEditValue();
    }
    // The user picks a currency by its name.
    void PickCurrency(const QString& name)
    {
        Frame()->edCur->SetEditText(name);
        ASSERT_TRUE(Frame()->edCur->PostEditValue());
    }
    void Choose(const char* code)
    {
        ASSERT_TRUE(Frame()->cdsAccount->Locate(QStringLiteral("AcctCode"), Variant(QString::fromUtf8(code))));
        Frame()->SelectAccount();
    }
};

TEST_P(DetailedFrame, AFreshFrameRangesFromPeriodOneToTheCurrentPeriodWithTheTwoAllCurrencyRowsFirst)
{
    TFinGLDetailedIfDBFrame* f = Frame();
    EXPECT_EQ(Inputs(), QStringLiteral("2026/1-2026/3"));
    EXPECT_EQ(f->edBeginYear->text(), QStringLiteral("2026"));
    EXPECT_EQ(f->edBeginPeriod->text(), QStringLiteral("1"));
    EXPECT_EQ(f->edEndPeriod->text(), QStringLiteral("3"));
    EXPECT_EQ(Field("DataType").ToInt(), 1001);
    EXPECT_EQ(Text("CurrCode"), QStringLiteral("ALLCUR"));
    EXPECT_EQ(f->LastCurrCode(), QStringLiteral("ALLCUR"));
    EXPECT_EQ(f->LastAcctID(), -1);
    EXPECT_EQ(f->edCur->DisplayText(), QStringLiteral("(综合本位币)"));
    EXPECT_EQ(Text("BeginCurrCode"), QStringLiteral("RMB"));
    EXPECT_EQ(Field("BeginLevels").ToInt(), 1);
    EXPECT_EQ(Field("EndLevels").ToInt(), 4);
    EXPECT_EQ(f->sbBeginLevels->value(), 1);
    EXPECT_EQ(f->edEndLevels->text(), QStringLiteral("4"));
    EXPECT_TRUE(Field("Frozen").ToBool());
    EXPECT_TRUE(f->ckFrozen->isChecked());
    EXPECT_FALSE(Field("OnlyIsNode").ToBool());
    EXPECT_FALSE(Field("DueTag").ToBool());
    EXPECT_FALSE(Field("IsOffsetting").ToBool());
    EXPECT_FALSE(Field("BeingTag").ToBool());
    EXPECT_FALSE(Field("BeingBalanceTag").ToBool());
    EXPECT_TRUE(Field("BeginAcctID").IsEmpty());
    EXPECT_TRUE(Field("BeginPeriodID").IsEmpty());
    EXPECT_TRUE(f->edFullName->text().isEmpty());
    EXPECT_EQ(f->cdsWhere->FieldCount(), 35);
    EXPECT_EQ(f->dsWhere, f->cdsWhere);
    EXPECT_FALSE(f->Loading);
    EXPECT_FALSE(f->Timer->isActive());

    QStringList currencies;
    for (f->cdsCur->First(); !f->cdsCur->Eof(); f->cdsCur->Next())
        currencies << f->cdsCur->FieldByName(QStringLiteral("CurrCode")).AsString() + u'=' +
                          f->cdsCur->FieldByName(QStringLiteral("CurrName")).AsString();
    EXPECT_EQ(currencies, (QStringList{QStringLiteral("ALLCUR=(综合本位币)"), QStringLiteral("ALLCUR_A=(所有货币)"),
                                       QStringLiteral("RMB=人民币"), QStringLiteral("USD=美元")}));
    EXPECT_EQ(f->cdsCur->ChangeCount(), 0);

    EXPECT_EQ(f->sbBeginPeriod->maximum(), 60);
    EXPECT_EQ(f->sbEndPeriod->maximum(), 60);
    EXPECT_EQ(f->sbBeginYear->minimum(), 1500);
    EXPECT_EQ(f->sbEndYear->maximum(), 2500);
    EXPECT_EQ(f->sbEndLevels->maximum(), 100);
    // Levels 1 to 4 with frozen accounts: the whole chart, nothing loaded.
    EXPECT_EQ(f->cdsAccount->RecordCount(), 12);
    EXPECT_EQ(book->refreshes, 0);
}

TEST_P(DetailedFrame, TheBooksCurrencyListIsUsedAndKeptByTheBook)
{
    // The book hands in its own list (opened on its side) before InitFrame.
    platform::ClientDataSet own;
    own.AddField(QStringLiteral("CurrCode"), platform::FieldType::WideString, 8);
    own.AddField(QStringLiteral("CurrName"), platform::FieldType::WideString, 32);
    own.AddField(QStringLiteral("FixPrcnt"), platform::FieldType::Float);
    own.CreateDataSet();
    own.AppendRecord({Variant(QStringLiteral("RMB")), Variant(QStringLiteral("人民币")), Variant(1.0)});
    own.MergeChangeLog();
    {
        auto* f = book->Place<TFinGLDetailedIfDBFrame>();
        f->cdsCur = &own;
        f->InitFrame();
        EXPECT_EQ(f->edCur->DisplayText(), QStringLiteral("(综合本位币)"));
        delete f;
    }
    ASSERT_TRUE(own.Active());
    QStringList codes;
    for (own.First(); !own.Eof(); own.Next())
        codes << own.FieldByName(QStringLiteral("CurrCode")).AsString();
    EXPECT_EQ(codes, (QStringList{QStringLiteral("ALLCUR"), QStringLiteral("ALLCUR_A"), QStringLiteral("RMB")}));
}

TEST_P(DetailedFrame, TheAccountListKeepsLeavesAndHoldsInnerAccountsToTheLevels)
{
    // Levels 1 to 1: inner accounts below level 1 drop out, leaves stay;
    // 1403 is a frozen inner account, 100202 a frozen leaf.
    struct Case {
        bool onlyIsNode, frozen;
        const char* filter;
        QStringList listed;
    } cases[] = {
        {true, true, "IsNode = 1",
         {"1001", "100201", "100202", "1122", "1221", "140301", "2202", "50010101"}},
        {true, false, "IsNode = 1 AND Frozen = 0", {"1001", "100201", "1122", "1221", "140301", "2202", "50010101"}},
        {false, true, "(Levels >= 1 AND Levels <= 1) OR (IsNode = 1)",
         {"1001", "1002", "100201", "100202", "1122", "1221", "1403", "140301", "2202", "5001", "50010101"}},
        {false, false, "(Levels >= 1 AND Levels <= 1 AND Frozen = 0) OR (IsNode = 1)",
         {"1001", "1002", "100201", "100202", "1122", "1221", "140301", "2202", "5001", "50010101"}},
    };
    TFinGLDetailedIfDBFrame* f = Frame();
    f->edEndLevels->setText(QStringLiteral("1"));
    f->ValidateEndLevels();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        EXPECT_EQ(TFinGLDetailedIfDBFrame::AccountFilter(c.onlyIsNode, c.frozen, 1, 1), QString::fromUtf8(c.filter));
        // The user ticks the options in the popup.
        if (f->ckOnlyIsNode->isChecked() != c.onlyIsNode)
            f->ckOnlyIsNode->click();
        if (f->ckFrozen->isChecked() != c.frozen)
            f->ckFrozen->click();
        EXPECT_EQ(f->cdsAccount->Filter(), QString::fromUtf8(c.filter));
        EXPECT_EQ(Listed(), c.listed);
        // Only leaves listed: the level inputs are out of use.
        EXPECT_EQ(f->edBeginLevels->isReadOnly(), c.onlyIsNode);
        EXPECT_EQ(f->sbEndLevels->isEnabled(), !c.onlyIsNode);
    }
    EXPECT_EQ(book->refreshes, 0);

    // While the frame is filled by code an option change does not refilter.
    f->Loading = true;
    f->ckFrozen->click();
    EXPECT_EQ(f->cdsAccount->Filter(), QStringLiteral("(Levels >= 1 AND Levels <= 1 AND Frozen = 0) OR (IsNode = 1)"));
    f->Loading = false;
}

TEST_P(DetailedFrame, LevelsZeroOrEmptyAreTwoAndTheOtherEndFollows)
{
    struct Case {
        bool begin;      // the begin edit, else the end edit
        bool spin;       // through the spin button
        const char* entry;
        int from, to;    // the range before
        int b, e;        // the range after
    } cases[] = {
        {true, false, "0", 1, 4, 2, 4},  {true, false, "", 1, 4, 2, 4},  {false, false, "0", 1, 4, 1, 2},
        {false, false, "", 3, 4, 2, 2},  {true, false, "6", 1, 4, 6, 6}, {false, false, "1", 3, 4, 1, 1},
        {true, true, "5", 1, 4, 5, 5},   {false, true, "2", 3, 4, 2, 2}, {true, false, "200", 1, 4, 100, 100},
    };
    TFinGLDetailedIfDBFrame* f = Frame();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.begin ? "begin " : "end ") << (c.spin ? "spin " : "edit ") << '"' << c.entry
                                        << "\" on " << c.from << '-' << c.to);
        SetField("BeginLevels", Variant(c.from));
        SetField("EndLevels", Variant(c.to));
        f->ApplyAccountFilter();
        if (c.spin) {
            (c.begin ? f->sbBeginLevels : f->sbEndLevels)->setValue(QString::fromUtf8(c.entry).toInt());
        } else {
            (c.begin ? f->edBeginLevels : f->edEndLevels)->setText(QString::fromUtf8(c.entry));
            if (c.begin)
                f->ValidateBeginLevels();
            else
                f->ValidateEndLevels();
        }
        EXPECT_EQ(Field("BeginLevels").ToInt(), c.b);
        EXPECT_EQ(Field("EndLevels").ToInt(), c.e);
        EXPECT_EQ(f->sbBeginLevels->value(), c.b);
        EXPECT_EQ(f->edEndLevels->text(), QString::number(c.e));
        EXPECT_EQ(f->cdsAccount->Filter(), TFinGLDetailedIfDBFrame::AccountFilter(false, true, c.b, c.e));
    }
    // Levels 2 to 2: the level-1 inner accounts are gone, the leaves stay.
    f->edEndLevels->setText(QStringLiteral("2"));
    f->ValidateEndLevels();
    EXPECT_EQ(f->sbBeginLevels->value(), 2);
    EXPECT_EQ(Listed(), (QStringList{"1001", "100201", "100202", "1122", "1221", "140301", "2202", "500101", "50010101"}));
    // The name column indents by the level below the begin level and
    // prefixes the code.
    ASSERT_TRUE(f->cdsAccount->Locate(QStringLiteral("AcctCode"), Variant(QStringLiteral("50010101"))));
    EXPECT_EQ(f->AccountNameText(), QString(QChar(0x3000)) + QStringLiteral("50010101 - 文具"));
    ASSERT_TRUE(f->cdsAccount->Locate(QStringLiteral("AcctCode"), Variant(QStringLiteral("1001"))));
    EXPECT_EQ(f->AccountNameText(), QStringLiteral("1001 - 库存现金"));
}

TEST_P(DetailedFrame, YearAndPeriodEntriesKeepTheRangeOrdered)
{
    struct Case {
        const char* edit;    // which input is entered
        const char* entry;
        const char* before;  // inputs before ("y/n-y/n")
        const char* after;
    } cases[] = {
        {"edEndYear", "", "2026/2-2027/5", "2026/2-2026/5"},
        {"edEndYear", "0", "2026/6-2027/5", "2026/5-2026/5"},
        {"edEndPeriod", "", "2026/4-2026/9", "2026/4-2026/4"},
        {"edBeginYear", "", "2024/3-2026/5", "2025/3-2026/5"},   // the session date's year
        {"edBeginPeriod", "0", "2026/4-2026/9", "2026/1-2026/9"},
        {"edBeginYear", "2027", "2026/8-2026/5", "2027/8-2027/8"},
        {"edEndYear", "2025", "2026/8-2026/5", "2025/5-2025/5"},
        {"edBeginPeriod", "7", "2026/2-2026/5", "2026/7-2026/7"},
        {"edEndPeriod", "3", "2026/5-2026/9", "2026/3-2026/3"},
        {"edEndPeriod", "3", "2025/5-2026/9", "2025/5-2026/3"},
        {"sbEndPeriod", "61", "2026/5-2026/9", "2026/5-2026/60"},
        {"sbBeginYear", "1400", "2026/5-2026/9", "1500/5-2026/9"},
        {"sbBeginPeriod", "12", "2026/5-2026/9", "2026/12-2026/12"},
    };
    TFinGLDetailedIfDBFrame* f = Frame();
    f->periods->Today = [] { return QDate(2025, 7, 1); };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.edit << " \"" << c.entry << "\" on " << c.before);
        const QStringList parts = QString::fromUtf8(c.before).split(QRegularExpression(QStringLiteral("[/-]")));
        f->periods->SetBegin(parts[0].toInt(), parts[1].toInt());
        f->periods->SetEnd(parts[2].toInt(), parts[3].toInt());
        const QString name = QString::fromUtf8(c.edit);
        if (name.startsWith(u"sb")) {
            f->findChild<QSpinBox*>(name)->setValue(QString::fromUtf8(c.entry).toInt());
        } else {
            f->findChild<QLineEdit*>(name)->setText(QString::fromUtf8(c.entry));
            if (name == u"edBeginYear")
                f->periods->ValidateBeginYear();
            else if (name == u"edBeginPeriod")
                f->periods->ValidateBeginPeriod();
            else if (name == u"edEndYear")
                f->periods->ValidateEndYear();
            else
                f->periods->ValidateEndPeriod();
        }
        EXPECT_EQ(Inputs(), QString::fromUtf8(c.after));
        const QString shown = QStringLiteral("%1/%2-%3/%4")
                                  .arg(f->edBeginYear->text(), f->edBeginPeriod->text(), f->edEndYear->text(),
                                       f->edEndPeriod->text());
        EXPECT_EQ(shown, QString::fromUtf8(c.after));
    }
    // The inputs alone never touch the record.
    EXPECT_TRUE(Field("BeginPeriodID").IsEmpty());
    EXPECT_EQ(book->refreshes, 0);
}

TEST_P(DetailedFrame, PeriodsResolveFromTheGLStartWithEndDateTheLastDayOfTheEndPeriod)
{
    TFinGLDetailedIfDBFrame* f = Frame();
    // 2026/1 lies before the GL start period 2: the range begins there.
    f->ResolvePeriods();
    EXPECT_EQ(Inputs(), QStringLiteral("2026/2-2026/3"));
    EXPECT_EQ(Field("BeginPeriodID").ToInt(), 2);
    EXPECT_EQ(Field("EndPeriodID").ToInt(), 3);
    EXPECT_EQ(Field("BeginDate").ToDateTime().Date(), QDate(2026, 2, 1));
    EXPECT_EQ(Field("EndDate").ToDateTime().Date(), QDate(2026, 3, 31));
    EXPECT_FALSE(Text("BeginPeriodCode").isEmpty());
    EXPECT_FALSE(Text("EndPeriodCode").isEmpty());

    // An end before the begin becomes the begin.
    f->periods->SetBegin(2026, 5);
    f->periods->SetEnd(2026, 4);
    f->ResolvePeriods();
    EXPECT_EQ(Inputs(), QStringLiteral("2026/5-2026/5"));
    EXPECT_EQ(Field("EndPeriodID").ToInt(), 5);

    // Periods that do not exist: the message, the record keeps the end.
    struct Case {
        int by, bn, ey, en;
        const char* message;
    } cases[] = {{2010, 1, 2026, 3, "输入开始会计期间无效。"}, {2026, 4, 2027, 1, "输入结束会计期间无效。"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        f->periods->SetBegin(c.by, c.bn);
        f->periods->SetEnd(c.ey, c.en);
        try {
            f->ResolvePeriods();
            ADD_FAILURE() << "no error";
        } catch (const platform::Error& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(c.message));
        }
        EXPECT_EQ(Field("EndPeriodID").ToInt(), 5);
    }
    EXPECT_EQ(Field("BeginPeriodID").ToInt(), 4);   // the begin of the second case was taken
}

TEST_P(DetailedFrame, AnAccountsOwnCurrencyReplacesAChosenCurrencyUntilTheNextAccount)
{
    TFinGLDetailedIfDBFrame* f = Frame();
    // With an all-currency mode chosen, accounts leave it alone.
    Choose("1122");
    EXPECT_EQ(Text("CurrCode"), QStringLiteral("ALLCUR"));
    EXPECT_EQ(Text("BeginCurrCode"), QStringLiteral("USD"));
    EXPECT_EQ(f->edFullName->text(), QStringLiteral("应收美元"));
    EXPECT_EQ(f->edBeginAcctCode->EditText(), QStringLiteral("1122"));

    struct Step {
        const char* pick;     // a currency the user picks, or an account
        const char* account;
        const char* curr;     // CurrCode after
        const char* last;     // LastCurrCode after
    } steps[] = {
        {nullptr, "2202", "ALLCUR", "ALLCUR"},
        {"人民币", nullptr, "RMB", "RMB"},     // chosen by hand
        {nullptr, "1122", "USD", "RMB"},      // the dollar account's own currency
        {"人民币", nullptr, "RMB", "RMB"},
        {nullptr, "1122", "RMB", "RMB"},      // the account shown already: no follow-up
        {nullptr, "1221", "RMB", "RMB"},      // kept in every currency: back to the choice
        {nullptr, "1001", "RMB", "RMB"},      // a yuan account
        {"美元", nullptr, "USD", "USD"},
        {nullptr, "1122", "USD", "USD"},      // already its currency
        {nullptr, "2202", "RMB", "USD"},
        {nullptr, "1221", "USD", "USD"},
        {"(所有货币)", nullptr, "ALLCUR_A", "ALLCUR_A"},
        {nullptr, "1122", "ALLCUR_A", "ALLCUR_A"},
    };
    int refreshes = book->refreshes;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.pick ? s.pick : s.account);
        if (s.pick) {
            PickCurrency(QString::fromUtf8(s.pick));
            // A currency change reloads at once (nothing was loaded under it).
            EXPECT_EQ(book->refreshes, ++refreshes);
            EXPECT_EQ(f->cdsWhere->State(), platform::dsBrowse);
        } else {
            Choose(s.account);
            f->Timer->stop();
        }
        EXPECT_EQ(Text("CurrCode"), QString::fromUtf8(s.curr));
        EXPECT_EQ(f->LastCurrCode(), QString::fromUtf8(s.last));
    }
    // The chooser shows what the record holds.
    EXPECT_EQ(f->edCur->DisplayText(), QStringLiteral("(所有货币)"));
    // A currency the book loaded last (CurrName) asks for no reload.
    SetField("CurrName", Variant(QStringLiteral("人民币")));
    PickCurrency(QStringLiteral("人民币"));
    EXPECT_EQ(book->refreshes, refreshes);
    // While the frame is filled by code a currency change does not reload.
    f->Loading = true;
    PickCurrency(QStringLiteral("美元"));
    EXPECT_EQ(book->refreshes, refreshes);
    EXPECT_EQ(f->LastCurrCode(), QStringLiteral("RMB"));
    f->Loading = false;
}

TEST_P(DetailedFrame, QuickAccountStepsGiveOneRefreshAfterTheLast)
{
    TFinGLDetailedIfDBFrame* f = Frame();
    for (int i = 0; i < 5; ++i)
        f->btnNextAcct->Click();
    EXPECT_EQ(book->refreshes, 0);
    EXPECT_TRUE(f->Timer->isActive());
    EXPECT_EQ(Field("BeginAcctID").ToInt(), 1122);   // the fifth account of the list
    // A step after a pause starts the wait again.
    Wait(60);
    f->btnNextAcct->Click();
    EXPECT_GT(f->Timer->remainingTime(), 150);
    EXPECT_EQ(book->refreshes, 0);
    EXPECT_TRUE(Wait(2000, [this] { return book->refreshes >= 1; }));
    EXPECT_EQ(book->refreshes, 1);
    EXPECT_EQ(book->refreshKinds, (QList<int>{1}));
    EXPECT_EQ(Field("BeginAcctID").ToInt(), 1221);
    Wait(250);
    EXPECT_EQ(book->refreshes, 1);

    // Choosing the account shown again starts nothing; the refresh button
    // reloads at once and drops a pending timer.
    Choose("1221");
    EXPECT_FALSE(f->Timer->isActive());
    f->btnPriorAcct->Click();
    EXPECT_TRUE(f->Timer->isActive());
    f->btnRefresh->Click();
    EXPECT_FALSE(f->Timer->isActive());
    EXPECT_EQ(book->refreshes, 2);
    // The timer does not reload while the frame is filled by code.
    Choose("1001");
    f->Loading = true;
    Wait(300);
    f->Loading = false;
    EXPECT_EQ(book->refreshes, 2);
}

TEST_P(DetailedFrame, StepButtonsStopAtTheEndsOfTheFilteredList)
{
    TFinGLDetailedIfDBFrame* f = Frame();
    // No account yet: "previous" does nothing, "next" takes the first.
    f->btnPriorAcctClick();
    EXPECT_TRUE(Field("BeginAcctID").IsEmpty());
    EXPECT_TRUE(f->edFullName->text().isEmpty());
    f->btnNextAcctClick();
    EXPECT_EQ(Text("BeginAcctCode"), QStringLiteral("1001"));
    f->btnPriorAcctClick();
    EXPECT_EQ(Text("BeginAcctCode"), QStringLiteral("1001"));

    // Only leaves without frozen ones: the steps follow that list.
    f->ckOnlyIsNode->click();
    f->ckFrozen->click();
    Choose("100201");
    f->btnNextAcctClick();
    EXPECT_EQ(Text("BeginAcctCode"), QStringLiteral("1122"));   // 100202 (frozen) is skipped
    f->btnPriorAcctClick();
    EXPECT_EQ(Text("BeginAcctCode"), QStringLiteral("100201"));
    Choose("50010101");
    f->btnNextAcctClick();
    EXPECT_EQ(Text("BeginAcctCode"), QStringLiteral("50010101"));
    EXPECT_EQ(f->edFullName->text(), QStringLiteral("管理费用-办公费-文具"));
    f->Timer->stop();
}

TEST_P(DetailedFrame, ATypedCodeMustBeListedAndAnEmptyCodeClearsTheAccount)
{
    TFinGLDetailedIfDBFrame* f = Frame();
    TypeCode(QStringLiteral("1403"));
    EXPECT_EQ(Field("BeginAcctID").ToInt(), 1403);
    EXPECT_EQ(f->LastAcctID(), 1403);
    EXPECT_EQ(Text("BeginAcctName"), QStringLiteral("原材料"));
    EXPECT_EQ(Text("BeginAcctType"), QStringLiteral("1"));
    EXPECT_EQ(Text("BeginLevelCode"), QStringLiteral("1403."));
    EXPECT_EQ(Text("BeginAcctDC"), QStringLiteral("D"));
    EXPECT_EQ(Text("BeginCurrCode"), QStringLiteral("RMB"));
    EXPECT_EQ(f->edFullName->text(), QStringLiteral("原材料"));
    EXPECT_TRUE(reported.isEmpty());

    // Only leaves listed: a parent account's code is refused.
    f->ckOnlyIsNode->click();
    reported.clear();
    TypeCode(QStringLiteral("1002"));
    EXPECT_EQ(reported, (QStringList{QStringLiteral("输入科目代码无效。")}));
    EXPECT_EQ(Field("BeginAcctID").ToInt(), 1403);
    EXPECT_EQ(f->edBeginAcctCode->EditText(), QStringLiteral("1403"));
    // A code is matched exactly.
    TypeCode(QStringLiteral("10020"));
    EXPECT_EQ(reported.size(), 2);
    TypeCode(QStringLiteral("140301"));
    EXPECT_EQ(Field("BeginAcctID").ToInt(), 140301);
    EXPECT_EQ(Text("BeginAcctDC"), QStringLiteral("C"));
    EXPECT_EQ(reported.size(), 2);

    TypeCode(QString());
    for (const char* name : {"BeginAcctID", "BeginAcctCode", "BeginAcctName", "BeginAcctType", "BeginLevelCode",
                             "BeginCurrCode", "BeginAcctDC", "BeginUMName", "ACItemFormat"})
        EXPECT_TRUE(Field(name).IsEmpty()) << name;
    EXPECT_TRUE(f->edFullName->text().isEmpty());
    EXPECT_EQ(f->cdsWhere->State(), platform::dsEdit);
    f->Timer->stop();
    EXPECT_EQ(book->refreshes, 0);
}

TEST_P(DetailedFrame, PassedConditionsLoadAndRefreshOnlyForAListedAccount)
{
    TFinGLDetailedIfDBFrame* f = Frame();
    // The record as another book hands it over: periods 2 to 4, dollars,
    // DueTag on, levels 1 to 6.
    glframetest::PassingBook<TFinGLDetailedIfDBFrame> other;
    const auto passed = [&other](int acct) {
        return other.Passed({{"CurrCode", Variant(QStringLiteral("USD"))},
                             {"DueTag", Variant(true)},
                             {"EndLevels", Variant(6)},
                             {"BeginAcctID", Variant(acct)}});
    };
    // Levels 2 to 3 here: the passed 1 to 6 widens them.
    SetField("BeginLevels", Variant(2));
    SetField("EndLevels", Variant(3));
    f->ApplyAccountFilter();

    f->LoadConditions(passed(777), QStringLiteral("GL"));
    EXPECT_EQ(Inputs(), QStringLiteral("2026/2-2026/4"));
    EXPECT_EQ(Field("BeginPeriodID").ToInt(), 2);
    EXPECT_EQ(Field("EndPeriodID").ToInt(), 4);
    EXPECT_EQ(Field("BeginDate").ToDateTime().Date(), QDate(2026, 2, 1));
    EXPECT_EQ(Field("EndDate").ToDateTime().Date(), QDate(2026, 4, 30));   // the last day after a load
    EXPECT_EQ(Text("CurrCode"), QStringLiteral("USD"));
    EXPECT_TRUE(Field("DueTag").ToBool());
    EXPECT_EQ(Field("BeginLevels").ToInt(), 1);
    EXPECT_EQ(Field("EndLevels").ToInt(), 6);
    EXPECT_EQ(f->sbEndLevels->value(), 6);
    EXPECT_EQ(f->cdsAccount->Filter(), TFinGLDetailedIfDBFrame::AccountFilter(false, true, 1, 6));
    EXPECT_TRUE(Field("BeginAcctID").IsEmpty());
    EXPECT_FALSE(f->Loading);
    EXPECT_EQ(book->refreshes, 0);

    // A listed account: taken, the currency stays the passed one (not the
    // account's yuan), one refresh at once and no timer left.
    f->LoadConditions(passed(100201), QStringLiteral("GL"));
    EXPECT_EQ(Field("BeginAcctID").ToInt(), 100201);
    EXPECT_EQ(f->edFullName->text(), QStringLiteral("银行存款-工商银行"));
    EXPECT_EQ(Text("CurrCode"), QStringLiteral("USD"));
    EXPECT_EQ(Inputs(), QStringLiteral("2026/2-2026/4"));
    EXPECT_EQ(f->cdsWhere->State(), platform::dsBrowse);
    EXPECT_EQ(f->cdsWhere->ChangeCount(), 0);
    EXPECT_EQ(book->refreshes, 1);
    EXPECT_EQ(book->refreshKinds, (QList<int>{1}));
    EXPECT_FALSE(f->Timer->isActive());
    EXPECT_FALSE(f->Loading);
    // The book's refresh resolves again: EndDate stays the last day.
    f->ResolvePeriods();
    EXPECT_EQ(Field("EndDate").ToDateTime().Date(), QDate(2026, 4, 30));
    Wait(250);
    EXPECT_EQ(book->refreshes, 1);

    // A record that does not decode changes nothing and says so.
    const QString before = f->cdsWhere->XMLData();
    env->frame.calls.clear();
    f->LoadConditions(QStringLiteral("<DATAPACKET broken"), QStringLiteral("GL"));
    EXPECT_EQ(f->cdsWhere->XMLData(), before);
    EXPECT_EQ(Inputs(), QStringLiteral("2026/2-2026/4"));
    EXPECT_EQ(book->refreshes, 1);
    EXPECT_FALSE(f->Loading);
    EXPECT_TRUE(env->frame.calls.join(u'\n').contains(QStringLiteral("传入的查询条件无法读取")))
        << env->frame.calls.join(u'\n').toStdString();
}

TEST_P(DetailedFrame, TheStripAndItsOpenPopupRender)
{
    TFinGLDetailedIfDBFrame* f = Frame();
    book->resize(1100, 300);
    Choose("50010101");
    f->Timer->stop();
    ASSERT_TRUE(book->Render(QStringLiteral("gl-detailed-frame.png")));
    // The popup: the grid sized to the listed rows over the options.
    f->edBeginAcctCode->DropDown();
    QApplication::processEvents();
    ASSERT_TRUE(f->edBeginAcctCode->IsDroppedDown());
    EXPECT_EQ(f->plAcctPopop->height(), 12 * f->grdData->DataRowHeight() + f->plOptions->height() + 2);
    EXPECT_EQ(f->cdsAccount->FieldByName(QStringLiteral("AcctID")).AsInteger(), 50010101);   // on the chosen account
    // One picture of the form with the popup under the code edit.
    EXPECT_TRUE(book->RenderWithPopup(QStringLiteral("gl-detailed-frame-popup.png"), f->plAcctPopop->window()));
    f->edBeginAcctCode->CloseUp(false);
    EXPECT_EQ(f->cdsWhere->State(), platform::dsEdit);
}

INSTANTIATE_TEST_SUITE_P(Backends, DetailedFrame, ::testing::ValuesIn(tallytest::Backends()), glframetest::BackendName);

} // namespace
