// The batch ledger's forms (modules/lotledger/BatchForms.h).

#include "modules/lotledger/BatchForms.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/ListFormBars.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/doctools/PartLineRules.h"
#include "documents/stock/RecordRows.h"
#include "modules/lotledger/BatchRules.h"
#include "platform/core/ErrorText.h"
#include "platform/core/Errors.h"
#include "platform/data/Abort.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/ErrorReport.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridStyle.h"
#include "platform/ui/GridView.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QVBoxLayout>

using platform::ClientDataSet;
using platform::Decimal;
using platform::Field;
using platform::Variant;
using platform::ui::ColumnSpec;

namespace {

// Lets the user split a stock receipt into batches or pick the batches an issue is taken from. The
// browse opens the rows of its current record, binds them to the matching dialog and runs it. Both
// dialogs hook dataset and field events, pass each change to the lotledger rules, which refuse or
// apply it, and then redraw the header panel from the record. Quantities are judged against a
// snapshot taken when the edit begins, and a flag keeps a rule's own writes from setting off the
// handlers again. Bind must come before the dialog is shown.
const ColumnSpec InputColumns[] = {
    {"BatchNo", "批号", 110},      {"Qty", "入库数量", 80},      {"MakeDate", "生产日期", 90},
    {"LapseDate", "有效期至", 90}, {"BatchDays", "保质天数", 70}, {"InnerNo", "内部编号", 90},
    {"Location", "位置", 80},      {"Remark", "备注", 140},      {"PartCode", "存货编码", 80, false},
    {"WHCode", "仓库", 60, false}, {"UMCode", "计量单位", 60, false}, {"MtenNo", "维护编号", 80, false},
    {"Price", "单价", 80, false},  {"OpenQty", "未清数量", 80, false}, {"RecState", "行状态", 50, false}};

// The dialog looks up OutQty, SelectQty and OpenQty here by name for its footer sums, and leaves
// SelectQty as the one column the user can type in.
const ColumnSpec OutputColumns[] = {
    {"BatchNo", "批号", 110},        {"MakeDate", "生产日期", 90},   {"LapseDate", "有效期至", 90},
    {"OutQty", "本次出库", 80},      {"OpenQty", "未清库存", 80},    {"SelectQty", "选择数量", 80},
    {"InnerNo", "内部编号", 90},     {"Location", "位置", 80},       {"Remark", "明细", 120},
    {"TargetName", "来源", 120},     {"DocDate", "入库日期", 90},    {"DocNum", "入库单号", 100},
    {"ObjName", "入库类别", 90}};

// Reads the current row's value as a Decimal, so differences and zero tests on quantities do not
// suffer from binary rounding.
Decimal Exact(const ClientDataSet& ds, const char* name)
{
    return PartLineRules::Exact(&ds.FieldByName(QLatin1String(name)));
}


// The error text of a failed dialog save.
QString FailureText(const std::exception& e, const char* fallback)
{
    return RecordRows::FailureText(platform::MessageOf(e), QString::fromUtf8(fallback));
}

} // namespace

// ---- TBatchInputForm -------------------------------------------------------------------

TBatchInputForm::TBatchInputForm(QWidget* parent) : TEditDialogForm(parent)
{
    setObjectName(QStringLiteral("BatchInputForm"));
    setWindowTitle(QStringLiteral("编辑"));
    auto* layout = new QVBoxLayout(this);
    plRecord = new TRecordHeaderPanel(this, QStringLiteral(" 存货批次：入库"), QStringLiteral("未指定入库"));
    layout->addWidget(plRecord);
    auto* rowTools = new QHBoxLayout;
    rowTools->addStretch(1);
    // One callback serves both buttons, with add telling them apart. Append and Delete set off the
    // dataset hooks from InstallEvents, so the rules are applied there and not here.
    RecordDialogs::RowButtons(this, rowTools, [this](bool add) {
        if (!cdsRows || ReadOnly)
            return;
        if (add)
            cdsRows->Append();
        else if (!cdsRows->IsEmpty())
            cdsRows->Delete();
    });
    layout->addLayout(rowTools);
    // The grid starts without a dataset because the rows belong to the browse; Bind supplies them.
    tvData = RecordDialogs::RowGrid(this, layout, nullptr, "BatchRecID", InputColumns);
    tvData->ColumnByFieldName(QStringLiteral("BatchDays"))->SetDisplayFormat(QStringLiteral(",0天"));
    for (const char* date : {"MakeDate", "LapseDate"})
        tvData->ColumnByFieldName(QLatin1String(date))->SetEditorKind(platform::ui::EditorKind::Date);
    auto* grey = new platform::ui::GridStyle(this);
    grey->SetTextColor(Qt::gray);
    // Greys a batch that has nothing left in stock. A null pointer means the normal style.
    tvData->OnGetContentStyle = [this, grey](int row, const platform::ui::GridColumn*) -> platform::ui::GridStyle* {
        // A row being inserted is drawn before the view holds it.
        if (!cdsRows || !cdsRows->Active() || row >= cdsRows->RecordCount())
            return nullptr;
        const Field* open = cdsRows->FindField(QStringLiteral("OpenQty"));
        // A row without an OpenQty is judged by its Qty. With Qty 10 and no OpenQty it is drawn
        // normally; with Qty 10 and OpenQty 0 it is grey.
        Variant v = open ? cdsRows->ValueAt(row, open->Index()) : Variant::Null();
        if (v.IsNull() || v.IsEmpty())
            v = cdsRows->ValueAt(row, cdsRows->FieldByName(QStringLiteral("Qty")).Index());
        return !v.IsNull() && !v.IsEmpty() && v.ToDouble() > 0 ? nullptr : grey;
    };
    RecordDialogs::SaveAndClose(*this, layout, [this] { return Save(); }, btnOk, btnCancel);
    resize(760, 460);
}

// The rows dataset was handed in by Bind and is not owned here, while its handlers capture this
// dialog.
TBatchInputForm::~TBatchInputForm()
{
    if (cdsRows) {
        cdsRows->BeforeInsert = nullptr;
        cdsRows->AfterInsert = nullptr;
        cdsRows->BeforeDelete = nullptr;
        cdsRows->BeforeEdit = nullptr;
        cdsRows->AfterOpen = nullptr;
    }
}

// Called again for each record, since the browse reuses the dialog. rows must not be null, and it
// is already open when the browse passes it, which is why InstallEvents also treats an active
// dataset.
void TBatchInputForm::Bind(ClientDataSet* record, ClientDataSet* rows, bool readOnly)
{
    cdsRecord = record;
    cdsRows = rows;
    ReadOnly = readOnly;
    tvData->SetDataSet(rows);
    tvData->SetEditing(!readOnly);
    // The buttons are made by RowButtons and not kept in members, so they are found by object
    // name.
    for (const char* name : {"btnAdd", "btnDelete"})
        if (QWidget* b = findChild<QWidget*>(QLatin1String(name)))
            b->setEnabled(!readOnly);
    InstallEvents();
}

// Does not return normally, and the callers count on that: whatever follows a Refuse call is
// skipped and the pending change does not go through. An empty text means a beep and a silent
// abort; any other text is thrown as an error to be shown.
void TBatchInputForm::Refuse(const QString& text)
{
    LastMessage = text;
    if (text.isEmpty()) {
        QApplication::beep();
        platform::Abort();
    }
    throw platform::Error(text);
}

void TBatchInputForm::InstallEvents()
{
    // Refusing before the insert means that no half-filled row has to be removed afterwards.
    cdsRows->BeforeInsert = [this](ClientDataSet&) {
        const QString refusal = lotledger::RefuseNewRow(*cdsRecord);
        if (!refusal.isEmpty())
            Refuse(refusal);
    };
    cdsRows->AfterInsert = [this](ClientDataSet& ds) {
        // ValidDays is read from the record in showEvent, so the dialog must have been shown
        // before rows are added.
        lotledger::StartRow(*cdsRecord, ds, ValidDays);
        plRecord->ShowRecord(*cdsRecord);
        tvData->SetFocusedColumn(tvData->ColumnByFieldName(QStringLiteral("BatchNo")));
    };
    cdsRows->BeforeDelete = [this](ClientDataSet& ds) {
        // ReleaseRow works on the record as well as on the row, so the header is redrawn once it
        // has agreed to the deletion.
        const QString refusal = lotledger::ReleaseRow(*cdsRecord, ds);
        if (!refusal.isEmpty())
            Refuse(refusal);
        plRecord->ShowRecord(*cdsRecord);
    };
    cdsRows->BeforeEdit = [this](ClientDataSet& ds) {
        // Remembers both quantities as they stand before the edit. Their difference is what has
        // already been used from the batch, and the validators below work from it.
        m_editQty = Exact(ds, "Qty");
        m_editOpen = Exact(ds, "OpenQty");
    };
    // Kept as a function because the field handlers are needed twice: at once for a dataset that
    // is already open, and again each time it is reopened.
    const auto fieldEvents = [this](ClientDataSet& ds) {
        ds.FieldByName(QStringLiteral("BatchNo")).OnValidate = [this](Field& f) {
            // A used row keeps its number: compare with the stored one.
            if (f.AsString().trimmed().isEmpty())
                Refuse(QString());
            // With Qty 10 and OpenQty 4, 6 have been used, so a new number is refused. Typing the
            // stored number again is accepted, and an unused batch can be renamed freely.
            if (!(m_editQty - m_editOpen).IsZero() && f.AsString() != f.OldValue().ToString())
                Refuse(QStringLiteral("不可以修改已经被使用的") + lotledger::ItemTerm() + QStringLiteral("批次！"));
        };
        ds.FieldByName(QStringLiteral("Qty")).OnValidate = [this](Field& f) {
            if (m_following)
                return;
            lotledger::QtyChange change;
            // change is read only after the rule has agreed. A refusal leaves by exception, so
            // neither the row nor the record has been touched by then.
            if (!lotledger::ReceivedQtyChange(f.Value(), m_editQty, m_editOpen, Exact(*cdsRecord, "OpenQty"), &change)) {
                QApplication::beep();
                Refuse(lotledger::QuantityRefusal());
            }
            m_following = true;
            // What is left of the row follows its received quantity and is stored by the program;
            // the flag marks this write as not typed by the user.
            PartLineRules::Store(cdsRows->FieldByName(QStringLiteral("OpenQty")), change.rowOpen);
            m_following = false;
            // Moves the snapshot on to the accepted value. If 10 is changed to 12 and then to 15
            // in one edit, the second step counts as 3 and not 5, so the record is not charged
            // twice for the first 2.
            m_editQty = PartLineRules::Exact(&f);
            m_editOpen = change.rowOpen;
            // The record's open quantity is posted straight away, so the header and the next check
            // see the new remainder while the row is still being edited.
            cdsRecord->Edit();
            PartLineRules::Store(cdsRecord->FieldByName(QStringLiteral("OpenQty")), change.recordOpen);
            cdsRecord->Post();
            plRecord->ShowRecord(*cdsRecord);
        };
        for (const auto& [name, which] : {std::pair{"MakeDate", lotledger::DateField::Make},
                                          std::pair{"LapseDate", lotledger::DateField::Lapse}}) {
            // A structured binding cannot be captured by a lambda in C++17, and the handler
            // outlives the loop, so it takes a copy.
            const lotledger::DateField kind = which;
            ds.FieldByName(QLatin1String(name)).OnChange = [this, kind](Field& f) {
                if (m_following)
                    return;
                // Setting one date can make the rule write the other one, whose OnChange leads
                // back here. The flag stops that loop.
                m_following = true;
                try {
                    // A cleared field is passed on as a null QDate, not as some default day.
                    lotledger::SetBatchDate(*cdsRows, kind, f.IsNull() ? QDate() : f.AsDateTime().Date(), ValidDays);
                } catch (...) {
                    // If the flag stayed set after a failure, every later date or quantity change
                    // would be ignored.
                    m_following = false;
                    throw;
                }
                m_following = false;
            };
        }
    };
    if (cdsRows->Active())
        fieldEvents(*cdsRows);
    cdsRows->AfterOpen = fieldEvents;
}

void TBatchInputForm::showEvent(QShowEvent* event)
{
    TEditDialogForm::showEvent(event);
    // Spontaneous events come from the window system, for instance when a minimised window is
    // restored. They must not reset the dialog in the middle of an edit.
    if (event->spontaneous() || !cdsRecord)
        return;
    const Field* days = cdsRecord->FindField(QStringLiteral("ValidDays"));
    // A missing or empty ValidDays counts as 0.
    ValidDays = days && !days->IsNull() ? days->AsInteger() : 0;
    plRecord->ShowRecord(*cdsRecord);
    LastMessage.clear();
}

// Checks all rows first and saves only when none is refused. Failures do not leave as exceptions:
// the text goes into LastMessage and a warning box, and the result is false.
bool TBatchInputForm::Save()
{
    LastMessage.clear();
    try {
        const lotledger::Refusal refusal = lotledger::CheckRows(*cdsRecord, *cdsRows);
        // Row numbers start at 1, so 0 means that nothing was refused.
        if (refusal.row > 0) {
            // The cursor is put on the refused cell before the warning opens, so the user is at
            // the right place when it closes.
            cdsRows->SetRecNo(refusal.row);
            tvData->SetFocusedColumn(tvData->ColumnByFieldName(refusal.field));
            LastMessage = refusal.text;
            QXUtils::ShowWarningInfo(refusal.text);
            return false;
        }
        lotledger::SaveBatches(*cdsRecord, *cdsRows);
        return true;
    } catch (const std::exception& e) {
        LastMessage = FailureText(e, "保存更新批次编号错误！");
        QXUtils::ShowWarningInfo(LastMessage);
        return false;
    }
}

// ---- TBatchOutputForm ------------------------------------------------------------------

TBatchOutputForm::TBatchOutputForm(QWidget* parent) : TEditDialogForm(parent)
{
    setObjectName(QStringLiteral("BatchOutputForm"));
    setWindowTitle(QStringLiteral("编辑"));
    // The candidate list belongs to this dialog, whereas the issue record and its allocations come
    // in through Bind.
    cdsCandidates = CreateClientDataSet(QStringLiteral("cdsSelect"));
    cdsCandidates->SetProviderName(QStringLiteral("QX_INVBatchSelect"));
    cdsCandidates->SetRemoteServer(QXDllExport::ShellConnection);
    auto* layout = new QVBoxLayout(this);
    plRecord = new TRecordHeaderPanel(this, QStringLiteral(" 存货批次：出库"), QStringLiteral("需要指定出库数量"));
    layout->addWidget(plRecord);
    auto* tools = new QHBoxLayout;
    tools->addWidget(new QLabel(QStringLiteral("查找批次"), this));
    edFind = new QLineEdit(this);
    edFind->setObjectName(QStringLiteral("edFind"));
    tools->addWidget(edFind);
    cbChosenOnly = new QCheckBox(QStringLiteral("仅显示本次出库的批次"), this);
    cbChosenOnly->setObjectName(QStringLiteral("cbChosenOnly"));
    tools->addWidget(cbChosenOnly);
    tools->addStretch(1);
    btnReset = ListFormBars::AddSpeedButton(this, tools, "btnReset", QStringLiteral("重置选择"), 72);
    btnAuto = ListFormBars::AddSpeedButton(this, tools, "btnAuto", QStringLiteral("自动划分"), 72);
    layout->addLayout(tools);
    tvData = RecordDialogs::RowGrid(this, layout, cdsCandidates, "BatchRecID", OutputColumns);
    // Everything but SelectQty describes the batch and is locked, so typing can only change the
    // chosen quantity.
    for (int i = 0; i < tvData->ColumnCount(); ++i)
        tvData->Columns(i)->SetReadOnly(tvData->Columns(i)->FieldName() != QLatin1String("SelectQty"));
    tvData->SetShowFooter(true);
    for (const char* sum : {"OutQty", "SelectQty", "OpenQty"})
        tvData->ColumnByFieldName(QLatin1String(sum))->SetSummary(platform::ui::SummaryKind::Sum);
    lbNoBatches = new QLabel(QStringLiteral("没有可供选择的批次入库记录！"), this);
    lbNoBatches->setObjectName(QStringLiteral("lbNoBatches"));
    lbNoBatches->setVisible(false);
    layout->addWidget(lbNoBatches);
    RecordDialogs::SaveAndClose(*this, layout, [this] { return Save(); }, btnOk, btnCancel);
    // Qt does not support exceptions leaving a slot, and the rules behind these buttons can throw,
    // so each handler runs inside Guarded.
    connect(btnReset, &TQXSpeedButton::OnClick, this, [this] { RecordDialogs::Guarded(this, [this] { Reset(); }); });
    connect(btnAuto, &TQXSpeedButton::OnClick, this, [this] { RecordDialogs::Guarded(this, [this] { AutoSplit(); }); });
    connect(cbChosenOnly, &QCheckBox::toggled, this, [this](bool on) { RecordDialogs::Guarded(this, [this, on] { ShowChosenOnly(on); }); });
    connect(edFind, &QLineEdit::editingFinished, this,
            [this] { RecordDialogs::Guarded(this, [this] { FindBatch(edFind->text().trimmed()); }); });

    // Batches are offered by number, and those with the same number by receipt date, oldest first.
    cdsCandidates->SetIndexFieldNames(QStringLiteral("BatchNo;DocDate"));
    cdsCandidates->BeforeEdit = [this](ClientDataSet& ds) { m_editSelect = Exact(ds, "SelectQty"); };
    // The validator is attached after opening because LoadCandidates closes and reopens the
    // dataset whenever the dialog is shown.
    cdsCandidates->AfterOpen = [this](ClientDataSet& ds) {
        ds.FieldByName(QStringLiteral("SelectQty")).OnValidate = [this](Field& f) {
            if (m_applying)
                return;
            const Decimal v = PartLineRules::Exact(&f);
            // The new quantity is weighed against the one before it, what the issue still needs
            // and what the batch still holds.
            if (!lotledger::SelectAllowed(v, m_editSelect, Exact(*cdsIssue, "OpenQty"),
                                          Exact(*cdsCandidates, "OpenQty"))) {
                QApplication::beep();
                Refuse(lotledger::QuantityRefusal());
            }
            // ApplySelection is given the candidates too, so a write of its own to SelectQty would
            // come back into this validator.
            m_applying = true;
            try {
                lotledger::ApplySelection(*cdsIssue, *cdsCandidates, *cdsAllocations, m_editSelect, v);
            } catch (...) {
                // A flag left set would let all later quantities through unchecked and unapplied.
                m_applying = false;
                throw;
            }
            m_applying = false;
            // The next change in the same edit is measured from this value, which has already been
            // applied.
            m_editSelect = v;
            plRecord->ShowRecord(*cdsIssue);
        };
    };
    resize(900, 500);
}

TBatchOutputForm::~TBatchOutputForm()
{
    // A focused box loses its focus while the dialog goes: its handlers must
    // not reach the datasets, which go first.
    for (QLineEdit* edit : findChildren<QLineEdit*>())
        edit->disconnect(this);
    cdsCandidates->BeforeEdit = nullptr;
    cdsCandidates->AfterOpen = nullptr;
}

// Installs no handlers, unlike the receipt dialog: those of the candidate list are set in the
// constructor and read cdsIssue when they run.
void TBatchOutputForm::Bind(ClientDataSet* issue, ClientDataSet* allocations, bool readOnly)
{
    cdsIssue = issue;
    cdsAllocations = allocations;
    ReadOnly = readOnly;
    tvData->SetEditing(!readOnly);
    btnAuto->setEnabled(!readOnly);
    btnReset->setEnabled(!readOnly);
}

// Always throws, so code after a call is not reached.
void TBatchOutputForm::Refuse(const QString& text)
{
    LastMessage = text;
    throw platform::Error(text);
}

// The command is built from the current issue record, so the list has to be fetched anew for each
// record. The label explains an empty grid.
void TBatchOutputForm::LoadCandidates()
{
    cdsCandidates->Close();
    cdsCandidates->SetCommandText(lotledger::CandidateCommand(*cdsIssue));
    cdsCandidates->Open();
    lbNoBatches->setVisible(cdsCandidates->IsEmpty());
}

void TBatchOutputForm::showEvent(QShowEvent* event)
{
    TEditDialogForm::showEvent(event);
    if (event->spontaneous() || !cdsIssue)
        return;
    RecordDialogs::Guarded(this, [this] {
        edFind->clear();
        cbChosenOnly->blockSignals(true);
        cbChosenOnly->setChecked(false);
        cbChosenOnly->blockSignals(false);
        LoadCandidates();
        // An issue with nothing left to assign opens on its chosen batches only. Signals are live
        // again here, so ticking the box also applies the filter, and it must happen after the
        // candidates are loaded.
        if (Exact(*cdsIssue, "OpenQty").IsZero())
            cbChosenOnly->setChecked(true);
        plRecord->ShowRecord(*cdsIssue);
        LastMessage.clear();
    });
}

void TBatchOutputForm::ShowChosenOnly(bool on)
{
    // Two conditions are needed: a batch this issue already draws on stays visible even when its
    // SelectQty is 0, and so does one that has only just been chosen.
    cdsCandidates->SetFilter(on ? QStringLiteral("(OutQty > 0) or (SelectQty > 0)") : QString());
    cdsCandidates->SetFiltered(on);
}

void TBatchOutputForm::FindBatch(const QString& text)
{
    // editingFinished also fires when the box loses focus, so an empty text is normal and must not
    // move the cursor.
    if (text.isEmpty())
        return;
    // The fields are tried in this order and the first hit wins, so a batch number takes
    // precedence over an equal maintenance or internal number.
    for (const char* field : {"BatchNo", "MtenNo", "InnerNo"})
        if (cdsCandidates->Locate(QLatin1String(field), Variant(text)))
            return;
}

void TBatchOutputForm::AutoSplit()
{
    if (ReadOnly)
        return;
    // The split fills many rows by itself. With the flag set, the SelectQty validator neither
    // judges these writes nor applies them a second time.
    m_applying = true;
    try {
        lotledger::AutoSplit(*cdsIssue, *cdsCandidates, *cdsAllocations);
    } catch (...) {
        m_applying = false;
        throw;
    }
    m_applying = false;
    plRecord->ShowRecord(*cdsIssue);
}

void TBatchOutputForm::Reset()
{
    // Clearing the quantities is not user input either, so the validator is switched off here as
    // well and restored on both ways out.
    m_applying = true;
    try {
        lotledger::ResetSelection(*cdsIssue, *cdsCandidates, *cdsAllocations);
    } catch (...) {
        m_applying = false;
        throw;
    }
    m_applying = false;
    // After a reset the filter could hide the very batches the user now wants to choose from, so
    // the full list is shown again.
    cbChosenOnly->setChecked(false);
    plRecord->ShowRecord(*cdsIssue);
}

// No separate check comes first as in the receipt dialog, since typed quantities were judged on
// entry. An error ends as a warning and false.
bool TBatchOutputForm::Save()
{
    LastMessage.clear();
    try {
        lotledger::SaveSelection(*cdsIssue, *cdsCandidates, *cdsAllocations);
        return true;
    } catch (const std::exception& e) {
        LastMessage = FailureText(e, "选择批次完成错误！");
        QXUtils::ShowWarningInfo(LastMessage);
        return false;
    }
}

// ---- the browses -----------------------------------------------------------------------

TBatchDocBForm::TBatchDocBForm() : TRecordDocBForm(BatchLedger())
{
    setObjectName(QStringLiteral("BatchDocBForm"));
    // Receipt rows and issue rows come from different providers, so each dialog gets a dataset of
    // its own.
    cdsIn = CreateClientDataSet(QStringLiteral("cdsIn"));
    cdsIn->SetProviderName(QStringLiteral("QX_INVBatchIn"));
    cdsIn->SetRemoteServer(QXDllExport::ShellConnection);
    cdsOut = CreateClientDataSet(QStringLiteral("cdsOut"));
    cdsOut->SetProviderName(QStringLiteral("QX_INVBatchOut"));
    cdsOut->SetRemoteServer(QXDllExport::ShellConnection);
}

TBatchDocBForm::~TBatchDocBForm() = default;

bool TBatchDocBForm::RunDialog(bool receipt)
{
    // Read as an integer, so only a number can enter the commands built from it below.
    const QString docID = QString::number(cdsData->FieldByName(QStringLiteral("BatchDocID")).AsInteger());
    QDialog* dialog = nullptr;
    if (receipt) {
        // Each dialog is created on first use and kept for later records, with this browse as its
        // parent.
        if (!m_input)
            m_input = TQXCustomForm::Create<TBatchInputForm>(this);
        // Closed, given its new command and reopened before Bind, so the dialog never binds to the
        // rows of the previous record.
        cdsIn->Close();
        cdsIn->SetCommandText(QStringLiteral("WHERE BatchDocID = %1 ORDER BY BatchNo").arg(docID));
        cdsIn->Open();
        // A user who may not edit still gets the dialog, only read-only.
        m_input->Bind(cdsData, cdsIn, !CanEdit());
        dialog = m_input;
    } else {
        if (!m_output)
            m_output = TQXCustomForm::Create<TBatchOutputForm>(this);
        cdsOut->Close();
        cdsOut->SetCommandText(QStringLiteral("WHERE BatchOutDoc = %1").arg(docID));
        cdsOut->Open();
        m_output->Bind(cdsData, cdsOut, !CanEdit());
        dialog = m_output;
    }
    // RunModal, when set, takes the place of exec, so the dialog can be driven without a modal
    // loop. Only Accepted gives true; closing it in another way counts as cancelled.
    return (RunModal ? RunModal(*dialog) : dialog->exec()) == QDialog::Accepted;
}

// Built on the same BatchLedger() description as the browse above, so a change there affects both.
TBatchReportBForm::TBatchReportBForm() : TRecordFileBForm(BatchLedger())
{
    setObjectName(QStringLiteral("BatchReportBForm"));
}
