/*
 * Holds two dialogs: one edits the server's value lists of custom columns and input items, the
 * other an item's input-item defaults as a packet in memory. In the first, each show loads the
 * rows of one PropType, and the property box merely filters them on the client, so changes to
 * several properties gather in cdsData until OK sends them together. New rows carry zero or
 * negative index numbers until that save. The second builds its rows from DefInfo at each show,
 * and OK writes Result. Both use m_busy to keep handlers quiet while a show fills the dialog.
 */
#include "modules/itemcatalog/DefPropValueMForm.h"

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
#include <QComboBox>
#include <QLabel>
#include <QShowEvent>
#include <memory>

using platform::ClientDataSet;
using platform::Field;
using platform::Variant;

namespace {

// A missing set-up, a missing field and a null all read as 0, which the show event below takes as
// "no properties to choose from".
int SetupNumber(const char* field)
{
    ClientDataSet* info = QXDllExport::SysInitInfoData;
    const Field* f = info && info->Active() ? info->FindField(QLatin1String(field)) : nullptr;
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

// Text that cannot be read comes back empty; ShowPriceHandling then treats each input item as
// having no price handling.
QString SetupText(const char* field)
{
    ClientDataSet* info = QXDllExport::SysInitInfoData;
    const Field* f = info && info->Active() ? info->FindField(QLatin1String(field)) : nullptr;
    return f ? f->AsString() : QString();
}

// Falls back when the caption set is absent, closed or empty, when it lacks the field, and when
// the caption itself is blank.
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
    // Keeps Enter for the grid: in a dialog Qt would otherwise let it click an auto-default
    // button.
    b->setAutoDefault(false);
    b->setFixedWidth(75);
    row->addWidget(b);
    return b;
}

} // namespace

// ---- value lists

TDefPropValueMForm::TDefPropValueMForm(QWidget* parent) : TEditDialogForm(parent)
{
    setObjectName(QStringLiteral("DefPropValueMForm"));
    setWindowTitle(QStringLiteral("编辑"));
    cdsData = CreateClientDataSet(QStringLiteral("cdsData"));
    cdsData->SetProviderName(QStringLiteral("QX_DMMaterielPropValue"));
    cdsData->SetRemoteServer(QXDllExport::ShellConnection);
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral(" 自定义属性值：编辑"), this);
    title->setObjectName(QStringLiteral("lbTitle"));
    layout->addWidget(title);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("属性"), this));
    edProp = new QComboBox(this);
    edProp->setObjectName(QStringLiteral("edProp"));
    top->addWidget(edProp, 1);
    lbCalprice = new QLabel(this);
    lbCalprice->setObjectName(QStringLiteral("edCalprice"));
    top->addWidget(lbCalprice);
    layout->addLayout(top);
    grdData = new platform::ui::Grid(this);
    grdData->setObjectName(QStringLiteral("grdData"));
    tvData = grdData->CreateView();
    tvData->SetDataSet(cdsData);
    tvData->SetEditing(true);
    for (const auto& [field, caption] : {std::pair{"PropCode", "代码"}, std::pair{"PropValue", "名称"},
                                         std::pair{"PropAddPrice", "增加单价"}, std::pair{"PropRemark", "备注"}}) {
        platform::ui::GridColumn* c = tvData->CreateColumn(QLatin1String(field));
        c->SetCaption(QString::fromUtf8(caption));
        c->SetWidth(120);
    }
    tvData->ColumnByFieldName(QStringLiteral("PropAddPrice"))->SetDisplayFormat(QStringLiteral(",0.00####;-,0.00####"));
    layout->addWidget(grdData, 1);
    auto* bottom = new QHBoxLayout;
    TQXBitBtn* add = Button(this, bottom, QStringLiteral("+"), "btnInsert");
    add->setFixedWidth(32);
    TQXBitBtn* remove = Button(this, bottom, QStringLiteral("-"), "btnDelete");
    remove->setFixedWidth(32);
    bottom->addStretch(1);
    btnOk = Button(this, bottom, QStringLiteral("确认"), "btnOk");
    btnCancel = Button(this, bottom, QStringLiteral("取消"), "btnCancel");
    layout->addLayout(bottom);
    // Wraps a step so that its exception is reported here and does not escape into Qt's event
    // loop, which is not built to carry one. The step is copied into the returned lambda, so it
    // outlives this constructor.
    const auto guarded = [this](auto step) {
        return [this, step] {
            try {
                step();
            } catch (...) {
                platform::ui::ReportCurrentException(this);
            }
        };
    };
    connect(add, &QPushButton::clicked, this, guarded([this] { AppendRow(); }));
    // The row goes from the client's rows at once but from the server only when OK applies the
    // changes, so a cancel keeps it there.
    connect(remove, &QPushButton::clicked, this, guarded([this] {
        if (cdsData->Active() && !cdsData->IsEmpty())
            cdsData->Delete();
    }));
    // A false result means the warning has been shown already; the dialog then stays open for the
    // user to choose a property.
    connect(btnOk, &QPushButton::clicked, this, guarded([this] {
        if (btnOkClick())
            accept();
    }));
    connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
    const auto propChanged = guarded([this] {
        // Filling the box in the show event changes its index several times; without the flag each
        // change would filter and redraw in the middle of the load.
        if (m_busy || !cdsData->Active())
            return;
        // An open edit is settled while its row still passes the old filter, before the current
        // row can change under it.
        cdsData->CheckBrowseMode();
        // With nothing selected the number is -1 and the filter falls back to PropID 0.
        cdsData->SetFilter(QStringLiteral("PropID = %1").arg(qMax(0, SelectedProp())));
        cdsData->SetFiltered(true);
        ShowPriceHandling();
    });
    connect(edProp, &QComboBox::currentIndexChanged, this, [propChanged](int) { propChanged(); });
    // Gives each new row its keys before it is posted. PropID comes from the box, so the row
    // passes the filter in force and stays in view.
    cdsData->AfterInsert = [this](ClientDataSet& ds) {
        ds.FieldByName(QStringLiteral("PropID")).SetAsInteger(qMax(0, SelectedProp()));
        // A negative PartID stands in until the save: item 57 gives -57, an item without a number
        // yet gives -1. btnOkClick puts the real one in.
        ds.FieldByName(QStringLiteral("PartID")).SetAsInteger(PartID > 0 ? -PartID : -1);
        // Successive new rows get 0, -1, -2 and so on: distinct from each other, and never above
        // 0, which is how btnOkClick tells them from stored rows.
        ds.FieldByName(QStringLiteral("PropIndex")).SetAsInteger(-m_newRows);
        ++m_newRows;
        ds.FieldByName(QStringLiteral("PropType")).SetAsInteger(PropType);
    };
    resize(560, 380);
}

void TDefPropValueMForm::SetPropReadOnly(bool on)
{
    edProp->setEnabled(!on);
}

void TDefPropValueMForm::SelectProp(int number)
{
    // findData gives -1 for a number not in the box, and index -1 selects nothing, so SelectedProp
    // then answers -1.
    edProp->setCurrentIndex(edProp->findData(number));
}

int TDefPropValueMForm::SelectedProp() const
{
    // The item's data holds the property number. The index is tested first because toInt on the
    // empty data of "no selection" would give 0, a real property.
    return edProp->currentIndex() < 0 ? -1 : edProp->currentData().toInt();
}

// Posting before the edit makes the row part of the list with its keys set; cancelling the edit
// afterwards undoes the typing, not the row. A row left without code and name is removed by the
// save.
void TDefPropValueMForm::AppendRow()
{
    if (!cdsData->Active())
        return;
    cdsData->Append();
    cdsData->Post();
    cdsData->Edit();
}

void TDefPropValueMForm::showEvent(QShowEvent* event)
{
    if (!event->spontaneous()) {
        // Set before the box is touched and cleared on both ways out, since a flag left set would
        // stop the filter from following the box.
        m_busy = true;
        try {
            // The counter starts over with each load because the rows it numbered are discarded by
            // the Close below.
            m_newRows = 0;
            Result.clear();
            const int count = PropType == 1 ? SetupNumber("PartFixcolCount") : SetupNumber("PartPropCount");
            // Price handling exists for input items alone, so for custom columns the text is
            // emptied and a reused dialog keeps nothing from an earlier type.
            m_tagInfo = PropType == 0 ? SetupText("TagInfo") : QString();
            cdsData->Close();
            // The filter left from the last show is taken off before the new rows are opened; it
            // is set again once the box has its selection.
            cdsData->SetFiltered(false);
            // PartID 0 sorts ahead of the item's own number, so within a property the shared
            // values come first and the item's own follow.
            cdsData->SetCommandText(QStringLiteral("WHERE PropType = %1 AND (PartID = 0 OR PartID = %2) "
                                                   "ORDER BY PropID, PartID, PropCode, PropIndex")
                                        .arg(PropType)
                                        .arg(PartID));
            cdsData->Open();
            edProp->clear();
            // The box's data counts from 0 for both types, but the caption fields differ: the
            // first custom column reads PartProp1, the first input item DefProp0.
            for (int n = 0; n < count; ++n)
                edProp->addItem(PropType == 1 ? Caption(QStringLiteral("PartProp%1").arg(n + 1), QStringLiteral("自定义项%1").arg(n + 1))
                                              : Caption(QStringLiteral("DefProp%1").arg(n), QStringLiteral("输入项 %1").arg(n + 1)),
                                n);
            // A PropID past the count falls back to the first property: with 5 properties, 7
            // selects 0. With none at all the box stays without a selection, and OK is refused.
            edProp->setCurrentIndex(PropID < count ? PropID : (count > 0 ? 0 : -1));
            cdsData->SetFilter(QStringLiteral("PropID = %1").arg(qMax(0, SelectedProp())));
            cdsData->SetFiltered(true);
            ShowPriceHandling();
        } catch (...) {
            m_busy = false;
            platform::ui::ReportCurrentException(this);
        }
        m_busy = false;
    }
    TEditDialogForm::showEvent(event);
}

void TDefPropValueMForm::ShowPriceHandling()
{
    const int n = SelectedProp();
    // Input item n is governed by character n + 1 of the text, so a text of "001" gives item 1
    // (index 2) the price column and item 0 (index 1) none. A text too short for the item counts
    // as '0'.
    const QChar handling = PropType == 0 && n >= 0 && n + 1 < m_tagInfo.size() ? m_tagInfo[n + 1] : u'0';
    lbCalprice->setVisible(PropType == 0);
    lbCalprice->setText(handling == u'1' ? QStringLiteral("增价处理") : QStringLiteral("无价格处理"));
    tvData->ColumnByFieldName(QStringLiteral("PropAddPrice"))->SetVisible(handling == u'1');
}

// Checks the selection, settles the open edit, then numbers and sends the rows of all properties
// within one transaction. An exception passes to the button's handler after the rollback, so the
// dialog is not accepted.
bool TDefPropValueMForm::btnOkClick()
{
    if (SelectedProp() < 0) {
        edProp->setFocus();
        QXUtils::ShowWarningInfo(QStringLiteral("必须指定自定义属性类别。"));
        return false;
    }
    cdsData->CheckBrowseMode();
    // Read before the filter goes and the loop below moves through the rows, as either would
    // change which row is current.
    Result = cdsData->IsEmpty() ? QString() : cdsData->FieldByName(QStringLiteral("PropValue")).AsString();
    cdsData->SetFiltered(false);
    QXDllExport::ServerBeginTrans();
    try {
        // The next index is read inside the transaction that stores the
        // rows: a second user's rows taking the same numbers meet the key
        // and fail that save whole.
        const Variant max = QXDllExport::QueryFieldMaxValue(QStringLiteral("T0101020"), QStringLiteral("PropIndex"),
                                                            QString(), QStringLiteral("I"));
        // A negative maximum is taken as a failed read; numbering on from it could hand out
        // numbers already in use.
        if (max.ToInt() < 0)
            throw platform::DataError(QStringLiteral("读取属性值序号失败。"));
        int next = max.ToInt() + 1;
        // The loop header has no step: Delete makes the following row current, so a Next after it
        // would skip one. Only a row that is kept moves on at the end.
        for (cdsData->First(); !cdsData->Eof();) {
            const bool empty = cdsData->FieldByName(QStringLiteral("PropValue")).AsString().isEmpty() &&
                               cdsData->FieldByName(QStringLiteral("PropCode")).AsString().isEmpty();
            if (empty) {
                cdsData->Delete();
                continue;
            }
            // Stored rows keep their numbers. With a maximum of 40, the first new row found gets
            // 41 and the second 42; a PartID below 0 is stored as 0, which offers the value to
            // every item.
            if (cdsData->FieldByName(QStringLiteral("PropIndex")).AsInteger() <= 0) {
                cdsData->Edit();
                cdsData->FieldByName(QStringLiteral("PartID")).SetAsInteger(qMax(0, PartID));
                cdsData->FieldByName(QStringLiteral("PropIndex")).SetAsInteger(next++);
                cdsData->FieldByName(QStringLiteral("PropType")).SetAsInteger(PropType);
                cdsData->Post();
            }
            cdsData->Next();
        }
        QXDllExport::ApplyUpdatesChecked(*cdsData, false);
        QXDllExport::ServerCommitTrans();
    } catch (...) {
        // The rollback has its own try so that an error in it, such as a lost connection, does not
        // replace the exception rethrown below.
        try {
            QXDllExport::ServerRollbackTrans();
        } catch (const std::exception&) {
            // The save's failure is the one to show.
        }
        throw;
    }
    // Done only after the commit: the change log must survive until the server has the rows for
    // good, and then be emptied so that they are not sent again.
    cdsData->MergeChangeLog();
    cdsData->SetFiltered(true);
    return true;
}

// ---- input-item defaults

TDefPropInitValueMForm::TDefPropInitValueMForm(QWidget* parent) : TEditDialogForm(parent)
{
    setObjectName(QStringLiteral("DefPropInitValueMForm"));
    setWindowTitle(QStringLiteral("编辑"));
    cdsData = CreateClientDataSet(QStringLiteral("cdsData"));
    // The structure for CreateDataSet, since no provider supplies one; the four value fields are
    // also read from the stored packet by these names.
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
    for (const auto& [field, caption, shown] :
         {std::tuple{"DefPropName", "属性项", true}, std::tuple{"DefPropValue", "默认值", true},
          std::tuple{"DefPropAddPrice", "加工价", true}, std::tuple{"DefPropPrice", "单价", false},
          std::tuple{"DefPropCheck", "必须输入", false}}) {
        platform::ui::GridColumn* c = tvData->CreateColumn(QLatin1String(field));
        c->SetCaption(QString::fromUtf8(caption));
        c->SetVisible(shown);
        c->SetWidth(140);
    }
    // The name is the set-up's caption and not part of the item's defaults.
    tvData->ColumnByFieldName(QStringLiteral("DefPropName"))->SetReadOnly(true);
    tvData->ColumnByFieldName(QStringLiteral("DefPropAddPrice"))->SetDisplayFormat(QStringLiteral("0.00####;-,0.00####"));
    platform::ui::GridColumn* value = tvData->ColumnByFieldName(QStringLiteral("DefPropValue"));
    // The cell gets a button that opens the value list through PickValue.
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
    // Result is written before accept() ends the dialog, so a caller that sees it accepted can
    // read the packet at once.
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
        // DefProp is one less than the record number: at InputCount 2 the first refused row is
        // record 3, DefProp 2.
        if (!m_busy && ds.RecNo() > InputCount)
            throw platform::Error(QStringLiteral("该属性项没有启用。"), platform::ErrorCode::Data);
    };
    resize(520, 330);
}

// Starts from an empty set at each call, so showing the dialog again with another DefInfo leaves
// nothing of the former item.
void TDefPropInitValueMForm::LoadRows()
{
    m_busy = true;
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
    // Both sets advance together, one stored row to one new row; a packet with four rows leaves
    // the fifth and later ones without defaults.
    for (int n = 0; n < 10; ++n) {
        cdsData->Append();
        cdsData->FieldByName(QStringLiteral("DefProp")).SetAsInteger(n);
        if (n < InputCount) {
            cdsData->FieldByName(QStringLiteral("DefPropName"))
                .SetAsString(Caption(QStringLiteral("DefProp%1").arg(n), QStringLiteral("输入项 %1").arg(n + 1)));
            if (stored.Active() && !stored.Eof()) {
                // FindField allows for a packet without one of these fields; the row's own field
                // is then left untouched.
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
    // With no input items in use the whole grid is closed to editing.
    tvData->SetEditing(InputCount > 0);
    m_busy = false;
}

void TDefPropInitValueMForm::showEvent(QShowEvent* event)
{
    // Loads for a show the program asked for; one sent by the window system must not rebuild rows
    // the user is editing.
    if (!event->spontaneous()) {
        try {
            LoadRows();
        } catch (...) {
            m_busy = false;
            platform::ui::ReportCurrentException(this);
        }
    }
    TEditDialogForm::showEvent(event);
}

void TDefPropInitValueMForm::PickValue()
{
    // The button can be pressed on an unused row too; leaving here spares the user a list whose
    // choice BeforeEdit would refuse.
    if (!cdsData->Active() || cdsData->RecNo() > InputCount)
        return;
    // The pointer deletes the picker on each way out, so pickers do not pile up as children of
    // this dialog.
    std::unique_ptr<TSelPropValueForm> picker(TQXCustomForm::Create<TSelPropValueForm>(this));
    picker->PropType = 0;
    picker->PartID = PartID;
    picker->PropID = cdsData->FieldByName(QStringLiteral("DefProp")).AsInteger();
    picker->setWindowTitle(QStringLiteral(" ") + QXFrame::PartNameCaption + QStringLiteral("属性：") +
                           cdsData->FieldByName(QStringLiteral("DefPropName")).AsString());
    // An accepted picker with no rows has no current value to read, so it is treated like a
    // cancel.
    if (picker->exec() != QDialog::Accepted || !picker->cdsData->Active() || picker->cdsData->IsEmpty())
        return;
    cdsData->Edit();
    cdsData->FieldByName(QStringLiteral("DefPropValue")).SetValue(picker->cdsData->FieldByName(QStringLiteral("PropValue")).Value());
    cdsData->Post();
}

void TDefPropInitValueMForm::btnOkClick()
{
    // Settles a cell still being edited, so that the packet is taken from posted rows.
    cdsData->CheckBrowseMode();
    Result = cdsData->XMLData();
}
