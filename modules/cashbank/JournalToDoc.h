#pragma once
// Vouchers from journal lines: one two-line draft voucher per selected
// journal line, or one voucher for all of them whose lines are merged and
// netted by the options ticked; the covered journal lines are linked back
// to the voucher line that carries each (line 0 when netting removed it).
// One engine for the bank journal, the cash journal and the running
// ledger: the journal table is the parameter.
//
// A run is one server transaction: every voucher goes through the voucher
// save path (the 2101 before-hook, header and lines, the after-hook that
// checks the number and gives the index under the voucher lock); every
// link statement is a batch declared under 2101 that writes its journal
// table, and a failure anywhere rolls everything back. Ids and numbers are
// taken for all vouchers before the first is saved (numbers are never
// taken after the voucher lock). Each voucher made balances: Σ ItDebit =
// Σ ItCredit = DocDebit = DocCredit; a summarised run whose lines net to
// nothing makes no voucher. No voucher lands in a period before the
// ledger's current one (read again in the run). Vouchers carry ForType
// "Cash", DocStatus "CG".

#include <QString>
#include <QStringList>

namespace platform {
class ClientDataSet;
}

namespace cashbank {

struct ToDocOptions {
    int numCa = 0;           // the category of the new vouchers (0: none chosen)
    QString numCaText;       // its caption, for the log
    bool perLine = true;     // one voucher per line, else one for all
    bool mergeOwn = false;          // ckOption1 "汇总现金与银行科目"
    bool mergeOffsetting = false;   // ckOption2 "汇总对方科目"
    bool net = false;               // ckOption3 "借贷方汇总相抵"
    bool samePayment = false;       // ckOption4 settlement method and date equal
    bool sameExplanation = false;   // ckOption5
    bool mergeDebits = false;       // ckOption6 "汇总借方"
    bool mergeCredits = false;      // ckOption7 "汇总贷方"
    bool alternate = true;          // "借贷借贷" (else "借借贷贷")
    bool includeAcctCode = false;   // IncludeAcctCode of the session
};

// The OK button's state for the options (UpdateOkState).
bool ToDocOptionsValid(const ToDocOptions& options);

struct ToDocResult {
    bool ok = false;
    int count = 0;     // vouchers made
    QString log;       // one line per journal line (or the failure)
};

// Makes the vouchers of the selected journal lines in `source` (the
// journal list's rows, in selection order) and links them in `table`
// ("T0211400", "T0211200", "T0211300"). Nothing is left when it fails.
ToDocResult MakeVouchers(const ToDocOptions& options, platform::ClientDataSet& source, const QString& table);

// The "删单" batch work: the drafts with ForType "Cash" among the vouchers
// of the given entries, re-read in one transaction with their state,
// deleted through the voucher providers (lines, cash-flow rows, headers:
// the server's bill rule checks draft and maker) and cleaned up by the
// voucher deletion batch (voucher lock, write-off records, the four
// journals' references). Returns the vouchers deleted; raises the server's
// text (everything rolled back).
int DeleteMadeVouchers(const QList<int>& docEntries);

} // namespace cashbank
