/*
 * Keeps the list of ageing buckets and turns it into SQL text. The list is a client data set
 * filled with defaults or loaded from the bucket file; ReadBuckets finds how many leading rows
 * count, and BucketBounds turns their day texts into the numbers a BucketSql needs. The BucketSql
 * methods then write the column and amount fragments for a report's batch. AmountColumns and
 * CaseExpressions must keep the same order, because the fragments pair them by position.
 * RewriteRows and SharePercent serve the later step that turns loaded amounts into percentages.
 */
#include "modules/recordkit/AgeingBuckets.h"

#include "controls/forms/QXFrameSettings.h"
#include "framework/ReportTable.h"
#include "platform/core/Decimal.h"
#include "platform/core/Errors.h"
#include "platform/core/Variant.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace recordkit {

namespace {

const QString FileName = QStringLiteral("env/data/accountdays.dat");

// Trimmed, so a Days value of blanks alone counts as empty and ends the bucket list in
// ReadBuckets.
QString Days(const platform::ClientDataSet& days, int row)
{
    auto& d = const_cast<platform::ClientDataSet&>(days);
    return d.ValueAt(row, d.FieldByName(QStringLiteral("Days")).Index()).ToString().trimmed();
}

QString Title(const platform::ClientDataSet& days, int row)
{
    auto& d = const_cast<platform::ClientDataSet&>(days);
    return d.ValueAt(row, d.FieldByName(QStringLiteral("DayDesc")).Index()).ToString();
}

QString Pair(const QString& format, int bucket)
{
    return format.arg(QStringLiteral("BalanceSUM%1").arg(bucket), QStringLiteral("BalanceSUMFC%1").arg(bucket));
}

} // namespace

QString BucketFilePath()
{
    return QDir(QXFrame::GetInstallPath()).filePath(FileName);
}

QString BucketFallbackPath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(FileName);
}

void CreateBucketList(platform::ClientDataSet& days)
{
    days.Close();
    days.ClearFields();
    days.GetFieldDefs().Clear();
    days.AddField(QStringLiteral("RowID"), platform::FieldType::Integer);
    days.AddField(QStringLiteral("DayDesc"), platform::FieldType::String, 32);
    days.AddField(QStringLiteral("Days"), platform::FieldType::String, 8);
    days.CreateDataSet();
}

void FillDefaultBuckets(platform::ClientDataSet& days)
{
    CreateBucketList(days);
    const char* titles[] = {"1至30天", "31至60天", "61至90天", "90天以上"};
    const char* bounds[] = {"30", "60", "90", OpenBound};
    // The first four rows get a title and a bound, the other eight keep both unset. ReadBuckets
    // therefore stops at the fifth row and gives a count of 4.
    for (int slot = 1; slot <= BucketSlots; ++slot) {
        days.Append();
        days.FieldByName(QStringLiteral("RowID")).SetValue(platform::Variant(slot));
        if (slot <= 4) {
            days.FieldByName(QStringLiteral("DayDesc")).SetValue(platform::Variant(QString::fromUtf8(titles[slot - 1])));
            days.FieldByName(QStringLiteral("Days")).SetValue(platform::Variant(QString::fromLatin1(bounds[slot - 1])));
        }
        days.Post();
    }
    days.MergeChangeLog();
    days.First();
}

bool LoadBuckets(platform::ClientDataSet& days, const QString& path, const QString& fallback)
{
    const QString file = QFileInfo::exists(path) ? path : fallback;
    // Checked before the set is closed, so a false result leaves the caller's list as it was.
    if (file.isEmpty() || !QFileInfo::exists(file))
        return false;
    days.Close();
    days.ClearFields();
    days.LoadFromFile(file);
    return true;
}

void SaveBuckets(platform::ClientDataSet& days, const QString& path)
{
    // Merged before the write, so the file holds the edited rows without a log of pending edits.
    days.MergeChangeLog();
    try {
        days.SaveToFile(path, platform::ClientDataSet::Format::Binary);
    } catch (const platform::Error& e) {
        throw platform::IoError(QStringLiteral("账龄段文件“%1”无法保存：%2").arg(QDir::toNativeSeparators(path), e.Message()));
    }
}

// A closed set gives count 0 and empty texts. The first empty Days ends the list even if later
// rows are filled: 30, 60, empty, 90 gives count 2 and "30;60".
BucketState ReadBuckets(const platform::ClientDataSet& days)
{
    BucketState state;
    if (!days.Active())
        return state;
    auto& d = const_cast<platform::ClientDataSet&>(days);
    const int rows = d.RecordCount();
    QStringList texts;
    for (int row = 0; row < rows; ++row) {
        const QString value = Days(days, row);
        if (value.isEmpty())
            break;
        texts << value;
        state.titles << Title(days, row);
    }
    state.count = int(texts.size());
    state.text = texts.join(u';');
    return state;
}

QList<int> BucketBounds(const platform::ClientDataSet& days, int count)
{
    QList<int> bounds;
    // The last counted row is left out because its bucket has no upper bound: 30, 60, 90 and "---"
    // with count 4 give 30, 60, 90. A count of 0 or 1 gives an empty list.
    for (int row = 0; row + 1 < count; ++row) {
        const QString value = Days(days, row);
        bool ok = false;
        const int bound = value.toInt(&ok);
        if (!ok)
            throw platform::RangeError(QStringLiteral("账龄段“%1”的天数“%2”无效：只有最后一个账龄段可以不设天数。")
                                           .arg(Title(days, row), value));
        bounds << bound;
    }
    return bounds;
}

// Buckets count from 1 and bounds from 0, so bucket i starts at bounds[i - 2] and ends at bounds[i
// - 1]. With bounds 30, 60, 90 and count 4, bucket 2 tests age > 30 AND age <= 60, and bucket 4
// tests age > 90 with no upper limit. An age of 60 thus falls in bucket 2 and not in bucket 3.
QString BucketSql::AgeTest(int bucket) const
{
    const QString age = QStringLiteral("DATEDIFF(DAY,DocDate,%1)").arg(ReportTable::DateLiteral(cutoff));
    const int lower = bucket == 1 ? 0 : bounds.value(bucket - 2);
    QString test = QStringLiteral("%1 > %2").arg(age).arg(lower);
    if (bucket < count)
        test += QStringLiteral(" AND %1 <= %2").arg(age).arg(bounds.value(bucket - 1));
    return test;
}

// The text ends in a comma, so another column must follow it in the statement; a count of 0 gives
// an empty text.
QString BucketSql::FieldDefs() const
{
    QString text;
    for (int i = 1; i <= count; ++i)
        text += Pair(QStringLiteral("CAST(NULL AS numeric(19, 6)) AS %1, CAST(NULL AS numeric(19, 6)) AS %2, "), i);
    return text;
}

QString BucketSql::FieldList() const
{
    QString text;
    for (int i = 1; i <= count; ++i)
        text += Pair(QStringLiteral("%1, %2, "), i);
    return text;
}

namespace {

// The per-document expressions of CaseSql, each without its alias.
QStringList CaseExpressions(const BucketSql& sql)
{
    // Same order as AmountColumns: balance, buckets, debit, credit, each as a pair. An entry added
    // here needs its name at the same place there, or amounts land under the wrong names.
    QStringList list{QStringLiteral("DocBalance"), QStringLiteral("DocBalanceFC")};
    for (int i = 1; i <= sql.count; ++i) {
        const QString test = sql.AgeTest(i);
        list << QStringLiteral("(CASE WHEN %1 THEN DocBalance ELSE 0 END)").arg(test)
             << QStringLiteral("(CASE WHEN %1 THEN DocBalanceFC ELSE 0 END)").arg(test);
    }
    // The balance of a credit type is negated, so -50 becomes 50 in CreditSUM, while BalanceSUM
    // and the bucket columns keep its sign.
    list << QStringLiteral("(CASE ObjType WHEN %1 THEN DocBalance ELSE 0 END)").arg(sql.debitType)
         << QStringLiteral("(CASE ObjType WHEN %1 THEN DocBalanceFC ELSE 0 END)").arg(sql.debitType)
         << QStringLiteral("(CASE ObjType WHEN %1 THEN 0 - DocBalance ELSE 0 END)").arg(sql.creditType)
         << QStringLiteral("(CASE ObjType WHEN %1 THEN 0 - DocBalanceFC ELSE 0 END)").arg(sql.creditType);
    return list;
}

} // namespace

QStringList BucketSql::AmountColumns() const
{
    QStringList list{QStringLiteral("BalanceSUM"), QStringLiteral("BalanceSUMFC")};
    for (int i = 1; i <= count; ++i)
        list << QStringLiteral("BalanceSUM%1").arg(i) << QStringLiteral("BalanceSUMFC%1").arg(i);
    list << QStringLiteral("DebitSUM") << QStringLiteral("DebitSUMFC") << QStringLiteral("CreditSUM")
         << QStringLiteral("CreditSUMFC");
    return list;
}

QString BucketSql::CaseSql() const
{
    const QStringList expressions = CaseExpressions(*this);
    const QStringList names = AmountColumns();
    QStringList parts;
    for (qsizetype i = 0; i < expressions.size(); ++i)
        parts << QStringLiteral("CAST(NULLIF(%1, 0) AS numeric(19, 6)) AS %2").arg(expressions[i], names[i]);
    return parts.join(QStringLiteral(", "));
}

// NULLIF stands outside SUM, so it tests the party's net amount: documents of 100 and -100 give
// NULL.
QString BucketSql::SumSql() const
{
    const QStringList expressions = CaseExpressions(*this);
    const QStringList names = AmountColumns();
    QStringList parts;
    for (qsizetype i = 0; i < expressions.size(); ++i)
        parts << QStringLiteral("CAST(NULLIF(SUM(%1), 0) AS numeric(19, 6)) AS %2").arg(expressions[i], names[i]);
    return parts.join(QStringLiteral(", "));
}

// No aliases are written, so the values match their columns by the order of AmountColumns alone.
QString BucketSql::TotalSql(const QString& onlyWhen) const
{
    QStringList parts;
    for (const QString& name : AmountColumns())
        parts << (onlyWhen.isEmpty() ? QStringLiteral("CAST(NULLIF(SUM(%1), 0) AS numeric(19, 6))").arg(name)
                                     : QStringLiteral("CAST(NULLIF(SUM(CASE WHEN %2 THEN %1 ELSE 0 END), 0) AS numeric(19, 6))")
                                           .arg(name, onlyWhen));
    return parts.join(QStringLiteral(", "));
}

void RewriteRows(platform::ClientDataSet& data, const QList<platform::Field*>& fields,
                 const std::function<bool(int row, QList<platform::Variant>& values)>& fill)
{
    for (platform::Field* f : fields)
        f->SetReadOnly(false);
    const bool readOnly = data.ReadOnly();
    const bool logged = data.LogChanges();
    data.SetReadOnly(false);
    data.SetLogChanges(false);   // the shares are the list's own, never sent back
    // The pass may move the current row, so its number is kept; 0 or less means there is no row to
    // go back to.
    const int recNo = data.RecNo();
    data.SetFieldsInRows(fields, fill);
    data.SetLogChanges(logged);
    data.SetReadOnly(readOnly);
    if (recNo > 0)
        data.SetRecNo(recNo);
}

platform::Variant SharePercent(const platform::Decimal& value, const platform::Decimal& total)
{
    if (value.IsZero() || total.IsZero())
        return {};
    // Multiplied by 100 before the division, so the two places belong to the percentage: 1 of 3
    // gives 33.33.
    return platform::Decimal::Divide(value * platform::Decimal::FromInteger(100), total, 2).ToVariant();
}

} // namespace recordkit
