#pragma once
// TPurEntryForm: the entry form of every purchase document, the purchase
// side of the trade entry frame (documents/entry/TradeEntryForm.h).
//
// The side: the supplier ("供应商", its open balance "欠款"), the buyer and
// the purchase office (and, for some members, the manager "主管"), the plant (the line page's strip, "场所"), the
// purchase tax list, the supplier's item numbers (VendorNum) and the
// purchase item picker of the header's plant. The ship-to and pay-to
// lists are the plant's addresses, the supplier's for the types that take
// them (TPurEntryDM::TakesPartnerAddresses). The editors keep their
// purchase names (edSuppCode, edBuyer, edPOCode, ...), which name the
// frame's partner, staff and office editors.

#include "documents/entry/TradeEntryForm.h"
#include "documents/purchase/PurEntryDM.h"

#include <QPointer>

class TSelAccountingForm;

class TPurEntryForm : public TTradeEntryForm {
    Q_OBJECT
public:
    explicit TPurEntryForm(QWidget* parent = nullptr);
    ~TPurEntryForm() override;

    // The form's purchase module; null before CreateDataModule.
    TPurEntryDM* PurModule() const;

    // ---- the frame's editors by their purchase names
    platform::ui::TextEdit*& edSuppCode = edPartnerCode;
    platform::ui::TextEdit*& edSuppName = edPartnerName;
    platform::ui::TextEdit*& edSDocBalance = edPartnerBalance;
    platform::ui::LookupComboBox*& edBuyer = edStaff;
    platform::ui::LookupComboBox*& edPOCode = edOffice;
    TQXSpeedButton*& btnSuppDoc = sbListForPartner;
    TQXSpeedButton*& btnPODoc = sbListForOffice;
    TQXSpeedButton*& btnSuppImport = btnPartnerImport;
    // ---- the purchase side's own editors
    platform::ui::LookupComboBox* edFTCode = nullptr;
    // The manager "主管" (DirectorID), for the members that show one
    // (ShowsDirector): picked from the buyers of the purchase office, the
    // list the buyer takes, and cleared with them when the office changes
    // (TPurEntryDM::PurchaseOfficeChanged). Null on the other members.
    platform::ui::LookupComboBox* edDirector = nullptr;
    // The payment at once of the invoice and the refund at once of the
    // credit note (BuildPaymentAtOnce; null on the other members): the
    // cash or bank account (AcctName shown, PayAcctID kept), the amount
    // "已结算" (DocPaymentFC) and the balance left "结欠" (DocBalanceFC).
    platform::ui::ButtonEdit* edAcctCode = nullptr;
    platform::ui::CurrencyEdit* edDocPaymentFC = nullptr;
    platform::ui::CurrencyEdit* edDocBalanceFC = nullptr;

    // The account picker on the leaf cash and bank accounts (made once,
    // "仅显示最底级科目" checked); OK takes the account.
    void PickPayAccount();

protected:
    // ---- the payment at once (documents/purchase/PurPayment.cpp)
    // The amount and balance on the bottom's middle panel, the account
    // (captioned accountCaption) on its left one.
    void BuildPaymentAtOnce(const QString& accountCaption);
    // The typed account is looked up in the cash and bank accounts (the
    // editor shows its full name); call from BindMemberHeader.
    void BindPaymentAccount(platform::ClientDataSet& header);
    // The amount writable only while the supplier editor is and an account
    // is shown.
    void FollowPayAccount();
    // The checks of the payment at once, after the header's required
    // fields: an amount needs an account (noAccountText), an account an
    // amount above 0 ("需要输入已缴付金额。"), the amount not above the total
    // ("输入已缴付金额不可以大于应付总计。"). The first failing one focuses its
    // editor, shows its warning and answers false.
    bool PaymentAccepted(const QString& noAccountText);
    // The settlement box: checked while DocBalance differs from DocTotal,
    // captioned `part` while it is not 0 either, else `done`.
    void ShowSettlement(QCheckBox* box, const QString& part, const QString& done);

    std::vector<LineColumn> LineColumns() const override { return CommonLineColumns({}); }
    // The columns every purchase document shows, with the member's own
    // after the tax price's amounts (before PackNo).
    static std::vector<LineColumn> CommonLineColumns(std::initializer_list<LineColumn> own);
    // Supplier, document type, purchase office, number, date, currency,
    // plant, buyer, payment term, ship-to and pay-to addresses, transport.
    std::vector<RequiredField> RequiredFields() override { return CommonRequiredFields(); }
    std::vector<RequiredField> CommonRequiredFields();
    // The receipt's and the invoice's: the common ones with the date's
    // warning "需要输入订单日期。" and the value and tax dates after the
    // buyer ("需要输入起息日。", "需要输入计税日期。").
    std::vector<RequiredField> DatedRequiredFields();
    // The take-over commands of the receipt and the invoice: a supplier
    // ("请选择供应商！") and a site (siteWarning) chosen, else the editor
    // focused and the information shown; the commands enabled for full and
    // draft access (the line state's text: the frame's ShowLineStatusText).
    bool SupplierAndSiteChosen(const QString& siteWarning);
    void EnableForEntry(std::initializer_list<QWidget*> commands);
    // The toolbar's list commands "供应商<word>" (btnSuppDoc) and
    // "部门<word>" (btnPODoc), the office's first with officeFirst.
    void AddListButtons(const QString& word, bool officeFirst = false);
    // The toolbar's line commands: "批入单价", "插行", "删行", "复制行",
    // "导入行", "按对方型号导入行".
    void AddLineButtons();
    // Supplier, document type, purchase office, currency, plant.
    std::vector<std::pair<const char*, QWidget*>> FocusOrder() override;

    // Whether the member shows the manager editor (after the office).
    virtual bool ShowsDirector() const { return false; }

    void SideRows(SidePlace place, QWidget* panel, QHBoxLayout* strip) override;
    void BindSideEvents() override;
    void PrepareSideLists() override;
    void PickPartner() override;
    void LineCodeEntered(platform::Variant& value, QString& errorText, bool& error) override;
    void LineStaffChanged(int staffID) override;
    // The item code's button: the purchase item picker.
    void PickLineItems() override;
    // The ship-to and pay-to lists: the plant's addresses, or the
    // supplier's for the types that take them.
    void ShowAddressLists();

private:
    QPointer<TSelAccountingForm> m_accountPicker;
};
