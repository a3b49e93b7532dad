#pragma once
// The account set's option packets, switches and number masks, as the
// parameter wizard builds them: the six option packets (one row: VerNo and
// BooleanStr, one "0"/"1" per switch), the finance string of the finance
// and cashier switches, the masks of rates, quantities, percentages and
// currencies from the display row, and the item custom-field packet.

#include <QList>
#include <QString>

namespace platform {
class ClientDataSet;
}

namespace AccountSetOptions {

// The finance and cashier switch positions the wizard offers (counted from
// 1): 1 … 21, 51 and 52.
const QList<int>& FinanceSwitches();
// The switches a fresh configuration turns on: 5, 6, 8, 21 and 52.
const QList<int>& FreshFinanceSwitches();
// The length of the finance string the wizard writes.
constexpr int FinanceStringLength = 500;
// The length of BooleanStr in a packet made afresh.
constexpr int FreshStringLength = 512;

// "0" or "1" at position (from 1) of text; false when shorter.
bool SwitchOn(const QString& text, int position);
// FinanceStringLength characters "0", with "1" at each position of on
// that the wizard offers (others are ignored).
QString BuildFinanceString(const QList<int>& on);

// A fresh option packet's text: VerNo "7.13.23", BooleanStr 512 × "0".
QString NewOptionPacket();
// The dataset of an option packet's text (a fresh packet for an empty text).
void LoadOptionPacket(platform::ClientDataSet& ds, const QString& text);

// n zeros and then "#" up to six characters (n clamped to 0 … 6).
QString DecimalDigits(int n);
// K "0" R Z(n) ";-" K "0" R Z(n): rates and quantities.
QString NumberMask(int decimals, const QString& kilo, const QString& radix);
// The same with "%" after each section.
QString PercentMask(int decimals, const QString& kilo, const QString& radix);
// A currency's mask with n = min(deciDigit, moneyLength): the code after
// the amount when showCode, else the symbol before it when showSymbol,
// else the plain number.
QString CurrencyMask(int deciDigit, int moneyLength, const QString& kilo, const QString& radix, bool showCode,
                     bool showSymbol, const QString& code, const QString& symbol);

// The item custom-field packet: one row of DefProp0 … 9, CheckID0 … 9,
// Factor0 … 9 and PartProp1 … 20 with their defaults; every field of the
// stored packet text whose name the new row has overrides its default.
void LoadCustomPacket(platform::ClientDataSet& ds, const QString& stored);

} // namespace AccountSetOptions
