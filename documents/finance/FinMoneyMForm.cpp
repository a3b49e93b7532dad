// The money documents' shared form steps: the header account, the currency
// box, the numbering editors, the common bindings and lists, the header
// checks and the gate of the lines.

#include "documents/finance/FinMoneyMForm.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "documents/entry/EntryData.h"
#include "documents/finance/FinFormParts.h"
#include "documents/finance/FinMoneyDM.h"
#include "framework/QXDllExport.h"
#include "framework/common/pickers/SelAccountingForm.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QDialog>
#include <QEvent>
#include <QScopedValueRollback>

using platform::ClientDataSet;
using platform::Field;
using platform::Variant;
using platform::ui::LookupComboBox;
using finparts::Plain;

// Both rules are fixed for the form's life: the first is applied in AccountPicker, the second in
// UpdateCurrencyEditable.
TFinMoneyMForm::TFinMoneyMForm(QWidget* parent, bool leafAccountsOnly, bool currencyFreeWithoutAccount)
    : TBillEntryForm(parent), m_leafAccountsOnly(leafAccountsOnly), m_currencyFreeWithoutAccount(currencyFreeWithoutAccount)
{
}

TFinMoneyMForm::~TFinMoneyMForm()
{
    // The picker is created without a parent, so no parent widget deletes it; the form owns it.
    // Deleting is harmless when no picker was ever made.
    delete m_accountPicker;
    // The module outlives the form's hooks on its datasets: none may call
    // back into this form.
    if (HasModule()) {
        for (ClientDataSet* ds : {&DataModule()->cdsItem, &DataModule()->cdsEntry}) {
            // Cleared before the Active test, because a dataset that is closed now could be opened
            // later and would then run the hook.
            ds->AfterOpen = nullptr;
            if (!ds->Active())
                continue;
            for (int i = 0; i < ds->FieldCount(); ++i) {
                ds->Fields(i).OnSetText = nullptr;
                ds->Fields(i).OnGetText = nullptr;
                ds->Fields(i).OnChange = nullptr;
            }
        }
    }
}

TFinMoneyDM& TFinMoneyMForm::Money() const
{
    // The cast is unchecked: a module must be attached and must be a TFinMoneyDM. Code that may
    // run without one, such as the destructor and LinesRefused, asks HasModule first.
    return static_cast<TFinMoneyDM&>(*DataModule());
}

// ------------------------------------------------------------------ the header account

TSelAccountingForm* TFinMoneyMForm::AccountPicker()
{
    // Made on first use and kept, so later picks reuse the same dialog.
    if (!m_accountPicker)
        m_accountPicker = TQXCustomForm::Create<TSelAccountingForm>(nullptr);
    if (m_leafAccountsOnly)
        m_accountPicker->LeafOnly = true;
    return m_accountPicker;
}

// Shared end of picking and typing an account: PickAccount passes the picker's current row,
// AccountEntered the row found in cdsPublic. Both sources must therefore carry AcctID, AcctCode,
// AcctName and CurrCode.
void TFinMoneyMForm::TakeHeaderAccount(const ClientDataSet& row)
{
    ClientDataSet& e = Money().cdsEntry;
    // A header at rest is put into edit state before its fields are written; one already being
    // edited or inserted is left in its state.
    if (e.State() == platform::dsBrowse)
        e.Edit();
    EntryData::CopyIf(e, "DocAcctID", row, "AcctID");
    EntryData::CopyIf(e, "AcctCode", row, "AcctCode");
    EntryData::CopyIf(e, "AcctName", row, "AcctName");
    EntryData::CopyIf(e, "AcctCurr", row, "CurrCode");
    const QString curr = Plain(e, "AcctCurr");
    // The account's own currency wins over the document's: an "EUR" account on a "USD" document
    // sets DocCur to "EUR". For "ALLCUR" or no currency, DocCur stays.
    if (curr != QLatin1String("ALLCUR") && !curr.isEmpty() && curr != Plain(e, "DocCur"))
        e.FieldByName(QStringLiteral("DocCur")).SetAsString(curr);
    // Comes last, because it decides from the AcctCurr stored just above.
    UpdateCurrencyEditable();
}

void TFinMoneyMForm::PickAccount()
{
    if (edAcctCode->EffectiveReadOnly())
        return;
    TSelAccountingForm* picker = AccountPicker();
    // A cancelled dialog or an empty list leaves the header untouched.
    if (picker->exec() == QDialog::Accepted && EntryData::HasRow(*picker->cdsData))
        TakeHeaderAccount(*picker->cdsData);
}

void TFinMoneyMForm::AccountEntered(Variant& value, QString& errorText, bool& error)
{
    TFinMoneyDM& dm = Money();
    // Text of blanks alone counts as empty and takes the clearing branch below.
    const QString text = value.IsEmpty() ? QString() : value.ToString().trimmed();
    if (text.isEmpty()) {
        ClientDataSet& e = dm.cdsEntry;
        if (e.State() == platform::dsBrowse)
            e.Edit();
        // Only the account's four fields are cleared; DocCur keeps its value, and whether it may
        // now be changed depends on the form's rule for a missing account.
        for (const char* name : {"DocAcctID", "AcctCode", "AcctName", "AcctCurr"})
            e.FieldByName(QLatin1String(name)).Clear();
        UpdateCurrencyEditable();
        return;
    }
    // The result arrives in cdsPublic. When it has no row, the error is set before anything is
    // written, so the former account stays in the header.
    dm.FindAccount(text);
    if (!EntryData::HasRow(dm.cdsPublic)) {
        errorText = QStringLiteral("输入会计科目不存在");
        error = true;
        return;
    }
    TakeHeaderAccount(dm.cdsPublic);
    // The editor gets the code stored in the header in place of the typed text, which need not be
    // the code itself.
    value = EntryData::ValueOf(dm.cdsEntry, "AcctCode");
}

platform::ui::ButtonEdit* TFinMoneyMForm::MakeAccountEditor(QWidget* parent)
{
    auto* acct = finparts::Editor<finparts::HandledEdit<platform::ui::ButtonEdit>>(parent, "edAcctCode", &DataModule()->cdsEntry,
                                                                                   "AcctCode");
    // The typed value goes to AccountEntered instead of straight into AcctCode, since one entry
    // has to fill or clear four header fields together.
    acct->Write = [this](Field&, const Variant& value) {
        finparts::RunHandler([this](Variant& v, QString& t, bool& err) { AccountEntered(v, t, err); }, value);
    };
    return acct;
}

platform::ui::CurrencyEdit* TFinMoneyMForm::MakeRateEditor(QWidget* parent)
{
    auto* rate = finparts::Editor<finparts::HandledEdit<platform::ui::CurrencyEdit>>(parent, "edDocRate", &DataModule()->cdsEntry,
                                                                                     "DocRate");
    rate->Write = [this](Field&, const Variant& value) {
        // A refusal is raised as an error only when the module left a text; a refusal without one
        // passes silently.
        if (!Money().DocRateChanged(value) && !Money().MessageText().isEmpty())
            throw platform::Error(Money().MessageText());
    };
    rate->setFixedWidth(70);
    return rate;
}

platform::ui::CurrencyEdit* TFinMoneyMForm::MakeAmountEditor(QWidget* parent)
{
    auto* total = finparts::Editor<finparts::HandledEdit<platform::ui::CurrencyEdit>>(parent, "edDocTotal", &DataModule()->cdsEntry,
                                                                                      "DocTotalFC");
    total->Write = [this](Field&, const Variant& value) { Money().DocTotalEntered(value); };
    total->installEventFilter(this);
    // The editor's inner widget can receive the mouse events itself, so both are watched;
    // AmountDoubleClicked accepts either as the source.
    if (total->InnerWidget())
        total->InnerWidget()->installEventFilter(this);
    return total;
}

void TFinMoneyMForm::MakeLineGrid(QWidget* parent)
{
    grdItem = new platform::ui::Grid(parent);
    grdItem->setObjectName(QStringLiteral("grdItem"));
    tvItem = grdItem->CreateView();
    tvItem->setObjectName(QStringLiteral("tvItem"));
    QXFrame::SetTag(tvItem, 1);
    tvItem->SetDataSet(&DataModule()->cdsItem);
    tvItem->SetKeyFieldNames(QStringLiteral("DocIt"));
}

// ------------------------------------------------------------------ currency and numbering

void TFinMoneyMForm::UpdateCurrencyEditable()
{
    const QString acctCurr = Plain(Money().cdsEntry, "AcctCurr");
    // "USD" gives false and "ALLCUR" gives true; an empty currency gives whatever the form chose
    // at construction.
    const bool free = acctCurr == QLatin1String("ALLCUR") || (acctCurr.isEmpty() && m_currencyFreeWithoutAccount);
    // The date editor stands for the header's editability: once it is read-only the currency box
    // is too, even for an "ALLCUR" account. Both editors must exist before this runs.
    const bool readOnly = !free || edDocDate->EffectiveReadOnly();
    edDocCur->SetReadOnly(readOnly);
    edDocCur->SetStyleController(readOnly ? GetReadStyle() : GetWriteStyle());
}

void TFinMoneyMForm::SetNumberEditable(bool automatic)
{
    finparts::ShowNumbering(*this, lbNumCa, edNumCa, edDocNum, automatic);
}

void TFinMoneyMForm::HandNumberClicked()
{
    const ClientDataSet& e = Money().cdsEntry;
    // Without a header row the numbering counts as automatic.
    SetNumberEditable(!(EntryData::HasRow(e) && e.FieldByName(QStringLiteral("HandWrtten")).AsBoolean()));
    edDocNum->setFocus();
    const Variant numCa = edNumCa->EditValue();
    // The module is told the category again even though it has not changed, so it can work out the
    // number for the new mode; without a category nothing is asked.
    if (!numCa.IsEmpty())
        Money().NumCaChanged(numCa.ToInt());
}

// ------------------------------------------------------------------ bindings, lists, state

void TFinMoneyMForm::BindMoneyEditors()
{
    connect(btnJrnlMemo, &TQXSpeedButton::OnClick, this, [this] { Money().ShowVoucher(); });
    connect(btnPayMethod, &TQXSpeedButton::OnClick, this, [this] { Money().ShowPayInfo(); });
    connect(edAcctCode, &platform::ui::CustomEdit::ButtonClick, this, [this](int) { PickAccount(); });
    connect(edLinkMan, &LookupComboBox::EditValueChanged, this, [this] {
        const Variant id = edLinkMan->EditValue();
        // An emptied box is passed on as -1, so the module also hears that no contact is chosen.
        Money().LinkManChanged(id.IsEmpty() ? -1 : id.ToInt());
    });
    connect(edNumCa, &LookupComboBox::EditValueChanged, this, [this] {
        const Field& numCa = Money().cdsEntry.FieldByName(QStringLiteral("NumCa"));
        // The category is read from the header field, not from the editor; a null is skipped,
        // because there is no category to number by. The date handler below works the same way.
        if (!numCa.IsNull())
            Money().NumCaChanged(numCa.AsInteger());
    });
    connect(edDocDate, &platform::ui::DateEdit::EditValueChanged, this, [this] {
        const Field& docDate = Money().cdsEntry.FieldByName(QStringLiteral("DocDate"));
        if (!docDate.IsNull())
            Money().DocDateChanged(docDate.AsDateTime());
    });
    connect(cbHandWrtten, &platform::ui::CheckBox::EditValueChanged, this, [this] { HandNumberClicked(); });
}

void TFinMoneyMForm::BindMoneyLists()
{
    // Categories and contacts come from the module's own datasets, while currency, project and
    // payment method use lists kept by the shell. The five editors must have been built by then.
    TFinMoneyDM& dm = Money();
    BindList(edNumCa, &dm.cdsNumCa, "NumCa", "NumDesc");
    BindList(edLinkMan, &dm.cdsLinkMan, "LinkManID", "ShowName");
    BindList(edDocCur, ShellList(QStringLiteral("DocCur")), "CurrCode", "CurrName");
    BindList(edProject, ShellList(QStringLiteral("Project")), "ProjCode", "ProjTitle");
    BindList(edPayMethod, ShellList(QStringLiteral("PayMethod")), "PayMethod", "PayMthDesc");
}

void TFinMoneyMForm::UpdateMoneyState()
{
    const ClientDataSet& e = Money().cdsEntry;
    const bool row = EntryData::HasRow(e);
    SetNumberEditable(!(row && e.FieldByName(QStringLiteral("HandWrtten")).AsBoolean()));
    // Null both without a header row and when the dataset has no JrnlID, so the voucher button is
    // hidden in either case; it shows for an id above 0.
    const Field* jrnl = row ? e.FindField(QStringLiteral("JrnlID")) : nullptr;
    btnJrnlMemo->setVisible(jrnl && jrnl->AsInteger() > 0);
    UpdateCurrencyEditable();
    const QString cur = Plain(e, "DocCur");
    // A document in the system currency needs no rate, so the box shows only when a currency is
    // set and differs from SysCur.
    edDocRate->setVisible(!cur.isEmpty() && cur != QXDllExport::SysValues.SysCur);
}

// ------------------------------------------------------------------ checks and gates

bool TFinMoneyMForm::PassesChecks(std::span<const HeaderCheck> checks)
{
    // The failed flags were worked out by the caller beforehand; this loop only picks the first
    // one set, so the order of the list decides which warning the user sees.
    for (const HeaderCheck& check : checks) {
        if (!check.failed)
            continue;
        // The wait state is ended before the message opens, as the user has to answer it.
        QXDllExport::EndWait(true);
        check.editor->setFocus();
        QXUtils::ShowWarningInfo(check.text);
        return false;
    }
    return true;
}

bool TFinMoneyMForm::FirstEmptyFocused(std::span<const std::pair<const char*, QWidget*>> fields)
{
    const ClientDataSet& e = Money().cdsEntry;
    for (const auto& [field, editor] : fields) {
        if (Plain(e, field).trimmed().isEmpty()) {
            editor->setFocus();
            return false;
        }
    }
    return true;
}

// CheckHeaderForLines can move the focus, so it stands last: it runs only when the line view gains
// focus, a module is attached, nothing is loading and the lines may be edited.
bool TFinMoneyMForm::LinesRefused(QObject* watched, QEvent* event)
{
    return watched == tvItem && event->type() == QEvent::FocusIn && HasModule() && !Money().Loading &&
           Money().CanEditLines() && !CheckHeaderForLines();
}

bool TFinMoneyMForm::AmountDoubleClicked(QObject* watched, QEvent* event)
{
    // A read-only amount is refused here, so a double-click cannot change the total of a locked
    // document. True tells the caller that the event was used.
    if (!edDocTotal || (watched != edDocTotal && watched != edDocTotal->InnerWidget()) ||
        event->type() != QEvent::MouseButtonDblClick || edDocTotal->EffectiveReadOnly())
        return false;
    Money().FillDocTotalFromNet();
    return true;
}

void TFinMoneyMForm::FindDocuments(const QString& condition)
{
    TFinMoneyDM& dm = Money();
    // A header still in edit or insert state is posted first, so the search starts from a dataset
    // at rest.
    if (dm.cdsEntry.State() != platform::dsBrowse)
        dm.cdsEntry.Post();
    dm.FindWithText(condition);
}

void TFinMoneyMForm::KeepLineColumn(const char* focusField, const char* keyField)
{
    TFinMoneyDM& dm = Money();
    // m_lineFocusing stops the focus change made below from entering here again.
    if (m_lineFocusing || dm.Loading || !dm.LineEventGuard)
        return;
    const ClientDataSet& lines = dm.cdsItem;
    const platform::ui::GridColumn* column = tvItem->FocusedColumn();
    if (!column || column->FieldName() == QLatin1String(focusField) || !EntryData::HasRow(lines))
        return;
    if (EntryData::IntOf(lines, keyField) <= 0) {
        // The flag gets its former value back when the block ends, also if focusing throws. A line
        // with key 0 is sent back to focusField; one with key 12 lets the user move freely.
        const QScopedValueRollback<bool> guard(m_lineFocusing, true);
        FocusColumn(QLatin1String(focusField));
    }
}
