#pragma once
// The application-server interface a client dataset talks to. The provider
// layer implements it in process; the remote layer implements it over the
// wire. Data travel as data packets, parameters as Params::Pack() Variants,
// and owner data is an opaque value the caller's events may set and read.
//
// A failure of a call is thrown as an Error; the dataset passes it on.

#include "platform/core/Variant.h"
#include "platform/data/DataPacket.h"

#include <QList>
#include <QString>

#include <functional>

namespace platform {

// Options of AS_GetRecords.
enum GetRecordOption : int {
    grMetaData = 0x01,   // include the field metadata
    grReset = 0x02,      // start again from the first row (reopen the provider's result)
};

// Request kinds of AS_RowRequest.
enum RowRequestOption : int {
    xrpFetchDetails = 0x01,   // the nested details of the row
    xrpRefresh = 0x02,        // the current values of the row
};

class AppServer {
public:
    virtual ~AppServer() = default;

    // Applies a delta packet; returns the error packet (no rows when every
    // row was written, see UpdateError) and the number of failed rows.
    // maxErrors -1 means no limit; when more rows fail than maxErrors, the
    // provider writes none of them.
    virtual DataPacket AS_ApplyUpdates(const QString& providerName, const DataPacket& delta,
                                       int maxErrors, int& errorCount, Variant& ownerData) = 0;
    // Returns up to count rows (-1: all, 0: metadata only) of the provider's
    // result for commandText; recsOut gets the rows sent and is below count
    // once the result has no more rows. params carries input values in and
    // output values out.
    virtual DataPacket AS_GetRecords(const QString& providerName, int count, int& recsOut,
                                     int options, const QString& commandText, Variant& params,
                                     Variant& ownerData) = 0;
    // AS_GetRecords with the packet in its binary encoding (the bytes
    // EncodeBinaryPacket gives for what AS_GetRecords returns; empty for
    // no packet). An implementation that can write the bytes without
    // building the packet, or pass on bytes it received, does so and
    // returns true. False, the default, means it did nothing: call
    // AS_GetRecords.
    virtual bool AS_GetRecordsBinary(const QString& providerName, int count, int& recsOut, int options,
                                     const QString& commandText, Variant& params, Variant& ownerData,
                                     QByteArray& packet)
    {
        Q_UNUSED(providerName) Q_UNUSED(count) Q_UNUSED(recsOut) Q_UNUSED(options) Q_UNUSED(commandText)
        Q_UNUSED(params) Q_UNUSED(ownerData) Q_UNUSED(packet)
        return false;
    }
    virtual Variant AS_DataRequest(const QString& providerName, const Variant& data) = 0;
    // The names of the exported providers (an array of texts).
    virtual Variant AS_GetProviderNames() = 0;
    // The parameters the provider's command expects (Params::Pack form).
    virtual Variant AS_GetParams(const QString& providerName, Variant& ownerData) = 0;
    virtual DataPacket AS_RowRequest(const QString& providerName, const DataPacket& row,
                                     int requestType, Variant& ownerData) = 0;
    virtual void AS_Execute(const QString& providerName, const QString& commandText,
                            Variant& params, Variant& ownerData) = 0;
};

// One failed row of an apply, as the error packet carries it.
struct UpdateError {
    int recordNo = 0;            // 1-based position of the changed row in the delta (see Delta)
    std::uint8_t updateKind = 0; // rsModified, rsInserted or rsDeleted
    QString message;
    int errorCode = 0;
    QString context;
    // The row's values now stored on the server, one per delta field;
    // empty when they could not be read, Unassigned for a field not read.
    QList<Variant> currentValues;
};

// The error packet: the delta's fields followed by ERROR_RECORDNO (Integer),
// ERROR_MESSAGE (WideString), ERROR_CODE (Integer) and ERROR_CONTEXT
// (WideString); one row per failed row, its state the update kind, its
// values the current values (Unassigned when unknown).
DataPacket EncodeUpdateErrors(const QList<FieldDesc>& deltaFields, const QList<UpdateError>& errors);
// Throws FormatError when the packet lacks the error fields. Rows of
// AppliedRow (state rsUnmodified) are not errors and are skipped.
QList<UpdateError> DecodeUpdateErrors(const DataPacket& packet);
// The text a failed apply reports: the first failed row's own reason, else
// what `lastError` gives (the session's last error text; asked only when no
// row names a reason), else the count of rows not written. An unreadable
// error packet counts as one without reasons.
QString ApplyFailureText(const DataPacket& errors, int errorCount, const std::function<QString()>& lastError);

// A row the provider wrote, with its values as the server now holds them
// (an auto-increment key among them), for the client to merge.
struct AppliedRow {
    int recordNo = 0;            // as UpdateError::recordNo
    std::uint8_t updateKind = 0; // rsModified or rsInserted
    QList<Variant> values;       // one per delta field; Unassigned when not known
};

// The error packet with written rows added: each as a row of state
// rsUnmodified whose ERROR_RECORDNO names the change and ERROR_CODE holds
// its update kind, with an empty ERROR_MESSAGE.
DataPacket EncodeApplyResult(const QList<FieldDesc>& deltaFields, const QList<UpdateError>& errors,
                             const QList<AppliedRow>& applied);
QList<AppliedRow> DecodeAppliedRows(const DataPacket& packet);

} // namespace platform
