#pragma once
// Who may sign a GL voucher off, and undo it: the one table that the
// voucher module's approval (Approve, UnApprove, ApplyModeToActions) and
// the server's 2101 document hooks both read. Pure logic, header-only, so
// the server includes it without linking the plug-in.
//
// State: A approved (ApproveTag), C checked (CheckTag), D posted (DueTag),
// K cashier signed (CashierID not null and not 0). Level: the access level
// of the user's group on 2101 (1 full, 2 draft entry, 3 read only, 0 none).
//
//   operation                requires
//   approve                  not D, not A, level 1
//   check                    not D, A, not C, level 1
//   cashier sign             not D, A, not K, level 1 or 2
//   undo approval            not D, A, not C, level 1   (also clears K)
//   undo check               not D, C, level 1
//   undo cashier signature   not D, A, K, level 1 or 2
//
// With finance option 11 ("凭证审核后不允许出纳签字") on, signing and its
// undo require an unapproved voucher (not A) instead of an approved one.
// What the table does not hold: the approver-is-not-the-maker rule
// (RatifierLimit) and the cashier being the user's own unfrozen cashier
// row; both callers check those themselves.

#include <QString>

namespace VoucherSignOff {

enum class Operation { Approve, Check, Cashier, UndoApprove, UndoCheck, UndoCashier };

struct State {
    bool approved = false;   // A
    bool checked = false;    // C
    bool posted = false;     // D
    bool signedOff = false;  // K: the cashier signed
};

inline bool EntryLevel(int level) { return level == 1 || level == 2; }

// Whether a user of `level` may perform `op` on a voucher in `state`.
inline bool Allowed(Operation op, const State& s, int level, bool option11 = false)
{
    if (s.posted)
        return false;
    // The approval the cashier's signature needs (option 11: the lack of it).
    const bool signable = option11 ? !s.approved : s.approved;
    switch (op) {
    case Operation::Approve:
        return !s.approved && level == 1;
    case Operation::Check:
        return s.approved && !s.checked && level == 1;
    case Operation::Cashier:
        return signable && !s.signedOff && EntryLevel(level);
    case Operation::UndoApprove:
        return s.approved && !s.checked && level == 1;
    case Operation::UndoCheck:
        return s.checked && level == 1;
    case Operation::UndoCashier:
        return signable && s.signedOff && EntryLevel(level);
    }
    return false;
}

// Whether the button of `op` is shown: the sign-off not done yet for the
// three operations, done for their undos.
inline bool Visible(Operation op, const State& s)
{
    switch (op) {
    case Operation::Approve:
        return !s.approved;
    case Operation::Check:
        return !s.checked;
    case Operation::Cashier:
        return !s.signedOff;
    case Operation::UndoApprove:
        return s.approved;
    case Operation::UndoCheck:
        return s.checked;
    case Operation::UndoCashier:
        return s.signedOff;
    }
    return false;
}

// The state after `op` (an undone approval also removes the signature).
inline State After(Operation op, State s)
{
    switch (op) {
    case Operation::Approve:
        s.approved = true;
        break;
    case Operation::Check:
        s.checked = true;
        break;
    case Operation::Cashier:
        s.signedOff = true;
        break;
    case Operation::UndoApprove:
        s.approved = false;
        s.signedOff = false;
        break;
    case Operation::UndoCheck:
        s.checked = false;
        break;
    case Operation::UndoCashier:
        s.signedOff = false;
        break;
    }
    return s;
}

// The refusal text of an operation the table does not allow.
inline QString RefusalText(Operation op)
{
    switch (op) {
    case Operation::Approve:
        return QStringLiteral("不能审核此凭证！");
    case Operation::Check:
        return QStringLiteral("不能复核此凭证！");
    case Operation::Cashier:
        return QStringLiteral("不能进行此凭证的出纳签字！");
    case Operation::UndoApprove:
        return QStringLiteral("不能反审核此凭证！");
    case Operation::UndoCheck:
        return QStringLiteral("不能反复核此凭证！");
    case Operation::UndoCashier:
        return QStringLiteral("不能撤销此凭证的出纳签字！");
    }
    return QString();
}

// Fixed texts both sides use.
inline QString PostedText() { return QStringLiteral("凭证已经登帐，不能继续处理！"); }
inline QString MakerIsApproverText() { return QStringLiteral("审核人与制单人不能为同一人。"); }
inline QString InvalidCashierText() { return QStringLiteral("执行失败，无效出纳用户不能进行出纳签字！"); }

} // namespace VoucherSignOff
