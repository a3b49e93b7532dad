#pragma once
// The sales organisations (module "SDOG", object type 1801): the list
// TDefSOrganizationForm ("销售事业部清单"), its record dialog
// TDefSOrganizationMForm and the type editor TDefOGTypeForm. An
// organisation (T0108101) has a code, a name, a type (property rows of
// PropType "OGType") and an address row (T0100095) with three phones, fax
// and e-mail, written from one dataset (QX_DefSalOG). The address id
// (entity class "1095") is taken at the first save, inside its
// transaction. "产生新销售事业部代码" previews the number (1801, 1); the
// server counts it when the save uses it. After a save the shell's list
// CDS_SalOG is refreshed, so the GL frames' drop-downs list the change.

#include "framework/common/masterdata/OrgMasterForms.h"

class TDefOGTypeForm : public TCodeTableForm {
    Q_OBJECT
public:
    explicit TDefOGTypeForm(QWidget* parent = nullptr);
};

class TDefSOrganizationMForm : public TOrgRecordForm {
    Q_OBJECT
public:
    explicit TDefSOrganizationMForm(QWidget* parent = nullptr);

    void InitDialog() override;
    bool CanSave() override;
    bool Validate() override;
    bool SaveRecord() override;
    void NewRecord() override;
    void LoadRecord(const platform::Variant& key) override;

    // "产生新销售事业部代码".
    void NewCode();
    // The phone editor shows AddPhone, AddPhone2 or AddPhone3 (1 to 3).
    void SelectPhone(int which);
    // "定义事业部类型"; RunTypes replaces its modal run in tests.
    void EditTypes();
    std::function<int(TDefOGTypeForm&)> RunTypes;

    platform::ClientDataSet* cdsType = nullptr;
    platform::ui::MaskEdit* edOGCode = nullptr;
    platform::ui::MaskEdit* edOGName = nullptr;
    platform::ui::LookupComboBox* edOGType = nullptr;
    platform::ui::MaskEdit* edAddPhone = nullptr;
    TQXBitBtn* cbWHType = nullptr;
    TQXBitBtn* btnAdd[3] = {};

protected:
    void showEvent(QShowEvent* event) override;
    void AfterContinue() override;

private:
    void BeforeSend();
    void ShowCodeButton();
    TDefOGTypeForm* m_types = nullptr;
    bool m_sent = false;
};

class TDefSOrganizationForm : public TOrgListForm {
    Q_OBJECT
public:
    TDefSOrganizationForm();

protected:
    TOrgRecordForm* MakeDialog() override;
    platform::Variant RowKey() const override;
    QString AddTitle() const override { return QStringLiteral(" 销售事业部：添加"); }
    QString EditTitle() const override { return QStringLiteral(" 销售事业部：修改"); }
    void AttachmentKey(int& entry, QString& key) const override;
};
