#pragma once
// The two source pickers of the partner stock issues, one engine each for
// the customer and supplier twins (PartnerOutKind):
//
// TSelRefDocForm lists the partner's source documents of the checked kind
// (a radio button per kind) for multiple selection; OK hands back the
// chosen value " DocEntry IN (<entries>) " and the remark text (the kind's
// prefix and each chosen number followed by ", "; empty in copy mode).
//
// TSelRefItForm lists the open lines of the chosen documents (the caller
// sets the provider, the fixed condition, the quantity column and the
// warehouse filter) with every row selected; "仅显示当前仓库存货" (ckWH)
// switches the warehouse filter. OK leaves the selected rows for the
// caller; an empty list closes with Cancel.
//
// Texts of the search box enter the condition as quoted literals.

#include "framework/QXDialogForms.h"
#include "modules/stockissue/PartnerOutKinds.h"

#include <QList>

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class TQXBitBtn;

namespace platform::ui {
class GridColumn;
}

class TSelRefDocForm : public TDocFindForm {
    Q_OBJECT
public:
    TSelRefDocForm(const PartnerOutKind& kind, QWidget* parent);

    const PartnerOutKind& Kind() const { return m_kind; }
    const SourceKind& CheckedKind() const;
    int CheckedIndex() const;
    void SetCheckedIndex(int index);
    // The search condition of a typed text; empty for an empty text.
    QString SearchCondition(const QString& text) const;

    // The list of the checked kind loaded again.
    void Load();
    void Search();
    // OK: the chosen value and the remark text; Cancel without a chosen row.
    void Choose();

    bool CopyMode = false;
    QString ChosenValue;
    QString RemarkText;

    platform::ClientDataSet* cdsData = nullptr;
    platform::ui::GridView* tvData = nullptr;
    platform::ui::GridColumn* colName = nullptr;
    QList<QRadioButton*> radios;
    QLabel* lbTitle = nullptr;
    QLineEdit* edValue = nullptr;
    TQXBitBtn* btnSelectAll = nullptr;
    TQXBitBtn* btnUnselectAll = nullptr;
    TQXBitBtn* btnOk = nullptr;
    TQXBitBtn* btnCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    const PartnerOutKind& m_kind;
};

class TSelRefItForm : public TDocFindForm {
    Q_OBJECT
public:
    TSelRefItForm(const PartnerOutKind& kind, QWidget* parent);

    // The quantity column's field and caption.
    void SetQtyColumn(const QString& field, const QString& caption);
    QString QtyField() const;
    // The list filter that ckWH switches ("WHCode = '<warehouse>'"); empty: none.
    QString FilterText;
    // Rows of credit notes to be refunded show OpenQty - OpenOut.
    bool OpenLessOut = false;

    // Loads the list, applies the filter and selects every row.
    void Load();
    void ApplyWarehouseFilter();
    void Choose();
    // The selected rows' RowID, in grid order.
    QList<platform::Variant> SelectedRowIDs() const;

    platform::ClientDataSet* cdsData = nullptr;
    platform::ui::GridView* tvData = nullptr;
    platform::ui::GridColumn* colQty = nullptr;
    QLabel* lbTitle = nullptr;
    QLabel* lbPartner = nullptr;
    QCheckBox* ckWH = nullptr;
    QRadioButton* rbImportRate = nullptr;
    QRadioButton* rbCurrentRate = nullptr;
    TQXBitBtn* btnSelectAll = nullptr;
    TQXBitBtn* btnUnselectAll = nullptr;
    TQXBitBtn* btnOk = nullptr;
    TQXBitBtn* btnCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void LessOpenOut();
    const PartnerOutKind& m_kind;
};

// The customer and supplier pickers by their names.
class TSelCRefdocForm : public TSelRefDocForm {
    Q_OBJECT
public:
    explicit TSelCRefdocForm(QWidget* parent = nullptr) : TSelRefDocForm(PartnerOutKind::Customer(), parent) {}
};
class TSelCRefitForm : public TSelRefItForm {
    Q_OBJECT
public:
    explicit TSelCRefitForm(QWidget* parent = nullptr) : TSelRefItForm(PartnerOutKind::Customer(), parent) {}
};
class TSelSRefdocForm : public TSelRefDocForm {
    Q_OBJECT
public:
    explicit TSelSRefdocForm(QWidget* parent = nullptr) : TSelRefDocForm(PartnerOutKind::Supplier(), parent) {}
};
class TSelSRefitForm : public TSelRefItForm {
    Q_OBJECT
public:
    explicit TSelSRefitForm(QWidget* parent = nullptr) : TSelRefItForm(PartnerOutKind::Supplier(), parent) {}
};
