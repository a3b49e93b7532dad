/*
 * Carries the application-server interface over one generic call made of a method name, an
 * argument list and the positions of the arguments that come back. AppServerCaller packs a typed
 * call into that form and copies the returned arguments out; InvokeAppServer unpacks it, calls the
 * target and writes results back into the same list. Both ends must agree on the order and number
 * of arguments. Packets travel as encoded bytes, except that a delta within one process can go by
 * pointer through a thread-local slot, with a token in its place.
 */
#include "platform/remote/AppServerCalls.h"

#include "platform/remote/Protocol.h"

#include <QAbstractEventDispatcher>
#include <QThreadPool>

namespace platform::remote {

namespace {

// An empty value stands for a packet without fields or rows, so a reply that carries nothing is
// not handed to the decoder.
DataPacket PacketFrom(const Variant& value)
{
    if (value.IsEmpty())
        return {};
    return DecodeBinaryPacket(value.ToBytes());
}

Variant PacketValue(const DataPacket& packet)
{
    return Variant(EncodeBinaryPacket(packet));
}

// The encoded reply of a large packet: its thousands of values are freed
// once the reply has gone out. On a thread with an event loop (a
// connection's worker) that is the next event, while the client decodes,
// and on the thread that allocated them, so no other thread contends for
// the allocator with the session's next call; elsewhere a pool thread
// frees them.
Variant ReleasedPacketValue(DataPacket&& packet)
{
    // Encoding has to come first, since the rows are moved out of the packet below. Packets of 999
    // rows or fewer keep their rows and are freed by the caller in the usual way.
    Variant value = PacketValue(packet);
    if (packet.rows.size() >= 1000) {
        // Swapping with an empty temporary gives the storage back at once, where clear() would
        // keep the capacity. The lambda is mutable because it changes the rows it holds.
        auto release = [rows = std::move(packet.rows)]() mutable { std::vector<PacketRow>().swap(rows); };
        // The instance is null on a thread that has no event dispatcher.
        if (QAbstractEventDispatcher* loop = QAbstractEventDispatcher::instance())
            QMetaObject::invokeMethod(loop, std::move(release), Qt::QueuedConnection);
        else
            QThreadPool::globalInstance()->start(std::move(release));
    }
    return value;
}

// A delta handed over in process (AppServerCaller::HandDeltasInProcess):
// the call's argument is a token whose bytes only this handing shares, so
// that the server takes the packet only for that very argument (a value
// from a peer never shares them), on the thread that handed it.
struct HandedDelta {
    const DataPacket* packet = nullptr;
    QByteArray token;
};
thread_local HandedDelta t_handed;

// Compares the address of the bytes, not their content, so equal text from elsewhere does not
// match. If the bytes were copied on the way, the address differs too, and the null result makes
// the caller decode the argument as a packet. The slot's pointer is cleared on success, so one
// handing is taken at most once.
const DataPacket* TakeHanded(const Variant& arg)
{
    if (!t_handed.packet || arg.Type() != VariantType::Bytes)
        return nullptr;
    const QByteArray bytes = arg.ToBytes();
    if (bytes.isEmpty() || bytes.constData() != t_handed.token.constData())
        return nullptr;
    return std::exchange(t_handed.packet, nullptr);
}

// Has to run before any args[i] is read, as the branches of InvokeAppServer index the list without
// further checks.
void RequireArgs(const QString& method, const VariantArray& args, int count)
{
    if (args.size() != count)
        throw RemoteError(FailureChannel::Automation,
                          QStringLiteral("%1 expects %2 arguments, got %3")
                              .arg(method)
                              .arg(count)
                              .arg(args.size()));
}

} // namespace

DataPacket AppServerCaller::AS_ApplyUpdates(const QString& providerName, const DataPacket& delta,
                                            int maxErrors, int& errorCount, Variant& ownerData)
{
    // A call made while an earlier delta still waits in the slot takes the encoded way below, so
    // it does not overwrite that delta.
    if (m_inProcess && !t_handed.packet) {
        static const QByteArray token = QByteArrayLiteral("in-process delta");
        // This constructor copies the bytes, which gives each call its own address; assigning the
        // static array would share one address among all calls.
        t_handed.token = QByteArray(token.constData(), token.size());   // bytes of this call's own
        t_handed.packet = &delta;
        // Empties the slot when the block is left, by return or by exception, so the pointer to
        // the caller's delta does not outlast the call.
        struct Clear {
            ~Clear() { t_handed = {}; }
        } clear;
        VariantArray args{providerName, Variant(t_handed.token), maxErrors, errorCount, ownerData};
        // The positions 3 and 4 name the arguments read back below, errorCount and ownerData. The
        // list of positions and the reads after the call have to change together, here and in the
        // other methods.
        const Variant result = m_call(QStringLiteral("AS_ApplyUpdates"), args, {3, 4});
        errorCount = args[3].ToInt();
        ownerData = args[4];
        return PacketFrom(result);
    }
    VariantArray args{providerName, PacketValue(delta), maxErrors, errorCount, ownerData};
    const Variant result = m_call(QStringLiteral("AS_ApplyUpdates"), args, {3, 4});
    errorCount = args[3].ToInt();
    ownerData = args[4];
    return PacketFrom(result);
}

DataPacket AppServerCaller::AS_GetRecords(const QString& providerName, int count, int& recsOut,
                                          int options, const QString& commandText, Variant& params,
                                          Variant& ownerData)
{
    VariantArray args{providerName, count, recsOut, options, commandText, params, ownerData};
    const Variant result = m_call(QStringLiteral("AS_GetRecords"), args, {2, 5, 6});
    // The caller's variables are written only after the call has returned, so an exception from it
    // leaves them as they were.
    recsOut = args[2].ToInt();
    params = args[5];
    ownerData = args[6];
    return PacketFrom(result);
}

// Makes the same AS_GetRecords call but passes the reply on without decoding it. An empty reply
// gives an empty byte array, and the result is true in either case.
bool AppServerCaller::AS_GetRecordsBinary(const QString& providerName, int count, int& recsOut, int options,
                                          const QString& commandText, Variant& params, Variant& ownerData,
                                          QByteArray& packet)
{
    VariantArray args{providerName, count, recsOut, options, commandText, params, ownerData};
    const Variant result = m_call(QStringLiteral("AS_GetRecords"), args, {2, 5, 6});
    recsOut = args[2].ToInt();
    params = args[5];
    ownerData = args[6];
    packet = result.IsEmpty() ? QByteArray() : result.ToBytes();
    return true;
}

Variant AppServerCaller::AS_DataRequest(const QString& providerName, const Variant& data)
{
    VariantArray args{providerName, data};
    return m_call(QStringLiteral("AS_DataRequest"), args, {});
}

Variant AppServerCaller::AS_GetProviderNames()
{
    VariantArray args;
    return m_call(QStringLiteral("AS_GetProviderNames"), args, {});
}

Variant AppServerCaller::AS_GetParams(const QString& providerName, Variant& ownerData)
{
    VariantArray args{providerName, ownerData};
    const Variant result = m_call(QStringLiteral("AS_GetParams"), args, {1});
    ownerData = args[1];
    return result;
}

DataPacket AppServerCaller::AS_RowRequest(const QString& providerName, const DataPacket& row,
                                          int requestType, Variant& ownerData)
{
    VariantArray args{providerName, PacketValue(row), requestType, ownerData};
    const Variant result = m_call(QStringLiteral("AS_RowRequest"), args, {3});
    ownerData = args[3];
    return PacketFrom(result);
}

void AppServerCaller::AS_Execute(const QString& providerName, const QString& commandText,
                                 Variant& params, Variant& ownerData)
{
    VariantArray args{providerName, commandText, params, ownerData};
    // The return value is dropped; InvokeAppServer answers this method with an empty Variant, and
    // the results come back through positions 2 and 3.
    m_call(QStringLiteral("AS_Execute"), args, {2, 3});
    params = args[2];
    ownerData = args[3];
}

// The seven names are the ones InvokeAppServer handles. A method added there needs its name here,
// and a name added only here would end in the exception for unknown calls. The comparison is
// case-sensitive.
bool IsAppServerMethod(const QString& method)
{
    static const QStringList names{
        QStringLiteral("AS_ApplyUpdates"), QStringLiteral("AS_GetRecords"),
        QStringLiteral("AS_DataRequest"),  QStringLiteral("AS_GetProviderNames"),
        QStringLiteral("AS_GetParams"),    QStringLiteral("AS_RowRequest"),
        QStringLiteral("AS_Execute")};
    return names.contains(method);
}

// Results go back through args itself. Variant arguments such as ownerData are passed to the
// target by reference, while integer ones go through a local variable that is stored back after
// the call; if the target throws, that store does not happen.
Variant InvokeAppServer(AppServer& target, const QString& method, VariantArray& args)
{
    if (method == QLatin1String("AS_ApplyUpdates")) {
        RequireArgs(method, args, 5);
        int errorCount = args[3].ToInt();
        // A handed delta is read in place without decoding. A null result means an ordinary
        // argument, which PacketFrom decodes.
        const DataPacket* handed = TakeHanded(args[1]);
        const DataPacket errors =
            handed ? target.AS_ApplyUpdates(args[0].ToString(), *handed, args[2].ToInt(), errorCount, args[4])
                   : target.AS_ApplyUpdates(args[0].ToString(), PacketFrom(args[1]), args[2].ToInt(), errorCount,
                                            args[4]);
        args[3] = errorCount;
        return PacketValue(errors);
    }
    if (method == QLatin1String("AS_GetRecords")) {
        RequireArgs(method, args, 7);
        int recsOut = args[2].ToInt();
        QByteArray bytes;
        // True means the target has filled in the encoded reply itself. On false the packet form
        // is asked for, starting from whatever the first call left in recsOut, args[5] and
        // args[6].
        if (target.AS_GetRecordsBinary(args[0].ToString(), args[1].ToInt(), recsOut, args[3].ToInt(),
                                       args[4].ToString(), args[5], args[6], bytes)) {
            args[2] = recsOut;
            return Variant(std::move(bytes));
        }
        DataPacket packet = target.AS_GetRecords(args[0].ToString(), args[1].ToInt(), recsOut, args[3].ToInt(),
                                                 args[4].ToString(), args[5], args[6]);
        args[2] = recsOut;
        // Large record sets make this the one reply whose rows are released separately from the
        // call.
        return ReleasedPacketValue(std::move(packet));
    }
    if (method == QLatin1String("AS_DataRequest")) {
        RequireArgs(method, args, 2);
        return target.AS_DataRequest(args[0].ToString(), args[1]);
    }
    if (method == QLatin1String("AS_GetProviderNames")) {
        RequireArgs(method, args, 0);
        return target.AS_GetProviderNames();
    }
    if (method == QLatin1String("AS_GetParams")) {
        RequireArgs(method, args, 2);
        return target.AS_GetParams(args[0].ToString(), args[1]);
    }
    if (method == QLatin1String("AS_RowRequest")) {
        RequireArgs(method, args, 4);
        return PacketValue(
            target.AS_RowRequest(args[0].ToString(), PacketFrom(args[1]), args[2].ToInt(), args[3]));
    }
    if (method == QLatin1String("AS_Execute")) {
        RequireArgs(method, args, 4);
        target.AS_Execute(args[0].ToString(), args[1].ToString(), args[2], args[3]);
        return Variant();
    }
    // Reached only when no name matched, so the target has not been called.
    throw RemoteError(FailureChannel::Automation,
                      QStringLiteral("Unknown application-server call %1").arg(method));
}

} // namespace platform::remote
