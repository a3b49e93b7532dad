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
#include <exception>
#include <memory>

namespace platform::remote {

// A call sent ahead of its reply (ServerConnection::StartCall), taken
// with FinishCall. Moves share it; the last copy dropped unfinished leaves
// its reply to be read and thrown away by the connection.
class PendingCall {
public:
    PendingCall() = default;
    // True from StartCall until FinishCall took it.
    bool Pending() const { return bool(m_state); }

    struct State {
        QString method;
        VariantArray args;
        QList<int> inOut;
        quint64 id = 0;
        bool answered = false;
        Variant result;
        std::exception_ptr failure;   // thrown by FinishCall when set
    };

private:
    friend class ServerConnection;
    friend class ClientConnection;
    std::shared_ptr<State> m_state;
};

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

    // A call in two halves: StartCall sends it and returns, FinishCall
    // waits for its reply and gives what Call would have given (the
    // result, the in/out values written into args when given, the same
    // failures, thrown there). Between the two the caller does work that
    // needs no reply while the server runs the call. Any other call on the
    // connection meanwhile first takes the replies of the started ones
    // (kept for their FinishCall), so replies never cross. A connection
    // whose server runs on the calling thread runs the call in StartCall.
    virtual PendingCall StartCall(const QString& method, const VariantArray& args, const QList<int>& inOut = {});
    Variant FinishCall(PendingCall& call, VariantArray* args = nullptr);

protected:
    static std::shared_ptr<PendingCall::State> NewState(const QString& method, const VariantArray& args,
                                                        const QList<int>& inOut);
    static PendingCall Wrap(std::shared_ptr<PendingCall::State> state);
    // Waits until state is answered; the default has answered it in
    // StartCall already.
    virtual void Await(PendingCall::State& state);
};

} // namespace platform::remote
