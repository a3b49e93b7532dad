/*
 * Answers requests for records, updates, execution and parameters by working on a gateway query or
 * a local client dataset, and hands the results back as packets. Each public call wraps an
 * internal step in a before and an after step. For reads and executions the dataset provider uses
 * the before step to compose the command text and hand it over with the parameters, so the
 * internal step relies on it having run. A read may stretch over several calls: the source stays
 * open and the count of records sent tells a first packet from a later one. Updates go through a
 * resolver made on first need, inside a transaction or, for a local table, against a snapshot of
 * its data.
 */
#include "controls/QXProvider.h"

#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/sql/TypeCatalogue.h"

#include <QMetaProperty>
#include <QSet>

#include <algorithm>
#include <mutex>
#include <utility>

using platform::DataError;
using platform::DataPacket;
using platform::FieldDesc;
using platform::Variant;

namespace {

// Upper-cases the ASCII letters a to z only, so positions stay those of the text.
QString AsciiUpper(const QString& text)
{
    // A full Unicode upper-casing can lengthen a text ("ß" becomes "SS"). ComposeGroupText finds
    // positions in the result and cuts the original text with them, so the length must not change.
    QString out = text;
    for (QChar& c : out) {
        const char16_t u = c.unicode();
        if (u >= u'a' && u <= u'z')
            c = QChar(u - 32);
    }
    return out;
}

// Equal texts, the same text found at once.
bool SameText(const QString& a, const QString& b)
{
    // Implicitly shared strings often point at the same characters, so comparing the data pointers
    // spares a walk through long SQL texts.
    return a.size() == b.size() && (a.constData() == b.constData() || a == b);
}

// The keyword must be given in upper case, with its trailing blank where one is required. A text
// shorter than the keyword never matches.
bool StartsWithAnyCase(const QString& text, const char* upperKeyword)
{
    const QString k = QString::fromLatin1(upperKeyword);
    return AsciiUpper(text.left(k.size())) == k;
}

// Blanks and control characters at both ends removed.
QString TrimControls(const QString& text)
{
    qsizetype b = 0;
    qsizetype e = text.size();
    while (b < e && text[b].unicode() <= 0x20)
        ++b;
    while (e > b && text[e - 1].unicode() <= 0x20)
        --e;
    return text.mid(b, e - b);
}

// Only the first marker is replaced and the inserted text is not searched again, so a marker
// inside it stays as it is. A text without the marker comes back unchanged.
QString ReplaceFirst(const QString& text, const QString& marker, const QString& with)
{
    const qsizetype p = text.indexOf(marker);
    if (p < 0)
        return text;
    QString out = text;
    out.replace(p, marker.size(), with);
    return out;
}

} // namespace

// ======================================================================= TQXCustomProvider

DataPacket TQXCustomProvider::GetRecords(int count, int& recsOut, int options, const QString& commandText,
                                         Variant& params, Variant& ownerData)
{
    // The before step may change params and ownerData through their references, and the internal
    // step sees the changes. An exception in either step leaves without the after event.
    DoBeforeGetRecords(count, options, commandText, params, ownerData);
    DataPacket packet = InternalGetRecords(count, recsOut, options, commandText, params);
    DoAfterGetRecords(ownerData);
    return packet;
}

QByteArray TQXCustomProvider::GetRecordsBinary(int count, int& recsOut, int options, const QString& commandText,
                                               Variant& params, Variant& ownerData)
{
    DoBeforeGetRecords(count, options, commandText, params, ownerData);
    QByteArray packet = InternalGetRecordsBinary(count, recsOut, options, commandText, params);
    DoAfterGetRecords(ownerData);
    return packet;
}

QByteArray TQXCustomProvider::InternalGetRecordsBinary(int count, int& recsOut, int options,
                                                       const QString& commandText, Variant& params)
{
    // The general way to bytes builds the whole packet and then encodes it. TQXDataSetProvider
    // overrides this to write its rows straight as bytes where it can.
    return platform::EncodeBinaryPacket(InternalGetRecords(count, recsOut, options, commandText, params));
}

DataPacket TQXCustomProvider::ApplyUpdates(const DataPacket& delta, int maxErrors, int& errorCount,
                                           Variant& ownerData)
{
    DoBeforeApplyUpdates(ownerData);
    DataPacket result = InternalApplyUpdates(delta, maxErrors, errorCount);
    DoAfterApplyUpdates(ownerData);
    return result;
}

void TQXCustomProvider::Execute(const QString& commandText, Variant& params, Variant& ownerData)
{
    DoBeforeExecute(commandText, params, ownerData);
    InternalExecute(commandText, params);
    DoAfterExecute(params, ownerData);
}

Variant TQXCustomProvider::GetParams(Variant& ownerData)
{
    DoBeforeGetParams(ownerData);
    Variant result = InternalGetParams();
    DoAfterGetParams(ownerData);
    return result;
}

DataPacket TQXCustomProvider::RowRequest(const DataPacket& row, int requestType, Variant& ownerData)
{
    DoBeforeRowRequest(ownerData);
    DataPacket result = InternalRowRequest(row, requestType);
    DoAfterRowRequest(ownerData);
    return result;
}

Variant TQXCustomProvider::DataRequest(const Variant& input)
{
    return DataRequestHandler(input);
}

Variant TQXCustomProvider::DataRequestHandler(const Variant& input)
{
    // Without a handler the request is answered with a null variant, not with an error.
    return OnDataRequest ? OnDataRequest(*this, input) : Variant::Null();
}

void TQXCustomProvider::DoAfterApplyUpdates(Variant& ownerData)
{
    if (AfterApplyUpdates)
        AfterApplyUpdates(*this, ownerData);
}

void TQXCustomProvider::DoBeforeApplyUpdates(Variant& ownerData)
{
    if (BeforeApplyUpdates)
        BeforeApplyUpdates(*this, ownerData);
}

void TQXCustomProvider::DoAfterExecute(Variant& params, Variant& ownerData)
{
    if (AfterExecute)
        AfterExecute(*this, ownerData);
}

void TQXCustomProvider::DoBeforeExecute(const QString& commandText, Variant& params, Variant& ownerData)
{
    // The handler gets only the provider and the owner data. The command text and the parameters
    // are passed along for overriding classes, which hand them to their source.
    if (BeforeExecute)
        BeforeExecute(*this, ownerData);
}

void TQXCustomProvider::DoAfterGetParams(Variant& ownerData)
{
    if (AfterGetParams)
        AfterGetParams(*this, ownerData);
}

void TQXCustomProvider::DoBeforeGetParams(Variant& ownerData)
{
    if (BeforeGetParams)
        BeforeGetParams(*this, ownerData);
}

void TQXCustomProvider::DoAfterGetRecords(Variant& ownerData)
{
    if (AfterGetRecords)
        AfterGetRecords(*this, ownerData);
}

void TQXCustomProvider::DoBeforeGetRecords(int count, int options, const QString& commandText, Variant& params,
                                           Variant& ownerData)
{
    if (BeforeGetRecords)
        BeforeGetRecords(*this, ownerData);
}

void TQXCustomProvider::DoAfterRowRequest(Variant& ownerData)
{
    if (AfterRowRequest)
        AfterRowRequest(*this, ownerData);
}

void TQXCustomProvider::DoBeforeRowRequest(Variant& ownerData)
{
    if (BeforeRowRequest)
        BeforeRowRequest(*this, ownerData);
}

// ======================================================================= TQXBaseProvider

TQXBaseProvider::~TQXBaseProvider() = default;

// The resolver is made on the first update or row request and then reused. Whatever decides its
// kind must free it, as SetResolveToDataSet does, or the old kind stays in use.
TQXCustomResolver* TQXBaseProvider::Resolver()
{
    if (!m_resolver)
        m_resolver = CreateResolver();
    return m_resolver.get();
}

DataPacket TQXBaseProvider::CreateDataPacket(bool metaData, int count, int& recsOut)
{
    // The base class has no source, so it reports no records and an empty packet.
    recsOut = 0;
    return {};
}

DataPacket TQXBaseProvider::InternalApplyUpdates(const DataPacket& delta, int maxErrors, int& errorCount)
{
    if (Options & poReadOnly)
        throw DataError(QStringLiteral("Cannot apply updates to a ReadOnly provider"));
    TQXCustomResolver* resolver = Resolver();
    if (!resolver)
        throw DataError(QStringLiteral("Provider %1 has no resolver").arg(Name));
    return resolver->ApplyUpdates(delta, maxErrors, errorCount);
}

DataPacket TQXBaseProvider::InternalRowRequest(const DataPacket& row, int requestType)
{
    TQXCustomResolver* resolver = Resolver();
    if (!resolver)
        throw DataError(QStringLiteral("Provider %1 has no resolver").arg(Name));
    return resolver->RowRequest(row, requestType);
}

// Lets a handler edit the finished packet as a dataset. The packet is moved into the wrapper and
// taken back afterwards, so it holds nothing usable if the handler throws. CreateDataPacket calls
// this; the byte path in FinishBinary does not.
void TQXBaseProvider::RunGetData(DataPacket& packet)
{
    if (!OnGetData)
        return;
    TQXInternalPacketDataSet data(std::move(packet));
    OnGetData(*this, data);
    packet = data.Packet();
}

// ======================================================================= TQXDataSetProvider

TQXDataSetProvider::TQXDataSetProvider(const QString& name) : TQXBaseProvider(name) {}

TQXDataSetProvider::~TQXDataSetProvider() = default;

// A provider has one source at a time, so setting a query drops the local dataset. A null query
// leaves the local dataset alone, which the other overload relies on when it clears the query.
void TQXDataSetProvider::SetDataSet(platform::sql::GatewayQuery* dataSet)
{
    if (dataSet)
        m_localDataSet = nullptr;
    // The read plan, the field lists and the column answers were all worked out from the old query
    // and must go with it. Setting the same query again keeps them.
    if (dataSet != m_dataSet) {
        m_dataSet = dataSet;
        m_readPlan.Clear();
        m_openedDataSet = false;
        m_hasParams = false;
        m_resultFields.clear();
        m_tableColumns.clear();
        m_keptColumns.clear();
        m_keptFields.clear();
        m_keptResult.clear();
        m_keptVersion.clear();
    }
    m_updateTables.SetDataSet(dataSet);
}

void TQXDataSetProvider::SetDataSet(platform::ClientDataSet* dataSet)
{
    // The cast picks the query overload, since a bare nullptr would fit both pointer types.
    // Clearing the query first also drops the field lists learned from it.
    if (dataSet)
        SetDataSet(static_cast<platform::sql::GatewayQuery*>(nullptr));
    if (dataSet != m_localDataSet) {
        m_localDataSet = dataSet;
        m_openedDataSet = false;
        m_hasParams = false;
        m_recordsSent = 0;
        m_resultFields.clear();
    }
}

// Writing into the dataset and writing through update tables exclude each other: switching this on
// clears the tables, and SetUpdateTables switches it off when it receives any. The resolver is
// freed because its class depends on this setting.
void TQXDataSetProvider::SetResolveToDataSet(bool on)
{
    if (on == m_resolveToDataSet)
        return;
    m_resolveToDataSet = on;
    FreeResolver();
    if (on)
        m_updateTables.Clear();
}

void TQXDataSetProvider::SetUpdateTables(const TQXUpdateTables& tables)
{
    // The provider's own list may be passed back in after editing. It is then not assigned to
    // itself, but the steps below still run.
    if (&tables != &m_updateTables)
        m_updateTables.Assign(tables);
    m_updateTables.SetDataSet(m_dataSet);
    if (m_updateTables.Count() > 0)
        SetResolveToDataSet(false);
}

platform::sql::GatewayQuery& TQXDataSetProvider::RequireDataSet()
{
    // For work that needs SQL. A local source is told apart from a missing one, so the message
    // says why the call cannot work.
    if (!m_dataSet) {
        if (m_localDataSet)
            throw DataError(QStringLiteral("Provider %1 reads a local table: it runs no SQL and writes only with "
                                           "ResolveToDataSet")
                                .arg(Name));
        throw DataError(QStringLiteral("Missing DataSet property"));
    }
    return *m_dataSet;
}

void TQXDataSetProvider::RequireSource() const
{
    if (!m_dataSet && !m_localDataSet)
        throw DataError(QStringLiteral("Missing DataSet property"));
}

// Puts the text where the group SQL has its marker. With SQLGroup "SELECT A FROM (#SQLText#) T
// GROUP BY A" and the text "SELECT A FROM X" the result is "SELECT A FROM (SELECT A FROM X) T
// GROUP BY A". Without a group SQL the text passes unchanged.
QString TQXDataSetProvider::GroupWrap(const QString& text) const
{
    if (SQLGroup.isEmpty())
        return text;
    static const QString marker = QStringLiteral("#SQLText#");
    if (!SQLGroup.contains(marker))
        throw DataError(QStringLiteral("GroupSQL Not Default #SQLText# In %1 CommandText").arg(Name));
    return ReplaceFirst(SQLGroup, marker, text);
}

void TQXDataSetProvider::HandToDataSet(const QString& text)
{
    RequireSource();
    if (m_localDataSet) {
        // A local table hands the text on to its own provider.
        m_localDataSet->SetCommandText(text);
        return;
    }
    platform::sql::GatewayQuery& ds = RequireDataSet();
    // The database runs exactly one statement of a provider request; the
    // text the query holds was counted when it was handed on, and so was
    // the last text this provider handed on (a count is the parse's alone).
    if (!SameText(text, ds.CommandText()) && !SameText(text, m_countedText)) {
        const size_t statements = ds.Rewriter().StatementCount(text);
        if (statements > 1)
            throw platform::SqlError(
                QStringLiteral("The command text of provider %1 must be a single statement; it holds %2")
                    .arg(Name)
                    .arg(statements));
        // Remembered only once the count has passed, so a refused text is counted and refused
        // again at the next try.
        m_countedText = text;
    }
    ds.SetCommandText(text);
}

void TQXDataSetProvider::SetCommandText(const QString& commandText)
{
    // No composed text means that neither the client nor the provider has one; the source then
    // keeps the text it already holds.
    if (const auto text = ComposeCommandText(commandText))
        HandToDataSet(*text);
}

std::optional<QString> TQXDataSetProvider::ComposeCommandText(const QString& commandText)
{
    // Texts stay wide: the server's dialect takes Chinese literals as they are.
    if (SQLText.isEmpty() && !GroupProvider.isEmpty() && OnGetGroupSQLText)
        OnGetGroupSQLText(nullptr, GroupProvider, SQLText);

    if (commandText.isEmpty()) {
        if (SQLText.isEmpty() && SQLGroup.isEmpty())
            return std::nullopt;
        RequireSource();
        return GroupWrap(SQLText);
    }
    // With a group SQL the client's text is split into its parts and spread over the inner and the
    // outer query; otherwise it is put around SQLText as a whole.
    return SQLGroup.isEmpty() ? ComposePlainText(commandText) : ComposeGroupText(commandText);
}

std::optional<QString> TQXDataSetProvider::ComposeCommandTextAround(const QString& commandText, const QString& sql)
{
    // Composes the client's text around another SQL with the same rules as a real read. The
    // provider's own settings are swapped out while this runs, and the destructor puts them back
    // even when the composition throws. GroupProvider is saved too, because a SQLSOURCE part in
    // the client's text overwrites it.
    struct Restore {
        TQXDataSetProvider& p;
        QString text, group, groupProvider;
        TGetGroupSQLText source;
        ~Restore()
        {
            p.SQLText = std::move(text);
            p.SQLGroup = std::move(group);
            p.GroupProvider = std::move(groupProvider);
            p.OnGetGroupSQLText = std::move(source);
        }
    } restore{*this, std::exchange(SQLText, sql), SQLGroup, GroupProvider, std::exchange(OnGetGroupSQLText, nullptr)};
    // Only whether a group SQL is set decides the way of composing, so a plain one with the marker
    // takes the place of the real one.
    if (!SQLGroup.isEmpty())
        SQLGroup = QStringLiteral("SELECT * FROM (#SQLText#) TALLY_GROUP");
    // A SQLSOURCE part makes ComposeGroupText ask this callback for a new SQLText. Answering with
    // the given SQL keeps the client's text from bringing in another one.
    OnGetGroupSQLText = [sql](void*, const QString&, QString& text) { text = sql; };
    return ComposeCommandText(commandText);
}

QString TQXDataSetProvider::ComposePlainText(const QString& commandText)
{
    // The same client text around the same SQL composes the same text (a
    // failed composition is not kept); the provider's read and the check of
    // its client part (ComposeCommandTextAround) each find their own.
    const bool allowed = (Options & poAllowCommandText) != 0;
    // The permission belongs to the key: a free command text composed while poAllowCommandText was
    // set must not be found after the option is taken away.
    for (const KeptComposition& k : m_composed)
        if (k.made && k.allowed == allowed && SameText(k.sql, SQLText) && SameText(k.commandText, commandText)) {
            // The source may have been removed since the text was kept, so a found text needs the
            // same check as a newly composed one.
            RequireSource();
            return k.text;
        }
    QString text = ComposePlainTextOnce(commandText);
    // The slots are overwritten in turn, oldest first. This point is reached only when the
    // composition did not throw, so a refusal is worked out anew each time.
    KeptComposition& k = m_composed[m_composedNext];
    m_composedNext = (m_composedNext + 1) % int(std::size(m_composed));
    k = {commandText, SQLText, text, allowed, true};
    return text;
}

QString TQXDataSetProvider::ComposePlainTextOnce(const QString& commandText)
{
    // The marker is replaced before the first word is looked at, so the text after the replacement
    // decides which form applies.
    const QString s = ReplaceFirst(commandText, QStringLiteral("#INFROMPROVIDER#"), SQLText);
    auto requireSql = [&] {
        if (SQLText.isEmpty())
            throw DataError(QStringLiteral("Not Default %1 CommandText").arg(Name));
        RequireSource();
    };
    QString text;
    if (StartsWithAnyCase(s, "TOP ")) {
        requireSql();
        // With SQLText "SELECT * FROM T", the text "TOP 5 WHERE A=1" becomes "SELECT TOP 5 * FROM
        // (SELECT * FROM T ) DERIVEDTBL WHERE A=1". Cutting at p + 1 leaves the blank with the TOP
        // part, where it separates the number from the star.
        const qsizetype p = s.indexOf(QStringLiteral(" WHERE "));
        if (p >= 0)
            text = QStringLiteral("SELECT ") + s.left(p + 1) + QStringLiteral("* FROM (") + SQLText +
                   QStringLiteral(" ) DERIVEDTBL ") + s.mid(p + 1);
        else
            text = QStringLiteral("SELECT ") + s + QStringLiteral("* FROM (") + SQLText + QStringLiteral(" ) DERIVEDTBL ");
    } else if (StartsWithAnyCase(s, "WHERE ")) {
        // The provider's SQL becomes a derived table, so the condition can name only columns of
        // its result and cannot collide with a WHERE of its own.
        requireSql();
        text = QStringLiteral("SELECT * FROM (") + SQLText + QStringLiteral(" ) DERIVEDTBL ") + s;
    } else if (StartsWithAnyCase(s, "GROUP ")) {
        requireSql();
        // "GROUP SELECT A FROM #FROMTABLE# GROUP BY A" drops its first word and gets the
        // provider's SQL as a derived table in place of the marker. The marker with its blanks has
        // 13 characters; skipping 12 keeps the last blank before the rest.
        const qsizetype p = s.indexOf(QStringLiteral(" #FROMTABLE# "));
        if (p < 0)
            throw DataError(QStringLiteral("Not Default FROMTABLE CommandText"));
        // "GROUP #FROMTABLE# ..." has nothing before the marker: its space is
        // the one after GROUP.
        text = s.mid(6, std::max<qsizetype>(0, p - 6)) + QStringLiteral(" (") + SQLText + QStringLiteral(") DERIVEDTBL ") +
               s.mid(p + 12);
    } else {
        // Any other text replaces the provider's SQL altogether and so needs the option. The three
        // forms above only wrap that SQL and are accepted without it.
        if (!(Options & poAllowCommandText))
            throw DataError(QStringLiteral("CommandText changes are not allowed"));
        RequireSource();
        text = s;
    }
    return text;
}

// Splits the client's text into the optional parts SQLSOURCE, TOP, WHERE and GROUPWHERE, then
// builds an outer query around SQLGroup and an inner one around SQLText. The parts are cut from
// the original text, so names and literals keep their case.
QString TQXDataSetProvider::ComposeGroupText(const QString& commandText)
{
    const QString& t = commandText;
    const QString u = AsciiUpper(t);
    // 1-based positions, 0 when absent.
    const qsizetype pS = u.indexOf(QStringLiteral("SQLSOURCE ")) + 1;
    const qsizetype pT = u.indexOf(QStringLiteral("TOP ")) + 1;
    const qsizetype pW = u.indexOf(QStringLiteral("WHERE ")) + 1;
    const qsizetype pG = u.indexOf(QStringLiteral("GROUPWHERE ")) + 1;
    auto piece = [&](qsizetype from, qsizetype to) {   // 1-based, both ends included
        return to < from ? QString() : t.mid(from - 1, to - from + 1);
    };

    if (pS > 0) {
        qsizetype e = 0;
        // The source name ends at the nearest part found. In "SQLSOURCE Stock WHERE A=1" pS is 1
        // and pW is 17, so positions 11 to 16 are taken and trimmed to "Stock".
        for (qsizetype p : {pT, pW, pG}) {
            if (p > 0 && (e == 0 || p < e))
                e = p;
        }
        const QString name = TrimControls(e > 0 ? piece(pS + 10, e - 1) : t.mid(pS + 9));
        // A new name replaces GroupProvider and, through the callback, SQLText; both stay in place
        // for later requests. The same name again keeps the SQLText already fetched.
        if (name != GroupProvider) {
            GroupProvider = name;
            if (OnGetGroupSQLText)
                OnGetGroupSQLText(nullptr, name, SQLText);
        }
    }

    // The WHERE found inside GROUPWHERE is not a WHERE part of its own; a TOP
    // part then ends where GROUPWHERE begins.
    const bool whereOfGroup = pG > 0 && pW == pG + 5;
    // In "TOP 5 GROUPWHERE A>1" pT is 1, pG is 7 and pW is 12, which is pG + 5. The WHERE
    // therefore belongs to the group part, and top is cut at position 6 as "TOP 5 ".
    QString top;
    if (pT > 0) {
        if (pW > 0 && !whereOfGroup)
            top = piece(pT, pW - 1);
        else if (pG > 0)
            top = piece(pT, pG - 1);
        else
            top = t.mid(pT - 1);
    }
    // With a GROUPWHERE present, a WHERE counts only when it stands before it. The one inside the
    // word itself comes after pG and leaves this part empty.
    QString where;
    if (pW > 0) {
        if (pG > 0)
            where = pG > pW ? piece(pW, pG - 1) : QString();
        else
            where = t.mid(pW - 1);
    }
    // Skipping the five letters of GROUP leaves a condition that begins with WHERE and can be
    // appended as it stands.
    const QString groupWhere = pG > 0 ? t.mid(pG + 4) : QString();

    QString g;
    QString inner;
    // A WHERE alone filters the grouped result, outside the group SQL. Together with a GROUPWHERE
    // it moves inside and filters the rows before they are grouped, while GROUPWHERE filters the
    // result. In the second branch an empty groupWhere therefore means that where is empty too.
    if (groupWhere.isEmpty() && !where.isEmpty()) {
        g = top.isEmpty() ? QStringLiteral("SELECT * FROM (") + SQLGroup + QStringLiteral(") #TSQLGroup# ") + where
                          : QStringLiteral("SELECT ") + top + QStringLiteral(" * FROM (") + SQLGroup +
                                QStringLiteral(") #TSQLGroup# ") + where;
        inner = SQLText;
    } else {
        g = (!top.isEmpty() || !groupWhere.isEmpty())
                ? QStringLiteral("SELECT ") + top + QStringLiteral(" * FROM (") + SQLGroup +
                      QStringLiteral(") #TSQLGroup# ") + groupWhere
                : SQLGroup;
        // T-SQL refuses an ORDER BY inside a derived table unless a TOP (or an OFFSET) goes with
        // it, hence the very large TOP when the condition carries one.
        if (where.isEmpty())
            inner = SQLText;
        else
            inner = (where.contains(QStringLiteral(" ORDER BY ")) ? QStringLiteral("SELECT TOP 1000000000 * FROM (")
                                                                   : QStringLiteral("SELECT * FROM (")) +
                    SQLText + QStringLiteral(") #TINFROM# ") + where;
    }
    static const QString marker = QStringLiteral("#SQLText#");
    // A group SQL without the marker would leave the provider's own SQL out of the statement, so
    // it is refused before anything is replaced.
    if (!g.contains(marker))
        throw DataError(QStringLiteral("GroupSQL Not Default #SQLText# In %1 CommandText").arg(Name));
    RequireSource();
    return ReplaceFirst(g, marker, inner);
}

void TQXDataSetProvider::SetParams(const Variant& params)
{
    // Empty parameters mean that the request brings none, and the source keeps those it has.
    if (params.IsEmpty())
        return;
    platform::Params list = platform::Params::Unpack(params);
    // Unchanged only while the source still holds them: the session's
    // providers share one query, and another provider's read hands it its
    // own parameters.
    const bool held = m_localDataSet ? m_localDataSet->GetParams() == list
                                     : m_dataSet && m_dataSet->GetParams() == list;
    if (m_hasParams && list == m_lastParams && held)
        return;
    m_lastParams = list;
    m_hasParams = true;
    if (m_localDataSet) {
        m_localDataSet->GetParams() = list;
        return;
    }
    platform::sql::GatewayQuery& ds = RequireDataSet();
    // InternalGetRecords opens only an inactive query. Left open, the query would go on giving
    // rows of the old parameters.
    ds.Close();
    ds.SetParams(list);
}

void TQXDataSetProvider::Reset()
{
    // Closes only what this provider opened; a dataset its owner had opened stays open. With the
    // count back at zero the next packet starts a new read.
    if (m_openedDataSet && m_dataSet)
        m_dataSet->Close();
    if (m_openedDataSet && m_localDataSet)
        m_localDataSet->Close();
    m_openedDataSet = false;
    m_recordsSent = 0;
}

void TQXDataSetProvider::DoBeforeGetRecords(int count, int options, const QString& commandText, Variant& params,
                                            Variant& ownerData)
{
    // The source has its text and parameters before the BeforeGetRecords event fires, so a handler
    // finds the query of this very request. InternalGetRecords does not hand them over again.
    SetCommandText(commandText);
    SetParams(params);
    TQXBaseProvider::DoBeforeGetRecords(count, options, commandText, params, ownerData);
}

void TQXDataSetProvider::DoBeforeExecute(const QString& commandText, Variant& params, Variant& ownerData)
{
    SetCommandText(commandText);
    SetParams(params);
    TQXBaseProvider::DoBeforeExecute(commandText, params, ownerData);
}

void TQXDataSetProvider::DoAfterApplyUpdates(Variant& ownerData)
{
    // By now InternalApplyUpdates has committed or rolled back any transaction it started itself,
    // so what the handlers do is no longer part of it. The provider's own event comes first, then
    // that of ProviderEvent.
    TQXBaseProvider::DoAfterApplyUpdates(ownerData);
    if (ProviderEvent && ProviderEvent->AfterApplyUpdates)
        ProviderEvent->AfterApplyUpdates(*this, ownerData);
}

DataPacket TQXDataSetProvider::InternalGetRecords(int count, int& recsOut, int options, const QString& commandText,
                                                  Variant& params)
{
    recsOut = 0;
    if (options & platform::grReset)
        Reset();
    if (m_localDataSet)
        return LocalGetRecords(count, recsOut, options);
    platform::sql::GatewayQuery& ds = RequireDataSet();
    DataPacket packet;
    try {
        // A query still active is a read to be continued: it is not opened again, and the packet
        // takes up where the last one stopped. Otherwise the column answers are renewed first, so
        // that working out the fields after the opening can use them.
        if (!ds.Active()) {
            RefreshTableColumns(ds);
            ds.Adopt(ds.PrepareOpen(m_readPlan));
            m_openedDataSet = true;
        }
        packet = CreateDataPacket((options & platform::grMetaData) != 0, count, recsOut);
    } catch (...) {
        Reset();
        throw;
    }
    // A negative count asks for all rows, and fewer rows than asked means the end; both close the
    // source. 120 rows read by 50 come as 50, 50 and 20, and the third packet closes. With 100
    // rows a third, empty packet does. A count of 0 leaves the source open.
    if (count < 0 || recsOut < count)
        Reset();
    return packet;
}

QByteArray TQXDataSetProvider::InternalGetRecordsBinary(int count, int& recsOut, int options,
                                                        const QString& commandText, Variant& params)
{
    if (!WritesRecordsBinary())
        return TQXBaseProvider::InternalGetRecordsBinary(count, recsOut, options, commandText, params);
    recsOut = 0;
    TQXRecordsRead read;
    read.count = count;
    read.options = options;
    // The two halves run back to back here. StartRecordsBinary and FinishRecordsBinary offer them
    // singly, so that a caller can do other work in between.
    StartBinary(options, read);
    return FinishBinary(read, recsOut);
}

void TQXDataSetProvider::StartRecordsBinary(int count, int options, const QString& commandText, Variant& params,
                                            Variant& ownerData, TQXRecordsRead& read)
{
    if (!WritesRecordsBinary())
        throw DataError(QStringLiteral("Provider %1 does not write its records as bytes").arg(Name));
    // The same read object may be used again, so what an earlier request left in it is cleared.
    // BeforeGetRecords fires in this half and AfterGetRecords in FinishRecordsBinary; the two must
    // be called as a pair, in this order.
    read.statement.reset();
    read.text.clear();
    read.params = platform::Params();
    read.count = count;
    read.options = options;
    DoBeforeGetRecords(count, options, commandText, params, ownerData);
    StartBinary(options, read);
}

QByteArray TQXDataSetProvider::FinishRecordsBinary(TQXRecordsRead& read, int& recsOut, Variant& ownerData)
{
    QByteArray packet = FinishBinary(read, recsOut);
    DoAfterGetRecords(ownerData);
    return packet;
}

// InternalGetRecords and CreateDataPacket with the rows written as bytes:
// the statement half (the query opened from a statement not yet run) ...
void TQXDataSetProvider::StartBinary(int options, TQXRecordsRead& read)
{
    if (options & platform::grReset)
        Reset();
    platform::sql::GatewayQuery& ds = RequireDataSet();
    try {
        // When the query is already open no statement is made, and the empty one tells
        // FinishBinary to go on with the open result.
        if (!ds.Active()) {
            RefreshTableColumns(ds);
            read.statement.emplace(ds.PrepareOpen(m_readPlan));
            read.text = ds.CommandText();
            read.params = ds.GetParams();
        }
    } catch (...) {
        Reset();
        throw;
    }
}

// ... and the packet half.
QByteArray TQXDataSetProvider::FinishBinary(TQXRecordsRead& read, int& recsOut)
{
    recsOut = 0;
    const int count = read.count;
    platform::sql::GatewayQuery& ds = RequireDataSet();
    QByteArray packet;
    try {
        // An empty statement means a continued read, whose open result is written further without
        // touching the text or the parameters.
        if (read.statement) {
            // The query as the statement was made (another provider may
            // have handed it its text since).
            ds.SetCommandText(read.text);
            ds.SetParams(read.params);
            // Taken out of the read before it is adopted, so a failure there leaves no spent
            // statement behind for a second call.
            platform::sql::Statement statement = *std::move(read.statement);
            read.statement.reset();
            ds.Adopt(std::move(statement));
            m_openedDataSet = true;
        }
        // This must come before the records sent are counted up, because a count of zero is what
        // marks the first packet of a read.
        PrepareResultFields(ds);
        platform::BinaryRowsWriter rows(m_resultFields);
        TQXDataPacketWriter::WriteRows(ds, m_resultFields, count, recsOut, rows);
        m_recordsSent += recsOut;
        // The properties are asked for after the rows are written, in the same order as in
        // CreateDataPacket, so a handler meets the query in the same state on both ways.
        platform::AttributeList attributes;
        AddDataSetProperties((read.options & platform::grMetaData) != 0, ds, attributes);
        packet = rows.Finish(attributes, {});
    } catch (...) {
        Reset();
        throw;
    }
    if (count < 0 || recsOut < count)
        Reset();
    return packet;
}

namespace {

// The connection's schema version: its session tables' and the shared
// catalogue's (empty when it cannot tell).
QList<quint64> SchemaVersion(platform::sql::Connection& c)
{
    // An empty list means unknown. Two unknown versions compare equal, so the callers also test
    // for emptiness before they trust anything they kept.
    QList<quint64> version;
    if (!c.Types().AppendVersion(version))
        version.clear();
    return version;
}

// The table part of a field's origin ("Table.Column"); empty for none.
QString OriginTable(const FieldDesc& f)
{
    // The last point divides the two, so "dbo.Item.Code" gives "dbo.Item". An origin without a
    // point, or with nothing before it, names no table.
    const qsizetype dot = f.origin.lastIndexOf(u'.');
    return dot > 0 ? f.origin.left(dot) : QString();
}

// The columns of the shared catalogue's tables as the connections asked
// them, for every provider of the process: keyed by the catalogue's
// version (unique among catalogues and new with every schema change it
// records) and the table, so no provider asks again what another asked.
class SharedTableColumns {
public:
    static SharedTableColumns& Instance()
    {
        static SharedTableColumns instance;
        return instance;
    }
    std::optional<QList<platform::sql::ColumnInfo>> Find(quint64 version, const QString& table)
    {
        // The lock covers the copying of the list too. The caller gets its own shared copy, which
        // stays valid when another thread clears the table afterwards.
        std::lock_guard lock(m_mutex);
        const auto it = m_tables.constFind(Key(version, table));
        if (it == m_tables.cend())
            return std::nullopt;
        return *it;
    }
    void Keep(quint64 version, const QString& table, const QList<platform::sql::ColumnInfo>& columns)
    {
        // Reaching 4096 entries empties the whole table. This loses nothing but time, as each
        // answer can be asked for again.
        std::lock_guard lock(m_mutex);
        // Answers of earlier versions are never asked for again.
        if (m_tables.size() >= 4096)
            m_tables.clear();
        m_tables.insert(Key(version, table), columns);
    }

private:
    // Table "Item" under version 17 has the key "17/item". Lower case makes all spellings of a
    // name share one entry.
    static QString Key(quint64 version, const QString& table) { return QString::number(version) + u'/' + table.toLower(); }
    std::mutex m_mutex;
    QHash<QString, QList<platform::sql::ColumnInfo>> m_tables;
};

} // namespace

void TQXDataSetProvider::PrepareResultFields(platform::sql::GatewayQuery& ds)
{
    // The fields are worked out for the first packet of a read or when the text has changed. Later
    // packets of the same read skip this and use the same list.
    if (m_resultFields.isEmpty() || m_resultFieldsText != ds.CommandText() || m_recordsSent == 0) {
        const QList<platform::sql::ResultColumn>& columns = ds.Columns();
        // Flags worked out under another schema version are worked out again
        // (a session table made anew with another key, a table changed by
        // another session).
        QList<quint64> version = SchemaVersion(ds.GetConnection());
        // The kept fields serve again only for equal columns under the same, known schema version.
        // Key and auto-increment flags come from the schema and not from the result's columns, so
        // equal columns alone are not enough.
        if (!m_keptFields.isEmpty() && columns == m_keptColumns && version == m_keptVersion && !version.isEmpty()) {
            // The untyped columns' fields of this result put in the list
            // made last here (the kept fields with the untyped columns' of
            // its result: it differs from them there alone), copied only
            // where one comes out other than in that list.
            if (columns.constData() != m_keptColumns.constData())
                m_keptColumns = columns;   // equal: the next result's are found at once
            QList<FieldDesc> fields = m_keptResult;
            // A column of unknown type can come out differently from one result to the next, so
            // its description is made anew and gets its flags again. The others are taken over as
            // they are.
            for (const int i : std::as_const(m_keptUntyped)) {
                QList<FieldDesc> one{TQXDataPacketWriter::ColumnMetadata(ds, i, m_keptFields.at(i).name)};
                AddFlags(one);
                if (!(one.front() == fields.at(i)))
                    fields[i] = std::move(one.front());
            }
            // Equal fields keep the list they had: what the packets and the
            // resolver worked out from it is found by the list's data.
            if (fields != m_resultFields)
                m_resultFields = std::move(fields);
            m_keptResult = m_resultFields;
        } else {
            QList<FieldDesc> fields = TQXDataPacketWriter::Metadata(ds);
            AddFlags(fields);
            if (fields != m_resultFields)
                m_resultFields = std::move(fields);
            m_keptColumns = columns;
            m_keptFields = m_resultFields;
            m_keptResult = m_resultFields;
            m_keptVersion = std::move(version);
            m_keptUntyped.clear();
            // Remembers which columns need a new description when the kept list is used for a
            // later result.
            for (int i = 0; i < columns.size(); ++i) {
                if (columns[i].type == platform::FieldType::Unknown)
                    m_keptUntyped.append(i);
            }
        }
        m_resultFieldsText = ds.CommandText();
    }
}

void TQXDataSetProvider::AddDataSetProperties(bool metaData, platform::sql::GatewayQuery& ds,
                                              platform::AttributeList& attributes)
{
    if (!metaData || !OnGetDataSetProperties)
        return;
    Variant properties;
    OnGetDataSetProperties(*this, &ds, properties);
    // The handler answers with an array of pairs, the attribute's name first and its value second.
    // Entries with fewer than two elements are passed over, and an answer that is no array adds
    // nothing.
    if (properties.Type() == platform::VariantType::Array) {
        for (const Variant& item : properties.ToArray()) {
            const platform::VariantArray pair = item.ToArray();
            if (pair.size() >= 2)
                attributes.Set(pair[0].ToString(), pair[1]);
        }
    }
}

QList<platform::sql::ColumnInfo> TQXDataSetProvider::TableColumnsOf(platform::sql::Connection& c, const QString& table,
                                                                    bool refresh)
{
    // Session tables are "#" tables; a table the shared catalogue does not
    // know is this connection's affair too.
    const std::shared_ptr<platform::sql::TypeCatalogue> catalogue = c.Catalogue();
    const bool shared = !table.startsWith(u'#') && catalogue && c.Types().TableName(table).has_value() &&
                        catalogue->Table(table).has_value();
    if (shared) {
        // The version is read before the columns. If the schema changes in between, the answer is
        // filed under the earlier version, and a look-up under the new one does not find it.
        const quint64 version = catalogue->Version();
        if (!refresh)
            if (auto known = SharedTableColumns::Instance().Find(version, table))
                return *std::move(known);
        QList<platform::sql::ColumnInfo> columns = c.Columns(table);
        SharedTableColumns::Instance().Keep(version, table, columns);
        return columns;
    }
    const QList<quint64> version = SchemaVersion(c);
    const QString key = table.toLower();
    auto it = m_tableColumns.find(key);
    // An answer kept by this provider counts only under the version it was given for. When the
    // version is unknown the connection is asked every time.
    if (refresh || it == m_tableColumns.end() || version.isEmpty() || it->version != version)
        it = m_tableColumns.insert(key, TableColumns{c.Columns(table), version});
    return it->columns;
}

void TQXDataSetProvider::RefreshTableColumns(platform::sql::GatewayQuery& ds)
{
    // The tables of the last result serve as a forecast for the next one. Without kept fields
    // there is nothing to go by, and AddFlags asks for the columns when it needs them.
    if (m_keptFields.isEmpty())
        return;
    platform::sql::Connection& c = ds.GetConnection();
    // While the version is known and unchanged the kept answers still hold, and opening the query
    // costs no extra questions.
    if (const QList<quint64> version = SchemaVersion(c); version == m_keptVersion && !version.isEmpty())
        return;
    QStringList asked;
    for (const FieldDesc& f : std::as_const(m_keptFields)) {
        const QString table = OriginTable(f);
        if (table.isEmpty() || asked.contains(table, Qt::CaseInsensitive))
            continue;
        asked.append(table);
        // A table dropped since is the statement's error, not this look-up's.
        if (c.Types().TableName(table))
            TableColumnsOf(c, table, false);
    }
}

void TQXDataSetProvider::AddFlags(QList<FieldDesc>& fields)
{
    platform::sql::Connection& c = RequireDataSet().GetConnection();
    const auto has = [](const QList<platform::sql::ColumnInfo>& columns, const QString& column) {
        return std::any_of(columns.cbegin(), columns.cend(), [&column](const platform::sql::ColumnInfo& col) {
            return col.name.compare(column, Qt::CaseInsensitive) == 0;
        });
    };
    // The columns of each origin table, once per call. An answer that lacks
    // a column of the result is older than the table (a column added by
    // another process, whose change no catalogue of this one records): the
    // table is asked again before any flag is set from it.
    QHash<QString, QList<platform::sql::ColumnInfo>> tables;   // by lower-case name
    // Each table is asked again at most once per call. Without this set, several columns missing
    // from the fresh answer would each send another question.
    QSet<QString> askedAgain;
    for (const FieldDesc& f : std::as_const(fields)) {
        const QString table = OriginTable(f);
        if (table.isEmpty())
            continue;
        const QString key = table.toLower();
        auto it = tables.find(key);
        if (it == tables.end())
            it = tables.insert(key, TableColumnsOf(c, table, false));
        // For the origin "Item.Code" the table has 4 characters, so the text from position 5 on is
        // the column "Code".
        if (!has(*it, f.origin.mid(table.size() + 1)) && !askedAgain.contains(key)) {
            askedAgain.insert(key);
            *it = TableColumnsOf(c, table, true);
        }
    }
    // The flags are set in a second pass, when every table's answer is final. In a single pass a
    // field could be marked from an answer that a later field shows to be out of date.
    for (FieldDesc& f : fields) {
        const QString table = OriginTable(f);
        if (table.isEmpty())
            continue;
        const QString column = f.origin.mid(table.size() + 1);
        for (const platform::sql::ColumnInfo& col : tables.value(table.toLower())) {
            if (col.name.compare(column, Qt::CaseInsensitive) != 0)
                continue;
            if (col.primaryKey)
                f.provFlags |= platform::pfInKey;
            // Only whole-number fields become AutoInc; an auto-increment column that reaches the
            // result with another type keeps that type.
            if (col.autoIncrement && (f.type == platform::FieldType::Integer || f.type == platform::FieldType::LargeInt))
                f.type = platform::FieldType::AutoInc;
            break;
        }
    }
}

DataPacket TQXDataSetProvider::LocalGetRecords(int count, int& recsOut, int options)
{
    platform::ClientDataSet& ds = *m_localDataSet;
    DataPacket packet;
    try {
        if (!ds.Active()) {
            ds.Open();
            m_openedDataSet = true;
        }
        ds.CheckBrowseMode();
        // Only the first packet goes to the top of the table. Later ones go on from the row where
        // the last one stopped.
        if (m_recordsSent == 0)
            ds.First();
        packet = CreateDataPacket((options & platform::grMetaData) != 0, count, recsOut);
    } catch (...) {
        Reset();
        throw;
    }
    if (count < 0 || recsOut < count)
        Reset();
    return packet;
}

DataPacket TQXDataSetProvider::CreateDataPacket(bool metaData, int count, int& recsOut)
{
    if (m_localDataSet) {
        platform::ClientDataSet& local = *m_localDataSet;
        DataPacket packet;
        // Two lists are made: the packet's follows the provider's options, while the one kept for
        // the provider always has the fixed settings that ResultFields uses for a local table.
        packet.fields = TQXDataPacketWriter::Metadata(local, (Options & poIncFieldProps) != 0, Constraints);
        m_resultFields = TQXDataPacketWriter::Metadata(local, false, true);
        TQXDataPacketWriter::WriteRows(local, count, recsOut, packet);
        m_recordsSent += recsOut;
        RunGetData(packet);
        return packet;
    }
    platform::sql::GatewayQuery& ds = RequireDataSet();
    PrepareResultFields(ds);
    DataPacket packet;
    packet.fields = m_resultFields;
    TQXDataPacketWriter::WriteRows(ds, m_resultFields, count, recsOut, packet);
    m_recordsSent += recsOut;
    AddDataSetProperties(metaData, ds, packet.attributes);
    // The handler runs last, when rows and attributes are in place. The records sent were counted
    // before it, so rows it adds or removes do not change where the next packet starts.
    RunGetData(packet);
    return packet;
}

// Gives the field descriptions a delta is resolved against. They come from the last read when
// there was one; otherwise an empty result of the same SQL is opened to learn them.
QList<FieldDesc> TQXDataSetProvider::ResultFields()
{
    if (m_localDataSet)
        return TQXDataPacketWriter::Metadata(*m_localDataSet, false, true);
    if (!m_resultFields.isEmpty())
        return m_resultFields;
    platform::sql::GatewayQuery& ds = RequireDataSet();
    const QString source = ds.CommandText().isEmpty() ? GroupWrap(SQLText) : ds.CommandText();
    if (source.isEmpty())
        throw DataError(QStringLiteral("Provider %1 has no SQL to resolve a delta against").arg(Name));
    // A query of its own on the same connection leaves the text and open result of the provider's
    // query alone. The condition 1=0 brings the columns without a row, and the parameters are
    // needed because the wrapped text may refer to them.
    platform::sql::GatewayQuery probe(ds.GetConnection(), ds.Rewriter());
    probe.SetCommandText(QStringLiteral("SELECT * FROM (") + source + QStringLiteral(" ) DERIVEDTBL WHERE 1=0"));
    probe.SetParams(ds.GetParams());
    probe.Open();
    QList<FieldDesc> fields = TQXDataPacketWriter::Metadata(probe);
    AddFlags(fields);
    m_resultFields = fields;
    m_resultFieldsText = ds.CommandText();
    return fields;
}

QString TQXDataSetProvider::TableName()
{
    // A local table has no column origins to go by, so the name is empty unless the handler
    // supplies one.
    QString name;
    if (m_localDataSet) {
        if (OnGetTableName)
            OnGetTableName(*this, nullptr, name);
        return name;
    }
    // Read through a const list: a loop over the returned list itself
    // would detach it from the kept one and copy every field description.
    const QList<FieldDesc> fields = ResultFields();
    // The first field with a table in its origin decides: the origins "", "Item.Code" and
    // "Unit.Name" give "Item". The handler then sees this name and may replace it.
    for (const FieldDesc& f : fields) {
        const qsizetype dot = f.origin.lastIndexOf(u'.');
        if (dot > 0) {
            name = f.origin.left(dot);
            break;
        }
    }
    if (OnGetTableName)
        OnGetTableName(*this, m_dataSet, name);
    return name;
}

DataPacket TQXDataSetProvider::InternalApplyUpdates(const DataPacket& delta, int maxErrors, int& errorCount)
{
    // The base class checks this as well, but only after the transaction would have been started.
    if (Options & poReadOnly)
        throw DataError(QStringLiteral("Cannot apply updates to a ReadOnly provider"));
    if (m_localDataSet)
        return LocalApplyUpdates(delta, maxErrors, errorCount);
    platform::sql::Connection& c = RequireDataSet().GetConnection();
    // Only a transaction started here is ended here. When the caller already has one open,
    // committing or undoing the changes is left to the caller, whatever the error count.
    m_startedTransaction = false;
    if (!c.InTransaction()) {
        c.BeginTrans();
        m_startedTransaction = true;
    }
    DataPacket result;
    try {
        result = TQXBaseProvider::InternalApplyUpdates(delta, maxErrors, errorCount);
    } catch (...) {
        if (m_startedTransaction) {
            m_startedTransaction = false;
            c.RollbackTrans();
        }
        throw;
    }
    if (m_startedTransaction) {
        m_startedTransaction = false;
        // A maxErrors of -1 accepts any number of errors. Otherwise the count may reach the limit
        // but not pass it: with 0 a single error undoes everything, with 2 a third one does. The
        // result still goes back with its errors.
        if (maxErrors == -1 || errorCount <= maxErrors)
            c.CommitTrans();
        else
            c.RollbackTrans();
    }
    return result;
}

DataPacket TQXDataSetProvider::LocalApplyUpdates(const DataPacket& delta, int maxErrors, int& errorCount)
{
    // The table's rows and change log before the apply stand in for a
    // transaction: they come back when the apply is not to be kept.
    platform::ClientDataSet& ds = *m_localDataSet;
    if (!ds.Active())
        throw DataError(QStringLiteral("Provider %1: its local table is not open").arg(Name));
    ds.CheckBrowseMode();
    const DataPacket before = ds.Data();
    const platform::Bookmark position = ds.GetBookmark();
    // Puts back the rows as they were and then the current row, provided that the bookmark still
    // finds it in the reloaded data.
    auto restore = [&] {
        ds.SetData(before);
        if (ds.BookmarkValid(position))
            ds.GotoBookmark(position);
    };
    DataPacket result;
    try {
        result = TQXBaseProvider::InternalApplyUpdates(delta, maxErrors, errorCount);
    } catch (...) {
        // The failure may have come in the middle of an edit or insert. That is given up first, so
        // the old data is not loaded over a half-filled row.
        if (ds.State() == platform::dsEdit || ds.State() == platform::dsInsert)
            ds.Cancel();
        restore();
        throw;
    }
    // The same limit as for a query's transaction: more errors than allowed undo the rows that did
    // succeed, and -1 never does.
    if (maxErrors != -1 && errorCount > maxErrors)
        restore();
    return result;
}

void TQXDataSetProvider::InternalExecute(const QString& commandText, Variant& params)
{
    // The arguments are not used here, because DoBeforeExecute has already handed the text and the
    // parameters to the source.
    if (m_localDataSet) {
        m_localDataSet->Execute();
        return;
    }
    RequireDataSet().ExecSQL();
    m_openedDataSet = false;
}

Variant TQXDataSetProvider::InternalGetParams()
{
    if (m_localDataSet)
        return m_localDataSet->GetParams().Pack();
    return RequireDataSet().GetParams().Pack();
}

std::unique_ptr<TQXCustomResolver> TQXDataSetProvider::CreateResolver()
{
    // Resolver calls this once and keeps the object, so a change of the setting takes effect only
    // because SetResolveToDataSet frees the old one.
    if (m_resolveToDataSet)
        return std::make_unique<TQXDataSetResolver>(this);
    return std::make_unique<TQXSQLResolver>(this);
}

// ======================================================================= TQXLocalAppServer

namespace {

template <typename F>
auto Forward(F&& call) -> decltype(call())
{
    // The callers of the local server need to expect one family of errors. Platform errors pass
    // with their own class, and other standard exceptions become a platform::Error with their
    // message read as UTF-8.
    try {
        return call();
    } catch (const platform::Error&) {
        throw;
    } catch (const std::exception& e) {
        throw platform::Error(QString::fromUtf8(e.what()));
    }
}

} // namespace

TQXLocalAppServer::TQXLocalAppServer(platform::sql::GatewayQuery& dataSet)
    : m_owned(std::make_unique<TQXDataSetProvider>())
{
    // The provider is owned by this object, but the dataset is only pointed to and must outlive
    // it.
    m_owned->SetDataSet(&dataSet);
    m_provider = m_owned.get();
}

TQXLocalAppServer::TQXLocalAppServer(platform::ClientDataSet& dataSet)
    : m_owned(std::make_unique<TQXDataSetProvider>())
{
    m_owned->SetDataSet(&dataSet);
    // A local table runs no SQL, so changes can be written only into the dataset itself. This must
    // be set before the first update makes the resolver.
    m_owned->SetResolveToDataSet(true);
    m_provider = m_owned.get();
}

TQXLocalAppServer::~TQXLocalAppServer() = default;

DataPacket TQXLocalAppServer::AS_ApplyUpdates(const QString&, const DataPacket& delta, int maxErrors, int& errorCount,
                                              Variant& ownerData)
{
    // The provider name in the first argument is ignored here and in the other calls, since this
    // server has just one provider.
    return Forward([&] { return m_provider->ApplyUpdates(delta, maxErrors, errorCount, ownerData); });
}

DataPacket TQXLocalAppServer::AS_GetRecords(const QString&, int count, int& recsOut, int options,
                                            const QString& commandText, Variant& params, Variant& ownerData)
{
    return Forward([&] { return m_provider->GetRecords(count, recsOut, options, commandText, params, ownerData); });
}

Variant TQXLocalAppServer::AS_DataRequest(const QString&, const Variant& data)
{
    return Forward([&] { return m_provider->DataRequest(data); });
}

Variant TQXLocalAppServer::AS_GetParams(const QString&, Variant& ownerData)
{
    return Forward([&] { return m_provider->GetParams(ownerData); });
}

DataPacket TQXLocalAppServer::AS_RowRequest(const QString&, const DataPacket& row, int requestType,
                                            Variant& ownerData)
{
    return Forward([&] { return m_provider->RowRequest(row, requestType, ownerData); });
}

void TQXLocalAppServer::AS_Execute(const QString&, const QString& commandText, Variant& params, Variant& ownerData)
{
    Forward([&] { m_provider->Execute(commandText, params, ownerData); });
}

// ======================================================================= free functions

namespace QXProvider {

QObject* GetObjectProperty(const QObject* instance, const char* name)
{
    if (!instance)
        return nullptr;
    const QMetaObject* meta = instance->metaObject();
    const int index = meta->indexOfProperty(name);
    if (index < 0)
        return nullptr;
    const QMetaProperty property = meta->property(index);
    // Besides a missing property, one that is not a pointer to a QObject class also gives null,
    // and it is not read at all.
    if (!(property.metaType().flags() & QMetaType::PointerToQObject))
        return nullptr;
    return property.read(instance).value<QObject*>();
}

QString GetStringProperty(const QObject* instance, const char* name)
{
    if (!instance)
        return {};
    const QMetaObject* meta = instance->metaObject();
    const int index = meta->indexOfProperty(name);
    if (index < 0)
        return {};
    const QMetaProperty property = meta->property(index);
    // The type must be exactly QString. A number is not turned into text but gives an empty
    // string, the same as a missing property.
    if (property.metaType().id() != QMetaType::QString)
        return {};
    return property.read(instance).toString();
}

Variant VarArrayFromStrings(const QStringList& strings)
{
    // No strings give a null variant and not an empty array, so a receiver must test for null
    // before it reads elements.
    if (strings.isEmpty())
        return Variant::Null();
    platform::VariantArray lines;
    lines.reserve(strings.size());
    for (const QString& line : strings)
        lines.append(Variant(line));
    return Variant(lines);
}

UpdateTableColumns UpdateTableEditorColumns(const TQXUpdateTables& tables)
{
    UpdateTableColumns out;
    out.captions = {QStringLiteral("Alias"), QStringLiteral("TableName")};
    for (int i = 0; i < tables.Count(); ++i) {
        const TQXUpdateTable& item = tables.Items(i);
        // A table without an alias is shown by its position counted from 0, so the second one
        // appears as "1".
        out.rows.append({item.Alias.isEmpty() ? QString::number(i) : item.Alias, item.TableName()});
    }
    return out;
}

} // namespace QXProvider
