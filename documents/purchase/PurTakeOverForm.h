#pragma once
// TPurTakeOverForm: the entry form of the purchase documents whose lines are
// taken over from a supplier's earlier documents — the receipt, the
// invoice, the return and the credit note — on the purchase entry frame
// (documents/purchase/PurEntryForm.h), over a TPurTakeOverDM. Each member
// names its differences (Member) and adds its own controls and columns;
// this layer builds what they share:
// - the toolbar: the take-over command (the member's name and caption) and
//   "复制", both through PickSourceLines; the list commands "供应商<word>"
//   and "部门<word>"; the line commands;
// - the set-up: the member's object type, the two take-over commands for
//   full and draft access only, then the frame's;
// - the state: the two take-over commands (and, where the member says so,
//   the line commands) only in full edit mode; on a document the stock box
//   ("已部分入仓" / "完成入仓" by WHOpening, "出仓" for the members that
//   take goods out), then the member's follow-up boxes (ShowFollowUp);
// - the required fields with the value and tax dates (DatedRequiredFields),
//   the line state by its text, the member's date caption;
// - the stock boxes "直接入仓" (ImmStocks) and "完成入仓" and the pre-invoice
//   box (shown only with the purchase option PreInvoice) for the members
//   that place them.

#include "documents/purchase/PurEntryForm.h"

class QCheckBox;
class TPurTakeOverDM;

class TPurTakeOverForm : public TPurEntryForm {
    Q_OBJECT
public:
    struct Member {
        const char* objectName;
        const char16_t* title;
        int objType;
        // The take-over command (the other one is "btnCopy", "复制"); null:
        // the member takes over nothing (an opening document) and has
        // neither command.
        const char* takeOverName;
        const char16_t* takeOverCaption;
        // The list commands' word and whether the office's comes first.
        const char16_t* listWord;
        bool officeListFirst;
        // The warning of a take-over without a site.
        const char16_t* siteWarning;
        // Whether the line commands, too, follow the edit mode.
        bool lineCommandsFollowMode;
        // The stock boxes' word: "出仓" (true) or "入仓".
        bool stockOut;
        const char16_t* dateCaption;
    };

    TPurTakeOverForm(const Member& member, QWidget* parent);
    // The pre-invoice box lets go of FollowPreInvoice before the frame
    // releases the module (the release sets the bound boxes).
    ~TPurTakeOverForm() override;

    TPurTakeOverDM& TakeOverModule() const;

    void UpdateState() override;
    void PrepareModule(bool& canShow) override;

    // The take-over (copy false) and "复制" (true): a supplier ("请选择供应商！"),
    // a site (the member's warning), then the module's take-over.
    void PickSourceLines(bool copy);

    TQXSpeedButton* btnTakeOver = nullptr;
    TQXSpeedButton* btnCopy = nullptr;
    platform::ui::CheckBox* ckImmStocks = nullptr;
    QCheckBox* ckWHOpening = nullptr;
    platform::ui::CheckBox* ckPreInvoice = nullptr;

protected:
    void AddToolButtons() override;
    std::vector<RequiredField> RequiredFields() override { return DatedRequiredFields(); }
    void BindMemberLines(platform::ClientDataSet& lines) override { ShowLineStatusText(lines); }
    QString DateCaption() const override;

    // "直接入仓" (ckImmStocks, ImmStocks) and "完成入仓" (ckWHOpening) on the
    // logistics page's right panel ("出仓" for stockOut).
    void AddStockBoxes();
    // A follow-up box on the panel, a row of its own.
    QCheckBox* AddProgressBox(QWidget* panel, const char* name, const QString& caption);
    // The pre-invoice box (PreInvoice) on the header's middle panel, shown
    // only with the purchase option PreInvoice; a change runs
    // FollowPreInvoice.
    void AddPreInvoiceBox(const QString& caption);
    bool PreInvoiceShown() const { return m_preInvoiceShown; }
    virtual void FollowPreInvoice() {}
    // On a document, after the stock box: the member's own boxes.
    virtual void ShowFollowUp() {}

private:
    Member m_member;
    bool m_preInvoiceShown = false;
    bool m_toolsBuilt = false;
};
