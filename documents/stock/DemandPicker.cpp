// TDemandPickerForm: the demand list, its columns and its selection.

#include "documents/stock/DemandPicker.h"

#include "framework/QXDllExport.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QBoxLayout>
#include <QLabel>
#include <QShowEvent>

using Match = TSelListForm::Match;

// Sets up a list form for demand rows and turns the user's selection into a list of demand
// numbers. The constructor fixes provider, order, row limit, search rules and columns, while the
// base form does the loading and searching. When the form is shown, the rows already loaded are
// selected, and after it closes the caller collects them with SelectedDemands.
TDemandPickerForm::TDemandPickerForm(const QString& title, const QString& totalCaption, QWidget* parent)
    : TSelListForm(title, QStringLiteral("QX_MFTDemandPlan"), QStringLiteral("DemID"), true, parent)
{
    setObjectName(QStringLiteral("SelMRPForm"));
    setWindowTitle(QStringLiteral("从清单选择"));
    OrderText = QStringLiteral("DemDate, PartCode");
    // The limit works together with the order above: with 250 matching rows, the 50 with the
    // latest dates are left out until a search narrows the list.
    TopText = QStringLiteral("TOP 200 ");
    m_searchFields = {{QStringLiteral("PartCode"), Match::Begins},
                      {QStringLiteral("ItDesc"), Match::Contains},
                      {QStringLiteral("MCName"), Match::Equals},
                      {QStringLiteral("MCCode"), Match::Equals}};
    // "需求场所:" and the plant, first in the search row.
    auto* row = qobject_cast<QBoxLayout*>(plIf->layout());
    auto* label = new QLabel(QStringLiteral("需求场所:"), plIf);
    lbFTCode = new QLabel(plIf);
    lbFTCode->setObjectName(QStringLiteral("lbFTCode"));
    // Inserting at 0, 1 and 2 pushes the base's search controls to the right. If the panel has no
    // box layout the labels still exist, so SetPlant keeps working.
    if (row) {
        row->insertWidget(0, label);
        row->insertWidget(1, lbFTCode);
        row->insertSpacing(2, 12);
    }
    const QString quantities = QXDllExport::SysDecimal.QuantitiesFormat;
    // Leaves the column as it is when no quantity format is configured.
    const auto quantity = [&quantities](platform::ui::GridColumn* column) {
        if (column && !quantities.isEmpty())
            column->SetDisplayFormat(quantities);
    };
    AddColumn(QStringLiteral("DemID"), QStringLiteral("需求号"), 50, false);
    AddColumn(QStringLiteral("MCCode"), QStringLiteral("分类代码"), 60, false);
    AddColumn(QStringLiteral("PartCode"), QStringLiteral("存货编码"), 100);
    AddColumn(QStringLiteral("ItDesc"), QStringLiteral("存货描述"), 170);
    AddColumn(QStringLiteral("MCName"), QStringLiteral("分类"), 80);
    AddColumn(QStringLiteral("UMName"), QStringLiteral("计量单位"), 60);
    quantity(AddColumn(QStringLiteral("OpenQty"), QStringLiteral("未清数量"), 80));
    quantity(AddColumn(QStringLiteral("DemQty"), totalCaption, 80));
    AddColumn(QStringLiteral("DemDate"), QStringLiteral("需求日期"), 85);
    AddColumn(QStringLiteral("FreeTxt"), QStringLiteral("自由文本"), 120);
    SetMultiSelect(true);
    ShowSelectButtons();
    resize(760, 420);
}

void TDemandPickerForm::SetPlant(const QString& plant)
{
    lbFTCode->setText(plant);
}

// Rows without a DemID are skipped, so the result can be shorter than the selection.
QList<int> TDemandPickerForm::SelectedDemands() const
{
    QList<int> ids;
    for (const platform::Variant& id : tvData->SelectedValues(QStringLiteral("DemID")))
        if (!id.IsEmpty())
            ids.append(id.ToInt());
    return ids;
}

// Selects only on a real show with rows loaded; a window restored by the system keeps the user's
// own selection.
void TDemandPickerForm::showEvent(QShowEvent* event)
{
    TSelListForm::showEvent(event);
    if (!event->spontaneous() && cdsData->Active() && !cdsData->IsEmpty())
        tvData->selectAll();
}
