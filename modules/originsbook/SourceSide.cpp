/*
 * Supplies two fixed tables, one per side, and the quoting of typed condition text; callers pick a
 * side once and read names and flags from it.
 */
#include "modules/originsbook/SourceSide.h"

#include "platform/sql/SqlLiteral.h"

namespace originsbook {

const SourceSide& SupplierSide()
{
    // Values are matched to the SourceSide members by position alone, so a member added or moved
    // there must be changed in both tables. Static storage keeps the reference held by the list
    // form valid.
    static const SourceSide side{3611,           "PurSource",  "QX_DMPurSource", "SupplierID",
                                 "SuppCode",     "SuppName",   "SuppPDesc",      "供应商",
                                 "QX_BMListSupplier", " ORDER BY LastPurDate Desc", "QX_BMListBuyMateriel",
                                 "IsBuy = 1", "PurUM",      "PurUMName",      false,
                                 true};
    return side;
}

const SourceSide& CustomerSide()
{
    // The two closing flags are the reverse of the supplier's: copiesClass is true, zeroesQtyPrice
    // false.
    static const SourceSide side{3612,           "SalSource",  "QX_DMSalSource", "CustomerID",
                                 "CustCode",     "CustName",   "CustPDesc",      "客户",
                                 "QX_BMListCustomer", " ORDER BY LastSalDate Desc", "QX_BMListSalMateriel",
                                 "IsSale = 1", "SalUM",     "SalUMName",      true,
                                 false};
    return side;
}

QString Literal(const QString& prefix, const QString& text, const QString& suffix)
{
    // Joining comes before quoting, so "%" with O'B becomes one literal whose inner quote stays
    // text.
    return platform::sql::QuotedLiteral(prefix + text + suffix);
}

} // namespace originsbook
