/*
 * Drives an import dialog in which a workbook's rows are read into cdsData, checked there and then
 * stored. LoadData opens the empty rows and fills cdsCaption, from which ReadSheet builds its
 * header map, so it has to come first. Derived forms supply defaults, row rules, faults and the
 * storing itself through virtual methods, while the order of those calls is fixed here. Check and
 * Choose both go through CheckRows; they freeze the grid with ControlsOff, and ShowFault thaws it
 * while its message is open.
 */
#include "framework/common/doctools/SheetImportForm.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/doctools/PartLineRules.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/sql/Collation.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"
#include "platform/workbook/Workbook.h"

#include <QBoxLayout>
#include <QFileDialog>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QShowEvent>

using platform::ClientDataSet;
using platform::Variant;
using PartLineRules::WaitScope;

namespace {

// The grid follows the rows only once the loop over them is done: a move
// per row would scroll the grid per row.
struct ControlsOff {
    ClientDataSet* ds;
    explicit ControlsOff(ClientDataSet* d) : ds(d) { ds->DisableControls(); }
    ~ControlsOff() { ds->EnableControls(); }
    ControlsOff(const ControlsOff&) = delete;
    ControlsOff& operator=(const ControlsOff&) = delete;
};

} // namespace

TSheetImportForm::TSheetImportForm(const Texts& texts, const QString& provider, const QString& keyField, QWidget* parent)
    : TImportFileForm(texts.title, provider, keyField, texts.fileLabel, QStringLiteral("删除全部无效数据行"), parent),
      m_texts(texts)
{
    // No row meets this condition, so opening cdsData yields its fields without stored rows.
    // ReadSheet relies on that to clear the grid by closing and reopening.
    SetFixedWhere(QStringLiteral("-1=1"));
    cdsCaption = CreateClientDataSet(QStringLiteral("cdsCaption"));
    cdsCaption->AddField(QStringLiteral("FieldName"), platform::FieldType::String, 64);
    cdsCaption->AddField(QStringLiteral("FieldDesc"), platform::FieldType::String, 64);
    cdsCaption->AddField(QStringLiteral("Index"), platform::FieldType::Integer);
    cdsCaption->CreateDataSet();
    m_lookup = CreateClientDataSet(QStringLiteral("cdsLookup"));

    btnCheck = AddBarButton(FileRow()->parentWidget(), FileRow(), QStringLiteral("数据检查"), QStringLiteral("btnCheck"));
    connect(btnCheck, &QPushButton::clicked, this, [this] { Guarded([this] { Check(); }); });

    GuardChoose();
    btnOk->SetCaption(texts.okCaption);
    tvData->SetEditing(true);
    tvData->SetRowSelect(false);
    resize(930, 533);
}

TSheetImportForm::~TSheetImportForm() = default;

void TSheetImportForm::LoadData(bool reload)
{
    // The fields have to be there before the captions: RebuildCaptions reads them from cdsData and
    // leaves the map empty while it is closed.
    TSelListForm::LoadData(reload);
    RebuildCaptions();
    UpdateNoDataText();
}

void TSheetImportForm::RebuildCaptions()
{
    cdsCaption->EmptyDataSet();
    if (!cdsData->Active())
        return;
    for (int i = 0; i < cdsData->FieldCount(); ++i) {
        const QString name = cdsData->Fields(i).FieldName();
        // With a list's grid its captions name the fields (the import
        // grid's column takes the same caption), else the field name; with
        // none the import grid's own captions.
        platform::ui::GridColumn* own = tvData->ColumnByFieldName(name);
        // Flags show as check boxes, not as the words true and false.
        if (own && IsFlag(name) && own->EditorKind() == platform::ui::EditorKind::Text)
            own->SetEditorKind(platform::ui::EditorKind::CheckBox);
        const platform::ui::GridColumn* list = TemplateView ? TemplateView->ColumnByFieldName(name) : nullptr;
        QString caption = name;
        if (list) {
            caption = list->Caption();
            if (own)
                own->SetCaption(caption);
        } else if (!TemplateView && own && !own->Caption().isEmpty()) {
            caption = own->Caption();
        }
        cdsCaption->AppendRecord({Variant(name), Variant(caption), Variant(-1)});
    }
}

bool TSheetImportForm::IsFlag(const QString& field) const
{
    const platform::Field* f = cdsData->FindField(field);
    return f && f->DataType() == platform::FieldType::Boolean;
}

void TSheetImportForm::BeforeRows(const platform::WorkbookSheet&, const QStringList&) {}

bool TSheetImportForm::StoreField(const QString& field, const Variant& cell)
{
    platform::Field* f = cdsData->FindField(field);
    return f && SheetImport::StoreCell(*f, cell, IsFlag(field));
}

void TSheetImportForm::ShowFault(const QString& text)
{
    // The grid shows the refused row while the message is read.
    const int off = cdsData->ControlsDisabled() ? 1 : 0;
    if (off)
        cdsData->EnableControls();
    QXUtils::ShowInformation(text);
    // Puts back the disabled state that the caller's ControlsOff will end.
    if (off)
        cdsData->DisableControls();
}

QString TSheetImportForm::RowText(int row, const QString& text)
{
    // The number is filled in before text is added, so a %1 inside a code stays as typed.
    return QStringLiteral("第%1行").arg(row) + text;
}

void TSheetImportForm::BrowseFile()
{
    const QString chosen = RunOpenDialog(this);
    if (chosen.isEmpty())
        return;
    edFileName->setText(chosen);
    ReadSheet(chosen);
}

bool TSheetImportForm::ReadSheet(const QString& path)
{
    if (path.trimmed().isEmpty())
        return false;
    platform::WorkbookSheet sheet;
    try {
        WaitScope wait;
        // The whole sheet is in memory before cdsData is touched, which is why a failed read
        // leaves the earlier rows alone. The wait scope has ended by the time the handler shows
        // its message.
        sheet = platform::Workbook::ReadFirstSheet(path);
    } catch (const platform::Error&) {
        QXUtils::ShowErrorInfo(m_texts.openFailed);
        return false;
    }
    {
        WaitScope wait;
        SheetImport::HeaderMap map;
        for (cdsCaption->First(); !cdsCaption->Eof(); cdsCaption->Next())
            map.Add(cdsCaption->FieldByName(QStringLiteral("FieldName")).AsString(),
                    cdsCaption->FieldByName(QStringLiteral("FieldDesc")).AsString());
        const QStringList fields = map.Match(sheet.headers, CaptionsOnly);
        // The map's Index: the column that took each field.
        for (cdsCaption->First(); !cdsCaption->Eof(); cdsCaption->Next()) {
            cdsCaption->Edit();
            // A field that no column names gets -1 from indexOf.
            cdsCaption->FieldByName(QStringLiteral("Index"))
                .SetAsInteger(int(fields.indexOf(cdsCaption->FieldByName(QStringLiteral("FieldName")).AsString())));
            cdsCaption->Post();
        }
        m_skipped = 0;
        const ControlsOff controls(cdsData);
        cdsData->Close();
        cdsData->Open();
        BeforeRows(sheet, fields);
        for (const platform::VariantArray& cells : sheet.rows) {
            // Counted before Append, so the first sheet row passes 0 and the third passes 2, to
            // both NewRowDefaults and RowRules.
            const int before = cdsData->RecordCount();
            cdsData->Append();
            // Defaults come before the cells so that a filled cell replaces its default and an
            // empty one leaves it. RowRules runs after the last cell, when the row's values can be
            // seen together, and before Post.
            NewRowDefaults(before);
            // A row may have fewer cells than the sheet has headers. If two columns name one
            // field, the later cell that can be stored is what remains.
            for (qsizetype c = 0; c < fields.size() && c < cells.size(); ++c)
                if (!fields[c].isEmpty() && !cells[c].IsEmpty() && !StoreField(fields[c], cells[c]))
                    ++m_skipped;
            RowRules(before);
            cdsData->Post();
        }
        AfterRows();
        cdsData->First();
    }
    UpdateNoDataText();
    QString done = m_texts.readDone;
    if (m_skipped > 0)
        done += QStringLiteral("\n有%1个单元格的内容无法读入，已跳过。").arg(m_skipped);
    QXUtils::ShowInformation(done);
    return true;
}

// Works in two stages. The first walk applies RowFault and finds codes repeated in the sheet; only
// when every row passes are the codes looked up among the stored ones. An early return leaves the
// refused row current, so the user can see and correct it.
bool TSheetImportForm::CheckRows()
{
    PostPending();
    QHash<QString, int> seen;   // code -> first row (1-based)
    QStringList codes;
    int n = 0;
    for (cdsData->First(); !cdsData->Eof(); cdsData->Next()) {
        ++n;
        const QString fault = RowFault();
        if (!fault.isEmpty()) {
            ShowFault(fault);
            return false;
        }
        if (!CodeField.isEmpty()) {
            const QString code = cdsData->FieldByName(CodeField).AsString();
            if (seen.contains(code)) {
                // With A001 in rows 2 and 5, the message names row 5 and points back to row 2.
                ShowFault(RowText(n, CodeCaption + QStringLiteral("“") + code +
                                                        QStringLiteral("”与第%1行重复。").arg(seen.value(code))));
                return false;
            }
            seen.insert(code, n);
            codes << code;
        }
    }
    if (!CodeField.isEmpty() && !codes.isEmpty()) {
        QSet<QString> found;
        SheetImport::ReadByKeys(*m_lookup, CodeProvider, CodeField, codes, QString(),
                                [&](ClientDataSet& ds) { found.insert(ds.FieldByName(CodeField).AsString()); });
        if (!found.isEmpty()) {
            // The stored code as the database matched it (its text rule).
            n = 0;
            for (cdsData->First(); !cdsData->Eof(); cdsData->Next()) {
                ++n;
                const QString code = cdsData->FieldByName(CodeField).AsString();
                // The hash lookup is tried first. The walk over found runs only for a code without
                // an exact match, since the database may count texts as equal that differ here.
                bool known = found.contains(code);
                for (auto it = found.cbegin(); !known && it != found.cend(); ++it)
                    known = platform::sql::CompareText(*it, code) == 0;
                if (known) {
                    ShowFault(RowText(n, CodeCaption + QStringLiteral("“") + code +
                                                            QStringLiteral("”已存在。")));
                    return false;
                }
            }
        }
    }
    cdsData->First();
    return true;
}

bool TSheetImportForm::Check()
{
    if (!cdsData->Active())
        return false;
    bool ok = false;
    {
        // The wait scope and ControlsOff end with this block, so the outcome message appears over
        // a live grid. After a fault it follows the message ShowFault has already shown.
        WaitScope wait;
        const ControlsOff controls(cdsData);
        ok = CheckRows();
    }
    if (ok && !m_texts.checkPassed.isEmpty())
        QXUtils::ShowInformation(m_texts.checkPassed);
    else if (!ok && !m_texts.checkFailed.isEmpty())
        QXUtils::ShowWarningInfo(m_texts.checkFailed);
    return ok;
}

// Import is reached only with rows that passed the check. A refusal or a failure keeps the dialog
// open with the rows in it; accept comes last.
void TSheetImportForm::Choose()
{
    if (!cdsData->Active() || cdsData->IsEmpty())
        return;
    WaitScope wait;
    {
        const ControlsOff controls(cdsData);
        if (!CheckRows())
            return;
    }
    // Import may change cdsData while it stores, and rolling back the server transaction would not
    // undo that. The snapshot does.
    const platform::DataSetSnapshot snapshot = cdsData->TakeSnapshot();
    try {
        QXDllExport::ServerTransaction transaction;
        const ControlsOff controls(cdsData);
        Import();
        // An exception in Import skips the commit, and transaction and controls are both destroyed
        // before the handler restores the rows.
        transaction.Commit();
    } catch (const std::exception& e) {
        cdsData->RestoreSnapshot(snapshot);
        QXUtils::ShowErrorInfo(m_texts.importFailed + QString::fromUtf8(e.what()));
        return;
    }
    QXUtils::ShowInformation(m_texts.importDone);
    accept();
}
