/*
 * Maps document types, rule codes and prices to values through functions that keep no state here,
 * so they can be called in any order. An empty optional or a null pointer means there is no value,
 * which callers must keep apart from zero. Types are compared by number, and an unlisted one gets
 * that empty answer or false.
 */
#include "documents/purchase/PurRules.h"

#include "documents/entry/EntryData.h"

namespace PurRules {

QString MemoText(const QString& code, const QString& name, bool forCode, bool forName)
{
    return EntryData::PartnerMemoText(code, name, forCode, forName);
}

std::optional<QString> JournalMemo(int objType, bool cashBill, const QString& memoText)
{
    const char16_t* prefix = nullptr;
    switch (objType) {
    case 3301: prefix = u"采购订单 - "; break;
    case 3302: prefix = u"收货 - "; break;
    case 3303: prefix = cashBill ? u"采购 + 付款 - " : u"采购 - "; break;
    case 3304: prefix = u"采购退货 - "; break;
    case 3305: prefix = u"询价 / 供应商报价 - "; break;
    case 3307: prefix = cashBill ? u"贷项采购 + 退款 - " : u"贷项采购 - "; break;
    case 3310: prefix = u"进口 - "; break;
    case 3312: prefix = u"以往未清收货 - "; break;
    default: return std::nullopt;
    }
    return QString::fromUtf16(prefix) + memoText;
}

bool DueDateFromCredit(int objType)
{
    return objType == 3303 || objType == 3307;
}

std::optional<Decimal> HeaderDiscount(const Decimal& supplierDiscount)
{
    if (supplierDiscount.IsZero() || supplierDiscount == Decimal::FromInteger(100))
        return std::nullopt;
    return supplierDiscount;
}

DefaultPrices DefaultPrice(const QString& priceFor, const PriceSources& sources, const Decimal& exchRate,
                           int priceDigits)
{
    // A zero or negative rate counts as 1, which keeps the division defined; at rate 7 a price of
    // 70 becomes 10.
    const Decimal rate = exchRate > Decimal() ? exchRate : Decimal::FromInteger(1);
    const auto converted = [&](const Decimal& price) { return Decimal::Divide(price, rate, priceDigits); };
    DefaultPrices out;
    Decimal fix;
    const auto take = [&](const Decimal& price) {
        // The rounded result decides whether a price counts as found: 0.004 at rate 1 with 2
        // digits becomes 0, so the last purchase price is still tried below.
        fix = converted(price);
        out.fixPrice = fix;
    };
    const QString rule = priceFor.trimmed();
    if (rule == QLatin1String("1"))
        return out;
    // A fee price alone does not stop the fallback, since only fix is tested there.
    if (rule == QLatin1String("5") && sources.sourceFound) {
        if (!sources.sourcePrice.IsZero())
            take(sources.sourcePrice);
        if (!sources.sourceFeePrice.IsZero())
            out.feePrice = converted(sources.sourceFeePrice);
    } else if (rule == QLatin1String("3") && !sources.basePrice.IsZero()) {
        take(sources.basePrice);
    } else if (rule == QLatin1String("4") && !sources.lowPrice.IsZero()) {
        take(sources.lowPrice);
    }
    if (fix.IsZero() && !sources.lastPrice.IsZero())
        take(sources.lastPrice);
    return out;
}

const char* PriceLimitOption(int objType)
{
    switch (objType) {
    case 3301: return "OrderTag";
    case 3302: return "ReceiptTag";
    case 3303: return "InvoiceTag";
    default: return nullptr;
    }
}

Decimal PriceForLimit(const Decimal& price, const Decimal& exchRate, const Decimal& docRate, int docDigits)
{
    const Decimal rate = docRate.IsZero() ? Decimal::FromInteger(1) : docRate;
    // Multiplied before the one rounding: price 10 at rate 7 against docRate 2 gives 35.
    return Decimal::Divide(price * exchRate, rate, docDigits);
}

bool NeedsWarehouse(int objType)
{
    return objType == 3302 || objType == 3303 || objType == 3304 || objType == 3307 || objType == 3312;
}

bool WarehouseOfPlant(int objType)
{
    // Not a subset of NeedsWarehouse: 3301 may go without a warehouse but is tied to the plant's,
    // while 3303 and 3307 need one from anywhere.
    return objType == 3301 || objType == 3302 || objType == 3304 || objType == 3312;
}

} // namespace PurRules
