// Quantities and prices between units of an item, through the account
// set's procedures P0000003 and P0000004 (server/routines).

#include "server/core/ServiceModule.h"
#include "server/core/ServiceSupport.h"

#include "platform/core/Errors.h"
#include "platform/sql/RoutineRegistry.h"

using platform::ParamDirection;
using platform::Variant;
using platform::sql::RoutineParams;

namespace {

using ServiceSupport::MessageOf;

// The order of the list is a contract with the callers, who read results back by position: @Qty
// sits at index 3, and PriceConvert appends @Price behind it at index 4. A parameter added in
// front would shift both. @Qty goes in as the quantity to convert and comes back converted.
RoutineParams ConvertParams(int partID, const QString& sumCode, const QString& dumCode, double qty)
{
    return {{QStringLiteral("@PartID"), ParamDirection::Input, Variant(partID)},
            {QStringLiteral("@SUMCode"), ParamDirection::Input, Variant(sumCode)},
            {QStringLiteral("@DUMCode"), ParamDirection::Input, Variant(dumCode)},
            {QStringLiteral("@Qty"), ParamDirection::InputOutput, Variant(qty)}};
}

// An output the routine left empty counts as 0.0.
double Output(const RoutineParams& params, int index)
{
    const Variant& v = params[index].value;
    return v.IsEmpty() ? 0.0 : v.ToDouble();
}

} // namespace

// A failure also returns 0, so the result alone can't tell it from a true zero; m_lastError is
// cleared only on success.
double TZarnServiceNWA::UnitConvert(int partID, const QString& sumCode, const QString& dumCode, double qty)
{
    try {
        RequireConnection();
        RoutineParams params = ConvertParams(partID, sumCode, dumCode, qty);
        m_connection->Routines().Call(*m_connection, u"P0000003;1", params);
        const double result = Output(params, 3);
        m_lastError.clear();
        return result;
    } catch (const std::exception& e) {
        StoreCallFailure(MessageOf(e));
        return 0;
    }
}

// Both arguments are overwritten only after the routine has returned, so a failing call gives -1
// and leaves the caller's values as they were.
int TZarnServiceNWA::PriceConvert(int partID, const QString& sumCode, const QString& dumCode, double& qty,
                                  double& price)
{
    try {
        RequireConnection();
        RoutineParams params = ConvertParams(partID, sumCode, dumCode, qty);
        params.append({QStringLiteral("@Price"), ParamDirection::InputOutput, Variant(price)});
        m_connection->Routines().Call(*m_connection, u"P0000004;1", params);
        qty = Output(params, 3);
        price = Output(params, 4);
        m_lastError.clear();
        return 0;
    } catch (const std::exception& e) {
        StoreCallFailure(MessageOf(e));
        return -1;
    }
}
