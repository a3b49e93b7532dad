#pragma once
// The text a person is shown for a caught failure: the message of the
// system's own errors, the what() text of any other exception.

#include "platform/core/Errors.h"

#include <QString>
#include <exception>

namespace platform {

inline QString MessageOf(const std::exception& e)
{
    if (const auto* error = dynamic_cast<const Error*>(&e))
        return error->Message();
    return QString::fromUtf8(e.what());
}

} // namespace platform
