#pragma once
// The finders of the deposits plug-in, one KeyFinderKind each: the bank
// deposit's and the withdrawal's (DepositFinders::CashDeposit(),
// CashWithdrawal()) and the held-receipt deposit's TFinGatheringFindForm
// (this library's own class of that name). Each starts on the documents
// neither closed nor cancelled; a search text (codes from their start,
// names, number, status and remark anywhere, quotes doubled) replaces that
// condition.

#include "documents/dialogs/KeyFindForm.h"

namespace DepositFinders {
const KeyFinderKind& CashDeposit();
const KeyFinderKind& CashWithdrawal();
const KeyFinderKind& HeldFundsDeposit();
} // namespace DepositFinders

class TFinDepositsFindForm : public TKeyFindForm {
    Q_OBJECT
public:
    explicit TFinDepositsFindForm(QWidget* parent = nullptr);
};

class TFinDrawmoneyFindForm : public TKeyFindForm {
    Q_OBJECT
public:
    explicit TFinDrawmoneyFindForm(QWidget* parent = nullptr);
};

class TFinGatheringFindForm : public TKeyFindForm {
    Q_OBJECT
public:
    explicit TFinGatheringFindForm(QWidget* parent = nullptr);
};
