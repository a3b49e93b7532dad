#pragma once
// The silent exception: an event handler calls Abort() to stop the operation
// that raised the event (a Before* event of a dataset, a dialog step). The
// operation is not carried out and the exception travels on to the caller,
// where user interfaces drop it without a message.

#include "platform/core/Errors.h"

namespace platform {

class AbortError : public Error {
public:
    AbortError() : Error(QStringLiteral("Operation aborted")) {}
};

[[noreturn]] inline void Abort()
{
    throw AbortError();
}

} // namespace platform
