// TInvBuiltupCForm: the form conversion's kind of the value bills' form,
// its fixed list of line kinds and its line cells.

#include "modules/stockassembly/InvBuiltupCForm.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/Editors.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

using platform::Variant;

// Builds the form's description once, on the first call, in a lambda that fills a function-local
// static. The constructor passes it to the base class before any member of this form exists, so
// the method is static and touches no instance data. The returned reference stays valid for later
// forms.
const PlantBillKind& TInvBuiltupCForm::BuiltupKind()
{
    static const PlantBillKind kind = [] {
        PlantBillKind k;
        k.objType = TInvBuiltupDM::ObjType;
        k.formName = QStringLiteral("InvBuiltupCForm");
        k.title = QStringLiteral("形态转换单");
        k.dateCaption = QStringLiteral("转换日期");
        k.deptCaption = QStringLiteral("部门");
        k.dateMissing = QStringLiteral("没有输入业务日期。");
        k.docType = true;
        // Each entry is field name, caption and width. The constructor finds Builtup, WHCode and
        // CostRate again by these names, and a name that no longer matches is passed over
        // silently, leaving a plain column without its list or format.
        k.columns = {
            {"DocIt", u"", 40},           {"ItNum", u"＃", 36},          {"PartCode", u"存货编码", 100},
            {"MCName", u"分类", 80},      {"ItDesc", u"存货描述", 150},  {"Marque", u"规格型号", 90},
            {"DefProp0", u"自定义项 0", 80}, {"DefProp1", u"自定义项 1", 80}, {"DefProp2", u"自定义项 2", 80},
            {"DefProp3", u"自定义项 3", 80}, {"DefProp4", u"自定义项 4", 80}, {"DefProp5", u"自定义项 5", 80},
            {"DefProp6", u"自定义项 6", 80}, {"DefProp7", u"自定义项 7", 80}, {"DefProp8", u"自定义项 8", 80},
            {"DefProp9", u"自定义项 9", 80},
            {"Factor0", u"", 60}, {"Factor1", u"", 60}, {"Factor2", u"", 60}, {"Factor3", u"", 60}, {"Factor4", u"", 60},
            {"Factor5", u"", 60}, {"Factor6", u"", 60}, {"Factor7", u"", 60}, {"Factor8", u"", 60}, {"Factor9", u"", 60},
            {"Builtup", u"类型", 64},     {"WHCode", u"仓库", 80},       {"UMName", u"计量单位", 64},
            {"PackQty", u"辅助数量", 70}, {"PackUMName", u"辅助单位", 64}, {"PackUMRate", u"每辅助单位数量", 96},
            {"Qty", u"数量", 80},         {"Price", u"单价", 80},        {"CostRate", u"分摊成本 %", 80},
            {"ItTotal", u"金额", 90},     {"FreeTxt", u"自由文本", 100}, {"InvLocation", u"仓位", 70},
            {"SerialNum", u"序列号", 90}, {"SerialBegin", u"开始序列号", 90}, {"SerialEnd", u"结束序列号", 90},
            {"BatchNo", u"批号", 80},     {"BatchEnd", u"有效期至", 84}, {"BatchBegin", u"生产日期", 84},
            {"BatchDays", u"保质天数", 64}, {"InvUM", u"库存单位", 64},  {"InvCurr", u"库存中", 70},
            {"InvMinTotal", u"最小库存", 70}, {"InvAvgPrice", u"库存均价", 80}, {"BaseType", u"基础凭证", 70},
            {"BaseRef", u"基础参考", 90}, {"FormatStr", u"格式", 60},    {"DeciDigit", u"小数位", 50},
            {"ItCur", u"币种", 50},
        };
        // UMName and PackUMName are filled by TInvBuiltupDM::ItemChanged together with their codes
        // UMCode and PackUM.
        k.readOnly = {"DocIt", "ItNum", "MCName", "UMName", "PackUMName", "ItTotal", "BatchDays", "InvUM", "InvCurr",
                      "InvMinTotal", "InvAvgPrice", "BaseType", "BaseRef", "FormatStr", "DeciDigit", "ItCur"};
        k.quantities = {"Qty", "InvCurr", "InvMinTotal"};
        k.amounts = {"ItTotal", "InvAvgPrice"};
        return k;
    }();
    return kind;
}

TInvBuiltupCForm::TInvBuiltupCForm(QWidget* parent) : TInvPlantBillForm(BuiltupKind(), parent)
{
    // DM() casts PlantDM() to TInvBuiltupDM without a check, so this factory must create that
    // class or one derived from it. It also has to run before the lookup table below, which takes
    // the address of the module's cdsWH.
    CreateDataModule([](TBillEntryForm* owner) -> TBillEntryDM* { return new TInvBuiltupDM(owner); });
    // The fixed list of the kind column, "C" first.
    cdsBuiltup = CreateClientDataSet(QStringLiteral("cdsBuiltup"));
    // The fields are defined before CreateDataSet, which builds the empty table from them. Code is
    // one character wide, enough for the "C" or "D" that a line keeps in Builtup.
    cdsBuiltup->GetFieldDefs().Add(QStringLiteral("Code"), platform::FieldType::WideString, 1);
    cdsBuiltup->GetFieldDefs().Add(QStringLiteral("Name"), platform::FieldType::WideString, 16);
    cdsBuiltup->CreateDataSet();
    for (const auto& [code, name] : {std::pair{"C", u"转换前"}, std::pair{"D", u"转换后"}}) {
        cdsBuiltup->Append();
        cdsBuiltup->FieldByName(QStringLiteral("Code")).SetAsString(QLatin1String(code));
        cdsBuiltup->FieldByName(QStringLiteral("Name")).SetAsString(QString::fromUtf16(name));
        cdsBuiltup->Post();
    }
    FinishKind();
    // Both grids get the same editors. The table inside the loop points to this form's own
    // datasets, so it must not become static: a second form would then use the first one's lists.
    for (platform::ui::GridView* view : {tvItem, tvSum}) {
        const struct {
            const char* field;
            platform::ClientDataSet* list;
            const char* key;
            const char* shown;
        } lookups[] = {{"Builtup", cdsBuiltup, "Code", "Name"}, {"WHCode", &DM().cdsWH, "WHCode", "WHName"}};
        for (const auto& l : lookups) {
            platform::ui::GridColumn* column = view->ColumnByFieldName(QLatin1String(l.field));
            if (!column)
                continue;
            platform::ui::EditorProperties p;
            // The line stores the key field and the cell shows the list field: a Builtup of "D"
            // appears as 转换后, and a WHCode appears as its WHName.
            p.listDataSet = l.list;
            p.keyFieldNames = QLatin1String(l.key);
            p.listFieldNames = QLatin1String(l.shown);
            column->SetEditorKind(platform::ui::EditorKind::LookupCombo);
            column->SetProperties(p);
        }
        // Rates are held as percentages, 100 being the whole cost. The optional digits show up to
        // six decimals, so 12.345678 appears in full and 100 gets no trailing zeros.
        if (platform::ui::GridColumn* rate = view->ColumnByFieldName(QStringLiteral("CostRate")))
            rate->SetDisplayFormat(QStringLiteral("0.######%"));
    }
}

TInvBuiltupCForm::~TInvBuiltupCForm()
{
    // The list is only closed here, not deleted.
    if (cdsBuiltup)
        cdsBuiltup->Close();
}

std::vector<std::pair<const char*, TBillEntryForm::CellHandler>> TInvBuiltupCForm::LineCells()
{
    TInvBuiltupDM& dm = DM();
    // The capture refers to the module itself, not to the local name dm, so the handler may be
    // called after this method returns, but not after the module is gone.
    return {{"CodeBars", [&dm](Variant& v, QString& t, bool& e) { dm.CodeBarsEntered(v, t, e); }}};
}
