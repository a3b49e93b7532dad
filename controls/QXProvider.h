#pragma once
// The data-packet provider: turns the result of a T-SQL text into data
// packets for client datasets and writes a client's delta back to the
// database, to one table or to a list of update tables.
//
// The source dataset is a gateway query (platform::sql::GatewayQuery): the
// text the provider composes from its own SQL and the client's command text
// is rewritten for the session's backend and run on its connection. Every
// request runs exactly one statement; GetRecords runs only a SELECT.
//
// The source dataset may instead be a local table (platform::ClientDataSet):
// GetRecords packs its rows (fields that are not data fields marked
// SERVER_CALC) and, with ResolveToDataSet, a delta is written through it by
// locating each row, editing, inserting or deleting and posting. Such an
// apply is all or nothing like a database transaction: the table is restored
// when more rows fail than allowed.
//
// Write targets come from the server, never from the delta: table and
// column names, key and update flags are taken from the provider's own
// result columns (their origin table and column, the table's primary key),
// its update tables and the connection's schema. The table name, origins and
// provider flags a delta claims are ignored; a delta that names another table
// than the provider's, or a field the provider does not return, fails its
// rows. Column names are checked against the target table's columns.
//
// Apply rules beyond the plain per-row loop:
//   - a statement that affects more than one row without
//     poAllowMultiRecordUpdates rolls the transaction back and aborts the
//     whole apply: the error count is set past the maximum (at least the
//     number of changed rows) and every row of the delta is reported in the
//     error packet as not applied;
//   - an INSERT or UPDATE for which no field qualifies is not sent to that
//     update table;
//   - update tables with the same table name each write with their own lists;
//   - a row written to several update tables runs under a savepoint, so a
//     failure in a later table undoes the earlier tables' writes of that row.
//
// Failures of requests are platform::Error with the provider's English
// messages.

#include "platform/core/Errors.h"
#include "platform/core/Variant.h"
#include "platform/data/AppServer.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DataPacket.h"
#include "platform/data/Params.h"
#include "platform/sql/Connection.h"
#include "platform/sql/GatewayQuery.h"
#include "platform/sql/StatementRuns.h"

#include <QHash>
#include <QObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <memory>
#include <unordered_map>
#include <vector>

class TQXCustomProvider;
class TQXBaseProvider;
class TQXDataSetProvider;
class TQXCustomResolver;
class TQXUpdateTree;
class TQXUpdateTables;


// Provider options.
enum TProviderOption : unsigned {
    poIncFieldProps = 0x0004,
    poReadOnly = 0x0020,
    poAllowMultiRecordUpdates = 0x0040,
    poDisableInserts = 0x0080,
    poDisableEdits = 0x0100,
    poDisableDeletes = 0x0200,
    poPropogateChanges = 0x1000,
    poAllowCommandText = 0x2000,
};
using TProviderOptions = unsigned;

// Fields of the WHERE clause of generated UPDATE and DELETE statements.
enum TUpdateMode { upWhereAll, upWhereChanged, upWhereKeyOnly };

enum TUpdateKind { ukModify, ukInsert, ukDelete };

// Answers of OnUpdateError.
enum TResolverResponse { rrSkip, rrAbort, rrMerge, rrApply, rrIgnore };

// Failure of the packet writer, with the writer's error code.
class QXEDSWriter : public platform::Error {
public:
    QXEDSWriter(const QString& message, int errorCode)
        : platform::Error(message, platform::ErrorCode::Format), m_errorCode(errorCode) {}
    int ErrorCode() const { return m_errorCode; }

private:
    int m_errorCode;
};

// ---------------------------------------------------------------- packet datasets

// A dataset over a delta, an error packet or an outgoing data packet. Its
// records are the changed rows of a delta (an rsOriginal row and the
// rsModified row after it are one record) or the rows of a data packet; each
// record has buffers for the values now stored on the server.
class TQXPacketDataSet {
public:
    TQXPacketDataSet() = default;
    explicit TQXPacketDataSet(platform::DataPacket packet) { SetPacket(std::move(packet)); }
    virtual ~TQXPacketDataSet() = default;

    void SetPacket(platform::DataPacket packet);
    // Reads packet where it lies, without a copy: the caller keeps it alive
    // and unchanged while this dataset reads it. The first value written
    // (SetNewValue, SetOldValue) copies it into the dataset's own packet,
    // which the dataset reads from then on.
    void ViewPacket(const platform::DataPacket& packet);
    const platform::DataPacket& Packet() const { return m_view ? *m_view : m_packet; }

    int FieldCount() const { return int(Packet().fields.size()); }
    const platform::FieldDesc& FieldDef(int index) const { return Packet().fields[index]; }
    int FieldIndex(const QString& name) const { return Packet().FieldIndex(name); }

    int RecordCount() const { return int(m_records.size()); }
    void First() { m_pos = 0; }
    void Next() { ++m_pos; }
    bool Eof() const { return m_pos >= RecordCount(); }
    int RecNo() const { return m_pos + 1; }   // 1-based
    void SetRecNo(int recNo) { m_pos = recNo - 1; }

    // rsModified, rsInserted, rsDeleted or rsUnmodified.
    std::uint8_t UpdateStatus() const;
    // The value before the change (Unassigned for an inserted row).
    platform::Variant OldValue(int field) const;
    // The old value as the delta holds it, without a copy; null where
    // OldValue answers Unassigned.
    const platform::Variant* OldValueIn(int field) const;
    // The value being written: Unassigned for a field a modified row leaves
    // unchanged and for a deleted row.
    platform::Variant NewValue(int field) const;
    // The new value as the delta holds it, without a copy; null where
    // NewValue answers Unassigned for the row's state.
    const platform::Variant* NewValueIn(int field) const;
    // The delta rows OldValueIn and NewValueIn read the current record's
    // values from (null where they give null).
    const platform::PacketRow* OldRow() const;
    const platform::PacketRow* NewRow() const;
    void SetNewValue(int field, const platform::Variant& value);
    void SetOldValue(int field, const platform::Variant& value);
    // The new value when there is one, else the old value.
    platform::Variant Value(int field) const;
    platform::Variant FieldValue(const QString& name) const;

    // Values now stored on the server (Unassigned: not read).
    platform::Variant CurValue(int field) const;
    virtual void SetCurValue(int field, const platform::Variant& value);
    bool HasCurValues() const;
    QList<platform::Variant> CurValues() const;
    void ClearCurValues();

protected:
    struct Record {
        int original = -1;   // rsOriginal row of a modified record
        int row = -1;        // the record's own row
        QList<platform::Variant> current;
    };
    Record& Current() { return m_records[size_t(m_pos)]; }
    const Record& Current() const { return m_records[size_t(m_pos)]; }

    // The packet a value is written into: a viewed one is copied first.
    platform::DataPacket& OwnPacket();
    // The records of Packet()'s rows, from the first.
    void IndexRecords();

    platform::DataPacket m_packet;
    const platform::DataPacket* m_view = nullptr;   // ViewPacket's packet until a value is written
    std::vector<Record> m_records;
    int m_pos = 0;
};

// The packet dataset of the delta tree, the error packet and OnGetData:
// writing an unassigned current value marks that field's current value as
// unset (the base class stores Null).
class TQXInternalPacketDataSet : public TQXPacketDataSet {
public:
    using TQXPacketDataSet::TQXPacketDataSet;
    void SetCurValue(int field, const platform::Variant& value) override;
};

// ---------------------------------------------------------------- field properties

// The FIELDPROPS attribute: the display properties of a field that differ
// from their defaults, as a text of "Name=Value" lines. (Form files store
// such properties in a binary stream format of a desktop platform; this text
// format is our own.) Values: Alignment taLeftJustify | taRightJustify |
// taCenter, Visible True | False, DisplayWidth a number, the others texts
// with "\\", "\n" and "\r" escaped. Unknown names are kept when read; lines
// without "=" are skipped. A client dataset applies the properties to the
// fields it creates from a packet.
class TQXPropWriter {
public:
    // Empty when the field has no property to store.
    static QString Write(const platform::Field& field);
};

class TQXPropReader {
public:
    static QList<std::pair<QString, QString>> Read(const QString& text);
};

// ---------------------------------------------------------------- packet writer

// Packet attributes and the check of field names.
class TQXCustomPacketWriter {
public:
    virtual ~TQXCustomPacketWriter() = default;
    // Throws QXEDSWriter for a name a packet cannot hold.
    static void CheckFieldName(const QString& name);
};

// The metadata and rows of a gateway query as a data packet: field types and
// sizes from the typed result columns, ORIGIN from their table and column,
// PROVFLAGS when they differ from pfInWhere | pfInUpdate, AutoInc for
// columns the database numbers.
class TQXDataPacketWriter : public TQXCustomPacketWriter {
public:
    // The fields of the query's current result.
    static QList<platform::FieldDesc> Metadata(platform::sql::GatewayQuery& query);
    // The field of one result column under the name Metadata gives it (an
    // untyped column typed from the current row's value).
    static platform::FieldDesc ColumnMetadata(platform::sql::GatewayQuery& query, int index, const QString& name);
    // Up to count rows (-1: all) from the current row on; recsOut gets the
    // number of rows written.
    static void WriteRows(platform::sql::GatewayQuery& query, const QList<platform::FieldDesc>& fields,
                          int count, int& recsOut, platform::DataPacket& packet);
    // The same rows straight into their binary encoding: the bytes equal
    // those of the packet the other form fills.
    static void WriteRows(platform::sql::GatewayQuery& query, const QList<platform::FieldDesc>& fields,
                          int count, int& recsOut, platform::BinaryRowsWriter& out);

    // The fields of a local table: data fields with their definition and
    // provider flags, calculated and lookup fields with SERVER_CALC = true;
    // with fieldProps their FIELDPROPS, with constraints required and readOnly.
    static QList<platform::FieldDesc> Metadata(const platform::ClientDataSet& dataSet, bool fieldProps,
                                               bool constraints);
    // Up to count rows (-1: all) from the table's current row on.
    static void WriteRows(platform::ClientDataSet& dataSet, int count, int& recsOut, platform::DataPacket& packet);
};

// ---------------------------------------------------------------- update tables

// A table a delta is written to, with the fields written to it and the
// fields that find its row.
class TQXUpdateTable {
public:
    QString Alias;
    QString Description;

    const QString& TableName() const { return m_tableName; }
    // A different name (exact comparison) discards both field lists.
    void SetTableName(const QString& name);
    platform::sql::GatewayQuery* DataSet() const { return m_dataSet; }
    void SetDataSet(platform::sql::GatewayQuery* dataSet) { m_dataSet = dataSet; }

    // Fields written and, unless UpdateMode is upWhereKeyOnly, the fields that
    // find the row. Read while empty with DataSet set, it is filled with the
    // columns of TableName.
    const QStringList& UpdateFieldList();
    const QStringList& KeyFieldList() const { return m_keyFields; }
    // Each line trimmed of blanks and control characters; empty lines skipped.
    void SetUpdateFieldList(const QStringList& fields);
    void SetKeyFieldList(const QStringList& fields);
    // A list as one text, names separated by ";", "," or line breaks.
    void SetUpdateFields(const QString& text);
    void SetKeyFields(const QString& text);

    TUpdateMode UpdateMode = upWhereAll;

private:
    QString m_tableName;
    platform::sql::GatewayQuery* m_dataSet = nullptr;
    QStringList m_updateFields;
    QStringList m_keyFields;
};

class TQXUpdateTables {
public:
    explicit TQXUpdateTables(TQXDataSetProvider* owner = nullptr) : m_owner(owner) {}

    TQXDataSetProvider* Owner() const { return m_owner; }
    int Count() const { return int(m_items.size()); }
    TQXUpdateTable& Items(int index) const { return *m_items[size_t(index)]; }
    TQXUpdateTable& AddUpdateTable();
    // Replaces the items by copies of source's.
    void Assign(const TQXUpdateTables& source);
    void Clear() { m_items.clear(); }
    // The first item whose TableName equals the name ignoring ASCII case.
    TQXUpdateTable* FindTable(const QString& name) const;
    // For each name of a ";"-separated list, FindTable's result (nullptr included).
    void GetTableList(QList<TQXUpdateTable*>& list, const QString& names) const;
    // Every item whose Alias equals the alias ignoring case.
    void GetAliasList(QList<TQXUpdateTable*>& list, const QString& alias) const;

    // Hands the dataset to every item.
    void SetDataSet(platform::sql::GatewayQuery* dataSet);

private:
    TQXDataSetProvider* m_owner;
    platform::sql::GatewayQuery* m_dataSet = nullptr;
    std::vector<std::unique_ptr<TQXUpdateTable>> m_items;
};

// ---------------------------------------------------------------- delta tree

// A field of a delta level with what the server knows of it.
struct TQXDeltaField {
    int index = -1;          // in the delta
    QString fieldName;
    QString columnName;      // last part of the origin, else the field name
    QString originTable;
    platform::FieldType type = platform::FieldType::Unknown;
    int size = 0;
    std::uint8_t providerFlags = 0;
    int tag = 0;             // 1: calculated on the server, never in a statement
    bool readOnly = false;
    bool dataField = true;
    bool known = true;       // the provider returns this field
    QList<std::pair<QString, QString>> properties;   // read from FIELDPROPS
};

// What a delta level's fields are on the server, worked out from the
// delta's and the provider's field lists (TQXUpdateTree); the same lists
// give the same map, so a resolver keeps the maps of the lists it met
// (TQXUpdateTree::FieldMaps).
struct TQXDeltaFieldMap {
    QList<TQXDeltaField> fields;
    QString refusal;
};

// One level of a delta.
class TQXUpdateTree {
public:
    // The maps of the field lists met lately, found by the lists' data (the
    // copies kept hold it, so it cannot change while kept) or, failing
    // that, by equal fields: decoded deltas of one shape mostly share their
    // field list, a provider answers its kept result fields, and a list
    // built anew with the same fields finds the same map (and so the
    // resolver's plans for it).
    class FieldMaps {
    public:
        std::shared_ptr<const TQXDeltaFieldMap> Find(const QList<platform::FieldDesc>& delta,
                                                     const QList<platform::FieldDesc>& server) const;
        void Keep(const QList<platform::FieldDesc>& delta, const QList<platform::FieldDesc>& server,
                  std::shared_ptr<const TQXDeltaFieldMap> map);

    private:
        struct Entry {
            QList<platform::FieldDesc> delta;
            QList<platform::FieldDesc> server;
            std::shared_ptr<const TQXDeltaFieldMap> map;
        };
        std::vector<Entry> m_entries;
    };

    // serverFields: the provider's own result fields; maps, when given,
    // answers a map worked out before and keeps a new one. The delta is read
    // where it lies (TQXPacketDataSet::ViewPacket): the caller keeps it alive
    // and unchanged while the tree lives.
    TQXUpdateTree(const platform::DataPacket& delta, const QList<platform::FieldDesc>& serverFields,
                  FieldMaps* maps = nullptr);

    TQXInternalPacketDataSet& Delta() { return m_delta; }
    const QList<TQXDeltaField>& Fields() const { return m_map->fields; }
    // The map of Fields(): the same object for every tree of the same lists
    // while the resolver keeps it.
    const std::shared_ptr<const TQXDeltaFieldMap>& FieldMap() const { return m_map; }
    // Why no row of this level can be applied; empty when they can.
    const QString& Refusal() const { return m_refusal; }
    void Refuse(const QString& message) { if (m_refusal.isEmpty()) m_refusal = message; }

    // Tells trees apart (a new tree at the address of a freed one has
    // another serial).
    quint64 Serial() const { return m_serial; }

    // The level's table (as the statements write it); empty when unknown.
    QString TableName;
    QString QuoteChar;       // empty: SQL-based dataset
    bool IsSQLBased = true;
    bool HasObjectFields = false;

private:
    TQXInternalPacketDataSet m_delta;
    std::shared_ptr<const TQXDeltaFieldMap> m_map;
    QString m_refusal;
    quint64 m_serial;
};

// ---------------------------------------------------------------- resolvers

// The loop over the changed rows of a delta: events, responses, the error
// count and the error packet.
class TQXCustomResolver {
public:
    explicit TQXCustomResolver(TQXBaseProvider* provider) : m_provider(provider) {}
    virtual ~TQXCustomResolver() = default;

    TQXBaseProvider* Provider() const { return m_provider; }

    // Writes the delta; returns the error packet (no fields and no rows when
    // no row failed).
    virtual platform::DataPacket ApplyUpdates(const platform::DataPacket& delta, int maxErrors, int& errorCount);
    // The current values of the rows of a packet (xrpRefresh).
    virtual platform::DataPacket RowRequest(const platform::DataPacket& row, int requestType);

protected:
    // The field maps of the deltas this resolver applied lately.
    TQXUpdateTree::FieldMaps m_fieldMaps;

    virtual void InternalBeforeResolve(TQXUpdateTree& tree) {}
    virtual void BeginUpdate() {}
    virtual void EndUpdate() {}
    virtual void InitTreeData(TQXUpdateTree& tree) {}
    virtual void FreeTreeData(TQXUpdateTree& tree) {}
    virtual void InitializeConflictBuffer(TQXUpdateTree& tree) = 0;
    virtual void DoUpdate(TQXUpdateTree& tree) = 0;
    virtual void DoDelete(TQXUpdateTree& tree) = 0;
    virtual void DoInsert(TQXUpdateTree& tree) = 0;
    // The server's fields for a delta.
    virtual QList<platform::FieldDesc> ServerFields() = 0;

    // Runs of inserts written as one statement. ApplyUpdates offers each
    // insert of a provider without record hooks and without propagation to
    // DeferInsert, which holds the row back (Deferred), refuses it (the row
    // is then resolved alone) or asks for the rows held to be written first
    // (Flush: the row does not join them). WriteDeferred writes the rows
    // held, in order, and answers how many of them are written: when that is
    // fewer than all, the statement that failed was undone, and ApplyUpdates
    // resolves the rest one by one, so a failing row fails with its own text
    // and MaxErrors counts as for rows resolved alone.
    //
    // Deletes are held back the same way (DeferDelete), also for a provider
    // with record hooks when it allows it (TQXBaseProvider::
    // HooksAllowBatchedDeletes): BeforeUpdateRecord runs for the row at its
    // turn, the delete statement of the rows held runs when they are
    // written, and AfterUpdateRecord of each row runs after that, in order.
    // A row WriteDeferred leaves unwritten is then deleted alone without its
    // BeforeUpdateRecord running again.
    // Inserts too are held with a BeforeUpdateRecord that only checks the
    // row (HooksAllowBatchedInserts).
    enum class Deferral { Refused, Deferred, Flush };
    virtual Deferral DeferInsert(TQXUpdateTree& tree) { return Deferral::Refused; }
    virtual Deferral DeferDelete(TQXUpdateTree& tree) { return Deferral::Refused; }
    virtual int WriteDeferred() { return 0; }

    // With poPropogateChanges: the values of a row just written as the
    // target now holds them, one per delta field (Unassigned: not known).
    virtual QList<platform::Variant> PropagatedValues(TQXUpdateTree& tree, TUpdateKind kind);
    // The answer to a row request for the rows of a packet: with xrpRefresh
    // the rows whose current values could be read, else the rows as sent;
    // with xrpFetchDetails each row gets its (empty) detail sets, since the
    // providers read flat result sets.
    platform::DataPacket RowRequestAnswer(TQXUpdateTree& tree, int requestType);

    // Raised by a statement that must abort the whole apply.
    class AbortApply : public platform::DataError {
    public:
        using platform::DataError::DataError;
    };
    // Thrown, while m_failFast is on, by the first row that fails, before
    // any error hook runs: the caller undoes the apply and runs it again
    // with m_failFast off, where each row fails as it does alone. Not a
    // std::exception, so that no handler of row errors takes it.
    struct RetryApply {};
    bool m_failFast = false;

private:
    // How much of a row ResolveRow does: all of it; all but the checks and
    // BeforeUpdateRecord (they ran when the row was held back); only
    // AfterUpdateRecord (the row was written with the rows held).
    enum class Stage { Full, SkipBefore, AfterOnly };
    // Deferral::Deferred when the row's statement was held back (defer:
    // deletes may be), Flush when the rows held must be written first (the
    // row is then resolved again from SkipBefore), else Refused: the row is
    // done.
    Deferral ResolveRow(TQXUpdateTree& tree, TUpdateKind kind, Stage stage, bool defer);
    platform::UpdateError ErrorOf(TQXUpdateTree& tree, TUpdateKind kind, const QString& message);

    TQXBaseProvider* m_provider;
};

// What TypedColumnValue does with a column's values, decided once from the
// column (ColumnCheckOf) for the values it takes as they are: a text within
// the column's size, an int in an integer column, a finite number below the
// bound of a numeric(p, s) (10^(p-s), none when p is not given or p-s is 300
// or more), a date in range, a logical value in a logical column.
// CheckedColumnValue returns such a value itself and sends any other to
// TypedColumnValue, so it gives the very value (or refusal) TypedColumnValue
// gives, without its conversion work for the values written most.
struct ColumnCheck {
    enum class Kind : std::uint8_t { Text, FixedText, Int32, Boolean, Number, Date, Other };
    Kind kind = Kind::Other;
    int size = 0;   // Text, FixedText: the column's size in characters (0: any)
    double bound = std::numeric_limits<double>::infinity();   // Number: magnitudes below it fit
};
// Writes each changed row as INSERT, UPDATE or DELETE statements run on the
// provider's dataset, once per update table, or once to the level's table.
class TQXSQLResolver : public TQXCustomResolver {
public:
    explicit TQXSQLResolver(TQXDataSetProvider* provider);

    // A statement and its parameters, as generated for the current record.
    struct GeneratedSQL {
        QStringList lines;
        QList<platform::Variant> params;
        QList<int> fields;   // delta fields of a SELECT's columns
        QString table;       // the target table
        // Within a running apply: which lines these are (the plans and shapes
        // they were built from), so a statement run again is found without
        // joining its text; empty when the lines were not built from shapes.
        QByteArray key;
        // An INSERT built from a plan: the plan's id and columns, and which
        // of them the row sets (ShapeKey's shape).
        quint64 plan = 0;
        QStringList planColumns;
        QByteArray shape;
        // A DELETE whose WHERE compares one key column alone, with a value:
        // that column (ColumnSql); empty otherwise.
        QString keyColumn;
        // An UPDATE made to be run at once (InternalDoUpdate) leaves its
        // values where they lie: refs[i] is the statement's i-th value, in
        // the delta's row or, made for the column, in converted, and params
        // stays empty. Valid while the delta's current row is unchanged.
        bool inPlace = false;
        std::vector<const platform::Variant*> refs;
        QList<platform::Variant> converted;
        qsizetype ValueCount() const { return inPlace ? qsizetype(refs.size()) : params.size(); }
        const platform::Variant& ValueAt(qsizetype i) const { return inPlace ? *refs[size_t(i)] : params[i]; }
        // The values as one list, in either form (a statement not kept, a
        // first rendering).
        QList<platform::Variant> Params() const
        {
            if (!inPlace)
                return params;
            QList<platform::Variant> list;
            list.reserve(qsizetype(refs.size()));
            for (const platform::Variant* v : refs)
                list.append(*v);
            return list;
        }
        QString Text() const { return lines.join(u'\n'); }
    };
    // The statements for one record (the tree's current record) of a kind,
    // one per target table, without running them; for tests and tools.
    QList<GeneratedSQL> GenerateStatements(TQXUpdateTree& tree, TUpdateKind kind);

    // Within one apply each distinct statement is rendered and prepared once
    // and run again with the values of each row (see CachedStatement).
    platform::DataPacket ApplyUpdates(const platform::DataPacket& delta, int maxErrors, int& errorCount) override;
    platform::DataPacket RowRequest(const platform::DataPacket& row, int requestType) override;

    bool UseFieldInUpdate(TQXUpdateTree& tree, const TQXDeltaField& field) const;
    bool UseFieldInWhere(TQXUpdateTree& tree, const TQXDeltaField& field, TUpdateMode mode) const;

protected:
    void InternalBeforeResolve(TQXUpdateTree& tree) override;
    void InitializeConflictBuffer(TQXUpdateTree& tree) override;
    void DoUpdate(TQXUpdateTree& tree) override { InternalDoUpdate(tree, ukModify); }
    void DoDelete(TQXUpdateTree& tree) override { InternalDoUpdate(tree, ukDelete); }
    void DoInsert(TQXUpdateTree& tree) override { InternalDoUpdate(tree, ukInsert); }
    Deferral DeferInsert(TQXUpdateTree& tree) override;
    // A row that sets the same columns of the same plan as the inserts held
    // (not mixed) joins them with its converted values alone; false when it
    // does not fit them (DeferInsert's general path decides then). answer:
    // Deferred, or Refused when a value does not convert.
    bool JoinHeldInsert(TQXUpdateTree& tree, Deferral& answer);
    // The same for a delete whose WHERE has the held deletes' plan and
    // shape: its compared old values alone; false when it does not fit
    // them (DeferDelete's general path decides then). answer: Deferred, or
    // Flush when a value does not convert.
    bool JoinHeldDelete(TQXUpdateTree& tree, Deferral& answer);
    // A delete of one target joins the deletes held before it that compare
    // the same fields the same way (a null old value as IS NULL): by a
    // single key column with a value they are written as one DELETE …
    // WHERE key IN (…) per chunk, else (on SQLite) as one DELETE whose
    // WHERE joins each row's own comparisons by OR. When a chunk removes
    // other than one row per delete it is undone and its rows are deleted
    // one by one, so a row gone or changed meanwhile fails with its own text.
    // On PostgreSQL the run also holds modifications of one UPDATE shape
    // (WriteJoinedDeletes writes both kinds).
    Deferral DeferDelete(TQXUpdateTree& tree) override;
    int WriteDeferred() override;
    void BeginUpdate() override;
    QList<platform::FieldDesc> ServerFields() override;

    virtual void DoExecSQL(const GeneratedSQL& sql);
    virtual void DoGetValues(TQXUpdateTree& tree, const GeneratedSQL& sql);
    QList<platform::Variant> PropagatedValues(TQXUpdateTree& tree, TUpdateKind kind) override;

private:
    // A field the current target considers: its column as the statements
    // name it and the column's schema entry.
    struct PlanField {
        const TQXDeltaField* field = nullptr;
        QString column;                     // ColumnSql of the column name
        platform::sql::ColumnInfo info;
        ColumnCheck check;                  // ColumnCheckOf(info)
        bool updatable = false;             // UseFieldInUpdate's test of the field itself
    };
    // What a row's UPDATE reads of each plan field (its delta index, the
    // check of its values, whether it is written), side by side: a row
    // reads these for every field, and a PlanField and its TQXDeltaField
    // lie in two other places each.
    struct PlanSlot {
        ColumnCheck check;
        int index = -1;                     // the field's index in the delta
        bool updatable = false;
    };
    // The fields a target considers for a field-name list, worked out once
    // per tree, with the statement lines already built for each shape (which
    // fields are set, which compared, which compared as IS NULL).
    struct Plan {
        quint64 id = 0;   // unique in the process: part of the statements' keys
        // The field map the plan's fields point into (a tree's FieldMap).
        std::shared_ptr<const TQXDeltaFieldMap> map;
        QString target;
        bool hasNames = false;
        QStringList names;
        QList<PlanField> fields;
        std::vector<PlanSlot> fieldSlots;   // one per field, in order
        QStringList columns;   // the fields' columns, in order
        QHash<QByteArray, QStringList> lines;
    };
    // A statement prepared once in an apply: rendered from the text with
    // values of the same types, and which value goes to each native
    // parameter.
    struct CachedStatement {
        platform::sql::StatementRuns statement;
        QList<int> order;
    };
    class StatementScope;

    Plan& PlanFor(TQXUpdateTree& tree, const QStringList* names);
    // The statement's lines for a shape key, built by build on first use.
    template <typename Build>
    const QStringList& ShapeLines(Plan& plan, const QByteArray& shape, Build build);
    // GeneratedSQL::key of the lines of a plan's shape.
    static QByteArray ShapeKey(const Plan& plan, const QByteArray& shape);
    qint64 RunStatement(platform::sql::GatewayQuery& ds, const GeneratedSQL& sql);
    // RunStatement of sql with the values of n rows in turn as its params
    // (sql.params empty), bound from the rows where they are: the total
    // values from values on, one row after the other.
    qint64 RunRows(platform::sql::GatewayQuery& ds, GeneratedSQL& sql, const platform::Variant* values,
                   qsizetype total, qsizetype n);
    // The apply's statement for sql's text and value types, rendered and
    // prepared on first use (while m_cacheStatements).
    CachedStatement& StatementFor(platform::sql::GatewayQuery& ds, const GeneratedSQL& sql);
    // After an INSERT into table: the numbers the database gave the
    // auto-increment fields of that table.
    void CaptureGenerated(TQXUpdateTree& tree, const QString& table);
    void InternalDoUpdate(TQXUpdateTree& tree, TUpdateKind kind);
    // inPlace: an UPDATE's values are left where they lie (GeneratedSQL::refs).
    QList<GeneratedSQL> Generate(TQXUpdateTree& tree, TUpdateKind kind, bool inPlace);
    // Appends a value of a field to sql's values as the column stores it
    // (ColumnValue), in sql's form.
    static void PutValue(GeneratedSQL& sql, const Plan& plan, int i, const platform::Variant& value);
    bool GenInsertSQL(TQXUpdateTree& tree, GeneratedSQL& sql);
    bool GenUpdateSQL(TQXUpdateTree& tree, GeneratedSQL& sql, const QString& alias);
    void GenDeleteSQL(TQXUpdateTree& tree, GeneratedSQL& sql, const QString& alias);
    // The WHERE lines of the current record, appended to sql's lines; with a
    // head (a DELETE's first line, known by letter in the shape) the lines
    // are the head and the WHERE lines, kept whole per shape and shared.
    void GenWhereSQL(TQXUpdateTree& tree, GeneratedSQL& sql, TUpdateMode mode, bool keyOnlyLists,
                     const QString& head = {}, char letter = 'W');
    // On SQLite, a WHERE's shape whose marks compare the whole primary key
    // by value: its other text columns marked 'p' ("+column = ?", looked up
    // through no index).
    void UnindexedComparisons(Plan& plan, char* shape);
    // The WHERE lines of a WHERE's shape (with a DELETE's head first, if
    // any), built once per plan and shape.
    const QStringList& WhereLines(Plan& plan, const QByteArray& shape, const QString& head);
    // While GenUpdateSQL's GenWhereSQL runs: only the WHERE's values and
    // shape are made (GenUpdateSQL looks its whole statement up first).
    bool m_whereLinesLater = false;
    Plan* m_wherePlan = nullptr;   // the plan of that WHERE's shape
    // Fields of the delta the current target considers, in field order.
    QList<const TQXDeltaField*> Considered(TQXUpdateTree& tree, const QStringList* names);
    QString ColumnSql(const QString& column) const;
    // The columns of a table (by lower-case name); throws when it does not
    // exist. A "dbo." owner and quotes around the name are not part of it.
    const QHash<QString, platform::sql::ColumnInfo>& TableColumns(const QString& table);
    // A delta value as the target table's column for the field stores it:
    // converted to the column's type and checked against its size; throws a
    // DataError naming the field when it does not fit.
    platform::Variant ColumnValue(const TQXDeltaField& field, const platform::Variant& value);
    static platform::Variant ColumnValue(const PlanField& field, const platform::Variant& value);

    TQXDataSetProvider* m_dsProvider;
    TQXUpdateTable* m_table = nullptr;        // current update table
    QString m_target;                          // current target table
    QHash<QString, QHash<QString, platform::sql::ColumnInfo>> m_columns;
    QHash<int, platform::Variant> m_generated;   // delta field -> generated value of the current row
    // Plans by field map, target and names, kept across applies (at most
    // KeptPlans); cleared with the columns.
    std::vector<std::unique_ptr<Plan>> m_plans;
    // Statements of the running apply, by text and value types; only while
    // m_cacheStatements (an apply is running), freed when it ends.
    std::unordered_map<QByteArray, CachedStatement> m_statements;
    QByteArray m_statementKey;   // StatementFor's key, its block kept from row to row
    bool m_cacheStatements = false;
    // The inserts DeferInsert holds: one statement's lines and key, the
    // values of each row. On PostgreSQL rows of one plan that set different
    // columns are held together (mixed): the statement names every column
    // one of them sets (shape) and a row gives DEFAULT for those it leaves
    // unset (shapes, one a row).
    // The rows' values are held one after the other in one list (no list
    // a row): row r is values[Start(r) … ends[r]); a row of a mixed run
    // holds only the values it sets.
    struct DeferredRun {
        TUpdateKind kind = ukInsert;
        QString table;
        QByteArray key;
        QStringList lines;
        QList<platform::Variant> values;
        QList<qsizetype> ends;
        quint64 plan = 0;
        QStringList columns;
        QByteArray shape;
        QList<QByteArray> shapes;
        bool mixed = false;

        qsizetype Rows() const { return ends.size(); }
        qsizetype Start(qsizetype r) const { return r == 0 ? 0 : ends[r - 1]; }
        qsizetype Width(qsizetype r) const { return ends[r] - Start(r); }
        const platform::Variant* Row(qsizetype r) const { return values.constData() + Start(r); }
        QList<platform::Variant> RowList(qsizetype r) const { return values.mid(Start(r), Width(r)); }
        // Row r's own statement: the run's text with that row's values.
        GeneratedSQL OneRow(qsizetype r) const
        {
            GeneratedSQL sql;
            sql.table = table;
            sql.key = key;
            sql.lines = lines;
            sql.params = RowList(r);
            return sql;
        }
        // Ends the row whose values were appended since the last row ended.
        void EndRow() { ends.append(values.size()); }
        // Drops the values appended since the last row ended.
        void DropOpenRow() { values.resize(ends.isEmpty() ? 0 : ends.back()); }
        void Append(QList<platform::Variant>&& row)
        {
            values.append(std::move(row));
            EndRow();
        }
    };
    DeferredRun m_deferred;
    int WriteDeferredDeletes(DeferredRun& run);
    // On PostgreSQL: the deletes or modifications of a run whose one-row
    // text the joined form cannot take, each by the run's one-row
    // statement, sent to the server together; rows written.
    // Rows before from are not written (written elsewhere already).
    int WriteDeferredEach(DeferredRun& run, qsizetype from = 0);
    // Kept from one apply to the next of this resolver while its connection
    // and that connection's schema (Types().AppendVersion) stay the same:
    // the columns of the target tables (m_columns), the ids of the plans by
    // what their statements' texts are made of, and the native text of each
    // statement with its parameter order, by the statement's key.
    struct Rendered {
        QString sql;
        QList<int> order;
    };
    std::unordered_map<QByteArray, Rendered> m_renders;
    QHash<QString, quint64> m_planIds;
    const void* m_cacheOwner = nullptr;
    QList<quint64> m_schemaVersion;
    // The native text of sql's statement and its parameter order, rendered
    // on first use (kept in m_renders when sql has a key).
    const Rendered& RenderedOf(platform::sql::GatewayQuery& ds, const GeneratedSQL& sql);
    // On PostgreSQL: the held run (deletes that compare every field, or
    // modifications of one UPDATE shape) as one DELETE … USING / UPDATE …
    // FROM unnest of the rows' values bound as arrays, up to 4,096 rows a
    // statement, RETURNING each row's number; a run whose one-row text has
    // another form goes to WriteDeferredEach. Rows written.
    int WriteJoinedDeletes(DeferredRun& run);
    // On PostgreSQL: a stretch of held deletes whose WHERE compares the
    // table's one-column integer key and values each of which compares
    // exactly, as one DELETE by the list of keys returning what each row's
    // WHERE compares, checked here (WriteJoinedDeletes; see the .cpp).
    bool WriteCheckedDeletes(DeferredRun& run, qsizetype& written, qsizetype stretch, const QByteArray& key,
                             const Rendered& checked);
    // Runs a stretch of held-back rows in the savepoint qx_runs (or the
    // fail-fast apply's); written answers whether each row removed exactly
    // one row. If not, or it throws, the stretch is undone (the fail-fast
    // apply is retried) and false is answered.
    bool KeepStretch(platform::sql::Connection& c, const std::function<bool()>& written);
};

// Writes each changed row through the provider's local table: the row is
// found by the fields the update mode names (their old values, nulls
// included), then edited and posted, deleted, or appended and posted.
class TQXDataSetResolver : public TQXCustomResolver {
public:
    explicit TQXDataSetResolver(TQXDataSetProvider* provider);

protected:
    void InternalBeforeResolve(TQXUpdateTree& tree) override;
    void BeginUpdate() override;
    void EndUpdate() override;
    void InitializeConflictBuffer(TQXUpdateTree& tree) override;
    void DoUpdate(TQXUpdateTree& tree) override;
    void DoDelete(TQXUpdateTree& tree) override;
    void DoInsert(TQXUpdateTree& tree) override;
    QList<platform::FieldDesc> ServerFields() override;
    QList<platform::Variant> PropagatedValues(TQXUpdateTree& tree, TUpdateKind kind) override;

private:
    platform::ClientDataSet& Target() const;
    // Moves to the row of the delta's current record; false when none matches.
    bool LocateRow(TQXUpdateTree& tree, TUpdateMode mode);
    // Writes the record's new values (the given values of an insert).
    void PutValues(TQXUpdateTree& tree);

    TQXDataSetProvider* m_dsProvider;
    platform::Bookmark m_position;
};

// ---------------------------------------------------------------- providers

class TQXProviderEvent;

// Provider base with the request operations and their events.
class TQXCustomProvider {
public:
    explicit TQXCustomProvider(const QString& name = {}) : Name(name) {}
    virtual ~TQXCustomProvider() = default;
    TQXCustomProvider(const TQXCustomProvider&) = delete;
    TQXCustomProvider& operator=(const TQXCustomProvider&) = delete;

    QString Name;   // the component name, used in messages
    bool Exported = true;
    TProviderOptions Options = 0;

    platform::DataPacket GetRecords(int count, int& recsOut, int options, const QString& commandText,
                                    platform::Variant& params, platform::Variant& ownerData);
    // GetRecords with the packet in its binary encoding: the same events
    // and effects, the bytes EncodeBinaryPacket gives for its packet.
    QByteArray GetRecordsBinary(int count, int& recsOut, int options, const QString& commandText,
                                platform::Variant& params, platform::Variant& ownerData);
    // Whether GetRecordsBinary writes the rows straight into their bytes
    // (no OnGetData to run over a packet, a query as the source); when not,
    // it only encodes the packet of GetRecords.
    virtual bool WritesRecordsBinary() const { return false; }
    platform::DataPacket ApplyUpdates(const platform::DataPacket& delta, int maxErrors, int& errorCount,
                                      platform::Variant& ownerData);
    void Execute(const QString& commandText, platform::Variant& params, platform::Variant& ownerData);
    platform::Variant GetParams(platform::Variant& ownerData);
    platform::DataPacket RowRequest(const platform::DataPacket& row, int requestType, platform::Variant& ownerData);
    platform::Variant DataRequest(const platform::Variant& input);

    using TRemoteEvent = std::function<void(TQXCustomProvider& sender, platform::Variant& ownerData)>;
    using TDataRequestEvent = std::function<platform::Variant(TQXCustomProvider& sender, const platform::Variant& input)>;
    TDataRequestEvent OnDataRequest;
    TRemoteEvent BeforeApplyUpdates, AfterApplyUpdates, BeforeGetRecords, AfterGetRecords;
    TRemoteEvent BeforeRowRequest, AfterRowRequest, BeforeExecute, AfterExecute;
    TRemoteEvent BeforeGetParams, AfterGetParams;

protected:
    virtual platform::DataPacket InternalApplyUpdates(const platform::DataPacket& delta, int maxErrors,
                                                      int& errorCount) = 0;
    virtual platform::DataPacket InternalGetRecords(int count, int& recsOut, int options,
                                                    const QString& commandText, platform::Variant& params) = 0;
    // The default encodes the packet of InternalGetRecords.
    virtual QByteArray InternalGetRecordsBinary(int count, int& recsOut, int options, const QString& commandText,
                                                platform::Variant& params);
    virtual platform::DataPacket InternalRowRequest(const platform::DataPacket& row, int requestType) = 0;
    virtual void InternalExecute(const QString& commandText, platform::Variant& params) = 0;
    virtual platform::Variant InternalGetParams() = 0;
    virtual void DoAfterApplyUpdates(platform::Variant& ownerData);
    virtual void DoBeforeApplyUpdates(platform::Variant& ownerData);
    virtual void DoAfterExecute(platform::Variant& params, platform::Variant& ownerData);
    virtual void DoBeforeExecute(const QString& commandText, platform::Variant& params, platform::Variant& ownerData);
    virtual void DoAfterGetParams(platform::Variant& ownerData);
    virtual void DoBeforeGetParams(platform::Variant& ownerData);
    virtual void DoAfterGetRecords(platform::Variant& ownerData);
    virtual void DoBeforeGetRecords(int count, int options, const QString& commandText, platform::Variant& params,
                                    platform::Variant& ownerData);
    virtual void DoAfterRowRequest(platform::Variant& ownerData);
    virtual void DoBeforeRowRequest(platform::Variant& ownerData);
    virtual platform::Variant DataRequestHandler(const platform::Variant& input);
};

// Owns the resolver, refuses deltas of a read-only provider and runs the
// OnGetData and OnUpdateData events over packet datasets.
class TQXBaseProvider : public TQXCustomProvider {
public:
    using TQXCustomProvider::TQXCustomProvider;
    ~TQXBaseProvider() override;

    TQXCustomResolver* Resolver();

    // Events of the resolver loop.
    using TUpdateErrorEvent = std::function<void(TQXBaseProvider& sender, TQXPacketDataSet& delta,
                                                 const platform::Error& e, TUpdateKind kind,
                                                 TResolverResponse& response)>;
    using TBeforeUpdateRecordEvent = std::function<void(TQXBaseProvider& sender, TQXPacketDataSet& delta,
                                                        TUpdateKind kind, bool& applied)>;
    using TAfterUpdateRecordEvent = std::function<void(TQXBaseProvider& sender, TQXPacketDataSet& delta,
                                                       TUpdateKind kind)>;
    using TProviderDataEvent = std::function<void(TQXBaseProvider& sender, TQXPacketDataSet& data)>;
    TProviderDataEvent OnGetData;      // the rows about to be sent; values may be changed
    TProviderDataEvent OnUpdateData;   // the delta about to be written; new values may be changed
    TUpdateErrorEvent OnUpdateError;
    TBeforeUpdateRecordEvent BeforeUpdateRecord;
    TAfterUpdateRecordEvent AfterUpdateRecord;
    // The record hooks hold when the deletes of an apply are written
    // together after BeforeUpdateRecord ran for each of them, and
    // AfterUpdateRecord runs for each after that: BeforeUpdateRecord of a
    // delete reads nothing another deleted row of the apply changes, and
    // AfterUpdateRecord of a delete needs its own row gone, not the next
    // row's hooks unrun. Without hooks deletes are written together anyway.
    bool HooksAllowBatchedDeletes = false;
    // The inserts of an apply are held back and written as runs although
    // BeforeUpdateRecord is set: the provider has no AfterUpdateRecord, and
    // its BeforeUpdateRecord of an insert only checks the row (it writes
    // nothing, never answers applied, reads nothing another row of the
    // apply writes, and answers the same when it runs again for the row).
    // It runs for each row at its turn, before the row joins the run; a row
    // it refuses is resolved alone after the rows held before it are
    // written, so it fails with its own text at its own place.
    bool HooksAllowBatchedInserts = false;

protected:
    virtual std::unique_ptr<TQXCustomResolver> CreateResolver() { return nullptr; }
    void FreeResolver() { m_resolver.reset(); }
    virtual platform::DataPacket CreateDataPacket(bool metaData, int count, int& recsOut);
    platform::DataPacket InternalApplyUpdates(const platform::DataPacket& delta, int maxErrors,
                                              int& errorCount) override;
    platform::DataPacket InternalRowRequest(const platform::DataPacket& row, int requestType) override;
    // The packet of OnGetData with the handler's changes.
    void RunGetData(platform::DataPacket& packet);

private:
    std::unique_ptr<TQXCustomResolver> m_resolver;
};

// A read of TQXDataSetProvider::StartRecordsBinary waiting for its packet:
// the statement it prepared (invalid when the read goes on from a result
// the query holds open) and the query's text and parameters it was made
// with, which the query shares with the session's other providers.
struct TQXRecordsRead {
    int count = -1;
    int options = 0;
    std::optional<platform::sql::Statement> statement;
    QString text;
    platform::Params params;
};

// Provider over a gateway query with the command-text rules, group SQL,
// update tables and an attached event component.
class TQXDataSetProvider : public TQXBaseProvider {
public:
    explicit TQXDataSetProvider(const QString& name = {});
    ~TQXDataSetProvider() override;

    TQXProviderEvent* ProviderEvent = nullptr;   // attached, not owned
    QString SQLText;
    QString SQLGroup;
    QString GroupProvider;
    TUpdateMode UpdateMode = upWhereAll;
    // Whether required and readOnly of the fields go into the packets.
    bool Constraints = true;

    TQXUpdateTables& UpdateTables() { return m_updateTables; }
    const TQXUpdateTables& UpdateTables() const { return m_updateTables; }
    // Copies the items; when the provider then has update tables,
    // ResolveToDataSet is turned off.
    void SetUpdateTables(const TQXUpdateTables& tables);

    // Write the delta through the dataset instead of generated SQL. A new
    // value frees the resolver; True empties UpdateTables.
    bool ResolveToDataSet() const { return m_resolveToDataSet; }
    void SetResolveToDataSet(bool on);

    // The source: a gateway query or a local table (setting one clears the other).
    platform::sql::GatewayQuery* DataSet() const { return m_dataSet; }
    // Also hands the dataset to every update table.
    void SetDataSet(platform::sql::GatewayQuery* dataSet);
    platform::ClientDataSet* LocalDataSet() const { return m_localDataSet; }
    void SetDataSet(platform::ClientDataSet* dataSet);

    // Sets the text the dataset runs from a client's command text.
    void SetCommandText(const QString& commandText);
    // The text SetCommandText hands to the dataset; nullopt when it hands
    // none (an empty command text with empty SQLText and SQLGroup).
    std::optional<QString> ComposeCommandText(const QString& commandText);
    // The same text composed around sql in place of the provider's own SQL
    // (SQLText, SQLGroup's, a group source SQLSOURCE names): what the
    // client's command text puts around the provider, for a check of what
    // it reads itself. The provider is left as it was.
    std::optional<QString> ComposeCommandTextAround(const QString& commandText, const QString& sql);
    // Hands the client's parameters to the dataset when they differ from the last.
    void SetParams(const platform::Variant& params);
    // Closes the dataset when the provider opened it.
    void Reset();

    // The level's table as the server names it: the origin table of the
    // first result column that has one, then OnGetTableName.
    QString TableName();
    // The provider's own result fields (of the last packet, else of its SQL).
    QList<platform::FieldDesc> ResultFields();

    // Events.
    using TGetGroupSQLText = std::function<void(void* sender, const QString& sqlProvider, QString& sqlText)>;
    TGetGroupSQLText OnGetGroupSQLText;
    std::function<void(TQXDataSetProvider& sender, platform::sql::GatewayQuery* dataSet, QString& tableName)> OnGetTableName;
    // properties: an array of [name, value] arrays added to the packet's attributes.
    std::function<void(TQXDataSetProvider& sender, platform::sql::GatewayQuery* dataSet, platform::Variant& properties)>
        OnGetDataSetProperties;

    virtual void InitUpdateTables() {}

    bool WritesRecordsBinary() const override { return !m_localDataSet && !OnGetData; }

    // GetRecordsBinary in two halves, so that the statements of several
    // reads can go to the database together (Connection::RunTogether)
    // between them: StartRecordsBinary runs the before-events, composes the
    // text and prepares its statement without running it (read.statement);
    // FinishRecordsBinary runs the statement unless it was run meanwhile,
    // writes the packet and runs the after-events. Between the halves of one
    // read other providers may run theirs on the same query; a read that
    // leaves a result open (count rows of more) must be finished before
    // another one starts. Together the halves give what GetRecordsBinary
    // gives (packet, recsOut, errors). Only for WritesRecordsBinary.
    void StartRecordsBinary(int count, int options, const QString& commandText, platform::Variant& params,
                            platform::Variant& ownerData, TQXRecordsRead& read);
    QByteArray FinishRecordsBinary(TQXRecordsRead& read, int& recsOut, platform::Variant& ownerData);

protected:
    platform::DataPacket InternalApplyUpdates(const platform::DataPacket& delta, int maxErrors,
                                              int& errorCount) override;
    platform::DataPacket InternalGetRecords(int count, int& recsOut, int options, const QString& commandText,
                                            platform::Variant& params) override;
    QByteArray InternalGetRecordsBinary(int count, int& recsOut, int options, const QString& commandText,
                                        platform::Variant& params) override;
    void InternalExecute(const QString& commandText, platform::Variant& params) override;
    platform::Variant InternalGetParams() override;
    void DoAfterApplyUpdates(platform::Variant& ownerData) override;
    void DoBeforeExecute(const QString& commandText, platform::Variant& params, platform::Variant& ownerData) override;
    void DoBeforeGetRecords(int count, int options, const QString& commandText, platform::Variant& params,
                            platform::Variant& ownerData) override;
    std::unique_ptr<TQXCustomResolver> CreateResolver() override;
    platform::DataPacket CreateDataPacket(bool metaData, int count, int& recsOut) override;

private:
    friend class TQXSQLResolver;
    friend class TQXDataSetResolver;
    // The gateway query; throws when there is none.
    platform::sql::GatewayQuery& RequireDataSet();
    // Throws "Missing DataSet property" when there is no source of either kind.
    void RequireSource() const;
    platform::DataPacket LocalGetRecords(int count, int& recsOut, int options);
    platform::DataPacket LocalApplyUpdates(const platform::DataPacket& delta, int maxErrors, int& errorCount);
    QString GroupWrap(const QString& text) const;
    void HandToDataSet(const QString& text);
    QString ComposeGroupText(const QString& commandText);
    QString ComposePlainText(const QString& commandText);
    QString ComposePlainTextOnce(const QString& commandText);
    void AddFlags(QList<platform::FieldDesc>& fields);
    // The halves of InternalGetRecordsBinary (the statement, the packet).
    void StartBinary(int options, TQXRecordsRead& read);
    QByteArray FinishBinary(TQXRecordsRead& read, int& recsOut);
    // The columns of a table as the schema declares them (keys, auto
    // increments): a table of the shared catalogue from the process-wide
    // answers kept per catalogue version, a session table from this
    // provider's answers kept while the connection's schema version holds;
    // asked again when refresh is set or the version changed.
    QList<platform::sql::ColumnInfo> TableColumnsOf(platform::sql::Connection& c, const QString& table, bool refresh);
    // Before the statement runs: asks again the columns of the tables the
    // kept fields came from when the schema changed since, so that no
    // catalogue look-up comes in the middle of the result.
    void RefreshTableColumns(platform::sql::GatewayQuery& ds);
    // The result fields of the query's current text (m_resultFields).
    void PrepareResultFields(platform::sql::GatewayQuery& ds);
    // The attributes OnGetDataSetProperties gives a packet with metadata.
    void AddDataSetProperties(bool metaData, platform::sql::GatewayQuery& ds, platform::AttributeList& attributes);

    platform::sql::GatewayQuery* m_dataSet = nullptr;
    platform::ClientDataSet* m_localDataSet = nullptr;
    bool m_resolveToDataSet = false;
    TQXUpdateTables m_updateTables{this};
    bool m_openedDataSet = false;
    bool m_hasParams = false;
    platform::Params m_lastParams;
    int m_recordsSent = 0;
    bool m_startedTransaction = false;
    QList<platform::FieldDesc> m_resultFields;
    QString m_resultFieldsText;
    struct TableColumns {
        QList<platform::sql::ColumnInfo> columns;
        QList<quint64> version;   // the connection's schema version they were asked at
    };
    QHash<QString, TableColumns> m_tableColumns;   // session tables, by lower-case name
    // The result fields last made from these result columns; the columns
    // the schema leaves untyped (their type comes from the first row of
    // each result) are made again from every result.
    QList<platform::sql::ResultColumn> m_keptColumns;
    QList<platform::FieldDesc> m_keptFields;
    QList<int> m_keptUntyped;
    QList<quint64> m_keptVersion;   // the connection's schema version of m_keptFields' flags

    // The read's plan and texts kept between reads: the query's rendering
    // of the command text for the parameters' names and types (see
    // GatewayQuery::ReadPlan), the last compositions of a client text
    // around an SQL (ComposePlainText: the read's and its client-part
    // check's) and the last text whose statements were counted.
    platform::sql::GatewayQuery::ReadPlan m_readPlan;
    // The result fields PrepareResultFields made last from m_keptFields: they
    // differ from them at the untyped columns alone.
    QList<platform::FieldDesc> m_keptResult;
    struct KeptComposition {
        QString commandText;
        QString sql;
        QString text;
        bool allowed = false;   // poAllowCommandText
        bool made = false;
    };
    KeptComposition m_composed[2];
    int m_composedNext = 0;
    QString m_countedText;
};

// The component forms place.
class TQXProvider : public TQXDataSetProvider {
public:
    using TQXDataSetProvider::TQXDataSetProvider;
};

// A second set of provider event handlers; of them the attached provider
// calls only AfterApplyUpdates.
class TQXProviderEvent {
public:
    explicit TQXProviderEvent(TQXCustomProvider* owner = nullptr) : m_owner(owner) {}
    TQXCustomProvider* Owner() const { return m_owner; }

    QString ProviderName;   // kept, not used
    TQXCustomProvider::TDataRequestEvent OnDataRequest;
    TQXCustomProvider::TRemoteEvent BeforeApplyUpdates, AfterApplyUpdates, BeforeGetRecords, AfterGetRecords;
    TQXCustomProvider::TRemoteEvent BeforeRowRequest, AfterRowRequest, BeforeExecute, AfterExecute;
    TQXCustomProvider::TRemoteEvent BeforeGetParams, AfterGetParams;
    TQXBaseProvider::TProviderDataEvent OnGetData, OnUpdateData;
    TQXBaseProvider::TUpdateErrorEvent OnUpdateError;
    TQXBaseProvider::TBeforeUpdateRecordEvent BeforeUpdateRecord;
    TQXBaseProvider::TAfterUpdateRecordEvent AfterUpdateRecord;

private:
    TQXCustomProvider* m_owner;
};

// The application-server interface in process, over one provider; the
// provider name argument of every call is ignored.
class TQXLocalAppServer : public platform::AppServer {
public:
    // Uses the provider and does not free it.
    explicit TQXLocalAppServer(TQXCustomProvider& provider) : m_provider(&provider) {}
    // Creates a provider on the dataset and frees it with itself.
    explicit TQXLocalAppServer(platform::sql::GatewayQuery& dataSet);
    // Creates a provider on the local table, resolving through it, and frees
    // it with itself.
    explicit TQXLocalAppServer(platform::ClientDataSet& dataSet);
    ~TQXLocalAppServer() override;

    TQXCustomProvider& Provider() const { return *m_provider; }

    platform::DataPacket AS_ApplyUpdates(const QString& providerName, const platform::DataPacket& delta, int maxErrors,
                                         int& errorCount, platform::Variant& ownerData) override;
    platform::DataPacket AS_GetRecords(const QString& providerName, int count, int& recsOut, int options,
                                       const QString& commandText, platform::Variant& params,
                                       platform::Variant& ownerData) override;
    platform::Variant AS_DataRequest(const QString& providerName, const platform::Variant& data) override;
    platform::Variant AS_GetProviderNames() override { return platform::Variant::Null(); }
    platform::Variant AS_GetParams(const QString& providerName, platform::Variant& ownerData) override;
    platform::DataPacket AS_RowRequest(const QString& providerName, const platform::DataPacket& row, int requestType,
                                       platform::Variant& ownerData) override;
    void AS_Execute(const QString& providerName, const QString& commandText, platform::Variant& params,
                    platform::Variant& ownerData) override;

private:
    TQXCustomProvider* m_provider;
    std::unique_ptr<TQXDataSetProvider> m_owned;
};

// ---------------------------------------------------------------- free functions

namespace QXProvider {

// The object held by the QObject*-typed property of that name; nullptr when
// the instance has no such property.
QObject* GetObjectProperty(const QObject* instance, const char* name);
// The text of the QString-typed property of that name; empty when there is none.
QString GetStringProperty(const QObject* instance, const char* name);
// An array of the lines as texts; Null for an empty list.
platform::Variant VarArrayFromStrings(const QStringList& strings);

// The update-table list as its editor shows it: the captions "Alias" and
// "TableName", and per item its alias (its index when the alias is empty)
// and its table name.
struct UpdateTableColumns {
    QStringList captions;
    QList<QStringList> rows;
};
UpdateTableColumns UpdateTableEditorColumns(const TQXUpdateTables& tables);

} // namespace QXProvider
