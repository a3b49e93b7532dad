#pragma once
// Small datasets and recorders shared by the dataset tests.

#include "platform/data/ClientDataSet.h"

#include <QStringList>
#include <memory>

namespace testutil {

using namespace platform;

// ID Integer (required), Code String(10), Name WideString(20), Qty Float,
// Amount BCD(2), Day Date, Flag Boolean.
// A field's description: its name, type and, where they apply, size and
// precision.
inline FieldDesc Desc(const char* name, FieldType type, int size = 0, int precision = 0)
{
    FieldDesc d;
    d.name = QString::fromLatin1(name);
    d.type = type;
    d.size = size;
    d.precision = precision;
    return d;
}

inline void DefineItems(ClientDataSet& ds)
{
    FieldDefs& defs = ds.GetFieldDefs();
    defs.Clear();
    defs.Add(QStringLiteral("ID"), FieldType::Integer, 0, true);
    defs.Add(QStringLiteral("Code"), FieldType::String, 10);
    defs.Add(QStringLiteral("Name"), FieldType::WideString, 20);
    defs.Add(QStringLiteral("Qty"), FieldType::Float);
    FieldDef& amount = defs.Add(QStringLiteral("Amount"), FieldType::BCD, 2);
    amount.Precision = 18;
    defs.Add(QStringLiteral("Day"), FieldType::Date);
    defs.Add(QStringLiteral("Flag"), FieldType::Boolean);
}

// Rows (ID, Code, Name): (1, A1, 苹果), (2, B2, pear), (3, a3, Apple), (4, C4, null).
inline void FillItems(ClientDataSet& ds)
{
    ds.AppendRecord({1, "A1", "苹果", 1.5, Currency::FromInteger(10), DateTime::FromDate(QDate(2013, 1, 5)), true});
    ds.AppendRecord({2, "B2", "pear", 2.0, Currency::FromInteger(20), DateTime::FromDate(QDate(2013, 2, 5)), false});
    ds.AppendRecord({3, "a3", "Apple", 3.0, Currency::FromInteger(30), DateTime::FromDate(QDate(2013, 3, 5)), true});
    ds.AppendRecord({4, "C4", Variant::Null(), 4.0, Currency::FromInteger(40), Variant::Null(), false});
}

inline std::unique_ptr<ClientDataSet> MakeItems(bool merged = true)
{
    auto ds = std::make_unique<ClientDataSet>(QStringLiteral("cdsItems"));
    DefineItems(*ds);
    ds->CreateDataSet();
    FillItems(*ds);
    if (merged)
        ds->MergeChangeLog();
    ds->First();
    return ds;
}

// The values of one field over the rows of the view, in order.
inline QStringList Column(ClientDataSet& ds, const QString& field)
{
    QStringList out;
    const Bookmark b = ds.GetBookmark();
    ds.DisableControls();
    ds.First();
    while (!ds.Eof()) {
        out.append(ds.FieldByName(field).IsNull() ? QStringLiteral("<null>") : ds.FieldByName(field).AsString());
        ds.Next();
    }
    if (!b.IsEmpty() && ds.BookmarkValid(b))
        ds.GotoBookmark(b);
    ds.EnableControls();
    return out;
}

} // namespace testutil
