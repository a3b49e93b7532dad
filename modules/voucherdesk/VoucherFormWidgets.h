#pragma once
// The small builders the two entry forms of the voucher desk (vouchers and
// voucher templates) make their panels with: labels, bound editors, the
// entry editors whose typed value goes to a handler, tool buttons, plain
// panels and the binding of a look-up editor to a list.

#include "client/QXListData_DM.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/QXDllExport.h"
#include "platform/core/Variant.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/Editors.h"

#include <QLabel>
#include <QString>
#include <QWidget>
#include <exception>
#include <functional>
#include <utility>

namespace voucherwidgets {

inline constexpr int EditorHeight = 19;

// The shell's list dataset of the name, or none (a test without lists).
inline platform::ClientDataSet* ShellList(const QString& name)
{
    if (!QXDllExport::ListData)
        return nullptr;
    try {
        return QXDllExport::ListData->DataSourceByName(name).DataSet();
    } catch (const std::exception&) {
        return nullptr;
    }
}

inline void BindList(platform::ui::LookupComboBox* edit, platform::ClientDataSet* list, const char* key,
                     const char* shown)
{
    edit->SetListDataSet(list);
    edit->SetKeyFieldNames(QLatin1String(key));
    edit->SetListFieldNames(QLatin1String(shown));
    edit->SetResultFieldName(QLatin1String(shown));
    edit->SetShowListHeader(false);
}

inline QLabel* MakeLabel(QWidget* parent, const QString& text, const char* name, int x, int y, int w)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(x, y, w, EditorHeight);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

template <class Editor>
Editor* MakeEditor(QWidget* parent, const char* name, platform::ClientDataSet* ds, const char* field, int x, int y,
                   int w)
{
    auto* e = new Editor(parent);
    e->setObjectName(QLatin1String(name));
    e->setGeometry(x, y, w, EditorHeight);
    if (ds && field)
        e->SetDataBinding(ds, QLatin1String(field));
    return e;
}

// An editor whose typed value goes to a handler instead of straight into
// its field; the handler writes the line or throws to refuse.
template <class E>
class EntryEditor : public E {
public:
    using E::E;
    std::function<void(const platform::Variant&)> OnEntered;

protected:
    void WriteField(platform::Field& field, const platform::Variant& value) override
    {
        if (OnEntered)
            OnEntered(value);
        else
            E::WriteField(field, value);
    }
};

template <class E>
EntryEditor<E>* MakeEntryEditor(QWidget* parent, const char* name, platform::ClientDataSet* ds, const char* field,
                                int x, int y, int w, std::function<void(const platform::Variant&)> entered)
{
    auto* e = MakeEditor<EntryEditor<E>>(parent, name, ds, field, x, y, w);
    e->OnEntered = std::move(entered);
    return e;
}

inline TQXSpeedButton* MakeButton(QWidget* parent, const char* name, const QString& caption, const QString& hint, int w)
{
    auto* b = new TQXSpeedButton(parent);
    b->setObjectName(QLatin1String(name));
    b->SetCaption(caption);
    b->setToolTip(hint);
    b->setFixedSize(w, 25);
    return b;
}

inline QWidget* MakePanel(QWidget* parent, const char* name)
{
    auto* p = new QWidget(parent);
    p->setObjectName(QLatin1String(name));
    return p;
}

} // namespace voucherwidgets
