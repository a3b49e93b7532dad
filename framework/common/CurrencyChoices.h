#pragma once
// The rows a currency list of a query's conditions offers before the
// currencies of the account set.

namespace platform {
class ClientDataSet;
}

namespace CurrencyChoices {

// The currency list's first row "ALLCUR" "(综合本位币)" (all currencies in
// the home currency) and, with eachCurrency, "ALLCUR_A" "(所有货币)" (all
// currencies, each line in its own too) second, kept as data, not as
// pending changes; the list is left on its first row. The list is open and
// has the fields CurrCode and CurrName.
void InsertAllCurrencies(platform::ClientDataSet& currencies, bool eachCurrency = false);

} // namespace CurrencyChoices
