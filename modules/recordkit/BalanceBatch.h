#pragma once
// The batch of the supplier and customer balance tables (TBalanceTableForm),
// one text for both twins: the source rows are the side's provider
// (QX_PurBalanceSource / QX_SalBalanceSource, read through its token, so the
// session's access filters hold), each carrying its opening and range
// amounts; the batch keeps the rows of the party condition, the state and
// the open-delivery switch, sums each party's opening (rows before the
// range, and the opening documents whatever their date) and range rows,
// computes the closing balance (opening + credit - debit for payables,
// opening + debit - credit for receivables) and the open document amount
// (opening open amount + the range's), with every zero stored as NULL.

#include "modules/recordkit/RecordParty.h"

#include <QDate>
#include <QString>

namespace recordkit {

struct BalanceBatchSpec {
    const PartySide* party = nullptr;
    int objType = 0;
    QString table;           // "#TPurSuppBalance"
    QString sourceProvider;  // "QX_PurBalanceSource"
    QString balanceField;    // "SuppBalance"
    bool creditBalance = true;   // closing = opening + credit - debit
    QDate begin;
    QDate end;
    QString partyText;       // code prefix or part of the name (empty: every party)
    bool includeDeliveries = true;
    bool includeDrafts = false;
};

QString BalanceBatch(const BalanceBatchSpec& spec);

} // namespace recordkit
