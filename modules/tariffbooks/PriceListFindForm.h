#pragma once
// The finders of the price lists (" 价目表", fixed condition "PLCode <> 1",
// order PLName) and of the discounts (" 价目表折扣", "DiscCode <> 1", order
// DiscCode), on the key finder: each returns the chosen list's key (the
// providers' DocEntry is the key). The discount's price-list picker is the
// price-list finder on the lists a discount may take.

#include "documents/dialogs/KeyFindForm.h"

class TPriceListFindForm : public TKeyFindForm {
    Q_OBJECT
public:
    explicit TPriceListFindForm(QWidget* parent = nullptr);
    static KeyFinderKind Kind();
    static TDocFindForm* CreateFor(QWidget* parent);
    // The typed text's condition: PLName contains it, PLDesc begins with
    // it, or Remark contains it.
    static QString SearchCondition(const QString& text) { return TKeyFindForm::SearchCondition(Kind(), text); }
};

class TPriceDiscFindForm : public TKeyFindForm {
    Q_OBJECT
public:
    explicit TPriceDiscFindForm(QWidget* parent = nullptr);
    static KeyFinderKind Kind();
    static TDocFindForm* CreateFor(QWidget* parent);
    static QString SearchCondition(const QString& text) { return TKeyFindForm::SearchCondition(Kind(), text); }
};
