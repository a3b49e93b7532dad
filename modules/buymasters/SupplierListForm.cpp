#include "modules/buymasters/SupplierListForm.h"

#include "modules/buymasters/DefSuppImportForm.h"

#include "modules/buymasters/DefSupplierMForm.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

#include <QFileInfo>
#include <QToolButton>
#include <dlfcn.h>

namespace {

// The payables list of the purchase invoice plug-in when the shell has
// loaded it: its export, found beside this library without loading it.
TSupplierListForm::PayablesOpenerFn LoadedPayables()
{
    Dl_info self{};
    if (!dladdr(reinterpret_cast<void*>(&LoadedPayables), &self) || !self.dli_fname)
        return {};
    const QString path = QFileInfo(QString::fromLocal8Bit(self.dli_fname)).absolutePath() + QStringLiteral("/buybilling.so");
    void* library = dlopen(QFile::encodeName(path).constData(), RTLD_LAZY | RTLD_NOLOAD);
    if (!library)
        return {};
    using Show = void (*)(int, const QString*, const QString*);
    auto* show = reinterpret_cast<Show>(dlsym(library, "TallyShowSupplierPayables"));
    // The shell keeps the library loaded while its forms may run; the
    // reference taken here goes at once.
    dlclose(library);
    if (!show)
        return {};
    return [show](int id, const QString& code, const QString& name) { show(id, &code, &name); };
}

} // namespace

std::function<TSupplierListForm::PayablesOpenerFn()>& TSupplierListForm::PayablesOpener()
{
    static std::function<PayablesOpenerFn()> opener = LoadedPayables;
    return opener;
}

const TPartnerListSide& TSupplierListForm::Side()
{
    static const TPartnerListSide side{
        TPartnerInfoForm::SupplierSide(),
        "SupplierListForm",
        "供应商",
        "修改供应商资料",
        "QX_BMListSuppGroup",
        "SuppGroupName",
        "LastPurDate",
        {{"SuppCode", false}, {"SuppName", true}, {"SuppEName", true}, {"Address", true}, {"Telephone", false},
         {"LinkMan", false}},
        {{"sbPO", "采购部门维护", "定义采购部门", "BDPO", 1311}, {"sbBuyer", "采购员维护", "定义采购员", "BDBY", 1312}},
        {{"SuppStatus", "状态", 50, true},      {"SuppCode", "代码", 90, true},
         {"SuppName", "供应商名称", 180, true}, {"DlvBalance", "收货余额", 100, false},
         {"SuppBalance", "应付余额", 100, false}, {"LinkMan", "联系人", 80, true},
         {"Telephone", "电话", 110, true},      {"Fax", "传真", 100, true},
         {"CreditLevel", "信用等级", 60, true}, {"SuppGroupID", "所属组", 90, true},
         {"RegDate", "注册日期", 90, false},    {"RegAsset", "注册资金", 90, true},
         {"Address", "地址", 180, false},       {"Remark", "备注", 150, true},
         {"WebPage", "WEB 主页", 140, false},   {"LastPurDate", "访问日期", 90, true}},
        {QStringLiteral("DlvBalance"), QStringLiteral("SuppBalance")},
        // The providers that name a supplier, in the order the user is told
        // of them: sources, receipt lines, payable write-off lines, payment
        // and refund lines, receivable write-off and sales refund lines,
        // voucher and template lines, automatic postings, check-item
        // openings, then the purchase and the supplier stock documents.
        {QStringLiteral("QX_BMListPurSource"), QStringLiteral("QX_FINDocSalReceiptIt"),
         QStringLiteral("QX_FINDocPayableWriteOffIt"), QStringLiteral("QX_FINDocPurPaymentIt"),
         QStringLiteral("QX_FINDocPurRefundIt"), QStringLiteral("QX_FINDocReceivableWriteOffIt"),
         QStringLiteral("QX_FINDocSalRefundIt"), QStringLiteral("QX_FINDocVoucherIt"), QStringLiteral("QX_FINDocVTempletIt"),
         QStringLiteral("QX_FINGLAutoPostItem"), QStringLiteral("QX_FINGLAutoPostItemForAcct"),
         QStringLiteral("QX_FINGLItemBalanceInit"), QStringLiteral("QX_PURDocBlanket"), QStringLiteral("QX_PURDocInvoice"),
         QStringLiteral("QX_PURDocLoanNote"), QStringLiteral("QX_PURDocOrder"), QStringLiteral("QX_PURDocReceipt"),
         QStringLiteral("QX_PURDocReturn"), QStringLiteral("QX_PURDocRfq"), QStringLiteral("QX_INVDocSuppInto"),
         QStringLiteral("QX_INVDocSuppOut")},
        {{"QX_DMSuppLinkMan", "WHERE SupplierID = "},
         {"QX_DMSuppAddress", "WHERE SupplierID = "},
         {"QX_DMAccessories", "WHERE ObjType = 1310 AND EntryID = "}},
        true,
        true,
        true};
    return side;
}

TSupplierListForm::TSupplierListForm()
    : TPartnerListForm(Side(), [] { return TQXCustomForm::Create<TDefSupplierMForm>(); })
{
    AddButton("应付款清单", "btnPayable", "供应商应付款清单", [this] { OpenPayables(); });
    // The supplier import.
    ImportFormClass = [](QWidget* owner) -> TPartnerImportForm* { return TQXCustomForm::Create<TDefSuppImportForm>(owner); };
}

TDefSupplierMForm* TSupplierListForm::Dialog() const
{
    return static_cast<TDefSupplierMForm*>(RecordDialog());
}

void TSupplierListForm::UpdateState()
{
    TPartnerListForm::UpdateState();
    if (QToolButton* b = Button("btnPayable"))
        b->setEnabled(FocusedID() > 0 && PayablesOpener()() != nullptr);
}

void TSupplierListForm::OpenPayables()
{
    const PayablesOpenerFn open = PayablesOpener()();
    if (!open || FocusedID() <= 0)
        return;
    open(FocusedID(), cdsData->FieldByName(QStringLiteral("SuppCode")).AsString(),
         cdsData->FieldByName(QStringLiteral("SuppName")).AsString());
}
