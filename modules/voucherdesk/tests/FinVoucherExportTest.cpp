// The voucher export dialog on the journal's fixture (four vouchers of
// March 2026 with nine lines), the file types, the conditions, the settings
// dialog, and an export read back by the import. SQLite and PostgreSQL.

#include "modules/voucherdesk/import/DefVoucherImportForm.h"
#include "modules/voucherdesk/import/FinVoucherExportForm.h"
#include "modules/voucherdesk/import/FinVoucherInOutForm.h"
#include "modules/voucherdesk/import/VoucherExchangeColumns.h"
#include "modules/voucherdesk/tests/JournalFixture.h"

#include "framework/QXBrowseForm.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/Editors.h"
#include "platform/workbook/Workbook.h"

#include <QFile>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vouchertest;

// QString values in failure messages as text.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

class VoucherExport : public Journal {
protected:
    void SetUp() override
    {
        Journal::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        savedDialog = TChildBrowseForm::RunExportDialog;
    }
    void TearDown() override
    {
        TChildBrowseForm::RunExportDialog = savedDialog;
        exporter.reset();
        Journal::TearDown();
    }
    TFinVoucherExportForm& Exporter(QDate from = QDate(2026, 3, 1), QDate to = QDate(2026, 3, 31))
    {
        exporter.reset(TQXCustomForm::Create<TFinVoucherExportForm>());
        exporter->edBegin->SetEditValue(Variant(platform::DateTime::FromDate(from)));
        exporter->edEnd->SetEditValue(Variant(platform::DateTime::FromDate(to)));
        return *exporter;
    }
    // Exports to name with the save dialog's filter (1 Excel, 2 HTML, 3 XML,
    // 4 text); the file written.
    QString Export(const QString& name, int filter)
    {
        TChildBrowseForm::RunExportDialog = [&](QFileDialog&, TChildBrowseForm::ExportChoice& choice) {
            choice.fileName = folder.filePath(name);
            choice.filterIndex = filter;
            return true;
        };
        exporter->btnOkClick();
        return exporter->WrittenFile;
    }
    static QString FileText(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<missing>");
    }
    // "word-number account debit credit" of every line of the sheet.
    static QStringList SheetLines(const platform::WorkbookSheet& sheet)
    {
        QStringList lines;
        auto at = [&](const char* caption) { return sheet.headers.indexOf(QString::fromUtf8(caption)); };
        for (const platform::VariantArray& row : sheet.rows)
            lines << QStringList{platform::Workbook::CellText(row[at("凭证字")]) + u'-' +
                                     platform::Workbook::CellText(row[at("凭证号")]),
                                 platform::Workbook::CellText(row[at("科目代码")]),
                                 platform::Workbook::CellText(row[at("借方")]),
                                 platform::Workbook::CellText(row[at("贷方")])}
                         .join(u' ');
        return lines;
    }
    // The same of the stored vouchers, ordered as the export orders them.
    QStringList StoredLines()
    {
        ClientDataSet list;
        list.SetRemoteServer(QXDllExport::AppServer);
        list.SetProviderName(QStringLiteral("QX_FINDocVoucherItList"));
        list.SetCommandText(QStringLiteral("WHERE DocDate >= '2026-03-01' ORDER BY DocDate, NumCa, DocNum, ItNum"));
        list.Open();
        QStringList lines;
        auto amount = [&](const char* f) {
            const platform::Field& field = list.FieldByName(QLatin1String(f));
            return field.IsNull() ? QString() : billtest::FieldText(list, f);
        };
        for (list.First(); !list.Eof(); list.Next())
            lines << QStringList{list.FieldByName(QStringLiteral("NumDesc")).AsString() + u'-' +
                                     list.FieldByName(QStringLiteral("DocNum")).AsString(),
                                 list.FieldByName(QStringLiteral("ItAcctCode")).AsString(), amount("ItDebit"),
                                 amount("ItCredit")}
                         .join(u' ');
        return lines;
    }

    QTemporaryDir folder;
    std::unique_ptr<TFinVoucherExportForm> exporter;
    std::function<bool(QFileDialog&, TChildBrowseForm::ExportChoice&)> savedDialog;
};

// Each type: the captions in the import's layout, then one row per line;
// a chosen ending of another case is replaced, not doubled.
TEST_P(VoucherExport, WritesEachTypeWithTheCaptionRow)
{
    QStringList captions;
    for (const QString& field : VoucherExchangeColumns::ExportOrder())
        captions << VoucherExchangeColumns::CaptionOf(field);
    struct Case {
        const char* name;
        int filter;
        const char* written;
    };
    for (const Case& c : {Case{"lines.XLS", 1, "lines.xlsx"}, Case{"lines.HTML", 2, "lines.html"},
                          Case{"lines", 3, "lines.xml"}, Case{"lines.TXT", 4, "lines.txt"}}) {
        SCOPED_TRACE(c.name);
        Exporter();
        const QString file = Export(QLatin1String(c.name), c.filter);
        EXPECT_EQ(file, folder.filePath(QLatin1String(c.written)));
        if (c.filter == 1) {
            const platform::WorkbookSheet sheet = platform::Workbook::ReadFirstSheet(file);
            EXPECT_EQ(sheet.headers.join(u',').toStdString(), captions.join(u',').toStdString());
            EXPECT_EQ(SheetLines(sheet), StoredLines());
            // The currency by name; the account name of a line stored
            // without one is its account's full name.
            const qsizetype cur = sheet.headers.indexOf(QStringLiteral("货币"));
            const qsizetype name = sheet.headers.indexOf(QStringLiteral("科目名称"));
            EXPECT_EQ(platform::Workbook::CellText(sheet.rows[5][cur]), QStringLiteral("美元"));
            EXPECT_EQ(platform::Workbook::CellText(sheet.rows[0][name]), QStringLiteral("管理费用"));
        } else {
            const QString text = FileText(file);
            for (const char* cell : {"科目代码", "借方(外币)", "辅助项8名称", "差旅费", "100101"})
                EXPECT_TRUE(text.contains(QString::fromUtf8(cell)) ||
                            text.contains(QString::fromUtf8(cell).toHtmlEscaped()))
                    << cell;
            if (c.filter == 4) {
                EXPECT_EQ(text.split(u'\n', Qt::SkipEmptyParts).size(), 10);
            }
        }
    }
}

// The conditions: the states of the four groups, the dates, the user's
// account limit (only the lines the journal shows); no line gives the
// caption row alone.
TEST_P(VoucherExport, TheConditionIsTheJournals)
{
    struct Case {
        int group, button;   // dialog groups: 0 approval, 1 check, 2 posting, 3 cashier
        const char* lines;
    };
    const Case cases[] = {
        {0, 0, "记-0001 6602 100 |记-0001 2202  60|记-0001 100101  40"},
        {1, 1, "记-0002 6602 200 |记-0002 100101  200|记-0012 6602 300 |记-0012 1002  300"},
        {2, 1, "记-0002 6602 200 |记-0002 100101  200"},
        {3, 1, "记-0002 6602 200 |记-0002 100101  200"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        Exporter();
        exporter->rbStatus[c.group][c.button]->setChecked(true);
        const QString file = Export(QStringLiteral("states"), 1);
        EXPECT_EQ(SheetLines(platform::Workbook::ReadFirstSheet(file)).join(u'|').toStdString(), c.lines);
    }
    Exporter(QDate(2026, 4, 1), QDate(2026, 4, 30));
    const platform::WorkbookSheet none = platform::Workbook::ReadFirstSheet(Export(QStringLiteral("none.xlsx"), 1));
    EXPECT_FALSE(none.headers.isEmpty());
    EXPECT_TRUE(none.rows.isEmpty());
    EXPECT_TRUE(FileText(Export(QStringLiteral("none.txt"), 4)).startsWith(QStringLiteral("记账日期\t业务日期")));

    Db().Execute(QStringLiteral("UPDATE T0010010 SET AccountingLimit = 'AcctCode LIKE ''1002%'''"));
    Relogin();
    Exporter();
    EXPECT_EQ(SheetLines(platform::Workbook::ReadFirstSheet(Export(QStringLiteral("limit"), 1))).join(u'|').toStdString(),
              "记-0012 1002  300");

    Exporter();
    exporter->edBegin->SetEditValue(Variant::Null());
    EXPECT_THROW(exporter->Condition(), platform::Error);
}

// Exported, deleted and imported again: the same words, numbers, accounts
// and amounts (the currency written by name is read back as its code).
TEST_P(VoucherExport, AnExportReadsBackThroughTheImport)
{
    const QStringList before = StoredLines();
    Exporter();
    const QString file = Export(QStringLiteral("round.xlsx"), 1);
    Db().Execute(QStringLiteral("DELETE FROM T0210120"));
    Db().Execute(QStringLiteral("DELETE FROM T0210100"));
    std::unique_ptr<TDefVoucherImportForm> importer(TQXCustomForm::Create<TDefVoucherImportForm>());
    importer->FormShow();
    billtest::Warnings w;
    importer->ReadSheet(file);
    importer->btnOkClick();
    EXPECT_EQ(w.texts.join(u'|'), QStringLiteral("information:完成记账凭证的读取！|information:记账凭证导入成功。"));
    EXPECT_EQ(StoredLines(), before);
    EXPECT_EQ(StoredText(QStringLiteral("SELECT ItCur FROM T0210120 WHERE ItExplanation = '办公费 500 元'")).toStdString(),
              "USD");
}

// The settings dialog refuses a period that does not exist or lies before
// the current GL period, and accepts the current one.
TEST_P(VoucherExport, TheSettingsDialogChecksThePeriod)
{
    Db().Execute(QStringLiteral("UPDATE T0100000 SET GLNowPeriodID = 3"));
    Relogin();
    struct Case {
        int year, period;
        const char* shown;
        bool accepted;
    };
    for (const Case& c : {Case{2026, 13, "warning:指定会计期间无效。", false},
                          Case{2026, 2, "warning:指定会计期间已经登帐，不能导入新记帐凭证。", false},
                          Case{2026, 3, "", true}}) {
        SCOPED_TRACE(c.shown);
        std::unique_ptr<TFinVoucherInOutForm> form(TQXCustomForm::Create<TFinVoucherInOutForm>());
        form->sbBeginYear->setValue(c.year);
        form->sbBeginPeriod->setValue(c.period);
        billtest::Warnings w;
        form->btnOkClick();
        EXPECT_EQ(w.texts.join(u'|').toStdString(), c.shown);
        EXPECT_EQ(form->result() == QDialog::Accepted, c.accepted);
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, VoucherExport, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

} // namespace
