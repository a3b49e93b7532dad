#pragma once
// The rules of the value bills' lines, in exact decimals, apart from the
// datasets so that the data modules and their tests share them:
//
// - The cost allocation (3506): a line's book cost DocCost = DocPrice x Qty
//   (amount decimals) while both are set, else as typed; the allocation
//   ItTotal = Price x Qty x ExchRate, or the typed amount, which is kept as
//   typed (Price then being its rounded share per unit); the new cost
//   FactCost = DocCost + ItTotal after every change. Zeros are stored as
//   null.
// - The form conversion (3505): the checks of its lines, with the cost
//   rates of the "C" lines summed in exact decimals at six places and
//   compared with 100 (33.333333 three times fails, 12.345678 + 87.654322
//   passes); a new line is a "C" line when it is line 1, else a "D" line.

#include "platform/core/Decimal.h"

#include <QString>

#include <optional>
#include <vector>

namespace ValueBillRules {

struct CostLine {
    platform::Decimal qty;
    platform::Decimal docPrice;
    platform::Decimal docCost;
    platform::Decimal price;
    platform::Decimal itTotal;
    platform::Decimal factCost;
    platform::Decimal exchRate = platform::Decimal::FromUnits(1, 0);
};

struct Digits {
    int qty = 6;
    int price = 2;
    int amount = 2;
};

// Price rounded, ItTotal from it, DocCost from DocPrice x Qty while both
// are not 0, FactCost = DocCost + ItTotal.
void CalcCostLine(CostLine& line, const Digits& digits);
// A typed allocation amount: Price = amount / Qty / ExchRate (rounded to
// the price decimals) when Qty is not 0, the line recomputed, and ItTotal
// the typed amount; FactCost = DocCost + that amount.
void CostAmountEntered(CostLine& line, const platform::Decimal& amount, const Digits& digits);

// The first failing check of a cost allocation's lines, empty when they
// pass; the item word is the account set's (CaptionPartName).
struct CostCheckLine {
    QString itDesc;
    QString whCode;
    platform::Decimal itTotal;
    int jrnlAcctID = 0;
};
QString CheckCostLines(const std::vector<CostCheckLine>& lines, const QString& itemWord);

// A form conversion's line for its checks.
struct ConversionLine {
    QString itDesc;
    QString builtup;
    platform::Decimal qty;
    QString umName;
    QString whCode;
    platform::Decimal costRate;
};
QString CheckConversionLines(const std::vector<ConversionLine>& lines, const QString& itemWord);
// The cost rates sum to 100 exactly, at six decimals.
bool RatesMakeHundred(const std::vector<platform::Decimal>& rates);
// The kind of a newly filled line: "C" for line 1, else "D".
QString NewLineKind(int itNum);
// The stock direction of a line for its batch and serial records: "A" into
// stock, "D" out of it, by the header's DocType ("01": "C" lines in).
QString LineBearing(const QString& docType, const QString& builtup);

} // namespace ValueBillRules
