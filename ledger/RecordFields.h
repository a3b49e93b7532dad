#pragma once
// Reading the fields of a condition record (a query frame's cdsWhere, the
// session's system records) that may lack a field or hold null: the book
// batches read their conditions with these, and the query frames share
// them (modules/glqueryframes/GLFrameFields.h).

#include "platform/core/DateTime.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

#include <QDate>
#include <QString>

namespace ledger {

// The field's text, number, flag or date; empty, fallback or an invalid
// date when the dataset has no such field or it is null.
inline QString Text(const platform::ClientDataSet& ds, const char* name)
{
    const platform::Field* f = ds.FindField(QLatin1String(name));
    return f && !f->IsNull() ? f->AsString() : QString();
}

inline int Number(const platform::ClientDataSet& ds, const char* name, int fallback = 0)
{
    const platform::Field* f = ds.FindField(QLatin1String(name));
    return f && !f->IsNull() ? f->AsInteger() : fallback;
}

inline bool Flag(const platform::ClientDataSet& ds, const char* name, bool fallback = false)
{
    const platform::Field* f = ds.FindField(QLatin1String(name));
    return f && !f->IsNull() ? f->AsBoolean() : fallback;
}

inline QDate Date(const platform::ClientDataSet& ds, const char* name)
{
    const platform::Field* f = ds.FindField(QLatin1String(name));
    return f && !f->IsNull() ? f->AsDateTime().Date() : QDate();
}

} // namespace ledger
