#pragma once
// The finders of the settlement documents of both sides: modal lists of
// the documents of one type ("从清单选择") from which the user picks one to
// open. All are one dialog (TKeyFindForm) and differ only in what their
// FinFinderKind row says: provider, title, order, the columns between the
// date and the remark, the search label and the fields of the quick
// search.
//
// A new finder lists drafts and approved documents, newest date first and,
// within a date, highest number first; closed ("CL") and cancelled ("CA")
// ones are hidden until the first search, which replaces that condition
// for the finder's life (an empty text clears it, listing every state).
// The total is shown in each row's own currency format (FormatStr).

#include "documents/dialogs/KeyFindForm.h"

// The finders, one per document type: the receivables' receipt, refund,
// income and write-off; the payables' payment, refund, write-off and
// expenditure.
enum class FinFinderKind { Gathering, Recref, Income, RecCheck, Payment, Payref, PayCheck, Payout };

// The dialog of a finder kind, what the classes below are made of.
KeyFinderKind FinFinderDialog(FinFinderKind kind);

// The finder of a kind; the named classes are the kinds a plug-in names.
class TFinSettleFindForm : public TKeyFindForm {
    Q_OBJECT
public:
    TFinSettleFindForm(QWidget* parent, FinFinderKind kind);
};

template <FinFinderKind K>
class TFinFinderOf : public TFinSettleFindForm {
public:
    explicit TFinFinderOf(QWidget* parent = nullptr) : TFinSettleFindForm(parent, K) {}
};
using TFinGatheringFindForm = TFinFinderOf<FinFinderKind::Gathering>;
using TFinRecrefFindForm = TFinFinderOf<FinFinderKind::Recref>;
using TFinIncomeFindForm = TFinFinderOf<FinFinderKind::Income>;
using TFinRecCheckFindForm = TFinFinderOf<FinFinderKind::RecCheck>;
using TFinPaymentFindForm = TFinFinderOf<FinFinderKind::Payment>;
using TFinPayrefFindForm = TFinFinderOf<FinFinderKind::Payref>;
using TFinPayCheckFindForm = TFinFinderOf<FinFinderKind::PayCheck>;
using TFinPayoutFindForm = TFinFinderOf<FinFinderKind::Payout>;

// The finder of a kind, owned by parent.
TKeyFindForm* CreateFinFinder(FinFinderKind kind, QWidget* parent);
