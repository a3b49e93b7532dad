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

// Takes the row on the connection, which must hold a transaction; a set
// without the row fails rather than running unguarded.
inline void Take(platform::sql::Connection& connection, const char16_t* name)
{
    if (connection.Execute(Statement(name)) != 1)
        throw platform::SqlError(QStringLiteral("锁定行 %1 不存在，账套数据不完整。").arg(QString::fromUtf16(name)));
}

} // namespace LockRows
