#pragma once
// The period close and the re-open on a server connection (the plug-in's
// AppServer, or a test's session, so two sessions can run at once): the
// steps that run inside one server transaction, and the number rule of the
// close's gap check. The form asks its questions and makes its checks
// first (GLPeriodPostMForm), then hands over here.
//
// Close of the current period P, in one transaction:
//   1. the account-set lock and GLNowPeriodID read again (another session
//      closed or re-opened since the form was shown: stop);
//   2. the period reset of P (GLCloseBatches::PeriodReset): P's movement out,
//      later rows gone, the vouchers of P and later unposted;
//   3. the posting of every voucher of P that is not cancelled, through the
//      shared posting step (GLPostRun::PostInTransaction, with its option
//      checks and its refusal of unbalanced vouchers);
//   4. the following period (none: "结帐失败，必须添加新的会计期间后才能结帐。");
//   5. the carry of P's final rows into it (GLCloseBatches::Carry);
//   6. P closed (GLPost) and the following period current (GLNowPeriodID).
// The carry comes after the posting, so the rows it writes for the new
// current period open with P's final closing balances.
//
// Re-open of the last closed period Q = P − 1, in one transaction:
//   1. the lock; Q still closed ("反结账失败，选择期间已经被其他用户反结账。")
//      and GLNowPeriodID still P (the form's text);
//   2. undoing postings: the period reset of Q, then, when Q is after the
//      GL start period, the carry of Q into P; otherwise the reset of P
//      (Q keeps its posted vouchers and rows);
//   3. Q open again and current.
// Every failure rolls the transaction back and is raised again (a
// GLPostRun::Stop stays a Stop).

#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace platform::remote {
class ServerConnection;
}

namespace GLPostRun {
struct Request;
}

namespace GLCloseRun {

// The first voucher (NumCa, DocNum) whose number is not its place within
// its word: within each word, in the order of the numbers' values, the
// numbers run 1, 2, 3 … each padded on the left with "0" to its own width
// ("007" is the seventh); nothing when every number is in place.
std::optional<std::pair<QString, QString>> FirstNumberGap(QList<std::pair<QString, QString>> rows);

// Whether the close leaves a profit-and-loss balance to carry forward: a
// balance row of an account whose type is marked for the carry-forward
// (T0102011.SYAdjust) in post.period or before, with its amount and its
// line-currency amount both not 0. Read from the posted balances
// (QX_PeriodCloseBalance); with withUnposted (the user agreed to post the
// period's unposted vouchers in the close) post.period's balances are
// those after that posting: the lines of the vouchers GLPostRun::Selection
// chooses are added to them per account and currency, exactly, so an
// unposted carry-forward voucher that zeroes the accounts leaves nothing.
bool ProfitAndLossLeft(platform::remote::ServerConnection& connection, const GLPostRun::Request& post, bool withUnposted);

// The close of post.period; the new current period. post.periodChanged is
// the text of the stop in step 1.
int Close(platform::remote::ServerConnection& connection, const GLPostRun::Request& post);

// The periods of the fiscal year after year, laid out after year's own:
// as many periods, each one year later (a month end stays a month end),
// codes and names with the year's number changed, open and active. Their
// PeriodIDs follow the last one (year × 100 + number when the account set
// numbers its periods so). Written in one transaction; the new periods'
// count. "添加会计期间失败，没有 %1 年的会计期间。" when year has none;
// nothing is written when year + 1 already has periods (0).
int AddFollowingYear(platform::remote::ServerConnection& connection, int year);

struct Reopen {
    int period = 0;              // P, the current period the form showed
    bool undoPostings = false;   // "反结账时撤销凭证登帐"
    QString periodChanged;       // the stop when GLNowPeriodID is no longer P
};
// The re-open; the re-opened period Q.
int ReopenPeriod(platform::remote::ServerConnection& connection, const Reopen& request);

} // namespace GLCloseRun
