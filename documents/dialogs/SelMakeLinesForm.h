#pragma once
// TSelMakeLinesForm: the pickers of the lines production takes from, one
// engine for the plan line picker of finished-goods receipts
// (TSelPlanItForm, QX_ApsMPS), the order line pickers of receipts and of
// the master production schedule (TSelOrderItForm, QX_SALOrderList), told
// apart by their MakeLinesKind: title, provider, order, columns, the
// warning of an empty list, the search over a typed text and an option box.
// Several rows are chosen at once (SetMultiSelect) or the focused one; the
// caller sets the fixed condition (FixedWhereText) before showing it and
// reads the chosen rows from cdsData (SelectedRows) after OK.

#include "framework/common/pickers/SelListForm.h"
#include "platform/core/Variant.h"

#include <QList>
#include <QString>
#include <vector>

class QCheckBox;
class QLabel;

struct MakeLinesKind {
    struct Column {
        const char* field;
        QString caption;
        int width;
        bool visible = true;
    };
    QString objectName;
    QString title;
    QString provider;
    QString order;                      // the ORDER BY text
    QString emptyWarning;               // "必须选择计划存货。" / "必须选择订单存货。"
    std::vector<Column> columns;
    QList<TSelListForm::SearchField> search;   // empty: the search box sets nothing
    QString optionCaption;              // an option box; empty: none
    QString optionCondition;            // its extra condition when checked
};

class TSelMakeLinesForm : public TSelListForm {
    Q_OBJECT
public:
    TSelMakeLinesForm(const MakeLinesKind& kind, QWidget* parent);

    // The RowIDs chosen: the selected rows' in grid order, else the
    // focused row's; the caller locates them in cdsData.
    QList<platform::Variant> ChosenKeys() const;
    // "选择总行数：" and the number of selected rows ("无" for none).
    QString SelectionText() const;

    QCheckBox* ckOption = nullptr;
    QLabel* lbSelected = nullptr;

    void LoadData(bool reload) override;

protected:
    void EmptyList() override;

private:
    const MakeLinesKind& m_kind;
};
