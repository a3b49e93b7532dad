#pragma once
// A client's connection to the application server, whatever carries it:
// the socket connection (ClientConnection) or a local connection that runs
// the server's core in the client's own process. Callers see one interface:
// named-method calls with in/out arguments and the AS_* calls of the
// datasets, with the same results and failure channels either way.

#include "platform/data/AppServer.h"
#include "platform/remote/Protocol.h"

#include <QList>
#include <QString>

namespace platform::remote {

class ServerConnection : public AppServer {
public:
    ~ServerConnection() override = default;

    // Connects; nothing when already connected. Throws an Error when the
    // server cannot be reached.
    virtual void Open() = 0;
    // Disconnects; the server ends the session of this connection.
    virtual void Close() = 0;
    virtual bool Connected() const = 0;
    // True when every call runs the server in this process on the calling
    // thread (a value handed over need not be encoded and decoded).
    virtual bool InProcess() const { return false; }

    // Calls a method by name. The arguments at the indices in inOut are
    // sent and replaced by the values the server returns. A failure the
    // server reports is thrown as RemoteError with its channel.
    virtual Variant Call(const QString& method, VariantArray& args, const QList<int>& inOut = {}) = 0;
    Variant Call(const QString& method, const VariantArray& args = {})
    {
        VariantArray copy = args;
        return Call(method, copy, {});
    }
};

} // namespace platform::remote
