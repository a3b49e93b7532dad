#pragma once
// The arithmetic of a cash count sheet on its datasets, without widgets,
// shared by the list (TillCheckBForm.h) and the entry dialog
// (TillCheckEForm.h).
//
// Lines (QX_FINDocCashCheckIt rows) hold per denomination the bundles
// counted of bundle size N (PackQtyN) and their money CheckValue. The
// money of a quantity is qty × pieces of the bundle (CashPackValue of the
// N-th QX_TillPack row) × face value (CashParValue), in exact decimals
// rounded to the currency's decimals; a line's value, a bundle's total
// (CashPackSUM, on the client only) and the sheet's total are exact sums
// of those, so 3 × 0.1 is 0.30. Zero quantities and values are NULL.
//
// The total row "合计金额" is a client row only, always last, marked by a
// CheckID of −1 − (rows before it) (−2 or less; a new sheet's lines carry
// −1), its ParOrder rows before + 100000 and a new GUID as CashParCode;
// CheckValue is the sum of the bundles' totals. Its quantity cells show
// bundle N's total (TotalText; the quantity columns are whole numbers, so
// the row itself leaves them empty).

#include "platform/core/Decimal.h"

#include <QString>

namespace platform {
class ClientDataSet;
}

namespace till::countsheet {

constexpr const char* TotalCaption = "合计金额";

// What a line takes from its sheet.
struct Sheet {
    int checkID = -1;
    QString currCode, format;
    int deciDigit = 2;
};

// The current row is the total row (by its marker).
bool IsTotalRow(const platform::ClientDataSet& lines);

// Money of qty bundles of bundle size n (1-based) on the current line.
platform::Decimal PackMoney(const platform::ClientDataSet& lines, const platform::ClientDataSet& packs, int n, int digits);

// Appends one line per denomination of pars (in their order) for sheet.
void AppendDenominations(platform::ClientDataSet& lines, const platform::ClientDataSet& pars, const Sheet& sheet);

// Recomputes the current line's CheckValue from its quantities.
void RecomputeLine(platform::ClientDataSet& lines, const platform::ClientDataSet& packs, int digits);

// Recomputes CashPackSUM of every bundle and adds or refreshes the total
// row (none when there are no lines); the cursor goes to the first line.
// withCurrency also writes CurrCode and DeciDigit into the total row.
void RefreshTotals(platform::ClientDataSet& lines, platform::ClientDataSet& packs, const Sheet& sheet, bool withCurrency);

// Bundle n's total as text (unformatted), empty when zero.
QString TotalText(const platform::ClientDataSet& packs, int n);

// Sets quantity n of the current line (0 or empty: NULL) and recomputes the
// line, the bundle totals and the total row; the cursor stays.
void SetPackQty(platform::ClientDataSet& lines, platform::ClientDataSet& packs, const Sheet& sheet, int n,
                const platform::Variant& value);

} // namespace till::countsheet
