#pragma once
// The stock keepers (module "BDCS", object type 1031): the list
// TDefCustosForm ("库管员清单") and its record dialog TDefCustosDForm, the
// post core of framework/common/masterdata/OrgMasterForms.h with the site
// and warehouse. A keeper is an employee assigned to one warehouse of one
// site (T0100031, one row per employee, site and warehouse; the bills name
// the keeper by CustosID). A new employee made by a keeper's save has no
// department or site.

#include "framework/common/masterdata/OrgMasterForms.h"

class TDefCustosDForm : public TPostRecordForm {
    Q_OBJECT
public:
    explicit TDefCustosDForm(QWidget* parent = nullptr);
    void InitDialog() override;
    // The site changed: its warehouses, and (unless loading) the first.
    void SiteChanged();

    platform::ClientDataSet* cdsWH = nullptr;
    platform::ui::LookupComboBox* edFTCode = nullptr;
    platform::ui::LookupComboBox* edWHCode = nullptr;

protected:
    QList<platform::ui::CustomEdit*> Required() const override;
    QString SameEmployeeCondition() const override;
    QWidget* SameEmployeeFocus() const override;

private:
    void OpenWarehouses();
};

class TDefCustosForm : public TOrgListForm {
    Q_OBJECT
public:
    TDefCustosForm();

protected:
    TOrgRecordForm* MakeDialog() override;
    platform::Variant RowKey() const override;
    QString AddTitle() const override { return QStringLiteral(" 库管员：添加"); }
    QString EditTitle() const override { return QStringLiteral(" 库管员：修改"); }
    void AttachmentKey(int& entry, QString& key) const override;
    void PrepareColumns(platform::ui::GridView* view) override;
};
