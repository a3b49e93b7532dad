// The parameter wizard against the in-process server: the defaults of a new
// set, the order of the finish's refusals, "no" saving nothing, the first
// configuration (periods renumbered with the start periods following, the
// chart replaced from the template, masks, currency formats, the finance
// string, the shell's copies) with and without starting the set, the
// second run, browse mode, a failing batch inside the rebuild and a wizard
// that another one overtook. The option and mask rules on their own first.

#include "client/QXListDataDM.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/QXDllExport.h"
#include "framework/tests/FrameworkSetTest.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "modules/navhub/AccountSetOptions.h"
#include "modules/navhub/ControlCentreForm.h"
#include "modules/navhub/DefAccttypeForm.h"
#include "modules/navhub/MainForm.h"
#include "modules/navhub/PeriodsMForm.h"
#include "modules/navhub/SelPeriodsForm.h"
#include "modules/navhub/SetupCommands.h"
#include "modules/navhub/ShowTempAccountingForm.h"
#include "modules/navhub/StartGLForm.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/Editors.h"
#include "testing/MessageDialogScript.h"
#include "testing/PluginFixture.h"

#include <QCheckBox>
#include <QTabWidget>
#include <gtest/gtest.h>

using frameworktest::InProcessPlugin;
using platform::ClientDataSet;
using platform::Variant;
using tallytest::PluginFixture;
namespace options = AccountSetOptions;

namespace {

// Checks the plain option functions first, then drives the wizard through Finish and reads the
// account set's tables back. Wizard seeds one old account and a tiny template, Open loads the
// form, Fill makes a complete valid entry, and Answers scripts the replies to Finish's questions.
// Period ids have two forms: year * 100 + number while the wizard is open, and 1 to 600 once a
// first configuration is stored. ExpectConfigured holds the checks shared by the tests that
// complete a first run with that template. RacedWizard lets a test act as a second session in the
// middle of Finish.
TEST(AccountSetOptions, MasksFinanceStringAndPackets)
{
    // The places are always six: the first argument gives how many are zeros and the rest are
    // optional #, so 2 gives 00#### and 0 gives ######.
    EXPECT_EQ(options::DecimalDigits(2), QStringLiteral("00####"));
    EXPECT_EQ(options::DecimalDigits(0), QStringLiteral("######"));
    // The default display row gives the new row's masks.
    EXPECT_EQ(options::NumberMask(2, QStringLiteral(","), QStringLiteral(".")), QStringLiteral(",0.00####;-,0.00####"));
    EXPECT_EQ(options::NumberMask(0, QStringLiteral(","), QStringLiteral(".")), QStringLiteral(",0.######;-,0.######"));
    // The percent sign has to stand in both halves of the mask, the positive and the negative one.
    EXPECT_EQ(options::PercentMask(0, QStringLiteral(","), QStringLiteral(".")), QStringLiteral(",0.######%;-,0.######%"));
    // One row for each way of choosing the decimals and the currency mark. The blank in front of
    // the first 0 is the thousands separator passed in below, just as the comma is in NumberMask.
    struct Case {
        int deci, money;
        bool code, symbol;
        const char16_t* mask;
    } cases[] = {
        {2, 4, false, false, u" 0,00####;- 0,00####"},     // the smaller of DeciDigit and MoneyLength
        {2, 0, false, false, u" 0,######;- 0,######"},
        {2, 2, true, false, u" 0,00#### USD;- 0,00#### USD"},
        {2, 2, false, true, u"$ 0,00####;$- 0,00####"},
        {2, 2, true, true, u" 0,00#### USD;- 0,00#### USD"},   // the code wins
    };
    // Blank and comma are used as separators instead of comma and point, so a mask with fixed
    // separators would fail.
    for (const Case& c : cases)
        EXPECT_EQ(options::CurrencyMask(c.deci, c.money, QStringLiteral(" "), QStringLiteral(","), c.code, c.symbol,
                                        QStringLiteral("USD"), QStringLiteral("$")),
                  QString::fromUtf16(c.mask))
            << c.deci << ' ' << c.money << ' ' << c.code << c.symbol;

    // Of the five numbers 5, 51 and 52 set a character. 600 also lies past the end of the 500
    // characters and must not make the string longer.
    const QString finance = options::BuildFinanceString({5, 30, 51, 52, 600});
    ASSERT_EQ(finance.size(), 500);
    EXPECT_EQ(finance.count(u'1'), 3);   // 30 and 600 carry no switch
    // Switches are counted from 1, so switch 5 is the character at index 4.
    EXPECT_TRUE(options::SwitchOn(finance, 5));
    EXPECT_FALSE(options::SwitchOn(finance, 30));
    // A number past the end of a short string reads as off.
    EXPECT_FALSE(options::SwitchOn(QStringLiteral("1"), 2));

    ClientDataSet packet;
    options::LoadOptionPacket(packet, QString());
    EXPECT_EQ(packet.FieldByName(QStringLiteral("VerNo")).AsString(), QStringLiteral("7.13.23"));
    // The default packet holds 512 characters while BuildFinanceString writes 500, so code that
    // reads the string has to cope with both lengths.
    EXPECT_EQ(packet.FieldByName(QStringLiteral("BooleanStr")).AsString(), QString(512, u'0'));

    // A stored packet without PartProp11 … keeps their defaults.
    ClientDataSet stored;
    // This stored packet has one known field and one that the layout lacks. Loading keeps the
    // first value, fills the other fields with their defaults and drops the unknown one.
    stored.AddField(QStringLiteral("DefProp0"), platform::FieldType::WideString, 64);
    stored.AddField(QStringLiteral("Unknown"), platform::FieldType::WideString, 10);
    stored.CreateDataSet();
    stored.AppendRecord({Variant(QStringLiteral("颜色")), Variant(QStringLiteral("x"))});
    ClientDataSet custom;
    options::LoadCustomPacket(custom, stored.XMLData());
    EXPECT_EQ(custom.FieldByName(QStringLiteral("DefProp0")).AsString(), QStringLiteral("颜色"));
    EXPECT_EQ(custom.FieldByName(QStringLiteral("DefProp1")).AsString(), QStringLiteral("属性 1"));
    EXPECT_EQ(custom.FieldByName(QStringLiteral("PartProp11")).AsString(), QStringLiteral("存货属性 11"));
    EXPECT_EQ(custom.FieldByName(QStringLiteral("CheckID3")).AsInteger(), 0);
    EXPECT_EQ(custom.FindField(QStringLiteral("Unknown")), nullptr);
}

// Another session configures the set between this finish's check of the
// stored row and its writes.
class RacedWizard : public TStartGLForm {
public:
    // Set by a test after the form is loaded; while it is empty the form behaves like its base
    // class.
    std::function<void()> race;

protected:
    // The base class calls this inside Finish, after it has compared the stored row and before it
    // writes.
    void StoredRowChecked() override
    {
        // The exchange empties the member before the function runs, so the interference happens
        // once even if the hook is called again.
        if (race)
            std::exchange(race, nullptr)();
    }
};

// Differs from a plain recorder in that questions get scripted replies; in these tests 1 means yes
// and 7 means no. Other kinds are simply accepted.
struct Answers : tallytest::MessageDialogScript {
    QStringList seen;
    int Answered(const QString& kind, const QString& text) override
    {
        seen << kind + u' ' + text;
        return kind == u"question" ? NextAnswer(1) : int(QDialog::Accepted);
    }
    // Gives the texts of one kind in the order they were shown. The blank is part of the match and
    // is cut off too, so "warning x" loses eight characters and leaves "x".
    QStringList Of(const QString& kind) const
    {
        QStringList out;
        for (const QString& s : seen)
            if (s.startsWith(kind + u' '))
                out << s.mid(kind.size() + 1);
        return out;
    }
};

// Gives each test a fresh account set, still unconfigured, with an old chart that can be told from
// the new one by its ids and codes.
class Wizard : public frameworktest::FrameworkSetTest {
protected:
    void SetUp() override
    {
        // If the plugin does not start, nothing more is prepared; TearDown can still run, since
        // resetting an empty pointer does nothing.
        if (!StartPlugin())
            return;
        StartFramework();
        // A small template: two accounts and their types; a statement row
        // linked to an account code of the new chart.
        ClientDataSet accounts;
        // The template has no currency column, so a currency seen on its accounts later must have
        // been added by the wizard.
        accounts.AddField(QStringLiteral("AcctID"), platform::FieldType::Integer);
        accounts.AddField(QStringLiteral("AcctCode"), platform::FieldType::WideString, 20);
        accounts.AddField(QStringLiteral("AcctName"), platform::FieldType::WideString, 60);
        accounts.AddField(QStringLiteral("AcctType"), platform::FieldType::Integer);
        accounts.AddField(QStringLiteral("Levels"), platform::FieldType::Integer);
        accounts.AddField(QStringLiteral("LevelCode"), platform::FieldType::WideString, 60);
        accounts.AddField(QStringLiteral("DC"), platform::FieldType::WideString, 1);
        accounts.AddField(QStringLiteral("IsNode"), platform::FieldType::Boolean);
        accounts.CreateDataSet();
        // The template's ids are 10 and 11 and the old account's is 900, so an id alone tells
        // which chart is in place.
        accounts.AppendRecord({Variant(10), Variant(QStringLiteral("1001")), Variant(QStringLiteral("库存现金")), Variant(1),
                               Variant(1), Variant(QStringLiteral("1.01.")), Variant(QStringLiteral("D")), Variant(true)});
        accounts.AppendRecord({Variant(11), Variant(QStringLiteral("6001")), Variant(QStringLiteral("主营业务收入")), Variant(5),
                               Variant(1), Variant(QStringLiteral("5.01.")), Variant(QStringLiteral("C")), Variant(true)});
        ClientDataSet types;
        types.AddField(QStringLiteral("AcctType"), platform::FieldType::Integer);
        types.AddField(QStringLiteral("AcctTypeCode"), platform::FieldType::WideString, 20);
        types.AddField(QStringLiteral("AcctTypeDesc"), platform::FieldType::WideString, 60);
        types.CreateDataSet();
        types.AppendRecord({Variant(1), Variant(QStringLiteral("ZC")), Variant(QStringLiteral("资产"))});
        types.AppendRecord({Variant(5), Variant(QStringLiteral("SY")), Variant(QStringLiteral("损益"))});
        // This T0102010 belongs to the system database and holds templates. The table of the same
        // name in the account set, filled below, holds the chart.
        env->server.SystemExecute(QStringLiteral("INSERT INTO T0102010 (AcctTempCode, AcctTempDesc, AcctXMLData, AcctTypeXMLData) "
                                                 "VALUES ('ZT1', '测试行业', ?, ?)"),
                                  {Variant(accounts.XMLData()), Variant(types.XMLData())});
        auto& set = db();
        // The stock chart is swapped for the single account 9999, so finding 9999 after a Finish
        // proves that the chart was not rebuilt.
        set.Execute(QStringLiteral("DELETE FROM T0102010"));
        set.Execute(QStringLiteral("INSERT INTO T0102010 (AcctID, AcctCode, AcctName, AcctType, Levels, LevelCode) "
                                   "VALUES (900, '9999', '旧科目', 1, 1, '1.01.')"));
        // The row points at id 900 but carries code 6001. A rebuild has to follow the code and
        // change the id to 11.
        set.Execute(QStringLiteral("INSERT INTO T0200098 (TempID, ItemID, AcctID, ItemAcctCode) VALUES (1, 1, 900, '6001')"));
    }
    void TearDown() override
    {
        // The hook goes first, because its lambdas capture the fixture or a test's locals. Form,
        // plugin and environment follow in the order of their dependence.
        SetupCommands::RunDialog = nullptr;
        form.reset();
        in.reset();
        env.reset();
    }
    tallytest::AccountSetDb& db() { return env->server.Set(QStringLiteral("demo")); }
    Variant Stored(const QString& sql) { return db().Value(sql); }
    void Open()
    {
        // Creating and loading are separate steps, which is why a test can put a derived form in
        // place and call Load itself.
        form.reset(TQXCustomForm::Create<TStartGLForm>());
        form->Load();
    }
    // Fills the first page and lays out a new fifty-year table; the general
    // ledger starts at the third period of the table's second year.
    void Fill()
    {
        ClientDataSet& sys = *form->cdsSys;
        sys.Edit();
        sys.FieldByName(QStringLiteral("UseOrg")).SetAsString(QStringLiteral("测试公司"));
        // Despite its name the field takes the template's code.
        sys.FieldByName(QStringLiteral("AcctTempDesc")).SetAsString(QStringLiteral("ZT1"));
        sys.Post();
        // Answers the two dialogs opened by SetPeriods and PickGLStart. It stays installed after
        // Fill returns, until a test replaces it or TearDown clears it.
        SetupCommands::RunDialog = [this](QDialog& dialog) {
            if (auto* periods = qobject_cast<TPeriodsMForm*>(&dialog)) {
                // The initial data's one year is laid out to fifty from its
                // year, with provisional keys, and may still change.
                EXPECT_TRUE(periods->StructureEditable);
                // Fifty years of twelve periods.
                EXPECT_EQ(periods->cdsPeriod->RecordCount(), 600);
                EXPECT_EQ(periods->FirstYear, 2026);
                periods->show();
                // Kept because every provisional id in the tests is worked out from it.
                firstYear = periods->FirstYear;
                periods->accept();
                return int(QDialog::Accepted);
            }
            if (auto* picker = qobject_cast<TSelPeriodsForm*>(&dialog)) {
                picker->show();
                // With a first year of 2026 this is 202703. After the finish the same period has
                // id 12 + 3 = 15.
                const bool found = picker->cdsData->Locate(QStringLiteral("PeriodID"), Variant((firstYear + 1) * 100 + 3));
                // If the period is not in the list the picker is answered with Rejected, so no
                // other row is taken by accident.
                EXPECT_TRUE(found);
                picker->accept();
                return int(found ? QDialog::Accepted : QDialog::Rejected);
            }
            // A dialog that no test expects counts as cancelled.
            return int(QDialog::Rejected);
        };
        // Before this the set has only its initial periods; the call runs the period dialog above
        // and takes over its layout.
        form->SetPeriods();
        // The layout's first period until one is picked.
        EXPECT_EQ(form->cdsSys->FieldByName(QStringLiteral("GLStartPeriodID")).AsInteger(), firstYear * 100 + 1);
        form->PickGLStart();
        // A failed ASSERT leaves Fill but not the calling test, which then goes on with a
        // half-filled form.
        ASSERT_EQ(form->cdsSys->FieldByName(QStringLiteral("GLStartPeriodID")).AsInteger(), (firstYear + 1) * 100 + 3);
    }
    std::unique_ptr<TStartGLForm> form;
    // Zero until Fill has run, so ids may be computed from it only afterwards.
    int firstYear = 0;
};

// Looks at the defaults from two sides: the row stored with a new set, and the row the wizard
// makes up when the tables hold none.
TEST_P(Wizard, NewSetWithoutRowsOpensOnTheDefaultsAndStoresNothing)
{
    env->GrantRight(1006);
    // The initial row of a new set carries the same defaults.
    EXPECT_EQ(Stored(QStringLiteral("SELECT CostCalCase FROM T0100000 WHERE DefID = 1")).ToString(), QStringLiteral("B"));
    EXPECT_EQ(Stored(QStringLiteral("SELECT TagInfo FROM T0100000")).ToString(), QStringLiteral("0000000000"));
    // With the rows deleted, what the form shows below cannot have been read from these tables.
    for (const char* table : {"T0100000", "T0001001", "T0001002"})
        db().Execute(QStringLiteral("DELETE FROM ") + QLatin1String(table));
    Answers answers;
    Open();
    const ClientDataSet& sys = *form->cdsSys;
    EXPECT_EQ(sys.FieldByName(QStringLiteral("DefID")).AsInteger(), 1);
    // Quantities start with no fixed decimals and rates with two, in the pattern checked for
    // NumberMask above.
    EXPECT_EQ(sys.FieldByName(QStringLiteral("QuantitiesFormat")).AsString(), QStringLiteral(",0.######;-,0.######"));
    EXPECT_EQ(sys.FieldByName(QStringLiteral("RatesFormat")).AsString(), QStringLiteral(",0.00####;-,0.00####"));
    EXPECT_EQ(sys.FieldByName(QStringLiteral("CostCalCase")).AsString(), QStringLiteral("B"));
    EXPECT_EQ(sys.FieldByName(QStringLiteral("CaptionPartDesc")).AsString(), QStringLiteral("存货描述"));
    EXPECT_EQ(sys.FieldByName(QStringLiteral("SysCur")).AsString(), QStringLiteral("RMB"));
    EXPECT_FALSE(sys.FieldByName(QStringLiteral("AcctTempDesc")).AsString().isEmpty()) << "the first template";
    EXPECT_TRUE(form->cdsSal->FieldByName(QStringLiteral("SalMXJ")).AsBoolean());
    EXPECT_TRUE(form->cdsPur->FieldByName(QStringLiteral("PurMXJ")).AsBoolean());
    EXPECT_EQ(form->cdsShow->FieldByName(QStringLiteral("PZNumCaLen")).AsInteger(), 4);
    // The template can be chosen as long as the set is not configured; the second-run test checks
    // the opposite.
    EXPECT_TRUE(form->TemplateEditable());
    for (int p : {5, 6, 21, 52})
        EXPECT_TRUE(form->FinanceBox(p)->isChecked()) << p;
    EXPECT_FALSE(form->FinanceBox(3)->isChecked());
    // The made-up rows live in the client alone: opening the wizard must not write to any of the
    // five tables.
    for (const char* table : {"T0100000", "T0001000", "T0001001", "T0001002", "T0001003"})
        EXPECT_EQ(Stored(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)).ToInt(), 0) << table;
    EXPECT_TRUE(answers.seen.isEmpty()) << answers.seen.join(u'\n').toStdString();
}

TEST_P(Wizard, RefusalsComeInOrderAndSaveNothing)
{
    env->GrantRight(1006);
    Answers answers;
    Open();
    // Starts from an entry that would pass, so each refusal below comes from the one change its
    // case makes.
    Fill();
    // A case spoils one thing, then names the exact warning and the page that must come to the
    // front.
    struct Case {
        const char* name;
        std::function<void(TStartGLForm&)> change;
        const char16_t* message;
        int page;
    } cases[] = {
        {"company", [](TStartGLForm& f) { f.cdsSys->Edit(); f.cdsSys->FieldByName(QStringLiteral("UseOrg")).Clear(); },
         u"必须输入公司名称。", 0},
        {"currency code", [](TStartGLForm& f) { f.cdsSys->Edit(); f.cdsSys->FieldByName(QStringLiteral("SysCur")).Clear(); },
         u"必须输入记账本位币代码。", 0},
        {"currency name", [](TStartGLForm& f) { f.cdsSys->Edit(); f.cdsSys->FieldByName(QStringLiteral("CurrName")).Clear(); },
         u"必须输入记账本位币名称。", 0},
        {"no start", [](TStartGLForm& f) { f.cdsSys->Edit(); f.cdsSys->FieldByName(QStringLiteral("GLStartPeriodID")).SetAsInteger(0); },
         u"必须选择财务系统的启用会计期间。", 2},
        {"unknown start", [](TStartGLForm& f) { f.cdsSys->Edit(); f.cdsSys->FieldByName(QStringLiteral("GLStartPeriodID")).SetAsInteger(7); },
         u"选择的财务系统启用会计期间无效。", 2},
        {"cashier before ledger",
         [this](TStartGLForm& f) {
             // With 2026 as first year this is 202702, one period before the ledger's start of
             // 202703.
             f.cdsSys->Edit();
             f.cdsSys->FieldByName(QStringLiteral("CashierStartPeriodID")).SetAsInteger((firstYear + 1) * 100 + 2);
         },
         u"选择的出纳系统启用会计期间不可以小于财务系统启用会计期间。", 3},
        {"no periods",
         [](TStartGLForm& f) {
             // The filter comes off first; otherwise the loop would end with filtered-out periods
             // still in the data set. The case stands last because only cdsSys is restored after
             // each round.
             f.cdsPeriod->SetFiltered(false);
             while (!f.cdsPeriod->IsEmpty())
                 f.cdsPeriod->Delete();
         },
         u"必须设置会计期间。", 1},
    };
    // Each case adds its fault to the ones before it: the earlier refusal
    // is mended first, so each message shows the order.
    for (const Case& c : cases) {
        ClientDataSet saved;
        // A copy of the good row, written back at the end of the round, so that one fault at a
        // time reaches Finish.
        saved.SetData(form->cdsSys->Data());
        c.change(*form);
        answers.seen.clear();
        EXPECT_FALSE(form->Finish()) << c.name;
        // The whole list is compared, so a second warning in the same Finish would fail the case:
        // it stops at the first fault.
        EXPECT_EQ(answers.Of(QStringLiteral("warning")), QStringList{QString::fromUtf16(c.message)}) << c.name;
        EXPECT_EQ(form->Pages()->currentIndex(), c.page) << c.name;
        // No question may appear, as the checks come before the confirmations.
        EXPECT_TRUE(answers.Of(QStringLiteral("question")).isEmpty()) << c.name;
        // Mended for the next case.
        if (form->cdsSys->State() != platform::dsBrowse)
            form->cdsSys->Cancel();
        // An edit left open has been cancelled by now. The kept values go back by field name,
        // passing over read-only fields and fields that the form does not have.
        form->cdsSys->Edit();
        for (int i = 0; i < saved.FieldCount(); ++i)
            if (platform::Field* f = form->cdsSys->FindField(saved.Fields(i).FieldName()); f && !f->ReadOnly())
                f->SetValue(saved.Fields(i).Value());
        form->cdsSys->Post();
    }
    // After all the refusals the stored row is still that of an unconfigured set.
    EXPECT_EQ(Stored(QStringLiteral("SELECT GLStartPeriodID FROM T0100000")).ToInt(), 0);
    EXPECT_TRUE(Stored(QStringLiteral("SELECT UseOrg FROM T0100000")).IsNull());

    // The reserved template needs the user's account types.
    form->cdsSys->Edit();
    // The periods are still deleted from the last case, yet the warning below is about the account
    // types, so that check runs before the one for periods.
    form->cdsSys->FieldByName(QStringLiteral("AcctTempDesc")).SetAsString(QStringLiteral("A05000"));
    form->cdsSys->Post();
    EXPECT_TRUE(form->DefineTypesVisible());
    answers.seen.clear();
    EXPECT_FALSE(form->Finish());
    EXPECT_EQ(answers.Of(QStringLiteral("warning")), QStringList{QStringLiteral("必须指定账套行业性质。")});
}

// Goes through the wizard's side dialogs and then finishes with the reserved template, which takes
// account types from the user and leaves the chart alone.
TEST_P(Wizard, TemplateViewerCashierPickerAndTheUsersOwnAccountTypes)
{
    env->GrantRight(1006);
    Answers answers;
    Open();
    // The cashier needs the general ledger's period first.
    form->PickCashierStart();
    // Refused before any dialog opens, since the cashier may not start earlier than a ledger
    // period that is not chosen yet.
    EXPECT_EQ(answers.Of(QStringLiteral("warning")), QStringList{QStringLiteral("必须首先选择财务系统启用会计期间。")});
    Fill();
    // The template's accounts in the viewer, in the set's base currency.
    form->cdsSys->Edit();
    form->cdsSys->FieldByName(QStringLiteral("AcctTempDesc")).SetAsString(QStringLiteral("ZT1"));
    form->cdsSys->Post();
    EXPECT_TRUE(form->ShowTemplateVisible());
    int viewed = 0;
    QList<int> cashierRows;
    // Replaces the handler that Fill installed. It refers to locals of this test, so nothing may
    // open a dialog through it once the test has ended.
    SetupCommands::RunDialog = [&](QDialog& dialog) {
        if (auto* viewer = qobject_cast<TShowTempAccountingForm*>(&dialog)) {
            ++viewed;
            EXPECT_EQ(viewer->cdsAccount->RecordCount(), 2);
            EXPECT_TRUE(viewer->cdsAccount->Locate(QStringLiteral("AcctCode"), Variant(QStringLiteral("6001"))));
            // The template brings no currency; the value is the base currency entered in the
            // wizard.
            EXPECT_EQ(viewer->cdsAccount->FieldByName(QStringLiteral("CurrCode")).AsString(), QStringLiteral("RMB"));
            return int(QDialog::Accepted);
        }
        if (auto* picker = qobject_cast<TSelPeriodsForm*>(&dialog)) {
            picker->show();
            // Walks the rows the picker really offers, after the caller's filter.
            for (picker->cdsData->First(); !picker->cdsData->Eof(); picker->cdsData->Next())
                cashierRows << picker->cdsData->FieldByName(QStringLiteral("PeriodID")).AsInteger();
            // Back to the first row, as accept takes the current one and the loop has left the
            // cursor at the end.
            picker->cdsData->First();
            picker->accept();
            return int(QDialog::Accepted);
        }
        if (auto* types = qobject_cast<TDefAccttypeForm*>(&dialog)) {
            types->show();
            // Whatever types the dialog starts with are thrown away, leaving exactly one of the
            // user's own.
            types->cdsData->EmptyDataSet();
            types->InsertType();
            types->cdsData->FieldByName(QStringLiteral("AcctTypeDesc")).SetAsString(QStringLiteral("自定资产"));
            types->cdsData->Post();
            types->accept();
            return int(QDialog::Accepted);
        }
        return int(QDialog::Rejected);
    };
    form->ShowTemplate();
    EXPECT_EQ(viewed, 1);
    const int gl = (firstYear + 1) * 100 + 3;
    form->PickCashierStart();
    // An ASSERT, because the next line reads through the result of min_element, which is not
    // allowed for an empty list.
    ASSERT_FALSE(cashierRows.isEmpty());
    EXPECT_EQ(*std::min_element(cashierRows.begin(), cashierRows.end()), gl) << "from the ledger's period on";
    // Still the provisional id; the finish turns it into 15.
    EXPECT_EQ(form->cdsSys->FieldByName(QStringLiteral("CashierStartPeriodID")).AsInteger(), gl);

    // "A05000": the user's types are written after the stored ones, no chart is built.
    db().Execute(QStringLiteral("DELETE FROM T0102011"));
    // One stored type with number 3, so the user's type has to come out as 4.
    db().Execute(QStringLiteral("INSERT INTO T0102011 (AcctType, AcctTypeCode, AcctTypeDesc, AcctTypeDC, SYAdjust) "
                                "VALUES (3, 'ZC', '资产', 'D', 0)"));
    form->cdsSys->Edit();
    form->cdsSys->FieldByName(QStringLiteral("AcctTempDesc")).SetAsString(QStringLiteral("A05000"));
    form->cdsSys->Post();
    ASSERT_TRUE(form->DefineTypesVisible());
    // The two controls take turns: the reserved template has types to define and no accounts to
    // show.
    EXPECT_FALSE(form->ShowTemplateVisible());
    form->DefineAccountTypes();
    answers.seen.clear();
    // Yes to the start period, yes to the currency, no to starting the set now.
    answers.Answer({1, 1, 7});
    ASSERT_TRUE(form->Finish()) << answers.seen.join(u'\n').toStdString();
    EXPECT_EQ(Stored(QStringLiteral("SELECT AcctTypeDesc FROM T0102011 WHERE AcctType = 4")).ToString(), QStringLiteral("自定资产"));
    // Account 9999 is still there, as no chart is built for this template.
    EXPECT_EQ(Stored(QStringLiteral("SELECT AcctCode FROM T0102010")).ToString(), QStringLiteral("9999"));
    // 202703 becomes 15: twelve periods of the first year plus three. The cashier's start is
    // renumbered just like the ledger's.
    EXPECT_EQ(Stored(QStringLiteral("SELECT CashierStartPeriodID FROM T0100000")).ToInt(), 15);
    // The period's name is stored next to its id and must belong to the renumbered row.
    EXPECT_EQ(Stored(QStringLiteral("SELECT CSPeriodName FROM T0100000")).ToString(),
              Stored(QStringLiteral("SELECT PeriodName FROM T0102000 WHERE PeriodID = 15")).ToString());
    EXPECT_EQ(Stored(QStringLiteral("SELECT AcctTempDesc FROM T0100000")).ToString(), QStringLiteral("A05000"));
}

TEST_P(Wizard, NoToAConfirmationSavesNothingAndKeepsTheEdits)
{
    env->GrantRight(1006);
    Answers answers;
    Open();
    Fill();
    answers.Answer({1, 7});   // the start period yes, the base currency no
    EXPECT_FALSE(form->Finish());
    const QStringList questions = answers.Of(QStringLiteral("question"));
    // Two and not three: the "no" to the currency ends the run before the question about starting
    // the set.
    ASSERT_EQ(questions.size(), 2) << questions.join(u'\n').toStdString();
    EXPECT_TRUE(questions[0].startsWith(QStringLiteral("财务系统启用会计期间被设置为\""))) << questions[0].toStdString();
    // The text is put together from the currency's code and name on the form.
    EXPECT_TRUE(questions[1].startsWith(QStringLiteral("账套记账本位币被设置为\"RMB - 人民币\"，\n确认后")));
    EXPECT_EQ(Stored(QStringLiteral("SELECT COUNT(*) FROM T0102010")).ToInt(), 1);
    EXPECT_EQ(Stored(QStringLiteral("SELECT GLStartPeriodID FROM T0100000")).ToInt(), 0);
    EXPECT_EQ(form->cdsSys->FieldByName(QStringLiteral("UseOrg")).AsString(), QStringLiteral("测试公司"));
    // The form still holds the provisional id, so nothing was renumbered before the confirmations
    // and the user can simply press OK again.
    EXPECT_EQ(form->cdsSys->FieldByName(QStringLiteral("GLStartPeriodID")).AsInteger(), (firstYear + 1) * 100 + 3);
}


// The state after a completed first run with Fill's entries and template ZT1, whether or not the
// set was started. An ASSERT in here returns to the caller without ending the test.
void ExpectConfigured(Wizard& t, tallytest::AccountSetDb& db, int firstYear)
{
    // Periods 1 … 600 in year and number order; the start follows its row.
    EXPECT_EQ(db.Value(QStringLiteral("SELECT COUNT(*) FROM T0102000")).ToInt(), 600);
    // Count and highest id are both 600, so no provisional key such as 202703 was stored.
    EXPECT_EQ(db.Value(QStringLiteral("SELECT MAX(PeriodID) FROM T0102000")).ToInt(), 600);
    EXPECT_EQ(db.Value(QStringLiteral("SELECT [Year] FROM T0102000 WHERE PeriodID = 1")).ToInt(), firstYear);
    // Id 15 is number 3 of the second year, since 15 = 12 + 3.
    EXPECT_EQ(db.Value(QStringLiteral("SELECT [No] FROM T0102000 WHERE PeriodID = 15")).ToInt(), 3);
    EXPECT_EQ(db.Value(QStringLiteral("SELECT GLStartPeriodID FROM T0100000")).ToInt(), 15);
    // A newly configured set has its current period at the start period.
    EXPECT_EQ(db.Value(QStringLiteral("SELECT GLNowPeriodID FROM T0100000")).ToInt(), 15);
    const QString from = db.Value(QStringLiteral("SELECT PostingFrom FROM T0102000 WHERE PeriodID = 15")).ToDateTime().Date().toString(
        QStringLiteral("yyyy-MM-dd"));
    // The backup date is kept as text and is the first day of the start period.
    EXPECT_EQ(db.Value(QStringLiteral("SELECT BackupDate FROM T0100000")).ToString(), from);
    EXPECT_EQ(db.Value(QStringLiteral("SELECT StartYear FROM T0100000")).ToInt(), firstYear);
    EXPECT_EQ(db.Value(QStringLiteral("SELECT YearPeriods FROM T0100000")).ToInt(), 12);
    // The chart and types of the template; the statement account follows the new chart.
    EXPECT_EQ(db.Value(QStringLiteral("SELECT COUNT(*) FROM T0102010")).ToInt(), 2);
    EXPECT_EQ(db.Value(QStringLiteral("SELECT COUNT(*) FROM T0102011")).ToInt(), 2);
    // The link moved from 900 to 11, found through account code 6001.
    EXPECT_EQ(db.Value(QStringLiteral("SELECT AcctID FROM T0200098 WHERE ItemID = 1")).ToInt(), 11);
    // Masks, the base currency's format, the finance string, the address.
    EXPECT_EQ(db.Value(QStringLiteral("SELECT RatesFormat FROM T0100000")).ToString(), QStringLiteral(",0.00####;-,0.00####"));
    EXPECT_EQ(db.Value(QStringLiteral("SELECT FormatStr FROM T0100035 WHERE CurrCode = 'RMB'")).ToString(),
              QStringLiteral(",0.00####;-,0.00####"));
    ClientDataSet finance;
    // The switches are wrapped in an XML packet, so it is loaded before the string can be read.
    finance.SetXMLData(db.Value(QStringLiteral("SELECT FinOption FROM T0100000")).ToString());
    const QString flags = finance.FieldByName(QStringLiteral("BooleanStr")).AsString();
    ASSERT_EQ(flags.size(), 500);
    QList<int> on;
    // Turns character positions into switch numbers, which count from 1.
    for (int i = 0; i < flags.size(); ++i)
        if (flags[i] == u'1')
            on << i + 1;
    // Holds the four switches that the defaults test found checked (5, 6, 21 and 52), and 8.
    EXPECT_EQ(on, (QList<int>{5, 6, 8, 21, 52}));
    EXPECT_TRUE(db.Value(QStringLiteral("SELECT IncludeAcctCode FROM T0100000")).ToBool());
    const int address = db.Value(QStringLiteral("SELECT AddressID FROM T0100000")).ToInt();
    EXPECT_GT(address, 0);
    // The run also creates an address row; the id stored in the options must lead to exactly one.
    EXPECT_EQ(db.Value(QStringLiteral("SELECT COUNT(*) FROM T0100095 WHERE AddressID = ?"), {Variant(address)}).ToInt(), 1);
    EXPECT_EQ(db.Value(QStringLiteral("SELECT PZNumCaLen FROM T0001000 WHERE ValueID = 1")).ToInt(), 4);
    (void)t;
}

// Runs the wizard twice on one set. The first run builds everything; the second may save options
// but must not touch periods or chart again.
TEST_P(Wizard, FirstConfigurationWithoutStartingTheSet)
{
    env->GrantRight(1006);
    Answers answers;
    Open();
    Fill();
    answers.Answer({1, 1, 7});   // start period, currency, not now
    ASSERT_TRUE(form->Finish()) << answers.seen.join(u'\n').toStdString();
    ExpectConfigured(*this, db(), firstYear);
    EXPECT_FALSE(Stored(QStringLiteral("SELECT InitialAudit FROM T0100000")).ToBool());
    // The message about a started set must not come when the answer was "not now".
    EXPECT_TRUE(answers.Of(QStringLiteral("information")).isEmpty());
    EXPECT_TRUE(form->ReloginNeeded);
    // The shell's own copy holds the renumbered id at once, without a new login.
    EXPECT_EQ(QXDllExport::SysInitInfoData->FieldByName(QStringLiteral("GLStartPeriodID")).AsInteger(), 15);
    EXPECT_FALSE(QXDllExport::ListData->DataSetByName(QStringLiteral("CDS_FinOption")).IsEmpty());

    // A second run: no confirmation, currency and template locked, the
    // chart kept, the set not started by the wizard.
    db().Execute(QStringLiteral("UPDATE T0102010 SET AcctName = '现金' WHERE AcctID = 10"));
    answers.seen.clear();
    // A fresh form, so the configured state is read from the stored rows and not carried over from
    // the first run.
    Open();
    EXPECT_FALSE(form->TemplateEditable());
    ASSERT_TRUE(form->Finish()) << answers.seen.join(u'\n').toStdString();
    EXPECT_TRUE(answers.Of(QStringLiteral("question")).isEmpty());
    EXPECT_TRUE(form->ReloginNeeded);
    EXPECT_EQ(Stored(QStringLiteral("SELECT AcctName FROM T0102010 WHERE AcctID = 10")).ToString(), QStringLiteral("现金"));
    // The ids run to 600 as before; the second run has not numbered the periods anew.
    EXPECT_EQ(Stored(QStringLiteral("SELECT MAX(PeriodID) FROM T0102000")).ToInt(), 600);
    // The third question was declined in the first run and is not asked again, so the set stays
    // unstarted.
    EXPECT_FALSE(Stored(QStringLiteral("SELECT InitialAudit FROM T0100000")).ToBool());
}

TEST_P(Wizard, FirstConfigurationStartingTheSetNow)
{
    env->GrantRight(1006);
    Answers answers;
    Open();
    Fill();
    // The third yes is the only difference from the test above.
    answers.Answer({1, 1, 1});
    ASSERT_TRUE(form->Finish()) << answers.seen.join(u'\n').toStdString();
    ExpectConfigured(*this, db(), firstYear);
    EXPECT_TRUE(Stored(QStringLiteral("SELECT InitialAudit FROM T0100000")).ToBool());
    EXPECT_EQ(answers.Of(QStringLiteral("information")), QStringList{QStringLiteral("账套已成功启用！")});
    EXPECT_TRUE(SetupCommands::AccountSetStarted()) << "seen at once through CDS_SysInitInfo";
}

TEST_P(Wizard, TheStandardChartIsTheFirstTemplateAndBuildsTheChart)
{
    env->GrantRight(1006);
    Answers answers;
    Open();
    // Read before Fill, which puts ZT1 into the same field.
    EXPECT_EQ(form->cdsSys->FieldByName(QStringLiteral("AcctTempDesc")).AsString(), QStringLiteral("A01000"));
    Fill();
    form->cdsSys->Edit();
    // Back to the standard template, so the chart is built from the supplied data and not from the
    // two test accounts.
    form->cdsSys->FieldByName(QStringLiteral("AcctTempDesc")).SetAsString(QStringLiteral("A01000"));
    form->cdsSys->Post();
    answers.Answer({1, 1, 7});
    ASSERT_TRUE(form->Finish()) << answers.seen.join(u'\n').toStdString();
    EXPECT_GT(Stored(QStringLiteral("SELECT COUNT(*) FROM T0102010 WHERE Levels = 1")).ToInt(), 100);
    EXPECT_EQ(Stored(QStringLiteral("SELECT AcctName FROM T0102010 WHERE AcctCode = '1001'")).ToString(), QStringLiteral("库存现金"));
    EXPECT_EQ(Stored(QStringLiteral("SELECT COUNT(*) FROM T0102011")).ToInt(), 6);
    // Covers accounts with another currency; a NULL would not be counted, since SQL's <> does not
    // match it.
    EXPECT_EQ(Stored(QStringLiteral("SELECT COUNT(*) FROM T0102010 WHERE CurrCode <> 'RMB'")).ToInt(), 0);
}

TEST_P(Wizard, BrowseModeSavesNothing)
{
    Answers answers;   // no right on 1006
    Open();
    // Without the right the form still opens and its fields still take edits; what is refused is
    // the finish.
    EXPECT_TRUE(form->BrowseMode());
    form->cdsSys->Edit();
    form->cdsSys->FieldByName(QStringLiteral("UseOrg")).SetAsString(QStringLiteral("不应保存"));
    form->cdsSys->Post();
    EXPECT_FALSE(form->Finish());
    // The result must not claim success either, because the caller acts on it.
    EXPECT_NE(form->result(), int(QDialog::Accepted));
    EXPECT_TRUE(Stored(QStringLiteral("SELECT UseOrg FROM T0100000")).IsNull());
}

// Breaks a late step, when much of the rebuild has already been sent, and expects every table to
// look as it did before.
TEST_P(Wizard, AFailingBatchInTheRebuildChangesNothing)
{
    env->GrantRight(1006);
    Answers answers;
    Open();
    Fill();
    // The statement accounts' re-link runs after accounts and types were replaced.
    db().Execute(QStringLiteral("DROP TABLE T0200098"));
    // All three questions are answered yes, so neither the refusal nor the unstarted set below can
    // come from an answer.
    answers.Answer({1, 1, 1});
    EXPECT_FALSE(form->Finish());
    // One failure gives one message, though several tables had pending changes.
    EXPECT_EQ(answers.Of(QStringLiteral("warning")).size(), 1) << answers.seen.join(u'\n').toStdString();
    EXPECT_EQ(Stored(QStringLiteral("SELECT COUNT(*) FROM T0102010")).ToInt(), 1);
    EXPECT_EQ(Stored(QStringLiteral("SELECT AcctCode FROM T0102010")).ToString(), QStringLiteral("9999"));
    EXPECT_EQ(Stored(QStringLiteral("SELECT GLStartPeriodID FROM T0100000")).ToInt(), 0);
    EXPECT_FALSE(Stored(QStringLiteral("SELECT InitialAudit FROM T0100000")).ToBool());
    // The twelve periods of the initial data, not the 600 that were about to replace them.
    EXPECT_EQ(Stored(QStringLiteral("SELECT COUNT(*) FROM T0102000")).ToInt(), 12);
    EXPECT_EQ(Stored(QStringLiteral("SELECT COUNT(*) FROM T0001000")).ToInt(), 0);
    EXPECT_NE(form->result(), int(QDialog::Accepted)) << "the wizard stays open";

    // Mended, the same OK goes through: nothing is renumbered twice, every
    // pending change is sent again.
    db().Execute(QStringLiteral("CREATE TABLE T0200098 (TempID int NOT NULL, ItemID int NOT NULL, AcctID int NULL, "
                                "ItemAcctCode nvarchar(40) NULL)"));
    // The same row as in SetUp, because ExpectConfigured looks for its link to the new account.
    db().Execute(QStringLiteral("INSERT INTO T0200098 (TempID, ItemID, AcctID, ItemAcctCode) VALUES (1, 1, 900, '6001')"));
    answers.seen.clear();
    // The questions come again, as the set still counts as unconfigured.
    answers.Answer({1, 1, 1});
    ASSERT_TRUE(form->Finish()) << answers.seen.join(u'\n').toStdString();
    // Ids 1 to 600 and start 15 show that the failed try did not leave a half-renumbered layout in
    // the form.
    ExpectConfigured(*this, db(), firstYear);
    EXPECT_TRUE(Stored(QStringLiteral("SELECT InitialAudit FROM T0100000")).ToBool());
}

// Both wizards are loaded while the set is new. The second must notice at its finish that the
// stored row has changed since, or it would rebuild a chart that is already in use.
TEST_P(Wizard, AWizardOvertakenByAnotherIsRefusedWhole)
{
    env->GrantRight(1006);
    Answers answers;
    Open();
    // Moved aside before the second Open, whose reset would otherwise destroy it.
    std::unique_ptr<TStartGLForm> first = std::move(form);
    Open();   // the second wizard, opened while the set is not configured
    std::unique_ptr<TStartGLForm> second = std::move(form);
    // Fill works on the member form, so the wizard being driven has to sit there.
    form = std::move(first);
    Fill();
    answers.Answer({1, 1, 7});
    ASSERT_TRUE(form->Finish()) << answers.seen.join(u'\n').toStdString();
    // Marks the chart of the first wizard; a rebuild by the second would overwrite the name.
    db().Execute(QStringLiteral("UPDATE T0102010 SET AcctName = '现金' WHERE AcctID = 10"));

    form = std::move(second);
    Fill();
    form->cdsSys->Edit();
    // A company name of its own, so the stored value tells whose save went through.
    form->cdsSys->FieldByName(QStringLiteral("UseOrg")).SetAsString(QStringLiteral("第二个"));
    form->cdsSys->Post();
    answers.seen.clear();
    answers.Answer({1, 1, 7});
    EXPECT_FALSE(form->Finish());
    ASSERT_EQ(answers.Of(QStringLiteral("warning")).size(), 1);
    EXPECT_TRUE(answers.Of(QStringLiteral("warning"))[0].startsWith(QStringLiteral("账套参数已被其他用户配置")));
    // Even a plain option like the company name is not taken over: the late wizard is refused as a
    // whole, not just its rebuild.
    EXPECT_EQ(Stored(QStringLiteral("SELECT UseOrg FROM T0100000")).ToString(), QStringLiteral("测试公司"));
    EXPECT_EQ(Stored(QStringLiteral("SELECT AcctName FROM T0102010 WHERE AcctID = 10")).ToString(), QStringLiteral("现金"));
    EXPECT_EQ(Stored(QStringLiteral("SELECT GLStartPeriodID FROM T0100000")).ToInt(), 15);
}

// Narrower than the test above: the set is still unconfigured when Finish checks it, and the other
// session comes in before the writes. The early check alone cannot catch this.
TEST_P(Wizard, ASetConfiguredDuringTheFinishFailsItWhole)
{
    if (GetParam() == platform::sql::Backend::SQLite)
        GTEST_SKIP() << "SQLite serialises the two: the finish's transaction holds the file's write lock";
    env->GrantRight(1006);
    Answers answers;
    // Open would create the plain form, so the derived one is created and loaded here.
    form.reset(TQXCustomForm::Create<RacedWizard>());
    form->Load();
    Fill();
    // Installed after Load and Fill, so it can fire only within Finish. The cast is valid because
    // this test created the object as a RacedWizard.
    static_cast<RacedWizard&>(*form).race = [this] {
        // Start period 5 cannot come from this wizard, whose own would be 15.
        db().Execute(QStringLiteral("UPDATE T0100000 SET GLStartPeriodID = 5, GLNowPeriodID = 5, UseOrg = '别人'"));
    };
    answers.Answer({1, 1, 1});
    EXPECT_FALSE(form->Finish());
    EXPECT_EQ(answers.Of(QStringLiteral("warning")).size(), 1) << answers.seen.join(u'\n').toStdString();
    // The other session's values stand, and the wizard's periods and chart are rolled back with
    // the rest.
    EXPECT_EQ(Stored(QStringLiteral("SELECT UseOrg FROM T0100000")).ToString(), QStringLiteral("别人"));
    EXPECT_EQ(Stored(QStringLiteral("SELECT GLStartPeriodID FROM T0100000")).ToInt(), 5);
    EXPECT_FALSE(Stored(QStringLiteral("SELECT InitialAudit FROM T0100000")).ToBool());
    EXPECT_EQ(Stored(QStringLiteral("SELECT AcctCode FROM T0102010")).ToString(), QStringLiteral("9999")) << "the chart stays";
    EXPECT_EQ(Stored(QStringLiteral("SELECT COUNT(*) FROM T0102000")).ToInt(), 12);
}

// A started set, changed by hand in the database, is opened again. Masks and switches are written
// anew from the options, while limits that depend on stored data are kept.
TEST_P(Wizard, LaterRunsRewriteMasksAndSwitchesAndKeepStoredCounts)
{
    env->GrantRight(1006);
    Answers answers;
    Open();
    Fill();
    answers.Answer({1, 1, 1});
    ASSERT_TRUE(form->Finish()) << answers.seen.join(u'\n').toStdString();
    // A stored finance string of 512 characters with a switch of no box at 30.
    QString flags(512, u'0');
    // Index 29 is switch 30, which has no box, so the save has to drop it.
    flags[29] = u'1';
    flags[2] = u'1';   // 3: "不允许跨财务年度反结账"
    ClientDataSet finance;
    // Used to get a packet with the right fields; only the string in it is then replaced.
    options::LoadOptionPacket(finance, QString());
    finance.Edit();
    finance.FieldByName(QStringLiteral("BooleanStr")).SetAsString(flags);
    finance.Post();
    finance.MergeChangeLog();
    // The stored count of 2 is the lower limit for SetItemCount below.
    db().Execute(QStringLiteral("UPDATE T0100000 SET FinOption = ?, PartPropCount = 2"), {Variant(finance.XMLData())});
    // A second currency with four decimals, to show that each currency's mask is worked out from
    // its own row.
    db().Execute(QStringLiteral("INSERT INTO T0100035 (CurrCode, RndMthd, DeciDigit, FixPrcnt, CurrName, Symbol) "
                                "VALUES ('USD', 'N', 4, 7, '美元', '$')"));
    // The set's default voucher word (initial data).
    ASSERT_EQ(Stored(QStringLiteral("SELECT NumFormat FROM T0000030 WHERE ObjType = 2101")).ToString(), QStringLiteral("[N:XXXX]"));

    answers.seen.clear();
    Open();
    EXPECT_TRUE(form->FinanceBox(3)->isChecked());
    EXPECT_FALSE(form->FinanceBox(5)->isEnabled()) << "the set is started";
    EXPECT_THROW(form->SetItemCount(1, 1), platform::Error);   // below the stored count
    // The stored count itself is allowed; only a smaller one is refused.
    form->SetItemCount(1, 2);
    // Default accounts by typed code: a leaf of the chart, else refused.
    form->SetDefaultAccount(true, QStringLiteral("DealAcct"), QStringLiteral("1001"));
    // The flag picks the data set: false goes to the purchase options and true, above, to the
    // sales options. Code 6001 is kept as id 11.
    form->SetDefaultAccount(false, QStringLiteral("PayAcct"), QStringLiteral("6001"));
    // The quote has to be treated as part of the code and not break the lookup. The refusal leaves
    // id 11 in place.
    EXPECT_THROW(form->SetDefaultAccount(false, QStringLiteral("PayAcct"), QStringLiteral("60'01")), platform::Error);
    EXPECT_EQ(form->cdsPur->FieldByName(QStringLiteral("PayAcctID")).AsInteger(), 11);
    // An empty code clears the default account, as opposed to an unknown one, which is refused.
    form->SetDefaultAccount(false, QStringLiteral("PayAcct"), QString());
    EXPECT_TRUE(form->cdsPur->FieldByName(QStringLiteral("PayAcctID")).IsNull());
    ClientDataSet& show = *form->cdsShow;
    show.Edit();
    // The money length caps each currency's decimals: RMB stays at 2, while USD falls from 4 to 3.
    show.FieldByName(QStringLiteral("MoneyLength")).SetAsInteger(3);
    show.FieldByName(QStringLiteral("RatesLength")).SetAsInteger(0);
    show.FieldByName(QStringLiteral("ShowCurrSymbol")).SetAsBoolean(true);
    show.FieldByName(QStringLiteral("PZNumCaLen")).SetAsInteger(5);
    // Out-of-range values are refused as they are set, not at Post, and the accepted 3 and 5 stay
    // in the row.
    EXPECT_THROW(show.FieldByName(QStringLiteral("MoneyLength")).SetAsInteger(7), platform::Error);
    EXPECT_THROW(show.FieldByName(QStringLiteral("PZNumCaLen")).SetAsInteger(2), platform::Error);
    // The code and the symbol exclude each other; the symbol is chosen last.
    show.FieldByName(QStringLiteral("ShowCurrCode")).SetAsBoolean(true);
    EXPECT_FALSE(show.FieldByName(QStringLiteral("ShowCurrSymbol")).AsBoolean());
    // Chosen last, so the symbol decides the currency masks checked below.
    show.FieldByName(QStringLiteral("ShowCurrSymbol")).SetAsBoolean(true);
    EXPECT_FALSE(show.FieldByName(QStringLiteral("ShowCurrCode")).AsBoolean());
    show.Post();
    ASSERT_TRUE(form->Finish()) << answers.seen.join(u'\n').toStdString();
    // The confirmations belong to the first configuration; a later run asks nothing.
    EXPECT_TRUE(answers.Of(QStringLiteral("question")).isEmpty());
    EXPECT_EQ(Stored(QStringLiteral("SELECT RatesFormat FROM T0100000")).ToString(), QStringLiteral(",0.######;-,0.######"));
    EXPECT_EQ(Stored(QStringLiteral("SELECT FormatStr FROM T0100035 WHERE CurrCode = 'RMB'")).ToString(),
              QStringLiteral("￥,0.00####;￥-,0.00####"));
    // In the negative half the symbol stands before the minus sign. Three zeros come from the
    // smaller of 4 and 3.
    EXPECT_EQ(Stored(QStringLiteral("SELECT FormatStr FROM T0100035 WHERE CurrCode = 'USD'")).ToString(),
              QStringLiteral("$,0.000###;$-,0.000###"));
    // The voucher word's number format follows the new length, with five X for 5.
    EXPECT_EQ(Stored(QStringLiteral("SELECT NumFormat FROM T0000030 WHERE ObjType = 2101")).ToString(), QStringLiteral("[N:XXXXX]"));
    EXPECT_EQ(Stored(QStringLiteral("SELECT DealAcctID FROM T0001002")).ToInt(), 10);
    EXPECT_EQ(Stored(QStringLiteral("SELECT DealAcctName FROM T0001002")).ToString(), QStringLiteral("库存现金"));
    EXPECT_TRUE(Stored(QStringLiteral("SELECT PayAcctID FROM T0001001")).IsNull());
    EXPECT_EQ(Stored(QStringLiteral("SELECT PartPropCount FROM T0100000")).ToInt(), 2);
    finance.SetXMLData(Stored(QStringLiteral("SELECT FinOption FROM T0100000")).ToString());
    const QString back = finance.FieldByName(QStringLiteral("BooleanStr")).AsString();
    // The 512 characters loaded come back as 500, since the string is rebuilt from the boxes.
    ASSERT_EQ(back.size(), 500);
    EXPECT_EQ(back[29], u'0');
    // Switch 3 has a box, so its stored value survives the round trip.
    EXPECT_EQ(back[2], u'1');
    EXPECT_EQ(back[4], u'0') << "switch 5 is not checked for a started set";
    EXPECT_TRUE(Stored(QStringLiteral("SELECT InitialAudit FROM T0100000")).ToBool()) << "never set back";
}

// A set whose current period moved on without the wizard (the year-end
// close, a set made by a tool) stores the period ids alone: the finance
// page shows the names of the period table and the save stores them.
TEST_P(Wizard, TheFinancePageNamesThePeriodsOfTheStoredIds)
{
    env->GrantRight(1006);
    Answers answers;
    Open();
    Fill();
    answers.Answer({1, 1, 1});
    ASSERT_TRUE(form->Finish()) << answers.seen.join(u'\n').toStdString();
    const int start = Stored(QStringLiteral("SELECT GLStartPeriodID FROM T0100000")).ToInt();
    // The period right after the start, found through the table instead of by adding 1.
    const int now = Stored(QStringLiteral("SELECT MIN(PeriodID) FROM T0102000 WHERE PeriodID > %1").arg(start)).ToInt();
    ASSERT_GT(start, 0);
    // One name is NULL and the other an empty text; both must count as not filled in.
    db().Execute(QStringLiteral("UPDATE T0100000 SET GLNowPeriodID = %1, GLStartPeriodName = NULL, GLNowPeriodName = '' "
                                "WHERE DefID = 1")
                     .arg(now));
    const auto nameOf = [&](int id) {
        return Stored(QStringLiteral("SELECT PeriodName FROM T0102000 WHERE PeriodID = %1").arg(id)).ToString();
    };
    // Makes sure the later comparisons are not between two empty texts.
    ASSERT_FALSE(nameOf(now).isEmpty());
    Open();
    // Reads what an editor bound to the field displays. If no editor is bound, a marker text comes
    // back, which cannot be taken for an empty name.
    const auto shown = [&](const char* field) {
        for (auto* edit : form->findChildren<platform::ui::TextEdit*>())
            if (edit->DataField() == QLatin1String(field))
                return edit->DisplayText();
        return QStringLiteral("<no editor>");
    };
    EXPECT_EQ(shown("GLStartPeriodName"), nameOf(start));
    EXPECT_EQ(shown("GLNowPeriodName"), nameOf(now));
    answers.seen.clear();
    ASSERT_TRUE(form->Finish()) << answers.seen.join(u'\n').toStdString();
    // The name shown on the page is stored too, so the next reader finds it next to the id.
    EXPECT_EQ(Stored(QStringLiteral("SELECT GLNowPeriodName FROM T0100000")).ToString(), nameOf(now));
}

// Covers the two ways into the wizard and what happens after it closes. The wizard itself never
// runs; the hook answers in its place.
TEST_P(Wizard, TheConsoleAndThePagesOpenItWithRight1006AndLogInAgain)
{
    Answers answers;
    int shown = 0;
    SetupCommands::RunDialog = [&](QDialog& dialog) {
        auto* wizard = qobject_cast<TStartGLForm*>(&dialog);
        EXPECT_NE(wizard, nullptr);
        ++shown;
        if (wizard)
            wizard->ReloginNeeded = true;
        return int(QDialog::Accepted);
    };
    std::unique_ptr<TMainForm> console(TQXCustomForm::Create<TMainForm>());
    bool canShow = false;
    console->PrepareModule(canShow);
    auto* button = console->findChild<TQXSpeedButton*>(QStringLiteral("spSysConfig"));
    ASSERT_NE(button, nullptr);
    // Without the right the button is disabled but must stay visible.
    EXPECT_FALSE(button->isEnabled());
    EXPECT_FALSE(button->isHidden()) << "shown while the set is not started";
    std::unique_ptr<TProfessionalForm> page(TQXCustomForm::Create<TProfessionalForm>());
    page->PrepareModule(canShow);
    page->ClickControl(QStringLiteral("asb10202"));
    EXPECT_EQ(shown, 0);

    env->GrantRight(1006);
    // Rights are taken in by PrepareModule, so console and page each need another call before
    // their control works.
    console->PrepareModule(canShow);
    EXPECT_TRUE(button->isEnabled());
    button->Click();
    EXPECT_EQ(shown, 1);
    page->PrepareModule(canShow);
    page->ClickControl(QStringLiteral("asb10202"));
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(answers.Of(QStringLiteral("information")),
              (QStringList{QStringLiteral("改变账套参数后需要重新登录系统！"), QStringLiteral("改变账套参数后需要重新登录系统！")}));
    // One login for each accepted run, the one from the console and the one from the page.
    EXPECT_EQ(env->frame.calls.count(QStringLiteral("Relogin")), 2);
}

INSTANTIATE_TEST_SUITE_P(Backends, Wizard, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             // Puts the backend's text into the test names, so a failure shows at
                             // once which database it came from.
                             return tallytest::BackendText(backendInfo.param);
                         });

} // namespace
