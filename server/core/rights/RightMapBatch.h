#pragma once
// The batch half of the right map: what a parsed batch reads and writes,
// and whether the session may. A batch is checked whole on the rewriter's
// parse before any of it runs. See docs/server-rights.md ("Rights on the
// server", batches).
//
//   - Temporary tables (#name) are free to every batch.
//   - Tables whose rows a server rule guards (the cheques T0211800, the
//     cheque books T0211810) are written only in fixed statement forms
//     (TableUse::guardedWrites), and then by the rules below.
//   - Server-only tables (RightMap::IsServerOnlyTable) are never written,
//     but the current period of T0100000 by a declared batch.
//   - A permanent table is written (INSERT, UPDATE, DELETE, SELECT ... INTO,
//     DDL) only when it is an update table of a provider naming types whose
//     delta right the session holds (or of an unmapped one) and whose rows
//     need no checks of their own (rights, bills, module tree) and that no
//     open provider naming no type writes, or when the batch declares it ("-- writes: T…")
//     and a provider source declares it writable under object types the
//     session holds level 1 or 2 on (under the batch's own "-- rights:"
//     types when that provider names none). A declared table shared by
//     object types ("T0000080(ObjType)") is reached only in the rows of
//     types the batch may write.
//   - A permanent table is read only when an open provider reads it, or the
//     session has a level on a governing type of a provider that reads it
//     or lists it in "-- reads:".
//   - Under an access filter a direct read of a filtered provider's table is
//     refused, unless the batch's "-- rights:" types include one the session
//     has a level on whose provider lists the table in "-- reads:".
//   - "(#QX_Name#)" stands for the provider's SQL as the session may read
//     it; tables read inside it are the provider's, not the batch's.

#include "server/core/rights/RightMap.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace platform::sql {
class SqlRewriter;
namespace ast {
struct Batch;
struct Stmt;
}
} // namespace platform::sql

namespace RightMap {

// The declarations at the head of a batch text: comment lines
// "-- rights: 3303, 3307" and "-- writes: T0000080, T0200098" before the
// first statement.
struct BatchHeader {
    QList<int> types;
    QStringList writes;   // lower case
};
BatchHeader ReadBatchHeader(const QString& text);

// The permanent tables a batch reads and writes, lower case, each once.
struct TableUse {
    QStringList reads;
    QStringList writes;
    QStringList procedures;   // EXEC names, lower case, without "dbo." and ";1"
    // Written tables whose every write is an UPDATE setting only the voucher
    // link JrnlID (a posting's back-link: no change of a bill's content) or
    // the voucher lines' currency repair of the GL posting (ExchRate,
    // ItTotalFC, ItDebitFC, ItCreditFC).
    QStringList linkWrites;
    // Written tables whose every write is an UPDATE setting only voucher
    // sign-off and posting marks (Ratifier…ApproveTag, DocStatus,
    // StatusDesc, Checker…CheckTag, CashierID, DueTag, PurseBearer) or the
    // link: the GL journal's batch approval, check, signature and posting.
    // Allowed on a bill header only when the bill's own header provider
    // declares its table ("-- writes:") and the batch declares it too.
    QStringList markWrites;
    // Written tables with an UPDATE that signs a bill off at the approval
    // level: it sets an approval or check mark (Ratifier…ApproveTag,
    // Checker…CheckTag) or a state other than "CL"/"CA" that is no return
    // of posted rows to their state before the posting (see
    // docs/server-rights.md, "Rights on the server", sign-offs in batches).
    QStringList approvalWrites;
    // Written tables whose every write is an UPDATE setting only the current
    // general-ledger period (GLNowPeriodID): the options row's lock and the
    // period close. The only batch writes of a server-only table.
    QStringList periodWrites;
    // Written tables whose every write is an UPDATE setting columns to
    // themselves ("SET GLNowPeriodID = GLNowPeriodID"): a row lock that
    // changes nothing, allowed on the options row without declaration.
    QStringList lockWrites;
    // Tables shared by object types (BatchMap::TypeColumns): the types the
    // writes reach, when every write names them (WHERE <column> = n or IN
    // (n, …) as a condition of the whole statement, INSERT … VALUES with
    // the column); a table any write of which reaches other rows is in
    // unrestrictedRows.
    QHash<QString, QList<int>> rowTypes;
    QStringList unrestrictedRows;
    // Tables whose rows a server rule guards (the cheques and cheque books)
    // written by a statement outside the table's batch forms (the unused
    // ranges of one book deleted, one book's print template set): refused.
    QStringList guardedWrites;
    // The signers an UPDATE writes into a permanent table (Ratifier,
    // RatifierID, Checker, CheckerID, CashierID set to anything but
    // themselves): NULL, a literal (its text), or another expression.
    struct Signer {
        QString table;    // lower case
        QString column;   // as written
        bool null = false;
        bool literal = false;
        QString value;    // the literal's text
    };
    QList<Signer> signers;
    // The UPDATEs that approve (sign-offs setting Ratifier or RatifierID to
    // a value, ApproveTag to anything but 0, or a state other than "CG",
    // "CL", "CA"), each with the permanent table it writes (lower case): the
    // batch runner checks their rows' maker (RatifierLimit) as they run.
    std::vector<std::pair<const platform::sql::ast::Stmt*, QString>> approvals;
};

// The session user a batch runs for: sign-offs name no one else.
struct BatchUser {
    QString userID;
    QString userName;
    int empID = 0;
};
// The document and operation hooks run through their own calls only.
bool IsHookProcedure(const QString& lowerName);
// Tokens whose text position lies in one of the skipped ranges [from, to)
// are not the batch's own (provider SQL put in for a token).
// typeColumns: lower-case table → the column carrying its rows' type.
TableUse TablesOfBatch(const platform::sql::ast::Batch& batch,
                       const std::vector<std::pair<int, int>>& skipped = {},
                       const QHash<QString, QString>& typeColumns = {});

// The tables a provider's SQL reads (lower case): from its parse, or from
// the names after FROM and JOIN when it does not parse.
QStringList TablesOfSql(const platform::sql::SqlRewriter& rewriter, const QString& sql);

// What a client statement is composed around, for its read check: the
// tables of the provider whose SQL it puts in (a command text's provider,
// GetReportData's: they pass an access filter's rule, nothing more); in a
// batch the tables of its "(#QX_Name#)" providers and the tables it may
// write (the batch's own reads of them were checked on its parse by
// BatchMap::Refusal) and its "-- rights:" types.
struct ReadContext {
    QSet<QString> providerTables;   // lower case
    QSet<QString> batchTables;      // lower case
    QList<int> types;
};

// What the session's providers allow batches; built once per set of
// providers.
class BatchMap {
public:
    struct Provider {
        QString name;
        ProviderRights rights;
        QStringList updateTables;   // lower case
        QStringList sqlTables;      // lower case, from TablesOfSql
        bool filtered = false;      // the session's access filter wraps it
    };
    void Add(const Provider& provider);

    // The refusal of a batch, empty when it may run. The signers a batch
    // writes into a sign-off table (a bill header its own provider
    // declares) are NULL or literals naming the session user (CashierID:
    // the user's employee id).
    QString Refusal(const TableUse& use, const BatchHeader& header, const SessionLevels& levels,
                    const BatchUser& user) const;
    // The types of a sign-off table (lower case) as its header provider
    // names them; empty for other tables.
    QList<int> SignOffTypes(const QString& table) const { return m_markTypes.value(table); }
    // The refusal of a client statement's read of a permanent table (lower
    // case, as the database found it), empty when it may read it: by the
    // read rules of batches, where a table under an access filter is read
    // only inside the SQL of a provider the statement is composed around
    // (or under a declaring batch's types); so is a table of a provider
    // whose rows carry their type ("column:") that nothing opens.
    QString ReadRefusal(const QString& table, const ReadContext& context, const SessionLevels& levels) const;
    // The refusal of a read by the client's own part of a statement composed
    // around a provider (its command text, a report's SQL around the marker),
    // found on its parse with the provider's SQL left out: a table that is
    // read only inside a provider's SQL (under an access filter, rows that
    // carry their type) is refused there as a direct read, so a UNION, a
    // subquery, a CTE or a join in the client's text cannot read it again
    // past the provider's condition. Other tables are left to the database's
    // check of the whole statement.
    QString ClientPartRefusal(const QString& table, const SessionLevels& levels) const;
    // The tables of a provider's SQL (lower-case name); empty when unknown.
    QStringList ProviderTables(const QString& provider) const { return m_providerTables.value(provider.toLower()); }
    // Declared tables shared by object types: lower-case table → its type column.
    const QHash<QString, QString>& TypeColumns() const { return m_typeColumns; }

private:
    // Readable tables: open to everyone, or under one of the types.
    QSet<QString> m_openReads;
    QHash<QString, QList<int>> m_readTypes;
    QHash<QString, QList<int>> m_declaredReadTypes;   // "-- reads:" only
    // Writable tables through an update table (types empty: no type check).
    QHash<QString, QList<QList<int>>> m_updateWrites;
    QSet<QString> m_checkedRows;                       // update tables whose rows have checks
    QSet<QString> m_openWritten;                       // update tables of open providers naming no type
    QSet<QString> m_markDeclared;                      // bill headers whose own provider declares them
    QHash<QString, QList<int>> m_markTypes;            // those headers → their provider's types (the approval's)
    QHash<QString, QList<QList<int>>> m_declaredWrites; // "-- writes:" (empty list: the batch's types)
    QHash<QString, QString> m_filteredBy;              // table → filtered provider reading it
    QHash<QString, QStringList> m_providerTables;      // lower-case provider name → its SQL's tables
    QSet<QString> m_rowTyped;                          // tables of providers whose rows carry their type
    QHash<QString, QString> m_typeColumns;             // shared declared tables → type column
};

} // namespace RightMap
