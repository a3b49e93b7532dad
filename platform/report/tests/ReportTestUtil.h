/*
 * Builds in-memory datasets, text objects and bands from short literals, so a test can lay out a
 * report in a few lines. Bands made here refer to a dataset by name only; the test binds the
 * dataset to the report under that same name and keeps it alive meanwhile.
 */
#pragma once
// Small datasets and definitions for the report engine's tests.

#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/report/ReportDefinition.h"

#include <QStringList>
#include <memory>

namespace reporttest {

struct Column {
    QString name;
    platform::FieldType type = platform::FieldType::String;
    // Counts for String columns only; MakeDataSet passes 0 for the other types.
    int size = 40;
};

// A dataset with the columns and rows given (values as texts; "" is null).
inline std::unique_ptr<platform::ClientDataSet> MakeDataSet(const QList<Column>& columns, const QList<QStringList>& rows)
{
    auto ds = std::make_unique<platform::ClientDataSet>();
    for (const Column& c : columns)
        ds->GetFieldDefs().Add(c.name, c.type, c.type == platform::FieldType::String ? c.size : 0);
    ds->CreateDataSet();
    for (const QStringList& row : rows) {
        ds->Append();
        // A row shorter than the column list leaves the remaining fields unset; it must not be
        // longer, as i is used as the field index.
        for (int i = 0; i < row.size(); ++i)
            if (!row[i].isEmpty())
                ds->Fields(i).SetAsString(row[i]);
        ds->Post();
    }
    // Appending leaves the cursor on the last row, so it is moved back to the start.
    ds->First();
    return ds;
}

inline platform::report::ReportObject Text(int x, int y, int w, int h, const QString& text)
{
    platform::report::ReportObject o;
    o.type = platform::report::ObjectType::Text;
    o.x = x;
    o.y = y;
    o.w = w;
    o.h = h;
    o.text = text;
    return o;
}

inline platform::report::Band MakeBand(platform::report::BandType type, int height,
                                       QList<platform::report::ReportObject> objects, const QString& dataSet = QString())
{
    platform::report::Band b;
    b.type = type;
    b.height = height;
    b.objects = std::move(objects);
    b.dataSet = dataSet;
    return b;
}

} // namespace reporttest
