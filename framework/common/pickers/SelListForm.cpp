/*
 * Provides the common dialog of the list pickers: a title, a search box, a read-only grid over one
 * client dataset and a bottom row of buttons. Each non-spontaneous show clears KeyValue and loads
 * the list; ending an edit in the search box turns its text into WhereText and loads again. The OK
 * button and a double-click on a row both lead to Choose(), which takes the current row and
 * accepts. Subclasses set columns, search fields and order in their constructors and override
 * LoadData, Choose, EmptyList or TakeRow to change a single step.
 */
#include "framework/common/pickers/SelListForm.h"
#include "platform/sql/SqlLiteral.h"

#include "controls/widgets/QXCtrls.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"
#include "platform/ui/ErrorReport.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QShowEvent>
#include <QVBoxLayout>

TQXBitBtn* TSelListForm::AddBarButton(QWidget* parent, QBoxLayout* row, const QString& caption, const QString& name)
{
    auto* button = new TQXBitBtn(parent);
    button->SetCaption(caption);
    button->setObjectName(name);
    // Push buttons in a QDialog are auto-default, so Enter in the search box would otherwise also
    // press one of them.
    button->setAutoDefault(false);
    row->addWidget(button);
    return button;
}

// The key field serves twice: it identifies rows in the grid, and TakeRow() reads the result from
// it, so the provider's rows must contain it.
TSelListForm::TSelListForm(const QString& title, const QString& provider, const QString& keyField, bool findButton,
                           QWidget* parent, const QString& searchLabel)
    : TDocFindForm(parent), m_keyField(keyField)
{
    setWindowTitle(QStringLiteral("从清单选择"));
    auto* layout = new QVBoxLayout(this);

    lbTitle = new QLabel(title, this);
    lbTitle->setObjectName(QStringLiteral("lbTitle"));
    layout->addWidget(lbTitle);

    plIf = new QWidget(this);
    plIf->setObjectName(QStringLiteral("plIf"));
    auto* search = new QHBoxLayout(plIf);
    search->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(searchLabel, plIf);
    search->addWidget(label);
    edValue = new QLineEdit(plIf);
    edValue->setObjectName(QStringLiteral("edValue"));
    label->setBuddy(edValue);
    search->addWidget(edValue, 1);
    connect(edValue, &QLineEdit::editingFinished, this, [this] {
        // Hiding the dialog can take the focus from the box and end the edit; a search at that
        // point would load a list nobody sees.
        if (isVisible())
            ApplySearch();
    });
    if (findButton) {
        btnFind = AddBarButton(plIf, search, QStringLiteral("查找"), QStringLiteral("btnFind"));
        connect(btnFind, &QPushButton::clicked, this, [this] { FindData(); });
    }
    layout->addWidget(plIf);

    cdsData = CreateClientDataSet(QStringLiteral("cdsData"));
    cdsData->SetProviderName(provider);
    auto* grid = new platform::ui::Grid(this);
    grid->setObjectName(QStringLiteral("grdData"));
    tvData = grid->CreateView();
    tvData->setObjectName(QStringLiteral("tvData"));
    tvData->SetDataSet(cdsData);
    tvData->SetKeyFieldNames(keyField);
    tvData->SetEditing(false);
    tvData->SetRowSelect(true);
    connect(tvData, &QAbstractItemView::doubleClicked, this, [this] { RowDoubleClicked(); });
    layout->addWidget(grid, 1);
    AttachGrid(grid);
    SetGridView(tvData);
    SetMainDataSet(cdsData);

    plBottom = new QWidget(this);
    plBottom->setObjectName(QStringLiteral("plBottom"));
    m_bottomRow = new QHBoxLayout(plBottom);
    m_bottomRow->setContentsMargins(0, 0, 0, 0);
    btnSelectAll = AddBarButton(plBottom, m_bottomRow, QStringLiteral("全选"), QStringLiteral("btnSelectAll"));
    btnUnSelectAll = AddBarButton(plBottom, m_bottomRow, QStringLiteral("全清"), QStringLiteral("btnUnSelectAll"));
    // The selection buttons start both hidden and disabled; a subclass turns them on with
    // ShowSelectButtons() and SetMultiSelect(true).
    for (TQXBitBtn* b : {btnSelectAll, btnUnSelectAll}) {
        b->setVisible(false);
        b->setEnabled(false);
    }
    connect(btnSelectAll, &QPushButton::clicked, this, [this] { tvData->SelectAllRows(); });
    connect(btnUnSelectAll, &QPushButton::clicked, this, [this] { tvData->ClearSelection(); });
    // The stretch keeps later buttons at the right edge. Subclasses insert widgets by index, so
    // adding something before it shifts their positions.
    m_bottomRow->addStretch(1);
    btnOk = AddBarButton(plBottom, m_bottomRow, QStringLiteral("选择"), QStringLiteral("btnOk"));
    btnCancel = AddBarButton(plBottom, m_bottomRow, QStringLiteral("取消"), QStringLiteral("btnCancel"));
    connect(btnOk, &QPushButton::clicked, this, [this] { Choose(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
    layout->addWidget(plBottom);
    resize(660, 400);
}

QString TSelListForm::Quoted(const QString& text)
{
    return platform::sql::QuotedLiteral(text);
}

// Builds one comparison per field and joins them with OR. For the text ab, a Begins field DeptCode
// and a Contains field DeptName give DeptCode LIKE 'ab%' OR DeptName LIKE '%ab%'. The percent sign
// is added before quoting so that it ends up inside the literal. The result has no outer
// parentheses, and no fields give an empty string.
QString TSelListForm::BuildSearchCondition(const QList<SearchField>& fields, const QString& text)
{
    QStringList parts;
    for (const SearchField& f : fields) {
        switch (f.match) {
        case Match::Begins:
            parts << f.field + QStringLiteral(" LIKE ") + Quoted(text + u'%');
            break;
        case Match::Contains:
            parts << f.field + QStringLiteral(" LIKE ") + Quoted(u'%' + text + u'%');
            break;
        case Match::Equals:
            parts << f.field + QStringLiteral(" = ") + Quoted(text);
            break;
        case Match::Ends:
            parts << f.field + QStringLiteral(" LIKE ") + Quoted(u'%' + text);
            break;
        }
    }
    return parts.join(QStringLiteral(" OR "));
}

void TSelListForm::ApplySearch()
{
    // The box also finishes editing when it loses the focus (a click on a
    // button, the dialog closing): the same condition again reads nothing.
    const QString text = edValue->text();
    // Empty text gives an empty condition instead of LIKE '%', so clearing the box removes the
    // search.
    const QString where = text.isEmpty() ? QString() : BuildSearchCondition(m_searchFields, text);
    if (where == WhereText)
        return;
    // Stored before loading, and also what the next call compares with to detect an unchanged
    // search.
    WhereText = where;
    LoadData(true);
    FocusAfterLoad();
}

void TSelListForm::Choose()
{
    if (!cdsData->Active() || cdsData->IsEmpty()) {
        EmptyList();
        return;
    }
    // The result must be set before accept() closes the dialog, since the caller reads it once the
    // dialog returns.
    TakeRow();
    accept();
}

// On an empty list a double-click does nothing, whereas the OK button goes through EmptyList() and
// may cancel or warn.
void TSelListForm::RowDoubleClicked()
{
    if (!cdsData->Active() || cdsData->IsEmpty())
        return;
    if (m_guardChoose)
        Guarded([this] { Choose(); });
    else
        Choose();
}

// Keeps exceptions from leaving a slot and passing through Qt's event loop. Reporting happens
// inside the catch block because the exception is current only there.
void TSelListForm::Guarded(const std::function<void()>& action)
{
    try {
        action();
    } catch (...) {
        platform::ui::ReportCurrentException(this);
    }
}

// Switches both routes to Choose() to guarded calls: the flag covers the double-click, the new
// connection covers the button.
void TSelListForm::GuardChoose()
{
    m_guardChoose = true;
    // Drops every connection of the button's signals, not just the base's; without this a click
    // would run Choose() twice. A subclass must connect its own handlers to btnOk after this call.
    btnOk->disconnect();
    connect(btnOk, &QPushButton::clicked, this, [this] { Guarded([this] { Choose(); }); });
}

void TSelListForm::EmptyList()
{
    reject();
}

// Reads the dataset's current record, so it relies on Choose() having ruled out a closed or empty
// list.
void TSelListForm::TakeRow()
{
    KeyValue = cdsData->FieldByName(m_keyField).Value();
}

platform::ui::GridColumn* TSelListForm::AddColumn(const QString& field, const QString& caption, int width,
                                                 bool visible)
{
    platform::ui::GridColumn* c = tvData->CreateColumn(field);
    c->SetCaption(caption);
    c->SetWidth(width);
    c->SetVisible(visible);
    return c;
}

platform::ui::GridColumn* TSelListForm::AddEditColumn(const QString& field, const QString& caption, int width,
                                                     bool readOnly, bool visible)
{
    platform::ui::GridColumn* c = AddColumn(field, caption, width, visible);
    c->SetReadOnly(readOnly);
    return c;
}

// The click action is moved into the connection and lives as long as it does. The row number sent
// by the signal is ignored, so the action must find its row itself.
platform::ui::GridColumn* TSelListForm::AddButtonColumn(platform::ui::GridColumn* column, std::function<void()> click)
{
    column->SetEditorKind(platform::ui::EditorKind::Button);
    connect(column, &platform::ui::GridColumn::ButtonClick, this, [this, click = std::move(click)](int) {
        Guarded(click);
    });
    return column;
}

// Changes only whether the selection buttons are enabled; they stay hidden until
// ShowSelectButtons() is called.
void TSelListForm::SetMultiSelect(bool on)
{
    tvData->SetMultiSelect(on);
    btnSelectAll->setEnabled(on);
    btnUnSelectAll->setEnabled(on);
}

void TSelListForm::ShowSelectButtons()
{
    btnSelectAll->setVisible(true);
    btnUnSelectAll->setVisible(true);
}

// With rows listed the keyboard goes to the grid, otherwise to the search box so that another text
// can be typed. A hidden dialog is left alone.
void TSelListForm::FocusAfterLoad()
{
    if (!isVisible())
        return;
    if (cdsData->Active() && !cdsData->IsEmpty())
        tvData->setFocus();
    else
        edValue->setFocus();
}

void TSelListForm::showEvent(QShowEvent* event)
{
    if (!event->spontaneous()) {
        // Pickers can be shown repeatedly, so the earlier result is cleared first; after Cancel
        // the caller then finds null and not the previous choice.
        KeyValue = platform::Variant::Null();
        LoadData(true);
    }
    TDocFindForm::showEvent(event);
    // A spontaneous show, such as restoring the window, leaves the list, the result and the focus
    // as they were.
    if (!event->spontaneous())
        FocusAfterLoad();
}

// Reached by double-clicks that no child widget takes, such as on the dialog's empty margin; they
// close it as Cancel does. Row double-clicks arrive through the grid view's signal instead.
void TSelListForm::mouseDoubleClickEvent(QMouseEvent* event)
{
    reject();
    event->accept();
}
