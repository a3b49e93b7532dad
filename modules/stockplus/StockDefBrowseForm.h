#pragma once
// TStockDefBrowseForm: what the stock lists on the definition-driven browse
// share (the stock by warehouse, shelf-life and value share lists). The
// tool panel QXPanel2 with btnShow "查询明细" (hidden unless a form shows
// it), the condition row plNote with the value box edValue, the row limit
// edTop and the class tree (StockBrowse), the list cdsData in grdData with
// a footer. The value box runs the definition's quick find
// (BuildQuickFind): an empty value with no filter does nothing, an empty
// value clears the filter; then the list reloads. The row limit reloads
// with its value (an emptied box counts as 0, "全部记录"). The warehouse-stock
// button sbForWHList follows the current row (its site in the form's site
// field).
//
// Each list names its own column defaults (ListColumn: caption, width, the
// quick-find text columns, in the order shown). At the first load of a
// definition, before the grid takes its columns from the column catalogue,
// a data object without catalogue rows at the form's data-object number
// gets the list's rows: its columns as named, every other field hidden
// (Index -1). They are inserted whole (no stored row changes, so any user
// may), and they are the list's own: the data-object numbers of these lists
// are theirs, and a new catalogue takes defaults only from rows of its own
// number (client/GUIData.cpp).

#include "framework/DefCustomBrowseForm.h"
#include "platform/ui/UiTypes.h"

#include <span>

class QLineEdit;
class QSpinBox;
class QToolButton;
class QHBoxLayout;

namespace stockkit {
class StockBrowse;
}

namespace stockplus {

// A footer sum of a list column.
enum class FooterFormat { Quantity, Amount, Percent };
// A column of a list's own catalogue defaults.
struct ListColumn {
    const char* field;
    const char* caption;
    int width;
    bool quickFind = false;   // a text column that the value box searches
};

struct FooterItem {
    const char* field;
    platform::ui::SummaryKind kind;
    FooterFormat format;
};
} // namespace stockplus

class TStockDefBrowseForm : public TDefCustomBrowseBForm {
    Q_OBJECT
public:
    // showNo is the list's data-object number; siteField the list's field
    // that holds a row's site.
    TStockDefBrowseForm(const QString& name, const QString& caption, int objType, const QString& showNo,
                        std::span<const stockplus::ListColumn> columns, const QString& siteField);
    ~TStockDefBrowseForm() override;

    // Prepares the class tree and registers cdsData as the list.
    void PrepareModule(bool& canShow) override;
    // After the base step the no-data hint is placed over the grid again.
    void ShowModule(bool& canShow) override;
    // The list's own catalogue rows first (see above), then the base step;
    // the buttons follow the new rows.
    void DataLoaded() override;
    void UpdateState() override;

    // Writes the list's own catalogue rows when its data object has none at
    // the form's data-object number; false when it had rows (or no list).
    bool WriteOwnCatalogue();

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
    stockkit::StockBrowse* browse = nullptr;

private:
    std::span<const stockplus::ListColumn> m_columns;
};
