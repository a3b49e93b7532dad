#pragma once
// TDefPartAltForm ("定义存货计量单位"): the editor of an item's conversion
// rows, opened by the item record's unit button. Its grid edits the
// record's own conversion rows (the base unit's row filtered out by the
// caller), so every change goes straight into them; the rows reach the
// database only with the item's save.
//
// - The units offered (cdsUnit): every unit of dimension "Q" but the base
//   unit, then per standard unit (FixTag 1) of another dimension than the
//   base unit's the item's own unit of that dimension when it has one,
//   else the standard unit ("Q" standard units as they are).
// - Choosing a unit: the base unit is refused with
//   "选择换算单位不能与基本单位相同！", a unit another row has with
//   "已经存在相同的换算单位！" (the choice is cleared, a warning shown).
// - A row with FixTag or UseTag "Y" keeps its unit and is not deleted;
//   the auxiliary unit's row (when the item counts pack quantities on
//   their own) keeps its unit but its ratio may be changed.
// - "保存" posts a pending edit (OK); "关闭" cancels it.

#include "framework/QXDialogForms.h"

#include <QString>

namespace platform::ui {
class GridView;
}
class TQXBitBtn;

class TDefPartAltForm : public TDefDialogForm {
    Q_OBJECT
public:
    explicit TDefPartAltForm(QWidget* parent = nullptr);

    // Given by the record before each show.
    QString AuxUnit;    // the auxiliary unit when counted on its own, else empty
    QString BaseUnit;
    QString BaseCase;
    QString PartDesc;
    // Binds the grid to the item's rows (nullptr unbinds).
    void SetRows(platform::ClientDataSet* rows);

    void BuildUnitList();
    // The unit chosen for the current row; false (warning shown, the
    // choice cleared) when refused.
    bool ChooseUnit(const QString& code);
    // Whether the current row's unit may change and the row be deleted.
    bool RowUnitLocked() const;
    bool RowDeletable() const;
    void btnOkClick();
    void btnCancelClick();

    platform::ClientDataSet* cdsAltTemp = nullptr;
    platform::ClientDataSet* cdsQUnits = nullptr;
    platform::ClientDataSet* cdsUnit = nullptr;
    platform::ClientDataSet* cdsRows = nullptr;
    platform::ui::GridView* grdData = nullptr;
    TQXBitBtn* btnOk = nullptr;
    TQXBitBtn* btnCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool m_choosing = false;
};
