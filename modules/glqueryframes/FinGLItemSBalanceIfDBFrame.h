#pragma once
// The condition strip of the linked auxiliary-item books (the auxiliary-item
// general and detailed ledgers opened by other forms with a ready condition
// record, which LoadConditions takes over). The engine is
// glqueryframes::ItemConditionFrame; this twin names its callback OnRefresh and
// its table fields SourceTableName/BalanceTableName, forwards the quantity
// box of its book (OnShowQtyClick) and never refreshes on an account
// choice by itself.

#include "modules/glqueryframes/GLItemConditionFrame.h"

class TFinGLItemSBalanceIfDBFrame : public glqueryframes::ItemConditionFrame {
    Q_OBJECT
public:
    explicit TFinGLItemSBalanceIfDBFrame(QWidget* parent = nullptr) : ItemConditionFrame(parent, Strip::Linked) {}

    std::function<void(int)>& OnRefresh = m_reload;
    std::function<void()> OnShowQtyClick;
    QString& SourceTableName = m_sourceTable;
    QString& BalanceTableName = m_balanceTable;

    QString GetItemFilter(const QString& prefix) const { return TypeFilter(prefix); }
    void ckShowQtyClick();
};
