#pragma once
// What the server's windows share: the progress window of long operations
// and the file choice of the administration dialogs.

#include "server/ui/QXConst.h"

#include <QString>
#include <functional>

class QLabel;
class QProgressBar;
class TQXBitBtn;

namespace ServerUi {

using Progress = std::function<void(const QString& text)>;

// The text a cancelled operation fails with.
inline const QString CancelledText = QStringLiteral("操作已被用户取消。");

// Shows the step texts of a long operation over its owner, keeps the
// windows painting between steps and offers "取消".
class TProgressForm : public QXConst::TQXCustomForm {
    Q_OBJECT
public:
    TProgressForm(QWidget* parent, const QString& title);

    QLabel* lbText;
    QProgressBar* pbWait;
    TQXBitBtn* btnCancel;

    bool Cancelled() const { return m_cancelled; }
    void Cancel() { m_cancelled = true; }
    // Shows text and lets the windows paint; throws CancelledText when
    // the user cancelled.
    void Step(const QString& text);

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    bool m_cancelled = false;
};

// Runs work with a progress window. The progress callback handed to work
// shows each step and, once the user pressed "取消", raises CancelledText,
// so the operation ends through its own failure path. Returns true when
// work completed, false when it ended because it was cancelled; any other
// failure is passed on.
bool RunWithProgress(QWidget* parent, const QString& title, const std::function<void(const Progress&)>& work);

// Called with the progress window at each step (tests press cancel here).
std::function<void(TProgressForm& form, const QString& text)>& ProgressObserver();

// Asks for a file: save or open, with the dialog's title, filter (Qt
// form, "账套备份文件(*.qbk)") and the proposed name. Empty when the user
// cancelled. Tests replace it.
using FileChooser = std::function<QString(QWidget* parent, bool save, const QString& title, const QString& filter,
                                          const QString& proposed)>;
FileChooser& ChooseFile();

// Shows the message of the exception being handled as an error box.
void ShowCurrentError();

// Question texts that name an account set: "…“desc”账套？", or "…“desc”？"
// when desc already contains "账套".
QString AccountSetWord(const QString& desc);

} // namespace ServerUi
