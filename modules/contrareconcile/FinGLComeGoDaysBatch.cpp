#include "modules/contrareconcile/FinGLComeGoDaysBatch.h"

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
// presence a line or an opening must show, and the UPDATE that names the
// rows from the master file ({T} the session table).
struct ItemKind {
    const char* type;
    QList<QPair<const char*, const char*>> keys;
    const char* tested;
    const char* update;
};

const QList<ItemKind>& Kinds()
{
    static const QList<ItemKind> kinds{
        {"S", {{"SupplierID", "int"}}, "SupplierID",
         "UPDATE G SET ItemCode = M.SuppCode, ItemName = M.SuppName FROM #GLComeGoDays G "
         "INNER JOIN T0103010 M ON M.SupplierID = G.SupplierID"},
        {"C", {{"CustomerID", "int"}}, "CustomerID",
         "UPDATE G SET ItemCode = M.CustCode, ItemName = M.CustName FROM #GLComeGoDays G "
         "INNER JOIN T0108010 M ON M.CustomerID = G.CustomerID"},
        {"D", {{"DeptID", "int"}}, "DeptID",
         "UPDATE G SET ItemCode = M.DeptCode, ItemName = M.DeptName FROM #GLComeGoDays G "
         "INNER JOIN T0100020 M ON M.DeptID = G.DeptID"},
        {"E", {{"DeptID", "int"}, {"EmpID", "int"}}, "EmpID",
         "UPDATE G SET ItemCode = M.EmpCode, ItemName = M.EmpName FROM #GLComeGoDays G "
         "INNER JOIN T0100025 M ON M.EmpID = G.EmpID"},
        // A warehouse is one plant's: its code is the plant, " - " and the
        // warehouse, also where the master file has no row.
        {"W", {{"FTCode", "nvarchar(20)"}, {"WHCode", "nvarchar(20)"}}, "WHCode",
         "UPDATE #GLComeGoDays SET ItemCode = ISNULL(FTCode, '') + ' - ' + WHCode\n"
         "UPDATE G SET ItemName = M.WHName FROM #GLComeGoDays G "
         "INNER JOIN T0100030 M ON M.FTCode = ISNULL(G.FTCode, '') AND M.WHCode = G.WHCode"},
        {"P", {{"PartID", "int"}}, "PartID",
         "UPDATE G SET ItemCode = M.PartCode, ItemName = M.PartDesc FROM #GLComeGoDays G "
         "INNER JOIN T0101010 M ON M.PartID = G.PartID"},
        {"OG", {{"OGCode", "nvarchar(20)"}}, "OGCode",
         "UPDATE #GLComeGoDays SET ItemCode = OGCode\n"
         "UPDATE G SET ItemName = M.OGName FROM #GLComeGoDays G INNER JOIN T0108101 M ON M.OGCode = G.OGCode"},
        {"SO", {{"SOCode", "nvarchar(20)"}}, "SOCode",
         "UPDATE #GLComeGoDays SET ItemCode = SOCode\n"
         "UPDATE G SET ItemName = M.SOName FROM #GLComeGoDays G INNER JOIN T0108104 M ON M.SOCode = G.SOCode"},
        {"PO", {{"POCode", "nvarchar(20)"}}, "POCode",
         "UPDATE #GLComeGoDays SET ItemCode = POCode\n"
         "UPDATE G SET ItemName = M.POName FROM #GLComeGoDays G INNER JOIN T0103020 M ON M.POCode = G.POCode"},
        // Lines carry the project's key as text.
        {"PJ", {{"Project", "nvarchar(30)"}}, "Project",
         "UPDATE G SET ItemCode = M.ProjCode, ItemName = M.ProjTitle FROM #GLComeGoDays G "
         "INNER JOIN T0100048 M ON CAST(M.Project AS nvarchar(30)) = G.Project"},
    };
    return kinds;
}

const ItemKind* KindOf(const QString& type)
{
    for (const ItemKind& k : Kinds())
        if (type == QLatin1String(k.type))
            return &k;
    return nullptr;
}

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

bool AllCurrencies(const QString& code)
{
    return code.isEmpty() || code.startsWith(QLatin1String(AllCur));
}

// The bucket of an age counted from `from` (a column or a date literal):
// the first i < n whose bound is not below it, else n.
QString CaseDay(const Conditions& c, const QString& from)
{
    const int n = std::max(1, c.count);
    if (n == 1)
        return QStringLiteral("1");
    QString text = QStringLiteral("CASE");
    for (int i = 1; i < n; ++i)
        text += QStringLiteral(" WHEN DATEDIFF(DAY, %1, GETDATE()) <= %2 THEN %3").arg(from).arg(c.bounds.value(i - 1)).arg(i);
    return text + QStringLiteral(" ELSE %1 END").arg(n);
}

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
    QString text;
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

QString ItWhere(const Conditions& c, const ItemKind* kind)
{
    QString text = QStringLiteral(" AND TD.PeriodID <= %1").arg(c.beginPeriodID);
    if (!AllCurrencies(c.currCode))
        text += QStringLiteral(" AND TI.ItCur = ") + SqlLiteral(c.currCode);
    if (!c.dueTag)
        text += QStringLiteral(" AND TD.DueTag = 1");
    return text + AccountAndItem(c, kind);
}

QString InitWhere(const Conditions& c, const ItemKind* kind)
{
    QString text = QStringLiteral(" AND TI.PeriodID = %1").arg(c.glStartPeriodID);
    if (!AllCurrencies(c.currCode))
        text += QStringLiteral(" AND TI.CurrCode = ") + SqlLiteral(c.currCode);
    return text + AccountAndItem(c, kind);
}

QString UpdateBalanceDC(const Conditions& c)
{
    if (c.acctDC != u"C")
        return {};
    QString text = QStringLiteral("UPDATE #GLComeGoDays SET BalanceSUM = 0 - BalanceSUM, BalanceSUMFC = 0 - BalanceSUMFC");
    text += PerBucket(c, QStringLiteral(", BalanceSUM%1 = 0 - BalanceSUM%1, BalanceSUMFC%1 = 0 - BalanceSUMFC%1"));
    return text;
}

QString DeleteItemSQL(const Conditions& c)
{
    QStringList statements;
    if (!AllCurrencies(c.currCode) && c.currCode != c.systemCurrency) {
        // One foreign currency: the balances in that currency; the debit
        // and credit sums stay local.
        QString text = QStringLiteral("UPDATE #GLComeGoDays SET BalanceSUM = BalanceSUMFC");
        text += PerBucket(c, QStringLiteral(", BalanceSUM%1 = BalanceSUMFC%1"));
        statements << text;
    }
    const QString begin = c.beginCode.trimmed();
    const QString end = c.endCode.trimmed();
    if (!begin.isEmpty() && !end.isEmpty())
        statements << QStringLiteral("DELETE FROM #GLComeGoDays WHERE ItemCode IS NULL OR ItemCode < %1 OR ItemCode > %2")
                          .arg(SqlLiteral(begin), SqlLiteral(end));
    else if (!begin.isEmpty() || !end.isEmpty())
        statements << QStringLiteral("DELETE FROM #GLComeGoDays WHERE ItemCode IS NULL OR ItemCode <> %1")
                          .arg(SqlLiteral(begin.isEmpty() ? end : begin));
    return statements.join(u'\n');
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
    const ItemKind* kind = KindOf(c.itemType);
    // An unknown type keeps one key column so the text stays whole; its
    // conditions take no row.
    static const ItemKind none{"", {{"SupplierID", "int"}}, "SupplierID", ""};
    const ItemKind* keys = kind ? kind : &none;
    const QString opening = SqlLiteral(c.openingDate.toString(Qt::ISODate));
    const BookBatch::Params fragments{
        {QStringLiteral("@ItemDefs"), Join(keys, QStringLiteral("%1 %2 NULL"))},
        {QStringLiteral("@ItemID"), Join(keys, QStringLiteral("%1"))},
        {QStringLiteral("@ItemLine"), Join(keys, QStringLiteral("TI.%1"))},
        {QStringLiteral("@BalanceDefs"),
         PerBucket(c, QStringLiteral("BalanceSUM%1 numeric(19,6) NULL, BalanceSUMFC%1 numeric(19,6) NULL, "))},
        {QStringLiteral("@BalanceList"), PerBucket(c, QStringLiteral("BalanceSUM%1, BalanceSUMFC%1, "))},
        {QStringLiteral("@BalanceSUM"),
         PerBucket(c, QStringLiteral("CAST(NULLIF(SUM(CASE WHEN FDays = %1 THEN BalanceSUM ELSE 0 END), 0) AS numeric(19,6)), "
                                     "CAST(NULLIF(SUM(CASE WHEN FDays = %1 THEN BalanceSUMFC ELSE 0 END), 0) AS numeric(19,6)), "))},
        {QStringLiteral("@TOTALSUM"), PerBucket(c, QStringLiteral("CAST(SUM(BalanceSUM%1) AS numeric(19,6)), "
                                                                  "CAST(SUM(BalanceSUMFC%1) AS numeric(19,6)), "))},
        {QStringLiteral("@CaseDay"), CaseDay(c, QStringLiteral("TD.DocDate"))},
        {QStringLiteral("@InitCaseDay"), CaseDay(c, opening)},
        {QStringLiteral("@UpdateItemValue"), kind ? QLatin1String(kind->update) : QString()},
        {QStringLiteral("@UpdateBalanceDC"), UpdateBalanceDC(c)},
        {QStringLiteral("@ITEMNULLVALUE"), Join(keys, QStringLiteral("NULL"))},
    };
    // The pieces that carry typed codes last, in one pass: a code holding a
    // placeholder's name is never filled again.
    const BookBatch::Params codes{
        {QStringLiteral("@ItWhere"), ItWhere(c, kind)},
        {QStringLiteral("@InitWhere"), InitWhere(c, kind)},
        {QStringLiteral("@DeleteItemSQL"), DeleteItemSQL(c)},
        {QStringLiteral("@CurrCode"), BookBatch::SqlText(c.displayCurr)},
    };
    return BookBatch::FillOnce(BookBatch::Fill(Template("GLCGD_cmSQL.sql"), fragments), codes);
}

void Run(BookBatch::BatchRunner& runner, const Conditions& c)
{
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
    for (int i = 1; i <= count; ++i)
        fields << data.FindField(QStringLiteral("BalanceSUM%1").arg(i));
    if (fields.contains(nullptr))
        return;
    for (platform::Field* f : fields)
        f->SetReadOnly(false);
    const int kindIndex = kindField->Index();
    const bool readOnly = data.ReadOnly();
    const bool logged = data.LogChanges();
    data.SetReadOnly(false);
    data.SetLogChanges(false);   // the shares are the list's own, never sent back
    const int recNo = data.RecNo();
    const Decimal hundred = Decimal::FromInteger(100);
    data.SetFieldsInRows(fields, [&](int row, QList<Variant>& values) {
        const QString kind = data.ValueAt(row, kindIndex).ToString().trimmed();
        if (kind == u"1" || kind == u"3") {
            values[0] = Variant();
            return true;
        }
        if (kind != u"2" && kind != u"4")
            return false;
        const Decimal total = Decimal::FromVariant(values[1]);
        values[0] = Variant();
        values[1] = hundred.ToVariant();
        for (int i = 2; i < 6; ++i)
            values[i] = Variant();
        for (qsizetype i = 6; i < values.size(); ++i) {
            const Decimal value = Decimal::FromVariant(values[i]);
            values[i] = value.IsZero() || total.IsZero() ? Variant() : Decimal::Divide(value * hundred, total, 2).ToVariant();
        }
        return true;
    });
    data.SetLogChanges(logged);
    data.SetReadOnly(readOnly);
    if (recNo > 0)
        data.SetRecNo(recNo);
}

} // namespace comegodays
