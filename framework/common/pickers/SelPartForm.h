#pragma once
// The general item picker: any item of QX_BMListMaterielBase (no plant,
// no sale or purchase flag). The options' condition is "PartStatus = 'AC'"
// unless "显示禁用存货" is checked; the order "LastDate DESC, PartCode", or
// "PartCode, LastDate DESC" with "依据代码排序". After a load the grid takes
// the focus.

#include "framework/common/pickers/SelPartListForm.h"

class TSelPartForm : public TSelPartListForm {
    Q_OBJECT
public:
    explicit TSelPartForm(QWidget* parent = nullptr);

    void LoadData(bool reload) override;

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};
