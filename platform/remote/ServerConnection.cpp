#include "platform/remote/ServerConnection.h"

namespace platform::remote {

std::shared_ptr<PendingCall::State> ServerConnection::NewState(const QString& method, const VariantArray& args,
                                                               const QList<int>& inOut)
{
    auto state = std::make_shared<PendingCall::State>();
    state->method = method;
    state->args = args;
    state->inOut = inOut;
    return state;
}

PendingCall ServerConnection::Wrap(std::shared_ptr<PendingCall::State> state)
{
    PendingCall call;
    call.m_state = std::move(state);
    return call;
}

PendingCall ServerConnection::StartCall(const QString& method, const VariantArray& args, const QList<int>& inOut)
{
    std::shared_ptr<PendingCall::State> state = NewState(method, args, inOut);
    try {
        state->result = Call(method, state->args, inOut);
    } catch (...) {
        state->failure = std::current_exception();
    }
    state->answered = true;
    return Wrap(std::move(state));
}

void ServerConnection::Await(PendingCall::State&)
{
}

Variant ServerConnection::FinishCall(PendingCall& call, VariantArray* args)
{
    if (!call.m_state)
        throw Error(QStringLiteral("没有等待应答的服务器调用"));
    const std::shared_ptr<PendingCall::State> state = std::move(call.m_state);
    if (!state->answered)
        Await(*state);
    // As Call: what the server wrote back (also with a failure on the
    // last-error channel) reaches the caller's arguments.
    if (args) {
        for (int index : std::as_const(state->inOut)) {
            if (index >= 0 && index < state->args.size() && index < args->size())
                (*args)[index] = state->args[index];
        }
    }
    if (state->failure)
        std::rethrow_exception(state->failure);
    return state->result;
}

} // namespace platform::remote
