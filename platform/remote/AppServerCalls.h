#pragma once
// The application-server calls (AS_*) as named-method calls: the argument
// order and in/out arguments both sides use. Data packets travel as
// binary-packet bytes.

#include "platform/data/AppServer.h"

#include <QString>
#include <functional>

namespace platform::remote {

// Sends a named call; writes in/out values back into args; returns the result.
using CallFunction = std::function<Variant(const QString& method, VariantArray& args,
                                           const QList<int>& inOut)>;

// An AppServer whose every call goes through a CallFunction.
class AppServerCaller : public AppServer {
public:
    explicit AppServerCaller(CallFunction call) : m_call(std::move(call)) {}
    // For a caller whose calls run the server in this process on the
    // calling thread: a delta is handed to it as it is, not encoded and
    // decoded (see InvokeAppServer).
    void HandDeltasInProcess(bool on) { m_inProcess = on; }

    DataPacket AS_ApplyUpdates(const QString& providerName, const DataPacket& delta, int maxErrors,
                               int& errorCount, Variant& ownerData) override;
    DataPacket AS_GetRecords(const QString& providerName, int count, int& recsOut, int options,
                             const QString& commandText, Variant& params, Variant& ownerData) override;
    // The reply's bytes as they came, not decoded.
    bool AS_GetRecordsBinary(const QString& providerName, int count, int& recsOut, int options,
                             const QString& commandText, Variant& params, Variant& ownerData,
                             QByteArray& packet) override;
    Variant AS_DataRequest(const QString& providerName, const Variant& data) override;
    Variant AS_GetProviderNames() override;
    Variant AS_GetParams(const QString& providerName, Variant& ownerData) override;
    DataPacket AS_RowRequest(const QString& providerName, const DataPacket& row, int requestType,
                             Variant& ownerData) override;
    void AS_Execute(const QString& providerName, const QString& commandText, Variant& params,
                    Variant& ownerData) override;

private:
    CallFunction m_call;
    bool m_inProcess = false;
};

bool IsAppServerMethod(const QString& method);

// Runs an AS_* call on target with the arguments as they came over the wire,
// writing the in/out arguments back into args. Throws RemoteError
// (Automation) on a wrong argument count; errors of the target pass through.
Variant InvokeAppServer(AppServer& target, const QString& method, VariantArray& args);

} // namespace platform::remote
