/*
 * Builds the picker dialog and moves a check-item selection between the format text and the
 * widgets. LoadFormat fills the boxes, pickers and choosers; Selection reads them back, and both
 * Confirm and ReadFormat work from that. The boxes hold the state of the standard items, and the
 * two popup editors merely show their captions. cdsClass supplies the list of the slot pickers and
 * the type names for the description, so it is opened before a format is loaded. DefineSlotType
 * opens a further dialog for types or their items and then refreshes cdsClass.
 */
#include "documents/finance/FinAccountingACItemMForm.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "documents/finance/FinAccountingCheckItemDefMForm.h"
#include "documents/finance/FinAccountingCheckItemMForm.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Editors.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>

using finance::StandardItem;
using platform::ClientDataSet;
using platform::Variant;

namespace {

// Widget names of the item boxes, in the order of StandardItem.
constexpr std::array<const char*, finance::StandardItemCount> BoxSuffix{
    "Customer", "Supplicer", "Dept", "PO", "SO", "Emp", "OG", "WH", "Part"};

// The order in which the editors list the checked captions.
constexpr std::array<StandardItem, finance::StandardItemCount> ShownOrder{
    StandardItem::Customer, StandardItem::Supplier, StandardItem::Dept,     StandardItem::PurchaseOrg,
    StandardItem::SalesOrg, StandardItem::SalesOffice, StandardItem::Employee, StandardItem::Warehouse,
    StandardItem::Item};

// Both the chooser entry and the test in Selection use this text, so the two cannot drift apart.
const QString Optional = QStringLiteral("可选");

} // namespace

TFinAccountingACItemMForm::TFinAccountingACItemMForm(QWidget* parent) : TChildDialogForm(parent)
{
    setObjectName(QStringLiteral("FinAccountingACItemMForm"));
    setWindowTitle(QStringLiteral("选择"));
    // The filter set below is switched on in OpenTypes, and again by DefineSlotType whenever it
    // replaces the data.
    cdsClass = CreateClientDataSet(QStringLiteral("cdsClass"));
    cdsClass->SetProviderName(QStringLiteral("QX_FINBaseACheckClass"));
    cdsClass->SetCommandText(QStringLiteral("WHERE 1=1 ORDER BY ACheckCode"));
    // The cash-flow type 0 is never a slot type.
    cdsClass->OnFilterRecord = [](ClientDataSet& ds, bool& accept) {
        accept = ds.FieldByName(QStringLiteral("ACheckID")).AsInteger() != 0;
    };
    cdsDefFields = CreateClientDataSet(QStringLiteral("cdsDefFields"));
    cdsDefFields->SetProviderName(QStringLiteral("QX_FINBaseACheckClassDef"));
    cdsDefFields->SetCommandText(QStringLiteral("WHERE 1=1 ORDER BY ACheckID, FieldIndex"));

    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral(" 会计科目辅助核算项：选择"), this);
    title->setObjectName(QStringLiteral("lbTitle"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);

    const auto makeBoxes = [this](const char* prefix, std::array<platform::ui::CheckBox*, finance::StandardItemCount>& boxes) {
        auto* panel = new QWidget(this);
        auto* grid = new QGridLayout(panel);
        for (int i = 0; i < finance::StandardItemCount; ++i) {
            auto* box = new platform::ui::CheckBox(finance::StandardItemCaption(StandardItem(i)), panel);
            box->setObjectName(QLatin1String(prefix) + QLatin1String(BoxSuffix[std::size_t(i)]));
            // Set before the signal is connected. UpdateItemBoxes uses the boxes of both panels
            // and both editors, and these do not all exist yet while the first panel is being
            // built.
            box->SetEditValue(Variant(false));
            connect(box, &platform::ui::CheckBox::EditValueChanged, this, [this] { UpdateItemBoxes(); });
            boxes[std::size_t(i)] = box;
            grid->addWidget(box, i / 3, i % 3);
        }
        return panel;
    };
    auto* standard = new QHBoxLayout;
    standard->addWidget(new QLabel(QStringLiteral("辅助核算项"), this));
    edCheck = new platform::ui::PopupEdit(this);
    edCheck->setObjectName(QStringLiteral("edCheck"));
    edCheck->SetReadOnly(false);
    plCheck = makeBoxes("ck", requiredBoxes);
    plCheck->setObjectName(QStringLiteral("plCheck"));
    edCheck->SetPopupControl(plCheck);
    standard->addWidget(edCheck, 1);
    edUnCheck = new platform::ui::PopupEdit(this);
    edUnCheck->setObjectName(QStringLiteral("edUnCheck"));
    plUnCheck = makeBoxes("ckUn", optionalBoxes);
    plUnCheck->setObjectName(QStringLiteral("plUnCheck"));
    edUnCheck->SetPopupControl(plUnCheck);
    edUnCheck->hide();
    standard->addWidget(edUnCheck, 1);
    layout->addLayout(standard);

    auto* slotBox = new QGroupBox(QStringLiteral("自定义辅助核算项"), this);
    slotBox->setObjectName(QStringLiteral("plEItem"));
    auto* slotGrid = new QGridLayout(slotBox);
    for (int k = 1; k <= finance::SlotCount; ++k) {
        const std::size_t i = std::size_t(k - 1);
        auto* label = new QLabel(QStringLiteral("自定义辅助项") + QString::number(k), slotBox);
        auto* picker = new platform::ui::LookupComboBox(slotBox);
        picker->setObjectName(QStringLiteral("edACItem") + QString::number(k));
        picker->SetListDataSet(cdsClass);
        picker->SetKeyFieldNames(QStringLiteral("ACheckID"));
        picker->SetListFieldNames(QStringLiteral("ACheckName"));
        picker->SetShowListHeader(false);
        label->setBuddy(picker);
        auto* chooser = new QComboBox(slotBox);
        chooser->setObjectName(QStringLiteral("edACItem") + QString::number(k) + QStringLiteral("CK"));
        chooser->addItems({QStringLiteral("必选"), Optional});
        chooser->hide();
        auto* define = new TQXBitBtn(slotBox);
        define->setObjectName(QStringLiteral("sbACItem") + QString::number(k));
        define->SetCaption(QStringLiteral("..."));
        define->setToolTip(QStringLiteral("定义辅助核算项") + QString::number(k));
        // Keeps Enter in a picker from clicking a define button, which a dialog would otherwise do
        // with an auto-default button.
        define->setAutoDefault(false);
        define->setFixedWidth(28);
        // Errors are caught here because an exception must not leave a slot and pass through Qt's
        // event handling. DefineSlotType rethrows and relies on this.
        connect(define, &QPushButton::clicked, this, [this, k] {
            try {
                DefineSlotType(k);
            } catch (const platform::Error& e) {
                QXUtils::ShowWarningInfo(e.Message());
            }
        });
        slotPickers[i] = picker;
        slotChoosers[i] = chooser;
        slotButtons[i] = define;
        // Slots 1 to 4 fill the left half, 5 to 8 the right one, with four grid columns each. Slot
        // 6 has i = 5, so it lands in row 1 with its label in column 4 and its picker in column 5.
        const int row = int(i) % 4;
        const int column = int(i) / 4 * 4;
        slotGrid->addWidget(label, row, column);
        slotGrid->addWidget(picker, row, column + 1);
        slotGrid->addWidget(chooser, row, column + 2);
        slotGrid->addWidget(define, row, column + 3);
    }
    slotGrid->setColumnStretch(1, 1);
    slotGrid->setColumnStretch(5, 1);
    layout->addWidget(slotBox);
    layout->addStretch(1);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    btnSave = new TQXBitBtn(this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnSave->SetCaption(QStringLiteral("确认(&O)"));
    btnSave->setAutoDefault(false);
    btnClose = new TQXBitBtn(this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->SetCaption(QStringLiteral("取消(&C)"));
    btnClose->setAutoDefault(false);
    bottom->addWidget(btnSave);
    bottom->addWidget(btnClose);
    layout->addLayout(bottom);
    connect(btnSave, &QPushButton::clicked, this, [this] { Confirm(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { reject(); });
    edCheck->SetStyleController(GetReadStyle());
    resize(600, 300);
}

// Defined here and not in the header, because the unique_ptr members need the full types of the
// two forms to delete them, and the header only declares those types.
TFinAccountingACItemMForm::~TFinAccountingACItemMForm() = default;

// LoadFormat and showEvent both call this, in whichever order the caller causes, so a set that is
// already open is left as it is.
void TFinAccountingACItemMForm::OpenTypes()
{
    if (cdsClass->Active())
        return;
    cdsClass->Open();
    cdsClass->SetFiltered(true);
}

void TFinAccountingACItemMForm::showEvent(QShowEvent* event)
{
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored, and need no loading. If opening fails, the user sees the message and the dialog
    // still appears.
    if (!event->spontaneous()) {
        try {
            OpenTypes();
        } catch (const platform::Error& e) {
            QXUtils::ShowWarningInfo(e.Message());
        }
    }
    TChildDialogForm::showEvent(event);
}

// An error while opening the types goes to the caller from here, unlike in showEvent.
void TFinAccountingACItemMForm::LoadFormat(const QString& acItemFormat)
{
    OpenTypes();
    const finance::CheckItemSelection s = finance::LoadFormat(acItemFormat);
    for (int i = 0; i < finance::StandardItemCount; ++i) {
        requiredBoxes[std::size_t(i)]->SetEditValue(Variant(s.required[std::size_t(i)]));
        optionalBoxes[std::size_t(i)]->SetEditValue(Variant(s.optional[std::size_t(i)]));
    }
    // Brings captions and enabled states in line even when no box changed its value and so none
    // sent a signal.
    UpdateItemBoxes();
    for (int k = 1; k <= finance::SlotCount; ++k) {
        const std::size_t i = std::size_t(k - 1);
        platform::ui::LookupComboBox* picker = slotPickers[i];
        const bool named = finance::FormatNamesSlot(acItemFormat, k);
        // SlotLocks is read at this point, so it must be set before LoadFormat; a later change has
        // no effect until the next load.
        const bool locked = named && SlotLocks[i];
        picker->SetEditValue(named && s.slotType[i] ? Variant(*s.slotType[i]) : Variant::Null());
        picker->SetReadOnly(locked);
        picker->SetStyleController(locked ? GetReadStyle() : GetWriteStyle());
        // The chooser is hidden, so this index carries the loaded flag through to Selection. A
        // slot loaded as optional stays optional when the user picks another type for it.
        slotChoosers[i]->setCurrentIndex(s.slotOptional[i] ? 1 : 0);
    }
}

void TFinAccountingACItemMForm::UpdateItemBoxes()
{
    QStringList required, optional;
    for (StandardItem item : ShownOrder) {
        const std::size_t i = std::size_t(item);
        const bool req = requiredBoxes[i]->EditValue().ToBool();
        const bool opt = optionalBoxes[i]->EditValue().ToBool();
        // A checked box disables its counterpart, so the user has to clear one before setting the
        // other.
        optionalBoxes[i]->setEnabled(!req);
        requiredBoxes[i]->setEnabled(!opt);
        if (req)
            required << requiredBoxes[i]->text();
        if (opt)
            optional << optionalBoxes[i]->text();
    }
    // These texts are for display only. Selection reads the boxes, so the order and wording here
    // do not affect the format.
    edCheck->SetEditValue(Variant(required.join(u';')));
    edUnCheck->SetEditValue(Variant(optional.join(u';')));
}

finance::CheckItemSelection TFinAccountingACItemMForm::Selection() const
{
    finance::CheckItemSelection s;
    for (int i = 0; i < finance::StandardItemCount; ++i) {
        s.required[std::size_t(i)] = requiredBoxes[std::size_t(i)]->EditValue().ToBool();
        s.optional[std::size_t(i)] = optionalBoxes[std::size_t(i)]->EditValue().ToBool();
    }
    for (std::size_t i = 0; i < std::size_t(finance::SlotCount); ++i) {
        const Variant value = slotPickers[i]->EditValue();
        // A cleared picker may hold null or an empty text; both mean an unused slot, and slotType
        // stays empty.
        if (!value.IsNull() && !value.ToString().isEmpty())
            s.slotType[i] = value.ToInt();
        // Set for unused slots too, which does no harm because the format is written only for
        // slots that have a type.
        s.slotOptional[i] = slotChoosers[i]->currentText() == Optional;
    }
    return s;
}

QHash<int, QString> TFinAccountingACItemMForm::TypeNames() const
{
    QHash<int, QString> names;
    if (!cdsClass->Active())
        return names;
    const bool filtered = cdsClass->Filtered();
    // The filter is lifted for the loop so that type 0 gets its name as well, then put back as it
    // was. The loop moves the current record of cdsClass and leaves it at the end.
    cdsClass->SetFiltered(false);
    for (cdsClass->First(); !cdsClass->Eof(); cdsClass->Next())
        names.insert(cdsClass->FieldByName(QStringLiteral("ACheckID")).AsInteger(),
                     cdsClass->FieldByName(QStringLiteral("ACheckName")).AsString());
    cdsClass->SetFiltered(filtered);
    return names;
}

finance::FormatText TFinAccountingACItemMForm::ReadFormat() const
{
    return finance::ReadFormat(Selection(), TypeNames());
}

bool TFinAccountingACItemMForm::Confirm()
{
    if (const auto clash = finance::DuplicateSlot(Selection())) {
        // The clash names its slot from 1, the pickers are indexed from 0. The dialog stays open
        // with the focus on the later of the two equal slots.
        slotPickers[std::size_t(clash->slot - 1)]->setFocus();
        QXUtils::ShowErrorInfo(clash->message);
        return false;
    }
    done(mrOk);
    return true;
}

void TFinAccountingACItemMForm::DefineSlotType(int slot)
{
    const Variant value = slotPickers[std::size_t(slot - 1)]->EditValue();
    // -1 stands for an empty slot and selects the branch that defines a new type.
    const int typeID = value.IsNull() || value.ToString().isEmpty() ? -1 : value.ToInt();
    if (typeID == -1) {
        QXDllExport::BeginWait();
        try {
            cdsDefFields->Close();
            // The condition is never true, so the set opens with its fields but no rows, as the
            // start for a new type's columns.
            cdsDefFields->SetCommandText(QStringLiteral("WHERE -1=1"));
            cdsDefFields->Open();
            // The editor is created on first use and kept. The owner lists are handed over just
            // once because the two data sets remain the same objects; PrepareNew runs before each
            // showing.
            if (!m_defEditor) {
                m_defEditor.reset(TQXCustomForm::Create<TFinAccountingCheckItemDefMForm>(this));
                m_defEditor->SetOwnerLists(cdsClass, cdsDefFields);
            }
            m_defEditor->PrepareNew();
            m_defEditor->exec();
            // Reopened whatever the dialog returned, so that a type saved in it appears in the
            // pickers. The slot itself stays empty until the user picks the new type.
            cdsClass->Close();
            cdsClass->Open();
            cdsClass->SetFiltered(true);
        } catch (...) {
            // EndWait must match BeginWait on each way out, so it is called here before the error
            // goes on and once more after the normal end.
            QXDllExport::EndWait(true);
            throw;
        }
        QXDllExport::EndWait(true);
        return;
    }
    if (!m_itemForm)
        m_itemForm.reset(TQXCustomForm::Create<TFinAccountingCheckItemMForm>(this));
    m_itemForm->SetTypeID(typeID);
    if (m_itemForm->exec() == mrOk) {
        // Takes over the type list the item form holds instead of querying again. After a cancel
        // the pickers keep their present list.
        cdsClass->SetData(m_itemForm->cdsClass->Data());
        cdsClass->SetFiltered(true);
    }
}
