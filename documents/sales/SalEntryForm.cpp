// TSalEntryForm (documents/sales/SalEntryForm.h): the sales side of the
// trade entry frame — its side record, editors, line columns, required
// fields and the forwarding of its editors to the sales module.

#include "documents/sales/SalEntryForm.h"

#include "controls/widgets/QXCtrls.h"
#include "framework/common/pickers/SelAccountingForm.h"
#include "platform/core/Errors.h"
#include "platform/data/Field.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QCheckBox>
#include <QLabel>

#include <algorithm>

using platform::Variant;
using platform::ui::LookupComboBox;

namespace {

// These values fill the frame's record by position, so the order is the contract: two neighbours
// of the same type can be swapped and still compile, with a caption or field name then landing in
// the wrong role. The field names given here, SpID, SOCode and VendeeNum, return in the required
// fields and line columns below, so a rename has to be made in both places.
const TradeFrameSide SalesSide = {
    "edCustCode",   "edCustName",     u"客户",         "edCDocBalance",    u"客户余额",
    u"客户参考单号", "edSp",           "SpID",          u"销售员",           "edSOCode",
    "SOCode",       u"销售部门",       u"需要选择销售部门！", u"需要选择客户！", u"请选择客户！",
    "btnCustImport", "sbListForCustomer", "sbListForSO", "SalTax",           "VendeeNum",
    true,               "btnCustomer",
};

} // namespace

TSalEntryForm::TSalEntryForm(QWidget* parent) : TTradeEntryForm(SalesSide, parent) {}

TSalEntryForm::~TSalEntryForm()
{
    // Called here rather than left to the base destructor because virtual calls made now still
    // reach this class's overrides; once this body has ended they would resolve to the base's.
    ReleaseFrame();
}

TSalEntryDM* TSalEntryForm::SalModule() const
{
    // Null both when there is no module yet and when the module is not a sales one.
    // BindAccountText tests for null and the change handlers ask HasModule first; the short
    // forwarding methods at the end dereference the result directly and so need the module to
    // exist.
    return dynamic_cast<TSalEntryDM*>(DataModule());
}

std::vector<TSalEntryForm::LineColumn> TSalEntryForm::CommonLineColumns(std::initializer_list<LineColumn> own)
{
    // The groups are passed in display order, with a member's own columns as a separate argument
    // between the date columns and Project. PrepareSideLists finds the SpID column by its field
    // name to attach the salesperson list, so that name must stay the same in both.
    return TradeLineColumns(
        {
            {"DocIt", u"It", 36, true, true},           {"ItNum", u"＃", 36, false, true},
            {"ItStatus", u"行状态", 60, false, true},    {"PartCode", u"存货编码", 100, false, false},
            {"MCName", u"分类", 80, false, true},        {"ItDesc", u"存货描述", 150, false, false},
            {"Marque", u"规格型号", 90, false, false},   {"VendeeNum", u"目录编号", 90, false, false},
            {"FTCode", u"交货场所", 70, false, false},   {"WHName", u"仓库", 90, false, true},
        },
        u"汇率", u"加工费",
        {
            {"FreeQty", u"赠品数量", 70, true, false},    {"ItReqDate", u"预定交货日", 84, false, false},
            {"ShipDate", u"发运日期", 84, false, false},
        },
        own,
        {
            {"Project", u"项目", 70, false, false},            {"PackNo", u"辅助编号", 80, false, false},
            {"FreeTxt", u"自由文本", 100, false, false},       {"SpID", u"销售员", 70, true, false},
            {"Commission", u"佣金 %", 60, false, false},       {"SerialNum", u"序列号串", 90, false, false},
            {"OpenQty", u"未清数量", 70, false, true},         {"OpenSum", u"未清金额(本币)", 96, false, true},
            {"OpenSumFC", u"未清金额", 80, false, true},       {"TaxSum", u"税额(本币)", 80, false, true},
            {"TaxSumFC", u"税额", 80, false, true},            {"DistrbSum", u"分摊费用(本币)", 96, false, true},
            {"DistrbSumFC", u"分摊费用", 80, false, false},    {"GrossBuyPr", u"毛利成本", 80, false, true},
            {"GrosProfit", u"毛利(本币)", 80, false, true},    {"GrosProfitFC", u"毛利", 80, false, true},
            {"GrosProfitPrcnt", u"毛利 %", 60, false, true},   {"TargetType", u"目标凭证类别", 84, false, true},
            {"TargetRef", u"目标凭证参考", 100, false, true},  {"BaseType", u"基础凭证类别", 84, false, true},
            {"BaseRef", u"基础凭证参考", 100, false, true},    {"SalPricePol", u"售价管制", 70, false, true},
            {"SalPricLimit", u"最低售价", 70, false, true},    {"SalUM", u"限价计量单位", 84, false, true},
            {"MftrName", u"制造商", 90, false, false},         {"FormatStr", u"格式", 60, true, false},
            {"DeciDigit", u"小数位", 50, true, false},
        });
}

TSelAccountingForm* TSalEntryForm::NewCashBankPicker()
{
    // Created with a null parent, so no Qt parent will delete it and ownership passes to the
    // caller.
    TSelAccountingForm* picker = TQXCustomForm::Create<TSelAccountingForm>(nullptr);
    picker->FixedWhereText = TDocEntryDM::CashAccounts();
    picker->LeafOnly = true;
    // The flag and the check box are separate states; both are set so that what the user sees
    // agrees with LeafOnly from the start.
    picker->ckOnlyLeaf->setChecked(true);
    return picker;
}

void TSalEntryForm::BindAccountText(platform::ClientDataSet& header, const char* field,
                                    std::function<bool(const QString&, QString&)> entered, std::function<void()> after)
{
    // A header without this field is accepted silently and nothing is bound. The field must
    // therefore exist before this call, as one added later gets no handler.
    platform::Field* f = header.FindField(QLatin1String(field));
    if (!f)
        return;
    // The handler holds the form by plain pointer, so it must not run after the form is gone. The
    // two callbacks are moved in, since they must outlive this call.
    f->OnSetText = [this, entered = std::move(entered), after = std::move(after)](platform::Field& target, const QString& text) {
        TSalEntryDM* dm = SalModule();
        if (!dm || !dm->CanEdit()) {
            // Without a module, or while editing is not allowed, the text is stored unchecked and
            // neither callback runs.
            target.SetAsString(text);
            return;
        }
        QString errorText;
        // On acceptance nothing here writes the field: storing the value is left to `entered`. On
        // refusal the exception leaves before `after`, so follow-up steps never see a rejected
        // text.
        if (!entered(text, errorText))
            throw platform::Error(errorText);
        if (after)
            after();
    };
}

std::vector<TSalEntryForm::RequiredField> TSalEntryForm::RequiredFieldsWithDates(const char16_t* taxDateText)
{
    std::vector<RequiredField> fields = CommonRequiredFields();
    // The position is searched by name, so reordering the common fields does not misplace the
    // dates. QLatin1String compares the characters; comparing the raw pointers would depend on how
    // literals are merged.
    const auto after = std::find_if(fields.begin(), fields.end(),
                                    [](const RequiredField& f) { return QLatin1String(f.field) == QLatin1String("SpID"); });
    // When SpID is missing the dates go to the end, because stepping past end() is undefined. With
    // the common list as it stands, SpID is tenth, so DueDate becomes eleventh and TaxDate
    // twelfth, ahead of PayTermText.
    fields.insert(after == fields.end() ? after : after + 1,
                  {{"DueDate", edDueDate, tsFinance, u"需要输入起息日。"}, {"TaxDate", edTaxDate, tsFinance, taxDateText}});
    return fields;
}

std::vector<TSalEntryForm::RequiredField> TSalEntryForm::CommonRequiredFields()
{
    // The editor pointers and m_ogShown are copied when the list is built, so it must be requested
    // after SideRows has created the editors. The extra value on OGCode ties that requirement to
    // the editor being shown.
    return {
        {"DocCustName", edCustCode, nullptr, u"需要输入客户。"},
        {"DocType", edDocType, nullptr, u"需要选择凭证类型。"},
        {"OGCode", edOGCode, nullptr, u"需要选择销售事业部。", m_ogShown},
        {"SOCode", edSOCode, nullptr, u"需要选择销售部门。"},
        {"DocNum", edDocNum, nullptr, u"需要输入凭证编号。"},
        {"DocDate", edDocDate, nullptr, u"需要输入凭证日期。"},
        {"DocCur", edDocCur, nullptr, u"需要选择货币。"},
        {"PLCode", edPLCode, tsGeneral, u"需要选择价目表。"},
        {"DiscCode", edDiscCode, tsGeneral, u"需要选择折扣表。"},
        {"SpID", edSp, nullptr, u"需要选择销售员。"},
        {"PayTermText", edPayTermText, nullptr, u"需要选择付款条款。"},
        {"ShipToID", edShipToCode, tsLogistics, u"需要选择发运至地址。"},
        {"ShipTo", edShipTo, tsLogistics, u"需要输入发运至地址。"},
        {"TrnspCode", edTrnspCode, tsLogistics, u"需要选择运输方式。"},
        {"PayToID", edPayToCode, tsFinance, u"需要选择开票至地址。"},
        {"PayTo", edPayTo, tsFinance, u"需要输入开票至地址。"},
    };
}

std::vector<std::pair<const char*, QWidget*>> TSalEntryForm::FocusOrder()
{
    std::vector<std::pair<const char*, QWidget*>> order = {{"DocCustName", edCustCode}, {"DocType", edDocType},
                                                           {"OGCode", edOGCode},        {"SOCode", edSOCode},
                                                           {"DocCur", edDocCur},        {"PLCode", edPLCode},
                                                           {"DiscCode", edDiscCode},    {"SpID", edSp}};
    // The offset 2 is the place of OGCode in the list above and must move with it. With the editor
    // hidden, eight entries become seven and SOCode follows DocType, so focus is not sent to an
    // invisible editor.
    if (!m_ogShown)
        order.erase(order.begin() + 2);
    return order;
}

void TSalEntryForm::SideRows(SidePlace place, QWidget* panel, QHBoxLayout* strip)
{
    switch (place) {
    case SidePlace::HeaderMid:
        // Read at the first place because FooterLeft uses it later, as do the focus order and the
        // required fields. If the footer were built before this ran, the default false would hide
        // the sales organisation.
        m_ogShown = TSalEntryDM::SalOption(QStringLiteral("OGTag")).ToBool();
        edDirector = Lookup(panel, "edDirector", "DirectorID");
        AddRow(panel, QStringLiteral("主管"), edDirector);
        break;
    case SidePlace::Strip:
        edPLCode = Lookup(panel, "edPLCode", "PLCode");
        edDiscCode = Lookup(panel, "edDiscCode", "DiscCode");
        AddStripEditor(panel, strip, QStringLiteral("价目表"), edPLCode);
        AddStripEditor(panel, strip, QStringLiteral("折扣表"), edDiscCode);
        break;
    case SidePlace::FooterLeft:
        edOGCode = Lookup(panel, "edOGCode", "OGCode");
        lbOGCode = Caption(panel, QStringLiteral("销售事业部"), "lbOGCode");
        AddRow(panel, lbOGCode, edOGCode);
        // The editor is created even when it is hidden, so BindSideEvents and PrepareSideLists can
        // use edOGCode without a null test.
        lbOGCode->setVisible(m_ogShown);
        edOGCode->setVisible(m_ogShown);
        break;
    }
}

void TSalEntryForm::BindSideEvents()
{
    const auto changed = [this](platform::ui::CustomEdit* editor, std::function<void(const Variant&)> step) {
        connect(editor, &platform::ui::CustomEdit::EditValueChanged, this, [this, editor, step] {
            // HasModule comes first so that Loading is not called through a null pointer. Changes
            // during a load are ignored; otherwise filling the editors from a stored document
            // would run the same steps as a user's edit and could overwrite what was stored.
            if (HasModule() && !SalModule()->Loading())
                Run([&] { step(editor->EditValue()); });
        });
    };
    // A cleared editor arrives as 0, the value ApplySalesperson takes as cleared.
    changed(edSp, [this](const Variant& v) { SalModule()->ApplySalesperson(v.IsEmpty() ? 0 : v.ToInt()); });
    changed(edSOCode, [this](const Variant& v) { SalModule()->ApplySalesOffice(v.ToString()); });
    // A cleared price list is ignored instead of being converted to a number and passed on as a
    // code. The discount list follows the same rule.
    changed(edPLCode, [this](const Variant& v) {
        if (!v.ToString().isEmpty())
            SalModule()->PriceListChanged(v.ToInt());
    });
    changed(edDiscCode, [this](const Variant& v) {
        if (!v.ToString().isEmpty())
            SalModule()->DiscountListChanged(v.ToInt());
    });
    // Empty becomes -1 here, not 0 as for the salesperson, which keeps an address id of 0 distinct
    // from no choice.
    changed(edShipToCode, [this](const Variant& v) { SalModule()->ApplyShipToAddress(v.IsEmpty() ? -1 : v.ToInt()); });
    changed(edPayToCode, [this](const Variant& v) { SalModule()->ApplyPayToAddress(v.IsEmpty() ? -1 : v.ToInt()); });
    changed(edDocType, [this](const Variant& v) { SalModule()->DocTypeChanged(v.ToString()); });
    changed(edOGCode, [this](const Variant& v) { SalModule()->SalesOrgChanged(v.ToString()); });
}

void TSalEntryForm::PrepareSideLists()
{
    TSalEntryDM& dm = *SalModule();
    // One dataset feeds the salesperson, the director and the line column, so reopening or
    // filtering cdsSp affects all three.
    ListOf(edSp, &dm.cdsSp, "SPID", "SPName");
    ListOf(edDirector, &dm.cdsSp, "SPID", "SPName");
    ListOf(edSOCode, &dm.cdsSO, "SOCode", "SOName");
    ListOf(edPLCode, &dm.cdsPL, "PLCode", "PLDesc");
    ListOf(edDiscCode, &dm.cdsDiscList, "DiscCode", "DiscDesc");
    // Unlike the other lists, this one comes from the shell and not from the sales module.
    ListOf(edOGCode, ShellList(QStringLiteral("SalOG")), "OGCode", "OGName");
    // Both line grids need the list, or one of them would lack the names for SpID.
    for (platform::ui::GridView* view : {tvItem, tvSum})
        ColumnList(view->ColumnByFieldName(QStringLiteral("SpID")), &dm.cdsSp, "SPID", "SPName");
}

void TSalEntryForm::PickPartner()
{
    // The mode is read at each call, so a derived form can change CustomerPickMode at any time
    // before picking.
    SalModule()->PickCustomer(CustomerPickMode, QString());
}

void TSalEntryForm::LineCodeEntered(Variant& value, QString& errorText, bool& error)
{
    SalModule()->PartCodeEntered(value, errorText, error);
}

void TSalEntryForm::LineStaffChanged(int staffID)
{
    SalModule()->LineSalespersonChanged(staffID);
}

void TSalEntryForm::LinePlantChanged()
{
    // A warehouse chosen under the previous plant must not stay on the line once the plant is
    // different.
    SalModule()->ClearLineWarehouse();
}

void TSalEntryForm::PickLineWarehouse()
{
    SalModule()->PickLineWarehouse();
}

void TSalEntryForm::PickLineItems()
{
    // The picker requires an output for the first chosen code; the lines are already filled by the
    // call, so the value is dropped here.
    QString first;
    SalModule()->PickSalesItems(QString(), QString(), first);
}
