/*
 * Turns a level code into a Level: the columns to group by, the name column, the sort code and the
 * master lookup that fills codes and names. Master and Column are the two builders, one for levels
 * that read a master table and one for levels that take a source column as it stands. Each side
 * holds its party levels and unit table in a static list; LevelFor searches that list first and
 * then the shared codes, which read the side only for the item's units. NeedsLines looks at the
 * same codes to tell whether a line source is required.
 */
#include "modules/analysiskit/Levels.h"

namespace analysiskit {

namespace {

// The SQL pieces name the master by the alias TR. keys holds the columns on the report's side and
// masterKeys the master's columns in the same order, so SpID stands against EmpID. The kind is
// left at the default of Level.
Level Master(QStringList keys, QString name, QString code, QString master, QStringList masterKeys, QString set)
{
    Level l;
    l.keys = std::move(keys);
    l.nameColumn = std::move(name);
    l.codeSql = std::move(code);
    l.master = std::move(master);
    l.masterKeys = std::move(masterKeys);
    l.setColumns = std::move(set);
    return l;
}

// A level keyed by one code column of the master of the same name.
Level ByCode(const char* code, const char* name, const char* master)
{
    const QString c = QString::fromLatin1(code);
    const QString n = QString::fromLatin1(name);
    // For OGCode this gives the sort code "TR.OGCode" and the assignment "OGName = TR.OGName". The
    // code needs no assignment, as it is itself the grouping key.
    return Master({c}, n, QStringLiteral("TR.") + c, QString::fromLatin1(master), {c},
                  QStringLiteral("%1 = TR.%1").arg(n));
}

// No master is read here: the one column is both key and name, and the kind tells how its value is
// to be treated.
Level Column(Level::Kind kind, const QString& column)
{
    Level l;
    l.kind = kind;
    l.keys = {column};
    l.nameColumn = column;
    return l;
}

} // namespace

// Built on the first call and kept until the program ends, so the reference may be held. Levels
// grouped by an ID, such as CustomerID, assign the code as well as the name, since the key alone
// does not carry it.
const Side& SalesSide()
{
    static const Side side{
        {{QStringLiteral("CustCode"),
          Master({QStringLiteral("CustomerID")}, QStringLiteral("CustName"), QStringLiteral("TR.CustCode"),
                 QStringLiteral("T0108010"), {QStringLiteral("CustomerID")},
                 QStringLiteral("CustCode = TR.CustCode, CustName = TR.CustName"))},
         {QStringLiteral("CustGroupID"),
          Master({QStringLiteral("CustGroupID")}, QStringLiteral("CustGroupName"),
                 QStringLiteral("CAST(TR.CustGroupID AS nvarchar(20))"), QStringLiteral("T0108011"),
                 {QStringLiteral("CustGroupID")}, QStringLiteral("CustGroupName = TR.CustGroupName"))},
         {QStringLiteral("OGCode"), ByCode("OGCode", "OGName", "T0108101")},
         {QStringLiteral("SOCode"), ByCode("SOCode", "SOName", "T0108104")},
         {QStringLiteral("SpCode"),
          Master({QStringLiteral("SpID")}, QStringLiteral("SpName"), QStringLiteral("TR.EmpCode"), QStringLiteral("T0100025"),
                 {QStringLiteral("EmpID")}, QStringLiteral("SpCode = TR.EmpCode, SpName = TR.EmpName"))},
         {QStringLiteral("SACode"), ByCode("SACode", "SAName", "T0108103")},
         {QStringLiteral("DCCode"), ByCode("DCCode", "DCName", "T0108102")},
         {QStringLiteral("InduCode"), ByCode("InduCode", "InduDesc", "T0100007")}},
        {QStringLiteral("T0101012"), QStringLiteral("SalPartID"), QStringLiteral("SalUM"), QStringLiteral("SalPackUM")}};
    return side;
}

// The last four texts are the unit table in the order table, item key, unit, pack unit; LevelFor
// reads them by member name, so both sides share one item level.
const Side& PurchaseSide()
{
    static const Side side{
        {{QStringLiteral("SuppCode"),
          Master({QStringLiteral("SupplierID")}, QStringLiteral("SuppName"), QStringLiteral("TR.SuppCode"),
                 QStringLiteral("T0103010"), {QStringLiteral("SupplierID")},
                 QStringLiteral("SuppCode = TR.SuppCode, SuppName = TR.SuppName"))},
         {QStringLiteral("SuppGroupID"),
          Master({QStringLiteral("SuppGroupID")}, QStringLiteral("SuppGroupName"),
                 QStringLiteral("CAST(TR.SuppGroupID AS nvarchar(20))"), QStringLiteral("T0103011"),
                 {QStringLiteral("SuppGroupID")}, QStringLiteral("SuppGroupName = TR.SuppGroupName"))},
         {QStringLiteral("POCode"), ByCode("POCode", "POName", "T0103020")},
         {QStringLiteral("BuyerCode"),
          Master({QStringLiteral("BuyerID")}, QStringLiteral("Buyer"), QStringLiteral("TR.EmpCode"), QStringLiteral("T0100025"),
                 {QStringLiteral("EmpID")}, QStringLiteral("BuyerCode = TR.EmpCode, Buyer = TR.EmpName"))}},
        {QStringLiteral("T0101011"), QStringLiteral("PurPartID"), QStringLiteral("PurUM"), QStringLiteral("PurPackUM")}};
    return side;
}

// The comparison is exact, case included, and the caller gets its own copy of the level. Since
// party levels come first, a side's entry would win over a shared code of the same name.
std::optional<Level> LevelFor(const Side& side, const QString& code)
{
    for (const auto& [name, level] : side.partyLevels)
        if (name == code)
            return level;
    if (code == u"ObjType")
        return Master({code}, QStringLiteral("ObjName"), QStringLiteral("CAST(TR.ObjType AS nvarchar(10))"),
                      QStringLiteral("T0000050"), {code}, QStringLiteral("ObjName = TR.ObjName"));
    if (code == u"StateCode") {
        Level l = Master({code}, QStringLiteral("StateName"), QStringLiteral("TR.LevelCode"), QStringLiteral("T0110100"),
                         {QStringLiteral("LevelCode")}, QStringLiteral("StateName = TR.Name"));
        // The state is matched on LevelCode within one GroupID only; without this condition a
        // LevelCode that also occurs in another group could match more than one row.
        l.masterCondition = QStringLiteral("TR.GroupID = 10");
        return l;
    }
    if (code == u"DocYear" || code == u"DocQuarter")
        return Column(Level::Kind::Date, code);
    if (code == u"DocMonth")
        return Column(Level::Kind::Month, code);
    if (code == u"PartCode") {
        // The item's sales (purchase) units, in which its quantities were
        // summed; an item without such data shows its base unit.
        const UnitTable& u = side.units;
        // For sales the unit becomes "COALESCE(TU.SalUM, TR.UMCode)". PackUM has no such fallback
        // and stays null when the item has no unit row.
        Level l = Master({QStringLiteral("PartID")}, QStringLiteral("PartDesc"), QStringLiteral("TR.PartCode"),
                         QStringLiteral("T0101010"), {QStringLiteral("PartID")},
                         QStringLiteral("PartCode = TR.PartCode, PartDesc = TR.PartDesc, "
                                        "UMCode = COALESCE(TU.%1, TR.UMCode), PackUM = TU.%2, "
                                        "UMName = COALESCE(TUM.UMName, TBM.UMName), PackUMName = TPM.UMName")
                             .arg(u.unit, u.packUnit));
        // The aliases must match those in the assignments above: TU is the item's unit row, TUM
        // and TPM name its unit and pack unit, TBM names the base unit. Outer joins keep an item
        // whose unit row is absent; inner joins would drop it from the lookup.
        l.masterJoins = QStringLiteral("LEFT OUTER JOIN %1 TU ON TU.%2 = TR.PartID "
                                       "LEFT OUTER JOIN T0100045 TUM ON TUM.UMCode = TU.%3 "
                                       "LEFT OUTER JOIN T0100045 TPM ON TPM.UMCode = TU.%4 "
                                       "LEFT OUTER JOIN T0100045 TBM ON TBM.UMCode = TR.UMCode")
                            .arg(u.table, u.partKey, u.unit, u.packUnit);
        return l;
    }
    if (code == u"MCCode")
        return Master({QStringLiteral("MCID")}, QStringLiteral("MCName"), QStringLiteral("TR.MCCode"),
                      QStringLiteral("T0101001"), {QStringLiteral("MCID")},
                      QStringLiteral("MCCode = TR.MCCode, MCName = TR.MCName"));
    // The warehouse is keyed by FTCode and WHCode together, so equal warehouse codes under two
    // FTCode values stay separate. The sort code joins both, as in "A - 01".
    if (code == u"WHCode")
        return Master({QStringLiteral("FTCode"), QStringLiteral("WHCode")}, QStringLiteral("WHName"),
                      QStringLiteral("TR.FTCode + ' - ' + TR.WHCode"), QStringLiteral("T0100030"),
                      {QStringLiteral("FTCode"), QStringLiteral("WHCode")}, QStringLiteral("WHName = TR.WHName"));
    // Exactly one digit may follow the prefix: "DefProp3" passes, while "DefProp10" is refused for
    // its length.
    if (code.size() == 8 && code.startsWith(u"DefProp") && code.back().isDigit())
        return Column(Level::Kind::Property, code);
    return std::nullopt;
}

// An empty list gives false and so the header source. Properties are told by prefix alone, as the
// full check of a code lies in LevelFor. A new level that exists only on lines has to be added
// here too.
bool NeedsLines(const QStringList& codes)
{
    for (const QString& code : codes)
        if (code == u"PartCode" || code == u"MCCode" || code == u"WHCode" || code.startsWith(u"DefProp"))
            return true;
    return false;
}

} // namespace analysiskit
