// TSelRefitForm: the due items' list and its columns.

#include "modules/stockcount/SelRefitForm.h"

#include "framework/QXDllExport.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

using Match = TSelListForm::Match;

// Lists stock rows due for counting and returns the item ids the user picked. The constructor sets
// up provider, search fields and columns; the caller fixes the plant, warehouse and date condition
// before each opening, and reads SelectedItems once the dialog is accepted.
TSelRefitForm::TSelRefitForm(QWidget* parent)
    : TSelListForm(QStringLiteral(" 需要盘点的存货"), QStringLiteral("QX_BMListWHMateriel"), QStringLiteral("InvPartID"), true,
                   parent)
{
    setObjectName(QStringLiteral("SelRefitForm"));
    setWindowTitle(QStringLiteral("从清单选择"));
    OrderText = QStringLiteral("PartCode");
    // At most 300 rows arrive, the first by PartCode; due items beyond that are reached by
    // searching.
    TopText = QStringLiteral("TOP 300 ");
    // Codes and the search key match from their beginning, descriptions and names anywhere in the
    // text.
    m_searchFields = {{QStringLiteral("PartCode"), Match::Begins},   {QStringLiteral("PartDesc"), Match::Contains},
                      {QStringLiteral("MCCode"), Match::Begins},     {QStringLiteral("MCName"), Match::Contains},
                      {QStringLiteral("PartEDesc"), Match::Contains}, {QStringLiteral("InvLocation"), Match::Contains},
                      {QStringLiteral("SearchKey"), Match::Begins}};
    // SelectedItems reads the checked rows through this field, so the column has to stay although
    // it is of no use to the reader.
    AddColumn(QStringLiteral("InvPartID"), QStringLiteral("InvPartID"), 50, false);
    AddColumn(QStringLiteral("PartCode"), QStringLiteral("存货编码"), 100);
    AddColumn(QStringLiteral("PartDesc"), QStringLiteral("存货描述"), 170);
    platform::ui::GridColumn* stock = AddColumn(QStringLiteral("InvCurr"), QStringLiteral("现货量"), 80);
    if (!QXDllExport::SysDecimal.QuantitiesFormat.isEmpty())
        stock->SetDisplayFormat(QXDllExport::SysDecimal.QuantitiesFormat);
    AddColumn(QStringLiteral("InvUMName"), QStringLiteral("计量单位"), 60);
    AddColumn(QStringLiteral("InvNextCntDate"), QStringLiteral("计划盘点日期"), 90);
    AddColumn(QStringLiteral("InvInDate"), QStringLiteral("最近入库"), 85);
    AddColumn(QStringLiteral("InvOutDate"), QStringLiteral("最近出库"), 85);
    AddColumn(QStringLiteral("InvLocation"), QStringLiteral("货位"), 70, false);
    // A cycle of 30 shows as "30 天"; only the display changes, not the value.
    AddColumn(QStringLiteral("InvCntint"), QStringLiteral("盘点周期"), 60, false)->SetDisplayFormat(QStringLiteral(",0 天"));
    AddColumn(QStringLiteral("InvCntDate"), QStringLiteral("最近盘点日"), 85, false);
    AddColumn(QStringLiteral("InvLastDate"), QStringLiteral("最近发生日"), 85, false);
    SetMultiSelect(true);
    ShowSelectButtons();
    resize(760, 420);
}

QList<int> TSelRefitForm::SelectedItems() const
{
    QList<int> ids;
    // Checked rows take precedence, and KeyValue counts only when none is checked. If both are
    // empty the list is empty too, and TakeCountItems adds nothing.
    for (const platform::Variant& id : tvData->SelectedValues(QStringLiteral("InvPartID")))
        if (!id.IsEmpty())
            ids.append(id.ToInt());
    // No row checked: the row "选择" took.
    if (ids.isEmpty() && !KeyValue.IsEmpty())
        ids.append(KeyValue.ToInt());
    return ids;
}
