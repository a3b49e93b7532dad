#pragma once
// The server side of one connection: the dispatcher creates one Session per
// accepted connection through a SessionFactory and hands it the calls of
// that connection, one at a time and in the order they arrived. The session
// is created, called and destroyed on the connection's own worker thread;
// sessions of different connections run concurrently.

#include "platform/core/Variant.h"

#include <QHostAddress>
#include <QString>
#include <memory>

namespace platform::remote {

struct PeerInfo {
    QHostAddress address;
    quint16 port = 0;
    bool IsLoopback() const { return address.isLoopback(); }
};

class Session {
public:
    virtual ~Session() = default;

    // Runs a method. args holds the call's arguments; the session writes the
    // values of in/out arguments back into it. A RemoteError reports the
    // failure on its channel (with the failure result for LastError); any
    // other Error is reported on the Automation channel with its message.
    virtual Variant Invoke(const QString& method, VariantArray& args) = 0;

    // Called from another thread while Invoke runs, when the connection has
    // closed or the server stops: cancels the running call's statements.
    // Must be thread-safe; the session is not destroyed while it runs.
    virtual void Cancel() {}

    // False until the session has logged in: until then the dispatcher
    // holds the connection to the limits of an unknown peer.
    virtual bool LoggedIn() const { return true; }
};

class SessionFactory {
public:
    virtual ~SessionFactory() = default;
    // Called on the new connection's worker thread, possibly on several
    // threads at once. An exception refuses the connection.
    virtual std::unique_ptr<Session> CreateSession(const PeerInfo& peer) = 0;
};

} // namespace platform::remote
