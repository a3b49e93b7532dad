#pragma once
// The payables plug-in's entry forms: the purchase payment
// (TFinPaymentMForm, "采购付款", 2202, module FPAC) and the purchase refund
// (TFinPayrefMForm, "采购退款", 2203, module FPTC) and the payable write-off
// (TFinPayCheckMForm, "应付冲销", 2209, module 2209), all the settlement entry
// form of documents/finance with the kinds this file names: the supplier
// side's module kinds, captions, the header check's memo after the paid
// amount (trimmed), the currency free while no account is chosen, the
// line kinds "应付款"/"预付款", the leading line columns of each and where the
// header and footer editors sit.

#include "documents/finance/FinSettleMForm.h"
#include "modules/owedledger/FinPayCheckDM.h"

namespace FinPaymentMForm {

const TFinSettleMForm::FormKind& Payment();
const TFinSettleMForm::FormKind& Refund();
// The payable write-off (2209, "应付冲销"): the supplier's cases first, the
// customer's 13/14, debit and credit columns, no footer.
const TFinSettleMForm::FormKind& PayableWriteOff();

} // namespace FinPaymentMForm

class TFinPaymentMForm : public TFinSettleMForm {
    Q_OBJECT
public:
    explicit TFinPaymentMForm(QWidget* parent = nullptr) : TFinSettleMForm(FinPaymentMForm::Payment(), parent) {}
};

class TFinPayrefMForm : public TFinSettleMForm {
    Q_OBJECT
public:
    explicit TFinPayrefMForm(QWidget* parent = nullptr) : TFinSettleMForm(FinPaymentMForm::Refund(), parent) {}
};

class TFinPayCheckMForm : public TFinSettleMForm {
    Q_OBJECT
public:
    explicit TFinPayCheckMForm(QWidget* parent = nullptr) : TFinSettleMForm(FinPaymentMForm::PayableWriteOff(), parent) {}
    TFinPayCheckDM& PayCheckDM() const { return static_cast<TFinPayCheckDM&>(DM()); }
};
