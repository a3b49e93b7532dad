#pragma once
// TPurRequestSForm: the sourcing browse of requisition lines (caption
// "采购申请货源确认", module PURB, rights of 3371). It lists the open lines
// ("Y"/"N" with an open quantity) of approved requisitions over
// QX_PURDocRequisitionList, by default only those without a supplier
// ("显示全部待购申请" lists them all), ordered by item and demand date.
// "修改" or a double-click opens the confirmation dialog (TPurReqokMForm)
// for the row, read only for the access levels 0 and 3; "查阅" opens the
// requisition (PURC, "O", DocEntry). Grid edits stay in the list: they are
// cancelled when the dialog is not confirmed, and the dialog reads the line
// afresh from the server.

#include "framework/QXBrowseForm.h"

class QCheckBox;
class QLineEdit;
class QSpinBox;
class QToolButton;
class TPurReqokMForm;
class TSelSupplierForm;

class TPurRequestSForm : public TChildBrowseForm {
    Q_OBJECT
public:
    TPurRequestSForm();
    ~TPurRequestSForm() override;

    void PrepareModule(bool& canShow) override;
    // The fixed condition of the load, then the base's load.
    void LoadData(bool reload) override;
    static QString ListCondition(bool all);

    void Search(const QString& text);
    void ApplyTop(int count);
    void EditRow();
    void ShowRequisition();
    void PickSupplier();
    void PurPriceEntered(const QString& text);

    int Level() const { return m_level; }
    TPurReqokMForm* Dialog() const { return m_dialog; }
    QToolButton* Button(const char* name) const;

    platform::ClientDataSet* cdsData = nullptr;
    QLineEdit* edValue = nullptr;
    QSpinBox* edTop = nullptr;
    QCheckBox* cbAll = nullptr;

private:
    bool HasRows() const;
    TPurReqokMForm* m_dialog = nullptr;
    TSelSupplierForm* m_supplierPicker = nullptr;
    int m_level = 0;
};
