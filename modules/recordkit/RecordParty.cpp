/*
 * Supplies the two fixed descriptions, supplier and customer, that let the same code serve both
 * kinds of party. Each function returns a reference to one static object, built on the first call
 * and alive until the program ends, so callers may keep the reference.
 */
#include "modules/recordkit/RecordParty.h"

#include "controls/forms/QXFrame.h"
#include "framework/common/masterdata/PartnerInfoForm.h"
#include "framework/common/pickers/SelCustomerForm.h"
#include "framework/common/pickers/SelSupplierForm.h"

#include <memory>

namespace recordkit {

const PartySide& SupplierSide()
{
    // The values are matched to the members by position. Swapping two neighbouring texts would
    // still compile, so keep the order the same as in CustomerSide.
    static const PartySide side{"T0103010", "SupplierID", "SuppCode", "SuppName", "供应商代码", "供应商名称",
                                "QX_DMSupplier", "未找到指定供应商编号记录！", 3303, 3307,
                                [](QWidget* parent) -> TSelListForm* {
                                    // The caller owns the returned picker; TDaysIfDBFrame deletes
                                    // it in FreePicker.
                                    return TQXCustomForm::Create<TSelSupplierForm>(parent);
                                },
                                [](QWidget* parent, int id) {
                                    // This dialog belongs to the lambda and is destroyed once exec
                                    // returns.
                                    std::unique_ptr<TShowSuppInfoForm> dialog(TQXCustomForm::Create<TShowSuppInfoForm>(parent));
                                    dialog->PartnerToShow = id;
                                    dialog->exec();
                                }};
    return side;
}

const PartySide& CustomerSide()
{
    static const PartySide side{"T0108010", "CustomerID", "CustCode", "CustName", "客户代码", "客户名称",
                                "QX_DMCustomer", "未找到指定客户编号记录！", 8103, 8107,
                                [](QWidget* parent) -> TSelListForm* {
                                    return TQXCustomForm::Create<TSelCustomerForm>(parent);
                                },
                                [](QWidget* parent, int id) {
                                    std::unique_ptr<TShowCustInfoForm> dialog(TQXCustomForm::Create<TShowCustInfoForm>(parent));
                                    // The id must be set before exec, which blocks until the
                                    // dialog closes.
                                    dialog->PartnerToShow = id;
                                    dialog->exec();
                                }};
    return side;
}

} // namespace recordkit
