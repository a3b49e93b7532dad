#pragma once
// TSelRefitForm: the stock count's picker of the items to count
// (" 需要盘点的存货", QX_BMListWHMateriel, key InvPartID): the caller's fixed
// condition (the items of one warehouse due for counting), at most 300
// rows by item code, several rows at once (select all / none). The search
// matches PartCode, MCCode or SearchKey beginning with the text, or
// PartDesc, MCName, PartEDesc or InvLocation containing it (quoted
// literals, quotes doubled). "选择" and a double-click on an empty list
// close as cancelled.

#include "framework/common/pickers/SelListForm.h"

#include <QList>

class TSelRefitForm : public TSelListForm {
    Q_OBJECT
public:
    explicit TSelRefitForm(QWidget* parent = nullptr);
    // The InvPartIDs of the selected rows in grid order; with none selected
    // the row chosen (KeyValue).
    QList<int> SelectedItems() const;
};
