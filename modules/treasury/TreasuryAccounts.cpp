/*
 * Fills two linked look-up datasets from one query: accounts keeps one row per ledger account,
 * currencies keeps the account-and-currency rows behind it. OpenBankAccounts has to run first,
 * because ChooseAccountCurrency only refilters and positions the copy made there. Both methods
 * prefer the system currency held in QXDllExport::SysValues.
 */
#include "modules/treasury/TreasuryAccounts.h"

#include "framework/QXDllExport.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

#include <QSet>

using platform::ClientDataSet;
using platform::Field;
using platform::Variant;

namespace treasury {

bool OpenBankAccounts(ClientDataSet& accounts, ClientDataSet& currencies, const QString& commandText)
{
    accounts.SetCommandText(commandText);
    accounts.Open();
    const bool any = !accounts.IsEmpty();
    if (!any) {
        accounts.Append();
        for (const char* f : {"CAccountID", "AcctID"})
            accounts.FieldByName(QLatin1String(f)).SetAsInteger(-100);
        for (const char* f : {"CurrCode", "CurrName", "AcctCode", "AcctName", "FullName", "AcctCodeName"}) {
            Field& field = accounts.FieldByName(QLatin1String(f));
            field.SetReadOnly(false);
            field.SetAsString(QStringLiteral("无"));
        }
        accounts.FieldByName(QStringLiteral("AcctDC")).SetAsString(QStringLiteral("D"));
        if (Field* f = accounts.FindField(QStringLiteral("BalanceDC")))
            f->SetAsString(QStringLiteral("D"));
        accounts.FieldByName(QStringLiteral("DeciDigit")).SetAsInteger(0);
        accounts.Post();
    }
    // The copy is taken before the loop below removes repeats. With rows (5, CNY), (5, USD) and
    // (7, CNY), currencies keeps all three while accounts ends with 5 and 7.
    currencies.SetData(accounts.Data());
    currencies.SetFilter(QStringLiteral("AcctID = -1"));
    currencies.SetFiltered(true);
    QSet<int> seen;
    accounts.First();
    const Field& id = accounts.FieldByName(QStringLiteral("AcctID"));
    while (!accounts.Eof()) {
        // Delete leaves the following row current, so Next is skipped here; calling it as well
        // would pass over a row unchecked.
        if (seen.contains(id.AsInteger())) {
            accounts.Delete();
            continue;
        }
        seen.insert(id.AsInteger());
        accounts.Next();
    }
    // Merging makes the placeholder and the deletions part of the base state, so neither remains
    // as a pending change.
    accounts.MergeChangeLog();
    if (!accounts.Locate(QStringLiteral("CurrCode"), Variant(QXDllExport::SysValues.SysCur)))
        accounts.Last();
    return any;
}

QString ChooseAccountCurrency(ClientDataSet& accounts, ClientDataSet& currencies, const Variant& acct, const Variant& shown)
{
    const bool known = !acct.IsEmpty() && accounts.Locate(QStringLiteral("AcctID"), acct);
    currencies.SetFilter(QStringLiteral("AcctID = %1").arg(known ? acct.ToInt() : -1));
    if (currencies.IsEmpty())
        return {};
    if (shown.IsEmpty() || !currencies.Locate(QStringLiteral("CurrCode"), shown))
        if (!currencies.Locate(QStringLiteral("CurrCode"), Variant(QXDllExport::SysValues.SysCur)))
            currencies.First();
    return currencies.FieldByName(QStringLiteral("CurrCode")).AsString();
}

} // namespace treasury
