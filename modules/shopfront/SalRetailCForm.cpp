// TSalRetailCForm: the retail sale's toolbar, controls, line columns,
// required fields and state on the sales entry frame.

#include "modules/shopfront/SalRetailCForm.h"

#include "controls/widgets/QXCtrls.h"
#include "documents/entry/EntryData.h"
#include "framework/QXDllExport.h"
#include "framework/common/pickers/SelAccountingForm.h"
#include "modules/shopfront/SalRetailDM.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

#include <QCheckBox>

using platform::ClientDataSet;

// BuildFrame is called from here because virtual calls reach this class's overrides only once its
// own constructor runs; from the base constructor they would not.
TSalRetailCForm::TSalRetailCForm(QWidget* parent) : TSalEntryForm(parent)
{
    setObjectName(QStringLiteral("SalRetailCForm"));
    SetTitle(QStringLiteral("零售单"));
    resize(1000, 640);
    CreateDataModule<TSalRetailDM>();
    BuildFrame();
}

// The picker is made on first use, so the pointer may still be null here; deleting null does
// nothing.
TSalRetailCForm::~TSalRetailCForm()
{
    delete m_accountPicker.data();
}

// The cast is unchecked and relies on the constructor having created a TSalRetailDM.
TSalRetailDM& TSalRetailCForm::DM() const
{
    return static_cast<TSalRetailDM&>(*DataModule());
}

void TSalRetailCForm::AddToolButtons()
{
    sbListForCustomer = AddToolButton("sbListForCust", QStringLiteral("客户账单"));
    AddToolButton("sbListForSO", QStringLiteral("部门账单"));
    AddToolButton("btnMPrice", QStringLiteral("批入单价"));
    AddToolButton("btnInsertRow", QStringLiteral("插行"));
    AddToolButton("btnDeleteRow", QStringLiteral("删行"));
    AddToolButton("btnCopyRow", QStringLiteral("复制行"));
    AddToolButton("btnImportRow", QStringLiteral("导入行"));
}

std::vector<TSalEntryForm::LineColumn> TSalRetailCForm::LineColumns() const
{
    // The retail columns go in as an argument and come back merged with the common ones;
    // CaptionPlaces then works on that finished list, so it has to follow.
    std::vector<LineColumn> columns = CommonLineColumns({
        {"FreeQty", u"赠品数量", 70, false, false},       {"WastageQty", u"损耗数量", 70, true, false},
        {"WastageCost", u"损耗成本(本币)", 96, true, true}, {"SerialNum", u"序列号串", 90, true, false},
        {"SerialBegin", u"开始防伪码", 90, true, false},  {"SerialEnd", u"结束防伪码", 90, true, false},
        {"BatchNo", u"批号", 80, true, false},            {"BatchBegin", u"生产日期", 84, true, false},
        {"BatchEnd", u"失效日期", 84, true, false},       {"BatchDays", u"保质天数", 64, true, true},
        {"ToStocks", u"本次出库", 70, false, true},
    });
    // A retail sale leaves from the shop's stock.
    CaptionPlaces(columns, u"发货场所", u"发货仓库");
    return columns;
}

std::vector<TSalEntryForm::RequiredField> TSalRetailCForm::RequiredFields()
{
    // The common rows from the office to the salesperson (no document
    // type, terms, addresses or transport), the customer as its code and
    // its free name first, the payment account last.
    std::vector<RequiredField> fields = {{"CustCode", edCustCode, nullptr, u"需要输入客户代码。"},
                                         {"DocCustName", edCustCode, nullptr, u"需要输入客户名称。"}};
    for (const RequiredField& f : CommonRequiredFields()) {
        // Wrapped so that == compares the text of the names.
        const QLatin1String name(f.field);
        if (name == QLatin1String("DocCustName") || name == QLatin1String("DocType"))
            continue;
        fields.push_back(f);
        // The break comes after the push, so SpID itself is still required while every common row
        // behind it is dropped. The result thus depends on the order of the common list: a row
        // placed there after SpID never becomes required on a retail sale.
        if (name == QLatin1String("SpID"))
            break;
    }
    // The required field is DocAcctID, although the box it points to is bound to AcctName.
    fields.push_back({"DocAcctID", edAcctCode, nullptr, u"需要输入现付帐户。"});
    return fields;
}

void TSalRetailCForm::BuildMemberControls()
{
    // The customer's name is typed freely (a walk-in customer).
    edCustName->SetReadOnly(false);
    edAcctCode = Bound<platform::ui::ButtonEdit>(plHeaderRight, "edAcctCode", "AcctName");
    AddRow(plHeaderRight, QStringLiteral("现付帐户"), edAcctCode);
    connect(edAcctCode, &platform::ui::CustomEdit::ButtonClick, this, [this](int) {
        // A click does nothing while the box is read-only, so the account cannot be changed
        // through the picker then.
        if (!edAcctCode->EffectiveReadOnly())
            Run([this] { PickPaymentAccount(); });
    });
    edPayNum = Bound<platform::ui::TextEdit>(plHeaderRight, "edPayNum", "PayNum");
    AddRow(plHeaderRight, QStringLiteral("结算票号"), edPayNum);
    // The receipt number is kept in the header field PONum; only the member carries the receipt's
    // name.
    edReceiptNo = Bound<platform::ui::TextEdit>(plLogisticsLeft, "edPONum", "PONum");
    AddRow(plLogisticsLeft, QStringLiteral("收据编号"), edReceiptNo);
}

void TSalRetailCForm::BindMemberHeader(ClientDataSet& header)
{
    // The typed payment account is looked up among cash and bank accounts.
    BindAccountText(header, "AcctName", [this](const QString& text, QString& errorText) {
        // Typed text goes through this lookup, while a picked row goes through TakePaymentAccount;
        // a change to how the account is filled has to consider both paths.
        return DM().PaymentAccountEntered(text, errorText);
    });
}

TSelAccountingForm* TSalRetailCForm::AccountPicker()
{
    // Created once and reused by later clicks; the destructor deletes it.
    if (!m_accountPicker)
        m_accountPicker = NewCashBankPicker();
    return m_accountPicker;
}

void TSalRetailCForm::PickPaymentAccount()
{
    TSelAccountingForm* picker = AccountPicker();
    // Cancelling, or accepting with no row in the list, leaves the sale's account as it was.
    if (picker->exec() != QDialog::Accepted || !EntryData::HasRow(*picker->cdsData))
        return;
    DM().TakePaymentAccount(*picker->cdsData);
}

void TSalRetailCForm::PrepareModule(bool& canShow)
{
    // Set first, so that the base prepares with the retail sale's type already in place.
    SetObjType(TSalRetailDM::ObjType);
    TSalEntryForm::PrepareModule(canShow);
}

void TSalRetailCForm::UpdateState()
{
    // The base goes first, so the settings below have the last word on these five buttons.
    TSalEntryForm::UpdateState();
    if (!HasModule())
        return;
    const bool full = FullEditMode();
    // The two bill list buttons are not in this list, so leaving full edit mode does not disable
    // them here. A button that does not exist is skipped.
    for (QWidget* b : std::initializer_list<QWidget*>{btnMPrice, btnDeleteRow, btnImportRow, btnInsertRow, btnCopyRow})
        if (b)
            b->setEnabled(full);
}
