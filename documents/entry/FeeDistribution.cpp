/*
 * Splits each fee over the document lines and adds up what every line receives. DistributeFees
 * calls DistributeFee once per fee; that rounds the amounts, picks Equal or Proportional by method
 * code and runs it separately for each currency. RecomputeAtRate stands apart and only converts
 * one fee line to a new rate. Nothing is kept between calls, so results depend on the arguments
 * alone.
 */
#include "documents/entry/FeeDistribution.h"

#include "framework/common/doctools/PartLineRules.h"

namespace FeeDistribution {

namespace {

// Shares in proportion to weight[i] / total for lines 1 .. n-1, the last
// line taking what is left; a total of 0 puts the whole amount on the last
// line.
void Proportional(const Decimal& amount, const std::vector<Decimal>& weight, const Decimal& total, int digits,
                  std::vector<Decimal>& out)
{
    // n must be at least 1, since out[n - 1] is written unconditionally; DistributeFee returns
    // early for an empty line list.
    const std::size_t n = weight.size();
    Decimal given;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const Decimal share = total.IsZero() ? Decimal() : Decimal::Divide(amount * weight[i], total, digits);
        out[i] = share;
        given += share;
    }
    // Rounding differences end up here: 100 over weights 1, 1, 1 with 2 digits gives 33.33, 33.33
    // and 33.34. The same holds for any gap between total and the real sum of the weights.
    out[n - 1] = (amount - given).Round(digits);
}

// Divides what is left by the lines still to serve, so rounding errors even out along the way: 100
// over 3 lines gives 33.33, then 66.67 / 2 = 33.34, then 33.33. The last divisor is 1, which hands
// out the exact rest.
void Equal(const Decimal& amount, std::size_t n, int digits, std::vector<Decimal>& out)
{
    Decimal left = amount;
    for (std::size_t i = 0; i < n; ++i) {
        const Decimal share = Decimal::Divide(left, Decimal::FromInteger(static_cast<std::int64_t>(n - i)), digits);
        out[i] = share;
        left -= share;
    }
}

} // namespace

std::vector<Share> DistributeFee(const FeeAmount& fee, const std::vector<LineMeasure>& lines, const NetTotals& net,
                                 const Digits& digits)
{
    const std::size_t n = lines.size();
    std::vector<Share> shares(n);
    if (n == 0)
        return shares;
    // Rounded before the split, so that the remainder on the last line is itself a valid amount at
    // these digits.
    const Decimal local = fee.local.Round(digits.local);
    const Decimal docCur = fee.docCur.Round(digits.docCur);
    std::vector<Decimal> outLocal(n), outDoc(n);
    const QString method = fee.method.trimmed().toUpper();
    if (method == QLatin1String("A")) {
        Equal(local, n, digits.local, outLocal);
        Equal(docCur, n, digits.docCur, outDoc);
    } else if (method == QLatin1String("S")) {
        std::vector<Decimal> wLocal(n), wDoc(n);
        for (std::size_t i = 0; i < n; ++i) {
            wLocal[i] = lines[i].total;
            wDoc[i] = lines[i].docCur;
        }
        Proportional(local, wLocal, net.local, digits.local, outLocal);
        Proportional(docCur, wDoc, net.docCur, digits.docCur, outDoc);
    } else if (method == QLatin1String("Q") || method == QLatin1String("V") || method == QLatin1String("W")) {
        // Volume has no measure on the lines: every weight is 0 and the last
        // line takes the fee.
        std::vector<Decimal> weight(n);
        Decimal total;
        for (std::size_t i = 0; i < n; ++i) {
            weight[i] = method == QLatin1String("Q")   ? lines[i].qty
                        : method == QLatin1String("W") ? lines[i].weight
                                                       : Decimal();
            total += weight[i];
        }
        Proportional(local, weight, total, digits.local, outLocal);
        Proportional(docCur, weight, total, digits.docCur, outDoc);
    } else {
        return shares;
    }
    for (std::size_t i = 0; i < n; ++i)
        shares[i] = Share{outLocal[i], outDoc[i]};
    return shares;
}

std::vector<Share> DistributeFees(const std::vector<FeeAmount>& fees, const std::vector<LineMeasure>& lines,
                                  const NetTotals& net, const Digits& digits)
{
    std::vector<Share> sum(lines.size());
    for (const FeeAmount& fee : fees) {
        const std::vector<Share> shares = DistributeFee(fee, lines, net, digits);
        for (std::size_t i = 0; i < sum.size(); ++i) {
            sum[i].local = (sum[i].local + shares[i].local).Round(digits.local);
            sum[i].docCur = (sum[i].docCur + shares[i].docCur).Round(digits.docCur);
        }
    }
    return sum;
}

FeeAtRate RecomputeAtRate(const Decimal& lineTotal, const Decimal& taxSum, const Decimal& oldLineTotalFC,
                          const Decimal& paidFC, const Decimal& docRate, int docDigits)
{
    // Keeps the divisions below away from a zero divisor.
    const Decimal rate = docRate.IsZero() ? Decimal::FromInteger(1) : docRate;
    FeeAtRate out;
    out.lineTotalFC = Decimal::Divide(lineTotal, rate, docDigits);
    out.taxSumFC = Decimal::Divide(taxSum, rate, docDigits);
    // Multiplies before dividing, so only the result is rounded: paid 70 of an old 140 becomes 70
    // * 100 / 140 = 50 when the new total is 100.
    out.paidFC = PartLineRules::SafeQuotient(paidFC * out.lineTotalFC, oldLineTotalFC, docDigits);
    return out;
}

} // namespace FeeDistribution
