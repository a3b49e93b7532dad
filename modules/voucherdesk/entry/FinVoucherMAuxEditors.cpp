// TFinVoucherMForm: the editors of the auxiliary panel. Typed check-item
// codes are looked up as in the line auxiliary entry (VoucherAuxEntry); the
// currency, rate, quantity, price and foreign amount pass the panel's entry
// checks and go to the voucher data module's line rules.

#include "controls/widgets/QXCtrls.h"
#include "modules/voucherdesk/entry/FinVoucherDM.h"
#include "modules/voucherdesk/entry/FinVoucherMForm.h"
#include "modules/voucherdesk/lines/LineValues.h"
#include "platform/core/Decimal.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/Editors.h"

#include <QTimer>

using platform::ClientDataSet;
using platform::Variant;
using Outcome = VoucherAuxEntry::CheckItemLookup::Outcome;

namespace {

using LineValues::TypedText;

} // namespace

void TFinVoucherMForm::MemberCodeEntered(VoucherAuxEntry::Member member, const Variant& value)
{
    TFinVoucherDM& dm = VoucherDM();
    QString refusal;
    const Outcome outcome = Lookup().MemberCodeEntered(member, TypedText(value), refusal);
    if (outcome == Outcome::Refused)
        throw platform::Error(refusal);
    // A resolved supplier or customer is part of the line description. The
    // editor may be writing inside the line's own post (the dataset posts
    // pending editor text), and the description posts the line: it follows
    // once the write has returned, on the same line.
    if (outcome != Outcome::NotTaken && (member == VoucherAuxEntry::Supplier || member == VoucherAuxEntry::Customer)) {
        const Variant docIt = dm.cdsItem.FieldByName(QStringLiteral("DocIt")).Value();
        QTimer::singleShot(0, this, [this, docIt] {
            if (!HasModule())
                return;
            TFinVoucherDM& module = VoucherDM();
            if (module.cdsItem.Active() && !module.cdsItem.IsEmpty() &&
                module.cdsItem.FieldByName(QStringLiteral("DocIt")).Value() == docIt)
                module.BuildLineDescription();
        });
    }
}

void TFinVoucherMForm::SlotCodeEntered(int slot, const Variant& value)
{
    if (slot < 1 || slot > 8)
        return;
    QString refusal;
    if (Lookup().SlotCodeEntered(slot, SlotClassIDs[slot - 1], TypedText(value), refusal) == Outcome::Refused)
        throw platform::Error(refusal);
}

void TFinVoucherMForm::BuildLineDescription()
{
    VoucherDM().BuildLineDescription();
}

void TFinVoucherMForm::CurrencyEntered(const Variant& value)
{
    TFinVoucherDM& dm = VoucherDM();
    const QString code = TypedText(value);
    if (dm.Loading || !dm.LineEventGuard || code.isEmpty()) {
        dm.cdsItem.FieldByName(QStringLiteral("ItCur")).SetValue(value);
        return;
    }
    dm.OpenCurrency(code);
    dm.ChangeLineCurrency(code);
    // Rate, decimals and writability of the foreign amount follow the line.
    ArrangeAuxPanel();
}

void TFinVoucherMForm::RateEntered(const Variant& value)
{
    const QString refusal = VoucherAuxEntry::RateRefusal(value);
    if (!refusal.isEmpty())
        throw platform::Error(refusal);
    VoucherDM().ChangeLineRate(value);
}

void TFinVoucherMForm::PanelQtyEntered(const Variant& value)
{
    TFinVoucherDM& dm = VoucherDM();
    const QString refusal = VoucherAuxEntry::QtyRefusal(value, dm.cdsItem);
    if (!refusal.isEmpty())
        throw platform::Error(refusal);
    dm.QtyEntered(value);
}

void TFinVoucherMForm::PanelPriceEntered(const Variant& value)
{
    const QString refusal = VoucherAuxEntry::PriceRefusal(value);
    if (!refusal.isEmpty())
        throw platform::Error(refusal);
    VoucherDM().PriceEntered(value);
}

void TFinVoucherMForm::PanelForeignAmountEntered(const Variant& value)
{
    TFinVoucherDM& dm = VoucherDM();
    dm.ForeignAmountEntered(value);
    const platform::Field& total = dm.cdsItem.FieldByName(QStringLiteral("ItTotalFC"));
    sbEValueFC->setVisible(EditorWritable(edItTotalFC) && platform::Decimal::FromVariant(total.Value()).IsZero());
}
