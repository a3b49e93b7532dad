/*
 * Assembles the toolbars, search row, button row and grid area of list forms from small builders
 * that create widgets, add them to a given layout and return them. Larger builders reuse smaller
 * ones: the module toolbar uses the arrow buttons, which use speed buttons, and command buttons
 * use tool buttons. A click on a command button goes through Run, where an exception ends in the
 * error dialog. The widgets belong to their Qt parents, so the returned pointers and structs do
 * not own anything.
 */
#include "framework/ListFormBars.h"

#include "controls/widgets/QXCtrls.h"
#include "platform/ui/ErrorReport.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridView.h"

#include <QBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

namespace ListFormBars {

QToolButton* AddToolButton(QWidget* parent, QBoxLayout* layout, const QString& text, const QString& name)
{
    auto* b = new QToolButton(parent);
    b->setText(text);
    b->setObjectName(name);
    b->setAutoRaise(true);
    layout->addWidget(b);
    return b;
}

TQXSpeedButton* AddSpeedButton(QWidget* parent, QBoxLayout* layout, const char* name, const QString& caption, int width)
{
    auto* b = new TQXSpeedButton(parent);
    b->setObjectName(QLatin1String(name));
    b->SetCaption(caption);
    b->setFixedSize(width, 25);
    layout->addWidget(b);
    return b;
}

// Only creates and places the two buttons; neither is connected here, so the caller decides what
// they do.
DialogButtons AddDialogButtons(QWidget* parent, QBoxLayout* layout, const QString& okCaption, const QString& cancelCaption)
{
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    DialogButtons out{new TQXBitBtn(parent), new TQXBitBtn(parent)};
    out.ok->setObjectName(QStringLiteral("btnOk"));
    out.ok->SetCaption(okCaption);
    out.cancel->setObjectName(QStringLiteral("btnCancel"));
    out.cancel->SetCaption(cancelCaption);
    row->addWidget(out.ok);
    row->addWidget(out.cancel);
    layout->addLayout(row);
    return out;
}

void AddArrowButtons(QWidget* parent, QBoxLayout* layout, const std::function<void()>& first,
                     const std::function<void()>& prior, const std::function<void()>& next,
                     const std::function<void()>& last)
{
    const struct {
        const char* name;
        const char* caption;
        // A reference is enough here as the table lives only during the call. The connection below
        // stores its own copy of the function, so the caller's objects may go away afterwards.
        const std::function<void()>& move;
    } arrows[] = {{"sbFrist", "|<", first}, {"sbPrior", "<", prior}, {"sbNext", ">", next}, {"sbLast", ">|", last}};
    for (const auto& a : arrows) {
        TQXSpeedButton* b = AddSpeedButton(parent, layout, a.name, QLatin1String(a.caption), 28);
        QObject::connect(b, &TQXSpeedButton::OnClick, b, a.move);
    }
}

ModuleToolbar AddModuleToolbar(QWidget* form, const std::function<void()>& first, const std::function<void()>& prior,
                               const std::function<void()>& next, const std::function<void()>& last)
{
    // Installs the layout on form at once, so form must not have a layout yet; Qt does not replace
    // an existing one.
    auto* layout = new QVBoxLayout(form);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* toolbar = new QWidget(form);
    toolbar->setObjectName(QStringLiteral("plModuleToolbar"));
    auto* tools = new QHBoxLayout(toolbar);
    tools->setContentsMargins(4, 2, 4, 2);
    AddArrowButtons(toolbar, tools, first, prior, next, last);
    return {layout, toolbar, tools};
}

void Run(QWidget* owner, const std::function<void()>& action)
{
    try {
        // Everything thrown is stopped here, because an exception must not travel through Qt's
        // event handling. The report has to be made inside the catch block, while the exception is
        // still the current one.
        action();
    } catch (...) {
        platform::ui::ReportCurrentException(owner);
    }
}

QToolButton* AddCommandButton(QWidget* owner, QWidget* parent, QBoxLayout* layout, const QString& text,
                              const QString& name, const QString& hint, const std::function<void()>& action)
{
    QToolButton* b = AddToolButton(parent, layout, text, name);
    if (!hint.isEmpty())
        b->setToolTip(hint);
    // Both owner and action are captured by value, so the caller's function object need not
    // outlive this call. Using owner as the context ends the connection when owner is destroyed,
    // so a click cannot reach a dead form.
    QObject::connect(b, &QToolButton::clicked, owner, [owner, action] { Run(owner, action); });
    b->setEnabled(false);
    return b;
}

QSpinBox* AddTopBox(QWidget* parent, QBoxLayout* layout)
{
    auto* top = new QSpinBox(parent);
    top->setObjectName(QStringLiteral("edTop"));
    top->setRange(0, 100000000);
    top->setPrefix(QStringLiteral("前 "));
    top->setSuffix(QStringLiteral(" 条记录"));
    // Qt shows this text in place of the number when the value is the minimum, so the range has to
    // start at 0 for 0 to read "全部记录". A value of 25 reads "前 25 条记录".
    top->setSpecialValueText(QStringLiteral("全部记录"));
    layout->addWidget(top);
    return top;
}

SearchRow AddSearchRow(QWidget* parent, QBoxLayout* layout, const QString& label)
{
    // The strip is a widget of its own, so label, box and limit can be hidden or moved together.
    // The search box has the only stretch and takes the spare width.
    auto* condition = new QWidget(parent);
    auto* line = new QHBoxLayout(condition);
    line->setContentsMargins(4, 2, 4, 2);
    line->addWidget(new QLabel(label, condition));
    SearchRow row;
    row.value = new QLineEdit(condition);
    row.value->setObjectName(QStringLiteral("edValue"));
    line->addWidget(row.value, 1);
    row.top = AddTopBox(condition, line);
    row.top->setGroupSeparatorShown(true);
    layout->addWidget(condition);
    return row;
}

// The order of the addWidget calls sets the order on screen: strip, grid, strip. Only the grid has
// a stretch factor, so it takes the extra height when the form grows.
platform::ui::Grid* AddSplitGrid(QWidget* parent, QBoxLayout* layout, const QString& gridName)
{
    auto* top = new QLabel(parent);
    top->setObjectName(QStringLiteral("lbTopSplitter"));
    auto* grid = new platform::ui::Grid(parent);
    grid->setObjectName(gridName);
    auto* bottom = new QLabel(parent);
    bottom->setObjectName(QStringLiteral("lbSplitter"));
    layout->addWidget(top);
    layout->addWidget(grid, 1);
    layout->addWidget(bottom);
    return grid;
}

} // namespace ListFormBars
