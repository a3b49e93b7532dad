/*
 * Imports item master records from a sheet, with their unit conversions, site rows and stock rows.
 * BeforeRows reads the look-up lists; then each row gets NewRowDefaults, its cells through
 * StoreField, and RowRules for what the sheet left out. RowFault checks a row and also writes the
 * resolved codes and ids back into it, which Import relies on. Import swaps the local negative ids
 * for server ids, builds the dependent rows in cdsALT, cdsPlant and cdsStock, sends all four
 * datasets and runs the item hook. The lists and their datasets are shared through m_lists.
 */
#include "modules/itemcatalog/DefMaterielImportForm.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/core/Decimal.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/GridView.h"
#include "platform/workbook/Workbook.h"

#include <QSet>

using platform::ClientDataSet;
using platform::Decimal;
using platform::Variant;
using Row = QHash<QString, Variant>;

namespace {

// The item master's object type (its after-hook keeps the base price list).
constexpr int ItemObjectType = 1110;

// Columns that IsFlag reports as yes/no values; a new flag column of the sheet has to be added
// here too.
const QStringList FlagFields = {
    QStringLiteral("IsBuy"),      QStringLiteral("IsSale"),         QStringLiteral("StockMag"),
    QStringLiteral("IsMake"),     QStringLiteral("IsFixedAssets"),  QStringLiteral("IsExpendable"),
    QStringLiteral("IsBatch"),    QStringLiteral("IsSerialNumber"), QStringLiteral("UsefulLife"),
    QStringLiteral("IsBeginSerial"), QStringLiteral("DynamicUM"),   QStringLiteral("PackQtyToInt"),
    QStringLiteral("PurPricePol"), QStringLiteral("SalPricePol")};

// Blank and unreadable text both give no value, so callers can tell them from a real 0.
std::optional<Decimal> Number(const QString& text)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    try {
        return Decimal::FromString(text.trimmed());
    } catch (const platform::Error&) {
        return std::nullopt;
    }
}

// A missing field, null or unreadable value gives 0. Callers cannot tell these from an entered 0,
// so this fits only where blank and 0 mean the same, as with prices and tax rates here.
Decimal Value(const ClientDataSet& ds, const char* field)
{
    const platform::Field* f = ds.FindField(QLatin1String(field));
    if (!f || f->IsNull())
        return {};
    try {
        return Decimal::FromVariant(f->Value());
    } catch (const platform::Error&) {
        return {};
    }
}

// Not trimmed; a caller to whom blanks matter trims the result itself, as RowFault does for its
// required fields.
QString Text(const ClientDataSet& ds, const QString& field)
{
    const platform::Field* f = ds.FindField(field);
    return f ? f->AsString() : QString();
}
QString Text(const ClientDataSet& ds, const char* field)
{
    return Text(ds, QString::fromLatin1(field));
}

// FieldByName hands back a reference, so the field has to exist in the dataset. Fields that a
// provider may lack are set through FindField instead, as in Import.
void Set(ClientDataSet& ds, const QString& field, const Variant& value)
{
    ds.FieldByName(field).SetValue(value);
}
void Set(ClientDataSet& ds, const char* field, const Variant& value)
{
    Set(ds, QString::fromLatin1(field), value);
}

} // namespace

// Holds what one reading of the sheet needs from the server. BeforeRows fills the lists from the
// datasets in sets; the rows then only search in memory.
struct TDefMaterielImportForm::Lists {
    SheetImport::LookupList units, purTaxes, salTaxes, groups, sites, warehouses, postingBases, valuations, classes;
    Variant today;   // the server's date, once per read
    QHash<QString, ClientDataSet*> sets;   // the look-up datasets by name

    // The first tax of the list whose rate is rate.
    static const Row* TaxByRate(const SheetImport::LookupList& taxes, const Decimal& rate)
    {
        // Taxes without a rate are passed over, so they are not taken for 0 %. Rates compare as
        // decimals, so 13 matches 13.00. The result points into the list and must not be kept
        // across a new read in BeforeRows.
        for (const Row& r : taxes.Rows())
            if (!r.value(QStringLiteral("TaxRate")).IsEmpty() &&
                Decimal::FromVariant(r.value(QStringLiteral("TaxRate"))) == rate)
                return &r;
        return nullptr;
    }
    // A class by exact code, else the first numeric code equal to a
    // numeric text.
    const Row* ClassByCode(const QString& code) const
    {
        if (const Row* r = classes.Find(QStringLiteral("MCCode"), code))
            return r;
        // Spreadsheets tend to turn the code "01" into the number 1. The text "1" then finds no
        // exact code, but its value equals that of "01", so that class is taken.
        const std::optional<Decimal> n = Number(code);
        if (!n)
            return nullptr;
        // If several codes have the same value, such as "01" and "001", the first in the list
        // wins; the list is ordered by LevelCode.
        for (const Row& r : classes.Rows()) {
            const std::optional<Decimal> c = Number(r.value(QStringLiteral("MCCode")).ToString());
            if (c && *c == *n)
                return &r;
        }
        return nullptr;
    }
};

// Sets up the grid columns and creates the look-up and target datasets without opening them;
// BeforeRows opens the look-ups and Import opens the targets.
TDefMaterielImportForm::TDefMaterielImportForm(QWidget* parent)
    : TSheetImportForm({QStringLiteral(" 存货档案批量导入"), QStringLiteral("选择需要导入的存货档案文件 - "),
                        QStringLiteral("导入存货"), QStringLiteral("打开导入文件失败，无法导入存货数据！"),
                        QStringLiteral("完成存货档案文件数据的读取。"), QStringLiteral("存货数据检查成功。"),
                        QStringLiteral("存货数据检查失败。"), QStringLiteral("存货导入成功。"),
                        QStringLiteral("存货导入失败，失败原因：")},
                       QStringLiteral("QX_DMMaterielForBase"), QStringLiteral("PartID"), parent),
      m_lists(std::make_unique<Lists>())
{
    setObjectName(QStringLiteral("DefMaterielImportForm"));
    CodeField = QStringLiteral("PartCode");
    CodeCaption = QStringLiteral("存货编码");
    CodeProvider = QStringLiteral("QX_BMListMateriel");
    const struct {
        const char* field;
        const char* caption;
        int width;
    } columns[] = {{"PartCode", "存货编码", 90},        {"PartDesc", "存货描述", 150},
                   {"Marque", "规格型号", 90},          {"MCaDesc", "存货组", 80},
                   {"MCCode", "存货主分类代码", 90},    {"MCName", "存货主分类名称", 100},
                   {"UMName", "基本计量单位", 80},      {"CuxUMName", "辅助计量单位", 80},
                   {"CuxUMQty", "每辅助单位数量", 90},  {"DynamicUM", "辅助单位独立计数", 90},
                   {"PackQtyToInt", "辅助数量自动取整", 90}, {"QtyDecimal", "数量精度", 60},
                   {"PriceDecimal", "单价精度", 60},    {"PartFTCode", "默认存放场所", 80},
                   {"DefWHName", "默认存放仓库", 80},   {"AcctCaseDesc", "记帐科目依据", 90},
                   {"CoCaseDesc", "存货计价方法", 90},  {"StandardCost", "默认计价成本", 80},
                   {"IsBuy", "是否采购", 60},           {"IsSale", "是否销售", 60},
                   {"StockMag", "库存管理", 60},        {"IsMake", "是否自制", 60},
                   {"IsFixedAssets", "是否固定资产", 70}, {"IsExpendable", "是否生产消耗品", 80},
                   {"PurTaxRate", "采购税率", 60},      {"SalTaxRate", "销售税率", 60},
                   {"IsBatch", "启用批次管理", 80},     {"IsSerialNumber", "启用序列号管理", 80},
                   {"UsefulLife", "启用保质期管理", 80}, {"IsBeginSerial", "启用防伪码管理", 80},
                   {"ValidDays", "保质期天数", 70},     {"WarningDays", "失效预警天数", 70},
                   {"Remark", "备注", 120},             {"PurPricePol", "进价限制", 60},
                   {"PurBasePrice", "标准采购成本", 80}, {"PurPricLimit", "最高采购限价", 80},
                   {"LowPurPric", "历史最低进价", 80},  {"SalPricePol", "售价限制", 60},
                   {"SalPricLimit", "最低销售限价", 80}, {"SalBasePrice", "基础销售定价", 80},
                   {"PartEDesc", "用外语描述", 100},    {"Alias", "别名", 80},
                   {"SearchKey", "速查码", 70},         {"SWWData", "助记码", 70},
                   {"ABC", "存货 ABC 分类", 70},        {"PartDefCheck", "存货辅助核算字符串", 100}};
    AddEditColumn(QStringLiteral("PartID"), QString(), 50, false, false);
    for (const auto& c : columns)
        AddEditColumn(QLatin1String(c.field), QString::fromUtf8(c.caption), c.width);
    for (int i = 1; i <= 20; ++i)
        AddEditColumn(QStringLiteral("PartProp%1").arg(i), QStringLiteral("存货属性%1").arg(i), 70);
    // Fields the import fills itself, kept out of the user's sight.
    for (const char* hidden : {"LotBatch", "CoLevel", "LastDate"})
        AddEditColumn(QLatin1String(hidden), QString(), 50, false, false);

    // Creates a dataset and registers it under its name. BeforeRows finds it by exactly this name;
    // a name that differs there would give a null pointer.
    auto list = [this](const char* name, const char* provider, const char* command = nullptr) {
        ClientDataSet* ds = CreateClientDataSet(QLatin1String(name));
        m_lists->sets.insert(QLatin1String(name), ds);
        ds->SetProviderName(QLatin1String(provider));
        if (command)
            ds->SetCommandText(QLatin1String(command));
        return ds;
    };
    list("cdsUM", "QX_BMListUM");
    list("cdsPurtax", "QX_BMListPurTax");
    list("cdsSaltax", "QX_BMListSalTax");
    list("cdsMCa", "QX_BMListMCa");
    list("cdsFTCode", "QX_BMListPlant");
    list("cdsWH", "QX_BMListWH");
    list("cdsAcctCase", "QX_BMListProperty", "WHERE (PropType = 'AcctCase') ORDER BY PropType, SortNo");
    list("cdsWHCoCase", "QX_BMListProperty", "WHERE (PropType = 'WHCoCase') ORDER BY PropType, SortNo");
    list("cdsMCCode", "QX_BMListMaterielClass", "WHERE GroupID = 10 ORDER BY LevelCode");
    // The condition is never true, so these three open without rows and only serve to append new
    // ones.
    cdsALT = list("cdsALT", "QX_BMListUnitALT", "WHERE -1=1");
    cdsPlant = list("cdsPlant", "QX_DMMaterieForFactory", "WHERE -1=1");
    cdsStock = list("cdsStock", "QX_DMMaterieForInv", "WHERE -1=1");
}

// Defined here because the unique pointer needs the complete Lists type to delete it.
TDefMaterielImportForm::~TDefMaterielImportForm() = default;

bool TDefMaterielImportForm::IsFlag(const QString& field) const
{
    return FlagFields.contains(field);
}

// The smallest power of ten that makes the quantity whole: 12 gives 1, 2.5 gives 10, 0.125 gives
// 1000. Returns 0, meaning invalid, for blank, unreadable, zero or negative text and for more than
// six decimal places. RowFault uses that 0 as its test, and Import uses the factor for the
// conversion row.
qint64 TDefMaterielImportForm::UnitScale(const QString& quantity)
{
    const std::optional<Decimal> q = Number(quantity);
    if (!q || q->Sign() <= 0)
        return 0;
    qint64 m = 1;
    // m stays equal to 10 to the power s: rounding to s places changes nothing exactly when q
    // times m is whole.
    for (int s = 0; s <= 6; ++s, m *= 10)
        if (q->Round(s) == *q)
            return m;
    return 0;
}

// Ignores both arguments, which lets RowFault call it with empty ones to load the lists.
void TDefMaterielImportForm::BeforeRows(const platform::WorkbookSheet&, const QStringList&)
{
    // Closes before opening so that each run sees the server's current rows, not those of an
    // earlier sheet.
    auto read = [this](const char* name, SheetImport::LookupList& into, const QStringList& fields) {
        ClientDataSet* ds = m_lists->sets.value(QLatin1String(name));
        ds->Close();
        ds->Open();
        into.Read(*ds, fields);
    };
    const QStringList tax = {QStringLiteral("TaxID"), QStringLiteral("TaxRate")};
    const QStringList property = {QStringLiteral("PropValue"), QStringLiteral("Remark")};
    read("cdsUM", m_lists->units, {QStringLiteral("UMCode"), QStringLiteral("UMName"), QStringLiteral("UMCase")});
    read("cdsPurtax", m_lists->purTaxes, tax);
    read("cdsSaltax", m_lists->salTaxes, tax);
    read("cdsMCa", m_lists->groups, {QStringLiteral("MCa"), QStringLiteral("MCaDesc")});
    read("cdsFTCode", m_lists->sites, {QStringLiteral("FTCode"), QStringLiteral("FTName")});
    read("cdsWH", m_lists->warehouses, {QStringLiteral("FTCode"), QStringLiteral("WHCode"), QStringLiteral("WHName")});
    read("cdsAcctCase", m_lists->postingBases, property);
    read("cdsWHCoCase", m_lists->valuations, property);
    read("cdsMCCode", m_lists->classes, {QStringLiteral("MCID"), QStringLiteral("MCCode"), QStringLiteral("MCName")});
    // Read once here, so all rows of a sheet carry the same date and no row costs a server call.
    m_lists->today = Variant(QXDllExport::GetSysDate());
}

// Values a row keeps unless the sheet or RowRules replaces them. Some also carry the row through
// RowFault: CuxUMQty 1 is a valid quantity when the sheet has none.
void TDefMaterielImportForm::NewRowDefaults(int)
{
    ClientDataSet& d = *cdsData;
    const Variant t(true), f(false), zero(0), one(1);
    for (const auto& [field, value] : std::initializer_list<std::pair<const char*, Variant>>{
             {"CoLevel", Variant(QStringLiteral("F"))}, {"CoCase", Variant(QStringLiteral("A"))},
             {"UMCase", Variant(QStringLiteral("Q"))}, {"CuxUMCase", Variant(QStringLiteral("Q"))},
             {"CuxUMQty", one}, {"PartStatus", Variant(QStringLiteral("AC"))}, {"LotBatch", Variant(QStringLiteral("N"))},
             {"ABC", Variant(QStringLiteral("C"))}, {"PartLwhUM", Variant(QStringLiteral("MM"))},
             {"PartNetWUM", Variant(QStringLiteral("KG"))}, {"PartVolUM", Variant(QStringLiteral("CU"))},
             {"QtyDecimal", Variant(2)}, {"PriceDecimal", Variant(2)}, {"OrdPol", Variant(QStringLiteral("M"))},
             {"LotPol", Variant(QStringLiteral("LFL"))}, {"IssPol", Variant(QStringLiteral("1"))},
             {"LLC", Variant(QStringLiteral("00"))}})
        Set(d, field, value);
    for (const char* name : {"StockMag", "IsBuy", "IsSale", "PurPricePol", "PlanOrd", "OrderMerge", "PlanRounding",
                             "IsDiveIntoRounding"})
        Set(d, name, t);
    for (const char* name :
         {"HasProduct", "IsMake", "IsMakeSCost", "IsPlan", "IsPhantom", "IsConfigure", "IsFixedAssets", "IsOption",
          "IsFeature", "IsGroup", "IsExpendable", "Rounding", "DynamicUM", "PackQtyToInt", "SalPricePol", "Msched",
          "KeyPart", "Validity", "Freeze", "IsBatch", "IsSerialNumber", "IsBeginSerial", "IsOutInLimit",
          "IsAgricultureTax", "IsOutTrackIn", "IsAloneLocation", "IsBalance", "IsHire", "IsService"})
        Set(d, name, f);
    // UsefulLife is a flag column of the sheet but starts as the number 0, not as false like the
    // flags above.
    Set(d, "UsefulLife", zero);
    for (const char* name : {"PlanCost", "AvgCost", "PurPricLimit", "LastPurPric", "SalBasePrice", "SalPricLimit",
                             "SalGrossBuyPr", "LastSalPric", "SafeTime"})
        Set(d, name, zero);
    for (const char* name : {"PurFactor1", "PurFactor2", "PurFactor3", "PurFactor4", "SalFactor1", "SalFactor2",
                             "SalFactor3", "SalFactor4", "OrlMult", "MixBatch"})
        Set(d, name, one);
    const Variant today = m_lists->today;
    for (const char* name : {"LastDate", "LastPurDate", "LastSalDate"})
        Set(d, name, today);
}

// Translates a cell that names a list entry into that entry's code or id, together with its
// display text. Returns false and leaves the row untouched when the list has no such entry; fields
// without a list go to the base form.
bool TDefMaterielImportForm::StoreField(const QString& field, const Variant& cell)
{
    ClientDataSet& d = *cdsData;
    const QString text = platform::Workbook::CellText(cell);
    // Each pair is the target field in the row, then the source field in the list entry. The
    // target text is taken from the list as well, so the row shows the stored spelling and not the
    // cell's.
    auto take = [&](const Row* row, std::initializer_list<std::pair<const char*, const char*>> pairs) {
        if (!row)
            return false;
        for (const auto& [to, from] : pairs)
            Set(d, to, row->value(QLatin1String(from)));
        return true;
    };
    if (field == u"MCCode")
        return take(m_lists->ClassByCode(text), {{"MCID", "MCID"}, {"MCCode", "MCCode"}, {"MCName", "MCName"}});
    // The rate is what the sheet gives; the tax id follows from it. A blank or unreadable rate
    // finds no tax.
    if (field == u"PurTaxRate" || field == u"SalTaxRate") {
        const std::optional<Decimal> rate = Number(text);
        const bool pur = field == u"PurTaxRate";
        const Row* tax = rate ? Lists::TaxByRate(pur ? m_lists->purTaxes : m_lists->salTaxes, *rate) : nullptr;
        return take(tax, {{pur ? "PartPurTaxID" : "PartSalTaxID", "TaxID"}, {pur ? "PurTaxRate" : "SalTaxRate", "TaxRate"}});
    }
    if (field == u"MCaDesc")
        return take(m_lists->groups.Find(QStringLiteral("MCaDesc"), text), {{"MCa", "MCa"}, {"MCaDesc", "MCaDesc"}});
    if (field == u"AcctCaseDesc")
        return take(m_lists->postingBases.Find(QStringLiteral("Remark"), text),
                    {{"AcctCase", "PropValue"}, {"AcctCaseDesc", "Remark"}});
    if (field == u"CoCaseDesc")
        return take(m_lists->valuations.Find(QStringLiteral("Remark"), text),
                    {{"CoCase", "PropValue"}, {"CoCaseDesc", "Remark"}});
    if (field == u"PartFTCode")
        return take(m_lists->sites.FindAny({QStringLiteral("FTName"), QStringLiteral("FTCode")}, text),
                    {{"PartFTCode", "FTCode"}});
    // A warehouse brings its own site along and so replaces a site stored earlier from the
    // PartFTCode column.
    if (field == u"DefWHName")
        return take(m_lists->warehouses.FindAny({QStringLiteral("WHName"), QStringLiteral("WHCode")}, text),
                    {{"PartFTCode", "FTCode"}, {"PartWHCode", "WHCode"}, {"DefWHName", "WHName"}});
    return TSheetImportForm::StoreField(field, cell);
}

// Base and auxiliary unit by name, code, or a code given as the name
// (upper-cased for the base unit when upperBaseCode).
void TDefMaterielImportForm::ResolveUnits(bool upperBaseCode)
{
    ClientDataSet& d = *cdsData;
    const SheetImport::LookupList& u = m_lists->units;
    // Tries the name first, then the code, then the name read as a code, and fills in the other
    // fields from the entry found. A known name therefore overrules a code that disagrees with it.
    // With upper, a name such as "pcs" is looked up as code "PCS".
    auto resolve = [&](const char* code, const char* name, const char* unitCase, bool upper) {
        const QString n = Text(d, name);
        if (const Row* r = u.Find(QStringLiteral("UMName"), n)) {
            Set(d, code, r->value(QStringLiteral("UMCode")));
            Set(d, unitCase, r->value(QStringLiteral("UMCase")));
            return true;
        }
        if (const Row* r = u.Find(QStringLiteral("UMCode"), Text(d, code))) {
            Set(d, name, r->value(QStringLiteral("UMName")));
            Set(d, unitCase, r->value(QStringLiteral("UMCase")));
            return true;
        }
        if (const Row* r = u.Find(QStringLiteral("UMCode"), upper ? n.toUpper() : n)) {
            Set(d, code, r->value(QStringLiteral("UMCode")));
            Set(d, name, r->value(QStringLiteral("UMName")));
            Set(d, unitCase, r->value(QStringLiteral("UMCase")));
            return true;
        }
        return false;
    };
    // The results are not used: a unit that is not found keeps its text, and RowFault refuses the
    // row.
    resolve("UMCode", "UMName", "UMCase", upperBaseCode);
    resolve("CuxUM", "CuxUMName", "CuxUMCase", upperBaseCode);
}

// Completes a row after its cells are stored. The order matters: units are resolved first, then
// base and auxiliary unit fill in for each other, and only then do the purchase and sales units
// copy the base unit.
void TDefMaterielImportForm::RowRules(int rowsBefore)
{
    ClientDataSet& d = *cdsData;
    // Negative numbers keep local rows apart from server ids: rowsBefore 0 gives -1, 1 gives -2.
    // Import puts the real id in.
    Set(d, "PartID", Variant(-(rowsBefore + 1)));
    ResolveUnits(true);
    // A sheet that gives only the auxiliary unit uses it as the base unit too. If both are blank,
    // blanks are copied here and RowFault reports the missing unit.
    if (Text(d, "UMCode").isEmpty() && Text(d, "UMName").isEmpty()) {
        Set(d, "UMCode", Variant(Text(d, "CuxUM")));
        Set(d, "UMName", Variant(Text(d, "CuxUMName")));
        Set(d, "UMCase", d.FieldByName(QStringLiteral("CuxUMCase")).Value());
    }
    // An item without an auxiliary unit uses its base unit at a quantity of 1; Import then writes
    // one conversion row for it instead of two.
    if (Text(d, "CuxUM").isEmpty() && Text(d, "CuxUMName").isEmpty()) {
        Set(d, "CuxUM", Variant(Text(d, "UMCode")));
        Set(d, "CuxUMName", Variant(Text(d, "UMName")));
        Set(d, "CuxUMCase", d.FieldByName(QStringLiteral("UMCase")).Value());
        Set(d, "CuxUMQty", Variant(1));
    }
    for (const char* side : {"Pur", "Sal"}) {
        const QString s = QLatin1String(side);
        if (Text(d, (s + QStringLiteral("UM"))).isEmpty() && Text(d, (s + QStringLiteral("UMName"))).isEmpty()) {
            Set(d, (s + QStringLiteral("UM")), Variant(Text(d, "UMCode")));
            Set(d, (s + QStringLiteral("UMName")), Variant(Text(d, "UMName")));
            Set(d, (s + QStringLiteral("UMCase")), d.FieldByName(QStringLiteral("UMCase")).Value());
            Set(d, (s + QStringLiteral("UMQty")), Variant(1));
        }
    }
    // A tax given by id gives its rate; a rate without an id gives the id.
    for (const auto& [idField, rateField, pur] : {std::tuple{"PartPurTaxID", "PurTaxRate", true},
                                                 std::tuple{"PartSalTaxID", "SalTaxRate", false}}) {
        const SheetImport::LookupList& taxes = pur ? m_lists->purTaxes : m_lists->salTaxes;
        const QString id = Text(d, idField);
        const Decimal rate = Value(d, rateField);
        // An id other than "0" decides over the rate. With neither an id nor a rate the row is
        // skipped; an id or rate the list does not know ends as a null id and rate 0.
        const Row* tax = nullptr;
        if (!id.isEmpty() && id != u"0")
            tax = taxes.Find(QStringLiteral("TaxID"), id);
        else if (!rate.IsZero())
            tax = Lists::TaxByRate(taxes, rate);
        else
            continue;
        Set(d, idField, tax ? tax->value(QStringLiteral("TaxID")) : Variant::Null());
        Set(d, rateField, tax ? tax->value(QStringLiteral("TaxRate")) : Variant(0));
    }
    // The session's own site fills the gap only when neither the site column nor a warehouse has
    // set one.
    if (Text(d, "PartFTCode").isEmpty() && !QXDllExport::SysValues.FTCode.isEmpty())
        Set(d, "PartFTCode", Variant(QXDllExport::SysValues.FTCode));
    const Decimal cost = Value(d, "StandardCost");
    // A cost of 8 with no prices gives 8 for PlanCost, AvgCost, SalBasePrice and PurBasePrice.
    // With a sales price of 12 given, neither price is touched, because PurBasePrice is filled
    // only together with SalBasePrice.
    if (!cost.IsZero()) {
        const Variant c = d.FieldByName(QStringLiteral("StandardCost")).Value();
        Set(d, "PlanCost", c);
        Set(d, "AvgCost", c);
        if (Value(d, "SalBasePrice").IsZero()) {
            Set(d, "SalBasePrice", c);
            // A purchase price the sheet gives stays.
            if (Value(d, "PurBasePrice").IsZero())
                Set(d, "PurBasePrice", c);
        }
    }
    Set(d, "AccesCount", Variant(0));
}

// Returns the first fault, or an empty text. It is more than a test: it writes the codes and ids
// it finds into the row, so Import must only see rows that have passed it.
QString TDefMaterielImportForm::RowFault()
{
    ClientDataSet& d = *cdsData;
    const struct {
        const char* field;
        const char* message;
    } required[] = {{"PartCode", "必须输入存货编码。"},       {"PartDesc", "必须输入存货描述。"},
                    {"UMCode", "必须输入存货基本计量单位。"}, {"CuxUM", "必须输入辅助单位。"},
                    {"MCCode", "必须输入存货主分类。"},       {"AcctCase", "必须输入存货记帐科目依据。"},
                    {"PartFTCode", "必须输入存货默认存放场所。"}, {"PartWHCode", "必须输入存货默认存放仓库。"}};
    // PartWHCode and AcctCase are filled through StoreField from the warehouse and posting basis
    // columns, so an entry it could not find there can show up here as a missing value.
    for (const auto& r : required)
        if (Text(d, r.field).trimmed().isEmpty())
            return QString::fromUtf8(r.message);
    if (UnitScale(Text(d, "CuxUMQty")) == 0)
        return QStringLiteral("输入存货的每辅助单位数量无效。");
    // The check may run before any sheet was read in this form; the look-ups below would then find
    // nothing.
    if (m_lists->units.Rows().isEmpty() && m_lists->classes.Rows().isEmpty())
        BeforeRows({}, {});
    // A row already being edited stays in that state; otherwise the edit opened here is closed
    // again by Post below.
    const bool editing = d.State() == platform::dsEdit || d.State() == platform::dsInsert;
    if (!editing)
        d.Edit();
    // Posts on every way out, including the early returns with a fault, so the row is not left in
    // edit state. Values resolved before the fault stay in the row.
    struct Post {
        ClientDataSet& d;
        bool keep;
        ~Post()
        {
            if (!keep && (d.State() == platform::dsEdit || d.State() == platform::dsInsert))
                d.Post();
        }
    } post{d, editing};
    const SheetImport::LookupList& u = m_lists->units;
    // The name decides before the code, as in ResolveUnits, so both come to the same unit.
    const Row* base = u.Find(QStringLiteral("UMName"), Text(d, "UMName"));
    if (!base)
        base = u.Find(QStringLiteral("UMCode"), Text(d, "UMCode"));
    if (!base)
        base = u.Find(QStringLiteral("UMCode"), Text(d, "UMName").toUpper());
    if (!base)
        return QStringLiteral("输入存货计量单位无效。");
    const Row* aux = u.Find(QStringLiteral("UMName"), Text(d, "CuxUMName"));
    if (!aux)
        aux = u.Find(QStringLiteral("UMCode"), Text(d, "CuxUM"));
    if (!aux)
        aux = u.Find(QStringLiteral("UMCode"), Text(d, "CuxUMName"));
    if (!aux)
        return QStringLiteral("输入存货辅助单位无效。");
    Set(d, "UMCode", base->value(QStringLiteral("UMCode")));
    Set(d, "UMName", base->value(QStringLiteral("UMName")));
    Set(d, "UMCase", base->value(QStringLiteral("UMCase")));
    Set(d, "CuxUM", aux->value(QStringLiteral("UMCode")));
    Set(d, "CuxUMName", aux->value(QStringLiteral("UMName")));
    Set(d, "CuxUMCase", aux->value(QStringLiteral("UMCase")));
    // The id is set anew from the rate. A blank rate reads as 0, so an item without tax needs an
    // entry of rate 0 in the list.
    const Row* purTax = Lists::TaxByRate(m_lists->purTaxes, Value(d, "PurTaxRate"));
    if (!purTax)
        return QStringLiteral("输入存货采购税率无效。");
    Set(d, "PartPurTaxID", purTax->value(QStringLiteral("TaxID")));
    const Row* salTax = Lists::TaxByRate(m_lists->salTaxes, Value(d, "SalTaxRate"));
    if (!salTax)
        return QStringLiteral("输入存货销售税率无效。");
    Set(d, "PartSalTaxID", salTax->value(QStringLiteral("TaxID")));
    // An exact search is enough, since StoreField has already replaced a numerically matched code
    // with the stored one.
    const Row* mc = m_lists->classes.Find(QStringLiteral("MCCode"), Text(d, "MCCode"));
    if (!mc)
        return QStringLiteral("输入存货主分类代码无效。");
    Set(d, "MCID", mc->value(QStringLiteral("MCID")));
    if (!m_lists->sites.Find(QStringLiteral("FTCode"), Text(d, "PartFTCode")))
        return QStringLiteral("输入场所代码无效。");
    // Site and warehouse are compared as a pair: a warehouse code known only at another site is
    // refused.
    bool warehouse = false;
    for (const Row& w : m_lists->warehouses.Rows())
        if (w.value(QStringLiteral("FTCode")).ToString() == Text(d, "PartFTCode") &&
            w.value(QStringLiteral("WHCode")).ToString() == Text(d, "PartWHCode")) {
            warehouse = true;
            break;
        }
    if (!warehouse)
        return QStringLiteral("输入场所中的仓库代码无效。");
    // An item without a group is checked as group "0", which the list must contain; the row's own
    // MCa stays blank.
    const QString group = Text(d, "MCa").isEmpty() ? QStringLiteral("0") : Text(d, "MCa");
    if (!m_lists->groups.Find(QStringLiteral("MCa"), group))
        return QStringLiteral("输入存货组ID无效。");
    // Purchase and sales units are always reset to the base unit at 1, with the auxiliary unit as
    // pack unit. For a box of 12 pieces, PurUM is the piece, PurPackUM the box and PurPackUMQty
    // 12.
    const Variant qty = d.FieldByName(QStringLiteral("CuxUMQty")).Value();
    for (const char* side : {"Pur", "Sal"}) {
        const QString s = QLatin1String(side);
        Set(d, (s + QStringLiteral("UM")), Variant(Text(d, "UMCode")));
        Set(d, (s + QStringLiteral("UMName")), Variant(Text(d, "UMName")));
        Set(d, (s + QStringLiteral("UMCase")), d.FieldByName(QStringLiteral("UMCase")).Value());
        Set(d, (s + QStringLiteral("UMQty")), Variant(1));
        Set(d, (s + QStringLiteral("PackUM")), Variant(Text(d, "CuxUM")));
        Set(d, (s + QStringLiteral("PackUMQty")), qty);
    }
    return {};
}

// Expects rows that RowFault has passed. All dependent rows are built in memory first, then sent;
// any exception ends the import before the change logs are merged.
void TDefMaterielImportForm::Import()
{
    ClientDataSet& d = *cdsData;
    // Opened afresh without rows, so that rows appended by an attempt that failed are not sent a
    // second time.
    for (ClientDataSet* ds : {cdsALT, cdsPlant, cdsStock}) {
        ds->Close();
        ds->Open();
    }
    const int rows = d.RecordCount();
    // Must agree with the conversion calls below: one row for the base unit and a second only when
    // the auxiliary unit differs. Three items, one of them with its own auxiliary unit, take 4
    // ids.
    int conversions = 0;
    for (d.First(); !d.Eof(); d.Next())
        conversions += Text(d, "CuxUM") == Text(d, "UMCode") ? 1 : 2;
    // Takes the ids in two blocks; part moves on with each item and alt with each conversion row.
    int part = QXDllExport::GetNewEntityIDs(QStringLiteral("Materiel"), rows);
    int alt = QXDllExport::GetNewEntityIDs(QStringLiteral("ALTID"), conversions);
    QList<int> parts;
    for (d.First(); !d.Eof(); d.Next(), ++part) {
        parts << part;
        d.Edit();
        // A new item is its own purchase, sales, planning and engineering part, so all these keys
        // carry the same id.
        for (const char* key : {"PartID", "PurPartID", "SalPartID", "PlanPartID", "EngPartID", "PartPropID"})
            Set(d, key, Variant(part));
        Set(d, "SalGrossBuyPr", d.FieldByName(QStringLiteral("PurBasePrice")).Value());
        // Replaces the PlanCost that RowRules took from StandardCost.
        Set(d, "PlanCost", d.FieldByName(QStringLiteral("PurBasePrice")).Value());
        Set(d, "PlanUM", Variant(Text(d, "UMCode")));
        // The base price list's price: the sales price, else the cost,
        // else the purchase price, else 1 (the item save writes the row).
        if (Value(d, "SalBasePrice").IsZero()) {
            // With no sales price, no cost and a purchase price of 5 the result is 5; the 1 stays
            // only when all three are zero.
            Variant price(1);
            for (const char* f : {"StandardCost", "PurBasePrice"})
                if (!Value(d, f).IsZero()) {
                    price = d.FieldByName(QLatin1String(f)).Value();
                    break;
                }
            Set(d, "SalBasePrice", price);
        }
        d.Post();
        const QString um = Text(d, "UMCode"), cux = Text(d, "CuxUM");
        // Appends one row that ties a unit of this item to its base unit; each call uses up one id
        // of the block taken above.
        auto conversion = [&](const QString& unit, qint64 mole, qint64 denom, const Variant& gene, const Variant& dynamic) {
            cdsALT->Append();
            Set(*cdsALT, "ALTID", Variant(alt++));
            Set(*cdsALT, "PartID", Variant(part));
            Set(*cdsALT, "UMCode", Variant(unit));
            Set(*cdsALT, "Mole", Variant(mole));
            Set(*cdsALT, "Denom", Variant(denom));
            Set(*cdsALT, "Gene", gene);
            Set(*cdsALT, "BaseUM", Variant(um));
            Set(*cdsALT, "FixTag", Variant(QStringLiteral("Y")));
            Set(*cdsALT, "UseTag", Variant(QStringLiteral("Y")));
            Set(*cdsALT, "Active", Variant(true));
            if (platform::Field* f = cdsALT->FindField(QStringLiteral("DynamicTag")))
                f->SetValue(dynamic);
            cdsALT->Post();
        };
        // The base unit gets a row too, at 1 to 1, even when it is the only unit.
        conversion(um, 1, 1, Variant(1), Variant(false));
        if (cux != um) {
            // Mole m, Denom q x m (whole), Gene q.
            const Decimal q = Decimal::FromString(Text(d, "CuxUMQty").trimmed()).value_or(Decimal());
            // For 2.5 base units per auxiliary unit m is 10, so Mole is 10, Denom 25 and Gene 2.5.
            // The factor keeps both parts of the ratio whole. RowFault has refused quantities for
            // which it would be 0.
            const qint64 m = UnitScale(Text(d, "CuxUMQty"));
            conversion(cux, m, qint64((q * Decimal::FromInteger(m)).ToDouble()), Variant(q.ToDouble()),
                       d.FieldByName(QStringLiteral("DynamicUM")).Value());
        }
        const QString site = Text(d, "PartFTCode"), wh = Text(d, "PartWHCode");
        // One row for the item's default site. FromCase is "M" for an item made in house, else
        // "P"; fields the provider does not have are passed over.
        cdsPlant->Append();
        for (const auto& [field, value] : std::initializer_list<std::pair<const char*, Variant>>{
                 {"FTPartID", Variant(part)}, {"FTAcctCase", Variant(QStringLiteral("W"))}, {"FTFTCode", Variant(site)},
                 {"FTWHCode", Variant(wh)},
                 {"FromCase", Variant(d.FieldByName(QStringLiteral("IsMake")).AsBoolean() ? QStringLiteral("M")
                                                                                          : QStringLiteral("P"))},
                 {"FTUM", Variant(um)}, {"FTPackUM", Variant(cux)}, {"FTSafeStock", Variant(0)},
                 {"FTMaxTotal", Variant(0)}, {"FTMinTotal", Variant(0)}, {"FTBackout", Variant(false)},
                 {"FTYieldPct", Variant(100)}, {"FTScrapPct", Variant(0)}, {"FTVelocity", Variant(0)},
                 {"FTSafeTime", Variant(0)}, {"FTVarLead", Variant(0)}, {"FTVarBatch", Variant(0)},
                 {"FTMaxBatch", Variant(0)}, {"FTFixLead", Variant(7)}, {"FTOrdPer", Variant(QStringLiteral("M"))},
                 {"FTROP", Variant(1)}, {"FTOrdEco", Variant(1)}, {"FTOrdFix", Variant(1)}})
            if (platform::Field* f = cdsPlant->FindField(QLatin1String(field)))
                f->SetValue(value);
        cdsPlant->Post();
        // The matching stock row for the same site and warehouse, with its limits at 0.
        cdsStock->Append();
        for (const auto& [field, value] : std::initializer_list<std::pair<const char*, Variant>>{
                 {"InvPartID", Variant(part)}, {"InvFTCode", Variant(site)}, {"InvWHCode", Variant(wh)},
                 {"InvUM", Variant(um)}, {"InvPackUM", Variant(cux)}, {"InvLock", Variant(0)},
                 {"InvMaxTotal", Variant(0)}, {"InvMinTotal", Variant(0)}, {"InvSafeStock", Variant(0)},
                 {"InvWain", Variant(0)}})
            if (platform::Field* f = cdsStock->FindField(QLatin1String(field)))
                f->SetValue(value);
        cdsStock->Post();
    }
    // Items go first, because the site, stock and conversion rows refer to their ids.
    QXDllExport::ApplyUpdatesChecked(d, false);
    QXDllExport::ApplyUpdatesChecked(*cdsPlant, false);
    QXDllExport::ApplyUpdatesChecked(*cdsStock, false);
    QXDllExport::ApplyUpdatesChecked(*cdsALT, false);
    // Runs only after all four datasets are sent, so the hook finds each item complete. A text it
    // returns is a refusal and stops the whole import.
    for (int id : parts) {
        const QString refusal = QXDllExport::RunDocumentHook(QStringLiteral("DocAfterUpdates"), ItemObjectType, id, 0);
        if (!refusal.isEmpty())
            throw platform::Error(refusal);
    }
    // Left to the very end: an error in any apply or hook skips it, and the rows still count as
    // unsaved.
    for (ClientDataSet* ds : {&d, cdsPlant, cdsStock, cdsALT})
        ds->MergeChangeLog();
}
