#include "documents/dialogs/SelInvPartForm.h"

#include "client/QXListDataDM.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/QXDllExport.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QCheckBox>
#include <QShowEvent>

TSelInvPartForm::TSelInvPartForm(QWidget* parent)
    : TSelPartListForm(QStringLiteral(" 库存存货"), QStringLiteral("QX_BMListWHMaterielBase"), parent)
{
    setObjectName(QStringLiteral("SelInvPartForm"));
    m_searchFields = {{QStringLiteral("PartCode"), Match::Begins},  {QStringLiteral("PartDesc"), Match::Contains},
                      {QStringLiteral("MCCode"), Match::Begins},    {QStringLiteral("MCName"), Match::Contains},
                      {QStringLiteral("PartEDesc"), Match::Contains}, {QStringLiteral("SearchKey"), Match::Begins}};
    OrderText = Order(false);
    // Replaced by the first load, which always has a plant and warehouse.
    FixedWhereText = QStringLiteral("InvFTCode = ") + Quoted(QXDllExport::SysValues.FTCode);

    AddColumn(QStringLiteral("PartID"), QStringLiteral("PartID"), 60, false);
    AddColumn(QStringLiteral("PartCode"), QStringLiteral("存货编码"), 90);
    AddColumn(QStringLiteral("MCName"), QStringLiteral("分类"), 80, false);
    AddColumn(QStringLiteral("PartDesc"), QStringLiteral("描述"), 150);
    AddColumn(QStringLiteral("Marque"), QStringLiteral("规格型号"), 90);
    FormatQuantity(AddColumn(QStringLiteral("InvCurrPack"), QStringLiteral("辅助数量"), 70));
    LookupUnit(AddColumn(QStringLiteral("InvPackUM"), QStringLiteral("辅助单位"), 60));
    LookupUnit(AddColumn(QStringLiteral("InvUM"), QStringLiteral("计量单位"), 60));
    FormatQuantity(AddColumn(QStringLiteral("InvCurr"), QStringLiteral("现货量"), 70));
    FormatQuantity(AddColumn(QStringLiteral("InvMaxTotal"), QStringLiteral("最大库存"), 70, false));
    FormatQuantity(AddColumn(QStringLiteral("InvMinTotal"), QStringLiteral("最小库存"), 70, false));
    AddColumn(QStringLiteral("InvLastDate"), QStringLiteral("最进发生"), 80, false);
    AddColumn(QStringLiteral("InvInDate"), QStringLiteral("最近入库"), 80);
    AddColumn(QStringLiteral("InvOutDate"), QStringLiteral("最近出库"), 80);
}

void TSelInvPartForm::SetPlant(const QString& plant) { m_plant = plant; }
void TSelInvPartForm::SetWarehouse(const QString& warehouse) { m_warehouse = warehouse; }

QString TSelInvPartForm::Order(bool byCode)
{
    return byCode ? QStringLiteral("PartCode, InvLastDate DESC, LastDate DESC")
                  : QStringLiteral("InvLastDate DESC, LastDate DESC, PartCode");
}

QString TSelInvPartForm::FixedCondition(const QString& plant, const QString& warehouse, bool showDisabled)
{
    QString text = QStringLiteral("FTCode = ") + Quoted(plant) + QStringLiteral(" AND WHCode = ") + Quoted(warehouse) +
                   QStringLiteral(" AND StockMag = 1 ");
    if (!showDisabled)
        text += QStringLiteral(" AND PartStatus = 'AC'");
    return text;
}

void TSelInvPartForm::LoadData(bool reload)
{
    FixedWhereText.clear();
    if (m_plant.isEmpty())
        m_plant = SessionPlant(PlantRow::Current);
    FixedWhereText = FixedCondition(m_plant, m_warehouse, ckStop->isChecked());
    OrderText = Order(ckSortForCode->isChecked());
    TSelPartListForm::LoadData(reload);
    FocusAfterLoad();
}

void TSelInvPartForm::SetupPartColumns()
{
    TSelPartListForm::SetupPartColumns();
    if (!m_billView)
        return;
    const std::pair<const char*, const char*> pairs[] = {
        {"UMName", "InvUM"}, {"PackUMName", "InvPackUM"}, {"PackQty", "InvCurrPack"}};
    for (const auto& [billField, field] : pairs) {
        const platform::ui::GridColumn* source = m_billView->ColumnByFieldName(QString::fromLatin1(billField));
        platform::ui::GridColumn* target = tvData->ColumnByFieldName(QString::fromLatin1(field));
        if (source && target)
            target->SetCaption(source->Caption());
    }
}

void TSelInvPartForm::showEvent(QShowEvent* event)
{
    if (!event->spontaneous()) {
        tvData->ClearSelection();
        btnSelectAll->setEnabled(tvData->MultiSelect());
        btnUnSelectAll->setEnabled(tvData->MultiSelect());
    }
    TSelPartListForm::showEvent(event);
}

QList<int> TSelInvPartForm::SelectedPartIDs() const
{
    QList<int> ids;
    for (const platform::Variant& v : tvData->SelectedValues(QStringLiteral("PartID")))
        ids.append(v.ToInt());
    return ids;
}
