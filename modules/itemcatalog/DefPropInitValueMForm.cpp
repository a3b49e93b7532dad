/*
 * Edits one item's defaults for ten input items and hands them back as an XML packet; the dialog
 * itself saves nothing to the server. The caller fills PartID and DefInfo, then shows the dialog:
 * the show event rebuilds the in-memory rows from the set-up and the packet, the user types values
 * or picks them from a list, and the OK button writes Result before it accepts. InputCount, read
 * anew at each show, decides which rows can be edited, and m_busy lifts that check while the rows
 * are built. A cancel leaves Result as it was.
 */
#include "modules/itemcatalog/DefPropInitValueMForm.h"

#include "controls/forms/QXFrameSettings.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/pickers/SelPropValueForm.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/ErrorReport.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <memory>

using platform::ClientDataSet;
using platform::Field;
using platform::Variant;

namespace {

// Gives 0 when the set-up is absent or closed and when the field is missing or null, so a count
// that cannot be read turns all input items off.
int SetupNumber(const char* field)
{
    ClientDataSet* info = QXDllExport::SysInitInfoData;
    const Field* f = info && info->Active() ? info->FindField(QLatin1String(field)) : nullptr;
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

// An empty caption counts as none: with DefProp2 blank, the third row is named "输入项 3".
QString Caption(const QString& field, const QString& fallback)
{
    ClientDataSet* captions = QXDllExport::PartCustomData;
    const Field* f = captions && captions->Active() && !captions->IsEmpty() ? captions->FindField(field) : nullptr;
    return f && !f->AsString().isEmpty() ? f->AsString() : fallback;
}

TQXBitBtn* Button(QWidget* parent, QBoxLayout* row, const QString& caption, const char* name)
{
    auto* b = new TQXBitBtn(parent);
    b->setObjectName(QLatin1String(name));
    b->SetCaption(caption);
    // Qt makes push buttons in a dialog auto-default, so without this Enter pressed during grid
    // editing could click one.
    b->setAutoDefault(false);
    b->setFixedWidth(75);
    row->addWidget(b);
    return b;
}

} // namespace

// ---- input-item defaults

TDefPropInitValueMForm::TDefPropInitValueMForm(QWidget* parent) : TEditDialogForm(parent)
{
    setObjectName(QStringLiteral("DefPropInitValueMForm"));
    setWindowTitle(QStringLiteral("编辑"));
    cdsData = CreateClientDataSet(QStringLiteral("cdsData"));
    // LoadRows looks these same names up in the stored packet, so a renamed value field no longer
    // finds the defaults saved under its old name.
    cdsData->AddField(QStringLiteral("DefProp"), platform::FieldType::Integer);
    cdsData->AddField(QStringLiteral("DefPropName"), platform::FieldType::String, 32);
    cdsData->AddField(QStringLiteral("DefPropValue"), platform::FieldType::String, 256);
    cdsData->AddField(QStringLiteral("DefPropAddPrice"), platform::FieldType::Float);
    cdsData->AddField(QStringLiteral("DefPropPrice"), platform::FieldType::Float);
    cdsData->AddField(QStringLiteral("DefPropCheck"), platform::FieldType::Boolean);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral(" 属性项默认值：编辑"), this));
    grdData = new platform::ui::Grid(this);
    grdData->setObjectName(QStringLiteral("grdData"));
    tvData = grdData->CreateView();
    tvData->SetDataSet(cdsData);
    // The last two columns are hidden but their fields are still loaded, so for the rows in use
    // their stored values travel on into Result.
    for (const auto& [field, caption, shown] :
         {std::tuple{"DefPropName", "属性项", true}, std::tuple{"DefPropValue", "默认值", true},
          std::tuple{"DefPropAddPrice", "加工价", true}, std::tuple{"DefPropPrice", "单价", false},
          std::tuple{"DefPropCheck", "必须输入", false}}) {
        platform::ui::GridColumn* c = tvData->CreateColumn(QLatin1String(field));
        c->SetCaption(QString::fromUtf8(caption));
        c->SetVisible(shown);
        c->SetWidth(140);
    }
    tvData->ColumnByFieldName(QStringLiteral("DefPropName"))->SetReadOnly(true);
    tvData->ColumnByFieldName(QStringLiteral("DefPropAddPrice"))->SetDisplayFormat(QStringLiteral("0.00####;-,0.00####"));
    platform::ui::GridColumn* value = tvData->ColumnByFieldName(QStringLiteral("DefPropValue"));
    value->SetEditorKind(platform::ui::EditorKind::Button);
    connect(value, &platform::ui::GridColumn::ButtonClick, this, [this](int) {
        try {
            PickValue();
        } catch (...) {
            platform::ui::ReportCurrentException(this);
        }
    });
    layout->addWidget(grdData, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    btnOk = Button(this, bottom, QStringLiteral("确认"), "btnOk");
    btnCancel = Button(this, bottom, QStringLiteral("取消"), "btnCancel");
    layout->addLayout(bottom);
    // accept() follows btnOkClick inside the same try: if the packet cannot be built, the error is
    // shown and the dialog stays open.
    connect(btnOk, &QPushButton::clicked, this, [this] {
        try {
            btnOkClick();
            accept();
        } catch (...) {
            platform::ui::ReportCurrentException(this);
        }
    });
    connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
    // Rows past the input items in use take no edit.
    cdsData->BeforeEdit = [this](ClientDataSet& ds) {
        // RecNo counts from 1 and DefProp from 0: with InputCount 3, records 1 to 3 (DefProp 0 to
        // 2) can be edited and record 4 is refused.
        if (!m_busy && ds.RecNo() > InputCount)
            throw platform::Error(QStringLiteral("该属性项没有启用。"), platform::ErrorCode::Data);
    };
    resize(520, 330);
}

void TDefPropInitValueMForm::LoadRows()
{
    m_busy = true;
    // The clamp keeps the count within the ten rows: a set-up value of 12 gives 10, a negative one
    // 0.
    InputCount = qBound(0, SetupNumber("PartPropCount"), 10);
    ClientDataSet stored;
    if (!DefInfo.isEmpty()) {
        try {
            stored.SetXMLData(DefInfo);
        } catch (const std::exception&) {
            // An unreadable packet keeps no defaults.
        }
    }
    cdsData->Close();
    cdsData->CreateDataSet();
    if (stored.Active())
        stored.First();
    // Stored rows are matched by position, not by their DefProp, so the packet's third row fills
    // the third row here. Ten rows are made whatever the count; those past InputCount get their
    // number and nothing else.
    for (int n = 0; n < 10; ++n) {
        cdsData->Append();
        cdsData->FieldByName(QStringLiteral("DefProp")).SetAsInteger(n);
        if (n < InputCount) {
            cdsData->FieldByName(QStringLiteral("DefPropName"))
                .SetAsString(Caption(QStringLiteral("DefProp%1").arg(n), QStringLiteral("输入项 %1").arg(n + 1)));
            if (stored.Active() && !stored.Eof()) {
                for (const char* f : {"DefPropValue", "DefPropAddPrice", "DefPropPrice", "DefPropCheck"})
                    if (const Field* from = stored.FindField(QLatin1String(f)))
                        cdsData->FieldByName(QLatin1String(f)).SetValue(from->Value());
            }
        }
        if (stored.Active() && !stored.Eof())
            stored.Next();
        cdsData->Post();
    }
    cdsData->First();
    tvData->SetEditing(InputCount > 0);
    m_busy = false;
}

void TDefPropInitValueMForm::showEvent(QShowEvent* event)
{
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored; reloading then would throw away the edits made so far.
    if (!event->spontaneous()) {
        try {
            LoadRows();
        } catch (...) {
            // LoadRows clears the flag only at its end, so after an exception it would stay set
            // and the check in BeforeEdit would stay off.
            m_busy = false;
            platform::ui::ReportCurrentException(this);
        }
    }
    TEditDialogForm::showEvent(event);
}

void TDefPropInitValueMForm::PickValue()
{
    if (!cdsData->Active() || cdsData->RecNo() > InputCount)
        return;
    std::unique_ptr<TSelPropValueForm> picker(TQXCustomForm::Create<TSelPropValueForm>(this));
    picker->PropType = 0;
    picker->PartID = PartID;
    picker->PropID = cdsData->FieldByName(QStringLiteral("DefProp")).AsInteger();
    picker->setWindowTitle(QStringLiteral(" ") + QXFrame::PartNameCaption + QStringLiteral("属性：") +
                           cdsData->FieldByName(QStringLiteral("DefPropName")).AsString());
    if (picker->exec() != QDialog::Accepted || !picker->cdsData->Active() || picker->cdsData->IsEmpty())
        return;
    // Only the value is taken from the picker; the row's prices stay as they are.
    cdsData->Edit();
    cdsData->FieldByName(QStringLiteral("DefPropValue")).SetValue(picker->cdsData->FieldByName(QStringLiteral("PropValue")).Value());
    cdsData->Post();
}

void TDefPropInitValueMForm::btnOkClick()
{
    // An edit still open has to be settled first, or the packet would be written while the row is
    // half changed.
    cdsData->CheckBrowseMode();
    Result = cdsData->XMLData();
}
