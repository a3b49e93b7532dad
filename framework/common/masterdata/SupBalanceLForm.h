#pragma once
// The partner balance list (caption "未清余额"): one partner's open items,
// display only, in one of two views chosen by radio buttons: the bill
// balances (" 账单余额", by RefNum, DocBalance not 0) and the approved
// receipts or deliveries not yet invoiced (by DocNum, UpdOpening not "C").
// A view loads only when its dataset is closed, so switching back and forth
// reads nothing; another partner closes both. "关闭" closes with OK.
//
// One engine, two sides (TPartnerBalanceLForm::Side): the supplier's
// TSupBalanceLForm (QX_FINListPayable, QX_PURDocReceipt) and the
// customer's TCusBalanceLForm (QX_FINListReceivable, QX_SALDocDelivery),
// which differ only in the texts, providers and partner columns of the
// table.

#include "framework/QXDialogForms.h"

class QLabel;
class QRadioButton;
class TQXBitBtn;

namespace platform::ui {
class Grid;
class GridView;
} // namespace platform::ui

class TPartnerBalanceLForm : public TDocFindForm {
    Q_OBJECT
public:
    struct Side {
        const char* objectName;      // the form's object name
        const char16_t* partnerWord; // "供应商:" / "客户:"
        const char* nameLabel;       // object name of the partner's label
        const char* oneButton;       // object names of the radio buttons
        const char* twoButton;
        const char16_t* oneCaption;  // " 账单余额"
        const char16_t* twoCaption;  // " 收货待开票凭证" / " 发货待开票凭证"
        const char16_t* oneTitle;    // title of the bill view
        const char16_t* twoTitle;    // title of the receipt/delivery view
        const char* billProvider;
        const char* docProvider;
        const char* idField;         // SupplierID / CustomerID
        const char* billName;        // partner name and code of the bill rows
        const char16_t* billNameCaption;
        const char* billCode;
        const char16_t* billCodeCaption;
        const char* docName;         // partner name of the receipt/delivery rows
        const char16_t* docNameCaption;
        const char16_t* openCaption; // caption of OpenDlvBalance
    };
    static const Side& SupplierSide();
    static const Side& CustomerSide();

    TPartnerBalanceLForm(const Side& side, QWidget* parent);

    // Does nothing for the current partner; else takes it and closes both
    // datasets, so that the next showing of either view reads afresh.
    void SetPartner(int partnerID);
    int Partner() const { return m_partnerID; }

    QLabel* lbTitle = nullptr;
    QLabel* lbName = nullptr;        // the caller puts the partner's name here
    QRadioButton* rbOne = nullptr;   // bill balances
    QRadioButton* rbTwo = nullptr;   // receipts / deliveries awaiting invoice
    platform::ClientDataSet* cdsInvoice = nullptr;
    platform::ClientDataSet* cdsReceipt = nullptr;
    platform::ui::Grid* grdInvoice = nullptr;
    platform::ui::Grid* grdReceipt = nullptr;
    platform::ui::GridView* tvInvoice = nullptr;
    platform::ui::GridView* tvReceipt = nullptr;
    TQXBitBtn* btnClose = nullptr;

    // Shows the view of the checked radio button, loading it when its
    // dataset is closed.
    void ApplyView();

protected:
    void showEvent(QShowEvent* event) override;

private:
    const Side& m_side;
    int m_partnerID = -1;
    bool m_hasPartner = false;
};

class TSupBalanceLForm : public TPartnerBalanceLForm {
    Q_OBJECT
public:
    explicit TSupBalanceLForm(QWidget* parent = nullptr);
    void SetSupplier(int supplierID) { SetPartner(supplierID); }
    int Supplier() const { return Partner(); }

    QLabel* lbSuppName = nullptr;
    QRadioButton* rbInvoice = nullptr;
    QRadioButton* rbReceipt = nullptr;
};
