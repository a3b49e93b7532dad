/*
 * Checks an import's options, finds its accounting period, collects the ticked accounts and sends
 * everything to the server as one call, then writes the answer into the account rows. RunImport
 * starts with ComposeImport and goes on only if the result's message is still empty; that message
 * is the sole sign of a failed check. Both work on the caller's account data set: they move its
 * cursor and rewrite ResultDesc. The targets are shared constants that supply the table and the
 * texts.
 */
#include "modules/cashbank/JournalImport.h"
#include "modules/cashbank/LineFields.h"

#include "controls/QXUtils.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/core/DateTime.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"


using platform::ClientDataSet;
using platform::Decimal;
using platform::Field;
using platform::Variant;

namespace cashbank {

const QStringList& CheckItemFields()
{
    return CashBankRules::LineCheckItems();
}

const ImportTarget& BankJournalImport()
{
    // Built on the first call and kept for the rest of the program, so callers may hold its
    // address. The values are matched to ImportTarget's members by position, so a member added in
    // the middle shifts everything after it.
    static const ImportTarget t{BankJournal(),
                                QStringLiteral("QX_FINVoucherImportToJournal"),
                                QStringLiteral(" 引入银行存款日记账：依据总账日记账条目"),
                                QStringLiteral("按银行科目"),
                                QStringLiteral("引入银行存款日记账完毕。"),
                                QStringLiteral("从总账引入，按银行科目引入"),
                                QStringLiteral("从总账引入，按对方科目引入"),
                                true};
    return t;
}

const ImportTarget& CashJournalImport()
{
    static const ImportTarget t{CashJournal(),
                                QStringLiteral("QX_FINVoucherImportToJournal"),
                                QStringLiteral(" 引入现金日记账：依据总账日记账条目"),
                                QStringLiteral("按现金科目"),
                                QStringLiteral("引入现金日记账完毕。"),
                                QStringLiteral("从总账引入，按现金科目引入"),
                                QStringLiteral("从总账引入，按对方科目引入"),
                                false};
    return t;
}

void CreateImportAccounts(ClientDataSet& accounts)
{
    // The old structure is dropped first, so the function can be called again on a data set
    // already in use.
    accounts.Close();
    accounts.ClearFields();
    auto& defs = accounts.GetFieldDefs();
    defs.Clear();
    defs.Add(QStringLiteral("RowID"), platform::FieldType::Integer);
    defs.Add(QStringLiteral("AcctID"), platform::FieldType::Integer);
    defs.Add(QStringLiteral("SelectTag"), platform::FieldType::Boolean);
    defs.Add(QStringLiteral("AcctCode"), platform::FieldType::WideString, 64);
    defs.Add(QStringLiteral("CurrCode"), platform::FieldType::WideString, 8);
    defs.Add(QStringLiteral("AcctDesc"), platform::FieldType::WideString, 128);
    defs.Add(QStringLiteral("ResultDesc"), platform::FieldType::WideString, 256);
    defs.Add(QStringLiteral("BeginPeriod"), platform::FieldType::Integer);
    defs.Add(QStringLiteral("LastPeriod"), platform::FieldType::Integer);
    defs.Add(QStringLiteral("DeciDigit"), platform::FieldType::Integer);
    accounts.CreateDataSet();
}

ImportCondition ComposeImport(const ImportTarget& target, const ImportOptions& o, ClientDataSet& accounts,
                              ImportResult& r)
{
    Q_UNUSED(target);
    ImportCondition c;
    // Anything below 1900 counts as no year entered. Year and period number are demanded even when
    // the system date picks the period.
    if (o.year < 1900) {
        r.information = true;
        r.focus = ImportResult::Year;
        r.message = QStringLiteral("没有输入凭证年。");
        return c;
    }
    if (o.periodNo <= 0) {
        r.information = true;
        r.focus = ImportResult::Period;
        r.message = QStringLiteral("没有输入期间号。");
        return c;
    }

    // The target period.
    {
        ClientDataSet p;
        p.SetRemoteServer(QXDllExport::ShellConnection);
        p.SetProviderName(QStringLiteral("QX_FINPostingPeriods"));
        // With the system date, the period is the one whose posting range contains today, whatever
        // year and number were entered. Otherwise year 2024 and period 3 give "WHERE [Year] = 2024
        // AND [No] = 3".
        p.SetCommandText(o.systemDate ? QStringLiteral("WHERE PostingFrom <= ") + IsoDateText(o.today) +
                                            QStringLiteral(" AND PostingTo >= ") + IsoDateText(o.today)
                                      : QStringLiteral("WHERE [Year] = %1 AND [No] = %2").arg(o.year).arg(o.periodNo));
        p.Open();
        if (p.IsEmpty()) {
            r.focus = ImportResult::Period;
            r.message = QStringLiteral("引入凭证期间无效。");
            return c;
        }
        c.targetPeriod = FieldInt(p, "PeriodID");
        c.postingFrom = p.FieldByName(QStringLiteral("PostingFrom")).AsDateTime().Date();
        c.postingTo = p.FieldByName(QStringLiteral("PostingTo")).AsDateTime().Date();
    }

    // The accounts selected, in grid order.
    accounts.DisableControls();
    // Clears the texts of an earlier run in all rows, ticked or not. RunImport depends on this:
    // after the call it takes an empty ResultDesc on a ticked row to mean that nothing was
    // imported for it.
    for (accounts.First(); !accounts.Eof(); accounts.Next()) {
        accounts.Edit();
        accounts.FieldByName(QStringLiteral("ResultDesc")).Clear();
        accounts.Post();
    }
    for (accounts.First(); !accounts.Eof(); accounts.Next()) {
        const Field& tag = accounts.FieldByName(QStringLiteral("SelectTag"));
        if (tag.IsNull() || !tag.AsBoolean())
            continue;
        // An account must not be imported into a period before its LastPeriod. With LastPeriod 15,
        // target period 14 is refused and 15 is accepted. One such row stops the whole run, and
        // the accounts gathered so far are thrown away.
        if (c.targetPeriod < FieldInt(accounts, "LastPeriod")) {
            r.message = QStringLiteral("引入账户第 %1 行的引入期间无效。").arg(accounts.RecNo());
            // This early return has to balance DisableControls itself.
            accounts.EnableControls();
            c.accounts.clear();
            return c;
        }
        c.accounts.append({FieldText(accounts, "AcctCode"), FieldText(accounts, "CurrCode")});
    }
    accounts.First();
    accounts.EnableControls();
    if (c.accounts.isEmpty()) {
        r.focus = ImportResult::Accounts;
        r.message = QStringLiteral("没有选择需要引入的账户。");
    }
    return c;
}

ImportResult RunImport(const ImportTarget& target, const ImportOptions& o, ClientDataSet& accounts)
{
    ImportResult r;
    const ImportCondition c = ComposeImport(target, o, accounts, r);
    if (!r.message.isEmpty())
        return r;

    QXDllExport::WaitScope wait;
    // Finds the row by code and currency together, since one account can appear once for each
    // currency. A pair that matches no row is passed over.
    const auto setResult = [&](const QString& code, const QString& curr, const QString& text) {
        const Variant key(QList<Variant>{Variant(code), Variant(curr)});
        if (accounts.Locate(QStringLiteral("AcctCode;CurrCode"), key)) {
            accounts.Edit();
            accounts.FieldByName(QStringLiteral("ResultDesc")).SetAsString(text);
            accounts.Post();
        }
    };
    // The whole run is one server call: the lines written by one
    // INSERT … SELECT in one transaction, or none.
    platform::VariantArray pairs;
    for (const auto& [code, curr] : c.accounts)
        pairs.append(Variant(platform::VariantArray{Variant(code), Variant(curr)}));
    // The values travel without names, so their order is part of the contract with
    // ImportJournalLines and can change only together with the server. An invalid date is sent as
    // an empty value.
    const platform::VariantArray options{Variant(o.year),
                                         Variant(o.periodNo),
                                         Variant(o.basis),
                                         Variant(o.systemDate),
                                         Variant(o.todayOnly),
                                         Variant(o.numCa),
                                         Variant(o.maker.trimmed()),
                                         Variant(o.numFrom),
                                         Variant(o.numTo),
                                         Variant(o.approve),
                                         Variant(o.posted),
                                         o.today.isValid() ? Variant(platform::DateTime::FromDate(o.today)) : Variant(),
                                         Variant(target.sourceOwn),
                                         Variant(target.sourceOffsetting)};
    platform::VariantArray answer;
    try {
        answer = QXDllExport::CallServer(QStringLiteral("ImportJournalLines"),
                                         {Variant(target.table.table), Variant(options), Variant(pairs)})
                     .ToArray();
    } catch (const platform::Error& e) {
        // The server's text becomes the message and information stays false, so it counts as a
        // warning. The account rows keep their cleared results.
        r.message = e.Message();
        return r;
    }
    // The answer is a pair: the total number of lines, then one entry of code, currency, voucher
    // count and line count for an account. An entry of "1002", "RMB", 3, 7 is shown as 3 vouchers
    // and 7 lines. A wrong outer size throws to the caller, while an entry of another length is
    // skipped.
    if (answer.size() != 2)
        throw platform::Error(QStringLiteral("服务器对引入凭证分录的回答无效。"));
    for (const Variant& row : answer[1].ToArray()) {
        const platform::VariantArray v = row.ToArray();
        if (v.size() == 4)
            setResult(v[0].ToString(), v[1].ToString(),
                      QStringLiteral("凭证数目为：%1；引入条目数为%2；").arg(v[2].ToInt()).arg(v[3].ToInt()));
    }
    for (accounts.First(); !accounts.Eof(); accounts.Next()) {
        const Field& tag = accounts.FieldByName(QStringLiteral("SelectTag"));
        if (!tag.IsNull() && tag.AsBoolean() && FieldText(accounts, "ResultDesc").isEmpty()) {
            accounts.Edit();
            accounts.FieldByName(QStringLiteral("ResultDesc")).SetAsString(QStringLiteral("没有需要引入的条目！"));
            accounts.Post();
        }
    }
    accounts.First();
    r.lines = answer[0].ToInt();
    // A run that found nothing also ends with the completion text. The imported flag is what tells
    // the caller whether there is anything to reload.
    r.imported = r.lines > 0;
    r.information = true;
    r.message = target.doneText;
    return r;
}

} // namespace cashbank
