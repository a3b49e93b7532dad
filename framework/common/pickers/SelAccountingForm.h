#pragma once
// The account picker: the chart of accounts of QX_BMListAccounting as an
// indented tree in account type and level-code order, with a tab per
// account type (the first eight rows of QX_DMAccttype) limiting the loaded
// list on the client. By default OK accepts only a lowest-level account
// (IsNode); KeyValue is the picked AcctID and the caller reads the other
// fields of the current row of cdsData. No search bar and no row limit.

#include "framework/common/pickers/SelListForm.h"

#include <QElapsedTimer>

class QTabBar;

class QCheckBox;

class TSelAccountingForm : public TSelListForm {
    Q_OBJECT
public:
    explicit TSelAccountingForm(QWidget* parent = nullptr);

    // OK accepts only a lowest-level account (true at creation).
    bool LeafOnly = true;

    platform::ClientDataSet* cdsAcctType = nullptr;
    QTabBar* tcAcctType = nullptr;
    QCheckBox* ckOnlyLeaf = nullptr;   // "仅显示最底级科目"
    QCheckBox* ckFrozen = nullptr;     // "显示封存科目"

    // Tab 0 lists every account, tab N (1 to 8) those whose AcctType is N.
    void SelectTab(int index);
    int CurrentTab() const { return m_tab; }

    // "选择": an empty list cancels; a parent account is refused while
    // LeafOnly is set.
    void Choose() override;
    // Rebuilds the condition and the name column from the options, then loads.
    void LoadData(bool reload) override;

    // The colour an account's row is drawn in when it is not the focused
    // row; invalid for the default.
    static QColor RowColor(bool isNode, bool isControl, int levels);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ApplyTab();
    void BindFieldTexts();
    void JumpToCode(const QString& typed);

    int m_tab = 0;
    QString m_typed;
    QElapsedTimer m_typedAt;
};
