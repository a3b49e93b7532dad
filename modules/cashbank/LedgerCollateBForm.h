#pragma once
// TLedgerCollateBForm: the cashier's journal against the general ledger for
// one account and currency over a date range (cashbank/LedgerCollate.h):
// the opening, the debits, the credits and the closing of the cashier and of
// the ledger with their differences, foreign figures in the currency's
// format and local ones in the system currency's. The bank collation
// (treasury, "FBJG") and the cash collation (till, "FCJG") are this form
// with their kind: texts, object type, the accounts listed, the grid's
// columns, the side of the engine, and what each adds after the engine ran
// (`AfterCompute`) and how its journal opens (`OpenJournal`). Nothing is
// written.

#include "modules/cashbank/CashierListForm.h"
#include "modules/cashbank/LedgerCollate.h"

#include <QDate>

#include <vector>

class TDateifFrame;

namespace cashbank {

struct CollateColumn {
    const char* field;
    const char* caption;
    int width;
};

struct CollateKind {
    const char* objectName;     // the form's object name
    const char* title;          // window title and module title
    const char* subTitle;       // "查阅", "清单"
    int objType = 0;
    const char* layoutNo;
    const char* accountLabel;   // "银行科目 - "
    const char* accountFilter;  // the accounts listed ("WHERE IsBank = 1 …")
    const char* journalCaption; // the button opening the journal
    const char* journalHint;
    std::vector<CollateColumn> columns;
    glcollate::Side (*side)() = nullptr;
    bool loadWhenPrepared = false; // load once the module is prepared
};

} // namespace cashbank

class TLedgerCollateBForm : public TCashierListForm {
    Q_OBJECT
public:
    explicit TLedgerCollateBForm(const cashbank::CollateKind& kind);
    ~TLedgerCollateBForm() override;

    void PrepareModule(bool& canShow) override;
    void LoadData(bool reload) override;
    void UpdateShellActions() override;
    void UpdateState() override;
    void SortBy() override {}
    // The button or a double click: the journal of the account, currency
    // and range.
    void ShowJournal();

    TDateifFrame* DateFrame = nullptr;

protected:
    // Rows of the engine are in cdsData, controls disabled; the kind adds
    // its own figures here.
    virtual void AfterCompute(const QDate& begin, const QDate& end);
    virtual void OpenJournal() = 0;

private:
    const cashbank::CollateKind& m_kind;
};
