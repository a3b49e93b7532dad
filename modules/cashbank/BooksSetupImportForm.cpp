/*
 * Reads bank statement lines from the first sheet of a workbook into an in-memory dataset, lets
 * the user correct them in a grid and accepts the dialog once every row passes the check. Choosing
 * or typing a file name leads to LoadSheet, which finds the columns by their header text and
 * refills cdsData. CheckRow serves both a row posted by hand and the walk over all rows in
 * OkClicked; m_checkRows switches the check on posting off during bulk changes. The rows stay in
 * cdsData after the dialog is accepted, until the next show clears them.
 */
#include "modules/cashbank/BooksSetupImportForm.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/core/DateTime.h"
#include "platform/core/Decimal.h"
#include "platform/core/ErrorText.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"
#include "platform/workbook/Workbook.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QScopedValueRollback>
#include <QVBoxLayout>

#include <array>

using platform::ClientDataSet;
using platform::Decimal;
using platform::FieldType;
using platform::Variant;

namespace {

// The caption is both the grid's heading and the header text looked for in the sheet, so changing
// it changes which workbooks can be read.
struct Caption {
    const char* field;
    const char* caption;
};
// LoadSheet reads these entries by number, 0 to 3, and writes them to dataset fields 1 to 4, so
// their order must not change on its own.
constexpr Caption Captions[] = {
    {"DocDate", "交易日期"}, {"ItExplanation", "交易摘要"}, {"ItDebit", "收入金额"}, {"ItCredit", "支出金额"}};

// Makes header comparison ignore outer blanks and letter case.
QString Key(const QString& text)
{
    return text.trimmed().toUpper();
}

// A date cell: eight characters as yyyyMMdd, else a date value (a date
// cell, or a text that reads as one); anything else is no date.
Variant DateOfCell(const Variant& cell)
{
    if (cell.IsEmpty())
        return Variant::Null();
    const QString text = platform::Workbook::CellText(cell).trimmed();
    // "20240131" is read as 31 January 2024, while "20240230" is no real date and gives null
    // without another form being tried.
    if (text.size() == 8) {
        const QDate d = QDate::fromString(text, QStringLiteral("yyyyMMdd"));
        return d.isValid() ? Variant(platform::DateTime::FromDate(d)) : Variant::Null();
    }
    if (cell.Type() == platform::VariantType::DateTime)
        return Variant(platform::DateTime::FromDate(cell.ToDateTime().Date()));
    // A bare number such as 45000 is not taken as a date.
    if (cell.Type() != platform::VariantType::String)
        return Variant::Null();
    try {
        const platform::DateTime d = cell.ToDateTime();
        return d.Date().isValid() ? Variant(platform::DateTime::FromDate(d.Date())) : Variant::Null();
    } catch (const std::exception&) {
        // Text that does not convert leaves the date empty instead of stopping the whole import.
        return Variant::Null();
    }
}

// An amount cell: a number, or a text that reads as one.
Variant AmountOfCell(const Variant& cell)
{
    if (cell.IsEmpty())
        return Variant::Null();
    // Thousands commas are dropped first, so "1,234.50" gives 1234.5. Text that is no number gives
    // null, which CheckRow later counts as 0.
    const auto d = Decimal::FromString(platform::Workbook::CellText(cell).trimmed().remove(u','));
    return d ? d->Round(6).ToVariant() : Variant::Null();
}

Decimal Amount(const ClientDataSet& ds, const char* name)
{
    const platform::Field& f = ds.FieldByName(QLatin1String(name));
    return f.IsNull() ? Decimal() : Decimal::FromVariant(f.Value());
}

} // namespace

TBooksSetupImportForm::TBooksSetupImportForm(QWidget* parent) : TChildDialogForm(parent)
{
    setObjectName(QStringLiteral("BooksSetupImportForm"));
    setWindowTitle(QStringLiteral("期初导入"));
    resize(930, 460);
    cdsData = CreateClientDataSet(QStringLiteral("cdsData"));
    platform::FieldDefs& defs = cdsData->GetFieldDefs();
    // LoadSheet appends its values by position, so the order of these definitions must match its
    // value array.
    defs.Add(QStringLiteral("JournalID"), FieldType::Integer);
    defs.Add(QStringLiteral("DocDate"), FieldType::DateTime);
    defs.Add(QStringLiteral("ItExplanation"), FieldType::WideString, 200);
    for (const char* amount : {"ItDebit", "ItCredit"})
        defs.Add(QLatin1String(amount), FieldType::FMTBcd, 6).Precision = 19;
    defs.Add(QStringLiteral("NullStr"), FieldType::WideString, 1);
    cdsData->CreateDataSet();
    // An exception from CheckRow stops the post, so a row edited by hand cannot be stored until it
    // passes.
    cdsData->BeforePost = [this](ClientDataSet&) {
        if (m_checkRows)
            CheckRow();
    };

    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral(" 导入银行对账单"), this);
    title->setObjectName(QStringLiteral("lbTitle"));
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    title->setFont(bold);
    layout->addWidget(title);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("选择需要导入的文件 - "), this));
    edFileName = new platform::ui::ButtonEdit(this);
    edFileName->setObjectName(QStringLiteral("edFileName"));
    edFileName->setMinimumWidth(420);
    connect(edFileName, &platform::ui::CustomEdit::ButtonClick, this, [this](int) { ChooseFile(); });
    // A file name typed (or pasted) and taken by the editor reads the workbook too.
    connect(edFileName, &platform::ui::CustomEdit::EditValueChanged, this, [this] { LoadSheet(); });
    top->addWidget(edFileName, 1);
    layout->addLayout(top);

    auto* grid = new platform::ui::Grid(this);
    grid->setObjectName(QStringLiteral("gdData"));
    grdData = grid->CreateView();
    grdData->setObjectName(QStringLiteral("grdData"));
    grdData->SetDataSet(cdsData);
    grdData->SetKeyFieldNames(QStringLiteral("JournalID"));
    for (const Caption& c : Captions) {
        platform::ui::GridColumn* column = grdData->CreateColumn(QLatin1String(c.field));
        column->setObjectName(QStringLiteral("col") + QLatin1String(c.field));
        column->SetCaption(QString::fromUtf8(c.caption));
        // Picks out ItDebit and ItCredit by their letters: DocDate fails on the first one,
        // ItExplanation on the E in third place. A new field has to be tested against this rule.
        const bool amount = c.field[0] == 'I' && c.field[2] != 'E';
        column->SetWidth(QLatin1String(c.field) == QLatin1String("ItExplanation") ? 320 : 120);
        if (amount) {
            column->SetAlignment(Qt::AlignRight | Qt::AlignVCenter);
            column->SetDisplayFormat(QStringLiteral(",0.######;-,0.######"));
        }
    }
    platform::ui::GridColumn* filler = grdData->CreateColumn(QStringLiteral("NullStr"));
    filler->SetCaption(QStringLiteral(" "));   // an empty caption shows the field's name
    filler->SetReadOnly(true);
    layout->addWidget(grid, 1);
    AttachGrid(grid);
    SetGridView(grdData);
    SetMainDataSet(cdsData);
    lbEmpty = new QLabel(QStringLiteral("没有数据"), this);
    lbEmpty->setObjectName(QStringLiteral("lbEmpty"));
    lbEmpty->setVisible(false);
    layout->addWidget(lbEmpty);

    auto* buttons = new QHBoxLayout;
    const auto arrow = [&](const char* name, const char* text, void (ClientDataSet::*move)()) {
        auto* b = new TQXBitBtn(this);
        b->setObjectName(QLatin1String(name));
        b->setText(QLatin1String(text));
        connect(b, &QAbstractButton::clicked, this, [this, move] {
            if (cdsData->Active())
                (cdsData->*move)();
        });
        buttons->addWidget(b);
    };
    arrow("btnFrist", "|<", &ClientDataSet::First);
    arrow("btnPrior", "<", &ClientDataSet::Prior);
    arrow("btnNext", ">", &ClientDataSet::Next);
    arrow("btnLast", ">|", &ClientDataSet::Last);
    lbCount = new QLabel(this);
    lbCount->setObjectName(QStringLiteral("lbCount"));
    buttons->addWidget(lbCount);
    buttons->addStretch(1);
    btnOk = new TQXBitBtn(this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setText(QStringLiteral("导入"));
    btnCancel = new TQXBitBtn(this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setText(QStringLiteral("取消"));
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    connect(btnOk, &QAbstractButton::clicked, this, [this] { OkClicked(); });
    connect(btnCancel, &QAbstractButton::clicked, this, [this] { reject(); });
}

TBooksSetupImportForm::~TBooksSetupImportForm()
{
    // The handler captures this form, so it is taken off before the form's parts are destroyed.
    cdsData->BeforePost = nullptr;
}

void TBooksSetupImportForm::showEvent(QShowEvent* event)
{
    TChildDialogForm::showEvent(event);
    // Clearing on show, not on close, is what keeps the rows readable after accept().
    Reset();
}

void TBooksSetupImportForm::Reset()
{
    // If emptying the editor signals a change, LoadSheet runs but returns at once on the empty
    // path.
    edFileName->SetEditValue(Variant(QString()));
    const QScopedValueRollback<bool> noCheck(m_checkRows, false);
    cdsData->EmptyDataSet();
    lbCount->clear();
    lbEmpty->setVisible(false);
    // No file read yet: neither the empty-sheet text nor the form's hint.
    ShowNoDataHint(QString());
    grdData->setFocus();
}

void TBooksSetupImportForm::ChooseFile()
{
    const QString file = QFileDialog::getOpenFileName(this, QString(), QString(),
                                                      QStringLiteral("Excel 文件(*.xls *.xlsx);;Microsoft Excel文件(*.xls)"));
    if (file.isEmpty())
        return;
    edFileName->SetEditValue(Variant(file));
    // Called directly so that loading does not depend on the editor's change signal, for instance
    // when the same file is picked again.
    LoadSheet();
}

void TBooksSetupImportForm::LoadSheet()
{
    const QString path = edFileName->EditText().trimmed();
    if (path.isEmpty())
        return;
    platform::WorkbookSheet sheet;
    {
        const QXDllExport::WaitScope wait;
        try {
            // The sheet is read in full before cdsData is touched, so a file that cannot be read
            // leaves the earlier rows in place.
            sheet = platform::Workbook::ReadFirstSheet(path);
        } catch (const std::exception&) {
            QXUtils::ShowErrorInfo(QStringLiteral("打开导入文件失败，无法读取科目期初余额文件！"));
            return;
        }
    }
    const QXDllExport::WaitScope wait;
    const QScopedValueRollback<bool> noCheck(m_checkRows, false);
    // Each field's sheet column: the later of two equal headers wins.
    std::array<qsizetype, std::size(Captions)> column;
    // −1 stands for a header not found; that field then stays empty in every row.
    column.fill(-1);
    for (qsizetype i = 0; i < sheet.headers.size(); ++i)
        for (size_t c = 0; c < std::size(Captions); ++c)
            if (Key(sheet.headers[i]) == Key(QString::fromUtf8(Captions[c].caption))) {
                column[c] = i;
                break;
            }
    cdsData->DisableControls();
    try {
        cdsData->EmptyDataSet();
        int number = 0;
        for (const platform::VariantArray& cells : sheet.rows) {
            // The running number from 1 becomes JournalID, the grid's key; the last value is the
            // blank filler column's.
            platform::VariantArray values{Variant(++number), Variant::Null(), Variant::Null(), Variant::Null(),
                                          Variant::Null(), Variant::Null()};
            // A row may hold fewer cells than there are headers, so the index is checked against
            // its length as well.
            const auto cell = [&](size_t c) { return column[c] >= 0 && column[c] < cells.size() ? cells[column[c]] : Variant(); };
            values[1] = DateOfCell(cell(0));
            if (const Variant text = cell(1); !text.IsEmpty())
                values[2] = Variant(platform::Workbook::CellText(text));
            values[3] = AmountOfCell(cell(2));
            values[4] = AmountOfCell(cell(3));
            cdsData->AppendRecord(values);
        }
        cdsData->MergeChangeLog();
    } catch (...) {
        // Balances DisableControls before the error travels on; otherwise the grid would stay cut
        // off from the dataset.
        cdsData->EnableControls();
        throw;
    }
    cdsData->First();
    cdsData->EnableControls();
    lbCount->clear();
    lbEmpty->setVisible(cdsData->IsEmpty());
    ShowNoDataHint(QString());
}

void TBooksSetupImportForm::CheckRow()
{
    ClientDataSet& r = *cdsData;
    // On a post the row is already in edit or insert state. Called from OkClicked it is only being
    // browsed, so it is put into edit state here and OkClicked takes that back with Cancel.
    if (r.State() != platform::dsEdit && r.State() != platform::dsInsert)
        r.Edit();
    if (r.FieldByName(QStringLiteral("ItExplanation")).AsString().trimmed().isEmpty())
        throw platform::Error(QStringLiteral("必须输入交易摘要"));
    // One amount other than zero is enough: a debit of 0 with a credit of 80 passes, an empty
    // debit with a credit of 0 does not.
    if (Amount(r, "ItDebit").IsZero() && Amount(r, "ItCredit").IsZero())
        throw platform::Error(QStringLiteral("必须输入收入金额或支出金额"));
}

void TBooksSetupImportForm::OkClicked()
{
    // Without rows the button does nothing and the dialog stays open.
    if (!cdsData->Active() || cdsData->IsEmpty())
        return;
    {
        const QXDllExport::WaitScope wait;
        cdsData->DisableControls();
        try {
            // The walk stops at the first failing row and leaves the cursor there, so the user can
            // see which row the message is about.
            for (cdsData->First(); !cdsData->Eof(); cdsData->Next()) {
                const QScopedValueRollback<bool> noCheck(m_checkRows, false);
                CheckRow();
                // Ends the edit state without posting, so the check itself changes no row.
                cdsData->Cancel();
            }
        } catch (const std::exception& e) {
            cdsData->Cancel();
            cdsData->EnableControls();
            QXUtils::ShowErrorInfo(platform::MessageOf(e));
            return;
        }
        cdsData->EnableControls();
    }
    accept();
}
