// Document numbers and entity ids.
//
// A number or id that is taken (Changed > 0) is read, counted on and written
// back in one database transaction after the row that counts it is locked
// (a no-op UPDATE of the definition row: its row lock on PostgreSQL, the
// write lock that SQLite's BEGIN IMMEDIATE takes for the file), so
// concurrent sessions never take the same one. Inside a client transaction the work runs under
// a savepoint of it, and the lock lasts until the client ends it. A preview
// (Changed 0) only reads. What does not need the lock (the definition's
// template and limits, the posting period of the date) is read before it,
// and the counter is read with the definition's last date in one statement,
// so the lock is held for four: the lock, that read, the counter's write and
// the end of the reservation; none of them under a savepoint of its own.

#include "server/core/ServiceModule.h"
#include "server/core/KeptStatements.h"
#include "server/core/DocNumFormat.h"
#include "server/core/ServiceCore.h"
#include "server/core/ServiceSupport.h"

#include "platform/core/Errors.h"
#include "platform/data/Field.h"
#include "platform/sql/Collation.h"

#include <QRegularExpression>

#include <algorithm>
#include <limits>
#include <optional>

using platform::DateTime;
using platform::Variant;
using platform::VariantArray;
using platform::sql::Statement;

// The largest block of ids one take reserves ahead inside a transaction.
constexpr qint64 ReservedBlockCap = 1024;

namespace {

using ServiceSupport::MessageOf;
using ServiceSupport::Text;

// SQLite: the statements of the number and id takes, kept for the session's
// connection (KeptStatements): each take runs its statement again from the
// start. Each has explicit result columns, so its columns do not move with
// the table's.
KeptStatements& KeptTakes(DocumentHooks::HookStash& stash)
{
    static const QString name = QStringLiteral("Numbering:statements");
    return KeptStatements::In(stash, name);
}

const QString NoDefinitionText = QStringLiteral("没有对象类型为%1序号为%2的定义");
const QString LastNumExceededText = QStringLiteral("产生凭证序列号大于定义的最大序列号！");
const QString NumberWriteMismatchText = QStringLiteral("单据编号写入有误（写入“%1”，应为“%2”），单据未保存。");
const QString BadFormatText = QStringLiteral("定义凭证格式错误");
const QString NoPeriodBucket = QStringLiteral("00000000");
const QString ReserveSavepoint = QStringLiteral("tally_numbering");

qint64 Number(const Statement& st, const char* column)
{
    const Variant v = st.Value(QString::fromLatin1(column));
    return v.IsEmpty() ? 0 : v.ToInt64();
}

// The hold of a document-number counter (the bucket's T0000031 row) in the
// connection's transaction: next is the next number to give, end the
// NextNum the row holds (TakeNumbersInOne).
QString NumberHoldKey(int objType, int numCa, const QString& bucket)
{
    return QStringLiteral("T0000031:%1:%2:").arg(objType).arg(numCa) + bucket;
}

// Noted with every number hold a transaction makes (any bucket of the type
// and category): a take sent ahead (NumberTakeAhead) counts from the row
// and would pass over what a hold gave but has not written back, so it is
// not used while one is held.
QString NumbersHeldKey(int objType, int numCa)
{
    return QStringLiteral("T0000031:%1:%2").arg(objType).arg(numCa);
}

void NoteNumberHold(platform::sql::Connection& c, const QString& holdKey, int objType, int numCa,
                    const platform::sql::TransactionHold& hold)
{
    c.NoteHold(holdKey, hold);
    c.NoteHold(NumbersHeldKey(objType, numCa));
}

// Writes what a number hold gave into its counter row, unless the row was
// written by anything else since the hold read it.
void WriteBackNumbers(platform::sql::Connection& c, const QString& holdKey, int objType, int numCa, const QString& bucket)
{
    const platform::sql::TransactionHold* found = c.FindHold(holdKey);
    if (!found || found->next == found->end)
        return;
    const platform::sql::TransactionHold held = *found;
    c.Execute(QStringLiteral("UPDATE T0000031 SET NextNum = ? WHERE ObjType = ? AND NumCa = ? AND DateStr = ? AND "
                             "NextNum = ?"),
              {Variant(held.next), Variant(objType), Variant(numCa), Variant(bucket), Variant(held.end)});
    c.NoteHold(holdKey, {held.next, held.next, 0});
}

bool IsPlainName(const QString& name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return plain.match(name).hasMatch();
}

} // namespace

struct TZarnServiceNWA::NumberingDef {
    int objType = 0;
    int numCa = 0;
    QString dateType;
    qint64 fristNum = 0;
    qint64 lastNum = 0;
    QString numFormat;
    Variant preDate;
    // Read with the definition for a look (ReadNumberingDef with a date):
    // the counter of that bucket as committed, unless the bucket needs a
    // read of its own (empty bucket).
    QString peekBucket;
    Variant peekNext;
    // SQLite: the counter of the bucket of the date's type, read with the
    // definition while this transaction held the database's write lock
    // (NumberingRowSql): the bucket, and the number it counts on from (its
    // NextNum, else FristNum), empty when the bucket has no row. Nothing
    // else writes it before the take.
    std::optional<std::pair<QString, Variant>> lockedCounter;
};

namespace {

// The bucket of a date by a calendar date type (Y, M, D); empty for the
// others (P reads the period, the rest count in one bucket).
QString CalendarBucket(const QString& dateType, const QDate& d)
{
    if (dateType == u"Y")
        return d.toString(QStringLiteral("yyyy"));
    if (dateType == u"M")
        return DocNumFormat::MonthBucket(d);
    if (dateType == u"D")
        return d.toString(QStringLiteral("yyyyMMdd"));
    return {};
}

} // namespace

void TZarnServiceNWA::StoreCallFailure(const QString& message)
{
    m_lastError = message;
    m_callFailure = message;
}

void TZarnServiceNWA::RunReserved(const std::function<void()>& work)
{
    RequireConnection();
    platform::sql::Connection& c = *m_connection;
    // The counter row stays locked until the transaction ends: its statements
    // run without a savepoint each (on PostgreSQL three round trips become
    // one). A failure undoes the whole reservation, so none is needed.
    const ServiceSupport::NoStatementSavepoints noEach(&c);
    // Under a caller that undoes its whole transaction on any failure, the
    // failure is undone with it: no savepoint (two statements a take).
    if (c.InTransaction() && m_wholeTransaction) {
        work();
        return;
    }
    if (c.InTransaction()) {
        c.Savepoint(ReserveSavepoint);
        try {
            work();
        } catch (...) {
            try {
                c.RollbackToSavepoint(ReserveSavepoint);
                c.ReleaseSavepoint(ReserveSavepoint);
            } catch (const std::exception&) {
                // The first failure is the one to report.
            }
            throw;
        }
        c.ReleaseSavepoint(ReserveSavepoint);
        return;
    }
    c.BeginTrans();
    try {
        work();
    } catch (...) {
        try {
            c.RollbackTrans();
        } catch (const std::exception&) {
        }
        throw;
    }
    c.CommitTrans();
}

// ------------------------------------------------------------------ templates

QString TZarnServiceNWA::GetDocNumVariable(const QString& name) const
{
    if (name == u"RYM")
        return m_info.EmpName;
    if (name == u"RYH")
        return m_info.EmpCode;
    if (name == u"BMM")
        return m_info.DeptName;
    if (name == u"BMH")
        return m_info.DeptCode;
    if (name == u"DOC")
        return {};
    throw platform::DataError(BadFormatText);
}

QString TZarnServiceNWA::FormatDocNum(const QString& numFormat, qint64 number, const DateTime& docDate) const
{
    if (numFormat.isEmpty())
        return QString::number(number);
    QString out;
    for (const DocNumFormat::Item& item : DocNumFormat::Items(numFormat)) {
        if (item.letter == u'C')
            out += item.argument;
        else if (item.letter == u'D')
            out += platform::FieldFormat::FormatDateTime(item.argument, docDate);
        else if (item.letter == u'N')
            out += QString::number(number).rightJustified(item.argument.size(), u'0');
        else if (item.letter == u'V')
            out += GetDocNumVariable(item.argument);
    }
    return out;
}

// ------------------------------------------------------------------ document numbers

namespace {
const QString NumberingDefinitionSql = QStringLiteral("SELECT * FROM T0000030 WHERE ObjType = ? AND NumCa = ?");
} // namespace

Statement TZarnServiceNWA::NumberingDefinitionRead(int objType, int numCa)
{
    RequireConnection();
    return m_query->OpenStatement(NumberingDefinitionSql, {Variant(objType), Variant(numCa)});
}

// The definition's read for a look at the date's number: the counter of
// the date's bucket for whichever calendar type the definition has (one
// statement instead of two).
Statement TZarnServiceNWA::NumberingDefinitionRead(int objType, int numCa, const DateTime& peekDate)
{
    RequireConnection();
    const QDate d = peekDate.Date();
    return m_query->OpenStatement(
        QStringLiteral("SELECT *, (SELECT C.NextNum FROM T0000031 C WHERE C.ObjType = ? AND C.NumCa = ? AND "
                       "C.DateStr = CASE T0000030.DateType WHEN 'Y' THEN ? WHEN 'M' THEN ? WHEN 'D' THEN ? "
                       "ELSE ? END) AS PeekNext FROM T0000030 WHERE ObjType = ? AND NumCa = ?"),
        {Variant(objType), Variant(numCa), Variant(CalendarBucket(QStringLiteral("Y"), d)),
         Variant(CalendarBucket(QStringLiteral("M"), d)), Variant(CalendarBucket(QStringLiteral("D"), d)),
         Variant(NoPeriodBucket), Variant(objType), Variant(numCa)});
}

TZarnServiceNWA::NumberingDef TZarnServiceNWA::ReadNumberingDef(int objType, int numCa, const DateTime* peekDate,
                                                                Statement* read)
{
    std::optional<Statement> own;
    KeptStatements::Use kept;
    if (!read && !peekDate && m_connection->BackendKind() == platform::sql::Backend::SQLite) {
        // The columns a take reads (below), by a kept statement.
        kept = KeptTakes(m_hookStash).Run(*m_connection,
                                          QStringLiteral("SELECT DateType, FristNum, LastNum, NumFormat, PreDate FROM "
                                                         "T0000030 WHERE ObjType = ? AND NumCa = ?"),
                                          {Variant(objType), Variant(numCa)});
        read = kept.get();
    }
    if (!read)
        read = &own.emplace(peekDate ? NumberingDefinitionRead(objType, numCa, *peekDate)
                                     : m_query->OpenStatement(NumberingDefinitionSql, {Variant(objType), Variant(numCa)}));
    Statement& st = *read;
    if (!st.Next())
        throw platform::DataError(NoDefinitionText.arg(objType).arg(numCa));
    return NumberingDefOf(st, objType, numCa, peekDate);
}

TZarnServiceNWA::NumberingDef TZarnServiceNWA::NumberingDefOf(const Statement& st, int objType, int numCa,
                                                              const DateTime* peekDate, int first)
{
    NumberingDef def;
    def.objType = objType;
    def.numCa = numCa;
    if (first >= 0) {
        // The columns of NumberingRowSql, from first on.
        const auto text = [&](int at) {
            const Variant v = st.Value(first + at);
            return v.IsEmpty() ? QString() : v.ToString();
        };
        const auto number = [&](int at) {
            const Variant v = st.Value(first + at);
            return v.IsEmpty() ? qint64(0) : v.ToInt64();
        };
        def.dateType = text(1);
        def.fristNum = number(2);
        def.lastNum = number(3);
        def.numFormat = text(4).trimmed();
        def.preDate = st.Value(first + 5);
        return def;
    }
    def.dateType = Text(st, "DateType");
    def.fristNum = Number(st, "FristNum");
    def.lastNum = Number(st, "LastNum");
    def.numFormat = Text(st, "NumFormat").trimmed();
    def.preDate = st.Value(QStringLiteral("PreDate"));
    if (peekDate && def.dateType != u"P") {
        const QString calendar = CalendarBucket(def.dateType, peekDate->Date());
        def.peekBucket = calendar.isEmpty() ? NoPeriodBucket : calendar;
        def.peekNext = st.Value(QStringLiteral("PeekNext"));
    }
    return def;
}

TZarnServiceNWA::NumberingRow TZarnServiceNWA::NumberingRowSql(int objType, int numCa, const DateTime& docDate)
{
    // The bucket of the definition's date type, picked in SQL by its bytes
    // (the column's own collation is case-blind; CalendarBucket compares
    // exactly): a period's (P) reads none here. The bucket is answered with
    // its counter, and the take uses the counter only for the bucket
    // DateBucket gives.
    static const QString bucket = QStringLiteral(
        "CASE d.DateType COLLATE BINARY WHEN 'Y' THEN ? WHEN 'M' THEN ? WHEN 'D' THEN ? WHEN 'P' THEN NULL ELSE ? END");
    static const QString columns =
        QStringLiteral("d.ObjType, d.DateType, d.FristNum, d.LastNum, d.NumFormat, d.PreDate, (SELECT "
                       "COALESCE(c.NextNum, d.FristNum, 0) FROM T0000031 c WHERE c.ObjType = ? AND c.NumCa = ? AND "
                       "c.DateStr = ") +
        bucket + QStringLiteral("), ") + bucket;
    static const QString join = QStringLiteral("LEFT JOIN T0000030 d ON d.ObjType = ? AND d.NumCa = ?");
    const QDate d = docDate.Date();
    const Variant type(objType);
    const Variant category(numCa);
    const Variant y(CalendarBucket(QStringLiteral("Y"), d));
    const Variant m(CalendarBucket(QStringLiteral("M"), d));
    const Variant day(CalendarBucket(QStringLiteral("D"), d));
    const Variant none(NoPeriodBucket);
    return {columns, {type, category, y, m, day, none, y, m, day, none}, join, {type, category}};
}

QString TZarnServiceNWA::DateBucket(const NumberingDef& def, const DateTime& date)
{
    if (QString calendar = CalendarBucket(def.dateType, date.Date()); !calendar.isEmpty())
        return calendar;
    if (def.dateType == u"P") {
        const Variant day(date.DateOnly());
        Statement st = m_query->OpenStatement(
            QStringLiteral("SELECT * FROM T0102000 WHERE PostingFrom <= ? AND PostingTo >= ?"), {day, day});
        if (!st.Next())
            return NoPeriodBucket;
        return DocNumFormat::PeriodBucket(int(Number(st, "Year")), int(Number(st, "No")));
    }
    return NoPeriodBucket;
}

QString TZarnServiceNWA::NextDocNum(const NumberingDef& def, const QString& bucket, int changed,
                                    const DateTime& docDate, const QList<Statement*>& alongside)
{
    const QList<Variant> key{Variant(def.objType), Variant(def.numCa), Variant(bucket)};
    qint64 n = def.fristNum;
    if (changed <= 0) {
        // A look without taking: the counter as committed, no lock (read
        // with the definition where it could be).
        if (!def.peekBucket.isEmpty() && def.peekBucket == bucket) {
            if (!def.peekNext.IsEmpty())
                n = def.peekNext.ToInt64();
        } else {
            Statement st = m_query->OpenStatement(
                QStringLiteral("SELECT NextNum FROM T0000031 WHERE ObjType = ? AND NumCa = ? AND DateStr = ?"), key);
            if (st.Next() && !st.IsNull(0))
                n = st.Value(0).ToInt64();
        }
        // Numbers this transaction took and has not written back yet.
        if (const platform::sql::TransactionHold* held =
                m_connection->FindHold(NumberHoldKey(def.objType, def.numCa, bucket));
            held && held->end == n)
            n = held->next;
        if (def.lastNum != 0 && def.lastNum < n)
            throw platform::DataError(LastNumExceededText);
        return FormatDocNum(def.numFormat, n, docDate);
    }

    return FormatDocNum(def.numFormat, TakeNumbers(def, bucket, docDate, 1, alongside), docDate);
}

qint64 TZarnServiceNWA::TakeNumbers(const NumberingDef& def, const QString& bucket, const DateTime& docDate,
                                    qint64 count, const QList<Statement*>& alongside)
{
    if (m_connection->BackendKind() == platform::sql::Backend::PostgreSQL)
        return TakeNumbersInOne(def, bucket, docDate, count, alongside);
    // SQLite: the reads alongside run when they are read.

    const QList<Variant> key{Variant(def.objType), Variant(def.numCa), Variant(bucket)};
    qint64 n = def.fristNum;
    // Taking: SQLite's write lock is the database's, held from the
    // transaction's first write (BEGIN IMMEDIATE takes it at the begin) to
    // its end, so no other session takes meanwhile and no row needs a lock
    // of its own (a no-op update of the definition's row would only write
    // its page to the log at the commit). The counter is advanced and read
    // in one statement, which also answers the definition's last date as it
    // is under the lock; a bucket not counted yet reads the date on its own.
    Variant preDate;
    bool counted = false;
    const Variant* lockedCounter = nullptr;
    {
        // Inside a transaction (a take always runs in one: RunReserved) the
        // UPDATE, then the counter and the definition read by their keys:
        // the write holds the database's write lock to the transaction's
        // end, so the read sees what the UPDATE left, and no result table is
        // built for RETURNING's three values on every take.
        const bool locked = m_connection->InTransaction();
        const QString answers =
            QStringLiteral("NextNum, (SELECT PreDate FROM T0000030 WHERE ObjType = ? AND NumCa = ?), (SELECT 1 FROM "
                           "T0000030 WHERE ObjType = ? AND NumCa = ?)");
        const QString update = QStringLiteral("UPDATE T0000031 SET NextNum = COALESCE(NextNum, ?) + ? WHERE ObjType = ? "
                                              "AND NumCa = ? AND DateStr = ?");
        const QList<Variant> moved{Variant(def.fristNum), Variant(count), key[0], key[1], key[2]};
        KeptStatements& kept = KeptTakes(m_hookStash);
        KeptStatements::Use move;
        KeptStatements::Use read;
        // The bucket's counter read with the definition under this
        // transaction's write lock: the UPDATE alone counts it on (its row
        // there as read, none when the read found none: nothing else wrote
        // it since), with the definition's PreDate from the same read.
        if (locked && def.lockedCounter && def.lockedCounter->first == bucket)
            lockedCounter = &def.lockedCounter->second;
        if (lockedCounter) {
            preDate = def.preDate;
            if (!lockedCounter->IsEmpty()) {
                move = kept.Run(*m_connection, update, moved);
                if (move->Execute() != 1)
                    throw platform::DataError(QStringLiteral("单据编号计数器在取号时被改动，单据未保存。"));
                counted = true;
                n = lockedCounter->ToInt64();
            }
        } else if (locked) {
            move = kept.Run(*m_connection, update, moved);
            if (move->Execute() == 1)
                read = kept.Run(*m_connection,
                                QStringLiteral("SELECT ") + answers +
                                    QStringLiteral(" FROM T0000031 WHERE ObjType = ? AND NumCa = ? AND DateStr = ?"),
                                {key[0], key[1], key[0], key[1], key[0], key[1], key[2]});
        } else {
            read = kept.Run(*m_connection, update + QStringLiteral(" RETURNING ") + answers,
                            moved + QList<Variant>{key[0], key[1], key[0], key[1]});
        }
        Statement* const found = !lockedCounter && read && read->Next() ? read.get() : nullptr;
        if (found) {
            Statement& st = *found;
            if (st.IsNull(2))
                throw platform::DataError(NoDefinitionText.arg(def.objType).arg(def.numCa));
            counted = true;
            n = st.Value(0).ToInt64() - count;
            preDate = st.Value(1);
        }
    }
    if (!counted && !lockedCounter) {
        Statement st = m_connection->Query(
            QStringLiteral("SELECT PreDate FROM T0000030 WHERE ObjType = ? AND NumCa = ?"), {key[0], key[1]});
        if (!st.Next())
            throw platform::DataError(NoDefinitionText.arg(def.objType).arg(def.numCa));
        preDate = st.Value(0);
    }
    if (def.lastNum != 0 && def.lastNum < n + count - 1)
        throw platform::DataError(LastNumExceededText);   // the reservation is undone whole
    // A template that cannot be written fails before the counter is kept.
    (void)FormatDocNum(def.numFormat, n, docDate);
    const Variant next(n + count);
    if (!counted)
        m_query->ExecuteStatement(
            QStringLiteral("INSERT INTO T0000031 (ObjType, NumCa, DateStr, NextNum) VALUES (?, ?, ?, ?)"),
            {key[0], key[1], key[2], next});
    if (preDate.IsEmpty() || preDate.ToDateTime() < docDate)
        m_query->ExecuteStatement(
            QStringLiteral("UPDATE T0000030 SET PreDate = ?, NextNum = ? WHERE ObjType = ? AND NumCa = ?"),
            {Variant(docDate), next, key[0], key[1]});
    return n;
}

// PostgreSQL: the number is taken by one statement (one round trip; inside
// a transaction the statement's savepoint goes in the same pipeline). It
// locks the definition's row first (the counter's insert reads from that
// lock, so it runs after it: every taker locks definition then counter),
// counts the bucket on or creates it (the unique index on ObjType, NumCa,
// DateStr decides), and moves the definition's PreDate and NextNum when the
// date is later; a bucket at its limit matches nothing, and then nothing
// is written.
//
// Inside a transaction the counter counts on in the connection's hold after
// the first take of the bucket: the take locked the definition's row to the
// transaction's end, so no other session takes from the bucket meanwhile,
// and a later take that would change no more than the counter (its date
// not after the definition's PreDate) reads the stored counter and the
// PreDate in one statement and gives the next number of the hold without
// writing. The count is written back just before the commit (the row holds
// one version then, not one a number: PostgreSQL cannot prune the versions
// an open transaction leaves, and every later take would walk them). The
// numbers stay those the statement would give: a savepoint rolled back
// takes the hold back to what it was before it (the numbers taken in it are
// given again), a counter written meanwhile by anything else in the
// transaction ends the hold (the next take runs the statement on that
// count), and the write back leaves a counter changed since alone.
qint64 TZarnServiceNWA::TakeNumbersInOne(const NumberingDef& def, const QString& bucket, const DateTime& docDate,
                                         qint64 count, const QList<Statement*>& alongside)
{
    if (def.lastNum != 0 && def.lastNum < def.fristNum + count - 1)
        throw platform::DataError(LastNumExceededText);
    // A template that cannot be written fails before anything is taken
    // (what it refuses does not depend on the number).
    (void)FormatDocNum(def.numFormat, def.fristNum, docDate);
    platform::sql::Connection& c = *m_connection;
    const QString holdKey = NumberHoldKey(def.objType, def.numCa, bucket);
    bool alongsideSent = alongside.isEmpty();
    if (const platform::sql::TransactionHold* found = c.FindHold(holdKey)) {
        const platform::sql::TransactionHold held = *found;
        Statement st = c.Query(
            QStringLiteral("SELECT (SELECT NextNum FROM T0000031 WHERE ObjType = ? AND NumCa = ? AND DateStr = ?), "
                           "(SELECT PreDate FROM T0000030 WHERE ObjType = ? AND NumCa = ?)"),
            {Variant(def.objType), Variant(def.numCa), Variant(bucket), Variant(def.objType), Variant(def.numCa)});
        // The reads alongside go after it: the definition's row is locked
        // by this transaction already.
        if (!alongsideSent)
            c.RunTogether(QList<Statement*>{&st} + alongside);
        alongsideSent = true;
        const bool unchanged = st.Next() && !st.IsNull(0) && st.Value(0).ToInt64() == held.end;
        if (unchanged && !st.IsNull(1) && !(st.Value(1).ToDateTime() < docDate)) {
            if (def.lastNum != 0 && def.lastNum < held.next + count - 1)
                throw platform::DataError(LastNumExceededText);   // nothing was taken
            c.NoteHold(holdKey, {held.next + count, held.end, 0});
            return held.next;
        }
        // The statement below counts on from the row: what the hold gave is
        // written first (a counter written meanwhile by anything else keeps
        // that count).
        if (unchanged && held.next != held.end)
            WriteBackNumbers(c, holdKey, def.objType, def.numCa, bucket);
        c.NoteHold(holdKey, {held.end, held.end, 0});
    }
    const Variant objType(def.objType);
    const Variant numCa(def.numCa);
    const Variant first(def.fristNum);
    const Variant last(def.lastNum);
    const Variant date(docDate);
    const Variant block(count);
    Statement st = m_connection->Query(
        QStringLiteral("WITH l AS (SELECT 1 AS k FROM T0000030 WHERE ObjType = ? AND NumCa = ? FOR UPDATE),\n"
                       "c AS (INSERT INTO T0000031 AS t (ObjType, NumCa, DateStr, NextNum) SELECT CAST(? AS integer), CAST(? AS integer), ?, "
                       "CAST(? AS integer) + CAST(? AS integer) FROM l\n"
                       " ON CONFLICT (ObjType, NumCa, DateStr) DO UPDATE SET NextNum = COALESCE(t.NextNum, ?) + CAST(? AS integer)\n"
                       " WHERE CAST(? AS integer) = 0 OR COALESCE(t.NextNum, ?) + CAST(? AS integer) - 1 <= ? RETURNING t.NextNum),\n"
                       "d AS (UPDATE T0000030 SET PreDate = ?, NextNum = (SELECT NextNum FROM c) WHERE ObjType = ? AND "
                       "NumCa = ? AND EXISTS (SELECT 1 FROM c) AND (PreDate IS NULL OR PreDate < ?) RETURNING 1)\n"
                       "SELECT (SELECT NextNum FROM c), (SELECT COUNT(*) FROM l)"),
        {objType, numCa, objType, numCa, Variant(bucket), first, block, first, block, last, first, block, last, date,
         objType, numCa, date});
    // The reads alongside go after it, so that they see what the session
    // that held the definition's lock before committed; when the hold's
    // read above took them they are not sent again.
    if (!alongsideSent)
        c.RunTogether(QList<Statement*>{&st} + alongside);
    if (!st.Next() || st.Value(1).ToInt() == 0)
        throw platform::DataError(NoDefinitionText.arg(def.objType).arg(def.numCa));
    if (st.IsNull(0))
        throw platform::DataError(LastNumExceededText);   // nothing was written
    const qint64 stored = st.Value(0).ToInt64();
    if (c.InTransaction()) {
        NoteNumberHold(c, holdKey, def.objType, def.numCa, {stored, stored, 0});
        c.BeforeCommit(holdKey, [&c, holdKey, objType = def.objType, numCa = def.numCa, bucket] {
            WriteBackNumbers(c, holdKey, objType, numCa, bucket);
        });
    }
    return stored - count;
}


// A save's number take sent ahead (PostgreSQL, a transaction that holds no
// number yet): one statement that locks the definition's row, reads its
// date type, limits and template under the lock, picks the date's bucket
// from the date type (the calendar buckets given as CalendarBucket makes
// them, the posting period's read from T0102000 as DateBucket reads it) and
// counts the bucket on as TakeNumbersInOne does. Nothing in it waits for a
// read of the definition, so it goes in the pipeline of the save's id take
// (after the id's row lock: every save locks the id's class, then the
// definition, then the counter). What it cannot take it leaves untouched:
// no definition (no row locked), a bucket at its limit (nothing written).
std::optional<Statement> TZarnServiceNWA::NumberTakeAhead(int objType, int numCa, const DateTime& docDate,
                                                          const NumberWrite* write)
{
    RequireConnection();
    platform::sql::Connection& c = *m_connection;
    if (c.BackendKind() != platform::sql::Backend::PostgreSQL || !c.InTransaction() ||
        c.FindHold(NumbersHeldKey(objType, numCa)))
        return std::nullopt;
    // What TakeDocNum refuses before anything is read is refused there.
    const int level = Levels().Level(objType);
    if (level != RightMap::FullLevel && level != RightMap::DraftLevel)
        return std::nullopt;
    const QDate d = docDate.Date();
    if (!d.isValid())
        return std::nullopt;
    try {
        docDate.RequireInRange(QStringLiteral("单据日期"));
    } catch (const platform::Error&) {
        return std::nullopt;
    }
    const Variant type(objType);
    const Variant category(numCa);
    const Variant day(docDate.DateOnly());
    const Variant none(NoPeriodBucket);
    const Variant one(qint64(1));
    QList<Variant> values{Variant(CalendarBucket(QStringLiteral("Y"), d)), Variant(CalendarBucket(QStringLiteral("M"), d)),
                          Variant(CalendarBucket(QStringLiteral("D"), d)), day, day, none, none, type, category, type,
                          category, one, one, one, one, Variant(docDate), type, category, Variant(docDate)};
    // With write: the header's number in the same statement, made as
    // FormatDocNum makes it from the template the caller read — the texts
    // of the template computed here, only the counter's digits in SQL
    // (padded to the item's width, never cut) — and written only when the
    // template under the lock is the one read and a number was taken.
    // FinishNumberTake compares it with FormatDocNum's.
    QString writeSql;
    if (write) {
        QString expr;
        QList<Variant> parts;
        bool ok = IsPlainName(write->table) && IsPlainName(write->numberField) && IsPlainName(write->keyField) &&
                  NumberSql(write->numFormat, docDate, QStringLiteral("CAST((SELECT NextNum FROM c) - 1 AS text)"),
                            expr, parts);
        if (ok && !expr.isEmpty() && !write->voucherText) {
            writeSql = QStringLiteral(",\nh AS (UPDATE %1 SET %2 = %4 WHERE %3 = ? AND EXISTS (SELECT 1 FROM c) AND "
                                      "(SELECT COALESCE(btrim(CAST(NumFormat AS text)), '') FROM l) = CAST(? AS text) "
                                      "RETURNING CAST(%2 AS text) AS n)")
                           .arg(write->table, write->numberField, write->keyField, expr);
            values += parts;
            values.append(Variant(write->docEntry));
            values.append(Variant(write->numFormat));
        } else if (ok && !expr.isEmpty()) {
            // A voucher: NumDesc and DocSNum too, as VoucherNumberText::Of
            // makes them from the word (its definition's NumDesc, else the
            // header's) and the number, both trimmed; kept as they are
            // where they already hold those texts (trimmed), as the
            // after-hook's StoreNumberText keeps them, which checks them.
            writeSql =
                QStringLiteral(
                    ",\nv AS (SELECT CAST(%4 AS text) AS n, COALESCE(NULLIF(btrim(CAST((SELECT MAX(W.NumDesc) FROM "
                    "T0000030 W WHERE W.ObjType = 2101 AND W.NumCa = x.NumCa) AS text)), ''), "
                    "COALESCE(btrim(CAST(x.NumDesc AS text)), '')) AS w, COALESCE(btrim(CAST(x.NumDesc AS text)), '') "
                    "AS od, COALESCE(btrim(CAST(x.DocSNum AS text)), '') AS os FROM %1 x WHERE x.%3 = ?),\n"
                    "vs AS (SELECT n, w, od, os, CASE WHEN btrim(n) = '' THEN '' WHEN w = '' THEN btrim(n) ELSE w || "
                    "'-' || btrim(n) END AS s FROM v),\n"
                    "h AS (UPDATE %1 SET %2 = (SELECT n FROM vs), NumDesc = CASE WHEN (SELECT w = od AND s = os FROM "
                    "vs) THEN NumDesc ELSE (SELECT NULLIF(w, '') FROM vs) END, DocSNum = CASE WHEN (SELECT w = od AND "
                    "s = os FROM vs) THEN DocSNum ELSE (SELECT NULLIF(s, '') FROM vs) END WHERE %3 = ? AND EXISTS "
                    "(SELECT 1 FROM c) AND (SELECT COALESCE(btrim(CAST(NumFormat AS text)), '') FROM l) = CAST(? AS "
                    "text) RETURNING CAST(%2 AS text) AS n)")
                    .arg(write->table, write->numberField, write->keyField, expr);
            values += parts;
            values.append(Variant(write->docEntry));
            values.append(Variant(write->docEntry));
            values.append(Variant(write->numFormat));
        }
    }
    return c.Query(
        QStringLiteral(
            "WITH l AS (SELECT NumFormat, COALESCE(FristNum, 0) AS f, COALESCE(LastNum, 0) AS m,\n"
            " CASE CAST(DateType AS text) COLLATE \"C\" WHEN 'Y' THEN CAST(? AS text) WHEN 'M' THEN CAST(? AS text) "
            "WHEN 'D' THEN CAST(? AS text)\n"
            "  WHEN 'P' THEN COALESCE((SELECT CAST(p.Year AS text) || CASE WHEN p.No BETWEEN 0 AND 9 THEN '0' ELSE '' "
            "END || CAST(p.No AS text) FROM T0102000 p WHERE p.PostingFrom <= ? AND p.PostingTo >= ? LIMIT 1), "
            "CAST(? AS text))\n"
            "  ELSE CAST(? AS text) END AS b\n"
            " FROM T0000030 WHERE ObjType = ? AND NumCa = ? FOR UPDATE),\n"
            "c AS (INSERT INTO T0000031 AS t (ObjType, NumCa, DateStr, NextNum) SELECT CAST(? AS integer), "
            "CAST(? AS integer), l.b, l.f + CAST(? AS integer) FROM l WHERE l.m = 0 OR l.f + CAST(? AS integer) - 1 <= l.m\n"
            " ON CONFLICT (ObjType, NumCa, DateStr) DO UPDATE SET NextNum = COALESCE(t.NextNum, (SELECT f FROM l)) + "
            "CAST(? AS integer)\n"
            " WHERE (SELECT m FROM l) = 0 OR COALESCE(t.NextNum, (SELECT f FROM l)) + CAST(? AS integer) - 1 <= "
            "(SELECT m FROM l) RETURNING t.NextNum),\n"
            "d AS (UPDATE T0000030 SET PreDate = ?, NextNum = (SELECT NextNum FROM c) WHERE ObjType = ? AND NumCa = ? "
            "AND EXISTS (SELECT 1 FROM c) AND (PreDate IS NULL OR PreDate < ?) RETURNING 1)") +
            writeSql +
            QStringLiteral("\nSELECT (SELECT NextNum FROM c), (SELECT COUNT(*) FROM l), l.NumFormat, l.b") +
            (writeSql.isEmpty() ? QString() : QStringLiteral(", (SELECT n FROM h)")) +
            QStringLiteral(" FROM (SELECT 1) AS o LEFT JOIN l ON true"),
        values);
}

bool TZarnServiceNWA::NumberSql(const QString& numFormat, const DateTime& docDate, const QString& digits,
                                QString& expr, QList<Variant>& parts) const
{
    expr.clear();
    QString text;
    const auto flush = [&] {
        if (text.isEmpty())
            return;
        expr += (expr.isEmpty() ? QString() : QStringLiteral(" || ")) + QStringLiteral("CAST(? AS text)");
        parts.append(Variant(text));
        text.clear();
    };
    const auto number = [&](qsizetype width) {
        flush();
        expr += (expr.isEmpty() ? QString() : QStringLiteral(" || ")) +
                (width <= 0 ? digits : QStringLiteral("lpad(%1, GREATEST(%2, length(%1)), '0')").arg(digits).arg(width));
    };
    try {
        if (numFormat.isEmpty())
            number(0);
        for (const DocNumFormat::Item& item : DocNumFormat::Items(numFormat)) {
            if (item.letter == u'C')
                text += item.argument;
            else if (item.letter == u'D')
                text += platform::FieldFormat::FormatDateTime(item.argument, docDate);
            else if (item.letter == u'N')
                number(item.argument.size());
            else if (item.letter == u'V')
                text += GetDocNumVariable(item.argument);
        }
        flush();
    } catch (const std::exception&) {
        return false;   // the take's finish reports it
    }
    return !expr.isEmpty();
}

// Sent after the take (NumberTakeAhead) and the voucher lock in one
// pipeline, it runs under the lock as the check after the take's finish
// does. The number is made in SQL from the counter row the take wrote in
// this transaction (its bucket picked as the take picks it, the digits
// NextNum - 1) and the template assumed: the caller uses the answer only
// when the take finds that template. Compared in the column's own type, as
// the check's bound number is, so the number index answers it.
std::optional<Statement> TZarnServiceNWA::FreeNumberCheckAhead(int objType, int numCa, const DateTime& docDate,
                                                               const QString& numFormat, const QString& table,
                                                               const QString& periodField, const QString& numberField,
                                                               const Variant& period, const QString& alongRead)
{
    RequireConnection();
    platform::sql::Connection& c = *m_connection;
    if (c.BackendKind() != platform::sql::Backend::PostgreSQL || !IsPlainName(table) || !IsPlainName(periodField) ||
        !IsPlainName(numberField))
        return std::nullopt;
    const auto column = c.Types().Column(table, numberField);
    if (!column || (column->type != platform::FieldType::String && column->type != platform::FieldType::WideString &&
                    column->type != platform::FieldType::FixedChar))
        return std::nullopt;
    QString expr;
    QList<Variant> parts;
    if (!NumberSql(numFormat, docDate, QStringLiteral("(SELECT d FROM n)"), expr, parts))
        return std::nullopt;
    const QDate d = docDate.Date();
    const Variant type(objType);
    const Variant category(numCa);
    const Variant day(docDate.DateOnly());
    const Variant none(NoPeriodBucket);
    QList<Variant> values{type, category, Variant(CalendarBucket(QStringLiteral("Y"), d)),
                          Variant(CalendarBucket(QStringLiteral("M"), d)), Variant(CalendarBucket(QStringLiteral("D"), d)),
                          day, day, none, none, type, category, period, category};
    values += parts;
    const QString textType = platform::sql::TextTypeSql(platform::sql::Backend::PostgreSQL, column->type, column->size);
    return c.Query(
        QStringLiteral(
            "WITH n AS (SELECT CAST(NextNum - 1 AS text) AS d FROM T0000031 WHERE ObjType = ? AND NumCa = ? AND "
            "DateStr = (SELECT CASE CAST(DateType AS text) COLLATE \"C\" WHEN 'Y' THEN CAST(? AS text) WHEN 'M' THEN "
            "CAST(? AS text) WHEN 'D' THEN CAST(? AS text)\n"
            "  WHEN 'P' THEN COALESCE((SELECT CAST(p.Year AS text) || CASE WHEN p.No BETWEEN 0 AND 9 THEN '0' ELSE '' "
            "END || CAST(p.No AS text) FROM T0102000 p WHERE p.PostingFrom <= ? AND p.PostingTo >= ? LIMIT 1), "
            "CAST(? AS text))\n"
            "  ELSE CAST(? AS text) END FROM T0000030 WHERE ObjType = ? AND NumCa = ?))\n") +
            (alongRead.isEmpty()
                 ? QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? AND NumCa = ? AND %3 = CAST(%4 AS %5) LIMIT 1")
                       .arg(table, periodField, numberField, expr, textType)
                 : QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1 WHERE %2 = ? AND NumCa = ? AND %3 = CAST(%4 AS %5)), (")
                           .arg(table, periodField, numberField, expr, textType) +
                       alongRead + u')'),
        values);
}

// The number of a take sent ahead (NumberTakeAhead), as GetDocNum would
// answer it: empty with the message as the last error when none was taken.
// The transaction counts on from it in its hold (TakeNumbersInOne).
QString TZarnServiceNWA::FinishNumberTake(Statement& take, int objType, int numCa, const DateTime& docDate,
                                          bool* written, QString* templateRead)
{
    if (written)
        *written = false;
    if (templateRead)
        templateRead->clear();
    try {
        if (!take.Next() || take.Value(1).ToInt() == 0)
            throw platform::DataError(NoDefinitionText.arg(objType).arg(numCa));
        if (take.IsNull(0))
            throw platform::DataError(LastNumExceededText);   // nothing was written
        const qint64 stored = take.Value(0).ToInt64();
        const QString numFormat = take.IsNull(2) ? QString() : take.Value(2).ToString().trimmed();
        const QString bucket = take.Value(3).ToString();
        m_numberFormatSeen.insert((qint64(objType) << 32) | quint32(numCa), numFormat);
        if (templateRead)
            *templateRead = numFormat;
        // A template that cannot be written fails the save, which undoes the take.
        const QString number = FormatDocNum(numFormat, stored - 1, docDate);
        // The number the statement wrote into the header (NumberWrite) must
        // be this one: else the save fails whole, never a row stored under
        // another number.
        if (take.ColumnCount() > 4 && !take.IsNull(4)) {
            if (take.Value(4).ToString() != number)
                throw platform::DataError(NumberWriteMismatchText.arg(take.Value(4).ToString(), number));
            if (written)
                *written = true;
        }
        platform::sql::Connection& c = *m_connection;
        const QString holdKey = NumberHoldKey(objType, numCa, bucket);
        NoteNumberHold(c, holdKey, objType, numCa, {stored, stored, 0});
        c.BeforeCommit(holdKey, [&c, holdKey, objType, numCa, bucket] {
            WriteBackNumbers(c, holdKey, objType, numCa, bucket);
        });
        return number;
    } catch (const std::exception& e) {
        StoreCallFailure(MessageOf(e));
        return {};
    }
}

QString TZarnServiceNWA::TakeDocNum(int objType, int numCa, int changed,
                                    const std::function<QString(const NumberingDef&)>& number,
                                    const DateTime* peekDate, Statement* definitionRead,
                                    const std::function<NumberingDef()>& definition)
{
    try {
        RequireConnection();
        // Advancing a counter writes a document of the type: full or draft right.
        if (changed > 0) {
            const int level = Levels().Level(objType);
            if (level != RightMap::FullLevel && level != RightMap::DraftLevel)
                throw platform::AccessError(RightMap::RefusalText());
        }
        QString docNum;
        const auto take = [&] {
            docNum = number(definition ? definition()
                                       : ReadNumberingDef(objType, numCa, changed > 0 ? nullptr : peekDate, definitionRead));
        };
        // PostgreSQL takes in one statement (TakeNumbersInOne), which is all
        // or nothing by itself.
        if (changed > 0 && m_connection->BackendKind() != platform::sql::Backend::PostgreSQL)
            RunReserved(take);
        else
            take();
        return docNum;
    } catch (const std::exception& e) {
        StoreCallFailure(MessageOf(e));
        return {};
    }
}

QString TZarnServiceNWA::GetDocNum(int objType, int numCa, int changed, const DateTime& docDate,
                                   Statement* definitionRead, const QList<Statement*>& alongside,
                                   const Statement* definitionRow, int definitionColumn)
{
    // The definition and its bucket's counter from the caller's row (read
    // under the write lock: SQLite, a take in a transaction), in the place
    // its own read would have: a missing definition refuses after the right.
    const auto fromRow = [&] {
        if (definitionRow->Value(definitionColumn).IsEmpty())
            throw platform::DataError(NoDefinitionText.arg(objType).arg(numCa));
        NumberingDef def = NumberingDefOf(*definitionRow, objType, numCa, nullptr, definitionColumn);
        if (const Variant bucket = definitionRow->Value(definitionColumn + 7); !bucket.IsEmpty())
            def.lockedCounter.emplace(bucket.ToString(), definitionRow->Value(definitionColumn + 6));
        return def;
    };
    const bool rowTake = definitionRow && changed > 0 && m_connection &&
                         m_connection->BackendKind() == platform::sql::Backend::SQLite && m_connection->InTransaction();
    return TakeDocNum(
        objType, numCa, changed,
        [&](const NumberingDef& def) {
            // A date from outside the years 1 to 9999 would be stored as the
            // definition's PreDate and break every later number.
            docDate.RequireInRange(QStringLiteral("单据日期"));
            return NextDocNum(def, DateBucket(def, docDate), changed, docDate, alongside);
        },
        docDate.Date().isValid() ? &docDate : nullptr, definitionRead,
        rowTake ? std::function<NumberingDef()>(fromRow) : std::function<NumberingDef()>());
}

QString TZarnServiceNWA::GetExDocNum(int objType, int numCa, int changed, const DateTime& docDate, int oldNumCa,
                                     const DateTime& oldDocDate, const QString& oldDocNum, Statement* definitionRead,
                                     const QList<Statement*>& alongside)
{
    return TakeDocNum(
        objType, numCa, changed,
        [&](const NumberingDef& def) {
            docDate.RequireInRange(QStringLiteral("单据日期"));
            oldDocDate.RequireInRange(QStringLiteral("原单据日期"));
            const QString bucket = DateBucket(def, docDate);
            if (numCa != oldNumCa || bucket != DateBucket(def, oldDocDate))
                return NextDocNum(def, bucket, changed, docDate, alongside);
            return oldDocNum;
        },
        nullptr, definitionRead);
}

VariantArray TZarnServiceNWA::GetDocNums(int objType, int numCa, const DateTime& docDate, int count)
{
    if (count < 1 || count > MaxEntityBlock)
        throw platform::DataError(
            QStringLiteral("一次取得的凭证号数目（%1）无效，应为 1 到 %2。").arg(count).arg(MaxEntityBlock));
    VariantArray numbers;
    TakeDocNum(objType, numCa, 1, [&](const NumberingDef& def) {
        docDate.RequireInRange(QStringLiteral("单据日期"));
        const qint64 first = TakeNumbers(def, DateBucket(def, docDate), docDate, count);
        numbers.reserve(count);
        for (qint64 n = first; n < first + count; ++n)
            numbers.append(Variant(FormatDocNum(def.numFormat, n, docDate)));
        return QString();
    });
    if (numbers.size() != count)
        throw platform::DataError(m_lastError);
    return numbers;
}

// ------------------------------------------------------------------ entity ids

int TZarnServiceNWA::GetEntityID(const QString& entityTag, int changed, const QList<Statement*>& alongside,
                                 QList<Statement*>* afterLock)
{
    // Database failures answer -1 with the message as the last error.
    try {
        return TakeEntityID(entityTag, changed, 1, alongside, afterLock);
    } catch (const std::exception& e) {
        StoreCallFailure(MessageOf(e));
        return -1;
    }
}

int TZarnServiceNWA::GetEntityIDs(const QString& entityTag, int count)
{
    if (count < 1 || count > MaxEntityBlock) {
        StoreCallFailure(QStringLiteral("一次取得的实体编号数目（%1）无效，应为 1 到 %2。").arg(count).arg(MaxEntityBlock));
        return -1;
    }
    try {
        return TakeEntityID(entityTag, 1, count);
    } catch (const std::exception& e) {
        StoreCallFailure(MessageOf(e));
        return -1;
    }
}

VariantArray TZarnServiceNWA::PreviewNewEntry(int objType, int numCa, const DateTime& docDate)
{
    // The number's look does not depend on the id's: its definition read
    // goes to the database with the id's.
    std::optional<Statement> numberRead;
    if (numCa > 0 && docDate.Date().isValid())
        numberRead.emplace(NumberingDefinitionRead(objType, numCa, docDate));
    QList<Statement*> alongside;
    if (numberRead)
        alongside.append(&*numberRead);
    const int id = GetEntityID(QString::number(objType), 0, alongside);
    if (id == -1)
        throw platform::DataError(m_lastError);
    QString number;
    if (numCa > 0) {
        number = GetDocNum(objType, numCa, 0, docDate, numberRead ? &*numberRead : nullptr);
        if (number.isEmpty())
            throw platform::DataError(m_lastError);
    }
    return {Variant(id), Variant(number), Variant(m_core.Now())};
}

// Taking an id of a class bound to an object type writes a row of that
// type: full or draft right on it. Bound are the classes named by an object
// type of T0000050 ("3521", "2101") and the user-group number (1020, the
// user group list 1002). Other classes (codes, stock movement ids) are free,
// also where an object type shares their number.
namespace {

// A counted class as the session last read it (its table and column, and
// on PostgreSQL its row's key as stored), with the text of its
// one-statement take (TakeEntityID) once made.
struct CountedClass {
    QString entryName;
    QString fieldName;
    mutable QString takeSql;
    mutable int takeCount = 0;
    Variant sysTag;     // the key columns as the read found them
    Variant entryTag;
    // PostgreSQL: the row version the session's last take of the class
    // left (its ctid as text; empty before the first take).
    mutable Variant at;
};

struct EntityRightNeed {
    int objType = 0;     // the type whose right the take needs (0: none)
    bool ask = false;    // only when T0000050 names objType as an object type
};

EntityRightNeed EntityRightOf(const QString& entityTag, int userGroupEntity)
{
    bool numeric = false;
    const int number = entityTag.trimmed().toInt(&numeric);
    if (!numeric || number <= 0)
        return {};
    // The stock movement record's id (CalID, class 3496) is taken by every
    // stock approval; object type 3496, the cost carry-forward run, shares
    // the number but not the class: the id stays free.
    constexpr int StockMovementEntity = 3496;
    if (number == StockMovementEntity)
        return {};
    if (number == userGroupEntity)
        return {RightMap::UserGroupListType, false};
    return {number, true};
}

bool HasWriteLevel(const RightMap::SessionLevels& levels, int objType)
{
    const int level = levels.Level(objType);
    return level == RightMap::FullLevel || level == RightMap::DraftLevel;
}

void RequireWriteLevel(const RightMap::SessionLevels& levels, int objType)
{
    if (!HasWriteLevel(levels, objType))
        throw platform::AccessError(RightMap::RefusalText());
}

} // namespace

void TZarnServiceNWA::RequireEntityRight(const QString& entityTag)
{
    if (!m_core.RightsChecks())
        return;
    const EntityRightNeed need = EntityRightOf(entityTag, UserGroupEntity);
    if (need.objType == 0)
        return;
    if (need.ask) {
        Statement st = m_query->OpenStatement(QStringLiteral("SELECT ObjType FROM T0000050 WHERE ObjType = ?"),
                                              {Variant(need.objType)});
        if (!st.Next())
            return;
    }
    RequireWriteLevel(Levels(), need.objType);
}

int TZarnServiceNWA::TakeEntityID(const QString& entityTag, int changed, int count, const QList<Statement*>& alongside,
                                  QList<Statement*>* afterLock)
{
    // Statements to go right after the statement that locks the class's
    // row, in its pipeline (sent once; what is left the caller runs).
    const auto withLock = [&](Statement& lock, const QList<Statement*>& rest) {
        QList<Statement*> together{&lock};
        if (changed > 0 && afterLock) {
            together += *afterLock;
            afterLock->clear();
        }
        together += rest;
        if (together.size() > 1)
            m_connection->RunTogether(together);
    };
    QString tag = entityTag;
    if (tag == u"3312")
        tag = QStringLiteral("3302");
    else if (tag == u"8112")
        tag = QStringLiteral("8102");
    if (!tag.contains(u'_'))
        tag = m_info.SysTag + u'_' + tag;
    RequireConnection();
    // The right comes before anything is taken. Whether T0000050 binds the
    // class is asked in the definition's read below (one statement); a
    // class without a definition asks on its own first, so that a refused
    // right is still what such a take reports.
    EntityRightNeed need;
    if (changed > 0 && m_core.RightsChecks())
        need = EntityRightOf(entityTag, UserGroupEntity);
    if (need.objType != 0 && !need.ask)
        RequireWriteLevel(Levels(), need.objType);
    // A session that may write the type is allowed whether T0000050 binds
    // the class or not: nothing to ask.
    if (need.ask && HasWriteLevel(Levels(), need.objType))
        need = {};
    QString extra = need.ask ? QStringLiteral(", (SELECT ObjType FROM T0000050 WHERE ObjType = ?) AS BoundType")
                             : QString();
    // A look at a counted class reads the class's largest id in the same
    // statement, from the table and column the session last read for it;
    // the row read with it tells whether it still names them (else the
    // largest is read on its own, as below).
    const QString countedKey = QStringLiteral("T0000040:counted:") + tag;
    const auto known = std::static_pointer_cast<const CountedClass>(m_hookStash.Kept(countedKey));
    if (changed <= 0 && known) {
        try {
            const auto [table, column] = EntityColumn(entityTag, known->entryName, known->fieldName);
            extra = QStringLiteral(", (SELECT MAX([%1]) FROM [%2]) AS MaxIndex").arg(column, table);
        } catch (const platform::Error&) {
            // gone from the schema: the names read below decide
        }
    }

    // A tag of one "_" names its row by the two key columns (one seek of
    // the unique index); the joined form, which compares every row's
    // joined text, only for tags of more.
    const qsizetype joint = tag.indexOf(u'_');
    const bool keyed = joint > 0 && tag.indexOf(u'_', joint + 1) < 0;
    const QString holdKey = QStringLiteral("T0000040:") + entityTag + u'\n' + tag;
    const bool lite = m_connection->BackendKind() == platform::sql::Backend::SQLite;
    // Ids taken of a counted class lie above every id its column holds: for
    // a document type, the transaction notes each as a new entry, so that
    // the before-hook of its first save knows without a read that nothing
    // is stored under it (a block of at most NewEntryHolds ids).
    const auto taken = [&](qint64 first) {
        bool numeric = false;
        const int objType = entityTag.toInt(&numeric);
        if (changed > 0 && numeric && objType > 0 && count <= NewEntryHolds && m_connection->InTransaction())
            for (qint64 id = first; id < first + count; ++id)
                m_connection->NoteHold(DocumentHooks::NewEntryHold(objType, int(id)));
        return int(first);
    };
    // A take of a counted class the session has read before, with nothing
    // to ask about the right and no block held: the reserving UPDATE below
    // in one statement, moving the class only while its row still names
    // that table and column as counted; when it moves nothing (another
    // definition, the end of the range, no row) the definition is read and
    // the take runs as below.
    if (changed > 0 && keyed && known && !need.ask && !m_connection->FindHold(holdKey)) {
        try {
            // The statement's text is kept with the class's entry (made
            // again for another count, and after a failure).
            if (known->takeSql.isEmpty() || known->takeCount != count) {
                const QString next = NextEntityIndexSql(entityTag, known->entryName, known->fieldName);
                // PostgreSQL reads the column's largest once, in a one-row
                // FROM (in both the SET and the WHERE it ran twice).
                if (lite) {
                    known->takeSql =
                        QStringLiteral("UPDATE T0000040 SET EntryID = %1 + %3 WHERE SysTag = ? AND EntryTag = ? AND "
                                       "%1 + %3 <= %2 AND TRIM(EntryName) = ? AND TRIM(FieldName) = ? AND "
                                       "CAST(AutoTag AS INTEGER) = 1")
                            .arg(QStringLiteral("max(CAST(COALESCE(EntryID, 0) AS BIGINT), (%1))").arg(next))
                            .arg(std::numeric_limits<std::int32_t>::max())
                            .arg(count);
                } else {
                    // PostgreSQL finds the row by the version its last
                    // take left (qx_at: a TID scan, one row read), else by
                    // its key (qx_keyed, which runs only when qx_at moved
                    // nothing: the row moved since, another session or a
                    // roll-back left another version, or it is the first
                    // take). Both carry every condition of the key, so a
                    // version slot reused by another row matches nothing.
                    // Each answers the id and the version it leaves.
                    const QString update =
                        QStringLiteral("UPDATE T0000040 SET EntryID = %1 + %3 FROM (SELECT (%4) AS n OFFSET 0) AS "
                                       "qx_next WHERE %7 AND %5 = ? AND %6 = ? AND %1 + %3 <= %2 AND TRIM(EntryName) = "
                                       "? AND TRIM(FieldName) = ? AND CAST(AutoTag AS INTEGER) = 1 RETURNING EntryID - "
                                       "%3 AS id, CAST(T0000040.ctid AS text) AS at")
                            .arg(QStringLiteral("GREATEST(CAST(COALESCE(EntryID, 0) AS BIGINT), qx_next.n)"))
                            .arg(std::numeric_limits<std::int32_t>::max())
                            .arg(count)
                            .arg(next,
                                 platform::sql::BinaryTextSql(platform::sql::Backend::PostgreSQL,
                                                              QStringLiteral("SysTag")),
                                 platform::sql::BinaryTextSql(platform::sql::Backend::PostgreSQL,
                                                              QStringLiteral("EntryTag")));
                    known->takeSql = QStringLiteral("WITH qx_at AS (%1), qx_keyed AS (%2) SELECT id, at FROM qx_at "
                                                    "UNION ALL SELECT id, at FROM qx_keyed")
                                         .arg(update.arg(QStringLiteral("T0000040.ctid = CAST(? AS tid)")),
                                              update.arg(QStringLiteral("NOT EXISTS (SELECT 1 FROM qx_at)")));
                }
                known->takeCount = count;
            }
            // PostgreSQL names the row by its key as the last read found it,
            // compared byte for byte: the table's 110-odd rows are then
            // passed over by a byte compare each (the planner scans a table
            // this small), not by the key columns' case-blind collation (two
            // ICU compares a row, ~30 us a take). It is the same row: the
            // unique index is case-blind, so at most one row equals the tag
            // so, the stored key equalled the tag so when it was read, and a
            // row whose key equals those bytes equals the tag. A key changed
            // since (its case) matches no row: the take moves nothing and
            // the definition is read again below, keeping the new key.
            const bool storedKey = !lite && !known->sysTag.IsEmpty() && !known->entryTag.IsEmpty();
            QList<Variant> values{storedKey ? known->sysTag : Variant(tag.left(joint)),
                                  storedKey ? known->entryTag : Variant(tag.mid(joint + 1)),
                                  Variant(known->entryName), Variant(known->fieldName)};
            if (!lite) {
                // qx_at's version and key, then qx_keyed's key.
                const QList<Variant> key = values;
                values.prepend(known->at.IsEmpty() ? Variant::Null() : known->at);
                values += key;
            }
            // SQLite inside a transaction: the UPDATE, then the moved row's
            // id read by its unique key (SysTag, EntryTag). The write holds
            // the database's write lock to the transaction's end, so no
            // other session writes between the two, and the read sees what
            // the UPDATE left; RETURNING would build a result table for the
            // one value on every take. Outside one the UPDATE commits at
            // once, so it answers the id itself (RETURNING).
            if (lite && m_connection->InTransaction()) {
                KeptStatements& kept = KeptTakes(m_hookStash);
                const KeptStatements::Use st = kept.Run(*m_connection, known->takeSql, values);
                withLock(*st, alongside);
                if (st->Execute() == 1) {
                    const KeptStatements::Use read = kept.Run(
                        *m_connection,
                        QStringLiteral("SELECT EntryID - %1 FROM T0000040 WHERE SysTag = ? AND EntryTag = ?").arg(count),
                        {values[0], values[1]});
                    if (!read->Next())
                        throw platform::DataError(QStringLiteral("没有定义实体类别号［%1］").arg(entityTag));
                    const qint64 first = read->Value(0).ToInt64();
                    m_connection->NoteHold(holdKey, {first + count, first + count, count});
                    return taken(first);
                }
            } else {
                std::optional<Statement> own;
                KeptStatements::Use kept;
                const QString text =
                    lite ? known->takeSql + QStringLiteral(" RETURNING EntryID - %1").arg(count) : known->takeSql;
                if (lite)
                    kept = KeptTakes(m_hookStash).Run(*m_connection, text, values);
                Statement& st = lite ? *kept : own.emplace(m_connection->Query(text, values));
                withLock(st, alongside);
                if (st.Next()) {
                    const qint64 first = st.Value(0).ToInt64();
                    if (!lite)
                        known->at = st.Value(1);
                    m_connection->NoteHold(holdKey, {first + count, first + count, count});
                    return taken(first);
                }
            }
        } catch (const platform::Error&) {
            // the kept table or column is gone: the definition decides below
            known->takeSql.clear();
        }
    }

    // The class's definition needs no lock: its row's key, table and
    // column are read first.
    Variant sysTag;
    Variant entryTag;
    QString entryName;
    QString fieldName;
    bool autoTag = false;
    qint64 entryID = 0;
    std::optional<qint64> maxRead;   // the class's largest id, read with the definition
    {
        QList<Variant> values;
        if (need.ask)
            values.append(Variant(need.objType));
        if (keyed)
            values << Variant(tag.left(joint)) << Variant(tag.mid(joint + 1));
        else
            values << Variant(tag);
        const QString from = keyed ? QStringLiteral(" FROM T0000040 WHERE SysTag = ? AND EntryTag = ?")
                                   : QStringLiteral(" FROM T0000040 WHERE SysTag + '_' + EntryTag = ?");
        const QString columns = QStringLiteral("SELECT SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID");
        Statement st = [&] {
            try {
                return m_query->OpenStatement(columns + extra + from, values);
            } catch (const platform::SqlError&) {
                if (!extra.contains(QLatin1String("MaxIndex")))
                    throw;
                extra.clear();   // the kept table is not readable any more
                return m_query->OpenStatement(columns + from, values);
            }
        }();
        if (!alongside.isEmpty())
            m_connection->RunTogether(QList<Statement*>{&st} + alongside);
        if (!st.Next()) {
            if (need.ask)
                RequireEntityRight(entityTag);
            StoreCallFailure(QStringLiteral("没有定义实体类别号［%1］").arg(entityTag));
            return -1;
        }
        if (need.ask && !st.IsNull(6))
            RequireWriteLevel(Levels(), need.objType);
        sysTag = st.Value(0);
        entryTag = st.Value(1);
        entryName = Text(st, "EntryName").trimmed();
        fieldName = Text(st, "FieldName").trimmed();
        const Variant flag = st.Value(QStringLiteral("AutoTag"));
        autoTag = !flag.IsEmpty() && flag.ToBool();
        entryID = Number(st, "EntryID");
        if (!extra.isEmpty() && !need.ask && known && known->entryName == entryName && known->fieldName == fieldName)
            maxRead = Number(st, "MaxIndex");
    }
    const bool counted = !entryName.isEmpty() && !fieldName.isEmpty() && autoTag;
    if (counted && (!known || known->entryName != entryName || known->fieldName != fieldName ||
                    known->sysTag != sysTag || known->entryTag != entryTag))
        m_hookStash.Keep(countedKey,
                         std::make_shared<CountedClass>(CountedClass{entryName, fieldName, {}, 0, sysTag, entryTag, {}}));
    else if (!counted && known)
        m_hookStash.Keep(countedKey, nullptr);
    const auto outOfRange = [&] {
        return platform::RangeError(QStringLiteral("实体类别［%1］的编号已超出范围。").arg(entityTag));
    };
    // A block this transaction reserved before (below): its next id, unless
    // the class's column holds it already (a row stored with an id of its
    // own), and then the block is not used again.
    qint64 lastBlock = 0;
    if (const platform::sql::TransactionHold* block = m_connection->FindHold(holdKey)) {
        const platform::sql::TransactionHold held = *block;
        lastBlock = held.block;
        const bool free = held.next + count <= held.end &&
                          (!counted || MaxEntityIndex(entityTag, entryName, fieldName) < held.next);
        if (free && changed <= 0)
            return int(held.next);
        platform::sql::TransactionHold* kept = changed > 0 ? m_connection->FindHold(holdKey) : nullptr;
        if (kept)
            kept->next = free ? held.next + count : held.end;
        if (free && changed > 0)
            return counted ? taken(held.next) : int(held.next);
    }
    if (changed <= 0) {
        qint64 id = entryID;
        if (counted) {
            const qint64 maxIndex = maxRead ? *maxRead : MaxEntityIndex(entityTag, entryName, fieldName);
            // EntryID keeps the next id handed out but not yet stored.
            id = std::max(maxIndex == 0 ? 10000 : maxIndex + 1, entryID);
        }
        if (id > std::numeric_limits<std::int32_t>::max())
            throw outOfRange();
        return int(id);
    }

    // Taking: one statement. Its row lock holds other takers until this
    // session's transaction ends (the statement's own when there is none),
    // and the id it answers is the greater of the class's column's maximum
    // + 1 (10000 when that is 0 or NULL) and EntryID as it stands under the
    // lock, so two sessions never take the same id. A block of count ids
    // moves EntryID past all of them in the same statement. An id past the
    // range (its successor not storable) leaves the row as it was.
    //
    // Inside a transaction the first take reserves what it asks; each later
    // take of the class that finds the last block used up reserves twice
    // the one before (up to ReservedBlockCap) and hands out the rest from
    // the connection's hold, so that a run saving many rows in one
    // transaction updates the row a few times, not once per row (on
    // PostgreSQL each update leaves a version the open transaction cannot
    // prune). The row stays locked to the transaction's end, so no other
    // session takes from it meanwhile; what is left of a block at the end is
    // a gap. A savepoint rolled back past the reservation forgets the block
    // with the row's update.
    QString id = QStringLiteral("CAST(COALESCE(EntryID, 0) AS BIGINT)");
    if (counted)
        id = (lite ? QStringLiteral("max(%1, %2)") : QStringLiteral("GREATEST(%1, %2)"))
                 .arg(id, QStringLiteral("(") + NextEntityIndexSql(entityTag, entryName, fieldName) + u')');
    const auto reserve = [&](qint64 ids) -> std::optional<qint64> {
        Statement st = m_connection->Query(
            QStringLiteral("UPDATE T0000040 SET EntryID = %1 + %3 WHERE SysTag = ? AND EntryTag = ? AND %1 + %3 <= %2 "
                           "RETURNING EntryID - %3")
                .arg(id)
                .arg(std::numeric_limits<std::int32_t>::max())
                .arg(ids),
            {sysTag, entryTag});
        withLock(st, {});
        if (st.Next())
            return st.Value(0).ToInt64();
        return std::nullopt;
    };
    const qint64 size = lastBlock > 0 ? std::max<qint64>(count, std::min<qint64>(ReservedBlockCap, 2 * lastBlock)) : count;
    qint64 reserved = size;
    std::optional<qint64> first = reserve(size);
    if (!first && size > count)
        first = reserve(reserved = count);   // near the end of the range: only what was asked
    if (first) {
        m_connection->NoteHold(holdKey, {*first + count, *first + reserved, reserved});
        return counted ? taken(*first) : int(*first);
    }
    Statement row = m_connection->Query(QStringLiteral("SELECT 1 FROM T0000040 WHERE SysTag = ? AND EntryTag = ?"),
                                        {sysTag, entryTag});
    if (row.Next())
        throw outOfRange();
    StoreCallFailure(QStringLiteral("没有定义实体类别号［%1］").arg(entityTag));
    return -1;
}

// The names are data of the account set: used only when the schema has
// that table and column, in the schema's spelling, quoted. The schema as
// the statements see it (the connection's temporary tables and the
// catalogue, which the connection keeps with its own table changes) answers
// without a look-up in the database; a name it does not know is looked up
// in the live schema, which also words the error.
std::pair<QString, QString> TZarnServiceNWA::EntityColumn(const QString& entityTag, const QString& entryName,
                                                          const QString& fieldName)
{
    QString table;
    QString column;
    if (!IsPlainName(entryName) || !IsPlainName(fieldName)) {
        // neither look-up: the error below
    } else if (const auto known = m_connection->Types().Column(entryName, fieldName)) {
        table = known->table;
        column = known->column;
    } else if (m_connection->TableExists(entryName)) {
        for (const platform::sql::ColumnInfo& c : m_connection->Columns(entryName))
            if (c.name.compare(fieldName, Qt::CaseInsensitive) == 0)
                column = c.name;
        table = entryName;
    }
    if (column.isEmpty())
        throw platform::DataError(QStringLiteral("实体类别［%1］定义的表或字段不存在：%2.%3")
                                      .arg(entityTag, entryName, fieldName));
    return {table, column};
}

qint64 TZarnServiceNWA::MaxEntityIndex(const QString& entityTag, const QString& entryName, const QString& fieldName)
{
    const auto [table, column] = EntityColumn(entityTag, entryName, fieldName);
    Statement st = m_query->OpenStatement(
        QStringLiteral("SELECT MAX([%1]) AS MaxIndex FROM [%2]").arg(column, table), {});
    return st.Next() ? Number(st, "MaxIndex") : 0;
}

// The native SELECT of the next id by the column: its maximum + 1, 10000
// when that is 0 or NULL (rendered by the session's rewriter, which keeps it).
QString TZarnServiceNWA::NextEntityIndexSql(const QString& entityTag, const QString& entryName, const QString& fieldName)
{
    const auto [table, column] = EntityColumn(entityTag, entryName, fieldName);
    const auto single = m_rewriter->RenderSingle(
        QStringLiteral("SELECT CASE WHEN ISNULL(MAX([%1]), 0) = 0 THEN 10000 ELSE CAST(MAX([%1]) AS bigint) + 1 END "
                       "FROM [%2]")
            .arg(column, table),
        {});
    if (!single->rendered || single->rendered->statements.size() != 1)
        throw platform::SqlError(QStringLiteral("The id statement of the class %1 did not render").arg(entityTag));
    return single->rendered->statements.front().sql;
}

// A code saved as the number the definition proposes today takes that
// number (inside the caller's apply; no level on objType is asked: the
// save's provider rights govern it). Any other code takes nothing.
void TZarnServiceNWA::TakeProposedNumber(int objType, int numCa, const QString& code)
{
    if (code.isEmpty())
        return;
    const NumberingDef def = ReadNumberingDef(objType, numCa);
    const platform::DateTime today = m_core.Now();
    const QString bucket = DateBucket(def, today);
    if (NextDocNum(def, bucket, 0, today) != code)
        return;
    const auto take = [&] { NextDocNum(def, bucket, 1, today); };
    if (m_connection->BackendKind() != platform::sql::Backend::PostgreSQL)
        RunReserved(take);
    else
        take();
}

