/*
 * Guards the saving of a voucher by comparing its state before the save with its state afterwards.
 * ReadStored must run before the rows are written and keeps the old header, with an image of the
 * lines when the voucher is posted. CheckSave then reads the header again and stops at the first
 * refusal, which it leaves in errorText: first the rule for posted vouchers, then the sign-offs,
 * then the voucher number and index. ReleasePostingRun stands apart and clears the journal
 * reference on the documents of a posting run.
 */
#include "server/routines/VoucherHooks.h"

#include "modules/voucherdesk/VoucherSignOff.h"
#include "platform/core/Errors.h"
#include "platform/core/Variant.h"
#include "platform/data/DataPacket.h"
#include "platform/sql/Connection.h"
#include "platform/sql/GatewayQuery.h"
#include "platform/sql/SqlRewriter.h"
#include "server/core/LockRows.h"

#include <QRegularExpression>

#include <map>

using platform::Variant;
using platform::sql::GatewayQuery;
using platform::sql::Statement;
using VoucherSignOff::Operation;

namespace VoucherHooks {

namespace {

// Null and blank both come back as an empty string, and padding is cut, so comparisons of header
// texts do not see those differences.
QString Text(const Statement& st, const char* column)
{
    const Variant v = st.Value(QString::fromLatin1(column));
    return v.IsEmpty() ? QString() : v.ToString().trimmed();
}

// A null flag counts as not set.
bool Flag(const Statement& st, const char* column)
{
    const Variant v = st.Value(QString::fromLatin1(column));
    return !v.IsEmpty() && v.ToBool();
}

// A header's fields that the guard compares.
struct Header {
    // While false, the other fields keep their defaults, so a new voucher is judged as one that
    // was unsigned and unposted before the save.
    bool exists = false;
    // Null is read as 0, and CheckNumberAndIndex treats 0 or less as an index still to be
    // assigned.
    int docIndex = 0;
    Variant periodID;
    Variant numCa;
    QString docNum;
    Variant docDate;
    QString docStatus;
    bool approved = false;
    bool checked = false;
    bool posted = false;
    // 0 means unsigned, -1 a signature that is not a number, and other values are the number
    // stored in CashierID.
    int cashierID = 0;
    QString makerID;
    // The sign-off groups: approval, check, cashier (names, ids, dates).
    QList<Variant> approval{Variant(), Variant(), Variant()};
    QList<Variant> check{Variant(), Variant(), Variant()};
    // Ordered ID, name, date, unlike the two groups above, so the helpers in SignOffRefusal that
    // take the name at 0 and the ID at 1 fit approval and check but not this group.
    QList<Variant> cashier{Variant(), Variant(), Variant()};

    // The signature is derived from cashierID, so -1 counts as signed here as well.
    VoucherSignOff::State State() const { return {approved, checked, posted, cashierID != 0}; }
};

Header ReadHeader(GatewayQuery& query, int docEntry)
{
    Header h;
    Statement st = query.OpenStatement(
        QStringLiteral("SELECT DocIndex, PeriodID, NumCa, DocNum, DocDate, DocStatus, ApproveTag, CheckTag, DueTag, "
                       "MakerID, Ratifier, RatifierID, ApproveDate, Checker, CheckerID, CheckerDate, CashierID, "
                       "CashierName, CashierDate FROM T0210100 WHERE DocEntry = ?"),
        {Variant(docEntry)});
    if (!st.Next())
        return h;
    h.exists = true;
    const Variant index = st.Value(u"DocIndex");
    h.docIndex = index.IsEmpty() ? 0 : index.ToInt();
    h.periodID = st.Value(u"PeriodID");
    h.numCa = st.Value(u"NumCa");
    h.docNum = Text(st, "DocNum");
    h.docDate = st.Value(u"DocDate");
    h.docStatus = Text(st, "DocStatus");
    h.approved = Flag(st, "ApproveTag");
    h.checked = Flag(st, "CheckTag");
    h.posted = Flag(st, "DueTag");
    h.makerID = Text(st, "MakerID");
    const QString cashier = Text(st, "CashierID");
    bool number = false;
    // toInt yields 0 on failure, which would read as unsigned; `number` tells the cases apart.
    // "12" gives 12, an empty text stays 0, and "abc" becomes -1.
    h.cashierID = cashier.toInt(&number);
    if (!number && !cashier.isEmpty())
        h.cashierID = -1;   // a text that names no employee still counts as signed
    // Blank texts are normalised to an empty Variant so that a save turning null into '' does not
    // look like a changed sign-off. Other values are kept as read, untrimmed.
    const auto group = [&](std::initializer_list<const char16_t*> names) {
        QList<Variant> values;
        for (const char16_t* n : names) {
            const Variant v = st.Value(QStringView(n));
            // Empty texts and nulls are one "no value".
            values.append(v.IsEmpty() || (v.Type() == platform::VariantType::String && v.ToString().trimmed().isEmpty())
                              ? Variant()
                              : v);
        }
        return values;
    };
    h.approval = group({u"Ratifier", u"RatifierID", u"ApproveDate"});
    h.check = group({u"Checker", u"CheckerID", u"CheckerDate"});
    h.cashier = group({u"CashierID", u"CashierName", u"CashierDate"});
    return h;
}

// Every value of the voucher's lines in line order, as one text: two reads
// are equal exactly when no line was added, removed or changed.
QByteArray LinesImage(GatewayQuery& query, int docEntry)
{
    // The fixed order matters: the same lines read in another order would give another image and
    // look like a change. SELECT * makes every column of the table count.
    Statement st = query.OpenStatement(QStringLiteral("SELECT * FROM T0210120 WHERE DocEntry = ? ORDER BY DocIt"),
                                       {Variant(docEntry)});
    QByteArray image;
    while (st.Next()) {
        for (int i = 0; i < st.ColumnCount(); ++i) {
            const Variant v = st.Value(i);
            // Byte 1 stands for a missing value, 0x1f ends each value and 0x1e each line. Without
            // the separators the neighbours "ab", "c" and "a", "bc" would give the same image.
            image += v.IsEmpty() ? QByteArray("\x01") : v.ToString().toUtf8();
            image += '\x1f';
        }
        image += '\x1e';
    }
    return image;
}

struct Options {
    bool periodIndex = false;   // finance option 21: DocIndex restarts in each period
    bool signBeforeApproval = false;   // finance option 11
    // When set, the maker of a voucher may not approve it. It has its own column and is not part
    // of the FinOption packet.
    bool ratifierLimit = false;
};

// A missing settings row or an empty packet leaves the packet's options off, while a packet that
// cannot be decoded throws DataError and so ends the caller's check by exception, not through
// errorText.
Options ReadOptions(GatewayQuery& query)
{
    Options o;
    Statement st = query.OpenStatement(QStringLiteral("SELECT FinOption, RatifierLimit FROM T0100000 WHERE DefID = 1"), {});
    if (!st.Next())
        return o;
    // Read before the packet, so that the early return on an empty FinOption still keeps it.
    o.ratifierLimit = Flag(st, "RatifierLimit");
    const QString packet = Text(st, "FinOption");
    if (packet.isEmpty())
        return o;
    QString flags;
    try {
        const platform::DataPacket options = platform::DecodeXmlPacket(packet.toUtf8());
        const int at = options.FieldIndex(QStringLiteral("BooleanStr"));
        if (at >= 0 && !options.rows.empty()) {
            const Variant v = options.rows.front().values.value(at);
            flags = v.IsEmpty() ? QString() : v.ToString();
        }
    } catch (const platform::Error& e) {
        throw platform::DataError(QStringLiteral("账套的财务选项无法读取：%1").arg(e.Message()));
    }
    // Positions count from 1, and a string too short means off. With 15 characters, on(11) looks
    // at index 10 and on(21) is false.
    const auto on = [&](int position) { return position <= flags.size() && flags.at(position - 1) == u'1'; };
    o.periodIndex = on(21);
    o.signBeforeApproval = on(11);
    return o;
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
QString SignOffRefusal(GatewayQuery& query, const Header& stored, const Header& applied, const Session& session,
                       const Options& options)
{
    // Flags that differ between the two states tell which operation took place; the fields
    // belonging to it are then checked against that operation. A voucher inserted as already
    // approved counts as an approval starting from the unsigned state.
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
    // The ID is compared ignoring case, the name exactly once both sides are trimmed.
    const auto signedBySession = [&](const QList<Variant>& fields) {
        return SameUser(userID(fields), session.userID) && userFields(fields) == session.userName.trimmed();
    };
    const auto cleared = [](const QList<Variant>& fields) {
        for (const Variant& v : fields)
            if (!v.IsEmpty())
                return false;
        return true;
    };
    // Permission is judged on the state before the operation, since the state after it already
    // contains the result.
    const auto refusedBy = [&](Operation op) -> QString {
        if (!VoucherSignOff::Allowed(op, before, session.level, options.signBeforeApproval))
            return VoucherSignOff::RefusalText(op);
        return {};
    };

    // What changed must be one sign-off or its undo (the undone approval
    // also takes the signature away).
    if (approval) {
        // An undone approval may take the signature with it: approved and signed to neither passes
        // on as UndoApprove. An approval that also changes the signature is refused, as is either
        // together with a check.
        if (check || (signature && after.approved))
            return SignOffFieldsText();
        const Operation op = after.approved ? Operation::Approve : Operation::UndoApprove;
        if (QString refusal = refusedBy(op); !refusal.isEmpty())
            return refusal;
        if (op == Operation::Approve) {
            if (options.ratifierLimit && SameUser(applied.makerID, session.userID))
                return VoucherSignOff::MakerIsApproverText();
            if (!signedBySession(applied.approval))
                return QStringLiteral("凭证的审核人必须是当前登录的用户。");
            // DocStatus has to move with the flag: AC on approval, CG on its undo. The undo must
            // also leave the approval and cashier groups empty.
            if (applied.docStatus != u"AC")
                return SignOffFieldsText();
        } else {
            if (!cleared(applied.approval) || applied.docStatus != u"CG" || after.signedOff ||
                !cleared(applied.cashier))
                return SignOffFieldsText();
        }
    } else {
        // With the approval flag unchanged, the approver's name, ID and date must be as stored,
        // and DocStatus may not switch between CG and AC. A new voucher has an empty stored
        // status, so its first CG is not such a switch.
        if (applied.approval != stored.approval)
            return SignOffFieldsText();
        const bool draftOrApproved = (stored.docStatus == u"CG" && applied.docStatus == u"AC") ||
                                     (stored.docStatus == u"AC" && applied.docStatus == u"CG");
        if (draftOrApproved)
            return SignOffFieldsText();
    }
    if (check) {
        // Approval and check together were refused above, so a signature is the other change left
        // to rule out here.
        if (signature)
            return SignOffFieldsText();
        const Operation op = after.checked ? Operation::Check : Operation::UndoCheck;
        if (QString refusal = refusedBy(op); !refusal.isEmpty())
            return refusal;
        // A check must carry the session's user, whereas its undo must leave all three fields
        // empty.
        if (op == Operation::Check ? !signedBySession(applied.check) : !cleared(applied.check))
            return op == Operation::Check ? QStringLiteral("凭证的复核人必须是当前登录的用户。") : SignOffFieldsText();
    } else if (applied.check != stored.check) {
        return SignOffFieldsText();
    }
    // A signature that vanished with an undone approval was dealt with in the approval branch and
    // is not judged again as UndoCashier.
    if (signature && !approval) {
        const Operation op = after.signedOff ? Operation::Cashier : Operation::UndoCashier;
        if (op == Operation::Cashier) {
            // Cashiers are matched by employee number, not by user ID. Requiring a positive empID
            // also rules out the special values 0 and -1.
            if (session.empID <= 0 || applied.cashierID != session.empID)
                return VoucherSignOff::InvalidCashierText();
            Statement st = query.OpenStatement(
                QStringLiteral("SELECT CashierID FROM T0211100 WHERE CashierID = ? AND Frozen = 0"), {Variant(session.empID)});
            if (!st.Next())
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

// The line image is compared last, so the lines are read again only when the header fields agree.
// DocIndex, NumCa and DocNum are not compared here; changes to them reach CheckNumberAndIndex.
bool PostedVoucherChanged(GatewayQuery& query, int docEntry, const Header& stored, const QByteArray& storedLines,
                          const Header& applied)
{
    return applied.docDate != stored.docDate || applied.periodID != stored.periodID ||
           applied.docStatus != stored.docStatus || !applied.posted || applied.approved != stored.approved ||
           applied.checked != stored.checked || applied.approval != stored.approval || applied.check != stored.check ||
           applied.cashier != stored.cashier || LinesImage(query, docEntry) != storedLines;
}

void CheckNumberAndIndex(platform::sql::Connection& connection, GatewayQuery& query, int docEntry, const Header& stored,
                         const Header& applied, const Options& options, QString& errorText)
{
    // A number is unique within its period and NumCa, so moving a voucher to another period calls
    // for the search even if the number stays the same.
    const bool numberChanged = !stored.exists || applied.numCa != stored.numCa || applied.docNum != stored.docNum ||
                               applied.periodID != stored.periodID;
    const bool indexChanged = !stored.exists || applied.docIndex != stored.docIndex;
    if (!numberChanged && !indexChanged)
        return;
    // Taken before the duplicate search and the MAX query, because both results are acted on
    // afterwards. Saves that change neither number nor index return earlier and do not take it.
    LockRows::Take(connection, LockRows::Voucher);
    if (numberChanged && !applied.docNum.isEmpty()) {
        // The voucher's own row is already written at this point, so it has to be excluded by
        // DocEntry.
        Statement st = query.OpenStatement(QStringLiteral("SELECT TOP 1 DocEntry FROM T0210100 WHERE PeriodID = ? AND "
                                                          "NumCa = ? AND DocNum = ? AND DocEntry <> ?"),
                                           {applied.periodID, applied.numCa, Variant(applied.docNum), Variant(docEntry)});
        if (st.Next()) {
            errorText = QStringLiteral("输入凭证字号无效，凭证日期所在期间已经存在此凭证字号。");
            return;
        }
    }
    if (!indexChanged)
        return;
    const QString scope = options.periodIndex ? QStringLiteral(" AND PeriodID = ?") : QString();
    QList<Variant> values{Variant(docEntry)};
    if (options.periodIndex)
        values.append(applied.periodID);
    if (applied.docIndex > 0) {
        // Values must follow the order of the question marks: DocIndex, DocEntry, then PeriodID if
        // the index restarts in each period.
        QList<Variant> held{Variant(applied.docIndex)};
        held.append(values);
        Statement st = query.OpenStatement(
            QStringLiteral("SELECT TOP 1 DocEntry FROM T0210100 WHERE DocIndex = ? AND DocEntry <> ?") + scope, held);
        // A requested index that is free is kept, even if it leaves a gap. Otherwise the voucher
        // goes behind the highest one: with 1, 2 and 5 held by others, 3 stays 3, while 5 or 0
        // becomes 6.
        if (!st.Next())
            return;
    }
    Statement st = query.OpenStatement(QStringLiteral("SELECT MAX(DocIndex) FROM T0210100 WHERE DocEntry <> ?") + scope,
                                       values);
    // MAX over no rows returns one row holding null, which counts as 0, so the first voucher gets
    // index 1.
    const Variant max = st.Next() ? st.Value(0) : Variant();
    const int next = (max.IsEmpty() ? 0 : max.ToInt()) + 1;
    query.ExecuteStatement(QStringLiteral("UPDATE T0210100 SET DocIndex = ? WHERE DocEntry = ?"),
                           {Variant(next), Variant(docEntry)});
}

} // namespace

struct Stored {
    Header header;
    QByteArray lines;   // only of a voucher stored as posted
};

QString MissingBeforeHookText()
{
    return QStringLiteral("凭证保存时没有先经过服务器的保存前检查，不能保存。");
}

std::shared_ptr<const Stored> ReadStored(platform::sql::Connection& connection, int docEntry)
{
    platform::sql::SqlRewriter rewriter(connection.BackendKind(), &connection.Types());
    GatewayQuery query(connection, rewriter);
    auto stored = std::make_shared<Stored>();
    stored->header = ReadHeader(query, docEntry);
    // Only PostedVoucherChanged compares the lines, so other vouchers are spared the read.
    if (stored->header.exists && stored->header.posted)
        stored->lines = LinesImage(query, docEntry);
    return stored;
}

void CheckSave(platform::sql::Connection& connection, int docEntry, const Stored* stored, const Session& session,
               QString& errorText)
{
    // A null pointer means the earlier reading is absent; a new voucher instead has a Stored whose
    // header does not exist.
    if (!stored) {
        errorText = MissingBeforeHookText();
        return;
    }
    platform::sql::SqlRewriter rewriter(connection.BackendKind(), &connection.Types());
    GatewayQuery query(connection, rewriter);
    const Header applied = ReadHeader(query, docEntry);
    if (!applied.exists)
        return;   // deleted in this save: the bill rules decided that
    // Checked before the sign-offs, so that a changed posted voucher is answered with the posted
    // text and not with a sign-off refusal.
    const Header& before = stored->header;
    if (before.exists && before.posted &&
        PostedVoucherChanged(query, docEntry, before, stored->lines, applied)) {
        errorText = VoucherSignOff::PostedText();
        return;
    }
    const Options options = ReadOptions(query);
    errorText = SignOffRefusal(query, before, applied, session, options);
    if (!errorText.isEmpty())
        return;
    CheckNumberAndIndex(connection, query, docEntry, before, applied, options, errorText);
}

// Takes the run's entries that have no journal, finds the table of each object type through
// T0000040 and resets JrnlID on those documents. A type whose table cannot be resolved, or lacks
// the needed columns, is passed over without an error.
void ReleasePostingRun(platform::sql::Connection& connection, int postID)
{
    platform::sql::SqlRewriter rewriter(connection.BackendKind(), &connection.Types());
    GatewayQuery query(connection, rewriter);
    // Grouped by type so that table and columns are looked up once per type and not for each
    // document.
    std::map<int, QList<int>> byType;
    {
        Statement st = query.OpenStatement(
            QStringLiteral("SELECT ObjType, DocEntry FROM T0101058 WHERE PostID = ? AND JrnlID IS NULL"), {Variant(postID)});
        while (st.Next())
            byType[st.Value(0).ToInt()].append(st.Value(1).ToInt());
    }
    if (byType.empty())
        return;
    const QStringList tables = connection.Tables();
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    for (const auto& [objType, entries] : byType) {
        QString entryName;
        {
            Statement st = query.OpenStatement(QStringLiteral("SELECT EntryName FROM T0000040 WHERE EntryTag = ?"),
                                               {Variant(QString::number(objType))});
            if (st.Next())
                entryName = Text(st, "EntryName");
        }
        // The schema's own spelling of a table that exists, or nothing.
        QString table;
        for (const QString& t : tables)
            if (t.compare(entryName, Qt::CaseInsensitive) == 0)
                table = t;
        // A table name cannot be bound as a parameter and is put into the SQL text, so it must
        // exist in the schema and be a plain identifier; a name with a blank or a hyphen is
        // skipped.
        if (table.isEmpty() || !plainName.match(table).hasMatch())
            continue;
        bool hasEntry = false;
        bool hasJrnl = false;
        bool hasPostTag = false;
        // DocEntry and JrnlID are required for the update, while PostTag is optional and is reset
        // to 0 only where the table has it.
        for (const platform::sql::ColumnInfo& c : connection.Columns(table)) {
            hasEntry = hasEntry || c.name.compare(u"DocEntry", Qt::CaseInsensitive) == 0;
            hasJrnl = hasJrnl || c.name.compare(u"JrnlID", Qt::CaseInsensitive) == 0;
            hasPostTag = hasPostTag || c.name.compare(u"PostTag", Qt::CaseInsensitive) == 0;
        }
        if (!hasEntry || !hasJrnl)
            continue;
        const QString update = QStringLiteral("UPDATE %1 SET JrnlID = NULL%2 WHERE DocEntry = ?")
                                   .arg(table, hasPostTag ? QStringLiteral(", PostTag = 0") : QString());
        for (int entry : entries)
            query.ExecuteStatement(update, {Variant(entry)});
    }
}

} // namespace VoucherHooks
