/*
 * Fills a set-up dataset with one row per report column and writes the edited rows back to the
 * catalogue they came from. LoadRows reads the catalogue first and lets the live grid column
 * override it, then renumbers the rows and sorts them by position. ApplyToGrid goes the other way
 * and finds each catalogue row by column name, so LoadRows must have run before it. Both work on
 * the same Catalogue cursor and return early or skip the copying when it is not open.
 */
#include "framework/MReportSetupForm.h"

#include "platform/data/ClientDataSet.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <algorithm>

using platform::ClientDataSet;
using platform::Variant;

namespace {

QString TextOf(const ClientDataSet& ds, const char* name)
{
    const platform::Field* f = ds.FindField(QLatin1String(name));
    return f && !f->IsNull() ? f->AsString() : QString();
}

bool BoolOf(const ClientDataSet& ds, const QString& name)
{
    const platform::Field* f = ds.FindField(name);
    return f && !f->IsNull() && f->Value().ToBool();
}

} // namespace

TMReportSetupForm::TMReportSetupForm(QWidget* parent, platform::remote::ServerConnection* connection)
    : TBrowseSetupForm(parent, connection, Kind::MonthReport)
{
    ShowNo = QStringLiteral("0");
}

TMReportSetupForm::~TMReportSetupForm() = default;

// Counts with a fit of 10 and a maximum of 15: 4 rows give 4, no rows still give 1, 12 rows stay
// at 10 and 16 rows give 15.
int TMReportSetupForm::ShownRowsFor(int fit, int rowCount)
{
    if (rowCount < fit)
        return std::max(rowCount, 1);
    if (rowCount > MaxShownRows && fit < MaxShownRows)
        return MaxShownRows;
    return fit;
}

int TMReportSetupForm::ShownRows(int rowCount) const
{
    return ShownRowsFor(DesignedRows, rowCount);
}

void TMReportSetupForm::LoadRows()
{
    // The template and the rows' structure; no grid columns are taken.
    LoadColumns(nullptr);
    ClientDataSet& rows = *cdsShowData();
    const RowFields& f = Fields();
    // No index while rows are appended: with one on the position field, a posted row could move in
    // the middle of the fill.
    rows.SetIndexFieldNames(QString());
    if (Catalogue && Catalogue->Active()) {
        rows.DisableControls();
        struct Enable {
            ClientDataSet* ds;
            // Gives the controls back when the block is left, also when a field access throws.
            ~Enable() { ds->EnableControls(); }
        } enable{&rows};
        // A filter left on the catalogue would hide columns from the loop.
        Catalogue->SetFiltered(false);
        const platform::Bookmark here = Catalogue->GetBookmark();
        for (Catalogue->First(); !Catalogue->Eof(); Catalogue->Next()) {
            // A missing or null InnerTag reads as false, so such a row counts as an ordinary
            // column.
            const bool internal = BoolOf(*Catalogue, QStringLiteral("InnerTag"));
            if (internal && !DesignMode())
                continue;
            const QString name = TextOf(*Catalogue, "ColumnName");
            rows.Append();
            rows.FieldByName(f.column).SetAsString(name);
            rows.FieldByName(f.index).SetValue(Catalogue->FieldByName(QStringLiteral("Index")).Value());
            rows.FieldByName(QStringLiteral("Caption")).SetAsString(TextOf(*Catalogue, "Caption"));
            rows.FieldByName(QStringLiteral("Width")).SetValue(Catalogue->FieldByName(QStringLiteral("Width")).Value());
            rows.FieldByName(f.visible).SetAsBoolean(BoolOf(*Catalogue, QStringLiteral("IsVisible")));
            rows.FieldByName(f.edit).SetAsBoolean(!internal);
            // The catalogue values set above are the fallback; they stay when there is no view or
            // it has no column for this field.
            if (const platform::ui::GridColumn* c = ReportView ? ReportView->ColumnByFieldName(name) : nullptr) {
                rows.FieldByName(f.index).SetAsInteger(c->Index());
                rows.FieldByName(QStringLiteral("Caption")).SetAsString(c->Caption());
                const int width = c->Width();
                rows.FieldByName(QStringLiteral("Width")).SetAsInteger(width < 0 || width > 32767 ? 80 : width);
                rows.FieldByName(f.visible).SetAsBoolean(c->Visible());
            }
            rows.Post();
        }
        if (Catalogue->BookmarkValid(here))
            Catalogue->GotoBookmark(here);
    }
    // Positions come from two sources, the catalogue and the grid, so they are made consecutive
    // before the index on them is set.
    RenumberRows();
    // The filled rows become the starting state instead of counting as pending inserts.
    rows.MergeChangeLog();
    rows.SetIndexFieldNames(f.index);
    rows.First();
    LayOutAgain();
}

void TMReportSetupForm::ApplyToGrid()
{
    if (!Catalogue || !Catalogue->Active())
        return;
    ClientDataSet& rows = *cdsShowData();
    const RowFields& f = Fields();
    // An edit still open in the current row has to be settled before the loop moves the cursor.
    rows.CheckBrowseMode();
    grdDataView()->BeginUpdate();
    struct Unlock {
        platform::ui::GridView* view;
        ~Unlock() { view->EndUpdate(); }
    } unlock{grdDataView()};
    Catalogue->SetFiltered(false);
    const platform::Bookmark here = rows.GetBookmark();
    for (rows.First(); !rows.Eof(); rows.Next()) {
        const QString name = rows.FieldByName(f.column).AsString();
        // A row without a name or without a catalogue match is passed over; no catalogue row is
        // added for it.
        if (name.isEmpty() ||
            !Catalogue->Locate(QStringLiteral("ColumnName"), Variant(name), platform::loCaseInsensitive))
            continue;
        Catalogue->Edit();
        Catalogue->FieldByName(QStringLiteral("Index")).SetValue(rows.FieldByName(f.index).Value());
        Catalogue->FieldByName(QStringLiteral("Caption")).SetValue(rows.FieldByName(QStringLiteral("Caption")).Value());
        Catalogue->FieldByName(QStringLiteral("Width")).SetValue(rows.FieldByName(QStringLiteral("Width")).Value());
        Catalogue->FieldByName(QStringLiteral("IsVisible")).SetAsBoolean(BoolOf(rows, f.visible));
        // The reverse of LoadRows, which sets the edit field to not internal: an untouched
        // internal row gets InnerTag true again.
        Catalogue->FieldByName(QStringLiteral("InnerTag")).SetAsBoolean(!BoolOf(rows, f.edit));
        Catalogue->Post();
    }
    if (rows.BookmarkValid(here))
        rows.GotoBookmark(here);
}
