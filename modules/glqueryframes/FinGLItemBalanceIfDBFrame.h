#pragma once
// The condition strip of the auxiliary-item books (the auxiliary-item
// general ledger, detailed ledger and balance table). The engine is
// glqueryframes::ItemConditionFrame, shared with the linked twin
// TFinGLItemSBalanceIfDBFrame; this one names its callback OnReload and its
// table fields SourceTable/BalanceTable, and refreshes at once on an
// account choice while the book has NoAutoRefresh clear (the book sets it
// for the length of each run and before it frees the frame).
//
// Use (a book):
//   frame = new TFinGLItemBalanceIfDBFrame(filterPanel);
//   frame->OnReload = [this](int) { LoadData(); };
//   frame->InitFrame();
//   frame->NoAutoRefresh = true; ... run ... frame->NoAutoRefresh = false;
//   frame->BalanceTable = "#TGLItemPeriodBalance";   // before the fragments
//   frame->ResolvePeriods(); frame->GetBalanceWhere(); ...
//   frame->NoAutoRefresh = true; frame->FreeSelectors();

#include "modules/glqueryframes/GLItemConditionFrame.h"

class TFinGLItemBalanceIfDBFrame : public glqueryframes::ItemConditionFrame {
    Q_OBJECT
public:
    explicit TFinGLItemBalanceIfDBFrame(QWidget* parent = nullptr) : ItemConditionFrame(parent, Strip::ItemBooks) {}

    std::function<void(int)>& OnReload = m_reload;
    QString& SourceTable = m_sourceTable;
    QString& BalanceTable = m_balanceTable;
    bool& NoAutoRefresh = m_noAutoRefresh;

    QString GetTypeFilter(const QString& prefix) const { return TypeFilter(prefix); }
};
