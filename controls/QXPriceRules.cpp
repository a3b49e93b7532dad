/*
 * Computes prices in exact decimal arithmetic: rounding by a method code, a net price and a taxed
 * price. The text form of the rounding parses its code and hands the result to the parsed form, so
 * a caller with many values can parse once. Nothing is kept between calls.
 */
#include "controls/QXPriceRules.h"

#include "platform/core/Errors.h"

#include <QStringList>

using platform::Decimal;

namespace QXUtils {

RoundMethod ParseRoundMethod(const QString& method)
{
    const QString code = method.trimmed();
    RoundMethod parsed;
    if (code.isEmpty() || code == u"N")
        return parsed;
    // "d" or "d.5": the decimals before the first point.
    const qsizetype point = code.indexOf(u'.');
    bool ok = false;
    // Only the part before the point must be a number: "2.5" gives digits 2 with steps of five,
    // while ".5" leaves an empty part and throws.
    const int d = (point < 0 ? QStringView(code) : QStringView(code).left(point)).toInt(&ok);
    if (!ok || d < 0 || d > 38)
        throw platform::ConversionError(QStringLiteral("“%1”不是有效的舍入方式").arg(method));
    parsed.digits = d;
    parsed.fives = code.contains(QLatin1String(".5"));
    return parsed;
}

Decimal RoundByMethod(const RoundMethod& method, const Decimal& value)
{
    if (method.digits < 0)
        return value;
    const int d = method.digits;
    if (!method.fives)
        return value.Round(d);
    // Steps of 5 units in the d-th decimal, on the magnitude.
    Decimal::Wide ten = 1;
    for (int i = 0; i < d; ++i)
        ten *= 10;
    const Decimal scale = Decimal::FromUnits(ten, 0);
    const Decimal scaled = (value.Sign() < 0 ? -value : value) * scale;
    Decimal::Wide unit = 1;
    for (int i = 0; i < scaled.Scale(); ++i)
        unit *= 10;
    // With code "1.5", 12.37 scales to 123.7, so whole is 123, e is 120 and r is 3.7. That lies
    // between 2.5 and 7.5, so step is 5 and the result is 125 / 10 = 12.5.
    const Decimal::Wide whole = scaled.Units() / unit;
    const Decimal e = Decimal::FromUnits(whole / 10 * 10, 0);
    const Decimal r = scaled - e;
    Decimal step;
    if (r >= Decimal::FromUnits(75, 1))
        step = Decimal::FromInteger(10);
    else if (r >= Decimal::FromUnits(25, 1))
        step = Decimal::FromInteger(5);
    const Decimal result = Decimal::Divide(e + step, scale, d);
    return value.Sign() < 0 ? -result : result;
}

Decimal RoundByMethod(const QString& method, const Decimal& value)
{
    return RoundByMethod(ParseRoundMethod(method), value);
}

Decimal NetPrice(const Decimal& price, const Decimal& discPrcnt, int digits)
{
    // The factor 0.01 avoids a division: 200 less 15 percent is 200 - 15 * 200 * 0.01 = 170.
    const Decimal net = price - discPrcnt * price * Decimal::FromUnits(1, 2);
    return digits >= 0 ? net.Round(digits) : net;
}

Decimal TaxedPrice(const Decimal& price, const Decimal& taxPrcnt, int digits)
{
    const Decimal taxed = price + price * taxPrcnt * Decimal::FromUnits(1, 2);
    return digits >= 0 ? taxed.Round(digits) : taxed;
}

} // namespace QXUtils
