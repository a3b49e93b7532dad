/*
 * Puts one or two collective choices ahead of the rows already in a currency list.
 */
#include "framework/common/CurrencyChoices.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

namespace CurrencyChoices {

void InsertAllCurrencies(platform::ClientDataSet& currencies, bool eachCurrency)
{
    // Each row goes before the current one: the last inserted comes first.
    const auto insert = [&currencies](const QString& code, const QString& name) {
        currencies.Insert();
        currencies.FieldByName(QStringLiteral("CurrCode")).SetValue(platform::Variant(code));
        currencies.FieldByName(QStringLiteral("CurrName")).SetValue(platform::Variant(name));
        currencies.Post();
    };
    // With eachCurrency, a list of CNY and USD becomes ALLCUR, ALLCUR_A, CNY, USD.
    currencies.First();
    if (eachCurrency)
        insert(QStringLiteral("ALLCUR_A"), QStringLiteral("(所有货币)"));
    insert(QStringLiteral("ALLCUR"), QStringLiteral("(综合本位币)"));
    // The merge covers the whole log, so changes pending before the call become plain data too.
    currencies.MergeChangeLog();
    currencies.First();
}

} // namespace CurrencyChoices
