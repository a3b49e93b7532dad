/*
 * Asks twice for a new password and closes as accepted only when both texts match. The constructor
 * builds the fields and buttons and routes Enter and the clicks into Confirm(), which either
 * throws or accepts. NewPassword() just reads the first field, so the caller should take it only
 * after an accepted run.
 */
#include "modules/userrights/NewPasswordForm.h"

#include "modules/userrights/DialogButtons.h"

#include "framework/ListFormBars.h"
#include "platform/core/Errors.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

TSmNewPasswordForm::TSmNewPasswordForm(QWidget* parent) : TEditDialogForm(parent)
{
    setObjectName(QStringLiteral("SmNewPasswordForm"));
    setWindowTitle(QStringLiteral("新密码"));
    auto* layout = new QVBoxLayout(this);
    auto* fields = new QGridLayout;
    const auto field = [&](int row, const QString& caption, const char* name) {
        fields->addWidget(new QLabel(caption, this), row, 0);
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(name));
        edit->setEchoMode(QLineEdit::Password);
        edit->setMinimumWidth(180);
        // Six spaces, as the user dialog's password box shows masked blanks.
        edit->setText(QStringLiteral("      "));
        fields->addWidget(edit, row, 1);
        return edit;
    };
    m_new = field(0, QStringLiteral("新密码"), "edNewPassword");
    m_confirm = field(1, QStringLiteral("确认密码"), "edConfirm");
    layout->addLayout(fields);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_ok = DialogButtons::Add(this, buttons, QStringLiteral("修改"), "btnOK");
    m_cancel = DialogButtons::Add(this, buttons, QStringLiteral("取消"), "btnCancel");
    layout->addLayout(buttons);

    connect(m_new, &QLineEdit::returnPressed, m_confirm, [this] { m_confirm->setFocus(); });
    // Confirm() reports a mismatch by throwing, and exceptions should not leave a Qt slot, so the
    // key handler, the field and the button share this wrapped call.
    const auto confirm = [this] { ListFormBars::Run(this, [this] { Confirm(); }); };
    // The form's Enter-as-Tab would take the key before the fields see it.
    OnKeyDown = [this, confirm](int& key, Qt::KeyboardModifiers) {
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return;
        // Focus decides the step: Enter in the first field only moves on, Enter in the second
        // submits.
        if (m_new->hasFocus()) {
            key = 0;
            m_confirm->setFocus();
        } else if (m_confirm->hasFocus()) {
            key = 0;
            confirm();
        }
    };
    connect(m_confirm, &QLineEdit::returnPressed, this, confirm);
    connect(m_ok, &QToolButton::clicked, this, confirm);
    connect(m_cancel, &QToolButton::clicked, this, &QDialog::reject);
}

QString TSmNewPasswordForm::NewPassword() const
{
    return m_new->text();
}

bool TSmNewPasswordForm::Confirm()
{
    // The comparison neither trims nor folds case. Two empty texts are equal and pass; the user
    // dialog uses an empty password to clear the stored one.
    if (m_new->text() != m_confirm->text()) {
        m_new->setFocus();
        throw platform::DataError(QStringLiteral("新密码与确认密码不同！"));
    }
    accept();
    return true;
}
