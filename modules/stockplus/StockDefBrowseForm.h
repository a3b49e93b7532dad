#pragma once
// TStockDefBrowseForm: what the stock lists on the definition-driven browse
// share (the stock by warehouse, shelf-life and value share lists). The
// tool panel QXPanel2 with btnShow "查询明细" (hidden unless a form shows
// it), the condition row plNote with the value box edValue, the row limit
// edTop and the class tree (StockBrowse), the list cdsData in grdData with
// a footer. The value box runs the definition's quick find
// (BuildQuickFind): an empty value with no filter does nothing, an empty
// value clears the filter; then the list reloads. The row limit reloads
// with its value (an emptied box counts as 0, "全部记录").

#include "framework/DefCustomBrowseForm.h"
#include "platform/ui/UiTypes.h"

#include <span>

class QLineEdit;
class QSpinBox;
class QToolButton;
class QHBoxLayout;

namespace stockplus {
class StockBrowse;

// A footer sum of a list column.
enum class FooterFormat { Quantity, Amount, Percent };
struct FooterItem {
    const char* field;
    platform::ui::SummaryKind kind;
    FooterFormat format;
};
} // namespace stockplus

class TStockDefBrowseForm : public TDefCustomBrowseBForm {
    Q_OBJECT
public:
    TStockDefBrowseForm(const QString& name, const QString& caption, int objType);
    ~TStockDefBrowseForm() override;

    // Prepares the class tree and registers cdsData as the list.
    void PrepareModule(bool& canShow) override;
    // After the base step the no-data hint is placed over the grid again.
    void ShowModule(bool& canShow) override;

    // Handlers.
    void ValueValidated();
    void TopValidated();

    // Adds the footer items bound to the columns of their fields, when the
    // grid has none yet (a definition's loading clears them).
    void AddFooter(std::span<const stockplus::FooterItem> items);

    platform::ClientDataSet* cdsData = nullptr;
    platform::ui::GridView* grdData = nullptr;
    QWidget* QXPanel2 = nullptr;
    QToolButton* btnShow = nullptr;
    QWidget* plNote = nullptr;
    QHBoxLayout* plNoteLine = nullptr;
    QLineEdit* edValue = nullptr;
    QSpinBox* edTop = nullptr;
    stockplus::StockBrowse* browse = nullptr;
};
