/*
 * Turns one Conditions value into the SQL of the ageing analysis, sends it, and finishes the total
 * and share rows on the client. AnalysisText looks up the item type, lets small builders write one
 * piece of SQL each (key columns, bucket CASE, conditions, shown amounts) and puts these into the
 * template's @ placeholders. Run sends the drop and then that text; once the caller has opened the
 * list on #GLComeGoDays, ApplyShares rewrites the rows marked in NULLStr. All steps must use the
 * same bucket count, because it decides which numbered BalanceSUM columns exist.
 */
#include "modules/contrareconcile/FinGLComeGoDaysBatch.h"

#include "modules/recordkit/AgeingBuckets.h"

#include "platform/core/Decimal.h"
#include "platform/core/Variant.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

namespace comegodays {

namespace {

using BookBatch::SqlLiteral;
using platform::Decimal;
using platform::Variant;

QString Template(const char* name)
{
    return BookBatch::Template(QStringLiteral("contrareconcile/ageing/") + QLatin1String(name));
}

// An item type: its key columns with their types, the column whose
// presence a line or an opening must show, and how a grouped row (G) is
// named: its code, its name and the join of its master file (M; every join
// is on the file's unique key, so it never adds rows).
struct ItemKind {
    const char* type;
    // The SQL type goes into the CASTs around the key, so it has to suit the column as the lines,
    // the openings and the master file hold it.
    QList<QPair<const char*, const char*>> keys;
    // Only this column is tested for NULL. For "E" a line without a department still counts, and
    // for "W" one without a plant, which is why that kind wraps FTCode in ISNULL.
    const char* tested;
    // May be an expression, as for "W": it is used both as the selected ItemCode and as the left
    // side of the range condition, so a range is compared with the code the user sees.
    const char* code;
    const char* name;
    const char* join;
};

// Built once and never changed, so the pointers KindOf hands out stay valid for the whole run.
const QList<ItemKind>& Kinds()
{
    static const QList<ItemKind> kinds{
        {"S", {{"SupplierID", "int"}}, "SupplierID", "M.SuppCode", "M.SuppName",
         "LEFT JOIN T0103010 M ON M.SupplierID = G.SupplierID"},
        {"C", {{"CustomerID", "int"}}, "CustomerID", "M.CustCode", "M.CustName",
         "LEFT JOIN T0108010 M ON M.CustomerID = G.CustomerID"},
        {"D", {{"DeptID", "int"}}, "DeptID", "M.DeptCode", "M.DeptName", "LEFT JOIN T0100020 M ON M.DeptID = G.DeptID"},
        {"E", {{"DeptID", "int"}, {"EmpID", "int"}}, "EmpID", "M.EmpCode", "M.EmpName",
         "LEFT JOIN T0100025 M ON M.EmpID = G.EmpID"},
        // A warehouse is one plant's: its code is the plant, " - " and the
        // warehouse, also where the master file has no row.
        {"W", {{"FTCode", "nvarchar(20)"}, {"WHCode", "nvarchar(20)"}}, "WHCode",
         "ISNULL(G.FTCode, '') + ' - ' + G.WHCode", "M.WHName",
         "LEFT JOIN T0100030 M ON M.FTCode = ISNULL(G.FTCode, '') AND M.WHCode = G.WHCode"},
        {"P", {{"PartID", "int"}}, "PartID", "M.PartCode", "M.PartDesc", "LEFT JOIN T0101010 M ON M.PartID = G.PartID"},
        {"OG", {{"OGCode", "nvarchar(20)"}}, "OGCode", "G.OGCode", "M.OGName",
         "LEFT JOIN T0108101 M ON M.OGCode = G.OGCode"},
        {"SO", {{"SOCode", "nvarchar(20)"}}, "SOCode", "G.SOCode", "M.SOName",
         "LEFT JOIN T0108104 M ON M.SOCode = G.SOCode"},
        {"PO", {{"POCode", "nvarchar(20)"}}, "POCode", "G.POCode", "M.POName",
         "LEFT JOIN T0103020 M ON M.POCode = G.POCode"},
        // Lines carry the project's key as text.
        {"PJ", {{"Project", "nvarchar(30)"}}, "Project", "M.ProjCode", "M.ProjTitle",
         "LEFT JOIN T0100048 M ON CAST(M.Project AS nvarchar(30)) = G.Project"},
    };
    return kinds;
}

// The match is exact and case-sensitive; nullptr means an unknown type, and callers have to handle
// it.
const ItemKind* KindOf(const QString& type)
{
    for (const ItemKind& k : Kinds())
        if (type == QLatin1String(k.type))
            return &k;
    return nullptr;
}

// Writes the format once per key column, %1 being the name and %2 the type. For "E", "TI.%1 AS %1"
// gives "TI.DeptID AS DeptID, TI.EmpID AS EmpID", and a format without markers such as "NULL"
// gives "NULL, NULL", so the column lists of a statement keep equal lengths.
QString Join(const ItemKind* kind, const QString& format)
{
    QStringList parts;
    if (kind)
        for (const auto& [name, type] : kind->keys)
            parts << (format.contains(QLatin1String("%2")) ? format.arg(QLatin1String(name), QLatin1String(type))
                                                           : format.contains(QLatin1String("%1")) ? format.arg(QLatin1String(name))
                                                                                                  : format);
    return parts.join(QStringLiteral(", "));
}

// An empty code counts as all currencies, and so does any code that merely starts with "ALLCUR".
bool AllCurrencies(const QString& code)
{
    return code.isEmpty() || code.startsWith(QLatin1String(AllCur));
}

// The bucket of an age counted from `from` (a column or a date literal):
// the first i < n whose bound is not below it, else n.
QString CaseDay(const Conditions& c, const QString& from)
{
    // A count below 1 is taken as 1, here as in PerBucket and Amounts, so that the pieces agree on
    // the columns.
    const int n = std::max(1, c.count);
    if (n == 1)
        return QStringLiteral("1");
    QString text = QStringLiteral("CASE");
    // The bounds must ascend, since the first WHEN that holds wins. With bounds 30, 60, 90 and n =
    // 4, an age of 45 fails "<= 30", passes "<= 60" and gets bucket 2; an age of 91 falls to the
    // ELSE, 4. A bound missing from the list reads as 0.
    for (int i = 1; i < n; ++i)
        text += QStringLiteral(" WHEN DATEDIFF(DAY, %1, GETDATE()) <= %2 THEN %3").arg(from).arg(c.bounds.value(i - 1)).arg(i);
    return text + QStringLiteral(" ELSE %1 END").arg(n);
}

// Repeats the format for buckets 1 to n, filling every %1 with the number. The formats passed in
// end with a comma, so the template must have another column after the placeholder.
QString PerBucket(const Conditions& c, const QString& format)
{
    QString text;
    for (int i = 1; i <= std::max(1, c.count); ++i)
        text += format.arg(i);
    return text;
}

// The account and item pieces the line and the opening conditions share.
QString AccountAndItem(const Conditions& c, const ItemKind* kind)
{
    // Relies on the aliases TA (account) and TI (item), which both the line query and the opening
    // query of the template must therefore use.
    QString text;
    // The prefix match on LevelCode takes the chosen account together with the accounts below it.
    // Without a chosen account no condition is added here.
    if (!c.acctCode.isEmpty())
        text += QStringLiteral(" AND TA.AcctType = %1 AND TA.LevelCode LIKE %2")
                    .arg(c.acctType)
                    .arg(SqlLiteral(c.levelCode + u'%'));
    if (kind)
        text += QStringLiteral(" AND TI.%1 IS NOT NULL").arg(QLatin1String(kind->tested));
    else
        text += QStringLiteral(" AND 1 = 0");
    return text;
}

// Voucher lines: everything up to the closing period, not just that period, because an open
// balance is the sum of all earlier movements. DueTag is filtered only when unposted vouchers are
// to be left out.
QString ItWhere(const Conditions& c, const ItemKind* kind)
{
    QString text = QStringLiteral(" AND TD.PeriodID <= %1").arg(c.beginPeriodID);
    if (!AllCurrencies(c.currCode))
        text += QStringLiteral(" AND TI.ItCur = ") + SqlLiteral(c.currCode);
    if (!c.dueTag)
        text += QStringLiteral(" AND TD.DueTag = 1");
    return text + AccountAndItem(c, kind);
}

// Openings are taken at exactly one period, where ItWhere takes a range; they name their currency
// CurrCode instead of ItCur and have no DueTag condition.
QString InitWhere(const Conditions& c, const ItemKind* kind)
{
    QString text = QStringLiteral(" AND TI.PeriodID = %1").arg(c.glStartPeriodID);
    if (!AllCurrencies(c.currCode))
        text += QStringLiteral(" AND TI.CurrCode = ") + SqlLiteral(c.currCode);
    return text + AccountAndItem(c, kind);
}

// The shown balance of a grouped row: on the account's side (negated for
// a credit account) and, for one foreign currency, in that currency.
bool ShowsForeign(const Conditions& c)
{
    return !AllCurrencies(c.currCode) && c.currCode != c.systemCurrency;
}

// BalanceSUM<bucket> (0: the balance), in FC when foreign.
QString Shown(const Conditions& c, int bucket, bool foreign)
{
    // For a credit account, bucket 2 in foreign currency gives "0 - G.BalanceSUMFC2"; bucket 0
    // gives the name without a number. A NULL amount stays NULL through the subtraction, so an
    // empty bucket stays empty.
    return (c.acctDC == u"C" ? QStringLiteral("0 - ") : QString()) + QStringLiteral("G.BalanceSUM") +
           (foreign ? QStringLiteral("FC") : QString()) + (bucket > 0 ? QString::number(bucket) : QString());
}

QString Amounts(const Conditions& c)
{
    QString text;
    // Starts at 0 to put the whole balance ahead of its buckets. BalanceSUM carries the foreign
    // amount when one foreign currency is shown, while BalanceSUMFC carries it in every case; both
    // get the account's sign.
    for (int i = 0; i <= std::max(1, c.count); ++i) {
        const QString n = i > 0 ? QString::number(i) : QString();
        text += QStringLiteral("CAST(%1 AS numeric(19,6)) AS BalanceSUM%3, CAST(%2 AS numeric(19,6)) AS BalanceSUMFC%3, ")
                    .arg(Shown(c, i, ShowsForeign(c)), Shown(c, i, true), n);
    }
    return text;
}

// The item range on the code: both ends inclusive, one end that code.
QString RangeWhere(const Conditions& c, const ItemKind* kind)
{
    // For an unknown type the comparison is with NULL, which is never true, so a range then
    // matches no row.
    const QString code = kind ? QLatin1String(kind->code) : QStringLiteral("NULL");
    const QString begin = c.beginCode.trimmed();
    const QString end = c.endCode.trimmed();
    // The three values go into one arg() call, which fills all markers in a single pass: a typed
    // code containing "%3" is not taken for a marker, as it would be with chained calls.
    if (!begin.isEmpty() && !end.isEmpty())
        return QStringLiteral(" AND %1 >= %2 AND %1 <= %3").arg(code, SqlLiteral(begin), SqlLiteral(end));
    if (!begin.isEmpty() || !end.isEmpty())
        return QStringLiteral(" AND %1 = %2").arg(code, SqlLiteral(begin.isEmpty() ? end : begin));
    return {};
}

} // namespace

QStringList KeyColumns(const QString& itemType)
{
    QStringList out;
    if (const ItemKind* kind = KindOf(itemType))
        for (const auto& key : kind->keys)
            out << QLatin1String(key.first);
    return out;
}

QString InitDataText()
{
    return Template("GLCGD_cmInitData.sql");
}

QString ClearTableText()
{
    return Template("GLCGD_cmClearTable.sql");
}

QString AnalysisText(const Conditions& c)
{
    // kind stays null for an unknown type and selects the conditions and names that match nothing;
    // keys is never null and only supplies the column lists.
    const ItemKind* kind = KindOf(c.itemType);
    // An unknown type keeps one key column so the text stays whole; its
    // conditions take no row.
    static const ItemKind none{"", {{"SupplierID", "int"}}, "SupplierID", "NULL", "NULL", ""};
    const ItemKind* keys = kind ? kind : &none;
    // Openings have no voucher date of their own here, so all of them share this one date and fall
    // into the same bucket.
    const QString opening = SqlLiteral(c.openingDate.toString(Qt::ISODate));
    // In @BalanceSUM each bucket adds up only the rows whose FDays is its number, and NULLIF turns
    // a sum of 0 into NULL, so a settled bucket comes out empty instead of as 0.
    const BookBatch::Params fragments{
        {QStringLiteral("@ItemID"), Join(keys, QStringLiteral("%1"))},
        {QStringLiteral("@ItemSums"), Join(keys, QStringLiteral("CAST(U.%1 AS %2) AS %1"))},
        {QStringLiteral("@ItemLine"), Join(keys, QStringLiteral("TI.%1 AS %1"))},
        {QStringLiteral("@ItemKeys"), Join(keys, QStringLiteral("CAST(G.%1 AS %2) AS %1"))},
        {QStringLiteral("@ItemCode"), kind ? QLatin1String(kind->code) : QStringLiteral("NULL")},
        {QStringLiteral("@ItemName"), kind ? QLatin1String(kind->name) : QStringLiteral("NULL")},
        {QStringLiteral("@ItemJoin"), kind ? QLatin1String(kind->join) : QString()},
        {QStringLiteral("@BalanceList"), PerBucket(c, QStringLiteral("BalanceSUM%1, BalanceSUMFC%1, "))},
        {QStringLiteral("@BalanceSUM"),
         PerBucket(c, QStringLiteral("CAST(NULLIF(SUM(CASE WHEN U.FDays = %1 THEN U.BalanceSUM ELSE 0 END), 0) AS numeric(19,6)) "
                                     "AS BalanceSUM%1, CAST(NULLIF(SUM(CASE WHEN U.FDays = %1 THEN U.BalanceSUMFC ELSE 0 END), "
                                     "0) AS numeric(19,6)) AS BalanceSUMFC%1, "))},
        {QStringLiteral("@Amounts"), Amounts(c)},
        {QStringLiteral("@ShownBalance"), Shown(c, 0, ShowsForeign(c))},
        {QStringLiteral("@TOTALSUM"), PerBucket(c, QStringLiteral("CAST(SUM(BalanceSUM%1) AS numeric(19,6)), "
                                                                  "CAST(SUM(BalanceSUMFC%1) AS numeric(19,6)), "))},
        {QStringLiteral("@CaseDay"), CaseDay(c, QStringLiteral("TD.DocDate"))},
        {QStringLiteral("@InitCaseDay"), CaseDay(c, opening)},
        {QStringLiteral("@ITEMNULLVALUE"), Join(keys, QStringLiteral("NULL"))},
    };
    // The pieces that carry typed codes last, in one pass: a code holding a
    // placeholder's name is never filled again.
    const BookBatch::Params codes{
        {QStringLiteral("@ItWhere"), ItWhere(c, kind)},
        {QStringLiteral("@InitWhere"), InitWhere(c, kind)},
        {QStringLiteral("@RangeWhere"), RangeWhere(c, kind)},
        {QStringLiteral("@CurrCode"), BookBatch::SqlText(c.displayCurr)},
    };
    return BookBatch::FillOnce(BookBatch::Fill(Template("GLCGD_cmSQL.sql"), fragments), codes);
}

void Run(BookBatch::BatchRunner& runner, const Conditions& c)
{
    // The drop goes first, so that the analysis can create the table anew on a reload. A # table
    // is visible only to the session that made it, so the runner and the list must share one
    // connection.
    runner.Run(ClearTableText(), {}, BookBatch::BatchRunner::Check::Ignore);
    runner.Run(AnalysisText(c));
}

void ApplyShares(platform::ClientDataSet& data, int count)
{
    if (!data.Active() || data.IsEmpty())
        return;
    platform::Field* kindField = data.FindField(QStringLiteral("NULLStr"));
    if (!kindField)
        return;
    QList<platform::Field*> fields;
    for (const char* name : {"ItemCode", "BalanceSUM", "DebitSUM", "DebitSUMFC", "CreditSUM", "CreditSUMFC"})
        fields << data.FindField(QLatin1String(name));
    // count must be that of the loaded batch: a larger one finds no field for the extra bucket,
    // and the check below then leaves every row as it came.
    for (int i = 1; i <= count; ++i)
        fields << data.FindField(QStringLiteral("BalanceSUM%1").arg(i));
    if (fields.contains(nullptr))
        return;
    // NULLStr is not among the rewritten fields, so it is read from the data set by its index.
    const int kindIndex = kindField->Index();
    const Variant hundred = Decimal::FromInteger(100).ToVariant();
    // values follows the order of fields: 0 ItemCode, 1 BalanceSUM, 2 to 5 the debit and credit
    // sums, from 6 on the buckets. Changing that list means changing the indexes below.
    recordkit::RewriteRows(data, fields, [&](int row, QList<Variant>& values) {
        const QString kind = data.ValueAt(row, kindIndex).ToString().trimmed();
        if (kind == u"1" || kind == u"3") {
            values[0] = Variant();
            return true;
        }
        // Item rows carry none of the four marks and are left alone.
        if (kind != u"2" && kind != u"4")
            return false;
        // Has to be read before values[1] is set to 100, as it is the divisor of every share.
        const Decimal total = Decimal::FromVariant(values[1]);
        values[0] = Variant();
        values[1] = hundred;
        for (int i = 2; i < 6; ++i)
            values[i] = Variant();
        // With a total of 200 and a bucket of 50 the share becomes 25.00.
        for (qsizetype i = 6; i < values.size(); ++i)
            values[i] = recordkit::SharePercent(Decimal::FromVariant(values[i]), total);
        return true;
    });
}

} // namespace comegodays
