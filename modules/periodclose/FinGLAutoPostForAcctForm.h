#pragma once
// TFinGLAutoPostForAcctForm (" 结转凭证行：结转金额指定"): the amount
// formula of one automatic transfer line. It works on a copy of the line's
// terms: the grid shows them and, below the last, the add row (the next
// IDNum, the operator and value type of the last term, or "+" and "Y").
// Giving the add row an account makes it a term and opens the next add
// row; clearing the account of the last term removes it (of any other:
// refused). "确认" refuses the balancing difference together with terms,
// drops rows without account, numbers the terms (RowID := IDNum, empty
// coefficient 1), builds the formula text and copies the terms back into
// the definition editor's terms of the line.

#include "framework/QXDialogForms.h"
#include "platform/core/Decimal.h"

#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TFinGLAutoPostItemForm;
class TSelAccountingForm;

namespace platform {
class ClientDataSet;
namespace ui {
class Grid;
class GridView;
} // namespace ui
} // namespace platform

class TFinGLAutoPostForAcctForm : public TChildDialogForm {
    Q_OBJECT
public:
    explicit TFinGLAutoPostForAcctForm(QWidget* parent = nullptr);
    ~TFinGLAutoPostForAcctForm() override;

    // The line whose formula is edited: its row in the definition editor
    // (current record: DocNum, DocIt, ACItemFormat, CE, Const, ConstValue,
    // Coefficient and its check items) and the editor's terms.
    void Bind(platform::ClientDataSet& line, platform::ClientDataSet& terms);

    // ---- results after OK
    bool CE = false;
    bool Const = false;
    platform::Decimal ConstValue;
    platform::Decimal Coefficient;
    QString FormulaText;

    // ---- the grid rows (cdsTerm's current row)
    // A picked or typed account on the current row; typed: the first
    // account whose code begins with the text or whose full name contains
    // it. Empty text clears: the last term is removed, any other is
    // refused. Answers the refusal's text, empty when taken.
    QString SetAccount(const QString& text);
    void TakeAccount(const platform::ClientDataSet& account);
    // The check items of the current term (the line's items first for its
    // empty ones); false when the item editor was cancelled.
    bool EditItems();
    void btnOkClick();

    // The number of terms (rows with an account).
    int TermCount() const;
    bool OnAddRow() const;

    platform::ClientDataSet* cdsTerm = nullptr;
    platform::ClientDataSet* cdsSumType = nullptr;
    platform::ClientDataSet* cdsValueType = nullptr;
    platform::ui::Grid* grdTerm = nullptr;
    platform::ui::GridView* tvTerm = nullptr;
    QLineEdit* edCoefficient = nullptr;
    QCheckBox* ckConst = nullptr;
    QLabel* lbConstValue = nullptr;
    QLineEdit* edConstValue = nullptr;
    QCheckBox* ckCE = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;
    TFinGLAutoPostItemForm* ItemForm = nullptr;   // made on first use

private:
    void BuildGrid();
    void AppendAddRow();
    void RemoveLastTerm();
    void PickAccount();
    void LoadValueTypes();

    platform::ClientDataSet* m_line = nullptr;
    platform::ClientDataSet* m_terms = nullptr;
    int m_docIt = 0;
    QString m_sumType = QStringLiteral("+");
    QString m_valueType = QStringLiteral("Y");
    bool m_adding = false;
    std::unique_ptr<platform::ClientDataSet> m_lookup;
    TSelAccountingForm* m_picker = nullptr;
};
