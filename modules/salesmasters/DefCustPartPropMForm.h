#pragma once
// TDefCustPartPropMForm ("编辑"): the processing-fee prices of one customer
// by item input property value and pricing date (QX_DMCustomerFeePrice,
// T0108150, keyed by its own FeeID). Every row of the customer is loaded;
// the property selector filters those of one property.
//
// - A new row: the selected property, no item (PartID -1), today's server
//   date, a temporary negative PropIndex; it stays in the grid before a
//   value is entered (its first post skips the row checks).
// - A value is picked from the property's value list, or from the check
//   items of the property's check class; a typed value must be one of them
//   (a check item by code or name; its name is stored).
// - "保存" numbers the rows of each property 1 … n in the dataset's order
//   (every property its own sequence), gives new rows their FeeID and
//   writes them in one server transaction; a failure puts the rows, the
//   filter and the grid back as they were.
// - The fee column shows when the property's price flag (its character of
//   TagInfo) is "1", at every show and every change of property.

#include "framework/QXDialogForms.h"

#include <QString>
#include <functional>

class QComboBox;
class QLabel;
class TQXBitBtn;

namespace platform::ui {
class GridColumn;
class GridView;
} // namespace platform::ui

class TDefCustPartPropMForm : public TEditDialogForm {
    Q_OBJECT
public:
    explicit TDefCustPartPropMForm(QWidget* parent = nullptr);

    int PropType = 0;
    int CustomerID = 0;
    // The remembered property (0 at first).
    int CurrentProp = 0;

    platform::ClientDataSet* cdsData = nullptr;
    platform::ClientDataSet* cdsProp = nullptr;
    QLabel* lbTitle = nullptr;
    QComboBox* edProp = nullptr;
    platform::ui::GridView* tvData = nullptr;
    TQXBitBtn* btnOk = nullptr;
    TQXBitBtn* btnCancel = nullptr;
    // Runs the value pickers (tests answer them); exec when empty.
    std::function<int(QDialog&)> RunPicker;

    // The showing sequence (run by showEvent).
    void LoadRows();
    void SelectProp(int prop);
    // A new row of the selected property.
    void AddRow();
    void PickPropValue();
    // The typed value v of the current row's property: stored or refused.
    void TypePropValue(const QString& v);
    // "保存": false when nothing was saved.
    bool Save();
    // The fee column follows the price flag of the selected property.
    bool FeeShown() const;
    int PropCount() const { return m_count; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    int CheckClassOf(int prop) const;
    QString PropName(int prop) const;
    void ApplyFeeFlag();

    int m_count = 0;
    int m_counter = 1;
    bool m_suppress = false;
    bool m_firstPost = false;
    bool m_adjusting = false;
    platform::ui::GridColumn* m_feeColumn = nullptr;
};
