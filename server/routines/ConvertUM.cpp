/*
 * Supplies the scalar function ConvertUM in two forms that have to give the same results: Convert,
 * a C++ body run on the statement's connection, and PgDefinition, the same rules as a PL/pgSQL
 * function. Both settle the cases that need no conversion rows first, then find a factor for each
 * unit and round once at the end. ConvertUMFunction packs the two into one description for the
 * registry. A change of rule, limit or message in one form has to be made in the other as well.
 */
#include "server/routines/ConvertUM.h"

#include "platform/core/Decimal.h"
#include "platform/core/Errors.h"
#include "platform/sql/GatewayQuery.h"
#include "platform/sql/SqlRewriter.h"
#include "server/routines/UnitConversion.h"

using platform::Decimal;
using platform::Variant;

namespace UnitConversion {

namespace {

// An empty value becomes an empty code, which Convert treats like a blank one.
QString Code(const Variant& v)
{
    return v.IsEmpty() ? QString() : v.ToString();
}

// Blanks alone count as no unit, as the rtrim and the comparison with '' do in the PL/pgSQL text.
bool Blank(const QString& code)
{
    return code.trimmed().isEmpty();
}

// The order of the checks is part of the result: an empty quantity returns NULL even when a unit
// code is too long, and a code that is too long fails even when the other one is blank.
Variant Convert(platform::sql::Connection& connection, const QList<Variant>& args)
{
    if (args.value(3).IsEmpty())
        return Variant::Null();
    // The item matters only once factors are looked up, so an empty one does no harm when the
    // early return below is taken.
    const int partID = args.value(0).IsEmpty() ? 0 : args.value(0).ToInt();
    const QString from = Code(args.value(1));
    const QString to = Code(args.value(2));
    const Decimal qty = Decimal::FromVariant(args.value(3));
    // The length is taken before any trimming, so trailing blanks count. With both codes too long,
    // the from unit is the one named. The PL/pgSQL text has its own literal 8, which does not
    // follow MaxUnitCodeLength.
    for (const QString& code : {from, to})
        if (code.size() > MaxUnitCodeLength)
            throw platform::SqlError(
                QStringLiteral("计量单位代码“%1”超过 %2 个字符。").arg(code).arg(MaxUnitCodeLength));
    // No conversion row is read here, so even an item without any gets its quantity back, only
    // rounded: 1.2345678 gives 1.234568.
    if (Blank(from) || Blank(to) || SameUnit(from, to))
        return qty.Round(ResultScale).ToVariant();
    platform::sql::SqlRewriter rewriter(connection.BackendKind(), &connection.Types());
    platform::sql::GatewayQuery query(connection, rewriter);
    // The from unit first: its failure is the one reported.
    const Factor fromFactor = BaseUnitsPer(query, partID, from);
    // The from factor has its own statement because C++ leaves the order in which arguments are
    // evaluated open. A factor is kept as a pair because a quotient such as 1/3 has no exact
    // decimal: 2 of a unit worth 1 base unit per 3, expressed in the base unit, is 2 * 1 / 3,
    // rounded once to 0.666667.
    return ConvertQty(qty, fromFactor, BaseUnitsPer(query, partID, to)).ToVariant();
}

// The same rules in PL/pgSQL: per unit, the item's row of that unit (Gene,
// else Denom / Mole), its base unit (1), else through a row of the unit's
// dimension and the dimension's standard rows. Factors are kept as the
// pairs (units, per) and divided once at 30 decimals before the rounding.
// Codes compare under "C", lower-cased and without trailing blanks.
const char* const PgDefinition = R"SQL(CREATE OR REPLACE FUNCTION ConvertUM(PartID integer, SUMCode text, DUMCode text, Qty numeric) RETURNS numeric
LANGUAGE plpgsql STABLE AS $$
DECLARE
  codes text[] := ARRAY[rtrim(SUMCode COLLATE "C"), rtrim(DUMCode COLLATE "C")];
  fu numeric[] := ARRAY[1, 1]::numeric[];
  fp numeric[] := ARRAY[1, 1]::numeric[];
  su numeric[];
  sp numeric[];
  code text;
  dim text;
  r record;
  ir record;
  i integer;
  j integer;
BEGIN
  IF Qty IS NULL THEN RETURN NULL; END IF;
  FOR i IN 1..2 LOOP
    IF length(CASE i WHEN 1 THEN SUMCode ELSE DUMCode END) > 8 THEN
      RAISE EXCEPTION '计量单位代码“%”超过 8 个字符。', CASE i WHEN 1 THEN SUMCode ELSE DUMCode END;
    END IF;
  END LOOP;
  IF coalesce(codes[1], '') = '' OR coalesce(codes[2], '') = '' OR lower(codes[1]) = lower(codes[2]) THEN
    RETURN round(Qty, 6);
  END IF;
  FOR i IN 1..2 LOOP
    code := codes[i];
    SELECT * INTO r FROM T0100046 c WHERE c.PartID = ConvertUM.PartID
      AND lower(rtrim(c.UMCode COLLATE "C")) = lower(code) ORDER BY c.ALTID LIMIT 1;
    IF FOUND THEN
      IF r.Gene > 0 THEN fu[i] := r.Gene; fp[i] := 1;
      ELSIF r.Mole > 0 AND r.Denom > 0 THEN fu[i] := r.Denom; fp[i] := r.Mole;
      ELSE RAISE EXCEPTION '存货［%］没有计量单位“%”的换算关系。', PartID, code;
      END IF;
    ELSIF EXISTS (SELECT 1 FROM T0100046 c WHERE c.PartID = ConvertUM.PartID
                  AND lower(rtrim(c.BaseUM COLLATE "C")) = lower(code)) THEN
      fu[i] := 1; fp[i] := 1;
    ELSIF NOT EXISTS (SELECT 1 FROM T0100046 c WHERE c.PartID = ConvertUM.PartID) THEN
      RAISE EXCEPTION '存货［%］没有计量单位“%”的换算关系。', PartID, code;
    ELSE
      SELECT u.UMCase::text AS UMCase INTO r FROM T0100045 u
        WHERE lower(rtrim(u.UMCode COLLATE "C")) = lower(code) LIMIT 1;
      IF NOT FOUND THEN RAISE EXCEPTION '计量单位“%”不存在。', code; END IF;
      dim := rtrim(coalesce(r.UMCase, '') COLLATE "C");
      IF dim = '' OR upper(dim) = 'Q' THEN
        RAISE EXCEPTION '存货［%］没有计量单位“%”的换算关系。', PartID, code;
      END IF;
      SELECT * INTO ir FROM T0100046 c WHERE c.PartID = ConvertUM.PartID
        AND lower(rtrim(c.UMCase COLLATE "C")) = lower(dim) ORDER BY c.ALTID LIMIT 1;
      IF NOT FOUND THEN RAISE EXCEPTION '存货［%］没有计量单位“%”的换算关系。', PartID, code; END IF;
      IF ir.Gene > 0 THEN fu[i] := ir.Gene; fp[i] := 1;
      ELSIF ir.Mole > 0 AND ir.Denom > 0 THEN fu[i] := ir.Denom; fp[i] := ir.Mole;
      ELSE RAISE EXCEPTION '存货［%］没有计量单位“%”的换算关系。', PartID, ir.UMCode;
      END IF;
      -- The standard factors of the unit (1) and of the item's row (2).
      su := ARRAY[1, 1]::numeric[];
      sp := ARRAY[1, 1]::numeric[];
      FOR j IN 1..2 LOOP
        code := CASE j WHEN 1 THEN codes[i] ELSE rtrim(ir.UMCode COLLATE "C") END;
        SELECT * INTO r FROM T0100046 c WHERE c.PartID IS NULL AND lower(rtrim(c.UMCase COLLATE "C")) = lower(dim)
          AND lower(rtrim(c.UMCode COLLATE "C")) = lower(code) ORDER BY c.ALTID LIMIT 1;
        IF FOUND THEN
          IF r.Gene > 0 THEN su[j] := r.Gene; sp[j] := 1;
          ELSIF r.Mole > 0 AND r.Denom > 0 THEN su[j] := r.Denom; sp[j] := r.Mole;
          ELSE RAISE EXCEPTION '存货［%］没有计量单位“%”的换算关系。', PartID, code;
          END IF;
        ELSIF NOT EXISTS (SELECT 1 FROM T0100046 c WHERE c.PartID IS NULL
                            AND lower(rtrim(c.UMCase COLLATE "C")) = lower(dim)
                            AND lower(rtrim(c.BaseUM COLLATE "C")) = lower(code))
          AND NOT EXISTS (SELECT 1 FROM T0100045 u WHERE lower(rtrim(u.UMCode COLLATE "C")) = lower(code)
                            AND lower(rtrim(u.UMCase COLLATE "C")) = lower(dim) AND u.FixTag = 1) THEN
          RAISE EXCEPTION '存货［%］没有计量单位“%”的换算关系。', PartID, code;
        END IF;
      END LOOP;
      -- unit / row standard * item row
      fu[i] := su[1] * sp[2] * fu[i];
      fp[i] := sp[1] * su[2] * fp[i];
    END IF;
  END LOOP;
  RETURN round((Qty * fu[1] * fp[2])::numeric(80, 30) / (fp[1] * fu[2]), 6);
END
$$)SQL";

} // namespace

platform::sql::ScalarFunction ConvertUMFunction()
{
    platform::sql::ScalarFunction f;
    // The PL/pgSQL body qualifies its parameter as ConvertUM.PartID to tell it from the column
    // PartID, so a new name has to be carried into the CREATE line and all those references too.
    f.name = QStringLiteral("ConvertUM");
    // Matches the four values Convert reads by position and the four parameters of the PL/pgSQL
    // function.
    f.argCount = 4;
    // The same four arguments can give another result once a row changes, so a result must not be
    // treated as fixed; STABLE in the PL/pgSQL text says the same for one statement.
    f.deterministic = false;   // reads the conversion rows
    f.connectionBody = Convert;
    // The text holds Chinese messages, hence the UTF-8 decoding. Its dimension branch reaches a
    // unit through another unit's item row: if the item's row says 1 kg is 4 base units and the
    // standard rows give g 1 and kg 1000, then 1 g is 1 * 4 / 1000 = 0.004 base units.
    f.pgDefinition = QString::fromUtf8(PgDefinition);
    return f;
}

} // namespace UnitConversion
