// The price entry's routines (object type 3495), whose bodies live in
// server/routines/StockPriceEntry, put into the routine registry when the
// server core is loaded. Both need the full right on 3495.
//
//   P0001059 @EnterID: the recalculation after a save of entered prices.
//   InvEnterPriceBatch: the batch update of the price entry's filter, its
//     values as parameters in this order: @EnterID, @Price (a plain number
//     in the C locale; empty clears the prices), @BeginDate, @EndDate
//     ("yyyy-MM-dd"), @ObjType (0: all three kinds), @WithPriced (1: also
//     lines that have a price), the from and to codes of item class, item,
//     warehouse, department, employee, supplier and customer (14 texts),
//     the ten property values and @PropContains (ten "0"/"1", "1": the
//     value is contained, else equal). Returns one row: the lines changed.

#include "server/core/hooks/DocumentHooks.h"
#include "server/core/rights/RightMap.h"
#include "server/routines/StockPriceEntry.h"

#include "platform/core/Errors.h"
#include "platform/sql/RoutineRegistry.h"

namespace {

using platform::sql::Connection;
using platform::sql::RoutineParams;
using platform::sql::RoutineResult;

void RequireFullRight()
{
    if (DocumentHooks::SessionLevel(StockPriceEntry::ObjectType) != RightMap::FullLevel)
        throw platform::AccessError(RightMap::RefusalText());
}

QString TextAt(const RoutineParams& params, int i)
{
    if (i >= params.size() || params[i].value.IsEmpty())
        return {};
    return params[i].value.ToString().trimmed();
}

RoutineResult Recalculate(Connection& connection, RoutineParams& params)
{
    RequireFullRight();
    if (params.isEmpty() || params.front().value.IsEmpty())
        throw platform::SqlError(
            QStringLiteral("Procedure or function 'P0001059' expects parameter '@EnterID', which was not supplied."));
    StockPriceEntry::Recalculate(connection, params.front().value.ToInt());
    return {};
}

QDate DateAt(const RoutineParams& params, int i, const char* name)
{
    const QDate d = QDate::fromString(TextAt(params, i).left(10), Qt::ISODate);
    if (!d.isValid())
        throw platform::SqlError(QStringLiteral("InvEnterPriceBatch: '%1' is no date (yyyy-MM-dd).")
                                     .arg(QLatin1String(name)));
    return d;
}

RoutineResult BatchUpdate(Connection& connection, RoutineParams& params)
{
    RequireFullRight();
    constexpr int Count = 31;
    if (params.size() != Count)
        throw platform::SqlError(QStringLiteral("Procedure or function 'InvEnterPriceBatch' expects %1 parameters.")
                                     .arg(Count));
    StockPriceEntry::BatchFilter f;
    f.enterID = params[0].value.IsEmpty() ? 0 : params[0].value.ToInt();
    if (f.enterID <= 0)
        throw platform::SqlError(QStringLiteral("InvEnterPriceBatch: '@EnterID' must be a positive entry number."));
    if (const QString price = TextAt(params, 1); !price.isEmpty()) {
        const auto value = platform::Decimal::FromString(price);
        if (!value)
            throw platform::SqlError(QStringLiteral("InvEnterPriceBatch: '@Price' is no number: %1").arg(price));
        if (value->Sign() < 0)
            throw platform::DataError(QStringLiteral("单价不可为负数。"));
        f.price = *value;
    }
    f.begin = DateAt(params, 2, "@BeginDate");
    f.end = DateAt(params, 3, "@EndDate");
    f.objType = TextAt(params, 4).toInt();
    f.withPriced = TextAt(params, 5).toInt() != 0;
    StockPriceEntry::CodeRange* ranges[] = {&f.itemClass, &f.item,     &f.warehouse, &f.department,
                                            &f.employee,  &f.supplier, &f.customer};
    for (int r = 0; r < 7; ++r) {
        ranges[r]->from = TextAt(params, 6 + 2 * r);
        ranges[r]->to = TextAt(params, 7 + 2 * r);
    }
    const QString contains = TextAt(params, 30);
    for (int j = 0; j < 10; ++j) {
        f.props[j] = TextAt(params, 20 + j);
        f.propContains[j] = contains.mid(j, 1) == u"1";
    }
    RoutineResult result;
    platform::sql::ResultColumn column;
    column.name = QStringLiteral("Changed");
    column.type = platform::FieldType::Integer;
    result.columns.append(column);
    result.rows.push_back({platform::Variant(StockPriceEntry::BatchUpdate(connection, f))});
    return result;
}

[[maybe_unused]] const bool registered = [] {
    platform::sql::RoutineRegistry::Global()->Register(QStringLiteral("P0001059"), Recalculate);
    platform::sql::RoutineRegistry::Global()->Register(QStringLiteral("InvEnterPriceBatch"), BatchUpdate);
    return true;
}();

} // namespace
