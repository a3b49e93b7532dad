// The serial ledger's forms (modules/tagledger/SerialForms.h).

#include "modules/tagledger/SerialForms.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/ListFormBars.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "documents/stock/RecordRows.h"
#include "modules/tagledger/SerialRules.h"
#include "platform/core/ErrorText.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/ErrorReport.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridStyle.h"
#include "platform/ui/GridView.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QVBoxLayout>

using platform::ClientDataSet;
using platform::Field;
using platform::Variant;
using platform::ui::ColumnSpec;

namespace {

// In the receipt grid OutTag only shows that a number has been issued; the TSerialInputForm
// constructor makes that column read-only. SerialGrid looks up OutTag and InnerNo by name, so both
// column lists must keep them.
const ColumnSpec InputColumns[] = {
    {"InnerNo", "系统编号", 110},  {"SeriNo", "序列号", 120},   {"MtenNo", "维护编号", 90},
    {"GuarBegin", "保修开始", 90}, {"GuarEnd", "保修结束", 90}, {"Location", "位置", 80},
    {"Remark", "备注", 140},       {"OutTag", "已出库", 50},    {"LapseDate", "有效期至", 90, false},
    {"MakeDate", "生产日期", 90, false}, {"WHCode", "仓库", 60, false}, {"RecState", "行状态", 50, false}};

// Here the same OutTag field is the selection box, captioned "选择", and the one column the user can
// edit. Changing it runs the OnChange handler set in the TSerialOutputForm constructor.
const ColumnSpec OutputColumns[] = {
    {"InnerNo", "系统编号", 110},  {"SeriNo", "序列号", 120},   {"OutTag", "选择", 50},
    {"MtenNo", "维护编号", 90},    {"GuarBegin", "保修开始", 90}, {"GuarEnd", "保修结束", 90},
    {"DocDate", "入库日期", 90},   {"Location", "位置", 80},     {"WHName", "仓库", 80, false},
    {"Remark", "备注", 120, false}, {"FTCode", "工厂", 60, false}};


// The serial numbers' grid: OutTag a check box, the row count in the
// footer.
platform::ui::GridView* SerialGrid(QWidget* parent, QBoxLayout* layout, ClientDataSet* data,
                                   std::span<const ColumnSpec> columns)
{
    // The dataset may be null: the receipt form passes none and attaches its rows later in Bind.
    platform::ui::GridView* view = RecordDialogs::RowGrid(parent, layout, data, "SeriRecID", columns);
    view->ColumnByFieldName(QStringLiteral("OutTag"))->SetEditorKind(platform::ui::EditorKind::CheckBox);
    view->SetShowFooter(true);
    platform::ui::GridColumn* first = view->ColumnByFieldName(QStringLiteral("InnerNo"));
    first->SetSummary(platform::ui::SummaryKind::Count);
    first->SetSummaryFormat(QStringLiteral("总计: ,#"));
    return view;
}

// Runs a save and turns a std::exception into a shown warning, with false as the result. The
// message is cleared first, so an empty message after the call means success; the fallback is
// UTF-8 text handed to FailureText along with the error.
bool Saved(QWidget*, QString& message, const char* fallback, const std::function<void()>& save)
{
    message.clear();
    try {
        save();
        return true;
    } catch (const std::exception& e) {
        message = RecordRows::FailureText(platform::MessageOf(e), QString::fromUtf8(fallback));
        QXUtils::ShowWarningInfo(message);
        return false;
    }
}

} // namespace

// ---- TSerialInputForm ------------------------------------------------------------------

TSerialInputForm::TSerialInputForm(QWidget* parent) : TEditDialogForm(parent)
{
    setObjectName(QStringLiteral("SerialInputForm"));
    setWindowTitle(QStringLiteral("编辑"));
    cdsNumbering = CreateClientDataSet(QStringLiteral("cdsSerialNo"));
    cdsNumbering->SetProviderName(QStringLiteral("QX_INVSerialNo"));
    cdsNumbering->SetRemoteServer(QXDllExport::ShellConnection);
    auto* layout = new QVBoxLayout(this);
    plRecord = new TRecordHeaderPanel(this, QStringLiteral(" 存货序列号：入库"), QStringLiteral("未指定入库"));
    layout->addWidget(plRecord);
    auto* numbering = new QHBoxLayout;
    for (const auto& [field, caption] : {std::pair{"SeriStr", "系统编号前缀"}, std::pair{"SeriNo", "当前序号"},
                                         std::pair{"SeriLength", "位数"}}) {
        numbering->addWidget(new QLabel(QString::fromUtf8(caption), this));
        auto* edit = new QLineEdit(this);
        // The name is "ed" plus the field, such as edSeriNo. showEvent and UpdateNumbers find the
        // boxes by it, so the two must change together.
        edit->setObjectName(QStringLiteral("ed") + QLatin1String(field));
        edit->setMaximumWidth(100);
        const QString name = QLatin1String(field);
        // The handler runs long after the loop has ended, so it captures the box and its own copy
        // of the field name by value.
        connect(edit, &QLineEdit::editingFinished, this, [this, edit, name] {
            RecordDialogs::Guarded(this, [this, edit, name] {
                // The numbering is opened by the first show, so before that there is no row to
                // write to. On a read-only record the typed text does not reach the dataset.
                if (!cdsNumbering->Active() || ReadOnly)
                    return;
                // Edit is called only from browse; a row already being edited or inserted is
                // simply carried on to the Post below.
                if (cdsNumbering->State() == platform::dsBrowse)
                    cdsNumbering->Edit();
                cdsNumbering->FieldByName(name).SetAsString(edit->text().trimmed());
                cdsNumbering->Post();
            });
        });
        numbering->addWidget(edit);
    }
    numbering->addStretch(1);
    btnNumbers = ListFormBars::AddSpeedButton(this, numbering, "btnNumbers", QStringLiteral("更新系统编号"), 96);
    RecordDialogs::RowButtons(this, numbering, [this](bool add) {
        // No rows are attached until Bind has run.
        if (!cdsRows || ReadOnly)
            return;
        if (!add) {
            if (!cdsRows->IsEmpty())
                cdsRows->Delete();
            return;
        }
        // StartRow begins the new row from the record and this handler posts it, so the row is in
        // the dataset before the user types its serial number.
        tagledger::StartRow(*cdsRecord, *cdsRows);
        cdsRows->Post();
    });
    layout->addLayout(numbering);
    tvData = SerialGrid(this, layout, nullptr, InputColumns);
    tvData->ColumnByFieldName(QStringLiteral("OutTag"))->SetReadOnly(true);
    auto* grey = new platform::ui::GridStyle(this);
    grey->SetTextColor(Qt::gray);
    // Greys the rows whose number is already issued. The value is read by row index, so painting
    // does not depend on the current record; a null or empty OutTag counts as not issued.
    tvData->OnGetContentStyle = [this, grey](int row, const platform::ui::GridColumn*) -> platform::ui::GridStyle* {
        // A row being inserted is drawn before the view holds it.
        if (!cdsRows || !cdsRows->Active() || row >= cdsRows->RecordCount())
            return nullptr;
        const Variant v = cdsRows->ValueAt(row, cdsRows->FieldByName(QStringLiteral("OutTag")).Index());
        return !v.IsNull() && !v.IsEmpty() && v.ToBool() ? grey : nullptr;
    };
    RecordDialogs::SaveAndClose(*this, layout, [this] { return Save(); }, btnOk, btnCancel);
    connect(btnNumbers, &TQXSpeedButton::OnClick, this, [this] { RecordDialogs::Guarded(this, [this] { UpdateNumbers(); }); });
    resize(820, 460);
}

TSerialInputForm::~TSerialInputForm()
{
    // A focused box loses its focus while the dialog goes: its handlers must
    // not reach the datasets, which go first.
    for (QLineEdit* edit : findChildren<QLineEdit*>())
        edit->disconnect(this);
}

void TSerialInputForm::Bind(ClientDataSet* record, ClientDataSet* rows, bool readOnly)
{
    // The form keeps pointers to datasets of the caller, which must stay alive while the dialog is
    // in use. The dialog is reused, so each run binds again, and the numbering and header are
    // loaded in showEvent.
    cdsRecord = record;
    cdsRows = rows;
    ReadOnly = readOnly;
    tvData->SetDataSet(rows);
    tvData->SetEditing(!readOnly);
    btnNumbers->setEnabled(!readOnly);
    // The add and delete buttons have no member here, so they are found by object name, and a name
    // that is not found is skipped.
    for (const char* name : {"btnAdd", "btnDelete"})
        if (QWidget* b = findChild<QWidget*>(QLatin1String(name)))
            b->setEnabled(!readOnly);
}

void TSerialInputForm::showEvent(QShowEvent* event)
{
    TEditDialogForm::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. Loading again then would discard numbering edits made since the dialog opened.
    if (event->spontaneous() || !cdsRecord)
        return;
    RecordDialogs::Guarded(this, [this] {
        const int partID = cdsRecord->FieldByName(QStringLiteral("PartID")).AsInteger();
        // The numbering belongs to one part, so it is closed and reopened for the part of the
        // record now bound. EnsureNumbering runs before the boxes are filled, so they show the row
        // as it leaves it.
        cdsNumbering->Close();
        cdsNumbering->SetCommandText(QStringLiteral("WHERE PartID = %1").arg(partID));
        cdsNumbering->Open();
        tagledger::EnsureNumbering(*cdsNumbering, partID);
        for (const char* field : {"SeriStr", "SeriNo", "SeriLength"})
            if (auto* edit = findChild<QLineEdit*>(QStringLiteral("ed") + QLatin1String(field)))
                edit->setText(cdsNumbering->FieldByName(QLatin1String(field)).AsString());
        plRecord->ShowRecord(*cdsRecord);
        // The dialog is reused; a message from the previous run must not remain.
        LastMessage.clear();
    });
}

void TSerialInputForm::UpdateNumbers()
{
    if (ReadOnly)
        return;
    tagledger::UpdateSystemNumbers(*cdsRecord, *cdsRows, *cdsNumbering);
    // The numbering dataset was handed to UpdateSystemNumbers, so the current number is read back
    // into its box. Otherwise the box could show an old number and write it back when editing
    // finishes.
    if (auto* edit = findChild<QLineEdit*>(QStringLiteral("edSeriNo")))
        edit->setText(cdsNumbering->FieldByName(QStringLiteral("SeriNo")).AsString());
    plRecord->ShowRecord(*cdsRecord);
}

bool TSerialInputForm::Save()
{
    LastMessage.clear();
    // The check comes before any saving: a non-empty text is the reason for refusal, kept in
    // LastMessage and shown, and SaveSerials is not reached.
    const QString refusal = tagledger::CheckSerials(*cdsRecord, *cdsRows);
    if (!refusal.isEmpty()) {
        LastMessage = refusal;
        QXUtils::ShowWarningInfo(refusal);
        return false;
    }
    return Saved(this, LastMessage, "保存并更新序列号错误！",
                 [this] { tagledger::SaveSerials(*cdsRecord, *cdsRows, *cdsNumbering); });
}

// ---- TSerialOutputForm -----------------------------------------------------------------

TSerialOutputForm::TSerialOutputForm(QWidget* parent) : TEditDialogForm(parent)
{
    setObjectName(QStringLiteral("SerialOutputForm"));
    setWindowTitle(QStringLiteral("编辑"));
    cdsCandidates = CreateClientDataSet(QStringLiteral("cdsSelect"));
    cdsCandidates->SetProviderName(QStringLiteral("QX_INVSerialIn"));
    cdsCandidates->SetRemoteServer(QXDllExport::ShellConnection);
    auto* layout = new QVBoxLayout(this);
    plRecord = new TRecordHeaderPanel(this, QStringLiteral(" 存货序列号：出库"), QStringLiteral("未指定出库数量"));
    layout->addWidget(plRecord);
    auto* tools = new QHBoxLayout;
    tools->addWidget(new QLabel(QStringLiteral("查找"), this));
    edFind = new QLineEdit(this);
    edFind->setObjectName(QStringLiteral("edFind"));
    tools->addWidget(edFind);
    cbAll = new QCheckBox(QStringLiteral("显示全部未出库序列号"), this);
    cbAll->setObjectName(QStringLiteral("cbAll"));
    tools->addWidget(cbAll);
    tools->addStretch(1);
    btnReset = ListFormBars::AddSpeedButton(this, tools, "btnReset", QStringLiteral("重置选择"), 72);
    btnAuto = ListFormBars::AddSpeedButton(this, tools, "btnAuto", QStringLiteral("自动选择"), 72);
    layout->addLayout(tools);
    tvData = SerialGrid(this, layout, cdsCandidates, OutputColumns);
    // Everything but the selection box is read-only, since the candidates are existing numbers to
    // choose from.
    for (int i = 0; i < tvData->ColumnCount(); ++i)
        tvData->Columns(i)->SetReadOnly(tvData->Columns(i)->FieldName() != QLatin1String("OutTag"));
    lbNoSerials = new QLabel(QStringLiteral("没有可供选择的存货序列号！"), this);
    lbNoSerials->setObjectName(QStringLiteral("lbNoSerials"));
    lbNoSerials->setVisible(false);
    layout->addWidget(lbNoSerials);
    RecordDialogs::SaveAndClose(*this, layout, [this] { return Save(); }, btnOk, btnCancel);
    connect(btnReset, &TQXSpeedButton::OnClick, this, [this] { RecordDialogs::Guarded(this, [this] { Reset(); }); });
    connect(btnAuto, &TQXSpeedButton::OnClick, this, [this] { RecordDialogs::Guarded(this, [this] { AutoSelect(); }); });
    connect(cbAll, &QCheckBox::toggled, this, [this](bool on) { RecordDialogs::Guarded(this, [this, on] { LoadCandidates(on); }); });
    connect(edFind, &QLineEdit::editingFinished, this,
            [this] { RecordDialogs::Guarded(this, [this] { FindSerial(edFind->text().trimmed()); }); });
    // LoadCandidates closes and reopens the dataset, so the change handler is attached after each
    // open, to the fields then in place.
    cdsCandidates->AfterOpen = [this](ClientDataSet& ds) {
        ds.FieldByName(QStringLiteral("OutTag")).OnChange = [this](Field& f) {
            // Tick, AutoSelect and Reset raise m_ticking while they work on both datasets. Without
            // this return, their changes to OutTag would also be counted here.
            if (m_ticking)
                return;
            // The grid's tick: the issue's open quantity and the issuing
            // document follow at once.
            m_ticking = true;
            const bool on = !f.IsNull() && f.AsBoolean();
            try {
                // A ticked number carries the SeriDocID of the issue; an unticked one gets null
                // again.
                cdsCandidates->FieldByName(QStringLiteral("OutSeriDocID"))
                    .SetValue(on ? cdsIssue->FieldByName(QStringLiteral("SeriDocID")).Value() : Variant::Null());
                cdsIssue->Edit();
                // One serial number stands for one unit: with 3 open, a tick leaves 2 and taking
                // it back gives 3 again.
                cdsIssue->FieldByName(QStringLiteral("OpenQty"))
                    .SetAsFloat(cdsIssue->FieldByName(QStringLiteral("OpenQty")).AsFloat() + (on ? -1 : 1));
                cdsIssue->Post();
            } catch (...) {
                // The flag must drop on failure too, or later ticks would return early and leave
                // the open quantity unchanged.
                m_ticking = false;
                throw;
            }
            m_ticking = false;
            plRecord->ShowRecord(*cdsIssue);
        };
    };
    resize(820, 480);
}

TSerialOutputForm::~TSerialOutputForm()
{
    // A focused box loses its focus while the dialog goes: its handlers must
    // not reach the datasets, which go first.
    for (QLineEdit* edit : findChildren<QLineEdit*>())
        edit->disconnect(this);
    // The handler captures the form, so it is removed before the form's members go.
    cdsCandidates->AfterOpen = nullptr;
}

void TSerialOutputForm::Bind(ClientDataSet* issue, bool readOnly)
{
    // Binding loads nothing; the candidates are read when the dialog is shown.
    cdsIssue = issue;
    ReadOnly = readOnly;
    tvData->SetEditing(!readOnly);
    btnAuto->setEnabled(!readOnly);
    btnReset->setEnabled(!readOnly);
}

void TSerialOutputForm::showEvent(QShowEvent* event)
{
    TEditDialogForm::showEvent(event);
    if (event->spontaneous() || !cdsIssue)
        return;
    RecordDialogs::Guarded(this, [this] {
        edFind->clear();
        // Remembers the open quantity before any tick of this run, so that LoadCandidates can
        // return to it.
        m_shownOpen = cdsIssue->FieldByName(QStringLiteral("OpenQty")).Value();
        const bool open = cdsIssue->FieldByName(QStringLiteral("OpenQty")).AsFloat() > 0;
        // Signals are blocked because toggled would itself call LoadCandidates and load twice. The
        // explicit call is still needed, as a box whose state does not change sends no signal.
        cbAll->blockSignals(true);
        cbAll->setChecked(open);
        cbAll->blockSignals(false);
        LoadCandidates(open);
        LastMessage.clear();
    });
}

void TSerialOutputForm::LoadCandidates(bool all)
{
    // Reloading drops the ticks not yet saved, so the open quantity they used is given back first.
    // Shown with 5 open and two ticked, the issue stands at 3; switching the box sets it to 5
    // before the list is read again.
    if (cdsIssue->FieldByName(QStringLiteral("OpenQty")).Value() != m_shownOpen) {
        cdsIssue->Edit();
        cdsIssue->FieldByName(QStringLiteral("OpenQty")).SetValue(m_shownOpen);
        cdsIssue->Post();
    }
    cdsCandidates->Close();
    cdsCandidates->SetCommandText(tagledger::CandidateCommand(*cdsIssue, all));
    cdsCandidates->Open();
    lbNoSerials->setVisible(cdsCandidates->IsEmpty());
    plRecord->ShowRecord(*cdsIssue);
}

void TSerialOutputForm::Tick(bool on)
{
    // Ticking from code: the flag keeps the OnChange handler out while tagledger::Tick works on
    // the issue and the candidates. The header panel is refreshed once at the end.
    m_ticking = true;
    try {
        tagledger::Tick(*cdsIssue, *cdsCandidates, on);
    } catch (...) {
        m_ticking = false;
        throw;
    }
    m_ticking = false;
    plRecord->ShowRecord(*cdsIssue);
}

void TSerialOutputForm::AutoSelect()
{
    if (ReadOnly)
        return;
    m_ticking = true;
    try {
        tagledger::AutoSelect(*cdsIssue, *cdsCandidates);
    } catch (...) {
        m_ticking = false;
        throw;
    }
    m_ticking = false;
    plRecord->ShowRecord(*cdsIssue);
}

void TSerialOutputForm::Reset()
{
    m_ticking = true;
    try {
        tagledger::ResetSelection(*cdsIssue, *cdsCandidates);
    } catch (...) {
        m_ticking = false;
        throw;
    }
    m_ticking = false;
    // The box is set without its signal, so the reset is not followed by another LoadCandidates.
    cbAll->blockSignals(true);
    cbAll->setChecked(true);
    cbAll->blockSignals(false);
    plRecord->ShowRecord(*cdsIssue);
}

void TSerialOutputForm::FindSerial(const QString& text)
{
    if (text.isEmpty())
        return;
    // The fields are tried in this order and the first hit wins: a text that is the SeriNo of one
    // row and the InnerNo of another goes to the SeriNo row.
    for (const char* field : {"SeriNo", "MtenNo", "InnerNo"})
        if (cdsCandidates->Locate(QLatin1String(field), Variant(text)))
            return;
}

bool TSerialOutputForm::Save()
{
    // There is no separate check here as on the receipt side; a failure arrives as an exception
    // from SaveSelection and is reported by Saved.
    return Saved(this, LastMessage, "选择序列号完成错误！",
                 [this] { tagledger::SaveSelection(*cdsIssue, *cdsCandidates); });
}

// ---- the browses -----------------------------------------------------------------------

TSerialDocBForm::TSerialDocBForm() : TRecordDocBForm(SerialLedger())
{
    setObjectName(QStringLiteral("SerialDocBForm"));
    // Holds the serial numbers of the receipt being edited; it stays closed until RunDialog opens
    // it for the current record.
    cdsIn = CreateClientDataSet(QStringLiteral("cdsIn"));
    cdsIn->SetProviderName(QStringLiteral("QX_INVSerialIn"));
    cdsIn->SetRemoteServer(QXDllExport::ShellConnection);
}

TSerialDocBForm::~TSerialDocBForm() = default;

bool TSerialDocBForm::RunDialog(bool receipt)
{
    QDialog* dialog = nullptr;
    if (receipt) {
        // Each dialog is created on first use, with this form as parent, and kept for later runs.
        if (!m_input)
            m_input = TQXCustomForm::Create<TSerialInputForm>(this);
        // The rows are loaded for the current record before Bind hands them to the dialog, which
        // does not open them itself.
        cdsIn->Close();
        cdsIn->SetCommandText(QStringLiteral("WHERE SeriDocID = %1 ORDER BY SeriNo")
                                  .arg(cdsData->FieldByName(QStringLiteral("SeriDocID")).AsInteger()));
        cdsIn->Open();
        m_input->Bind(cdsData, cdsIn, !CanEdit());
        dialog = m_input;
    } else {
        if (!m_output)
            m_output = TQXCustomForm::Create<TSerialOutputForm>(this);
        // The issue dialog needs only the record, as it loads its own candidates. In both branches
        // a record that cannot be edited opens read-only.
        m_output->Bind(cdsData, !CanEdit());
        dialog = m_output;
    }
    // RunModal, when set, runs the dialog in place of exec; either way only Accepted counts as
    // true.
    return (RunModal ? RunModal(*dialog) : dialog->exec()) == QDialog::Accepted;
}

TSerialReportBForm::TSerialReportBForm() : TRecordFileBForm(SerialLedger())
{
    // The serial file adds only its object name; its behaviour comes from TRecordFileBForm, set up
    // with the same SerialLedger() as the document browse.
    setObjectName(QStringLiteral("SerialReportBForm"));
}
