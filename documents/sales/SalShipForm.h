#pragma once
// TSalShipForm: the entry form of the shipping documents (the sales
// delivery, the consignment delivery, the invoice, the credit note and the
// opening open delivery), a member of the sales entry frame
// (documents/sales/SalEntryForm.h) on the engine TSalShipDM. A
// SalShipFormKind names a member's differences; the rest is one form: the
// toolbar (take-over "选择待发货" / "复制源", the customer's and the
// office's documents, line commands), the direct stock-out box, the
// progress boxes of invoicing and stock-out, the open delivery amount, the
// line columns (waiting, invoiced, returned quantities, the source
// reference) and the required fields (value and discount dates among
// them).

#include "documents/sales/SalEntryForm.h"

#include <QPointer>

#include <memory>

class QCheckBox;
class TSalShipDM;
class TSelAccountingForm;

struct SalShipFormKind {
    const char* objectName;
    QString title;
    // The box "分期收款发货" (Instalment) on the header.
    bool instalment;
    // The line columns of exchanged goods and the referencing bill
    // (RefReturn, RefInvoice).
    bool exchangeColumns;
    // "批入行" (batch entry of the customer's items) after "复制源".
    bool batchEntry;
    // The invoicing box's caption while part is invoiced.
    QString partlyInvoiced;
    // The caption of the direct stock-out box.
    QString immStocksCaption;
    // The line's source set in its cells: BaseType from the kind's source
    // types (a change clears the reference), BaseRef typed
    // (TSalShipDM::BaseRefEntered); false: both display-only.
    bool baseCells;
    // The line rate in the system rate format as it is (the consignment);
    // false: the frame's rule, where a rate of exactly 1 reads as 0.
    bool plainRate = false;
    // A currency change formats the rounding editor with the other footer
    // totals; false: it keeps its format (the consignment).
    bool roundingInCurrency = true;
    // The amount settled at once with its cash or bank account
    // (BuildSettlement: the invoice's receipt, the credit note's refund):
    // the account editor's caption, the settlement box's captions while
    // part or all is settled, the refusals of an amount without an account
    // and of one above the total. Null accountCaption: none.
    const char16_t* accountCaption = nullptr;
    const char16_t* partlySettled = nullptr;
    const char16_t* settled = nullptr;
    const char16_t* noAccountText = nullptr;
    const char16_t* overTotalText = nullptr;
    // An opening document (the opening open delivery): no take-over
    // buttons, no stock-out boxes, the open delivery amount captioned
    // "未清发货余额", no line columns of waiting, wasted or issued
    // quantities (WaitQty is kept, not shown), list or fee prices; the
    // batch and serial columns and the invoiced and returned quantities;
    // the frame's required fields without value and tax dates.
    bool opening = false;
};

class TSalShipForm : public TSalEntryForm {
    Q_OBJECT
public:
    TSalShipForm(const SalShipFormKind& kind, QWidget* parent);
    ~TSalShipForm() override;

    TSalShipDM& DM() const;

    // The take-over buttons and the line commands only in full edit mode;
    // the progress boxes of invoicing and of stock-out ("已部分出仓" /
    // "完成出仓").
    void UpdateState() override;
    // The module's object type; the take-over buttons by the access level,
    // then the frame's set-up.
    void PrepareModule(bool& canShow) override;

    // "选择待发货" (mode 0) / "复制源" (mode 1): a customer first
    // ("请选择客户！").
    void TakeOverSources(int mode);

    TQXSpeedButton* btnWaitDoc = nullptr;
    TQXSpeedButton* btnCopy = nullptr;
    TQXSpeedButton* btnProductionIntake = nullptr;
    platform::ui::TextEdit* edReceiptNum = nullptr;
    platform::ui::TextEdit* edCauseDesc = nullptr;
    platform::ui::CheckBox* ckImmStocks = nullptr;
    platform::ui::CheckBox* ckInstalment = nullptr;
    QCheckBox* ckWHOpening = nullptr;
    QCheckBox* ckInvoStatus = nullptr;
    platform::ui::CurrencyEdit* edOpenDlvBalance = nullptr;
    // ---- the settlement (SalShipFormKind::accountCaption): the box on the
    // finance page, the settled amount "已结算" and the balance "结欠", the
    // cash or bank account shown by its full name (its button, while the
    // editor is writable, opens the account picker on the leaf cash and
    // bank accounts; a typed code or name is looked up, empty clears it)
    // and the settlement bill number "结算票号".
    QCheckBox* ckUpdInvntry = nullptr;
    platform::ui::ButtonEdit* edAcctCode = nullptr;
    platform::ui::CurrencyEdit* edDocGatheringFC = nullptr;
    platform::ui::CurrencyEdit* edDocBalanceFC = nullptr;
    platform::ui::TextEdit* edPayNum = nullptr;

protected:
    // The line buttons after the member's own ("批入单价", "插行", "删行",
    // "复制行", "导入行", "按客户型号导入行"), and the take-over buttons
    // btnWaitDoc / btnCopy connected to TakeOverSources (modes 0 and 1).
    void AddLineButtons();
    // The settlement's controls (the box on plFinanceRight, the amounts on
    // plBottomMid, the account and bill number on plBottomLeft).
    void BuildSettlement();
    // The typed account text goes to the data module's look-up.
    void BindSettlementHeader(platform::ClientDataSet& header);
    // The settlement box (checked while something is settled; the partly
    // caption while a balance is left too) and the settled amount's rule:
    // writable only while the customer editor is and an account is shown.
    void ShowSettlementState();
    void FollowCashAccount();
    // A refusal of the save: its condition, the page switched to (none:
    // null), the editor focused (none: null) and the warning.
    struct Refusal {
        bool refused;
        QWidget* page;
        QWidget* editor;
        QString text;
    };
    // The settlement's refusals in order: no account and no payment method;
    // an amount without an account; an account without an amount above 0;
    // an amount above the document total.
    std::vector<Refusal> SettlementRefusals() const;
    // The first refused one shown (the wait cursor ends, its page, its
    // editor's focus, the warning): false; none refused: true.
    bool PassRefusals(const std::vector<Refusal>& refusals);
    // The frame's required header fields all filled (their own refusals
    // come first, in CanSave).
    bool RequiredHeaderFilled();

    void AddToolButtons() override;
    std::vector<LineColumn> LineColumns() const override;
    std::vector<RequiredField> RequiredFields() override;
    void BuildMemberControls() override;
    QString DateCaption() const override { return QStringLiteral("发货日期"); }
    void BindMemberLines(platform::ClientDataSet& lines) override;

private:
    const SalShipFormKind& m_shipKind;
    // The source types of the BaseType cell ("ObjType", "ObjName"): none,
    // then the kind's in its pickers' order.
    std::unique_ptr<platform::ClientDataSet> cdsObjType;
    bool m_settingBase = false;
    // The cash account picker, made on first use (leaf cash and bank
    // accounts, "仅显示最底级科目" checked).
    TSelAccountingForm* CashAccountPicker();
    void PickCashAccount();
    QPointer<TSelAccountingForm> m_cashPicker;
};
