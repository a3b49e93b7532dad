#include "documents/SelInvPartForm.h"

#include "platform/ui/GridView.h"

// The list, its load and its columns come with the picker's implementation.
TSelInvPartForm::TSelInvPartForm(QWidget* parent)
    : TSelPartListForm(QStringLiteral(" 库存存货"), QStringLiteral("QX_BMListWHMaterielBase"), parent)
{
}

void TSelInvPartForm::SetPlant(const QString& plant) { m_plant = plant; }
void TSelInvPartForm::SetWarehouse(const QString& warehouse) { m_warehouse = warehouse; }

QList<int> TSelInvPartForm::SelectedPartIDs() const
{
    QList<int> ids;
    for (const platform::Variant& v : tvData->SelectedValues(QStringLiteral("PartID")))
        ids.append(v.ToInt());
    return ids;
}
