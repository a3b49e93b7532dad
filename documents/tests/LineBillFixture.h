#pragma once
// What the tests of the bill's line tools share: a test bill module over a
// line table of its own whose amount hooks count their calls, and the entry
// form's line grid "tvItem" over the module's lines.

#include "controls/forms/QXFrame.h"
#include "documents/entry/BillEntryForm.h"
#include "documents/tests/TestBill.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QVBoxLayout>
#include <initializer_list>

namespace billtest {

// The test bill with its lines read from the provider lineProvider (see
// AddBillLines); the amount hooks count: CalcLineAmounts up, AddLineTotal
// up and SubtractLineTotal down.
class TCountingBillDM : public TTestBillDM {
public:
    TCountingBillDM(const QString& lineProvider, int objType, QObject* owner) : TTestBillDM(objType, owner)
    {
        cdsItem.SetProviderName(lineProvider);
    }
    void CalcLineAmounts() override { ++amounts; }
    void AddLineTotal() override { ++totals; }
    void SubtractLineTotal() override { --totals; }
    void LinesCleared() override {}

    int amounts = 0;
    int totals = 0;
};

struct LineColumn {
    const char* field;
    const char* caption = nullptr;   // UTF-8; the field's own caption without one
};

// The form's line grid in a layout of its own: the view "tvItem" (tag 1)
// over the module's lines with the columns "tvItem<field>" of the width,
// attached as the form's grid and item view.
inline platform::ui::GridView* BuildLineGrid(TBillEntryForm& form, std::initializer_list<LineColumn> columns, int width)
{
    auto* layout = new QVBoxLayout(&form);
    auto* grid = new platform::ui::Grid(&form);
    layout->addWidget(grid);
    platform::ui::GridView* view = grid->CreateView();
    view->setObjectName(QStringLiteral("tvItem"));
    QXFrame::SetTag(view, 1);
    view->SetDataSet(&form.DataModule()->cdsItem);
    for (const LineColumn& column : columns) {
        platform::ui::GridColumn* c = view->CreateColumn(QLatin1String(column.field));
        c->setObjectName(QStringLiteral("tvItem") + QLatin1String(column.field));
        if (column.caption)
            c->SetCaption(QString::fromUtf8(column.caption));
        c->SetWidth(width);
    }
    form.AttachGrid(grid);
    form.SetItemView(view);
    return view;
}

} // namespace billtest
