// The kinds of the purchase payment and the purchase refund.

#include "documents/finance/FinPaymentDM.h"

namespace {

// Fills the descriptions that turn the shared settlement engine into the purchase payment and the
// purchase refund. A local helper sets what both have in common, namely the supplier side, the
// refusal of a zero fixed rate and two wordings; each public function then copies that result and
// adds its own providers, texts, picker condition and limited types. The data modules'
// constructors pass these objects on by reference, so they are function statics that last until
// the program ends.
TFinGatheringDM::SettleDocKind PayableKind()
{
    TFinGatheringDM::SettleDocKind k;
    k.partner = &TFinGatheringDM::PartnerSide::Supplier();
    k.refuseZeroFixedRate = true;
    k.overSettledText = QStringLiteral("行本次付款金额不能大于基础凭证结欠金额！");
    k.lineWord = QStringLiteral("付款");
    return k;
}

} // namespace

const TFinGatheringDM::SettleDocKind& TFinPaymentDM::Payment()
{
    // The lambda runs once, at the first call; later calls return the same constant object.
    static const SettleDocKind kind = [] {
        SettleDocKind k = PayableKind();
        k.objType = 2202;
        k.headerProvider = QStringLiteral("QX_FINDocPurPayment");
        k.lineProvider = QStringLiteral("QX_FINDocPurPaymentIt");
        k.feeProvider = QStringLiteral("QX_FINDocPurPaymentExpns");
        k.defaultMemo = QStringLiteral("采购付款");
        k.memoPrefix = QStringLiteral("付");
        k.case11Prefix = QStringLiteral("付");
        k.case11Suffix = QStringLiteral("货款");
        k.case12Prefix = QStringLiteral("预付");
        k.case12Suffix = QStringLiteral("货款");
        k.pickerProvider = QStringLiteral("QX_FINListPayable");
        k.pickerTitle = QStringLiteral(" 待付款采购账单行");
        // A null balance counts as 0 and drops out. Type 3313 needs Direction 1, while 3303 and
        // 3301 pass in either direction. The parentheses around the OR group are needed: without
        // them a 3303 row would pass with no open balance, because AND binds tighter than OR.
        k.pickerWhere = QStringLiteral(
            " DocStatus = 'AC' AND ISNULL(DocBalanceFC,0) > 0 AND ((BaseType = 3313 AND Direction = 1) OR BaseType = 3303 OR "
            "BaseType = 3301) ");
        k.limitedTypes[0] = 3303;
        k.limitedTypes[1] = 3313;
        k.limitedTypes[2] = 2209;
        k.finder = FinFinderKind::Payment;
        return k;
    }();
    return kind;
}

const TFinGatheringDM::SettleDocKind& TFinPayrefDM::Refund()
{
    static const SettleDocKind kind = [] {
        SettleDocKind k = PayableKind();
        k.objType = 2203;
        k.headerProvider = QStringLiteral("QX_FINDocPurRefund");
        k.lineProvider = QStringLiteral("QX_FINDocPurRefundIt");
        k.feeProvider = QStringLiteral("QX_FINDocPurRefundExpns");
        k.defaultMemo = QStringLiteral("采购退款");
        k.memoSuffix = QStringLiteral("退货款");
        // No prefix is set for the refund's texts, so those keep the engine's defaults.
        k.case11Suffix = QStringLiteral("退货款");
        k.case12Suffix = QStringLiteral("退预付款");
        k.pickerProvider = QStringLiteral("QX_FINPayrefSource");
        k.pickerTitle = QStringLiteral(" 待退款贷项账单行");
        k.pickerWhere = QStringLiteral(" DocStatus = 'AC' AND ISNULL(DocBalanceFC,0) > 0 AND (BaseType = 3313 OR BaseType = 3307) ");
        k.limitedTypes[0] = 3307;
        k.limitedTypes[1] = 3313;
        k.limitedTypes[2] = 2209;
        k.finder = FinFinderKind::Payref;
        return k;
    }();
    return kind;
}
