#pragma once
// The in-memory table every data module and form works on: fields, a
// cursor, editing states and their events, a change log with deltas for a
// provider, filters, indexes and ranges, clones sharing the same rows, and
// data packets in and out.
//
// Events are std::function members. An exception thrown from a Before*
// event (Abort() among them) stops the operation and travels on to the
// caller. Datasets are not thread-safe; a dataset and its clones belong to
// one thread.

#include "platform/core/Variant.h"
#include "platform/data/AppServer.h"
#include "platform/data/DataPacket.h"
#include "platform/data/DataSetListener.h"
#include "platform/data/Field.h"
#include "platform/data/FieldDefs.h"
#include "platform/data/FilterExpression.h"
#include "platform/data/Params.h"
#include "platform/data/RowStore.h"

#include <QString>
#include <functional>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

namespace platform {

namespace detail {
class RowStore;
struct Record;
class PackedRow;
class RowLayout;
} // namespace detail

enum DataSetState : std::uint8_t {
    dsInactive,
    dsBrowse,
    dsEdit,
    dsInsert,
    dsSetKey,       // between SetRangeStart/SetRangeEnd and ApplyRange: fields hold the range keys
    dsCalcFields,   // inside OnCalcFields
    dsFilter,       // inside OnFilterRecord: fields show the row under test
};

enum UpdateStatus : std::uint8_t { usUnmodified, usModified, usInserted, usDeleted };

// StatusFilter: a set of these bits; 0 shows every row that is not deleted.
enum UpdateStatusFlag : unsigned {
    usfUnmodified = 1u << usUnmodified,
    usfModified = 1u << usModified,
    usfInserted = 1u << usInserted,
    usfDeleted = 1u << usDeleted,
};

enum LocateOption : unsigned {
    loCaseInsensitive = 0x1,
    loPartialKey = 0x2,   // a text value matches the beginning of the field
};

enum UpdateKind : std::uint8_t { ukModify, ukInsert, ukDelete };

enum ReconcileAction : std::uint8_t {
    raSkip,      // keep the change in the log and go on
    raAbort,     // keep it and stop handling the remaining errors (they stay too)
    raMerge,     // keep the change, taking the server's values as the new base
    raCorrect,   // keep the change with the values set through Field::SetNewValue
    raCancel,    // undo the change
    raRefresh,   // undo the change and take the server's current values
};

// A position of the cursor that survives inserts, deletes and index changes.
// Bookmarks of a dataset are valid for its clones.
struct Bookmark {
    const void* store = nullptr;
    std::uint32_t id = 0;
    bool IsEmpty() const { return id == 0; }
    friend bool operator==(const Bookmark&, const Bookmark&) = default;
};

// The rows and the change log of a dataset as they were at one moment,
// sharing the dataset's row blocks (taking one copies no values).
class DataSetSnapshot {
public:
    bool IsEmpty() const { return !m_store; }

private:
    friend class ClientDataSet;
    std::shared_ptr<const detail::RowStore> m_store;
};

// An error of one row of an apply as OnReconcileError sees it.
struct ReconcileError {
    QString message;
    int errorCode = 0;
    QString context;
};

class ClientDataSet {
public:
    ClientDataSet();
    explicit ClientDataSet(const QString& name);
    ~ClientDataSet();
    ClientDataSet(const ClientDataSet&) = delete;
    ClientDataSet& operator=(const ClientDataSet&) = delete;

    const QString& Name() const { return m_name; }
    void SetName(const QString& name) { m_name = name; }
    int Tag() const { return m_tag; }
    void SetTag(int tag) { m_tag = tag; }

    // ---- structure
    FieldDefs& GetFieldDefs() { return m_fieldDefs; }
    IndexDefs& GetIndexDefs() { return m_indexDefs; }
    int FieldCount() const { return int(m_fields.size()); }
    Field& Fields(int index) const;
    Field* FindField(const QString& name) const;   // ignores case; nullptr when missing
    // Changes whenever fields may have been freed or rebuilt (open, close,
    // ClearFields), also while controls are disabled: holders of Field
    // pointers compare it before they use one. A reopen that takes every
    // field of the Close again (the same columns, no field added or removed
    // meanwhile) gives back the generation they had: what was looked up
    // under it (a Field pointer, a parsed filter) holds again. Generations
    // are unique in the process: a dataset made where another was freed
    // never takes one the other had.
    std::uint64_t FieldsGeneration() const { return m_fieldsGeneration; }
    // Changes whenever the rows this cursor shows may have changed: their
    // values, number or order, or which rows show (open, close, load, an
    // append, post, delete, cancel, revert or merge of the log, on this
    // cursor or another on the same rows, a filter, range, status filter
    // or index change). Unique in the process as FieldsGeneration is:
    // holders of a row number found for a key compare it before they take
    // the row again. Moving the cursor leaves it as it is.
    std::uint64_t ContentsGeneration() const { return m_contentsGeneration; }
    Field& FieldByName(const QString& name) const; // throws DataError "Field 'X' not found"
    // Fields added before opening keep their properties and events across
    // Close and Open; data fields bind to the packet's field of that name.
    Field& AddField(const QString& name, FieldType type, int size = 0);
    Field& AddCalculatedField(const QString& name, FieldType type, int size = 0);
    Field& AddLookupField(const QString& name, FieldType type, int size, const QString& keyFields,
                          ClientDataSet* lookupDataSet, const QString& lookupKeyFields,
                          const QString& lookupResultField);
    // Removes every field (the dataset must be closed).
    void ClearFields();
    // "A;B": one value or a VariantArray of values.
    Variant FieldValues(const QString& names) const;
    void SetFieldValues(const QString& names, const Variant& values);

    // ---- opening and closing
    // A local table from the field definitions (or the persistent data fields).
    void CreateDataSet();
    // Opens from the remote server (ProviderName). SetData, CreateDataSet and
    // LoadFromFile open a local dataset.
    void Open();
    // The data fields a dataset built (not the persistent ones) outlive a
    // Close: the next open on the same columns (names, types and sizes in
    // order) takes the same Field objects again, set back to what building
    // them from the new packet gives (properties set and event handlers are
    // cleared), so a Field pointer held over a Close and reopen stays valid.
    // An open on other columns builds new fields: the old ones are destroyed
    // then and pointers to them must not be used.
    void Close();
    // Close and open again on the same columns with no rows, without asking
    // the provider: the packet attributes and parameters of the rows held
    // stay, as a provider gives them for every read of the same columns
    // (a document's empty read after one of its rows). The events are those
    // of Close and of an open from a packet (BeforeClose, AfterClose,
    // BeforeOpen, AfterOpen, AfterScroll; no Before/AfterGetRecords), and
    // the fields are taken again as Close describes. A closed dataset opens
    // as Open does.
    void ReopenEmpty();
    bool Active() const { return m_state != dsInactive; }
    void SetActive(bool active) { active ? Open() : Close(); }
    DataSetState State() const { return m_state; }
    // Deletes every row and clears the change log.
    void EmptyDataSet();
    // Becomes an open, empty local table with source's fields.
    void CopyStructure(const ClientDataSet& source);
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool on) { m_readOnly = on; }

    // ---- cursor
    void First();
    void Last();
    void Next() { MoveBy(1); }
    void Prior() { MoveBy(-1); }
    int MoveBy(int distance);
    bool Eof() const { return m_eof; }
    bool Bof() const { return m_bof; }
    bool IsEmpty() const;
    int RecordCount() const;
    // 1-based position; -1 when there is no current row (empty, or inserting).
    int RecNo() const;
    void SetRecNo(int recNo);
    Bookmark GetBookmark() const;
    void GotoBookmark(const Bookmark& bookmark);   // throws DataError when the row is gone
    bool BookmarkValid(const Bookmark& bookmark) const;
    int CompareBookmarks(const Bookmark& a, const Bookmark& b) const;
    // The bookmark of a row of the current view (0-based), without moving
    // the cursor; empty when there is no such row.
    Bookmark BookmarkAt(int row) const;
    bool Locate(const QString& keyFields, const Variant& keyValues, unsigned options = 0);
    Variant Lookup(const QString& keyFields, const Variant& keyValues, const QString& resultFields);
    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return m_disableCount > 0; }

    // Reads any row of the current view without moving the cursor (views
    // and grids); row is 0-based.
    Variant ValueAt(int row, int fieldIndex);
    // The same for a stored text column (String, FixedChar, WideString,
    // Memo, WideMemo, Guid), without copying the text: the view points into
    // the row (or the pending edit) and is valid until that row, the edit
    // or the dataset changes. A null value is a null view; any other column
    // fails.
    QStringView TextViewAt(int row, int fieldIndex);
    // TextViewAt of every row of the view, in view order, into out (its
    // old contents replaced): the checks once, not once a row. The views
    // hold while the rows and the edit stay as they are.
    void TextViewsAt(int fieldIndex, std::vector<QStringView>& out);
    QString DisplayTextAt(int row, int fieldIndex);
    // While inserting: the 0-based view position the new record is shown at
    // (the row it goes before, or the row count when appending); else -1.
    int InsertPosition() const { return m_state == dsInsert ? m_insertPos : -1; }

    // ---- editing
    void Append();
    void Insert();   // before the current row
    void Edit();
    void Post();
    void Cancel();
    void Delete();
    void AppendRecord(const VariantArray& values);
    // Gives a data field one value in every row of the current view, logged
    // and checked as an Edit, an assignment and a Post of each row would be
    // (the field's conversion, a read-only dataset or field, required
    // fields, the order of the view); a pending edit is posted first. No
    // per-row events fire (edit, post, scroll, the field's OnValidate and
    // OnChange); the cursor stays on its row and listeners and clones are
    // told once.
    void SetFieldInAllRows(Field& field, const Variant& value);
    // Gives several data fields new values row by row in one pass over the
    // current view: fill(row, values) gets the 0-based row and the fields'
    // values in that row (in the order of fields), changes them and returns
    // whether the row is written. Checked and logged as SetFieldInAllRows
    // (conversions, read-only dataset or fields, required fields; all rows
    // are checked before any is written); fill may read rows with ValueAt.
    // How fill gets and gives the values:
    enum class RowFill {
        // values hold the row's values; each is converted and written back.
        Prefilled,
        // values start unassigned (nothing is read from the row for them);
        // a value fill leaves unassigned keeps the row's value as it is (not
        // converted, not written); each value given is converted as an
        // assignment converts it. A row fill takes is logged once even when
        // it is given no value.
        Given,
        // As Given, and each value given is already as its field stores it:
        // what Field::Convert gave for that field, or a value read from a
        // field of the same type and size. It is stored as it is.
        GivenConverted,
    };
    void SetFieldsInRows(const QList<Field*>& fields,
                         const std::function<bool(int row, QList<Variant>& values)>& fill,
                         RowFill mode = RowFill::Prefilled);
    void InsertRecord(const VariantArray& values);
    // True when both datasets are open on the same stored columns: names
    // (ignoring case), types and sizes in the same order, and no nested
    // detail columns. Calculated and lookup fields do not count.
    bool SameColumns(const ClientDataSet& other) const;
    // Appends copies of source's rows (0-based positions in source's
    // current view, in the given order) whole, sharing their value blocks
    // (no value is read or converted): logged as insertions as Append and
    // Post of each would be. The columns must be the same (SameColumns);
    // this dataset must not be read-only, and a required field without a
    // value fails; every row is checked before any is added. A pending edit
    // is posted first; no per-row events fire (insert, new record, post,
    // the fields' events); the cursor goes to the last added row when the
    // view shows it, and listeners and clones are told once.
    void AppendRowsFrom(ClientDataSet& source, const QList<int>& rows);
    // Appends rows made from values, without an edit buffer: fields are
    // field indexes (data fields of this dataset), and values holds rows
    // runs of fields.size() values, row after row; in each row the value of
    // Fields(fields[k]) is its run's k-th value (the last one given for a
    // field wins) and every other column is null. Each value is converted
    // as assigning it to the field converts it; the dataset and the given
    // fields must not be read-only, and a required field without a value
    // fails; every row is checked before any is added. The rows are logged
    // as insertions and placed in the view (index, filter, range) as Append
    // and Post of each would place them, so Delta(), Data() and the view
    // are what those give. A pending edit is posted first; no per-row or
    // per-field events fire (insert, new record, post, scroll, the fields'
    // OnValidate and OnChange). The cursor goes to the last added row (the
    // last row when the view does not show it); one row is told to
    // listeners as its Post tells it, more rows as one change, and clones
    // once.
    void AppendFromValues(std::span<const int> fields, std::span<const Variant> values, int rows = 1);
    // AppendFromValues for values already as their fields store them:
    // each is what Field::Convert gave for its field (or what a field of
    // this dataset holds), so converting it again would give it back; it is
    // stored as it is. Checked, logged, placed in the view and told as
    // AppendFromValues does.
    void AppendConvertedValues(std::span<const int> fields, std::span<const Variant> values, int rows = 1);
    // The given rows of the current view (0-based, each once) become the
    // dataset's rows in that order, their current values kept and the change
    // log merged (MergeChangeLog); the other rows are dropped. Nothing is
    // copied: the same records, the same fields and bookmarks of the kept
    // rows. The view is rebuilt (an index orders it again); clones follow.
    // A bad or repeated row changes nothing.
    void KeepRowsInOrder(const QList<int>& rows);
    // Posts a pending edit when something was changed, else cancels it.
    void CheckBrowseMode();
    bool Modified() const { return m_modified; }
    // Re-reads the rows from the provider; fails while changes are pending.
    void Refresh();

    // ---- change log
    int ChangeCount() const;
    UpdateStatus GetUpdateStatus() const;
    void MergeChangeLog();
    void CancelUpdates();
    bool RevertRecord();                      // false when the current row has no change
    bool UndoLastChange(bool followChange);   // false when the log is empty
    unsigned StatusFilter() const { return m_statusFilter; }
    void SetStatusFilter(unsigned flags);
    bool LogChanges() const { return m_logChanges; }
    void SetLogChanges(bool on) { m_logChanges = on; }
    // The changed rows in the order they were first changed: a modified row
    // as its rsOriginal row followed by an rsModified row whose unchanged
    // fields are Unassigned; an inserted row as rsInserted; a deleted row as
    // rsDeleted with its original values. The packet's attributes are the
    // dataset's packet attributes (TABLE_NAME among them) and DATASET_DELTA.
    DataPacket Delta() const;
    // A delta that deletes the given rows of the current view (0-based, each
    // once) with the values they were read with (a row changed since goes
    // with its original values; a row added since is refused): the rows a
    // list has read are deleted on its provider without reading them again.
    // The dataset itself is not changed. With the provider's WHERE over the
    // read values, a row changed meanwhile fails its delete.
    DataPacket DeletionDelta(const QList<int>& rows);
    // Every row is a pending insertion (none unchanged, modified or
    // deleted; true without rows): what Delta() would show as only
    // rsInserted rows, found without building it.
    bool OnlyInsertedRows() const;
    // Packet-level attributes that came with the data and go with the delta.
    AttributeList& PacketAttributes();

    // ---- remote use
    const QString& ProviderName() const { return m_providerName; }
    void SetProviderName(const QString& name) { m_providerName = name; }
    AppServer* RemoteServer() const { return m_remoteServer; }
    void SetRemoteServer(AppServer* server) { m_remoteServer = server; }
    const QString& CommandText() const { return m_commandText; }
    void SetCommandText(const QString& text) { m_commandText = text; }
    Params& GetParams() { return m_params; }
    // Rows per request: -1 all, 0 metadata only, n fetches n at a time.
    int PacketRecords() const { return m_packetRecords; }
    void SetPacketRecords(int n) { m_packetRecords = n; }
    bool FetchOnDemand() const { return m_fetchOnDemand; }
    void SetFetchOnDemand(bool on) { m_fetchOnDemand = on; }
    // Fetches the next PacketRecords rows; returns the number fetched.
    int GetNextPacket();
    void FetchParams();
    void Execute();
    Variant DataRequest(const Variant& data);
    // Sends the delta; returns the number of failed rows. Rows the server
    // wrote leave the log; failed rows go through OnReconcileError.
    int ApplyUpdates(int maxErrors);
    // Handles an error packet of an apply; returns true when no row failed.
    bool Reconcile(const DataPacket& errors);

    // ---- filters
    const QString& Filter() const { return m_filterText; }
    void SetFilter(const QString& text);   // parsed at once when filtering is on
    bool Filtered() const { return m_filtered; }
    void SetFiltered(bool on);
    unsigned FilterOptions() const { return m_filterOptions; }   // FilterOption bits
    void SetFilterOptions(unsigned options);

    // ---- indexes and ranges
    const QString& IndexFieldNames() const { return m_indexFieldNames; }
    void SetIndexFieldNames(const QString& names);
    const QString& IndexName() const { return m_indexName; }
    void SetIndexName(const QString& name);
    // Range on the current index; values for its first fields (fewer than the
    // index has compare only those). Both bounds are included.
    void SetRange(const VariantArray& startValues, const VariantArray& endValues);
    void CancelRange();
    // Key editing: fields assigned after SetRangeStart/SetRangeEnd set the bound.
    void SetRangeStart();
    void SetRangeEnd();
    void ApplyRange();
    bool FindKey(const VariantArray& keyValues);
    void FindNearest(const VariantArray& keyValues);

    // Shares source's rows; this dataset keeps its own cursor, filter and
    // index. reset: start with no filter, index or range; keepSettings: keep
    // this dataset's own; otherwise take source's.
    void CloneCursor(ClientDataSet& source, bool reset, bool keepSettings = false);

    // ---- packets and files
    // The rows with their pending changes (as Delta encodes them) and the
    // change order, so that assigning the packet restores the log.
    DataPacket Data() const;
    // What Data() and SetData(Data()) give, without encoding the values:
    // RestoreSnapshot puts the rows and the change log back as they were
    // when the snapshot was taken (the fields as SetData builds them, the
    // cursor on the first row). An empty snapshot (of a closed dataset)
    // restores nothing.
    DataSetSnapshot TakeSnapshot() const;
    void RestoreSnapshot(const DataSetSnapshot& snapshot);
    // Loads a packet; on failure the dataset is left as it was.
    void SetData(const DataPacket& packet);
    // Either encoding, recognised by content.
    void SetData(const QByteArray& encoded);
    QString XMLData() const;
    void SetXMLData(const QString& xml);
    enum class Format { Binary, Xml };
    void SaveToFile(const QString& fileName, Format format = Format::Binary) const;
    void LoadFromFile(const QString& fileName);   // binary or XML by content

    // ---- views
    void AddListener(DataSetListener* listener);
    void RemoveListener(DataSetListener* listener);

    // ---- events
    using DataSetNotify = std::function<void(ClientDataSet&)>;
    DataSetNotify BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    DataSetNotify OnNewRecord, BeforeInsert, AfterInsert, BeforeEdit, AfterEdit;
    DataSetNotify BeforePost, AfterPost, BeforeCancel, AfterCancel, BeforeDelete, AfterDelete;
    DataSetNotify BeforeScroll, AfterScroll, BeforeRefresh, AfterRefresh;
    DataSetNotify OnCalcFields;
    std::function<void(ClientDataSet&, bool& accept)> OnFilterRecord;
    std::function<void(ClientDataSet&, Variant& ownerData)> BeforeApplyUpdates, AfterApplyUpdates;
    std::function<void(ClientDataSet&, Variant& ownerData)> BeforeGetRecords, AfterGetRecords;
    std::function<void(ClientDataSet&, Variant& ownerData)> BeforeExecute, AfterExecute;
    // Called with the cursor on the failed row; Field::CurValue gives the
    // server's values and Field::SetNewValue corrects for raCorrect.
    std::function<void(ClientDataSet&, const ReconcileError&, UpdateKind, ReconcileAction&)> OnReconcileError;

    // Inside AfterPost: whether the post's edit set a value of the field
    // (the same value again counts). Every field of an inserted row counts
    // as set, and so does any field outside AfterPost or not of the data.
    bool PostWrote(const Field& field) const;

private:
    void BeginRangeKey(bool end);
    void ChangeIndex(const QString& fieldNames, const QString& indexName);
    void ReparseFilter(const std::function<void()>& restoreSetting);
    friend class Field;
    // Reads rows with the checks made once (platform/data/RowReader.h).
    friend class RowReader;
    static int StoredColumn(const Field& f) { return f.m_kind == fkData ? f.m_column : -1; }
    struct IndexKey {
        int column;
        bool descending;
        bool caseInsensitive;
    };
    struct KeyBuffer;
    class RecordRow;

    // structure
    void BuildFields(const QList<FieldDesc>& descs);
    // keepSpare: the data fields are kept for the next open on the same fields.
    void DropDynamicFields(bool keepSpare = false);
    // A field of this dataset had a property or an event set (Field::Touch);
    // describes: one that its description (Field::Desc) holds.
    void FieldTouched(bool describes)
    {
        m_fieldsAsBuilt = false;
        if (describes) {
            m_descsAsStored = false;
            m_requiredKept = false;
        }
    }
    // The fields a posted row must give a value (data fields required,
    // writable, not auto-incremented), in field order: what Post and the
    // bulk writes check. Kept from the first call until the field list or
    // a field's required or read-only property changes (both setters
    // touch their field as describing it; BuildFields, DropDynamicFields,
    // AddField and ClearFields drop it), and kept across a Close and an
    // open that takes the very fields back as they were built.
    const std::vector<const Field*>& RequiredFields() const;
    QList<FieldDesc> DescsFromDefs() const;
    void Activate(std::shared_ptr<detail::RowStore> store);
    void CheckActive() const;
    void CheckCanModify() const;
    [[noreturn]] void Fail(const QString& message) const;
    const detail::RowLayout& Layout() const;
    // The name table of FindField, built on the first look-up after the
    // fields changed; the literal slots of an older epoch are free.
    void FieldsChanged()
    {
        m_nameSlots.clear();
        ++m_namesEpoch;
    }
    void BuildNameSlots() const;

    // values
    Variant ReadField(const Field& f) const;
    // Where a read of f finds its value (the checks of ReadField made):
    // a value of the key or edit buffer (value), else for a data field a
    // stored row (stored: the current record's, null without a record, or
    // during an edit the row the edit started from, for a fixed-width
    // column the edit has neither read nor written: the value EditValue
    // would take from it, without keeping it); neither for a calculated or
    // lookup field (ReadField computes it).
    struct ReadSource {
        const Variant* value = nullptr;
        const detail::PackedRow* row = nullptr;
        bool stored = false;
    };
    // keepText: the read makes a value of an edit's text (ReadField), which
    // the edit then keeps for the reads after it.
    ReadSource SourceOfRead(const Field& f, bool keepText) const;
    Decimal ReadDecimal(const Field& f) const;
    bool ReadsNull(const Field& f) const;
    void WriteField(Field& f, const Variant& value);
    const detail::Record* ReadRecord() const;
    Variant RecordValue(const detail::Record* r, const Field& f);
    Variant FieldOldValue(const Field& f) const;
    Variant FieldNewValue(const Field& f) const;
    void SetFieldNewValue(const Field& f, const Variant& value);
    Variant FieldCurValue(const Field& f) const;
    void ComputeCalcFields();
    Variant LookupValue(const Field& f);

    // view
    void RebuildView();
    void EnsureView() const;
    bool RecordVisible(const detail::Record* r);
    bool PassesFilter(const detail::Record* r);
    bool InRange(const detail::Record* r) const;
    int CompareRecords(const detail::Record* a, const detail::Record* b) const;
    int CompareKey(const detail::Record* r, const VariantArray& key, int count, bool partial) const;
    std::vector<IndexKey> ResolveIndex() const;
    int LowerBound(const VariantArray& key, int count, bool partial) const;
    VariantArray CanonicalKey(const VariantArray& values) const;
    int LocateRow(const QString& keyFields, const Variant& keyValues, unsigned options);
    std::vector<detail::Record*> DeltaRecords() const;
    DataPacket BuildDelta(const std::vector<detail::Record*>& records) const;
    QList<FieldDesc> ColumnDescs() const;
    void RevertInternal(detail::Record* r);
    void ResyncAll();
    void FilterChanged();
    int ViewPos(const detail::Record* r) const;
    int PlaceInView(detail::Record* r, int naturalHint);
    void RemoveFromView(const detail::Record* r);
    void SetCurrent(int pos);
    void Resync();
    void OthersChanged();
    void StoreChanged();
    void ApplyIndexChange();
    void ParseFilter();

    // editing
    void BeginInsertAppend(bool append);
    detail::Record* DoPost();
    detail::PackedRow BuildRow() const;
    void LogChange(detail::Record* r, std::uint8_t prevStatus, const detail::PackedRow& prev);
    void DeleteRecord(detail::Record* r);
    void RestoreTo(detail::Record* r, std::uint8_t status, const detail::PackedRow& values);
    void FreeEditBuffer();
    void SetState(DataSetState state);

    // remote
    void OpenFromProvider();
    DataPacket FetchRecords(int count, int options, int& recsOut);
    // FetchRecords into a new row store; the packet's bytes go straight into
    // the rows when the server hands them over undecoded.
    std::shared_ptr<detail::RowStore> FetchStore(int count, int options, int& recsOut);
    std::shared_ptr<detail::RowStore> StoreFromBinary(const QByteArray& bytes) const;
    // Opens the dataset on store, or puts store in place of its rows.
    void SetStore(std::shared_ptr<detail::RowStore> store);
    void AppendPacketRows(const DataPacket& packet);
    std::shared_ptr<detail::RowStore> StoreFromPacket(const DataPacket& packet) const;
    void ApplyReconcile(const std::vector<detail::Record*>& records, const QList<UpdateError>& errors,
                        bool rolledBack);

    // events
    void Fire(const DataSetNotify& event);
    void Notify(DataEvent event, int info = 0);
    void DoBeforeScroll();
    void DoAfterScroll();

    QString m_name;
    int m_tag = 0;
    FieldDefs m_fieldDefs;
    IndexDefs m_indexDefs;
    std::vector<std::unique_ptr<Field>> m_fields;
    std::vector<std::unique_ptr<Field>> m_spareFields;   // the data fields of the last Close
    // Every field (while open; the spare fields while closed) is a data field
    // as the dataset built it from m_builtDescs, the column list of the
    // store it was opened on (held, so that its address names that list
    // alone): no property or event set since (FieldTouched clears it), and
    // no persistent field. A Close keeps the fields at their places, and
    // an open on a store of that very list takes them back as they are
    // without comparing a description (BuildFields).
    bool m_fieldsAsBuilt = false;
    QList<FieldDesc> m_builtDescs;
    // While open: every column's field has the description of the store's
    // column at its place (ColumnDescs gives the store's own list).
    bool m_descsAsStored = false;
    // RequiredFields while m_requiredKept.
    mutable std::vector<const Field*> m_required;
    mutable bool m_requiredKept = false;
    std::vector<Field*> m_columnFields;   // data field per stored column (nullptr when hidden)
    // Open-addressed table of the fields by case-folded name: per slot the
    // name's hash and the field's index + 1 (0: free); the first field of
    // a name holds it. Empty until the first look-up.
    struct NameSlot {
        std::uint32_t hash;
        std::uint32_t field;
    };
    mutable std::vector<NameSlot> m_nameSlots;
    // Look-ups by a name of static text (QStringLiteral): per slot the
    // text's address and length and the field it found, for as long as the
    // fields stay (the epoch FieldsChanged moves on). A hit is checked
    // against the field's name, so the slot is only a hint.
    struct LiteralSlot {
        const QChar* text = nullptr;
        std::uint32_t size = 0;
        std::uint32_t field = 0;   // index + 1
        std::uint64_t epoch = 0;
    };
    static constexpr std::size_t LiteralSlots = 64;
    mutable std::vector<LiteralSlot> m_literalSlots;
    std::uint64_t m_namesEpoch = 1;

    std::shared_ptr<detail::RowStore> m_store;
    std::vector<detail::Record*> m_view;
    mutable bool m_viewDirty = false;
    int m_pos = -1;
    bool m_bof = true;
    bool m_eof = true;

    DataSetState m_state = dsInactive;
    bool m_readOnly = false;
    bool m_modified = false;
    bool m_logChanges = true;
    unsigned m_statusFilter = 0;

    // edit buffer of the record being edited or inserted: an edit reads a
    // column's value from the row as it was at Edit (m_editBase) when it is
    // first asked for, and Post writes only the columns written into that row.
    mutable std::vector<Variant> m_editValues;
    enum EditColumn : std::uint8_t { ecUnread, ecRead, ecWritten };
    mutable std::vector<std::uint8_t> m_editColumns;   // per column of an edit; empty while inserting
    detail::PackedRow m_editBase;
    // The edit's column marks while AfterPost of that edit runs (null
    // otherwise, or for an inserted row): PostWrote reads them.
    const std::vector<std::uint8_t>* m_postedColumns = nullptr;
    // The values' block of the last edit, every slot empty again, for the
    // next edit of as many columns (ReleaseEditValues).
    std::vector<Variant> m_spareEditValues;
    void ReleaseEditValues(const std::vector<std::uint8_t>& marks);
    Variant& EditValue(int column) const;
    // EditValue(column).IsEmpty() and the text EditValue(column) holds (a
    // null view for a null or a value of another type), read from the row
    // the edit started from for a column the edit has not read: no copy
    // of it kept in the edit's slot. The view holds while the edit lasts
    // and the column is not written.
    bool EditValueEmpty(int column) const;
    QStringView EditText(int column) const;
    // row.Get(layout, column) for ReadField and EditValue, where a text of
    // up to kSharedTextChars characters equal to the last one read from the
    // same column (of any row) is that string shared: a document's lines
    // repeat their unit, warehouse, currency and class codes, and each read
    // of one made a string of its own. The texts kept are compared with the
    // row's bytes before they are given, so they hold no place in a row.
    Variant StoredValue(const detail::PackedRow& row, int column) const;
    static constexpr qsizetype kSharedTextChars = 64;
    mutable std::vector<QString> m_readTexts;   // by column
    detail::Record* m_editRecord = nullptr;   // record being edited (nullptr when inserting)
    bool m_appending = false;
    int m_insertPos = -1;   // view position the new row goes before (-1: at the end)
    detail::Record* m_insertBefore = nullptr;
    DataSetState m_savedState = dsInactive;

    // calculated fields of the current record
    std::vector<Variant> m_calcValues;
    const detail::Record* m_calcRecord = nullptr;
    bool m_calcValid = false;
    int m_calcDepth = 0;

    // a record read outside the cursor (filter, ValueAt)
    const detail::Record* m_probe = nullptr;

    // filter
    QString m_filterText;
    bool m_filtered = false;
    unsigned m_filterOptions = 0;
    std::shared_ptr<const FilterExpression> m_filter;
    // Filter texts parsed under the current fields (by options and text),
    // so that a dataset whose filter goes back and forth between texts
    // (one per line of a document) parses each once.
    std::unordered_map<QString, std::shared_ptr<const FilterExpression>> m_parsedFilters;
    std::uint64_t m_parsedFiltersGeneration = 0;

    // index and range
    QString m_indexFieldNames;
    QString m_indexName;
    std::vector<IndexKey> m_index;
    bool m_rangeActive = false;
    VariantArray m_rangeStart, m_rangeEnd;
    std::unique_ptr<KeyBuffer> m_keyBuffer;

    // remote
    QString m_providerName;
    AppServer* m_remoteServer = nullptr;
    QString m_commandText;
    Params m_params;
    int m_packetRecords = -1;
    bool m_fetchOnDemand = true;
    bool m_allFetched = true;

    // reconciliation
    const UpdateError* m_reconcileError = nullptr;
    std::vector<Variant> m_corrections;

    // listeners
    std::vector<DataSetListener*> m_listeners;
    int m_disableCount = 0;
    // A new generation (fields or contents) is above every one given out
    // before in the process.
    std::uint64_t m_fieldsGeneration;
    std::uint64_t m_contentsGeneration;
    // The generation of the fields m_spareFields holds (0: none to give back).
    std::uint64_t m_spareGeneration = 0;
    bool m_eventsPending = false;
    // AppendFromValues and AppendConvertedValues (convert: each value
    // through its field's Convert first).
    void AppendRows(std::span<const int> fields, std::span<const Variant> values, int rows, bool convert);
};

} // namespace platform
