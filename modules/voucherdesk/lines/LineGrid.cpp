// The line grid of the voucher desk's entry forms.

#include "modules/voucherdesk/lines/LineGrid.h"

#include "modules/voucherdesk/lines/LineValues.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QApplication>

namespace LineGrid {

// Prefixes the field name as it stands, so ItDebit gives grdItemItDebit; the two exceptions match
// by exact case, and FormatStr gives grdItemCurFormat.
QString LineColumnName(const char* field)
{
    const QString f = QLatin1String(field);
    if (f == QLatin1String("FormatStr"))
        return QStringLiteral("grdItemCurFormat");
    if (f == QLatin1String("DeciDigit"))
        return QStringLiteral("grdItemCurDeciDigit");
    return QStringLiteral("grdItem") + f;
}

// Hands back two objects: the grid through the reference and its view as the result. The column
// table must hold ItNum, ItDebit and ItCredit, because their columns are looked up and used below
// without a check for null.
platform::ui::GridView* MakeLineGrid(QWidget* parent, platform::ui::Grid*& grid, platform::ClientDataSet& lines,
                                     std::span<const LineColumnDef> columns)
{
    grid = new platform::ui::Grid(parent);
    grid->setObjectName(QStringLiteral("cxgItem"));
    platform::ui::GridView* view = grid->CreateView();
    view->setObjectName(QStringLiteral("grdItem"));
    view->SetKeyFieldNames(QStringLiteral("DocIt"));
    view->SetDataSet(&lines);
    view->SetShowIndicator(true);
    view->SetShowFooter(true);
    view->SetNoDataText(QStringLiteral(" "));
    view->SetCellEndEllipsis(false);
    view->setSortingEnabled(false);
    // The editor is always open; Enter goes on to the next cell (the forms'
    // key rules redirect it).
    view->SetAlwaysShowEditor(true);
    view->SetGoToNextCellOnEnter(true);
    for (const LineColumnDef& c : columns) {
        platform::ui::GridColumn* column = view->CreateColumn(QLatin1String(c.field));
        column->setObjectName(LineColumnName(c.field));
        column->SetCaption(QString::fromUtf16(c.caption));
        column->SetWidth(c.width);
        column->SetVisible(c.visible);
        column->SetReadOnly(c.readOnly);
    }
    view->ColumnByFieldName(QStringLiteral("ItNum"))->SetAlignment(Qt::AlignLeft);
    for (const char* f : {"ItDebit", "ItCredit"}) {
        platform::ui::GridColumn* c = view->ColumnByFieldName(QLatin1String(f));
        c->SetAlignment(Qt::AlignRight);
        c->SetSummary(platform::ui::SummaryKind::Sum);
    }
    return view;
}

QMetaObject::Connection WatchGridFocus(QObject* context, platform::ui::GridView* view,
                                       const std::function<bool()>& closed, std::function<void()> entered,
                                       std::function<void()> left)
{
    // The connection also ends when context is destroyed. The handlers are held by value, but view
    // is a bare pointer, so closed() is asked before anything touches it.
    return QObject::connect(qApp, &QApplication::focusChanged, context,
                            [view, closed, entered = std::move(entered), left = std::move(left)](QWidget* old,
                                                                                                 QWidget* now) {
                                if (closed())
                                    return;
                                // Qt passes null when no widget of the application has the focus,
                                // which counts as outside: switching to another program from a
                                // cell runs left, and coming back to the cell runs entered.
                                const auto inGrid = [view](const QWidget* w) {
                                    return w && (w == view || view->isAncestorOf(w));
                                };
                                // A move between the view and a cell editor, or between two
                                // editors, is inside on both sides and runs neither handler.
                                if (inGrid(now) && !inGrid(old))
                                    entered();
                                else if (inGrid(old) && !inGrid(now))
                                    left();
                            });
}

bool LineMayBeEntered(platform::ClientDataSet& lines, int previous)
{
    const int current = lines.RecNo();
    const auto back = [&] {
        // With previous at 0, past the last record or equal to the current row, the cursor stays
        // put, yet the answer is still false.
        if (previous > 0 && previous <= lines.RecordCount() && previous != current)
            lines.SetRecNo(previous);
        return false;
    };
    if (LineValues::Int(lines, "ItNum") <= 0)
        return back();
    if (previous == 1 && current != 1 && previous <= lines.RecordCount()) {
        lines.SetRecNo(1);
        const bool empty = LineValues::Text(lines, "ItExplanation").isEmpty();
        lines.SetRecNo(current);
        if (empty)
            return back();
    }
    return true;
}

} // namespace LineGrid
