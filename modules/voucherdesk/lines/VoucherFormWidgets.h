#pragma once
// The small builders the two entry forms of the voucher desk (vouchers and
// voucher templates) make their panels with: labels, bound editors, the
// entry editors whose typed value goes to a handler, tool buttons, plain
// panels and the binding of a look-up editor to a list; and the helpers both
// forms use on their line grid and editors.

#include "client/QXListDataDM.h"
#include "controls/forms/QXFrameSettings.h"
#include "documents/entry/BillEntryDM.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/QXDllExport.h"
#include "platform/core/Variant.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Editors.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridView.h"

#include <QScrollBar>
#include <QTimer>
#include <algorithm>

#include <QLabel>
#include <QString>
#include <QWidget>
#include <exception>
#include <functional>
#include <utility>

namespace VoucherFormWidgets {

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

// The side panels of a form with their splitters (whose mouse events go to
// filter) and the body between them.
inline void MakeFramePanels(QWidget* form, QObject* filter, QWidget*& left, QWidget*& leftSplitter, QWidget*& right,
                            QWidget*& rightSplitter, QWidget*& body)
{
    left = MakePanel(form, "plLeft");
    leftSplitter = MakePanel(form, "spLeft");
    right = MakePanel(form, "plRight");
    rightSplitter = MakePanel(form, "spRight");
    for (QWidget* w : {leftSplitter, rightSplitter}) {
        w->setCursor(Qt::SplitHCursor);
        w->installEventFilter(filter);
    }
    body = MakePanel(form, "plClient");
}

// The single-shot timer "tiItemChanged" that runs fired interval ms after
// the last (re)start.
inline QTimer* MakeRowTimer(QObject* owner, int interval, std::function<void()> fired)
{
    auto* timer = new QTimer(owner);
    timer->setObjectName(QStringLiteral("tiItemChanged"));
    timer->setSingleShot(true);
    timer->setInterval(interval);
    QObject::connect(timer, &QTimer::timeout, owner, std::move(fired));
    return timer;
}

// The view's column of a field; null without either.
inline platform::ui::GridColumn* ColumnOf(const platform::ui::GridView* view, const char* field)
{
    return view ? view->ColumnByFieldName(QLatin1String(field)) : nullptr;
}

// The view's focused column is the field's.
inline bool ColumnFocused(const platform::ui::GridView* view, const char* field)
{
    const platform::ui::GridColumn* c = view ? view->FocusedColumn() : nullptr;
    return c && c->FieldName().compare(QLatin1String(field), Qt::CaseInsensitive) == 0;
}

// An editor made writable with the write style, or read only with the read
// style; a check box only changes its read-only state.
inline void SetWritable(QWidget* editor, bool writable, platform::ui::EditStyle* writeStyle,
                        platform::ui::EditStyle* readStyle)
{
    if (auto* e = qobject_cast<platform::ui::CustomEdit*>(editor)) {
        e->SetReadOnly(!writable);
        e->SetStyleController(writable ? writeStyle : readStyle);
    } else if (auto* c = qobject_cast<platform::ui::CheckBox*>(editor)) {
        c->SetReadOnly(!writable);
    }
}

// An editor takes input now (other widgets: enabled).
inline bool Writable(const QWidget* editor)
{
    if (const auto* e = qobject_cast<const platform::ui::CustomEdit*>(editor))
        return !e->EffectiveReadOnly();
    return editor && editor->isEnabled();
}

// Whole rows in an available height: rows of pitch 2 × dataRowHeight + 8,
// the rest to the spacer below the grid.
inline void ComputeRows(int available, int dataRowHeight, int& rows, int& spacer)
{
    const int pitch = 2 * dataRowHeight + 8;
    const int space = std::max(0, available);
    rows = space / pitch;
    spacer = space % pitch;
}

// The line grid's height less its header, line, scroll bar and footer in
// whole rows: the spacer takes the rest, the module pads its lines to the
// row count (and refreshes the view when that changed).
inline void FitLineRows(QWidget& grid, platform::ui::GridView& view, QLabel& spacer, TBillEntryDM& dm)
{
    int available = grid.height() + spacer.height() - (QXFrame::CGridHeaderHeight + QXFrame::CGridHeaderHeight / 2) -
                    QXFrame::CGridLineWidth;
    if (view.horizontalScrollBar()->isVisible())
        available -= QXFrame::HScrollBarHeight;
    if (view.ShowFooter())
        available -= QXFrame::CGridFooterHeight;
    int rows = 0;
    int rest = 0;
    ComputeRows(available, QXFrame::CGridDataRowHeight, rows, rest);
    spacer.setFixedHeight(rest);
    if (rows != dm.VisibleRowCount()) {
        dm.SetVisibleRowCount(rows);
        if (!dm.Loading && dm.cdsItem.Active())
            dm.RefreshItemView();
    }
}

// The explanation and account columns share what the other visible
// columns, the indicator and the scroll bar leave of width (at least 160):
// two fifths to the explanation.
inline void ShareLineColumns(platform::ui::GridView& view, platform::ui::GridColumn* explanation,
                             platform::ui::GridColumn* account, int width)
{
    if (!explanation || !account)
        return;
    int fixed = view.ShowIndicator() ? view.IndicatorWidth() : 0;
    fixed += view.verticalScrollBar()->isVisible() ? view.verticalScrollBar()->width() : 0;
    for (int i = 0; i < view.ColumnCount(); ++i) {
        platform::ui::GridColumn* c = view.Columns(i);
        if (c->Visible() && c != explanation && c != account)
            fixed += c->Width();
    }
    const int rest = std::max(160, width - fixed - 4);
    explanation->SetWidth(rest * 2 / 5);
    account->SetWidth(rest - rest * 2 / 5);
}

// The frame of an entry form: the toolbar strip across the top with its
// buttons, the side panels with their splitters and the body between.
struct Frame {
    QWidget* toolbar;
    QWidget* buttons;
    QWidget* left;
    QWidget* leftSplitter;
    QWidget* right;
    QWidget* rightSplitter;
    QWidget* body;
};

// Places the frame in a form of formWidth × formHeight for the widths (0:
// that panel and its splitter hidden); the buttons start at the body's left
// edge when that is more than 9. The body's left edge comes back.
inline int PlaceFrame(const Frame& f, int formWidth, int formHeight, int toolbarHeight, int central, int left, int right)
{
    const int top = toolbarHeight;
    const int h = std::max(0, formHeight - top);
    f.toolbar->setGeometry(0, 0, formWidth, toolbarHeight);
    f.left->setVisible(left > 0);
    f.leftSplitter->setVisible(left > 0);
    f.right->setVisible(right > 0);
    f.rightSplitter->setVisible(right > 0);
    int bodyLeft = 0;
    if (left > 0) {
        f.left->setGeometry(0, top, left, h);
        f.leftSplitter->setGeometry(left + 1, top, 3, h);
        bodyLeft = left + 6;
    }
    if (right > 0) {
        f.right->setGeometry(formWidth - right, top, right, h);
        f.rightSplitter->setGeometry(formWidth - right - 1 - 3, top, 3, h);
    }
    f.body->setGeometry(bodyLeft, top, central, h);
    f.buttons->move(bodyLeft > 9 ? bodyLeft : 0, 0);
    f.buttons->resize(f.buttons->sizeHint().width(), toolbarHeight);
    return bodyLeft;
}

} // namespace VoucherFormWidgets
