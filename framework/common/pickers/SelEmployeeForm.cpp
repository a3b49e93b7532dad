/*
 * Configures the shared list picker for employees; loading, searching and choosing stay in the
 * base, and the constructor sets just the sort order, search fields and columns.
 */
#include "framework/common/pickers/SelEmployeeForm.h"

TSelEmployeeForm::TSelEmployeeForm(QWidget* parent)
    : TSelListForm(QStringLiteral(" 职员"), QStringLiteral("QX_DMEmployee"), QStringLiteral("EmpID"), true, parent)
{
    setObjectName(QStringLiteral("SelEmployeeForm"));
    // Within one site and department the latest EmpDate comes first; EmpCode settles rows with the
    // same date.
    OrderText = QStringLiteral("FTCode, DeptCode, EmpDate DESC, EmpCode");
    // DeptName is among the fields, so part of a department's name lists its employees too.
    m_searchFields = {{QStringLiteral("EmpCode"), Match::Begins},
                      {QStringLiteral("EmpName"), Match::Contains},
                      {QStringLiteral("DeptName"), Match::Contains},
                      {QStringLiteral("EmpTitle"), Match::Contains},
                      {QStringLiteral("Remark"), Match::Contains}};
    AddColumn(QStringLiteral("EmpCode"), QStringLiteral("职员号"), 80);
    AddColumn(QStringLiteral("EmpName"), QStringLiteral("职员名称"), 100);
    AddColumn(QStringLiteral("EmpTitle"), QStringLiteral("职务"), 80);
    AddColumn(QStringLiteral("DeptName"), QStringLiteral("所属部门"), 100);
    AddColumn(QStringLiteral("FTCode"), QStringLiteral("所在场所"), 70);
    AddColumn(QStringLiteral("BsAllPhone"), QStringLiteral("工作电话"), 90);
    AddColumn(QStringLiteral("BsEmail"), QStringLiteral("电子邮箱"), 110);
    AddColumn(QStringLiteral("EmpDate"), QStringLiteral("聘用日期"), 80);
}
