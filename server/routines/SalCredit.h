#pragma once
// The available credit of a customer on the server, for the approving save
// of deliveries (8102), invoices (8103) and consignment deliveries (8106):
// their document hooks call CheckApproval when the session's CTRCREDIT and
// the sales option CreditLimit are on.
//
// The figures are the credit columns of QX_BMListCustomer (the same sums,
// see framework/common/sql/providers/QX_BMListCustomer.sql): CreditValue -
// CustBalance - DlvBalance + Advance + LoanBalance + ReturnBalance, in
// local currency. They are read after the customer's row is locked (a
// no-op UPDATE of T0108010), so two sessions approving documents of one
// customer at once take their turns: the second reads its figures after
// the first committed, with the first's document among them.
//
// QX_DMCustomer (the customer balance table) shows the same sums with
// InvoDlvBalance beside them; SalCreditTest compares the three texts.
//
// Advance is the customer's advance money not yet applied to a bill:
// ItBalance of the lines of approved sales receipts (T0230200/T0230220;
// server/routines/Settlement keeps it on advance lines and lines without
// a bill while a receipt is approved). CustBalance falls as receipts
// settle the DocBalance of the invoices and opening receivables (8113),
// which CustBalance sums.
//
// The customer's balance (the GetCustBalance routine, Balance()) is what
// the customer owes from the same sums: CustBalance - LoanBalance -
// Advance.
//
// The document being approved is left out of the sums (it may already be
// stored approved when an after-hook runs), and its DocTotal is compared
// with what is left.

#include "platform/core/Decimal.h"

#include <QString>

#include <optional>

namespace platform::sql {
class Connection;
}

namespace SalCredit {

struct Figures {
    platform::Decimal creditValue;
    platform::Decimal custBalance;
    platform::Decimal dlvBalance;
    platform::Decimal advance;
    platform::Decimal loanBalance;
    platform::Decimal returnBalance;
    // Invoiced ahead of delivery and not yet delivered (pre-invoiced sales
    // invoices' open lines); not part of the available credit, since the
    // invoice counts in custBalance already.
    platform::Decimal invoDlvBalance;
    platform::Decimal Available() const;
    platform::Decimal Balance() const;
};

// The document left out of the sums: object type and DocEntry (none: 0).
struct Excluded {
    int objectType = 0;
    int docEntry = 0;
};

// Locks the customer's row for the rest of the caller's transaction and
// reads the figures; none when the customer does not exist.
std::optional<Figures> ReadLocked(platform::sql::Connection& connection, int customerID, Excluded excluded = {});

// The figures without a lock (the balance routine); none when the
// customer does not exist.
std::optional<Figures> Read(platform::sql::Connection& connection, int customerID);

// The object types CheckApproval serves.
bool Checked(int objectType);
// The one statement of the figures: the credit columns of
// QX_BMListCustomer for one customer (its id the parameter "?"), leaving
// the excluded document out, in the server's T-SQL (rewritten per backend).
QString FiguresSql(const Excluded& excluded = {});

// The credit check of the approval of document docEntry of objectType
// (8102, 8103, 8106; other types throw): errorText becomes
// "客户信用余额检查错误。" when the document or its customer is missing, and
// "客户信用余额不足，无法继续进行此销售业务的处理。" when its DocTotal exceeds
// the available credit. Database failures are thrown.
void CheckApproval(platform::sql::Connection& connection, int objectType, int docEntry, QString& errorText);

} // namespace SalCredit
