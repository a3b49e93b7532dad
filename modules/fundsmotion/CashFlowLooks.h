#pragma once
// What the cash-flow forms share in their looks. The row colours of the
// cash-flow grids (statement and opening values): subtotals (kind 2) olive,
// net rows (3) olive darkened by 25, items (9) the grid's default colour,
// every other kind navy lightened by (level − 1) × 20, by 80 below the fifth
// level.

#include <QList>
#include <QObject>

class QHBoxLayout;
class QWidget;

namespace platform {
class ClientDataSet;
}
namespace platform::ui {
class BandedGridView;
class GridBand;
class GridColumn;
class GridStyle;
class LookupComboBox;
}

class CashFlowLooks {
public:
    explicit CashFlowLooks(QObject* owner);
    // nullptr: the default colour.
    const platform::ui::GridStyle* Style(int kind, int levels) const;

private:
    platform::ui::GridStyle* m_subtotal = nullptr;
    platform::ui::GridStyle* m_net = nullptr;
    QList<platform::ui::GridStyle*> m_titles;
};

// The shell's actions of the statement and the opening values: the document
// and find actions off, "BillSetup" in design mode only.
void CashFlowShellActions();

// A column of the forms' grid in band: named "grdData" + field, with its
// caption, width and visibility; read-only unless editable.
platform::ui::GridColumn* CashFlowColumn(platform::ui::BandedGridView& grid, platform::ui::GridBand* band,
                                         const char* field, const QString& caption, int width, bool visible,
                                         bool readOnly = true);

// The forms' currency choice on their note row: the label "货币" and a box
// of the list's CurrName by CurrCode (edCurrCode, no header, 120 wide).
platform::ui::LookupComboBox* AddCurrencyBox(QHBoxLayout* row, QWidget* parent, platform::ClientDataSet* list);
