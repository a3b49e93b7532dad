#pragma once
// The department picker: one department of QX_DMDept; on OK KeyValue is
// its DeptID. An empty list closes with Cancel.

#include "framework/common/pickers/SelListForm.h"

class TSelDeptForm : public TSelListForm {
    Q_OBJECT
public:
    explicit TSelDeptForm(QWidget* parent = nullptr);
};
