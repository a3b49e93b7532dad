#include "platform/remote/Session.h"

namespace platform::remote {

ReplyMessage RunRequest(Session& session, const RequestMessage& request)
{
    ReplyMessage reply;
    reply.id = request.id;
    VariantArray args = request.args;
    try {
        reply.result = session.Invoke(request.method, args);
    } catch (const RemoteError& e) {
        reply.failure = ReplyFailure{e.Channel(), e.Message()};
        reply.result = e.Result();
    } catch (const Error& e) {
        reply.failure = ReplyFailure{FailureChannel::Automation, e.Message()};
    } catch (const std::exception& e) {
        reply.failure = ReplyFailure{FailureChannel::Automation, QString::fromUtf8(e.what())};
    } catch (...) {
        reply.failure = ReplyFailure{FailureChannel::Automation, QStringLiteral("Unknown failure in ") + request.method};
    }
    reply.out.reserve(request.inOut.size());
    for (int index : request.inOut)
        reply.out.append(index >= 0 && index < args.size() ? args[index] : Variant());
    return reply;
}

Variant TakeReply(const ReplyMessage& reply, VariantArray& args, const QList<int>& inOut)
{
    if (reply.failure && reply.failure->channel != FailureChannel::LastError)
        throw RemoteError(reply.failure->channel, reply.failure->message, reply.result, reply.out);
    for (int i = 0; i < inOut.size() && i < reply.out.size(); ++i) {
        if (inOut[i] >= 0 && inOut[i] < args.size())
            args[inOut[i]] = reply.out[i];
    }
    if (reply.failure)
        throw RemoteError(reply.failure->channel, reply.failure->message, reply.result, reply.out);
    return reply.result;
}

} // namespace platform::remote
