#pragma once
// The bank look-ups of the account initialisation: TTreasuryFindForm
// (" 银行", QX_DMBank, key BankID) and TTreasuryAccountFindForm (" 银行帐户",
// QX_DMBankAccount, key BankAcctID), both sorted by BankName. The caller
// reads the chosen row from cdsData after OK; the account look-up takes a
// fixed condition ("BankID = n") before it is shown. The quick find:
// banks by name or remark containing the text; accounts by bank name or
// remark containing it, account number ending with it (not one where it
// stands only in the middle), currency code or name equal to it. The text
// enters as a quoted literal.

#include "framework/common/pickers/SelListForm.h"

class TTreasuryFindForm : public TSelListForm {
    Q_OBJECT
public:
    explicit TTreasuryFindForm(QWidget* parent = nullptr);
};

class TTreasuryAccountFindForm : public TSelListForm {
    Q_OBJECT
public:
    explicit TTreasuryAccountFindForm(QWidget* parent = nullptr);
};
