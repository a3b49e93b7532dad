#pragma once
// BookGrid: the bands and columns of a book's banded grid, by number and by
// field name, as the book builds them; and the layout the ledgers share for
// their amount columns (the general ledger, the check-item ledger and the
// check-item detailed ledger): Debit, Credit and Balance after the
// quantity and foreign-amount columns beside them.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace platform::ui {
class BandedGridView;
class GridBand;
class GridColumn;
} // namespace platform::ui

namespace bookbase {

class BookGrid {
public:
    // The view the bands and columns are made in (the book's grdData).
    void Attach(platform::ui::BandedGridView* view) { m_view = view; }
    platform::ui::BandedGridView* View() const { return m_view; }

    // A band at the end; its number is the count of bands before it.
    platform::ui::GridBand* AddBand(const QString& caption);
    // A column on field with the object name "grdData" + field, its caption
    // and width, in band number band.
    platform::ui::GridColumn* AddColumn(const QString& field, const QString& caption, int width, int band);
    // The column of a field another way made, looked up like the rest.
    void AddColumn(const QString& field, platform::ui::GridColumn* column);

    // nullptr for a field or a number the grid lacks.
    platform::ui::GridColumn* Column(const QString& field) const;
    platform::ui::GridBand* Band(int index) const;
    int BandCount() const { return int(m_bands.size()); }

    // The columns named (those the grid has) shown or hidden.
    void Show(const QStringList& fields, bool visible) const;
    void SetCaption(const QString& field, const QString& caption) const;

private:
    platform::ui::BandedGridView* m_view = nullptr;
    QHash<QString, platform::ui::GridColumn*> m_columns;
    QList<platform::ui::GridBand*> m_bands;
};

// The bands of a ledger's amounts: debit and credit (the side's quantity
// and foreign amount with its amount), moves (both amounts side by side).
struct AmountBands {
    int debit = 0;
    int credit = 0;
    int moves = 0;
};

// With foreign amounts or quantities shown, Debit and Credit into the bands
// of their side and the three amounts captioned "本位币" (foreign amounts)
// or "金额"; else both into moves as "借方" and "贷方", Balance "金额".
// Only the band that holds them shows of the three.
void PlaceAmountColumns(const BookGrid& grid, const AmountBands& bands, bool foreign, bool quantities);

// The quantity columns shown or hidden with the amounts placed after them
// (the foreign amounts shown or not as DebitFC is); false, and nothing
// done, when DebitQty already is as asked. In one update of the view.
bool ShowQuantityColumns(const BookGrid& grid, const AmountBands& bands, const QStringList& quantityColumns,
                         bool shown);
// The foreign-amount columns shown or hidden with the amounts placed after
// them (quantities as given); false, and nothing done, when DebitFC
// already is as asked. In one update of the view.
bool ShowForeignColumns(const BookGrid& grid, const AmountBands& bands, const QStringList& foreignColumns,
                        bool foreign, bool quantities);

} // namespace bookbase
