#pragma once
// The property value editor (framework/common: the set-up wizard and the
// item catalogue share it): the value lists of the item properties, one
// category at a time, with code, value, remark and (for the properties
// entered on document lines whose category carries a fee) a processing
// fee. The rows are QX_DMMaterielPropValue's (T0101020); the dialog saves
// them itself at OK.
//
// Use (the set-up wizard):
//   auto* f = TQXCustomForm::Create<TDefPropValueMForm>(owner);
//   f->PropType = 0; f->PartID = 0; f->PropCount = n;
//   f->PropNames = packetWithDefProp0ToDefProp9;   // PartProp1 … for PropType 1
//   f->FeeFlags = tagInfo;                         // PropType 0 only
//   if (f->exec() == QDialog::Accepted) tagInfo = f->FeeFlags;
//
// From an item (the record dialog, the item list's "属性值维护"):
//   f->UseSessionSetup();                // counts, captions, fee flags
//   f->PartID = item; f->PropType = 1; f->InitialCategory = column - 1;
//   f->PickOnly = true;                  // the category fixed, OK by double-click
//   if (f->exec() == QDialog::Accepted) value = f->Result;
// The fee kind of an item's categories is shown, never changed there
// (FeeKindFixed, set by UseSessionSetup).
//
// Saving: empty rows (no code, no value) are dropped; new rows take the
// PropIndex values after the table's largest, read inside the same server
// transaction that applies the changes, so a key another session took
// meanwhile fails the whole save (nothing stored, the dialog stays open
// with its rows for another OK).

#include "framework/QXDialogForms.h"
#include "platform/data/DataPacket.h"

#include <optional>

class QComboBox;
class QLabel;
class TQXBitBtn;

namespace platform {
class ClientDataSet;
namespace ui {
class GridColumn;
class GridView;
} // namespace ui
} // namespace platform

class TDefPropValueMForm : public TEditDialogForm {
    Q_OBJECT
public:
    explicit TDefPropValueMForm(QWidget* parent = nullptr);

    int PropType = 0;
    int PartID = 0;
    int PropCount = 0;
    std::optional<platform::DataPacket> PropNames;
    QString FeeFlags;
    // The category shown first (0 when not below PropCount).
    int InitialCategory = 0;
    // The category cannot be changed; a double-click on a row is OK.
    bool PickOnly = false;
    // The fee kind is shown read-only.
    bool FeeKindFixed = false;
    // After OK: the PropValue of the row that was current.
    QString Result;

    // PropCount, PropNames and FeeFlags of PropType from the session's
    // set-up (PartFixcolCount or PartPropCount, PartCustom, TagInfo); the
    // fee kind fixed.
    void UseSessionSetup();

    platform::ClientDataSet* cdsData = nullptr;
    platform::ui::GridView* tvData = nullptr;
    platform::ui::GridColumn* colAddPrice = nullptr;
    QComboBox* edProp = nullptr;
    QComboBox* edCalprice = nullptr;
    QLabel* lbCalprice = nullptr;
    TQXBitBtn* btnOk = nullptr;
    TQXBitBtn* btnCancel = nullptr;

    // The chosen category (-1: none).
    int Category() const;
    void ChooseCategory(int category);
    // "0" no fee, "1" processing fee, for the chosen category.
    void SetFeeKind(const QString& kind);
    // A new row of the chosen category, posted at once for the user to fill.
    void AppendValue();
    // OK: drops empty rows, numbers the new ones and saves; true when saved.
    bool Save();

    static QString BuildCommandText(int propType, int partID);

protected:
    // Called inside the saving transaction after the new rows are numbered,
    // just before the changes go to the server.
    virtual void RowsNumbered() {}
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void ShowFeeColumn(bool on);

    bool m_loading = false;
    bool m_appending = false;
    int m_added = 0;
};
