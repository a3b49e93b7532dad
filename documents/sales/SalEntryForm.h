#pragma once
// TSalEntryForm: the entry form of every sales document, the sales side of
// the trade entry frame (documents/entry/TradeEntryForm.h).
//
// The side: the customer ("客户", its balance "客户余额", the picker's mode
// CustomerPickMode), the salesperson and sales office, the director in the
// header's middle column, the price and discount list in the line page's
// strip, the sales organisation in the footer (shown with the option
// OGTag), the sales tax list, the customer's item numbers (VendeeNum) and
// the sales item picker. The editors keep their sales names (edCustCode,
// edSp, edSOCode, ...), which name the frame's partner, staff and office
// editors.

#include "documents/entry/TradeEntryForm.h"
#include "documents/sales/SalEntryDM.h"

#include <functional>

class TSelAccountingForm;

class TSalEntryForm : public TTradeEntryForm {
    Q_OBJECT
public:
    explicit TSalEntryForm(QWidget* parent = nullptr);
    ~TSalEntryForm() override;

    // The form's sales module; null before CreateDataModule.
    TSalEntryDM* SalModule() const;

    // A customer chosen (the frame's PartnerChosen).
    bool CustomerChosen(const QString& missingText) { return PartnerChosen(missingText); }

    // ---- the frame's editors by their sales names
    platform::ui::TextEdit*& edCustCode = edPartnerCode;
    platform::ui::TextEdit*& edCustName = edPartnerName;
    platform::ui::TextEdit*& edCDocBalance = edPartnerBalance;
    platform::ui::LookupComboBox*& edSp = edStaff;
    platform::ui::LookupComboBox*& edSOCode = edOffice;
    TQXSpeedButton*& sbListForCustomer = sbListForPartner;
    TQXSpeedButton*& sbListForSO = sbListForOffice;
    TQXSpeedButton*& btnCustImport = btnPartnerImport;
    // ---- the sales side's own editors
    platform::ui::LookupComboBox* edPLCode = nullptr;
    platform::ui::LookupComboBox* edDiscCode = nullptr;
    platform::ui::LookupComboBox* edDirector = nullptr;
    QLabel* lbOGCode = nullptr;
    platform::ui::LookupComboBox* edOGCode = nullptr;

protected:
    // The member's line columns (CommonLineColumns with its own).
    std::vector<LineColumn> LineColumns() const override { return CommonLineColumns({}); }
    // The columns every sales document shows, with the member's own after
    // the shipping date.
    static std::vector<LineColumn> CommonLineColumns(std::initializer_list<LineColumn> own);
    // The member's required fields in order (CommonRequiredFields and its own).
    std::vector<RequiredField> RequiredFields() override { return CommonRequiredFields(); }
    // Customer, document type, sales organisation (when shown), sales
    // office, number, date, currency, price and discount list,
    // salesperson, payment term, ship-to and pay-to addresses, transport.
    std::vector<RequiredField> CommonRequiredFields();
    // The common fields with the value date (DueDate, "需要输入起息日。")
    // and the tax date (TaxDate, taxDateText) on the finance page after the
    // salesperson: the members that issue or take back goods.
    std::vector<RequiredField> RequiredFieldsWithDates(const char16_t* taxDateText);
    // Customer, document type, sales organisation (when shown), sales
    // office, currency, price list, discount list, salesperson.
    std::vector<std::pair<const char*, QWidget*>> FocusOrder() override;

    // ---- a header account's editor (it shows the account's full name)
    // The picker of leaf cash and bank accounts, leaf-only display on,
    // without owner (the caller frees it).
    static TSelAccountingForm* NewCashBankPicker();
    // The header field's typed text goes to `entered` while the document may
    // be edited (a refusal raises its text); otherwise the text is kept as
    // typed. `after` runs after an accepted text (may be empty).
    void BindAccountText(platform::ClientDataSet& header, const char* field,
                         std::function<bool(const QString& text, QString& errorText)> entered,
                         std::function<void()> after = {});

    void SideRows(SidePlace place, QWidget* panel, QHBoxLayout* strip) override;
    void BindSideEvents() override;
    void PrepareSideLists() override;
    void PickPartner() override;
    void LineCodeEntered(platform::Variant& value, QString& errorText, bool& error) override;
    void LineStaffChanged(int staffID) override;
    void LinePlantChanged() override;
    void PickLineWarehouse() override;
    // The item code's button: the sales item picker (a member may refuse).
    void PickLineItems() override;

    // The customer picker's mode ("I": the customers a sales document may
    // take).
    QString CustomerPickMode = QStringLiteral("I");
    bool m_ogShown = false;
};
