// The account summary's query frame: defaults, the fragment texts as a
// table of cases, the fragment run on both backends against vouchers with
// odd numbers, levels, periods (EndDate the end period's last day), the
// currency change that refreshes. Picture: gl-collect-frame.png (the
// frame with its voucher-word list open).

#include "modules/glqueryframes/FinGLCollectIfDBFrame.h"
#include "modules/glqueryframes/tests/GLFrameFixture.h"

#include "framework/common/VoucherNumberRule.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/CheckListEdit.h"
#include "platform/ui/Editors.h"

#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>

using platform::Variant;

namespace {

using glframetest::BackendName;
using glframetest::FrameCase;

// The GL voucher's words of the tests: "收" lies inside "现收".
const std::pair<int, const char*> kWords[] = {{1, "记"}, {2, "收"}, {3, "现收"}, {4, "付"}};

// Runs the query frame on the fixture's server with a known set of voucher words. The tests write
// into the frame's editors or its cdsWhere record and then read either the record or the texts of
// Conditions(), and they end by checking that no error message was reported along the way.
class CollectFrameTest : public FrameCase<TFinGLCollectIfDBFrame> {
protected:
    void SetUp() override
    {
        FrameCase::SetUp();
        // A failed ASSERT in the base SetUp only leaves that function, so it has to be asked for
        // here before the database is used.
        if (HasFatalFailure())
            return;
        // Takes out the words already there for this voucher type, so the list holds exactly the
        // four of kWords with known ids.
        Db().Execute(QStringLiteral("DELETE FROM T0000030 WHERE ObjType = 2101"));
        int sort = 0;
        // The ids and the sort numbers both run from 1 to 4, so the list index of a word is its
        // NumCa less 1: "现收" has index 2 and NumCa 3.
        for (const auto& [id, desc] : kWords)
            Db().Execute(QStringLiteral("INSERT INTO T0000030 (ObjType, NumCa, NumDesc, SortNo) VALUES (2101, ?, ?, ?)"),
                         {Variant(id), Variant(QString::fromUtf8(desc)), Variant(++sort)});
    }

    // Compares whole texts, so "收" does not find "现收". An unknown word gives -1, which is no valid
    // index for SetChecked.
    int WordIndex(const char* desc)
    {
        for (int i = 0; i < Frame()->edCa->Count(); ++i)
            if (Frame()->edCa->ItemText(i) == QString::fromUtf8(desc))
                return i;
        return -1;
    }

    // Conditions() is asked anew at each call and so reflects the inputs of that moment. The text
    // is either empty or begins with " AND", ready to be put behind an existing WHERE clause.
    QString AcctWhere()
    {
        const QString text = Frame()->Conditions().query.acctWhere;
        return text;
    }

    // Takes the number expression from VoucherNumberRule itself. The text cases thus check the
    // bounds and the place of the range, while the run on the database further down checks what
    // the expression keeps.
    static QString Range(int b, int e)
    {
        return QStringLiteral("(%1 BETWEEN %2 AND %3)").arg(VoucherNumberRule::WholeNumberValue(QStringLiteral("TV.DocNum"))).arg(b).arg(e);
    }
};

// The frame is read before any input, so these are the values a user starts from.
TEST_P(CollectFrameTest, StartsWithTheSummaryDefaultsAndTheWordsUnchecked)
{
    TFinGLCollectIfDBFrame* f = Frame();
    EXPECT_EQ(Field("DataType").ToInt(), 1001);
    EXPECT_EQ(Field("BeginLevels").ToInt(), 1);
    EXPECT_EQ(Field("EndLevels").ToInt(), 1);
    // ALLCUR is the code for no single currency and is shown as "(综合本位币)". It adds no currency
    // condition, as the empty fragment below confirms.
    EXPECT_EQ(Text("CurrCode"), QStringLiteral("ALLCUR"));
    EXPECT_EQ(Text("BeginCurrCode"), QXDllExport::SysValues.SysCur);
    EXPECT_TRUE(Field("NotShowRoot").ToBool());
    EXPECT_TRUE(f->ckNotShowRoot->isChecked());
    EXPECT_TRUE(Field("DueTag").ToBool());
    EXPECT_TRUE(Field("Frozen").ToBool());
    EXPECT_FALSE(Field("OnlyIsNode").ToBool());
    EXPECT_EQ(Field("BeginNum").ToInt(), 0);
    EXPECT_EQ(f->edCur->DisplayText(), QStringLiteral("(综合本位币)"));
    EXPECT_EQ(f->edDocType->EditText(), QStringLiteral("所有凭证"));
    EXPECT_EQ(Inputs(), QStringLiteral("2026/3-2026/3"));
    ASSERT_EQ(f->edCa->Count(), 4);
    EXPECT_EQ(f->edCa->ItemText(2), QStringLiteral("现收"));
    EXPECT_TRUE(f->edCa->CheckedIndexes().isEmpty());
    EXPECT_EQ(f->edCa->DropDownRows(), 16);
    EXPECT_EQ(f->edCur->DropDownRows(), 18);
    // DueTag starts true in the record, yet there is no condition on it. The posted state in the
    // fragment follows the voucher choice, which starts at all vouchers.
    EXPECT_EQ(AcctWhere(), QString());
    const QString levels = f->Conditions().levelWhere;
    EXPECT_EQ(levels, QStringLiteral("Levels >= 1 AND Levels <= 1"));
    EXPECT_TRUE(reported.isEmpty()) << reported.join(u'\n').toStdString();
}

// The parts come in a fixed order: currency, posted state, words, number range. The texts are
// compared to the last blank: the words and a range with both numbers end in one, a single number
// does not. In the case "everything" the blank after the words meets the one before AND, which
// gives two.
TEST_P(CollectFrameTest, AcctWhereTexts)
{
    struct Case {
        const char* name;
        const char* docType;
        const char* currency;
        // The order of checking does not matter: "付" before "记" still gives NumCa 1 before 4, the
        // order of the list.
        std::vector<const char*> words;
        // One number alone stands for both bounds, so an end of 7 gives 7 to 7. A 0 counts as no
        // number.
        const char* beginNum;
        const char* endNum;
        QString expected;
    };
    const Case cases[] = {
        {"posted", "已登帐凭证", "ALLCUR", {}, "", "", QStringLiteral(" AND TV.DueTag = 1")},
        {"unposted", "未登帐凭证", "ALLCUR", {}, "", "", QStringLiteral(" AND TV.DueTag = 0")},
        {"a currency, quotes doubled", "所有凭证", "U'D", {}, "", "", QStringLiteral(" AND TB.ItCur = 'U''D'")},
        {"currency before the posted state", "已登帐凭证", "USD", {}, "", "",
         QStringLiteral(" AND TB.ItCur = 'USD' AND TV.DueTag = 1")},
        {"two words", "所有凭证", "ALLCUR", {"付", "记"}, "", "", QStringLiteral(" AND (TV.NumCa = 1 OR TV.NumCa = 4) ")},
        // "收" is inside "现收": only the checked word counts.
        {"a word inside another's description", "所有凭证", "ALLCUR", {"现收"}, "", "", QStringLiteral(" AND (TV.NumCa = 3) ")},
        {"the shorter word alone", "所有凭证", "ALLCUR", {"收"}, "", "", QStringLiteral(" AND (TV.NumCa = 2) ")},
        {"words after a state", "未登帐凭证", "ALLCUR", {"收"}, "", "", QStringLiteral(" AND TV.DueTag = 0 AND (TV.NumCa = 2) ")},
        {"only EndNum", "所有凭证", "ALLCUR", {}, "", "7", QStringLiteral(" AND ") + Range(7, 7)},
        {"only BeginNum", "所有凭证", "ALLCUR", {}, "12", "", QStringLiteral(" AND ") + Range(12, 12)},
        {"a range after a currency", "所有凭证", "USD", {}, "3", "9",
         QStringLiteral(" AND TB.ItCur = 'USD' AND ") + Range(3, 9) + u' '},
        {"zero numbers are none", "所有凭证", "ALLCUR", {}, "0", "0", QString()},
        {"everything", "已登帐凭证", "USD", {"记"}, "1", "5",
         QStringLiteral(" AND TB.ItCur = 'USD' AND TV.DueTag = 1 AND (TV.NumCa = 1)  AND ") + Range(1, 5) + u' '},
    };
    TFinGLCollectIfDBFrame* f = Frame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one frame, so each sets every input that goes into the fragment. One
        // left out would carry over from the case before.
        f->edDocType->SetEditValue(Variant(QString::fromUtf8(c.docType)));
        f->Initializing = true;   // no refresh from the currency
        f->cdsWhere->Edit();
        f->cdsWhere->FieldByName(QStringLiteral("CurrCode")).SetValue(Variant(QString::fromUtf8(c.currency)));
        f->cdsWhere->Post();
        f->Initializing = false;
        // SetChecked only adds to what is checked, so the words of the case before have to go
        // first.
        f->edCa->UncheckAll();
        for (const char* w : c.words)
            f->edCa->SetChecked(WordIndex(w), true);
        f->edBeginNum->setText(QString::fromUtf8(c.beginNum));
        f->edEndNum->setText(QString::fromUtf8(c.endNum));
        EXPECT_EQ(AcctWhere(), c.expected);
    }
    EXPECT_TRUE(reported.isEmpty()) << reported.join(u'\n').toStdString();
}

// The fragment on the database: each voucher books on an account of its
// own, so the accounts found tell the vouchers kept. Odd numbers never
// match and never fail.
TEST_P(CollectFrameTest, TheFragmentKeepsTheCheckedWordsAndTheWholeNumbersOfTheRange)
{
    // docNum is text, as in the table, which is what makes numbers like "A5" possible.
    struct Voucher {
        int entry;
        int numCa;
        const char* docNum;
        int dueTag;
        int acct;
    };
    // Vouchers 4, 5 and 7 have the odd numbers: a letter in front, a full-width digit, and a 7
    // padded with zeros to ten characters. No range may keep them, not even the last one, although
    // it reads as 7.
    const Voucher vouchers[] = {
        {1, 1, "5", 1, 1001},     {2, 2, "5", 1, 100201}, {3, 3, "5", 0, 2202},
        {4, 1, "A5", 1, 100202},  {5, 1, "５", 1, 50010101}, {6, 1, "12", 0, 5001},
        {7, 1, "0000000007", 1, 500101},
    };
    for (const Voucher& v : vouchers) {
        Db().Execute(QStringLiteral("INSERT INTO T0210100 (DocEntry, PeriodID, NumCa, DocNum, DueTag, DocStatus) "
                                    "VALUES (?, 3, ?, ?, ?, 'O')"),
                     {Variant(v.entry), Variant(v.numCa), Variant(QString::fromUtf8(v.docNum)), Variant(v.dueTag)});
        Db().Execute(QStringLiteral("INSERT INTO T0210120 (DocEntry, DocIt, ItAcctID, ItCur, ItDebit) VALUES (?, 1, ?, 'RMB', 10)"),
                     {Variant(v.entry), Variant(v.acct)});
    }
    TFinGLCollectIfDBFrame* f = Frame();
    // Sets all inputs, runs the fragment in a query of the shape it is meant for and returns the
    // accounts found. The aliases TB and TV are those the fragment uses, and its leading AND
    // continues the condition on the period.
    const auto run = [&](const char* beginNum, const char* endNum, std::vector<const char*> words, const char* docType) {
        f->edBeginNum->setText(QString::fromUtf8(beginNum));
        f->edEndNum->setText(QString::fromUtf8(endNum));
        f->edCa->UncheckAll();
        for (const char* w : words)
            f->edCa->SetChecked(WordIndex(w), true);
        f->edDocType->SetEditValue(Variant(QString::fromUtf8(docType)));
        // The temporary table is emptied first, or the accounts of the run before would be counted
        // again.
        QXDllExport::ExecuteBatch(QStringLiteral(
            "DELETE FROM #TBookRows\n"
            "INSERT INTO #TBookRows (AcctID) SELECT TB.ItAcctID FROM T0210120 AS TB "
            "INNER JOIN T0102010 AS TA ON TB.ItAcctID = TA.AcctID INNER JOIN T0210100 AS TV ON TB.DocEntry = TV.DocEntry "
            "WHERE TV.PeriodID >= 3 AND TV.PeriodID <= 3 ") + AcctWhere());
        return BookRows();
    };
    // Without a number the range condition is left out altogether, so the vouchers with odd
    // numbers are found too.
    EXPECT_EQ(run("", "", {}, "所有凭证"), (QSet<int>{1001, 100201, 2202, 100202, 50010101, 5001, 500101}));
    EXPECT_EQ(run("5", "", {}, "所有凭证"), (QSet<int>{1001, 100201, 2202}));
    EXPECT_EQ(run("", "12", {}, "所有凭证"), (QSet<int>{5001}));
    // Five vouchers have the word "记". Of their numbers only 5 and 12 are whole numbers from 1 to
    // 20.
    EXPECT_EQ(run("1", "20", {"记"}, "所有凭证"), (QSet<int>{1001, 5001}));
    EXPECT_EQ(run("", "", {"收"}, "所有凭证"), (QSet<int>{100201}));
    // Two checked words are alternatives, so vouchers 2 and 3 both come in.
    EXPECT_EQ(run("", "", {"现收", "收"}, "所有凭证"), (QSet<int>{100201, 2202}));
    EXPECT_EQ(run("1", "20", {}, "未登帐凭证"), (QSet<int>{2202, 5001}));
    // Vouchers 4, 5 and 7 are posted as well, but the range drops them because of their numbers.
    EXPECT_EQ(run("1", "20", {}, "已登帐凭证"), (QSet<int>{1001, 100201}));
    EXPECT_TRUE(reported.isEmpty()) << reported.join(u'\n').toStdString();
}

// The begin and end level each live in a field, an edit and a spin box that must agree. Whichever
// end is changed last wins, and the other follows so that begin never passes end.
TEST_P(CollectFrameTest, LevelsFollowTheirSpinsAndKeepTheRangeOrdered)
{
    TFinGLCollectIfDBFrame* f = Frame();
    f->sbEndLevels->setValue(3);
    EXPECT_EQ(Field("EndLevels").ToInt(), 3);
    EXPECT_EQ(f->edEndLevels->text(), QStringLiteral("3"));
    f->sbBeginLevels->setValue(5);   // past the end: the end follows
    EXPECT_EQ(Field("BeginLevels").ToInt(), 5);
    EXPECT_EQ(Field("EndLevels").ToInt(), 5);
    EXPECT_EQ(f->sbEndLevels->value(), 5);
    f->edEndLevels->setText(QStringLiteral("0"));   // empty or 0: 2, the begin follows down
    // Setting the text from code does not count as the user finishing the edit, so the check has
    // to be called here.
    f->ValidateEndLevels();
    EXPECT_EQ(Field("EndLevels").ToInt(), 2);
    EXPECT_EQ(Field("BeginLevels").ToInt(), 2);
    EXPECT_EQ(f->edBeginLevels->text(), QStringLiteral("2"));
    f->edBeginLevels->setText(QStringLiteral("99"));   // above the spins' top
    f->ValidateBeginLevels();
    // The 99 is cut to 10, the top of the spin boxes. The end stood at 2 and is drawn up to 10
    // too, as the level condition shows.
    EXPECT_EQ(Field("BeginLevels").ToInt(), 10);
    EXPECT_EQ(f->sbBeginLevels->value(), 10);
    const QString levels = f->Conditions().levelWhere;
    EXPECT_EQ(levels, QStringLiteral("Levels >= 10 AND Levels <= 10"));
}

// ResolvePeriods turns the chosen years and months into period ids and dates, and corrects the
// choice itself where it can. In these data the period id equals the month of 2026.
TEST_P(CollectFrameTest, PeriodsResolveWithTheEndPeriodsLastDayAndTheGLStartFloor)
{
    TFinGLCollectIfDBFrame* f = Frame();
    f->periods->SetBegin(2026, 1);   // before the GL start (2): moved to it
    f->periods->SetEnd(2026, 4);
    f->ResolvePeriods();
    EXPECT_EQ(Field("BeginPeriodID").ToInt(), 2);
    EXPECT_EQ(Field("EndPeriodID").ToInt(), 4);
    // The corrected begin is also written back to the inputs, so the user sees the range that is
    // really used.
    EXPECT_EQ(Inputs(), QStringLiteral("2026/2-2026/4"));
    EXPECT_EQ(Field("BeginDate").ToDateTime().Date(), QDate(2026, 2, 1));
    // The end date is the last day of the end period and not its first: 30 April here, and 31 May
    // below.
    EXPECT_EQ(Field("EndDate").ToDateTime().Date(), QDate(2026, 4, 30));
    f->periods->SetBegin(2026, 5);
    f->periods->SetEnd(2026, 3);   // before the begin: moved to it
    f->ResolvePeriods();
    EXPECT_EQ(Field("EndPeriodID").ToInt(), 5);
    EXPECT_EQ(Field("EndDate").ToDateTime().Date(), QDate(2026, 5, 31));
    f->periods->SetBegin(2031, 1);
    // Caught by hand rather than with EXPECT_THROW, because the message has to be checked. There
    // is no period for 2031, and unlike a begin that is too early this cannot be corrected.
    try {
        f->ResolvePeriods();
        ADD_FAILURE() << "no error";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("输入开始会计期间无效。"));
    }
}

// Only a new currency and the refresh button call OnRefresh. Other inputs change the record and
// wait for the button.
TEST_P(CollectFrameTest, ACurrencyChangeRefreshesButInitialisingAndOtherInputsDoNot)
{
    TFinGLCollectIfDBFrame* f = Frame();
    int refreshes = 0;
    f->OnRefresh = [&](bool grid) {
        EXPECT_TRUE(grid);
        ++refreshes;
    };
    f->sbBeginLevels->setValue(2);
    f->edCa->SetChecked(0, true);
    f->ckNotShowRoot->click();
    // The three inputs above were changed without a refresh. The next check shows that the click
    // did reach the record.
    EXPECT_EQ(refreshes, 0);
    EXPECT_FALSE(Field("NotShowRoot").ToBool());
    // The drop-down list needs a shown frame to open and to take the focus.
    f->show();
    f->edCur->DropDown();
    f->edCur->ListView()->setFocus();
    f->cdsCur->Last();
    // True accepts the row reached in the list. Last moved off ALLCUR, so this is a real change
    // and refreshes exactly once.
    f->edCur->CloseUp(true);
    EXPECT_EQ(refreshes, 1);
    EXPECT_NE(Text("CurrCode"), QStringLiteral("ALLCUR"));
    f->btnRefreshClick();
    EXPECT_EQ(refreshes, 2);
    EXPECT_TRUE(reported.isEmpty()) << reported.join(u'\n').toStdString();
}

TEST_P(CollectFrameTest, Picture)
{
    TFinGLCollectIfDBFrame* f = Frame();
    f->edCa->SetChecked(0, true);
    f->edCa->SetChecked(2, true);
    f->edBeginNum->setText(QStringLiteral("1"));
    f->edEndNum->setText(QStringLiteral("20"));
    book->resize(1200, 300);
    book->show();
    // Lets the form get its final size first, so that the list opens below the editor's real
    // position.
    QApplication::processEvents();
    f->edCa->DropDown();
    QApplication::processEvents();
    ASSERT_TRUE(f->edCa->IsDroppedDown());
    // The open list is a window of its own and would be missing from a picture of the form alone,
    // so it is handed over separately.
    EXPECT_TRUE(book->RenderWithPopup(QStringLiteral("gl-collect-frame.png"), f->edCa->ListView()->window()));
    f->edCa->CloseUp();
}

// Runs each test of this class once per backend, with the backend's name in the test's name.
INSTANTIATE_TEST_SUITE_P(Backends, CollectFrameTest, ::testing::ValuesIn(tallytest::Backends()), BackendName);

} // namespace
