// The payment and refund forms' kinds.

#include "modules/owedledger/FinPaymentMForm.h"

#include "documents/finance/FinPaymentDM.h"

namespace {

using Slot = TFinSettleMForm::Slot;
using FormKind = TFinSettleMForm::FormKind;

// Header: supplier, balance, name, memo, project; method, cheque number,
// account; number, numbering, date, currency. Under it the bank. Footer:
// purchase amount, fees, purchase organisation; paid amount, difference,
// buyer; what is left and the remark.
FormKind SupplierKind()
{
    // Returned by value, so each caller gets its own copy to finish. What is set here is what
    // payment and refund share; the caller still has to give objectName, caption, module, the two
    // buttons and lineOrder. A change here does not reach the write-off, which builds its kind
    // separately.
    FormKind k;
    k.memoCheck = FormKind::MemoCheck::AfterAmount;
    k.memoTrimmed = true;
    k.currencyFreeWithoutAccount = true;
    k.linePartnerWithHeader = true;
    k.dealCase = QStringLiteral("应付款");
    k.advanceCase = QStringLiteral("预付款");
    k.officeList = QStringLiteral("POCode");
    k.header[0] = {{Slot::Partner, QStringLiteral("供应商")},
                   {Slot::PartnerBalance, QStringLiteral("欠款")},
                   {Slot::PartnerName, QStringLiteral("名称")},
                   {Slot::Memo, QStringLiteral("记帐摘要")},
                   {Slot::Project, QStringLiteral("项目")}};
    // The two full-width spaces pad 票号 to four characters, the length of 结算方式 and 结算科目 beside it;
    // without them the caption is narrower than its neighbours.
    k.header[1] = {{Slot::PayMethod, QStringLiteral("结算方式")},
                   {Slot::BizNum, QStringLiteral("票　　号")},
                   {Slot::Account, QStringLiteral("结算科目")},
                   {Slot::AccountName, QStringLiteral("科目名称")}};
    k.header[2] = {{Slot::DocNum, QStringLiteral("编号")},
                   {Slot::NumCa, QStringLiteral("序列")},
                   {Slot::DocDate, QStringLiteral("结算日期")},
                   {Slot::Currency, QStringLiteral("币种")}};
    k.show[0] = {{Slot::DocBank, QStringLiteral("对方银行")}};
    k.show[1] = {{Slot::DocBankNo, QStringLiteral("对方账号")}};
    k.show[2] = {{Slot::ShowOnly, QStringLiteral("内容列显示为")}};
    // Positions matter here: Refund() renames footer entries by row and index, so FeeSum has to
    // stay second in row 0 and DocTotal first in row 1, or the refund's captions land on other
    // editors.
    k.footer[0] = {{Slot::NetTotal, QStringLiteral("采购金额")},
                   {Slot::FeeSum, QStringLiteral("冲销费用")},
                   {Slot::Office, QStringLiteral("采购部门")}};
    k.footer[1] = {{Slot::DocTotal, QStringLiteral("实付金额")},
                   {Slot::PayMargin, QStringLiteral("差额")},
                   {Slot::Staff, QStringLiteral("采购员")}};
    k.footer[2] = {{Slot::DocBalance, QStringLiteral("未销余额")}, {Slot::Remark, QStringLiteral("备注")}};
    return k;
}

} // namespace

namespace FinPaymentMForm {

// The kind is built once, on the first call, and kept until the program ends, so the returned
// reference stays valid for the forms constructed with it.
const FormKind& Payment()
{
    static const FormKind kind = [] {
        FormKind k = SupplierKind();
        k.objectName = QStringLiteral("FinPaymentMForm");
        k.caption = QStringLiteral("采购付款");
        k.module = &TFinPaymentDM::Payment();
        k.listButton = QStringLiteral("供应商付款");
        k.pickButton = QStringLiteral("选择待付款");
        // The same 25 columns as the refund's in another order: here ItTotalFC stands eighth,
        // ahead of the Base figures, while in the refund it is twenty-first, after the discounts.
        // A column added to one list is not added to the other.
        k.lineOrder = {"ItNum",         "ItStatus",    "ItCase",       "ItAcctCode",    "ItAcctDesc",    "ItExplanation",
                       "SuppCode",      "ItTotalFC",   "ItTotal",      "ItSuppBalance", "SuppName",      "BaseType",
                       "BaseRef",       "BaseCur",     "BaseTotalFC",  "BaseTotal",     "BaseBalanceFC", "BaseBalance",
                       "BaseExchRate",  "DiscPrcnt",   "DiscSumFC",    "DiscSum",       "ItDocTotalFC",  "ItDocExchRate",
                       "ItDocTotal"};
        return k;
    }();
    return kind;
}

const FormKind& Refund()
{
    static const FormKind kind = [] {
        FormKind k = SupplierKind();
        k.objectName = QStringLiteral("FinPayrefMForm");
        k.caption = QStringLiteral("采购退款");
        k.module = &TFinPayrefDM::Refund();
        k.listButton = QStringLiteral("供应商退款");
        k.pickButton = QStringLiteral("选择待退款");
        // Changes the copy from SupplierKind(): footer[0][1] is FeeSum, 冲销费用 becoming 抵扣费用, and
        // footer[1][0] is DocTotal, 实付金额 becoming 实退金额. The slots stay, so only the words differ.
        k.footer[0][1].caption = QStringLiteral("抵扣费用");
        k.footer[1][0].caption = QStringLiteral("实退金额");
        k.lineOrder = {"ItNum",         "ItStatus",    "ItCase",      "ItExplanation", "SuppCode",      "SuppName",
                       "ItAcctCode",    "ItAcctDesc",  "ItSuppBalance", "BaseType",    "BaseRef",       "BaseCur",
                       "BaseTotalFC",   "BaseTotal",   "BaseBalanceFC", "BaseBalance", "BaseExchRate",  "DiscPrcnt",
                       "DiscSumFC",     "DiscSum",     "ItTotalFC",   "ItTotal",       "ItDocTotalFC",  "ItDocExchRate",
                       "ItDocTotal"};
        return k;
    }();
    return kind;
}

const FormKind& PayableWriteOff()
{
    // Starts from a bare FormKind, so memoTrimmed, currencyFreeWithoutAccount, show[0], show[1]
    // and the footer keep FormKind's defaults.
    static const FormKind kind = [] {
        FormKind k;
        k.objectName = QStringLiteral("FinPayCheckMForm");
        k.caption = QStringLiteral("应付冲销");
        k.writeOff = &TFinWriteOffDM::WriteOffKind::Payable();
        // Points into the object behind writeOff, not into the local k, so returning k does not
        // invalidate the address. writeOff has to be assigned first because it is dereferenced
        // here.
        k.module = &k.writeOff->doc;
        // PayCheckDM() in the form casts its module to TFinPayCheckDM without a check, so this
        // factory has to create that class or one derived from it.
        k.makeModule = [](QObject* owner) -> TFinWriteOffDM* { return new TFinPayCheckDM(owner); };
        k.listButton = QStringLiteral("供应商冲销");
        // In this kind pickButton names the receivables; the supplier's payables have the separate
        // payablesButton, which payment and refund leave unset.
        k.pickButton = QStringLiteral("选择待应收款");
        k.payablesButton = QStringLiteral("选择待应付款");
        k.memoCheck = FormKind::MemoCheck::Last;
        k.linePartnerWithHeader = true;
        k.dealCase = QStringLiteral("应付款");
        k.advanceCase = QStringLiteral("预付款");
        k.otherDealCase = QStringLiteral("应收款");
        k.otherAdvanceCase = QStringLiteral("预收款");
        k.officeList = QStringLiteral("POCode");
        // Amounts are split into debit and credit pairs in place of ItTotalFC and ItTotal, and
        // SuppCode and CustCode both appear because a line can belong to either side.
        k.lineOrder = {"ItNum",        "ItStatus",      "ItCase",       "ItExplanation", "ItAcctCode",    "ItAcctDesc",
                       "ItDebitFC",    "ItDebit",       "ItCreditFC",   "ItCredit",      "SuppCode",      "CustCode",
                       "ItSuppBalance", "ItCustBalance", "BaseType",    "BaseRef",       "BaseCur",       "BaseTotalFC",
                       "BaseTotal",    "BaseBalanceFC", "BaseBalance",  "BaseExchRate",  "ItDocTotalFC",  "ItDocExchRate",
                       "ItDocTotal"};
        k.header[0] = {{Slot::Partner, QStringLiteral("供应商")},
                       {Slot::PartnerBalance, QStringLiteral("欠款")},
                       {Slot::PartnerName, QStringLiteral("名称")},
                       {Slot::Memo, QStringLiteral("记帐摘要")},
                       {Slot::Remark, QStringLiteral("备注")}};
        k.header[1] = {{Slot::DocDate, QStringLiteral("冲销日期")},
                       {Slot::ReTag, QString()},
                       {Slot::Office, QStringLiteral("采购部门")},
                       {Slot::Staff, QStringLiteral("采购员")}};
        k.header[2] = {{Slot::DocNum, QStringLiteral("编号")},
                       {Slot::NumCa, QStringLiteral("序列")},
                       {Slot::Currency, QStringLiteral("币种")}};
        k.show[2] = {{Slot::ShowOnly, QStringLiteral("内容列显示为")}};
        return k;
    }();
    return kind;
}

} // namespace FinPaymentMForm
