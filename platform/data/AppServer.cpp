/*
 * Carries the outcome of an apply as one data packet: failed and written rows share the delta's
 * columns plus four trailing ERROR_ columns, and the row state tells them apart. The encoders
 * append those four after the delta's fields and the decoders find them by counting back from the
 * end, so both sides depend on the same order. A row of state rsUnmodified is a written one, which
 * the error decoder passes over and the applied-row decoder picks out. No state is kept between
 * calls.
 */
#include "platform/data/AppServer.h"

#include "platform/core/Errors.h"
#include "platform/data/EmptyDetails.h"

namespace platform {

namespace {

const QString kRecordNo = QStringLiteral("ERROR_RECORDNO");
const QString kMessage = QStringLiteral("ERROR_MESSAGE");
const QString kCode = QStringLiteral("ERROR_CODE");
const QString kContext = QStringLiteral("ERROR_CONTEXT");

FieldDesc ErrorField(const QString& name, FieldType type, int size)
{
    FieldDesc d;
    d.name = name;
    d.type = type;
    d.size = size;
    return d;
}

} // namespace

DataPacket EncodeUpdateErrors(const QList<FieldDesc>& deltaFields, const QList<UpdateError>& errors)
{
    DataPacket p;
    p.fields = deltaFields;
    p.fields.append(ErrorField(kRecordNo, FieldType::Integer, 0));
    p.fields.append(ErrorField(kMessage, FieldType::WideMemo, 0));
    p.fields.append(ErrorField(kCode, FieldType::Integer, 0));
    p.fields.append(ErrorField(kContext, FieldType::WideMemo, 0));
    int detailFields = 0;
    for (const FieldDesc& f : deltaFields)
        detailFields += f.type == FieldType::DataSet;
    for (const UpdateError& e : errors) {
        PacketRow row;
        row.state = e.updateKind;
        // A value list shorter than the delta is padded with Unassigned, so the error columns keep
        // their places; values beyond the delta's fields are dropped.
        for (qsizetype i = 0; i < deltaFields.size(); ++i)
            row.Append(i < e.currentValues.size() ? e.currentValues[i] : Variant());
        row.Append(e.recordNo);
        row.Append(e.message);
        row.Append(e.errorCode);
        row.Append(e.context.isEmpty() ? Variant::Null() : Variant(e.context));
        if (detailFields > 0)
            row.details = EmptyDetails(deltaFields);
        p.rows.push_back(std::move(row));
    }
    return p;
}

QList<UpdateError> DecodeUpdateErrors(const DataPacket& packet)
{
    QList<UpdateError> out;
    // Tested before the fields, so a result without rows may come without the error columns too.
    if (packet.rows.empty())
        return out;
    const int n = int(packet.fields.size());
    if (n < 4 || packet.fields[n - 4].name != kRecordNo || packet.fields[n - 3].name != kMessage ||
        packet.fields[n - 2].name != kCode || packet.fields[n - 1].name != kContext)
        throw FormatError(QStringLiteral("Error packet lacks the fields ERROR_RECORDNO, ERROR_MESSAGE, ERROR_CODE and ERROR_CONTEXT"));
    // Also the index of ERROR_RECORDNO: with 3 delta fields n is 7, width is 3, and the error
    // values sit at 3, 4, 5 and 6.
    const int width = n - 4;
    for (size_t r = 0; r < packet.rows.size(); ++r) {
        const PacketRow& row = packet.rows[r];
        if (row.state == rsUnmodified)
            continue;   // a written row (EncodeApplyResult)
        // Must precede the indexed reads below, which take all n values as present.
        if (row.Size() != n)
            throw FormatError(QStringLiteral("Error packet row %1 has %2 values for %3 fields")
                                  .arg(r + 1)
                                  .arg(row.Size())
                                  .arg(n));
        UpdateError e;
        e.updateKind = row.state;
        if (!row.Value(width).IsOrdinal())
            throw FormatError(QStringLiteral("Error packet row %1 has no record number").arg(r + 1));
        e.recordNo = row.Value(width).ToInt();
        e.message = row.Value(width + 1).ToString();
        e.errorCode = row.Value(width + 2).IsEmpty() ? 0 : row.Value(width + 2).ToInt();
        e.context = row.Value(width + 3).ToString();
        // A row with every value Unassigned gives an empty currentValues, the form that means the
        // server's values could not be read. A Null counts as a value.
        bool any = false;
        for (int i = 0; i < width; ++i)
            any = any || !row.Value(i).IsUnassigned();
        if (any)
            e.currentValues = row.Values(0, width);
        out.append(std::move(e));
    }
    return out;
}

QString ApplyFailureText(const DataPacket& errors, int errorCount, const std::function<QString()>& lastError)
{
    QString message;
    try {
        // A malformed packet must not hide the failure itself, so FormatError is swallowed here;
        // other exceptions pass on.
        const QList<UpdateError> rows = DecodeUpdateErrors(errors);
        if (!rows.isEmpty())
            message = rows.first().message;
    } catch (const FormatError&) {
    }
    if (message.isEmpty() && lastError)
        message = lastError();
    if (message.isEmpty())
        message = QStringLiteral("保存数据失败：有 %1 行数据没有写入服务器。").arg(errorCount);
    return message;
}

DataPacket EncodeApplyResult(const QList<FieldDesc>& deltaFields, const QList<UpdateError>& errors,
                             const QList<AppliedRow>& applied)
{
    DataPacket p = EncodeUpdateErrors(deltaFields, errors);
    // Written rows borrow UpdateError to go through the same encoder, which gives them the same
    // columns as the failed rows; errorCode carries the update kind, since the state is taken by
    // rsUnmodified.
    QList<UpdateError> written;
    for (const AppliedRow& a : applied) {
        UpdateError e;
        e.recordNo = a.recordNo;
        e.updateKind = rsUnmodified;
        e.errorCode = a.updateKind;
        e.currentValues = a.values;
        written.append(std::move(e));
    }
    DataPacket rows = EncodeUpdateErrors(deltaFields, written);
    for (size_t i = 0; i < rows.rows.size(); ++i) {
        // The message column, second after the delta's: index 4 for 3 delta fields.
        rows.rows[i].Set(deltaFields.size() + 1, Variant::Null());
        p.rows.push_back(std::move(rows.rows[i]));
    }
    return p;
}

QList<AppliedRow> DecodeAppliedRows(const DataPacket& packet)
{
    QList<AppliedRow> out;
    const int n = int(packet.fields.size());
    // Unlike DecodeUpdateErrors, a packet of another shape yields no rows instead of an error.
    if (packet.rows.empty() || n < 4 || packet.fields[n - 4].name != kRecordNo)
        return out;
    const int width = n - 4;
    for (size_t r = 0; r < packet.rows.size(); ++r) {
        const PacketRow& row = packet.rows[r];
        if (row.state != rsUnmodified)
            continue;
        if (row.Size() != n || !row.Value(width).IsOrdinal())
            throw FormatError(QStringLiteral("Written row %1 of the apply result is malformed").arg(r + 1));
        AppliedRow a;
        a.recordNo = row.Value(width).ToInt();
        a.updateKind = std::uint8_t(row.Value(width + 2).IsEmpty() ? 0 : row.Value(width + 2).ToInt());
        a.values = row.Values(0, width);
        out.append(std::move(a));
    }
    return out;
}

} // namespace platform
