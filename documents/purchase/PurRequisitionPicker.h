#pragma once
// TSelReqitForm: the open requisition lines (QX_PURDocRequisitionList, key
// RowID, "待订购存货", oldest purchase date first) of a purchase document's
// plant, for the purchase order and the request for quotation (a record of
// the source pickers' engine, documents/entry/SourcePickers); the
// supplier's lines only ("SupplierID = <id>") unless "显示全部待购存货" is
// checked (the box keeps its state between uses); every row selected when
// the supplier's lines are shown.

#include "documents/entry/SourcePickers.h"

class QCheckBox;

// The requisition picker's record.
const SourcePickerKind& RequisitionSources();

class TSelReqitForm : public TSelRefItForm {
    Q_OBJECT
public:
    explicit TSelReqitForm(QWidget* parent = nullptr);

    // The supplier whose lines are shown while "显示全部待购存货" is off.
    int SupplierID = 0;
    // The list under the fixed condition and the supplier's (unless all
    // are shown), every row selected when the supplier's are shown.
    void LoadLines();
    QCheckBox* cbShowAll = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};
