/*
 * Builds the common parts of dialogs whose rows each pick a column by name: geometry, an editable
 * row grid, a lookup of the offered columns and keyboard handling. The functions keep no state;
 * the caller owns the datasets and passes them in. SetUpCatalogue gives the lookup dataset its
 * provider, LoadOfferedColumns fills it, and AddFieldNameColumn ties it to the grid's FieldName
 * column. The lookup can be filled from the stored catalogue or, when that is empty, from the
 * columns of a list view.
 */
#include "framework/ListDialogColumns.h"
#include "client/ShellText.h"

#include "controls/forms/QXFrame.h"
#include "controls/widgets/QXCtrls.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QSet>

namespace ListDialogColumns {

namespace {
using ShellText::Quoted;
} // namespace

QLabel* CreateTitle(QWidget* parent, const QString& text, int formWidth)
{
    auto* title = new QLabel(text, parent);
    title->setObjectName(QStringLiteral("lbTitle"));
    // A form 400 wide gets a title 384 wide, leaving Margin free on both sides.
    title->setGeometry(Margin, Margin, formWidth - 2 * Margin, TitleHeight);
    return title;
}

platform::ui::GridView* CreateRowGrid(QWidget* parent, platform::ClientDataSet* data, platform::ui::Grid*& grid)
{
    grid = new platform::ui::Grid(parent);
    grid->setObjectName(QStringLiteral("grdData"));
    platform::ui::GridView* view = grid->CreateView();
    view->setObjectName(QStringLiteral("grdDataView"));
    view->SetDataSet(data);
    view->SetEditing(true);

    platform::ui::GridColumn* no = view->CreateColumn(QStringLiteral("ColIndex"));
    no->setObjectName(QStringLiteral("grdDataColIndex"));
    no->SetCaption(QStringLiteral("序"));
    // The row number stays in the view as a hidden column, so code can still reach it by its field
    // or object name.
    no->SetVisible(false);
    no->SetReadOnly(true);
    return view;
}

platform::ui::GridColumn* AddLookupColumn(platform::ui::GridView* view, const QString& fieldName,
                                          const QString& caption, int width, platform::ClientDataSet* listDataSet,
                                          const QString& keyField, const QString& listField, int dropDownRows)
{
    platform::ui::GridColumn* col = view->CreateColumn(fieldName);
    col->setObjectName(QStringLiteral("grdData") + fieldName);
    col->SetCaption(caption);
    col->SetWidth(width);
    col->SetEditorKind(platform::ui::EditorKind::LookupCombo);
    platform::ui::EditorProperties p;
    p.listDataSet = listDataSet;
    // The row stores the value of keyField while the user sees listField, so a caption can change
    // without touching stored rows.
    p.keyFieldNames = keyField;
    p.listFieldNames = listField;
    p.dropDownRows = dropDownRows;
    p.showListHeader = false;
    col->SetProperties(p);
    return col;
}

platform::ui::GridColumn* AddFieldNameColumn(platform::ui::GridView* view, const QString& caption, int width,
                                             platform::ClientDataSet* viewCol)
{
    return AddLookupColumn(view, QStringLiteral("FieldName"), caption, width, viewCol, QStringLiteral("ColumnName"),
                           QStringLiteral("Caption"), 16);
}

void AddRowFields(platform::ClientDataSet& data)
{
    data.AddField(QStringLiteral("ColIndex"), platform::FieldType::Integer);
    data.AddField(QStringLiteral("FieldName"), platform::FieldType::String, 32);
}

// Has to run before LoadOfferedColumns, which sets the server and the command text again but not
// the provider name.
void SetUpCatalogue(platform::ClientDataSet& viewCol, platform::AppServer* connection)
{
    viewCol.SetProviderName(QStringLiteral("ENV_EnvDataObject"));
    viewCol.SetRemoteServer(connection);
}

TQXBitBtn* CreateButton(QWidget* parent, const QString& caption, const QString& objectName)
{
    auto* button = new TQXBitBtn(parent);
    button->SetCaption(caption);
    button->setObjectName(objectName);
    // Qt makes push buttons in a dialog auto default, so Enter could press one of them. Turning
    // this off leaves Enter free for moving between cells.
    button->setAutoDefault(false);
    return button;
}

// Works from top to bottom, then from the right edge inwards. For formWidth 400 and a grid height
// of 200, the grid starts at 34 and the buttons at 34 + 200 + 8 = 242; cancel is at x 317, ok at
// 234, and the form becomes 242 + 25 + 8 = 275 high.
int LayOut(QWidget* form, platform::ui::Grid* grid, int rows, int formWidth, QPushButton* ok, QPushButton* cancel)
{
    // The frame is counted twice, for the top and the bottom edge; leaving it out would cut into
    // the last row.
    const int gridHeight = QXFrame::CGridHeaderHeight + rows * QXFrame::CGridDataRowHeight + QXFrame::CGridLineWidth
                           + 2 * grid->frameWidth();
    const int top = Margin + TitleHeight + 4;
    grid->setGeometry(Margin, top, formWidth - 2 * Margin, gridHeight);
    const int buttonsTop = top + gridHeight + Margin;
    cancel->setGeometry(formWidth - Margin - ButtonWidth, buttonsTop, ButtonWidth, ButtonHeight);
    ok->setGeometry(formWidth - 2 * Margin - 2 * ButtonWidth, buttonsTop, ButtonWidth, ButtonHeight);
    form->setFixedSize(formWidth, buttonsTop + ButtonHeight + Margin);
    return buttonsTop;
}

void DefaultLayoutAndShow(QString& layoutNo, QString& showNo)
{
    // The layout must be settled first because the view number may be copied from it: two empty
    // values become "0" and "0", "3" with an empty view becomes "3" and "3", and an empty layout
    // with "2" becomes "0" and "2".
    if (layoutNo.isEmpty())
        layoutNo = QStringLiteral("0");
    if (showNo.isEmpty())
        showNo = layoutNo;
}

void LoadOfferedColumns(platform::ClientDataSet& viewCol, platform::AppServer* connection,
                        const QString& dataObject, const QString& showNo, const platform::ui::GridView* listView)
{
    viewCol.Close();
    viewCol.SetRemoteServer(connection);
    viewCol.SetCommandText(QStringLiteral("WHERE DataObject = ") + Quoted(dataObject) + QStringLiteral(" AND ShowNo = ")
                           + Quoted(showNo) + QStringLiteral(" AND FindTag = True ORDER BY Index"));
    viewCol.Open();
    // Stored rows take precedence; the list view is only a fallback, and without one the dataset
    // simply stays empty.
    if (!viewCol.IsEmpty() || !listView)
        return;
    QSet<QString> listed;
    for (int i = 0; i < listView->ColumnCount(); ++i) {
        const platform::ui::GridColumn* c = listView->Columns(i);
        const QString name = c->FieldName();
        // Names are compared in upper case, so "PartCode" and "PARTCODE" count as one field and
        // the caption of the first column is kept. A negative Tag keeps a column out of the offer.
        if (QXFrame::Tag(c) < 0 || name.isEmpty() || listed.contains(name.toUpper()))
            continue;
        listed.insert(name.toUpper());
        viewCol.Append();
        viewCol.FieldByName(QStringLiteral("ColumnName")).SetAsString(name);
        viewCol.FieldByName(QStringLiteral("Caption")).SetAsString(c->Caption());
        viewCol.Post();
    }
    // Clears the appended rows from the change log, then returns to the first row, since appending
    // leaves the cursor at the end.
    viewCol.MergeChangeLog();
    viewCol.First();
}

// Leaves key untouched whenever it returns false, so the caller can go on handling Enter, and
// Ctrl+Enter, in its own way.
bool EnterToNextCell(platform::ui::GridView* view, int& key, bool control)
{
    if ((key != Qt::Key_Return && key != Qt::Key_Enter) || control)
        return false;
    QWidget* focus = QApplication::focusWidget();
    if (!focus || !(focus == view || view->isAncestorOf(focus)))
        return false;   // elsewhere, or in a drop-down list (a window of its own)
    key = 0;
    // The Tab is queued, not sent at once, so it arrives after the current key has been dealt
    // with. The event must be created with new because Qt deletes it after delivery.
    QCoreApplication::postEvent(focus, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
    return true;
}

} // namespace ListDialogColumns
