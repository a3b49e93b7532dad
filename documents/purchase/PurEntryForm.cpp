// TPurEntryForm (documents/purchase/PurEntryForm.h): the purchase side of
// the trade entry frame — its side record, editors, line columns, required
// fields and the forwarding of its editors to the purchase module.

#include "documents/purchase/PurEntryForm.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "documents/entry/EntryData.h"
#include "framework/common/pickers/SelAccountingForm.h"
#include "platform/data/Field.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QHBoxLayout>
#include <algorithm>

using platform::Variant;
using platform::ui::LookupComboBox;

namespace {

// The values are matched to TradeFrameSide by position alone. Two swapped strings of the same type
// still compile, so a caption or editor name would silently land in the wrong slot. The button
// names here are the same strings that AddListButtons and AddLineButtons pass to AddToolButton;
// change both together.
const TradeFrameSide PurchaseSide = {
    "edSuppCode",    "edSuppName",  u"供应商",        "edSDocBalance",     u"欠款",
    u"供应商参考单号", "edBuyer",     "BuyerID",        u"采购员",            "edPOCode",
    "POCode",        u"采购部门",    u"需要选择采购部门！", u"需要选择供应商！", u"请选择供应商！",
    "btnSuppImport", "btnSuppDoc",  "btnPODoc",       "PurTax",             "VendorNum",
    false,              "btnSupplier",
};

} // namespace

TPurEntryForm::TPurEntryForm(QWidget* parent) : TTradeEntryForm(PurchaseSide, parent) {}

TPurEntryForm::~TPurEntryForm()
{
    // PickPayAccount makes the picker without a parent, so no Qt parent would free it. The
    // QPointer is null if the picker was never made or is already gone, and deleting null does
    // nothing.
    delete m_accountPicker.data();
    // Called here, while the object is still a TPurEntryForm, so virtual calls made during the
    // release still reach this class's overrides. From the base destructor they no longer would.
    ReleaseFrame();
}

// The cast gives null both when there is no module and when the module is of another type. The
// payment methods test for that. PickPartner, PickLineItems, ShowAddressLists and the line
// handlers use the result directly, so they need the module to exist already.
TPurEntryDM* TPurEntryForm::PurModule() const
{
    return dynamic_cast<TPurEntryDM*>(DataModule());
}

std::vector<TTradeEntryForm::LineColumn> TPurEntryForm::CommonLineColumns(std::initializer_list<LineColumn> own)
{
    // The member's own columns go in as a separate argument between the two fixed groups, so a
    // member adds columns without repeating the shared ones. PrepareSideLists later finds the
    // BuyerID column by its field name, so renaming it here would cut it off from its buyer list.
    return TradeLineColumns(
        {
            {"DocIt", u"It", 36, true, true},          {"ItNum", u"＃", 36, false, true},
            {"ItStatus", u"行状态", 60, false, true},   {"PartCode", u"存货编码", 100, false, false},
            {"MCName", u"分类", 80, false, true},       {"ItDesc", u"存货描述", 150, false, false},
            {"VendorNum", u"目录编号", 90, false, false},
        },
        u"汇率%", u"加工单价", {}, own,
        {
            {"PackNo", u"辅助编号", 80, false, false},         {"Project", u"项目", 70, false, false},
            {"FreeTxt", u"自由文本", 100, false, false},       {"OpenQty", u"未清数量", 70, false, true},
            {"TaxSum", u"税额(本币)", 80, false, true},        {"TaxSumFC", u"税额", 80, false, true},
            {"DistrbSum", u"分摊费用(本币)", 96, false, true}, {"DistrbSumFC", u"分摊费用", 80, false, false},
            {"PurPricLimit", u"最高限价", 70, false, true},    {"PurUM", u"限价计量单位", 84, false, true},
            {"MftrName", u"制造商", 90, false, false},         {"DeciDigit", u"小数位", 50, true, false},
            {"FormatStr", u"格式", 60, true, false},           {"BuyerID", u"采购员", 70, true, false},
            {"Commission", u"佣金 %", 60, true, false},
        });
}

bool TPurEntryForm::SupplierAndSiteChosen(const QString& siteWarning)
{
    // The code is trimmed, so a supplier of spaces only counts as none. The plant code below is
    // compared untrimmed. The supplier is tested first and each failure returns at once, so the
    // user sees one message at a time.
    if (HeaderText("SuppCode").trimmed().isEmpty()) {
        edSuppCode->setFocus();
        QXUtils::ShowInformation(QStringLiteral("请选择供应商！"));
        return false;
    }
    if (HeaderText("FTCode").isEmpty()) {
        edFTCode->setFocus();
        QXUtils::ShowInformation(siteWarning);
        return false;
    }
    return true;
}

void TPurEntryForm::EnableForEntry(std::initializer_list<QWidget*> commands)
{
    const bool entry = AccessLevel() == 1 || AccessLevel() == 2;
    // Null entries are skipped, so a caller may list buttons that its form did not build. At any
    // access level other than 1 or 2 the commands are actively disabled, not left as they were.
    for (QWidget* command : commands)
        if (command)
            command->setEnabled(entry);
}

void TPurEntryForm::AddListButtons(const QString& word, bool officeFirst)
{
    // The two tests of officeFirst exclude each other, so the office button is added exactly once,
    // before or after the supplier's. With the word "订单" the captions become "部门订单" and "供应商订单".
    if (officeFirst)
        AddToolButton("btnPODoc", QStringLiteral("部门") + word);
    AddToolButton("btnSuppDoc", QStringLiteral("供应商") + word, 84);
    if (!officeFirst)
        AddToolButton("btnPODoc", QStringLiteral("部门") + word);
}

void TPurEntryForm::AddLineButtons()
{
    AddToolButton("btnMPrice", QStringLiteral("批入单价"));
    AddToolButton("btnInsertRow", QStringLiteral("插行"));
    AddToolButton("btnDeleteRow", QStringLiteral("删行"));
    AddToolButton("btnCopyRow", QStringLiteral("复制行"));
    AddToolButton("btnImportRow", QStringLiteral("导入行"));
    AddToolButton("btnSuppImport", QStringLiteral("按对方型号导入行"), 120);
}

std::vector<TTradeEntryForm::RequiredField> TPurEntryForm::DatedRequiredFields()
{
    // Works on its own copy of the common list, so the changed date warning reaches only the forms
    // that call this method.
    std::vector<RequiredField> fields = CommonRequiredFields();
    // The names are C strings, and comparing the bare pointers would test addresses. Wrapping both
    // in QLatin1String compares the text.
    for (RequiredField& f : fields)
        if (QLatin1String(f.field) == QLatin1String("DocDate"))
            f.warning = u"需要输入订单日期。";
    auto buyer = std::find_if(fields.begin(), fields.end(),
                              [](const RequiredField& f) { return QLatin1String(f.field) == QLatin1String("BuyerID"); });
    const auto at = buyer == fields.end() ? fields.end() : buyer + 1;
    fields.insert(at, {{"DueDate", edDueDate, tsFinance, u"需要输入起息日。"},
                       {"TaxDate", edTaxDate, tsFinance, u"需要输入计税日期。"}});
    return fields;
}

std::vector<TTradeEntryForm::RequiredField> TPurEntryForm::CommonRequiredFields()
{
    // The list is built anew on each call and copies the editor pointers as they are then, so it
    // must be asked for after the editors are built. The supplier is tested by DocSuppName but
    // paired with the code editor. PaymentAccepted walks this list too: a field added here also
    // makes the payment checks stand back while it is empty.
    return {
        {"DocSuppName", edSuppCode, nullptr, u"需要选择供应商。"},
        {"DocType", edDocType, nullptr, u"需要选择凭证类型。"},
        {"POCode", edPOCode, nullptr, u"需要选择采购部门。"},
        {"DocNum", edDocNum, nullptr, u"需要输入凭证编号。"},
        {"DocDate", edDocDate, nullptr, u"需要输入凭证日期。"},
        {"DocCur", edDocCur, nullptr, u"需要选择货币。"},
        {"FTCode", edFTCode, tsGeneral, u"需要选择发生场所。"},
        {"BuyerID", edBuyer, nullptr, u"需要选择采购员。"},
        {"DueDate", edDueDate, tsFinance, u"需要输入起息日。"},
        {"TaxDate", edTaxDate, tsFinance, u"需要输入计税日期。"},
        {"PayTermText", edPayTermText, nullptr, u"需要选择付款条款。"},
        {"ShipToID", edShipToCode, tsLogistics, u"需要选择发运至地址。"},
        {"ShipTo", edShipTo, tsLogistics, u"需要输入发运至地址。"},
        {"TrnspCode", edTrnspCode, tsLogistics, u"需要选择交货方式。"},
        {"PayToID", edPayToCode, tsFinance, u"需要选择开票至地址。"},
        {"PayTo", edPayTo, tsFinance, u"需要输入开票至地址。"},
    };
}

std::vector<std::pair<const char*, QWidget*>> TPurEntryForm::FocusOrder()
{
    return {{"DocSuppName", edSuppCode}, {"DocType", edDocType}, {"POCode", edPOCode},
            {"DocCur", edDocCur},        {"FTCode", edFTCode}};
}

void TPurEntryForm::SideRows(SidePlace place, QWidget* panel, QHBoxLayout* strip)
{
    // ShowsDirector is virtual, so a member's override counts only once construction is over.
    // Where it answers false, edDirector stays null, and PrepareSideLists relies on that.
    if (place == SidePlace::HeaderMid && ShowsDirector()) {
        edDirector = Lookup(panel, "edDirector", "DirectorID");
        AddRow(panel, QStringLiteral("主管"), edDirector);
    }
    if (place != SidePlace::Strip)
        return;
    // Built for the strip only, the one place where the strip layout is used. BindSideEvents
    // connects to edFTCode, so the strip must have been built before it runs.
    edFTCode = Lookup(panel, "edFTCode", "FTCode");
    AddStripEditor(panel, strip, QStringLiteral("场所"), edFTCode);
}

void TPurEntryForm::BindSideEvents()
{
    // The helper connects one editor to one module step. The inner handler copies the editor
    // pointer and the step because it outlives this method; references to them would dangle.
    const auto changed = [this](platform::ui::CustomEdit* editor, std::function<void(const Variant&)> step) {
        connect(editor, &platform::ui::CustomEdit::EditValueChanged, this, [this, editor, step] {
            // HasModule comes first because PurModule is dereferenced right after it. Changes
            // during loading are ignored, so filling the editors from a record does not run the
            // steps meant for a user's choice.
            if (HasModule() && !PurModule()->Loading())
                Run([&] { step(editor->EditValue()); });
        });
    };
    // A cleared buyer is passed on as 0, whereas a cleared ship-to or pay-to address below is
    // passed on as -1.
    changed(edBuyer, [this](const Variant& v) { PurModule()->BuyerChanged(v.IsEmpty() ? 0 : v.ToInt()); });
    changed(edPOCode, [this](const Variant& v) { PurModule()->PurchaseOfficeChanged(v.ToString()); });
    changed(edFTCode, [this](const Variant& v) {
        // The module takes the new plant before the address lists are attached again, so
        // ShowAddressLists asks a module that already knows the plant.
        PurModule()->PlantChanged(v.ToString());
        ShowAddressLists();
    });
    changed(edDocType, [this](const Variant& v) { PurModule()->DocTypeChanged(v.ToString()); });
    changed(edShipToCode, [this](const Variant& v) { PurModule()->ShipToChanged(v.IsEmpty() ? -1 : v.ToInt()); });
    changed(edPayToCode, [this](const Variant& v) { PurModule()->PayToChanged(v.IsEmpty() ? -1 : v.ToInt()); });
}

void TPurEntryForm::ShowAddressLists()
{
    TPurEntryDM& dm = *PurModule();
    // Both address editors share the one chosen set. The choice is made at the moment of the call,
    // so it holds until this method runs again.
    platform::ClientDataSet* addresses = dm.TakesPartnerAddresses() ? &dm.cdsAddress : &dm.cdsFTAddress;
    ListOf(edShipToCode, addresses, "AddressID", "Relation");
    ListOf(edPayToCode, addresses, "AddressID", "Relation");
}

void TPurEntryForm::PrepareSideLists()
{
    TPurEntryDM& dm = *PurModule();
    ListOf(edBuyer, &dm.cdsBuyer, "BuyerID", "BuyerName");
    // The manager picks from the same set as the buyer, and the editor exists only where SideRows
    // built it.
    if (edDirector)
        ListOf(edDirector, &dm.cdsBuyer, "BuyerID", "BuyerName");
    ListOf(edPOCode, ShellList(QStringLiteral("POCode")), "POCode", "POName");
    ListOf(edFTCode, ShellList(QStringLiteral("Plant")), "FTCode", "FTName");
    ShowAddressLists();
    // Both grids need the lists: each has its own column objects, so attaching a list in tvItem
    // does nothing for tvSum.
    for (platform::ui::GridView* view : {tvItem, tvSum}) {
        ColumnList(view->ColumnByFieldName(QStringLiteral("BuyerID")), &dm.cdsBuyer, "BuyerID", "BuyerName");
        ColumnList(view->ColumnByFieldName(QStringLiteral("WHCode")), &dm.cdsWH, "WHCode", "WHName");
    }
}

void TPurEntryForm::PickPartner()
{
    PurModule()->PickSupplier(QString(), QString());
}

void TPurEntryForm::LineCodeEntered(Variant& value, QString& errorText, bool& error)
{
    // The three arguments are references handed straight through, so the module's corrected value,
    // error text and error flag go back to the caller unchanged by the form.
    PurModule()->PartCodeEntered(value, errorText, error);
}

void TPurEntryForm::LineStaffChanged(int staffID)
{
    PurModule()->LineBuyerChanged(staffID);
}

void TPurEntryForm::PickLineItems()
{
    // Only there to fill the second argument; the form does not read it after the call.
    QString first;
    PurModule()->PickItems(QString(), first);
}
