#pragma once
// The row colours of the cash-flow grids (statement and opening values):
// subtotals (kind 2) olive, net rows (3) olive darkened by 25, items (9) the
// grid's default colour, every other kind navy lightened by (level − 1) ×
// 20, by 80 below the fifth level.

#include <QList>
#include <QObject>

namespace platform::ui {
class GridStyle;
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
