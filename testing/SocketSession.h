#pragma once
// A session of its own on the test server's socket, logged in as the
// administrator (no password) to an account set: for a thread of a test that
// runs sessions at once. A refused log-in raises, so the thread's catch
// reports it as that thread's failure.

#include "platform/core/Errors.h"
#include "platform/remote/ServerConnection.h"
#include "testing/TestServer.h"

#include <QString>

#include <memory>

namespace tallytest {

inline std::unique_ptr<platform::remote::ServerConnection> AdminSocketSession(TestServer& server,
                                                                              const QString& set = QStringLiteral("demo"))
{
    auto c = server.Connect(ConnectionKind::Socket);
    if (server.Login(*c, QStringLiteral("Administrator"), QString(), set) != 0)
        throw platform::Error(QStringLiteral("log-in failed"));
    return c;
}

} // namespace tallytest
