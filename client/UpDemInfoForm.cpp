/*
 * Collects contact details and a question, checks them and sends them through a TSupportRequests
 * object that is either lent by the caller or created here. The contact is loaded when the dialog
 * is built and saved at each submission that passes the checks, while the question lives only in
 * its editor. The dialog closes itself after a successful send and otherwise stays open with the
 * text intact.
 */
#include "client/UpDemInfoForm.h"

#include "client/ChildShell.h"
#include "client/SupportRequests.h"

#include "controls/forms/QXUtilsDialogs.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TUpDemInfoForm::TUpDemInfoForm(TChildShell& shell, QWidget* owner, TSupportRequests* requests)
    : TQXCustomForm(owner), m_shell(shell), m_requests(requests), m_ownRequests(requests == nullptr)
{
    setObjectName(QStringLiteral("UpDemInfoForm"));
    setWindowTitle(QStringLiteral("在线服务支持"));
    // From here on m_requests is not null, which Requests() and btnOkClick rely on; m_ownRequests
    // keeps the record of who must delete it.
    if (m_ownRequests)
        m_requests = new TSupportRequests();

    edLinkman = new QLineEdit(this);
    edLinkman->setObjectName(QStringLiteral("edLinkman"));
    edPhone = new QLineEdit(this);
    edPhone->setObjectName(QStringLiteral("edPhone"));
    edEmail = new QLineEdit(this);
    edEmail->setObjectName(QStringLiteral("edEmail"));
    edNote = new QPlainTextEdit(this);
    edNote->setObjectName(QStringLiteral("edNote"));
    edNote->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edNote->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edNote->setLineWrapMode(QPlainTextEdit::NoWrap);
    edNote->setPlaceholderText(QStringLiteral("请输入您需要服务支持的问题或需求..."));

    auto* grid = new QGridLayout;
    grid->setContentsMargins(16, 14, 16, 6);
    grid->addWidget(new QLabel(QStringLiteral("联系人:"), this), 0, 0);
    grid->addWidget(edLinkman, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("联系电话:"), this), 0, 2);
    grid->addWidget(edPhone, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("Email :"), this), 0, 4);
    grid->addWidget(edEmail, 0, 5);
    grid->addWidget(new QLabel(QStringLiteral("问题描述:"), this), 1, 0, Qt::AlignTop);
    grid->addWidget(edNote, 1, 1, 1, 5);
    grid->setRowStretch(1, 1);

    btnOk = new QPushButton(QStringLiteral("提交 (&O)"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancel = new QPushButton(QStringLiteral("关闭 (&C)"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(16, 0, 16, 12);
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->addLayout(grid, 1);
    root->addLayout(buttons);

    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(2); });
    resize(692, 333);

    const TSupportRequests::Contact contact = TSupportRequests::LoadContact();
    edLinkman->setText(contact.Linkman);
    edPhone->setText(contact.Phone);
    edEmail->setText(contact.Email);
}

// A lent store belongs to the caller and is left alone; deleting it here would leave the history
// dialog with a dangling pointer.
TUpDemInfoForm::~TUpDemInfoForm()
{
    if (m_ownRequests)
        delete m_requests;
}

void TUpDemInfoForm::btnOkClick()
{
    // Focus is set before the message to point at the field, and again after it because the
    // message box takes the focus while open.
    const auto refuse = [](QWidget* editor, const QString& text) {
        editor->setFocus();
        QXUtils::ShowWarningInfo(text);
        editor->setFocus();
    };
    if (edLinkman->text().trimmed().isEmpty())
        return refuse(edLinkman, QStringLiteral("必须输入联系人。"));
    // One of the two is enough: an empty phone with a filled e-mail passes. Blanks alone count as
    // empty.
    if (edPhone->text().trimmed().isEmpty() && edEmail->text().trimmed().isEmpty())
        return refuse(edPhone, QStringLiteral("必须输入联系电话或Email。"));
    if (edNote->toPlainText().trimmed().isEmpty())
        return refuse(edNote, QStringLiteral("必须输入需求内容。"));

    TSupportRequests::Contact contact{edLinkman->text(), edPhone->text(), edEmail->text()};
    // Saved before the configuration check and the sending, so the user need not type the contact
    // again if either fails.
    TSupportRequests::SaveContact(contact);
    if (!TSupportRequests::Configured()) {
        QXUtils::ShowWarningInfo(TSupportRequests::NotConfiguredText());
        return;
    }
    // Stays false if PostRequest throws, so an exception and a plain refusal both reach EndWait
    // and the same failure message.
    bool sent = false;
    m_shell.BeginWait();
    try {
        sent = m_requests->PostRequest(contact, edNote->toPlainText());
    } catch (...) {
    }
    m_shell.EndWait(false);
    if (sent) {
        QXUtils::ShowInformation(QStringLiteral("您的问题已经成功提交,请等待答复。"));
        // Result 1 equals QDialog::Accepted and is given only here, after a successful send.
        done(1);
    } else {
        QXUtils::ShowWarningInfo(QStringLiteral("您的问题提交失败，请检查 Internet 连接是否有效。"));
    }
}
