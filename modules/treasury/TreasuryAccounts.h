#pragma once
// The account and currency look-ups of the bank lists (the journal and
// statement lists, the opening-item lists): the active bank accounts of
// QX_TillAccount reduced to one row per ledger account, and beside them
// every account-and-currency row, filtered to the chosen account.

#include <QString>

namespace platform {
class ClientDataSet;
class Variant;
} // namespace platform

namespace treasury {

// Opens accounts with commandText; without rows appends the placeholder
// "无" (keys −100, direction "D", 0 digits), which is never stored. Copies
// every row into currencies (filtered to no account), reduces accounts to
// the first row of each AcctID and positions it on the local currency
// (else the last row). Answers whether real accounts were read.
bool OpenBankAccounts(platform::ClientDataSet& accounts, platform::ClientDataSet& currencies, const QString& commandText);

// Filters currencies to the rows of account acct (none when accounts has
// not that account) and positions them on shown, else the local currency,
// else the first row. Answers the currency found, empty without rows.
QString ChooseAccountCurrency(platform::ClientDataSet& accounts, platform::ClientDataSet& currencies,
                              const platform::Variant& acct, const platform::Variant& shown);

} // namespace treasury
