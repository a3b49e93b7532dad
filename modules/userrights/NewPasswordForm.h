#pragma once
// TSmNewPasswordForm ("新密码"): the new password and its confirmation, both
// masked and both starting as six spaces. Enter in the first moves to the
// second; Enter in the second acts as "修改". "修改" compares the two texts
// exactly: when they differ the focus returns to the first and the error
// "新密码与确认密码不同！" is shown; otherwise the dialog closes with OK and
// the caller reads NewPassword() (to send through the server's
// GetPassword; the plain text goes nowhere else).

#include "framework/QXDialogForms.h"

class QLineEdit;
class QToolButton;

class TSmNewPasswordForm : public TEditDialogForm {
    Q_OBJECT
public:
    explicit TSmNewPasswordForm(QWidget* parent = nullptr);

    QString NewPassword() const;
    // "修改": true (and OK) when the two fields are equal; else throws the
    // mismatch error with the focus on the first field.
    bool Confirm();

    QLineEdit* edNewPassword() const { return m_new; }
    QLineEdit* edConfirm() const { return m_confirm; }
    QToolButton* btnOK() const { return m_ok; }
    QToolButton* btnCancel() const { return m_cancel; }

private:
    QLineEdit* m_new = nullptr;
    QLineEdit* m_confirm = nullptr;
    QToolButton* m_ok = nullptr;
    QToolButton* m_cancel = nullptr;
};
