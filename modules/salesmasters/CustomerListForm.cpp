/*
 * Sets up the shared partner list for customers and adds the upkeep of fee prices per customer.
 * Side() holds the customer's texts, columns and provider names, and the constructor passes it to
 * TPartnerListForm with a factory for the record dialog. The constructor then adds the fee button
 * and the factory for the import form. A click on the button reaches OpenFeePrices(), which
 * creates the fee dialog once, hands it the focused customer and runs it modally.
 */
#include "modules/salesmasters/CustomerListForm.h"

#include "modules/salesmasters/DefCustImportForm.h"

#include "modules/salesmasters/DefCustPartPropMForm.h"
#include "modules/salesmasters/DefCustomerSMForm.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

#include <QLabel>

const TPartnerListSide& TCustomerListForm::Side()
{
    // Built on the first call and kept until the program ends, so the returned reference does not
    // dangle. The entries are positional: one left out or moved shifts the meaning of those after
    // it.
    static const TPartnerListSide side{
        TPartnerInfoForm::CustomerSide(),
        "CustomerListForm",
        "客户",
        "修改客户",
        "QX_BMListCustGroup",
        "CustGroupName",
        "LastSalDate",
        {{"CustCode", false}, {"CustName", true}, {"CustEName", false}, {"Address", false}, {"Telephone", false},
         {"LinkMan", false}},
        {{"sbSO", "销售部门维护", "定义销售部门", "SDSO", 1804}, {"sbSP", "销售员维护", "定义销售业务员", "SDSP", 1820}},
        {{"CustStatus", "状态", 50, true},     {"CustCode", "客户代码", 90, true},
         {"CustName", "客户名称", 180, true},  {"DlvBalance", "发货余额", 100, true},
         {"CustBalance", "应收余额", 100, true}, {"LinkMan", "联系人", 80, true},
         {"Telephone", "联系电话", 110, true}, {"CreditLevel", "信用等级", 60, false},
         {"Fax", "传真", 100, false},          {"CustGroupID", "所属组", 90, false},
         {"RegDate", "注册日期", 90, false},   {"RegAsset", "注册资金", 90, true},
         {"Address", "地址", 180, false},      {"Remark", "备注", 150, false},
         {"WebPage", "WEB 主页", 140, false},  {"LastSalDate", "访问日期", 90, true}},
        {QStringLiteral("DlvBalance"), QStringLiteral("CustBalance")},
        // The document providers that name a customer, in the order the
        // user is told of them: sources, discount lists, receipts, incomes,
        // settlements, refunds, voucher and template lines, automatic
        // postings, then the sales and the customer stock documents.
        {QStringLiteral("QX_BMListSalSource"), QStringLiteral("QX_DefPriceDisc"), QStringLiteral("QX_FINDocSalReceipt"),
         QStringLiteral("QX_FINDocIncome"), QStringLiteral("QX_FINDocSalSettlement"), QStringLiteral("QX_FINDocSalRefund"),
         QStringLiteral("QX_FINDocVoucherIt"), QStringLiteral("QX_FINDocVTempletIt"), QStringLiteral("QX_FINGLAutoPostItem"),
         QStringLiteral("QX_FINGLAutoPostItemForAcct"), QStringLiteral("QX_SALDocBlanket"), QStringLiteral("QX_SALDocDelivery"),
         QStringLiteral("QX_SALDocInvoice"), QStringLiteral("QX_SALDocLoanNote"), QStringLiteral("QX_SALDocOrder"),
         QStringLiteral("QX_SALDocQuotation"), QStringLiteral("QX_SALDocRetail"), QStringLiteral("QX_SALDocReturn"),
         QStringLiteral("QX_SALDocPreBilling"), QStringLiteral("QX_INVDocCustInto"), QStringLiteral("QX_INVDocCustOut")},
        {{"QX_DMCustLinkMan", "WHERE CustomerID = "},
         {"QX_DMCustAddress", "WHERE CustomerID = "},
         {"QX_DMAccessories", "WHERE ObjType = 1810 AND EntryID = "},
         {"QX_DMCustomerFeePrice", "WHERE CustomerID = "}},
        false,
        false,
        false};
    return side;
}

TCustomerListForm::TCustomerListForm()
    : TPartnerListForm(Side(), [] { return TQXCustomForm::Create<TDefCustomerSMForm>(); })
{
    AddButton("加工费维护", "btnPropValue", "客户存货属性值加工费", [this] { OpenFeePrices(); }, true);
    // The customer import.
    ImportFormClass = [](QWidget* owner) -> TPartnerImportForm* { return TQXCustomForm::Create<TDefCustImportForm>(owner); };
}

TCustomerListForm::~TCustomerListForm()
{
    // The dialog is created without an owner, so no Qt parent deletes it. If it was never opened
    // the pointer is null and the delete does nothing.
    delete m_feeDialog;
}

TDefCustomerSMForm* TCustomerListForm::Dialog() const
{
    // The cast is unchecked and holds because the factory given to the base constructor creates a
    // TDefCustomerSMForm. Change both together.
    return static_cast<TDefCustomerSMForm*>(RecordDialog());
}

void TCustomerListForm::OpenFeePrices()
{
    // Without a current customer there is no name for the title and no ID to load prices for.
    if (!cdsData->Active() || cdsData->IsEmpty())
        return;
    // One dialog serves later calls too, so the property chosen last time is still remembered in
    // it.
    if (!m_feeDialog)
        m_feeDialog = TQXCustomForm::Create<TDefCustPartPropMForm>();
    m_feeDialog->lbTitle->setText(QStringLiteral(" ") + cdsData->FieldByName(QStringLiteral("CustName")).AsString() +
                                  QStringLiteral("：加工费维护"));
    // PropType and CustomerID must be set before exec(): the dialog builds its query from them
    // when it is shown.
    m_feeDialog->PropType = 0;
    m_feeDialog->CustomerID = FocusedID();
    m_feeDialog->exec();
}
