#pragma once
// TBalanceTableForm: the supplier and customer balance tables, one engine;
// each twin names its differences in a Kind (party, provider, table,
// batch, the closing column and its sign, texts, statement module).
//
// Load (once the date frame exists): inside one read snapshot the clear
// batch runs unchecked, then the balance batch with its placeholders
// filled (@@BeginDate/@@EndDate 'YYYYMMDD' literals, @@IncludeCG, the
// party condition as a quoted text, the draft filter) and, with ckNULL or
// ckFS, the delete of the quiet rows, each through a BookBatch::BatchRunner
// that raises the server's last error after every batch. A failing batch
// empties the list and its error is shown. The batch reads every document
// through its provider's token "(#QX_…#)", so access filters hold.
//
// Captions: each amount pair's "本币" caption stands over the local
// column (the plain one); the FC column carries the document-currency
// amounts and the plain caption.
//
// The class lives in namespace recordkit: the ledger's balance tables have
// their own TBalanceTableForm (modules/bookbase) in the global namespace,
// and programs link both libraries; one name for two classes would let the
// linker merge their vtables, type info and meta objects.

#include "ledger/BookBatch.h"
#include "modules/querykit/QueryBrowseForm.h"
#include "modules/recordkit/RecordParty.h"

#include <memory>

class QCheckBox;
class QToolButton;
class TDateifFrame;

namespace platform::ui {
class ButtonEdit;
}

namespace recordkit {

class TBalanceTableForm : public TQueryBrowseForm {
    Q_OBJECT
public:
    struct Kind {
        const char* objectName;
        const char* caption;
        int objType;                  // 3340 / 8140
        const recordkit::PartySide* party;
        const char* provider;         // "QX_PurSuppBalance" / "QX_SalCustBalance"
        const char* table;            // "#TPurSuppBalance" / "#TSalCustBalance"
        const char* sourceProvider;   // the batch's rows: "QX_PurBalanceSource" / "QX_SalBalanceSource"
        const char* balanceField;     // "SuppBalance" / "CustBalance"
        bool creditBalance;           // closing = opening + credit - debit (payables); else + debit - credit
        const char* codeCaption;      // "供应商编号" / "客户编号"
        const char* searchLabel;      // "查找供应商(&B) - "
        const char* searchPrompt;     // "在此输入供应商"
        const char* lookupProvider;   // "QX_BMListSupplier" / "QX_BMListCustomer"
        const char* lookupDate;       // "LastPurDate" / "LastSalDate"
        const char* recordCaption;    // "查阅供应商" / "查阅客户"
        const char* recordHint;       // "联查供应商档案" / "联查客户档案"
        const char* recordButton;     // "btnShowSupp" / "btnShowCust"
        const char* statementHint;    // "联查供应商对账单" / "查阅对账单"
        const char* statementModule;  // "P039" / "S039"
        const char* fsCaption;
        const char* nullCaption;
        const char* dlvCaption;
        // ckFS's movement test: "DocDebit"/"DocCredit" (purchase) or their FC twins (sales).
        const char* fsDebit;
        const char* fsCredit;
        int statementNameSize;        // SuppName 256 / CustName 128 in the statement packet
    };

    explicit TBalanceTableForm(const Kind& kind);
    ~TBalanceTableForm() override;

    void PrepareModule(bool& canShow) override;
    void LoadData(bool reload) override;
    void UpdateState() override;

    // The balance batch of the next load (the conditions as they stand).
    QString MainBatch() const;
    // The delete of the quiet rows that ckNULL or ckFS asks for (empty: none).
    QString QuietRowsDelete() const;
    // The party search: a typed text (empty clears), the picker.
    void PartyEntered(const QString& text);
    void PickParty();
    // The statement packet of the focused row (XML text).
    QString StatementPacket() const;
    void ShowStatement();
    void ShowRecord();

    void SetBatchRunner(std::unique_ptr<BookBatch::BatchRunner> runner) { m_batches.Set(std::move(runner)); }
    BookBatch::BatchRunner& Batches() { return m_batches.Get(); }

    QString PartyCondition;
    platform::ClientDataSet* cdsData = nullptr;
    platform::ClientDataSet* cdsPublic = nullptr;
    platform::ui::GridView* grdData = nullptr;
    platform::ui::ButtonEdit* edItemCode = nullptr;
    TDateifFrame* DateFrame = nullptr;
    QToolButton* btnShowParty = nullptr;
    QToolButton* btnDZD = nullptr;
    QCheckBox* ckFS = nullptr;
    QCheckBox* ckNULL = nullptr;
    QCheckBox* ckDlv = nullptr;
    QCheckBox* ckDocState = nullptr;
    QWidget* plNote = nullptr;
    TSelListForm* Picker = nullptr;

private:
    void ShowPartyText(const QString& text);
    void TakeParty(const QString& code, const QString& name);
    const Kind& m_kind;
    BookBatch::RunnerSlot m_batches;
};

} // namespace recordkit
