#pragma once
// The employee picker: one employee of QX_DMEmployee; on OK KeyValue is
// its EmpID. An empty list closes with Cancel.

#include "framework/common/pickers/SelListForm.h"

class TSelEmployeeForm : public TSelListForm {
    Q_OBJECT
public:
    explicit TSelEmployeeForm(QWidget* parent = nullptr);
};
