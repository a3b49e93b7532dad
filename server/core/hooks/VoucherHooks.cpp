#include "server/core/hooks/VoucherHooks.h"
#include "server/core/hooks/VoucherComeGoHooks.h"
#include "server/core/hooks/DocumentHooks.h"

#include "ledger/rules/VoucherSignOff.h"
#include "platform/core/Errors.h"
#include "platform/core/Variant.h"
#include "platform/data/DataPacket.h"
#include "platform/sql/Connection.h"
#include "platform/sql/HoldBack.h"
#include "ledger/rules/LockRows.h"
#include "ledger/rules/VoucherNumberText.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <map>
#include <optional>

using platform::Variant;
using platform::sql::Connection;
using platform::sql::Statement;
using VoucherSignOff::Operation;

namespace VoucherHooks {

namespace {

QString Text(const Statement& st, const char* column)
{
    const Variant v = st.Value(QString::fromLatin1(column));
    return v.IsEmpty() ? QString() : v.ToString().trimmed();
}

bool Flag(const Statement& st, const char* column)
{
    const Variant v = st.Value(QString::fromLatin1(column));
    return !v.IsEmpty() && v.ToBool();
}

// A statement run on the connection: the kept one when the caller keeps
// prepared statements (reset again when done), else one prepared for it.
class Run {
public:
    Run(Connection& connection, Prepared* prepared, const QString& sql, const QList<Variant>& values)
    {
        if (prepared && prepared->On(connection)) {
            m_statement = &prepared->Get(sql);
            m_statement->BindAll(values);
            m_kept = true;
        } else {
            m_own.emplace(connection.Query(sql, values));
            m_statement = &*m_own;
        }
    }
    ~Run()
    {
        if (!m_kept)
            return;
        try {
            m_statement->Reset();
        } catch (const std::exception&) {
            // The next use binds and steps it afresh; its failure then reports.
        }
    }
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;
    Statement& operator*() { return *m_statement; }
    Statement* operator->() { return m_statement; }

private:
    std::optional<Statement> m_own;
    Statement* m_statement = nullptr;
    bool m_kept = false;
};

// A header's fields that the guard compares.
struct Header {
    bool exists = false;
    int docIndex = 0;
    Variant periodID;
    Variant numCa;
    QString docNum;
    QString numDesc;    // the header's word text
    QString sNum;       // the header's display number (DocSNum)
    QString wordDesc;   // the word's text in its numbering definition
    Variant docDate;
    QString docStatus;
    bool approved = false;
    bool checked = false;
    bool posted = false;
    int cashierID = 0;
    QString makerID;
    // The sign-off groups: approval, check, cashier (names, ids, dates).
    QList<Variant> approval{Variant(), Variant(), Variant()};
    QList<Variant> check{Variant(), Variant(), Variant()};
    QList<Variant> cashier{Variant(), Variant(), Variant()};

    VoucherSignOff::State State() const { return {approved, checked, posted, cashierID != 0}; }
};

struct Options {
    bool periodIndex = false;   // finance option 21: DocIndex restarts in each period
    bool signBeforeApproval = false;   // finance option 11
    bool ratifierLimit = false;
};

// The options in the columns FinOption (the finance option packet) and
// RatifierLimit of a statement's current row.
Options ReadOptions(const Statement& st)
{
    Options o;
    o.ratifierLimit = Flag(st, "RatifierLimit");
    const QString packet = Text(st, "FinOption");
    if (packet.isEmpty())
        return o;
    QString flags;
    try {
        const platform::DataPacket options = platform::DecodeXmlPacket(packet.toUtf8());
        const int at = options.FieldIndex(QStringLiteral("BooleanStr"));
        if (at >= 0 && !options.rows.empty()) {
            const Variant v = options.rows.front().Value(at);
            flags = v.IsEmpty() ? QString() : v.ToString();
        }
    } catch (const platform::Error& e) {
        throw platform::DataError(QStringLiteral("账套的财务选项无法读取：%1").arg(e.Message()));
    }
    const auto on = [&](int position) { return position <= flags.size() && flags.at(position - 1) == u'1'; };
    o.periodIndex = on(21);
    o.signBeforeApproval = on(11);
    return o;
}

// With options, the account set's options are read in the same statement.
// The header's columns in the order ReadHeader selects them.
enum HeaderColumn {
    DocIndexAt, PeriodIDAt, NumCaAt, DocNumAt, DocDateAt, DocStatusAt, ApproveTagAt, CheckTagAt, DueTagAt, MakerIDAt,
    RatifierAt, RatifierIDAt, ApproveDateAt, CheckerAt, CheckerIDAt, CheckerDateAt, CashierIDAt, CashierNameAt,
    CashierDateAt, NumDescAt, DocSNumAt, WordDescAt
};

// What CheckNumberAndIndex asks the database of a voucher, answered by the
// header's own read (HeaderSql with held): whether another voucher holds
// its number (period, word, number as stored), its index among all
// vouchers, its index in its period. exact is false when the stored number
// is not the number the check compares (spaces around it): the check then
// asks with the number itself.
struct HeldAnswers {
    bool exact = false;
    bool number = false;
    bool index = false;
    bool indexInPeriod = false;
};

// The header's read: with options the account set's options too, with
// held the answers of HeldAnswers.
QString HeaderSql(bool options, bool held)
{
    return QStringLiteral("SELECT DocIndex, PeriodID, NumCa, DocNum, DocDate, DocStatus, ApproveTag, CheckTag, DueTag, "
                          "MakerID, Ratifier, RatifierID, ApproveDate, Checker, CheckerID, CheckerDate, CashierID, "
                          "CashierName, CashierDate, NumDesc, DocSNum, (SELECT MAX(W.NumDesc) FROM T0000030 W WHERE "
                          "W.ObjType = 2101 AND W.NumCa = T0210100.NumCa) AS WordDesc") +
           (options ? QStringLiteral(", (SELECT FinOption FROM T0100000 WHERE DefID = 1) AS FinOption, "
                                     "(SELECT RatifierLimit FROM T0100000 WHERE DefID = 1) AS RatifierLimit")
                    : QString()) +
           (held ? QStringLiteral(", (SELECT 1 FROM T0210100 O WHERE O.PeriodID = T0210100.PeriodID AND O.NumCa = "
                                  "T0210100.NumCa AND O.DocNum = T0210100.DocNum AND O.DocEntry <> T0210100.DocEntry "
                                  "LIMIT 1) AS NumberHeld, (SELECT 1 FROM T0210100 O WHERE O.DocIndex = "
                                  "T0210100.DocIndex AND O.DocEntry <> T0210100.DocEntry LIMIT 1) AS IndexHeld, "
                                  "(SELECT 1 FROM T0210100 O WHERE O.DocIndex = T0210100.DocIndex AND O.DocEntry <> "
                                  "T0210100.DocEntry AND O.PeriodID = T0210100.PeriodID LIMIT 1) AS IndexHeldInPeriod")
                 : QString()) +
           QStringLiteral(" FROM T0210100 WHERE DocEntry = ?");
}

Header HeaderOf(Statement& row, Options* options, HeldAnswers* held);

// With options, the account set's options are read in the same statement.
Header ReadHeader(Connection& connection, Prepared* prepared, int docEntry, Options* options = nullptr)
{
    Run row(connection, prepared, HeaderSql(options != nullptr, false), {Variant(docEntry)});
    return HeaderOf(*row, options, nullptr);
}

// The header of the statement's next row (none: exists is false).
Header HeaderOf(Statement& row, Options* options, HeldAnswers* held)
{
    Header h;
    if (!row.Next())
        return h;
    h.exists = true;
    if (options)
        *options = ReadOptions(row);
    const auto text = [&](int at) {
        const Variant v = row.Value(at);
        return v.IsEmpty() ? QString() : v.ToString().trimmed();
    };
    const auto flag = [&](int at) {
        const Variant v = row.Value(at);
        return !v.IsEmpty() && v.ToBool();
    };
    const Variant index = row.Value(DocIndexAt);
    h.docIndex = index.IsEmpty() ? 0 : index.ToInt();
    h.periodID = row.Value(PeriodIDAt);
    h.numCa = row.Value(NumCaAt);
    h.docNum = text(DocNumAt);
    h.numDesc = text(NumDescAt);
    h.sNum = text(DocSNumAt);
    h.wordDesc = text(WordDescAt);
    h.docDate = row.Value(DocDateAt);
    h.docStatus = text(DocStatusAt);
    h.approved = flag(ApproveTagAt);
    h.checked = flag(CheckTagAt);
    h.posted = flag(DueTagAt);
    h.makerID = text(MakerIDAt);
    const QString cashier = text(CashierIDAt);
    bool number = false;
    h.cashierID = cashier.toInt(&number);
    if (!number && !cashier.isEmpty())
        h.cashierID = -1;   // a text that names no employee still counts as signed
    const auto group = [&](int first) {
        QList<Variant> values;
        for (int at = first; at < first + 3; ++at) {
            const Variant v = row.Value(at);
            // Empty texts and nulls are one "no value".
            values.append(v.IsEmpty() || (v.Type() == platform::VariantType::String && v.ToString().trimmed().isEmpty())
                              ? Variant()
                              : v);
        }
        return values;
    };
    h.approval = group(RatifierAt);
    h.check = group(CheckerAt);
    h.cashier = group(CashierIDAt);
    if (held) {
        const Variant stored = row.Value(DocNumAt);
        held->exact = stored.IsEmpty() || stored.ToString() == h.docNum;
        held->number = !row.Value(QStringLiteral("NumberHeld")).IsEmpty();
        held->index = !row.Value(QStringLiteral("IndexHeld")).IsEmpty();
        held->indexInPeriod = !row.Value(QStringLiteral("IndexHeldInPeriod")).IsEmpty();
    }
    return h;
}

// Every value of the voucher's lines in line order, as one text: two reads
// are equal exactly when no line was added, removed or changed.
QByteArray LinesImage(Connection& connection, Prepared* prepared, int docEntry)
{
    Run lines(connection, prepared, QStringLiteral("SELECT * FROM T0210120 WHERE DocEntry = ? ORDER BY DocIt"),
              {Variant(docEntry)});
    Statement& st = *lines;
    QByteArray image;
    while (st.Next()) {
        for (int i = 0; i < st.ColumnCount(); ++i) {
            const Variant v = st.Value(i);
            image += v.IsEmpty() ? QByteArray("\x01") : v.ToString().toUtf8();
            image += '\x1f';
        }
        image += '\x1e';
    }
    return image;
}

bool SameUser(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString SignOffFieldsText()
{
    return QStringLiteral("凭证的审核、复核和出纳签字信息只能由相应的签字操作修改。");
}

// The sign-off change from stored to applied; empty when allowed.
QString SignOffRefusal(Connection& connection, Prepared* prepared, const Header& stored, const Header& applied, const Session& session,
                       const Options& options)
{
    const VoucherSignOff::State before = stored.State();
    const VoucherSignOff::State after = applied.State();
    const bool approval = before.approved != after.approved;
    const bool check = before.checked != after.checked;
    const bool signature = before.signedOff != after.signedOff;
    const auto userFields = [&](const QList<Variant>& fields) {
        return fields.value(0).IsEmpty() ? QString() : fields.value(0).ToString().trimmed();
    };
    const auto userID = [&](const QList<Variant>& fields) {
        return fields.value(1).IsEmpty() ? QString() : fields.value(1).ToString().trimmed();
    };
    const auto signedBySession = [&](const QList<Variant>& fields) {
        return SameUser(userID(fields), session.userID) && userFields(fields) == session.userName.trimmed();
    };
    const auto cleared = [](const QList<Variant>& fields) {
        for (const Variant& v : fields)
            if (!v.IsEmpty())
                return false;
        return true;
    };
    const auto refusedBy = [&](Operation op) -> QString {
        if (!VoucherSignOff::Allowed(op, before, session.level, options.signBeforeApproval))
            return VoucherSignOff::RefusalText(op);
        return {};
    };

    // What changed must be one sign-off or its undo (the undone approval
    // also takes the signature away).
    if (approval) {
        if (check || (signature && after.approved))
            return SignOffFieldsText();
        const Operation op = after.approved ? Operation::Approve : Operation::UndoApprove;
        if (QString refusal = refusedBy(op); !refusal.isEmpty())
            return refusal;
        if (op == Operation::Approve) {
            // The maker as stored, and as this save writes it.
            if (options.ratifierLimit &&
                (SameUser(stored.makerID, session.userID) || SameUser(applied.makerID, session.userID)))
                return VoucherSignOff::MakerIsApproverText();
            if (!signedBySession(applied.approval))
                return QStringLiteral("凭证的审核人必须是当前登录的用户。");
            if (applied.docStatus != u"AC")
                return SignOffFieldsText();
        } else {
            if (!cleared(applied.approval) || applied.docStatus != u"CG" || after.signedOff ||
                !cleared(applied.cashier))
                return SignOffFieldsText();
        }
    } else {
        if (applied.approval != stored.approval)
            return SignOffFieldsText();
        const bool draftOrApproved = (stored.docStatus == u"CG" && applied.docStatus == u"AC") ||
                                     (stored.docStatus == u"AC" && applied.docStatus == u"CG");
        if (draftOrApproved)
            return SignOffFieldsText();
    }
    if (check) {
        if (signature)
            return SignOffFieldsText();
        const Operation op = after.checked ? Operation::Check : Operation::UndoCheck;
        if (QString refusal = refusedBy(op); !refusal.isEmpty())
            return refusal;
        if (op == Operation::Check ? !signedBySession(applied.check) : !cleared(applied.check))
            return op == Operation::Check ? QStringLiteral("凭证的复核人必须是当前登录的用户。") : SignOffFieldsText();
    } else if (applied.check != stored.check) {
        return SignOffFieldsText();
    }
    if (signature && !approval) {
        const Operation op = after.signedOff ? Operation::Cashier : Operation::UndoCashier;
        if (op == Operation::Cashier) {
            if (session.empID <= 0 || applied.cashierID != session.empID)
                return VoucherSignOff::InvalidCashierText();
            Run cashier(connection, prepared, QStringLiteral("SELECT CashierID FROM T0211100 WHERE CashierID = ? AND Frozen = 0"),
                        {Variant(session.empID)});
            if (!cashier->Next())
                return VoucherSignOff::InvalidCashierText();
        }
        if (QString refusal = refusedBy(op); !refusal.isEmpty())
            return refusal;
    } else if (!approval && applied.cashier != stored.cashier) {
        // Another cashier's name, or one cashier's signature put over another's.
        return SignOffFieldsText();
    }
    return {};
}

bool PostedVoucherChanged(Connection& connection, Prepared* prepared, int docEntry, const Header& stored, const QByteArray& storedLines,
                          const Header& applied)
{
    return applied.docDate != stored.docDate || applied.periodID != stored.periodID ||
           applied.docStatus != stored.docStatus || !applied.posted || applied.approved != stored.approved ||
           applied.checked != stored.checked || applied.approval != stored.approval || applied.check != stored.check ||
           applied.cashier != stored.cashier || LinesImage(connection, prepared, docEntry) != storedLines;
}

bool AskHeld(Connection& connection, Prepared* prepared, int docEntry, const Header& applied, const Options& options,
             bool numberCheck, bool indexCheck, QString& errorText, bool& indexHeld);

// The header's writes the guard makes once its checks passed: the index
// taken (the largest of the others in its scope, plus 1) and the word text
// and display number, as one UPDATE (HeaderWrites::Write).
struct HeaderWrites {
    QStringList sets;
    QList<Variant> values;
    void Write(Connection& connection, Prepared* prepared, int docEntry);
};

// The index of a new voucher taken right after its header's read, in the
// same pipeline, in the scope periodIndex (IndexWriteAhead): where the
// header held none (0 or below), the largest of the others in the scope
// plus 1, as CheckNumberAndIndex takes it; it answers the index taken.
QString IndexAheadSql(bool periodIndex)
{
    return QStringLiteral("UPDATE T0210100 SET DocIndex = COALESCE((SELECT MAX(O.DocIndex) FROM T0210100 O WHERE "
                          "O.DocEntry <> T0210100.DocEntry") +
           (periodIndex ? QStringLiteral(" AND O.PeriodID = T0210100.PeriodID") : QString()) +
           QStringLiteral("), 0) + 1 WHERE DocEntry = ? AND COALESCE(DocIndex, 0) <= 0 RETURNING DocIndex");
}

// answered: what the header's read under the voucher lock answered (the
// lock is then taken); null: the lock and the questions go now. An index
// to take goes into writes. takenIn: the scope (option 21) an index was
// already taken in after the header's read (IndexAheadSql); taken again
// when the check's scope is the other one.
void CheckNumberAndIndex(Connection& connection, Prepared* prepared, int docEntry, const Header& stored, const Header& applied,
                         const Options& options, QString& errorText, HeaderWrites& writes,
                         const HeldAnswers* answered = nullptr, std::optional<bool> takenIn = std::nullopt)
{
    const bool numberChanged = !stored.exists || applied.numCa != stored.numCa || applied.docNum != stored.docNum ||
                               applied.periodID != stored.periodID;
    const bool indexChanged = !stored.exists || applied.docIndex != stored.docIndex;
    if (!numberChanged && !indexChanged)
        return;
    const bool numberCheck = numberChanged && !applied.docNum.isEmpty();
    const bool indexCheck = indexChanged && applied.docIndex > 0;
    const QString scope = options.periodIndex ? QStringLiteral(" AND PeriodID = ?") : QString();
    bool indexHeld = indexChanged && !indexCheck;   // 0 or below: none yet
    if (answered && answered->exact) {
        if (numberCheck && answered->number) {
            errorText = QStringLiteral("输入凭证字号无效，凭证日期所在期间已经存在此凭证字号。");
            return;
        }
        indexHeld = indexHeld || (indexCheck && (options.periodIndex ? answered->indexInPeriod : answered->index));
    } else {
        if (!AskHeld(connection, prepared, docEntry, applied, options, numberCheck, indexCheck, errorText, indexHeld))
            return;
    }
    if (!indexHeld || (takenIn && *takenIn == options.periodIndex && applied.docIndex <= 0))
        return;
    // The largest index of the others in the scope, plus 1, in the write.
    writes.sets.append(QStringLiteral("DocIndex = COALESCE((SELECT MAX(DocIndex) FROM T0210100 WHERE DocEntry <> ?") +
                       scope + QStringLiteral("), 0) + 1"));
    writes.values.append(Variant(docEntry));
    if (options.periodIndex)
        writes.values.append(applied.periodID);
}

// Takes the voucher lock (unless held) and asks whether another voucher
// holds the number, the index: false with errorText set when the number
// is held.
bool AskHeld(Connection& connection, Prepared* prepared, int docEntry, const Header& applied, const Options& options,
             bool numberCheck, bool indexCheck, QString& errorText, bool& indexHeld)
{
    // The lock row's UPDATE, kept prepared, once per transaction.
    std::optional<Run> lock;
    if (!LockRows::Held(connection, LockRows::Voucher))
        lock.emplace(connection, prepared, LockRows::Statement(LockRows::Voucher), QList<Variant>{});
    // One statement answers both questions: is the number held by another
    // voucher, is the index held by another voucher of its scope.
    const QString scope = options.periodIndex ? QStringLiteral(" AND PeriodID = ?") : QString();
    QList<Variant> values;
    QStringList checks;
    if (numberCheck) {
        checks.append(QStringLiteral("(SELECT 1 FROM T0210100 WHERE PeriodID = ? AND NumCa = ? AND DocNum = ? AND "
                                     "DocEntry <> ? LIMIT 1)"));
        values << applied.periodID << applied.numCa << Variant(applied.docNum) << Variant(docEntry);
    } else {
        checks.append(QStringLiteral("NULL"));
    }
    if (indexCheck) {
        checks.append(QStringLiteral("(SELECT 1 FROM T0210100 WHERE DocIndex = ? AND DocEntry <> ?") + scope +
                      QStringLiteral(" LIMIT 1)"));
        values << Variant(applied.docIndex) << Variant(docEntry);
        if (options.periodIndex)
            values << applied.periodID;
    } else {
        checks.append(QStringLiteral("NULL"));
    }
    std::optional<Run> held;
    if (numberCheck || indexCheck)
        held.emplace(connection, prepared, QStringLiteral("SELECT ") + checks.join(QStringLiteral(", ")), values);
    // The lock and the check go to the database together; it runs the check
    // after the lock is taken, and a failed lock fails the save before the
    // check's answer is looked at.
    if (lock && held)
        connection.RunTogether(QList<Statement*>{&**lock, &**held});
    if (lock)
        LockRows::Taken(connection, LockRows::Voucher, (*lock)->Execute());
    if (held && (*held)->Next()) {
        if (!(*held)->Value(0).IsEmpty()) {
            errorText = QStringLiteral("输入凭证字号无效，凭证日期所在期间已经存在此凭证字号。");
            return false;
        }
        indexHeld = indexHeld || !(*held)->Value(1).IsEmpty();
    }
    return true;
}

// The word text and display number the voucher's word and number give
// (VoucherNumberText), written where the applied header holds others.
void StoreNumberText(const Header& applied, HeaderWrites& writes)
{
    const QString word = applied.wordDesc.isEmpty() ? applied.numDesc : applied.wordDesc;
    const QString sNum = VoucherNumberText::Of(word, applied.docNum);
    if (word == applied.numDesc && sNum == applied.sNum)
        return;
    writes.sets.append(QStringLiteral("NumDesc = ?, DocSNum = ?"));
    writes.values << (word.isEmpty() ? Variant::Null() : Variant(word))
                  << (sNum.isEmpty() ? Variant::Null() : Variant(sNum));
}

void HeaderWrites::Write(Connection& connection, Prepared* prepared, int docEntry)
{
    if (sets.isEmpty())
        return;
    const QString sql = QStringLiteral("UPDATE T0210100 SET ") + sets.join(QStringLiteral(", ")) +
                        QStringLiteral(" WHERE DocEntry = ?");
    values.append(Variant(docEntry));
    // PostgreSQL: the write goes first in the next pipeline the save sends
    // (the reads of the stored rows), one round trip less while the save
    // holds its number and the voucher lock; else it runs now.
    if (connection.BackendKind() == platform::sql::Backend::PostgreSQL && connection.InTransaction() &&
        !platform::sql::HoldBack::Holds(connection)) {
        auto update = std::make_shared<Statement>(connection.Prepare(sql));
        update->BindAll(values);
        if (platform::sql::HoldBack::Hold(connection, *update, update, 1,
                                          QStringLiteral("凭证表头已不存在，凭证字号未能写入。"), [] {}))
            return;
    }
    Run update(connection, prepared, sql, values);
    update->Execute();
}

} // namespace

struct Stored {
    Header header;
    QByteArray lines;   // only of a voucher stored as posted
};

Prepared::~Prepared() = default;

Statement& Prepared::Get(const QString& sql)
{
    std::shared_ptr<Statement>& slot = m_statements[sql];
    if (!slot)
        slot = std::make_shared<Statement>(m_connection.Prepare(sql));
    return *slot;
}

QString MissingBeforeHookText()
{
    return QStringLiteral("凭证保存时没有先经过服务器的保存前检查，不能保存。");
}

std::shared_ptr<const Stored> ReadStored(Connection& connection, int docEntry, Prepared* prepared)
{
    auto stored = std::make_shared<Stored>();
    // An id the transaction has just taken: nothing is stored under it
    // before its first save. The hold answers that save only (next 1): a
    // later save of the entry in the transaction reads what the first one
    // stored.
    if (platform::sql::TransactionHold* fresh = connection.FindHold(DocumentHooks::NewEntryHold(ObjectType, docEntry));
        fresh && fresh->next == 0) {
        fresh->next = 1;
        return stored;
    }
    stored->header = ReadHeader(connection, prepared, docEntry);
    if (stored->header.exists && stored->header.posted)
        stored->lines = LinesImage(connection, prepared, docEntry);
    else if (stored->header.exists)
        VoucherComeGoHooks::NoteClearedLines(connection, docEntry);   // write-offs of lines the save changes
    return stored;
}

void CheckSave(Connection& connection, int docEntry, const Stored* stored, const Session& session,
               QString& errorText, Prepared* prepared)
{
    if (!stored) {
        errorText = MissingBeforeHookText();
        return;
    }
    Options options;
    const Header& before = stored->header;
    // A new voucher's number and index are always checked under the voucher
    // lock: the lock goes to the database first and the header's read, which
    // answers the checks too, with it (one round trip on PostgreSQL); a
    // failed lock fails the save once no sign-off refuses it.
    std::optional<Run> lock;
    std::optional<Run> row;
    HeldAnswers held;
    if (!before.exists && !LockRows::Held(connection, LockRows::Voucher))
        lock.emplace(connection, prepared, LockRows::Statement(LockRows::Voucher), QList<Variant>{});
    row.emplace(connection, prepared, HeaderSql(true, !before.exists), QList<Variant>{Variant(docEntry)});
    // PostgreSQL: a new voucher's index is taken in the same pipeline, in
    // the scope the connection's last save found (option 21), so that the
    // check writes nothing when it finds that scope and no index of the
    // client's: what is sent with the pipeline after it (the reads of the
    // stored rows) then sees the voucher as the check leaves it.
    std::optional<Run> indexAhead;
    const std::optional<bool> aheadScope = prepared ? prepared->periodIndexSeen : std::nullopt;
    if (lock && aheadScope && connection.BackendKind() == platform::sql::Backend::PostgreSQL)
        indexAhead.emplace(connection, prepared, IndexAheadSql(*aheadScope), QList<Variant>{Variant(docEntry)});
    if (lock && indexAhead)
        connection.RunTogether(QList<Statement*>{&**lock, &**row, &**indexAhead});
    else if (lock)
        connection.RunTogether(QList<Statement*>{&**lock, &**row});
    const Header applied = HeaderOf(**row, &options, before.exists ? nullptr : &held);
    row.reset();
    if (prepared)
        prepared->periodIndexSeen = options.periodIndex;
    // The scope an index was taken in (none: the header held one).
    std::optional<bool> takenIn;
    if (indexAhead && (*indexAhead)->Next())
        takenIn = aheadScope;
    indexAhead.reset();
    if (!applied.exists)
        return;   // deleted in this save: the bill rules decided that
    if (before.exists && before.posted &&
        PostedVoucherChanged(connection, prepared, docEntry, before, stored->lines, applied)) {
        errorText = VoucherSignOff::PostedText();
        return;
    }
    errorText = SignOffRefusal(connection, prepared, before, applied, session, options);
    if (!errorText.isEmpty())
        return;
    if (lock)
        LockRows::Taken(connection, LockRows::Voucher, (*lock)->Execute());
    HeaderWrites writes;
    CheckNumberAndIndex(connection, prepared, docEntry, before, applied, options, errorText, writes,
                        before.exists ? nullptr : &held, takenIn);
    if (!errorText.isEmpty())
        return;
    StoreNumberText(applied, writes);
    writes.Write(connection, prepared, docEntry);
    VoucherComeGoHooks::UndoChangedLines(connection, docEntry);
}

namespace {

// The documents a payment or receipt settles, by the settled type: the
// table, and whether the line names it by TrnsEntry (else by BaseEntry).
struct SettledTable {
    int type;
    const char* table;
    bool byTrnsEntry;
};
const SettledTable kSettled[] = {{3301, "T0330100", true},  {8101, "T0810100", true},  {3302, "T0330200", false},
                                 {3304, "T0330400", false}, {8102, "T0810200", false}, {8104, "T0810400", false}};

// The lines of the settling bills, whose TrnsObjType/TrnsEntry/BaseEntry
// name the settled documents.
const char* SettlingLines(int objType)
{
    return objType == 2202 ? "T0220220" : objType == 2302 ? "T0230220" : nullptr;
}

bool PayInfoType(int objType)
{
    return (objType >= 2202 && objType <= 2204) || (objType >= 2302 && objType <= 2304);
}

// The schema's own spelling of a table that exists, or nothing.
QString ExistingTable(const QStringList& tables, const QString& name)
{
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    for (const QString& t : tables)
        if (t.compare(name, Qt::CaseInsensitive) == 0)
            return plainName.match(t).hasMatch() ? t : QString();
    return {};
}

bool HasColumn(const QList<platform::sql::ColumnInfo>& columns, const char* name)
{
    return std::any_of(columns.begin(), columns.end(), [&](const platform::sql::ColumnInfo& c) {
        return c.name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
    });
}

// The header table of a source document of objType: the table its entity
// class names in T0000040, as the schema spells it, or nothing.
QString SourceTable(Connection& connection, const QStringList& tables, int objType)
{
    Statement st = connection.Query(QStringLiteral("SELECT EntryName FROM T0000040 WHERE EntryTag = ?"),
                                    {Variant(QString::number(objType))});
    const QString entryName = st.Next() ? Text(st, "EntryName") : QString();
    return entryName.isEmpty() ? QString() : ExistingTable(tables, entryName);
}

// A source document's posting undone: what its posting wrote that still
// names voucher `jrnlID` is cleared (0 or below: the header named none).
void ResetSource(Connection& connection, const QStringList& tables, int objType, int docEntry, int jrnlID,
                 const QString& payID)
{
    for (const char* records : {"T0101051", "T0101052"})
        if (!ExistingTable(tables, QLatin1String(records)).isEmpty())
            connection.Execute(QStringLiteral("UPDATE %1 SET JrnlID = NULL WHERE ObjType = ? AND DocEntry = ?")
                                   .arg(QLatin1String(records)),
                               {Variant(objType), Variant(docEntry)});
    if (jrnlID <= 0)
        return;
    if (PayInfoType(objType) && !payID.isEmpty() && !ExistingTable(tables, QStringLiteral("T0000070")).isEmpty())
        connection.Execute(QStringLiteral("UPDATE T0000070 SET KeepAccounts = 0 WHERE PayID = ? AND KeepAccounts = ?"),
                           {Variant(payID), Variant(jrnlID)});
    const char* lines = SettlingLines(objType);
    if (!lines || ExistingTable(tables, QLatin1String(lines)).isEmpty())
        return;
    std::map<QString, QList<qint64>> settled;   // table → documents
    {
        Statement st = connection.Query(
            QStringLiteral("SELECT TrnsObjType, TrnsEntry, BaseEntry FROM %1 WHERE DocEntry = ?").arg(QLatin1String(lines)),
            {Variant(docEntry)});
        while (st.Next()) {
            const int type = st.Value(0).IsEmpty() ? 0 : st.Value(0).ToInt();
            for (const SettledTable& s : kSettled) {
                if (s.type != type)
                    continue;
                const Variant key = st.Value(s.byTrnsEntry ? 1 : 2);
                if (!key.IsEmpty() && !settled[QLatin1String(s.table)].contains(key.ToInt64()))
                    settled[QLatin1String(s.table)].append(key.ToInt64());
            }
        }
    }
    for (const auto& [table, entries] : settled) {
        if (ExistingTable(tables, table).isEmpty())
            continue;
        const QString update = QStringLiteral("UPDATE %1 SET JrnlID = NULL WHERE DocEntry = ? AND JrnlID = ?").arg(table);
        for (qint64 entry : entries)
            connection.Execute(update, {Variant(entry), Variant(jrnlID)});
    }
}

} // namespace

int LinkPostingRun(Connection& connection, int postID)
{
    QList<int> types;
    {
        Statement st = connection.Query(QStringLiteral("SELECT DISTINCT ObjType FROM T0101058 WHERE PostID = ? AND "
                                                       "PostTag = 1 AND JrnlID > 0 ORDER BY ObjType"),
                                        {Variant(postID)});
        while (st.Next())
            types.append(st.Value(0).ToInt());
    }
    if (types.isEmpty())
        return 0;
    const QStringList tables = connection.Tables();
    // The run's carried header of the target row T, and the same row when
    // T names another voucher.
    const QString carried = QStringLiteral("FROM T0101058 H WHERE H.ObjType = ? AND H.PostID = ? AND H.PostTag = 1 "
                                           "AND H.JrnlID > 0 AND H.DocEntry = %1.DocEntry");
    const auto link = [&](const QString& table, const QString& typeCondition, int objType) {
        const QString from = carried.arg(table);
        const QList<Variant> keys{Variant(objType), Variant(postID)};
        QList<Variant> args = keys;
        if (!typeCondition.isEmpty())
            args.append(Variant(objType));
        args += keys;
        return static_cast<int>(connection.Execute(QStringLiteral("UPDATE %1 SET JrnlID = (SELECT H.JrnlID %2) WHERE %3EXISTS (SELECT 1 "
                                                 "%2 AND (%1.JrnlID IS NULL OR %1.JrnlID <> H.JrnlID))")
                                      .arg(table, from, typeCondition),
                                  args));
    };
    int written = 0;
    for (int objType : types) {
        const QString table = SourceTable(connection, tables, objType);
        if (!table.isEmpty()) {
            const QList<platform::sql::ColumnInfo> columns = connection.Columns(table);
            if (HasColumn(columns, "DocEntry") && HasColumn(columns, "JrnlID"))
                written += link(table, QString(), objType);
        }
        for (const char* records : {"T0101051", "T0101052"})
            if (const QString t = ExistingTable(tables, QLatin1String(records)); !t.isEmpty())
                written += link(t, t + QStringLiteral(".ObjType = ? AND "), objType);
    }
    return written;
}

bool PeriodIndexOption(Connection& connection)
{
    Statement st = connection.Query(QStringLiteral("SELECT FinOption, RatifierLimit FROM T0100000 WHERE DefID = 1"));
    return st.Next() && ReadOptions(st).periodIndex;
}

bool RatifierLimitOption(Connection& connection)
{
    Statement st = connection.Query(QStringLiteral("SELECT RatifierLimit FROM T0100000 WHERE DefID = 1"));
    return st.Next() && Flag(st, "RatifierLimit");
}

QString MakerIsApproverText()
{
    return VoucherSignOff::MakerIsApproverText();
}

int ReleaseVouchers(Connection& connection, const QList<int>& jrnlIDs, int postID)
{
    if (postID <= 0) {
        Statement st = connection.Query(QStringLiteral("SELECT COALESCE(MAX(PostID), 0) + 1 FROM T0101058"));
        postID = st.Next() ? st.Value(0).ToInt() : 1;
    }
    QStringList ids;
    for (int id : jrnlIDs)
        ids.append(QString::number(id));
    if (!ids.isEmpty())
        connection.Execute(QStringLiteral("UPDATE T0101058 SET JrnlID = NULL, PostTag = 0, PostID = ? WHERE AutoPost = 0 "
                                          "AND JrnlID IN (%1)")
                               .arg(ids.join(u',')),
                           {Variant(postID)});
    return postID;
}

void ReleasePostingRun(Connection& connection, int postID)
{
    std::map<int, QList<int>> byType;
    {
        Statement st = connection.Query(
            QStringLiteral("SELECT ObjType, DocEntry FROM T0101058 WHERE PostID = ? AND JrnlID IS NULL"), {Variant(postID)});
        while (st.Next())
            byType[st.Value(0).ToInt()].append(st.Value(1).ToInt());
    }
    if (byType.empty())
        return;
    const QStringList tables = connection.Tables();
    for (const auto& [objType, entries] : byType) {
        const QString table = SourceTable(connection, tables, objType);
        const QList<platform::sql::ColumnInfo> columns = table.isEmpty() ? QList<platform::sql::ColumnInfo>()
                                                                         : connection.Columns(table);
        // Without a header table of its own the document keeps only its
        // current-account records to reset.
        const bool header = HasColumn(columns, "DocEntry") && HasColumn(columns, "JrnlID");
        const bool hasPayID = HasColumn(columns, "PayID");
        const QString read = QStringLiteral("SELECT JrnlID%1 FROM %2 WHERE DocEntry = ?")
                                 .arg(hasPayID ? QStringLiteral(", PayID") : QString(), table);
        const QString update = QStringLiteral("UPDATE %1 SET JrnlID = NULL%2 WHERE DocEntry = ?")
                                   .arg(table, HasColumn(columns, "PostTag") ? QStringLiteral(", PostTag = 0") : QString());
        for (int entry : entries) {
            int jrnlID = 0;
            QString payID;
            if (header) {
                Statement st = connection.Query(read, {Variant(entry)});
                if (st.Next()) {
                    jrnlID = st.Value(0).IsEmpty() ? 0 : st.Value(0).ToInt();
                    if (hasPayID)
                        payID = st.Value(1).IsEmpty() ? QString() : st.Value(1).ToString().trimmed();
                }
            }
            ResetSource(connection, tables, objType, entry, jrnlID, payID);
            if (header)
                connection.Execute(update, {Variant(entry)});
        }
    }
}

} // namespace VoucherHooks
