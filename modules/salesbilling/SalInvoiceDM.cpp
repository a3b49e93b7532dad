// TSalInvoiceDM: the invoice's kind of the shipping documents' engine, its
// header defaults and the consignment expense.

#include "modules/salesbilling/SalInvoiceDM.h"

#include "documents/entry/EntryData.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/doctools/PartLineRules.h"
#include "modules/salesbilling/SalInvoicePickers.h"
#include "platform/data/Field.h"

using platform::ClientDataSet;
using platform::Decimal;
using platform::Variant;

const SalShipKind& TSalInvoiceDM::Kind()
{
    static const SalShipKind kind = [] {
        // The values go by position. The source types stand in the same order as the kinds in
        // SalesInvoiceSources: picking kind 1 gives lines with BaseType 8101, kind 4 gives 3522.
        // Keep both lists in step.
        SalShipKind k{
            ObjType,
            "QX_SALDocInvoice",
            "QX_SALDocInvoiceIt",
            "QX_SALDocInvoiceExpns",
            &SalesInvoiceSources,
            {8102, 8101, 8107, 8106, 3522},
            QStringLiteral(" 待开票处理源凭证"),
            QStringLiteral(" 需拷贝的开票源凭证"),
            QString(),   // per source kind: "待结算处理发货行", "待结算处理订单行", …
            QStringLiteral("选择需要结算处理行"),
            true,
            [] { return TQXCustomForm::Create<TSelRefdocForm>(nullptr); },
            [] { return TQXCustomForm::Create<TSelRefitForm>(nullptr); },
            [](QWidget* parent) -> TDocFindForm* { return TQXCustomForm::Create<TSalInvoiceFindForm>(parent); },
        };
        // A second take-over adds to the lines already there; the copy of finished-goods receipts
        // still replaces them.
        k.appendLines = true;
        k.orderToPurchase = true;
        return k;
    }();
    return kind;
}

TSalInvoiceDM::TSalInvoiceDM(QObject* owner) : TSalShipDM(owner, Kind()) {}

void TSalInvoiceDM::EntryAfterInsert()
{
    // The engine's defaults come first, so the values set below win where both touch the same
    // field.
    TSalShipDM::EntryAfterInsert();
    ClientDataSet& e = cdsEntry;
    for (const char* name : {"ExportTax", "Cashbill", "NoYSAcct", "YEToAdvance", "PreInvoice"})
        EntryData::SetIf(e, name, Variant(false));
    // The flags need an explicit "0": the form reads an empty WHOpening as done, so a new invoice
    // without this default would show its stock-out as complete.
    for (const char* name : {"WHOpening", "UpdOpening", "OutOpening", "ReturnOpening"})
        EntryData::SetIf(e, name, Variant(QStringLiteral("0")));
    for (const char* name : {"OpenDlvBalance", "AcctGathering", "AcctGatheringFC", "DocLoanNote", "DocLoanNoteFC", "DocAdvance",
                             "DocAdvanceFC", "LoanNoteSum", "LoanNoteSumFC"})
        EntryData::SetIf(e, name, Variant(0));
    // A one-time copy at insert, placed after the base defaults; a due date changed later is not
    // carried over by this method.
    EntryData::CopyIf(e, "FixDate", e, "DueDate");
}

namespace {

Decimal Amount(const ClientDataSet& e, const char* name)
{
    return PartLineRules::Exact(e.FindField(QLatin1String(name)));
}

// The document's own number of decimals, or the system's currency decimals when the field is
// missing or null.
int DocDigits(const ClientDataSet& e)
{
    const platform::Field* f = e.FindField(QStringLiteral("DeciDigit"));
    return f && !f->IsNull() ? f->AsInteger() : QXDllExport::SysValues.CurDigit;
}

// A field the header does not have is skipped silently, so callers need not test for it.
void Store(ClientDataSet& e, const char* name, const Decimal& value)
{
    if (platform::Field* f = e.FindField(QLatin1String(name)))
        PartLineRules::Store(*f, value);
}

// Sets fields to null, not to 0, so a cleared amount reads back as an empty text.
void Clear(ClientDataSet& e, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        if (platform::Field* f = e.FindField(QLatin1String(name)))
            f->Clear();
}

} // namespace

// Callers must have put the header in edit state and stored both expense amounts first, since the
// balances are computed from the stored fields.
void TSalInvoiceDM::CounteractBalances()
{
    ClientDataSet& e = cdsEntry;
    const Decimal balanceFC =
        (Amount(e, "DocTotalFC") - Amount(e, "DocGatheringFC") - Amount(e, "DocCounteractFC")).Round(DocDigits(e));
    // The document currency decides for both: once its balance is 0 the local one is cleared too,
    // even if rounding would leave a small local remainder.
    if (balanceFC.IsZero()) {
        Clear(e, {"DocBalanceFC", "DocBalance"});
        return;
    }
    Store(e, "DocBalanceFC", balanceFC);
    Store(e, "DocBalance", (Amount(e, "DocTotal") - Amount(e, "DocGathering") - Amount(e, "DocCounteract"))
                               .Round(QXDllExport::SysValues.CurDigit));
}

void TSalInvoiceDM::CounteractRateChanged(const Variant& rate)
{
    ClientDataSet& e = cdsEntry;
    if (!CanEdit() || !EntryData::HasRow(e))
        return;
    PartLineRules::EnsureEdit(e);
    // Empty is not the same as 0: an empty rate is cleared, while a typed 0 is stored as the rate
    // and only the amounts are cleared further down.
    if (rate.IsEmpty() || rate.ToString().trimmed().isEmpty()) {
        Clear(e, {"CounteractRate", "DocCounteract", "DocCounteractFC"});
        CounteractBalances();
        return;
    }
    const Decimal r = Decimal::FromVariant(rate);
    Store(e, "CounteractRate", r);
    const Decimal hundred = Decimal::FromInteger(100);
    // The local amount comes from the local total, not from the converted foreign amount: 10 % of
    // 2000 is 200, next to 100 from a document total of 1000.
    Store(e, "DocCounteract", Decimal::Divide(Amount(e, "DocTotal") * r, hundred, QXDllExport::SysValues.CurDigit));
    const Decimal fc = Decimal::Divide(Amount(e, "DocTotalFC") * r, hundred, DocDigits(e));
    // A small rate can round to nothing, such as 0.1 % of 1.00 at 2 decimals. The local amount
    // stored just above is then removed as well, so the two never disagree about whether there is
    // an expense.
    if (fc.IsZero())
        Clear(e, {"DocCounteract", "DocCounteractFC"});
    else
        Store(e, "DocCounteractFC", fc);
    CounteractBalances();
}

// The header fields that receive the expense account. They are separate from the receipt
// account's, so choosing one leaves the other alone.
const TDocEntryDM::HeaderAccount TSalInvoiceDM::CounteractAccountFields{"CounteractAcctID", "CAcctCode", "CAcctName", ""};

void TSalInvoiceDM::TakeCounteractAccount(const ClientDataSet& account)
{
    TakeHeaderAccount(CounteractAccountFields, account);
}

bool TSalInvoiceDM::CounteractAccountEntered(const QString& text, QString& errorText)
{
    return HeaderAccountEntered(CounteractAccountFields, text, errorText);
}

void TSalInvoiceDM::CounteractAmountChanged(const Variant& amount)
{
    ClientDataSet& e = cdsEntry;
    if (!CanEdit() || !EntryData::HasRow(e))
        return;
    PartLineRules::EnsureEdit(e);
    // Empty or blank input counts as 0, and both clear the expense together with its rate.
    const Decimal a = amount.IsEmpty() || amount.ToString().trimmed().isEmpty() ? Decimal() : Decimal::FromVariant(amount);
    if (a.IsZero()) {
        Clear(e, {"DocCounteractFC", "DocCounteract", "CounteractRate"});
        CounteractBalances();
        return;
    }
    Store(e, "DocCounteractFC", a);
    // Here the local amount is converted at DocRate (50 at rate 2 gives 100), whereas the rate
    // path takes it from DocTotal; rounding can make the two differ slightly.
    Store(e, "DocCounteract", (a * Amount(e, "DocRate")).Round(QXDllExport::SysValues.CurDigit));
    // 50 of 1000 gives a rate of 5. The rate is rounded, 1 of 3 giving 33.33 at 2 decimals, so the
    // typed amount is kept and not derived again from the rate.
    const Decimal total = Amount(e, "DocTotalFC");
    // Without a total there is no rate.
    if (total.IsZero())
        Clear(e, {"CounteractRate"});
    else
        Store(e, "CounteractRate", Decimal::Divide(a * Decimal::FromInteger(100), total, DocDigits(e)));
    CounteractBalances();
}
