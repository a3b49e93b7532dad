/*
 * Builds the change-password dialog and runs its one action. OK checks the two new entries against
 * each other, then sends the old and new password through the connection given at construction,
 * and the integer answer decides whether the dialog closes. Failures return early and leave the
 * dialog open for another try. The dialog keeps only a reference to the connection, so the
 * connection must outlive it.
 */
#include "client/MPasswordForm.h"

#include "controls/forms/QXUtilsDialogs.h"

#include "platform/core/Errors.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/ErrorReport.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TMPasswordForm::TMPasswordForm(platform::remote::ServerConnection& connection, QWidget* owner)
    : TQXCustomForm(owner), m_connection(connection)
{
    setObjectName(QStringLiteral("MPasswordForm"));
    setWindowTitle(QStringLiteral("修改密码"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    const auto makeEdit = [this](const char* name) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setEchoMode(QLineEdit::Password);
        edit->setMinimumWidth(200);
        return edit;
    };
    edOldPassword = makeEdit("edOldPassword");
    edPassword = makeEdit("edPassword");
    edOkPassword = makeEdit("edOkPassword");

    auto* form = new QFormLayout;
    form->setContentsMargins(24, 20, 24, 8);
    form->setVerticalSpacing(10);
    form->addRow(QStringLiteral("旧密码"), edOldPassword);
    form->addRow(QStringLiteral("新密码"), edPassword);
    form->addRow(QStringLiteral("确认密码"), edOkPassword);

    btnOk = new QPushButton(QStringLiteral("修改"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("取消"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(24, 4, 24, 16);
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->addLayout(form);
    root->addLayout(buttons);

    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(2); });
    // Has to come after the layouts are filled, because the size hint is worked out from them.
    setFixedSize(sizeHint());
}

void TMPasswordForm::btnOkClick()
{
    // Trimming comes before both checks and the call: " abc " is sent as "abc", and an entry of
    // blanks alone counts as empty.
    const QString newPassword = edPassword->text().trimmed();
    if (newPassword.isEmpty()) {
        edPassword->setFocus();
        platform::ui::ReportError(this, QStringLiteral("密码不能为空。"));
        return;
    }
    if (newPassword != edOkPassword->text().trimmed()) {
        edPassword->setFocus();
        platform::ui::ReportError(this, QStringLiteral("新密码与确认密码不同！"));
        return;
    }
    int result = 0;
    try {
        // The old password is not checked here, so an empty one goes to the server like any other.
        platform::VariantArray args{platform::Variant(edOldPassword->text().trimmed()), platform::Variant(newPassword)};
        result = m_connection.Call(QStringLiteral("Modifyps"), args, {}).ToInt();
    } catch (...) {
        // Must be called inside the handler, since the current exception exists only there. The
        // return keeps result, still 0, from being taken for success below.
        platform::ui::ReportCurrentException(this);
        return;
    }
    if (result == 0) {
        done(1);
        return;
    }
    edOldPassword->setFocus();
    // Only -2 blames the old password; any other non-zero answer, say -1, gives the general text.
    QXUtils::ShowInformation(result == -2 ? QStringLiteral("输入旧密码错误，修改密码失败。")
                                          : QStringLiteral("系统修改密码错误，修改密码失败。"));
    edOldPassword->setFocus();
}
