// SaveDocument: a document's save in one call (platform/remote/DocumentSave.h).
// Each step is the method a client would call for it on its own, in the
// order the separate calls run: the same rights checks, numbering, hooks,
// delta checks and provider reads, inside one transaction of the session.

#include "server/core/ServiceModule.h"

#include "platform/core/Errors.h"
#include "platform/data/Params.h"
#include "platform/remote/DocumentSave.h"
#include "platform/sql/GatewayQuery.h"
#include "platform/sql/HoldBack.h"
#include "platform/sql/SendAlong.h"
#include "controls/QXResolver.h"
#include "server/core/ServiceCore.h"
#include "server/core/ServiceSupport.h"
#include "server/core/hooks/DocumentHooks.h"
#include "ledger/rules/LockRows.h"
#include "ledger/rules/VoucherNumberText.h"
#include "ledger/rules/VoucherPeriod.h"

#include <QDebug>

#include <optional>

using platform::DataPacket;
using platform::Variant;
namespace DocumentSave = platform::remote::DocumentSave;

namespace {

// A late take whose statement did not write the number (SaveDocument).
struct NumberNotWritten {};

bool Changes(std::uint8_t state)
{
    return state == platform::rsInserted || state == platform::rsModified;
}

// Sets field of every inserted row (and, with modified, of every modified
// row's new values) of the packet; nothing when the packet lacks the field.
void SetInRows(DataPacket& packet, const QString& field, const Variant& value, bool modified)
{
    const int at = packet.FieldIndex(field);
    if (at < 0)
        return;
    for (platform::PacketRow& row : packet.rows) {
        if (row.state == platform::rsInserted || (modified && row.state == platform::rsModified))
            row.Set(at, value);
    }
}

// The header row's current value of a field: a modified row's new value,
// else its original one.
Variant CurrentValue(const DataPacket& packet, std::size_t row, int at)
{
    const Variant& value = packet.rows[row].Value(at);
    if (packet.rows[row].state == platform::rsModified && value.IsUnassigned() && row > 0 &&
        packet.rows[row - 1].state == platform::rsOriginal)
        return packet.rows[row - 1].Value(at);
    return value;
}

// A column name the request may name: a plain identifier.
using ServiceSupport::PlainIdentifier;

// The accounting period a voucher's date lies in, as the save checks it.
struct Period {
    Variant id;
    QString refusal;   // empty: the voucher may be stored in it
};

// The read of the period a date lies in, not yet run.
platform::sql::Statement PeriodRead(platform::sql::GatewayQuery& query, const Variant& date)
{
    const Variant day(platform::DateTime::FromDate(date.ToDateTime().Date()));
    return query.OpenStatement(QStringLiteral("SELECT TOP 1 PeriodID, Active, Locked, GLPost FROM T0102000 "
                                              "WHERE PostingFrom <= ? AND PostingTo >= ? ORDER BY PostingFrom"),
                               {day, day});
}

// read: PeriodRead of the date, sent ahead by the caller.
Period PeriodOf(platform::sql::GatewayQuery& query, const Variant& date, platform::sql::Statement* read = nullptr)
{
    if (date.IsEmpty())
        return {Variant(), QStringLiteral("记账凭证记账日期所在期间不存在，不能保存。")};
    std::optional<platform::sql::Statement> own;
    if (!read)
        read = &own.emplace(PeriodRead(query, date));
    platform::sql::Statement& st = *read;
    if (!st.Next())
        return {Variant(), QStringLiteral("记账凭证记账日期所在期间不存在，不能保存。")};
    const auto text = [&](int at) {
        const Variant v = st.Value(at);
        return v.IsEmpty() ? QString() : v.ToString().trimmed();
    };
    Period p{st.Value(0), QString()};
    const Variant closed = st.Value(3);
    p.refusal = VoucherPeriod::NewVoucherRefusal(text(1), text(2), !closed.IsEmpty() && closed.ToBool());
    return p;
}

// The period the session's last save of a day found for it: the period a
// sequence read sent ahead of the period check assumes. A guess only: the
// read is used when the check finds that period (SaveDocument).
struct PeriodSeen {
    QDate day;
    Variant id;
};
const QString PeriodSeenKey = QStringLiteral("DocumentSave:periodSeen");

// The condition the header's sequence number is the largest under: the
// row's period, or the request's own condition.
QString SequenceCondition(const DocumentSave::Request& request, const Variant& period)
{
    if (!request.sequenceByPeriod)
        return request.sequenceCondition;
    return QStringLiteral("%1 = %2").arg(request.periodField).arg(period.IsEmpty() ? 0 : period.ToInt());
}

} // namespace

TZarnServiceNWA::SequenceAhead TZarnServiceNWA::PrepareSequenceAhead(const DocumentSave::Request& request,
                                                                     const DataPacket& h,
                                                                     platform::sql::Statement* periodRead,
                                                                     std::size_t periodReadRow,
                                                                     const Variant* assumedPeriod)
{
    SequenceAhead ahead;
    // PostgreSQL only (SQLite has no round trips to save), a sequence by
    // the period or of the whole table (a condition of the client's is
    // checked as the client's statement), in a column nothing before the
    // read changes.
    if (m_connection->BackendKind() != platform::sql::Backend::PostgreSQL || request.sequenceField.isEmpty() ||
        !PlainIdentifier(request.sequenceTable) ||
        (request.sequenceByPeriod ? !PlainIdentifier(request.periodField)
                                  : !request.sequenceCondition.trimmed().isEmpty()))
        return ahead;
    for (const QString& other : {request.keyField, request.numberField, request.periodField})
        if (other.compare(request.sequenceField, Qt::CaseInsensitive) == 0)
            return ahead;
    const int at = h.FieldIndex(request.sequenceField);
    const int periodAt = h.FieldIndex(request.periodField);
    if (at < 0 || (request.sequenceByPeriod && periodAt < 0))
        return ahead;
    // The row the sequence loop reads the largest for.
    std::optional<std::size_t> row;
    for (std::size_t r = 0; r < h.rows.size() && !row; ++r) {
        if (!Changes(h.rows[r].state))
            continue;
        const Variant current = CurrentValue(h, r, at);
        if (current.IsEmpty() || current.ToInt() == 0)
            row = r;
    }
    if (!row)
        return ahead;
    Variant period;
    if (!request.sequenceByPeriod) {
        // The whole table's largest.
    } else if (request.periodCheck && assumedPeriod) {
        // A period assumed before the check's read has run: the read is
        // used only when the check finds that period.
        period = *assumedPeriod;
    } else if (request.periodCheck) {
        // Its period as the check finds it: the read sent ahead, taken here
        // (its failure is thrown where the check would throw it).
        if (!periodRead || *row != periodReadRow)
            return ahead;
        const int dateAt = h.FieldIndex(request.dateField);
        if (dateAt < 0)
            return ahead;
        ahead.periodTaken = true;
        try {
            const Period p = PeriodOf(*m_query, CurrentValue(h, *row, dateAt), periodRead);
            ahead.periodId = p.id;
            ahead.periodRefusal = p.refusal;
        } catch (...) {
            ahead.periodFailure = std::current_exception();
            return ahead;
        }
        if (!ahead.periodRefusal.isEmpty())
            return ahead;
        period = ahead.periodId;
    } else {
        period = CurrentValue(h, *row, periodAt);
    }
    ahead.row = *row;
    ahead.condition = SequenceCondition(request, period);
    // What GetFieldMaxValue would refuse it refuses in its place.
    try {
        ahead.text = FieldMaxText(request.sequenceTable, request.sequenceField, ahead.condition);
    } catch (const std::exception&) {
        return ahead;
    }
    for (const platform::sql::ProtectedColumn& p : ServiceSupport::ProtectedColumns())
        if (p.table.compare(ahead.text.table, Qt::CaseInsensitive) == 0 &&
            p.column.compare(ahead.text.column.name, Qt::CaseInsensitive) == 0)
            return ahead;
    try {
        ahead.read.emplace(m_query->OpenStatement(ahead.text.sql, {}));
    } catch (const std::exception&) {
        ahead.read.reset();
    }
    return ahead;
}

bool TZarnServiceNWA::ReadStoredRows(const DocumentSave::Request& request, DocumentSave::Answer& answer,
                                     const std::function<bool()>& afterHook)
{
    // Reads whose statements are prepared and not yet run, in request order.
    struct Started {
        const DocumentSave::Request::Read* read = nullptr;
        Variant ownerData;
        ProviderRead provider;
    };
    std::vector<Started> started;
    started.reserve(std::size_t(request.reads.size()));
    const bool pipeline =
        m_connection->BackendKind() == platform::sql::Backend::PostgreSQL && m_connection->InTransaction();
    // The packets of the started reads (already run or sent), in order;
    // false at the first read with mustFindRow that found no row.
    const auto collect = [&]() -> bool {
        std::vector<Started> list = std::exchange(started, {});
        for (Started& s : list) {
            DocumentSave::Answer::Read got;
            got.packet = FinishProviderRead(s.provider, got.recsOut, s.ownerData);
            if (s.read->mustFindRow && got.recsOut == 0)
                return false;
            answer.reads.append(std::move(got));
        }
        return true;
    };
    // The started reads sent together (PostgreSQL, in the transaction: one
    // pipeline), then their packets in order; false at the first read with
    // mustFindRow that found no row.
    const auto finish = [&]() -> bool {
        QList<platform::sql::Statement*> together;
        bool client = false;
        for (Started& s : started) {
            // A client-composed statement whose read check did not run in
            // its provider's scopes runs alone in its packet half (checked
            // then, in those scopes).
            if (s.provider.records.statement && (!s.provider.client || s.provider.checked)) {
                together.append(&*s.provider.records.statement);
                client = client || s.provider.client;
            }
        }
        if (together.size() > 1) {
            const ServiceSupport::ClientSql timeout(client ? m_connection.get() : nullptr,
                                                    m_core.StatementTimeoutMs());
            m_connection->RunTogether(together);
        }
        return collect();
    };
    const auto paramsOf = [&](const DocumentSave::Request::Read& read) {
        if (read.keyParam.isEmpty())
            return read.params;
        platform::Params key;
        key.CreateParam(platform::FieldType::Integer, read.keyParam, platform::ParamDirection::Input)
            .SetValue(Variant(answer.docEntry));
        return key.Pack();
    };
    if (afterHook) {
        // PostgreSQL, in the transaction: every read prepared before the
        // hook (each a whole binary read, checked in its scopes) goes to the
        // database with the pipeline the hook sends (the voucher lock and
        // header read), and its result stands when the hook sent nothing
        // after it (SendAlong::Answered: nothing written since). Not sent,
        // they go together after the hook; sent but not standing, or when a
        // read does not fit, they are read after the hook as before:
        // prepared again, sent together.
        bool along = pipeline && !request.reads.isEmpty();
        const auto abandon = [&] {
            for (Started& s : started) {
                s.provider.records.statement.reset();
                if (s.provider.provider)
                    s.provider.provider->Reset();   // starts afresh
            }
            started.clear();
        };
        try {
            for (qsizetype i = 0; along && i < request.reads.size(); ++i) {
                const DocumentSave::Request::Read& read = request.reads[i];
                if (read.count >= 0) {
                    along = false;
                    break;
                }
                Started s;
                s.read = &read;
                Variant params = paramsOf(read);
                const bool binary = StartProviderRead(read.provider, read.count, read.options, read.commandText,
                                                      params, s.ownerData, s.provider);
                along = binary && s.provider.records.statement && (!s.provider.client || s.provider.checked);
                started.push_back(std::move(s));
            }
        } catch (const std::exception&) {
            along = false;   // it fails again in its turn, after the hook
        }
        if (!along)
            abandon();
        std::optional<platform::sql::SendAlong> sendAlong;
        if (!started.empty()) {
            QList<platform::sql::Statement*> together;
            bool client = false;
            for (Started& s : started) {
                together.append(&*s.provider.records.statement);
                client = client || s.provider.client;
            }
            const int timeout = client && !m_connection->ClientStatements() && m_core.StatementTimeoutMs() > 0
                                    ? m_core.StatementTimeoutMs()
                                    : -1;
            sendAlong.emplace(*m_connection, together, timeout);
        }
        bool goOn = false;
        try {
            goOn = afterHook();
        } catch (...) {
            sendAlong.reset();
            abandon();
            throw;
        }
        // A write the hook held back (HoldBack) has not gone yet but
        // changes what the reads read: they do not stand.
        const bool answered =
            sendAlong && sendAlong->Answered() && !platform::sql::HoldBack::Holds(*m_connection);
        const bool sent = sendAlong && sendAlong->Sent();
        sendAlong.reset();
        if (!goOn || (sent && !answered))
            abandon();
        if (!goOn)
            return true;   // refused: the caller reports it
        if (!answered && !started.empty())
            return finish();   // not sent: sent now, together
        if (answered)
            return collect();
    }
    for (const DocumentSave::Request::Read& read : request.reads) {
        Variant params = paramsOf(read);
        Started s;
        s.read = &read;
        bool binary = false;
        try {
            binary = StartProviderRead(read.provider, read.count, read.options, read.commandText, params,
                                       s.ownerData, s.provider);
        } catch (...) {
            // The reads before it come first, as they would alone.
            const std::exception_ptr failure = std::current_exception();
            if (!finish())
                return false;
            std::rethrow_exception(failure);
        }
        if (binary) {
            // A read of some rows may leave its result open on the query
            // the providers share, and a read that goes on from an open
            // result reads it there: each is finished before the next read
            // starts. Without a pipeline (SQLite, outside a transaction)
            // every read is finished at once, as a read of its own.
            const bool alone = read.count >= 0 || !pipeline || !s.provider.records.statement;
            started.push_back(std::move(s));
            if (alone && !finish())
                return false;
            continue;
        }
        if (!finish())
            return false;
        Variant ownerData;
        DocumentSave::Answer::Read got;
        got.packet = platform::EncodeBinaryPacket(ProviderCalls().AS_GetRecords(
            read.provider, read.count, got.recsOut, read.options, read.commandText, params, ownerData));
        if (read.mustFindRow && got.recsOut == 0)
            return false;
        answer.reads.append(std::move(got));
    }
    return finish();
}

void TZarnServiceNWA::CheckVoucherLinks(const DocumentSave::Request& request)
{
    QString text = QStringLiteral("-- rights: %1\n-- writes: %2\n")
                       .arg(request.linkObjType)
                       .arg(request.linkTables.join(QStringLiteral(", ")));
    for (const QString& table : request.linkTables) {
        if (!PlainIdentifier(table))
            throw platform::FormatError(QStringLiteral("SaveDocument: link table \"%1\"").arg(table));
        text += QStringLiteral("UPDATE %1 SET JrnlID = 0 WHERE ObjType = %2 AND DocEntry = 0\r\n")
                    .arg(table)
                    .arg(request.linkObjType);
    }
    CheckBatchTextRights(text);
}

void TZarnServiceNWA::WriteVoucherLinks(const DocumentSave::Request& request, int docEntry)
{
    if (request.linkTables.isEmpty())
        return;
    CheckVoucherLinks(request);
    const QList<Variant> link{Variant(docEntry), Variant(request.linkObjType),
                              Variant(request.linkDocEntry)};
    // Sent together (on PostgreSQL one round trip); each result's
    // Execute gives its failure.
    QList<platform::sql::PipelineStatement> links;
    for (const QString& table : request.linkTables)
        links.append({QStringLiteral("UPDATE %1 SET JrnlID = ? WHERE ObjType = ? AND DocEntry = ?").arg(table),
                      link, {}});
    const ServiceSupport::NoStatementSavepoints whole(m_connection.get());
    for (platform::sql::Statement& written : m_connection->RunTogether(links))
        written.Execute();
}

QString TZarnServiceNWA::VoucherPeriodRefusal(const Variant& date, Variant& period, platform::sql::Statement* read)
{
    const Period p = PeriodOf(*m_query, date, read);
    period = p.id;
    return p.refusal;
}

platform::sql::Statement TZarnServiceNWA::VoucherPeriodRead(const Variant& date)
{
    return PeriodRead(*m_query, date);
}

Variant TZarnServiceNWA::SaveDocument(const platform::VariantArray& args)
{
    const DocumentSave::Request request = DocumentSave::DecodeRequest(args);
    RequireConnection();
    std::vector<DataPacket> deltas;
    int header = -1;
    for (const DocumentSave::Request::Delta& d : request.deltas) {
        // deltas handed over in process (73d): taken as they are, else decoded
        deltas.push_back(DocumentSave::DeltaPacket(d));
        if (d.header) {
            if (header >= 0)
                throw platform::FormatError(QStringLiteral("SaveDocument: more than one header delta"));
            header = int(deltas.size()) - 1;
        }
    }
    DocumentSave::Answer answer;
    answer.docEntry = request.docEntry;
    // A GL voucher numbered NextFree without the after-hook (the document
    // posting's save): the voucher lock is taken after the id and the
    // number and before the free-number check and the index read, the
    // order the after-hook keeps, so both answer one session at a time and
    // no read of the index goes ahead of the lock.
    const bool voucherLock = header >= 0 && request.objType == 2101 && !request.afterHook &&
                             request.numbering == DocumentSave::Numbering::NextFree;
    // A transaction of the save's own holds no number yet (NumberTakeAhead).
    const bool ownTransaction = !m_connection->InTransaction();
    // PostgreSQL, a new header numbered Next in a transaction of its own:
    // the locks a save takes are held from their take to the COMMIT, so
    // they go as late as the save allows. The id is taken before BEGIN, a
    // statement committed at once (ids are unique, not gapless: a save that
    // fails leaves its id unused); the header and its lines are inserted
    // under a provisional number, and the number is taken after them, its
    // value written into the header, then the after-hook's voucher lock and
    // checks, which number the voucher's index under that lock.
    const bool lateNumber = ownTransaction && request.takeId && header >= 0 && request.objType == 2101 &&
                            request.afterHook &&
                            m_connection->BackendKind() == platform::sql::Backend::PostgreSQL &&
                            request.numbering == DocumentSave::Numbering::Next &&
                            PlainIdentifier(request.sequenceTable) && PlainIdentifier(request.numberField) &&
                            PlainIdentifier(request.keyField);
    // The numbering definition's read and the period of the header's date
    // do not depend on the id: they go to the database with the id take
    // (the late take: in its pipeline before BEGIN, each a statement of its
    // own, as the transaction's first reads would see the same committed
    // rows, none of them locked; else right after the id's lock).
    std::optional<platform::sql::Statement> definitionRead;
    std::optional<platform::sql::Statement> periodRead;
    std::size_t periodReadRow = 0;
    const auto preparePeriodRead = [&] {
        if (header < 0 || !request.periodCheck)
            return;
        const DataPacket& h = deltas[std::size_t(header)];
        const int dateAt = h.FieldIndex(request.dateField);
        for (std::size_t row = 0; dateAt >= 0 && row < h.rows.size(); ++row) {
            if (!Changes(h.rows[row].state))
                continue;
            if (const Variant date = CurrentValue(h, row, dateAt); !date.IsEmpty()) {
                periodRead.emplace(PeriodRead(*m_query, date));
                periodReadRow = row;
            }
            break;
        }
    };
    int earlyId = -1;
    if (lateNumber) {
        // The late take writes the number in its own statement from the
        // template read here, before any lock (checked under the lock).
        if (!m_noNumberWrite)
            definitionRead.emplace(NumberingDefinitionRead(request.objType, request.numCa));
        preparePeriodRead();
        QList<platform::sql::Statement*> beforeBegin;
        if (definitionRead)
            beforeBegin.append(&*definitionRead);
        if (periodRead)
            beforeBegin.append(&*periodRead);
        earlyId = GetEntityID(QString::number(request.objType), 1, beforeBegin, nullptr);
        if (earlyId == -1)
            throw platform::DataError(m_lastError);
    }
    BeginTrans();
    // Any failure from here undoes the whole transaction (the catch at the
    // end): the save's own statements that only a failure would need a
    // savepoint for run without one each (NoStatementSavepoints).
    try {
        const auto refused = [&](DocumentSave::Outcome outcome, const QString& text) {
            RollbackTrans();
            answer.outcome = outcome;
            answer.message = text;
            answer.reads.clear();
            return DocumentSave::EncodeAnswer(answer);
        };
        // The number take, or else the numbering definition's read, and the
        // period's read go with the id take (the take right after the id's
        // lock).
        // Also in a transaction of the caller's (the posting engine's), as
        // long as it holds no number of the type and category
        // (NumberTakeAhead declines then).
        std::optional<platform::sql::Statement> numberTake;
        if (!lateNumber && (request.numbering == DocumentSave::Numbering::Next ||
                            request.numbering == DocumentSave::Numbering::NextFree))
            numberTake = NumberTakeAhead(request.objType, request.numCa, request.docDate);
        if (!lateNumber) {
            if (request.numbering != DocumentSave::Numbering::None && !numberTake)
                definitionRead.emplace(NumberingDefinitionRead(request.objType, request.numCa));
            preparePeriodRead();
        }
        // The largest sequence number of the header's period, read after
        // the number take in its round trip where the row and its period
        // are known before the take (SequenceAhead). With the take sent
        // ahead, the period the session's last save of the date found is
        // assumed (the read is used when the check finds it).
        SequenceAhead ahead;
        if (numberTake && header >= 0) {
            const DataPacket& h = deltas[std::size_t(header)];
            const bool checkedPeriod = request.sequenceByPeriod && request.periodCheck;
            const Variant* assumed = nullptr;
            if (checkedPeriod && periodRead) {
                const auto seen = std::static_pointer_cast<const PeriodSeen>(m_hookStash.Kept(PeriodSeenKey));
                const Variant date = CurrentValue(h, periodReadRow, h.FieldIndex(request.dateField));
                if (seen && !date.IsEmpty() && seen->day == date.ToDateTime().Date())
                    assumed = &seen->id;
            }
            if ((!checkedPeriod || assumed) && !voucherLock)
                ahead = PrepareSequenceAhead(request, h, nullptr, periodReadRow, assumed);
        }
        QList<platform::sql::Statement*> afterLock;
        if (numberTake)
            afterLock.append(&*numberTake);
        if (ahead.read)
            afterLock.append(&*ahead.read);
        QList<platform::sql::Statement*> alongside;
        if (definitionRead && !lateNumber)
            alongside.append(&*definitionRead);
        if (periodRead && !lateNumber)
            alongside.append(&*periodRead);
        if (!request.takeId && afterLock.size() + alongside.size() > 1) {
            const ServiceSupport::NoStatementSavepoints whole(m_connection.get());
            m_connection->RunTogether(afterLock + alongside);
            afterLock.clear();
        }
        std::optional<QString> lateFormat;   // the template the late take writes with
        if (lateNumber && definitionRead) {
            if (definitionRead->Next()) {
                const Variant f = definitionRead->Value(QStringLiteral("NumFormat"));
                lateFormat = f.IsEmpty() ? QString() : f.ToString().trimmed();
            }
            definitionRead.reset();
        }
        // The id and the number, as GetEntityID and GetDocNum / GetExDocNum
        // take them (their failures are the session's last error).
        if (lateNumber) {
            answer.docEntry = earlyId;
            m_connection->NoteHold(DocumentHooks::NewEntryHold(request.objType, earlyId));
        } else if (request.takeId) {
            const int id = GetEntityID(QString::number(request.objType), 1, alongside, &afterLock);
            if (id == -1)
                throw platform::DataError(m_lastError);
            answer.docEntry = id;
            // A new id: the before-hook need not look for a stored row.
            m_connection->NoteHold(DocumentHooks::NewEntryHold(request.objType, id));
        }
        // What the id take did not send (no statement of it locked the
        // class's row) goes now, the take first.
        if (afterLock.size() > 1) {
            const ServiceSupport::NoStatementSavepoints whole(m_connection.get());
            m_connection->RunTogether(afterLock);
        }
        if (header >= 0 && request.numbering != DocumentSave::Numbering::None && !ahead.read && !lateNumber &&
            !voucherLock)
            ahead = PrepareSequenceAhead(request, deltas[std::size_t(header)], periodRead ? &*periodRead : nullptr,
                                         periodReadRow);
        QList<platform::sql::Statement*> alongTake;
        if (ahead.read && !numberTake)
            alongTake.append(&*ahead.read);
        // The text of the free-number check (NextFree below).
        const auto heldSql = [&request] {
            return QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? AND NumCa = ? AND %3 = ? LIMIT 1")
                .arg(request.sequenceTable, request.periodField, request.numberField);
        };
        // The period of the header's first changed row (the free numbers'
        // period), empty without one.
        const auto headerPeriod = [&](const DataPacket& h, int periodAt) {
            Variant period;
            for (std::size_t row = 0; row < h.rows.size() && period.IsEmpty(); ++row)
                if (Changes(h.rows[row].state))
                    period = CurrentValue(h, row, periodAt);
            return period;
        };
        // PostgreSQL, the voucher lock not yet held and the take not sent:
        // the lock, the free-number check of the number the take gives and
        // the read of the largest index go in the take's pipeline, after it
        // (the number's lock first, then the voucher's, as every save takes
        // them). The check makes the number in SQL with the template the
        // session's last take found (FreeNumberCheckAhead); its answer is
        // used only when this take finds that template again, else the
        // check runs once the number is known, as below.
        const bool lockAhead = voucherLock && m_connection->BackendKind() == platform::sql::Backend::PostgreSQL &&
                               header >= 0 && !request.periodCheck && !LockRows::Held(*m_connection, LockRows::Voucher);
        std::optional<platform::sql::Statement> foldedLock;
        std::optional<platform::sql::Statement> foldedCheck;
        QString foldedFormat;
        if (lockAhead && numberTake && afterLock.size() == 1 && afterLock.front() == &*numberTake) {
            const DataPacket& h = deltas[std::size_t(header)];
            const int periodAt = PlainIdentifier(request.periodField) ? h.FieldIndex(request.periodField) : -1;
            const auto seen = m_numberFormatSeen.constFind((qint64(request.objType) << 32) | quint32(request.numCa));
            if (request.numbering == DocumentSave::Numbering::NextFree && periodAt >= 0 &&
                seen != m_numberFormatSeen.cend() && PlainIdentifier(request.sequenceTable) &&
                PlainIdentifier(request.numberField)) {
                foldedFormat = *seen;
                foldedCheck = FreeNumberCheckAhead(request.objType, request.numCa, request.docDate, foldedFormat,
                                                   request.sequenceTable, request.periodField, request.numberField,
                                                   headerPeriod(h, periodAt));
            }
            if (foldedCheck) {
                foldedLock.emplace(m_connection->Prepare(LockRows::Statement(LockRows::Voucher)));
                QList<platform::sql::Statement*> together{&*numberTake, &*foldedLock, &*foldedCheck};
                if (!ahead.read && request.numbering != DocumentSave::Numbering::None) {
                    ahead = PrepareSequenceAhead(request, h, nullptr, 0);
                    if (ahead.read)
                        together.append(&*ahead.read);
                }
                const ServiceSupport::NoStatementSavepoints whole(m_connection.get());
                m_connection->RunTogether(together);
                afterLock.clear();
            }
        }
        if (lateNumber) {
            answer.docNum = QStringLiteral("~%1").arg(answer.docEntry);   // provisional: unique, replaced below
        } else if (numberTake) {
            const ServiceSupport::NoStatementSavepoints whole(m_connection.get());
            QString takenFormat;
            answer.docNum =
                FinishNumberTake(*numberTake, request.objType, request.numCa, request.docDate, nullptr, &takenFormat);
            if (answer.docNum.isEmpty())
                throw platform::DataError(m_lastError);
            if (foldedCheck && takenFormat != foldedFormat)
                foldedCheck.reset();   // made with another template: checked again below
        } else if (request.numbering != DocumentSave::Numbering::None) {
            answer.docNum = request.numbering != DocumentSave::Numbering::Changed
                                ? GetDocNum(request.objType, request.numCa, 1, request.docDate, &*definitionRead,
                                            alongTake)
                                : GetExDocNum(request.objType, request.numCa, 1, request.docDate, request.oldNumCa,
                                              request.oldDocDate, request.oldDocNum, &*definitionRead, alongTake);
            if (answer.docNum.isEmpty())
                throw platform::DataError(m_lastError);
        }
        m_callFailure.reset();
        // PostgreSQL, the voucher lock not yet held: the lock, the
        // free-number check of the number just taken and the read of the
        // largest index go in one round trip, in that order. Each runs to
        // its end before the next begins, so both reads still run under the
        // lock; the check's period and the index's scope are the header's
        // own (no period check to wait for).
        std::optional<platform::sql::Statement> heldAhead;
        if (voucherLock) {
            std::optional<platform::sql::Statement> lock;
            if (foldedLock) {
                // Sent with the take (above).
                LockRows::Taken(*m_connection, LockRows::Voucher, foldedLock->Execute());
                if (foldedCheck)
                    heldAhead = std::move(foldedCheck);
            } else if (lockAhead) {
                const DataPacket& h = deltas[std::size_t(header)];
                lock.emplace(m_connection->Prepare(LockRows::Statement(LockRows::Voucher)));
                QList<platform::sql::Statement*> together{&*lock};
                const int periodAt = PlainIdentifier(request.periodField) ? h.FieldIndex(request.periodField) : -1;
                if (request.numbering == DocumentSave::Numbering::NextFree && !answer.docNum.isEmpty() &&
                    PlainIdentifier(request.sequenceTable) && PlainIdentifier(request.numberField) && periodAt >= 0) {
                    heldAhead.emplace(m_connection->Query(
                        heldSql(), {headerPeriod(h, periodAt), Variant(request.numCa), Variant(answer.docNum)}));
                    together.append(&*heldAhead);
                }
                if (!ahead.read && !lateNumber && request.numbering != DocumentSave::Numbering::None) {
                    ahead = PrepareSequenceAhead(request, h, nullptr, 0);
                    if (ahead.read)
                        together.append(&*ahead.read);
                }
                const ServiceSupport::NoStatementSavepoints whole(m_connection.get());
                m_connection->RunTogether(together);
                LockRows::Taken(*m_connection, LockRows::Voucher, lock->Execute());
            } else {
                LockRows::Take(*m_connection, LockRows::Voucher);
            }
        }
        if (header >= 0) {
            DataPacket& h = deltas[std::size_t(header)];
            if (request.takeId)
                SetInRows(h, request.keyField, Variant(answer.docEntry), false);
            if (!answer.docNum.isEmpty())
                SetInRows(h, request.numberField, Variant(answer.docNum), true);
            // The period of the voucher's date, read in this transaction.
            const bool byPeriod = request.periodCheck || request.sequenceByPeriod ||
                                  request.numbering == DocumentSave::Numbering::NextFree;
            if (byPeriod && !PlainIdentifier(request.periodField))
                throw platform::FormatError(QStringLiteral("SaveDocument: period field \"%1\"").arg(request.periodField));
            const int periodAt = byPeriod ? h.FieldIndex(request.periodField) : -1;
            const int dateAt = request.periodCheck ? h.FieldIndex(request.dateField) : -1;
            if (request.periodCheck && (periodAt < 0 || dateAt < 0))
                throw platform::FormatError(QStringLiteral("SaveDocument: the header has no fields %1 and %2")
                                                .arg(request.dateField, request.periodField));
            for (std::size_t row = 0; request.periodCheck && row < h.rows.size(); ++row) {
                if (!Changes(h.rows[row].state))
                    continue;
                const Period period = [&] {
                    if (ahead.periodTaken && row == periodReadRow) {
                        if (ahead.periodFailure)
                            std::rethrow_exception(ahead.periodFailure);
                        return Period{ahead.periodId, ahead.periodRefusal};
                    }
                    return PeriodOf(*m_query, CurrentValue(h, row, dateAt),
                                    periodRead && row == periodReadRow ? &*periodRead : nullptr);
                }();
                if (!period.refusal.isEmpty())
                    return refused(DocumentSave::Outcome::HookRefused, period.refusal);
                if (const Variant date = CurrentValue(h, row, dateAt); !date.IsEmpty() && !period.id.IsEmpty())
                    m_hookStash.Keep(PeriodSeenKey,
                                     std::make_shared<PeriodSeen>(PeriodSeen{date.ToDateTime().Date(), period.id}));
                const Variant held = CurrentValue(h, row, periodAt);
                if (held.IsEmpty() || held.ToInt() != period.id.ToInt())
                    h.rows[row].Set(periodAt, period.id);
            }
            // A number held in the header's period and word is passed over
            // (the hooks' number check, under the voucher lock, would refuse
            // it); bounded as the posting engine's take is.
            if (request.numbering == DocumentSave::Numbering::NextFree && !answer.docNum.isEmpty()) {
                if (!PlainIdentifier(request.sequenceTable) || !PlainIdentifier(request.numberField) || periodAt < 0)
                    throw platform::FormatError(QStringLiteral("SaveDocument: free numbers need the sequence table, "
                                                               "the number field and the period field"));
                const Variant period = headerPeriod(h, periodAt);
                // On the connection as the hooks' number check reads it: the
                // number's parameter takes the column's type, so the number
                // index answers it.
                // The first check may have gone with the lock (above).
                const QString checkSql = heldSql();
                const auto held = [&] {
                    if (heldAhead) {
                        platform::sql::Statement sent = std::move(*heldAhead);
                        heldAhead.reset();
                        return sent.Next();
                    }
                    platform::sql::Statement st =
                        m_connection->Query(checkSql, {period, Variant(request.numCa), Variant(answer.docNum)});
                    return st.Next();
                };
                for (int take = 0; take < 1000 && held(); ++take) {
                    answer.docNum = GetDocNum(request.objType, request.numCa, 1, request.docDate);
                    if (answer.docNum.isEmpty())
                        throw platform::DataError(m_lastError);
                }
                SetInRows(h, request.numberField, Variant(answer.docNum), true);
            }
            // Under the voucher lock the display number is written with the
            // number: the word the header carries (NumDesc) and the number.
            if (voucherLock) {
                const int wordAt = h.FieldIndex(QStringLiteral("NumDesc"));
                const int textAt = h.FieldIndex(QStringLiteral("DocSNum"));
                for (std::size_t row = 0; wordAt >= 0 && textAt >= 0 && row < h.rows.size(); ++row) {
                    if (!Changes(h.rows[row].state))
                        continue;
                    const Variant word = CurrentValue(h, row, wordAt);
                    const QString text =
                        VoucherNumberText::Of(word.IsEmpty() ? QString() : word.ToString(), answer.docNum);
                    h.rows[row].Set(textAt, text.isEmpty() ? Variant::Null() : Variant(text));
                }
            }
            // The sequence number of a header row that holds none, as
            // GetFieldMaxValue reads the largest.
            // The largest is read once; rows taking one count on from it.
            const int at = request.sequenceField.isEmpty() || lateNumber ? -1 : h.FieldIndex(request.sequenceField);
            std::optional<int> next;
            for (std::size_t row = 0; at >= 0 && row < h.rows.size(); ++row) {
                if (!Changes(h.rows[row].state))
                    continue;
                const Variant current = CurrentValue(h, row, at);
                if (!current.IsEmpty() && current.ToInt() != 0)
                    continue;
                if (!next) {
                    const QString condition = SequenceCondition(
                        request, request.sequenceByPeriod && periodAt >= 0 ? CurrentValue(h, row, periodAt) : Variant());
                    Variant largest;
                    if (ahead.read && row == ahead.row && condition == ahead.condition) {
                        // The read check a client statement of the table
                        // would run (GetFieldMaxValue's), under the same
                        // context.
                        if (const QString refusal = AccountSetReadRefusal(ahead.text.table.toLower());
                            !refusal.isEmpty())
                            throw platform::AccessError(refusal);
                        largest = FieldMaxOf(*ahead.read, ahead.text.column);
                    } else {
                        largest = GetFieldMaxValue(request.sequenceTable, request.sequenceField, condition);
                    }
                    next = largest.IsEmpty() ? 0 : largest.ToInt();
                }
                h.rows[row].Set(at, Variant(++*next));
            }
        }
        if (request.takeId) {
            for (std::size_t i = 0; i < deltas.size(); ++i) {
                const DocumentSave::Request::Delta& d = request.deltas[int(i)];
                if (d.keyed)
                    SetInRows(deltas[i], d.keyField.isEmpty() ? request.keyField : d.keyField, Variant(answer.docEntry),
                              true);
            }
        }
        QString hookText;
        if (request.beforeHook && DocBeforeUpdates(request.objType, answer.docEntry, request.ctrQty, hookText) != 0)
            return refused(DocumentSave::Outcome::HookRefused, hookText);
        platform::AppServer& providers = ProviderCalls();
        // A bill header one apply inserts, or one its rows check read and
        // the apply left as it was, answers the next apply's rows check as
        // stored (KeepInsertedHeaders, KeepCheckedHeaders): nothing else
        // runs between.
        struct KeepHeaders {
            TZarnServiceNWA& m;
            explicit KeepHeaders(TZarnServiceNWA& module) : m(module) { m.m_keepInsertedHeaders = true; }
            ~KeepHeaders()
            {
                m.m_keepInsertedHeaders = false;
                m.m_insertedHeaders.reset();
            }
        } keepHeaders(*this);
        // On PostgreSQL the applies run under one savepoint (ApplyGroup):
        // any failing row fails the save, so the first one takes them all
        // back, to run again each as alone, where every failing row is
        // reported with its own text.
        // An apply's last write may wait for the next statement sent (the
        // next apply's first, the hook's pipeline: HoldBack.h); when it
        // fails under another statement, or when it is sent as the group
        // ends, the group fails all the same.
        ApplyGroup group(*m_connection);
        for (std::size_t i = 0; i < deltas.size(); ++i) {
            int errorCount = 0;
            Variant ownerData;
            const bool grouped = !group.Failed();
            DataPacket errors;
            try {
                errors = providers.AS_ApplyUpdates(request.deltas[int(i)].provider, deltas[i], -1, errorCount, ownerData);
                if (grouped && !group.Failed() && errorCount == 0 && i + 1 == deltas.size())
                    group.Release();
            } catch (...) {
                if (!grouped || !group.Failed())
                    throw;
            }
            if (grouped && group.Failed()) {
                group.Undo();
                m_insertedHeaders.reset();
                i = std::size_t(-1);   // from the first delta again
                continue;
            }
            if (errorCount == 0)
                continue;
            // The rows' own reasons first, then the last error, as a client
            // reports a failed apply.
            throw platform::DataError(platform::ApplyFailureText(errors, errorCount, [this] { return m_lastError; }));
        }
        group.Release();
        m_keepInsertedHeaders = false;
        m_insertedHeaders.reset();
        // The voucher links: checked as the batch of the same UPDATEs that
        // declares the tables under the link's type would be (that text, the
        // ids left out, is parsed and kept once per type and tables), then
        // written with the ids as parameters.
        WriteVoucherLinks(request, answer.docEntry);
        // The late take: with the template read, one statement takes the
        // number and writes it into the header, held back to go first in
        // the after-hook's first pipeline (its voucher lock and the header's
        // read, which so sees the number); its number is finished after the
        // hook. Else the take (or GetDocNum's where it cannot go ahead), and
        // the header's number written in that pipeline.
        std::shared_ptr<platform::sql::Statement> heldTake;
        bool numberWritten = false;
        const auto writeNumber = [&] {
            auto write = std::make_shared<platform::sql::Statement>(m_connection->Prepare(
                QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                    .arg(request.sequenceTable, request.numberField, request.keyField)));
            write->BindAll({Variant(answer.docNum), Variant(answer.docEntry)});
            if (!platform::sql::HoldBack::Hold(*m_connection, *write, write, 1,
                                               QStringLiteral("保存单据时单据表头已不存在，编号未能写入。"), [] {}))
                write->Execute();
        };
        // Throws the take's failure (the session's last error) as GetDocNum
        // would have before the hook; without a take, GetDocNum's number.
        const auto finishTake = [&](platform::sql::Statement* take) {
            answer.docNum = take ? FinishNumberTake(*take, request.objType, request.numCa, request.docDate, &numberWritten)
                                 : GetDocNum(request.objType, request.numCa, 1, request.docDate);
            if (answer.docNum.isEmpty())
                throw platform::DataError(m_lastError);
        };
        if (lateNumber) {
            const NumberWrite into{request.sequenceTable, request.numberField, request.keyField, answer.docEntry,
                                   lateFormat.value_or(QString()),
                                   request.sequenceTable.compare(QStringLiteral("T0210100"), Qt::CaseInsensitive) == 0};
            std::optional<platform::sql::Statement> take =
                NumberTakeAhead(request.objType, request.numCa, request.docDate, lateFormat ? &into : nullptr);
            if (take && lateFormat) {
                heldTake = std::make_shared<platform::sql::Statement>(std::move(*take));
                if (!platform::sql::HoldBack::HoldRead(*m_connection, *heldTake, heldTake)) {
                    finishTake(std::exchange(heldTake, nullptr).get());
                    if (!numberWritten)
                        writeNumber();
                }
            } else {
                finishTake(take ? &*take : nullptr);   // no NumberWrite: written below
                writeNumber();
            }
        }
        // The after-hook, then the reads of the stored rows: each prepared
        // in its provider's scopes, then sent to the database together (on
        // PostgreSQL with the hook's own pipeline where nothing the hook
        // writes comes after it), then made into packets in their order
        // (ReadStoredRows).
        bool hookRefused = false;
        const auto afterHook = [&] {
            hookRefused = DocAfterUpdates(request.objType, answer.docEntry, request.ctrQty, hookText) != 0;
            return !hookRefused;
        };
        bool found = false;
        if (heldTake) {
            // The hook (its first pipeline carries the take, and the reads of
            // the stored rows prepared before it), then the take's number;
            // the reads stand where the hook wrote nothing after its first
            // pipeline (ReadStoredRows), else they are read again. The take's
            // failure comes first, as it did when the number was taken
            // before the hook.
            const auto hookWithTake = [&] {
                try {
                    afterHook();
                } catch (...) {
                    if (!platform::sql::HoldBack::Holds(*m_connection, *heldTake))
                        finishTake(heldTake.get());
                    throw;
                }
                if (platform::sql::HoldBack::Holds(*m_connection, *heldTake))
                    platform::sql::HoldBack::Send(*m_connection);   // the hook sent nothing
                finishTake(heldTake.get());
                heldTake.reset();
                if (!numberWritten)
                    throw NumberNotWritten{};   // the template changed since it was read: again, without
                return !hookRefused;
            };
            found = ReadStoredRows(request, answer, std::function<bool()>(hookWithTake));
        } else {
            found = ReadStoredRows(request, answer, request.afterHook ? std::function<bool()>(afterHook)
                                                                      : std::function<bool()>());
        }
        if (hookRefused)
            return refused(DocumentSave::Outcome::HookRefused, hookText);
        if (!found)
            return refused(DocumentSave::Outcome::RowLost, QString());
        CommitTrans();
    } catch (const NumberNotWritten&) {
        RollbackTrans();
        // Once more with the number written apart (m_noNumberWrite): the
        // hook's checks then see it.
        struct Again {
            bool& flag;
            ~Again() { flag = false; }
        } again{m_noNumberWrite};
        m_noNumberWrite = true;
        return SaveDocument(args);
    } catch (...) {
        try {
            RollbackTrans();
        } catch (const std::exception& e) {
            qWarning().noquote() << "SaveDocument: the roll-back failed:" << ServiceSupport::MessageOf(e);
        }
        throw;
    }
    return DocumentSave::EncodeAnswer(answer);
}
