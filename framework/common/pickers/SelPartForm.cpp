/*
 * Sets up the general item list's columns and rebuilds its query settings from the two option
 * boxes at each load. The base constructor creates the boxes, so LoadData can read them as soon as
 * the form exists. An option click or a picked class in the base reaches LoadData as a virtual
 * call.
 */
#include "framework/common/pickers/SelPartForm.h"

#include "platform/data/ClientDataSet.h"
#include "platform/ui/GridView.h"

#include <QCheckBox>
#include <QMouseEvent>

TSelPartForm::TSelPartForm(QWidget* parent)
    : TSelPartListForm(QStringLiteral(" 存货"), QStringLiteral("QX_BMListMaterielBase"), parent)
{
    setObjectName(QStringLiteral("SelPartForm"));
    OrderText = QStringLiteral("LastDate DESC, PartCode");
    AddColumn(QStringLiteral("PartCode"), QStringLiteral("存货编码"), 90);
    AddColumn(QStringLiteral("MCName"), QStringLiteral("分类"), 80);
    AddColumn(QStringLiteral("PartDesc"), QStringLiteral("描述"), 160);
    AddColumn(QStringLiteral("Marque"), QStringLiteral("规格型号"), 100);
    AddColumn(QStringLiteral("UMName"), QStringLiteral("计量单位"), 60, false);
    AddColumn(QStringLiteral("LastDate"), QStringLiteral("最进业务日期"), 90);
    AddColumn(QStringLiteral("Remark"), QStringLiteral("备注"), 120);
}

void TSelPartForm::LoadData(bool reload)
{
    // Kept apart from WhereText, so switching the option leaves a picked class or a typed search
    // in force.
    ExtraWhereText = ckStop->isChecked() ? QString() : QStringLiteral("PartStatus = 'AC'");
    OrderText = ckSortForCode->isChecked() ? QStringLiteral("PartCode, LastDate DESC")
                                           : QStringLiteral("LastDate DESC, PartCode");
    TSelPartListForm::LoadData(reload);
    // A load before the dialog is visible, or one that gives no rows, leaves the focus where it
    // is.
    if (isVisible() && cdsData->Active() && !cdsData->IsEmpty())
        tvData->setFocus();
}

void TSelPartForm::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();   // only the employee, department, warehouse and purchase item pickers cancel so
}
