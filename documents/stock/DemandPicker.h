#pragma once
// TDemandPickerForm: the picker of material-plan demand (QX_MFTDemandPlan,
// key DemID), one engine for the bills that take demand lines (the
// requisition's purchase demand, the stock transfer's transfer demand),
// each naming its title and the caption of the demanded total. Window
// caption "从清单选择", at most 200 rows, earliest demand first ("DemDate,
// PartCode"), the caller's fixed condition, several rows at once and every
// row selected when shown; "选择" and a double-click on an empty list close
// as cancelled. "需求场所:" shows the plant the caller sets. The search
// matches PartCode (begins), ItDesc (contains), MCName and MCCode (equal),
// the text a quoted literal with its quotes doubled.

#include "framework/common/pickers/SelListForm.h"

#include <QList>

class QLabel;

class TDemandPickerForm : public TSelListForm {
    Q_OBJECT
public:
    TDemandPickerForm(const QString& title, const QString& totalCaption, QWidget* parent);
    QLabel* lbFTCode = nullptr;
    void SetPlant(const QString& plant);
    // The DemIDs of the selected rows in grid order.
    QList<int> SelectedDemands() const;

protected:
    void showEvent(QShowEvent* event) override;
};
