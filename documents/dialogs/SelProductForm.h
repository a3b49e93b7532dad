#pragma once
// The product picker of the production bills: the items of one plant that
// are made in-house and have a bill of materials (QX_BMListProduct,
// "HasProduct = 1"), active, and neither phantom nor group unless
// configurable. One row is chosen; KeyValue is its PartID. The class box
// and the search over codes, names and keys are the item pickers' own.

#include "framework/common/pickers/SelPartListForm.h"

#include <QString>

class TSelProductForm : public TSelPartListForm {
    Q_OBJECT
public:
    explicit TSelProductForm(QWidget* parent = nullptr);

    // The plant the next load lists; empty: the session plant, then the
    // current row of CDS_Plant.
    void SetPlant(const QString& plant);
    const QString& Plant() const { return m_plant; }

    // The fixed condition of a plant (the code enters as a quoted literal).
    static QString FixedCondition(const QString& plant);
    // The search condition of a typed text: code, class code, bar code,
    // key and other data begin with it, names contain it.
    static QString SearchCondition(const QString& text);

    void LoadData(bool reload) override;

private:
    QString m_plant;
};
