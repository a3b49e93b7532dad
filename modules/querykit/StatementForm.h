#pragma once
// TStatementForm: a partner's statement of account (the customer statement,
// its supplier twin), one engine. A side names its differences in a Kind:
// object type, provider, the batch templates, the partner look-up and its
// picker, the open-deliveries box, the red types.
//
// Load (only once the date frame exists): inside one read snapshot
// (bookbase::ReadSnapshot) the clear batch runs unchecked, then the
// statement batch with its placeholders filled (@@CustomerID the partner's
// id, @@BeginDate and @@EndDate ISO dates of the date frame, @@IncludeCG 1
// with ckDlv, @@DocState the draft condition unless ckDocState) through a
// BookBatch::BatchRunner, which raises the server's last error; then the
// provider opens ordered by "DocDate,ApproveDate" and the running balance
// is computed in exact decimals (balance := balance + debit - credit, empty
// as 0; credit - debit with Kind::creditBalance). A failing batch raises the server's error (the caller shows it)
// and leaves the list closed. Without a right on the form's type nothing
// runs and the list stays empty.
//
// Partner look-up (PartnerEntered): empty clears the partner (-1) and does
// not load; one match (code begins with the text or name contains it, the
// text a quoted literal with quotes doubled; at most two read, the latest
// sale first) is taken and loads; none is refused with Kind::notFound; two
// open the picker with the same condition.
//
// Module parameters (SetModuleParams with a data packet text): its first
// row gives the partner id, the box's text (name) and the date frame's
// begin and end dates; the next show (or load) builds the statement.

#include "ledger/BookBatch.h"
#include "modules/querykit/QueryBrowseForm.h"
#include "platform/ui/GridColumns.h"

#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QToolButton;
class TDateifFrame;
class TSelListForm;

namespace platform::ui {
class ButtonEdit;
}

class TStatementForm : public TQueryBrowseForm {
    Q_OBJECT
public:
    struct Kind {
        const char* objectName;
        const char* caption;
        int objType;
        const char* provider;
        const char* clearTemplate;   // BookBatch::Template names
        const char* dataTemplate;
        const char* partnerLabel;
        const char* partnerHint;
        const char* lookupProvider;
        const char* keyField;
        const char* codeField;
        const char* nameField;
        const char* dateField;
        const char* notFound;
        const char* dlvText;
        QSet<int> redTypes;
        TSelListForm* (*createPicker)(QWidget* parent);
        std::vector<platform::ui::ColumnSpec> columns;
        // The batch's placeholder of the partner id.
        const char* partnerParam = "@@CustomerID";
        // The running balance's field (and its FC twin, suffix "FC").
        const char* balanceField = "CustBalance";
        // The running balance's sign: false debit - credit (what the
        // partner owes), true credit - debit (what is owed to the partner).
        bool creditBalance = false;
        // The side's names in the shared statement text dataTemplate
        // ("querykit/PartnerStatement.sql"): "{Name}" -> text, filled before
        // the load's placeholders (BatchParams). A fixed table in code; no
        // value comes from input. "{Rights}" is filled from objType.
        BookBatch::Params dataNames = {};
    };

    // The statement grid's columns, the partner's code and name columns
    // and the running balance's pair named by the side.
    struct PartnerColumns {
        const char* code;
        const char* codeCaption;
        const char* name;
        const char* nameCaption;
        const char* balance;
        const char* balanceFC;
    };
    static std::vector<platform::ui::ColumnSpec> Columns(const PartnerColumns& partner);

    explicit TStatementForm(const Kind& kind);
    ~TStatementForm() override;

    void PrepareModule(bool& canShow) override;
    void LoadData(bool reload) override;
    void AfterLoadData() override;
    void UpdateState() override;
    void SetModuleParams(const QString& kind, const QString& name, const platform::Variant& value) override;

    // The look-up of a typed partner text; false with errorText when the
    // text is refused.
    bool PartnerEntered(const QString& text, QString& errorText);
    // Takes a partner (id and name) and loads.
    void TakePartner(int id, const QString& name);
    // The picker through the edit's button.
    void PickPartner();
    // The statement batch's placeholders of the next load.
    QList<QPair<QString, QString>> BatchParams() const;
    // The statement batch with the side's names filled (Kind::dataNames and
    // "{Rights}"), its load placeholders still open; made once per form.
    const QString& DataTemplate() const;
    void SetBatchRunner(std::unique_ptr<BookBatch::BatchRunner> runner) { m_batches.Set(std::move(runner)); }
    BookBatch::BatchRunner& Batches() { return m_batches.Get(); }

    void ShowDocument();
    void ShowVoucher();

    int PartnerID = 0;
    platform::ClientDataSet* cdsData = nullptr;
    platform::ClientDataSet* cdsPublic = nullptr;
    platform::ui::GridView* grdData = nullptr;
    platform::ui::ButtonEdit* edItemCode = nullptr;
    TDateifFrame* DateFrame = nullptr;
    QToolButton* btnShowRef = nullptr;
    QToolButton* spDocPZ = nullptr;
    QCheckBox* ckRed = nullptr;
    QCheckBox* ckDlv = nullptr;
    QCheckBox* ckDocState = nullptr;
    QWidget* plNote = nullptr;
    TSelListForm* Picker = nullptr;

private:
    void ShowPartnerText(const QString& text);
    const Kind& m_kind;
    BookBatch::RunnerSlot m_batches;
    QDate m_paramBegin;
    QDate m_paramEnd;
    mutable QString m_dataTemplate;
};
