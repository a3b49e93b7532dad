#pragma once
// What the deposit forms (TFinTransitionMForm on the bill entry form,
// TFinCashMoveMForm on the one-table form) build their headers from: the
// editors bound to header fields and placed three to a row (caption,
// editor, an optional extra widget), the account picker, the header
// fields' typed-text and change rules, and the check of required fields.

#include "platform/data/Field.h"

#include <QString>

#include <functional>
#include <initializer_list>

class QBoxLayout;
class QGridLayout;
class QLabel;
class QPushButton;
class QWidget;
class TSelAccountingForm;
namespace platform {
class ClientDataSet;
class Variant;
} // namespace platform
namespace platform::ui {
class ButtonEdit;
class CheckBox;
class CurrencyEdit;
class DateEdit;
class LookupComboBox;
class TextEdit;
} // namespace platform::ui

namespace DepositForm {

class Builder {
public:
    Builder(QWidget* owner, platform::ClientDataSet* header);

    QGridLayout* Grid() const { return m_grid; }
    QPushButton* Button(QBoxLayout* row, const char* name, const QString& caption) const;
    // The next cell of the grid; answers the caption's label.
    QLabel* Place(const QString& caption, QWidget* editor, QWidget* extra = nullptr);

    platform::ui::TextEdit* Text(const char* name, const char* field) const;
    // Shown only, never entered (Tag -1).
    platform::ui::TextEdit* ReadOnly(const char* name, const char* field) const;
    platform::ui::LookupComboBox* Lookup(const char* name, const char* field) const;
    platform::ui::ButtonEdit* ButtonEdit(const char* name, const char* field) const;
    platform::ui::DateEdit* Date(const char* name, const char* field) const;
    platform::ui::CurrencyEdit* Amount(const char* name, const char* field, int places, const QString& format) const;
    platform::ui::CheckBox* Check(const char* name, const QString& caption, const char* field, bool readOnly = false) const;

private:
    QWidget* m_owner;
    platform::ClientDataSet* m_header;
    QGridLayout* m_grid;
    int m_row = 0;
    int m_col = 0;
};

// The owner's account picker (made on first use, leaf accounts only) on the
// condition; the chosen account row, null when none was chosen.
const platform::ClientDataSet* PickAccount(QWidget* owner, TSelAccountingForm*& picker, const QString& condition);

// A typed text of a header field goes through rule (its refusal raised as
// an error), then after; while handling is set or editable() is false the
// text is stored as it stands. handling is set while the rule runs.
using TypedRule = std::function<void(platform::Variant&, QString&, bool&)>;
void BindTyped(platform::ClientDataSet& header, const char* field, bool& handling, std::function<bool()> editable,
               TypedRule rule, std::function<void()> after);
// A change of a header field runs rule, unless handling is set or loading()
// is true.
void BindChanged(platform::ClientDataSet& header, const char* field, bool& handling, std::function<bool()> loading,
                 std::function<void(const platform::Field&)> rule);

// The change rules both forms give their header: a currency (not empty)
// other than the document's is taken through dm.SetDocCurrency, and one it
// refuses (no rate above 0) puts the document's back, then shown() runs; a
// number series draws the number anew; a date takes its rate and period.
template <class DM>
void BindDocumentChanges(platform::ClientDataSet& header, bool& handling, DM& dm, std::function<void()> shown)
{
    const auto changed = [&](const char* name, std::function<void(const platform::Field&)> rule) {
        BindChanged(header, name, handling, [&dm] { return dm.Loading; }, std::move(rule));
    };
    changed("DocCur", [&dm, shown](const platform::Field& f) {
        if (f.IsNull() || f.AsString().isEmpty())
            return;
        const QString code = f.AsString();
        if (code != dm.DocumentCurrency() && !dm.SetDocCurrency(code))
            dm.cdsEntry.FieldByName(QStringLiteral("DocCur")).SetAsString(dm.DocumentCurrency());
        shown();
    });
    changed("NumCa", [&dm](const platform::Field& f) {
        if (!f.IsNull())
            dm.NumCaChanged(f.AsInteger());
    });
    changed("DocDate", [&dm](const platform::Field& f) {
        if (!f.IsNull())
            dm.DocDateChanged(f.Value().ToDateTime());
    });
}

// The first missing field gets the focus (when shown) and its message is
// shown by show; false then, true when nothing is missing.
struct Required {
    bool missing;
    QWidget* focus;
    QString message;
};
bool CheckRequired(std::initializer_list<Required> checks, const std::function<void(const QString&)>& show);

// The header's code field for a list of documents on that account; empty
// (and focus and message given to the editor) when no account is chosen.
QString ListCode(platform::ClientDataSet& header, const char* field, QWidget* editor, const QString& missing);

} // namespace DepositForm
