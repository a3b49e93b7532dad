#pragma once
// TFinGLRTempForAcctSelForm ("选择", " 财务报表项：导入其它报表项"): the
// account editor's picker that turns an item of any template into account
// formula rows. The user picks a template type, a template, an item and
// one of two columns (captions by type); "确认" (only with all four
// chosen) reads the template's subtotal and account rows of that column
// and expands the item (TemplateItemTree's ExpandItem) into Result: signed
// account terms and the constant sums. A cycle in the subtotal rows stops
// with a warning naming the item, and nothing is returned.

#include "framework/QXDialogForms.h"
#include "modules/statementbook/TemplateItemTree.h"

class QComboBox;
class QLineEdit;
class QPushButton;

class TFinGLRTempForAcctSelForm : public TChildDialogForm {
    Q_OBJECT
public:
    explicit TFinGLRTempForAcctSelForm(QWidget* parent = nullptr);

    void ChooseType(int type);
    void ChooseTemplate(int tempID);
    void ChooseItem(int itemID);
    void ChooseColumn(int col);
    // "确认": false (nothing done) until all four are chosen, or after the
    // cycle warning.
    bool Confirm();
    // Column captions of a template type.
    static QStringList ColumnCaptions(int type);

    statementbook::PickResult Result;

    platform::ClientDataSet* cdsTemp = nullptr;
    platform::ClientDataSet* cdsItems = nullptr;
    platform::ClientDataSet* cdsForAcct = nullptr;
    platform::ClientDataSet* cdsForSUM = nullptr;
    QLineEdit* lbTitle = nullptr;
    QComboBox* edTempType = nullptr;
    QComboBox* edTempDesc = nullptr;
    QComboBox* edItem = nullptr;
    QComboBox* edColumn = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void LoadItems();
    bool m_loading = false;
};
