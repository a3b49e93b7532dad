#pragma once
// TCustomerListForm (module "SDCU", object type 1810, "客户档案"): the
// customer list. Customers are found by a text (code, English name,
// address, telephone or contact beginning with it, or a name containing
// it) or by a district picked in the district tree (a leaf: its customers;
// a district with sub-districts: its whole sub-tree, by level code), behind
// the row limit, newest sale first.
//
// - "新建"/"修改" (and a double-click, whatever the level) open the record
//   dialog TDefCustomerSMForm, made on first use and kept (browse mode at
//   levels 0 and 3). A cancelled dialog leaves the list row as it was.
// - "禁用"/"启用" toggles "AC" and "CL" without a question in one server
//   transaction; a refused toggle is cancelled, so the list shows the
//   stored status.
// - "删除": the usage check through the document providers first, then the
//   question, then the customer with its contacts, addresses, attachment
//   rows and processing-fee prices in one server transaction. The server
//   checks the usage again inside that transaction (its own table of
//   referencing tables), so a document saved meanwhile still stops it.
// - "加工费维护": the fee prices of the focused customer (TDefCustPartPropMForm).
// - "销售部门维护"/"销售员维护" open SDSO and SDSP (rights on 1804 / 1820).
// - "浏览主页" opens an http or https home page only.
// - The import is a form of its own; until it is built its button stays
//   disabled.

#include "framework/QXBrowseForm.h"

#include <QStringList>

class QLineEdit;
class QSpinBox;
class QTimer;
class QToolButton;
class TDefCustomerSMForm;
class TDefCustPartPropMForm;

namespace platform::ui {
class GridStyle;
class TreePopupEdit;
} // namespace platform::ui

class TCustomerListForm : public TChildBrowseForm {
    Q_OBJECT
public:
    TCustomerListForm();
    ~TCustomerListForm() override;

    void PrepareModule(bool& canShow) override;
    void ShowModule(bool& canShow) override;
    void AfterLoadData() override;
    void UpdateState() override;
    void UpdateShellActions() override;
    void Accessories() override;

    // The search condition of a find text ("" for an empty text).
    static QString FindCondition(const QString& text);
    // The search condition of a district.
    static QString DistrictCondition(const QString& fullName, const QString& levelCode, bool leaf);
    // The providers the list asks, in order, whether a customer is used.
    static const QStringList& UsageProviders();

    void ApplyFind(const QString& text);
    void ApplyTop(int count);
    // The tree's current district.
    void PickDistrict();
    // "新建" (isNew) or "修改": the dialog's result.
    int OpenRecord(bool isNew);
    void ToggleStatus();
    // "删除": false when nothing was deleted.
    bool DeleteCustomer();
    void OpenFeePrices();
    void OpenWebPage();
    void OpenModuleOf(const QString& code);

    QToolButton* Button(const char* name) const;
    int Level() const { return m_level; }
    TDefCustomerSMForm* Dialog() const { return m_dialog; }
    TDefCustPartPropMForm* FeeDialog() const { return m_feeDialog; }

    platform::ClientDataSet* cdsData = nullptr;
    platform::ClientDataSet* cdsCustGroup = nullptr;
    platform::ClientDataSet* cdsDistrict = nullptr;
    platform::ClientDataSet* cdsPublic = nullptr;
    QSpinBox* edTop = nullptr;
    QLineEdit* edValue = nullptr;
    platform::ui::TreePopupEdit* edDistrict = nullptr;

private:
    QToolButton* AddButton(const char* text, const char* name, const char* hint, std::function<void()> action);
    void Failed(const std::exception& e, const QString& plain);

    int m_level = 0;
    TDefCustomerSMForm* m_dialog = nullptr;
    TDefCustPartPropMForm* m_feeDialog = nullptr;
    platform::ui::GridStyle* m_greyRow = nullptr;
    QTimer* m_scrollTimer = nullptr;
    class QHBoxLayout* m_tools = nullptr;
};
