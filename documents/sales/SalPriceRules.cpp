/*
 * Builds the filter texts and does the arithmetic that TSalEntryDM uses to price lines and check
 * approvals. Nothing here keeps state or opens a dataset: the caller passes header values in, runs
 * the text and feeds the rates it read to CombineDiscount.
 */
#include "documents/sales/SalPriceRules.h"

#include "documents/entry/EntryData.h"

namespace SalPriceRules {

PriceFor PriceForOf(const QString& code)
{
    bool ok = false;
    const int n = code.trimmed().toInt(&ok);
    // " 2 " gives Lists; "7", "abc" and an empty text give None. The range test keeps the cast
    // within the enumerators.
    return ok && n >= 1 && n <= 6 ? static_cast<PriceFor>(n) : PriceFor::None;
}

int ListCode(int code)
{
    return code == 0 ? 1 : code;
}

namespace {

QString Id(int value)
{
    return QString::number(value);
}

// "(Column IS NULL OR Column = 'value')"
QString ScopeTest(const char* column, const QString& value)
{
    const QString name = QLatin1String(column);
    return u'(' + name + QStringLiteral(" IS NULL OR ") + name + QStringLiteral(" = ") + EntryData::Quoted(value) +
           u')';
}

} // namespace

QString PriceListsWhere(const Scope& s)
{
    // One arg call fills all the places in a single pass, so a "%1" inside an organisation code is
    // not replaced again.
    return QStringLiteral("WHERE (DocStatus <> 'CG') AND ((PLCode = 1) OR (PLCode = %1) OR (%2 AND %3 AND %4 AND %5))")
        .arg(Id(s.plCode), ScopeTest("OGCode", s.ogCode), ScopeTest("DCCode", s.dcCode), ScopeTest("SACode", s.saCode),
             ScopeTest("SOCode", s.soCode));
}

QString DiscountListsWhere(const Scope& s)
{
    // The price list code is part of this test, so CheckPriceLists settles PLCode before it runs
    // CheckDiscountLists.
    return QStringLiteral("WHERE (DocStatus <> 'CG') AND (DiscCode = 1 OR DiscCode = %1 OR (PLCode = %2 AND "
                          "((DiscObj = 'A') OR (DiscObj = 'C' AND CustomerID = %3) OR (DiscObj = 'G' AND "
                          "CustGroupID = %4))))")
        .arg(Id(s.discCode), Id(s.plCode), Id(s.customerID), Id(s.custGroupID));
}

QString ListItemWhere(const char* keyColumn, int code, int partID)
{
    return QStringLiteral("WHERE %1 = %2 AND PartID = %3").arg(QLatin1String(keyColumn), Id(code), Id(partID));
}

QString BreakWhere(const char* keyColumn, int code, int partID, const Decimal& qty)
{
    // With breaks at 10 and 50, a quantity of 30 finds the row of 10; below 10 no row comes back.
    return QStringLiteral("TOP 1 WHERE %1 = %2 AND PartID = %3 AND MinQty <= %4 ORDER BY MinQty DESC")
        .arg(QLatin1String(keyColumn), Id(code), Id(partID), QtyLiteral(qty));
}

QString QtyLiteral(const Decimal& qty)
{
    return qty.ToString();
}

Decimal CombineDiscount(const QString& comb, const Decimal& current, const Decimal& r, int percentDigits)
{
    // With current 10 and r 5, H gives 10, L 5, A 7.5 (given a decimal digit) and T 15.
    const QString c = comb.trimmed().toUpper();
    if (c == u"H")
        return r > current ? r : current;
    // Zero means no discount here, so it never wins as the lower rate.
    if (c == u"L")
        return !r.IsZero() && (r < current || current.IsZero()) ? r : current;
    if (c == u"A") {
        if (current.IsZero())
            return r;
        return r.IsZero() ? current : Decimal::Divide(r + current, Decimal::FromInteger(2), percentDigits);
    }
    if (c == u"T")
        return current + r;
    return current;
}

Decimal AvailableCredit(const CreditFigures& f)
{
    // The result can be negative; CreditRefusal refuses only a total above it, so an equal total
    // passes.
    return f.creditValue - f.custBalance - f.dlvBalance + f.advance + f.loanBalance + f.returnBalance;
}

bool CreditCheckedType(int objType)
{
    return objType == 8102 || objType == 8103 || objType == 8106;
}

bool MinimumPriceType(int objType)
{
    return objType == 8101 || objType == 8105 || objType == 8109;
}

QString MinimumPriceText(int itNum, const QString& itDesc, const QString& itemWord)
{
    return QStringLiteral("价格限制：第") + QString::number(itNum) + QStringLiteral("行") + itDesc + itemWord +
           QStringLiteral("的销售价格小于最低限制销售价。");
}

} // namespace SalPriceRules
