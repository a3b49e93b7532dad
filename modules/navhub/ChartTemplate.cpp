/*
 * Fills an account set's chart of accounts from a stored template record, or appends the user's
 * own account types to those already stored. A template record carries whole tables as packet
 * text. LoadPacket turns such a text into a dataset, CopyFields moves its rows field by field into
 * a dataset of the target provider, and ApplyUpdatesChecked sends the result. RebuildFromTemplate
 * must write the accounts first, because the later link of the statement items looks them up by
 * code. The work is a series of separate deletes and applies, so a consistent result depends on
 * the transaction the caller holds.
 */
#include "modules/navhub/ChartTemplate.h"

#include "framework/QXDllExportHelpers.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/sql/SqlLiteral.h"

#include <QByteArray>
#include <algorithm>

namespace ChartTemplate {

QString TemplateListCommand()
{
    return QStringLiteral("WHERE 1=1 ORDER BY AcctTempCode");
}

QString TemplateDataCommand(const QString& code)
{
    return QStringLiteral("WHERE AcctTempCode = ") + platform::sql::QuotedLiteral(code);
}

namespace {

// Sets server, provider and command before Open, which needs all three. The reference returned is
// ds itself, so the caller keeps ownership.
platform::ClientDataSet& OpenProvider(platform::ClientDataSet& ds, platform::AppServer* server, const QString& provider,
                                      const QString& command)
{
    ds.SetRemoteServer(server);
    ds.SetProviderName(provider);
    ds.SetCommandText(command);
    ds.Open();
    return ds;
}

// A packet's text as a dataset; false when the text is empty.
bool LoadPacket(platform::ClientDataSet& ds, const platform::Field& text)
{
    // Text of nothing but white space counts as empty, and ds is then left untouched.
    const QString packet = text.AsString();
    if (packet.trimmed().isEmpty())
        return false;
    ds.SetData(packet.toUtf8());
    return true;
}

// Every field of source's current row that target has and may write.
void CopyFields(const platform::ClientDataSet& source, platform::ClientDataSet& target)
{
    // Fields are matched by name, so neither the order nor the number of columns has to agree. A
    // target field the source lacks keeps what Append gave it.
    for (int i = 0; i < source.FieldCount(); ++i) {
        const platform::Field& from = source.Fields(i);
        if (platform::Field* to = target.FindField(from.FieldName()); to && !to->ReadOnly() && !to->IsCalculated())
            to->SetValue(from.Value());
    }
}

// Writes every row of packet through provider, after emptying table when
// one is named.
void ReplaceRows(platform::AppServer* server, const QString& table, const QString& provider, const platform::Field& packet)
{
    // The packet is read before the delete: a template without this packet leaves the table's
    // present rows in place.
    platform::ClientDataSet source;
    if (!LoadPacket(source, packet))
        return;
    if (!table.isEmpty())
        QXDllExport::ExecuteBatch(QStringLiteral("DELETE ") + table);
    platform::ClientDataSet target;
    // The condition is never true, so the dataset opens with its fields but no rows, and the delta
    // holds nothing but the rows appended below.
    OpenProvider(target, server, provider, QStringLiteral("WHERE -1=1"));
    for (source.First(); !source.Eof(); source.Next()) {
        target.Append();
        CopyFields(source, target);
        target.Post();
    }
    QXDllExport::ApplyUpdatesChecked(target, true);
}

} // namespace

bool RebuildFromTemplate(platform::AppServer* server, const QString& code, const QString& sysCur)
{
    platform::ClientDataSet record;
    OpenProvider(record, server, QStringLiteral("SYS_SMAcctTempData"), TemplateDataCommand(code));
    // This test and the one on AcctXMLData come before the first DELETE, so both false returns
    // leave the stored chart as it was.
    if (record.IsEmpty())
        return false;
    platform::ClientDataSet accounts;
    if (!LoadPacket(accounts, record.FieldByName(QStringLiteral("AcctXMLData"))))
        return false;

    QXDllExport::ExecuteBatch(QStringLiteral("DELETE T0102010"));
    platform::ClientDataSet chart;
    OpenProvider(chart, server, QStringLiteral("QX_DMAccounting"), QStringLiteral("WHERE 1=1"));
    // The columns are the same for all rows of the packet, so one look before the loop is enough.
    const bool typed = accounts.FindField(QStringLiteral("AcctTypeCode")) != nullptr;
    // A field the provider does not have is skipped silently.
    const auto set = [&chart](const char* name, const platform::Variant& v) {
        if (platform::Field* f = chart.FindField(QString::fromLatin1(name)))
            f->SetValue(v);
    };
    // Fills gaps only: a flag the template set to true or false keeps its value.
    const auto falseWhenNull = [&chart](const char* name) {
        if (platform::Field* f = chart.FindField(QString::fromLatin1(name)); f && f->IsNull())
            f->SetValue(platform::Variant(false));
    };
    for (accounts.First(); !accounts.Eof(); accounts.Next()) {
        chart.Append();
        // The template's values go in first, so the assignments after this line override them.
        CopyFields(accounts, chart);
        set("CurrCode", platform::Variant(sysCur));
        set("IsControl", platform::Variant(false));
        // Must run before the null flags are filled: a node ends with InFull true whatever the
        // template says, another account keeps the template's InFull, or false when that is null.
        if (chart.FieldByName(QStringLiteral("IsNode")).AsBoolean())
            set("InFull", platform::Variant(true));
        set("AdjustRate", platform::Variant(false));
        for (const char* flag : {"ACurrAcct", "QtyEnter", "IsEquivalent", "Budget", "Frozen", "Fixed", "DeleteTag", "InFull"})
            falseWhenNull(flag);
        set("ACItemDesc", platform::Variant::Null());
        set("ComeAndGoCheck", platform::Variant(false));
        set("IsCostRules", platform::Variant(false));
        set("ACItemID", platform::Variant(0));
        if (typed) {
            const QString type = accounts.FieldByName(QStringLiteral("AcctTypeCode")).AsString();
            // For these four types DC decides: SR with DC "C" gets "1", ZCH with any other DC gets
            // "2". Other types keep the ControlType copied from the template.
            if (type == u"SY" || type == u"SR" || type == u"SRFY" || type == u"ZCH")
                set("ControlType", platform::Variant(QString::fromLatin1(
                                       accounts.FieldByName(QStringLiteral("DC")).AsString() == u"C" ? "1" : "2")));
        }
        chart.Post();
    }
    // The accounts have to be stored before the UPDATE of T0200098 below, which reads their AcctID
    // from T0102010.
    QXDllExport::ApplyUpdatesChecked(chart, true);

    ReplaceRows(server, QStringLiteral("T0102011"), QStringLiteral("QX_DMAccttype"),
                record.FieldByName(QStringLiteral("AcctTypeXMLData")));
    // The T0200096 packet decides for all four statement tables: when it is empty none of them is
    // touched. When it is present, each of the other three is still replaced only if its own
    // packet has text.
    if (!record.FieldByName(QStringLiteral("T0200096")).AsString().trimmed().isEmpty()) {
        ReplaceRows(server, QStringLiteral("T0200096"), QStringLiteral("QX_StatementBookTemplet"),
                    record.FieldByName(QStringLiteral("T0200096")));
        ReplaceRows(server, QStringLiteral("T0200097"), QStringLiteral("QX_StatementBookTempletItem"),
                    record.FieldByName(QStringLiteral("T0200097")));
        ReplaceRows(server, QStringLiteral("T0200098"), QStringLiteral("QX_StatementBookTempletForAcctDef"),
                    record.FieldByName(QStringLiteral("T0200098")));
        ReplaceRows(server, QStringLiteral("T0200099"), QStringLiteral("QX_StatementBookTempletForSUM"),
                    record.FieldByName(QStringLiteral("T0200099")));
    }
    // The statement item accounts follow the new chart by code.
    QXDllExport::ExecuteBatch(QStringLiteral(
        "-- writes: T0200098\n"
        "UPDATE T0200098 SET AcctID = (SELECT a.AcctID FROM T0102010 a WHERE a.AcctCode = T0200098.ItemAcctCode)"));
    if (!record.FieldByName(QStringLiteral("T0102053")).AsString().trimmed().isEmpty()) {
        // T0102057 and T0102056 are found through the DacvID values of T0102055, so they must be
        // emptied before the T0102055 rows go.
        QXDllExport::ExecuteBatch(QStringLiteral(
            "DELETE T0102057 WHERE DacvID IN (SELECT DacvID FROM T0102055 WHERE ACheckID = 0)\n"
            "DELETE T0102056 WHERE DacvID IN (SELECT DacvID FROM T0102055 WHERE ACheckID = 0)\n"
            "DELETE T0102055 WHERE ACheckID = 0\n"
            "DELETE T0102053 WHERE ACheckID = 0"));
        // Only class 0 went: the other classes' categories and items stay.
        ReplaceRows(server, QString(), QStringLiteral("QX_FINBaseACheckLevels"), record.FieldByName(QStringLiteral("T0102053")));
        ReplaceRows(server, QString(), QStringLiteral("QX_FINBaseACheckItem"), record.FieldByName(QStringLiteral("T0102055")));
    }
    return true;
}

int WriteUserAccountTypes(platform::AppServer* server, const platform::DataPacket& types)
{
    platform::ClientDataSet target;
    target.SetRemoteServer(server);
    target.SetProviderName(QStringLiteral("QX_DMAccttype"));
    // Opens with the stored rows, because the next free number is taken from them.
    target.SetCommandText(QStringLiteral("WHERE 1=1 ORDER BY AcctType"));
    target.Open();
    // After the largest stored number, not the row count: stored numbers
    // with gaps would otherwise collide with a new type's key.
    int next = 1;
    // Stored numbers 1, 2 and 7 give next = 8; an empty table leaves it at 1.
    for (target.First(); !target.Eof(); target.Next())
        next = std::max(next, target.FieldByName(QStringLiteral("AcctType")).AsInteger() + 1);

    platform::ClientDataSet source;
    source.SetData(types);
    int written = 0;
    for (source.First(); !source.Eof(); source.Next()) {
        target.Append();
        for (int i = 0; i < source.FieldCount(); ++i) {
            platform::Field& from = source.Fields(i);
            // The number in the incoming row is dropped, since it could equal a stored one; next
            // supplies the key instead.
            if (from.FieldName().compare(QStringLiteral("AcctType"), Qt::CaseInsensitive) == 0)
                continue;
            if (platform::Field* to = target.FindField(from.FieldName()); to && !to->ReadOnly())
                to->SetValue(from.Value());
        }
        // Two new rows after a largest stored number of 7 become 8 and 9.
        target.FieldByName(QStringLiteral("AcctType")).SetValue(platform::Variant(next++));
        target.Post();
        ++written;
    }
    // Stored rows were only read, so the delta consists of the appended types. A failure raises
    // before the count is returned.
    QXDllExport::ApplyUpdatesChecked(target, true);
    return written;
}

} // namespace ChartTemplate
