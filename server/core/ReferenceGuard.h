#pragma once
// Rows that other rows name cannot be deleted. One table says, per code
// table, which column is the code and which columns elsewhere name it;
// a delete through any provider that writes a listed table is checked
// inside the apply's transaction against what is stored (never against
// what the client sent). A column given by name alone is looked for in
// every table of the account set (so document lines and tables a later
// build adds are covered without listing them). A refusal names the
// kind of row ("存货组", "税码", ...); the client shows its fixed
// "数据已被使用，或其他用户已修改数据。" outside design mode.
//
// The item record's companion rule is here too: an item row written
// through the item record provider carries its five companion keys equal
// to its PartID, and an item that lacks a companion row gets it before
// the update (see docs/modules.md "The item record").

#include "platform/core/Variant.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace platform::sql {
class Connection;
class GatewayQuery;
} // namespace platform::sql

namespace ReferenceGuard {

// A column that names a code: in one table, or (table empty) in every
// table of the set that has a column of that name.
struct Reference {
    QString table;
    QString column;
};

struct Guarded {
    QString table;      // the code table
    QString key;        // its code column
    QString what;       // the row's kind in messages
    QList<Reference> references;
};

// The code tables and their references.
const QList<Guarded>& Table();
// The entry of a code table (ignoring case), or nullptr.
const Guarded* Find(const QString& table);

// Every (table, column) of the live schema a reference stands for, but the
// code table's own key column.
QList<Reference> Resolve(platform::sql::Connection& db, const Guarded& guarded);

// The refusal when a stored row names key, else an empty text. The
// property values (T0101020) are named by their value text in the items'
// custom column of their PropID; that check is PropertyValueInUse.
QString InUse(platform::sql::GatewayQuery& query, const Guarded& guarded, const platform::Variant& key);
// The same over references resolved before (Resolve), for a caller that
// checks many deletes with one schema. The check is one statement
// (UsageStatement, a parameter a reference, each the key).
QString InUse(platform::sql::GatewayQuery& query, const Guarded& guarded, const QList<Reference>& resolved,
              const platform::Variant& key);
QString UsageStatement(const QList<Reference>& resolved);
QString PropertyValueInUse(platform::sql::GatewayQuery& query, const platform::Variant& propIndex);

// The item record provider and its companion tables (table, key column).
extern const QString ItemRecordProvider;
const QList<std::pair<QString, QString>>& Companions();

} // namespace ReferenceGuard
