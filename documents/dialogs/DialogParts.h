#pragma once
// Parts the small dialogs of the trade documents share: the bold title
// line, a button of the bottom row, a field's text in its row's currency
// format, a handler that reports what it throws, and a scope that keeps a
// dataset's controls off.

#include "controls/widgets/QXCtrls.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/ErrorReport.h"

#include <QBoxLayout>
#include <QLabel>

namespace DialogParts {

inline QLabel* TitleLabel(QWidget* form, QBoxLayout* layout, const QString& text)
{
    auto* label = new QLabel(text, form);
    label->setObjectName(QStringLiteral("lbTitle"));
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    layout->addWidget(label);
    return label;
}

// A button of the bottom row; the default one answers Enter.
inline TQXBitBtn* BottomButton(QWidget* form, QBoxLayout* row, const QString& caption, const QString& name, bool isDefault)
{
    auto* button = new TQXBitBtn(form);
    button->setObjectName(name);
    button->SetCaption(caption);
    button->setDefault(isDefault);
    button->setAutoDefault(isDefault);
    row->addWidget(button);
    return button;
}

// A field's text in its row's currency format (the row's FormatStr) for
// display; the plain value without a format and for editing.
inline void RowFormatText(platform::Field& value, QString& text, bool displayText)
{
    text = value.IsNull() ? QString() : value.AsString();
    if (!displayText || value.IsNull())
        return;
    const platform::Field* format = value.DataSet()->FindField(QStringLiteral("FormatStr"));
    if (format && !format->AsString().isEmpty())
        text = platform::FieldFormat::FormatFloat(format->AsString(), value.AsFloat());
}

// step, with what it throws shown over the form.
template <class Step>
auto Guarded(QWidget* form, Step step)
{
    return [form, step] {
        try {
            step();
        } catch (...) {
            platform::ui::ReportCurrentException(form);
        }
    };
}

// The dataset's controls are off for the scope (also when it throws).
class ControlsOff {
public:
    explicit ControlsOff(platform::ClientDataSet& ds) : m_ds(ds) { m_ds.DisableControls(); }
    ~ControlsOff() { m_ds.EnableControls(); }
    ControlsOff(const ControlsOff&) = delete;
    ControlsOff& operator=(const ControlsOff&) = delete;

private:
    platform::ClientDataSet& m_ds;
};

} // namespace DialogParts
