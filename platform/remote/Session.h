#pragma once
// The server side of one connection: the dispatcher creates one Session per
// accepted connection through a SessionFactory and hands it the calls of
// that connection, one at a time and in the order they arrived. The session
// is created, called and destroyed on the connection's own worker thread;
// sessions of different connections run concurrently.

#include "platform/core/Variant.h"
#include "platform/remote/Protocol.h"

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

// Runs one request on a session as the server answers it: the result and
// the values of the in/out arguments, or the failure on its channel (a
// RemoteError's own channel and result; any other error on the Automation
// channel with its message). The session sees a copy of the arguments.
// Every server-side carrier (the socket dispatcher, the in-process local
// connection) answers through this, so both report failures alike.
ReplyMessage RunRequest(Session& session, const RequestMessage& request);

// The caller's side of a reply to a call with the in/out indices inOut:
// a failure on the Automation or None channel is thrown as RemoteError;
// otherwise the out values are written into args (reply.out holds one per
// index), then a LastError failure is thrown as RemoteError with its result
// and out values, and a success returns the result.
Variant TakeReply(const ReplyMessage& reply, VariantArray& args, const QList<int>& inOut);

} // namespace platform::remote
