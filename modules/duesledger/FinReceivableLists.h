#pragma once
// The receivable lists of the receivables library: one list engine
// (TFinReceivableListForm) and a table of the three lists' differences
// (ListKind): the customer balance table TFinReceivableBForm ("客户余额表",
// 2381, QX_DMCustomer), the settlement records TFinRecBalanceBForm
// ("应收帐结算记录", 2382, QX_FINListReceivable) and the advance receipt
// notices TFinGathpreBForm ("预收款通知", rights of 2304, QX_FINListGathpre).
//
// The balances are the providers' columns; the forms filter, order and
// show them. A button filter and a search share one list filter (each
// replaces the other); the row limit edTop reloads. The customer balance
// table keeps a fixed condition that drops customers without any open
// balance and opens a customer's open items (TCusBalanceLForm, made once);
// the two others open a row's document ("联查单据", double-click) without
// the one reload on return; the notices withdraw a notice ("撤销") in one
// server transaction.

#include "framework/QXBrowseForm.h"

#include <functional>

class QLineEdit;
class QSpinBox;
class QToolButton;
class TCusBalanceLForm;

namespace platform::ui {
class GridView;
} // namespace platform::ui

class TFinReceivableListForm : public TChildBrowseForm {
    Q_OBJECT
public:
    struct Column {
        const char* field;
        const char16_t* caption;
        int width;
        bool visible;
        bool money;   // CURDIGIT decimals and CURFORMAT
    };
    struct Button {
        const char* name;
        const char16_t* text;
        const char16_t* hint;
        const char* filter;   // the list filter it sets (empty: cleared); null: an action
    };
    struct ListKind {
        const char* objectName;
        const char16_t* caption;
        int objType;
        const char* provider;
        const char* keyField;
        const char16_t* title;
        const char* fixedWhere;   // empty: none
        const char* order;
        std::vector<Button> buttons;
        std::vector<Column> columns;
        // The search's pieces: {prefix, suffix} around the quoted text, joined.
        std::vector<std::pair<const char*, const char*>> search;
    };
    static const ListKind& CustomerBalances();
    static const ListKind& SettlementRecords();
    static const ListKind& AdvanceNotices();

    explicit TFinReceivableListForm(const ListKind& kind);
    ~TFinReceivableListForm() override;

    void PrepareModule(bool& canShow) override;
    void ShowModule(bool& canShow) override;
    void AfterLoadData() override;

    // Step 2: the row limit (0: all rows), its display, reload.
    void SetRowLimit(int limit);
    // Step 3: the search text (empty: clears a list filter).
    void Search(const QString& text);
    // A button's list filter (empty: none), then reload.
    void ApplyFilter(const QString& filter);
    // Settlement records and notices: the row's document (mode "O").
    void OpenDocument();
    // Customer balance table: the open items dialog of the row's customer.
    void ShowOpenItems();
    // Notices: withdraw the current one (question, transaction).
    void Withdraw();
    // Notices: "撤销" enabled on a row neither withdrawn nor closed.
    void UpdateWithdrawButton();

    QToolButton* ButtonNamed(const char* name) const;
    const ListKind& Kind() const { return m_kind; }
    TCusBalanceLForm* OpenItems() const { return m_openItems; }
    // Test hooks (default: the question dialog, the modal show).
    std::function<int(const QString&)> Ask;
    std::function<void(QDialog&)> RunDialog;

    platform::ClientDataSet* cdsData = nullptr;
    platform::ui::GridView* gdbData = nullptr;
    QSpinBox* edTop = nullptr;
    QLineEdit* edValue = nullptr;

private:
    void Reload();
    const ListKind& m_kind;
    TCusBalanceLForm* m_openItems = nullptr;
};

class TFinReceivableBForm : public TFinReceivableListForm {
    Q_OBJECT
public:
    TFinReceivableBForm() : TFinReceivableListForm(CustomerBalances()) {}
};

class TFinRecBalanceBForm : public TFinReceivableListForm {
    Q_OBJECT
public:
    TFinRecBalanceBForm() : TFinReceivableListForm(SettlementRecords()) {}
};

class TFinGathpreBForm : public TFinReceivableListForm {
    Q_OBJECT
public:
    TFinGathpreBForm() : TFinReceivableListForm(AdvanceNotices()) {}
};
