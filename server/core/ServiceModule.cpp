#include "server/core/ServiceModule.h"
#include "server/core/rights/RightMapUpgrade.h"
#include "server/core/accountsets/SchemaUpgrade.h"
#include "server/core/accountsets/AccountSetBackup.h"
#include "server/core/ServiceSupport.h"

#include "controls/QXUtils.h"
#include "platform/core/Errors.h"
#include "platform/remote/AppServerCalls.h"
#include "platform/remote/DocumentSave.h"
#include "platform/remote/Protocol.h"
#include "server/core/session/LoginThrottle.h"
#include "server/core/session/PasswordHash.h"
#include "server/core/settings/QXEncrypt.h"
#include "server/core/ServiceCore.h"
#include "platform/sql/SqlRewriter.h"
#include "platform/sql/SqlRewriterAst.h"
#include "platform/sql/SqlTokenizer.h"

#include <QDebug>
#include <QRegularExpression>
#include <optional>
#include <QTimer>

#include <algorithm>
#include <limits>
#include <thread>
#include <vector>

using platform::DataPacket;
using platform::Variant;
using platform::VariantArray;
using platform::remote::FailureChannel;
using platform::remote::RemoteError;
using platform::sql::Statement;

namespace {

// The server needs no superuser on PostgreSQL (README, "PostgreSQL"); a
// connection as one is told in the log once per database and process.
void WarnOfSuperuser(platform::sql::Connection& connection)
{
    if (connection.BackendKind() != platform::sql::Backend::PostgreSQL)
        return;
    static std::mutex mutex;
    static QSet<QString> told;
    const QString database = connection.Descriptor().database;
    {
        std::lock_guard lock(mutex);
        if (told.contains(database))
            return;
        told.insert(database);
    }
    try {
        if (connection.QueryValue(QStringLiteral("SELECT rolsuper FROM pg_roles WHERE rolname = current_user")).ToBool())
            qWarning().noquote() << QStringLiteral(
                "账套数据库“%1”以超级用户“%2”连接：服务器只需要一个有 CREATEDB 权限、拥有账套数据库的普通角色，"
                "超级用户可以读写服务器上的文件和设置。")
                                        .arg(database, connection.Descriptor().user);
    } catch (const std::exception& e) {
        qWarning().noquote() << "the role of the account-set connection could not be read:" << ServiceSupport::MessageOf(e);
    }
}

using ServiceSupport::ClientSql;
using ServiceSupport::MessageOf;
using ServiceSupport::Text;

const QString AdministratorID = QStringLiteral("cc2f56e1-f4fd-4389-95b5-b9268d4286b2");

// A hash of the cost every stored password has: checked against when there
// is no stored hash, so an unknown user name answers as slowly as a known one.
const QString& DummyHash()
{
    static const QString hash = PasswordHash::Hash(QStringLiteral("tally-no-such-user"));
    return hash;
}

// The product tag the client sends, and the version both sides are built for.
const QString ProductTag = QStringLiteral("TDSI");
const QString ServerVersion = QStringLiteral("2013");
const QString AccountSetVersion = QStringLiteral("1110178");

const QString WrongProductText = QStringLiteral("连接的账套服务器不支持当前系统。");
const QString WrongVersionText = QStringLiteral("连接的服务器版本与客户端版本不一致。");
const QString WrongDBVersionText = QStringLiteral("账套版本检查失败，您不能登录此账套。");

// The text up to and including its first ".", followed by the text after it
// up to and including the next "."; empty without ".".
QString VersionPrefix(const QString& text)
{
    const qsizetype first = text.indexOf(u'.');
    if (first < 0)
        return {};
    const qsizetype second = text.indexOf(u'.', first + 1);
    return second < 0 ? text.left(first + 1) : text.left(second + 1);
}

std::int32_t Int(const Statement& st, const char* column)
{
    return st.Value(QString::fromLatin1(column)).ToInt();
}

double Double(const Statement& st, const char* column)
{
    return st.Value(QString::fromLatin1(column)).ToDouble();
}

std::int32_t Flag(const Statement& st, const char* column)
{
    return st.Value(QString::fromLatin1(column)).ToBool() ? 1 : 0;
}

enum class Channel { E, X, ErrorText, None };

enum class Op {
    LoginUser, LogoutUser, GetDBInfo, GetLastErrorInfo, BeginTrans, CommitTrans, RollbackTrans, BeginReadTrans, SetDB,
    Modifyps, GetPassword, HaltServer,
    GetEntityID, GetDocNum, GetExDocNum, UnitConvert, PriceConvert,
    DocAfterUpdates, DocBeforeUpdates, TrnsBefore, TrnsAfter, DocItBeforeUpdates, DocItAfterUpdates, Cancelmrprun,
    ExecuteBatch, GetFieldMaxValue, GetPrintTemplate, SavePrintTemplate, GetAccessories, SaveAccessories,
    ExeStoredProc, GetSuppBalance, GetCustBalance,
    QueryInitData, GetVarinfo, UpdatesDataObject, GetReportData, GetProviderSQL,
    SaveDocument, GetEntityIDs, GetDocNums, PreviewNewEntry, ImportJournalLines, PostVoucher,
};

} // namespace

struct TZarnServiceNWA::MethodInfo {
    const char* name;
    int argCount;
    Channel channel;
    Op op;
    Variant failure;         // the failure result of channels E and None
    int errorText = -1;      // ErrorText: the in/out argument
    bool needsLogin = true;
};

// The interface's methods in interface order.
static const std::vector<TZarnServiceNWA::MethodInfo>& Methods()
{
    using M = TZarnServiceNWA::MethodInfo;
    const auto X = [](const char* name, int argCount, Op op) {
        return M{name, argCount, Channel::X, op, Variant(), -1, true};
    };
    const auto E = [](const char* name, int argCount, Variant failure, Op op) {
        return M{name, argCount, Channel::E, op, std::move(failure), -1, true};
    };
    const auto None = [](const char* name, int argCount, Variant failure, Op op) {
        return M{name, argCount, Channel::None, op, std::move(failure), -1, true};
    };
    const auto ErrorText = [](const char* name, int argCount, Op op) {
        return M{name, argCount, Channel::ErrorText, op, Variant(-1), argCount - 1, true};
    };
    static const std::vector<M> methods{
        M{"LoginUser", 8, Channel::E, Op::LoginUser, Variant(TZarnServiceNWA::LoginFailed), -1, false},
        M{"LogoutUser", 0, Channel::E, Op::LogoutUser, Variant(-1), -1, false},
        M{"GetDBInfo", 0, Channel::E, Op::GetDBInfo, Variant(QString()), -1, false},
        M{"GetLastErrorInfo", 0, Channel::X, Op::GetLastErrorInfo, Variant(), -1, false},
        X("BeginTrans", 0, Op::BeginTrans),
        X("CommitTrans", 0, Op::CommitTrans),
        X("RollbackTrans", 0, Op::RollbackTrans),
        E("GetEntityID", 2, Variant(-1), Op::GetEntityID),
        E("GetDocNum", 4, Variant(QString()), Op::GetDocNum),
        E("QueryInitData", 0, Variant(QString()), Op::QueryInitData),
        X("GetVarinfo", 2, Op::GetVarinfo),
        E("UnitConvert", 4, Variant(0.0), Op::UnitConvert),
        E("PriceConvert", 5, Variant(-1), Op::PriceConvert),
        ErrorText("DocAfterUpdates", 4, Op::DocAfterUpdates),
        ErrorText("DocBeforeUpdates", 4, Op::DocBeforeUpdates),
        ErrorText("TrnsBefore", 8, Op::TrnsBefore),
        ErrorText("TrnsAfter", 8, Op::TrnsAfter),
        ErrorText("DocItBeforeUpdates", 4, Op::DocItBeforeUpdates),
        ErrorText("DocItAfterUpdates", 4, Op::DocItAfterUpdates),
        X("Cancelmrprun", 1, Op::Cancelmrprun),
        X("SetDB", 1, Op::SetDB),
        X("Modifyps", 2, Op::Modifyps),
        X("GetPassword", 1, Op::GetPassword),
        X("UpdatesDataObject", 1, Op::UpdatesDataObject),
        E("ExecuteBatch", 1, Variant(), Op::ExecuteBatch),
        E("GetExDocNum", 7, Variant(QString()), Op::GetExDocNum),
        None("GetReportData", 3, Variant(QString()), Op::GetReportData),
        None("GetProviderSQL", 1, Variant(QString()), Op::GetProviderSQL),
        None("GetFieldMaxValue", 3, Variant(-1), Op::GetFieldMaxValue),
        None("GetPrintTemplate", 1, Variant(QString()), Op::GetPrintTemplate),
        None("SavePrintTemplate", 2, Variant(), Op::SavePrintTemplate),
        None("GetAccessories", 1, Variant(QString()), Op::GetAccessories),
        None("SaveAccessories", 1, Variant(), Op::SaveAccessories),
        ErrorText("ExeStoredProc", 6, Op::ExeStoredProc),
        None("HaltServer", 0, Variant(), Op::HaltServer),
        None("GetSuppBalance", 2, Variant(0.0), Op::GetSuppBalance),
        None("GetCustBalance", 2, Variant(0.0), Op::GetCustBalance),
        X("BeginReadTrans", 0, Op::BeginReadTrans),
        X(platform::remote::DocumentSave::MethodName, platform::remote::DocumentSave::ArgumentCount, Op::SaveDocument),
        E("GetEntityIDs", 2, Variant(-1), Op::GetEntityIDs),
        X("GetDocNums", 4, Op::GetDocNums),
        X("PreviewNewEntry", 3, Op::PreviewNewEntry),
        X("ImportJournalLines", 3, Op::ImportJournalLines),
        X("PostVoucher", platform::remote::DocumentSave::ArgumentCount, Op::PostVoucher),
    };
    return methods;
}

static const TZarnServiceNWA::MethodInfo* FindMethod(const QString& name)
{
    for (const auto& m : Methods())
        if (name == QLatin1String(m.name))
            return &m;
    return nullptr;
}

// ------------------------------------------------------------------ providers

// The application-server calls on the session's exported providers.
class TZarnServiceNWA::ProviderServer : public platform::AppServer {
public:
    explicit ProviderServer(TZarnServiceNWA& module) : m_module(module) {}

    DataPacket AS_ApplyUpdates(const QString& name, const DataPacket& delta, int maxErrors, int& errorCount,
                               Variant& ownerData) override
    {
        TQXDataSetProvider& provider = Get(name);
        m_module.CheckDeltaRights(provider, delta);
        DataPacket result = provider.ApplyUpdates(delta, maxErrors, errorCount, ownerData);
        m_module.NoteRightsWrite(provider);
        m_module.NotePassedDelta(provider, delta, errorCount);
        if (!m_module.m_connection || !m_module.m_connection->InTransaction())
            m_module.PublishRightsWrites();
        return result;
    }
    DataPacket AS_GetRecords(const QString& name, int count, int& recsOut, int options, const QString& clientText,
                             Variant& params, Variant& ownerData) override
    {
        TQXDataSetProvider& provider = Get(name);
        const QString commandText = m_module.NarrowingText(provider, clientText);
        m_module.CheckClientPart(provider, commandText);
        const ReadScope read(*this, provider);
        const ReadContextScope context(m_module, read.Context());
        const ClientSql client(commandText.isEmpty() ? nullptr : ConnectionOf(provider),
                               m_module.m_core.StatementTimeoutMs());
        return provider.GetRecords(count, recsOut, options, commandText, params, ownerData);
    }
    bool AS_GetRecordsBinary(const QString& name, int count, int& recsOut, int options, const QString& clientText,
                             Variant& params, Variant& ownerData, QByteArray& packet) override
    {
        TQXDataSetProvider& provider = Get(name);
        const QString commandText = m_module.NarrowingText(provider, clientText);
        if (!provider.WritesRecordsBinary())
            return false;
        m_module.CheckClientPart(provider, commandText);
        const ReadScope read(*this, provider);
        const ReadContextScope context(m_module, read.Context());
        const ClientSql client(commandText.isEmpty() ? nullptr : ConnectionOf(provider),
                               m_module.m_core.StatementTimeoutMs());
        packet = provider.GetRecordsBinary(count, recsOut, options, commandText, params, ownerData);
        return true;
    }
    bool StartRead(const QString& name, int count, int options, const QString& clientText, Variant& params,
                   Variant& ownerData, ProviderRead& read)
    {
        TQXDataSetProvider& provider = Get(name);
        const QString commandText = m_module.NarrowingText(provider, clientText);
        if (!provider.WritesRecordsBinary())
            return false;
        m_module.CheckClientPart(provider, commandText);
        read.provider = &provider;
        read.commandText = commandText;
        read.client = !commandText.isEmpty() && ConnectionOf(provider);
        const ReadScope scope(*this, provider);
        const ReadContextScope context(m_module, scope.Context());
        const ClientSql client(read.client ? ConnectionOf(provider) : nullptr, m_module.m_core.StatementTimeoutMs());
        provider.StartRecordsBinary(count, options, commandText, params, ownerData, read.records);
        if (read.client && read.records.statement) {
            try {
                ConnectionOf(provider)->CheckReadsNow(*read.records.statement);
                read.checked = true;
            } catch (...) {
                // As a refusal when the statement runs: the provider starts afresh.
                read.records.statement.reset();
                provider.Reset();
                throw;
            }
        }
        return true;
    }
    QByteArray FinishRead(ProviderRead& read, int& recsOut, Variant& ownerData)
    {
        TQXDataSetProvider& provider = *read.provider;
        // A statement not run together with others runs here, in the scopes
        // it would have run in alone.
        const ReadScope scope(*this, provider);
        const ReadContextScope context(m_module, scope.Context());
        const ClientSql client(read.client ? ConnectionOf(provider) : nullptr, m_module.m_core.StatementTimeoutMs());
        return provider.FinishRecordsBinary(read.records, recsOut, ownerData);
    }
    Variant AS_DataRequest(const QString& name, const Variant& data) override { return Get(name).DataRequest(data); }
    Variant AS_GetProviderNames() override
    {
        VariantArray names;
        for (const auto& provider : m_module.m_providers)
            if (provider->Exported)
                names.append(Variant(provider->Name));
        return Variant(std::move(names));
    }
    Variant AS_GetParams(const QString& name, Variant& ownerData) override { return Get(name).GetParams(ownerData); }
    DataPacket AS_RowRequest(const QString& name, const DataPacket& row, int requestType, Variant& ownerData) override
    {
        TQXDataSetProvider& provider = Get(name);
        const ReadScope read(*this, provider);
        return provider.RowRequest(row, requestType, ownerData);
    }
    void AS_Execute(const QString& name, const QString& commandText, Variant& params, Variant& ownerData) override
    {
        TQXDataSetProvider& provider = Get(name);
        m_module.CheckGroupRowsText(provider, commandText);
        m_module.CheckClientPart(provider, commandText);
        const ReadContextScope context(m_module, provider);
        const ClientSql client(commandText.isEmpty() ? nullptr : ConnectionOf(provider),
                               m_module.m_core.StatementTimeoutMs());
        provider.Execute(commandText, params, ownerData);
    }

private:
    // The provider's SQL as the session reads it (ReadableSql) with its
    // "(#QX_Name#)" tokens put in as a batch puts them in: each the named
    // provider's SQL as the session reads it (its access filter and read
    // check with it, its own tokens put in too); a name that is neither a
    // provider nor a session table is refused. Kept per provider while the
    // batch map, the session's rights and the provider's readable text
    // stand (a text naming a session table is put in again every time).
    struct PutInSql {
        QString readable;
        QString text;
        QStringList names;   // the providers put in
        std::uint64_t rights = 0;
    };
    PutInSql PutIn(const TQXDataSetProvider& provider, QString readable)
    {
        // The batch map's builds count the provider definitions and the
        // rights map they were built with.
        (void)m_module.BatchRightsMap();
        if (m_putInBuilds != m_module.m_batchMapBuilds) {
            m_putIn.clear();
            m_putInBuilds = m_module.m_batchMapBuilds;
        }
        const std::uint64_t rights = m_module.m_core.RightsGeneration();
        if (const auto it = m_putIn.constFind(&provider);
            it != m_putIn.cend() && it->rights == rights && it->readable == readable)
            return *it;
        PutInSql out;
        out.rights = rights;
        out.text = readable;
        bool temporaryNames = false;
        // A put-in text may name providers in turn; a definition that puts
        // itself in ends here rather than growing without end.
        for (int depth = 0; depth < 8; ++depth) {
            const std::vector<platform::sql::Token> tokens = platform::sql::Tokenize(out.text);
            std::vector<std::pair<int, int>> ranges;
            const qsizetype before = out.names.size();
            QString text = m_module.PutInProviderTokens(out.text, tokens, ranges, &out.names, &temporaryNames);
            if (out.names.size() == before)
                break;
            if (depth == 7)
                throw platform::DataError(
                    QStringLiteral("数据提供者“%1”的SQL引用的数据提供者嵌套过深。").arg(provider.Name));
            out.text = std::move(text);
        }
        out.readable = std::move(readable);
        if (!temporaryNames)
            m_putIn.insert(&provider, out);
        return out;
    }
    QHash<const TQXDataSetProvider*, PutInSql> m_putIn;
    quint64 m_putInBuilds = 0;

    // The provider's SQL as the session reads it (ReadableSql) and whether
    // it names providers ("(#"), kept per provider while what it is made
    // of stands: the provider's SQL and name, its rights (the providers'
    // builds), the session's levels (their loads, where the text depends on
    // them) and the server's rights checks. Every read of a provider asks
    // for it twice (its start and its finish).
    struct ReadableText {
        bool made = false;
        QString source;   // the provider's SQLText it was made of
        QString name;
        QString readable;
        bool tokens = false;   // readable holds "(#"
        bool same = false;     // readable is source
        quint64 levels = 0;    // m_levelsLoads, 0 when the text does not depend on them
        bool checks = false;
    };
    static bool SameText(const QString& a, const QString& b)
    {
        return a.size() == b.size() && (a.constData() == b.constData() || a == b);
    }
    const ReadableText& Readable(const TQXDataSetProvider& provider)
    {
        if (m_readableBuilds != m_module.m_providerRightsBuilds) {
            m_readable.clear();
            m_readableBuilds = m_module.m_providerRightsBuilds;
        }
        const RightMap::ProviderRights* rights = m_module.RightsOf(provider);
        const bool checks = m_module.m_core.RightsChecks();
        quint64 levels = 0;
        if (rights && (rights->guarded || !rights->groupColumn.isEmpty()) && checks) {
            (void)m_module.Levels();   // loads them when they changed
            levels = m_module.m_levelsLoads;
        }
        ReadableText& kept = m_readable[&provider];
        if (kept.made && kept.levels == levels && kept.checks == checks && SameText(kept.source, provider.SQLText) &&
            kept.name == provider.Name)
            return kept;
        kept.made = false;
        QString readable = m_module.ReadableSql(provider);
        kept.tokens = readable.contains(QLatin1String("(#"));
        kept.same = SameText(readable, provider.SQLText);
        kept.readable = std::move(readable);
        kept.source = provider.SQLText;
        kept.name = provider.Name;
        kept.levels = levels;
        kept.checks = checks;
        kept.made = true;
        return kept;
    }
    QHash<const TQXDataSetProvider*, ReadableText> m_readable;
    quint64 m_readableBuilds = 0;
    // Only the account set's providers put in others (of the account set).
    bool OfAccountSet(const TQXDataSetProvider& provider) const
    {
        for (const ConfiguredProvider& c : m_module.m_configured)
            if (c.provider == &provider)
                return c.kind == u"QX";
        return false;
    }

    // While it lives, the provider's SQL is the one the session may read,
    // its "(#QX_Name#)" tokens put in (PutIn), and a provider with such
    // tokens gives the fields of the session table SELECT ... INTO would make
    // of its SQL (GatewayQuery::SetColumnsAsTable): it reads what a batch
    // used to write into one.
    class ReadScope {
    public:
        ReadScope(ProviderServer& server, TQXDataSetProvider& provider) : m_module(server.m_module), m_provider(provider)
        {
            const ReadableText& kept = server.Readable(provider);
            QString readable = kept.readable;
            bool differs = !kept.same;
            if (kept.tokens && server.OfAccountSet(provider)) {
                PutInSql put = server.PutIn(provider, std::move(readable));
                readable = std::move(put.text);
                m_putIn = std::move(put.names);
                differs = readable != provider.SQLText;
            }
            // Such a provider stands for the session table a batch would
            // make of its SQL: its fields are that table's.
            if (platform::sql::GatewayQuery* query = provider.DataSet())
                query->SetColumnsAsTable(!m_putIn.isEmpty());
            if (differs) {
                m_saved = std::exchange(provider.SQLText, std::move(readable));
                m_swapped = true;
            }
        }
        ~ReadScope()
        {
            if (m_swapped)
                m_provider.SQLText = std::move(m_saved);
        }
        ReadScope(const ReadScope&) = delete;
        ReadScope& operator=(const ReadScope&) = delete;

        // The read context of a statement composed around the provider's
        // SQL: its own tables and those of the providers put in.
        RightMap::ReadContext Context() const
        {
            RightMap::ReadContext context = m_module.ContextOf(m_provider);
            if (!m_putIn.isEmpty() && m_module.m_core.RightsChecks())
                for (const QString& name : m_putIn)
                    for (const QString& t : m_module.BatchRightsMap().ProviderTables(name))
                        context.providerTables.insert(t);
            return context;
        }

    private:
        TZarnServiceNWA& m_module;
        TQXDataSetProvider& m_provider;
        QString m_saved;
        QStringList m_putIn;
        bool m_swapped = false;
    };

    static platform::sql::Connection* ConnectionOf(const TQXDataSetProvider& provider)
    {
        return provider.DataSet() ? &provider.DataSet()->GetConnection() : nullptr;
    }

    TQXDataSetProvider& Get(const QString& name)
    {
        TQXDataSetProvider* provider = m_module.FindProvider(name);
        if (!provider || !provider->Exported)
            throw platform::DataError(QStringLiteral("服务器上没有名为“%1”的数据提供者。").arg(name));
        return *provider;
    }

    TZarnServiceNWA& m_module;
};

// ------------------------------------------------------------------ module

platform::AppServer& TZarnServiceNWA::ProviderCalls()
{
    return *m_providerServer;
}

bool TZarnServiceNWA::StartProviderRead(const QString& name, int count, int options, const QString& clientText,
                                        Variant& params, Variant& ownerData, ProviderRead& read)
{
    return m_providerServer->StartRead(name, count, options, clientText, params, ownerData, read);
}

QByteArray TZarnServiceNWA::FinishProviderRead(ProviderRead& read, int& recsOut, Variant& ownerData)
{
    return m_providerServer->FinishRead(read, recsOut, ownerData);
}

TZarnServiceNWA::TZarnServiceNWA(ServiceCore& core, const platform::remote::PeerInfo& peer)
    : m_core(core), m_peer(peer), m_providerServer(std::make_unique<ProviderServer>(*this))
{
    auto pub = std::make_unique<TQXProvider>(QStringLiteral("QX_PubData"));
    pub->Exported = false;
    pub->Options = poAllowCommandText;
    m_pubData = pub.get();
    AddProvider(std::move(pub));
    // Design mode builds the configured providers at creation, without
    // access filters, for sessions from the server's own machine only; a
    // session from another machine gets its user's filters at log-in.
    if (m_core.DesignMode() && m_peer.IsLoopback()) {
        try {
            BuildProviders(false);
        } catch (const std::exception& e) {
            qWarning().noquote() << "design mode: building the providers failed:" << MessageOf(e);
        }
    }
}

TZarnServiceNWA::~TZarnServiceNWA()
{
    try {
        if (m_connection && m_connection->InTransaction()) {
            m_connection->RollbackTrans();
            m_transDepth = 0;
        }
    } catch (const std::exception& e) {
        qWarning().noquote() << "session end: rolling back the open transaction failed:" << MessageOf(e);
    }
    try {
        if (!m_loggedOut && LogoutUser() != 0)
            qWarning().noquote() << "session end: the log-in history row was not written:" << m_lastError;
    } catch (const std::exception& e) {
        qWarning().noquote() << "session end: log-out failed:" << MessageOf(e);
    }
    StopMarkTimer();
    m_idleTransactionTimer.reset();
    try {
        Disconnect();
    } catch (const std::exception& e) {
        qWarning().noquote() << "session end: closing the account set failed:" << MessageOf(e);
    }
    m_providerIndex.clear();
    m_providerNames.clear();
    m_pubData = nullptr;
    m_providers.clear();
}

void TZarnServiceNWA::AddProvider(std::unique_ptr<TQXDataSetProvider> provider)
{
    m_providerIndex.insert(provider->Name.toLower(), provider.get());
    m_providerNames.clear();
    if (m_query)
        provider->SetDataSet(m_query.get());
    m_providers.push_back(std::move(provider));
}

TQXDataSetProvider* TZarnServiceNWA::FindProvider(const QString& name) const
{
    if (const auto it = m_providerNames.constFind(name); it != m_providerNames.cend())
        return *it;
    TQXDataSetProvider* provider = m_providerIndex.value(name.toLower(), nullptr);
    if (m_providerNames.size() >= 1024)
        m_providerNames.clear();
    m_providerNames.insert(name, provider);
    return provider;
}

void TZarnServiceNWA::Cancel()
{
    m_cancelled = true;
    std::lock_guard lock(m_cancelMutex);
    if (m_connection)
        m_connection->Interrupt();
}

Variant TZarnServiceNWA::Invoke(const QString& method, VariantArray& args)
{
    m_callFailure.reset();
    m_noneFailed = false;
    if (m_idleTransactionTimer)
        m_idleTransactionTimer->stop();
    struct Rearm {
        TZarnServiceNWA& module;
        ~Rearm() { module.ArmIdleTransactionTimer(); }
    } rearm{*this};
    const MethodInfo* info = FindMethod(method);
    m_hookStash.NoteRequest(info && info->op == Op::DocAfterUpdates);
    // After an idle client transaction was rolled back, the next call but
    // RollbackTrans fails with the message (GetLastErrorInfo reads it).
    if (m_transExpired && method != u"GetLastErrorInfo") {
        m_transExpired = false;
        if (method != u"RollbackTrans") {
            if (!info)
                throw RemoteError(FailureChannel::Automation, IdleTransactionText());
            if (args.size() == info->argCount)
                return Fail(*info, IdleTransactionText(), args);
        }
    }
    if (!info) {
        if (!platform::remote::IsAppServerMethod(method))
            throw RemoteError(FailureChannel::Automation, QStringLiteral("服务器没有方法“%1”。").arg(method));
        if (m_loggedOut)
            throw RemoteError(FailureChannel::Automation,
                              QStringLiteral("尚未登录账套，不能执行“%1”。").arg(method));
        return platform::remote::InvokeAppServer(*m_providerServer, method, args);
    }
    if (args.size() != info->argCount)
        throw RemoteError(FailureChannel::Automation, QStringLiteral("方法“%1”需要 %2 个参数，收到 %3 个。")
                                                          .arg(method)
                                                          .arg(info->argCount)
                                                          .arg(args.size()));
    if (info->needsLogin && m_loggedOut)
        return Fail(*info, QStringLiteral("尚未登录账套，不能执行“%1”。").arg(method), args);

    Variant result = Dispatch(*info, args);
    // A method of channel none that succeeds leaves no error behind.
    if (info->channel == Channel::None && !m_callFailure && !m_noneFailed)
        m_lastError.clear();
    if (m_callFailure && info->channel == Channel::E)
        throw RemoteError(FailureChannel::LastError, *m_callFailure, result, args);
    return result;
}

Variant TZarnServiceNWA::Fail(const MethodInfo& info, const QString& message, VariantArray& args)
{
    switch (info.channel) {
    case Channel::E:
        m_lastError = message;
        throw RemoteError(FailureChannel::LastError, message, info.failure, args);
    case Channel::X:
        throw RemoteError(FailureChannel::Automation, message);
    case Channel::ErrorText:
        args[info.errorText] = Variant(message);
        return info.failure;
    case Channel::None:
        m_lastError = message;
        m_noneFailed = true;
        return info.failure;
    }
    return info.failure;
}

Variant TZarnServiceNWA::Dispatch(const MethodInfo& info, VariantArray& args)
{
    const auto text = [&](int i) { return args[i].IsEmpty() ? QString() : args[i].ToString(); };
    switch (info.op) {
    case Op::LoginUser:
        return Variant(LoginUser(text(0), text(1), text(2), text(3), text(4), text(5), text(6), text(7)));
    case Op::LogoutUser:
        return Variant(LogoutUser());
    case Op::GetDBInfo:
        return Variant(GetDBInfo());
    case Op::GetLastErrorInfo:
        return Variant(GetLastErrorInfo());
    case Op::BeginTrans:
        BeginTrans();
        return {};
    case Op::CommitTrans:
        CommitTrans();
        return {};
    case Op::RollbackTrans:
        RollbackTrans();
        return {};
    case Op::BeginReadTrans:
        BeginReadTrans();
        return {};
    case Op::SetDB:
        SetDB(text(0));
        return {};
    case Op::Modifyps:
        return Variant(Modifyps(text(0), text(1)));
    case Op::GetPassword:
        return Variant(GetPassword(text(0)));
    case Op::HaltServer:
        if (!m_peer.IsLoopback())
            return Fail(info, QStringLiteral("只有在服务器本机上登录的会话才能停止服务器。"), args);
        try {
            if (!IsManager())
                return Fail(info, QStringLiteral("只有管理员才能停止服务器。"), args);
        } catch (const std::exception& e) {
            return Fail(info, MessageOf(e), args);
        }
        HaltServer();
        return {};
    case Op::GetEntityID:
        return Variant(GetEntityID(text(0), args[1].ToInt()));
    case Op::GetEntityIDs:
        return Variant(GetEntityIDs(text(0), args[1].ToInt()));
    case Op::GetDocNums:
        return Variant(GetDocNums(args[0].ToInt(), args[1].ToInt(), args[2].ToDateTime(), args[3].ToInt()));
    case Op::PreviewNewEntry:
        return Variant(PreviewNewEntry(args[0].ToInt(), args[1].ToInt(), args[2].ToDateTime()));
    case Op::GetDocNum:
        return Variant(GetDocNum(args[0].ToInt(), args[1].ToInt(), args[2].ToInt(), args[3].ToDateTime()));
    case Op::GetExDocNum:
        return Variant(GetExDocNum(args[0].ToInt(), args[1].ToInt(), args[2].ToInt(), args[3].ToDateTime(),
                                   args[4].ToInt(), args[5].ToDateTime(), text(6)));
    case Op::UnitConvert:
        return Variant(UnitConvert(args[0].ToInt(), text(1), text(2), args[3].ToDouble()));
    case Op::PriceConvert: {
        double qty = args[3].ToDouble();
        double price = args[4].ToDouble();
        const int result = PriceConvert(args[0].ToInt(), text(1), text(2), qty, price);
        if (result == 0) {
            args[3] = Variant(qty);
            args[4] = Variant(price);
        }
        return Variant(result);
    }
    case Op::DocAfterUpdates:
    case Op::DocBeforeUpdates:
    case Op::DocItBeforeUpdates:
    case Op::DocItAfterUpdates: {
        QString errorText = text(3);
        const int a = args[0].ToInt(), b = args[1].ToInt(), c = args[2].ToInt();
        int r = 0;
        switch (info.op) {
        case Op::DocAfterUpdates: r = DocAfterUpdates(a, b, c, errorText); break;
        case Op::DocBeforeUpdates: r = DocBeforeUpdates(a, b, c, errorText); break;
        case Op::DocItBeforeUpdates: r = DocItBeforeUpdates(a, b, c, errorText); break;
        default: r = DocItAfterUpdates(a, b, c, errorText); break;
        }
        args[3] = Variant(errorText);
        return Variant(r);
    }
    case Op::TrnsBefore:
    case Op::TrnsAfter: {
        QString errorText = text(7);
        const int r = info.op == Op::TrnsBefore
            ? TrnsBefore(args[0].ToInt(), args[1].ToInt(), args[2].ToInt(), args[3].ToInt(), text(4), text(5), text(6),
                         errorText)
            : TrnsAfter(args[0].ToInt(), args[1].ToInt(), args[2].ToInt(), args[3].ToInt(), text(4), text(5), text(6),
                        errorText);
        args[7] = Variant(errorText);
        return Variant(r);
    }
    case Op::ExeStoredProc: {
        QString errorText = text(5);
        const int r = ExeStoredProc(text(0), args[1].ToInt(), args[2].ToInt(), args[3].ToInt(), args[4].ToInt(),
                                    errorText);
        args[5] = Variant(errorText);
        return Variant(r);
    }
    case Op::Cancelmrprun:
        Cancelmrprun(args[0].ToInt());
        return {};
    case Op::GetSuppBalance:
    case Op::GetCustBalance:
        // Any failure, a partner id that is no number as well, gives 0.
        try {
            const int partner = args[0].ToInt();
            const int includeEx = args[1].ToInt();
            return Variant(info.op == Op::GetSuppBalance ? GetSuppBalance(partner, includeEx)
                                                         : GetCustBalance(partner, includeEx));
        } catch (const platform::Error&) {
            m_noneFailed = true;
            return Variant(0.0);
        }
    case Op::ExecuteBatch:
    case Op::GetFieldMaxValue:
    case Op::GetPrintTemplate:
    case Op::SavePrintTemplate:
    case Op::GetAccessories:
    case Op::SaveAccessories:
        // Channels E and none: the failure's message becomes the last error.
        try {
            switch (info.op) {
            case Op::ExecuteBatch: ExecuteBatch(text(0)); return {};
            case Op::GetFieldMaxValue: return GetFieldMaxValue(text(0), text(1), text(2));
            case Op::GetPrintTemplate: return Variant(GetPrintTemplate(text(0)));
            case Op::SavePrintTemplate: SavePrintTemplate(text(0), text(1)); return {};
            case Op::GetAccessories: return Variant(GetAccessories(text(0)));
            default: SaveAccessories(text(0)); return {};
            }
        } catch (const std::exception& e) {
            return Fail(info, MessageOf(e), args);
        }
    case Op::QueryInitData:
        return Variant(QueryInitData());
    case Op::GetVarinfo:
        return Variant(GetVarinfo(text(0), args[1]));
    case Op::UpdatesDataObject:
        UpdatesDataObject(text(0));
        return {};
    case Op::GetReportData:
        return Variant(GetReportData(text(0), text(1), text(2)));
    case Op::GetProviderSQL:
        return Variant(GetProviderSQL(text(0)));
    case Op::SaveDocument:
        return SaveDocument(args);
    case Op::ImportJournalLines:
        return ImportJournalLines(args);
    case Op::PostVoucher:
        return PostVoucher(args);
    }
    throw RemoteError(FailureChannel::Automation, QStringLiteral("服务器没有方法“%1”。").arg(QLatin1String(info.name)));
}

// ------------------------------------------------------------------ connection

TZarnServiceNWA::OpenedSet TZarnServiceNWA::OpenAccountSet(const QString& dbName) const
{
    const std::optional<platform::sql::ConnectionDescriptor> descriptor = m_core.GetConnectionString(dbName);
    if (!descriptor)
        throw platform::SqlError(QStringLiteral("账套“%1”不存在或没有可连接的数据库。").arg(dbName));
    OpenedSet set;
    set.connection = platform::sql::Connection::Open(*descriptor);
    if (set.connection->BackendKind() == platform::sql::Backend::PostgreSQL)
        set.connection->Execute(QStringLiteral("SET work_mem = '%1MB'").arg(m_core.Settings().WorkMem));
    WarnOfSuperuser(*set.connection);
    m_core.ShareCatalogue(*set.connection);
    set.connection->SetProtectedColumns(ServiceSupport::ProtectedColumns());
    set.rewriter = std::make_unique<platform::sql::SqlRewriter>(set.connection->BackendKind(), &set.connection->Types());
    // The rewriter's temporary tables follow the connection's roll-backs
    // (Disconnect detaches it before the rewriter goes).
    set.connection->SetTransactionObserver(
        [rewriter = set.rewriter.get()](platform::sql::Connection::TransactionEvent event) {
            using Event = platform::sql::Connection::TransactionEvent;
            if (event == Event::Began)
                rewriter->TransactionBegan();
            else
                rewriter->TransactionEnded(event == Event::Committed);
        });
    set.query = std::make_unique<platform::sql::GatewayQuery>(*set.connection, *set.rewriter);
    return set;
}

void TZarnServiceNWA::Install(OpenedSet&& set, const QString& dbName)
{
    Disconnect();
    {
        std::lock_guard lock(m_cancelMutex);
        m_connection = std::move(set.connection);
    }
    m_rewriter = std::move(set.rewriter);
    m_clientPartTables.clear();
    m_query = std::move(set.query);
    m_connection->SetReadCheck([this](const QString& table) { return AccountSetReadRefusal(table); });
    m_dbName = dbName;
    AttachAccountSetProviders();
}

void TZarnServiceNWA::Connect(const QString& dbName)
{
    Install(OpenAccountSet(dbName), dbName);
}

void TZarnServiceNWA::Disconnect()
{
    // What the hook handlers prepared on the connection goes before it.
    m_hookStash.ForgetConnection();
    DetachAccountSetProviders();
    m_query.reset();
    if (m_connection)
        m_connection->SetTransactionObserver(nullptr);
    m_rewriter.reset();
    m_keptBatches.clear();
    m_transDepth = 0;
    if (!m_connection)
        return;
    std::unique_ptr<platform::sql::Connection> connection;
    {
        std::lock_guard lock(m_cancelMutex);
        connection = std::move(m_connection);
    }
    if (connection->InTransaction())
        connection->RollbackTrans();
}

void TZarnServiceNWA::RequireConnection()
{
    if (m_connection)
        return;
    if (m_dbName.isEmpty())
        throw platform::SqlError(QStringLiteral("会话尚未连接账套。"));
    Connect(m_dbName);
}

// ------------------------------------------------------------------ transactions

void TZarnServiceNWA::BeginTrans()
{
    RequireConnection();
    if (m_connection->InReadTransaction())
        throw platform::SqlError(QStringLiteral("只读事务中不能开始写入事务，请先结束只读事务。"));
    if (m_connection->InTransaction()) {
        ++m_transDepth;
        return;
    }
    m_connection->BeginTrans();
    m_transDepth = 1;
    m_passedTypes.clear();
    m_passedAnyType = false;
    m_hookStash.Clear();
}

void TZarnServiceNWA::BeginReadTrans()
{
    RequireConnection();
    if (m_connection->InTransaction()) {
        ++m_transDepth;   // inside a write transaction: its view and its lock
        return;
    }
    m_connection->BeginReadTrans();
    m_transDepth = 1;
    m_passedTypes.clear();
    m_passedAnyType = false;
    m_hookStash.Clear();
}

void TZarnServiceNWA::CommitTrans()
{
    --m_transDepth;
    if (m_connection && m_connection->InTransaction() && m_transDepth == 0) {
        // A change a bracket opened and did not close commits nothing.
        const QString unfinished = m_hookStash.UnfinishedChange();
        if (!unfinished.isEmpty()) {
            RollbackTrans();
            throw platform::DataError(unfinished);
        }
        m_connection->CommitTrans();
        PublishRightsWrites();
        m_passedTypes.clear();
        m_passedAnyType = false;
        m_hookStash.Clear();
    }
}

platform::sql::Connection::CommitOutcome TZarnServiceNWA::CommitTogether(
    const QList<platform::sql::Statement*>& statements, const QList<qint64>& counts)
{
    using Outcome = platform::sql::Connection::CommitOutcome;
    if (m_transDepth != 1 || !m_connection || !m_connection->InTransaction() ||
        !m_hookStash.UnfinishedChange().isEmpty())
        return Outcome::NotSent;
    const Outcome outcome = m_connection->CommitTogether(statements, counts);
    if (outcome == Outcome::Committed) {
        // As CommitTrans after its commit.
        m_transDepth = 0;
        PublishRightsWrites();
        m_passedTypes.clear();
        m_passedAnyType = false;
        m_hookStash.Clear();
    }
    return outcome;
}

void TZarnServiceNWA::RollbackTrans()
{
    // The depth drops also when the database ended the transaction itself
    // (SQLite at an OR ROLLBACK conflict, an interrupt, a full disk).
    m_transDepth = 0;
    if (m_connection && m_connection->InTransaction())
        m_connection->RollbackTrans();
    m_rightsWritten = false;
    m_passedTypes.clear();
    m_passedAnyType = false;
    m_hookStash.Clear();
}

// ------------------------------------------------------------------ rights

const RightMap::SessionLevels& TZarnServiceNWA::Levels()
{
    const std::uint64_t generation = m_core.RightsGeneration();
    if (!m_levels.loaded || m_levels.generation != generation) {
        m_levels = RightMap::SessionLevels();
        if (m_query && !m_info.UserID.isEmpty())
            m_levels.Load(*m_query, m_info.UserID);
        // Read before the rows: a change committed meanwhile reads them again.
        m_levels.generation = generation;
        m_levels.loaded = true;
        ++m_levelsLoads;
    }
    return m_levels;
}

const RightMap::ProviderRights* TZarnServiceNWA::RightsOf(const TQXDataSetProvider& provider) const
{
    const auto it = m_providerRights.constFind(&provider);
    return it == m_providerRights.constEnd() ? nullptr : &it.value();
}

QString TZarnServiceNWA::AccountSetReadRefusal(const QString& table)
{
    if (!m_core.RightsChecks())
        return {};
    return BatchRightsMap().ReadRefusal(table, m_readContext, Levels());
}

QString TZarnServiceNWA::OtherReadRefusal(const QString& kind, const QString& table)
{
    if (!m_core.RightsChecks())
        return {};
    auto it = m_kindReads.find(kind);
    if (it == m_kindReads.end()) {
        QSet<QString> tables;
        platform::sql::SqlRewriter* rewriter = kind == u"SYS" ? m_sysRewriter.get() : m_envRewriter.get();
        for (const ConfiguredProvider& c : m_configured)
            if (c.kind == kind && rewriter)
                for (const QString& t : RightMap::TablesOfSql(*rewriter, m_providerSource.value(c.provider)))
                    tables.insert(t);
        it = m_kindReads.insert(kind, tables);
    }
    return it->contains(table) ? QString() : QStringLiteral("操作权限限制！不能读取数据表“%1”。").arg(table.toUpper());
}

const QString& TZarnServiceNWA::ClientPartStandIn()
{
    static const QString standIn = QStringLiteral("SELECT * FROM TALLY_PROVIDER_SQL");
    return standIn;
}

void TZarnServiceNWA::CheckClientPart(TQXDataSetProvider& provider, const QString& commandText)
{
    if (commandText.trimmed().isEmpty() || !m_configuredSet.contains(&provider) || !m_connection ||
        !m_core.RightsChecks() || !m_rewriter)
        return;
    if (const std::optional<QString> composed = provider.ComposeCommandTextAround(commandText, ClientPartStandIn()))
        CheckClientPartText(*composed);
}

void TZarnServiceNWA::CheckClientPartText(const QString& composed)
{
    if (!m_core.RightsChecks() || !m_rewriter)
        return;
    // A text the parser does not take does not run either (the dialect
    // renders every client statement from its parse). The tables of a text
    // are kept for the session's next read of the same text; the refusal
    // is worked out on every read (the session's levels may change).
    auto kept = m_clientPartTables.constFind(composed);
    if (kept == m_clientPartTables.cend()) {
        const std::unique_ptr<platform::sql::ast::Batch> parsed = m_rewriter->Parse(composed);
        if (m_clientPartTables.size() >= KeptClientParts)
            m_clientPartTables.clear();
        kept = m_clientPartTables.insert(composed, RightMap::TablesOfBatch(*parsed));
    }
    const RightMap::TableUse& use = *kept;
    const RightMap::BatchMap& map = BatchRightsMap();
    for (const QStringList* tables : {&use.reads, &use.writes})
        for (const QString& t : *tables)
            if (const QString refusal = map.ClientPartRefusal(t, Levels()); !refusal.isEmpty())
                throw platform::AccessError(refusal);
}

// A provider that gives each session its own group's rows ("group:"):
// the command text may narrow them (WHERE, ORDER BY, TOP n) with plain
// conditions only. A UNION, a common table expression or a subquery would
// read the table past the provider's own condition (the database reports
// the table as read inside the provider's SQL either way), so such a text
// is refused with the rights text.
void TZarnServiceNWA::CheckGroupRowsText(const TQXDataSetProvider& provider, const QString& commandText)
{
    const RightMap::ProviderRights* rights = RightsOf(provider);
    if (commandText.trimmed().isEmpty() || !rights || rights->groupColumn.isEmpty() || !m_core.RightsChecks() ||
        !m_rewriter)
        return;
    namespace ast = platform::sql::ast;
    static const QRegularExpression top(QStringLiteral("^\\s*TOP\\s+\\d+\\s*"), QRegularExpression::CaseInsensitiveOption);
    QString text = commandText;
    QString topText;
    if (const QRegularExpressionMatch m = top.match(text); m.hasMatch()) {
        topText = m.captured().trimmed() + u' ';
        text = text.mid(m.capturedLength());
    }
    const QString head = text.trimmed().left(8).toUpper();
    bool plain = head.startsWith(QLatin1String("WHERE")) || head.startsWith(QLatin1String("ORDER"));
    if (plain) {
        try {
            const std::unique_ptr<ast::Batch> parsed =
                m_rewriter->Parse(QStringLiteral("SELECT ") + topText + QStringLiteral("1 AS N FROM TGroupRows ") + text);
            const ast::Query* q = parsed->statements.size() == 1 && parsed->statements[0]->kind == ast::StmtKind::Select
                                      ? parsed->statements[0]->query
                                      : nullptr;
            plain = q && q->ctes.empty() && q->terms.size() == 1 && q->terms[0].spec && !q->terms[0].paren &&
                    q->terms[0].spec->from.size() == 1 && q->terms[0].spec->into.Empty();
            const auto simple = [&](const auto& self, const ast::Expr* e) -> bool {
                if (!e)
                    return true;
                if (e->query || e->over)
                    return false;
                if (!self(self, e->a) || !self(self, e->b) || !self(self, e->c))
                    return false;
                return std::all_of(e->args.begin(), e->args.end(), [&](const ast::Expr* arg) { return self(self, arg); });
            };
            if (plain) {
                const ast::QuerySpec& spec = *q->terms[0].spec;
                plain = spec.from[0]->kind == ast::TableRef::Kind::Named && simple(simple, spec.where) &&
                        simple(simple, spec.having) && spec.groupBy.empty() &&
                        std::all_of(q->orderBy.begin(), q->orderBy.end(),
                                    [&](const ast::OrderItem& o) { return simple(simple, o.expr); });
            }
        } catch (const platform::Error&) {
            plain = false;
        }
    }
    if (!plain)
        throw platform::AccessError(RightMap::RefusalText() +
                                    QStringLiteral("数据提供者“%1”只能用简单的条件筛选本用户组的数据。").arg(provider.Name));
}

QString TZarnServiceNWA::NarrowingText(const TQXDataSetProvider& provider, const QString& commandText)
{
    CheckGroupRowsText(provider, commandText);
    const RightMap::ProviderRights* rights = RightsOf(provider);
    if (commandText.isEmpty() || !rights || !rights->guarded || !m_core.RightsChecks())
        return commandText;
    const RightMap::SessionLevels& levels = Levels();
    const bool noRows = rights->column.isEmpty()
                            ? !levels.ReadsAny(rights->types) && !levels.ReadsAny(rights->readOnlyTypes)
                            : levels.TypesWithLevel().isEmpty();
    const QString head = commandText.trimmed().left(6).toUpper();
    return noRows && (head.startsWith(QLatin1String("WHERE ")) || head.startsWith(QLatin1String("TOP "))) ? QString()
                                                                                                          : commandText;
}

RightMap::ReadContext TZarnServiceNWA::ContextOf(const TQXDataSetProvider& provider)
{
    if (!m_configuredSet.contains(&provider) || !m_connection || !m_core.RightsChecks())
        return {};
    // The provider's tables come from the batch map: kept while it stands.
    const RightMap::BatchMap& map = BatchRightsMap();
    KeptContext& kept = m_keptContexts[&provider];
    if (kept.batchMap != m_batchMapBuilds || kept.batchMap == 0) {
        kept.context = RightMap::ReadContext();
        for (const QString& t : map.ProviderTables(provider.Name))
            kept.context.providerTables.insert(t);
        kept.batchMap = m_batchMapBuilds;
    }
    return kept.context;
}

QString TZarnServiceNWA::ReadableSql(const TQXDataSetProvider& provider)
{
    const RightMap::ProviderRights* rights = RightsOf(provider);
    if (!rights || (!rights->guarded && rights->groupColumn.isEmpty()) || !m_core.RightsChecks())
        return provider.SQLText;
    return RightMap::ReadableSql(provider.SQLText, provider.Name, *rights, Levels());
}

namespace {
using ServiceSupport::PlainIdentifier;

// The tables of the sales price lists, whose rows belong to 8021 (list 1)
// or 8020 (every other list).
bool IsPriceListTable(const QString& table)
{
    for (const char* name : {"T0108130", "T0108131", "T0108132"})
        if (table.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}
} // namespace

void TZarnServiceNWA::CheckDeltaRights(const TQXDataSetProvider& provider, const DataPacket& delta)
{
    // The headers the apply just before this one inserted serve this
    // delta's check only.
    const std::optional<InsertedHeaders> inserted = std::exchange(m_insertedHeaders, std::nullopt);
    m_checkedHeaders.reset();
    // The version row and the users are written by the server alone
    // (upgrade, log-in, Modifyps), whatever provider names them.
    for (int i = 0; i < provider.UpdateTables().Count(); ++i) {
        const QString table = provider.UpdateTables().Items(i).TableName();
        // The users' provider writes T0010010 under its own row guards
        // (ServiceUsers.cpp).
        const bool userList = provider.Name.compare(QLatin1String("QX_SysUser"), Qt::CaseInsensitive) == 0;
        if (table.compare(QLatin1String("T0000000"), Qt::CaseInsensitive) == 0 ||
            (table.compare(QLatin1String("T0010010"), Qt::CaseInsensitive) == 0 && !userList)) {
            m_lastError = QStringLiteral("数据表“%1”只能由服务器自己修改，不能通过数据提供者保存。").arg(table.toUpper());
            throw platform::AccessError(m_lastError);
        }
    }
    const RightMap::ProviderRights* rights = RightsOf(provider);
    // Unmapped providers and open ones that name no type keep the writes
    // they had (their object types come with their editors' modules).
    if (!rights || !rights->mapped || (rights->types.isEmpty() && rights->column.isEmpty()) || !m_core.RightsChecks())
        return;
    const RightMap::SessionLevels& levels = Levels();
    const auto writes = [&](int type) {
        const int level = levels.Level(type);
        return level == RightMap::FullLevel || level == RightMap::DraftLevel;
    };
    const auto refuse = [this] {
        m_lastError = RightMap::RefusalText();
        throw platform::AccessError(m_lastError);
    };
    // Every row of the delta whose `column` it writes, old and new values
    // alike, needs a level on the type `typeOf` gives the value.
    const auto checkRowTypes = [&](const QString& column, const auto& typeOf) {
        const int index = delta.FieldIndex(column);
        if (index < 0)
            refuse();
        for (const platform::PacketRow& row : delta.rows) {
            if ((row.state & (platform::rsOriginal | platform::rsDeleted | platform::rsInserted | platform::rsModified)) == 0)
                continue;
            const Variant& value = row.Value(index);
            if (value.IsUnassigned() && row.state == platform::rsModified)
                continue;   // unchanged
            if (!writes(typeOf(value)))
                refuse();
        }
    };
    if (rights->column.isEmpty()) {
        // A copy: the rows check may look up other providers' answers.
        const DeltaRightsAnswer answer = DeltaRightsOf(provider, *rights, levels);
        if (answer.refused)
            refuse();
        // The sales price lists: the base list (PLCode 1) is written under
        // 8021 only, every other list under 8020 only.
        if (answer.priceList)
            checkRowTypes(QStringLiteral("PLCode"), [](const Variant& value) {
                return !value.IsEmpty() && value.ToString().trimmed() == QLatin1String("1") ? 8021 : 8020;
            });
        if (rights->writesGroupRights)
            CheckGroupRights(delta);
        if (rights->billHeader || rights->billLines)
            CheckBillRows(*rights, answer, delta, inserted ? &*inserted : nullptr);
        return;
    }
    // Each row carries its own type.
    checkRowTypes(rights->column, [](const Variant& value) {
        bool ok = false;
        const int type = value.IsEmpty() ? 0 : value.ToString().toInt(&ok);
        return ok ? type : -1;
    });
}

// Stored rights: full right on the group list or a manager; each value one
// of 0-3 that the object's RightPos allows; a non-manager neither raises his
// own group nor gives any group more than his own group holds.
void TZarnServiceNWA::CheckGroupRights(const DataPacket& delta)
{
    const RightMap::SessionLevels& levels = Levels();
    const auto refuse = [this](const QString& text) {
        m_lastError = text;
        throw platform::AccessError(text);
    };
    if (!levels.Manager() && levels.Level(RightMap::UserGroupListType) != RightMap::FullLevel)
        refuse(RightMap::RefusalText());
    const int groupAt = delta.FieldIndex(QStringLiteral("UserGroup"));
    const int typeAt = delta.FieldIndex(QStringLiteral("ObjType"));
    const int valueAt = delta.FieldIndex(QStringLiteral("RightValue"));
    if (groupAt < 0 || typeAt < 0 || valueAt < 0)
        refuse(RightMap::RefusalText());
    const auto number = [](const Variant& v, int& out) {
        bool ok = false;
        out = v.IsEmpty() ? 0 : v.ToString().toInt(&ok);
        return v.IsEmpty() || ok;
    };
    const platform::PacketRow* original = nullptr;
    for (const platform::PacketRow& row : delta.rows) {
        if (row.state == platform::rsOriginal) {
            original = &row;
            continue;
        }
        if (row.state != platform::rsInserted && row.state != platform::rsModified) {
            original = nullptr;
            continue;   // deleting a right only lowers it
        }
        const auto value = [&](int at) {
            const Variant& v = row.Value(at);
            return v.IsUnassigned() && original ? original->Value(at) : v;
        };
        int group = 0, type = 0, rightValue = 0, oldValue = 0;
        if (!number(value(groupAt), group) || !number(value(typeAt), type) || !number(value(valueAt), rightValue))
            refuse(QStringLiteral("权限值必须是数字。"));
        const bool sameRow = original && original->Value(groupAt).ToString() == QString::number(group) &&
                             original->Value(typeAt).ToString() == QString::number(type);
        if (sameRow)
            number(original->Value(valueAt), oldValue);
        original = nullptr;
        if (rightValue < 0 || rightValue > 3)
            refuse(QStringLiteral("权限值 %1 不是有效的权限（0 到 3）。").arg(rightValue));
        QString rightPos;
        {
            Statement st = m_query->OpenStatement(QStringLiteral("SELECT RightPos FROM T0000050 WHERE ObjType = ?"),
                                                  {Variant(type)});
            if (!st.Next())
                refuse(QStringLiteral("没有功能对象 %1，不能设置它的权限。").arg(type));
            rightPos = Text(st, "RightPos");
        }
        if (!RightMap::RightPosAllows(rightPos, rightValue))
            refuse(QStringLiteral("功能对象 %1 不允许这个权限。").arg(type));
        if (levels.Manager())
            continue;
        const int rank = RightMap::RankOfLevel(RightMap::LevelOfValue(rightValue));
        if (rank > RightMap::RankOfLevel(RightMap::LevelOfValue(levels.StoredValue(type))))
            refuse(QStringLiteral("不能给用户组超过自己用户组的权限。"));
        if (group == levels.UserGroup() && rank > RightMap::RankOfLevel(RightMap::LevelOfValue(oldValue)))
            refuse(QStringLiteral("不能提高自己用户组的权限。"));
    }
}

namespace {

// ", <column>" for each column a state refusal of a bill header's type
// names: what the header read takes besides the state and the maker.
QString RefusalColumns(const RightMap::ProviderRights& rights)
{
    QString columns;
    if (rights.billHeader)
        for (const RightMap::ProviderRights::StateRefusal& r : rights.stateRefusals)
            if (!r.column.isEmpty() && PlainIdentifier(r.column))
                columns += QStringLiteral(", ") + r.column;
    return columns;
}

// The read of a bill's stored header the rows check makes: its state, its
// maker and the columns its type's state refusals name.
QString BillHeaderSql(const RightMap::ProviderRights& rights, const QString& refusalColumns)
{
    return QStringLiteral("SELECT DocStatus, MakerID") + refusalColumns + QStringLiteral(" FROM ") + rights.billTable +
           QStringLiteral(" WHERE DocEntry = ?");
}

// The key of a header's read among the reads of one PostVoucher: its text,
// the entry's type and the entry.
QString BillHeaderReadKey(const QString& sql, const Variant& entry)
{
    return sql + QChar(u'\x1f') + QString::number(int(entry.Type())) + QChar(u':') + entry.ToString();
}

// A header read's row as the rows check takes it (none found: empty texts).
template <typename Header>
Header StoredHeaderFrom(const RightMap::ProviderRights& rights, Statement& read)
{
    Header header;
    if (!read.Next())
        return header;
    header.status = Text(read, "DocStatus");
    header.makerID = Text(read, "MakerID");
    if (rights.billHeader)
        for (const RightMap::ProviderRights::StateRefusal& r : rights.stateRefusals)
            if (!r.column.isEmpty() && PlainIdentifier(r.column))
                header.columns.insert(r.column, Text(read, r.column.toLatin1().constData()));
    return header;
}

} // namespace

const TZarnServiceNWA::DeltaRightsAnswer& TZarnServiceNWA::DeltaRightsOf(const TQXDataSetProvider& provider,
                                                                          const RightMap::ProviderRights& rights,
                                                                          const RightMap::SessionLevels& levels)
{
    DeltaRightsAnswer& answer = m_deltaRights[&provider];
    if (answer.levelsLoads == m_levelsLoads && answer.rightsBuilds == m_providerRightsBuilds && m_levelsLoads != 0)
        return answer;
    answer = DeltaRightsAnswer();
    const auto writes = [&](int type) {
        const int level = levels.Level(type);
        return level == RightMap::FullLevel || level == RightMap::DraftLevel;
    };
    answer.refused = std::none_of(rights.types.begin(), rights.types.end(), writes);
    answer.priceList =
        provider.UpdateTables().Count() > 0 && IsPriceListTable(provider.UpdateTables().Items(0).TableName());
    const bool full = std::any_of(rights.types.begin(), rights.types.end(),
                                  [&](int type) { return levels.Level(type) == RightMap::FullLevel; });
    answer.billLevel = full ? RightMap::FullLevel : RightMap::DraftLevel;
    if (rights.billHeader || rights.billLines) {
        answer.refusalColumns = RefusalColumns(rights);
        answer.billSql = BillHeaderSql(rights, answer.refusalColumns);
    }
    answer.levelsLoads = m_levelsLoads;
    answer.rightsBuilds = m_providerRightsBuilds;
    return answer;
}

QList<TZarnServiceNWA::BillHeaderRead> TZarnServiceNWA::BillHeaderReads(const TQXDataSetProvider& provider,
                                                                       const DataPacket& delta) const
{
    // As CheckDeltaRights comes to CheckBillRows.
    QList<BillHeaderRead> reads;
    const RightMap::ProviderRights* rights = RightsOf(provider);
    if (!rights || !rights->mapped || !rights->column.isEmpty() || rights->types.isEmpty() || !m_core.RightsChecks() ||
        !(rights->billHeader || rights->billLines) || !PlainIdentifier(rights->billTable))
        return reads;
    const int entryAt = delta.FieldIndex(QStringLiteral("DocEntry"));
    if (entryAt < 0)
        return reads;
    // The check's own text: the one DeltaRightsOf made for the provider
    // while the session's levels and rights are those it was made under,
    // else made here the same way; made only for a delta with a read.
    QString sql;
    const auto text = [&]() -> const QString& {
        if (sql.isEmpty()) {
            const auto made = m_deltaRights.constFind(&provider);
            sql = made != m_deltaRights.cend() && made->levelsLoads == m_levelsLoads &&
                          made->rightsBuilds == m_providerRightsBuilds && m_levelsLoads != 0 && !made->billSql.isEmpty()
                      ? made->billSql
                      : BillHeaderSql(*rights, RefusalColumns(*rights));
        }
        return sql;
    };
    QSet<qint64> seen;
    const auto add = [&](const Variant& entry) {
        if (entry.Type() != platform::VariantType::Integer && entry.Type() != platform::VariantType::Int64)
            return;
        if (!seen.contains(entry.ToInt64())) {
            seen.insert(entry.ToInt64());
            reads.append({BillHeaderReadKey(text(), entry), text(), entry});
        }
    };
    // The rows CheckBillRows reads a header for.
    const platform::PacketRow* original = nullptr;
    for (const platform::PacketRow& row : delta.rows) {
        if (row.state == platform::rsOriginal) {
            original = &row;
            continue;
        }
        if (row.state == platform::rsInserted) {
            if (!rights->billHeader)
                add(row.Value(entryAt));
        } else if (row.state == platform::rsDeleted) {
            add(row.Value(entryAt));
        } else if (row.state == platform::rsModified && original) {
            add(original->Value(entryAt));
            const Variant& moved = row.Value(entryAt);
            if (rights->billLines && !moved.IsUnassigned() && !(moved == original->Value(entryAt)))
                add(moved);
        }
        original = nullptr;
    }
    return reads;
}

TZarnServiceNWA::StoredBillHeader TZarnServiceNWA::StoredBillHeaderOf(const TQXDataSetProvider& provider,
                                                                      Statement& read) const
{
    const RightMap::ProviderRights* rights = RightsOf(provider);
    return rights ? StoredHeaderFrom<StoredBillHeader>(*rights, read) : StoredBillHeader();
}

// The state rules of bills, row by row against the stored header, before
// anything of the delta is written.
void TZarnServiceNWA::CheckBillRows(const RightMap::ProviderRights& rights, const DeltaRightsAnswer& answer,
                                    const DataPacket& delta, const InsertedHeaders* inserted)
{
    const int level = answer.billLevel;
    const auto refuse = [this](const QString& text) {
        m_lastError = text;
        throw platform::AccessError(text);
    };
    const int entryAt = delta.FieldIndex(QStringLiteral("DocEntry"));
    const int statusAt = delta.FieldIndex(QStringLiteral("DocStatus"));
    if (!PlainIdentifier(rights.billTable) || entryAt < 0 || (rights.billHeader && statusAt < 0))
        refuse(RightMap::RefusalText());
    // Nothing of the delta is written while it is checked: a header is read
    // once however many rows name its entry (the lines of a bill all do).
    using StoredHeader = StoredBillHeader;
    const QString& refusalColumns = answer.refusalColumns;
    const QString& sql = answer.billSql;
    QHash<qint64, StoredHeader> byNumber;   // entries given as integers
    QHash<QString, StoredHeader> byText;    // entries given as texts
    // A header the save's apply just before this one inserted is stored as
    // that apply wrote it: its state and maker need no read.
    const bool fromInserted = inserted && refusalColumns.isEmpty() &&
                              inserted->table.compare(rights.billTable, Qt::CaseInsensitive) == 0;
    const auto read = [&](const Variant& entry) {
        StoredHeader header;
        if (fromInserted) {
            const auto it = inserted->rows.constFind(entry.ToInt64());
            if (it != inserted->rows.cend()) {
                header.status = it->first;
                header.makerID = it->second;
                return header;
            }
        }
        QString readKey;
        if (m_billHeadersRead) {
            readKey = BillHeaderReadKey(sql, entry);
            if (const auto known = m_billHeadersRead->constFind(readKey); known != m_billHeadersRead->cend())
                return *known;
        }
        Statement st = m_query->OpenStatement(sql, {entry});
        // Inside SaveDocument's applies a failure of the read fails the save,
        // which undoes its whole transaction: no savepoint of its own.
        std::optional<ServiceSupport::NoStatementSavepoints> whole;
        if (m_keepInsertedHeaders)
            whole.emplace(m_connection.get());
        header = StoredHeaderFrom<StoredHeader>(rights, st);
        if (m_billHeadersRead)
            m_billHeadersRead->insert(readKey, header);
        return header;
    };
    const auto stored = [&](const Variant& entry, RightMap::BillWrite& write) {
        using platform::VariantType;
        const StoredHeader* header = nullptr;
        StoredHeader once;
        if (entry.Type() == VariantType::Integer || entry.Type() == VariantType::Int64) {
            const qint64 n = entry.ToInt64();
            auto it = byNumber.constFind(n);
            if (it == byNumber.cend())
                it = byNumber.insert(n, read(entry));
            header = &*it;
        } else if (entry.Type() == VariantType::String) {
            auto it = byText.constFind(entry.StringRef());
            if (it == byText.cend())
                it = byText.insert(entry.StringRef(), read(entry));
            header = &*it;
        } else {
            once = read(entry);
            header = &once;
        }
        write.storedStatus = header->status;
        write.storedMakerID = header->makerID;
        return header->columns;
    };
    // Whether field i of the delta is a bookkeeping field (a name's answer,
    // asked once per field of the delta, not once per changed field of
    // every modified row: a document's lines all change the same fields).
    std::vector<signed char> bookkeepingOf;
    const auto bookkeeping = [&](int i) {
        if (bookkeepingOf.empty())
            bookkeepingOf.assign(std::size_t(delta.fields.size()), -1);
        signed char& known = bookkeepingOf[std::size_t(i)];
        if (known < 0)
            known = RightMap::BillBookkeepingField(delta.fields.at(i).name) ? 1 : 0;
        return known == 1;
    };
    const platform::PacketRow* original = nullptr;
    // The approval limits of trade document headers, read once per delta.
    std::optional<RightMap::ApprovalLimits> limits;
    const int objType = rights.types.size() == 1 ? rights.types.first() : 0;
    const auto approvalRefusal = [&](const platform::PacketRow& row, const platform::PacketRow* before) {
        QString tagTable;
        QString tagColumn;
        const bool tagged = RightMap::ApprovalTagColumn(objType, tagTable, tagColumn);
        if (!limits) {
            limits.emplace();
            limits->ctrDocTotal = m_info.CtrDocTotal != 0;
            limits->maxDocTotal = m_info.MaxDocTotal;
            limits->maxDisc = m_info.MaxDisc;
            limits->hasTag = tagged;
            if (tagged) {
                Statement st = m_query->OpenStatement(QStringLiteral("SELECT ") + tagColumn + QStringLiteral(" FROM ") +
                                                          tagTable + QStringLiteral(" WHERE ValueID = 1"),
                                                      {});
                limits->tag = st.Next() && !st.Value(0).IsEmpty() && st.Value(0).ToBool();
            }
            Statement st = m_query->OpenStatement(QStringLiteral("SELECT DiscPrcntLimit FROM T0001002 WHERE ValueID = 1"), {});
            limits->discPrcntLimit = st.Next() && !st.Value(0).IsEmpty() && st.Value(0).ToBool();
        }
        const auto number = [&](const char* name, bool& has) {
            const int at = delta.FieldIndex(QLatin1String(name));
            has = at >= 0;
            if (!has)
                return 0.0;
            Variant value = row.Value(at);
            if (value.IsUnassigned() && before)
                value = before->Value(at);
            return value.IsEmpty() || value.IsUnassigned() ? 0.0 : value.ToDouble();
        };
        bool hasTotal = false;
        bool hasDisc = false;
        const double total = number("DocTotal", hasTotal);
        const double disc = number("DiscSum", hasDisc);
        return RightMap::ApprovalLimitRefusal(objType, *limits, hasTotal, total, hasDisc, disc);
    };
    for (const platform::PacketRow& row : delta.rows) {
        if (row.state == platform::rsOriginal) {
            original = &row;
            continue;
        }
        std::optional<QHash<QString, QString>> storedColumns;   // a modified header's
        RightMap::BillWrite write;
        write.part = rights.billHeader ? RightMap::BillPart::Header : RightMap::BillPart::Lines;
        if (row.state == platform::rsInserted) {
            write.kind = RightMap::BillWrite::Insert;
            write.contentChanged = true;
            if (rights.billHeader) {
                write.newStatus = row.Value(statusAt).ToString();
                // A new header's own columns decide its type's refusals
                // (a crafted header inserted "CA" is a cancel).
                QHash<QString, QString> columns;
                for (const RightMap::ProviderRights::StateRefusal& r : rights.stateRefusals) {
                    const int at = r.column.isEmpty() ? -1 : delta.FieldIndex(r.column);
                    if (at >= 0)
                        columns.insert(r.column, row.Value(at).ToString());
                }
                storedColumns = columns;
            } else {
                stored(row.Value(entryAt), write);
            }
        } else if (row.state == platform::rsDeleted) {
            write.kind = RightMap::BillWrite::Delete;
            write.contentChanged = true;
            stored(row.Value(entryAt), write);
            write.newStatus = write.storedStatus;
        } else if (row.state == platform::rsModified && original) {
            write.kind = RightMap::BillWrite::Modify;
            storedColumns = stored(original->Value(entryAt), write);
            write.newStatus = write.storedStatus;
            // Only the fields the change gives (a change of a wide row gives
            // few): the others are Unassigned, which the test skipped.
            const int fieldCount = int(delta.fields.size());
            row.ForEachAssigned([&](int i, const Variant& value) {
                if (i >= fieldCount || value == original->Value(i))
                    return;
                if (i == statusAt)
                    write.newStatus = value.ToString();
                else if (!write.contentChanged && !bookkeeping(i))
                    write.contentChanged = true;
            });
        } else {
            original = nullptr;
            continue;
        }
        const platform::PacketRow* before = write.kind == RightMap::BillWrite::Modify ? original : nullptr;
        original = nullptr;
        // The state changes the type refuses at every level (a purchase
        // order is neither restored nor closed, a direct shipment not
        // cancelled, a delivery or a stock issue never cancelled, restored
        // nor closed), inserts included.
        if (rights.billHeader && storedColumns) {
            const QString command = RightMap::StateCommandOf(write.storedStatus, write.newStatus);
            for (const RightMap::ProviderRights::StateRefusal& r : rights.stateRefusals)
                if (!command.isEmpty() && r.command == command &&
                    (r.column.isEmpty() || storedColumns->value(r.column) == r.value))
                    refuse(RightMap::StateCommandRefusalText(command));
        }
        const Variant& rowEntry = (before ? before : &row)->Value(entryAt);
        const qint64 docEntry = rowEntry.IsEmpty() ? 0 : rowEntry.ToInt64();
        // Inside an open change of a type whose change reaches closed
        // documents (the opening stock's P0350906 … P0350907) a stored
        // "CL" is ruled as an approved one: level 1, the state kept.
        RightMap::BillWrite ruled = write;
        if (objType != 0 && write.storedStatus == QLatin1String("CL") &&
            DocumentHooks::ClosedOpenForChange(m_hookStash, objType, docEntry)) {
            ruled.storedStatus = QStringLiteral("AC");
            if (ruled.newStatus == QLatin1String("CL"))
                ruled.newStatus = ruled.storedStatus;
        }
        const QString refusal = RightMap::BillWriteRefusal(ruled, level, m_info.ModifyLimit != 0, m_info.UserID);
        if (!refusal.isEmpty())
            refuse(refusal);
        // The content of an approved document of a type that changes only
        // in a bracket (the sales order's P0810106 … P0810107) changes only
        // while one is open for it in this transaction.
        const bool contentWrite = write.contentChanged || (write.part == RightMap::BillPart::Lines &&
                                                           write.kind != RightMap::BillWrite::Modify);
        if (contentWrite && objType != 0 && write.storedStatus == QLatin1String("AC")) {
            const QString bracket = DocumentHooks::ChangeBracketRefusal(m_hookStash, objType, docEntry);
            if (!bracket.isEmpty())
                refuse(bracket);
        }
        // A line given another DocEntry leaves its old bill and joins the new
        // one: the new bill's state and maker rule it as an added line.
        if (rights.billLines && before) {
            const Variant& moved = row.Value(entryAt);
            if (!moved.IsUnassigned() && !(moved == before->Value(entryAt))) {
                RightMap::BillWrite joined;
                joined.part = RightMap::BillPart::Lines;
                joined.kind = RightMap::BillWrite::Insert;
                joined.contentChanged = true;
                stored(moved, joined);
                const QString into = RightMap::BillWriteRefusal(joined, level, m_info.ModifyLimit != 0, m_info.UserID);
                if (!into.isEmpty())
                    refuse(into);
            }
        }
        // Reaching "AC" (inserted approved, approved from a draft state or
        // restored) keeps within the user's approval limits.
        const bool approving = rights.billHeader && write.newStatus == QLatin1String("AC") &&
                               (write.kind == RightMap::BillWrite::Insert ||
                                (write.kind == RightMap::BillWrite::Modify && write.storedStatus != QLatin1String("AC")));
        if (approving && objType != 0) {
            const QString limit = approvalRefusal(row, before);
            if (!limit.isEmpty())
                refuse(limit);
            if (m_connection->InTransaction()) {
                const Variant& entry = (before ? before : &row)->Value(entryAt);
                m_hookStash.NoteApproved(objType, entry.IsEmpty() ? 0 : entry.ToInt64());
            }
        }
    }
    // The headers as stored before the apply, for the next apply's check
    // when this apply leaves them as they are (KeepCheckedHeaders).
    if (m_keepInsertedHeaders && m_connection->InTransaction() && !byNumber.isEmpty()) {
        InsertedHeaders checked;
        checked.table = rights.billTable;
        for (auto it = byNumber.cbegin(); it != byNumber.cend(); ++it)
            checked.rows.insert(it.key(), {it->status, it->makerID});
        m_checkedHeaders = std::move(checked);
    }
}

// Kept only where what the resolver wrote is the delta's own text: the
// provider writes its one table with no event that could change or add to
// the rows; the delta's DocEntry, DocStatus and MakerID are written as
// given (named by the update fields, in the update, visible, not
// read-only, not computed, of the header's table by their origin), the
// last two into text columns of variable length (what a fixed-length
// column gives back is its backend's rule, so such a header is read); and
// each row gives both as non-empty texts (an empty or null value takes the
// column's default). Any other header is read as stored.
void TZarnServiceNWA::KeepInsertedHeaders(TQXDataSetProvider& provider, const DataPacket& delta)
{
    const RightMap::ProviderRights* rights = RightsOf(provider);
    if (!rights || !rights->billHeader || provider.UpdateTables().Count() != 1)
        return;
    if (provider.BeforeApplyUpdates || provider.AfterApplyUpdates || provider.OnUpdateData ||
        provider.BeforeUpdateRecord || provider.AfterUpdateRecord)
        return;
    TQXUpdateTable& table = provider.UpdateTables().Items(0);
    if (table.TableName().compare(rights->billTable, Qt::CaseInsensitive) != 0)
        return;
    // Both read by the apply just made: no database look-up here.
    const QStringList& updateFields = table.UpdateFieldList();
    const QList<platform::FieldDesc> fields = provider.ResultFields();
    const auto written = [&](const QString& name) {
        if (delta.FieldIndex(name) < 0 || !updateFields.contains(name, Qt::CaseInsensitive))
            return false;
        const auto field = std::find_if(fields.cbegin(), fields.cend(), [&](const platform::FieldDesc& f) {
            return f.name.compare(name, Qt::CaseInsensitive) == 0;
        });
        if (field == fields.cend() || !(field->provFlags & platform::pfInUpdate) ||
            (field->provFlags & platform::pfHidden) || field->readOnly ||
            field->attributes.Value(QStringLiteral("SERVER_CALC")).ToBool() ||
            field->type == platform::FieldType::Unknown || field->type == platform::FieldType::AutoInc ||
            field->type == platform::FieldType::DataSet)
            return false;
        if (!field->origin.isEmpty() &&
            field->origin.compare(rights->billTable + u'.' + name, Qt::CaseInsensitive) != 0)
            return false;
        return true;
    };
    const auto variableText = [&](const QString& name) {
        const std::optional<platform::sql::ColumnType> column = m_connection->Types().Column(rights->billTable, name);
        using platform::FieldType;
        return column && (column->type == FieldType::String || column->type == FieldType::WideString ||
                          column->type == FieldType::Memo || column->type == FieldType::WideMemo);
    };
    const QString status = QStringLiteral("DocStatus");
    const QString maker = QStringLiteral("MakerID");
    if (!written(QStringLiteral("DocEntry")) || !written(status) || !written(maker) || !variableText(status) ||
        !variableText(maker))
        return;
    const int entryAt = delta.FieldIndex(QStringLiteral("DocEntry"));
    const int statusAt = delta.FieldIndex(status);
    const int makerAt = delta.FieldIndex(maker);
    InsertedHeaders kept;
    kept.table = rights->billTable;
    QSet<qint64> unsure;   // read as stored
    const auto text = [](const Variant& v) {
        return v.Type() == platform::VariantType::String && !v.StringRef().isEmpty();
    };
    for (const platform::PacketRow& row : delta.rows) {
        if (row.state != platform::rsInserted)
            continue;
        const Variant& entry = row.Value(entryAt);
        const Variant& s = row.Value(statusAt);
        const Variant& m = row.Value(makerAt);
        if (entry.Type() != platform::VariantType::Integer && entry.Type() != platform::VariantType::Int64)
            continue;
        const qint64 key = entry.ToInt64();
        if (!text(s) || !text(m) || kept.rows.contains(key))
            unsure.insert(key);
        else
            kept.rows.insert(key, {s.StringRef(), m.StringRef()});
    }
    for (qint64 key : unsure)
        kept.rows.remove(key);
    if (!kept.rows.isEmpty())
        m_insertedHeaders = std::move(kept);
}

// The headers the apply's rows check read stay as read for the next
// apply's check when the apply cannot have changed their entry, state or
// maker: the provider writes one table with no event that could change or
// add to the rows and no nested delta; a provider of another table leaves
// every header alone, the header's own provider those its delta neither
// inserts, deletes nor gives another DocEntry, DocStatus or MakerID (a
// header it inserts answers from KeepInsertedHeaders or is read).
void TZarnServiceNWA::KeepCheckedHeaders(TQXDataSetProvider& provider, const DataPacket& delta)
{
    std::optional<InsertedHeaders> checked = std::exchange(m_checkedHeaders, std::nullopt);
    if (!checked || provider.UpdateTables().Count() != 1 || provider.BeforeApplyUpdates ||
        provider.AfterApplyUpdates || provider.OnUpdateData || provider.BeforeUpdateRecord ||
        provider.AfterUpdateRecord)
        return;
    for (const platform::FieldDesc& field : delta.fields)
        if (field.type == platform::FieldType::DataSet)
            return;
    if (m_insertedHeaders && m_insertedHeaders->table.compare(checked->table, Qt::CaseInsensitive) != 0)
        return;
    if (provider.UpdateTables().Items(0).TableName().compare(checked->table, Qt::CaseInsensitive) == 0) {
        const int entryAt = delta.FieldIndex(QStringLiteral("DocEntry"));
        if (entryAt < 0)
            return;
        const int watched[] = {entryAt, delta.FieldIndex(QStringLiteral("DocStatus")),
                               delta.FieldIndex(QStringLiteral("MakerID"))};
        const auto entryOf = [&](const platform::PacketRow& row) {
            const Variant& v = row.Value(entryAt);
            return v.IsEmpty() || v.IsUnassigned() ? qint64(0) : v.ToInt64();
        };
        const platform::PacketRow* original = nullptr;
        for (const platform::PacketRow& row : delta.rows) {
            if (row.state == platform::rsOriginal) {
                original = &row;
                continue;
            }
            if (row.state == platform::rsModified && original) {
                for (const int at : watched) {
                    const Variant& value = row.Value(at);
                    if (at >= 0 && !value.IsUnassigned() && !(value == original->Value(at))) {
                        checked->rows.remove(entryOf(*original));
                        checked->rows.remove(entryOf(row));
                        break;
                    }
                }
            } else if (row.state == platform::rsDeleted || row.state == platform::rsInserted ||
                       row.state == platform::rsModified) {
                checked->rows.remove(entryOf(row));
            }
            original = nullptr;
        }
    }
    if (checked->rows.isEmpty())
        return;
    if (!m_insertedHeaders) {
        m_insertedHeaders = std::move(checked);
        return;
    }
    for (auto it = checked->rows.cbegin(); it != checked->rows.cend(); ++it)
        if (!m_insertedHeaders->rows.contains(it.key()))
            m_insertedHeaders->rows.insert(it.key(), it.value());
}

void TZarnServiceNWA::NotePassedDelta(TQXDataSetProvider& provider, const DataPacket& delta, int errorCount)
{
    if (m_keepInsertedHeaders && errorCount == 0 && m_connection && m_connection->InTransaction()) {
        KeepInsertedHeaders(provider, delta);
        KeepCheckedHeaders(provider, delta);
    }
    m_checkedHeaders.reset();
    if (errorCount != 0 || delta.rows.empty() || !m_connection || !m_connection->InTransaction())
        return;
    const RightMap::ProviderRights* rights = RightsOf(provider);
    if (!rights || !rights->mapped || (rights->types.isEmpty() && rights->column.isEmpty())) {
        m_passedAnyType = true;
        return;
    }
    for (int type : rights->types)
        m_passedTypes.insert(type);
    if (!rights->column.isEmpty()) {
        const int index = delta.FieldIndex(rights->column);
        for (const platform::PacketRow& row : delta.rows)
            if (index >= 0 && !row.Value(index).IsEmpty())
                m_passedTypes.insert(row.Value(index).ToString().toInt());
    }
}

void TZarnServiceNWA::NoteRightsWrite(const TQXDataSetProvider& provider)
{
    if (const RightMap::ProviderRights* rights = RightsOf(provider); rights && rights->writesRights)
        m_rightsWritten = true;
}

void TZarnServiceNWA::PublishRightsWrites()
{
    if (!m_rightsWritten)
        return;
    m_rightsWritten = false;
    m_core.RightsChanged();
}

// Every check runs on a connection of its own before the session lets go of
// the set it is on: a refused or failed switch leaves the session, its
// providers and its open transaction as they were.
void TZarnServiceNWA::SetDB(const QString& dbName)
{
    m_core.RefreshAccountSets();
    const std::optional<AccountSetRow> row = m_core.FindAccountSet(dbName);
    if (!row)
        throw platform::SqlError(QStringLiteral("账套“%1”不存在。").arg(dbName));
    if (!row->Valid)
        throw platform::AccessError(QStringLiteral("账套“%1”已被冻结，不能使用。").arg(dbName));
    OpenedSet set = OpenAccountSet(dbName);
    {
        Statement st = set.query->OpenStatement(QStringLiteral("SELECT DBVer FROM T0000000 WHERE ID = 1"), {});
        if (!st.Next() || Text(st, "DBVer") != AccountSetVersion)
            throw platform::AccessError(WrongDBVersionText);
    }
    // The session's user must be a user of that account set as well; the
    // user's record there (group, filters, limits, employee) replaces the
    // old set's, read before anything of the session changes.
    TLoginInfo info;
    info.LoginTime = m_info.LoginTime;
    info.CompName = m_info.CompName;
    info.IPAddres = m_info.IPAddres;
    info.MacNo = m_info.MacNo;
    info.SysTag = m_info.SysTag;
    info.LoginID = m_info.LoginID;
    info.Language = m_info.Language;
    {
        Statement st = set.query->OpenStatement(
            QStringLiteral("SELECT * FROM T0010010 WHERE UserID = ? AND UserName = ?"),
            {Variant(m_info.UserID), Variant(m_info.UserName)});
        if (!st.Next())
            throw platform::AccessError(
                QStringLiteral("用户“%1”不是账套“%2”的用户，不能切换到该账套。").arg(m_info.UserName, dbName));
        ReadUserRow(st, info);
    }
    FillLoginInfo(*set.query, info);
    Install(std::move(set), dbName);
    m_info = std::move(info);
    // Levels, the batch map and what passed in the old set's transaction
    // belong to the old set.
    m_levels = RightMap::SessionLevels();
    m_batchMap.reset();
    m_passedTypes.clear();
    m_passedAnyType = false;
    m_rightsWritten = false;
    m_hookStash.Clear();
    // The set gets what a log-in gives it (the schema it lacks, the Manager
    // column, the rights data), and the providers, which carry the old
    // set's access filters, are built again for the user's filters in this
    // set. A failure ends the session rather than leave it half on the new
    // set or reading with the old set's filters.
    try {
        SchemaUpgrade::EnsureAccountSet(
            *m_connection,
            [this]() -> platform::sql::Connection& {
                OpenSystemConnection();
                return *m_sysConnection;
            },
            SystemData::InitialDataFile());
        EnsureManagerColumn();
        EnsureRightsData();
        if (m_providersBuilt && m_providersFiltered)
            BuildProviders(true);
        m_core.OnlineUsers().SwitchAccountSet(m_info.LoginID, dbName);
    } catch (...) {
        LogoutUser();
        try {
            Disconnect();
        } catch (const std::exception& e) {
            qWarning().noquote() << "account-set switch: closing the account set failed:" << MessageOf(e);
        }
        throw;
    }
}

// ------------------------------------------------------------------ log-in

bool TZarnServiceNWA::PasswordMatches(const Variant& stored, const QString& password)
{
    const QString text = stored.IsEmpty() ? QString() : stored.ToString();
    if (text.isEmpty())
        return password.isEmpty();
    if (!PasswordHash::IsHashForm(text)) {
        qWarning() << "a user's stored password is not in the hash form; the log-in is refused";
        return false;
    }
    return PasswordHash::Verify(password, text);
}

int TZarnServiceNWA::CheckUser(const QString& userName, const QString& password)
{
    RequireConnection();
    Statement st = m_query->OpenStatement(QStringLiteral("SELECT * FROM T0010010 WHERE UserName = ?"),
                                          {Variant(userName)});
    if (!st.Next()) {
        (void)PasswordHash::Verify(password, DummyHash());
        return LoginUnknownUser;
    }
    const Variant stored = st.Value(QStringLiteral("Password"));
    if (stored.IsEmpty() || stored.ToString().isEmpty())
        (void)PasswordHash::Verify(password, DummyHash());
    if (!PasswordMatches(stored, password))
        return LoginWrongPassword;
    // Told only to who knows the password, so a guess learns nothing.
    const auto flag = [&](const char* column) {
        const Variant v = st.Value(QString::fromLatin1(column));
        return !v.IsEmpty() && v.ToBool();
    };
    if (flag("Stop"))
        throw platform::Error(QStringLiteral("用户“%1”已经停用，不能登录。").arg(userName));
    if (flag("Lock"))
        throw platform::Error(QStringLiteral("用户“%1”已经被锁定，不能登录。").arg(userName));
    ReadUserRow(st, m_info);
    return LoginOk;
}

void TZarnServiceNWA::ReadUserRow(const Statement& st, TLoginInfo& info)
{
    info.UserID = Text(st, "UserID");
    info.UserName = Text(st, "UserName");
    info.RightNum = Text(st, "RightNUM");
    info.EmpID = Int(st, "EmpID");
    info.UserGroup = Int(st, "UserGroup");
    info.UserDocID = Int(st, "UserDocID");
    info.UserDocID2 = Int(st, "UserDocID2");
}

void TZarnServiceNWA::FillLoginInfo()
{
    FillLoginInfo(*m_query, m_info);
}

void TZarnServiceNWA::FillLoginInfo(platform::sql::GatewayQuery& q, TLoginInfo& r)
{
    {
        Statement st = q.OpenStatement(QStringLiteral("SELECT * FROM T0100000 WHERE DefID = 1"), {});
        if (st.Next()) {
            r.SysCur = Text(st, "SysCur");
            r.Quantities = Int(st, "Quantities");
            r.QuantitiesFormat = Text(st, "QuantitiesFormat");
            r.Rates = Int(st, "Rates");
            r.RatesFormat = Text(st, "RatesFormat");
            r.Percentv = Int(st, "Percentv");
            r.PercentFormat = Text(st, "PercentFormat");
        }
    }
    {
        Statement st = q.OpenStatement(QStringLiteral("SELECT * FROM T0100035 WHERE CurrCode = ?"), {Variant(r.SysCur)});
        if (st.Next()) {
            r.RndMthd = Text(st, "RndMthd");
            r.DeciDigit = Int(st, "DeciDigit");
            r.FixPrcnt = Double(st, "FixPrcnt");
            r.FormatStr = Text(st, "FormatStr");
        }
    }
    {
        Statement st = q.OpenStatement(QStringLiteral("SELECT * FROM T0010010 WHERE USERID = ?"), {Variant(r.UserID)});
        if (st.Next()) {
            r.CtrQty = Flag(st, "CTRQTY");
            r.CtrCredit = Flag(st, "CTRCREDIT");
            r.CtrPrice = Flag(st, "CTRPRICE");
            r.MaxDisc = Double(st, "MAXDISC");
            r.MaxDocTotal = Double(st, "MAXDOCTOTAL");
            r.CtrDocTotal = Flag(st, "CTRDOCTOTAL");
            r.ModifyLimit = Flag(st, "ModifyLimit");
            r.CostShowLimit = Flag(st, "CostShowLimit");
            r.PriceShowLimit = Flag(st, "PriceShowLimit");
            r.AccountingLimit = Text(st, "AccountingLimit");
        }
    }
    {
        Statement st = q.OpenStatement(
            QStringLiteral("SELECT EmpCode, EmpName, FTCode, DeptID FROM T0100025 WHERE EmpID = ?"), {Variant(r.EmpID)});
        if (st.Next()) {
            r.EmpCode = Text(st, "EmpCode");
            r.EmpName = Text(st, "EmpName");
            r.FTCode = Text(st, "FTCode");
            r.DeptID = Int(st, "DeptID");
        }
    }
    {
        Statement st = q.OpenStatement(
            QStringLiteral("SELECT DeptID, DeptCode, DeptName, FTCode FROM T0100020 WHERE DeptID = ?"),
            {Variant(r.DeptID)});
        if (st.Next()) {
            r.DeptCode = Text(st, "DeptCode");
            r.DeptName = Text(st, "DeptName");
        }
    }
    {
        Statement st = q.OpenStatement(
            QStringLiteral("SELECT BuyerID, POCode FROM T0103021 WHERE BuyerID = ? ORDER BY BeginDate Desc"),
            {Variant(r.EmpID)});
        if (st.Next())
            r.POCode = Text(st, "POCode");
    }
    {
        Statement st = q.OpenStatement(
            QStringLiteral("SELECT SOCode, SGCode, RGCode FROM T0108120 WHERE SPID = ? ORDER BY BeginDate Desc"),
            {Variant(r.EmpID)});
        if (st.Next()) {
            r.SOCode = Text(st, "SOCode");
            r.SGCode = Text(st, "SGCode");
        }
    }
    {
        Statement st = q.OpenStatement(
            QStringLiteral("SELECT T0106013.ProdLineID, T0106011.ProdLineCode, T0106011.ProdLineName FROM T0106013 "
                           "INNER JOIN T0106011 ON T0106013.ProdLineID = T0106011.ProdLineID "
                           "WHERE T0106013.OperatorID = ? AND T0106011.FTCode = ?"),
            {Variant(r.EmpID), Variant(r.FTCode)});
        if (st.Next()) {
            r.ProdLineID = Int(st, "ProdLineID");
            r.ProdLineCode = Text(st, "ProdLineCode");
            r.ProdLineName = Text(st, "ProdLineName");
        }
    }
}

int TZarnServiceNWA::LoginUser(const QString& typedName, const QString& password, const QString& dbName,
                               const QString& sysNo, const QString& compName, const QString& ipAddres,
                               const QString& macNo, const QString& language)
{
    int result = LoginFailed;
    try {
        // A second log-in ends the session of the first.
        if (!m_loggedOut)
            LogoutUser();
        m_info = TLoginInfo();
        // The name as the look-up compares it, so that the back-off counts
        // every spelling of one name as that name.
        const std::optional<QString> normalised = LoginThrottle::NormalisedName(typedName);
        if (!normalised)
            throw platform::Error(QStringLiteral("用户名中含有控制字符，不能登录。"));
        const QString& userName = *normalised;
        if (sysNo.left(4) != ProductTag)
            throw platform::Error(WrongProductText);
        if (VersionPrefix(sysNo.mid(4)) != VersionPrefix(ServerVersion))
            throw platform::Error(WrongVersionText);
        m_core.RefreshAccountSets();
        const std::optional<AccountSetRow> row = m_core.FindAccountSet(dbName);
        if (!row)
            throw platform::Error(QStringLiteral("服务器上没有账套“%1”，请重新选择账套。").arg(dbName));
        if (!row->Valid)
            throw platform::Error(QStringLiteral("账套“%1”已被冻结，不能登录。").arg(dbName));
        // A name or address that is backing off waits for its turn before
        // it holds a database connection.
        LoginThrottle& throttle = m_core.Throttle();
        const QString address = m_peer.address.toString();
        Wait(throttle.Admit(userName, address));
        Connect(dbName);
        {
            Statement st = m_query->OpenStatement(QStringLiteral("SELECT * FROM T0000000 WHERE ID = 1"), {});
            if (!st.Next() || Text(st, "DBVer") != AccountSetVersion) {
                result = LoginWrongVersion;
                throw platform::Error(WrongDBVersionText);
            }
        }
        // A set made before a schema change gets the tables and columns it
        // lacks at its first log-in in this process (SchemaUpgrade.h); a
        // failure refuses the log-in and leaves the set as it was.
        SchemaUpgrade::EnsureAccountSet(
            *m_connection,
            [this]() -> platform::sql::Connection& {
                OpenSystemConnection();
                return *m_sysConnection;
            },
            SystemData::InitialDataFile());
        EnsureManagerColumn();
        EnsureRightsData();
        result = CheckUser(userName, password);
        if (result != LoginOk) {
            m_info = TLoginInfo();
            Disconnect();
            const std::chrono::milliseconds delay = throttle.Failed(userName, address);
            qWarning().noquote() << QStringLiteral("failed log-in of user \"%1\" to \"%2\" from %3 (%4 failed "
                                                   "log-ins since the start; the next answer waits %5 ms)")
                                        .arg(userName, dbName, address)
                                        .arg(throttle.FailureCount())
                                        .arg(delay.count());
            Wait(throttle.Delay(userName, address));
            return result;
        }
        throttle.Succeeded(userName, address);
        m_info.Language = language.isEmpty() ? QStringLiteral("CH") : language;
        m_info.LoginID = QXUtils::NewGUIDString();
        m_info.LoginTime = m_core.Now();
        m_info.CompName = compName;
        m_info.IPAddres = ipAddres;
        m_info.MacNo = macNo;
        m_info.SysTag = QStringLiteral("QX");
        FillLoginInfo();
        BuildProviders(true);
        m_core.OnlineUsers().QueueLogin(m_info.UserName, dbName, m_info.UserID, m_info.LoginID, macNo, ipAddres,
                                        compName, sysNo);
        m_loggedOut = false;
        StartMarkTimer();
        return LoginOk;
    } catch (const std::exception& e) {
        if (result != LoginWrongVersion)
            result = LoginFailed;
        const QString message = MessageOf(e);
        m_info = TLoginInfo();
        try {
            Disconnect();
        } catch (const std::exception& closing) {
            qWarning().noquote() << "log-in: closing the account set failed:" << MessageOf(closing);
        }
        m_lastError = message;
        m_callFailure = message;
        return result;
    }
}

void TZarnServiceNWA::WriteHistoryRow()
{
    RequireConnection();
    const platform::DateTime logoutTime = m_core.Now();
    const QXEncrypt::CipherKeys& keys = m_core.CipherKeys();
    const QString scNo = QXEncrypt::MakeCheckCode(QXUtils::GetLocalComputerName(), keys.historyKeyText,
                                                  logoutTime.ToQDateTime(), keys);
    // Texts from the client are cut to their columns rather than lose the row.
    QHash<QString, int> sizes;
    for (const platform::sql::ColumnInfo& column : m_connection->Columns(QStringLiteral("T0019000")))
        sizes.insert(column.name.toLower(), column.size);
    const auto cut = [&](const char* column, const QString& value) {
        const int size = sizes.value(QString::fromLatin1(column).toLower(), 0);
        return Variant(size > 0 ? value.left(size) : value);
    };
    m_query->ExecuteStatement(
        QStringLiteral("INSERT INTO T0019000 (LoginID,UserID,UserName,LoginTime,SysNo,LogoutTime,CompName,IPAddres,"
                       "MacNo,ScNo) VALUES (?,?,?,?,?,?,?,?,?,?)"),
        {cut("LoginID", m_info.LoginID), cut("UserID", m_info.UserID), cut("UserName", m_info.UserName),
         Variant(m_info.LoginTime), cut("SysNo", m_info.SysTag), Variant(logoutTime),
         cut("CompName", m_info.CompName), cut("IPAddres", m_info.IPAddres), cut("MacNo", m_info.MacNo),
         cut("ScNo", scNo)});
}

int TZarnServiceNWA::LogoutUser()
{
    if (m_loggedOut)
        return 0;
    m_loggedOut = true;
    StopMarkTimer();
    m_core.OnlineUsers().QueueLogout(m_info.LoginID);
    try {
        WriteHistoryRow();
        return 0;
    } catch (const std::exception& e) {
        m_lastError = MessageOf(e);
        m_callFailure = m_lastError;
        return -1;
    }
}

void TZarnServiceNWA::StartMarkTimer()
{
    if (!m_markTimer) {
        m_markTimer = std::make_unique<QTimer>();
        QObject::connect(m_markTimer.get(), &QTimer::timeout, m_markTimer.get(), [this] {
            if (!m_info.LoginID.isEmpty())
                m_core.OnlineUsers().MarkUserOnline(m_info.LoginID);
        });
    }
    m_markTimer->setInterval(int(std::min<std::int64_t>(m_core.MarkInterval(), std::numeric_limits<int>::max())));
    m_markTimer->start();
}

void TZarnServiceNWA::StopMarkTimer()
{
    if (m_markTimer)
        m_markTimer->stop();
}

QString TZarnServiceNWA::GetDBInfo() const
{
    return m_core.GetClientAccountSetList();
}

// ------------------------------------------------------------------ passwords

int TZarnServiceNWA::Modifyps(const QString& oldPassword, const QString& newPassword)
{
    RequireConnection();
    {
        Statement st = m_query->OpenStatement(QStringLiteral("SELECT * FROM T0010010 WHERE UserID = ?"),
                                              {Variant(m_info.UserID)});
        if (m_info.UserID.isEmpty() || !st.Next())
            return -1;
        if (!PasswordMatches(st.Value(QStringLiteral("Password")), oldPassword))
            return -2;
    }
    const Variant stored = newPassword.isEmpty() ? Variant::Null() : Variant(PasswordHash::Hash(newPassword));
    m_query->ExecuteStatement(QStringLiteral("UPDATE T0010010 SET Password = ? WHERE UserID = ?"),
                              {stored, Variant(m_info.UserID)});
    return 0;
}

QString TZarnServiceNWA::GetPassword(const QString& password) const
{
    return PasswordHash::Hash(password);
}

void TZarnServiceNWA::HaltServer()
{
    m_core.HaltServer();
}

DataPacket TZarnServiceNWA::PubPacket(const QString& sql)
{
    RequireConnection();
    int records = 0;
    Variant params;
    Variant ownerData;
    return m_pubData->GetRecords(-1, records, platform::grMetaData | platform::grReset, sql, params, ownerData);
}

// ------------------------------------------------------------------ limits

void TZarnServiceNWA::Wait(std::chrono::milliseconds delay) const
{
    const auto end = std::chrono::steady_clock::now() + delay;
    while (!m_cancelled && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
            end - std::chrono::steady_clock::now(), std::chrono::milliseconds(50)));
}

void TZarnServiceNWA::ArmIdleTransactionTimer()
{
    const bool open = m_transDepth > 0 && m_connection && m_connection->InTransaction();
    if (!open) {
        if (m_idleTransactionTimer)
            m_idleTransactionTimer->stop();
        return;
    }
    if (!m_idleTransactionTimer) {
        m_idleTransactionTimer = std::make_unique<QTimer>();
        m_idleTransactionTimer->setSingleShot(true);
        QObject::connect(m_idleTransactionTimer.get(), &QTimer::timeout, m_idleTransactionTimer.get(),
                         [this] { ExpireIdleTransaction(); });
    }
    m_idleTransactionTimer->start(int(std::clamp<std::int64_t>(m_core.IdleTransactionMs(), 1,
                                                                std::numeric_limits<int>::max())));
}

void TZarnServiceNWA::ExpireIdleTransaction()
{
    if (m_transDepth <= 0 || !m_connection || !m_connection->InTransaction())
        return;
    qWarning().noquote() << QStringLiteral("rolling back the idle client transaction of user \"%1\" (%2)")
                                .arg(m_info.UserName, m_peer.address.toString());
    try {
        m_connection->RollbackTrans();
    } catch (const std::exception& e) {
        qWarning().noquote() << "rolling back an idle transaction failed:" << MessageOf(e);
    }
    m_transDepth = 0;
    m_transExpired = true;
    m_lastError = IdleTransactionText();
}

QString TZarnServiceNWA::IdleTransactionText() const
{
    return QStringLiteral("客户端事务空闲超过 %1 秒，已被服务器回滚；其中的修改没有保存。")
        .arg(double(m_core.IdleTransactionMs()) / 1000.0);
}

void TZarnServiceNWA::EnsureManagerColumn()
{
    const auto present = [this] {
        for (const platform::sql::ColumnInfo& c : m_connection->Columns(QStringLiteral("T0010010")))
            if (c.name.compare(QLatin1String("Manager"), Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    if (present())
        return;
    try {
        m_connection->BeginTrans();
        m_query->ExecuteStatement(QStringLiteral("ALTER TABLE T0010010 ADD Manager bit NOT NULL DEFAULT 0"), {});
        m_query->ExecuteStatement(QStringLiteral("UPDATE T0010010 SET Manager = 1 WHERE UserID = ?"),
                                  {Variant(AdministratorID)});
        m_connection->CommitTrans();
    } catch (const std::exception&) {
        m_connection->RollbackTrans();
        if (!present())   // another session may have added it first
            throw;
    }
}

// A set made before groups and rights were kept on the server gets them at
// its first log-in (RightMapUpgrade.h); a session that loses the race to
// another one finds them made.
void TZarnServiceNWA::EnsureRightsData()
{
    if (!RightMap::NeedsUpgrade(*m_connection))
        return;
    try {
        RightMap::UpgradeAccountSet(*m_connection);
    } catch (const std::exception&) {
        if (RightMap::NeedsUpgrade(*m_connection))
            throw;
    }
}

bool TZarnServiceNWA::IsManager()
{
    RequireConnection();
    Statement st = m_query->OpenStatement(QStringLiteral("SELECT Manager FROM T0010010 WHERE UserID = ?"),
                                          {Variant(m_info.UserID)});
    return st.Next() && !st.Value(0).IsEmpty() && st.Value(0).ToBool();
}
