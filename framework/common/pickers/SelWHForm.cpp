/*
 * Lists warehouses through the generic list picker and hands the chosen row back as code and name.
 * The constructor describes the query, search and columns, TakeRow copies the row, and showEvent
 * clears the previous result.
 */
#include "framework/common/pickers/SelWHForm.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/GridColumn.h"

#include <QShowEvent>

TSelWHForm::TSelWHForm(QWidget* parent)
    : TSelListForm(QStringLiteral(" 仓库"), QStringLiteral("QX_DMWH"), QStringLiteral("RowID"), false, parent)
{
    setObjectName(QStringLiteral("SelWHForm"));
    OrderText = QStringLiteral("FTCode, WHCode");
    // Input 01 therefore finds the code 0102 but not A01, while a name matches wherever 01 stands
    // in it.
    m_searchFields = {{QStringLiteral("WHCode"), Match::Begins}, {QStringLiteral("WHName"), Match::Contains}};
    AddColumn(QStringLiteral("WHCode"), QStringLiteral("仓库代码"), 80);
    AddColumn(QStringLiteral("WHName"), QStringLiteral("仓库名称"), 130);
    AddColumn(QStringLiteral("FTCode"), QStringLiteral("所在场所"), 80);
    AddColumn(QStringLiteral("Nettable"), QStringLiteral("有效库存"), 70)->SetEditorKind(platform::ui::EditorKind::CheckBox);
    AddColumn(QStringLiteral("Overissue"), QStringLiteral("可超发"), 60)->SetEditorKind(platform::ui::EditorKind::CheckBox);
    AddColumn(QStringLiteral("Lock"), QStringLiteral("冻结"), 50)->SetEditorKind(platform::ui::EditorKind::CheckBox);
    AddColumn(QStringLiteral("WhDate"), QStringLiteral("建帐日期"), 80);
    AddColumn(QStringLiteral("WHType"), QStringLiteral("类型"), 60, false);
    AddColumn(QStringLiteral("Remark"), QStringLiteral("备注"), 100);
}

// The caller gets the warehouse code as KeyValue, not the RowID named to the base in the
// constructor.
void TSelWHForm::TakeRow()
{
    WHCode = cdsData->FieldByName(QStringLiteral("WHCode")).AsString();
    WHName = cdsData->FieldByName(QStringLiteral("WHName")).AsString();
    KeyValue = platform::Variant(WHCode);
}

// The clearing precedes the base call and skips spontaneous shows, so restoring a minimised window
// does not wipe the values.
void TSelWHForm::showEvent(QShowEvent* event)
{
    if (!event->spontaneous()) {
        WHCode.clear();
        WHName.clear();
    }
    TSelListForm::showEvent(event);
}
