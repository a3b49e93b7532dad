/*
 * Configures the shared list picker for departments: the constructor passes title, provider and
 * key field to the base, then sets the sort order, the searched fields and the columns.
 */
#include "framework/common/pickers/SelDeptForm.h"

TSelDeptForm::TSelDeptForm(QWidget* parent)
    : TSelListForm(QStringLiteral(" 部门"), QStringLiteral("QX_DMDept"), QStringLiteral("DeptID"), true, parent)
{
    setObjectName(QStringLiteral("SelDeptForm"));
    OrderText = QStringLiteral("FTCode, DeptCode");
    // The conditions are ORed, so one match is enough: 10 finds codes starting with 10 and names
    // or remarks containing it.
    m_searchFields = {{QStringLiteral("DeptCode"), Match::Begins},
                      {QStringLiteral("DeptName"), Match::Contains},
                      {QStringLiteral("Remark"), Match::Contains}};
    AddColumn(QStringLiteral("DeptCode"), QStringLiteral("部门编号"), 80);
    AddColumn(QStringLiteral("DeptName"), QStringLiteral("部门名称"), 130);
    AddColumn(QStringLiteral("FTCode"), QStringLiteral("所在场所"), 80);
    AddColumn(QStringLiteral("BsAllPhone"), QStringLiteral("部门电话"), 100);
    AddColumn(QStringLiteral("BsFax"), QStringLiteral("传真"), 90);
    AddColumn(QStringLiteral("Prin"), QStringLiteral("负责人"), 70);
    AddColumn(QStringLiteral("Remark"), QStringLiteral("备注"), 100);
}
