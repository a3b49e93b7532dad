#pragma once
// The partner lists of the receivables and payables libraries: one list
// engine (TFinPartnerListForm) and a table of each list's differences
// (ListKind), three lists a side: the partner balance table (customers
// "客户余额表" 2381, QX_DMCustomer; suppliers "供应商余额表" 2281,
// QX_DMSupplier), the settlement records (QX_FINListReceivable 2382,
// QX_FINListPayable 2282, with the partner's running balance) and the
// orders' advance requests (QX_FINListGathpre, rights of 2304;
// QX_FINListPaypre, rights of 2204). The plug-ins' forms only name their
// kind (modules/duesledger/FinReceivableLists.h, modules/owedledger).
//
// The balances are the providers' columns; the forms filter, order and
// show them. A button filter and a search share one list filter (each
// replaces the other); the row limit edTop reloads. The balance table
// keeps a fixed condition that drops partners without any open balance,
// shows the partner's group by its name and opens a partner's open items (TCusBalanceLForm or TSupBalanceLForm,
// made once); the two others open a row's document (double-click) without
// the one reload on return; the requests list withdraws a request ("撤销")
// in one server transaction.

#include "framework/QXBrowseForm.h"

#include <functional>

class QLineEdit;
class QSpinBox;
class QToolButton;
class TPartnerBalanceLForm;

namespace platform::ui {
class GridView;
} // namespace platform::ui

class TFinPartnerListForm : public TChildBrowseForm {
    Q_OBJECT
public:
    struct Column {
        const char* field;
        const char16_t* caption;
        int width;
        bool visible;
        bool money;   // CURDIGIT decimals and CURFORMAT
        bool sum = false;   // a footer sum in the kind's sumFormat
    };
    struct Button {
        const char* name;
        const char16_t* text;
        const char16_t* hint;
        const char* filter;   // the list filter it sets (empty: cleared); null: an action
    };
    // What a list does beside filtering: the balance table opens a
    // partner's open items, the records show amounts with their direction,
    // the requests withdraw one.
    enum class Role { Balances, Records, Requests };
    struct ListKind {
        Role role;
        bool supplier;            // the payables' side (partner SupplierID, SuppName)
        const char16_t* searchLabel;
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
        // The footer sums' number format; the footer row shown or left off.
        const char* sumFormat = nullptr;
        bool footerShown = false;
        // Records: a search first reads, from this provider (the records'
        // search columns without the running balance), the partners whose
        // rows it matches, and names them by partnerKey before the search
        // ("SupplierID IN (1, 7) AND (…)"). A condition on the running
        // balance's partition column alone enters its derived table, so the
        // window reads those partners' items, not every partner's. Null:
        // the search alone.
        const char* partnerLookup = nullptr;
        const char* partnerKey = nullptr;
    };
    static const ListKind& CustomerBalances();
    static const ListKind& SettlementRecords();
    static const ListKind& AdvanceNotices();
    static const ListKind& SupplierBalances();
    static const ListKind& PayableRecords();
    static const ListKind& AdvanceRequests();

    explicit TFinPartnerListForm(const ListKind& kind);
    ~TFinPartnerListForm() override;

    void PrepareModule(bool& canShow) override;
    void ShowModule(bool& canShow) override;
    void AfterLoadData() override;

    // Step 2: the row limit (0: all rows), its display, reload.
    void SetRowLimit(int limit);
    // Step 3: the search text (empty: clears a list filter).
    void Search(const QString& text);
    // The condition of a search for text (quotes doubled).
    static QString SearchCondition(const ListKind& kind, const QString& text);
    // The search condition filter narrowed to the partners it matches, read
    // through lookup (its provider and connection set) with at most
    // LookupRows rows; filter unchanged when the kind has no look-up, or
    // when the search matches more rows or partners than a list of ids
    // should hold.
    static QString NarrowedToPartners(const ListKind& kind, platform::ClientDataSet& lookup, const QString& filter);
    static constexpr int LookupRows = 5000;
    static constexpr int LookupPartners = 1000;
    // A button's list filter (empty: none), then reload.
    void ApplyFilter(const QString& filter);
    // Settlement records and requests: the row's document (mode "O").
    void OpenDocument();
    // Balance table: the open items dialog of the row's partner.
    void ShowOpenItems();
    // Requests: withdraw the current one (question, transaction); nothing
    // while "撤销" is disabled.
    void Withdraw();
    // Requests: "撤销" enabled on a row neither withdrawn nor closed, for
    // a user who may write (level 1 or 2).
    void UpdateWithdrawButton();

    QToolButton* ButtonNamed(const char* name) const;
    const ListKind& Kind() const { return m_kind; }
    TPartnerBalanceLForm* OpenItems() const { return m_openItems; }
    // Balance table: the partner groups the group column shows by name
    // (QX_BMListSuppGroup or QX_BMListCustGroup), opened when prepared.
    platform::ClientDataSet* GroupList() const { return m_groups; }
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
    TPartnerBalanceLForm* m_openItems = nullptr;
    platform::ClientDataSet* m_groups = nullptr;
};
