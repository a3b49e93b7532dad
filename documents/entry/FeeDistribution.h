#pragma once
// Document fees spread over the document lines, as exact decimals.
//
// Every fee line carries an amount in local currency and one in document
// currency and a distribution method; the lines receive their shares in both
// currencies (DistrbSum, DistrbSumFC). Local shares are rounded to the
// session's local-currency decimals, document shares to the document's
// decimals, half away from zero. The shares of one fee add up to the fee
// exactly in both currencies: the last line takes what the others left.
//
//   "A"  equal shares: line i of n takes round(left / (n - i + 1))
//   "S"  in proportion to the line totals over the document's net totals
//        (ItTotal / NetTotal locally, ItTotalFC / NetTotalFC in document
//        currency); a net total of 0 puts that currency's fee on the last line
//   "Q"  in proportion to the quantities over their sum; a sum of 0 puts the
//        fee on the last line
//   "W"  in proportion to the line weights (Weight1) over their sum; a sum of
//        0 (a side whose lines carry no weight) puts the fee on the last line
//   "V"  volume: no line has a measure, so the last line takes the whole fee
//   any other code ("N")  not distributed
//
// The document data module reads the fee lines and the filled lines into
// these structures, calls DistributeFees and writes the shares back.

#include "platform/core/Decimal.h"

#include <QString>

#include <vector>

namespace FeeDistribution {

using platform::Decimal;

struct FeeAmount {
    QString method; // DistrbMthd
    Decimal local;  // LineTotal
    Decimal docCur; // LineTotalFC
};

struct LineMeasure {
    Decimal total;  // ItTotal
    Decimal docCur; // ItTotalFC
    Decimal qty;    // Qty
    Decimal weight; // Weight1 (0 where the lines have none)
};

struct NetTotals {
    Decimal local;  // NetTotal
    Decimal docCur; // NetTotalFC
};

struct Digits {
    int local = 2;  // CURDIGIT
    int docCur = 2; // DeciDigit
};

struct Share {
    Decimal local;  // DistrbSum
    Decimal docCur; // DistrbSumFC
    friend bool operator==(const Share&, const Share&) = default;
};

// The shares of one fee, one per line (empty when there are no lines).
std::vector<Share> DistributeFee(const FeeAmount& fee, const std::vector<LineMeasure>& lines, const NetTotals& net,
                                 const Digits& digits);

// The sum of the shares of all fees per line: the lines' new DistrbSum and
// DistrbSumFC.
std::vector<Share> DistributeFees(const std::vector<FeeAmount>& fees, const std::vector<LineMeasure>& lines,
                                  const NetTotals& net, const Digits& digits);

// A fee line after the document rate changed: the document amounts follow
// the local ones (LineTotal / DocRate, TaxSum / DocRate, rounded to the
// document's decimals); PaidFC follows LineTotalFC in proportion, new / old,
// 0 when the old one is 0. A rate of 0 counts as 1.
struct FeeAtRate {
    Decimal lineTotalFC;
    Decimal taxSumFC;
    Decimal paidFC;
};
FeeAtRate RecomputeAtRate(const Decimal& lineTotal, const Decimal& taxSum, const Decimal& oldLineTotalFC,
                          const Decimal& paidFC, const Decimal& docRate, int docDigits);

} // namespace FeeDistribution
