// The current-account statement offscreen on the check-item ledger of
// ItemLedgerSeed.h, posted and closed through period 12 (13 current):
// supplier 7 on the credit account 2202 across the year end, a range that
// begins at period 1, after the current period and without lines, day
// totals, the currency columns, the sides of a debit balance and of zero,
// drill-down, a failing opening batch, and a picture of the form.

#include "framework/tests/FrameworkSetTest.h"
#include "modules/contrareconcile/FinGLComeGoListBForm.h"
#include "modules/contrareconcile/FinGLComeGoListIfDBFrame.h"

#include "controls/widgets/QXCtrls.h"
#include "framework/QXDllExport.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "framework/tests/LoginAgain.h"
#include "ledger/BookBatch.h"
#include "ledger/tests/ItemLedgerSeed.h"
#include "modules/glqueryframes/GLFramePeriods.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/GridColumn.h"
#include "testing/ClusterSkip.h"
#include "testing/MessageDialogScript.h"
#include "testing/PluginFixture.h"

#include <QApplication>
#include <QDir>
#include <gtest/gtest.h>

static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

using ledgertest::LedgerBook;
using platform::ClientDataSet;
using platform::Decimal;
using platform::Variant;
using tallytest::Backend;
using tallytest::PluginFixture;

class StatementForm : public frameworktest::FrameworkSetTest {
protected:
    void SetUp() override
    {
        if (!StartPlugin())
            return;
        book = std::make_unique<LedgerBook>(env->server.Set(QStringLiteral("demo")));
        book->SeedLedger();
        ledgertest::SeedItems(*book);
        auto& db = book->Db();
        // Every saved voucher approved but 14601, which stays a draft; 2202
        // is kept per supplier and checked as a current account.
        db.Execute(QStringLiteral("UPDATE T0210100 SET DocStatus = 'AC' WHERE DocStatus = 'CG' AND DocEntry <> 14601"));
        db.Execute(QStringLiteral("UPDATE T0102010 SET ComeAndGoCheck = 1, ACItemFormat = 'S:Y;' WHERE AcctID = 2202"));
        // Supplier 9 (no opening) in 2027-02: a debit, then a credit of the same amount.
        glref::TestVoucher v;
        v.doc = 14603;
        v.period = 14;
        v.date = QDate(2027, 2, 3);
        v.status = "AC";
        v.lines = {{2202, "RMB", "50", "", "50", "", "", 9}, {2202, "RMB", "", "50", "", "50", "", 9}};
        glref::AddVoucher(db, v);
        {
            auto admin = env->server.Connect(tallytest::ConnectionKind::Local);
            ASSERT_EQ(env->server.Login(*admin, QStringLiteral("Administrator"), QString(), QStringLiteral("demo")), 0);
            ASSERT_EQ(book->PostAndClose(*admin, 12), 13);
        }
        env->GrantRight(2042);
        ASSERT_EQ(frameworktest::LoginAgain(*env, in, {"CDS_SysInitInfo", "CDS_DocCur"}), 0);
        env->frame.openModule = [this](const QString& code, int, const QString& kind, const QString& name,
                                       const Variant& value) {
            opened << QStringLiteral("%1 %2 %3 %4").arg(code, kind, name, value.ToString());
            return 0;
        };
        form.reset(TQXCustomForm::Create<TFinGLComeGoListBForm>());
        bool canShow = true;
        form->PrepareModule(canShow);
        ASSERT_TRUE(canShow);
        form->resize(1400, 560);
    }
    void TearDown() override
    {
        form.reset();
        in.reset();
        env.reset();
    }

    TFinGLComeGoListIfDBFrame& Frame() { return *form->frame; }

    // The conditions as the user gives them, then the frame's refresh.
    void Show(int supplier, int fromYear, int fromNo, int toYear, int toNo, const char* curr = "RMB")
    {
        TFinGLComeGoListIfDBFrame& f = Frame();
        f.edBeginAcctCodePropertiesInitPopup();
        ASSERT_TRUE(f.cdsAccount->Locate(QStringLiteral("AcctID"), Variant(2202)));
        f.grdDataDblClick();
        ASSERT_EQ(f.cdsWhere->FieldByName(QStringLiteral("ItemType")).AsString(), QStringLiteral("S"));
        Variant code(QStringLiteral("S%1").arg(supplier, 2, 10, QLatin1Char('0')));
        QString message;
        bool error = false;
        f.edItemCodePropertiesValidate(code, message, error);
        ASSERT_FALSE(error) << qPrintable(message);
        f.Periods().SetBegin(fromYear, fromNo);
        f.Periods().SetEnd(toYear, toNo);
        ClientDataSet& where = *f.cdsWhere;
        where.Edit();
        where.FieldByName(QStringLiteral("CurrCode")).SetAsString(QLatin1String(curr));
        where.Post();
        f.btnRefreshClick();
    }
    QString Value(int row, const char* name)
    {
        const platform::Field* f = form->cdsData->FindField(QLatin1String(name));
        if (!f)
            return QStringLiteral("<none>");
        const Variant v = form->cdsData->ValueAt(row, f->Index());
        if (v.IsEmpty())
            return QString();
        return v.IsNumeric() ? Decimal::FromVariant(v).ToString() : v.ToString();
    }
    QString Shown(int row, const char* name)
    {
        form->cdsData->SetRecNo(row + 1);
        return form->cdsData->FieldByName(QLatin1String(name)).DisplayText();
    }
    // Every row as "label-or-voucher debit/credit balance side".
    QStringList Rows()
    {
        QStringList out;
        for (int r = 0; r < form->cdsData->RecordCount(); ++r) {
            const QString entry = Value(r, "DocEntry");
            out << QStringLiteral("%1 %2/%3 %4%5")
                       .arg(entry.isEmpty() ? Value(r, "ItExExplanation") : entry, Value(r, "ItDebit"),
                            Value(r, "ItCredit"), Value(r, "ItBalance"), Value(r, "AcctDC"));
        }
        return out;
    }

    tallytest::RecordedMessages messages;
    std::unique_ptr<LedgerBook> book;
    std::unique_ptr<TFinGLComeGoListBForm> form;
    QStringList opened;
};

QStringList S(std::initializer_list<const char*> rows)
{
    QStringList out;
    for (const char* r : rows)
        out << QString::fromUtf8(r);
    return out;
}

// Across the year end: the old year's sums on its last "本年累计", the new
// year's from its first line; the draft 14601 is not listed.
TEST_P(StatementForm, ASupplierAcrossTheYearEnd)
{
    EXPECT_EQ(form->cdsData->RecordCount(), 0);
    Show(7, 2026, 11, 2027, 2);
    EXPECT_EQ(Rows(), S({"期初余额 / 10800C", "12601 1000/ 9800C", "本期合计 1000/ 9800C", "本年累计 1000/800 9800C",
                         "13602 /80 9880C", "本期合计 /80 9880C", "本年累计 /80 9880C"}));
    EXPECT_EQ(Shown(0, "AcctDC"), QStringLiteral("贷"));
    EXPECT_EQ(form->frame->cdsWhere->FieldByName(QStringLiteral("CurrName")).AsString(), Frame().CurrencyText());
    EXPECT_FALSE(Frame().CurrencyText().isEmpty());
    EXPECT_EQ(form->cdsData->RecNo(), 1);
    EXPECT_TRUE(messages.seen.isEmpty()) << qPrintable(messages.seen.join(u'\n'));
}

// Without an item the frame's check names it and nothing is read.
TEST_P(StatementForm, AMissingItemLoadsNothing)
{
    Frame().edBeginAcctCodePropertiesInitPopup();
    ASSERT_TRUE(Frame().cdsAccount->Locate(QStringLiteral("AcctID"), Variant(2202)));
    Frame().grdDataDblClick();
    Frame().btnRefreshClick();
    EXPECT_EQ(messages.seen, QStringList{QStringLiteral("information 必须输入核算项目！")});
    EXPECT_EQ(form->cdsData->RecordCount(), 0);
}

// A range from period 1 opens with "年初余额"; with day totals a "本日合计"
// follows each day; a range after the current period adds the current
// period's lines to the opening and its year sums, and without lines of
// its own gives three rows.
TEST_P(StatementForm, YearOpeningDayTotalsAndARangeAfterTheCurrentPeriod)
{
    Show(7, 2027, 1, 2027, 1);
    EXPECT_EQ(Rows(), S({"年初余额 / 9800C", "13602 /80 9880C", "本期合计 /80 9880C", "本年累计 /80 9880C"}));
    form->ckShowDaySum->click();
    EXPECT_EQ(Rows(), S({"年初余额 / 9800C", "13602 /80 9880C", "本日合计 /80 9880C", "本期合计 /80 9880C",
                         "本年累计 /80 9880C"}));
    Show(7, 2027, 2, 2027, 2);
    EXPECT_EQ(Rows(), S({"期初余额 / 9880C", "本期合计 / 9880C", "本年累计 /80 9880C"}));
    // Posted only: 13602 is not posted.
    form->ckDueTag->click();
    EXPECT_EQ(Rows(), S({"期初余额 / 9800C", "本期合计 / 9800C", "本年累计 / 9800C"}));
}

// A debit balance of the credit account shows its magnitude with "借", a
// zero balance "平" and an empty cell; the line-currency columns show for
// a foreign currency only; "ALLCUR" lists every currency.
TEST_P(StatementForm, SidesAndCurrencyColumns)
{
    Show(9, 2027, 2, 2027, 2);
    EXPECT_EQ(Rows(), S({"期初余额 / E", "14603 50/ 50D", "14603 /50 E", "本期合计 50/50 E", "本年累计 50/50 E"}));
    EXPECT_EQ(Shown(1, "AcctDC"), QStringLiteral("借"));
    EXPECT_EQ(Shown(2, "AcctDC"), QStringLiteral("平"));
    EXPECT_EQ(Shown(2, "ItBalance"), QString());
    EXPECT_FALSE(form->Column("ItBalanceFC")->Visible());
    Show(9, 2027, 2, 2027, 2, "USD");
    EXPECT_TRUE(form->Column("ItBalanceFC")->Visible());
    EXPECT_EQ(form->cdsData->RecordCount(), 3);
    Show(9, 2027, 2, 2027, 2, "ALLCUR");
    EXPECT_FALSE(form->Column("ItBalanceFC")->Visible());
    EXPECT_EQ(form->cdsData->RecordCount(), 5);
    EXPECT_EQ(form->LastBook().currCode, QStringLiteral("RMB"));
}

// "查阅凭证" for a voucher's row only, also by a double click; the shell's
// search, sort and demand list are off.
TEST_P(StatementForm, DrillDownAndShellActions)
{
    Show(7, 2026, 11, 2027, 2);
    ClientDataSet& ds = *form->cdsData;
    ds.First();
    form->UpdateState();
    EXPECT_FALSE(form->btnShowDoc->isEnabled());
    EXPECT_FALSE(form->btnRefDoc->isEnabled());
    form->ShowVoucher();
    EXPECT_TRUE(opened.isEmpty());
    ds.SetRecNo(2);
    form->UpdateState();
    ASSERT_TRUE(form->btnShowDoc->isEnabled());
    form->btnShowDocClick();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].endsWith(QStringLiteral(" O DocEntry 12601"))) << qPrintable(opened[0]);

    env->frame.calls.clear();
    form->UpdateShellActions();
    for (const char* name : {"sbDemandList", "sbSortBy", "sbFind"})
        EXPECT_TRUE(env->frame.calls.contains(QStringLiteral("Action %1 0 1").arg(QLatin1String(name))))
            << name << qPrintable(env->frame.calls.join(u'\n'));
}

// An error of the opening batch is shown and leaves an empty list; the
// next load works again; an unknown period is shown and keeps the rows.
TEST_P(StatementForm, AFailingOpeningBatchShowsItsError)
{
    Show(7, 2026, 11, 2027, 2);
    ASSERT_EQ(form->cdsData->RecordCount(), 7);
    form->SetBatchRunner(std::make_unique<BookBatch::BatchRunner>([](const QString&) {},
                                                                 [] { return QStringLiteral("往来余额表不可读"); }));
    Frame().btnRefreshClick();
    EXPECT_EQ(form->cdsData->RecordCount(), 0);
    ASSERT_EQ(messages.seen.size(), 1);
    EXPECT_TRUE(messages.seen[0].endsWith(QStringLiteral("往来余额表不可读"))) << qPrintable(messages.seen[0]);
    form->SetBatchRunner(std::make_unique<BookBatch::BatchRunner>());
    Frame().btnRefreshClick();
    EXPECT_EQ(form->cdsData->RecordCount(), 7);
    // An end period the account set lacks: its message, the rows stay.
    Frame().Periods().SetEnd(2027, 40);
    Frame().btnRefreshClick();
    ASSERT_EQ(messages.seen.size(), 2);
    EXPECT_TRUE(messages.seen[1].endsWith(QStringLiteral("输入结束会计期间无效。"))) << qPrintable(messages.seen[1]);
    EXPECT_EQ(form->cdsData->RecordCount(), 7);
}

TEST_P(StatementForm, Render)
{
    if (GetParam() != Backend::SQLite)
        GTEST_SKIP() << "one picture";
    form->ckShowDaySum->SetEditValue(Variant(true));
    Show(7, 2026, 11, 2027, 2);
    form->show();
    QApplication::processEvents();
    EXPECT_TRUE(form->grab().save(QDir::current().filePath(QStringLiteral("FinGLComeGoListB.png"))));
}

// The plug-in as the shell loads it: bin/Lib/contrareconcile.so opens the
// statement by its module code with its caption and the no-data hint.
class StatementPlugin : public ::testing::TestWithParam<Backend> {};

TEST_P(StatementPlugin, OpensByItsModuleCode)
{
    if (tallytest::SkippedWithoutCluster(GetParam()))
        return;
    PluginFixture env(tallytest::ConnectionKind::Local, GetParam(),
                      {{QStringLiteral("F042"), QStringLiteral("contrareconcile.dll"), QStringLiteral("TFinGLComeGoListBForm")}});
    env.GrantRight(2042);
    const int handle = env.Open(QStringLiteral("F042"));
    ASSERT_GT(handle, 0);
    QWidget* form = env.Form(handle);
    ASSERT_NE(form, nullptr);
    EXPECT_STREQ(form->metaObject()->className(), "TFinGLComeGoListBForm");
    EXPECT_TRUE(env.frame.title.startsWith(QStringLiteral("往来对账单"))) << env.frame.title.toStdString();
    EXPECT_NE(form->findChild<QWidget*>(QStringLiteral("FinGLComeGoListIfDBFrame")), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Backends, StatementPlugin, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<Backend>& backend) { return tallytest::BackendText(backend.param); });

INSTANTIATE_TEST_SUITE_P(Backends, StatementForm, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<Backend>& backend) { return tallytest::BackendText(backend.param); });

} // namespace
