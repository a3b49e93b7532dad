#pragma once
// Journal lines from voucher lines: for each chosen cash or bank account
// and currency, the voucher lines of one accounting period that touch it
// become journal lines carrying the voucher link (year, period, category,
// number, entry, line). One engine for the three journals; an ImportTarget
// names each one's providers, table, texts and whether it keeps the bank
// side's settlement and reconciliation columns.
//
// The candidate providers leave out voucher lines a line of their journal
// already names, and the journal's line rule refuses a second link under
// the account lock, so two imports of one period take each line once. A run
// writes all its lines in one server transaction or none.

#include "modules/cashbank/TillLines.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace platform {
class ClientDataSet;
}

namespace cashbank {

// The check-item fields a journal line and a voucher line share (ids, codes
// and names of supplier, customer, department, employee, site and
// warehouse, item, project, the organisations and the eight user-defined
// items); a journal keeps the project as ProjCode/ProjTitle
// (CashBankRules::LineCheckItems, the server's import reads the same list).
const QStringList& CheckItemFields();

struct ImportTarget {
    LineTable table;              // the journal table, its id class and provider
    QString candidateProvider;    // the voucher lines offered
    QString title;                // the dialog's title
    QString ownBasisCaption;      // the first import basis: "按银行科目" / "按现金科目"
    QString doneText;             // the completion message
    QString sourceOwn, sourceOffsetting;   // SourceDesc of the two bases
    bool bankSide = false;        // settlement data, CollateTag "N" and InitTag false written
};
const ImportTarget& BankJournalImport();
// The cash journal (T0211200, QX_FINDocCashJournal): no settlement or
// reconciliation columns.
const ImportTarget& CashJournalImport();

struct ImportOptions {
    int year = 0;
    int periodNo = 0;
    int basis = 0;              // 0 the line on the account, 1 the line whose offsetting account it is
    bool systemDate = false;    // "使用系统日期"
    bool todayOnly = true;      // "只引入本日凭证"
    int numCa = -1;             // -1 every category
    QString maker;
    QString numFrom, numTo;
    int approve = 2;            // 0 approved, 1 not approved, 2 all
    int posted = 2;             // 0 posted, 1 not posted, 2 all
    QDate today;                // the system date (shell value DATE)
};

struct ImportResult {
    enum Focus { None, Year, Period, Accounts };
    bool information = false;   // the message is an information (else a warning)
    Focus focus = None;
    QString message;
    int lines = 0;              // lines written
    bool imported = false;      // lines were saved
};

// The account rows (RowID, AcctID, SelectTag, AcctCode, CurrCode, AcctDesc,
// ResultDesc, BeginPeriod, LastPeriod, DeciDigit), made empty.
void CreateImportAccounts(platform::ClientDataSet& accounts);

// The run's checks before the server is asked: year and period given, the
// target period found, no selected account closed past it, an account
// selected; ResultDesc cleared and the selected accounts (code, currency)
// in grid order. Fails with the message set.
struct ImportCondition {
    QList<std::pair<QString, QString>> accounts;
    int targetPeriod = 0;
    QDate postingFrom, postingTo;
};
ImportCondition ComposeImport(const ImportTarget& target, const ImportOptions& options,
                              platform::ClientDataSet& accounts, ImportResult& result);

// The whole run: after ComposeImport's checks, one server call
// (ImportJournalLines) writes the lines by one INSERT … SELECT on the
// server in one transaction, or none; account rows get their counts in
// ResultDesc ("没有需要引入的条目！" where none was taken).
ImportResult RunImport(const ImportTarget& target, const ImportOptions& options, platform::ClientDataSet& accounts);

} // namespace cashbank
