#pragma once
// The text of a failure as the session reports it.

#include "platform/core/Errors.h"

#include <QString>
#include <exception>

namespace ServiceMessages {

inline QString Of(const std::exception& e)
{
    if (const auto* error = dynamic_cast<const platform::Error*>(&e))
        return error->Message();
    return QString::fromUtf8(e.what());
}

} // namespace ServiceMessages
