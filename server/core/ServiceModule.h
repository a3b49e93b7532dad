#pragma once
// The remote data module: one per client connection, created, called and
// destroyed on the connection's worker thread. It holds the session of one
// logged-in user (the account-set connection, the session record, the
// session's providers, the last error) and answers the methods of the
// server interface by name, each failing on its own channel:
//   E     the message becomes the last error; the call answers its failure
//         result (RemoteError LastError carries result and out values);
//   X     the call fails with the message (RemoteError Automation, or the
//         platform::Error as it was thrown);
//   ErrorText  result -1 and the message in the in/out ErrorText argument;
//   none  the failure result is answered as a plain result; the message
//         becomes the last error.
// Every method but LoginUser, LogoutUser, GetDBInfo and GetLastErrorInfo
// needs a logged-in session.
//
// The application-server calls (AS_*) reach the session's exported
// providers by name. QX_PubData (command text allowed, no SQL of its own)
// is the module's own and not exported: PubPacket uses it.
//
// While a user is logged in, a timer on the worker thread's event loop
// marks the session in the online-user list every MarkInterval.

#include "controls/QXProvider.h"
#include "platform/data/AppServer.h"
#include "platform/remote/Session.h"
#include "platform/sql/Connection.h"
#include "platform/sql/GatewayQuery.h"
#include "platform/sql/RoutineRegistry.h"
#include "platform/sql/SqlRewriter.h"
#include "server/core/hooks/DocumentHooks.h"
#include "server/core/session/LoginInfo.h"
#include "server/core/rights/RightMap.h"
#include "server/core/rights/RightMapBatch.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <atomic>
#include <chrono>
#include <exception>
#include <functional>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class QTimer;
class ServiceCore;
namespace platform::sql {
class SqlBatch;
}
namespace platform::remote::DocumentSave {
struct Request;
struct Answer;
}

class TZarnServiceNWA : public platform::remote::Session {
public:
    TZarnServiceNWA(ServiceCore& core, const platform::remote::PeerInfo& peer);
    // Rolls back an open transaction, logs a logged-in session out and frees
    // the providers; failures are only logged.
    ~TZarnServiceNWA() override;
    TZarnServiceNWA(const TZarnServiceNWA&) = delete;
    TZarnServiceNWA& operator=(const TZarnServiceNWA&) = delete;

    platform::Variant Invoke(const QString& method, platform::VariantArray& args) override;
    // Interrupts the statement of the account-set connection; any thread.
    void Cancel() override;
    bool LoggedIn() const override { return !m_loggedOut; }

    // Log-in results.
    static constexpr int LoginOk = 0;
    static constexpr int LoginUnknownUser = -1;
    static constexpr int LoginWrongPassword = -2;
    static constexpr int LoginWrongVersion = -8;
    static constexpr int LoginFailed = -9;

    // The user every account set keeps (its built-in administrator), as
    // the set's own data writes it; compared without case and braces.
    static constexpr const char* ReservedUserID = "cc2f56e1-f4fd-4389-95b5-b9268d4286b2";
    // The account codes of a user's barred-accounts text: split at ";" and
    // ",", trimmed, empty parts dropped.
    static QStringList AccountCodes(const QString& caption);

    // The methods as C++ calls; failures as Invoke reports them.
    int LoginUser(const QString& userName, const QString& password, const QString& dbName, const QString& sysNo,
                  const QString& compName, const QString& ipAddres, const QString& macNo,
                  const QString& language);
    int LogoutUser();
    QString GetDBInfo() const;
    const QString& GetLastErrorInfo() const { return m_lastError; }
    void BeginTrans();
    void CommitTrans();
    // The statements, then CommitTrans of the outermost transaction, in one
    // round trip where the connection can (Connection::CommitTogether);
    // NotSent when it cannot or the transaction is nested or unfinished:
    // the caller runs them and commits as before.
    platform::sql::Connection::CommitOutcome CommitTogether(const QList<platform::sql::Statement*>& statements,
                                                            const QList<qint64>& counts);
    void RollbackTrans();
    // A read transaction: one view of the account set up to CommitTrans or
    // RollbackTrans, no write lock (Connection::BeginReadTrans); inside a
    // write transaction it only nests. BeginTrans inside it is refused.
    void BeginReadTrans();
    void SetDB(const QString& dbName);
    int Modifyps(const QString& oldPassword, const QString& newPassword);
    QString GetPassword(const QString& password) const;
    void HaltServer();

    // Runs one SELECT through QX_PubData on the account set; all rows.
    platform::DataPacket PubPacket(const QString& sql);

    const TLoginInfo& LoginInfo() const { return m_info; }
    bool LoggedOut() const { return m_loggedOut; }
    int TransDepth() const { return m_transDepth; }
    // The account-set connection; null while disconnected.
    platform::sql::Connection* AccountSetConnection() const { return m_connection.get(); }

    // One method of the interface (name, argument count, failure channel).
    struct MethodInfo;

    // Document numbering and entity ids (ServiceNumbering.cpp). Changed > 0
    // takes the number or id; 0 only reports it. definitionRead: the
    // definition's read (NumberingDefinitionRead) the caller sent ahead, used
    // by a take instead of reading again. alongside: reads of the caller's
    // that depend on nothing the id or number take does, sent to the
    // database after the take's statement where it has one
    // (Connection::RunTogether; PostgreSQL's number take); each holds its
    // result or runs when it is read.
    // definitionRow: a row the caller stands on that holds the columns of
    // NumberingRowSql for this type, category and date from its column
    // definitionColumn on, read while this transaction held the database's
    // write lock (SQLite; a take inside a transaction): the take reads
    // neither the definition nor the counter again.
    QString GetDocNum(int objType, int numCa, int changed, const platform::DateTime& docDate,
                      platform::sql::Statement* definitionRead = nullptr,
                      const QList<platform::sql::Statement*>& alongside = {},
                      const platform::sql::Statement* definitionRow = nullptr, int definitionColumn = 0);
    // The numbering definition of a type and category with the counter of
    // the date's bucket, as eight columns a caller's read joins in (the
    // definition's ObjType, DateType, FristNum, LastNum, NumFormat, PreDate,
    // the counter, its bucket): columns goes into its select list
    // (columnValues bound in its order), join after its FROM's table
    // (joinValues bound in its order). The definition's columns are null
    // when it has none (GetDocNum's definitionRow).
    struct NumberingRow {
        QString columns;
        QList<platform::Variant> columnValues;
        QString join;
        QList<platform::Variant> joinValues;
    };
    static NumberingRow NumberingRowSql(int objType, int numCa, const platform::DateTime& docDate);
    QString GetExDocNum(int objType, int numCa, int changed, const platform::DateTime& docDate, int oldNumCa,
                        const platform::DateTime& oldDocDate, const QString& oldDocNum,
                        platform::sql::Statement* definitionRead = nullptr,
                        const QList<platform::sql::Statement*>& alongside = {});
    // afterLock: statements to run right after the one that locks the
    // class's row (a take's), in its pipeline; each sent is taken off the
    // list, and what is left the caller runs.
    int GetEntityID(const QString& entityTag, int changed, const QList<platform::sql::Statement*>& alongside = {},
                    QList<platform::sql::Statement*>* afterLock = nullptr);
    // The numbering definition's read, not yet run; with a date, the read
    // of a look at that date's number (with its bucket's counter).
    platform::sql::Statement NumberingDefinitionRead(int objType, int numCa);
    platform::sql::Statement NumberingDefinitionRead(int objType, int numCa, const platform::DateTime& peekDate);
    // Takes count consecutive ids of the class at once (1 to 1,000,000) and
    // answers the first; -1 with the message as the last error.
    int GetEntityIDs(const QString& entityTag, int count);
    // Takes count consecutive numbers (1 to 1,000,000) of the class for one
    // date at once, as count taking GetDocNum calls would; throws with the
    // message when they cannot be taken (nothing is taken then).
    platform::VariantArray GetDocNums(int objType, int numCa, const platform::DateTime& docDate, int count);
    // A new document's provisional id, preview number (none when numCa is
    // 0 or less) and the server's time, in one answer; nothing is taken.
    // Throws with the session's last error when the id or number fails.
    platform::VariantArray PreviewNewEntry(int objType, int numCa, const platform::DateTime& docDate);
    // The number template's text; throws DataError for an unknown variable.
    QString FormatDocNum(const QString& numFormat, qint64 number, const platform::DateTime& docDate) const;
    QString GetDocNumVariable(const QString& name) const;

    // Unit and price conversion (ServiceConvert.cpp).
    double UnitConvert(int partID, const QString& sumCode, const QString& dumCode, double qty);
    int PriceConvert(int partID, const QString& sumCode, const QString& dumCode, double& qty, double& price);
    // Hooks, stored procedures and balances (ServiceHooks.cpp). The hooks
    // answer 0, or -1 with the text in errorText; a procedure that is not
    // registered throws platform::SqlError.
    int DocBeforeUpdates(int objectType, int docEntry, int ctrQty, QString& errorText);
    int DocAfterUpdates(int objectType, int docEntry, int ctrQty, QString& errorText);
    int TrnsBefore(int trnsType, int paramInt1, int paramInt2, int paramInt3, const QString& paramStr1,
                   const QString& paramStr2, const QString& paramStr3, QString& errorText);
    int TrnsAfter(int trnsType, int paramInt1, int paramInt2, int paramInt3, const QString& paramStr1,
                  const QString& paramStr2, const QString& paramStr3, QString& errorText);
    int DocItBeforeUpdates(int objectType, int docEntry, int docIt, QString& errorText);
    int DocItAfterUpdates(int objectType, int docEntry, int docIt, QString& errorText);
    int ExeStoredProc(const QString& procName, int objectType, int docEntry, int docIt, int ctrQty,
                      QString& errorText);
    void Cancelmrprun(int calID);
    // 0 on any failure; the last error is left as it is.
    double GetCustBalance(int customerID, int includeEx);
    double GetSuppBalance(int supplierID, int includeEx);

    // A document's save in one call (ServiceDocumentSave.cpp,
    // platform/remote/DocumentSave.h): the answer, or a throw of the first
    // failure after everything was rolled back.
    platform::Variant SaveDocument(const platform::VariantArray& args);
    // A posted document's GL voucher saved in one call (ServicePostVoucher.cpp):
    // SaveDocument's request and answer, its checks, written directly.
    platform::Variant PostVoucher(const platform::VariantArray& args);
    // Journal lines from voucher lines in one statement (ServiceTreasury.cpp,
    // docs/PROTOCOL.md "ImportJournalLines"): the answer, or a throw of the
    // first failure after everything was rolled back.
    platform::Variant ImportJournalLines(const platform::VariantArray& args);

    // Batches and the column maximum (ServiceData.cpp); both throw.
    void ExecuteBatch(const QString& batchSql);
    platform::Variant GetFieldMaxValue(const QString& tableName, const QString& fieldName, const QString& where);
    // GetFieldMaxValue's T-SQL text with the table and column it reads (in
    // the schema's spelling), its failures thrown as it throws them; and its
    // answer from the text's statement (not yet run, or run).
    struct FieldMax {
        QString sql;
        QString table;
        platform::sql::ColumnInfo column;
    };
    FieldMax FieldMaxText(const QString& tableName, const QString& fieldName, const QString& where);
    static platform::Variant FieldMaxOf(platform::sql::Statement& st, const platform::sql::ColumnInfo& column);
    // The largest as FieldMaxOf answers it from the value a read found.
    static platform::Variant FieldMaxFrom(const platform::Variant& value, const platform::sql::ColumnInfo& column);

    // File packets of print templates and attachments (ServiceFiles.cpp);
    // all throw. Get* answer an empty text when there is no such file.
    // SavePrintTemplate stores only a packet whose ID is templateID, an id
    // of the print-template catalogue (TPrintTemplates of the environment
    // database) whose object type the session may design: level 1 on it, or
    // a manager. The same holds for every row of a catalogue change
    // (CheckPrintTemplateRow, ENV_EnvPrintTemplates).
    QString GetPrintTemplate(const QString& templateID);
    void SavePrintTemplate(const QString& templateID, const QString& xmlData);
    bool MayDesignTemplates(int objType);
    void CheckPrintTemplateRow(TQXPacketDataSet& delta, TUpdateKind kind);
    QString GetAccessories(const QString& fileName);
    void SaveAccessories(const QString& xmlData);
    // ---- providers from configuration, session variables, report and
    // data-object services (ServiceProviders.cpp, ServiceVariables.cpp)

    // Builds one provider per provider definition of the system database,
    // once; with filters the user's access filters, the linked filters and
    // the accounting limit narrow their SQL. A build with filters after an
    // earlier one (a new log-in) frees the configured providers and builds
    // them for the new user; a build without filters never replaces one.
    // Throws with the log-in texts when the environment or system database
    // cannot be opened; nothing is left half-built.
    void BuildProviders(bool withFilters);
    bool ProvidersBuilt() const { return m_providersBuilt; }
    // The user's access condition of a data object during a build with
    // filters, its placeholders filled; empty otherwise.
    QString GetAccessFilter(const QString& dataObject) const;
    // The first provider of the session named exactly so; null when none.
    TQXDataSetProvider* FindSessionProvider(const QString& name) const;
    // The SQLText of a provider; empty when there is none.
    QString GetProviderSQL(const QString& providerName);
    // The report SQL run around a provider's SQL as an XML data packet;
    // empty without the marker "FROM (#SQLText#) TS", for an unknown
    // provider and on any failure (a refused read makes the rights text
    // the last error; other failures leave it as it is).
    QString GetReportData(const QString& sql, const QString& providerName, const QString& inWhere);
    // Inserts or updates TDataObject rows of the environment database from
    // an XML data packet, its fields copied by position, all or nothing. A
    // packet whose field names are not the table's columns in order is
    // refused; every session may add missing rows, only a manager (T0010010
    // Manager) may change stored ones ("只有系统管理员可以修改数据对象定义。").
    void UpdatesDataObject(const QString& xmlData);
    // A session variable by name (trimmed, any case): 0 and the value, or
    // -1 with the value untouched.
    int GetVarinfo(const QString& name, platform::Variant& value) const;
    // The initial-data packet (XML); empty on failure, with the message and
    // ";[SqlTag]" as the last error. Clears the last error on success.
    QString QueryInitData();
    // The session's environment database; null until a build opened it.
    platform::sql::Connection* EnvironmentConnection() const { return m_envConnection.get(); }

private:
    class ProviderServer;

    platform::Variant Dispatch(const MethodInfo& info, platform::VariantArray& args);
    // The application-server calls on the session's providers, with their
    // checks, as a client's AS_* calls reach them.
    platform::AppServer& ProviderCalls();
    // AS_GetRecordsBinary of ProviderCalls in two halves (TQXDataSetProvider::
    // StartRecordsBinary), each with the call's checks and scopes: the rights
    // of the command text, the provider's readable SQL, its read context
    // and the client statements' mode and time-out. StartProviderRead
    // answers false, having done nothing, for a provider that writes no
    // bytes itself (AS_GetRecordsBinary answers false for it too).
    struct ProviderRead {
        TQXDataSetProvider* provider = nullptr;
        QString commandText;   // as narrowed for the session
        bool client = false;   // client-composed: a command text of its own
        bool checked = false;  // its read check ran in its scopes (Connection::CheckReadsNow)
        TQXRecordsRead records;
    };
    // SaveDocument's read of the largest sequence number, made before the
    // number take to go with it (PostgreSQL): the header row it is for, the
    // condition it reads under, and the period of the check's read sent
    // ahead when that had to be taken for it (its failure kept to be thrown
    // where the check throws it). No read when any of it is not known yet.
    struct SequenceAhead {
        std::optional<platform::sql::Statement> read;
        std::size_t row = 0;
        QString condition;
        FieldMax text;
        bool periodTaken = false;   // periodId, periodRefusal or periodFailure hold the check's period
        platform::Variant periodId;
        QString periodRefusal;
        std::exception_ptr periodFailure;
    };
    SequenceAhead PrepareSequenceAhead(const platform::remote::DocumentSave::Request& request,
                                       const platform::DataPacket& header, platform::sql::Statement* periodRead,
                                       std::size_t periodReadRow, const platform::Variant* assumedPeriod = nullptr);
    // SaveDocument's reads of the stored rows into answer.reads; false when
    // a read with mustFindRow found no row (ServiceDocumentSave.cpp).
    // afterHook, when given, runs first (false: refused, nothing is read);
    // the reads may be prepared before it and go with its pipeline.
    bool ReadStoredRows(const platform::remote::DocumentSave::Request& request,
                        platform::remote::DocumentSave::Answer& answer,
                        const std::function<bool()>& afterHook = {});
    // The accounting period (T0102000) a voucher dated date goes into, and
    // the refusal of a new voucher there, empty when it may be stored
    // (ServiceDocumentSave.cpp). read: the period's read sent ahead.
    QString VoucherPeriodRefusal(const platform::Variant& date, platform::Variant& period,
                                 platform::sql::Statement* read = nullptr);
    platform::sql::Statement VoucherPeriodRead(const platform::Variant& date);
    // A save's voucher links (request.linkTables, ServiceDocumentSave.cpp):
    // checked as the batch of their UPDATEs would be, written with the ids
    // as parameters.
    void WriteVoucherLinks(const platform::remote::DocumentSave::Request& request, int docEntry);
    // Their check alone: plain table names, the batch's text under the
    // link's type. Throws its refusal.
    void CheckVoucherLinks(const platform::remote::DocumentSave::Request& request);
    bool StartProviderRead(const QString& name, int count, int options, const QString& clientText,
                           platform::Variant& params, platform::Variant& ownerData, ProviderRead& read);
    QByteArray FinishProviderRead(ProviderRead& read, int& recsOut, platform::Variant& ownerData);
    platform::Variant Fail(const MethodInfo& info, const QString& message, platform::VariantArray& args);

    // An account set's connection, opened but not yet the session's.
    struct OpenedSet {
        std::unique_ptr<platform::sql::Connection> connection;
        std::unique_ptr<platform::sql::SqlRewriter> rewriter;
        std::unique_ptr<platform::sql::GatewayQuery> query;
    };
    OpenedSet OpenAccountSet(const QString& dbName) const;
    // Closes the current set (rolling back its transaction) and makes the
    // opened one the session's.
    void Install(OpenedSet&& set, const QString& dbName);
    void Connect(const QString& dbName);
    void Disconnect();
    void RequireConnection();
    int CheckUser(const QString& userName, const QString& password);
    // The user's row of T0010010 into the session record.
    static void ReadUserRow(const platform::sql::Statement& st, TLoginInfo& info);
    void FillLoginInfo();
    // The set's options and the user's limits, employee, department and
    // organisation codes from the set the query reads.
    static void FillLoginInfo(platform::sql::GatewayQuery& query, TLoginInfo& info);
    void WriteHistoryRow();
    void StartMarkTimer();
    void StopMarkTimer();
    // A client transaction left idle longer than the core's limit is rolled
    // back by a timer of the worker thread; the next call is told so.
    void ArmIdleTransactionTimer();
    void ExpireIdleTransaction();
    QString IdleTransactionText() const;
    // Adds T0010010.Manager to an account set that lacks it (true for the
    // built-in administrator).
    void EnsureManagerColumn();
    // Adds the rights schema and rows to a set that lacks them.
    void EnsureRightsData();
    bool IsManager();
    // Refuses (throws) a row of a SYS_SMModuleTree delta that the session
    // may not write: only its own rows (old and new UserID the session's
    // user), public rows only as a manager, except a change of the personal
    // folder's caption alone; the two fixed nodes are never deleted or
    // re-parented, and no public row lies under the personal folder.
    // ServiceModuleTree.cpp.
    void CheckModuleTreeRow(TQXPacketDataSet& delta, TUpdateKind kind);
    // InitialAudit of T0100000, for every provider writing it: never back
    // to false; to true only for a manager or a level 1 or 2 on 1006.
    // ServiceSetupRules.cpp.
    void CheckSystemRowAudit(TQXPacketDataSet& delta, TUpdateKind kind);
    // The control-centre tables of the system database: a manager only.
    void CheckManagerWrite();
    // QX_FinGLCashFlowInit: the cash-flow opening values (T0211006) change
    // only while no period was closed since the ledger start
    // (GLNowPeriodID = GLStartPeriodID), read in the apply's transaction.
    void CheckCashFlowOpeningWrite();
    // Sleeps on the worker thread; ends early when the session is cancelled.
    void Wait(std::chrono::milliseconds delay) const;
    void AddProvider(std::unique_ptr<TQXDataSetProvider> provider);
    TQXDataSetProvider* FindProvider(const QString& name) const;
    // Null or empty stored text: only the empty password matches; a text not
    // in the hash form matches nothing.
    static bool PasswordMatches(const platform::Variant& stored, const QString& password);

    ServiceCore& m_core;
    platform::remote::PeerInfo m_peer;
    TLoginInfo m_info;
    QString m_lastError;
    std::optional<QString> m_callFailure;   // set when the running call stored a failure
    bool m_noneFailed = false;              // the running call failed on channel none
    // Set while a call that undoes its whole transaction on any failure runs
    // (PostVoucher): RunReserved takes no savepoint of its own under it.
    bool m_wholeTransaction = false;
    std::atomic<bool> m_cancelled = false;
    std::unique_ptr<QTimer> m_idleTransactionTimer;
    bool m_transExpired = false;            // the next call is told the transaction was rolled back
    bool m_loggedOut = true;
    QString m_dbName;                       // the account set the connection is for
    int m_transDepth = 0;

    std::unique_ptr<platform::sql::Connection> m_connection;
    // Guards the connection pointers Cancel reaches from another thread.
    mutable std::mutex m_cancelMutex;
    std::unique_ptr<platform::sql::SqlRewriter> m_rewriter;
    std::unique_ptr<platform::sql::GatewayQuery> m_query;
    TQXProvider* m_pubData = nullptr;
    std::vector<std::unique_ptr<TQXDataSetProvider>> m_providers;   // in creation order
    QHash<QString, TQXDataSetProvider*> m_providerIndex;             // by lower-case name
    // FindProvider's answers by the name as asked (a read names its provider
    // as the client spells it), emptied with every change of m_providerIndex.
    mutable QHash<QString, TQXDataSetProvider*> m_providerNames;
    std::unique_ptr<ProviderServer> m_providerServer;
    std::unique_ptr<QTimer> m_markTimer;

    // Document numbering and entity ids (ServiceNumbering.cpp).
    struct NumberingDef;
    // Runs work in a transaction of its own, or under a savepoint of the
    // client's open transaction; a failure undoes it and is rethrown.
    void RunReserved(const std::function<void()>& work);
    void StoreCallFailure(const QString& message);
    // The number of a document: the definition locked first when the number
    // is taken, failures stored as the call's failure (empty result).
    QString TakeDocNum(int objType, int numCa, int changed,
                       const std::function<QString(const NumberingDef&)>& number,
                       const platform::DateTime* peekDate = nullptr,
                       platform::sql::Statement* definitionRead = nullptr,
                       const std::function<NumberingDef()>& definition = {});
    // With peekDate, the counter of that date's bucket is read in the same
    // statement (for a look without taking); without, read answers the
    // plain read when given (NumberingDefinitionRead).
    NumberingDef ReadNumberingDef(int objType, int numCa, const platform::DateTime* peekDate = nullptr,
                                  platform::sql::Statement* read = nullptr);
    // The definition of the row st stands on: its columns by name, or from
    // column first on as NumberingRowSql has them.
    NumberingDef NumberingDefOf(const platform::sql::Statement& st, int objType, int numCa,
                                const platform::DateTime* peekDate, int first = -1);
    QString DateBucket(const NumberingDef& def, const platform::DateTime& date);
    QString NextDocNum(const NumberingDef& def, const QString& bucket, int changed, const platform::DateTime& docDate,
                       const QList<platform::sql::Statement*>& alongside = {});
    // Takes count consecutive numbers of the bucket and answers the first.
    qint64 TakeNumbers(const NumberingDef& def, const QString& bucket, const platform::DateTime& docDate, qint64 count,
                       const QList<platform::sql::Statement*>& alongside = {});
    qint64 TakeNumbersInOne(const NumberingDef& def, const QString& bucket, const platform::DateTime& docDate,
                            qint64 count, const QList<platform::sql::Statement*>& alongside = {});
    int TakeEntityID(const QString& entityTag, int changed, int count = 1,
                     const QList<platform::sql::Statement*>& alongside = {},
                     QList<platform::sql::Statement*>* afterLock = nullptr);
    // A save's number take in one statement that needs no read of the
    // definition before it (PostgreSQL, inside a transaction that holds no
    // number yet; none where the take must go as GetDocNum takes it), and
    // its number as GetDocNum answers it (ServiceNumbering.cpp).
    // With write, the same statement also writes the number into the
    // header row (NumberWrite), and FinishNumberTake's written tells whether
    // it did.
    struct NumberWrite {
        QString table;         // the header's table, field and key: plain names
        QString numberField;
        QString keyField;
        int docEntry = 0;
        QString numFormat;     // the template the caller read (trimmed)
        // A GL voucher header (T0210100): its word text and display number
        // written with the number (VoucherNumberText).
        bool voucherText = false;
    };
    std::optional<platform::sql::Statement> NumberTakeAhead(int objType, int numCa, const platform::DateTime& docDate,
                                                            const NumberWrite* write = nullptr);
    QString FinishNumberTake(platform::sql::Statement& take, int objType, int numCa, const platform::DateTime& docDate,
                             bool* written = nullptr, QString* numFormat = nullptr);
    // The free-number check of the number a take sent ahead gives, to go in
    // the take's pipeline after the voucher lock (PostgreSQL): SELECT 1 of
    // a row of table in period and numCa whose numberField holds the number
    // numFormat makes of the counter the take wrote (ServiceNumbering.cpp);
    // none when the template cannot be made in SQL or the column is no text.
    // With alongRead (a native scalar read of the caller's, no parameters),
    // one row always: whether a row holds the number, and that read's value.
    std::optional<platform::sql::Statement> FreeNumberCheckAhead(int objType, int numCa,
                                                                 const platform::DateTime& docDate,
                                                                 const QString& numFormat, const QString& table,
                                                                 const QString& periodField,
                                                                 const QString& numberField, const platform::Variant& period,
                                                                 const QString& alongRead = QString());
    // The number numFormat makes as FormatDocNum does, as an SQL text
    // expression: its texts, dates and variables bound (appended to parts in
    // the order of the text), the counter's digits the expression digits
    // (padded to the item's width, never cut); false when the template
    // cannot be written.
    bool NumberSql(const QString& numFormat, const platform::DateTime& docDate, const QString& digits, QString& expr,
                   QList<platform::Variant>& parts) const;
    // The template each numbering definition (object type, category) had at
    // the session's last take sent ahead: a free-number check in the take's
    // pipeline assumes it, and is used only when the take finds it again.
    QHash<qint64, QString> m_numberFormatSeen;
    // A save that took its number in the take's statement and found it not
    // written (the template changed meanwhile) runs again without it.
    bool m_noNumberWrite = false;
    // The entity class of new user groups; bound to the user group list.
    static constexpr int UserGroupEntity = 1020;
    // The largest block GetEntityIDs takes at once.
    static constexpr int MaxEntityBlock = 1000000;
    // The largest block whose ids a take notes as new entries.
    static constexpr int NewEntryHolds = 1000;
    // Refuses (AccessError) taking an id of a class bound to an object type
    // the session may not write.
    void RequireEntityRight(const QString& entityTag);
    qint64 MaxEntityIndex(const QString& entityTag, const QString& entryName, const QString& fieldName);
    // The class's table and column in the schema's spelling (DataError when
    // the schema has none), and the native SELECT of its next id.
    std::pair<QString, QString> EntityColumn(const QString& entityTag, const QString& entryName, const QString& fieldName);
    QString NextEntityIndexSql(const QString& entityTag, const QString& entryName, const QString& fieldName);
    // Hooks, batches, data and file services.
    // Runs a hook procedure; true when it raised (its message is then in errorText).
    bool RunHook(const QString& procedure, platform::sql::RoutineParams& params, QString& errorText);
    bool HookAllowed(int objectType, bool after, QString& errorText);
    // The session's user as the hook handlers and routines see it.
    DocumentHooks::SessionUser HookUser() const;
    // What the handlers keep between a save's before- and after-hook;
    // emptied when the session's transaction begins or ends.
    DocumentHooks::HookStash m_hookStash;
    // Deltas that passed their checks in the open transaction: their object
    // types, or any type (a provider naming none).
    QSet<int> m_passedTypes;
    bool m_passedAnyType = false;
    // The bill headers whose state and maker the one-call save's last apply
    // leaves known, by entry, as a read of the stored header gives them:
    // those it inserted (kept only where the apply wrote exactly the
    // delta's texts: KeepInsertedHeaders) and those its rows check read
    // that it left with their entry, state and maker (KeepCheckedHeaders);
    // the next apply's rows check answers from them.
    struct InsertedHeaders {
        QString table;
        QHash<qint64, std::pair<QString, QString>> rows;   // entry → DocStatus, MakerID
    };
    bool m_keepInsertedHeaders = false;   // set while SaveDocument applies
    std::optional<InsertedHeaders> m_insertedHeaders;
    // The headers the running apply's rows check read or knew (entries
    // given as integers), before anything of its delta was written.
    std::optional<InsertedHeaders> m_checkedHeaders;
    // A bill header as the rows check reads it: its state, its maker and the
    // columns its type's state refusals name.
    struct StoredBillHeader {
        QString status;
        QString makerID;
        QHash<QString, QString> columns;
    };
    // While PostVoucher checks its deltas (it writes none before the last
    // check), the headers the rows checks read, by their read's text and
    // entry: a header named by several deltas is read once.
    std::optional<QHash<QString, StoredBillHeader>> m_billHeadersRead;
    double Balance(const QString& routine, int partnerID);
    // ---- providers from configuration
    struct ConfiguredProvider {
        TQXDataSetProvider* provider = nullptr;   // owned by m_providers
        QString kind;                             // SysTag: SYS, ENV, QX, or another (no connection)
        bool storedProc = false;                  // built without a source
        std::unique_ptr<platform::sql::GatewayQuery> query;
    };
    struct AccessFilterRow {
        QString dataObject;
        QString where;
    };
    // The account-set connection's providers follow Connect and Disconnect.
    void AttachAccountSetProviders();
    void DetachAccountSetProviders();
    void FreeConfiguredProviders();
    void OpenEnvironmentDatabase();
    void OpenSystemConnection();
    QList<AccessFilterRow> ReadAccessFilters(std::int32_t userDocID);
    void LinkProviderFilters();
    // SELECT on the environment database with positional parameters.
    platform::sql::GatewayQuery& EnvironmentQuery();

    std::unique_ptr<platform::sql::Connection> m_sysConnection;
    std::unique_ptr<platform::sql::SqlRewriter> m_sysRewriter;
    std::unique_ptr<platform::sql::Connection> m_envConnection;
    std::unique_ptr<platform::sql::SqlRewriter> m_envRewriter;
    std::unique_ptr<platform::sql::GatewayQuery> m_envQuery;
    QString m_envLanguage;
    // ---- rights (RightMap.h)
    // The session's levels, read again when the core's rights generation
    // moved on since they were read.
    const RightMap::SessionLevels& Levels();
    // The SQL of a provider as this session may read it.
    QString ReadableSql(const TQXDataSetProvider& provider);
    const RightMap::ProviderRights* RightsOf(const TQXDataSetProvider& provider) const;
    // A delta needs level 1 or 2 on a governing type (on the type of every
    // row it touches when rows carry their type); refused whole otherwise.
    void CheckDeltaRights(const TQXDataSetProvider& provider, const platform::DataPacket& delta);
    void CheckGroupRights(const platform::DataPacket& delta);
    // What CheckDeltaRights answers a provider's deltas whatever their rows:
    // kept per provider while the session's levels (m_levelsLoads: a load
    // follows every change of the core's rights generation, whichever
    // session made it) and the providers' rights (m_providerRightsBuilds)
    // stay as they were when it was made.
    struct DeltaRightsAnswer {
        quint64 levelsLoads = 0;
        quint64 rightsBuilds = 0;
        bool refused = false;     // no governing type written
        bool priceList = false;   // rows ruled by their PLCode
        int billLevel = 0;        // the rows check's level (Full or Draft)
        QString billSql;          // the stored header's read
        QString refusalColumns;   // the columns that read takes besides state and maker
    };
    const DeltaRightsAnswer& DeltaRightsOf(const TQXDataSetProvider& provider, const RightMap::ProviderRights& rights,
                                           const RightMap::SessionLevels& levels);
    void CheckBillRows(const RightMap::ProviderRights& rights, const DeltaRightsAnswer& answer,
                       const platform::DataPacket& delta, const InsertedHeaders* inserted = nullptr);
    // The bill headers the rows check of a provider's delta reads as it is
    // now (CheckDeltaRights, without headers an apply just inserted): each
    // read's key in m_billHeadersRead, its text and its entry (entries
    // given as integers; the check reads any other itself). PostVoucher
    // sends them in a pipeline it sends anyway and keeps what they give in
    // m_billHeadersRead, so the check takes the rows from there.
    struct BillHeaderRead {
        QString key;
        QString sql;
        platform::Variant entry;
    };
    QList<BillHeaderRead> BillHeaderReads(const TQXDataSetProvider& provider, const platform::DataPacket& delta) const;
    // A read's row as the rows check takes it (none found: empty texts).
    StoredBillHeader StoredBillHeaderOf(const TQXDataSetProvider& provider, platform::sql::Statement& read) const;
    void KeepInsertedHeaders(TQXDataSetProvider& provider, const platform::DataPacket& delta);
    void KeepCheckedHeaders(TQXDataSetProvider& provider, const platform::DataPacket& delta);
    void GuardGroupDeletes(TQXDataSetProvider& provider);
    // Deletes of rows other rows name, and the item record's companion
    // rows (ServiceMasterData.cpp, ReferenceGuard.h); chained after the
    // provider's earlier check.
    void GuardMasterDataWrites(TQXDataSetProvider& provider);
    void CheckItemRecordRow(TQXPacketDataSet& delta, TUpdateKind kind);
    // The columns new rows of the item record, site and warehouse providers
    // carry outside their update lists (ServiceMasterData.cpp).
    void WriteInsertOnlyColumns(TQXDataSetProvider& provider);
    // The stock figures of a site or warehouse row whose unit (pack unit)
    // a modify changes: written from the row's new values only while every
    // one still equals the value read, else the apply is refused
    // (ServiceMasterData.cpp).
    void WriteConvertedFigures(TQXDataSetProvider& provider);
    // The cashier lines' rule (bank journal and statement, cash journal and
    // running ledger; table names the line table): account locked, cashier
    // period, reconciled lines, a voucher line linked once per table
    // (ServiceTreasury.cpp).
    void GuardTillLineWrites(TQXDataSetProvider& provider, const QString& table);
    // The orders' advance lists (QX_FINListGathpre on T0230440,
    // QX_FINListPaypre on T0220440; word names the rows in refusals): only
    // a withdrawal ("A") of a row still showing its status
    // (ServiceReceivables.cpp).
    void GuardAdvanceNoticeWrites(TQXDataSetProvider& provider, const QString& table, const QString& word);
    // The requisition lines' sourcing list writes only what a buyer
    // confirms, on open lines of approved requisitions (ServiceRequisitions.cpp).
    void GuardRequisitionSourcing(TQXDataSetProvider& provider);
    // The sales price lists' and discounts' heads (approval at the full
    // level, deletes of drafts only) and the repricing that follows their
    // writes (ServicePriceLists.cpp).
    void GuardPriceListWrites(TQXDataSetProvider& provider);
    // The account rows of QX_TillAccount: the balance rule after each write.
    void GuardTillAccountWrites(TQXDataSetProvider& provider);
    // The cheques' state rule (QX_FINDocCheck, ServiceCheques.cpp): every
    // row of an apply is checked against the session's level on 2156.
    void GuardChequeWrites(TQXDataSetProvider& provider);
    // The sales and purchase organisation's rules (ServiceOrganisation.cpp):
    // a new employee or sales organisation saved with today's proposed code
    // takes that number; sales groups, organisation types and job titles in
    // use are not deleted.
    void GuardOrganisationWrites(TQXDataSetProvider& provider);
    void TakeProposedNumber(int objType, int numCa, const QString& code);
    void CheckChequeRow(TQXPacketDataSet& delta, TUpdateKind kind);
    static const QString& SameMakerText();
    // The balance rule of one bank account row (AcctID, CurrCode) from its
    // stored opening values and opening items, written into the row; the
    // caller holds the row's lock.
    void RecomputeTillBalance(const platform::Variant& acctID, const platform::Variant& currCode);
    // The user rows of QX_SysUser (ServiceUsers.cpp).
    void GuardUserWrites(TQXDataSetProvider& provider);
    void CheckUserRow(TQXPacketDataSet& delta, TUpdateKind kind);
    // Refuses the row being written: the text becomes the last error.
    [[noreturn]] void RefuseRow(const QString& text);
    platform::Variant ComposeAccountingLimit(const QString& caption);
    // The access definitions (T0010030) and their conditions (T0010031).
    void GuardAccessWrites(TQXDataSetProvider& provider, bool conditions);
    void CheckAccessRow(TQXPacketDataSet& delta, TUpdateKind kind, bool conditions);
    // The password a checked user row sets (user id, hash or null), written
    // after the row.
    std::optional<std::pair<QString, platform::Variant>> m_pendingPassword;
    // After a commit: a write to the rights tables ends every session's levels.
    void NoteRightsWrite(const TQXDataSetProvider& provider);
    void NotePassedDelta(TQXDataSetProvider& provider, const platform::DataPacket& delta, int errorCount);
    void PublishRightsWrites();
    // Batches (RightMapBatch.h): the text with "(#QX_Name#)" tokens put in
    // as the providers' readable SQL, and the ranges of the text they took;
    // the check of a parsed batch against the session's batch map.
    QString PutInProviderTokens(const QString& text, const std::vector<platform::sql::Token>& tokens,
                                std::vector<std::pair<int, int>>& ranges, QStringList* names = nullptr,
                                bool* temporaryNames = nullptr);
    void CheckBatchRights(const RightMap::BatchHeader& header, const RightMap::TableUse& use);
    // A batch text as parsed and checked (the refused statements and
    // functions, its tables), with its statements' renderings: kept per
    // text, for texts without put-in providers, while the batch map it was
    // checked with stands (ServiceData.cpp).
    struct KeptBatch;
    std::shared_ptr<KeptBatch> PrepareBatch(const QString& batchSql);
    // The rights check ExecuteBatch runs on a batch text, without running
    // it (the text kept as PrepareBatch keeps it).
    void CheckBatchTextRights(const QString& batchSql);
    QHash<QString, std::shared_ptr<KeptBatch>> m_keptBatches;
    quint64 m_batchMapBuilds = 0;   // counts the batch maps built
    // The batch's approvals of GL vouchers whose rows the runner checks
    // for the maker (RatifierLimit on), as the 2101 hooks check deltas.
    std::vector<const platform::sql::ast::Stmt*> GuardedApprovals(const RightMap::TableUse& use);
    void CheckApprovalMaker(platform::sql::SqlBatch& batch, const platform::sql::ast::Batch& parsed,
                            const platform::sql::ast::Stmt& statement);
    // A batch inside the session's transaction: under one savepoint, its
    // statements under none each; a failure rolls back to it (the whole
    // batch, the rewriter's temporary tables with it) and goes on (ServiceData.cpp).
    void RunBatchUnderSavepoint(platform::sql::SqlBatch& batch, const platform::sql::ast::Batch& parsed,
                                platform::sql::KeptRenderings& renderings);
    const RightMap::BatchMap& BatchRightsMap();
    // The read check of the client statements on the session's connections
    // (Connection::SetReadCheck): on the account set the batch map's read
    // rules under the running call's context; on the system and the
    // environment database the tables their providers' SQL reads.
    QString AccountSetReadRefusal(const QString& table);
    QString OtherReadRefusal(const QString& kind, const QString& table);
    // While it lives, the client statements are composed around the
    // providers' SQL (their tables pass an access filter's rule).
    class ReadContextScope;
    RightMap::ReadContext ContextOf(const TQXDataSetProvider& provider);
    // A guarded provider the session reads no rows of: a command text that
    // only narrows its rows (WHERE …, TOP …) is not run, so the fields come
    // without rows as without the text; any other text is the client's own
    // statement and goes to the read check.
    QString NarrowingText(const TQXDataSetProvider& provider, const QString& commandText);
    // Refuses a command text of a provider of the session's own group's
    // rows ("group:") that does more than narrow them.
    void CheckGroupRowsText(const TQXDataSetProvider& provider, const QString& commandText);
    // Refuses a command text whose own part (the statement composed around
    // a stand-in for the provider's SQL) reads a table the session reads only
    // inside a provider's SQL (BatchMap::ClientPartRefusal).
    void CheckClientPart(TQXDataSetProvider& provider, const QString& commandText);
    // The same for a statement composed around ClientPartStandIn.
    void CheckClientPartText(const QString& composed);
    static const QString& ClientPartStandIn();
    RightMap::ReadContext m_readContext;
    QHash<QString, QSet<QString>> m_kindReads;   // SYS, ENV: the tables their providers read
    // The tables each composed client part of this account set reads and
    // writes (CheckClientPartText), at most KeptClientParts texts.
    static constexpr qsizetype KeptClientParts = 512;
    QHash<QString, RightMap::TableUse> m_clientPartTables;
    RightMap::SessionLevels m_levels;
    quint64 m_levelsLoads = 0;   // counts the loads of m_levels (Levels())
    QHash<const TQXDataSetProvider*, RightMap::ProviderRights> m_providerRights;
    quint64 m_providerRightsBuilds = 0;   // counts the changes of m_providerRights
    QHash<const TQXDataSetProvider*, DeltaRightsAnswer> m_deltaRights;   // DeltaRightsOf
    // The read context of each provider (ContextOf), while the batch map it
    // was made of stands (m_batchMapBuilds).
    struct KeptContext {
        quint64 batchMap = 0;
        RightMap::ReadContext context;
    };
    QHash<const TQXDataSetProvider*, KeptContext> m_keptContexts;
    QHash<const TQXDataSetProvider*, QString> m_providerSource;   // the SQL before access filters
    std::unique_ptr<RightMap::BatchMap> m_batchMap;                  // built on the first batch
    bool m_rightsWritten = false;                        // a rights table changed in the open transaction

    std::vector<ConfiguredProvider> m_configured;        // in creation order
    QSet<const TQXDataSetProvider*> m_configuredSet;
    bool m_providersBuilt = false;
    bool m_providersFiltered = false;
    bool m_building = false;
    QList<AccessFilterRow> m_filterRows;                 // the UserDocID set, during a build
    QList<AccessFilterRow> m_filterRows2;                // the UserDocID2 set
};

class TZarnServiceNWA::ReadContextScope {
public:
    ReadContextScope(TZarnServiceNWA& module, RightMap::ReadContext context)
        : m_module(module), m_saved(std::exchange(module.m_readContext, std::move(context)))
    {
    }
    // The context of a statement composed around the provider's SQL.
    ReadContextScope(TZarnServiceNWA& module, const TQXDataSetProvider& provider)
        : ReadContextScope(module, module.ContextOf(provider))
    {
    }
    ~ReadContextScope() { m_module.m_readContext = std::move(m_saved); }
    ReadContextScope(const ReadContextScope&) = delete;
    ReadContextScope& operator=(const ReadContextScope&) = delete;

private:
    TZarnServiceNWA& m_module;
    RightMap::ReadContext m_saved;
};
