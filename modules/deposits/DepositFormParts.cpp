/*
 * Supplies the pieces a deposit form is put together from: bound editors laid out on a grid, an
 * account picker, and rules attached to header fields. The Builder creates widgets and places
 * them, after which the form attaches its rules through BindTyped and BindChanged. Both kinds of
 * rule share the caller's handling flag, which stops a rule's own writes to the header from
 * starting further rules. The remaining functions run on user actions, checking required fields or
 * fetching an account code before a list is opened.
 */
#include "modules/deposits/DepositFormParts.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "documents/entry/EntryData.h"
#include "framework/common/pickers/SelAccountingForm.h"
#include "platform/core/Errors.h"
#include "platform/data/Field.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Editors.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>

using platform::ClientDataSet;
using platform::Field;
using platform::Variant;

namespace DepositForm {

namespace {

// The owner becomes the Qt parent and deletes the editor, so callers keep plain pointers and must
// not delete them.
template <class Editor>
Editor* Bound(QWidget* owner, platform::ClientDataSet* header, const char* name, const char* field)
{
    auto* ed = new Editor(owner);
    ed->setObjectName(QLatin1String(name));
    ed->SetDataBinding(header, QLatin1String(field));
    return ed;
}

} // namespace

// The grid is created without a parent; the form has to add Grid() to its own layout, which then
// takes ownership.
Builder::Builder(QWidget* owner, ClientDataSet* header) : m_owner(owner), m_header(header), m_grid(new QGridLayout) {}

QPushButton* Builder::Button(QBoxLayout* row, const char* name, const QString& caption) const
{
    auto* b = new QPushButton(caption, m_owner);
    b->setObjectName(QLatin1String(name));
    // Without a row the button is created but not laid out, and the caller places it, for example
    // as the extra widget of a cell.
    if (row)
        row->addWidget(b);
    return b;
}

// Each cell spans three grid columns. The fifth call lands on row 1, cell 1, so its label goes to
// column 3, its editor to column 4 and an extra widget to column 5.
QLabel* Builder::Place(const QString& caption, QWidget* editor, QWidget* extra)
{
    auto* label = new QLabel(caption, m_owner);
    m_grid->addWidget(label, m_row, m_col * 3);
    m_grid->addWidget(editor, m_row, m_col * 3 + 1);
    if (extra)
        m_grid->addWidget(extra, m_row, m_col * 3 + 2);
    if (++m_col == 3) {
        m_col = 0;
        ++m_row;
    }
    return label;
}

platform::ui::TextEdit* Builder::Text(const char* name, const char* field) const
{
    return Bound<platform::ui::TextEdit>(m_owner, m_header, name, field);
}

platform::ui::TextEdit* Builder::ReadOnly(const char* name, const char* field) const
{
    auto* ed = Text(name, field);
    ed->SetReadOnly(true);
    ed->setProperty("Tag", -1);
    return ed;
}

platform::ui::LookupComboBox* Builder::Lookup(const char* name, const char* field) const
{
    return Bound<platform::ui::LookupComboBox>(m_owner, m_header, name, field);
}

platform::ui::ButtonEdit* Builder::ButtonEdit(const char* name, const char* field) const
{
    return Bound<platform::ui::ButtonEdit>(m_owner, m_header, name, field);
}

platform::ui::DateEdit* Builder::Date(const char* name, const char* field) const
{
    return Bound<platform::ui::DateEdit>(m_owner, m_header, name, field);
}

platform::ui::CurrencyEdit* Builder::Amount(const char* name, const char* field, int places, const QString& format) const
{
    auto* ed = Bound<platform::ui::CurrencyEdit>(m_owner, m_header, name, field);
    ed->SetDecimalPlaces(places);
    ed->SetDisplayFormat(format);
    return ed;
}

platform::ui::CheckBox* Builder::Check(const char* name, const QString& caption, const char* field, bool readOnly) const
{
    auto* box = new platform::ui::CheckBox(caption, m_owner);
    box->setObjectName(QLatin1String(name));
    box->SetDataBinding(m_header, QLatin1String(field));
    if (readOnly) {
        box->SetReadOnly(true);
        box->setProperty("Tag", -1);
    }
    return box;
}

// The picker pointer belongs to the caller and is filled on the first call, so later calls reuse
// the same form. The row answered lives in the picker's own data set and should be used before the
// picker is opened again.
const ClientDataSet* PickAccount(QWidget* owner, TSelAccountingForm*& picker, const QString& condition)
{
    if (!picker) {
        picker = TQXCustomForm::Create<TSelAccountingForm>(owner);
        if (picker->ckOnlyLeaf) {
            // Checked and then hidden, so the user cannot switch the leaf restriction off.
            picker->ckOnlyLeaf->setChecked(true);
            picker->ckOnlyLeaf->setVisible(false);
        }
    }
    // Set on every call, because the condition depends on the account currently held by the other
    // side.
    picker->FixedWhereText = condition;
    if (picker->exec() != QDialog::Accepted || !picker->cdsData || !EntryData::HasRow(*picker->cdsData))
        return nullptr;
    return picker->cdsData;
}

// The handler does not store the typed text itself; the rule must write the header. A field
// missing from the data set is skipped silently.
void BindTyped(ClientDataSet& header, const char* field, bool& handling, std::function<bool()> editable, TypedRule rule,
               std::function<void()> after)
{
    Field* f = header.FindField(QLatin1String(field));
    if (!f)
        return;
    // The flag is captured by reference, so it must outlive the field's handler.
    f->OnSetText = [&handling, editable = std::move(editable), rule = std::move(rule),
                    after = std::move(after)](Field& target, const QString& text) {
        // While one rule runs, text set on another field that shares the flag is stored directly
        // instead of starting a second rule.
        if (handling || !editable()) {
            target.SetAsString(text);
            return;
        }
        // Restores the flag on every way out, including the throw below; otherwise one refused
        // entry would leave the rules switched off.
        const QScopedValueRollback<bool> guard(handling, true);
        Variant value(text);
        QString errorText;
        bool error = false;
        rule(value, errorText, error);
        if (error)
            throw platform::Error(errorText);
        // Runs with the flag still set, so header writes made here start no rules either, and it
        // is skipped after a refusal.
        if (after)
            after();
    };
}

void BindChanged(ClientDataSet& header, const char* field, bool& handling, std::function<bool()> loading,
                 std::function<void(const Field&)> rule)
{
    Field* f = header.FindField(QLatin1String(field));
    if (!f)
        return;
    f->OnChange = [&handling, loading = std::move(loading), rule = std::move(rule)](Field& changed) {
        // Without the flag, a rule that writes its own field, as the currency rule does when it
        // puts the old code back, would call itself again.
        if (handling || loading())
            return;
        const QScopedValueRollback<bool> guard(handling, true);
        rule(changed);
    };
}

// The order of the list is the order of reporting, since checking stops at the first missing
// entry. A hidden or null focus widget is passed over, but the message is still shown.
bool CheckRequired(std::initializer_list<Required> checks, const std::function<void(const QString&)>& show)
{
    for (const Required& check : checks) {
        if (!check.missing)
            continue;
        if (check.focus && check.focus->isVisible())
            check.focus->setFocus();
        show(check.message);
        return false;
    }
    return true;
}

QString ListCode(ClientDataSet& header, const char* field, QWidget* editor, const QString& missing)
{
    const QString code = EntryData::HasRow(header) ? EntryData::TextOf(header, field) : QString();
    if (code.isEmpty()) {
        editor->setFocus();
        QXUtils::ShowInformation(missing);
        return code;
    }
    // Reached only with a code in hand, so a failed request leaves a pending edit as it was.
    EntryData::PostIf(header);
    return code;
}

} // namespace DepositForm
