/*
 * Creates and reads option packets, which are one-row client datasets kept as XML text, and builds
 * number format masks. Switches are characters of a string, "1" for on, at positions counted from
 * 1; BuildFinanceString writes such a string and SwitchOn reads one. Both load functions replace
 * what the passed dataset held and leave it with a row even for blank text. The mask functions
 * work on their arguments alone and share DecimalDigits for the decimal part.
 */
#include "modules/navhub/AccountSetOptions.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

#include <algorithm>

using platform::ClientDataSet;
using platform::FieldType;
using platform::Variant;

namespace AccountSetOptions {

// The positions in use are 1 to 21, 51 and 52. The list is built on the first call and lives as
// long as the program, so the returned reference stays valid.
const QList<int>& FinanceSwitches()
{
    static const QList<int> positions = [] {
        QList<int> p;
        for (int i = 1; i <= 21; ++i)
            p << i;
        p << 51 << 52;
        return p;
    }();
    return positions;
}

const QList<int>& FreshFinanceSwitches()
{
    static const QList<int> positions{5, 6, 8, 21, 52};
    return positions;
}

// A position outside the string reads as off. A short string is therefore fine: its missing
// switches count as "0".
bool SwitchOn(const QString& text, int position)
{
    return position >= 1 && position <= text.size() && text.at(position - 1) == u'1';
}

// Positions that are not finance switches are dropped: {5, 30} sets only the fifth character, at
// index 4. The filter also bounds the index, as the highest position, 52, writes index 51.
QString BuildFinanceString(const QList<int>& on)
{
    QString text(FinanceStringLength, u'0');
    for (int p : on)
        if (FinanceSwitches().contains(p))
            text[p - 1] = u'1';
    return text;
}

namespace {

// The old fields and definitions have to go first, otherwise a dataset used before would keep them
// beside the two added here.
void DefineOptionFields(ClientDataSet& ds)
{
    ds.Close();
    ds.ClearFields();
    ds.GetFieldDefs().Clear();
    ds.GetFieldDefs().Add(QStringLiteral("VerNo"), FieldType::WideString, 32);
    ds.GetFieldDefs().Add(QStringLiteral("BooleanStr"), FieldType::WideString, 512);
    ds.CreateDataSet();
}

} // namespace

QString NewOptionPacket()
{
    ClientDataSet ds;
    DefineOptionFields(ds);
    ds.Append();
    ds.FieldByName(QStringLiteral("VerNo")).SetAsString(QStringLiteral("7.13.23"));
    ds.FieldByName(QStringLiteral("BooleanStr")).SetAsString(QString(FreshStringLength, u'0'));
    ds.Post();
    // Makes the row part of the base data, so that the packet does not carry it as a pending
    // insert.
    ds.MergeChangeLog();
    return ds.XMLData();
}

void LoadOptionPacket(ClientDataSet& ds, const QString& text)
{
    ds.Close();
    ds.SetXMLData(text.trimmed().isEmpty() ? NewOptionPacket() : text);
    if (ds.IsEmpty()) {
        // A packet without its row gets a fresh one, so every switch reads "0".
        ds.Append();
        ds.FieldByName(QStringLiteral("VerNo")).SetAsString(QStringLiteral("7.13.23"));
        ds.FieldByName(QStringLiteral("BooleanStr")).SetAsString(QString(FreshStringLength, u'0'));
        ds.Post();
        ds.MergeChangeLog();
    }
}

// Gives six places: n fixed ones, then optional ones. 2 gives "00####"; a negative n counts as 0
// and anything above 6 as 6.
QString DecimalDigits(int n)
{
    n = std::clamp(n, 0, 6);
    return QString(n, u'0') + QString(6 - n, u'#');
}

// With 2 decimals, "," and "." the result is ",0.00####;-,0.00####". The part after the semicolon
// is for negative numbers.
QString NumberMask(int decimals, const QString& kilo, const QString& radix)
{
    const QString section = kilo + u'0' + radix + DecimalDigits(decimals);
    return section + QStringLiteral(";-") + section;
}

QString PercentMask(int decimals, const QString& kilo, const QString& radix)
{
    const QString section = kilo + u'0' + radix + DecimalDigits(decimals) + u'%';
    return section + QStringLiteral(";-") + section;
}

// The smaller of the two digit counts wins, and the code goes before the symbol if both are asked
// for. In the symbol form the minus stands between symbol and number, as in "$-,0.00####".
QString CurrencyMask(int deciDigit, int moneyLength, const QString& kilo, const QString& radix, bool showCode,
                     bool showSymbol, const QString& code, const QString& symbol)
{
    const QString number = kilo + u'0' + radix + DecimalDigits(std::min(deciDigit, moneyLength));
    if (showCode)
        return number + u' ' + code + QStringLiteral(";-") + number + u' ' + code;
    if (showSymbol)
        return symbol + number + u';' + symbol + u'-' + number;
    return number + QStringLiteral(";-") + number;
}

// Builds the full set of fields with default texts first and then lays the stored values over
// them. An older or partial packet thus keeps the defaults for what it lacks.
void LoadCustomPacket(ClientDataSet& ds, const QString& stored)
{
    ds.Close();
    ds.ClearFields();
    ds.GetFieldDefs().Clear();
    for (int i = 0; i <= 9; ++i)
        ds.GetFieldDefs().Add(QStringLiteral("DefProp%1").arg(i), FieldType::WideString, 64);
    for (int i = 0; i <= 9; ++i)
        ds.GetFieldDefs().Add(QStringLiteral("CheckID%1").arg(i), FieldType::Integer);
    for (int i = 0; i <= 9; ++i)
        ds.GetFieldDefs().Add(QStringLiteral("Factor%1").arg(i), FieldType::WideString, 64);
    for (int i = 1; i <= 20; ++i)
        ds.GetFieldDefs().Add(QStringLiteral("PartProp%1").arg(i), FieldType::WideString, i == 16 ? 16 : 32);
    ds.CreateDataSet();
    ds.Append();
    for (int i = 0; i <= 9; ++i) {
        ds.FieldByName(QStringLiteral("DefProp%1").arg(i)).SetAsString(QStringLiteral("属性 %1").arg(i));
        ds.FieldByName(QStringLiteral("CheckID%1").arg(i)).SetAsInteger(0);
        ds.FieldByName(QStringLiteral("Factor%1").arg(i)).SetAsString(QStringLiteral("因子 %1").arg(i));
    }
    for (int i = 1; i <= 20; ++i)
        ds.FieldByName(QStringLiteral("PartProp%1").arg(i)).SetAsString(QStringLiteral("存货属性 %1").arg(i).left(i == 16 ? 16 : 32));
    if (!stored.trimmed().isEmpty()) {
        ClientDataSet old;
        old.SetXMLData(stored);
        if (!old.IsEmpty()) {
            old.First();
            // Matches by name, not by position. Stored fields unknown here are skipped, and only
            // the first stored row is used.
            for (int i = 0; i < old.FieldCount(); ++i)
                if (platform::Field* f = ds.FindField(old.Fields(i).FieldName()))
                    f->SetValue(old.Fields(i).Value());
        }
    }
    ds.Post();
    ds.MergeChangeLog();
}

} // namespace AccountSetOptions
