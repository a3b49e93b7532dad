#pragma once
// The building parts the finance bill forms (the cash bills and the
// settlements) lay out their headers with: editors of one height bound to a
// field, right-aligned captions, fixed-size buttons, and editors whose typed
// value goes to the form's handler instead of the field; and what both read
// of their rows alike (a field's text, a currency's decimals, a line amount
// in its row's currency format).

#include "controls/forms/QXFrame.h"
#include "controls/widgets/QXCtrls.h"
#include "documents/entry/EntryData.h"
#include "documents/entry/RuledEdit.h"
#include "framework/QXDllExport.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/Editors.h"

#include <QLabel>
#include <QString>
#include <functional>

namespace finparts {

inline constexpr int EditorHeight = 21;

// A line grid column: field, caption, width.
struct LineColumn {
    const char* field;
    const char16_t* caption;
    int width;
};
// The header's row: three columns of ColumnWidth with the gaps between.
inline constexpr int RowWidth = 847;
inline constexpr int ColumnWidth = 275;

// An editor whose typed value goes to the form's handler instead of the
// field (TRuledEdit).
template <class Base>
using HandledEdit = TRuledEdit<Base>;

using Handler = std::function<void(platform::Variant&, QString&, bool&)>;

// The field's text in the current row; empty without a row or the field.
inline QString Plain(const platform::ClientDataSet& ds, const char* field)
{
    const platform::Field* f = EntryData::HasRow(ds) ? ds.FindField(QLatin1String(field)) : nullptr;
    return f ? f->AsString() : QString();
}

// The decimals of a currency row's amounts: its DeciDigit, the system's
// when the row has none.
inline int CurrencyDigits(const platform::ClientDataSet& currency)
{
    const platform::Field* digits = currency.FindField(QStringLiteral("DeciDigit"));
    return digits && !digits->IsNull() ? digits->AsInteger() : QXDllExport::SysValues.CurDigit;
}

// A line amount shown in its row's currency format (the row's field
// formatField) by form; edited as its plain number.
inline void ShowInRowFormat(platform::Field& amount, const char* formatField, TQXCustomForm* form)
{
    amount.OnGetText = [form, formatField](platform::Field& field, QString& text, bool displayText) {
        text = field.IsNull() ? QString() : field.AsString();
        const platform::Field* format = field.DataSet()->FindField(QLatin1String(formatField));
        if (displayText && format && !format->AsString().isEmpty() && !text.isEmpty())
            form->FormatNumberText(text, format->AsString());
    };
}

// The bill number's editors: the numbering scheme (caption and box) shown
// when the number is automatic, the number writable only when typed by hand
// on a new bill.
inline void ShowNumbering(TQXCustomForm& form, QWidget* caption, QWidget* scheme, platform::ui::TextEdit* number,
                          bool automatic)
{
    caption->setVisible(automatic);
    scheme->setVisible(automatic);
    const bool writable = !automatic && form.EditMode() == TQXCustomForm::emInsert;
    number->SetReadOnly(!writable);
    number->SetStyleController(writable ? form.GetWriteStyle() : form.GetReadStyle());
}

// Runs a value handler for a typed value; a refusal is raised with its
// text (the editor or cell keeps the text and shows it).
inline void RunHandler(const Handler& handler, const platform::Variant& typed)
{
    platform::Variant value = typed;
    QString errorText;
    bool error = false;
    handler(value, errorText, error);
    if (error)
        throw platform::Error(errorText);
}

inline TQXSpeedButton* Button(QWidget* parent, const char* name, const QString& caption, int width = 84, int height = 24)
{
    auto* button = new TQXSpeedButton(parent);
    button->setObjectName(QLatin1String(name));
    button->SetCaption(caption);
    button->setFixedSize(width, height);
    return button;
}

// An editor of the bill's height named `name`, bound to `field` of `ds`
// when there is one, with the frame tag `tag` when not 0.
template <class Edit>
Edit* Editor(QWidget* parent, const char* name, platform::ClientDataSet* ds, const char* field, int tag = 0)
{
    auto* edit = new Edit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setFixedHeight(EditorHeight);
    if (ds)
        edit->SetDataBinding(ds, QLatin1String(field));
    if (tag != 0)
        QXFrame::SetTag(edit, tag);
    return edit;
}

// A right-aligned caption `width` wide, named `name` when there is one.
inline QLabel* Caption(QWidget* parent, const QString& text, int width, const char* name = nullptr)
{
    auto* l = new QLabel(text, parent);
    if (name)
        l->setObjectName(QLatin1String(name));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setFixedWidth(width);
    return l;
}

} // namespace finparts
