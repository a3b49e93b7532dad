// The write-off document module: the kinds, the new header, the two
// open-item pickers, the case of a manual line, the debit and credit
// cells, the settlement cells with the sign tables, the line
// recalculation, the line partners and the save checks.

#include "documents/finance/FinWriteOffDM.h"
#include "documents/finance/SettleRows.h"

#include "client/QXListDataDM.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "documents/dialogs/DocArithmetic.h"
#include "documents/entry/BillEntryForm.h"
#include "documents/entry/EntryData.h"
#include "documents/finance/WriteOffSigns.h"
#include "framework/QXDllExport.h"
#include "framework/common/pickers/SelForSettleItForm.h"
#include "platform/core/Errors.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QScopedValueRollback>

using namespace DocArithmetic;
using EntryData::HasRow;
using EntryData::SetIf;
using WriteOffSigns::Side;
using namespace SettleRows;

namespace {

// Gives v the sign of a table entry or kind. Only a negative sign flips the value; zero passes it
// through unchanged, so callers for whom 0 means "leave this cell alone" must test for it first,
// as SettlementEntered does.
Decimal Signed(int sign, const Decimal& v)
{
    return sign < 0 ? -v : v;
}

// Own and other are relative to the header partner, not to customers or suppliers. CustomerCase
// and SupplierCase translate them, so nothing outside those two should read 11 or 13 as a fixed
// partner type.
bool OwnCase(int lineCase)
{
    return lineCase == 11 || lineCase == 12;
}

bool OtherCase(int lineCase)
{
    return lineCase == 13 || lineCase == 14;
}

} // namespace

// Built once on first call and then shared. Modules keep a reference to the result instead of a
// copy, which works because the static lives until the program ends.
const TFinWriteOffDM::WriteOffKind& TFinWriteOffDM::WriteOffKind::Receivable()
{
    static const WriteOffKind kind = [] {
        WriteOffKind k;
        SettleDocKind& d = k.doc;
        d.objType = 2309;
        d.headerProvider = QStringLiteral("QX_FINDocReceivableWriteOff");
        d.lineProvider = QStringLiteral("QX_FINDocReceivableWriteOffIt");
        d.feeProvider.clear();
        d.defaultMemo = QStringLiteral("应收冲销");
        d.memoPrefix = QStringLiteral("冲销");
        d.memoSuffix = QStringLiteral("货款");
        d.overSettledText = QStringLiteral("行本次冲销金额不能大于基础凭证结欠金额！");
        d.lineWord = QStringLiteral("冲销");
        d.cashAccountFallback = false;
        d.finder = FinFinderKind::RecCheck;
        // Filled by position, so the values must follow the order in which ItemSource declares its
        // members; the two flags are payableView and then partnerCondition. Here the receivables
        // are limited to the header customer, while the payables list the items of any supplier.
        // ISNULL makes a null balance count as 0, so such rows are left out, while negative
        // balances stay in the list.
        k.receivables = {QStringLiteral("QX_FINRecCheckSource"), QStringLiteral(" 待冲销销售结算行"),
                         QStringLiteral(" DocStatus = 'AC' AND ISNULL(DocBalanceFC,0) <> 0 AND (BaseType = 8113 OR BaseType "
                                        "= 8103 OR BaseType = 8107 OR BaseType = 2302 OR BaseType = 2303) "),
                         false, true, QStringLiteral("目前没有此客户的应收销售记录。")};
        k.payables = {QStringLiteral("QX_FINPayCheckSource"), QStringLiteral(" 待冲销采购结算行"),
                      QStringLiteral(" DocStatus = 'AC' AND ISNULL(DocBalanceFC,0) <> 0 AND (BaseType = 3313 OR BaseType = 3303 "
                                     "OR BaseType = 3307  OR BaseType = 2202 OR BaseType = 2203) "),
                      true, false, QStringLiteral("目前没有此供应商的冲销采购记录。")};
        k.unbalancedText = QStringLiteral("选择应收冲销凭证的借贷金额必须相等。");
        return k;
    }();
    return kind;
}

// The mirror of Receivable(): the header partner is the supplier, and ItTotal counts credit lines
// positive.
const TFinWriteOffDM::WriteOffKind& TFinWriteOffDM::WriteOffKind::Payable()
{
    static const WriteOffKind kind = [] {
        WriteOffKind k;
        SettleDocKind& d = k.doc;
        d.objType = 2209;
        d.headerProvider = QStringLiteral("QX_FINDocPayableWriteOff");
        d.lineProvider = QStringLiteral("QX_FINDocPayableWriteOffIt");
        d.feeProvider.clear();
        d.partner = &PartnerSide::Supplier();
        d.refuseZeroFixedRate = true;
        d.defaultMemo = QStringLiteral("应付冲销");
        d.memoPrefix = QStringLiteral("冲销");
        d.memoSuffix = QStringLiteral("货款");
        d.overSettledText = QStringLiteral("行本次冲销金额不能大于基础凭证结欠金额！");
        d.lineWord = QStringLiteral("冲销");
        d.cashAccountFallback = false;
        d.finder = FinFinderKind::PayCheck;
        // Both item sources are copied from the receivable kind, so a change to its view names,
        // conditions or texts reaches this kind too. Just the partner limit is swapped: the header
        // supplier now limits the payables, and the receivables are open to any customer.
        const WriteOffKind& r = Receivable();
        k.payables = r.payables;
        k.payables.partnerCondition = true;
        k.receivables = r.receivables;
        k.receivables.partnerCondition = false;
        k.unbalancedText = QStringLiteral("选择应付冲销凭证的借贷金额必须相等。");
        // Multiplied into ItTotal wherever a line amount is set. A credit of 100 gives (-1) * (-1)
        // * 100 = 100 here and -100 on the receivable write-off.
        k.totalSign = -1;
        return k;
    }();
    return kind;
}

// m_writeOff is a reference, so the kind passed in must outlive the module. The kinds returned by
// Receivable() and Payable() do; a temporary or local kind would not.
TFinWriteOffDM::TFinWriteOffDM(QObject* owner, const WriteOffKind& kind)
    : TFinGatheringDM(owner, kind.doc), m_writeOff(kind)
{
}

TFinWriteOffDM::~TFinWriteOffDM()
{
    // A picker that was never opened is still null, and deleting null does nothing.
    delete m_receivablePicker;
    delete m_payablePicker;
}

// Compares addresses, not contents: a copy of the supplier side would count as a customer header.
// A kind must therefore point to PartnerSide::Supplier() itself, as Payable() does.
bool TFinWriteOffDM::SupplierHeader() const
{
    return &Side() == &PartnerSide::Supplier();
}

const TFinGatheringDM::PartnerSide& TFinWriteOffDM::OtherSide() const
{
    return SupplierHeader() ? PartnerSide::Customer() : PartnerSide::Supplier();
}

// Case 13 is a supplier's line under a customer header and a customer's line under a supplier
// header. Cases 21 to 23 belong to neither side, so both this test and SupplierCase return false
// for them; one is not the negation of the other.
bool TFinWriteOffDM::CustomerCase(int lineCase) const
{
    return SupplierHeader() ? OtherCase(lineCase) : OwnCase(lineCase);
}

bool TFinWriteOffDM::SupplierCase(int lineCase) const
{
    return SupplierHeader() ? OwnCase(lineCase) : OtherCase(lineCase);
}

// ------------------------------------------------------------------ the new header

void TFinWriteOffDM::EntryAfterInsert()
{
    // The base fills the new header first, so the value set here is the one that stays.
    TFinGatheringDM::EntryAfterInsert();
    SetIf(cdsEntry, "ReTag", Variant(false));
}

void TFinWriteOffDM::FillCustomer()
{
    // Read before the base call, which may overwrite DocCur; afterwards the old currency could
    // neither be compared nor restored.
    const QString before = HasRow(cdsEntry) ? Text(cdsEntry, "DocCur") : QString();
    TFinGatheringDM::FillCustomer();
    const QString after = Text(cdsEntry, "DocCur");
    if (after == before || after.isEmpty())
        return;
    // The customer's currency replaced the document's: rate, rounding and
    // format follow it and the lines are re-rated; a currency without a
    // rate is refused and the document keeps its own.
    OpenCurrency(after);
    if (!DocCurChanged(after)) {
        EnsureEdit(cdsEntry);
        SetIf(cdsEntry, "DocCur", Variant(before));
    }
}

// ------------------------------------------------------------------ open items

void TFinWriteOffDM::PickOpenItems(const ItemSource& source)
{
    // A reference to the member pointer, so the picker made below is stored in the module and
    // found again on the next call.
    TSelForSettleItForm*& picker = source.payableView ? m_payablePicker : m_receivablePicker;
    // Provider, title and columns are set once, when the picker is made. The conditions further
    // down are set on each opening, because the header partner may have changed in between.
    if (!picker) {
        picker = source.payableView ? PartnerSide::Supplier().makeBillPicker(m_form)
                                    : PartnerSide::Customer().makeBillPicker(m_form);
        picker->cdsData->SetProviderName(source.provider);
        picker->lbTitle->setText(source.title);
        // The open balance in the source's currency first, then in local.
        for (const auto& [field, caption] : {std::pair{"DocBalanceFC", "未销余额"}, std::pair{"DocBalance", "未销余额(本币)"}}) {
            if (platform::ui::GridColumn* column = picker->tvData->ColumnByFieldName(QLatin1String(field))) {
                column->SetCaption(QString::fromUtf8(caption));
                column->SetVisible(true);
            }
        }
    }
    picker->SetFixedWhere(source.where);
    const PartnerSide& p = Side();
    const int partner = HasRow(cdsEntry) ? IntOf(cdsEntry, p.id) : 0;
    // With header partner 57 the extra condition becomes "(id = 57)", using the id field of that
    // side, and the partner's name is shown in the search box. Without a header row or partner the
    // id is 0 and the list is not limited.
    if (source.partnerCondition && partner >= 1) {
        picker->ExtraWhereText = QStringLiteral("(%1 = %2)").arg(QLatin1String(p.id)).arg(partner);
        picker->edValue->setText(Text(cdsEntry, p.docName));
    } else {
        // The picker is kept between openings, so a partner condition left from the last one has
        // to be removed here or it would still narrow the list.
        picker->ExtraWhereText.clear();
        picker->edValue->clear();
    }
    if (picker->exec() != QDialog::Accepted)
        return;
    TakePicked(*picker, [this, &source](ClientDataSet& item) { AppendPickedItem(item, source); }, source.noLinesText);
}

// Builds the line in a fixed order: the new row, its case, the source's data, the partner, the
// account, the amounts, and last the totals and the post. The account choice depends on the final
// case, and the explanation at the end needs both the case and the partner's name.
void TFinWriteOffDM::AppendPickedItem(ClientDataSet& item, const ItemSource& source)
{
    ClientDataSet& l = cdsItem;
    const bool payable = source.payableView;
    const PartnerSide& partner = payable ? PartnerSide::Supplier() : PartnerSide::Customer();
    const int baseType = IntOf(item, "BaseType");
    // The rule carries the signs for the source's type: baseSign for the copied base amounts, side
    // for the debit or credit column, and sideSign and totalSign for the line's own amounts.
    const WriteOffSigns::Picked rule = WriteOffSigns::PickedLine(baseType, payable);
    AppendPickedLine();
    // The views give 11/12; the other side's items take 13/14.
    int lineCase = IntOf(item, "ItCase");
    // A supplier item with case 12 becomes 14 under a customer header, since 12 would there mean
    // the customer's own advance. Codes other than 11 and 12 pass unchanged.
    if (payable != SupplierHeader() && (lineCase == 11 || lineCase == 12))
        lineCase += 2;
    SetIf(l, "ItCase", Variant(lineCase));
    PickedBillToLine(item);
    for (const auto& [to, from] : {std::pair{"BaseTotal", "DocTotal"}, std::pair{"BaseTotalFC", "DocTotalFC"},
                                   std::pair{"BaseBalance", "DocBalance"}, std::pair{"BaseBalanceFC", "DocBalanceFC"}})
        SetOrNull(l, to, Signed(rule.baseSign, Value(item, from)));
    if (baseType == (payable ? 3301 : 8101)) {
        Copy(l, "ItOrdDate", item, "DocDate");
        Copy(l, "ItOrdNum", item, "RefNum");
    }
    PickedPartnerToLine(item, partner);
    PickedDetailsToLine(item);
    // The account: the source's; a customer item without one the trade
    // options' receivable account, a supplier advance the prepayment account.
    int acct = IntOf(item, "DocAcctID");
    if (!payable && acct == 0)
        acct = ListInt("CDS_InitSalValue", "DealAcctID");
    // A supplier item that is not in the payable case takes the prepayment account even when the
    // source names an account of its own. The payable case is 11 under a supplier header and 13
    // under a customer header, which is why lineCase must already be shifted at this point.
    if (payable && lineCase != (SupplierHeader() ? 11 : 13))
        acct = ListInt("CDS_GLAcct", PartnerSide::Supplier().advanceAcct);
    LineAccountFrom(acct);
    // The whole open balance, converted to the line currency; its side and
    // sign by the source.
    const Decimal balance = Value(item, "DocBalanceFC");
    const int k = m_writeOff.totalSign;
    // An open balance of 100 with a source rate of 7.2 on a line with rate 8 gives 100 * 7.2 / 8 =
    // 90 in line currency, and 8 * 90 = 720 local below. The kind's sign k and the rule's
    // totalSign are applied to the result.
    const Decimal totalFC = Signed(rule.totalSign * k, ForeignLine(l) ? Div(balance * Value(l, "ItDocExchRate"), RateOf(l, "ExchRate"))
                                                                  : balance);
    const Decimal total = RateOf(l, "ExchRate") * totalFC;
    Set(l, "ItTotalFC", totalFC);
    Set(l, "ItTotal", total);
    const bool debit = rule.side == Side::Debit;
    // totalFC and total already contain k, so multiplying by k again cancels it: the debit or
    // credit figure is the same for both kinds, and just ItTotal changes sign. For a payable
    // write-off with both rule signs 1 and a balance of 100, ItTotalFC is -100 and the side amount
    // 100.
    Set(l, debit ? "ItDebit" : "ItCredit", Signed(rule.sideSign * k, total));
    Set(l, debit ? "ItDebitFC" : "ItCreditFC", Signed(rule.sideSign * k, totalFC));
    SetNull(l, debit ? "ItCredit" : "ItDebit");
    SetNull(l, debit ? "ItCreditFC" : "ItDebitFC");
    DefaultItExplanation();
    // Must come before AddLineToTotals, so that the header totals take up the rounded amounts and
    // not the raw products set above.
    CalcLineAmounts();
    AddLineToTotals(false);
    l.Post();
    // Validate walks the lines up to m_lineCount, so a line appended without this step could
    // escape the save checks.
    ++m_lineCount;
}

// ------------------------------------------------------------------ the case of a manual line

int TFinWriteOffDM::WriteOffCaseOf(const QString& caseText, bool supplierHeader)
{
    // The codes are written from the receivable write-off's point of view; the loop below swaps
    // the two pairs for a supplier header. The fees, 21 to 23, are the same for both.
    static const std::pair<const char*, int> cases[] = {
        {"应收款", 11}, {"预收款", 12}, {"应付款", 13}, {"预付款", 14}, {"其他费用", 21}, {"手续费", 22}, {"利息", 23}};
    for (const auto& [text, code] : cases) {
        // The text must match exactly. Under a supplier header "应付款" turns from 13 into 11, and
        // "应收款" from 11 into 13.
        if (caseText == QString::fromUtf8(text)) {
            // The payable write-off names the supplier's cases first.
            if (supplierHeader && code >= 11 && code <= 14)
                return code <= 12 ? code + 2 : code - 2;
            return code;
        }
    }
    // An unknown or empty text falls back to the header partner's own main case, which is 11 under
    // either header.
    return 11;
}

void TFinWriteOffDM::AccountOfCase(int lineCase)
{
    const PartnerSide& other = OtherSide();
    // Just the two cases of the other side are resolved here, from that side's lists. The header
    // partner's cases and the fees go to the base.
    switch (lineCase) {
    case 13: LineAccountFrom(ListInt(other.initList, "DealAcctID")); break;
    case 14: LineAccountFrom(ListInt("CDS_GLAcct", other.advanceAcct)); break;
    default: TFinGatheringDM::AccountOfCase(lineCase); break;
    }
}

void TFinWriteOffDM::DefaultItExplanation()
{
    ClientDataSet& l = cdsItem;
    const int lineCase = IntOf(l, "ItCase");
    const bool supplier = SupplierCase(lineCase);
    // The short name is preferred and the full name fills in when it is empty. With short name
    // "甲", case 11 of a receivable write-off gives "冲销甲应收款".
    QString name = Text(l, supplier ? "SuppSName" : "CustSName");
    if (name.isEmpty())
        name = Text(l, supplier ? "SuppName" : "CustName");
    // Fee, charge and interest lines have no partner to name, so their explanation is left as it
    // is.
    if (lineCase >= 11 && lineCase <= 14) {
        const bool deal = lineCase == 11 || lineCase == 13;
        const QString word = supplier ? (deal ? QStringLiteral("应付款") : QStringLiteral("预付款"))
                                      : (deal ? QStringLiteral("应收款") : QStringLiteral("预收款"));
        SetIf(l, "ItExplanation", Variant(QStringLiteral("冲销") + name + word));
    }
}

// ------------------------------------------------------------------ debit and credit

void TFinWriteOffDM::SideEntered(SideCell cell, Variant& value, QString& errorText, bool& error)
{
    ClientDataSet& l = cdsItem;
    EnsureEdit(l);
    const Decimal v = Typed(value);
    const bool debit = cell == SideCell::Debit || cell == SideCell::DebitFC;
    // Both currencies of the opposite side are checked, so an amount present in one of them is
    // enough to refuse a nonzero entry.
    const bool otherSide = debit ? (!Value(l, "ItCredit").IsZero() || !Value(l, "ItCreditFC").IsZero())
                                 : (!Value(l, "ItDebit").IsZero() || !Value(l, "ItDebitFC").IsZero());
    if (!v.IsZero() && otherSide) {
        errorText = QStringLiteral("不可以同时输入借方与贷方金额。");
        error = true;
        return;
    }
    // Takes the line's old amounts out of the header totals, so it must run before a cell changes;
    // AddLineToTotals below puts the new ones in. A return between the two would leave the line
    // missing from the totals, which is why the refusal comes first.
    RemoveLineFromTotals(true);
    EnsureEdit(l);
    const Decimal rate = RateOf(l, "ExchRate");
    const bool local = cell == SideCell::Debit || cell == SideCell::Credit;
    // Rounded when set: the typed side keeps its figure, the other
    // currency follows at the line's rate.
    const Decimal fc = (local ? Div(v, rate) : v).Round(LineDigits(l));
    const Decimal amount = (local ? v : fc * rate).Round(LocalDigits());
    Set(l, debit ? "ItDebitFC" : "ItCreditFC", fc);
    Set(l, debit ? "ItDebit" : "ItCredit", amount);
    SetNull(l, debit ? "ItCredit" : "ItDebit");
    SetNull(l, debit ? "ItCreditFC" : "ItDebitFC");
    // A debit counts positive on the receivable write-off and negative on the payable one; a
    // credit the other way round.
    const int sign = (debit ? 1 : -1) * m_writeOff.totalSign;
    Set(l, "ItTotalFC", Signed(sign, fc));
    Set(l, "ItTotal", Signed(sign, amount));
    CalcLineAmounts();
    AddLineToTotals(true);
    if (!Blank(value)) {
        // Indexed by the cell's enum value, so the names must keep the order of SideCell: Debit,
        // DebitFC, Credit, CreditFC. The editor gets back the stored, rounded figure.
        static const char* const returned[] = {"ItDebit", "ItDebitFC", "ItCredit", "ItCreditFC"};
        value = EntryData::ValueOf(l, returned[static_cast<int>(cell)]);
    }
}

// ------------------------------------------------------------------ settlement amounts

void TFinWriteOffDM::SettlementEntered(bool local, Variant& value, QString& errorText, bool& error)
{
    ClientDataSet& l = cdsItem;
    const bool blank = Blank(value);
    // Clearing the cell is let through here even without an open balance; just a typed amount
    // needs something to settle.
    if (!blank && Value(l, "BaseBalanceFC").IsZero()) {
        errorText = QStringLiteral("基础凭证余额不等于零时才可以输入基础凭证冲销金额。");
        error = true;
        return;
    }
    // The settlement is written back to the side the line already has, and the sign tables need to
    // know which one that is. Without a side there would be no place for the amount.
    const bool hasDebit = !Value(l, "ItDebitFC").IsZero();
    const bool hasCredit = !Value(l, "ItCreditFC").IsZero();
    if (!hasDebit && !hasCredit) {
        errorText = QStringLiteral("必须首先指定借方或贷方金额。");
        error = true;
        return;
    }
    const Decimal v = Typed(value);
    const Decimal rate = RateOf(l, "ExchRate");
    // Brings the typed amount to the line currency. A local amount is divided by the line rate;
    // one in the source's currency passes through the source's rate, so 50 at 7.2 on a line with
    // rate 8 becomes 45, and t below 360.
    const Decimal a = local ? Div(v, rate) : (ForeignLine(l) ? Div(v * Value(l, "ItDocExchRate"), rate) : v);
    RemoveLineFromTotals(true);
    EnsureEdit(l);
    const Decimal t = a * rate;
    const WriteOffSigns::Settled s = WriteOffSigns::SettlementEntered(IntOf(l, "BaseType"), hasDebit, hasCredit);
    // A sign of 0 in the table means that the side does not take part and keeps its content. This
    // has to be tested here, because Signed treats 0 like a positive sign.
    if (s.debitSign != 0) {
        Set(l, "ItDebit", Signed(s.debitSign, t));
        Set(l, "ItDebitFC", Signed(s.debitSign, a));
    }
    if (s.creditSign != 0) {
        Set(l, "ItCredit", Signed(s.creditSign, t));
        Set(l, "ItCreditFC", Signed(s.creditSign, a));
    }
    Set(l, "ItTotal", Signed(s.totalSign * m_writeOff.totalSign, t));
    Set(l, "ItTotalFC", Signed(s.totalSign * m_writeOff.totalSign, a));
    CalcLineAmounts();
    AddLineToTotals(true);
    // CalcLineAmounts has derived the settlement anew from the side amount, with rounding and the
    // table's sign, so the cell shows that figure and not the typed one.
    if (!blank)
        value = EntryData::ValueOf(l, local ? "ItDocTotal" : "ItDocTotalFC");
}

void TFinWriteOffDM::ItDocTotalFCEntered(Variant& value, QString& errorText, bool& error)
{
    SettlementEntered(false, value, errorText, error);
}

void TFinWriteOffDM::ItDocTotalEntered(Variant& value, QString& errorText, bool& error)
{
    SettlementEntered(true, value, errorText, error);
}

// ------------------------------------------------------------------ the line recalculation

void TFinWriteOffDM::CalcLineAmounts()
{
    // Brings the whole line into agreement with ItTotalFC and the side amounts. It does not touch
    // the header totals, so callers that change a counted line run it between RemoveLineFromTotals
    // and AddLineToTotals.
    ClientDataSet& l = cdsItem;
    if (!l.Active() || l.IsEmpty())
        return;
    EnsureEdit(l);
    const int baseType = IntOf(l, "BaseType");
    // A manual line has no source. Emptying BaseCur also makes the settlement block further down
    // skip the line.
    if (baseType == 0) {
        for (const char* name : {"BaseTotal", "BaseTotalFC", "BaseBalance", "BaseBalanceFC", "BaseExchRate", "BaseGain", "BaseCur"})
            SetNull(l, name);
    }
    if (Value(l, "DiscPrcnt").IsZero()) {
        for (const char* name : {"DiscPrcnt", "DiscSum", "DiscSumFC", "DiscDocSumFC"})
            SetNull(l, name);
    }
    const int local = LocalDigits();
    if (!Value(l, "ItTotalFC").IsZero()) {
        const Decimal r = Value(l, "ExchRate");
        // ItTotal is derived from the line currency amount each time, so a local total set by a
        // caller does not survive. The product is taken before ItTotalFC is rounded below.
        Set(l, "ItTotal", Value(l, "ItTotalFC") * r);
        const QString baseCur = Text(l, "BaseCur");
        const Decimal debitFC = Value(l, "ItDebitFC");
        // The settlement follows the filled side, debit first, and not ItTotal. That way the
        // kind's totalSign stays out of it.
        const Decimal s = debitFC.IsZero() ? Value(l, "ItCreditFC") : debitFC;
        const bool hasDebit = !Value(l, "ItDebitFC").IsZero();
        const bool hasCredit = !Value(l, "ItCreditFC").IsZero();
        Set(l, "ItTotalFC", Value(l, "ItTotalFC").Round(LineDigits(l)));
        Set(l, "ItTotal", Value(l, "ItTotal").Round(local));
        if (!baseCur.isEmpty()) {
            // The settlement in the source's currency, rounded with the
            // sign the tables give it; the exchange difference from the
            // source's own rate.
            const Decimal billRate = Value(l, "ItDocExchRate");
            // With line rate 8, side amount 90 and source rate 7.2 this gives 8 * 90 / 7.2 = 100
            // in the source's currency and a local 720 below. If the source was booked at 7.0, the
            // exchange difference is 720 - 700 = 20.
            const Decimal docTotalFC = ForeignLine(l) ? Div(r * s, billRate) : s;
            const int sign = WriteOffSigns::SettlementSign(baseType, hasDebit, hasCredit);
            const Decimal roundedFC = Signed(sign, docTotalFC.Round(BillDigits(l)));
            const Decimal docTotal = billRate * docTotalFC;
            Set(l, "ItDocTotalFC", roundedFC);
            Set(l, "ItDocTotal", Signed(sign, docTotal.Round(local)));
            // Uses the amounts before rounding and without the table's sign, so the difference
            // follows the sign of the side amount and is rounded once.
            Set(l, "BaseGain", (docTotal - Value(l, "BaseExchRate") * docTotalFC).Round(local));
        }
        if (!hasDebit && !hasCredit) {
            // A line without a side takes it from its case: customers'
            // cases the debit, the others the credit, with ItTotal's sign
            // of the kind, so the line still balances the document.
            const int k = m_writeOff.totalSign;
            if (CustomerCase(IntOf(l, "ItCase"))) {
                Set(l, "ItDebit", Signed(k, Value(l, "ItTotal")));
                Set(l, "ItDebitFC", Signed(k, Value(l, "ItTotalFC")));
            } else {
                Set(l, "ItCredit", Signed(-k, Value(l, "ItTotal")));
                Set(l, "ItCreditFC", Signed(-k, Value(l, "ItTotalFC")));
            }
        }
        // The side amounts at their digits, so stored sums compare exactly.
        for (const char* name : {"ItDebitFC", "ItCreditFC"})
            if (!Value(l, name).IsZero())
                Set(l, name, Value(l, name).Round(LineDigits(l)));
        for (const char* name : {"ItDebit", "ItCredit"})
            if (!Value(l, name).IsZero())
                Set(l, name, Value(l, name).Round(local));
    } else {
        for (const char* name : {"ItTotal", "ItTotalFC", "DiscPrcnt", "DiscSum", "DiscSumFC", "DiscDocSumFC", "BaseGain",
                                 "ItDocTotalFC", "ItDocTotal"})
            SetNull(l, name);
    }
    // Amounts that are zero, or became zero by rounding, are stored as null, so such cells hold no
    // value instead of 0.
    for (const char* name : {"ItCreditFC", "ItCredit", "ItDebitFC", "ItDebit", "ItTotalFC", "ItTotal", "ItDocTotalFC",
                             "ItDocTotal", "BaseGain"})
        if (Value(l, name).IsZero())
            SetNull(l, name);
}

// ------------------------------------------------------------------ line partners

bool TFinWriteOffDM::RefuseSourcePartner(const char* text, QString& errorText, bool& error)
{
    // Base type 0 marks a manual line, whose partner may be changed. For a line with a source the
    // text and flag are set and true is returned, and the caller must stop.
    if (IntOf(cdsItem, "BaseType") == 0)
        return false;
    errorText = QString::fromUtf8(text);
    error = true;
    return true;
}

void TFinWriteOffDM::PickLineCustomer()
{
    PickLineOf(false);
}

void TFinWriteOffDM::LineCustCodeEntered(Variant& value, QString& errorText, bool& error)
{
    LineCodeOf(false, value, errorText, error);
}

void TFinWriteOffDM::PickLineSupplier()
{
    PickLineOf(true);
}

void TFinWriteOffDM::LineSuppCodeEntered(Variant& value, QString& errorText, bool& error)
{
    LineCodeOf(true, value, errorText, error);
}

void TFinWriteOffDM::PickLineOf(bool supplier)
{
    QString text;
    bool error = false;
    // A pick has no cell to return an error through, so the refusal is thrown. LineCodeOf reports
    // the same refusal through its error arguments instead.
    if (RefuseSourcePartner(supplier ? "参照基础凭证行不可以修改供应商。" : "参照基础凭证行不可以修改客户。", text, error))
        throw platform::Error(text);
    // The header partner's side: the settlement's own line partner.
    if (supplier == SupplierHeader()) {
        PickLinePartner();
        return;
    }
    const PartnerSide& other = OtherSide();
    PickLineCell(supplier ? LineCell::Supplier : LineCell::Customer);
    const int partner = IntOf(cdsItem, other.id);
    if (partner > 0) {
        // Opening the partner loads its row into cdsPublic, which FillLineOther then copies from.
        // Calling that without this step would copy whatever row was there before.
        supplier ? OpenSupplier(partner) : OpenCustomer(partner);
        if (HasRow(cdsPublic))
            FillLineOther();
    }
}

void TFinWriteOffDM::LineCodeOf(bool supplier, Variant& value, QString& errorText, bool& error)
{
    if (RefuseSourcePartner(supplier ? "参照基础凭证行不可以修改供应商。" : "参照基础凭证行不可以修改客户。", errorText, error))
        return;
    if (supplier == SupplierHeader()) {
        LinePartnerCodeEntered(value, errorText, error);
        return;
    }
    if (!CanEditLines())
        return;
    const PartnerSide& other = OtherSide();
    ClientDataSet& l = cdsItem;
    // An emptied code removes the partner together with what belongs to it: the id, code, name,
    // bank data and balance.
    if (Blank(value) || value.ToString().trimmed().isEmpty()) {
        EnsureEdit(l);
        for (const char* name : {other.id, other.code, other.name, "ItBank", "ItBankNo", other.lineBalance})
            SetNull(l, name);
        return;
    }
    const int before = IntOf(l, other.id);
    LineCellEntered(supplier ? LineCell::Supplier : LineCell::Customer, value, errorText, error);
    const int partner = IntOf(l, other.id);
    // Stops after an error or when no partner resulted, and also when the partner is unchanged and
    // the cell value is blank, as nothing new has to be filled in then.
    if (error || partner <= 0 || (partner == before && Blank(value)))
        return;
    supplier ? OpenSupplier(partner) : OpenCustomer(partner);
    if (HasRow(cdsPublic))
        FillLineOther();
    // The cell gets the code now stored in the line, which may differ from what was typed.
    value = EntryData::ValueOf(l, other.code);
}

void TFinWriteOffDM::FillLineOther()
{
    ClientDataSet& l = cdsItem;
    const ClientDataSet& c = cdsPublic;
    const PartnerSide& other = OtherSide();
    EnsureEdit(l);
    // Some of these fields, such as the short name, may not exist in the line's data set; those
    // are skipped.
    for (const char* name : {other.id, other.code, other.name, other.shortName})
        if (l.FindField(QLatin1String(name)))
            Copy(l, name, c, name);
    const int lineCase = IntOf(l, "ItCase");
    // Case 13 takes the account from the partner's own row, case 14 the general advance account of
    // that side. In the other cases the line keeps the account it has.
    if (lineCase == 13) {
        Copy(l, "ItAcctID", c, "DealAcctID");
        Copy(l, "ItAcctCode", c, "DealAcctCode");
        Copy(l, "ItAcctDesc", c, "DealAcctName");
        Copy(l, "ACItemFormat", c, "DealAcctFormat");
    } else if (lineCase == 14) {
        LineAccountFrom(ListInt("CDS_GLAcct", other.advanceAcct));
    }
    if (l.FindField(QLatin1String(other.lineBalance)) && QXDllExport::AppServer)
        l.FieldByName(QLatin1String(other.lineBalance))
            .SetValue(QXDllExport::AppServer->Call(QLatin1String(other.balanceCall), {Variant(IntOf(l, other.id)), Variant(1)}));
    // Last, because the text is built from the partner names copied above.
    DefaultItExplanation();
}

// ------------------------------------------------------------------ save checks

bool TFinWriteOffDM::Validate()
{
    m_messageText.clear();
    ClientDataSet& e = cdsEntry;
    ClientDataSet& l = cdsItem;
    // A document that already has a journal entry passes at once, without the checks below.
    if (IntOf(e, "JrnlID") >= 1)
        return true;
    // The loop moves the current record, so the row is remembered and handed to CheckEnded at the
    // end.
    const int row = l.RecNo();
    QString failure;
    // Each line rounded to the local digits, the sums exact.
    Decimal debit, credit;
    const int local = LocalDigits();
    // Records are counted from 1. The loop ends at the first failing line, so that line's message
    // is the one reported.
    for (int i = 1; i <= m_lineCount && i <= l.RecordCount() && failure.isEmpty(); ++i) {
        l.SetRecNo(i);
        const int lineCase = IntOf(l, "ItCase");
        const QString format = Text(l, "ACItemFormat");
        // The order decides which message appears when several things are missing. Lines of cases
        // 21 to 23 need an account but no partner, and they skip the two format checks, since they
        // are neither a customer's nor a supplier's.
        if (lineCase <= 0)
            failure = QStringLiteral("必须指定冲销行的款项类别。");
        else if (CustomerCase(lineCase) && IntOf(l, "CustomerID") == 0)
            failure = QStringLiteral("必须指定应收冲销行的客户。");
        else if (SupplierCase(lineCase) && IntOf(l, "SupplierID") == 0)
            failure = QStringLiteral("必须指定应付冲销行的供应商。");
        else if (IntOf(l, "ItAcctID") == 0)
            failure = QStringLiteral("必须指定冲销行的记帐科目。");
        else if (SupplierCase(lineCase) && !format.contains(QLatin1String("S:Y")))
            failure = QStringLiteral("选择记账科目必须按供应商辅助核算。");
        else if (CustomerCase(lineCase) && !format.contains(QLatin1String("C:Y")))
            failure = QStringLiteral("选择记账科目必须按客户辅助核算。");
        debit += Value(l, "ItDebit").Round(local);
        credit += Value(l, "ItCredit").Round(local);
    }
    // Compared only when the lines passed, because an early end of the loop leaves the sums
    // incomplete. There is no tolerance: debits of 100.00 against credits of 99.99 are refused.
    if (failure.isEmpty() && debit != credit)
        failure = m_writeOff.unbalancedText;
    return CheckEnded(row, failure);
}
