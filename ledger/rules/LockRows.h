#pragma once
// Named lock rows (table T0000039): a no-op UPDATE of a row holds it until
// the transaction that ran it ends, so takes guarded by one row run one
// session at a time (PostgreSQL: the row lock; SQLite: the file's write
// lock).
//
// "Voucher" guards every take of a voucher DocIndex (maximum + 1 in its
// scope, the duplicate-number check) and of a posting run PostID (maximum of T0101058 + 1): the 2101 hooks, the posting engine, the
// journal's import and delete batches and the deletion clean-up. Each takes
// it first in its transaction, before reading the maximum. Document numbers
// (T0000030/31) may be taken before it in the same transaction but never
// after it, so two sessions always lock in the same order.
//
// A row is taken once per transaction: the connection notes the take as a
// hold of its transaction (Connection::NoteHold), and a second Take finds it
// and runs nothing. On PostgreSQL every UPDATE of the row leaves a version
// that a long transaction cannot prune, so a run saving thousands of
// vouchers in one transaction would make each take slower than the last.
// A savepoint rolled back past the take forgets it (the row lock went with
// it), and the next Take runs the UPDATE again.
//
// Header-only: the server runs Take on its connection; a client that builds
// a batch puts Statement first in the batch it runs in one transaction.

#include "platform/core/Errors.h"
#include "platform/sql/Connection.h"

#include <QString>

namespace LockRows {

inline constexpr char16_t Voucher[] = u"Voucher";
// "StatementTemplet" guards the highest-id reads of statement templates
// and items (T0200096.TempID, T0200097.ItemID) and the saves of a
// template's item tree (modules/statementbook/TemplateStore.h).
inline constexpr char16_t StatementTemplet[] = u"StatementTemplet";

// The statement that takes the row named `name` (a constant of this file).
inline QString Statement(const char16_t* name)
{
    return QStringLiteral("UPDATE T0000039 SET LockName = LockName WHERE LockName = '%1'")
        .arg(QString::fromUtf16(name));
}

// The key of the row's hold in the connection's transaction.
inline QString HoldKey(const char16_t* name)
{
    return QStringLiteral("LockRows:") + QString::fromUtf16(name);
}

// Whether the open transaction already holds the row.
inline bool Held(platform::sql::Connection& connection, const char16_t* name)
{
    return connection.FindHold(HoldKey(name)) != nullptr;
}

// After a run of Statement(name) that changed `rows` rows (a caller that
// keeps the statement prepared): notes the hold, or fails when the set has
// no such row rather than running unguarded.
inline void Taken(platform::sql::Connection& connection, const char16_t* name, qint64 rows)
{
    if (rows != 1)
        throw platform::SqlError(QStringLiteral("锁定行 %1 不存在，账套数据不完整。").arg(QString::fromUtf16(name)));
    connection.NoteHold(HoldKey(name));
}

// Takes the row on the connection, which must hold a transaction, unless
// the transaction holds it already.
inline void Take(platform::sql::Connection& connection, const char16_t* name)
{
    if (!Held(connection, name))
        Taken(connection, name, connection.Execute(Statement(name)));
}

} // namespace LockRows
