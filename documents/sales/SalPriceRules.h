#pragma once
// The pricing rules of sales documents as pure functions (no datasets, no
// server): the command texts of the price-list, discount-list and break
// look-ups, how a list's discount meets a price-break discount, the net
// price, the customer's available credit and the minimum-price test.
// TSalEntryDM (documents/sales/SalPricing.cpp) runs them on its datasets.
//
// Texts (organisation codes) enter the command texts as quoted literals
// with their quotes doubled (EntryData::Quoted), ids as integers and a
// quantity as a plain decimal number with a point.

#include "controls/QXPriceRules.h"
#include "platform/core/Decimal.h"

#include <QString>

namespace SalPriceRules {

using platform::Decimal;

// The sales option PriceFor: where the default price of a new line comes
// from.
enum class PriceFor {
    None = 1,         // "不取默认值"
    Lists = 2,        // "按价目表及折扣定价"
    LastToCustomer = 3, // "取最近客户售价"
    LastSale = 4,     // "取最近售价"
    CustomerItem = 5, // "取客户存货表价格"
    BasePrice = 6,    // "取销售基础价格"
};
// The option's code ("1" to "6"); anything else counts as "1".
PriceFor PriceForOf(const QString& code);

// The header's pricing terms.
struct Scope {
    int plCode = 0;
    int discCode = 0;
    int customerID = 0;
    int custGroupID = 0;
    // Sales organisation, channel, area and office; an empty one compares
    // as the empty text.
    QString ogCode;
    QString dcCode;
    QString saCode;
    QString soCode;
};

// A price or discount list code of the header: 0 (or none) counts as 1.
int ListCode(int code);

// The price lists that apply to the header: not drafts, and list 1, the
// header's list, or each scope column null or equal to the header's value.
QString PriceListsWhere(const Scope& scope);
// The discount lists that apply: not drafts, and list 1, the header's
// list, or of the header's price list for all customers ("A"), the
// customer ("C") or its group ("G").
QString DiscountListsWhere(const Scope& scope);
// The items of a list: keyColumn "PLCode" or "DiscCode".
QString ListItemWhere(const char* keyColumn, int code, int partID);
// The break of a list item that applies to the quantity: the one with the
// largest MinQty not above it.
QString BreakWhere(const char* keyColumn, int code, int partID, const Decimal& qty);
// A quantity as a plain decimal number ("12", "0.125", "-3.5").
QString QtyLiteral(const Decimal& qty);

// How a discount list's rate r meets the discount a price break gave
// (current), by the list's Comb: "H" the higher, "L" the lower non-zero
// one, "A" their mean (r alone when current is 0; rounded to
// percentDigits), "T" their sum; any other code keeps current.
Decimal CombineDiscount(const QString& comb, const Decimal& current, const Decimal& r, int percentDigits);

// FixPrice less DiscPrcnt percent of it; rounded to digits when digits is
// 0 or more, exact for a negative digits.
using QXUtils::NetPrice;   // controls/QXPriceRules, shared with the server's repricing

// The credit figures of a customer (QX_BMListCustomer).
struct CreditFigures {
    Decimal creditValue;
    Decimal custBalance;
    Decimal dlvBalance;
    Decimal advance;
    Decimal loanBalance;
    Decimal returnBalance;
};
// CreditValue - CustBalance - DlvBalance + Advance + LoanBalance +
// ReturnBalance.
Decimal AvailableCredit(const CreditFigures& figures);
// The object types whose approval the credit check guards (deliveries,
// invoices, consignment deliveries).
bool CreditCheckedType(int objType);
inline const QString& CreditMissingText()
{
    static const QString text = QStringLiteral("客户信用余额检查错误。");
    return text;
}
inline const QString& CreditShortText()
{
    static const QString text = QStringLiteral("客户信用余额不足，无法继续进行此销售业务的处理。");
    return text;
}

// The object types whose lines are held to the minimum sales price
// (orders, quotations, retail sales).
bool MinimumPriceType(int objType);
// The minimum-price refusal of a line.
QString MinimumPriceText(int itNum, const QString& itDesc, const QString& itemWord);

} // namespace SalPriceRules
