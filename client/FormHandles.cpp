/*
 * Maps module forms to positive integer handles and back through two hashes in one process-wide
 * registry. Assign fills both hashes and ties the widget's destroyed signal to Release, which
 * empties both. Lookups by widget climb the parent chain, so a control inside a form finds that
 * form's handle.
 */
#include "client/FormHandles.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace {

struct Entry {
    QPointer<QWidget> widget;
    IQXChildForm* childForm = nullptr;
};

struct Registry {
    int last = 0;
    QHash<int, Entry> byHandle;
    QHash<const QWidget*, int> byWidget;
};

Registry& Instance()
{
    static Registry registry;
    return registry;
}

} // namespace

namespace FormHandles {

int Assign(QWidget* form, IQXChildForm* childForm)
{
    if (!form)
        return 0;
    Registry& r = Instance();
    // Handles start at 1, so 0 can stand for "not registered".
    if (const int existing = r.byWidget.value(form, 0)) {
        if (childForm)
            r.byHandle[existing].childForm = childForm;
        return existing;
    }
    const int handle = ++r.last;
    r.byHandle.insert(handle, Entry{form, childForm});
    r.byWidget.insert(form, handle);
    // After an early Release this later call finds no entry and returns.
    QObject::connect(form, &QObject::destroyed, [handle](QObject*) { Release(handle); });
    return handle;
}

QWidget* Widget(int handle)
{
    const auto it = Instance().byHandle.constFind(handle);
    return it == Instance().byHandle.constEnd() ? nullptr : it->widget.data();
}

int Handle(const QWidget* widget)
{
    const Registry& r = Instance();
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (const int handle = r.byWidget.value(w, 0))
            return handle;
    }
    return 0;
}

IQXChildForm* ChildForm(int handle)
{
    const auto it = Instance().byHandle.constFind(handle);
    if (it == Instance().byHandle.constEnd() || !it->widget)
        return nullptr;
    return it->childForm;
}

void Release(int handle)
{
    Registry& r = Instance();
    const auto it = r.byHandle.find(handle);
    if (it == r.byHandle.end())
        return;
    // The entry's QPointer is already null when destroyed fires, so the widget key is found by its
    // handle value.
    for (auto w = r.byWidget.begin(); w != r.byWidget.end(); ++w) {
        if (w.value() == handle) {
            r.byWidget.erase(w);
            break;
        }
    }
    r.byHandle.erase(it);
}

} // namespace FormHandles
