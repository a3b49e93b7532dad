// TFinVoucherMForm: the grid focus rules, the keyboard and the balancing
// and swapping actions. The form keeps the user on the cells that still
// need input: the header before the lines, the explanation of line 1, the
// account before the amounts, one side per line. The arithmetic is the
// data module's; the form decides when to call it and where the focus goes.

#include "modules/voucherdesk/entry/FinVoucherMForm.h"

#include "controls/forms/QXFrame.h"
#include "controls/widgets/QXCtrls.h"
#include "documents/entry/EntryData.h"
#include "modules/voucherdesk/entry/FinVoucherDM.h"
#include "modules/voucherdesk/lines/LineGrid.h"
#include "platform/core/Decimal.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/Editors.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

using platform::ClientDataSet;
using platform::Field;
using platform::Variant;
using platform::ui::GridColumn;

namespace {

// Event handlers here redirect the focus through FocusField, while key handling and validation
// share the flags DebitTyped and CreditTyped, which mark an amount that is typed but not yet
// accepted. GridKeyDown sets these flags, Notify sets or clears them, and the validators refuse to
// let go of a cell while its flag stands. MovingFocus, SwappingSides, AdvancingLine and
// m_lineFocusing are held by scoped rollbacks around steps that move the focus themselves, so the
// handlers those steps trigger stand aside or choose another target. GridEntered and GridLeft
// switch GridActive, without which GridKeyDown ignores the keyboard.
bool HasRow(const ClientDataSet& ds)
{
    return ds.Active() && EntryData::HasRow(ds);
}

// A field of the current row holds no value (null, an empty text, 0).
bool Empty(const ClientDataSet& ds, const char* name)
{
    const Field* f = ds.FindField(QLatin1String(name));
    // A missing field, or a dataset without a row, counts as empty, so callers need no test of
    // their own.
    if (!f || !HasRow(ds) || f->IsNull())
        return true;
    if (f->AsString().trimmed().isEmpty())
        return true;
    // A zero is empty only in a field that is not text: 0.00 in an amount is empty, while the text
    // "0" in a code field is a value.
    const std::optional<platform::Decimal> number = platform::Decimal::FromString(f->AsString());
    return number && number->IsZero() && f->DataType() != platform::FieldType::WideString &&
           f->DataType() != platform::FieldType::String;
}

int Int(const ClientDataSet& ds, const char* name)
{
    const Field* f = ds.FindField(QLatin1String(name));
    return f && HasRow(ds) && !f->IsNull() ? f->AsInteger() : 0;
}

QString Text(const ClientDataSet& ds, const char* name)
{
    const Field* f = ds.FindField(QLatin1String(name));
    return f && HasRow(ds) ? f->AsString() : QString();
}

bool NonZero(const ClientDataSet& ds, const char* name)
{
    const Field* f = ds.FindField(QLatin1String(name));
    return f && HasRow(ds) && !f->IsNull() && !platform::Decimal::FromVariant(f->Value()).IsZero();
}

bool IsField(const GridColumn* column, const char* field)
{
    // A null column matches no field, so callers may pass whatever the grid reports as focused.
    return column && column->FieldName().compare(QLatin1String(field), Qt::CaseInsensitive) == 0;
}

} // namespace

// ------------------------------------------------------------------ grid focus

void TFinVoucherMForm::GridEntered()
{
    TFinVoucherDM& dm = VoucherDM();
    if (dm.Loading)
        return;
    // The header first: the first empty of word, number, dates.
    const ClientDataSet& e = dm.cdsEntry;
    if (HasRow(e)) {
        const std::pair<const char*, QWidget*> header[] = {
            {"NumCa", edNumCa}, {"DocNum", edDocNum}, {"TaxDate", edTaxDate}, {"DocDate", edDocDate}};
        // The array order is the order of input: with the word filled and the number blank, the
        // focus goes to edDocNum even if both dates are blank too. The early return leaves
        // GridActive unset, so the grid's key rules stay off.
        for (const auto& [field, editor] : header) {
            if (Text(e, field).trimmed().isEmpty()) {
                editor->setFocus();
                return;
            }
        }
    }
    GridActive = true;
    if (ColumnFocused("ItNum"))
        FocusField("ItExplanation");
}

void TFinVoucherMForm::GridLeft()
{
    // Cleared before the early return, so the key rules stop even when the voucher has no lines.
    GridActive = false;
    TFinVoucherDM& dm = VoucherDM();
    const ClientDataSet& line = dm.cdsItem;
    if (dm.LineCount() <= 0 || !HasRow(line))
        return;
    const auto shown = [this](const char* field) {
        const GridColumn* c = Column(field);
        return c && c->Visible();
    };
    if (shown("ItExplanation") && Text(line, "ItExplanation").isEmpty())
        FocusField("ItExplanation");
    else if (shown("ItAcctCode") && Text(line, "ItAcctCode").isEmpty())
        FocusField("ItAcctCode");
    else if (shown("ItAcctName") && Text(line, "ItAcctCode").isEmpty())
        FocusField("ItAcctName");
}

void TFinVoucherMForm::ApplySideRules(GridColumn* focused)
{
    const ClientDataSet& line = VoucherDM().cdsItem;
    // A percentage claims its side just as an amount does, so a line with a debit percentage and
    // no debit amount yet is already a debit line.
    const bool debitSide = !Empty(line, "ItDebitPrcnt") || (Empty(line, "ItDebitPrcnt") && !Empty(line, "ItDebit"));
    const bool creditSide = !Empty(line, "ItCredit") || (Empty(line, "ItCredit") && !Empty(line, "ItCreditPrcnt"));
    GridColumn* debit = Column("ItDebit");
    GridColumn* credit = Column("ItCredit");
    if (!debitSide && !creditSide) {
        debit->SetReadOnly(false);
        credit->SetReadOnly(false);
    } else if (debitSide) {
        // Debit wins if both sides hold something. With debit 100 and credit 0, the credit column
        // is locked, and a focus that was on it moves to ItDebit. Both columns must exist, as they
        // are used without a null test.
        debit->SetReadOnly(false);
        credit->SetReadOnly(true);
        if (focused == credit)
            FocusField("ItDebit");
    } else {
        credit->SetReadOnly(false);
        debit->SetReadOnly(true);
        if (focused == debit)
            FocusField("ItCredit");
    }
}

void TFinVoucherMForm::FocusedColumnChanged(GridColumn* focused)
{
    TFinVoucherDM& dm = VoucherDM();
    // The rules serve a user entering a new voucher. Column events raised by loading, by the
    // module's own updates or by the form's own focus moves must pass without redirection, or they
    // would pull the focus away from its target.
    if (MovingFocus || SwappingSides || dm.Loading || dm.Updating() || dm.Scrolling || EditMode() != emInsert)
        return;
    const ClientDataSet& line = dm.cdsItem;
    if (!HasRow(line))
        return;
    if (IsField(focused, "ItNum")) {
        FocusField("ItExplanation");
    } else if (Int(line, "ItNum") == 1 && Text(line, "ItExplanation").isEmpty()) {
        if (!IsField(focused, "ItExplanation"))
            FocusField("ItExplanation");
    } else if (Text(line, "ItAcctCode").isEmpty() && !IsField(focused, "ItExplanation")) {
        if (!IsField(focused, "ItAcctCode"))
            FocusField("ItAcctCode");
    } else {
        ApplySideRules(focused);
    }
    // A new line at the account: it takes what the previous line carries.
    if (ColumnFocused("ItAcctCode") && EditorWritable(edDocDate) && line.RecNo() == dm.LineCount() + 1 &&
        Text(line, "ItExplanation").isEmpty() && Int(line, "ItAcctID") == 0)
        dm.CarryPreviousLine();
}

void TFinVoucherMForm::FocusedLineChanged()
{
    TFinVoucherDM& dm = VoucherDM();
    ClientDataSet& lines = dm.cdsItem;
    // The focus moves below can raise this event again, and m_lineFocusing stops that second pass.
    // A row still being inserted is left alone as well.
    if (m_lineFocusing || dm.Loading || dm.Updating() || dm.ItemUpdating() || !dm.LineEventGuard || SwappingSides ||
        !HasRow(lines) || lines.State() == platform::dsInsert)
        return;
    const QScopedValueRollback<bool> focusing(m_lineFocusing, true);
    // Typed flags belong to the line being left; carried over, they would make the validators
    // treat the new line's amounts as pending.
    DebitTyped = false;
    CreditTyped = false;
    // Not a line (the focus never moves past the blank entry row), or line
    // 1 left without an explanation: back.
    if (!LineGrid::LineMayBeEntered(lines, m_lineRecNo))
        return;
    const int current = lines.RecNo();
    // Stored only once the line is accepted, so after a refusal m_lineRecNo still names the last
    // line that was entered properly.
    m_lineRecNo = current;
    // AdvancingLine is set while Enter on a debit goes down; it sends the focus to the explanation
    // even when the next line already has one.
    if (Text(lines, "ItExplanation").isEmpty() || AdvancingLine) {
        FocusField("ItExplanation");
    } else if (!Text(lines, "ItAcctCode").isEmpty()) {
        // The amount column again, so the side rules apply to this line.
        if (ColumnFocused("ItCredit")) {
            FocusField("ItDebit");
            grdItem->SetFocusedColumn(Column("ItCredit"));
        } else if (ColumnFocused("ItDebit")) {
            FocusField("ItCredit");
            grdItem->SetFocusedColumn(Column("ItDebit"));
        }
    } else {
        FocusField("ItAcctCode");
    }
    sbItemEnter->verticalScrollBar()->setValue(0);
    // The auxiliary panel is rearranged in ItemTimerFired, not in the middle of the line change.
    tiItemChanged->start();
}

void TFinVoucherMForm::ItemTimerFired()
{
    // Stopped first, so one line change gives one rearrangement.
    tiItemChanged->stop();
    ArrangeAuxPanel();
}

void TFinVoucherMForm::FocusPartCodeColumn()
{
    const ClientDataSet& line = VoucherDM().cdsItem;
    // Acts only on a numbered line whose explanation is still blank; the column focused is
    // ItExplanation, whatever the method's name suggests.
    if (!HasRow(line) || !Text(line, "ItExplanation").isEmpty() || Text(line, "ItNum").isEmpty())
        return;
    sbItemEnter->verticalScrollBar()->setValue(0);
    FocusField("ItExplanation");
}

void TFinVoucherMForm::Notify(const QString& name, const Variant& value)
{
    // While the module posts its own edits, a change notice clears the flag instead of setting it,
    // so a computed amount never counts as typed by the user.
    const bool on = value.ToBool() && !VoucherDM().PostingEdits;
    if (name == QLatin1String("ItDebitChanged"))
        DebitTyped = on;
    else if (name == QLatin1String("ItCreditChanged"))
        CreditTyped = on;
}

// ------------------------------------------------------------------ keyboard

bool TFinVoucherMForm::GridKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    // True means the key is used up; false leaves it to the caller.
    if (!GridActive)
        return false;
    TFinVoucherDM& dm = VoucherDM();
    ClientDataSet& lines = dm.cdsItem;
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    const bool onDebit = ColumnFocused("ItDebit");
    const bool onCredit = ColumnFocused("ItCredit");
    // 1. Enter on a committed debit goes down to the next line's explanation.
    if (enter && onDebit && NonZero(lines, "ItDebit") && !DebitTyped && !(modifiers & Qt::ControlModifier)) {
        const QScopedValueRollback<bool> advancing(AdvancingLine, true);
        if (lines.State() != platform::dsBrowse)
            lines.Post();
        const int before = lines.RecNo();
        lines.Next();
        // When Next moved but no event brought the focus to the explanation, the line handler is
        // called directly, still under AdvancingLine. On the last record RecNo stays the same and
        // nothing follows.
        if (lines.RecNo() != before && !ColumnFocused("ItExplanation"))
            FocusedLineChanged();
        return true;
    }
    // 2. A move after a typed debit: the module does not add an Enter.
    if ((key == Qt::Key_Up || key == Qt::Key_Down) && DebitTyped) {
        dm.SuppressEnterKey = true;
        return false;
    }
    // 3. Typing into an amount.
    if (!enter && key != Qt::Key_Left && key != Qt::Key_Right) {
        if (onDebit)
            DebitTyped = true;
        else if (onCredit)
            CreditTyped = true;
    }
    // 4. Ctrl+Enter on the account: the account picker.
    if (enter && modifiers == Qt::ControlModifier && ColumnFocused("ItAcctCode")) {
        // The key is used up even when the picker button is disabled, so Ctrl+Enter does not reach
        // the cell.
        if (sbSelAcct->isEnabled())
            SelectAccount();
        return true;
    }
    // 5. Left from a credit amount jumps over the locked debit cell.
    if (key == Qt::Key_Left && onCredit && Column("ItDebit")->ReadOnly()) {
        // MovingFocus keeps FocusedColumnChanged from sending the focus straight back to the
        // credit. With a credit of 50 the focus ends on ItAcctCode; with no credit it rests on
        // ItDebit.
        const QScopedValueRollback<bool> moving(MovingFocus, true);
        grdItem->SetFocusedColumn(Column("ItDebit"));
        if (NonZero(lines, "ItCredit"))
            grdItem->SetFocusedColumn(Column("ItAcctCode"));
        return true;
    }
    return false;
}

bool TFinVoucherMForm::FormKeyDown(int key, Qt::KeyboardModifiers shift)
{
    return GridKeyDown(key, shift);
}

// ------------------------------------------------------------------ amounts

void TFinVoucherMForm::SetAmountColumnsWritable()
{
    // A column event raised while the locks change is ignored, so the side rules cannot lock a
    // column again halfway.
    const QScopedValueRollback<bool> moving(MovingFocus, true);
    Column("ItDebit")->SetReadOnly(false);
    Column("ItCredit")->SetReadOnly(false);
}

bool TFinVoucherMForm::DebitValidate(const Variant& value)
{
    TFinVoucherDM& dm = VoucherDM();
    // A debit the user did not type is accepted without going to the module again.
    if (!DebitTyped)
        return true;
    dm.DebitEntered(value);
    // A flag still set after DebitEntered means the amount was not accepted, and false keeps the
    // user in the cell. Notify with "ItDebitChanged" is one way the flag gets cleared.
    if (DebitTyped)
        return false;
    // An amount cleared to zero no longer decides the side, so both columns open again. During
    // scrolling, posting or swapping the zero may be temporary and the locks stay.
    if (!dm.Scrolling && !dm.PostingEdits && !SwappingSides && !NonZero(dm.cdsItem, "ItDebit"))
        SetAmountColumnsWritable();
    return true;
}

bool TFinVoucherMForm::CreditValidate(const Variant& value)
{
    TFinVoucherDM& dm = VoucherDM();
    // Unlike the debit, every credit value goes to the module, typed or not.
    dm.CreditEntered(value);
    if (CreditTyped)
        return false;
    if (!DebitTyped && !dm.Scrolling && !dm.PostingEdits && !SwappingSides && !NonZero(dm.cdsItem, "ItCredit"))
        SetAmountColumnsWritable();
    return true;
}

void TFinVoucherMForm::FocusAmountSide()
{
    const ClientDataSet& line = VoucherDM().cdsItem;
    const bool debit = NonZero(line, "ItDebit");
    const bool credit = NonZero(line, "ItCredit");
    // Acts only when exactly one side holds an amount. If that column already has the focus, the
    // focus steps to the other one and back, so that the column really changes and the side rules
    // run for the new amounts.
    if (debit && !credit) {
        if (ColumnFocused("ItDebit"))
            grdItem->SetFocusedColumn(Column("ItCredit"));
        grdItem->SetFocusedColumn(Column("ItDebit"));
    } else if (credit && !debit) {
        if (ColumnFocused("ItCredit"))
            grdItem->SetFocusedColumn(Column("ItDebit"));
        grdItem->SetFocusedColumn(Column("ItCredit"));
    }
}

void TFinVoucherMForm::BalanceLine()
{
    DebitTyped = false;
    CreditTyped = false;
    TFinVoucherDM& dm = VoucherDM();
    if (!EditorWritable(edTaxDate) || Text(dm.cdsEntry, "VDocType") == QLatin1String("01"))
        return;
    // Read before the module changes the line. A user working in another column, such as the
    // explanation, keeps that place.
    const bool onAmount = ColumnFocused("ItDebit") || ColumnFocused("ItCredit");
    dm.BalanceLine(QString(), true);
    if (onAmount)
        FocusAmountSide();
}

void TFinVoucherMForm::BalanceFocusedSide()
{
    DebitTyped = false;
    const bool onDebit = ColumnFocused("ItDebit");
    const bool onCredit = ColumnFocused("ItCredit");
    if (!EditorWritable(edTaxDate) || (!onDebit && !onCredit))
        return;
    // The focused column names the side to balance; afterwards the focus follows whichever side
    // holds the amount.
    VoucherDM().BalanceLine(onDebit ? QStringLiteral("D") : QStringLiteral("C"), true);
    FocusAmountSide();
}

void TFinVoucherMForm::SwapSides()
{
    TFinVoucherDM& dm = VoucherDM();
    if (!EditorWritable(edDocDate) || Text(dm.cdsEntry, "VDocType") == QLatin1String("01"))
        return;
    {
        // Held until the swap is done: column and line events are ignored, and the validators do
        // not unlock the columns while the amounts change places.
        const QScopedValueRollback<bool> swapping(SwappingSides, true);
        if (DebitTyped) {
            // Commit the typed debit first.
            if (QWidget* focus = QApplication::focusWidget()) {
                // sendEvent delivers at once, so the editor has handled Enter before the swap
                // reads the line. Since DebitTyped is set, GridKeyDown does not take this Enter as
                // a move to the next line.
                QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
                QApplication::sendEvent(focus, &press);
                QApplication::sendEvent(focus, &release);
            }
        }
        MovingFocus = false;
        // The focus leaves the amount cells before their values change.
        grdItem->SetFocusedColumn(Column("ItAcctCode"));
        dm.SwapLineSides();
    }
    // Runs after SwappingSides is released, so the column event can apply the side rules again. A
    // debit of 100 turned into a credit of 100 puts the focus on ItCredit.
    grdItem->SetFocusedColumn(Column(NonZero(dm.cdsItem, "ItCredit") ? "ItCredit" : "ItDebit"));
}

void TFinVoucherMForm::ShowLineBalance()
{
    VoucherDM().ShowLineBalance();
}
