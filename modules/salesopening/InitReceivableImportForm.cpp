// TInitReceivableImportForm: the customer side of the opening balances'
// workbook import.

#include "modules/salesopening/InitReceivableImportForm.h"

const InitBalanceImportSide& TInitReceivableImportForm::CustomerSide()
{
    // captions pairs each field with its worksheet header. SOCode, SpID, CustomerID and Project
    // have no column there: a user enters names or the customer code, and the keys come from the
    // lists. In a lookup the inner pairs name the import field first and the list's field second,
    // so SpName, looked up in SPName, yields SpID from SPID. TInitReceivableDM::ImportedFields()
    // later reads SOCode and SpID from the rows, so these field names have to agree with it. The
    // project lookup brings back its key only.
    static const InitBalanceImportSide side{
        .objectName = "InitReceivableImportForm",
        .title = u" 以往未清应收导入",
        .captions = {{"DocDate", u"开票日期"},     {"CustCode", u"客户代码"},     {"DocCustName", u"客户名称"},
                     {"AcctCode", u"应收帐户代码"}, {"AcctName", u"应收帐户名称"}, {"DocCur", u"货币"},
                     {"DocTotalFC", u"金额"},      {"DocTotal", u"金额(本位币)"}, {"SOName", u"销售部门"},
                     {"SpName", u"销售员"},        {"Remark", u"备注"},           {"ProjTitle", u"项目"},
                     {"PONum", u"客户参考单号"},   {"PayTermText", u"付款条款"},  {"LinkMan", u"联系人"},
                     {"LinkPhone", u"联系电话"}},
        .textFields = {"CustCode", "SOName", "SpName", "SOCode"},
        .longTextFields = {"DocCustName"},
        .idFields = {"CustomerID", "SpID"},
        .partnerProvider = "QX_BMListCustomer",
        .partnerID = "CustomerID",
        .partnerCode = "CustCode",
        .partnerName = "DocCustName",
        .listName = "CustName",
        .checkItem = "C:Y",
        .lookups = {{"SOName", "QX_BMListSO", "SOCode", "SOName", u"输入销售部门无效。", {{"SOCode", "SOCode"}, {"SOName", "SOName"}}},
                    {"SpName", "QX_BMListSP", "SPID", "SPName", u"输入销售员无效。", {{"SpID", "SPID"}, {"SpName", "SPName"}}},
                    {"ProjTitle", "QX_BMListProject", "Project", "ProjTitle", u"输入工程项目无效。", {{"Project", "Project"}}}},
        .dateInvalid = u"输入开票日期无效。",
        .amountMissing = u"必须输入以往未清应收金额。",
        .partnerMissing = u"必须输入客户。",
        .partnerInvalid = u"输入客户无效。",
        .accountInvalid = u"输入应收帐户无效。",
        .loaded = u"完成以往未清应收文件的读取！",
        .openFailed = u"打开导入文件失败，无法读取以往未清应收文件！",
    };
    return side;
}

// CustomerSide() runs before the base class is constructed, which is possible only because it is
// static and uses no member of the form.
TInitReceivableImportForm::TInitReceivableImportForm(QWidget* parent) : TInitBalanceImportForm(CustomerSide(), parent) {}
