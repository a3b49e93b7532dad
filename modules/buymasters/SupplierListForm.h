#pragma once
// TSupplierListForm (module "BDSU", object type 1310, "供应商档案"): the
// supplier list, the partner list engine (framework/common
// TPartnerListForm) on the supplier's side. What is the supplier's own:
//
// - the search: code, telephone or contact beginning with the text, or
//   name, English name or address containing it;
// - "禁用"/"启用" asks "确定禁用供应商…？" / "确定启用供应商…？" first; "AC"
//   becomes "CL", anything else "AC";
// - the twenty-one usage providers of UsageProviders; the delete removes
//   contacts, addresses and attachment rows of 1310 with the supplier;
// - "保存后连续创建供应商" ticked for new, cleared for edit;
// - the attachments action writes the dialog's count into AccesCount;
// - "采购部门维护"/"采购员维护" open BDPO and BDBY (rights on 1311 / 1312);
// - "应付款清单": the focused supplier's payables list (TPayableListForm of
//   the purchase invoice plug-in), enabled while that plug-in is loaded.

#include "framework/common/masterdata/PartnerListForm.h"

#include <functional>

class TDefSupplierMForm;

class TSupplierListForm : public TPartnerListForm {
    Q_OBJECT
public:
    TSupplierListForm();

    static const TPartnerListSide& Side();
    static QString FindCondition(const QString& text) { return TPartnerListForm::FindCondition(Side(), text); }
    static const QStringList& UsageProviders() { return Side().usageProviders; }

    void UpdateState() override;
    bool DeleteSupplier() { return DeletePartner(); }
    // "应付款清单" for the focused supplier.
    void OpenPayables();

    TDefSupplierMForm* Dialog() const;

    // Opens a supplier's payables list (id, code, name); empty when the
    // purchase invoice plug-in is not loaded. Tests replace it.
    using PayablesOpenerFn = std::function<void(int, const QString&, const QString&)>;
    static std::function<PayablesOpenerFn()>& PayablesOpener();
};
