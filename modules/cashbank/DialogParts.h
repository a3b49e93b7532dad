#pragma once
// The small builders the cashier's dialogs share: a named widget, a
// dataset of the form on the plug-in's shell connection, and a drop-down
// over a list dataset bound to a field of the dialog's row.

#include <QString>
#include <QWidget>

class TQXCustomForm;

namespace platform {
class ClientDataSet;
namespace ui {
class LookupComboBox;
}
} // namespace platform

namespace cashbank {

template <class T>
T* Named(QWidget* parent, const char* name)
{
    auto* widget = new T(parent);
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// A dataset owned by the form that reads and writes through provider.
platform::ClientDataSet* RemoteDataSet(TQXCustomForm& form, const char* name, const QString& provider);

// A drop-down of list's key rows showing the shown field, without a list
// header; bound to field of row unless field is null.
platform::ui::LookupComboBox* LookupBox(QWidget* parent, const char* name, platform::ClientDataSet* list, const char* key,
                                        const char* shown, platform::ClientDataSet* row, const char* field);

} // namespace cashbank
