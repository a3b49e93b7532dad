// SQL batches and the column maximum of the remote data module. Both run on
// the session's own account-set connection and rewriter, so the temporary
// tables a batch creates stay for the session's later batches and providers.
//
// What a client sends stays inside the account set's database: the gateway
// parses only the statements of the server's dialect (no ATTACH, DETACH,
// COPY, PRAGMA), SQLite connections refuse attaching and extensions, and
// the texts may not call the functions that reach files, large-object
// import/export, other databases or the server process, nor those that run
// a query given as text.

#include "server/core/ServiceModule.h"
#include "server/core/ServiceCore.h"
#include "server/core/ServiceSupport.h"
#include "server/core/hooks/VoucherHooks.h"

#include "platform/core/Errors.h"
#include "platform/sql/SqlBatch.h"
#include "platform/sql/SqlTokenizer.h"
#include "platform/sql/TypeLookup.h"

#include <QSet>

#include <algorithm>

using platform::Variant;
using platform::sql::Token;
using platform::sql::TokenKind;

namespace {

bool IsRefusedFunction(const QString& lowerName)
{
    static const QSet<QString> refused{
        // SQLite
        QStringLiteral("load_extension"), QStringLiteral("readfile"), QStringLiteral("writefile"),
        // PostgreSQL: server files
        QStringLiteral("pg_read_file"), QStringLiteral("pg_read_binary_file"), QStringLiteral("pg_stat_file"),
        QStringLiteral("pg_ls_dir"), QStringLiteral("pg_ls_logdir"), QStringLiteral("pg_ls_waldir"),
        QStringLiteral("pg_ls_tmpdir"), QStringLiteral("pg_ls_archive_statusdir"),
        QStringLiteral("pg_ls_logicalsnapdir"), QStringLiteral("pg_ls_logicalmapdir"),
        QStringLiteral("pg_ls_replslotdir"), QStringLiteral("pg_file_write"), QStringLiteral("pg_file_rename"),
        QStringLiteral("pg_file_unlink"), QStringLiteral("pg_file_sync"), QStringLiteral("pg_logdir_ls"),
        QStringLiteral("lo_import"), QStringLiteral("lo_export"),
        // PostgreSQL: the server process
        QStringLiteral("pg_terminate_backend"), QStringLiteral("pg_cancel_backend"), QStringLiteral("pg_reload_conf"),
        QStringLiteral("pg_rotate_logfile"), QStringLiteral("pg_promote"),
        // PostgreSQL: a query given as text
        QStringLiteral("query_to_xml"), QStringLiteral("query_to_xmlschema"),
        QStringLiteral("query_to_xml_and_xmlschema"),
    };
    return refused.contains(lowerName) || lowerName.startsWith(u"dblink");
}

QString NameOf(QStringView text, const Token& t)
{
    return t.kind == TokenKind::QuotedName ? platform::sql::QuotedNameValue(text, t)
                                           : platform::sql::TokenText(text, t).toString();
}

// Throws when the text calls a refused function; `what` names the text in
// the message ("批处理", "查询条件").
void CheckFunctions(const QString& text, const std::vector<Token>& tokens, const QString& what)
{
    for (size_t i = 0; i + 1 < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if ((t.kind != TokenKind::Word && t.kind != TokenKind::QuotedName) || tokens[i + 1].kind != TokenKind::LParen)
            continue;
        const QString name = NameOf(text, t);
        if (IsRefusedFunction(name.toLower()))
            throw platform::AccessError(
                QStringLiteral("%1不能调用函数“%2”：它会访问账套数据库以外的文件、数据库或服务。").arg(what, name));
    }
}

// The statements the dialect lacks that reach outside the database; their
// words are only refused in a text that does not parse, so a column of that
// name stays usable.
std::optional<QString> OutsideStatement(const QString& text, const std::vector<Token>& tokens)
{
    for (const Token& t : tokens) {
        if (t.kind != TokenKind::Word)
            continue;
        const QString word = platform::sql::TokenText(text, t).toString().toUpper();
        if (word == u"ATTACH" || word == u"DETACH")
            return QStringLiteral("批处理只能在本账套的数据库内执行，不能附加或分离其他数据库（%1）。").arg(word);
        if (word == u"COPY")
            return QStringLiteral("批处理不能用 COPY 读写服务器上的文件或运行程序。");
        if (word == u"PRAGMA")
            return QStringLiteral("批处理不能修改数据库连接的设置（PRAGMA）。");
    }
    return std::nullopt;
}

// A table or column name of the schema, in the schema's spelling.
QString SchemaName(const QStringList& names, const QString& wanted)
{
    for (const QString& name : names)
        if (name.compare(wanted, Qt::CaseInsensitive) == 0)
            return name;
    return {};
}

QString Quoted(const QString& name)
{
    QString escaped = name;
    escaped.replace(u']', QStringLiteral("]]"));
    return u'[' + escaped + u']';
}

// A condition for one WHERE: tokens of expressions only, parentheses
// balanced, no statement separator.
void CheckCondition(const QString& where, const std::vector<Token>& tokens)
{
    int depth = 0;
    for (const Token& t : tokens) {
        if (t.kind == TokenKind::Semicolon)
            throw platform::AccessError(QStringLiteral("查询条件只能是一个条件，不能含有分号。"));
        if (t.kind == TokenKind::Parameter)
            throw platform::AccessError(QStringLiteral("查询条件不能含有参数标记。"));
        if (t.kind == TokenKind::LParen)
            ++depth;
        if (t.kind == TokenKind::RParen && --depth < 0)
            break;
    }
    if (depth != 0)
        throw platform::AccessError(QStringLiteral("查询条件的括号不匹配。"));
    CheckFunctions(where, tokens, QStringLiteral("查询条件"));
}

} // namespace

struct TZarnServiceNWA::KeptBatch {
    std::unique_ptr<platform::sql::ast::Batch> parsed;
    bool rightsChecks = false;
    quint64 batchMap = 0;   // m_batchMapBuilds when checked
    RightMap::TableUse use;
    RightMap::BatchHeader header;   // its rights and writes declarations
    QStringList putInNames;
    // The tables a run's read check lets the batch read (lower case): those
    // it may write and those of its put-in providers, under batchMap.
    QSet<QString> batchTables;
    platform::sql::KeptRenderings renderings;
};

// The checks that read nothing but the text (refused statements and
// functions), the put-in providers, the parse and the tables it uses; a
// text without put-in providers or "(#name#)" session tables is kept for
// the next run of it (at most 256 texts, then they go).
std::shared_ptr<TZarnServiceNWA::KeptBatch> TZarnServiceNWA::PrepareBatch(const QString& batchSql)
{
    const bool rightsChecks = m_core.RightsChecks();
    if (const auto it = m_keptBatches.constFind(batchSql); it != m_keptBatches.cend()) {
        const KeptBatch& k = **it;
        if (k.rightsChecks == rightsChecks && (!rightsChecks || (m_batchMap && k.batchMap == m_batchMapBuilds)))
            return *it;
        m_keptBatches.erase(it);
    }
    const std::vector<Token> tokens = platform::sql::Tokenize(batchSql);
    if (const std::optional<QString> refusal = OutsideStatement(batchSql, tokens)) {
        try {
            (void)m_rewriter->Parse(batchSql);
        } catch (const platform::SqlError&) {
            throw platform::AccessError(*refusal);
        }
    }
    CheckFunctions(batchSql, tokens, QStringLiteral("批处理"));
    auto kept = std::make_shared<KeptBatch>();
    std::vector<std::pair<int, int>> putIn;
    bool temporaryNames = false;
    const QString text = PutInProviderTokens(batchSql, tokens, putIn, &kept->putInNames, &temporaryNames);
    kept->parsed = m_rewriter->Parse(text);
    kept->rightsChecks = rightsChecks;
    if (rightsChecks) {
        kept->use = RightMap::TablesOfBatch(*kept->parsed, putIn, BatchRightsMap().TypeColumns());
        kept->batchMap = m_batchMapBuilds;
        kept->header = RightMap::ReadBatchHeader(batchSql);
        for (const QString& t : kept->use.writes)
            kept->batchTables.insert(t);
        for (const QString& name : kept->putInNames)
            for (const QString& t : BatchRightsMap().ProviderTables(name))
                kept->batchTables.insert(t);
    }
    if (putIn.empty() && !temporaryNames) {
        if (m_keptBatches.size() >= 256)
            m_keptBatches.clear();
        m_keptBatches.insert(batchSql, kept);
    }
    return kept;
}

void TZarnServiceNWA::CheckBatchTextRights(const QString& batchSql)
{
    const std::shared_ptr<KeptBatch> kept = PrepareBatch(batchSql);
    CheckBatchRights(kept->header, kept->use);
}

// An empty (or blank) text does nothing and leaves the last error as it
// was; any other batch clears it when it starts, so a batch that succeeds
// leaves no error behind. The batch is parsed once, checked against the
// session's rights whole, and then run from that parse.
void TZarnServiceNWA::ExecuteBatch(const QString& batchSql)
{
    if (batchSql.trimmed().isEmpty())
        return;
    m_lastError.clear();
    RequireConnection();
    const std::shared_ptr<KeptBatch> kept = PrepareBatch(batchSql);
    const platform::sql::ast::Batch* const parsed = kept->parsed.get();
    const RightMap::TableUse& use = kept->use;
    CheckBatchRights(kept->header, use);
    const std::vector<const platform::sql::ast::Stmt*> approvals = GuardedApprovals(use);
    // What the database finds each statement reads is checked again as it
    // runs (a name the parse took for a common table expression of another
    // statement, a view): the tables of the put-in providers and those the
    // batch may write were checked on the parse.
    RightMap::ReadContext reads;
    if (kept->rightsChecks) {
        reads.types = kept->header.types;
        reads.batchTables = kept->batchTables;   // built once with the batch
    }
    const ReadContextScope readContext(*this, std::move(reads));
    const ServiceSupport::ClientSql client(m_connection.get(), m_core.StatementTimeoutMs());
    // The routines a batch calls (EXEC) check the session's level and user.
    const DocumentHooks::SessionScope scope([this](int objectType) { return Levels().Level(objectType); }, HookUser(),
                                            &m_hookStash);
    platform::sql::SqlBatch batch(*m_connection, *m_rewriter);
    // An approval refused for a row's maker refuses the batch whole.
    if (!approvals.empty())
        batch.SetStatementCheck([&](const platform::sql::ast::Batch& b, const platform::sql::ast::Stmt& st) {
            if (std::find(approvals.begin(), approvals.end(), &st) != approvals.end())
                CheckApprovalMaker(batch, b, st);
        });
    if (m_connection->InTransaction()) {
        // Inside the client's transaction (a book's read snapshot, a write
        // transaction) the batch runs under one savepoint of its own and
        // its statements under none each (PostgreSQL: two commands a
        // statement fewer; the savepoint and its release travel with the
        // batch's first and next statements). A batch that fails is undone
        // whole, on both backends: its statements before the failing one
        // too, and the session's temporary tables are known again as they
        // were before it. The client hears the failure as the last error
        // (ExecuteBatch's channel) and its transaction goes on as it stood
        // before the batch. Every client run of a batch inside a
        // transaction stops at a batch failure: the book runners raise it
        // (BookBatch::BatchRunner with Check::Raise; the read snapshot is
        // rolled back as the load fails), the write transactions
        // (QXDllExport::ExecuteBatch under ServerTransaction, the posting,
        // the close and post runs, the level tree) raise it and roll back;
        // only the drop batches (Check::Ignore) go on after one, and a drop
        // batch undone whole leaves the tables it names as a failing drop
        // left the later ones before: there, to be dropped by the next run.
        RunBatchUnderSavepoint(batch, *parsed, kept->renderings);
    } else if (!approvals.empty()) {
        // Outside a transaction the approvals' batch is one of its own.
        m_connection->BeginTrans();
        try {
            batch.Execute(*parsed, &kept->renderings);
        } catch (...) {
            try {
                m_connection->RollbackTrans();
            } catch (const platform::Error&) {
                // The batch's own error is the one to report.
            }
            throw;
        }
        m_connection->CommitTrans();
    } else {
        // Each statement on its own, as the database runs it.
        batch.Execute(*parsed, &kept->renderings);
    }
    if (!m_connection->InTransaction())
        PublishRightsWrites();
}

void TZarnServiceNWA::RunBatchUnderSavepoint(platform::sql::SqlBatch& batch, const platform::sql::ast::Batch& parsed,
                                             platform::sql::KeptRenderings& renderings)
{
    platform::sql::Connection& c = *m_connection;
    const QString savepoint = QStringLiteral("tally_batch");
    const std::shared_ptr<const platform::sql::SqlRewriter::SavedTables> tables = m_rewriter->SaveTemporaryTables();
    c.Savepoint(savepoint);
    try {
        const ServiceSupport::NoStatementSavepoints whole(&c);
        batch.Execute(parsed, &renderings);
    } catch (...) {
        try {
            c.RollbackToSavepoint(savepoint);
            c.ReleaseSavepoint(savepoint);
            m_rewriter->RestoreTemporaryTables(*tables);
        } catch (const platform::Error&) {
            // The batch's own error is the one to report; a roll-back that
            // fails leaves the transaction failed, which its end undoes.
        }
        throw;
    }
    c.ReleaseSavepoint(savepoint);
}

std::vector<const platform::sql::ast::Stmt*> TZarnServiceNWA::GuardedApprovals(const RightMap::TableUse& use)
{
    std::vector<const platform::sql::ast::Stmt*> guarded;
    if (use.approvals.empty())
        return guarded;
    const RightMap::BatchMap& map = BatchRightsMap();
    for (const auto& [statement, table] : use.approvals)
        if (map.SignOffTypes(table).contains(VoucherHooks::ObjectType))
            guarded.push_back(statement);
    if (!guarded.empty() && !VoucherHooks::RatifierLimitOption(*m_connection))
        guarded.clear();
    return guarded;
}

// Before an approval runs: its WHERE, with the batch's variables as they
// stand, over the written table's rows of the session user as maker. The
// check is a statement of its own composed from the approval's parse (the
// batch's text of its target, FROM and WHERE, which parsed as such) and
// rendered as the batch's statements are, the user id bound.
void TZarnServiceNWA::CheckApprovalMaker(platform::sql::SqlBatch& batch, const platform::sql::ast::Batch& parsed,
                                         const platform::sql::ast::Stmt& st)
{
    const auto span = [&](int first, int end) {
        const int from = parsed.tokens[size_t(first)].pos;
        return parsed.text.mid(from, parsed.tokens[size_t(end - 1)].End() - from);
    };
    const QString target = span(st.target.first, st.target.end);
    QString select = QStringLiteral("SELECT 1 FROM ");
    QString maker = QStringLiteral("MakerID");
    if (st.from.empty()) {
        select += target;
    } else {
        select += span(st.from.front()->first, st.from.back()->end);
        maker = span(st.target.Last(), st.target.Last() + 1) + QStringLiteral(".MakerID");
    }
    // The line break ends a trailing "--" comment of the condition.
    select += QStringLiteral(" WHERE ");
    if (st.where)
        select += u'(' + span(st.where->first, st.where->end) + QStringLiteral("\n) AND ");
    select += QStringLiteral("UPPER(LTRIM(RTRIM(") + maker + QStringLiteral("))) = @tally_session_user");
    if (batch.Finds(select, {{QStringLiteral("@tally_session_user"), Variant(m_info.UserID.trimmed().toUpper())}}))
        throw platform::AccessError(VoucherHooks::MakerIsApproverText());
}

// "(#QX_Name#)": the three tokens become "(" + the provider's SQL as this
// session may read it + ")". A name that is neither a provider nor a
// temporary table of the session is refused.
QString TZarnServiceNWA::PutInProviderTokens(const QString& text, const std::vector<Token>& tokens,
                                             std::vector<std::pair<int, int>>& ranges, QStringList* names,
                                             bool* temporaryNames)
{
    QString out;
    int copied = 0;
    for (size_t i = 1; i + 1 < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (t.kind != TokenKind::TempName || tokens[i - 1].kind != TokenKind::LParen ||
            tokens[i + 1].kind != TokenKind::RParen)
            continue;
        const QStringView raw = platform::sql::TokenText(text, t);
        if (raw.size() < 3 || raw.startsWith(u"##") || !raw.endsWith(u'#'))
            continue;
        const QString name = raw.mid(1, raw.size() - 2).toString();
        if (!name.contains(u'_'))
            continue;
        // Only providers of the account set: the others read other databases.
        const TQXDataSetProvider* provider = nullptr;
        for (const ConfiguredProvider& c : m_configured)
            if (c.kind == u"QX" && c.provider->Name.compare(name, Qt::CaseInsensitive) == 0)
                provider = c.provider;
        if (!provider) {
            if (m_rewriter->Temporary(raw)) {
                if (temporaryNames)
                    *temporaryNames = true;
                continue;
            }
            throw platform::AccessError(QStringLiteral("批处理中的数据提供者“%1”不存在。").arg(name));
        }
        // The provider's SQL as the session reads it: the access filter and
        // the read check (no rows without a level) go with it.
        out += QStringView(text).mid(copied, t.pos - copied);
        const int from = int(out.size());
        out += u' ' + ReadableSql(*provider) + u' ';
        ranges.emplace_back(from, int(out.size()));
        if (names)
            names->append(provider->Name);
        copied = t.End();
    }
    if (copied == 0)
        return text;
    out += QStringView(text).mid(copied);
    return out;
}

const RightMap::BatchMap& TZarnServiceNWA::BatchRightsMap()
{
    if (m_batchMap)
        return *m_batchMap;
    auto map = std::make_unique<RightMap::BatchMap>();
    for (const ConfiguredProvider& c : m_configured) {
        if (c.kind != u"QX")
            continue;
        RightMap::BatchMap::Provider p;
        p.name = c.provider->Name;
        if (const RightMap::ProviderRights* rights = RightsOf(*c.provider))
            p.rights = *rights;
        const QString source = m_providerSource.value(c.provider);
        for (int i = 0; i < c.provider->UpdateTables().Count(); ++i)
            p.updateTables.append(c.provider->UpdateTables().Items(i).TableName().toLower());
        p.sqlTables = RightMap::TablesOfSql(*m_rewriter, source);
        // The map may be built while a read has put in the provider's SQL
        // as the session reads it (ReadScope): that is no access filter.
        const QString& sql = c.provider->SQLText;
        p.filtered = sql != source && !(p.rights.mapped && sql == RightMap::ReadableSql(source, p.name, p.rights, Levels()));
        map->Add(p);
    }
    m_batchMap = std::move(map);
    ++m_batchMapBuilds;
    return *m_batchMap;
}

void TZarnServiceNWA::CheckBatchRights(const RightMap::BatchHeader& header, const RightMap::TableUse& use)
{
    if (!m_core.RightsChecks())
        return;
    const RightMap::BatchMap& map = BatchRightsMap();
    if (use.reads.isEmpty() && use.writes.isEmpty() && use.procedures.isEmpty())
        return;
    const RightMap::BatchUser user{m_info.UserID, m_info.UserName, m_info.EmpID};
    const QString refusal = map.Refusal(use, header, Levels(), user);
    if (!refusal.isEmpty())
        throw platform::AccessError(refusal);
}

TZarnServiceNWA::FieldMax TZarnServiceNWA::FieldMaxText(const QString& tableName, const QString& fieldName,
                                                       const QString& where)
{
    RequireConnection();
    // A table of the account set (never a temporary "#" one) and its column
    // in the schema's spelling: the connection's catalogue knows most
    // without a look-up in the database; others are looked up live.
    QString table;
    platform::sql::ColumnInfo found;
    const platform::sql::ColumnInfo* column = nullptr;
    const QString wantedTable = tableName.trimmed();
    const auto known = wantedTable.startsWith(u'#')
                           ? std::nullopt
                           : m_connection->Types().Column(wantedTable, fieldName.trimmed());
    if (known && !known->table.startsWith(u'#')) {
        table = known->table;
        found.name = known->column;
        found.type = known->type;
        column = &found;
    } else {
        table = SchemaName(m_connection->Tables(), wantedTable);
        if (table.isEmpty())
            throw platform::DataError(QStringLiteral("账套中没有数据表“%1”。").arg(tableName));
        const QList<platform::sql::ColumnInfo> columns = m_connection->Columns(table);
        for (const platform::sql::ColumnInfo& c : columns) {
            if (c.name.compare(fieldName.trimmed(), Qt::CaseInsensitive) == 0) {
                found = c;
                column = &found;
            }
        }
        if (!column)
            throw platform::DataError(QStringLiteral("数据表“%1”中没有字段“%2”。").arg(table, fieldName));
    }

    QString sql = QStringLiteral("SELECT TOP 1 %1 FROM %2").arg(Quoted(column->name), Quoted(table));
    if (!where.trimmed().isEmpty()) {
        CheckCondition(where, platform::sql::Tokenize(where));
        // The line break ends a trailing "--" comment of the condition.
        sql += QStringLiteral(" WHERE (") + where + QStringLiteral("\n)");
    }
    sql += QStringLiteral(" ORDER BY %1 DESC").arg(Quoted(column->name));
    return FieldMax{std::move(sql), table, *column};
}

Variant TZarnServiceNWA::GetFieldMaxValue(const QString& tableName, const QString& fieldName, const QString& where)
{
    const FieldMax max = FieldMaxText(tableName, fieldName, where);
    const ServiceSupport::ClientSql client(m_connection.get(), m_core.StatementTimeoutMs());
    platform::sql::Statement st = m_query->OpenStatement(max.sql, {});
    return FieldMaxOf(st, max.column);
}

Variant TZarnServiceNWA::FieldMaxOf(platform::sql::Statement& st, const platform::sql::ColumnInfo& column)
{
    if (!st.Next())
        return Variant(0);
    return FieldMaxFrom(st.Value(0), column);
}

Variant TZarnServiceNWA::FieldMaxFrom(const Variant& value, const platform::sql::ColumnInfo& column)
{
    switch (column.type) {
    case platform::FieldType::SmallInt:
    case platform::FieldType::Integer:
    case platform::FieldType::Word:
    case platform::FieldType::AutoInc:
        return Variant(value.ToInt());
    default:
        break;
    }
    if (platform::IsTextType(column.type))
        return Variant(value.IsEmpty() ? QString() : value.ToString());
    return value.IsUnassigned() ? Variant::Null() : value;
}
