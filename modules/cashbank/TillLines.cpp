/*
 * Server-side helpers for journal lines, where the LineTable passed in picks the key counter, the
 * table and the provider. Values read from the server are written into the caller's current line,
 * which the caller posts and saves. Both deletes open their own transaction and commit it only
 * after the apply has passed, so an error raised on the way undoes the delete. TakenKeys keeps
 * state between calls: Take runs before a save, then GiveBack after a failure or Forget after a
 * commit.
 */
#include "modules/cashbank/TillLines.h"
#include "platform/sql/SqlLiteral.h"

#include "controls/QXUtils.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"

using platform::ClientDataSet;
using platform::Decimal;
using platform::Variant;

namespace cashbank {

namespace {

using platform::sql::QuotedLiteral;

// An empty or NULL value becomes an invalid date, which FindPeriodOfDate answers with found false.
QDate DateOf(const Variant& v)
{
    return v.IsEmpty() || v.IsNull() ? QDate() : v.ToDateTime().Date();
}

// Lets WriteDocPeriod serve datasets that carry only some of the period columns.
void SetIfPresent(ClientDataSet& ds, const char* name, const Variant& value)
{
    if (platform::Field* f = ds.FindField(QLatin1String(name)))
        f->SetValue(value);
}

} // namespace

// Built on the first call and kept until the program ends, so callers may hold the reference; the
// three tables below work the same way.
const LineTable& BankJournal()
{
    static const LineTable t{QStringLiteral("T0211400"), QStringLiteral("BankJournalID"),
                             QStringLiteral("QX_FINDocBankJournal")};
    return t;
}

const LineTable& BankRecord()
{
    static const LineTable t{QStringLiteral("T0211500"), QStringLiteral("BankRecordID"),
                             QStringLiteral("QX_FINDocBankRecord")};
    return t;
}

const LineTable& CashJournal()
{
    static const LineTable t{QStringLiteral("T0211200"), QStringLiteral("JournalID"),
                             QStringLiteral("QX_FINDocCashJournal")};
    return t;
}

const LineTable& CashWasteBook()
{
    static const LineTable t{QStringLiteral("T0211300"), QStringLiteral("CashWasteBookID"),
                             QStringLiteral("QX_FINDocCashWasteBook")};
    return t;
}

int NewLineKey(const LineTable& table)
{
    return QXDllExport::GetNewEntityID(table.idClass, true);
}

int NewLineKeys(const LineTable& table, int count)
{
    return QXDllExport::GetNewEntityIDs(table.idClass, count);
}

// An invalid date raises an error instead of reaching the query. The number is read, not reserved:
// two lines numbered before either is stored get the same one.
int NextDateIndex(const LineTable& table, const QDate& date)
{
    if (!date.isValid())
        throw platform::Error(QStringLiteral("日期无效，不能取得当日序号。"));
    const Variant largest = QXDllExport::QueryFieldMaxValue(
        table.table, QStringLiteral("DateIndex"),
        QStringLiteral(" DocDate = '") + QXUtils::FormatDateYMD(platform::DateTime::FromDate(date)) + u'\'', QStringLiteral("I"));
    // A largest index of 4 gives 5; no line on that day gives 0 + 1 = 1.
    return (largest.IsEmpty() || largest.IsNull() ? 0 : largest.ToInt()) + 1;
}

// An invalid date returns found false without a server call, and so does a date outside the
// periods; the other members then keep their defaults.
PeriodOfDate FindPeriodOfDate(const QDate& date)
{
    PeriodOfDate p;
    if (!date.isValid())
        return p;
    const QString d = QXUtils::FormatDateYMD(platform::DateTime::FromDate(date));
    ClientDataSet periods(QStringLiteral("cdsPeriodOfDate"));
    periods.SetRemoteServer(QXDllExport::ShellConnection);
    periods.SetProviderName(QStringLiteral("QX_FINPostingPeriods"));
    // Both places of %1 take the same day, so the first and the last day of a period belong to it.
    // Should two periods contain the day, the lower PeriodID wins.
    periods.SetCommandText(QStringLiteral("TOP 1 WHERE PostingFrom <= '%1' AND PostingTo >= '%1' ORDER BY PeriodID").arg(d));
    periods.Open();
    if (periods.IsEmpty())
        return p;
    p.found = true;
    p.periodID = periods.FieldByName(QStringLiteral("PeriodID")).AsInteger();
    p.year = periods.FieldByName(QStringLiteral("Year")).AsInteger();
    p.no = periods.FieldByName(QStringLiteral("No")).AsInteger();
    p.code = periods.FieldByName(QStringLiteral("PeriodCode")).AsString();
    p.name = periods.FieldByName(QStringLiteral("PeriodName")).AsString();
    p.postingFrom = DateOf(periods.FieldByName(QStringLiteral("PostingFrom")).Value());
    p.postingTo = DateOf(periods.FieldByName(QStringLiteral("PostingTo")).Value());
    return p;
}

// Writing NULL when no period is found matters when a date is changed: the line would otherwise
// keep the period of its old date. ItYear and PeriodID are not touched here; the caller can take
// them from the returned period.
PeriodOfDate WriteDocPeriod(ClientDataSet& line)
{
    const PeriodOfDate p = FindPeriodOfDate(DateOf(line.FieldByName(QStringLiteral("DocDate")).Value()));
    SetIfPresent(line, "DocPeriodID", p.found ? Variant(p.periodID) : Variant::Null());
    SetIfPresent(line, "DocPeriodNo", p.found ? Variant(p.no) : Variant::Null());
    SetIfPresent(line, "DocPeriodCode", p.found ? Variant(p.code) : Variant::Null());
    SetIfPresent(line, "DocPeriodName", p.found ? Variant(p.name) : Variant::Null());
    return p;
}

// ItDC and ExchRate must be set before the call, since both are read from the line. All five
// amount columns are written each time, so a changed direction or an amount set to zero leaves no
// old value behind.
void WriteLineAmounts(ClientDataSet& line, const Decimal& amountFC, int localDigits)
{
    const CashBankRules::LineAmounts a = CashBankRules::OneSide(
        line.FieldByName(QStringLiteral("ItDC")).AsString(), amountFC,
        Decimal::FromVariant(line.FieldByName(QStringLiteral("ExchRate")).Value()), localDigits);
    const Variant none = Variant::Null();
    // For a debit line with totalFC 100 and local 710, ItDebitFC and ItTotalFC become 100, ItDebit
    // 710, and both credit columns NULL.
    const Variant fc = a.empty ? none : a.totalFC.ToVariant();
    const Variant local = a.empty ? none : a.local.ToVariant();
    line.FieldByName(QStringLiteral("ItDebitFC")).SetValue(a.debit ? fc : none);
    line.FieldByName(QStringLiteral("ItCreditFC")).SetValue(a.debit ? none : fc);
    line.FieldByName(QStringLiteral("ItTotalFC")).SetValue(fc);
    line.FieldByName(QStringLiteral("ItDebit")).SetValue(a.debit ? local : none);
    line.FieldByName(QStringLiteral("ItCredit")).SetValue(a.debit ? none : local);
}

void DeleteStoredLines(const LineTable& table, const QList<int>& keys)
{
    // Without keys the condition would read IN (), which is not valid SQL.
    if (keys.isEmpty())
        return;
    QStringList ids;
    for (int key : keys)
        ids << QString::number(key);
    ClientDataSet lines;
    lines.SetRemoteServer(QXDllExport::ShellConnection);
    lines.SetProviderName(table.provider);
    // Opened before the read, so reading the lines and deleting them fall into one transaction.
    QXDllExport::ServerTransaction transaction;
    lines.SetCommandText(QStringLiteral("WHERE JournalID IN (") + ids.join(u',') + u')');
    lines.Open();
    lines.First();
    // Each Delete takes the current row out of the dataset, so the loop ends when none is left.
    // The server sees the deletes only at the apply. A key with no stored line brings no row and
    // raises nothing.
    while (!lines.IsEmpty())
        lines.Delete();
    QXDllExport::ApplyUpdatesChecked(lines);
    transaction.Commit();
}

void DeleteListedLines(const LineTable& table, ClientDataSet& list, const QList<int>& rows)
{
    if (rows.isEmpty())
        return;
    // The delta is applied through the table's provider, so it can be made only from a list read
    // through that provider; the names are compared without regard to case.
    if (list.ProviderName().compare(table.provider, Qt::CaseInsensitive) != 0) {
        const int key = list.FieldByName(QStringLiteral("JournalID")).Index();
        QList<int> keys;
        for (int row : rows)
            keys << list.ValueAt(row, key).ToInt();
        DeleteStoredLines(table, keys);
        return;
    }
    // Made before the transaction opens, which then covers the apply alone.
    const platform::DataPacket delta = list.DeletionDelta(rows);
    QXDllExport::ServerTransaction transaction;
    QXDllExport::ApplyDeltaChecked(table.provider, delta);
    transaction.Commit();
}

// A row that already has a stored key returns it and is not recorded, so GiveBack never resets it.
int TakenKeys::Take(ClientDataSet& dataSet, const QString& keyField, const QString& idClass)
{
    platform::Field& field = dataSet.FieldByName(keyField);
    const int current = field.IsNull() ? 0 : field.AsInteger();
    if (!IsNewKey(current))
        return current;
    // The key is fetched before the row is touched, so a failing call leaves the row as it was.
    const int key = QXDllExport::GetNewEntityID(idClass, true);
    // A row the caller is already editing stays in edit state; a row in browse state is edited and
    // posted here.
    const bool editing = dataSet.State() != platform::dsBrowse;
    if (!editing)
        dataSet.Edit();
    field.SetAsInteger(key);
    if (!editing)
        dataSet.Post();
    // Keeps a pointer to the dataset, which must therefore live until GiveBack or Forget.
    m_taken.append({&dataSet, keyField, key});
    return key;
}

void TakenKeys::GiveBack()
{
    // The list is emptied before the loop, so a second GiveBack finds nothing to do.
    for (const Taken& t : std::exchange(m_taken, {})) {
        ClientDataSet& ds = *t.dataSet;
        // A row still being edited may be the one that took the key: it gets -1 and stays in edit
        // state. Any other pending edit is posted first, because Locate moves the cursor.
        if (ds.State() != platform::dsBrowse) {
            if (ds.FieldByName(t.keyField).AsInteger() == t.key) {
                ds.FieldByName(t.keyField).SetAsInteger(-1);
                continue;
            }
            ds.Post();
        }
        // A row that took key 812 is found by 812 and set to -1, which IsNewKey reads as new, so
        // the next save takes a fresh key. A row no longer in the dataset is passed over. The
        // cursor stays on the row found.
        if (ds.Locate(t.keyField, Variant(t.key))) {
            ds.Edit();
            ds.FieldByName(t.keyField).SetAsInteger(-1);
            ds.Post();
        }
    }
}

QString OpeningItemsText(const QString& acctCode, const QString& currCode)
{
    return QStringLiteral("WHERE AcctCode = ") + QuotedLiteral(acctCode) + QStringLiteral(" AND ItCur = ") + QuotedLiteral(currCode) +
           QStringLiteral(" AND InitTag = 1 GROUPWHERE 1=1 ");
}

// Only the two currency sums are read from the row, not the local ones.
CashBankRules::ItemSums ReadOpeningItems(bool statement, const QString& acctCode, const QString& currCode)
{
    ClientDataSet sums(QStringLiteral("cdsOpeningItems"));
    sums.SetRemoteServer(QXDllExport::ShellConnection);
    sums.SetProviderName(statement ? QStringLiteral("QX_TreasuryRecordSum") : QStringLiteral("QX_TreasuryJournalSum"));
    sums.SetCommandText(OpeningItemsText(acctCode, currCode));
    sums.Open();
    CashBankRules::ItemSums s;
    if (!sums.IsEmpty()) {
        s.debitFC = Decimal::FromVariant(sums.FieldByName(QStringLiteral("ItDebitFC")).Value());
        s.creditFC = Decimal::FromVariant(sums.FieldByName(QStringLiteral("ItCreditFC")).Value());
    }
    return s;
}

} // namespace cashbank
