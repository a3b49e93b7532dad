#pragma once
// The column set-up of a month report ("设置 - 报表"): caption, width,
// visibility and order of each column of the report's data object. It is
// the list set-up's engine (TBrowseSetupForm) on the report's own copy of
// the catalogue rows instead of a grid: rows keyed by FieldName, ColIndex,
// Visible and Edit, filled from the catalogue and, for columns the banded
// grid shows, from the grid. "确认" writes them into Catalogue (nothing
// before); the report then stores the catalogue as its layout and rebuilds
// its pivot. "缺省值" and "到系统" read the data object's catalogue in any
// view; "到系统" sends only when every step before succeeded, and the rows it
// adds get ShowNo "0".

#include "framework/BrowseSetupForm.h"

class TMReportSetupForm : public TBrowseSetupForm {
    Q_OBJECT
public:
    // The grid of the dialog as designed shows this many rows.
    static constexpr int DesignedRows = 10;

    explicit TMReportSetupForm(QWidget* parent = nullptr, platform::remote::ServerConnection* connection = nullptr);
    ~TMReportSetupForm() override;

    // ---- set by the caller; then LoadRows
    platform::ClientDataSet* Catalogue = nullptr;
    platform::ui::BandedGridView* ReportView = nullptr;
    // Loads the template and fills the rows: each catalogue row that is not
    // internal (every row in design mode), its position, caption, width and
    // visibility taken from the grid's column of that field when there is
    // one (a width below 0 or above 32767 shows as 80); numbered 0, 1, 2 ...
    void LoadRows();

    // "确认": each row whose FieldName is a catalogue column goes into that
    // catalogue row (Index, Caption, Width, IsVisible, InnerTag = not Edit).
    void ApplyToGrid() override;

    // Rows shown for rowCount set-up rows when the grid shows fit rows: fewer
    // rows shrink it to them, more than 15 grow it to 15.
    static int ShownRowsFor(int fit, int rowCount);

protected:
    int ShownRows(int rowCount) const override;
};
