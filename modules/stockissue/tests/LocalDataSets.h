#pragma once
// Local datasets of the stock rules tests (the batch and serial dialogs'
// rules): a dataset made from field names and types, and a field's text.

#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

#include <QString>
#include <initializer_list>
#include <utility>

namespace stockissuetest {

// The fields made (text fields 40 long) and the dataset created, empty.
inline void Make(platform::ClientDataSet& ds, std::initializer_list<std::pair<const char*, platform::FieldType>> fields)
{
    for (const auto& [name, type] : fields)
        ds.AddField(QLatin1String(name), type, type == platform::FieldType::WideString ? 40 : 0);
    ds.CreateDataSet();
}

inline QString Text(const platform::ClientDataSet& ds, const char* name)
{
    return ds.FieldByName(QLatin1String(name)).AsString();
}

} // namespace stockissuetest
