#include "framework/ListDialogColumns.h"

#include "controls/forms/QXFrame.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QSet>

namespace ListDialogs {

namespace {
QString Quoted(QString text)
{
    text.replace(u'\'', QStringLiteral("''"));
    return u'\'' + text + u'\'';
}
} // namespace

void LoadOfferedColumns(platform::ClientDataSet& viewCol, platform::AppServer* connection,
                        const QString& dataObject, const QString& showNo, const platform::ui::GridView* listView)
{
    viewCol.Close();
    viewCol.SetRemoteServer(connection);
    viewCol.SetCommandText(QStringLiteral("WHERE DataObject = ") + Quoted(dataObject) + QStringLiteral(" AND ShowNo = ")
                           + Quoted(showNo) + QStringLiteral(" AND FindTag = True ORDER BY Index"));
    viewCol.Open();
    if (!viewCol.IsEmpty() || !listView)
        return;
    QSet<QString> listed;
    for (int i = 0; i < listView->ColumnCount(); ++i) {
        const platform::ui::GridColumn* c = listView->Columns(i);
        const QString name = c->FieldName();
        if (QXFrame::Tag(c) < 0 || name.isEmpty() || listed.contains(name.toUpper()))
            continue;
        listed.insert(name.toUpper());
        viewCol.Append();
        viewCol.FieldByName(QStringLiteral("ColumnName")).SetAsString(name);
        viewCol.FieldByName(QStringLiteral("Caption")).SetAsString(c->Caption());
        viewCol.Post();
    }
    viewCol.MergeChangeLog();
    viewCol.First();
}

bool EnterToNextCell(platform::ui::GridView* view, int& key, bool control)
{
    if ((key != Qt::Key_Return && key != Qt::Key_Enter) || control)
        return false;
    QWidget* focus = QApplication::focusWidget();
    if (!focus || !(focus == view || view->isAncestorOf(focus)))
        return false;   // elsewhere, or in a drop-down list (a window of its own)
    key = 0;
    QCoreApplication::postEvent(focus, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
    return true;
}

} // namespace ListDialogs
