#pragma once
// The request dialog "在线服务支持": contact, telephone, e-mail and the
// text of one support request, sent with TSupportRequests::PostRequest.
// exec(): Accepted after the service took the request, Cancel otherwise.

#include "client/ShellExport.h"
#include "controls/forms/QXFrame.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TChildShell;
class TSupportRequests;

class TALLY_SHELL_EXPORT TUpDemInfoForm : public TQXCustomForm {
    Q_OBJECT
public:
    // requests: the request database the history dialog shares; null makes
    // one of the dialog's own.
    explicit TUpDemInfoForm(TChildShell& shell, QWidget* owner = nullptr, TSupportRequests* requests = nullptr);
    ~TUpDemInfoForm() override;

    QLineEdit* edLinkman = nullptr;
    QLineEdit* edPhone = nullptr;
    QLineEdit* edEmail = nullptr;
    QPlainTextEdit* edNote = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

    TSupportRequests& Requests() const { return *m_requests; }
    void btnOkClick();

private:
    TChildShell& m_shell;
    TSupportRequests* m_requests;
    bool m_ownRequests;
};
