#pragma once
// The sales offices (module "SDSO", object type 1804): the list
// TDefSOfficeForm ("销售部门清单") and its record dialog TDefSOfficeMForm,
// the office core (framework/common/masterdata/OrgMasterForms.h) over
// QX_DefSalSO. An office is a department of one site (T0108104 names it,
// SOCode is the department id as text). After a save the shell's office
// list CDS_SalSO is refreshed.

#include "framework/common/masterdata/OrgMasterForms.h"

class TDefSOfficeMForm : public TOfficeRecordForm {
    Q_OBJECT
public:
    explicit TDefSOfficeMForm(QWidget* parent = nullptr);
};

class TDefSOfficeForm : public TOrgListForm {
    Q_OBJECT
public:
    TDefSOfficeForm();

protected:
    TOrgRecordForm* MakeDialog() override;
    platform::Variant RowKey() const override;
    QString AddTitle() const override { return QStringLiteral(" 销售部门：添加"); }
    QString EditTitle() const override { return QStringLiteral(" 销售部门：修改"); }
    void AttachmentKey(int& entry, QString& key) const override;
};
