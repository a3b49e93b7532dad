#pragma once
// The cashier's bank account reports, cashbank/AcctDayReportForm.h's form
// on three kinds:
//
// - TTreasuryDayrepBForm (module "FBJD", object type 2143, "银行存款日报表"):
//   every bank account and currency on one day ("统计日期"), read from the
//   bank journal; a double click opens "FBJL" for the row and the day;
// - TTreasuryRDayrepBForm (module "FBJE", 2145, "银行对账日报表"): the same
//   from the bank statement (its closings, opening and direction
//   BalanceDC, shown in the direction column of bank rows); drill-down
//   "FBJR";
// - TTreasuryJournalRForm (module "FBJP", 2149, "资金头寸表"): every cash
//   and bank account over a date range ("查阅期间", the current period at
//   start), bank rows from the bank journal and the others from the cash
//   journal; drill-down "FBJL" for bank rows, "FCJL" for cash rows.
//
// "明细账" is off on the subtotals and the total. The drill-down hands the
// list the "S:W" packet of a one-row table (account, currency, range).

#include "modules/cashbank/AcctDayReportForm.h"

class TTreasuryDayrepBForm : public TAcctDayReportForm {
    Q_OBJECT
public:
    enum class ReportKind { BankJournal, BankStatement, FundsPosition };
    TTreasuryDayrepBForm() : TTreasuryDayrepBForm(ReportKind::BankJournal) {}
    explicit TTreasuryDayrepBForm(ReportKind kind);

protected:
    void ShowTexts() override;
    QString AccountRowModule() const override;

private:
    ReportKind m_kind;
};

class TTreasuryRDayrepBForm : public TTreasuryDayrepBForm {
    Q_OBJECT
public:
    TTreasuryRDayrepBForm() : TTreasuryDayrepBForm(ReportKind::BankStatement) {}
};

class TTreasuryJournalRForm : public TTreasuryDayrepBForm {
    Q_OBJECT
public:
    TTreasuryJournalRForm() : TTreasuryDayrepBForm(ReportKind::FundsPosition) {}
};
