// TFinVTempletMForm: the line grid of the template entry form. The grid
// keeps the user on the cells that still need input (the explanation of
// line 1, the account before the amounts, one side per line, numbered rows
// only), hands every typed value to the data module (which computes and
// stores), refuses a quantity against the amount's side and negative rates
// and panel prices, balances a line on "=" and Ctrl+=, shows accounts by
// the display choice and rebuilds the detail panel once after a burst of
// row changes.

#include "modules/voucherdesk/templates/FinVTempletMForm.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "controls/forms/QXFrame.h"
#include "framework/QXDllExport.h"
#include "framework/common/masterdata/DefExplanationForm.h"
#include "modules/voucherdesk/templates/FinVTempletDM.h"
#include "modules/voucherdesk/lines/LineGrid.h"
#include "modules/voucherdesk/lines/LineValues.h"
#include "modules/voucherdesk/lines/VoucherAuxEntry.h"
#include "platform/core/Decimal.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridStyle.h"
#include "platform/ui/GridView.h"

#include <QApplication>
#include <QDialog>
#include <QItemSelectionModel>
#include <QLabel>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

using platform::ClientDataSet;
using platform::Field;
using platform::Variant;
using platform::ui::GridColumn;
using platform::ui::GridStyle;

namespace {

using LineGrid::LineColumnDef;

// The rest of the grid code finds columns by these field names, through Column, FocusField and
// IsField, and they match fields of the line data set. SetUpLineGrid and ApplySideRules count on
// ItGroupIndex, TaxID, ItDebit and ItCredit being present, so those rows have to stay under these
// names.
const LineColumnDef kLineColumns[] = {
    {"DocIt", u"It", 40, false, true},
    {"ItNum", u"＃", 28, true, true},
    {"ItExplanation", u"摘要", 250, true, false},
    {"ItAcctCode", u"科目", 300, true, false},
    {"ItAcctName", u"科目名称", 200, false, true},
    {"ItDesc", u"科目描述", 200, false, true},
    {"ItCur", u"币种", 70, false, false},
    {"ExchRate", u"汇率", 80, false, false},
    {"UMName", u"计量单位", 70, false, true},
    {"Qty", u"数量", 80, false, false},
    {"Price", u"单价", 80, false, false},
    {"ItTotalFC", u"原币金额", 100, false, false},
    {"ItDebit", u"借方", 130, true, false},
    {"ItCredit", u"贷方", 130, true, false},
    {"ItGroupIndex", u"比率组", 60, true, false},
    {"DueDate", u"到期日", 90, false, false},
    {"PostDate", u"登帐日期", 90, false, false},
    {"TaxDate", u"计税日期", 90, false, false},
    {"Project", u"项目", 90, false, false},
    {"TaxID", u"税组", 80, false, true},
    {"CostRulesID", u"成本核算代码", 90, false, false},
    {"Ref1", u"参考 1", 90, false, false},
    {"Ref2", u"参考 2", 90, false, false},
    {"Ref3", u"参考 3", 90, false, false},
    {"BaseAmount", u"基础金额", 100, false, true},
    {"FormatStr", u"格式", 80, false, true},
    {"DeciDigit", u"小数位", 60, false, true},
    {"ACItemFormat", u"科目核算项", 120, false, true},
};

using LineValues::HasRow;
using LineValues::Int;
using LineValues::Num;
using LineValues::Text;

bool IsField(const GridColumn* column, const char* field)
{
    return column && column->FieldName().compare(QLatin1String(field), Qt::CaseInsensitive) == 0;
}

// Trims the text and turns an empty result into Null, so clearing a cell reaches the handlers as
// no value: two spaces give Null, " 12 " gives the string 12, not a number.
Variant TypedValue(const QString& text)
{
    const QString t = text.trimmed();
    return t.isEmpty() ? Variant::Null() : Variant(t);
}

} // namespace

// ------------------------------------------------------------------ grid

void TFinVTempletMForm::SetUpLineGrid()
{
    TFinVTempletDM& dm = TempletDM();
    TVoucherEntryFrame::BuildLineGrid(kLineColumns);
    GridColumn* group = Column("ItGroupIndex");
    group->SetAlignment(Qt::AlignCenter);
    group->SetDisplayFormat(QStringLiteral("0"));
    GridColumn* tax = Column("TaxID");
    // The properties are copied into p, so the changes count only once SetProperties hands them
    // back. The list rows come from the module's cdsTax by address, so that data set has to
    // outlive the column's use of it.
    platform::ui::EditorProperties p = tax->Properties();
    p.listDataSet = &dm.cdsTax;
    p.keyFieldNames = QStringLiteral("TaxID");
    p.listFieldNames = QStringLiteral("Tax;TaxDesc");
    p.resultFieldName = QStringLiteral("Tax");
    tax->SetEditorKind(platform::ui::EditorKind::LookupCombo);
    tax->SetProperties(p);
    InstallCellDrawing();
    InstallLineHandlers();
}

// Hooks the field handlers in AfterOpen, because they sit on Field objects looked up in the data
// set just opened. Each typed text takes the same path: it becomes a Variant, the matching handler
// judges and stores it, and a set error flag is turned into an exception.
void TFinVTempletMForm::InstallLineHandlers()
{
    ClientDataSet& lines = TempletDM().cdsItem;
    lines.AfterOpen = [this](ClientDataSet& ds) {
        // A typed value goes to its handler; a refusal keeps the cell open
        // with its text.
        const auto checked = [&ds](const char* name, std::function<void(Variant&, QString&, bool&)> handler) {
            if (Field* f = ds.FindField(QLatin1String(name))) {
                // The handler is captured by value because it runs long after AfterOpen has
                // returned, when the local lambda is gone. A handler that neither stores the value
                // nor sets error drops the text without a message.
                f->OnSetText = [handler](Field&, const QString& text) {
                    Variant value = TypedValue(text);
                    QString errorText;
                    bool error = false;
                    handler(value, errorText, error);
                    if (error)
                        throw platform::Error(errorText);
                };
            }
        };
        checked("ItExplanation", [this](Variant& v, QString& t, bool& e) { ExplanationEntered(v, t, e); });
        checked("ItAcctCode", [this](Variant& v, QString& t, bool& e) { AccountCodeEntered(v, t, e); });
        checked("ItDebit", [this](Variant& v, QString&, bool&) { DebitEntered(v); });
        checked("ItCredit", [this](Variant& v, QString&, bool&) { CreditEntered(v); });
        checked("ItTotalFC", [this](Variant& v, QString&, bool&) { TotalFCEntered(v); });
        checked("Qty", [this](Variant& v, QString& t, bool& e) { QtyEntered(v, t, e); });
        checked("Price", [this](Variant& v, QString& t, bool& e) { PriceEntered(v, false, t, e); });
        checked("ExchRate", [this](Variant& v, QString& t, bool& e) { RateEntered(v, t, e); });
        checked("ItCur", [this](Variant& v, QString&, bool&) { CurrencyEntered(v); });
        checked("TaxID", [this](Variant& v, QString&, bool&) {
            TempletDM().SetLineTax(v);
            TaxChanged();
        });
        // The account cell shows the display choice; the amount in the line
        // currency and the price each line's own currency format.
        if (Field* code = ds.FindField(QStringLiteral("ItAcctCode"))) {
            code->OnGetText = [](Field& field, QString& text, bool displayText) {
                // Editing (displayText false) gets the bare code, so an opened cell edits the code
                // and not its display text.
                text = field.IsNull() ? QString() : field.AsString();
                if (displayText && !text.isEmpty())
                    text = AccountText(*field.DataSet(), QXFrame::CAcctShowType);
            };
        }
        for (const char* name : {"ItTotalFC", "Price"}) {
            if (Field* f = ds.FindField(QLatin1String(name))) {
                f->OnGetText = [this](Field& field, QString& text, bool displayText) {
                    text = field.IsNull() ? QString() : field.AsString();
                    const Field* format = field.DataSet()->FindField(QStringLiteral("FormatStr"));
                    if (displayText && !text.isEmpty() && format && !format->AsString().isEmpty())
                        FormatNumberText(text, format->AsString());
                };
            }
        }
    };
    // A line set that is already open would not fire AfterOpen for this hook, so its handlers are
    // attached by calling the hook directly.
    if (lines.Active())
        lines.AfterOpen(lines);
}

void TFinVTempletMForm::InstallCellDrawing()
{
    // The explanation and account cells: bold on the focused row, window
    // text on window colour.
    const QPalette pal = palette();
    QFont bold = font();
    bold.setBold(true);
    // Both styles are children of the form, which deletes them, while the lambda below keeps bare
    // pointers to them. Calling this method again would add two more styles for the form's
    // lifetime.
    auto* plain = new GridStyle(this);
    plain->SetColor(pal.color(QPalette::Base));
    plain->SetTextColor(pal.color(QPalette::Text));
    plain->SetFont(font());
    auto* strong = new GridStyle(this);
    strong->SetColor(pal.color(QPalette::Base));
    strong->SetTextColor(pal.color(QPalette::Text));
    strong->SetFont(bold);
    grdItem->OnGetContentStyle = [this, plain, strong](int row, const GridColumn* column) -> GridStyle* {
        if (!column || !HasModule())
            return nullptr;
        if (IsField(column, "ItExplanation") || IsField(column, "ItAcctCode"))
            return grdItem->FocusedRow() == row ? strong : plain;
        return nullptr;   // the base's painter, which calls this one first
    };
}

// ------------------------------------------------------------------ focus

void TFinVTempletMForm::GridEntered()
{
    if (!HasModule() || TempletDM().Loading)
        return;
    // The header first: the first empty of word, number, description,
    // category, type.
    QWidget* const header[] = {edNumCa, edDocNum, edTempletDesc, edVTempletFullName, edDocType};
    for (QWidget* editor : header) {
        const auto* e = qobject_cast<const platform::ui::CustomEdit*>(editor);
        if (e && e->DisplayText().trimmed().isEmpty()) {
            editor->setFocus();
            return;
        }
    }
}

// Leaves the column focus on the first shown cell that still needs input: explanation, account,
// debit while it is zero, otherwise credit. A line with both texts and a debit of 100 therefore
// ends on ItCredit.
void TFinVTempletMForm::GridLeft()
{
    // The form's own column moves may pass the focus through other widgets.
    if (!HasModule() || m_lineFocusing)
        return;
    const ClientDataSet& line = TempletDM().cdsItem;
    if (!HasRow(line))
        return;
    const auto shown = [this](const char* field) {
        const GridColumn* c = Column(field);
        return c && c->Visible();
    };
    // While the flag is set, GridLeft, FocusedColumnChanged and FocusedLineChanged return at once,
    // so the moves below do not start those rules again. The rollback restores it on each way out,
    // exceptions included.
    const QScopedValueRollback<bool> focusing(m_lineFocusing, true);
    if (shown("ItExplanation") && Text(line, "ItExplanation").isEmpty())
        FocusField("ItExplanation");
    else if (shown("ItAcctCode") && Text(line, "ItAcctCode").isEmpty())
        FocusField("ItAcctCode");
    else if (shown("ItDebit") && Num(line, "ItDebit").IsZero())
        FocusField("ItDebit");
    else if (shown("ItCredit"))
        FocusField("ItCredit");
}

// Locks the amount column opposite the filled one. Debit 100 and credit 0 lock credit; debit 0 and
// credit 100 lock debit; with both zero both stay open. If both hold an amount, debit stays open
// and credit is locked.
void TFinVTempletMForm::ApplySideRules()
{
    const ClientDataSet& line = TempletDM().cdsItem;
    const bool debit = !Num(line, "ItDebit").IsZero();
    const bool credit = !Num(line, "ItCredit").IsZero();
    GridColumn* d = Column("ItDebit");
    GridColumn* c = Column("ItCredit");
    d->SetReadOnly(!debit && credit);
    c->SetReadOnly(debit);
}

void TFinVTempletMForm::FocusedColumnChanged(GridColumn* focused)
{
    if (!HasModule() || m_lineFocusing)
        return;
    TFinVTempletDM& dm = TempletDM();
    if (dm.Loading || EditMode() != emInsert)
        return;
    const ClientDataSet& line = dm.cdsItem;
    if (!HasRow(line))
        return;
    if (IsField(focused, "ItNum")) {
        // The flag m_lineFocusing is not set here, so this move can come back as another call with
        // the new column. It settles because the checks below leave a column alone once it is the
        // one they ask for.
        FocusField("ItExplanation");
        return;
    }
    if (Text(line, "ItNum") == QLatin1String("1") && Text(line, "ItExplanation").isEmpty()) {
        if (!IsField(focused, "ItExplanation"))
            FocusField("ItExplanation");
        return;
    }
    // Without an account two cells are allowed, so the explanation can still be typed first; a
    // move to ItDebit, for instance, ends on ItAcctCode.
    if (Text(line, "ItAcctCode").isEmpty() && !IsField(focused, "ItExplanation")) {
        if (!IsField(focused, "ItAcctCode"))
            FocusField("ItAcctCode");
        return;
    }
    ApplySideRules();
}

void TFinVTempletMForm::FocusedLineChanged()
{
    if (Closing() || !HasModule() || m_lineFocusing)
        return;
    TFinVTempletDM& dm = TempletDM();
    ClientDataSet& lines = dm.cdsItem;
    // Cursor moves made while the module loads or updates, or while LineEventGuard is off, are
    // ignored, so no focus is shifted and no line copied in the middle of them.
    if (dm.Loading || !dm.LineEventGuard || dm.Updating() || dm.ItemUpdating() || !HasRow(lines) ||
        lines.State() == platform::dsInsert)
        return;
    const QScopedValueRollback<bool> focusing(m_lineFocusing, true);
    // 1 and 2. Numbered rows only; line 1 is not left without explanation.
    if (!LineGrid::LineMayBeEntered(lines, m_lineRecNo))
        return;
    // LineCount does not include the blank row: with 3 counted lines, row 4 takes the copy below,
    // and only while edDocType is writable.
    const int current = lines.RecNo();
    m_lineRecNo = current;
    // 3. The blank row after the last line takes what the prior line gives.
    if (current == dm.LineCount() + 1 && EditorWritable(edDocType))
        dm.CopyPriorLine();
    // 4. Focus within the row.
    const bool noExplanation = Text(lines, "ItExplanation").isEmpty();
    // Both tests read the line after CopyPriorLine: if the copy filled the explanation but no
    // account, the focus goes to ItAcctCode, not to ItExplanation.
    const bool noAccount = Text(lines, "ItAcctCode").isEmpty();
    if ((Text(lines, "ItNum") == QLatin1String("1") && noExplanation) || (noAccount && noExplanation)) {
        FocusField("ItExplanation");
    } else if (noAccount) {
        if (!ColumnFocused("ItExplanation"))
            FocusField("ItAcctCode");
    } else if (ColumnFocused("ItCredit")) {
        // The focus is already on ItCredit, so it goes out to ItDebit and back to make a real
        // column change on the new row. FocusedColumnChanged is silenced by m_lineFocusing, so the
        // side rules are applied by hand.
        FocusField("ItDebit");
        FocusField("ItCredit");
        ApplySideRules();
    } else if (ColumnFocused("ItDebit")) {
        FocusField("ItCredit");
        FocusField("ItDebit");
        ApplySideRules();
    }
    // 5. The detail panel once the moves have settled.
    if (sbItemEnter)
        sbItemEnter->verticalScrollBar()->setValue(0);
    // Stopping and starting begins the wait anew, so running quickly through ten rows rebuilds the
    // panel once, for the last one.
    tiItemChanged->stop();
    tiItemChanged->start();
}

void TFinVTempletMForm::ItemTimerFired()
{
    // The stop gives one rebuild per start even if the timer repeats.
    tiItemChanged->stop();
    if (Closing())
        return;
    RefreshLinePanel();
}

void TFinVTempletMForm::FocusPartCodeColumn()
{
    if (!HasModule())
        return;
    const ClientDataSet& line = TempletDM().cdsItem;
    if (!HasRow(line) || !Text(line, "ItExplanation").isEmpty() || Text(line, "ItNum").isEmpty())
        return;
    if (sbItemEnter)
        sbItemEnter->verticalScrollBar()->setValue(0);
    TVoucherEntryFrame::FocusPartCodeColumn();
}

// ------------------------------------------------------------------ keyboard

// ------------------------------------------------------------------ entries

void TFinVTempletMForm::ExplanationEntered(Variant& value, QString& errorText, bool& error)
{
    TempletDM().SetLineExplanation(value, errorText, error);
}

void TFinVTempletMForm::ExplanationButtonClicked()
{
    if (!HasModule())
        return;
    TFinVTempletDM& dm = TempletDM();
    if (!m_explanationList)
        m_explanationList = TQXCustomForm::Create<TDefExplanationForm>(this);
    TDefExplanationForm& list = *m_explanationList;
    const bool accepted = RunModal(list) == QDialog::Accepted;
    // The two callbacks send the text and the account through the module, so a picked explanation
    // is stored by the same call as a typed one. On false the focus stays where it was.
    if (!VoucherAuxEntry::TakeStandardExplanation(
            list, accepted, *cdsPublic, dm.cdsItem, dm.cdsEntry,
            [&dm](Variant& v, QString& t, bool& e) {
                dm.Scrolling = false;
                dm.SetLineExplanation(v, t, e);
            },
            [&dm](ClientDataSet& account) { dm.ApplyAccountToLine(account); }))
        return;
    const ClientDataSet& line = dm.cdsItem;
    // The focus goes to the account if the line has none, otherwise to an amount: AcctDC of D
    // leads to ItDebit, any other value to ItCredit.
    if (Int(line, "ItAcctID") < 1)
        FocusField("ItAcctCode");
    else
        FocusField(Text(line, "AcctDC") == QLatin1String("D") ? "ItDebit" : "ItCredit");
}

void TFinVTempletMForm::AccountButtonClicked()
{
    if (!HasModule())
        return;
    TFinVTempletDM& dm = TempletDM();
    dm.PickAccounts();
    if (Int(dm.cdsItem, "ItAcctID") > 0)
        FocusField(Text(dm.cdsItem, "AcctDC") == QLatin1String("D") ? "ItDebit" : "ItCredit");
    RefreshLinePanel();
}

void TFinVTempletMForm::AccountCodeEntered(Variant& value, QString& errorText, bool& error)
{
    TFinVTempletDM& dm = TempletDM();
    // Only while the line editors are open and line changes are handled;
    // otherwise the typed text is dropped (a code without its account
    // would not be a line).
    if (!EditorWritable(edSuppCode) || !dm.LineEventGuard)
        return;
    dm.SetLineAccountCode(value, errorText, error);
    RefreshLinePanel();
}

void TFinVTempletMForm::DebitEntered(const Variant& value)
{
    // The store comes first, because ApplySideRules reads the amounts back from the line. Once a
    // debit is held, credit is locked at once; with the debit back at zero it opens again.
    TempletDM().SetLineDebit(value);
    ApplySideRules();
}

void TFinVTempletMForm::CreditEntered(const Variant& value)
{
    TempletDM().SetLineCredit(value);
    ApplySideRules();
}

void TFinVTempletMForm::TotalFCEntered(const Variant& value)
{
    TempletDM().SetLineTotalFC(value);
}

void TFinVTempletMForm::QtyEntered(const Variant& value, QString& errorText, bool& error)
{
    TFinVTempletDM& dm = TempletDM();
    // The refusal text is the verdict: empty means accepted. It is judged against the current line
    // before anything is stored, so a refused quantity does not reach the module.
    errorText = VoucherAuxEntry::QtyRefusal(value, dm.cdsItem);
    error = !errorText.isEmpty();
    if (!error)
        dm.SetLineQty(value);
}

void TFinVTempletMForm::PriceEntered(const Variant& value, bool panel, QString& errorText, bool& error)
{
    // The grid column passes a negative price on: the module makes it
    // positive.
    if (panel) {
        errorText = VoucherAuxEntry::PriceRefusal(value);
        error = !errorText.isEmpty();
        if (error)
            return;
    }
    TempletDM().SetLinePrice(value);
}

void TFinVTempletMForm::RateEntered(const Variant& value, QString& errorText, bool& error)
{
    errorText = VoucherAuxEntry::RateRefusal(value);
    error = !errorText.isEmpty();
    if (!error)
        TempletDM().SetLineExchRate(value);
}

void TFinVTempletMForm::CurrencyEntered(const Variant& value)
{
    TFinVTempletDM& dm = TempletDM();
    const QString code = value.IsEmpty() ? QString() : value.ToString().trimmed();
    // While loading, with a guard off, or for a blank code, the value goes into the field as it
    // came; no currency is opened and the panel editors keep their format.
    if (dm.Loading || !dm.FieldGuard || !dm.LineEventGuard || code.isEmpty()) {
        dm.cdsItem.FieldByName(QStringLiteral("ItCur")).SetValue(value);
        return;
    }
    dm.OpenCurrency(code);
    dm.SetLineCurrency(code);
    const ClientDataSet& line = dm.cdsItem;
    // Read after SetLineCurrency, so the panel editors follow the line as the new currency left
    // it. The clamp keeps the places within 0 to 15: -1 becomes 0 and 20 becomes 15.
    const int digits = std::clamp(Int(line, "DeciDigit"), 0, 15);
    for (platform::ui::CurrencyEdit* e : {edPrice, edItTotalFC}) {
        e->SetDecimalPlaces(digits);
        e->SetDisplayFormat(Text(line, "FormatStr"));
    }
}

void TFinVTempletMForm::CurrencyEditorChanged()
{
    if (!HasModule())
        return;
    TFinVTempletDM& dm = TempletDM();
    if (dm.Loading || !dm.LineEventGuard)
        return;
    const QString sysCur = QXDllExport::SysValues.SysCur;
    const Variant v = edItCur->EditValue();
    const QString cur = v.IsEmpty() ? QString() : v.ToString();
    const ClientDataSet& line = dm.cdsItem;
    // An empty currency skips this block, so the rate editor and the number formats stay as they
    // were. With CNY as system currency, USD shows the rate and CNY hides it.
    if (!cur.isEmpty()) {
        edDocRate->setVisible(cur != sysCur);
        const int digits = std::clamp(Int(line, "DeciDigit"), 0, 15);
        for (platform::ui::CurrencyEdit* e : {edPrice, edItTotalFC}) {
            e->SetDecimalPlaces(digits);
            e->SetDisplayFormat(Text(line, "FormatStr"));
        }
    }
    // A foreign (or no) currency: the amount follows the voucher word's
    // editor; the system currency: read only.
    SetEditorWritable(edItTotalFC, cur != sysCur && EditorWritable(edNumCa));
}

void TFinVTempletMForm::TaxChanged()
{
    RefreshLinePanel();
}

// ------------------------------------------------------------------ balancing

namespace {

// After balancing: the focus onto the side that took the amount, moving
// through the other amount column so the side rules apply.
void FocusBalancedSide(TFinVTempletMForm& form, const ClientDataSet& line)
{
    const bool debit = !Num(line, "ItDebit").IsZero();
    const bool credit = !Num(line, "ItCredit").IsZero();
    if (!form.ColumnFocused("ItDebit") && !form.ColumnFocused("ItCredit"))
        return;
    if (!debit && credit) {
        // The column that took the amount may already have the focus, so going through the other
        // one forces a change. Debit 0 with credit 500 goes to ItDebit, then to ItCredit.
        form.FocusField("ItDebit");
        form.FocusField("ItCredit");
    } else if (debit && !credit) {
        form.FocusField("ItCredit");
        form.FocusField("ItDebit");
    }
    // Also reached when both sides hold an amount or neither does; then the focus stays and only
    // the locks are renewed.
    form.ApplySideRules();
}

} // namespace

void TFinVTempletMForm::BalanceLine()
{
    // Unlike BalanceFocusedSide, this works from any column and names no side to the module. A
    // read-only edDocType stops it before the module is asked to change amounts.
    if (!HasModule() || !EditorWritable(edDocType))
        return;
    TempletDM().BalanceLine(QString(), true);
    FocusBalancedSide(*this, TempletDM().cdsItem);
}

void TFinVTempletMForm::BalanceFocusedSide()
{
    if (!HasModule() || !EditorWritable(edDocType))
        return;
    // The side is read before balancing, since FocusBalancedSide moves the focus afterwards. From
    // any other column nothing is balanced.
    const bool debit = ColumnFocused("ItDebit");
    if (!debit && !ColumnFocused("ItCredit"))
        return;
    TempletDM().BalanceLine(debit ? QStringLiteral("D") : QStringLiteral("C"), true);
    FocusBalancedSide(*this, TempletDM().cdsItem);
}
