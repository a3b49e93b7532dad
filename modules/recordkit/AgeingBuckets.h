#pragma once
// The ageing buckets of the payables and receivables ageing reports: the
// bucket list (12 slots of a title and an upper bound in days, "---" for the
// open-ended last bucket), its rules, its file and the SQL fragments that put
// each open document's balance into its bucket.
//
// The buckets are the leading slots whose Days is not empty; their number n
// is the bucket count. Bucket i < n takes the ages a with L(i) < a <= D(i)
// (D(i) the slot's bound, L(1) = 0, L(i) = D(i-1)); the last bucket takes
// every age above L(n). An age of 0 or less is in no bucket, so each
// document's open balance is in exactly one bucket or in none. A bound not
// above the one before gives a bucket that is always empty.
//
// The bucket file env/data/accountdays.dat under the client's data folder
// (QXFrame::GetInstallPath), in the data-packet binary form with the fields
// RowID, DayDesc (32) and Days (8); read from there or, when missing, from
// env/data beside the program; always written to the first place. The
// current-account ageing reads the same file.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace platform {
class ClientDataSet;
class Decimal;
class Field;
class Variant;
}

namespace recordkit {

inline constexpr int BucketSlots = 12;
inline constexpr char OpenBound[] = "---";

// The bucket file's places: the client's data folder first, beside the
// program second.
QString BucketFilePath();
QString BucketFallbackPath();

// Gives the list its three fields (RowID, DayDesc, Days) and no rows.
void CreateBucketList(platform::ClientDataSet& days);
// The default list: 1至30天 30, 31至60天 60, 61至90天 90, 90天以上 ---, and
// eight spare slots; the change log merged.
void FillDefaultBuckets(platform::ClientDataSet& days);
// Reads the file (first place, then the fallback); false when neither exists.
bool LoadBuckets(platform::ClientDataSet& days, const QString& path = BucketFilePath(),
                 const QString& fallback = BucketFallbackPath());
// Merges the change log and writes the list to path; a failure (a missing
// folder) raises "账龄段文件“…”无法保存：…".
void SaveBuckets(platform::ClientDataSet& days, const QString& path = BucketFilePath());

// The bucket count and text of the list's rows: the leading rows with a
// Days value, their Days joined by ";" ("30;60;90;---").
struct BucketState {
    int count = 0;
    QString text;
    QStringList titles;
};
BucketState ReadBuckets(const platform::ClientDataSet& days);

// The bounds D(1)..D(n-1) of the first n rows; a bound that is not a whole
// number (a "---" left on a bucket that is no longer last) raises
// "账龄段“<title>”的天数“<days>”无效：只有最后一个账龄段可以不设天数。".
QList<int> BucketBounds(const platform::ClientDataSet& days, int count);

// The share pass of a report's list: fill rewrites the fields on the rows it
// accepts (true) as the list's own values: no change log, the read-only
// marks lifted for the pass, the current row kept.
void RewriteRows(platform::ClientDataSet& data, const QList<platform::Field*>& fields,
                 const std::function<bool(int row, QList<platform::Variant>& values)>& fill);
// value as a share of total in percent, to 2 places; empty where either is 0.
platform::Variant SharePercent(const platform::Decimal& value, const platform::Decimal& total);

// The SQL fragments for n buckets with the bounds, the cut-off date and the
// document types whose balances are the debit (invoices) and the credit
// (credit notes) columns. Every amount they write is NULL where it is 0
// (NULLIF as the row is written, no pass of its own), so zero amounts show
// as empty cells.
struct BucketSql {
    QList<int> bounds;   // n - 1 values
    int count = 0;
    QDate cutoff;
    int debitType = 0;
    int creditType = 0;

    // "CAST(NULL AS numeric(19, 6)) AS BalanceSUM1, … AS BalanceSUMFC1," per bucket.
    QString FieldDefs() const;
    // "BalanceSUM1, BalanceSUMFC1," per bucket.
    QString FieldList() const;
    // One row per document: the balance pair, each bucket's pair, the debit
    // and credit pairs.
    QString CaseSql() const;
    // The same expressions summed, one row per party.
    QString SumSql() const;
    // The sums of the table's own columns in the same order; with a
    // condition only the rows that meet it count.
    QString TotalSql(const QString& onlyWhen = {}) const;
    // The age test of bucket i (1-based).
    QString AgeTest(int bucket) const;
    // The amount columns in table order (balance, buckets, debit, credit).
    QStringList AmountColumns() const;
};

} // namespace recordkit
