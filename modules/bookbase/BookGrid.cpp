/*
 * Builds a book's banded grid and keeps its bands by number and its columns by field, so later
 * layout changes can look them up. The view must be attached before the first band, and a band
 * added before the columns that go into it. The two Show functions at the end change a column set
 * and then hand the amount columns to PlaceAmountColumns, which picks their bands and captions.
 */
#include "modules/bookbase/BookGrid.h"

#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

using platform::ui::GridBand;
using platform::ui::GridColumn;

namespace bookbase {

GridBand* BookGrid::AddBand(const QString& caption)
{
    GridBand* band = m_view->CreateBand(caption);
    m_bands.append(band);
    return band;
}

GridColumn* BookGrid::AddColumn(const QString& field, const QString& caption, int width, int band)
{
    GridColumn* column = m_view->CreateColumn(field);
    column->setObjectName(QStringLiteral("grdData") + field);
    column->SetCaption(caption);
    column->SetWidth(width);
    // The band number must be that of a band already added, as this lookup, unlike Band(), has no
    // answer for a number out of range.
    column->SetBand(m_bands.at(band));
    m_columns.insert(field, column);
    return column;
}

void BookGrid::AddColumn(const QString& field, GridColumn* column)
{
    m_columns.insert(field, column);
}

GridColumn* BookGrid::Column(const QString& field) const
{
    // A field that was not added gives nullptr, which lets Show and SetCaption skip it.
    return m_columns.value(field);
}

GridBand* BookGrid::Band(int index) const
{
    return index >= 0 && index < m_bands.size() ? m_bands[index] : nullptr;
}

void BookGrid::Show(const QStringList& fields, bool visible) const
{
    for (const QString& field : fields)
        if (GridColumn* c = Column(field))
            c->SetVisible(visible);
}

void BookGrid::SetCaption(const QString& field, const QString& caption) const
{
    if (GridColumn* c = Column(field))
        c->SetCaption(caption);
}

void PlaceAmountColumns(const BookGrid& grid, const AmountBands& bands, bool foreign, bool quantities)
{
    // Debit, Credit and the three bands must exist, while Balance may be missing. With bands {2,
    // 3, 4} and quantities only, Debit goes to band 2 and Credit to 3, band 4 is hidden and the
    // captions read "金额".
    const bool split = foreign || quantities;
    grid.Column(QStringLiteral("Debit"))->SetBand(grid.Band(split ? bands.debit : bands.moves));
    grid.Column(QStringLiteral("Credit"))->SetBand(grid.Band(split ? bands.credit : bands.moves));
    grid.Band(bands.debit)->SetVisible(split);
    grid.Band(bands.credit)->SetVisible(split);
    grid.Band(bands.moves)->SetVisible(!split);
    // Split, the band names the side and the column what it counts in.
    const QString amount = foreign ? QStringLiteral("本位币") : QStringLiteral("金额");
    grid.SetCaption(QStringLiteral("Debit"), split ? amount : QStringLiteral("借方"));
    grid.SetCaption(QStringLiteral("Credit"), split ? amount : QStringLiteral("贷方"));
    grid.SetCaption(QStringLiteral("Balance"), amount);
}

bool ShowQuantityColumns(const BookGrid& grid, const AmountBands& bands, const QStringList& quantityColumns,
                         bool shown)
{
    // The visibility of DebitQty stands for the whole quantity set.
    if (grid.Column(QStringLiteral("DebitQty"))->Visible() == shown)
        return false;
    grid.View()->BeginUpdate();
    grid.Show(quantityColumns, shown);
    // DebitFC is read so that hiding the quantities keeps the split bands while foreign amounts
    // still show.
    PlaceAmountColumns(grid, bands, grid.Column(QStringLiteral("DebitFC"))->Visible(), shown);
    grid.View()->EndUpdate();
    return true;
}

bool ShowForeignColumns(const BookGrid& grid, const AmountBands& bands, const QStringList& foreignColumns,
                        bool foreign, bool quantities)
{
    // An early return also leaves the amount columns where they are, even if quantities differs
    // from the last call.
    if (grid.Column(QStringLiteral("DebitFC"))->Visible() == foreign)
        return false;
    grid.View()->BeginUpdate();
    grid.Show(foreignColumns, foreign);
    PlaceAmountColumns(grid, bands, foreign, quantities);
    grid.View()->EndUpdate();
    return true;
}

} // namespace bookbase
