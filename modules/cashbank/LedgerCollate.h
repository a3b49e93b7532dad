#pragma once
// The cashier's journal set against the general ledger for one account and
// currency over a date range, without widgets: four rows (ItemCode "01"
// opening, "02" debits, "03" credits, "04" closing), each with the
// cashier's figure (from the journal lines), the ledger's (posted
// balances and voucher lines) and their difference, zeros stored as NULL.
//
// Openings: the cashier's from the latest cashier closing before the range
// (lines of later periods), else from the account's start row (lines from
// its start period on); the ledger's from the posted balance of the last
// period before the range (later periods' vouchers), or, while the ledger
// is still in its first period, that period's opening balance (its
// vouchers counted). Voucher drafts made by hand (DocStatus "CG", AutoTag
// other than "Y") are left out. When the collation rows provider holds
// stored rows of the latest stored period before the range, they are
// shown instead, their openings as stored, with lines after that period
// on the cashier side and after the ledger's previous period on the other.
//
// The bank and the cash side differ only in the journal's sum provider.

#include "platform/core/Decimal.h"

#include <QDate>
#include <QString>

namespace platform {
class ClientDataSet;
}

namespace cashbank::glcollate {

struct Side {
    QString journalSum;   // "QX_TreasuryJournalSum" (bank) or "QX_TillJournalSum" (cash)
};
Side BankSide();
Side CashSide();

struct Request {
    QString acctCode, acctName, acctDC, currCode;
    int acctID = 0;   // the ledger account of acctCode
    int deciDigit = 2;
    QString format;
    QDate begin, end;
    int glNowPeriodID = 0, glStartPeriodID = 0;
};

// Fills rows (on the collation rows provider QX_TillCollate) for request.
void Compute(platform::ClientDataSet& rows, const Side& side, const Request& request);

} // namespace cashbank::glcollate
