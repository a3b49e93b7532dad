#pragma once
// The building parts the finance bill forms (the cash bills and the
// settlements) lay out their headers with: editors of one height bound to a
// field, right-aligned captions, fixed-size buttons, and editors whose typed
// value goes to the form's handler instead of the field.

#include "controls/forms/QXFrame.h"
#include "controls/widgets/QXCtrls.h"
#include "documents/entry/RuledEdit.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"

#include <QLabel>
#include <QString>
#include <functional>

namespace finparts {

inline constexpr int EditorHeight = 21;

// An editor whose typed value goes to the form's handler instead of the
// field (TRuledEdit).
template <class Base>
using HandledEdit = TRuledEdit<Base>;

using Handler = std::function<void(platform::Variant&, QString&, bool&)>;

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
