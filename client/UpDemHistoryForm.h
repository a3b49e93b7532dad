#pragma once
// The history dialog "历史服务支持": the requests sent from this computer,
// newest first, with search and count; new request, fetch answers, delete
// one, delete all (asked first). A double click marks an answered row read.

#include "client/ShellExport.h"
#include "controls/forms/QXFrame.h"

#include <memory>

class QLineEdit;
class QPushButton;
class QSpinBox;
class QTimer;
class TChildShell;
class TSupportRequests;
namespace platform {
class ClientDataSet;
}

class TALLY_SHELL_EXPORT TUpDemHistoryForm : public TQXCustomForm {
    Q_OBJECT
public:
    explicit TUpDemHistoryForm(TChildShell& shell, QWidget* owner = nullptr);
    ~TUpDemHistoryForm() override;

    QLineEdit* edValue = nullptr;
    QSpinBox* edTop = nullptr;
    QPushButton* QXBitBtn2 = nullptr;    // "新提问..."
    QPushButton* btnRefup = nullptr;     // fetch answers
    QPushButton* btnDelete = nullptr;
    QPushButton* SpeedButton1 = nullptr; // "删除全部"
    QPushButton* btnCancel = nullptr;
    QTimer* TimerRefresh = nullptr;

    TSupportRequests& Requests() const { return *m_requests; }
    // The rows shown (rid, status, puter, putdate, putinfo, answerdate, answerinfo).
    platform::ClientDataSet& List() const { return *m_list; }

    void RefreshList();
    void btnRefupClick();
    void btnDeleteClick();
    void SpeedButton1Click();
    void QXBitBtn2Click();
    // Double click on the current row.
    void RowDoubleClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    TChildShell& m_shell;
    std::unique_ptr<TSupportRequests> m_requests;
    std::unique_ptr<platform::ClientDataSet> m_list;
};
