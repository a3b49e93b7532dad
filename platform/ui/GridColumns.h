#pragma once
// A grid's columns from a table of field, caption, width and visibility:
// the forms that lay out a fixed list of columns name them once, each
// column object named prefix + field (the name tests and the layout
// store find it by).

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

} // namespace platform::ui
