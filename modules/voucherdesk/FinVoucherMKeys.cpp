// TFinVoucherMForm: the grid focus rules, the keyboard and the balancing
// and swapping actions.

#include "modules/voucherdesk/FinVoucherM_Frm.h"

#include "modules/voucherdesk/FinVoucherDM.h"

void TFinVoucherMForm::GridEntered() {}
void TFinVoucherMForm::GridLeft() {}
void TFinVoucherMForm::FocusedColumnChanged(platform::ui::GridColumn*, platform::ui::GridColumn*) {}
void TFinVoucherMForm::FocusedLineChanged() {}
void TFinVoucherMForm::ItemTimerFired()
{
    // Leaves the whole layout to ArrangeAuxPanel and keeps no state of its own.
    ArrangeAuxPanel();
}
bool TFinVoucherMForm::GridKeyDown(int, Qt::KeyboardModifiers)
{
    return false;
}
void TFinVoucherMForm::BalanceLine() {}
void TFinVoucherMForm::BalanceFocusedSide() {}
void TFinVoucherMForm::SwapSides() {}
void TFinVoucherMForm::ShowLineBalance() {}
bool TFinVoucherMForm::DebitValidate(const platform::Variant&)
{
    return true;
}
bool TFinVoucherMForm::CreditValidate(const platform::Variant&)
{
    return true;
}
void TFinVoucherMForm::ApplySideRules(platform::ui::GridColumn*) {}
void TFinVoucherMForm::FocusAmountSide() {}
void TFinVoucherMForm::SetAmountColumnsWritable() {}
void TFinVoucherMForm::FocusPartCodeColumn()
{
    // Must stay qualified with the base class, or the method would call itself without end. Notify
    // and DoKeyDown below follow the same rule.
    TBillEntryForm::FocusPartCodeColumn();
}
void TFinVoucherMForm::Notify(const QString& name, const platform::Variant& value)
{
    TBillEntryForm::Notify(name, value);
}
void TFinVoucherMForm::DoKeyDown(int& key, Qt::KeyboardModifiers shift)
{
    // key is passed by reference, so a change the base class makes to it also reaches the caller.
    TBillEntryForm::DoKeyDown(key, shift);
}
