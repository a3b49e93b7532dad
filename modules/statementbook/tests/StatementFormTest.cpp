// The statement forms on the in-process server of a temporary account set:
// the ledger of LedgerBookFixture.h posted and closed through 2026-12
// (2027-01 current, its vouchers unposted) and two balance sheet templates.
// The first open computes the first template for the default periods; the
// values against the fixture's reference to the fen; the grid of two groups
// × three values with its captions, HideRN and colours; the foreign names;
// "包含未登帐凭证"; a template switch rebuilding the columns (NullStr behind
// one group); the tax file's bytes; a failing batch keeping the statement
// shown; a second client posting in the middle of a computation; the
// profit statement's defaults and period errors; no level, no rows.
// Pictures: statement-balance-sheet.png, statement-balance-sheet-en.png.

#include "framework/tests/FrameworkSetTest.h"
#include "modules/statementbook/StatementBForm.h"
#include "modules/statementbook/StatementIfDBFrame.h"
#include "modules/statementbook/tests/StatementTemplates.h"

#include "framework/QXDllExport.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "ledger/BookBatch.h"
#include "modules/bookbase/tests/LedgerShellFixture.h"
#include "modules/glqueryframes/GLFrameFields.h"
#include "modules/periodclose/tests/MessageLog.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Editors.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"
#include "testing/PluginFixture.h"
#include "testing/PrintProbe.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSpinBox>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using platform::ClientDataSet;
using platform::Decimal;
using platform::Variant;
using namespace statementtest;

namespace {

// Two groups × three values: assets with a heading, two account items and
// their subtotal; liabilities with the payables and their subtotal (its
// line numbers hidden).
Template BalanceSheet()
{
    Template t;
    t.id = 1;
    t.type = 1;
    t.desc = QStringLiteral("资产负债表（标准）");
    t.valueCount = 3;
    t.columns = {{QStringLiteral("年初数"), QStringLiteral("Opening")},
                 {QStringLiteral("期末数"), QStringLiteral("Closing")},
                 {QStringLiteral("本期借方"), QStringLiteral("Debit")}};
    t.groups = {{QStringLiteral("资产"), QStringLiteral("Assets"), QStringLiteral("行次"), QStringLiteral("Line")},
                {QStringLiteral("负债及所有者权益"), QStringLiteral("Liabilities"), QStringLiteral("行次"), QStringLiteral("Line"),
                 true}};
    t.items = {{101, QStringLiteral("01."), 1, QStringLiteral("流动资产"), QStringLiteral("Current assets"), 0, true, false,
                false, false, false, 1},
               {102, QStringLiteral("01.01."), 1, QStringLiteral("货币资金"), QStringLiteral("Cash"), 1, false, false, true,
                false, true, 2},
               {103, QStringLiteral("01.02."), 1, QStringLiteral("应收账款"), QStringLiteral("Receivables"), 2, false, false,
                true, false, true, 2},
               {104, QStringLiteral("02."), 1, QStringLiteral("资产合计"), QStringLiteral("Total assets"), 3, false, true, false,
                false, true, 1},
               {105, QStringLiteral("03."), 2, QStringLiteral("应付账款"), QStringLiteral("Payables"), 4, false, false, true,
                false, true, 1},
               {106, QStringLiteral("04."), 2, QStringLiteral("负债合计"), QStringLiteral("Total liabilities"), 5, false, true,
                false, false, true, 1}};
    t.acct = {{102, 1, 1, 1001, QStringLiteral("C")},   {102, 1, 2, 1002, QStringLiteral("C")},
              {102, 2, 1, 1001, QStringLiteral("Y")},   {102, 2, 2, 1002, QStringLiteral("Y")},
              {102, 3, 1, 1001, QStringLiteral("JF")},  {103, 1, 1, 1122, QStringLiteral("NC")},
              {103, 2, 1, 1122, QStringLiteral("JY")},  {105, 1, 1, 2202, QStringLiteral("C")},
              {105, 2, 1, 2202, QStringLiteral("Y")},   {105, 3, 1, 2202, QStringLiteral("JF")}};
    for (int k = 1; k <= 3; ++k)
        t.sums << SumRow{104, k, 1, 102} << SumRow{104, k, 2, 103} << SumRow{106, k, 1, 105};
    return t;
}

// One group, one value: the balance sheet's empty column shows.
Template OneGroup()
{
    Template t;
    t.id = 2;
    t.type = 1;
    t.desc = QStringLiteral("资产负债表（单栏）");
    t.valueCount = 1;
    t.columns = {{QStringLiteral("期末数"), QStringLiteral("Closing")}};
    t.items = {{201, QStringLiteral("01."), 1, QStringLiteral("库存现金"), QStringLiteral("Cash on hand"), 1, false, false, true}};
    t.acct = {{201, 1, 1, 1001, QStringLiteral("Y")}};
    return t;
}

class StatementForm : public frameworktest::FrameworkSetTest {
protected:
    void SetUp() override { Start({2091, 2092}); }
    void Start(std::initializer_list<int> rights)
    {
        if (!StartPlugin())
            return;
        ledger = std::make_unique<ledgertest::LedgerBook>(env->server.Set(QStringLiteral("demo")));
        Seed(ledger->Db(), BalanceSheet());
        Seed(ledger->Db(), OneGroup());
        ledgertest::OpenShellOnLedger(*env, *ledger, rights);
        if (HasFatalFailure())
            return;
        StartFramework();
        QXDllExport::SysInitInfoData->Close();
        QXDllExport::SysInitInfoData->Open();
    }
    void TearDown() override
    {
        form.reset();
        in.reset();
        env.reset();
    }

    template <class F = TFinGLBalanceSheetBForm>
    TStatementBForm& Form()
    {
        form.reset(TQXCustomForm::Create<F>());
        bool canShow = true;
        form->PrepareModule(canShow);
        EXPECT_TRUE(canShow);
        form->resize(1200, 420);
        form->show();
        QApplication::processEvents();
        return *form;
    }
    TStatementIfDBFrame& Frame() { return *form->QueryFrame; }

    // The value of a cell of the shown statement ("" for NULL).
    QString Cell(int rowID, const QString& field)
    {
        ClientDataSet& d = *form->cdsData;
        for (int r = 0; r < d.RecordCount(); ++r)
            if (d.ValueAt(r, d.FieldByName(QStringLiteral("RowID")).Index()).ToInt() == rowID) {
                const Variant v = d.ValueAt(r, d.FieldByName(field).Index());
                return v.IsNull() || v.IsEmpty() ? QString() : Decimal::FromVariant(v).ToString();
            }
        return QStringLiteral("<no row>");
    }
    QString Text(int rowID, const QString& field)
    {
        ClientDataSet& d = *form->cdsData;
        for (int r = 0; r < d.RecordCount(); ++r)
            if (d.ValueAt(r, d.FieldByName(QStringLiteral("RowID")).Index()).ToInt() == rowID)
                return d.ValueAt(r, d.FieldByName(field).Index()).ToString();
        return QStringLiteral("<no row>");
    }
    QStringList VisibleColumns()
    {
        QStringList out;
        for (platform::ui::GridColumn* c : form->grdData->ColumnsInDisplayOrder())
            if (c->Visible())
                out << c->FieldName();
        return out;
    }
    QStringList Captions()
    {
        QStringList out;
        for (platform::ui::GridColumn* c : form->grdData->ColumnsInDisplayOrder())
            if (c->Visible())
                out << c->Caption();
        return out;
    }

    // The expected values of template 1 for period 13 from the reference.
    struct Expected {
        QString cashOpen, cashClose, cashDebit, recvOpen, recvDebitSide, payOpen, payClose, payDebit;
    };
    Expected Reference(bool unposted)
    {
        const ledgertest::Table all = ledgertest::LedgerBook::AllCurrencies(ledger->Reference(13, unposted));
        const auto row = [&](int acct) { return all.value(QStringLiteral("13|%1|").arg(acct)); };
        const auto s = [](const Decimal& d) { return d.ToString(); };
        Expected e;
        e.cashOpen = s(row(1001)[1] + row(1002)[1]);
        e.cashClose = s(row(1001)[16] + row(1002)[16]);
        e.cashDebit = s(row(1001)[4]);
        e.recvOpen = s(row(1122)[1]);
        e.recvDebitSide = s(row(1122)[16] > Decimal() ? row(1122)[16] : Decimal());
        e.payOpen = s(-row(2202)[1]);
        e.payClose = s(-row(2202)[16]);
        e.payDebit = s(row(2202)[4]);
        return e;
    }
    void ExpectValues(const Expected& e)
    {
        EXPECT_EQ(Cell(1, "ItemValue11"), QString());   // the heading computes nothing
        EXPECT_EQ(Cell(2, "ItemValue11"), e.cashOpen);
        EXPECT_EQ(Cell(2, "ItemValue12"), e.cashClose);
        EXPECT_EQ(Cell(2, "ItemValue13"), e.cashDebit);
        EXPECT_EQ(Cell(3, "ItemValue11"), e.recvOpen);
        EXPECT_EQ(Cell(3, "ItemValue12"), e.recvDebitSide);
        EXPECT_EQ(Cell(3, "ItemValue13"), QStringLiteral("0"));   // computed, no data
        EXPECT_EQ(Cell(4, "ItemValue11"), (*Decimal::FromString(e.cashOpen) + *Decimal::FromString(e.recvOpen)).ToString());
        EXPECT_EQ(Cell(1, "ItemValue21"), e.payOpen);
        EXPECT_EQ(Cell(1, "ItemValue22"), e.payClose);
        EXPECT_EQ(Cell(2, "ItemValue22"), e.payClose);
        EXPECT_EQ(Cell(2, "ItemValue23"), e.payDebit);
    }

    periodtest::Messages messages;
    std::unique_ptr<ledgertest::LedgerBook> ledger;
    std::unique_ptr<TStatementBForm> form;
};

} // namespace

TEST_P(StatementForm, TheFirstOpenComputesTheFirstTemplateToTheFen)
{
    TStatementBForm& f = Form();
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'\n').toStdString();
    // Defaults: the current period's year, periods 1 to 1 (2027-01).
    EXPECT_EQ(Frame().periods->BeginYear(), 2027);
    EXPECT_EQ(Frame().periods->BeginPeriod(), 1);
    EXPECT_EQ(Frame().periods->EndPeriod(), 1);
    EXPECT_EQ(Frame().TemplateID(), 1);
    EXPECT_EQ(f.GetTitle(), QStringLiteral("资产负债表（标准）"));
    EXPECT_FALSE(f.grdData->ColumnMoving()) << "the balance sheet's columns stay";
    const ClientDataSet& where = *Frame().cdsWhere;
    EXPECT_EQ(glqueryframes::Number(where, "BeginPeriodID"), 13);
    EXPECT_EQ(glqueryframes::Number(where, "EndPeriodID"), 13);
    EXPECT_EQ(where.FieldByName(QStringLiteral("EndDate")).Value().ToDateTime().Date(), QDate(2027, 1, 31));
    EXPECT_EQ(glqueryframes::Text(where, "ReportName"), QStringLiteral("资产负债表（标准）"));
    EXPECT_EQ(glqueryframes::Text(where, "CurrCode"), QStringLiteral("ALLCUR"));
    ASSERT_NE(where.FindField(QStringLiteral("CurrName")), nullptr);

    ExpectValues(Reference(true));
    // Two groups × three values: the second group's line numbers hidden.
    EXPECT_EQ(VisibleColumns(), (QStringList{"ItemDesc1", "LineNum1", "ItemValue11", "ItemValue12", "ItemValue13", "ItemDesc2",
                                             "ItemValue21", "ItemValue22", "ItemValue23"}));
    EXPECT_EQ(Captions(), (QStringList{"资产", "行次", "年初数", "期末数", "本期借方", "负债及所有者权益", "年初数", "期末数",
                                       "本期借方"}));
    EXPECT_EQ(Text(2, "ItemDesc1"), QString(QChar(0x3000)) + QChar(0x3000) + QStringLiteral("货币资金"));
    // Colours (off the focused row): the subtotals olive, the heading navy,
    // a leaf the grid's own.
    f.cdsData->Last();
    EXPECT_EQ(f.CellColour(3, 1), QColor()) << "the focused row";
    f.cdsData->First();
    EXPECT_EQ(f.CellColour(3, 1), QColor(0x80, 0x80, 0x00));
    EXPECT_EQ(f.CellColour(1, 2), QColor(0x80, 0x80, 0x00));
    EXPECT_EQ(f.CellColour(1, 1), QColor());
    EXPECT_EQ(f.CellColour(0, 1), QColor()) << "the focused row";
    f.cdsData->Last();
    const QColor navy = f.CellColour(0, 1);
    EXPECT_TRUE(navy.isValid() && navy.blue() >= 0x80 && navy.red() < 8 && navy.green() < 8) << navy.name().toStdString();
    EXPECT_EQ(f.CellColour(0, 2), QColor());
    EXPECT_TRUE(f.grab().save(QStringLiteral("statement-balance-sheet.png")));
}

TEST_P(StatementForm, OptionsAndTemplatesRecomputeAndRebuildTheGrid)
{
    TStatementBForm& f = Form();
    // Foreign names: item texts and every caption.
    Frame().ckEn->click();
    QApplication::processEvents();
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'\n').toStdString();
    EXPECT_EQ(Text(2, "ItemDesc1"), QString(QChar(0x3000)) + QChar(0x3000) + QStringLiteral("Cash"));
    EXPECT_EQ(Captions(), (QStringList{"Assets", "Line", "Opening", "Closing", "Debit", "Liabilities", "Opening", "Closing",
                                       "Debit"}));
    EXPECT_TRUE(f.grab().save(QStringLiteral("statement-balance-sheet-en.png")));
    Frame().ckEn->click();
    // Without unposted vouchers: the posted amounts rolled forward.
    Frame().ckDueTag->click();
    QApplication::processEvents();
    EXPECT_FALSE(glqueryframes::Flag(*Frame().cdsWhere, "DueTag"));
    ExpectValues(Reference(false));
    EXPECT_NE(Reference(false).cashClose, Reference(true).cashClose);
    // The one-group template: its columns, and the empty column behind them.
    Frame().edTempDesc->SetEditValue(Variant(2));
    f.LoadData(true);
    EXPECT_EQ(VisibleColumns(), (QStringList{"ItemDesc1", "LineNum1", "ItemValue11", "NullStr"}));
    EXPECT_EQ(Captions(), (QStringList{"项目", "行号", "期末数", " "}));
    EXPECT_EQ(f.GetTitle(), QStringLiteral("资产负债表（单栏）"));
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'\n').toStdString();
}

// The tax file: per row and group with a line number the line number and
// the group's values, plain decimals, CRLF; the heading (no line number)
// writes nothing.
TEST_P(StatementForm, TheTaxFileWritesOneLinePerNumberedLineAndGroup)
{
    TStatementBForm& f = Form();
    const Expected e = Reference(true);
    const QString total = (*Decimal::FromString(e.cashOpen) + *Decimal::FromString(e.recvOpen)).ToString();
    const QString totalClose = (*Decimal::FromString(e.cashClose) + *Decimal::FromString(e.recvDebitSide)).ToString();
    const QString totalDebit = e.cashDebit;
    // Row 1: the heading has no number, the payables 4; row 2: cash 1 and
    // the liabilities' total 5; row 3: receivables 2; row 4: the total 3.
    const QByteArray expected =
        (QStringLiteral("4,%1,%2,%3\r\n").arg(e.payOpen, e.payClose, e.payDebit) +
         QStringLiteral("1,%1,%2,%3\r\n").arg(e.cashOpen, e.cashClose, e.cashDebit) +
         QStringLiteral("5,%1,%2,%3\r\n").arg(e.payOpen, e.payClose, e.payDebit) +
         QStringLiteral("2,%1,%2,0\r\n").arg(e.recvOpen, e.recvDebitSide) +
         QStringLiteral("3,%1,%2,%3\r\n").arg(total, totalClose, totalDebit))
            .toLatin1();
    EXPECT_EQ(f.TaxFileText(), expected);
    EXPECT_EQ(f.TaxFileName(), QStringLiteral(" - 2027年1月 - 资产负债表（标准）").prepend(
                                   glqueryframes::Text(*QXDllExport::SysInitInfoData, "UseOrg")));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tax.txt"));
    f.AskFileName = [&](const QString&) { return path; };
    f.ExportTaxFile();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), expected);
    // Cancelled: nothing written.
    f.AskFileName = [](const QString&) { return QString(); };
    f.ExportTaxFile();
}

// Printing hands the statement rows and the condition record to the real
// list print form ("PRTB" of bin/Lib/printbay.so), whose template for the
// balance sheet's type prints them: the template's name and periods from
// the record, per line both groups' items and values.
TEST_P(StatementForm, PrintsTheStatementWithItsConditionRecord)
{
    env->AddModules({{QStringLiteral("PRTB"), QStringLiteral("printbay.dll"), QStringLiteral("TPrtBrowseChildForm")}});
    platform::report::Report report = tallytest::RowReport(
        QStringLiteral("frxDBData"), QStringLiteral("[<frxDBData.\"LineNum1\">]|[<frxDBData.\"ItemValue12\">]|"
                                                    "[<frxDBData.\"LineNum2\">]|[<frxDBData.\"ItemValue22\">]"));
    platform::report::Band title = report.Definition().bands.value(0);
    title.type = platform::report::BandType::ReportTitle;
    title.dataSet.clear();
    title.objects[0].text = QStringLiteral("[<frxDBWhere.\"ReportName\">] [<frxDBWhere.\"BeginPeriodCode\">]-"
                                           "[<frxDBWhere.\"EndPeriodCode\">]");
    report.Definition().bands.prepend(title);
    tallytest::AddPrintTemplate(*env, QStringLiteral("{3C0D1E2F-7575-4B2C-9D3E-000000000001}"), 2091, 1,
                                QStringLiteral("资产负债表"), report);
    TStatementBForm& f = Form();
    const Expected e = Reference(true);
    const QString code = glqueryframes::Text(*Frame().cdsWhere, "EndPeriodCode");
    ASSERT_FALSE(code.isEmpty());
    int handle = 0;
    tallytest::RecordOpenedHandle(*env, handle);
    f.Print();
    ASSERT_GT(handle, 0);
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'\n').toStdString();
    const QString totalClose = (*Decimal::FromString(e.cashClose) + *Decimal::FromString(e.recvDebitSide)).ToString();
    EXPECT_EQ(tallytest::PreviewTexts(tallytest::FormOf(handle)),
              (QStringList{QStringLiteral("资产负债表（标准） %1-%1").arg(code),
                           QStringLiteral("||4|%1").arg(e.payClose),   // the heading: no number, no value
                           QStringLiteral("1|%1|5|%2").arg(e.cashClose, e.payClose),
                           QStringLiteral("2|%1||").arg(e.recvDebitSide),
                           QStringLiteral("3|%1||").arg(totalClose)}));
}

// A batch that fails shows the server's text; the statement shown before
// stays, on the client and on the server.
TEST_P(StatementForm, AFailingBatchKeepsTheStatementShown)
{
    TStatementBForm& f = Form();
    const QString before = Cell(2, "ItemValue12");
    ASSERT_FALSE(before.isEmpty());
    platform::remote::ServerConnection* s = QXDllExport::ShellConnection;
    f.SetBatchRunner(std::make_unique<BookBatch::BatchRunner>(
        [s](const QString& text) {
            // The value set's batch breaks.
            QString t = text;
            if (t.contains(QStringLiteral("#TFinReportPost")))
                t += QStringLiteral("\nSELECT * FROM #TNoSuchTable");
            s->Call(QStringLiteral("ExecuteBatch"), {Variant(t)});
        },
        [s] {
            const Variant e = s->Call(QStringLiteral("GetLastErrorInfo"));
            return e.IsNull() || e.IsEmpty() ? QString() : e.ToString();
        }));
    Frame().ckDueTag->click();
    QApplication::processEvents();
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts[0].startsWith(QStringLiteral("error:"))) << messages.texts[0].toStdString();
    EXPECT_EQ(Cell(2, "ItemValue12"), before);
    f.SetBatchRunner(std::make_unique<BookBatch::BatchRunner>());
    f.RefreshData();
    EXPECT_EQ(Cell(2, "ItemValue12"), before);
}

// A second client posts the open period while a computation without
// unposted vouchers runs (after its first value set, before the movement
// set): the computation still sees one ledger.
TEST_P(StatementForm, ASecondClientPostingMidComputationChangesNothing)
{
    Template t;
    t.id = 3;
    t.desc = QStringLiteral("资产负债表（对账）");
    t.columns = {{QStringLiteral("期末数"), QString()}, {QStringLiteral("本期实际发生额"), QString()}};
    t.items = {{301, QStringLiteral("01."), 1, QStringLiteral("库存现金"), QString(), 1, false, false, true}};
    t.acct = {{301, 1, 1, 1001, QStringLiteral("Y")}, {301, 2, 1, 1001, QStringLiteral("SY")}};
    Seed(ledger->Db(), t);
    TStatementBForm& f = Form();
    Frame().edTempDesc->SetEditValue(Variant(3));
    Frame().ckDueTag->SetEditValue(Variant(false));
    glqueryframes::PostRecord(*Frame().cdsWhere);
    f.LoadData(true);
    const QString y = Cell(1, "ItemValue11"), sy = Cell(1, "ItemValue12");
    platform::remote::ServerConnection* s = QXDllExport::ShellConnection;
    auto other = env->server.Connect(tallytest::ConnectionKind::Local);
    ASSERT_EQ(env->server.Login(*other, QStringLiteral("Administrator"), QString(), QStringLiteral("demo")), 0);
    bool posted = false;
    f.SetBatchRunner(std::make_unique<BookBatch::BatchRunner>(
        [&, s](const QString& text) {
            s->Call(QStringLiteral("ExecuteBatch"), {Variant(text)});
            if (!posted && text.contains(QStringLiteral("#TFinReportPost"))) {
                posted = true;
                EXPECT_GT(ledgertest::LedgerBook::Post(*other, 13), 0);
            }
        },
        [s] {
            const Variant e = s->Call(QStringLiteral("GetLastErrorInfo"));
            return e.IsNull() || e.IsEmpty() ? QString() : e.ToString();
        }));
    f.LoadData(true);
    ASSERT_TRUE(posted);
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'\n').toStdString();
    EXPECT_EQ(Cell(1, "ItemValue11"), y);
    EXPECT_EQ(Cell(1, "ItemValue12"), sy);
    // The next computation sees the posting.
    f.LoadData(true);
    EXPECT_NE(Cell(1, "ItemValue12"), sy);
}

// The profit statement: no template of its kind, nothing computed; its
// begin period the quarter's first; an end period the year lacks refused.
TEST_P(StatementForm, TheProfitStatementsFrameDefaultsAndPeriodErrors)
{
    TStatementBForm& f = Form<TFinGLProfitLossBForm>();
    EXPECT_EQ(Frame().TemplateID(), 0);
    EXPECT_EQ(f.cdsData->RecordCount(), 0);
    EXPECT_EQ(Frame().lbType->text(), QStringLiteral("利润表"));
    EXPECT_TRUE(f.grdData->ColumnMoving()) << "the profit statement's columns move";
    EXPECT_EQ(Frame().periods->BeginPeriod(), 1);
    EXPECT_TRUE(Frame().periods->edBeginPeriod->isEnabled());
    EXPECT_EQ(Frame().cdsWhere->FindField(QStringLiteral("CurrName")), nullptr);
    // The begin period follows and leads the end period; the end year the year.
    Frame().periods->SetEnd(2027, 2);
    Frame().periods->sbBeginPeriod->setValue(5);
    EXPECT_EQ(Frame().periods->EndPeriod(), 5);
    Frame().periods->sbBeginYear->setValue(2026);
    EXPECT_EQ(Frame().periods->EndYear(), 2026);
    Frame().periods->SetEnd(2026, 13);
    EXPECT_THROW(Frame().ResolvePeriods(), platform::Error);
    try {
        Frame().ResolvePeriods();
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("输入结束会计期间无效。"));
    }
    // Before the GL start (2026-02): the begin moves to the start.
    Frame().periods->SetBegin(2026, 1);
    Frame().periods->SetEnd(2026, 3);
    Frame().ResolvePeriods();
    EXPECT_EQ(Frame().periods->BeginPeriod(), ledgertest::kStart);
    EXPECT_EQ(glqueryframes::Number(*Frame().cdsWhere, "BeginPeriodID"), ledgertest::kStart);
}

INSTANTIATE_TEST_SUITE_P(Backends, StatementForm, ::testing::Values(tallytest::Backend::SQLite, tallytest::Backend::PostgreSQL),
                         [](const auto& param) { return tallytest::BackendText(param.param); });

// Without a level on the statement's type nothing is computed or shown.
class StatementFormNoRight : public StatementForm {
protected:
    void SetUp() override { Start({}); }
};

TEST_P(StatementFormNoRight, LevelZeroShowsNoRows)
{
    TStatementBForm& f = Form();
    EXPECT_EQ(f.AccessLevel(), 0);
    EXPECT_EQ(f.cdsData->RecordCount(), 0);
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Backends, StatementFormNoRight, ::testing::Values(tallytest::Backend::SQLite, tallytest::Backend::PostgreSQL),
                         [](const auto& param) { return tallytest::BackendText(param.param); });
