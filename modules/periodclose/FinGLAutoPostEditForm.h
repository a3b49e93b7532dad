#pragma once
// TFinGLAutoPostEditForm (" 结转凭证：编辑"): one automatic transfer
// definition, the current row of the list it is bound to, with its voucher
// lines and their formula terms. "保存" checks the number, description,
// voucher word, lines and the number's uniqueness in the list, copies the
// word's texts, checks every line and then applies the definition (the
// list's changes), the lines and the terms in one server transaction and
// closes with OK; a failure rolls back, shows the error and keeps the
// editor open with every change.

#include "framework/QXDialogForms.h"

#include <QString>

class QComboBox;
class QLineEdit;
class QPushButton;
class TFinGLAutoPostForAcctForm;
class TFinGLAutoPostItemForm;
class TSelAccountingForm;

namespace platform {
class ClientDataSet;
namespace ui {
class Grid;
class GridView;
} // namespace ui
} // namespace platform

class TFinGLAutoPostEditForm : public TChildDialogForm {
    Q_OBJECT
public:
    explicit TFinGLAutoPostEditForm(QWidget* parent = nullptr);
    ~TFinGLAutoPostEditForm() override;

    // The list whose current row (browse, or a new row in insert state) is
    // the definition edited.
    void Bind(platform::ClientDataSet& list);
    // Shows the definition: its fields, its lines and terms (by the
    // number's stored value).
    void LoadDefinition();

    // ---- commands
    void btnAddClick();      // "添加行(&A)"
    void btnDeleteClick();   // "删除行(&D)"
    void btnOkClick();       // "保存"
    // The line's account typed: empty clears; else the first leaf account
    // whose code begins with the text or whose full name contains it;
    // the refusal's text ("输入科目代码无效。"), empty when taken.
    QString SetLineAccount(const QString& text);
    void TakeLineAccount(const platform::ClientDataSet& account);
    // "核算项" and "结转金额" of the current line; false when cancelled or
    // not available.
    bool EditLineItems();
    bool EditLineFormula();

    // The first failed save check: its text and the widget to focus
    // (nullptr: the grid); empty text when every check passes.
    struct Refusal {
        QString text;
        QWidget* focus = nullptr;
    };
    Refusal CheckDefinition();
    Refusal CheckLines();

    QLineEdit* edDocNum = nullptr;
    QLineEdit* edDocDesc = nullptr;
    QComboBox* edNumCa = nullptr;
    platform::ui::Grid* grdItem = nullptr;
    platform::ui::GridView* tvItem = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnClose = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnDelete = nullptr;

    platform::ClientDataSet* cdsItem = nullptr;      // QX_FINGLAutoPostItem
    platform::ClientDataSet* cdsForAcct = nullptr;   // QX_FINGLAutoPostItemForAcct
    platform::ClientDataSet* cdsNumCa = nullptr;     // QX_BMListNumCa (2101)
    platform::ClientDataSet* cdsDC = nullptr;        // "借" D, "贷" C
    TFinGLAutoPostForAcctForm* FormulaForm = nullptr;   // made on first use
    TFinGLAutoPostItemForm* ItemForm = nullptr;

    int NextRowID() const { return m_nextRowID; }

private:
    void BuildGrid();
    void UpdateButtons();
    void PickLineAccount();
    bool NumberTaken(const QString& number) const;
    void Save();

    platform::ClientDataSet* m_list = nullptr;
    int m_nextRowID = 1;
    QString m_lastExplanation;
    bool m_hasLastExplanation = false;
    std::unique_ptr<platform::ClientDataSet> m_lookup;
    TSelAccountingForm* m_picker = nullptr;
};
