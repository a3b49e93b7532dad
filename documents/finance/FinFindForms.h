#pragma once
// The finders of the receivable documents: modal lists of the documents of
// one type ("从清单选择") from which the user picks one to open. The four are
// one dialog (TKeyFindForm) and differ only in what their FinFinderKind
// row says: provider, title, the customer and total columns, the search
// label and the fields of the quick search.
//
// A new finder lists drafts and approved documents, newest date first and,
// within a date, highest number first; closed ("CL") and cancelled ("CA")
// ones are hidden until the first search, which replaces that condition
// for the finder's life (an empty text clears it, listing every state).
// The total is shown in each row's own currency format (FormatStr).

#include "documents/dialogs/KeyFindForm.h"

// The finders, one per document type.
enum class FinFinderKind { Gathering, Recref, Income, RecCheck };

// The dialog of a finder kind, what the four classes below are made of.
KeyFinderKind FinFinderDialog(FinFinderKind kind);

class TFinGatheringFindForm : public TKeyFindForm {
    Q_OBJECT
public:
    explicit TFinGatheringFindForm(QWidget* parent = nullptr);
};

class TFinRecrefFindForm : public TKeyFindForm {
    Q_OBJECT
public:
    explicit TFinRecrefFindForm(QWidget* parent = nullptr);
};

class TFinIncomeFindForm : public TKeyFindForm {
    Q_OBJECT
public:
    explicit TFinIncomeFindForm(QWidget* parent = nullptr);
};

class TFinRecCheckFindForm : public TKeyFindForm {
    Q_OBJECT
public:
    explicit TFinRecCheckFindForm(QWidget* parent = nullptr);
};

// The finder of a kind, owned by parent.
TKeyFindForm* CreateFinFinder(FinFinderKind kind, QWidget* parent);
