/*
 * Computes and checks the lines of value bills on plain structs and values, with no dataset
 * access. CalcCostLine is the common recalculation, and CostAmountEntered runs it before putting
 * the typed amount back. The two line checks stop at the first failure and return its message, so
 * an empty string means the lines pass.
 */
#include "documents/stock/ValueBillRules.h"

using platform::Decimal;

namespace ValueBillRules {

void CalcCostLine(CostLine& line, const Digits& digits)
{
    line.qty = line.qty.Round(digits.qty);
    // Quantity and price are rounded before they are multiplied, so the amounts follow from the
    // stored figures.
    line.price = line.price.Round(digits.price);
    line.itTotal = (line.price * line.qty * line.exchRate).Round(digits.amount);
    // With either factor zero, the existing docCost stays, which preserves a typed book cost.
    if (!line.qty.IsZero() && !line.docPrice.IsZero())
        line.docCost = (line.docPrice * line.qty).Round(digits.amount);
    line.factCost = line.docCost + line.itTotal;
}

void CostAmountEntered(CostLine& line, const Decimal& amount, const Digits& digits)
{
    const Decimal typed = amount.Round(digits.amount);
    // A zero rate counts as 1 here to avoid dividing by zero.
    const Decimal rate = line.exchRate.IsZero() ? Decimal::FromUnits(1, 0) : line.exchRate;
    if (!line.qty.IsZero())
        line.price = Decimal::Divide(typed, line.qty * rate, digits.price);
    CalcCostLine(line, digits);
    // The typed amount is what the line allocates; the price is its share
    // per unit, rounded.
    line.itTotal = typed;
    // CalcCostLine summed factCost from its own itTotal, so it must be summed again.
    line.factCost = line.docCost + line.itTotal;
}

QString CheckCostLines(const std::vector<CostCheckLine>& lines, const QString& itemWord)
{
    if (lines.empty())
        return QStringLiteral("没有输入凭证行数据！");
    for (const CostCheckLine& l : lines) {
        if (l.itDesc.trimmed().isEmpty())
            return QStringLiteral("需要输入") + itemWord + QStringLiteral("描述。");
        if (l.whCode.trimmed().isEmpty())
            return QStringLiteral("需要输入") + itemWord + QStringLiteral("的调价仓库。");
        if (l.itTotal.IsZero())
            return QStringLiteral("需要输入") + itemWord + QStringLiteral("的调价金额。");
        if (l.jrnlAcctID == 0)
            return QStringLiteral("需要输入") + itemWord + QStringLiteral("的调价科目。");
    }
    return {};
}

bool RatesMakeHundred(const std::vector<Decimal>& rates)
{
    Decimal sum;
    for (const Decimal& r : rates)
        sum += r.Round(6);
    return sum == Decimal::FromUnits(100, 0);
}

QString CheckConversionLines(const std::vector<ConversionLine>& lines, const QString& itemWord)
{
    const QString need = QStringLiteral("需要输入") + itemWord;
    std::vector<Decimal> productRates;
    bool materials = false;
    for (const ConversionLine& l : lines) {
        if (l.itDesc.trimmed().isEmpty())
            return need + QStringLiteral("描述。");
        if (l.builtup.trimmed().isEmpty())
            return need + QStringLiteral("类型。");
        if (l.qty.IsZero())
            return need + QStringLiteral("数量。");
        if (l.umName.trimmed().isEmpty())
            return need + QStringLiteral("的计量单位。");
        if (l.whCode.trimmed().isEmpty())
            return need + QStringLiteral("的仓库。");
        // Only "C" lines contribute a cost rate; rates on other lines are ignored.
        if (l.builtup == QLatin1String("C"))
            productRates.push_back(l.costRate);
        else if (l.builtup == QLatin1String("D"))
            materials = true;
    }
    if (productRates.empty())
        return QStringLiteral("需要输入产品行。");
    if (!materials)
        return QStringLiteral("需要输入产品所使用的原材料行。");
    if (!RatesMakeHundred(productRates))
        return QStringLiteral("输入产品总成本分摊率必须等于100。");
    return {};
}

QString NewLineKind(int itNum) { return itNum == 1 ? QStringLiteral("C") : QStringLiteral("D"); }

QString LineBearing(const QString& docType, const QString& builtup)
{
    const bool productIn = docType == QLatin1String("01");
    const bool product = builtup == QLatin1String("C");
    // For "01", "C" gives "A" and "D" gives "D"; any other docType swaps them.
    return product == productIn ? QStringLiteral("A") : QStringLiteral("D");
}

} // namespace ValueBillRules
