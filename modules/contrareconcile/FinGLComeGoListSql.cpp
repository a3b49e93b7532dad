#include "modules/contrareconcile/FinGLComeGoListSql.h"

#include "ledger/GLDetailedBatches.h"
#include "ledger/RecordFields.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

namespace ComeGoStatementSql {

namespace {

const QLatin1String kTemplate("contrareconcile/statement/CGL_cmInitItemSQL.sql");

using ledger::Number;
using ledger::Text;

QString Quoted(const QString& code) { return BookBatch::SqlLiteral(code); }

// The id column of an id type, else empty.
QString IdColumn(const QString& type)
{
    if (type == QLatin1String("S"))
        return QStringLiteral("SupplierID");
    if (type == QLatin1String("C"))
        return QStringLiteral("CustomerID");
    if (type == QLatin1String("D"))
        return QStringLiteral("DeptID");
    if (type == QLatin1String("E"))
        return QStringLiteral("EmpID");
    if (type == QLatin1String("P"))
        return QStringLiteral("PartID");
    return QString();
}

// The code column of a code type (W, OG, SO, PO, PJ), else empty.
QString CodeColumn(const QString& type)
{
    if (type == QLatin1String("W"))
        return QStringLiteral("WHCode");
    if (type == QLatin1String("OG"))
        return QStringLiteral("OGCode");
    if (type == QLatin1String("SO"))
        return QStringLiteral("SOCode");
    if (type == QLatin1String("PO"))
        return QStringLiteral("POCode");
    if (type == QLatin1String("PJ"))
        return QStringLiteral("Project");
    return QString();
}

// The lines of item id in column col (the list's condition). A nonzero id
// is plain equality: the same lines as ISNULL(col,0) = id, and the column's
// index can serve it (the ISNULL form reads every line of the period
// range); id 0 keeps the ISNULL form, which also takes the lines without
// the item. The opening batch keeps the ISNULL form: it reads the
// balances of the subtree's accounts, which their own index serves better.
QString IdEquals(const QString& col, int id)
{
    return id != 0 ? QStringLiteral("%1 = %2").arg(col).arg(id) : QStringLiteral("ISNULL(%1,0) = 0").arg(col);
}

} // namespace

QString ItemCondition(const platform::ClientDataSet& where)
{
    const QString type = Text(where, "ItemType");
    const int id = Number(where, "ItemID");
    const QString code = Text(where, "ItemCode");
    if (const QString col = IdColumn(type); !col.isEmpty()) {
        if (id > 0)
            return QStringLiteral("AND ISNULL(%1,0) = %2").arg(col).arg(id);
        if (!code.isEmpty())
            return QStringLiteral("AND CAST(ISNULL(%1,0) AS nvarchar(20)) = %2").arg(col, Quoted(code));
        return QStringLiteral("AND ISNULL(%1,0) <> 0").arg(col);
    }
    const QString col = CodeColumn(type);
    if (col.isEmpty())
        return QString();
    const QString value = type == QLatin1String("PJ") ? Text(where, "Project") : code;
    if (value.isEmpty())
        return QStringLiteral("AND ISNULL(%1,'') <> ''").arg(col);
    QString text = QStringLiteral("AND ISNULL(%1,'') = %2").arg(col, Quoted(value));
    if (type == QLatin1String("W"))
        text += QStringLiteral(" AND ISNULL(FTCode,'') = %1").arg(Quoted(Text(where, "ItemFTCode")));
    return text;
}

QString ListWhere(const platform::ClientDataSet& where)
{
    // Period range, account subtree, currency and posting condition as the
    // detailed ledger reads its lines.
    QString w = GLDetailedBatches::FilterWhere(where);
    w += QStringLiteral(" AND (ISNULL(DocStatus, '') <> 'CG' OR AutoTag = 'Y')");
    const QString type = Text(where, "ItemType");
    const QString idColumn = IdColumn(type), codeColumn = CodeColumn(type);
    if (!idColumn.isEmpty())
        w += QStringLiteral(" AND ") + IdEquals(idColumn, Number(where, "ItemID"));
    else if (!codeColumn.isEmpty())
        w += QStringLiteral(" AND ISNULL(%1,'') = %2").arg(codeColumn, Quoted(Text(where, "ItemCode")));
    return w;
}

OpeningParams MakeOpeningParams(const platform::ClientDataSet& where)
{
    OpeningParams out;
    const BookBatch::Params ledgerParams = GLDetailedBatches::OpeningParams(where, ledger::Flag(where, "DueTag"));
    for (const auto& p : ledgerParams) {
        if (p.first == QLatin1String("@PeriodID") || p.first == QLatin1String("@DueWhere"))
            out.plain.append(p);
        else
            out.coded.append(p);
    }
    out.coded.append({QStringLiteral("@ItemWhere"), ItemCondition(where)});
    return out;
}

QString OpeningText(const platform::ClientDataSet& where)
{
    const OpeningParams params = MakeOpeningParams(where);
    return BookBatch::FillOnce(BookBatch::Fill(BookBatch::Template(kTemplate), params.plain), params.coded);
}

ComeGoStatementRows::Opening FetchOpening(BookBatch::BatchRunner& runner, platform::ClientDataSet& initBalance,
                                          const platform::ClientDataSet& where)
{
    return GLDetailedBatches::FetchFilledOpening(runner, initBalance, OpeningText(where));
}

} // namespace ComeGoStatementSql
