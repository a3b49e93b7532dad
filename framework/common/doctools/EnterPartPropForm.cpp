/*
 * Builds an in-memory table with a row for each item property, shows it in a grid and turns what
 * is typed or picked into value names. Typed text reaches the Value field through its OnSetText
 * hook, which has ValueOfText look it up on the server; PickValue writes the picker's result
 * straight into the field. Both find the property from the current row of cdsData, so the cursor
 * must stand on the row being edited. Confirm posts what is still pending before it closes the
 * form.
 */
#include "framework/common/doctools/EnterPartPropForm.h"

#include "controls/forms/QXFrameSettings.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/QXDllExport.h"
#include "framework/common/pickers/SelAccountingCheckItemForm.h"
#include "framework/common/pickers/SelListForm.h"
#include "framework/common/pickers/SelPropValueForm.h"
#include "platform/core/Errors.h"
#include "platform/data/Abort.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>

using platform::Variant;

namespace {

// Reads a field of the shared PartCustomData packet as text. A missing, closed or empty packet and
// an unknown field all give an empty string, so callers need no checks of their own.
QString PacketText(const QString& field)
{
    platform::ClientDataSet* packet = QXDllExport::PartCustomData;
    platform::Field* f = packet && packet->Active() && !packet->IsEmpty() ? packet->FindField(field) : nullptr;
    return f ? f->AsString() : QString();
}

int PropertyCount()
{
    platform::ClientDataSet* info = QXDllExport::SysInitInfoData;
    platform::Field* f = info && info->Active() && !info->IsEmpty() ? info->FindField(QStringLiteral("PartPropCount"))
                                                                     : nullptr;
    // The clamp keeps property numbers within 0 to 9: a stored 12 gives 10 rows and a negative
    // count none. Without system data the form has no rows at all.
    return f ? std::clamp(f->AsInteger(), 0, 10) : 0;
}

TQXBitBtn* AddButton(QWidget* parent, QBoxLayout* row, const QString& caption, const QString& name)
{
    auto* button = new TQXBitBtn(parent);
    button->SetCaption(caption);
    button->setObjectName(name);
    // Qt makes push buttons in a dialog auto-default, so without this Enter could press one of
    // them while a value is being typed.
    button->setAutoDefault(false);
    row->addWidget(button);
    return button;
}

} // namespace

TEnterPartPropForm::TEnterPartPropForm(QWidget* parent) : TQXCustomForm(parent)
{
    setObjectName(QStringLiteral("EnterPartPropForm"));
    setWindowTitle(QStringLiteral("编辑"));
    auto* layout = new QVBoxLayout(this);
    lbTitle = new QLabel(QStringLiteral(" 存货属性：输入"), this);
    lbTitle->setObjectName(QStringLiteral("lbTitle"));
    layout->addWidget(lbTitle);

    cdsData = CreateClientDataSet(QStringLiteral("cdsData"));
    platform::FieldDefs& defs = cdsData->GetFieldDefs();
    defs.Add(QStringLiteral("ID"), platform::FieldType::Integer);
    defs.Add(QStringLiteral("Desc"), platform::FieldType::WideString, 64);
    defs.Add(QStringLiteral("Value"), platform::FieldType::WideString, 128);
    cdsData->CreateDataSet();
    // ID is one above the property number, because the row number is shown to the user while the
    // DefProp and CheckID names count from 0. Row ID 3 therefore stands for DefProp2 and CheckID2,
    // and later code subtracts 1 to get back.
    for (int i = 0; i < PropertyCount(); ++i)
        cdsData->AppendRecord({i + 1, PacketText(QStringLiteral("DefProp") + QString::number(i)), Variant::Null()});
    // Makes the generated rows the starting state instead of pending changes; the cursor then goes
    // back from the last appended row to the first.
    cdsData->MergeChangeLog();
    cdsData->First();
    // a typed value must be one of the property's values
    cdsData->FieldByName(QStringLiteral("Value")).OnSetText = [this](platform::Field& field, const QString& text) {
        // What is stored is the looked-up value, not the typed text. If ValueOfText throws,
        // SetValue is not reached and the field keeps what it had.
        field.SetValue(ValueOfText(text));
    };

    auto* grid = new platform::ui::Grid(this);
    grid->setObjectName(QStringLiteral("grdData"));
    tvData = grid->CreateView();
    tvData->setObjectName(QStringLiteral("tvData"));
    tvData->SetDataSet(cdsData);
    tvData->SetKeyFieldNames(QStringLiteral("ID"));
    platform::ui::GridColumn* id = tvData->CreateColumn(QStringLiteral("ID"));
    id->SetCaption(QStringLiteral("＃"));
    id->SetWidth(40);
    id->SetReadOnly(true);
    platform::ui::GridColumn* desc = tvData->CreateColumn(QStringLiteral("Desc"));
    desc->SetCaption(QStringLiteral("属性项"));
    desc->SetWidth(140);
    desc->SetReadOnly(true);
    platform::ui::GridColumn* value = tvData->CreateColumn(QStringLiteral("Value"));
    value->setObjectName(QStringLiteral("grdDataValue"));
    value->SetCaption(QStringLiteral("属性值"));
    value->SetWidth(200);
    value->SetEditorKind(platform::ui::EditorKind::Button);
    connect(value, &platform::ui::GridColumn::ButtonClick, this, [this](int) { PickValue(); });
    layout->addWidget(grid, 1);
    AttachGrid(grid);
    SetGridView(tvData);
    SetMainDataSet(cdsData);
    // no rows are added or removed here
    cdsData->BeforeInsert = [](platform::ClientDataSet&) { platform::Abort(); };
    // Both hooks are set after the constructor has appended its rows, so they hold only for what
    // happens later in the grid.
    cdsData->BeforeDelete = [](platform::ClientDataSet&) { platform::Abort(); };

    auto* bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("plBottom"));
    auto* row = new QHBoxLayout(bottom);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    btnOk = AddButton(bottom, row, QStringLiteral("确认"), QStringLiteral("btnOk"));
    btnCancel = AddButton(bottom, row, QStringLiteral("取消"), QStringLiteral("btnCancel"));
    connect(btnOk, &QPushButton::clicked, this, [this] { Confirm(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
    layout->addWidget(bottom);
    resize(420, 300);

    // Lookups use a dataset of their own, so reopening it for another property leaves the rows and
    // cursor of cdsData alone.
    m_lookup = std::make_unique<platform::ClientDataSet>(QStringLiteral("cdsLookup"));
    m_lookup->SetRemoteServer(QXDllExport::ShellConnection);
}

TEnterPartPropForm::~TEnterPartPropForm() = default;

int TEnterPartPropForm::CheckClassOf(int propertyNumber) const
{
    // An empty or non-numeric text converts to 0, so a property without a CheckID entry falls to
    // the free values.
    return PacketText(QStringLiteral("CheckID") + QString::number(propertyNumber)).toInt();
}

Variant TEnterPartPropForm::ValueOfText(const QString& text)
{
    if (text.isEmpty())
        return Variant::Null();
    const int i = cdsData->FieldByName(QStringLiteral("ID")).AsInteger() - 1;
    const int checkClass = CheckClassOf(i);
    const QString quoted = TSelListForm::Quoted(text);
    // The one lookup dataset serves both kinds of property, so it is closed before provider and
    // command change.
    m_lookup->Close();
    QString resultField;
    if (checkClass > 0) {
        m_lookup->SetProviderName(QStringLiteral("QX_FINBaseACheckItem"));
        // The text may match a code or a name. If it is the code of one item and the name of
        // another, the ORDER BY decides which single row comes back, here the lower SortCode and
        // then the lower DacvCode.
        m_lookup->SetCommandText(QStringLiteral("TOP 1 WHERE ACheckID = ") + QString::number(checkClass) +
                                 QStringLiteral(" AND (DacvCode = ") + quoted + QStringLiteral(" OR DacvName = ") +
                                 quoted + QStringLiteral(") ORDER BY ACheckID, SortCode, DacvCode"));
        resultField = QStringLiteral("DacvName");
    } else {
        m_lookup->SetProviderName(QStringLiteral("QX_DMMaterielPropValue"));
        // PropID takes the number counted from 0, not the ID shown in the grid: the row with ID 3
        // searches PropID 2.
        m_lookup->SetCommandText(QStringLiteral("TOP 1 WHERE PropType = 0 AND PartID = 0 AND PropID = ") +
                                 QString::number(i) + QStringLiteral(" AND (PropCode = ") + quoted +
                                 QStringLiteral(" OR PropValue = ") + quoted + QStringLiteral(") ORDER BY PropCode"));
        resultField = QStringLiteral("PropValue");
    }
    m_lookup->Open();
    if (m_lookup->IsEmpty()) {
        throw platform::Error(QStringLiteral("输入") + cdsData->FieldByName(QStringLiteral("Desc")).AsString() +
                              QStringLiteral("“") + text + QStringLiteral("”无效。"));
    }
    // Returns the name even when the code was typed: for a value with code R and name Red, both R
    // and Red yield Red.
    return m_lookup->FieldByName(resultField).Value();
}

void TEnterPartPropForm::PickValue()
{
    if (!cdsData->Active() || cdsData->IsEmpty())
        return;
    const int i = cdsData->FieldByName(QStringLiteral("ID")).AsInteger() - 1;
    const int checkClass = CheckClassOf(i);
    Variant picked = Variant::Null();
    bool ok = false;
    if (checkClass > 0) {
        std::unique_ptr<TSelAccountingCheckItemForm> picker(TQXCustomForm::Create<TSelAccountingCheckItemForm>());
        picker->SetCheckClass(checkClass);
        // OK on an empty list has no row to read, so it counts as nothing picked.
        if (picker->exec() == QDialog::Accepted && picker->cdsData->Active() && !picker->cdsData->IsEmpty()) {
            picked = picker->cdsData->FieldByName(QStringLiteral("DacvName")).Value();
            ok = true;
        }
    } else {
        std::unique_ptr<TSelPropValueForm> picker(TQXCustomForm::Create<TSelPropValueForm>(this));
        picker->PropType = 0;
        picker->PropID = i;
        picker->PartID = -1;
        picker->lbTitle->setText(u' ' + QXFrame::PartNameCaption + QStringLiteral("属性：") +
                                 cdsData->FieldByName(QStringLiteral("Desc")).AsString());
        if (picker->exec() == QDialog::Accepted) {
            picked = picker->cdsData->FieldByName(QStringLiteral("PropValue")).Value();
            ok = true;
        }
    }
    // A separate flag tells a cancelled picker from a picked Null; on cancel the row keeps its
    // value and is not put into edit mode.
    if (!ok)
        return;
    if (cdsData->State() != platform::dsEdit)
        cdsData->Edit();
    // SetValue does not pass through OnSetText, so a picked value is not looked up again. The row
    // stays in edit mode until it is posted, at the latest by Confirm.
    cdsData->FieldByName(QStringLiteral("Value")).SetValue(picked);
}

void TEnterPartPropForm::Confirm()
{
    if (cdsData->State() == platform::dsEdit)
        cdsData->Post();
    cdsData->MergeChangeLog();
    // Rows can be neither added nor deleted, so this is true only when the property count was 0.
    // Rows whose Value is still Null do not hold the form back.
    if (cdsData->IsEmpty()) {
        QXUtils::ShowWarningInfo(QStringLiteral("必须选择客户存货型号。"));
        return;
    }
    accept();
}

void TEnterPartPropForm::showEvent(QShowEvent* event)
{
    // Spontaneous show events come from the window system, for instance when a minimized window is
    // restored; skipping them keeps a size the user has set.
    if (!event->spontaneous()) {
        // no taller than the rows need
        if (QLayout* l = layout())
            l->activate();
        const int rows = std::max(cdsData->RecordCount(), 1);
        // With a header of 24, five rows of 20 and a frame of 1, needed is 24 + 100 + 2 + 4 = 130.
        // A grid 200 high then has 70 to spare, and a form of 300 shrinks to 230. The layout was
        // activated first so that the grid's height is its real one.
        const int needed = tvData->HeaderHeight() + rows * tvData->DataRowHeight() + 2 * tvData->frameWidth() + 4;
        const int extra = tvData->height() - needed;
        if (extra > 0)
            resize(width(), std::max(height() - extra, 120));
    }
    TQXCustomForm::showEvent(event);
}
