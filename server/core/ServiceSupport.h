#pragma once
// Small helpers shared by the session module's units.

#include "platform/core/Errors.h"
#include "platform/sql/Connection.h"

#include <QString>
#include <exception>

namespace ServiceSupport {

// The text of a failure as the session reports it.
inline QString MessageOf(const std::exception& e)
{
    if (const auto* error = dynamic_cast<const platform::Error*>(&e))
        return error->Message();
    return QString::fromUtf8(e.what());
}

// A text column of the current row; empty for null.
inline QString Text(const platform::sql::Statement& st, const char* column)
{
    const platform::Variant v = st.Value(QString::fromLatin1(column));
    return v.IsEmpty() ? QString() : v.ToString();
}

} // namespace ServiceSupport
