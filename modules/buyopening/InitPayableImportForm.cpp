// TInitPayableImportForm: the supplier side of the opening balances'
// workbook import.

#include "modules/buyopening/InitPayableImportForm.h"

const InitBalanceImportSide& TInitPayableImportForm::SupplierSide()
{
    // The captions tie row fields to worksheet headers. SupplierID, POCode, BuyerID and BuyerCode
    // have no caption, because they are not typed in the workbook but found from what is. In a
    // lookup's last list each pair is row field, then list field: a buyer found in QX_BMListBuyer
    // fills BuyerID and BuyerCode and puts BuyerName into Buyer. TInitPayableDM::ImportedFields
    // reads POCode and BuyerID, so dropping those pairs would make rows fall back to the shown
    // header's department and buyer.
    static const InitBalanceImportSide side{
        .objectName = "InitPayableImportForm",
        .title = u" 以往未清应付导入",
        .captions = {{"DocDate", u"开票日期"},      {"SuppCode", u"供应商代码"},     {"DocSuppName", u"供应商名称"},
                     {"AcctCode", u"应付帐户代码"},  {"AcctName", u"应付帐户名称"},   {"DocCur", u"货币"},
                     {"DocTotalFC", u"金额"},       {"DocTotal", u"金额(本位币)"},   {"POName", u"采购部门"},
                     {"Buyer", u"采购员"},          {"Remark", u"备注"},             {"PayTermText", u"付款条款"},
                     {"LinkMan", u"联系人"},        {"LinkPhone", u"联系电话"},      {"ProjTitle", u"项目"},
                     {"PONum", u"供应商参考单号"}},
        .textFields = {"SuppCode", "POName", "POCode", "Buyer", "BuyerCode"},
        .longTextFields = {"DocSuppName"},
        .idFields = {"SupplierID", "BuyerID"},
        .partnerProvider = "QX_BMListSupplier",
        .partnerID = "SupplierID",
        .partnerCode = "SuppCode",
        .partnerName = "DocSuppName",
        .listName = "SuppName",
        .checkItem = "S:Y",
        .lookups = {{"POName", "QX_BMListPO", "POCode", "POName", u"输入采购部门无效。", {{"POCode", "POCode"}, {"POName", "POName"}}},
                    {"Buyer", "QX_BMListBuyer", "BuyerID", "BuyerName", u"输入采购员无效。",
                     {{"BuyerID", "BuyerID"}, {"BuyerCode", "BuyerCode"}, {"Buyer", "BuyerName"}}},
                    {"ProjTitle", "QX_BMListProject", "Project", "ProjTitle", u"输入工程项目无效。", {{"Project", "Project"}}}},
        .dateInvalid = u"输入开票无效。",
        .amountMissing = u"必须输入以往未清应付金额。",
        .partnerMissing = u"必须输入供应商。",
        .partnerInvalid = u"输入供应商无效。",
        .accountInvalid = u"输入应付帐户无效。",
        .loaded = u"完成以往未清应付的读取！",
        .openFailed = u"打开导入文件失败，无法读取以往未清应付文件！",
    };
    return side;
}

// SupplierSide() is static and returns a function-local static, so it can be called before this
// object is built and the reference stays valid after the form is gone.
TInitPayableImportForm::TInitPayableImportForm(QWidget* parent) : TInitBalanceImportForm(SupplierSide(), parent) {}
