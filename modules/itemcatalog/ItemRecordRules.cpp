/*
 * Supplies the rules for filling and converting an item's fields: column lists, starting values,
 * class codes, template paths, unit fallback and unit conversion of stock figures and prices. The
 * functions share no changing state; the column lists and defaults are function-local constants,
 * built on first call and handed out by reference. TakeTemplate walks TemplateColumns to copy one
 * dataset row into another and is the only function here that writes to a dataset. FixedDefaults
 * overlaps those columns, so where both are applied to a row, the later one wins.
 */
#include "modules/itemcatalog/ItemRecordRules.h"

#include "controls/QXUtils.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

#include <QDir>

using platform::Variant;

namespace ItemRecordRules {

// Pads with zeros on the left up to the given length but does not cut a longer number: prefix "A",
// length 3 turns 7 into "A007" and 1234 into "A1234". A negative length counts as 0, so the number
// is appended unpadded.
QString ClassCode(const QString& prefix, int number, int length)
{
    return prefix + QString::number(number).rightJustified(qMax(0, length), u'0');
}

// Returns an empty string when no path can be formed, so callers must test for that before opening
// the file.
QString TemplatePath(const QString& folder, const QString& language)
{
    if (folder.isEmpty() || language.isEmpty() || language.size() > 16)
        return {};
    // The language becomes a directory name, so only ASCII letters, digits and underscore pass.
    // "zh_CN" is accepted; a dot, hyphen or slash gives an empty path, which keeps the name to a
    // single directory level below env/format.
    for (QChar c : language)
        if (!(c.unicode() < 128 && c.isLetterOrNumber()) && c != u'_')
            return {};
    return QDir(folder).filePath(QStringLiteral("env/format/%1/1110_1.its").arg(language));
}

// The names must match the dataset's field names, since TakeTemplate skips a name it cannot find
// without reporting it.
const QStringList& TemplateColumns()
{
    static const QStringList columns = [] {
        QStringList c{"MCa", "MCID", "MCName", "PartFTCode", "PartWHCode", "CoLevel", "CoCase", "AcctCase", "LotBatch",
                      "UsefulLife", "StockMag", "HasProduct", "IsBuy", "IsSale", "IsMake", "IsMakeSCost", "IsPlan",
                      "IsPhantom", "IsConfigure", "IsFixedAssets", "IsOption", "IsFeature", "IsGroup", "IsExpendable",
                      "PlanCost", "AvgCost", "ABC", "Rounding", "DynamicUM", "PackQtyToInt", "QtyDecimal",
                      "PriceDecimal", "PurPricePol", "PurPricLimit", "PurFactor1", "PurFactor2", "PurFactor3",
                      "PurFactor4", "POCode", "PartTariffID", "PartPurTaxID", "BuyerID", "SalPricePol", "SalBasePrice",
                      "SalPricLimit", "SalGrossBuyPr", "SalFactor1", "SalFactor2", "SalFactor3", "SalFactor4",
                      "PartSalTaxID", "PlannerID", "Msched", "PlanOrd", "KeyPart", "OrdPol", "LotPol", "IssPol",
                      "OrderMerge", "PlanRounding", "SafeTime", "OrlMult", "LLC", "MixBatch", "Validity", "Freeze",
                      "IsBatch", "IsSerialNumber", "IsBeginSerial", "IsOutInLimit", "IsDiveIntoRounding",
                      "IsAgricultureTax", "IsOutTrackIn", "IsAloneLocation", "IsBalance", "IsHire", "IsService"};
        // Adds PartProp1 to PartProp20; the upper bound must follow the table's numbered columns.
        for (int i = 1; i <= 20; ++i)
            c << QStringLiteral("PartProp%1").arg(i);
        return c;
    }();
    return columns;
}

// Also holds columns that TemplateColumns lacks, such as UMCase, PartStatus and LastPurPric.
// TakeTemplate leaves those alone, so their defaults survive a template copy.
const QList<std::pair<QString, Variant>>& FixedDefaults()
{
    static const QList<std::pair<QString, Variant>> values = [] {
        const Variant t(true), f(false), zero(0), one(1);
        QList<std::pair<QString, Variant>> v{
            {"CoLevel", Variant(QStringLiteral("F"))}, {"CoCase", Variant(QStringLiteral("A"))},
            {"AcctCase", Variant(QStringLiteral("G"))}, {"UMCase", Variant(QStringLiteral("Q"))},
            {"CuxUMCase", Variant(QStringLiteral("Q"))}, {"PartStatus", Variant(QStringLiteral("AC"))},
            {"LotBatch", Variant(QStringLiteral("N"))}, {"StockMag", t}, {"IsBuy", t}, {"IsSale", t},
            {"PlanCost", zero}, {"AvgCost", zero}, {"PartLwhUM", Variant(QStringLiteral("MM"))},
            {"PartNetWUM", Variant(QStringLiteral("KG"))}, {"PartVolUM", Variant(QStringLiteral("CU"))},
            {"ABC", Variant(QStringLiteral("C"))}, {"Rounding", f}, {"DynamicUM", f}, {"PackQtyToInt", f},
            {"QtyDecimal", Variant(2)}, {"PriceDecimal", Variant(2)}, {"PurPricePol", f}, {"PurPricLimit", zero},
            {"LastPurPric", zero}, {"PartTariffID", one}, {"SalPricePol", f}, {"SalBasePrice", zero},
            {"SalPricLimit", zero}, {"SalGrossBuyPr", zero}, {"LastSalPric", zero}, {"Msched", f}, {"PlanOrd", t},
            {"KeyPart", f}, {"OrdPol", Variant(QStringLiteral("M"))}, {"LotPol", Variant(QStringLiteral("LFL"))},
            {"IssPol", Variant(QStringLiteral("1"))}, {"OrderMerge", t}, {"PlanRounding", t}, {"SafeTime", zero},
            {"OrlMult", one}, {"LLC", Variant(QStringLiteral("00"))}, {"MixBatch", one}, {"Validity", f},
            {"Freeze", f}, {"IsBatch", f}, {"IsSerialNumber", f}, {"IsBeginSerial", f}, {"IsOutInLimit", f},
            {"IsDiveIntoRounding", t}};
        for (const char* name : {"UsefulLife", "HasProduct", "IsMake", "IsMakeSCost", "IsPlan", "IsPhantom",
                                 "IsConfigure", "IsFixedAssets", "IsOption", "IsFeature", "IsGroup", "IsExpendable",
                                 "IsAgricultureTax", "IsOutTrackIn", "IsAloneLocation", "IsBalance", "IsHire",
                                 "IsService"})
            v.append({QLatin1String(name), f});
        // The four purchase and four sales factors start at 1, unlike the prices above, which
        // start at 0.
        for (int i = 1; i <= 4; ++i) {
            v.append({QStringLiteral("PurFactor%1").arg(i), one});
            v.append({QStringLiteral("SalFactor%1").arg(i), one});
        }
        return v;
    }();
    return values;
}

// None of these is in TemplateColumns, so a template's own dates are not carried into the new row.
const QStringList& DateColumns()
{
    static const QStringList columns{"LastDate", "LastPurDate", "LastSalDate"};
    return columns;
}

// FixedDefaults stores 0 in six of these, for example PurPricLimit and LastSalPric.
const QStringList& ZeroShownEmpty()
{
    static const QStringList columns{"PurBasePrice", "PurPricLimit",  "LastPurPric",   "LowPurPric",
                                     "SalBasePrice", "SalPricLimit",  "SalGrossBuyPr", "LastSalPric",
                                     "SalAddendRate", "OutUpperLimit", "InUpperLimit"};
    return columns;
}

// Copies a column only if both datasets have it. A null or empty template value is copied too and
// replaces what the row held. The function neither starts an edit nor posts the row; that stays
// with the caller.
void TakeTemplate(platform::ClientDataSet& row, const platform::ClientDataSet& tpl)
{
    for (const QString& name : TemplateColumns()) {
        platform::Field* to = row.FindField(name);
        const platform::Field* from = tpl.FindField(name);
        if (to && from)
            to->SetValue(from->Value());
    }
}

// The order of the list is the priority: the first non-empty unit wins. With plan and pur empty,
// sal "BOX" and pack "CTN", the result is "BOX". Text is not trimmed, so a unit of blanks counts
// as filled. The result is empty only if base is empty as well.
QString PlanUnit(const QString& plan, const QString& pur, const QString& sal, const QString& pack, const QString& base)
{
    for (const QString* u : {&plan, &pur, &sal, &pack})
        if (!u->isEmpty())
            return *u;
    return base;
}

// An empty value reads as ten zeros; other text is returned unchanged, whatever its length.
QString DefCheckText(const QString& stored)
{
    return stored.isEmpty() ? QStringLiteral("0000000000") : stored;
}

} // namespace ItemRecordRules

namespace ItemRecordRules {

// A missing field gives the same empty string as an empty one, so the caller can't tell the two
// apart.
QString FieldText(const platform::ClientDataSet& ds, const char* field)
{
    const platform::Field* f = ds.FindField(QLatin1String(field));
    return f ? f->AsString() : QString();
}

// Has three outcomes: a blank period unit sets clear, a unit with a last count sets date, and a
// unit without a last count returns the result as constructed.
NextCount NextCountDate(const QString& periodUM, int period, int day, std::optional<platform::DateTime> lastCount)
{
    NextCount next;
    if (periodUM.trimmed().isEmpty()) {
        next.clear = true;
        return next;
    }
    if (lastCount)
        next.date = QXUtils::NextCountDate(*lastCount, periodUM, period, day);
    return next;
}

} // namespace ItemRecordRules

namespace ItemRecordRules {

using platform::Decimal;

// A ratio's mole/denom says how many of that unit make one base unit. From pieces (1/1) to a box
// of 12 (1/12), 24 becomes 24*1*1 / (12*1) = 2. All products are formed before the single
// division, so rounding to digits happens once. from.mole and to.denom must not be 0.
Decimal ConvertFigure(const Decimal& q, UnitRatio from, UnitRatio to, int digits)
{
    return Decimal::Divide(q * Decimal::FromInteger(to.mole) * Decimal::FromInteger(from.denom),
                           Decimal::FromInteger(to.denom) * Decimal::FromInteger(from.mole), digits);
}

// Prices convert by the inverse of ConvertFigure's factor: 5 per piece becomes 5*1*12 / (1*1) = 60
// per box of 12.
std::optional<Decimal> ConvertAvgPrice(const Decimal& quantity, std::optional<Decimal> value,
                                       std::optional<Decimal> price, UnitRatio from, UnitRatio to, int digits)
{
    // Value over quantity takes precedence over the converted price. The ratios are not applied
    // here, so quantity must already be in the target unit: value 120 over 2 boxes gives 60 per
    // box. A zero quantity, or a missing or zero value, falls through to price.
    if (!quantity.IsZero() && value && !value->IsZero())
        return Decimal::Divide(*value, quantity, digits);
    if (!price)
        return std::nullopt;
    return Decimal::Divide(*price * Decimal::FromInteger(from.mole) * Decimal::FromInteger(to.denom),
                           Decimal::FromInteger(from.denom) * Decimal::FromInteger(to.mole), digits);
}

// The two lists don't pair up by index: FTWaitToInv has no Inv counterpart, so the Checking
// columns stand at different positions.
const QStringList& UnitFigures(bool site)
{
    static const QStringList ft{QStringLiteral("FTMinTotal"), QStringLiteral("FTMaxTotal"),  QStringLiteral("FTCurr"),
                                QStringLiteral("FTAllocated"), QStringLiteral("FTInOrder"), QStringLiteral("FTRemain"),
                                QStringLiteral("FTPlanQty"),  QStringLiteral("FTUsable"),   QStringLiteral("FTSafeStock"),
                                QStringLiteral("FTConsign"),  QStringLiteral("FTAssignee"), QStringLiteral("FTWaitToInv"),
                                QStringLiteral("FTChecking")};
    static const QStringList inv{QStringLiteral("InvMinTotal"),  QStringLiteral("InvMaxTotal"), QStringLiteral("InvCurr"),
                                 QStringLiteral("InvAllocated"), QStringLiteral("InvInOrder"),  QStringLiteral("InvRemain"),
                                 QStringLiteral("InvPlanQty"),   QStringLiteral("InvUsable"),   QStringLiteral("InvSafeStock"),
                                 QStringLiteral("InvConsign"),   QStringLiteral("InvAssignee"), QStringLiteral("InvChecking")};
    return site ? ft : inv;
}

// Kept apart from UnitFigures, so code looping over that list does not touch these pack columns.
// Here both lists have the same order.
const QStringList& PackFigures(bool site)
{
    static const QStringList ft{QStringLiteral("FTCurrPack"), QStringLiteral("FTConsignPack"),
                                QStringLiteral("FTAssigneePack")};
    static const QStringList inv{QStringLiteral("InvCurrPack"), QStringLiteral("InvConsignPack"),
                                 QStringLiteral("InvAssigneePack")};
    return site ? ft : inv;
}

} // namespace ItemRecordRules
