// The exchange-rate adjustment and the profit-and-loss carry-forward forms
// offscreen, on a shell logged in to the in-process server with the ledger
// of LedgerFixture plus a US-dollar bank account, account types (5 is
// profit and loss), the exchange gain and loss accounts and 本年利润: the
// defaults, the editors, the messages of the run in their order, the
// posting around the carry-forward and the runs end to end. Pictures go to
// $TALLY_RENDER_DIR when it is set.

#include "client/QXListDataDM.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/pickers/SelAccountingForm.h"
#include "framework/tests/FinanceOptionsTestUtil.h"
#include "framework/tests/LoginAgain.h"
#include "modules/periodclose/FinGLAdjustRateMForm.h"
#include "modules/periodclose/FinGLCarryForwardMForm.h"
#include "ledger/GLPostRun.h"
#include "modules/periodclose/tests/FormScript.h"
#include "ledger/tests/LedgerFixture.h"
#include "modules/periodclose/tests/MessageLog.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/Editors.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <functional>

using namespace periodtest;

namespace {

// Gives the date in the form edDate->SetEditValue takes it; the refusal tests empty the same
// editor with Variant::Null() instead.
Variant Day(int y, int m, int d)
{
    return Variant(platform::DateTime::FromDate(QDate(y, m, d)));
}

// One step of a run's refusals: what the test changes, then the message the
// run stops with (a question is answered no).
struct RefusalStep {
    // What a step arranges is not undone, so the state piles up from step to step and the order of
    // the array matters.
    std::function<void()> arrange;
    // A narrow literal holding UTF-8 Chinese, so it is read back with fromUtf8. The prefix before
    // the colon is the kind of message box: "error:" or "question:".
    const char* message;
};

// Each step arranged, the run clicked (yes to its question): the question,
// then the step's message, and nothing else.
template <size_t N>
void ExpectRefusals(TPeriodEndVoucherForm& form, const QString& question, const RefusalStep (&steps)[N])
{
    Messages m;
    int n = 0;
    for (const RefusalStep& s : steps) {
        // The trace shows the index of the failing step, counted from 0.
        SCOPED_TRACE(n++);
        s.arrange();
        // Cleared after arranging, so whatever the editors reported while the step was set up is
        // not counted among the run's messages.
        m.texts.clear();
        if (QString::fromUtf8(s.message).startsWith(u"question:"))
            m.Answer({1, 2});
        else
            m.Answer({1});
        // A click on a disabled button does nothing in Qt, so a run button that was off would show
        // here as 0 messages instead of 2.
        form.btnRun->click();
        ASSERT_EQ(m.texts.size(), 2) << m.texts.join(u'\n').toStdString();
        EXPECT_EQ(m.texts[0], QStringLiteral("question:") + question);
        EXPECT_EQ(m.texts[1], QString::fromUtf8(s.message));
    }
}

// Runs each test against a freshly seeded ledger on the backend given as parameter. Seed supplies
// the rows the forms read; the helpers below add vouchers, switch finance options and read values
// back with SQL.
class PeriodEndForms : public ShellLedgerTest {
protected:
    QList<int> Rights() const override { return {2051, 2052, 2053, 2101}; }
    void Seed() override
    {
        AccountSetDb& db = Set();
        SeedForeignLedger(db, start);
        // Voucher word 2, 转, is the one the carry-forward form proposes. NextNum 1 with a
        // four-place format is why the first voucher made there is 转 - 0001 and the second 转 -
        // 0002.
        db.Execute(QStringLiteral("INSERT INTO T0000030 (ObjType, NumCa, NumDesc, SortNo, DefItem, DateType, FristNum, LastNum, "
                                  "NumFormat, NextNum) VALUES (2101, 2, '转', 1, 0, 'M', 1, 0, '[N:XXXX]', 1)"));
        // A parent account among the profit-and-loss ones; two accounts whose
        // check-item description says they have none.
        db.Execute(QStringLiteral("INSERT INTO T0102010 (AcctID, AcctCode, AcctName, FullName, AcctType, DC, IsNode, LevelCode) "
                                  "VALUES (6300, '6300', '营业外', '营业外', 5, 'C', 0, '6300')"));
        // The carry-forward grid is expected to show this description as blank, the same as for
        // the accounts that have no such text.
        db.Execute(QStringLiteral("UPDATE T0102010 SET ACItemDesc = '无辅助核算项' WHERE AcctID IN (5001, 6001)"));
        // The posting accounts: the exchange gain and loss.
        db.Execute(QStringLiteral("INSERT INTO T0100040 (RowID, REDiffGain, REDiffGainCode, REDiffGainName, REDiffLoss, "
                                  "REDiffLossCode, REDiffLossName) VALUES (1, 6301, '6301', '汇兑收益', 6711, '6711', '汇兑损失')"));
    }
    void SetUp() override
    {
        // A skip raised in the base set-up only returns from the base, so this override still
        // continues; IsSkipped keeps it away from an env that may not be there. The account list
        // is then reopened so that it holds the accounts added by Seed.
        ShellLedgerTest::SetUp();
        if (!IsSkipped())
            env->shell->ReopenListDataSet(QStringLiteral("CDS_GLAcct"));
    }
    // Finance options on (1-based positions), in force from a new log-in.
    void SetFinanceOptions(std::initializer_list<int> on)
    {
        const QString xml = frameworktest::FinanceOptionsXml(on);
        Set().Execute(QStringLiteral("UPDATE T0100000 SET FinOption = ?"), {Variant(xml)});
        ASSERT_EQ(frameworktest::LoginAgain(*env, in, {"CDS_SysInitInfo", "CDS_GLAcct"}), 0);
        frameworktest::UseFinanceOptions(xml);
    }
    // The income of 100 and the expense of 40 of period 2, approved.
    void AddProfitAndLoss(int approve = 1)
    {
        Add({301, 2, QDate(2026, 2, 5), approve ? "AC" : "CG", approve, "N",
             {{1001, "RMB", "100", "", "100", "", ""}, {6001, "RMB", "", "100", "", "100", ""}}, "0001"});
        Add({302, 2, QDate(2026, 2, 8), approve ? "AC" : "CG", approve, "N",
             {{5001, "RMB", "40", "", "40", "", ""}, {1001, "RMB", "", "40", "", "40", ""}}, "0002"});
    }

    // The first value of the query as a number; besides counts it also reads single columns such
    // as AdjustTag.
    int Count(const QString& sql) { return Set().Value(sql).ToInt(); }
};

// ------------------------------------------------------------------ shared

TEST_P(PeriodEndForms, SplitCheckBoxesKeepOneChoice)
{
    auto form = Shown<TFinGLAdjustRateMForm>();
    struct Step {
        const char* click;
        bool all, gain, loss;
    };
    // From the start (all on): each click and what the three boxes show.
    const Step steps[] = {
        {"gain", false, true, false}, {"loss", false, true, true},  {"gain", false, false, true},
        {"loss", true, false, false}, {"all", false, true, true},   {"all", true, false, false},
        {"loss", false, false, true}, {"all", true, false, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.click);
        QCheckBox* box = QLatin1String(s.click) == QLatin1String("gain")   ? form->ckDiffGain
                         : QLatin1String(s.click) == QLatin1String("loss") ? form->ckDiffLoss
                                                                            : form->ckALL;
        // click() emits clicked as the mouse does, whereas setChecked would emit only toggled.
        box->click();
        EXPECT_EQ(form->ckALL->isChecked(), s.all);
        EXPECT_EQ(form->ckDiffGain->isChecked(), s.gain);
        EXPECT_EQ(form->ckDiffLoss->isChecked(), s.loss);
    }
}

// ------------------------------------------------------------------ rate adjustment

TEST_P(PeriodEndForms, RateFormShowsForeignCurrenciesAccountsAndPeriod)
{
    auto form = Shown<TFinGLAdjustRateMForm>();
    EXPECT_EQ(form->GetTitle(), QStringLiteral("期末调汇"));
    EXPECT_EQ(form->edNumCa->DisplayText(), QStringLiteral("记"));
    EXPECT_EQ(form->edExplanation->text(), QStringLiteral("结转汇兑损益"));
    ASSERT_EQ(form->cdsData->RecordCount(), 1) << "the system currency is not listed";
    form->cdsData->First();
    EXPECT_EQ(form->cdsData->FieldByName(QStringLiteral("CurrCode")).AsString(), QStringLiteral("USD"));
    // 7.0 is the currency's last rate, the LastPrcnt that a finished run later overwrites.
    EXPECT_DOUBLE_EQ(form->cdsData->FieldByName(QStringLiteral("AdjustPrcnt")).AsFloat(), 7.0);
    EXPECT_EQ(form->edREDiffGain->EditText(), QStringLiteral("6301"));
    EXPECT_EQ(form->edREDiffGainName->text(), QStringLiteral("汇兑收益"));
    // The side belongs to the account itself and not to its role as gain or loss: 6301 is a credit
    // account. Put 6711 in the gain editor and the side becomes D.
    EXPECT_EQ(form->Gain.dc, QStringLiteral("C"));
    EXPECT_EQ(form->edREDiffLoss->EditText(), QStringLiteral("6711"));
    EXPECT_EQ(form->Loss.dc, QStringLiteral("D"));
    EXPECT_EQ(form->edYear->value(), 2026);
    EXPECT_EQ(form->edPeriodNo->value(), 2);
    // The last day of the current period, not today's date.
    EXPECT_EQ(form->VoucherDate(), QDate(2026, 2, 28));
    EXPECT_TRUE(form->ckDC->isChecked());
    EXPECT_TRUE(form->ckALL->isChecked());
    EXPECT_TRUE(form->ckCreateDug->isChecked());
    // The box is hidden but still checked, so its value must not be taken from what the user sees.
    EXPECT_FALSE(form->ckCreateDug->isVisible());
    EXPECT_TRUE(form->btnRun->isEnabled());
    EXPECT_FALSE(form->lbInfo->isVisible());
    Render(*form, QStringLiteral("FinGLAdjustRateMForm"), 680);

    // Without a GL start period: the server date, no run, the hint.
    Set().Execute(QStringLiteral("UPDATE T0100000 SET GLStartPeriodID = 0 WHERE DefID = 1"));
    bool canShow = true;
    // The same form is shown a second time; ShowModule has to read the start period again and undo
    // the earlier state of the button and the hint.
    form->ShowModule(canShow);
    EXPECT_FALSE(form->btnRun->isEnabled());
    EXPECT_TRUE(form->lbInfo->isVisible());
    EXPECT_EQ(form->VoucherDate(), QXDllExport::GetSysDate().Date());
    // With no current period to show, the number falls back to 1.
    EXPECT_EQ(form->edPeriodNo->value(), 1);
}

// The first argument of SetAccountCode picks the editor, true for gain and false for loss. Typed
// codes are matched by their beginning and resolved to a leaf account, so "67" gives 6711.
TEST_P(PeriodEndForms, RateAccountEditorsTakeTypedCodesAndThePicker)
{
    auto form = Shown<TFinGLAdjustRateMForm>();
    form->SetAccountCode(true, QStringLiteral("67"));   // the first leaf whose code begins so
    EXPECT_EQ(form->Gain.id, 6711);
    EXPECT_EQ(form->Gain.dc, QStringLiteral("D"));
    EXPECT_EQ(form->edREDiffGainName->text(), QStringLiteral("汇兑损失"));
    // 6300 comes first in code order and also begins with 630, but only leaf accounts can be
    // posted to, so the search goes on to 6301.
    form->SetAccountCode(true, QStringLiteral("630"));   // 6300 is a parent account
    EXPECT_EQ(form->Gain.id, 6301);
    Messages m;
    // An apostrophe in the typed text must end in the ordinary invalid-account message and not in
    // a database error.
    form->edREDiffLoss->SetEditText(QStringLiteral("9'9"));
    // Emitted by hand so that the form's handler runs on the text just set.
    emit form->edREDiffLoss->EditValueChanged();
    EXPECT_EQ(m.texts, QStringList{QStringLiteral("error:输入科目代码无效。")});
    EXPECT_EQ(form->edREDiffLoss->EditText(), QStringLiteral("6711")) << "the kept account is shown again";
    // An empty code is no error here: it clears the account, leaving id 0 and an empty name. The
    // run is what later refuses an account that is not valid.
    form->SetAccountCode(false, QString());
    EXPECT_EQ(form->Loss.id, 0);
    EXPECT_EQ(form->Loss.dc, QStringLiteral("D"));
    EXPECT_EQ(form->edREDiffLossName->text(), QString());

    // RunPicker stands in for the modal dialog, which would wait for a user. The function loads
    // the list, leaves the wanted account as the current row and returns the dialog result; on
    // Accepted the form takes that row.
    form->RunPicker = [](TSelAccountingForm& picker) {
        picker.LoadData(true);
        EXPECT_TRUE(picker.cdsData->Locate(QStringLiteral("AcctCode"), Variant(QStringLiteral("4103"))));
        return int(QDialog::Accepted);
    };
    form->PickAccountFor(false);
    EXPECT_EQ(form->Loss.id, 4103);
    EXPECT_EQ(form->Loss.dc, QStringLiteral("C"));
    form->RunPicker = [](TSelAccountingForm&) { return int(QDialog::Rejected); };
    form->PickAccountFor(false);
    EXPECT_EQ(form->Loss.id, 4103) << "a cancelled picker changes nothing";
}

// The refusals of the run in their order: each step mends the fault the
// one before it met.
TEST_P(PeriodEndForms, RateRunRefusesInItsOrder)
{
    auto form = Shown<TFinGLAdjustRateMForm>();
    // Changes the first row, which is the only one, as USD is the sole foreign currency of the
    // ledger. Post ends the edit before the run is clicked.
    const auto setRate = [&](double rate, bool on) {
        form->cdsData->First();
        form->cdsData->Edit();
        form->cdsData->FieldByName(QStringLiteral("AdjustPrcnt")).SetAsFloat(rate);
        form->cdsData->FieldByName(QStringLiteral("AdjustOk")).SetAsBoolean(on);
        form->cdsData->Post();
    };
    // An unposted draft in period 2. It causes the question of the last step and is the one
    // voucher counted at the end.
    Add({401, 2, QDate(2026, 2, 5), "CG", 0, "N", {{1001, "RMB", "5", "", "5", "", ""}, {2202, "RMB", "", "5", "", "5", ""}}, "0001"});
    // Account 2203 has check items, so it exists but is refused. The rate is checked before the
    // tick: with rate 0 and nothing ticked the complaint is about the rate, so an unticked
    // currency needs a valid rate too. Two blanks count as no explanation. The dates go from no
    // period (2030) to a period that is not current (March) to one inside February, where 27 shows
    // that it need not be the last day.
    const RefusalStep steps[] = {
        {[&] { form->Gain.id = 9999; form->Loss.id = 9998; setRate(0, false); form->edDate->SetEditValue(Variant::Null()); },
         "error:输入汇兑收益科目无效。"},
        {[&] { form->SetAccountCode(true, QStringLiteral("2203")); }, "error:系统不支持汇兑收益科目进行辅助核算。"},
        {[&] { form->SetAccountCode(true, QStringLiteral("6301")); }, "error:输入汇兑损失科目无效。"},
        {[&] { form->SetAccountCode(false, QStringLiteral("2203")); }, "error:系统不支持汇兑损失科目进行辅助核算。"},
        {[&] { form->SetAccountCode(false, QStringLiteral("6711")); }, "error:货币 美元 调整汇率不能小于等于零。"},
        {[&] { setRate(7.5, false); }, "error:没有选择需要调汇的货币。"},
        {[&] { setRate(7.5, true); }, "error:必须输入凭证日期。"},
        {[&] { form->edDate->SetEditValue(Day(2026, 2, 28)); form->edNumCa->SetEditValue(Variant::Null()); },
         "error:必须输入凭证字。"},
        {[&] { form->edNumCa->SetEditValue(Variant(1)); form->edExplanation->setText(QStringLiteral("  ")); },
         "error:必须输入凭证摘要。"},
        {[&] { form->edExplanation->setText(QStringLiteral("调汇")); form->edDate->SetEditValue(Day(2030, 1, 1)); },
         "error:凭证日期所在期间不存在，不能保存凭证。"},
        {[&] { form->edDate->SetEditValue(Day(2026, 3, 10)); }, "error:凭证日期必须是当前期间！"},
        {[&] { form->edDate->SetEditValue(Day(2026, 2, 27)); }, "question:调汇期间存在未登帐凭证，是否继续执行调汇？"},
    };
    ExpectRefusals(*form, QStringLiteral("是否进行期末调汇处理？"), steps);
    Messages m;
    m.texts.clear();
    m.Answer({2});
    form->btnRun->click();
    EXPECT_EQ(m.texts, QStringList{QStringLiteral("question:是否进行期末调汇处理？")}) << "declined: nothing checked";
    // Only the draft 401 is there, so neither the refusals nor the declined run made a voucher.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T0210100")), 1);
    // The 7.5 typed in the grid has not reached the currency table; the rate is stored only by a
    // run that goes through.
    EXPECT_DOUBLE_EQ(Set().Value(QStringLiteral("SELECT LastPrcnt FROM T0100035 WHERE CurrCode = 'USD'")).ToDouble(), 7.0);
}

// The bank holds USD 100 carried at 7.0, that is 700.00. At 7.2345 it is worth 723.45, so the
// voucher has to debit 23.45. The four-decimal rate shows that the amount comes out exact to the
// cent.
TEST_P(PeriodEndForms, RateRunRevaluesTheDollarBankToTheFen)
{
    auto form = Shown<TFinGLAdjustRateMForm>();
    form->cdsData->First();
    form->cdsData->Edit();
    form->cdsData->FieldByName(QStringLiteral("AdjustPrcnt")).SetAsFloat(7.2345);
    form->cdsData->FieldByName(QStringLiteral("AdjustOk")).SetAsBoolean(true);
    form->cdsData->Post();
    Messages m;
    m.Answer({1});
    form->btnRun->click();
    ASSERT_EQ(m.texts.size(), 2) << m.texts.join(u'\n').toStdString();
    EXPECT_EQ(m.texts[1], QStringLiteral("information:期末调汇完成，系统生成一张期末调汇凭证，\n凭证字号为：记 - 0001"));
    // One balanced draft; the bank debited 23.45.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T0210100 WHERE ObjType = 2101 AND DocStatus = 'CG' AND DueTag = 0")), 1);
    // Compared as decimals, since a double could hide or invent a difference in the last place.
    EXPECT_TRUE(glref::Dec(Set().Value(QStringLiteral("SELECT SUM(ItDebit) FROM T0210120 WHERE ItAcctID = 1102"))) == D("23.45"));
    // Debits less credits over all voucher lines; ISNULL is needed because a line has only one
    // side filled and a sum with NULL would drop it.
    EXPECT_TRUE(glref::Dec(Set().Value(QStringLiteral("SELECT SUM(ISNULL(ItDebit,0) - ISNULL(ItCredit,0)) FROM T0210120"))) ==
                D("0"));
    EXPECT_DOUBLE_EQ(Set().Value(QStringLiteral("SELECT LastPrcnt FROM T0100035 WHERE CurrCode = 'USD'")).ToDouble(), 7.2345);
    EXPECT_EQ(Count(QStringLiteral("SELECT AdjustTag FROM T0100035 WHERE CurrCode = 'USD'")), 1);
    // Read again: the currency as adjusted.
    EXPECT_TRUE(form->cdsData->FieldByName(QStringLiteral("AdjustOk")).AsBoolean());

    // Posted, the accounts without check items hold USD 100 × 7.2345 = 723.45.
    GLPostRun::Request r;
    // The form leaves its voucher as a draft, so the test posts period 2 itself before it can look
    // at balances.
    r.period = 2;
    r.userName = tallytest::PluginFixture::User;
    r.currencyDigits = 2;
    EXPECT_EQ(GLPostRun::Run(*QXDllExport::AppServer, r, QStringLiteral("RMB")), 1);
    // The row is keyed by USD, yet Balance is held in the system currency, hence 723.45 and not
    // 100.
    for (int acct : {1102, 1123})
        EXPECT_TRUE(glref::Dec(Set().Value(QStringLiteral("SELECT Balance FROM T0211007 WHERE PeriodID = 2 AND AcctID = %1 AND "
                                                          "CurrCode = 'USD'")
                                               .arg(acct))) == D("723.45"))
            << acct;
    // A second run at the same rate has nothing to adjust.
    m.texts.clear();
    m.Answer({1});
    // The tick needs no setting again, since the reread row came back with AdjustOk on. The
    // posting above matters: the balance already equals 100 × 7.2345, so the difference is 0, and
    // with the draft still unposted the run would have stopped at its question about unposted
    // vouchers.
    form->cdsData->Edit();
    form->cdsData->FieldByName(QStringLiteral("AdjustPrcnt")).SetAsFloat(7.2345);
    form->cdsData->Post();
    form->btnRun->click();
    ASSERT_EQ(m.texts.size(), 2);
    EXPECT_EQ(m.texts[1], QStringLiteral("information:科目不需要调汇！"));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T0210100")), 1);
}

// ------------------------------------------------------------------ carry-forward

TEST_P(PeriodEndForms, CarryFormSynchronisesTheSetUpWithTheChart)
{
    // A stale row (1001 is no profit-and-loss account) and a row with its own target.
    Set().Execute(QStringLiteral("INSERT INTO T0211009 (AcctID, DugAcctID) VALUES (1001, 4103), (6301, 1002)"));
    // Created after the rows are inserted, because the set-up is read when the form is shown.
    auto form = Shown<TFinGLCarryForwardMForm>();
    EXPECT_EQ(form->GetTitle(), QStringLiteral("结转损益"));
    EXPECT_EQ(form->edNumCa->DisplayText(), QStringLiteral("转"));
    EXPECT_EQ(form->edExplanation->text(), QStringLiteral("结转本期损益"));
    EXPECT_TRUE(form->ckALL->isChecked());
    EXPECT_TRUE(form->ckDueTag->isChecked());
    EXPECT_TRUE(form->ckSelAll->isChecked());
    EXPECT_FALSE(form->ckAutoDZ->isChecked());
    EXPECT_FALSE(form->lbInfo->isVisible());
    EXPECT_TRUE(form->lbInfo1->isVisible());
    platform::ClientDataSet& rows = *form->cdsData;
    // Each entry reads account>target code/target name/check items. The empty end of 5001 and 6001
    // shows that their "none" description is blanked.
    QStringList seen;
    for (rows.First(); !rows.Eof(); rows.Next())
        seen << rows.FieldByName(QStringLiteral("AcctCode")).AsString() + u'>' + rows.FieldByName(QStringLiteral("DugAcctCode")).AsString() +
                    u'/' + rows.FieldByName(QStringLiteral("DugFullName")).AsString() + u'/' +
                    rows.FieldByName(QStringLiteral("ACItemDesc")).AsString();
    EXPECT_EQ(seen, (QStringList{QStringLiteral("5001>4103/本年利润/"), QStringLiteral("5002>4103/本年利润/"),
                                 QStringLiteral("5003>4103/本年利润/"), QStringLiteral("6001>4103/本年利润/"),
                                 QStringLiteral("6002>4103/本年利润/"), QStringLiteral("6301>1002/银行存款/"),
                                 QStringLiteral("6711>4103/本年利润/")}));
    EXPECT_GT(rows.ChangeCount(), 0) << "kept for the run's save";
    // The table still has the two rows inserted above: the matching lives only in the client data
    // set until a run saves it.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T0211009")), 2);
    Render(*form, QStringLiteral("FinGLCarryForwardMForm"), 680);

    // Without a GL start period lbInfo replaces lbInfo1.
    Set().Execute(QStringLiteral("UPDATE T0100000 SET GLStartPeriodID = 0 WHERE DefID = 1"));
    bool canShow = true;
    // Showing the form again must switch the two labels over, so that only one of them is visible.
    form->ShowModule(canShow);
    EXPECT_TRUE(form->lbInfo->isVisible());
    EXPECT_FALSE(form->lbInfo1->isVisible());
    EXPECT_FALSE(form->btnRun->isEnabled());
}

// SetTargetCode works on the current row of the grid, so the test first moves to 5001. As in the
// rate form a code is matched by its beginning ("100" gives 1001), but profit-and-loss accounts do
// not qualify, and a code without a match throws instead of showing a message.
TEST_P(PeriodEndForms, CarryTargetEditorTakesAccountsOutsideProfitAndLoss)
{
    auto form = Shown<TFinGLCarryForwardMForm>();
    platform::ClientDataSet& rows = *form->cdsData;
    ASSERT_TRUE(rows.Locate(QStringLiteral("AcctID"), Variant(5001)));
    form->SetTargetCode(QStringLiteral("100"));
    EXPECT_EQ(rows.FieldByName(QStringLiteral("DugAcctID")).AsInteger(), 1001);
    EXPECT_EQ(rows.FieldByName(QStringLiteral("DugAcctDC")).AsString(), QStringLiteral("D"));
    EXPECT_EQ(rows.FieldByName(QStringLiteral("DugFullName")).AsString(), QStringLiteral("库存现金"));
    EXPECT_THROW(form->SetTargetCode(QStringLiteral("60")), platform::Error) << "6001 is a profit-and-loss account";
    EXPECT_THROW(form->SetTargetCode(QStringLiteral("x' OR '1'='1")), platform::Error);
    // Both failed calls must leave the earlier target in place.
    EXPECT_EQ(rows.FieldByName(QStringLiteral("DugAcctID")).AsInteger(), 1001);
    // Typed in the grid's cell.
    rows.FieldByName(QStringLiteral("DugAcctCode")).SetText(QStringLiteral("4103"));
    EXPECT_EQ(rows.FieldByName(QStringLiteral("DugAcctName")).AsString(), QStringLiteral("本年利润"));
    // Clearing sets all the target fields to NULL, not to 0 or an empty text.
    form->SetTargetCode(QString());
    for (const char* f : {"DugAcctID", "DugAcctDC", "DugAcctCode", "DugAcctName", "DugFullName"})
        EXPECT_TRUE(rows.FieldByName(QLatin1String(f)).IsNull()) << f;

    QString fixed;
    form->RunPicker = [&fixed](TSelAccountingForm& picker) {
        // Copied out so that the filter can be compared after the pick.
        fixed = picker.FixedWhereText;
        picker.LoadData(true);
        EXPECT_FALSE(picker.cdsData->Locate(QStringLiteral("AcctCode"), Variant(QStringLiteral("6711"))));
        // Looked up last, because the row left current here is the one the form takes.
        EXPECT_TRUE(picker.cdsData->Locate(QStringLiteral("AcctCode"), Variant(QStringLiteral("2203"))));
        return int(QDialog::Accepted);
    };
    form->PickTarget();
    // The filter goes by account type, so a new account of a profit-and-loss type is left out
    // without further care.
    EXPECT_EQ(fixed, QStringLiteral("AcctType NOT IN (SELECT AcctType FROM T0102011 WHERE SYAdjust = 1)"));
    // The picker does offer accounts with check items such as 2203; it is the run that refuses
    // them as a target.
    EXPECT_EQ(rows.FieldByName(QStringLiteral("DugAcctID")).AsInteger(), 2203);
    EXPECT_EQ(rows.FieldByName(QStringLiteral("DugACItemFormat")).AsString(), QStringLiteral("S:Y;"));
}

TEST_P(PeriodEndForms, CarryRunRefusesInItsOrder)
{
    // A draft left unposted in period 2 for the last step. ckAutoDZ is off by default, so the run
    // does not post it first but stops.
    Add({401, 2, QDate(2026, 2, 5), "CG", 0, "N", {{1001, "RMB", "5", "", "5", "", ""}, {2202, "RMB", "", "5", "", "5", ""}}, "0001"});
    auto form = Shown<TFinGLCarryForwardMForm>();
    platform::ClientDataSet& rows = *form->cdsData;
    // Sets the target of 5001, the first account of the list, and posts the row so that the run
    // finds no open edit.
    const auto target = [&](const char* code) {
        ASSERT_TRUE(rows.Locate(QStringLiteral("AcctID"), Variant(5001)));
        form->SetTargetCode(QLatin1String(code));
        rows.Post();
    };
    // Targets are checked before the voucher fields: the first step also empties the date, but the
    // missing target is reported. Unlike the rate run, which asks whether to continue, this one
    // ends with an error when unposted vouchers remain, since their amounts would be missing from
    // the balances carried.
    const RefusalStep steps[] = {
        {[&] { target(""); form->edDate->SetEditValue(Variant::Null()); }, "error:损益科目： 5001 - 管理费用 需要指定结转科目。"},
        {[&] { target("2203"); }, "error:损益科目： 5001 - 管理费用 不支持结转到具有核算项的科目。"},
        {[&] { target("4103"); }, "error:必须输入凭证日期。"},
        {[&] { form->edDate->SetEditValue(Day(2026, 2, 28)); form->edNumCa->SetEditValue(Variant::Null()); },
         "error:必须输入凭证字。"},
        {[&] { form->edNumCa->SetEditValue(Variant(2)); form->edExplanation->clear(); }, "error:必须输入凭证摘要。"},
        {[&] { form->edExplanation->setText(QStringLiteral("结转")); form->edDate->SetEditValue(Day(2025, 1, 1)); },
         "error:凭证日期所在期间不存在，不能保存凭证。"},
        {[&] { form->edDate->SetEditValue(Day(2026, 1, 31)); }, "error:凭证日期必须是当前期间！"},
        {[&] { form->edDate->SetEditValue(Day(2026, 2, 28)); }, "error:结转期间存在未登帐凭证，必须登帐后才可以继续！"},
    };
    ExpectRefusals(*form, QStringLiteral("是否进行期末损益结转？"), steps);
    // A refused run does not save the matched set-up either.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T0211009")), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T0210100")), 1);
}

// Posting before the carry-forward can fail in two ways, and in both no carry-forward voucher may
// be made. Here the vouchers are first unapproved under option 9, then approved but in a period
// that is no longer current.
TEST_P(PeriodEndForms, CarryPostingStopsOnOptionNineAndAMovedPeriod)
{
    AddProfitAndLoss(0);
    SetFinanceOptions({9});
    auto form = Shown<TFinGLCarryForwardMForm>();
    EXPECT_TRUE(form->ApprovalFirst);
    // Without this tick the run would not post at all and would stop at the unposted vouchers
    // instead.
    form->ckAutoDZ->setChecked(true);
    Messages m;
    m.Answer({1});
    form->btnRun->click();
    EXPECT_EQ(m.texts, (QStringList{QStringLiteral("question:是否进行期末损益结转？"),
                                    QStringLiteral("error:部分凭证未进行审核，账套参数控制不能进行登帐。")}));
    // Another session closed the period after the form was shown.
    Set().Execute(QStringLiteral("UPDATE T0210100 SET ApproveTag = 1, DocStatus = 'AC'"));
    // The open form still shows period 2, so the run has to read the current period from the
    // database again to notice the change.
    Set().Execute(QStringLiteral("UPDATE T0100000 SET GLNowPeriodID = 3 WHERE DefID = 1"));
    m.texts.clear();
    m.Answer({1});
    form->btnRun->click();
    EXPECT_EQ(m.texts, (QStringList{QStringLiteral("question:是否进行期末损益结转？"),
                                    QStringLiteral("error:会计当前期间已改变，无法对 2026 年第 2 期的凭证执行登帐。")}));
    // These are the two vouchers of AddProfitAndLoss.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T0210100")), 2) << "no voucher made";
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T0210100 WHERE DueTag = 1")), 0);
}

TEST_P(PeriodEndForms, CarryRunPostsBeforeAndAfterAndClearsProfitAndLoss)
{
    AddProfitAndLoss();
    auto form = Shown<TFinGLCarryForwardMForm>();
    form->ckAutoDZ->setChecked(true);
    // From 'all' the first click leaves gain alone and the second adds loss, so both are on and
    // the run splits the voucher.
    form->ckDiffGain->click();
    form->ckDiffLoss->click();   // two vouchers: income, then expenses
    Messages m;
    m.Answer({1});
    form->btnRun->click();
    ASSERT_EQ(m.texts.size(), 2) << m.texts.join(u'\n').toStdString();
    // The six full-width spaces are as wide as the six characters of 凭证字号为： and put the second
    // number under the first.
    EXPECT_EQ(m.texts[1], QStringLiteral("information:期末结转损益完成，系统生成两张期末损益结转凭证，\n凭证字号为：转 - 0001\n") +
                              QString(6, QChar(0x3000)) + QStringLiteral("转 - 0002"));
    // Two vouchers of AddProfitAndLoss posted before the carry-forward, and the two it made posted
    // after it.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T0210100 WHERE DueTag = 1")), 4) << "posted before and after";
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T0211007 WHERE PeriodID = 2 AND AcctID IN (SELECT AcctID FROM "
                                   "T0102010 WHERE AcctType = 5) AND ISNULL(Balance, 0) <> 0")),
              0);
    // Balances are debit less credit, so the profit of 100 - 40 = 60 stands as -60 on 4103.
    EXPECT_TRUE(glref::Dec(Set().Value(QStringLiteral("SELECT Balance FROM T0211007 WHERE PeriodID = 2 AND AcctID = 4103 AND "
                                                      "CurrCode = 'RMB'"))) == D("-60"));
    // The seven profit-and-loss leaves; 6301 is among them because no target of its own was stored
    // in this test.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T0211009 WHERE DugAcctID = 4103")), 7) << "the set-up saved with them";
    EXPECT_EQ(form->cdsData->ChangeCount(), 0);

    // Nothing left to carry.
    m.texts.clear();
    m.Answer({1});
    // The first run posted its own vouchers, so the balances are already zero and no unposted
    // voucher is in the way.
    form->btnRun->click();
    ASSERT_EQ(m.texts.size(), 2);
    EXPECT_EQ(m.texts[1], QStringLiteral("information:各损益科目为零，不需要结转！"));
}

// The two vouchers of AddProfitAndLoss are approved and pass the first posting. The carry-forward
// voucher is a new draft nobody has approved, so option 9 stops the second posting. Saving is done
// by then and is not taken back.
TEST_P(PeriodEndForms, CarryVouchersStaySavedWhenOptionNineStopsTheSecondPosting)
{
    AddProfitAndLoss();
    SetFinanceOptions({9});
    auto form = Shown<TFinGLCarryForwardMForm>();
    form->ckAutoDZ->setChecked(true);
    Messages m;
    m.Answer({1});
    form->btnRun->click();
    // The question, the notice of the voucher made and then the error: the user learns the number
    // before the posting fails.
    ASSERT_EQ(m.texts.size(), 3) << m.texts.join(u'\n').toStdString();
    EXPECT_EQ(m.texts[1], QStringLiteral("information:期末结转损益完成，系统生成一张期末损益结转凭证，\n凭证字号为：转 - 0001"));
    EXPECT_EQ(m.texts[2], QStringLiteral("error:部分凭证未进行审核，账套参数控制不能进行登帐。"));
    // The one draft is the carry-forward voucher, kept so that it can be approved and posted
    // later.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T0210100 WHERE DueTag = 0 AND DocStatus = 'CG' AND AutoTag = 'N'")), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T0210100 WHERE DueTag = 1")), 2);
}

// Each test runs once per database, and the backend's name becomes part of the test name, so a
// failure shows which one it belongs to.
INSTANTIATE_TEST_SUITE_P(Backends, PeriodEndForms, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& p) { return tallytest::BackendText(p.param); });

} // namespace
