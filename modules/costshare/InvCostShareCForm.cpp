// TInvCostShareCForm: the cost allocation's kind of the value bills' form,
// its line cells and buttons.

#include "modules/costshare/InvCostShareCForm.h"

#include "framework/common/pickers/SelAccountingForm.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

using platform::Variant;

// The description is built by the lambda on the first call and then shared by every form of this
// class. The static lives until the program ends, so the returned reference stays valid for the
// base class.
const PlantBillKind& TInvCostShareCForm::CostShareKind()
{
    static const PlantBillKind kind = [] {
        PlantBillKind k;
        k.objType = TInvCostShareDM::ObjType;
        k.formName = QStringLiteral("InvCostShareCForm");
        k.title = QStringLiteral("库存费用分摊");
        k.dateCaption = QStringLiteral("业务日期");
        k.deptCaption = QStringLiteral("负责部门");
        k.dateMissing = QStringLiteral("没有输入调价日期。");
        // Each entry gives the field name, the caption and the width. The field names are repeated
        // in the lists below and in LineCells and LineButtonClicked, so a renamed field must be
        // changed in all of them.
        k.columns = {
            {"DocIt", u"", 40},           {"ItNum", u"＃", 36},          {"PartCode", u"存货编码", 100},
            {"MCName", u"分类", 80},      {"ItDesc", u"存货描述", 150},  {"Marque", u"规格型号", 90},
            {"WHName", u"仓库", 90},
            {"DefProp0", u"属性0", 70}, {"DefProp1", u"属性1", 70}, {"DefProp2", u"属性2", 70}, {"DefProp3", u"属性3", 70},
            {"DefProp4", u"属性4", 70}, {"DefProp5", u"属性5", 70}, {"DefProp6", u"属性6", 70}, {"DefProp7", u"属性7", 70},
            {"DefProp8", u"属性8", 70}, {"DefProp9", u"属性9", 70},
            {"Factor0", u"因子0", 60}, {"Factor1", u"因子1", 60}, {"Factor2", u"因子2", 60}, {"Factor3", u"因子3", 60},
            {"Factor4", u"因子4", 60}, {"Factor5", u"因子5", 60}, {"Factor6", u"因子6", 60}, {"Factor7", u"因子7", 60},
            {"Factor8", u"因子8", 60}, {"Factor9", u"因子9", 60},
            {"PackQty", u"辅助数量", 70}, {"PackUMName", u"辅助单位", 64}, {"PackUMRate", u"每辅助单位数量", 96},
            {"Qty", u"记账数量", 80},     {"UMName", u"计量单位", 64},   {"DocPrice", u"记账单价", 80},
            {"DocCost", u"记账成本", 90}, {"Price", u"单件分摊", 80},    {"ItTotal", u"分摊金额", 90},
            {"FactCost", u"实际成本", 90}, {"AcctName", u"分摊科目", 120}, {"FreeTxt", u"自由文本", 100},
            {"SerialNum", u"序列号", 90}, {"SerialBegin", u"开始防伪码", 90}, {"SerialEnd", u"结束防伪码", 90},
            {"BatchNo", u"批号", 80},     {"BatchEnd", u"失效日期", 84}, {"BatchBegin", u"生产日期", 84},
            {"BatchDays", u"保值天数", 64}, {"BaseType", u"基础凭证类别", 80}, {"BaseRef", u"基础凭证参考", 90},
            {"ItCur", u"币种", 50},       {"FormatStr", u"格式", 60},    {"DeciDigit", u"小数位", 50},
        };
        k.readOnly = {"DocIt", "ItNum", "MCName", "WHName", "PackUMName", "UMName", "FactCost", "BaseType", "BaseRef",
                      "ItCur", "FormatStr", "DeciDigit"};
        // WHName is read-only as well, so a warehouse is changed through its button alone.
        // AcctName is not read-only: an account can be typed, which goes to AccountEntered, or
        // picked, which goes to PickAccount.
        k.buttons = {"WHName", "AcctName"};
        k.quantities = {"Qty", "PackQty"};
        k.amounts = {"Price", "ItTotal", "DocPrice", "DocCost", "FactCost"};
        return k;
    }();
    return kind;
}

// The base gets the shared kind first. The factory then supplies this bill's own data module, the
// type that DM() is used as in the methods below, and FinishKind completes the set-up.
TInvCostShareCForm::TInvCostShareCForm(QWidget* parent) : TInvPlantBillForm(CostShareKind(), parent)
{
    CreateDataModule([](TBillEntryForm* owner) -> TBillEntryDM* { return new TInvCostShareDM(owner); });
    FinishKind();
}

// The handlers hold the data module by reference, so they must not be called once it is gone. The
// value is passed by reference and can be changed by the module. Only the account handler also
// forwards the error text and flag, so it alone can refuse an entry.
std::vector<std::pair<const char*, TBillEntryForm::CellHandler>> TInvCostShareCForm::LineCells()
{
    TInvCostShareDM& dm = DM();
    return {{"DocPrice", [&dm](Variant& v, QString&, bool&) { dm.DocPriceEntered(v); }},
            {"DocCost", [&dm](Variant& v, QString&, bool&) { dm.DocCostEntered(v); }},
            {"AcctName", [&dm](Variant& v, QString& t, bool& e) { dm.AccountEntered(v, t, e); }}};
}

void TInvCostShareCForm::LineButtonClicked(const QString& field)
{
    // The two buttons named in the kind are handled here. Any other field goes on to the base
    // class, so its own buttons keep working.
    if (field == QLatin1String("WHName"))
        DM().PickLineWarehouse();
    else if (field == QLatin1String("AcctName"))
        PickAccount();
    else
        TInvPlantBillForm::LineButtonClicked(field);
}

void TInvCostShareCForm::PickAccount()
{
    TInvCostShareDM& dm = DM();
    // Active is tested before IsEmpty, so a closed dataset is never asked for its rows. Without an
    // editable line there is nothing to take an account, and the picker does not open.
    if (!dm.CanEditLines() || !dm.cdsItem.Active() || dm.cdsItem.IsEmpty())
        return;
    // Created on first use and kept, so later picks reuse the same dialog.
    if (!m_accountPicker)
        m_accountPicker = TQXCustomForm::Create<TSelAccountingForm>(this);
    m_accountPicker->LeafOnly = true;
    // Cancelling leaves the line as it was.
    if (m_accountPicker->exec() != QDialog::Accepted)
        return;
    const platform::ClientDataSet& row = *m_accountPicker->cdsData;
    // Id, code and name come from the same picked row and are handed over in one call, so the line
    // cannot end up with the name of one account and the id of another.
    dm.TakeAccount(row.FieldByName(QStringLiteral("AcctID")).Value(), row.FieldByName(QStringLiteral("AcctCode")).AsString(),
                   row.FieldByName(QStringLiteral("AcctName")).AsString());
}
