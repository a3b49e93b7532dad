#pragma once
// The buyers (module "BDBY", object type 1312) and the purchase
// organisations (module "BDPO", object type 1311): the lists TDefBuyerForm
// ("采购员清单") and TDefPOrganizationForm ("采购部门清单") with their
// record dialogs TDefBuyerMForm (the post core) and TDefPOrganizationMForm
// (the office core) of framework/common/masterdata/OrgMasterForms.h. A
// buyer is an employee of one purchase organisation (T0103021), which is a
// department of one site (T0103020, POCode the department id as text).
// After an organisation's save the shell's list CDS_POCode is refreshed.

#include "framework/common/masterdata/OrgMasterForms.h"

class TDefBuyerMForm : public TPostRecordForm {
    Q_OBJECT
public:
    explicit TDefBuyerMForm(QWidget* parent = nullptr);
    void InitDialog() override;
    platform::ui::LookupComboBox* edPOCode = nullptr;

protected:
    QList<platform::ui::CustomEdit*> Required() const override;
    QWidget* SameEmployeeFocus() const override;
};

class TDefBuyerForm : public TOrgListForm {
    Q_OBJECT
public:
    TDefBuyerForm();

protected:
    TOrgRecordForm* MakeDialog() override;
    platform::Variant RowKey() const override;
    QString AddTitle() const override { return QStringLiteral(" 采购员：添加"); }
    QString EditTitle() const override { return QStringLiteral(" 采购员：修改"); }
    void AttachmentKey(int& entry, QString& key) const override;
    void PrepareColumns(platform::ui::GridView* view) override;
};

class TDefPOrganizationMForm : public TOfficeRecordForm {
    Q_OBJECT
public:
    explicit TDefPOrganizationMForm(QWidget* parent = nullptr);
};

class TDefPOrganizationForm : public TOrgListForm {
    Q_OBJECT
public:
    TDefPOrganizationForm();

protected:
    TOrgRecordForm* MakeDialog() override;
    platform::Variant RowKey() const override;
    QString AddTitle() const override { return QStringLiteral(" 采购部门：添加"); }
    QString EditTitle() const override { return QStringLiteral(" 采购部门：修改"); }
    void AttachmentKey(int& entry, QString& key) const override;
};
