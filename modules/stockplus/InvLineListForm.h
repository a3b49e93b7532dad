#pragma once
// TInvLineListForm: what the two lists of stock movement lines share (the
// receipt and issue details TInvCollectDetailsBForm and the price entry
// TInvEnterPriceMForm, both on QX_InvCollectDetails): the toolbar with
// btnShow "联查单据" (the line's document) and the row buttons, the condition
// row with the value box, the class tree, the warehouse-stock button and the
// date range (TDateifFrame, preset list "M", the current month), the grid
// of the line columns with the footer (sums of the quantities and amounts,
// averages of the prices), the bottom panel QXPanel1 with ckRed
// "红字单据用红色显示" (reversing documents 3307, 3304, 2203, 8107, 8104, 2303 in
// red, repainted without reload). A load does nothing without both dates;
// the date condition is DocDate from the begin to the end day inclusive,
// then the form's own condition (LineCondition).

#include "modules/querykit/QueryBrowseForm.h"
#include "modules/querykit/QueryTexts.h"
#include "platform/ui/GridColumns.h"

#include <span>

class QCheckBox;
class QHBoxLayout;
class QLineEdit;
class QSpinBox;
class QToolButton;
class TDateifFrame;

namespace stockplus {
class StockBrowse;
}

class TInvLineListForm : public TQueryBrowseForm {
    Q_OBJECT
public:
    // valueTerms: the value box's OR-list; withTop: the row-limit box.
    TInvLineListForm(const QString& name, const QString& caption, int objType,
                     std::span<const platform::ui::ColumnSpec> columns, std::span<const querykit::ValueTerm> valueTerms,
                     bool withTop);
    ~TInvLineListForm() override;

    // The DocDate range of the frame's days (the end day whole).
    static QString DateCondition(const QDate& begin, const QDate& end);

    void PrepareModule(bool& canShow) override;
    void ShowModule(bool& canShow) override;
    void LoadData(bool reload) override;
    void UpdateState() override;

    void ValueValidated();

    platform::ClientDataSet* cdsData = nullptr;
    platform::ui::GridView* grdData = nullptr;
    QLineEdit* edValue = nullptr;
    QSpinBox* edTop = nullptr;
    QToolButton* btnShow = nullptr;
    QCheckBox* ckRed = nullptr;
    QWidget* QXPanel1 = nullptr;
    QHBoxLayout* bottomLine = nullptr;
    TDateifFrame* DateFrame = nullptr;
    stockplus::StockBrowse* browse = nullptr;

protected:
    // The form's condition after the dates (" AND …" or empty).
    virtual QString LineCondition() const = 0;
    // The no-data hint's text.
    virtual QString NoDataText() const = 0;
    // Whether the date frame reloads as soon as its presets are set.
    bool m_prepared = false;

private:
    std::span<const querykit::ValueTerm> m_valueTerms;
};
