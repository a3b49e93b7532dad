// The account summary form on the in-process server of a temporary account
// set: the ledger of LedgerBookFixture.h posted and closed through 2026-12
// (2027-01 current, its vouchers unposted). The first open with its prompt,
// the figures and line counts rolled up into the parents, type and total
// rows, "不显示总分类" on and off, the empty results, the foreign columns,
// the voucher words, numbers and posted state through the frame, the
// record's display texts, no reload on show, no drill-down, the list
// printing. Picture: gl-collect-form.png.

#include "modules/balancegrids/FinGLCollectBForm.h"
#include "modules/bookbase/tests/LedgerShellFixture.h"

#include "framework/QXDllExport.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "modules/glqueryframes/FinGLCollectIfDBFrame.h"
#include "modules/glqueryframes/GLFrameFields.h"
#include "modules/glqueryframes/GLFramePeriods.h"
#include "modules/periodclose/tests/MessageLog.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/CheckListEdit.h"
#include "platform/ui/Editors.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"
#include "testing/PluginFixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QSpinBox>
#include <gtest/gtest.h>
#include <memory>

using platform::ClientDataSet;
using platform::Variant;

namespace platform {
// GoogleTest finds PrintTo by argument-dependent lookup, so it has to sit in Decimal's own
// namespace. With it a failed comparison shows the number as text.
static void PrintTo(const Decimal& d, std::ostream* os)
{
    *os << d.ToString().toStdString();
}
} // namespace platform

namespace {

using ledgertest::D;
using platform::Decimal;

// U+3000, the full-width space. The expected FullName texts hold one for each step of indentation.
const QChar kIndent(0x3000);

// One row's figures: debit, credit, the line counts, the foreign amounts
// (nullptr: not compared; with all currencies they mix currencies and stay
// hidden) and the debit quantity ("" = NULL).
struct Figures {
    // Amounts are strings, turned into Decimal by D(), so that no binary rounding gets into the
    // expected values.
    const char* debit;
    const char* credit;
    // Numbers of voucher lines on each side, not of vouchers or of child accounts.
    const char* debitCount;
    const char* creditCount;
    const char* debitFC = nullptr;
    const char* creditFC = nullptr;
    // Unlike the foreign amounts this is compared in every call, so a row with an unexpected
    // quantity fails even where the test names none.
    const char* debitQty = "";
};

class GLCollectForm : public ::testing::TestWithParam<platform::sql::Backend> {
protected:
    void SetUp() override
    {
        // GTEST_SKIP returns from SetUp and the test body is not run. TearDown still is, then with
        // the pointers empty, which reset() accepts.
        if (GetParam() == tallytest::Backend::PostgreSQL && tallytest::PgText().isEmpty())
            GTEST_SKIP() << "PostgreSQL case skipped: TALLY_TEST_PG is not set (scripts/test sets it)";
        env = std::make_unique<tallytest::PluginFixture>(tallytest::ConnectionKind::Local, GetParam());
        ledger = std::make_unique<ledgertest::LedgerBook>(env->server.Set(QStringLiteral("demo")));
        // A fatal failure in a helper ends only the helper. The check below stops SetUp before the
        // shell is used.
        ledgertest::OpenShellOnLedger(*env, *ledger, {2075});
        if (HasFatalFailure())
            return;
        // The shell keeps its lists from the first log-in, before the seeding.
        env->shell->ReopenListDataSet(QStringLiteral("CDS_Accttype"));
        in = std::make_unique<frameworktest::InProcessPlugin>(*env->shell);
        // Closed and opened again so that its rows are fetched anew, now that the ledger has been
        // seeded.
        QXDllExport::SysInitInfoData->Close();
        QXDllExport::SysInitInfoData->Open();
    }
    void TearDown() override
    {
        // Users go before what they use: the form first, then the plugin environment, which was
        // built on the shell, then the fixture holding that shell.
        form.reset();
        in.reset();
        env.reset();
    }

    // Opens the module in steps: create, prepare, show, and let the pending events run. A test has
    // to call this before the other helpers, since they dereference the form. A second call would
    // replace the form and leave earlier references dangling.
    TFinGLCollectBForm& Form()
    {
        form.reset(TQXCustomForm::Create<TFinGLCollectBForm>());
        // Passed by reference: PrepareModule can clear it to refuse the showing, which would fail
        // the test here.
        bool canShow = true;
        form->PrepareModule(canShow);
        EXPECT_TRUE(canShow);
        form->resize(1200, 560);
        form->show();
        QApplication::processEvents();
        return *form;
    }
    TFinGLCollectIfDBFrame& Frame() { return *form->QueryFrame; }
    // Writes a condition straight into the frame's record, past the editors. The rows stay as they
    // are until the next Load.
    void Set(const char* field, const Variant& value)
    {
        ClientDataSet& w = *Frame().cdsWhere;
        glqueryframes::EditRecord(w);
        w.FieldByName(QLatin1String(field)).SetValue(value);
        w.Post();
    }
    // Both ends are year and period number and both are included: 2026, 2, 2026, 3 covers two
    // periods, 2026, 4, 2026, 4 a single one. It calls LoadData directly, with the other
    // conditions left as they were last set.
    void Load(int beginYear, int beginNo, int endYear, int endNo)
    {
        Frame().periods->SetBegin(beginYear, beginNo);
        Frame().periods->SetEnd(endYear, endNo);
        form->LoadData(true);
    }
    // Through the frame's spin buttons, the end first.
    void Levels(int begin, int end)
    {
        Frame().sbEndLevels->setValue(end);
        Frame().sbBeginLevels->setValue(begin);
        // Checks that the spin buttons' values have arrived in the condition record. A failure
        // here ends only this helper; the test itself goes on.
        ASSERT_EQ(Frame().cdsWhere->FieldByName(QStringLiteral("BeginLevels")).AsInteger(), begin);
        ASSERT_EQ(Frame().cdsWhere->FieldByName(QStringLiteral("EndLevels")).AsInteger(), end);
    }
    // Finds the word by its caption and leaves the other words as they are. A caption that is not
    // in the list changes nothing and reports nothing, so the tests check the outcome through the
    // figures or DocCaStr.
    void Word(const char* desc, bool on)
    {
        platform::ui::CheckListEdit& ca = *Frame().edCa;
        for (int i = 0; i < ca.Count(); ++i)
            if (ca.ItemText(i) == QString::fromUtf8(desc))
                ca.SetChecked(i, on);
    }
    // AcctID of each row, in list order.
    QList<int> Ids()
    {
        QList<int> out;
        ClientDataSet& ds = *form->cdsData;
        // Leaves the cursor behind the last row, so a test needs At() again before it reads a
        // field.
        for (ds.First(); !ds.Eof(); ds.Next())
            out << ds.FieldByName(QStringLiteral("AcctID")).AsInteger();
        return out;
    }
    // Moves the cursor to the account's row; Text() and Dec() then read from there. Besides real
    // accounts there are made-up ids: 0 is the total row, negative ones are the account types,
    // such as -1 for 资产.
    bool At(int acct) { return form->cdsData->Locate(QStringLiteral("AcctID"), Variant(acct)); }
    QString Text(const char* field) { return form->cdsData->FieldByName(QLatin1String(field)).AsString(); }
    Decimal Dec(const char* field) { return glref::Dec(form->cdsData->FieldByName(QLatin1String(field)).Value()); }
    // Compares one row and leaves the cursor on it. The trace adds the account number to each
    // failure, as the calls differ in little else.
    void ExpectFigures(int acct, const Figures& f)
    {
        SCOPED_TRACE(acct);
        ASSERT_TRUE(At(acct));
        EXPECT_EQ(Dec("Debit"), D(f.debit));
        EXPECT_EQ(Dec("Credit"), D(f.credit));
        EXPECT_EQ(Dec("DebitCount"), D(f.debitCount));
        EXPECT_EQ(Dec("CreditCount"), D(f.creditCount));
        if (f.debitFC) {
            EXPECT_EQ(Dec("DebitFC"), D(f.debitFC));
        }
        if (f.creditFC) {
            EXPECT_EQ(Dec("CreditFC"), D(f.creditFC));
        }
        EXPECT_EQ(Dec("DebitQty"), D(f.debitQty));
    }
    bool Shown(const char* field)
    {
        const platform::ui::GridColumn* c = form->Column(QLatin1String(field));
        // An unknown column is a failure of its own. Otherwise a misspelt name would return false
        // and satisfy an EXPECT_FALSE(Shown(...)).
        EXPECT_NE(c, nullptr) << field;
        return c && c->Visible();
    }

    std::unique_ptr<tallytest::PluginFixture> env;
    std::unique_ptr<ledgertest::LedgerBook> ledger;
    std::unique_ptr<frameworktest::InProcessPlugin> in;
    std::unique_ptr<TFinGLCollectBForm> form;
    // A direct member, so it exists before SetUp runs. Most tests end by expecting it empty and
    // print the collected texts if it is not.
    periodtest::Messages messages;
};

TEST_P(GLCollectForm, OpensEmptyWithItsPromptAndTheSummaryDefaults)
{
    TFinGLCollectBForm& f = Form();
    EXPECT_EQ(f.GetTitle(), QStringLiteral("科目汇总表"));
    EXPECT_TRUE(f.cdsData->Active());
    EXPECT_TRUE(f.cdsData->IsEmpty());
    // The prompt before any query. A query that finds nothing shows a different text, see
    // EmptyRangesShowNoRowsNotEvenATotal.
    EXPECT_EQ(f.GetNoDataHint(), QStringLiteral("请指定科目汇总表查询条件后，单击刷新数据按钮！"));
    EXPECT_FALSE(Shown("DebitFC"));
    EXPECT_FALSE(Shown("CreditFC"));
    EXPECT_EQ(f.btnShow, nullptr);   // no drill-down
    EXPECT_EQ(f.cdsData->ProviderName(), QStringLiteral("QX_FINAcctCollect"));
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'\n').toStdString();
}

// 2026-02..03, all currencies, levels 1 to 3, type rows shown: every
// account's lines and those of its descendants; type and total rows sum the
// lines (cancelled voucher 2003 left out).
TEST_P(GLCollectForm, FiguresAndCountsRollUpIntoTheParentsTypesAndTotal)
{
    Form();
    Levels(1, 3);
    // The option is on by default, so the type rows have to be asked for.
    Set("NotShowRoot", Variant(false));
    Load(2026, 2, 2026, 3);
    ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'\n').toStdString();
    ExpectFigures(1001, {"200", "", "1", ""});
    ExpectFigures(100201, {"", "200", "", "1"});
    ExpectFigures(100202, {"350", "140", "1", "1"});
    ExpectFigures(1002, {"350", "340", "1", "2"});
    ExpectFigures(11220101, {"500", "", "1", ""});
    ExpectFigures(112201, {"500", "", "1", ""});
    // The same single line of 500 appears at all three levels, 11220101, 112201 and 1122. Adding
    // up the displayed rows would count it three times.
    ExpectFigures(1122, {"500", "", "1", ""});
    ExpectFigures(1403, {"140", "", "1", "", nullptr, nullptr, "1"});
    ExpectFigures(2202, {"", "850", "", "2"});
    // Debit 200 + 350 + 500 + 140 = 1190 from 1 + 1 + 1 + 1 = 4 lines; the credit of 340 comes
    // from 1002 alone.
    ExpectFigures(-1, {"1190", "340", "4", "2", nullptr, nullptr, "1"});
    ExpectFigures(-2, {"", "850", "", "2"});
    // Credit 340 + 850 = 1190 equals the debit, as it must when whole vouchers are summed; its
    // lines are 2 + 2 = 4.
    ExpectFigures(0, {"1190", "1190", "4", "4", nullptr, nullptr, "1"});
    // Accounts without lines are no rows; the total comes last.
    EXPECT_FALSE(At(1601));
    EXPECT_FALSE(At(112202));
    ASSERT_FALSE(Ids().isEmpty());
    EXPECT_EQ(Ids().last(), 0);
    ASSERT_TRUE(At(0));
    EXPECT_EQ(Text("FullName"), QStringLiteral("合计"));
    EXPECT_EQ(Text("AcctCode"), QStringLiteral("合计"));
    ASSERT_TRUE(At(-1));
    EXPECT_EQ(Text("FullName"), QStringLiteral("资产"));
    EXPECT_EQ(Text("AcctCode"), QStringLiteral("1"));
    // Type rows shown: the begin level is indented once.
    ASSERT_TRUE(At(1001));
    EXPECT_EQ(Text("FullName"), QString(kIndent) + QStringLiteral("1001 - 库存现金"));
    ASSERT_TRUE(At(100201));
    EXPECT_EQ(Text("FullName"), QString(2, kIndent) + QStringLiteral("100201 - 工行存款"));
}

TEST_P(GLCollectForm, NotShowRootDropsTheTypeRowsAndTheBeginLevelsIndent)
{
    Form();
    Levels(1, 2);
    // The click further down toggles the box, so it only switches the option off if it starts
    // checked.
    ASSERT_TRUE(Frame().ckNotShowRoot->isChecked());
    Load(2026, 2, 2026, 3);
    // Type rows have negative ids, while the total's 0 passes. An empty list would pass too; the
    // assertions below rule that out.
    for (int id : Ids())
        EXPECT_GE(id, 0) << id;
    ASSERT_TRUE(At(1001));
    EXPECT_EQ(Text("FullName"), QStringLiteral("1001 - 库存现金"));
    ASSERT_TRUE(At(100201));
    // The parent's name 银行存款 is part of the text here, whereas the test above expects 工行存款 alone.
    // The two tests differ both in the end level and in the type rows.
    EXPECT_EQ(Text("FullName"), QString(kIndent) + QStringLiteral("100201 - 银行存款-工行存款"));
    EXPECT_FALSE(At(11220101));   // level 3: outside the levels shown
    EXPECT_TRUE(At(0));
    // Off: back at the next query.
    Frame().ckNotShowRoot->click();
    EXPECT_TRUE(At(100201));   // nothing reloaded by the click
    Load(2026, 2, 2026, 3);
    EXPECT_TRUE(At(-1));
    EXPECT_TRUE(At(-2));
    ASSERT_TRUE(At(1001));
    EXPECT_EQ(Text("FullName"), QString(kIndent) + QStringLiteral("1001 - 库存现金"));
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'\n').toStdString();
}

TEST_P(GLCollectForm, EmptyRangesShowNoRowsNotEvenATotal)
{
    Form();
    Load(2026, 4, 2026, 4);   // no voucher in 2026-04
    EXPECT_TRUE(form->cdsData->IsEmpty()) << Ids().size();
    EXPECT_EQ(form->GetNoDataHint(), QStringLiteral("未查询到满足条件的记录！"));
    // Once more with a foreign currency, for which the form shows other columns.
    Set("CurrCode", Variant(QStringLiteral("USD")));
    Load(2026, 4, 2026, 4);
    EXPECT_TRUE(form->cdsData->IsEmpty());
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'\n').toStdString();
}

TEST_P(GLCollectForm, AForeignCurrencyShowsItsColumnsAndOnlyItsLines)
{
    Form();
    Levels(1, 2);
    Set("CurrCode", Variant(QStringLiteral("USD")));
    Load(2026, 2, 2026, 3);
    EXPECT_TRUE(Shown("DebitFC"));
    EXPECT_TRUE(Shown("CreditFC"));
    // Debit and Credit stay in the local currency beside the foreign amounts: 350 for 50 USD and
    // 140 for 20 USD, both at a rate of 7.
    ExpectFigures(100202, {"350", "140", "1", "1", "50", "20"});
    ExpectFigures(1403, {"140", "", "1", "", "20", "", "1"});
    EXPECT_FALSE(At(2202));   // its lines are in RMB
    EXPECT_FALSE(At(1001));
    EXPECT_EQ(Text("CurrCode").trimmed(), QStringLiteral("USD"));
    // The system currency and all currencies: no foreign columns.
    Set("CurrCode", Variant(QXDllExport::SysValues.SysCur));
    Load(2026, 2, 2026, 3);
    EXPECT_FALSE(Shown("DebitFC"));
    // The RMB account missing from the USD result is back, so the currency condition was really
    // replaced.
    EXPECT_TRUE(At(2202));
    Set("CurrCode", Variant(QStringLiteral("ALLCUR")));
    Load(2026, 2, 2026, 3);
    EXPECT_FALSE(Shown("CreditFC"));
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'\n').toStdString();
}

// 2027-01 (open, nothing posted): 记1~25 1001/100201 10 each, 收3 1001/
// 11220101 7.
TEST_P(GLCollectForm, WordsNumbersAndThePostedStateRestrictTheLines)
{
    Form();
    Levels(1, 3);
    Word("收", true);
    Load(2027, 1, 2027, 1);
    ExpectFigures(1001, {"7", "", "1", ""});
    ExpectFigures(11220101, {"", "7", "", "1"});
    EXPECT_FALSE(At(100201));
    ASSERT_TRUE(At(0));
    EXPECT_EQ(Frame().cdsWhere->FieldByName(QStringLiteral("DocCaStr")).AsString(), QStringLiteral("收"));

    // Only the end number: that one number, of both words.
    Word("收", false);
    Frame().edEndNum->setText(QStringLiteral("3"));
    Load(2027, 1, 2027, 1);
    // 记3 gives 10 and 收3 gives 7, so 17 from two lines. On the other side 100201 gets only the 10
    // of 记3.
    ExpectFigures(1001, {"17", "", "2", ""});
    ExpectFigures(100201, {"", "10", "", "1"});
    EXPECT_EQ(Frame().cdsWhere->FieldByName(QStringLiteral("DocCaStr")).AsString(), QStringLiteral("全部"));

    // A range with 记 only.
    Word("记", true);
    Frame().edBeginNum->setText(QStringLiteral("1"));
    Frame().edEndNum->setText(QStringLiteral("5"));
    Load(2027, 1, 2027, 1);
    // Numbers 1 to 5 of 记 at 10 each: 50 from five lines. 收3 lies within the range but is kept out
    // by its word.
    ExpectFigures(1001, {"50", "", "5", ""});
    EXPECT_FALSE(At(11220101));

    // Nothing of 2027-01 is posted.
    Frame().edDocType->SetEditValue(Variant(QStringLiteral("已登帐凭证")));
    Load(2027, 1, 2027, 1);
    EXPECT_TRUE(form->cdsData->IsEmpty());
    EXPECT_EQ(Frame().cdsWhere->FieldByName(QStringLiteral("DocTypeStr")).AsString(), QStringLiteral("已登帐凭证"));
    Frame().edDocType->SetEditValue(Variant(QStringLiteral("未登帐凭证")));
    Load(2027, 1, 2027, 1);
    ExpectFigures(1001, {"50", "", "5", ""});
    // And everything of 2026 is.
    Load(2026, 2, 2026, 3);
    EXPECT_TRUE(form->cdsData->IsEmpty());
    EXPECT_EQ(Frame().cdsWhere->FieldByName(QStringLiteral("CurrName")).AsString(), QStringLiteral("(综合本位币)"));
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'\n').toStdString();
}

TEST_P(GLCollectForm, ShowingAgainNeverReloadsAndAnInvalidPeriodIsRefused)
{
    TFinGLCollectBForm& f = Form();
    Load(2026, 2, 2026, 3);
    ASSERT_TRUE(At(1001));
    // 1601 has no lines in these periods before this, so its row could only appear through a
    // reload.
    ledger->AddTransfer(3009, 3, 1601, 2202, "5");
    // Even with automatic refresh on, showing the module again must leave the old rows in place.
    f.AutoRefresh = true;
    bool canShow = true;
    f.ShowModule(canShow);
    EXPECT_FALSE(At(1601));
    // A period that does not exist: the message, no query.
    Frame().periods->SetBegin(2031, 1);
    f.LoadData(true);
    ASSERT_FALSE(messages.texts.isEmpty());
    EXPECT_TRUE(messages.texts.last().contains(QStringLiteral("输入开始会计期间无效。"))) << messages.texts.last().toStdString();
}

TEST_P(GLCollectForm, PrintsThroughTheListPrintingWithTheConditionRecord)
{
    TFinGLCollectBForm& f = Form();
    Load(2026, 2, 2026, 3);
    // The lambdas below capture these locals by reference, so the handlers may only be called
    // while this test body runs.
    QStringList handed;
    QString openedCode, openedKind;
    // Stands in for the shell's module opening: it notes what was asked for, opens nothing and
    // returns a fixed number.
    env->frame.openModule = [&](const QString& code, int, const QString& kind, const QString&, const Variant&) {
        openedCode = code;
        openedKind = kind;
        return 41;
    };
    // Notes each parameter as kind:name, for example D:DATA. The key field's value is added as an
    // entry of its own, so it shows up in the failure text.
    env->frame.setFormParams = [&](int, const QString& kind, const QString& name, const Variant& value) {
        handed << kind + u':' + name;
        if (name == u"KeyFieldName")
            handed << value.ToString();
    };
    f.Print();
    EXPECT_EQ(openedCode, QStringLiteral("PRTB"));
    EXPECT_EQ(openedKind, QStringLiteral("O"));
    EXPECT_TRUE(handed.contains(QStringLiteral("D:DATA"))) << handed.join(u',').toStdString();
    EXPECT_TRUE(handed.contains(QStringLiteral("D:WHERE")));
    // The printing takes its conditions from the very record the frame edits, not from a copy.
    EXPECT_EQ(f.WhereDataSet, Frame().cdsWhere);
}

TEST_P(GLCollectForm, Picture)
{
    TFinGLCollectBForm& f = Form();
    Levels(1, 3);
    Set("NotShowRoot", Variant(false));
    Set("CurrCode", Variant(QStringLiteral("USD")));
    // The USD query brings up the foreign columns first, so the picture shows the form after they
    // have been hidden again.
    Load(2026, 2, 2026, 3);
    Set("CurrCode", Variant(QStringLiteral("ALLCUR")));
    Load(2026, 2, 2026, 12);
    QApplication::processEvents();
    // Only the saving is checked; the image goes to the working directory and is not compared with
    // another.
    EXPECT_TRUE(f.grab().save(QStringLiteral("gl-collect-form.png")));
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'\n').toStdString();
}

// Becomes the suffix of the test names, where GoogleTest accepts only letters, digits and
// underscores and requires each name to be unique.
std::string BackendName(const ::testing::TestParamInfo<platform::sql::Backend>& param)
{
    return tallytest::BackendText(param.param);
}

// Runs each test above once per listed backend. PostgreSQL can be listed without a server
// configured; SetUp then skips its cases.
INSTANTIATE_TEST_SUITE_P(Backends, GLCollectForm, ::testing::ValuesIn(tallytest::Backends()), BackendName);

} // namespace
