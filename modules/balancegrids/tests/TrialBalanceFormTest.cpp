// The trial balance form on the in-process server of a temporary account
// set: the ledger of LedgerBookFixture.h posted and closed through 2026-12
// (2027-01 current). The first open with its prompt; a closed and an open
// period against the reference ledger; the balance check in blue and in
// red (one fen off in a stored balance row), with frozen accounts hidden
// and in one currency; the gross opening split of a parent with a debit
// and a credit sub-account; the quantity bands of "显示数量列"; the
// detailed ledger from a row.

#include "modules/balancegrids/FinTrialBalanceBForm.h"
#include "modules/balancegrids/tests/BalanceFormCase.h"

#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "ledger/BookBatch.h"
#include "modules/glqueryframes/FinTrialBalanceIfDBFrame.h"
#include "modules/glqueryframes/GLFramePeriods.h"
#include "modules/periodclose/tests/MessageLog.h"
#include "controls/widgets/QXCtrls.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Editors.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"
#include "testing/PluginFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <gtest/gtest.h>
#include <memory>

using platform::ClientDataSet;
using platform::Decimal;
using platform::Variant;

static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

using ledgertest::LedgerBook;
using periodtest::Messages;

TEST(TrialBalanceCheck, TrialDiffRoundedToSixDecimals)
{
    struct Case {
        Variant diff;
        bool balanced;
    } const cases[] = {
        {Variant(), true},                                  // no check value: nothing to report
        {Variant(0.0), true},
        {Variant(QStringLiteral("0.0000004")), true},        // rounds to 0
        {Variant(QStringLiteral("-0.0000004")), true},
        {Variant(QStringLiteral("0.0000005")), false},       // half away from zero: 0.000001
        {Variant(QStringLiteral("-0.0000005")), false},
        {Variant(0.01), false},
        {Variant(QStringLiteral("-16400.01")), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TFinTrialBalanceBForm::Balanced(c.diff), c.balanced) << c.diff.ToString().toStdString();
}

class TrialBalanceForm : public balancetest::BalanceFormCase<TFinTrialBalanceBForm> {
protected:
    void SetUp() override { OpenOnLedger({2072}); }

    TFinTrialBalanceIfDBFrame& Frame() { return *form->QueryFrame; }
    // One period, every level, then a load.
    void LoadPeriod(int year, int no, int endLevels = 4)
    {
        Set("EndLevels", Variant(endLevels));
        Frame().periods->SetBegin(year, no);
        form->LoadData(true);
    }
    QString Info() const { return form->QueryFrame->lbInfo->text(); }
    QColor InfoColour() const { return form->QueryFrame->lbInfo->palette().color(QPalette::WindowText); }

    // A value of the row of an account (0: total, < 0: type), 0 when blank.
    Decimal Value(int acct, const char* field)
    {
        ClientDataSet& ds = *form->cdsData;
        const platform::Field& id = ds.FieldByName(QStringLiteral("AcctID"));
        const platform::Field& f = ds.FieldByName(QLatin1String(field));
        for (int row = 0; row < ds.RecordCount(); ++row)
            if (ds.ValueAt(row, id.Index()).ToInt() == acct)
                return Decimal::FromVariant(ds.ValueAt(row, f.Index())).Round(6);
        ADD_FAILURE() << "no row of " << acct;
        return {};
    }
    QList<int> Accounts()
    {
        QList<int> out;
        ClientDataSet& ds = *form->cdsData;
        const int id = ds.FieldByName(QStringLiteral("AcctID")).Index();
        for (int row = 0; row < ds.RecordCount(); ++row)
            out << ds.ValueAt(row, id).ToInt();
        return out;
    }
    // The signed closing amount of a row (debit positive).
    Decimal Closing(int acct)
    {
        const Decimal b = Value(acct, "Balance");
        return RowText(acct, "DC") == u"C" ? -b : b;
    }
    QString RowText(int acct, const char* field)
    {
        ClientDataSet& ds = *form->cdsData;
        if (!ds.Locate(QStringLiteral("AcctID"), Variant(acct)))
            return QStringLiteral("<none>");
        return ds.FieldByName(QLatin1String(field)).AsString().trimmed();
    }

    // The leaf posting rows of the reference ledger in one period, "acct|cur".
    QMap<QString, glref::Row> Leaves(int period, bool unposted)
    {
        QMap<QString, glref::Row> out;
        const glref::Table rolled = glref::Roll(LedgerBook::Opening(), ledger->Periods(ledgertest::kStart, period),
                                                ledger->Lines(unposted), false);
        for (auto it = rolled.cbegin(); it != rolled.cend(); ++it) {
            const QString key = it.key();
            if (key.section(u'|', 0, 0).toInt() == period)
                out.insert(key.section(u'|', 1), it.value());
        }
        return out;
    }
    static bool Under(int leaf, const ledgertest::Account& a)
    {
        const ledgertest::Account* l = LedgerBook::Find(leaf);
        return l && l->type == a.type && QLatin1String(l->levelCode).startsWith(QLatin1String(a.levelCode));
    }
    static Decimal Positive(const Decimal& d) { return d.Sign() > 0 ? d : Decimal(); }

    // Every account row against the reference in all currencies: the
    // gross opening split, the movements, the net closing; the total row's
    // gross splits over every posting row.
    void ExpectReference(int period, bool unposted, bool frozenShown = true)
    {
        const QMap<QString, glref::Row> leaves = Leaves(period, unposted);
        Decimal totalInitDebit, totalInitCredit, totalDebit, totalCredit;
        for (auto it = leaves.cbegin(); it != leaves.cend(); ++it) {
            // The total row sums the posting rows the batch took.
            const ledgertest::Account* leaf = LedgerBook::Find(it.key().section(u'|', 0, 0).toInt());
            if (!frozenShown && leaf && leaf->frozen)
                continue;
            totalInitDebit += Positive(it.value()[1]);
            totalInitCredit += Positive(-it.value()[1]);
            totalDebit += Positive(it.value()[16]);
            totalCredit += Positive(-it.value()[16]);
        }
        const QList<int> shown = Accounts();
        for (const ledgertest::Account& a : ledgertest::Chart()) {
            SCOPED_TRACE(a.code);
            if (a.frozen && !frozenShown) {
                EXPECT_FALSE(shown.contains(a.id));
                continue;
            }
            ASSERT_TRUE(shown.contains(a.id));
            Decimal initDebit, initCredit, debit, credit, closing, qty;
            for (auto it = leaves.cbegin(); it != leaves.cend(); ++it) {
                if (!Under(it.key().section(u'|', 0, 0).toInt(), a))
                    continue;
                initDebit += Positive(it.value()[1]);
                initCredit += Positive(-it.value()[1]);
                debit += it.value()[4];
                credit += it.value()[7];
                closing += it.value()[16];
            }
            EXPECT_EQ(Value(a.id, "InitDebit"), initDebit);
            EXPECT_EQ(Value(a.id, "InitCredit"), initCredit);
            EXPECT_EQ(Value(a.id, "Debit"), debit);
            EXPECT_EQ(Value(a.id, "Credit"), credit);
            EXPECT_EQ(Closing(a.id), closing);
            // The closing split: the net on one side.
            EXPECT_EQ(Value(a.id, "BalanceDebit") - Value(a.id, "BalanceCredit"), closing);
            EXPECT_TRUE(Value(a.id, "BalanceDebit").IsZero() || Value(a.id, "BalanceCredit").IsZero());
        }
        EXPECT_EQ(Value(0, "InitDebit"), totalInitDebit);
        EXPECT_EQ(Value(0, "InitCredit"), totalInitCredit);
        EXPECT_EQ(Value(0, "BalanceDebit"), totalDebit);
        EXPECT_EQ(Value(0, "BalanceCredit"), totalCredit);
        // The gross totals of a balanced ledger are equal on both sides.
        if (frozenShown) {
            EXPECT_EQ(totalInitDebit, totalInitCredit);
            EXPECT_EQ(totalDebit, totalCredit);
        }
    }
};

TEST_P(TrialBalanceForm, PrepareShowsTheEmptyGridWithThePromptAndNoCheck)
{
    Messages messages;
    TFinTrialBalanceBForm& f = Form();
    EXPECT_EQ(f.GetTitle(), QStringLiteral("余额试算平衡表"));
    EXPECT_TRUE(f.cdsData->Active());
    EXPECT_EQ(f.cdsData->RecordCount(), 0);
    EXPECT_TRUE(f.cdsData->FindField(QStringLiteral("TrialDiff")));
    EXPECT_EQ(f.GetNoDataHint(), QStringLiteral("请指定余额试算平衡表查询条件后，单击刷新数据按钮！"));
    EXPECT_FALSE(Frame().lbInfo->isVisible());
    EXPECT_EQ(Info(), QString());
    EXPECT_TRUE(Frame().ckShowQty->isVisible());
    EXPECT_TRUE(Frame().ckOnlySelect->isChecked());
    EXPECT_EQ(Frame().cdsWhere->FieldByName(QStringLiteral("BeginLevels")).AsInteger(), 1);
    // Without "显示数量列" the quantity bands and the year amounts are hidden.
    for (const char* field : {"InitBalanceQty", "DebitQty", "YearDebitQty", "YearDebit", "BalanceQty"})
        EXPECT_FALSE(f.BandOf(QLatin1String(field))->Visible()) << field;
    for (const char* field : {"InitDebit", "Debit", "BalanceDebit"})
        EXPECT_TRUE(f.BandOf(QLatin1String(field))->Visible()) << field;
    EXPECT_FALSE(f.Column(QStringLiteral("DebitFC"))->Visible());
    ASSERT_TRUE(f.btnShow);
    EXPECT_FALSE(f.btnShow->isEnabled());
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
}

// A closed period: the rows are the stored balances; the ledger balances.
TEST_P(TrialBalanceForm, AClosedPeriodMatchesTheReferenceAndBalancesInBlue)
{
    Messages messages;
    TFinTrialBalanceBForm& f = Form();
    LoadPeriod(2026, 12);
    ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
    ExpectReference(12, false);
    EXPECT_EQ(Info(), QStringLiteral("试算结果平衡"));
    EXPECT_EQ(InfoColour(), QColor(0, 0, 255));
    EXPECT_TRUE(Frame().lbInfo->isVisible());
    EXPECT_TRUE(f.LastBalanced());
    // The type and total rows are named; the conditions went to cdsOpenWhere.
    EXPECT_EQ(RowText(0, "FullName"), QStringLiteral("合计"));
    EXPECT_EQ(RowText(-1, "FullName"), QStringLiteral("资产"));
    EXPECT_EQ(RowText(-2, "FullName"), QStringLiteral("负债"));
    EXPECT_EQ(f.cdsOpenWhere->FieldByName(QStringLiteral("BeginPeriodID")).AsInteger(), 12);
    EXPECT_EQ(f.cdsOpenWhere->FieldByName(QStringLiteral("EndPeriodID")).AsInteger(), 12);
    Render(QStringLiteral("trial-balance"));
}

// One fen off in a stored balance row: red; the next load of a sound
// period is blue again.
TEST_P(TrialBalanceForm, OneFenOffIsUnbalancedInRed)
{
    Messages messages;
    ledger->Db().Execute(QStringLiteral("UPDATE T0211007 SET Balance = Balance + 0.01, BalanceFC = BalanceFC + 0.01 "
                                        "WHERE PeriodID = 12 AND AcctID = 1001 AND CurrCode = 'RMB'"));
    TFinTrialBalanceBForm& f = Form();
    LoadPeriod(2026, 12);
    ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
    EXPECT_EQ(Info(), QStringLiteral("试算结果不平衡"));
    EXPECT_EQ(InfoColour(), QColor(255, 0, 0));
    EXPECT_FALSE(f.LastBalanced());
    Render(QStringLiteral("trial-balance-unbalanced"));
    LoadPeriod(2026, 11);
    EXPECT_EQ(Info(), QStringLiteral("试算结果平衡"));
    EXPECT_EQ(InfoColour(), QColor(0, 0, 255));
}

// Frozen accounts hidden leave the list without 1601 (8 000 on the debit
// side), and the check, over every posting row, still balances; a leaf
// list and the top level alone balance too.
TEST_P(TrialBalanceForm, HiddenAccountsDoNotUnbalanceTheCheck)
{
    Messages messages;
    TFinTrialBalanceBForm& f = Form();
    Frame().periods->SetBegin(2026, 12);
    Set("EndLevels", Variant(4));
    Frame().ckFrozen->click();   // loads
    ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
    EXPECT_FALSE(Frame().cdsWhere->FieldByName(QStringLiteral("Frozen")).AsBoolean());
    ExpectReference(12, false, false);
    EXPECT_EQ(Info(), QStringLiteral("试算结果平衡"));
    EXPECT_EQ(InfoColour(), QColor(0, 0, 255));

    Frame().ckOnlyIsNode->click();   // leaves only
    EXPECT_FALSE(Accounts().contains(1002));
    EXPECT_TRUE(Accounts().contains(11220101));
    EXPECT_EQ(Info(), QStringLiteral("试算结果平衡"));

    Frame().ckOnlyIsNode->click();
    Frame().ckFrozen->click();
    LoadPeriod(2026, 12, 1);
    EXPECT_FALSE(Accounts().contains(100201));
    EXPECT_TRUE(Accounts().contains(1002));
    EXPECT_EQ(Info(), QStringLiteral("试算结果平衡"));
    EXPECT_TRUE(f.LastBalanced());
}

// A period after the current one: every row from the simulated posting,
// the unposted vouchers with "包含未登帐凭证" and without.
TEST_P(TrialBalanceForm, AnOpenPeriodComesFromTheSimulation)
{
    Messages messages;
    Form();
    LoadPeriod(2027, 2);
    ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
    ExpectReference(14, true);
    EXPECT_EQ(Info(), QStringLiteral("试算结果平衡"));
    Frame().ckDueTag->click();   // loads without the unposted vouchers
    ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
    EXPECT_FALSE(Frame().cdsWhere->FieldByName(QStringLiteral("DueTag")).AsBoolean());
    ExpectReference(14, false);
    EXPECT_EQ(Info(), QStringLiteral("试算结果平衡"));
}

// 1122 holds 甲公司 on the debit side and, from 2027-02, 乙公司 on the
// credit side: its opening in 2027-03 shows both, its closing the net.
TEST_P(TrialBalanceForm, AParentShowsItsGrossOpeningAndItsNetClosing)
{
    Messages messages;
    Form();
    LoadPeriod(2027, 3);
    ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
    const Decimal jia = Value(11220101, "InitDebit");
    EXPECT_FALSE(jia.IsZero());
    EXPECT_EQ(Value(11220102, "InitCredit"), Decimal::FromInteger(50));
    EXPECT_EQ(Value(1122, "InitDebit"), jia + Value(112202, "InitDebit"));
    EXPECT_EQ(Value(1122, "InitCredit"), Decimal::FromInteger(50));
    EXPECT_EQ(RowText(1122, "DC"), QStringLiteral("D"));
    EXPECT_TRUE(Value(1122, "BalanceCredit").IsZero());
    EXPECT_EQ(Value(1122, "BalanceDebit"), Closing(1122));
    ExpectReference(15, true);
}

// One currency: the rows and the check of that currency alone (in base
// currency); the dollar accounts alone do not balance.
TEST_P(TrialBalanceForm, OneCurrencyChecksItsOwnRows)
{
    Messages messages;
    TFinTrialBalanceBForm& f = Form();
    Frame().periods->SetBegin(2026, 12);
    Set("EndLevels", Variant(4));
    Frame().edCur->SetEditText(QStringLiteral("美元"));
    ASSERT_TRUE(Frame().edCur->PostEditValue());   // loads
    ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
    EXPECT_EQ(Frame().cdsWhere->FieldByName(QStringLiteral("CurrName")).AsString(), QStringLiteral("美元"));
    EXPECT_TRUE(f.Column(QStringLiteral("DebitFC"))->Visible());
    EXPECT_TRUE(f.Column(QStringLiteral("InitDebitFC"))->Visible());
    EXPECT_FALSE(f.Column(QStringLiteral("InitBalanceFC"))->Visible());   // its base column is hidden
    EXPECT_EQ(Info(), QStringLiteral("试算结果不平衡"));
    EXPECT_EQ(InfoColour(), QColor(255, 0, 0));
    const QMap<QString, glref::Row> leaves = Leaves(12, false);
    EXPECT_EQ(Value(100202, "BalanceDebit"), leaves.value(QStringLiteral("100202|USD"))[16]);
    EXPECT_EQ(Value(100202, "BalanceDebitFC"), leaves.value(QStringLiteral("100202|USD"))[17]);
    EXPECT_FALSE(Accounts().contains(2202));
}

// A currency no account keeps: no row, no total row, nothing to report.
TEST_P(TrialBalanceForm, AnEmptyResultBalances)
{
    Messages messages;
    ledger->Db().Execute(QStringLiteral("INSERT INTO T0100035 (CurrCode, RndMthd, DeciDigit, FixPrcnt, CurrName, Symbol, "
                                        "LastPrcnt, AdjustTag, Active) VALUES ('EUR', 'N', 2, 8, '欧元', 'E', 8, 0, 1)"));
    TFinTrialBalanceBForm& f = Form();
    Set("CurrCode", Variant(QStringLiteral("EUR")));
    LoadPeriod(2026, 12);
    ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
    EXPECT_EQ(f.cdsData->RecordCount(), 0);
    EXPECT_EQ(f.GetNoDataHint(), QStringLiteral("未查询到满足条件的记录！"));
    EXPECT_EQ(Info(), QStringLiteral("试算结果平衡"));
    EXPECT_EQ(InfoColour(), QColor(0, 0, 255));
}

// "显示数量列" shows the quantity bands with the year amounts; quantities
// carry their unit; the detailed ledger opens from an account row.
TEST_P(TrialBalanceForm, QuantityBandsAndTheDetailedLedger)
{
    Messages messages;
    TFinTrialBalanceBForm& f = Form();
    LoadPeriod(2026, 12);
    Frame().ckShowQty->click();
    for (const char* field : {"InitBalanceQty", "DebitQty", "YearDebitQty", "YearDebit", "BalanceQty"})
        EXPECT_TRUE(f.BandOf(QLatin1String(field))->Visible()) << field;
    ASSERT_TRUE(f.cdsData->Locate(QStringLiteral("AcctID"), Variant(1403)));
    EXPECT_TRUE(f.cdsData->FieldByName(QStringLiteral("BalanceQty")).DisplayText().endsWith(QStringLiteral("吨")))
        << f.cdsData->FieldByName(QStringLiteral("BalanceQty")).DisplayText().toStdString();
    Render(QStringLiteral("trial-balance-quantities"));
    Frame().ckShowQty->click();
    EXPECT_FALSE(f.BandOf(QStringLiteral("YearDebit"))->Visible());

    QList<QStringList> opened;
    env->frame.openModule = [&opened](const QString& code, int, const QString& kind, const QString& name, const Variant& value) {
        opened.append({code, kind, name, value.ToString()});
        return 42;
    };
    ASSERT_TRUE(f.cdsData->Locate(QStringLiteral("AcctID"), Variant(1001)));
    f.UpdateState();
    ASSERT_TRUE(f.btnShow->isEnabled());
    f.btnShow->Click();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0][0], QStringLiteral("F062"));
    EXPECT_EQ(opened[0][1], QStringLiteral("O:GL"));
    EXPECT_TRUE(opened[0][3].contains(QStringLiteral("1001"))) << opened[0][3].toStdString();
    // A type row opens nothing.
    ASSERT_TRUE(f.cdsData->Locate(QStringLiteral("AcctID"), Variant(-1)));
    f.UpdateState();
    EXPECT_FALSE(f.btnShow->isEnabled());
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
}

// An invalid period stops the load and keeps the check's text.
TEST_P(TrialBalanceForm, AnInvalidPeriodKeepsTheLastCheck)
{
    Messages messages;
    Form();
    LoadPeriod(2026, 12);
    ASSERT_EQ(Info(), QStringLiteral("试算结果平衡"));
    LoadPeriod(2031, 1);
    EXPECT_TRUE(messages.texts.join(u'|').contains(QStringLiteral("输入开始会计期间无效。"))) << messages.texts.join(u'|').toStdString();
    EXPECT_EQ(Info(), QStringLiteral("试算结果平衡"));
}

// A batch the server fails: its text in the error dialog, lbInfo empty,
// the list empty (no row of the earlier load to print or open).
TEST_P(TrialBalanceForm, AFailedBatchLeavesNoCheck)
{
    Messages messages;
    TFinTrialBalanceBForm& f = Form();
    LoadPeriod(2026, 12);
    ASSERT_EQ(Info(), QStringLiteral("试算结果平衡"));
    auto last = std::make_shared<QString>();
    f.SetBatchRunner(std::make_unique<BookBatch::BatchRunner>(
        [last](const QString& batch) {
            *last = batch;
            QXDllExport::ExecuteBatch(batch);
        },
        [last] { return last->contains(QStringLiteral("TrialDiff")) ? QStringLiteral("余额批处理失败") : QString(); }));
    LoadPeriod(2026, 12);
    EXPECT_TRUE(messages.texts.join(u'|').contains(QStringLiteral("余额批处理失败"))) << messages.texts.join(u'|').toStdString();
    EXPECT_EQ(Info(), QString());
    EXPECT_EQ(f.cdsData->RecordCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, TrialBalanceForm, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

} // namespace
