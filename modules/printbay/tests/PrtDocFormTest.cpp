// The document print form "PRTD" in a running shell: one document at a
// time with its lines padded to whole pages, the totals in capital
// figures, the line clean-up of a single document, navigation with each
// document's own template, and the batch print of several documents on
// one printer with its three-second timer and progress dialog.

#include "modules/printbay/tests/PrintFormFixture.h"
#include "platform/ui/ReportPrint.h"
#include "testing/ModalSteps.h"

#include <QDialog>
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using platform::FieldType;
using platform::Variant;
using printtest::Column;
using printtest::Packet;

namespace {

// These numbers serve twice: as the argument that tells PRTD which kind of document it shows, and
// as the right SetUp grants before a test opens a form.
constexpr int InvoiceType = 8102;
constexpr int VoucherType = 2101;
// InvoiceTpl and OtherTpl both belong to the invoice type, so a run of invoices can switch between
// them; VoucherTpl is added by the voucher test alone.
const QString InvoiceTpl = QStringLiteral("{5A0C1D2E-2222-4B2C-9D3E-000000000001}");
const QString OtherTpl = QStringLiteral("{5A0C1D2E-2222-4B2C-9D3E-000000000002}");
const QString VoucherTpl = QStringLiteral("{5A0C1D2E-2222-4B2C-9D3E-000000000003}");

// PrintTemplateID names the template a document asks for; an empty cell leaves the choice to the
// form. An empty DocTotalFC still prints, as 零元整.
const QList<Column> EntryColumns{{"DocEntry", FieldType::Integer},   {"DocNum", FieldType::String, 20},
                                 {"DocTotal", FieldType::Currency},  {"DocTotalFC", FieldType::Currency},
                                 {"PrintTemplateID", FieldType::String, 64}};
// Cells are matched to columns by position, so the rows built by Lines must keep this order.
const QList<Column> ItemColumns{{"DocEntry", FieldType::Integer}, {"DocIt", FieldType::Integer},
                                {"ItNum", FieldType::Integer},    {"PartCode", FieldType::String, 20}};

// Lines of a document: DocIt 1…n with PartCode P<DocEntry>-<it>.
QList<QStringList> Lines(int entry, int count, int firstIt = 1)
{
    // DocIt and ItNum get the same value, so with firstIt at 1 or more no generated line falls
    // under the rule that drops ItNum 0. Lines(2, 1) gives the single row 2, 1, 1, P2-1.
    QList<QStringList> rows;
    for (int i = 0; i < count; ++i)
        rows << QStringList{QString::number(entry), QString::number(firstIt + i), QString::number(firstIt + i),
                            QStringLiteral("P%1-%2").arg(entry).arg(firstIt + i)};
    return rows;
}

// Fixture for the document form. SetUp adds two invoice templates that differ in layout and in
// padding; OpenInvoices sends the data and then starts the form, so a test can compare the
// rendered texts. Tests that need another document type add their own template and send the
// packets themselves.
class PrtDocForm : public printtest::PrintForms {
protected:
    void SetUp() override
    {
        PrintForms::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function, so it has
        // to be checked here before env is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        env->GrantRight(InvoiceType);
        env->GrantRight(VoucherType);
        // The head prints both totals in words, the page count and the document number; each line
        // then yields two texts, DocIt and PartCode. PageItemCount 5 pads a document to a multiple
        // of five lines: 7 become 10, 2 become 5.
        AddTemplate(InvoiceTpl, InvoiceType, 1, QStringLiteral("发票"), [](const QString& file) {
            printtest::WriteTemplate(file, QStringLiteral("[CapitalTotal]|[CapitalTotalFC]|[DocTotalPages#]|[<frxDBEntry.\"DocNum\">]"),
                                     QStringLiteral("frxDBItem"), {QStringLiteral("DocIt"), QStringLiteral("PartCode")},
                                     {{QStringLiteral("PageItemCount"), QStringLiteral("5")}});
        });
        // This template sets no PageItemCount, so no filler lines are added: a document with one
        // line renders as the head text and one PartCode.
        AddTemplate(OtherTpl, InvoiceType, 2, QStringLiteral("另一式样"), [](const QString& file) {
            printtest::WriteTemplate(file, QStringLiteral("另一式样 [<frxDBEntry.\"DocNum\">]"), QStringLiteral("frxDBItem"),
                                     {QStringLiteral("PartCode")}, {});
        });
    }
    // Both packets go out before "R", which makes the form render what it has received. The names
    // are "Entry" and "item" here but "ENTRY" and "Item" in the voucher test, so the form must
    // accept them in either case.
    int OpenInvoices(const QList<QStringList>& entries, const QList<QStringList>& items, const QString& runName = {})
    {
        const int handle = env->Open(QStringLiteral("PRTD"), 0, QStringLiteral("O"), QStringLiteral("销售发票"),
                                     Variant(InvoiceType));
        EXPECT_GT(handle, 0);
        // EXPECT_GT records a failure but carries on, so this return keeps data from being sent to
        // a form that did not open.
        if (handle <= 0)
            return handle;
        Send(handle, QStringLiteral("D"), QStringLiteral("Entry"), Variant(Packet(EntryColumns, entries)));
        Send(handle, QStringLiteral("D"), QStringLiteral("item"), Variant(Packet(ItemColumns, items)));
        Send(handle, QStringLiteral("R"), runName);
        return handle;
    }
};

} // namespace

TEST_P(PrtDocForm, LinesPaddedToWholePagesWithTheTotalsInCapitalFigures)
{
    // Seven lines, one without a part and one with ItNum 0 (both dropped).
    QList<QStringList> items = Lines(5, 7);
    // If both lines stayed there would be nine, and one filler would still make ten. The row that
    // gives a missed clean-up away is DocIt 9, which would show P5-9 where a filler has an empty
    // text.
    items << QStringList{QStringLiteral("5"), QStringLiteral("8"), QStringLiteral("8"), QString()}
          << QStringList{QStringLiteral("5"), QStringLiteral("9"), QStringLiteral("0"), QStringLiteral("P5-9")};
    const int handle = OpenInvoices({{QStringLiteral("5"), QStringLiteral("XS-001"), QStringLiteral("1234.56"),
                                      QStringLiteral("100"), QString()}},
                                    items);
    ASSERT_GT(handle, 0);
    EXPECT_EQ(Label(handle), QStringLiteral("打印模板：发票"));
    // 1234.56 and 100 in words, then 2 pages for ten lines at five a page, then the document
    // number. With two texts per line the full list holds 1 + 10 * 2 = 21 entries.
    QStringList expected{QStringLiteral("壹仟贰佰叁拾肆元伍角陆分|壹佰元整|2|XS-001")};
    for (int it = 1; it <= 7; ++it)
        expected << QString::number(it) << QStringLiteral("P5-%1").arg(it);
    for (int it = 8; it <= 10; ++it)
        expected << QString::number(it) << QString();   // filler lines: DocIt only
    const QStringList texts = Texts(handle);
    EXPECT_EQ(texts, expected) << Dump(handle).toStdString();
    // Rendering again keeps ten lines.
    Click(handle, "sbFrist");
    EXPECT_EQ(Texts(handle), expected);
    // With one document the tooltip is 打印 followed by the title given to Open; the navigation
    // test, with three documents, expects 打印全部 instead.
    EXPECT_EQ(Child(handle, "sbPrint")->toolTip(), QStringLiteral("打印销售发票"));
    Render(handle, "prtd-invoice.png");
}

TEST_P(PrtDocForm, VoucherTotalsAndTheCleanUpRules)
{
    // The template prints ItAcctID alone and sets no PageItemCount, so a dropped line shows as a
    // missing text and no filler can blur the result.
    AddTemplate(VoucherTpl, VoucherType, 1, QStringLiteral("凭证"), [](const QString& file) {
        printtest::WriteTemplate(file, QStringLiteral("[CapitalTotal]|[CapitalTotalFC]"), QStringLiteral("frxDBItem"),
                                 {QStringLiteral("ItAcctID")}, {});
    });
    // There is no DocTotal or DocTotalFC column here, so the words for both totals have to come
    // from DocDebit.
    const QList<Column> voucher{{"DocEntry", FieldType::Integer}, {"DocDebit", FieldType::Currency},
                                {"PeriodCode", FieldType::String, 10}, {"DocSNum", FieldType::String, 10}};
    const QList<Column> lines{{"DocEntry", FieldType::Integer}, {"DocIt", FieldType::Integer},
                              {"ItNum", FieldType::Integer}, {"ItAcctID", FieldType::Integer}};
    // Sends the same three lines whatever the entries are, all for document 1 and with account 0
    // on the second. What matters to the clean-up between the two calls below is therefore the
    // number of documents.
    const auto open = [&](const QList<QStringList>& entries) {
        const int handle = env->Open(QStringLiteral("PRTD"), 0, QStringLiteral("O"), QStringLiteral("会计凭证"),
                                     Variant(VoucherType));
        Send(handle, QStringLiteral("D"), QStringLiteral("ENTRY"), Variant(Packet(voucher, entries)));
        Send(handle, QStringLiteral("D"), QStringLiteral("Item"),
             Variant(Packet(lines, {{"1", "1", "1", "101"}, {"1", "2", "2", "0"}, {"1", "3", "3", "102"}})));
        Send(handle, QStringLiteral("R"), QString());
        return handle;
    };
    int handle = open({{"1", "1234.56", "12", "0007"}});
    ASSERT_GT(handle, 0);
    // The line without an account goes; both totals read the debit.
    EXPECT_EQ(Texts(handle), (QStringList{QStringLiteral("壹仟贰佰叁拾肆元伍角陆分|壹仟贰佰叁拾肆元伍角陆分"),
                                          QStringLiteral("101"), QStringLiteral("102")}));
    EXPECT_EQ(Child(handle, "sbNext")->toolTip(), QStringLiteral("预览下一凭证"));
    env->Form(handle)->close();

    // Two documents sent: no line is dropped.
    handle = open({{"1", "10", "12", "0007"}, {"2", "20", "12", "0008"}});
    ASSERT_GT(handle, 0);
    // Document 1 is shown with its total of 10, and the line with account 0 is still there: the
    // clean-up applies when a single document was sent.
    EXPECT_EQ(Texts(handle), (QStringList{QStringLiteral("壹拾元整|壹拾元整"), QStringLiteral("101"), QStringLiteral("0"),
                                          QStringLiteral("102")}));
}

TEST_P(PrtDocForm, NavigationShowsEachDocumentWithItsOwnTemplate)
{
    // The second entry alone names a template. The line counts 2, 1 and 6 differ, so lines taken
    // from the wrong document would be noticed.
    const int handle = OpenInvoices({{"1", "D1", "1", "", ""}, {"2", "D2", "2", "", OtherTpl}, {"3", "D3", "3", "", ""}},
                                    Lines(1, 2) + Lines(2, 1) + Lines(3, 6));
    ASSERT_GT(handle, 0);
    EXPECT_EQ(Child(handle, "sbPrint")->toolTip(), QStringLiteral("打印全部销售发票"));
    EXPECT_FALSE(Child(handle, "sbFrist")->isEnabled());
    EXPECT_TRUE(Child(handle, "sbNext")->isEnabled());
    // The first document uses the default template: its two lines are padded to five, which makes
    // one page, and its empty second total reads 零元整.
    EXPECT_EQ(Texts(handle).value(0), QStringLiteral("壹元整|零元整|1|D1"));
    Click(handle, "sbNext");
    // The second document asks for its own template; it is remembered.
    EXPECT_EQ(Label(handle), QStringLiteral("打印模板：另一式样"));
    EXPECT_EQ(Texts(handle), (QStringList{QStringLiteral("另一式样 D2"), QStringLiteral("P2-1")}));
    Click(handle, "sbLast");
    EXPECT_FALSE(Child(handle, "sbNext")->isEnabled());
    // Both invoice templates end their head text with DocNum and print PartCode, so this check and
    // the next hold whichever of them is active. The filter on "P3-" leaves fillers and DocIt
    // texts out of the count.
    EXPECT_TRUE(Texts(handle).value(0).endsWith(QStringLiteral("D3")));
    EXPECT_EQ(Texts(handle).filter(QStringLiteral("P3-")).size(), 6);
}

// A "TemplateID" the catalogue lacks: the remembered default stays chosen;
// without one no template is chosen and the preview stays empty.
TEST_P(PrtDocForm, ARequestedTemplateOutsideTheCatalogueKeepsTheDefault)
{
    // The requested id goes out between the data and "R", so the form knows it by the time it
    // first renders.
    const auto open = [&] {
        const int handle = env->Open(QStringLiteral("PRTD"), 0, QStringLiteral("O"), QStringLiteral("销售发票"),
                                     Variant(InvoiceType));
        Send(handle, QStringLiteral("D"), QStringLiteral("Entry"), Variant(Packet(EntryColumns, {{"1", "D1", "1", "", ""}})));
        Send(handle, QStringLiteral("Value"), QStringLiteral("TemplateID"), Variant(QStringLiteral("{no-such-template}")));
        Send(handle, QStringLiteral("R"), QString());
        return handle;
    };
    int handle = open();
    ASSERT_GT(handle, 0);
    // This case has to come first, while the client has no remembered choice. Two invoice
    // templates exist, yet the form picks neither in place of the unknown one.
    EXPECT_TRUE(Texts(handle).isEmpty());
    env->Form(handle)->close();
    // Chosen once on this client (a move to a document with its own template).
    handle = OpenInvoices({{"1", "D1", "1", "", ""}, {"2", "D2", "1", "", OtherTpl}}, Lines(1, 1));
    EXPECT_EQ(Label(handle), QStringLiteral("打印模板：发票"));
    // Without a requested id the form started on the first template. Moving to document 2 switches
    // to OtherTpl, and that switch is what gets remembered for this client.
    Click(handle, "sbNext");
    EXPECT_EQ(Label(handle), QStringLiteral("打印模板：另一式样"));
    env->Form(handle)->close();
    handle = open();
    // The request is the same as the first one, unknown id included; the different result comes
    // from the choice remembered in between.
    EXPECT_EQ(Label(handle), QStringLiteral("打印模板：另一式样"));
}

TEST_P(PrtDocForm, BatchPrintsEveryDocumentOnThePrinterOfOneDialog)
{
    QTemporaryDir out;
    int dialogs = 0;
    bool accept = true;
    // Replaces the print dialog: it counts the calls, directs the printer to a PDF file so that
    // printing leaves something to check, and answers with the current value of accept. It works
    // on locals of this test by reference, so changing accept later changes the next answer.
    platform::ui::SetPrintDialogHook([&](QPrinter& printer) {
        ++dialogs;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(out.filePath(QStringLiteral("first.pdf")));
        return accept;
    });
    const int handle = OpenInvoices({{"1", "D1", "1", "", ""}, {"2", "D2", "2", "", ""}, {"3", "D3", "3", "", ""}},
                                    Lines(1, 2) + Lines(2, 1) + Lines(3, 3));
    ASSERT_GT(handle, 0);
    auto* timer = Child<QTimer>(handle, "timPrint");
    ASSERT_TRUE(timer);
    EXPECT_EQ(timer->interval(), 3000);
    // The real interval is checked first and then shortened, so the batch need not wait three
    // seconds between documents.
    timer->setInterval(20);
    Click(handle, "sbNext");   // shown before the batch: the second document

    // The first print cancelled: nothing printed, the second shown again.
    accept = false;
    // The cancelled dialog must end the batch before a file is written, and must also undo what
    // the batch did to the form: document 2 is back and the preview is enabled.
    Click(handle, "sbPrint");
    EXPECT_EQ(dialogs, 1);
    EXPECT_FALSE(QFileInfo::exists(out.filePath(QStringLiteral("first.pdf"))));
    EXPECT_TRUE(Texts(handle).value(0).endsWith(QStringLiteral("D2")));
    EXPECT_TRUE(Child(handle, "frxPreview")->isEnabled());

    // The whole batch: the dialog once, then the others beside the first.
    accept = true;
    QString progress;
    {
        // The steps must be in place before the click, because Click does not return while the
        // progress dialog is open. The label is copied inside the step, while the dialog still
        // exists.
        tallytest::ModalSteps steps{{QStringLiteral("RunInfoForm"), [&](QDialog& d) {
                                         progress = d.findChild<QLabel*>(QStringLiteral("lbInfo"))->text();
                                     }}};
        Click(handle, "sbPrint");   // returns when the progress dialog closes
        EXPECT_FALSE(steps.timedOut);
    }
    // One dialog comes from the cancelled attempt and one from the batch, although the batch
    // prints three documents.
    EXPECT_EQ(dialogs, 2);
    EXPECT_TRUE(progress.startsWith(QStringLiteral("正在打印：销售发票_"))) << progress.toStdString();
    EXPECT_TRUE(QFileInfo::exists(out.filePath(QStringLiteral("first.pdf"))));
    // Document 1 goes to the file chosen in the dialog; the later ones get files in the same
    // folder, named title_DocNum. Afterwards the form returns to document 2, which was showing
    // when the batch began.
    EXPECT_TRUE(QFileInfo::exists(out.filePath(QStringLiteral("销售发票_D2.pdf"))));
    EXPECT_TRUE(QFileInfo::exists(out.filePath(QStringLiteral("销售发票_D3.pdf"))));
    EXPECT_TRUE(Texts(handle).value(0).endsWith(QStringLiteral("D2")));
    EXPECT_TRUE(Child(handle, "frxPreview")->isEnabled());

    // Stopped at once: the document being printed stays the only one.
    QDir(out.path()).removeRecursively();
    // The files of the full batch have to be gone, or the check for D2 below would find the old
    // one. The folder is made again because the hook still points into it.
    QDir().mkpath(out.path());
    // A longer interval leaves time to press btnYes before the second document is due.
    timer->setInterval(300);
    {
        tallytest::ModalSteps steps{{QStringLiteral("RunInfoForm"), [](QDialog& d) {
                                         QMetaObject::invokeMethod(d.findChild<QWidget*>(QStringLiteral("btnYes")),
                                                                   "click");
                                     }}};
        Click(handle, "sbPrint");
    }
    QTRY_VERIFY_WITH_TIMEOUT(Child(handle, "frxPreview")->isEnabled(), 3000);
    // Waits longer than the 300 ms interval: a timer that was still running would have printed D2
    // by now.
    QTest::qWait(400);
    EXPECT_TRUE(QFileInfo::exists(out.filePath(QStringLiteral("first.pdf"))));
    EXPECT_FALSE(QFileInfo::exists(out.filePath(QStringLiteral("销售发票_D2.pdf"))));
    EXPECT_TRUE(Texts(handle).value(0).endsWith(QStringLiteral("D2")));
    // The hook refers to locals of this test, so it is removed before they go out of scope.
    platform::ui::SetPrintDialogHook({});
}

// Expense rows ("D" with any other name, here as XML text) of the current
// document only; summary rows read whole, by DocIt, to whole pages.
TEST_P(PrtDocForm, ExpensesAndSummaryRowsReachTheTemplate)
{
    AddTemplate(QStringLiteral("{5A0C1D2E-2222-4B2C-9D3E-000000000009}"), 8103, 1, QStringLiteral("退货"),
                [](const QString& file) {
                    platform::report::Report report;
                    // Builds one data band for each of the two sets, so a row prints the name of
                    // its set and its DocIt, and the expected list shows both where a row came
                    // from and in which order it was printed.
                    for (const char* set : {"frxDBExpns", "frxDBSum"}) {
                        platform::report::Band band;
                        band.type = platform::report::BandType::MasterData;
                        band.dataSet = QLatin1String(set);
                        band.height = 60;
                        platform::report::ReportObject o;
                        o.w = 800;
                        o.h = 60;
                        // The arg call replaces both %1 marks, giving
                        // frxDBSum:[<frxDBSum."DocIt">], which prints frxDBSum:3 for a row with
                        // DocIt 3.
                        o.text = QStringLiteral("%1:[<%1.\"DocIt\">]").arg(QLatin1String(set));
                        band.objects << o;
                        report.Definition().bands << band;
                    }
                    // Pads the summary to a multiple of three rows, so the two rows sent get one
                    // filler. No such count is set for the expenses, which stay at their real
                    // rows.
                    report.AddVariable(QStringLiteral("自定义"), QStringLiteral("PageSumCount"), QStringLiteral("3"));
                    report.SaveToFile(file);
                });
    env->GrantRight(8103);
    const int handle =
        env->Open(QStringLiteral("PRTD"), 0, QStringLiteral("O"), QStringLiteral("销售退货"), Variant(8103));
    ASSERT_GT(handle, 0);
    const QList<Column> keyed{{"DocEntry", FieldType::Integer}, {"DocIt", FieldType::Integer}, {"ItNum", FieldType::Integer}};
    Send(handle, QStringLiteral("D"), QStringLiteral("Entry"), Variant(Packet(EntryColumns, {{"4", "TH-1", "1", "", ""}})));
    Send(handle, QStringLiteral("D"), QStringLiteral("Item"), Variant(Packet(ItemColumns, Lines(4, 1))));
    // The binary packet is decoded and encoded again as XML, so this set arrives in another format
    // than the rest. Its row for document 9 must not print, since document 4 is the one shown.
    Send(handle, QStringLiteral("D"), QStringLiteral("Expns"),
         Variant(QString::fromUtf8(platform::EncodeXmlPacket(platform::DecodeBinaryPacket(
             Packet(keyed, {{"4", "1", "1"}, {"9", "1", "1"}, {"4", "2", "2"}}))))));
    // DocIt 1 and 7: the filler (DocIt 3) sorts between them.
    Send(handle, QStringLiteral("D"), QStringLiteral("Sum"), Variant(Packet(keyed, {{"4", "7", "2"}, {"4", "1", "1"}})));
    Send(handle, QStringLiteral("R"), QString());
    // The expenses of this document; the summary by DocIt, one filler.
    const QStringList expected{QStringLiteral("frxDBExpns:1"), QStringLiteral("frxDBExpns:2"), QStringLiteral("frxDBSum:1"),
                               QStringLiteral("frxDBSum:3"), QStringLiteral("frxDBSum:7")};
    // The summary is sent as 7, 1 and printed as 1, 3, 7: the filler takes its place in the DocIt
    // order instead of going to the end.
    EXPECT_EQ(Texts(handle), expected);
    // Again: the filler of the first rendering goes, no real row with it.
    Click(handle, "sbFrist");
    EXPECT_EQ(Texts(handle), expected);
}

PRINTTEST_BACKENDS(PrtDocForm);
