/*
 * Configures the shared list picker for sites and hands back the chosen row as a code and a name.
 * This class clears its two strings before the base loads the list, and fills them when a row is
 * chosen. No find button is created, so a search starts when editing of the search box ends.
 */
#include "framework/common/pickers/SelFTForm.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

#include <QShowEvent>

TSelFTForm::TSelFTForm(QWidget* parent)
    : TSelListForm(QStringLiteral(" 场所"), QStringLiteral("QX_DMPlant"), QStringLiteral("FTCode"), false, parent,
                   QStringLiteral("查找 - "))
{
    setObjectName(QStringLiteral("SelFTForm"));
    OrderText = QStringLiteral("FTCode");
    m_searchFields = {{QStringLiteral("FTCode"), Match::Begins},
                      {QStringLiteral("Principal"), Match::Contains},
                      {QStringLiteral("Address"), Match::Contains},
                      {QStringLiteral("FTName"), Match::Contains}};
    AddColumn(QStringLiteral("FTCode"), QStringLiteral("场所代码"), 80);
    AddColumn(QStringLiteral("FTName"), QStringLiteral("场所名称"), 130);
    AddColumn(QStringLiteral("Principal"), QStringLiteral("负责人"), 70);
    AddColumn(QStringLiteral("Address"), QStringLiteral("场所地址"), 150);
    AddColumn(QStringLiteral("Phone"), QStringLiteral("联系电话"), 90);
    AddColumn(QStringLiteral("Remark"), QStringLiteral("备注"), 100);
}

void TSelFTForm::TakeRow()
{
    FTCode = cdsData->FieldByName(QStringLiteral("FTCode")).AsString();
    FTName = cdsData->FieldByName(QStringLiteral("FTName")).AsString();
    // Built from the same text as FTCode, so the two results agree.
    KeyValue = platform::Variant(FTCode);
}

void TSelFTForm::showEvent(QShowEvent* event)
{
    // A spontaneous show, such as restoring a minimised window, must keep the strings.
    if (!event->spontaneous()) {
        FTCode.clear();
        FTName.clear();
    }
    TSelListForm::showEvent(event);
}
