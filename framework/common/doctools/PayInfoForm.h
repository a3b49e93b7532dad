#pragma once
// The payment details of one document: the payment method, a date and the
// details of the method's kind (cheque number; card data; a remark shared
// by all kinds), on the one row of cdsPayInfo (QX_DOCPayInfo).
//
// Use (a document data module, which owns and keeps the dialog):
//   BeginWait();                              // the dialog's showing ends it
//   form->cdsPayInfo->... copy the document's row in ...
//   form->SetEditMode(documentMode);          // 3 all, 2 the remark only, 1 none
//   form->PayMethodChanged();                 // panels for the current method
//   if (form->exec() == QDialog::Accepted) copy cdsPayInfo back;
//
// The method list is the shell's list "PayMethod" (CDS_PayMethod with each
// method's PayCase): 1 and 5 cash or other ("支付日期", remark), 2 cheque
// ("开票日期", cheque number), 3 and 4 cards ("消费日期", card data).
// The text fields are mask editors without a mask: the form base's edit
// modes restyle bound mask editors (plain text editors keep their own state).

#include "framework/QXDialogForms.h"

class QLabel;
class QStackedWidget;
class TQXBitBtn;

namespace platform::ui {
class DateEdit;
class LookupComboBox;
class Memo;
class MaskEdit;
} // namespace platform::ui

class TShowPayInfoForm : public TEditDialogForm {
    Q_OBJECT
public:
    explicit TShowPayInfoForm(QWidget* parent = nullptr);

    platform::ClientDataSet* cdsPayInfo = nullptr;
    QLabel* lbTitle = nullptr;
    platform::ui::LookupComboBox* edPayMethod = nullptr;
    QLabel* lbPayDate = nullptr;
    platform::ui::DateEdit* edPayDate = nullptr;
    QStackedWidget* pcPanels = nullptr;
    QWidget* plCash = nullptr;
    QWidget* plCheque = nullptr;
    QWidget* plCard = nullptr;
    platform::ui::MaskEdit* edChequeNo = nullptr;
    platform::ui::DateEdit* edPeriodOfValidity = nullptr;
    platform::ui::MaskEdit* edCreditNo = nullptr;
    platform::ui::MaskEdit* edCreditName = nullptr;
    platform::ui::MaskEdit* edMailingAddress = nullptr;
    platform::ui::MaskEdit* edIdentityCard = nullptr;
    platform::ui::MaskEdit* edCreditTel = nullptr;
    // The remark, one memo on each panel.
    platform::ui::Memo* edCashRemark = nullptr;
    platform::ui::Memo* edChequeRemark = nullptr;
    platform::ui::Memo* edCardRemark = nullptr;
    TQXBitBtn* btnOk = nullptr;
    TQXBitBtn* btnCancel = nullptr;

    // The date caption and the panel of the chosen method's kind; an
    // unknown kind (or no method) changes nothing.
    void PayMethodChanged();
    // An empty writable date takes the session date; the focus goes to the method.
    void FormActivate();
    // "确认": posts and closes with OK; "取消" (Esc): cancels the edit and closes.
    void btnOkClick();
    void btnCancelClick();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void reject() override;
};
