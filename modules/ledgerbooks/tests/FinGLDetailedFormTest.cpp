// The detailed ledger form offscreen on the book fixture (posted and
// closed by the real runs): the ledger of an account in closed and open
// periods, unposted vouchers, the currency modes and their columns,
// quantities, the offsetting view, drill-down to the voucher and to the
// general ledger, printing, a failing opening batch, many lines through
// the provider, and a picture of the form.

#include "modules/ledgerbooks/FinGLDetailedBForm.h"
#include "modules/ledgerbooks/GLDetailedPass.h"
#include "modules/bookbase/tests/LedgerShellFixture.h"

#include "controls/widgets/QXCtrls.h"
#include "framework/QXDllExport.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "ledger/BookBatch.h"
#include "modules/glqueryframes/FinGLDetailedIfDBFrame.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Editors.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"
#include "modules/periodclose/tests/MessageLog.h"
#include "testing/ClusterSkip.h"
#include "testing/PluginFixture.h"

#include <QApplication>
#include <QDir>
#include <QMap>
#include <QTemporaryDir>
#include <QSet>
#include <gtest/gtest.h>

#include <cmath>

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

using periodtest::Messages;

class DetailedLedgerForm : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override
    {
        if (tallytest::SkippedWithoutCluster(GetParam()))
            return;
        {
            platform::Settings key(platform::SettingsScope::User, QStringLiteral("SHKEYCONFIG"));
            key.WriteString(QStringLiteral("LocalAppData"), dataFolder.path());
            key.Flush();
        }
        env = std::make_unique<PluginFixture>(tallytest::ConnectionKind::Local, GetParam());
        book = std::make_unique<LedgerBook>(env->server.Set(QStringLiteral("demo")));
        ledgertest::OpenShellOnLedger(*env, *book, {2062, 2061});
        if (HasFatalFailure())
            return;
        in = std::make_unique<frameworktest::InProcessPlugin>(*env->shell);
        env->frame.openModule = [this](const QString& code, int, const QString& kind, const QString& title,
                                       const Variant& value) {
            opened << QStringLiteral("%1 %2 %3 %4").arg(code, kind, title, code == u"F061" ? QString() : value.ToString());
            if (code == u"F061")
                packet = value.ToString();
            return code == u"PRTB" ? 41 : 0;
        };
        env->frame.setFormParams = [this](int handle, const QString& kind, const QString& name, const Variant& value) {
            handed << QStringLiteral("%1 %2 %3").arg(handle).arg(kind, name);
            if (name == u"DATA")
                printed.SetData(value.ToBytes());
            if (name == u"KeyFieldName")
                handed.last() += u' ' + value.ToString();
        };
        form.reset(TQXCustomForm::Create<TFinGLDetailedBForm>());
        bool canShow = true;
        form->PrepareModule(canShow);
        ASSERT_TRUE(canShow);
        form->resize(1400, 640);
    }
    void TearDown() override
    {
        EXPECT_EQ(messages.texts, expectedMessages);
        form.reset();
        in.reset();
        env.reset();
        platform::Settings(platform::SettingsScope::User, QStringLiteral("SHKEYCONFIG")).DeleteKey();
    }

    // Opens the ledger as another module does ("O:GL" with a record).
    void Show(int acct, int from, int to, const QString& curr = QStringLiteral("ALLCUR"), bool unposted = true)
    {
        ClientDataSet record;
        record.SetXMLData(form->frame->cdsWhere->XMLData());
        record.Edit();
        auto set = [&record](const char* name, const Variant& v) { record.FieldByName(QLatin1String(name)).SetValue(v); };
        set("BeginAcctID", acct);
        set("BeginPeriodID", from);
        set("EndPeriodID", to);
        set("CurrCode", curr);
        set("DueTag", unposted);
        record.Post();
        record.MergeChangeLog();
        form->SetModuleParams(QStringLiteral("O:GL"), QStringLiteral("GL"), Variant(record.XMLData()));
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
    // Every row as "text:balance".
    QStringList Rows()
    {
        QStringList out;
        for (int r = 0; r < form->cdsData->RecordCount(); ++r)
            out << Value(r, "ItExExplanation") + u':' + Value(r, "ItBalance");
        return out;
    }
    bool Visible(const char* field) { return form->Column(field)->Visible(); }
    QString Where(const char* name) { return form->frame->cdsWhere->FieldByName(QLatin1String(name)).AsString(); }

    Messages messages;
    QStringList expectedMessages;
    QTemporaryDir dataFolder;
    std::unique_ptr<PluginFixture> env;
    std::unique_ptr<LedgerBook> book;
    std::unique_ptr<frameworktest::InProcessPlugin> in;
    std::unique_ptr<TFinGLDetailedBForm> form;
    QStringList opened, handed;
    QString packet;
    ClientDataSet printed;
};

// A closed range: the opening from the balance table, the lines of posted
// vouchers (the cancelled one left out), period and year totals with the
// year's movement before the range; the closing agrees with what posting
// and closing wrote.
TEST_P(DetailedLedgerForm, ClosedPeriodsOfADebitAccount)
{
    Show(1001, 2, 3);
    EXPECT_EQ(form->Direction(), QStringLiteral("D"));
    EXPECT_EQ(Rows(), (QStringList{"期初余额:1000", ":1200", "本期合计:1200", "本年累计:1200"}));
    EXPECT_EQ(Value(2, "ItDebit"), QStringLiteral("200"));
    EXPECT_EQ(Value(3, "ItDebit"), QStringLiteral("1000"));
    EXPECT_EQ(Value(3, "ItCredit"), QStringLiteral("300"));
    const auto reference = book->Reference(3, false);
    EXPECT_EQ(Decimal::FromVariant(Variant(Value(3, "ItBalance"))), reference.value(QStringLiteral("3|1001|RMB"))[16]);
    EXPECT_EQ(form->windowTitle().isEmpty() ? form->GetTitle() : form->GetTitle(), QStringLiteral("库存现金明细账"));
    EXPECT_TRUE(form->btnShow->isEnabled());
}

// An open period: the lines of unposted vouchers with "包含未登帐凭证", only
// the posted ones without; the opening is the closed year's end.
TEST_P(DetailedLedgerForm, OpenPeriodWithAndWithoutUnpostedVouchers)
{
    Show(1001, 13, 13);
    QStringList rows = Rows();
    ASSERT_EQ(rows.size(), 1 + 26 + 2);
    EXPECT_EQ(rows.first(), QStringLiteral("年初余额:2200"));
    EXPECT_EQ(rows.last(), QStringLiteral("本年累计:2457"));

    Show(1001, 13, 13, QStringLiteral("ALLCUR"), false);
    EXPECT_EQ(Rows(), (QStringList{"年初余额:2200", "本期合计:2200", "本年累计:2200"}));
    {
        auto admin = env->server.Connect(tallytest::ConnectionKind::Local);
        ASSERT_EQ(env->server.Login(*admin, QStringLiteral("Administrator"), QString(), QStringLiteral("demo")), 0);
        LedgerBook::Post(*admin, 13, QDate(2027, 1, 10));
    }
    form->LoadData(true);
    rows = Rows();
    ASSERT_EQ(rows.size(), 1 + 11 + 2);
    EXPECT_EQ(rows.last(), QStringLiteral("本年累计:2307"));
}

// Daily totals: with "显示每日合计" one per date (day 3 has two lines).
TEST_P(DetailedLedgerForm, DailyTotals)
{
    Show(1001, 13, 13);
    EXPECT_EQ(Rows().size(), 1 + 26 + 2);
    form->ckShowDaySum->click();
    const QStringList rows = Rows();
    EXPECT_EQ(rows.count(QStringLiteral("本日合计:2220")), 1);
    EXPECT_EQ(int(std::count_if(rows.begin(), rows.end(), [](const QString& r) { return r.startsWith(u"本日合计"); })), 25);
    const int third = int(rows.indexOf(QStringLiteral("本日合计:2237")));
    ASSERT_GT(third, 0);
    EXPECT_EQ(Value(third, "ItDebit"), QStringLiteral("17"));
}

// The currency modes: "(所有货币)" shows the line's currency, rate and amount
// and leaves the added rows without rate; a foreign currency shows the
// line-currency columns beside the base amounts; "(综合本位币)" hides them.
TEST_P(DetailedLedgerForm, CurrencyModes)
{
    Show(1002, 3, 3, QStringLiteral("ALLCUR_A"));
    EXPECT_TRUE(Visible("CurrName"));
    EXPECT_TRUE(Visible("ExchRate"));
    EXPECT_TRUE(Visible("ItTotalFC"));
    EXPECT_FALSE(Visible("ItDebitFC"));
    EXPECT_FALSE(Visible("ItBalanceFC"));
    const int last = form->cdsData->RecordCount() - 1;
    ASSERT_GT(last, 2);
    EXPECT_EQ(Value(0, "ExchRate"), QString());
    EXPECT_EQ(Value(last, "ExchRate"), QString());
    EXPECT_EQ(Value(1, "ItCur"), QStringLiteral("USD"));

    Show(100202, 3, 3, QStringLiteral("USD"));
    EXPECT_EQ(form->BookCurrency(), QStringLiteral("USD"));
    EXPECT_TRUE(form->cdsCur->Locate(QStringLiteral("CurrCode"), Variant(QStringLiteral("USD"))));
    EXPECT_EQ(form->frame->edCur->DisplayText(), QStringLiteral("美元"));
    EXPECT_EQ(Where("CurrName"), QStringLiteral("美元"));
    EXPECT_TRUE(Visible("ItDebitFC"));
    EXPECT_TRUE(Visible("ItBalanceFC"));
    EXPECT_TRUE(Visible("ExchRate"));
    EXPECT_FALSE(Visible("ItTotalFC"));
    EXPECT_EQ(form->Column("ItDebit")->Caption(), QStringLiteral("本位币"));
    EXPECT_EQ(form->Column("ItBalance")->Caption(), QStringLiteral("本位币"));
    // 700 = USD 100, + 350 = USD 50, − 140 = USD 20: 910 = USD 130.
    EXPECT_EQ(Rows().last(), QStringLiteral("本年累计:910"));
    EXPECT_EQ(Value(form->cdsData->RecordCount() - 1, "ItBalanceFC"), QStringLiteral("130"));
    EXPECT_EQ(Value(form->cdsData->RecordCount() - 1, "ExchRate"), QStringLiteral("7"));

    Show(1002, 3, 3);
    for (const char* field : {"CurrName", "ExchRate", "ItTotalFC", "ItDebitFC", "ItCreditFC", "ItBalanceFC"})
        EXPECT_FALSE(Visible(field)) << field;
    EXPECT_EQ(form->Column("ItDebit")->Caption(), QStringLiteral("借方"));
}

// Quantities: shown without reloading; the year-to-date quantity adds the
// opening's; prices in the line's currency.
TEST_P(DetailedLedgerForm, QuantitiesAndPrices)
{
    Show(1403, 3, 3);
    const int rows = form->cdsData->RecordCount();
    form->ckShowQty->SetEditValue(Variant(true));
    form->ckShowQtyClick();
    EXPECT_EQ(form->cdsData->RecordCount(), rows);
    EXPECT_TRUE(Visible("DebitQty"));
    EXPECT_TRUE(Visible("Qty"));
    EXPECT_EQ(form->Column("ItDebit")->Caption(), QStringLiteral("金额"));
    EXPECT_EQ(Value(0, "Qty"), QStringLiteral("10"));
    EXPECT_EQ(Value(1, "Qty"), QStringLiteral("11"));
    // 1 540 for 11 吨 at rate 7: USD 20 a ton.
    EXPECT_EQ(Value(1, "ItBalance"), QStringLiteral("1540"));
    EXPECT_EQ(Value(1, "BalancePrice"), QStringLiteral("20"));
    form->ckShowQty->SetEditValue(Variant(false));
    form->ckShowQtyClick();
    EXPECT_FALSE(Visible("DebitQty"));
}

// The offsetting view: the lines of the other accounts of the account's
// vouchers, turned to the account's side; the balance is the same.
TEST_P(DetailedLedgerForm, OffsettingView)
{
    Show(1001, 2, 2);
    EXPECT_EQ(Value(1, "AcctCode"), QStringLiteral("1001"));
    form->ckIsOffsetting->click();
    EXPECT_TRUE(form->frame->cdsWhere->FieldByName(QStringLiteral("IsOffsetting")).AsBoolean());
    const QStringList rows = Rows();
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[1], QStringLiteral(":1200"));
    EXPECT_EQ(Value(1, "ItDebit"), QStringLiteral("200"));
    EXPECT_EQ(Value(1, "ItCredit"), QString());
    EXPECT_EQ(Value(1, "AcctCode"), QStringLiteral("100201"));
    EXPECT_EQ(form->cdsData->FieldByName(QStringLiteral("OffsettingAcctCode")).DisplayText().isEmpty(), true);
    form->cdsData->SetRecNo(2);
    EXPECT_EQ(form->cdsData->FieldByName(QStringLiteral("OffsettingAcctCode")).DisplayText(), QStringLiteral("100201"));
}

// Direction and balance texts; a credit account runs on its own side.
TEST_P(DetailedLedgerForm, DirectionTexts)
{
    Show(2202, 2, 3);
    EXPECT_EQ(form->Direction(), QStringLiteral("C"));
    form->cdsData->First();
    EXPECT_EQ(form->cdsData->FieldByName(QStringLiteral("AcctDC")).DisplayText(), QStringLiteral("贷"));
    EXPECT_EQ(Value(0, "ItBalance"), QStringLiteral("16400"));
    EXPECT_EQ(Rows().last(), QStringLiteral("本年累计:17250"));
    // Amounts show grouped on every row, also in columns whose first value
    // is empty (such a computed column arrives untyped on SQLite), and the
    // debit, credit and balance in one money format (as many decimals).
    int grouped = 0;
    QSet<qsizetype> decimals;
    auto* model = form->grdData->Model();
    for (int c = 0; c < model->columnCount(); ++c) {
        platform::ui::GridColumn* column = model->ColumnAt(c);
        const QString name = column ? column->FieldName() : QString();
        if (name != u"ItDebit" && name != u"ItCredit" && name != u"ItBalance")
            continue;
        for (int r = 0; r < form->cdsData->RecordCount(); ++r) {
            const QString value = Value(r, name.toLatin1().constData());
            const QString shown = model->CellText(r, c);
            if (!shown.isEmpty())
                decimals << (shown.contains(u'.') ? shown.size() - shown.indexOf(u'.') - 1 : 0);
            if (value.isEmpty() || std::abs(value.toDouble()) < 1000)
                continue;
            EXPECT_TRUE(model->CellText(r, c).contains(u',')) << name.toStdString() << " " << value.toStdString();
            ++grouped;
        }
    }
    EXPECT_GT(grouped, 0);
    EXPECT_EQ(decimals.size(), 1) << QStringList([&] {
        QStringList l;
        for (qsizetype d : decimals)
            l << QString::number(d);
        return l;
    }()).join(u' ').toStdString();
}

// Drill-down: a line opens its voucher (button, double click), a total
// opens nothing; "总账" opens the general ledger with "ALLCUR" for
// "(所有货币)"; printing hands the rows, the conditions and "RowID".
TEST_P(DetailedLedgerForm, DrillDownAndPrint)
{
    EXPECT_FALSE(form->btnShow->isEnabled());
    Show(1001, 2, 2, QStringLiteral("ALLCUR_A"));
    ClientDataSet& ds = *form->cdsData;
    ds.First();
    form->UpdateState();
    EXPECT_FALSE(form->btnShowDoc->isEnabled());
    emit form->grdData->doubleClicked(QModelIndex());
    form->ShowVoucher();
    EXPECT_TRUE(opened.isEmpty());
    ds.SetRecNo(2);
    form->UpdateState();
    ASSERT_TRUE(form->btnShowDoc->isEnabled());
    EXPECT_FALSE(form->btnShowRef->isEnabled());
    emit form->grdData->doubleClicked(QModelIndex());
    EXPECT_EQ(opened, QStringList{QStringLiteral("FAVC O DocEntry 2001")});
    opened.clear();
    form->ShowVoucher();
    EXPECT_EQ(opened, QStringList{QStringLiteral("FAVC O DocEntry 2001")});

    // The shell's actions: the ledger is neither searched nor sorted; the
    // voucher action follows "查阅凭证".
    env->frame.calls.clear();
    form->UpdateShellActions();
    QMap<QString, QString> actions;
    for (const QString& call : env->frame.calls) {
        const QStringList parts = call.split(u' ');
        if (parts.size() == 4 && parts[0] == u"Action")
            actions[parts[1]] = parts[2];
    }
    for (const char* name : {"DataFind", "sbSortBy", "sbDemandList", "sbPartQuery", "sbLastPrice", "sbAccessories"})
        EXPECT_EQ(actions.value(QLatin1String(name)), QStringLiteral("0")) << name;
    EXPECT_EQ(actions.value(QStringLiteral("sbKJDoc")), QStringLiteral("1"));

    // The source document of a voucher made from a purchase invoice.
    env->server.Set(QStringLiteral("demo")).Execute(
        QStringLiteral("UPDATE T0210100 SET BaseType = 3303, BaseEntry = 77 WHERE DocEntry = 2001"));
    form->LoadData(false);
    ds.SetRecNo(2);
    form->UpdateState();
    ASSERT_TRUE(form->btnShowRef->isEnabled());
    opened.clear();
    form->btnShowRefClick();
    EXPECT_EQ(opened, QStringList{QStringLiteral("PUIC O DocEntry 77")});

    opened.clear();
    form->btnShowClick();
    EXPECT_EQ(opened, QStringList{QStringLiteral("F061 O:GLDetailed GLDetailed ")});
    ClientDataSet passed;
    passed.SetXMLData(packet);
    EXPECT_EQ(passed.FieldByName(QStringLiteral("CurrCode")).AsString(), QStringLiteral("ALLCUR"));
    EXPECT_EQ(passed.FieldByName(QStringLiteral("BeginAcctID")).AsInteger(), 1001);
    EXPECT_EQ(Where("CurrCode"), QStringLiteral("ALLCUR_A"));

    opened.clear();
    form->Print();
    EXPECT_EQ(opened, QStringList{QStringLiteral("PRTB O 明细分类账 2062")});
    EXPECT_EQ(handed, (QStringList{"41 D DATA", "41 D WHERE", "41 R KeyFieldName RowID"}));
    ASSERT_EQ(printed.RecordCount(), ds.RecordCount());
    EXPECT_EQ(printed.FieldByName(QStringLiteral("PrintAcctName")).AsString(), Where("BeginAcctName"));
}

// An error of the opening batch is shown and leaves an empty list; the
// next load works again.
TEST_P(DetailedLedgerForm, OpeningBatchErrorLeavesNoLedger)
{
    Show(1001, 2, 2);
    ASSERT_EQ(form->cdsData->RecordCount(), 4);
    // The server's error of the batch, and a failure of the call itself.
    form->SetBatchRunner(std::make_unique<BookBatch::BatchRunner>([](const QString&) {},
                                                                 [] { return QStringLiteral("开户余额表不可读"); }));
    form->LoadData(true);
    EXPECT_EQ(form->cdsData->RecordCount(), 0);
    form->SetBatchRunner(std::make_unique<BookBatch::BatchRunner>(
        [](const QString&) { throw platform::Error(QStringLiteral("与应用服务器的连接中断")); },
        [] { return QString(); }));
    form->LoadData(true);
    EXPECT_EQ(form->cdsData->RecordCount(), 0);
    expectedMessages = QStringList{QStringLiteral("error:开户余额表不可读"), QStringLiteral("error:与应用服务器的连接中断")};
    form->SetBatchRunner(std::make_unique<BookBatch::BatchRunner>());
    form->LoadData(true);
    EXPECT_EQ(form->cdsData->RecordCount(), 4);
}

// 100 000 lines of 0.01 and 0.07 through the provider, the opening batch
// over the open periods before them and the client pass: exact to the fen.
TEST_P(DetailedLedgerForm, ManyLinesStayExact)
{
    if (GetParam() != Backend::SQLite)
        GTEST_SKIP() << "one provider run";
    // 10 000 vouchers of 2027-04 (period 16), each ten debit lines of 1001
    // (five of 0.01, five of 0.07) and one credit line of 2202 of 0.40.
    auto& db = env->server.Set(QStringLiteral("demo"));
    constexpr int vouchers = 10000;
    QStringList heads, lines;
    auto flush = [&db](const char* insert, QStringList& rows) {
        if (rows.isEmpty())
            return;
        db.Execute(QLatin1String(insert) + rows.join(u','));
        rows.clear();
    };
    const char* headInsert = "INSERT INTO T0210100 (DocEntry, NumCa, NumDesc, DocNum, PeriodID, DocDate, DocStatus, DueTag, "
                             "ApproveTag, AutoTag, Maker) VALUES ";
    const char* lineInsert = "INSERT INTO T0210120 (DocEntry, DocIt, ItAcctID, ItCur, ExchRate, ItDebit, ItCredit, ItDebitFC, "
                             "ItCreditFC) VALUES ";
    for (int v = 0; v < vouchers; ++v) {
        const int doc = 500000 + v;
        heads << QStringLiteral("(%1, 1, '记', '%2', 16, '2027-04-%3', 'CG', 0, 0, 'N', '张三')")
                     .arg(doc)
                     .arg(v + 1)
                     .arg(1 + v % 30, 2, 10, QLatin1Char('0'));
        for (int it = 1; it <= 10; ++it) {
            const char* amount = it % 2 ? "0.01" : "0.07";
            lines << QStringLiteral("(%1, %2, 1001, 'RMB', 1, %3, NULL, %3, NULL)").arg(doc).arg(it).arg(QLatin1String(amount));
        }
        lines << QStringLiteral("(%1, 11, 2202, 'RMB', 1, NULL, 0.4, NULL, 0.4)").arg(doc);
        if (heads.size() == 500)
            flush(headInsert, heads);
        if (lines.size() >= 550)
            flush(lineInsert, lines);
    }
    flush(headInsert, heads);
    flush(lineInsert, lines);

    Show(1001, 16, 16);
    ClientDataSet& ds = *form->cdsData;
    ASSERT_EQ(ds.RecordCount(), 1 + 100000 + 2);
    EXPECT_EQ(Value(0, "ItBalance"), QStringLiteral("2457"));
    EXPECT_EQ(Value(100001, "ItExExplanation"), QStringLiteral("本期合计"));
    EXPECT_EQ(Value(100001, "ItDebit"), QStringLiteral("4000"));
    EXPECT_EQ(Value(100002, "ItBalance"), QStringLiteral("6457"));
    EXPECT_EQ(Value(100000, "ItBalance"), QStringLiteral("6457"));
}

// Without a right on the ledger: an empty list, no opening or totals, no
// drill-down.
TEST_P(DetailedLedgerForm, NoRightGivesAnEmptyList)
{
    form->SetAccessLevel(0);
    Show(1001, 2, 2);
    EXPECT_EQ(form->cdsData->RecordCount(), 0);
    EXPECT_FALSE(form->btnShowDoc->isEnabled());
}

// A picture of a loaded ledger with quantities.
TEST_P(DetailedLedgerForm, Render)
{
    if (GetParam() != Backend::SQLite)
        GTEST_SKIP() << "one picture";
    form->ckShowDaySum->SetEditValue(Variant(true));
    Show(1001, 12, 13);
    form->show();
    QApplication::processEvents();
    const QString file = QDir::current().filePath(QStringLiteral("FinGLDetailedB.png"));
    EXPECT_TRUE(form->grab().save(file));
    // A foreign currency with quantities and prices.
    form->ckShowDaySum->SetEditValue(Variant(false));
    Show(1403, 2, 3, QStringLiteral("USD"));
    form->ckShowQty->SetEditValue(Variant(true));
    form->ckShowQtyClick();
    form->resize(1900, 400);
    QApplication::processEvents();
    EXPECT_TRUE(form->grab().save(QDir::current().filePath(QStringLiteral("FinGLDetailedB-USD.png"))));
}

INSTANTIATE_TEST_SUITE_P(Backends, DetailedLedgerForm, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

} // namespace

// The list's number columns hold exact decimals whatever its first line
// holds: after a first line of 200 (a whole number) a line of 0.57 keeps its
// fen in the line, the running balance and the totals, and the balance,
// price and quantity columns the pass fills are decimal columns, not texts.
TEST_P(DetailedLedgerForm, AmountsAfterAWholeFirstLineKeepTheirFen)
{
    auto& db = env->server.Set(QStringLiteral("demo"));
    db.Execute(QStringLiteral("INSERT INTO T0210100 (DocEntry, NumCa, NumDesc, DocNum, PeriodID, DocDate, DocStatus, DueTag, "
                              "ApproveTag, AutoTag, Maker) VALUES (900001, 1, '记', '9001', 3, '2026-03-30', 'CG', 0, 0, 'N', '张三')"));
    db.Execute(QStringLiteral("INSERT INTO T0210120 (DocEntry, DocIt, ItAcctID, ItCur, ExchRate, ItDebit, ItCredit, ItDebitFC, "
                              "ItCreditFC, Qty, Price) VALUES (900001, 1, 1001, 'RMB', 1, 0.57, NULL, 0.57, NULL, 1.5, 0.38), "
                              "(900001, 2, 2202, 'RMB', 1, NULL, 0.57, NULL, 0.57, NULL, NULL)"));
    Show(1001, 2, 3);
    EXPECT_EQ(Rows(), (QStringList{"期初余额:1000", ":1200", "本期合计:1200", "本年累计:1200", ":1200.57", "本期合计:1200.57",
                                   "本年累计:1200.57"}));
    EXPECT_EQ(Value(1, "ItDebit"), QStringLiteral("200"));
    EXPECT_EQ(Value(4, "ItDebit"), QStringLiteral("0.57"));
    EXPECT_EQ(Value(4, "DebitQty"), QStringLiteral("1.5"));
    EXPECT_EQ(Value(5, "ItDebit"), QStringLiteral("0.57"));
    EXPECT_EQ(Value(6, "ItDebit"), QStringLiteral("1000.57"));
    for (const char* name : {"ItDebit", "ItCredit", "DebitQty", "Qty", "ItBalance", "ItBalanceFC", "BalancePrice"})
        EXPECT_EQ(form->cdsData->FieldByName(QLatin1String(name)).DataType(), platform::FieldType::FMTBcd) << name;
}
