#pragma once
// A grid's columns from a table of field, caption, width and visibility:
// the forms that lay out a fixed list of columns name them once, each
// column object named prefix + field (the name tests and the layout
// store find it by). A column may show and pick its value from a list
// (SetListColumn).

#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QString>

#include <span>

namespace platform::ui {

struct ColumnSpec {
    const char* field;     // the dataset's field
    const char* caption;   // UTF-8
    int width;
    bool visible = true;
};

inline void AddColumns(GridView& view, const QString& prefix, std::span<const ColumnSpec> columns)
{
    for (const ColumnSpec& c : columns) {
        GridColumn* column = view.CreateColumn(QLatin1String(c.field));
        column->setObjectName(prefix + QLatin1String(c.field));
        column->SetCaption(QString::fromUtf8(c.caption));
        column->SetWidth(c.width);
        column->SetVisible(c.visible);
    }
}

// The column shows and picks its value from list: key is the list's field
// the cell holds, shown the one displayed. Nothing without a column or a
// list.
inline void SetListColumn(GridColumn* column, ClientDataSet* list, const char* key, const char* shown)
{
    if (!column || !list)
        return;
    EditorProperties p = column->Properties();
    p.listDataSet = list;
    p.keyFieldNames = QLatin1String(key);
    p.listFieldNames = QLatin1String(shown);
    column->SetEditorKind(EditorKind::LookupCombo);
    column->SetProperties(p);
}

} // namespace platform::ui
