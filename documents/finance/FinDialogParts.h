#pragma once
// The small steps the chart-of-accounts and check-item dialogs share: a
// field of a dataset's current row read or set by name, and a dialog button
// that never acts as the default one (Enter stays with the editors).

#include "controls/widgets/QXCtrls.h"
#include "platform/core/Variant.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

#include <QString>

namespace findialog {

inline int Int(const platform::ClientDataSet& ds, const char* field)
{
    return ds.FieldByName(QLatin1String(field)).AsInteger();
}

inline QString Text(const platform::ClientDataSet& ds, const char* field)
{
    return ds.FieldByName(QLatin1String(field)).AsString();
}

inline bool Flag(const platform::ClientDataSet& ds, const char* field)
{
    return ds.FieldByName(QLatin1String(field)).AsBoolean();
}

inline void Set(platform::ClientDataSet& ds, const char* field, const platform::Variant& value)
{
    ds.FieldByName(QLatin1String(field)).SetValue(value);
}

// A button named name with caption, and hint as its tooltip when given.
inline TQXBitBtn* Button(QWidget* parent, const QString& caption, const char* name, const QString& hint = QString())
{
    auto* button = new TQXBitBtn(parent);
    button->SetCaption(caption);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    if (!hint.isEmpty())
        button->setToolTip(hint);
    return button;
}

} // namespace findialog
