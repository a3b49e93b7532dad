/*
 * Edits a customer's fee prices, one item property at a time. Each showing runs LoadRows(), which
 * fetches the rows of all properties for the given PropType and CustomerID and filters them to
 * CurrentProp; choosing another property in the combo box only moves that filter. Changes
 * therefore stay in cdsData across properties until Save() renumbers the rows and applies them in
 * one server transaction. Two flags steer the events: m_suppress silences the combo box while code
 * changes it, and m_adjusting marks values the form itself writes, so they are not looked up
 * again.
 */
#include "modules/salesmasters/DefCustPartPropMForm.h"

#include "framework/common/pickers/SelAccountingCheckItemForm.h"
#include "framework/common/pickers/SelPropValueForm.h"

#include "controls/forms/QXFrameSettings.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/ListFormBars.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/core/ErrorText.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/sql/SqlLiteral.h"
#include "platform/ui/ErrorReport.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>
#include <memory>

using platform::ClientDataSet;
using platform::Field;
using platform::Variant;

namespace {

// Null stands for a missing, closed or empty dataset as well as for an unknown field, so callers
// test the result before reading it.
const platform::Field* InfoField(const char* name)
{
    ClientDataSet* info = QXDllExport::SysInitInfoData;
    return info && info->Active() && !info->IsEmpty() ? info->FindField(QLatin1String(name)) : nullptr;
}

} // namespace

// Builds the controls and wires the events but loads nothing: PropType and CustomerID are set by
// the caller after construction, and the rows follow in showEvent().
TDefCustPartPropMForm::TDefCustPartPropMForm(QWidget* parent) : TEditDialogForm(parent)
{
    using namespace platform::ui;
    setObjectName(QStringLiteral("DefCustPartPropMForm"));
    setWindowTitle(QStringLiteral("编辑"));
    cdsData = CreateClientDataSet(QStringLiteral("cdsData"));
    cdsData->SetProviderName(QStringLiteral("QX_DMCustomerFeePrice"));
    cdsProp = CreateClientDataSet(QStringLiteral("cdsProp"));
    cdsProp->AddField(QStringLiteral("DefProp"), platform::FieldType::Integer);
    cdsProp->AddField(QStringLiteral("DefPropDesc"), platform::FieldType::WideString, 64);

    auto* layout = new QVBoxLayout(this);
    lbTitle = new QLabel(this);
    lbTitle->setObjectName(QStringLiteral("lbTitle"));
    QFont big = lbTitle->font();
    big.setBold(true);
    lbTitle->setFont(big);
    layout->addWidget(lbTitle);
    auto* propRow = new QHBoxLayout;
    propRow->addWidget(new QLabel(QStringLiteral("存货属性类别"), this));
    edProp = new QComboBox(this);
    edProp->setObjectName(QStringLiteral("edProp"));
    edProp->setMaxVisibleItems(18);
    edProp->setMinimumWidth(180);
    propRow->addWidget(edProp);
    propRow->addStretch(1);
    for (const auto& [name, caption] : {std::pair{"btnAdd", "+"}, std::pair{"btnDelete", "-"}}) {
        TQXSpeedButton* b = ListFormBars::AddSpeedButton(this, propRow, name, QLatin1String(caption), 24);
        // The first character of the caption tells the two buttons apart, so a new caption for the
        // add button must still begin with a plus sign.
        const bool add = *caption == '+';
        connect(b, &TQXSpeedButton::OnClick, this, [this, add] {
            // Exceptions must not escape into Qt's event loop, so each handler that can fail
            // reports them here itself.
            try {
                if (add)
                    AddRow();
                else if (cdsData->Active() && !cdsData->IsEmpty())
                    cdsData->Delete();
            } catch (...) {
                platform::ui::ReportCurrentException(this);
            }
        });
    }
    layout->addLayout(propRow);

    auto* grid = new Grid(this);
    grid->setObjectName(QStringLiteral("gdbData"));
    tvData = grid->CreateView();
    tvData->setObjectName(QStringLiteral("tvData"));
    tvData->SetDataSet(cdsData);
    // The grid tells rows apart by PropIndex, which is why a new row gets a temporary number of
    // its own in AfterInsert.
    tvData->SetKeyFieldNames(QStringLiteral("PropIndex"));
    tvData->SetEditing(true);
    tvData->setSortingEnabled(false);
    const auto column = [this](const char* field, const char* caption, int width) {
        GridColumn* c = tvData->CreateColumn(QLatin1String(field));
        c->setObjectName(QStringLiteral("gdbData") + QLatin1String(field));
        c->SetCaption(QString::fromUtf8(caption));
        c->SetWidth(width);
        return c;
    };
    column("FeeDate", "定价日期", 90)->SetEditorKind(EditorKind::Date);
    GridColumn* value = column("PropValue", "属性值", 160);
    value->SetEditorKind(EditorKind::Button);
    connect(value, &GridColumn::ButtonClick, this, [this](int) {
        try {
            PickPropValue();
        } catch (...) {
            platform::ui::ReportCurrentException(this);
        }
    });
    m_feeColumn = column("FeePrice", "加工费", 90);
    m_feeColumn->SetEditorKind(EditorKind::Currency);
    {
        EditorProperties props;
        props.decimalPlaces = QXDllExport::SysValues.CurDigit;
        m_feeColumn->SetProperties(props);
    }
    column("Remark", "备注", 160);
    column("PropIndex", "序号", 40)->SetVisible(false);
    column("PartID", "存货", 60)->SetVisible(false);
    layout->addWidget(grid, 1);

    const ListFormBars::DialogButtons buttons =
        ListFormBars::AddDialogButtons(this, layout, QStringLiteral("保存"), QStringLiteral("取消"));
    btnOk = buttons.ok;
    btnCancel = buttons.cancel;
    connect(btnOk, &QPushButton::clicked, this, [this] {
        try {
            // The dialog closes only when Save() returns true; after a refusal it stays open with
            // the rows still in it.
            if (Save())
                accept();
        } catch (...) {
            platform::ui::ReportCurrentException(this);
        }
    });
    connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(edProp, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (m_suppress)
            return;
        try {
            SelectProp(index < 0 ? 0 : edProp->itemData(index).toInt());
        } catch (...) {
            platform::ui::ReportCurrentException(this);
        }
    });

    // Fills a new row and posts it at once. PropID must equal CurrentProp, or the row would fall
    // outside the filter and vanish from the grid.
    cdsData->AfterInsert = [this](ClientDataSet& ds) {
        ds.FieldByName(QStringLiteral("PropID")).SetAsInteger(CurrentProp);
        ds.FieldByName(QStringLiteral("PartID")).SetAsInteger(-1);
        ds.FieldByName(QStringLiteral("FeeDate")).SetAsDateTime(QXDllExport::GetSysDate());
        // Temporary numbers are negative so that they cannot meet the positive ones Save()
        // assigns. With m_counter at 4 the next new rows get -4 and -5.
        ds.FieldByName(QStringLiteral("PropIndex")).SetAsInteger(-m_counter++);
        ds.FieldByName(QStringLiteral("PropType")).SetAsInteger(PropType);
        ds.FieldByName(QStringLiteral("CustomerID")).SetAsInteger(CustomerID);
        // The row still has no property value, so BeforePost would refuse this first post. The
        // flag lets exactly one post through.
        m_firstPost = true;
        ds.Post();
    };
    cdsData->BeforePost = [this](ClientDataSet& ds) {
        if (m_firstPost) {
            m_firstPost = false;
            return;
        }
        // A value of blanks only counts as empty. New rows that were never filled in also end
        // here, when Save() posts them again.
        if (ds.FieldByName(QStringLiteral("PropValue")).AsString().trimmed().isEmpty())
            throw platform::Error(QStringLiteral("必须输入属性值。"));
        if (ds.FieldByName(QStringLiteral("FeeDate")).IsNull())
            throw platform::Error(QStringLiteral("必须输入定价日期。"));
    };
    cdsData->AfterOpen = [this](ClientDataSet& ds) {
        ds.FieldByName(QStringLiteral("FeePrice")).SetDisplayFormat(QXDllExport::SysValues.CurFormat);
        // Typed text is checked and replaced by TypePropValue(), which writes to this same field;
        // m_adjusting keeps that write from starting another check. It matters for picked values
        // too: they are PropValue texts, while typed ones are searched by PropCode.
        ds.FieldByName(QStringLiteral("PropValue")).OnValidate = [this](Field& f) {
            if (!m_adjusting)
                TypePropValue(f.AsString());
        };
    };
    resize(560, 380);
}

void TDefCustPartPropMForm::showEvent(QShowEvent* event)
{
    TEditDialogForm::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored. Reloading then would throw away unsaved rows.
    if (event->spontaneous())
        return;
    try {
        LoadRows();
    } catch (...) {
        platform::ui::ReportCurrentException(this);
    }
}

// The name of property n is read from the field "DefProp" followed by n, so property 2 uses
// DefProp2. The result is empty when there is no such field or no data.
QString TDefCustPartPropMForm::PropName(int prop) const
{
    ClientDataSet* names = QXDllExport::PartCustomData;
    const Field* f = names && names->Active() && !names->IsEmpty()
                         ? names->FindField(QStringLiteral("DefProp") + QString::number(prop))
                         : nullptr;
    return f ? f->AsString() : QString();
}

// Decides where values of a property come from: above 0 they are accounting check items of that
// class, at 0 or below they are item property values. A missing field gives 0.
int TDefCustPartPropMForm::CheckClassOf(int prop) const
{
    ClientDataSet* names = QXDllExport::PartCustomData;
    const Field* f = names && names->Active() && !names->IsEmpty()
                         ? names->FindField(QStringLiteral("CheckID") + QString::number(prop))
                         : nullptr;
    return f ? f->AsInteger() : 0;
}

void TDefCustPartPropMForm::LoadRows()
{
    m_counter = 1;
    // Clearing and filling the combo box changes its index. Without the flag SelectProp() would
    // run on those changes and overwrite the remembered CurrentProp with 0.
    m_suppress = true;
    const Field* count = InfoField("PartPropCount");
    // A missing or null count gives 0 and larger ones are cut to 10, so 12 becomes 10 and the
    // properties run from 0 to 9.
    m_count = count && !count->IsNull() ? std::clamp(count->AsInteger(), 0, 10) : 0;
    // A remembered property the account set no longer has: property 0.
    if (CurrentProp >= m_count)
        CurrentProp = 0;
    cdsData->Close();
    // The filter picks one property on the client, while the command below loads them all. That
    // lets the user switch properties without a new query and lets Save() see the whole set.
    cdsData->SetFilter(QStringLiteral("PropID = ") + QString::number(CurrentProp));
    cdsData->SetFiltered(true);
    cdsData->SetCommandText(QStringLiteral("WHERE PropType = %1 AND CustomerID = %2 ORDER BY PropID, FeeDate, PropValue, PropIndex")
                                .arg(PropType)
                                .arg(CustomerID));
    cdsData->Open();
    if (cdsProp->Active())
        cdsProp->Close();
    cdsProp->CreateDataSet();
    edProp->clear();
    for (int k = 0; k < m_count; ++k) {
        cdsProp->AppendRecord({Variant(k), Variant(PropName(k))});
        edProp->addItem(PropName(k), k);
    }
    // The names are only there for display; merging makes the appended rows count as unchanged.
    cdsProp->MergeChangeLog();
    // Items were added from 0 upwards, so index and property number are the same. With no
    // properties the index is -1, which makes AddRow() and Save() refuse.
    edProp->setCurrentIndex(m_count > 0 ? CurrentProp : -1);
    m_suppress = false;
    // Set after the rows are open, since it depends on their count: 3 rows give 4, and the first
    // new row then gets -4.
    m_counter = cdsData->RecordCount() + 1;
    ApplyFeeFlag();
}

void TDefCustPartPropMForm::SelectProp(int prop)
{
    // A pending edit is posted before the filter moves, so its checks run while the row is still
    // in view.
    if (cdsData->Active() && (cdsData->State() == platform::dsEdit || cdsData->State() == platform::dsInsert))
        cdsData->Post();
    CurrentProp = prop;
    cdsData->SetFilter(QStringLiteral("PropID = ") + QString::number(prop));
    cdsData->SetFiltered(true);
    ApplyFeeFlag();
}

// TagInfo holds one character per property, and '1' shows the fee column. With "0100" property 1
// shows it and property 0 does not; property 5 lies past the end and counts as hidden.
bool TDefCustPartPropMForm::FeeShown() const
{
    const Field* tags = InfoField("TagInfo");
    const QString flags = tags ? tags->AsString() : QString();
    return CurrentProp < flags.size() && flags.at(CurrentProp) == u'1';
}

void TDefCustPartPropMForm::ApplyFeeFlag()
{
    const bool shown = FeeShown();
    // The form grows or shrinks by the column's width, so this may happen only on a real change.
    // Otherwise each switch between two properties with the same setting would resize it again.
    if (m_feeColumn->Visible() != shown) {
        m_feeColumn->SetVisible(shown);
        resize(width() + (shown ? m_feeColumn->Width() : -m_feeColumn->Width()), height());
    }
}

void TDefCustPartPropMForm::AddRow()
{
    if (edProp->currentIndex() < 0) {
        edProp->setFocus();
        QXUtils::ShowWarningInfo(QStringLiteral("必须指定存货属性类别。"));
        return;
    }
    // The rest happens in AfterInsert, which fills in the defaults and posts the row.
    cdsData->Append();
}

// Lets the user choose the value from a list. The picker depends on the check class of the
// property; cancelling it or having no row to choose from leaves the current value alone.
void TDefCustPartPropMForm::PickPropValue()
{
    if (!cdsData->Active() || cdsData->IsEmpty())
        return;
    const int prop = CurrentProp;
    const int checkClass = CheckClassOf(prop);
    QString picked;
    if (checkClass <= 0) {
        std::unique_ptr<TSelPropValueForm> picker(TQXCustomForm::Create<TSelPropValueForm>(this));
        picker->PropType = 0;
        picker->PartID = cdsData->FieldByName(QStringLiteral("PartID")).AsInteger();
        picker->PropID = prop;
        picker->lbTitle->setText(QStringLiteral(" ") + QXFrame::PartNameCaption + QStringLiteral("属性：") + edProp->currentText());
        // RunPicker, when set, runs in place of exec() and must return a dialog result in the same
        // way.
        if ((RunPicker ? RunPicker(*picker) : picker->exec()) != QDialog::Accepted || !picker->cdsData->Active() ||
            picker->cdsData->IsEmpty())
            return;
        // The text is copied out here because the picker is destroyed at the end of this block.
        picked = picker->cdsData->FieldByName(QStringLiteral("PropValue")).AsString();
    } else {
        std::unique_ptr<TSelAccountingCheckItemForm> picker(TQXCustomForm::Create<TSelAccountingCheckItemForm>(this));
        picker->SetCheckClass(checkClass);
        if ((RunPicker ? RunPicker(*picker) : picker->exec()) != QDialog::Accepted || !picker->cdsData->Active() ||
            picker->cdsData->IsEmpty())
            return;
        picked = picker->cdsData->FieldByName(QStringLiteral("DacvName")).AsString();
    }
    // A field can be written only in an edit state. A row already being edited or inserted keeps
    // its state and its other changes.
    if (cdsData->State() == platform::dsBrowse)
        cdsData->Edit();
    m_adjusting = true;
    cdsData->FieldByName(QStringLiteral("PropValue")).SetAsString(picked);
    m_adjusting = false;
}

// Turns typed text into the stored value. The text is searched as a code, or for check items as a
// code or a name, and the field receives the PropValue or DacvName of the row found.
void TDefCustPartPropMForm::TypePropValue(const QString& v)
{
    Field& value = cdsData->FieldByName(QStringLiteral("PropValue"));
    // Empty text is stored as null without a lookup, so a value can be cleared while editing;
    // BeforePost still refuses the row if it stays empty.
    if (v.isEmpty()) {
        m_adjusting = true;
        value.Clear();
        m_adjusting = false;
        return;
    }
    const int checkClass = CheckClassOf(CurrentProp);
    const QString literal = platform::sql::QuotedLiteral(v);
    ClientDataSet found;
    found.SetRemoteServer(QXDllExport::ShellConnection);
    if (checkClass <= 0) {
        found.SetProviderName(QStringLiteral("QX_DMMaterielPropValue"));
        // Values with PartID 0 are accepted along with those of the row's own PartID. A row added
        // here carries -1, so its condition reads PartID = 0 OR PartID = -1.
        found.SetCommandText(QStringLiteral("TOP 1 WHERE PropType = 0 AND PropCode = %1 AND PropID = %2 AND (PartID = 0 OR PartID = %3)")
                                 .arg(literal)
                                 .arg(CurrentProp)
                                 .arg(cdsData->FieldByName(QStringLiteral("PartID")).AsInteger()));
    } else {
        found.SetProviderName(QStringLiteral("QX_FINBaseACheckItem"));
        found.SetCommandText(QStringLiteral("TOP 1 WHERE ACheckID = %1 AND (DacvCode = %2 OR DacvName = %2) ORDER BY ACheckID,SortCode,DacvCode")
                                 .arg(checkClass)
                                 .arg(literal));
    }
    found.Open();
    // Throwing here comes before the write below, so text without a match is never replaced by a
    // looked-up value.
    if (found.IsEmpty())
        throw platform::Error(QStringLiteral("输入属性值") + v + QStringLiteral("无效。"));
    m_adjusting = true;
    value.SetValue(found.FieldByName(checkClass <= 0 ? QStringLiteral("PropValue") : QStringLiteral("DacvName")).Value());
    m_adjusting = false;
}

// Numbers the rows, gives new ones their ID and stores everything together. It returns false after
// showing a warning; on a failure inside the try block the rows are first put back as they were.
bool TDefCustPartPropMForm::Save()
{
    if (edProp->currentIndex() < 0) {
        edProp->setFocus();
        QXUtils::ShowWarningInfo(QStringLiteral("必须指定存货属性类别。"));
        return false;
    }
    // This post lies outside the try block, so a failed check goes to the click handler, which
    // reports it. Nothing has been changed yet that would need restoring.
    if (cdsData->State() == platform::dsEdit || cdsData->State() == platform::dsInsert)
        cdsData->Post();
    // Taken after the pending post, so a failed save brings back the user's last edit as well but
    // not the numbers and IDs assigned below.
    const platform::DataSetSnapshot before = cdsData->TakeSnapshot();
    m_suppress = true;
    tvData->setEnabled(false);
    try {
        // Rows of the other properties must be visible to the loop, or they would be neither
        // numbered nor checked.
        cdsData->SetFiltered(false);
        // Every property its own running number, in the dataset's order.
        QHash<int, int> next;
        for (cdsData->First(); !cdsData->Eof(); cdsData->Next()) {
            const int prop = cdsData->FieldByName(QStringLiteral("PropID")).AsInteger();
            // A property not met before starts at 1. Rows with PropID 0, 0, 1, 0 get the numbers
            // 1, 2, 1, 3.
            const int number = next.value(prop, 1);
            next[prop] = number + 1;
            const bool fresh = cdsData->GetUpdateStatus() == platform::usInserted;
            const auto changed = [this](const char* field, const Variant& v) {
                return cdsData->FieldByName(QLatin1String(field)).Value() != v;
            };
            // Stored rows whose number, customer and type already fit are skipped, so they gain no
            // needless update. New rows always go on, since they need an ID and the check in
            // BeforePost.
            if (!fresh && !changed("PropIndex", Variant(number)) && !changed("CustomerID", Variant(CustomerID)) &&
                !changed("PropType", Variant(PropType)))
                continue;
            cdsData->Edit();
            // Only a new row without an ID draws one; stored rows keep theirs.
            if (fresh && cdsData->FieldByName(QStringLiteral("FeeID")).IsNull())
                cdsData->FieldByName(QStringLiteral("FeeID")).SetAsInteger(QXDllExport::GetNewEntityID(QStringLiteral("FeeID"), true));
            cdsData->FieldByName(QStringLiteral("CustomerID")).SetAsInteger(CustomerID);
            cdsData->FieldByName(QStringLiteral("PropIndex")).SetAsInteger(number);
            cdsData->FieldByName(QStringLiteral("PropType")).SetAsInteger(PropType);
            cdsData->Post();
        }
        QXDllExport::ServerTransaction transaction;
        // An exception here skips Commit() and leads to the catch block, which restores the
        // snapshot.
        QXDllExport::ApplyUpdatesChecked(*cdsData, false);
        transaction.Commit();
        // Merging drops the record of pending changes, so it has to wait until the server has
        // committed them.
        cdsData->MergeChangeLog();
    } catch (const std::exception& e) {
        const QString message = platform::MessageOf(e);
        cdsData->RestoreSnapshot(before);
        // The filter was switched off for the numbering and is set again, so the user returns to
        // the rows of the chosen property.
        cdsData->SetFilter(QStringLiteral("PropID = ") + QString::number(CurrentProp));
        cdsData->SetFiltered(true);
        tvData->setEnabled(true);
        m_suppress = false;
        QXUtils::ShowWarningInfo(message);
        return false;
    }
    cdsData->SetFilter(QStringLiteral("PropID = ") + QString::number(CurrentProp));
    cdsData->SetFiltered(true);
    tvData->setEnabled(true);
    m_suppress = false;
    return true;
}
