#pragma once
// A bookbase::BatchRunner on a test session, as the plug-in's runner works
// on the shell's connection: a failing batch comes back on the last-error
// channel and is left to the runner's check; GetLastErrorInfo gives the
// text the check raises.

#include "modules/bookbase/BookBatch.h"
#include "platform/core/Variant.h"
#include "platform/remote/Protocol.h"
#include "platform/remote/ServerConnection.h"

namespace ledgertest {

inline bookbase::BatchRunner SessionRunner(platform::remote::ServerConnection* s)
{
    return bookbase::BatchRunner(
        [s](const QString& text) {
            try {
                s->Call(QStringLiteral("ExecuteBatch"), {platform::Variant(text)});
            } catch (const platform::remote::RemoteError& e) {
                if (e.Channel() != platform::remote::FailureChannel::LastError)
                    throw;
            }
        },
        [s] {
            const platform::Variant e = s->Call(QStringLiteral("GetLastErrorInfo"));
            return e.IsEmpty() || e.IsNull() ? QString() : e.ToString();
        });
}

} // namespace ledgertest
