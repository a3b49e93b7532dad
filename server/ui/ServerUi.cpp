/*
 * Runs a long operation on the calling thread under an application-modal progress window and
 * supplies small helpers for file choice, error boxes and question texts. RunWithProgress hands
 * the work a callback that leads to TProgressForm::Step, which pumps events so that clicks arrive
 * at all. A cancel only sets a flag; Step turns it into an exception that unwinds the work.
 */
#include "server/ui/ServerUi.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "platform/core/Errors.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace ServerUi {

TProgressForm::TProgressForm(QWidget* parent, const QString& title) : TQXCustomForm(parent)
{
    setWindowTitle(title);
    setWindowModality(Qt::ApplicationModal);
    resize(420, 120);
    auto* layout = new QVBoxLayout(this);
    lbText = new QLabel(this);
    lbText->setObjectName(QStringLiteral("lbText"));
    lbText->setWordWrap(true);
    lbText->setMinimumHeight(36);
    pbWait = new QProgressBar(this);
    pbWait->setRange(0, 0);   // busy: the operations do not know their length
    pbWait->setTextVisible(false);
    btnCancel = new TQXBitBtn(this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->SetCaption(QStringLiteral("取消"));
    btnCancel->setFixedSize(88, 28);
    connect(btnCancel, &TQXBitBtn::OnClick, this, [this] {
        m_cancelled = true;
        btnCancel->setEnabled(false);
        lbText->setText(QStringLiteral("正在取消……"));
    });
    layout->addWidget(lbText);
    layout->addWidget(pbWait);
    layout->addWidget(btnCancel, 0, Qt::AlignRight);
    // Comes after the child widgets are built, because the looks are applied once only.
    EnsureLooks();
}

void TProgressForm::Step(const QString& text)
{
    // Catches a cancel made outside this call's own event pass, such as in the first processEvents
    // of RunWithProgress.
    if (m_cancelled)
        throw platform::Error(CancelledText);
    lbText->setText(text);
    if (ProgressObserver())
        ProgressObserver()(*this, text);
    // Clicks on the cancel button are delivered here, so the flag is tested again right after.
    QApplication::processEvents();
    if (m_cancelled)
        throw platform::Error(CancelledText);
}

void TProgressForm::closeEvent(QCloseEvent* event)
{
    // The close box cancels; the window goes when the operation has ended.
    m_cancelled = true;
    event->ignore();
}

// Escape lands here; without the base call the window stays open until the work ends.
void TProgressForm::reject()
{
    m_cancelled = true;
}

bool RunWithProgress(QWidget* parent, const QString& title, const std::function<void(const Progress&)>& work)
{
    TProgressForm form(parent, title);
    form.show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct Restore {
        ~Restore() { QApplication::restoreOverrideCursor(); }
    } restore;
    QApplication::processEvents();
    try {
        work([&form](const QString& text) { form.Step(text); });
    } catch (...) {
        // Once the flag is set, whatever exception the work ends with counts as the cancel, not
        // just CancelledText.
        if (form.Cancelled())
            return false;
        throw;
    }
    // A cancel after the last Step still returns true, as nothing was interrupted.
    return true;
}

std::function<void(TProgressForm& form, const QString& text)>& ProgressObserver()
{
    static std::function<void(TProgressForm&, const QString&)> observer;
    return observer;
}

FileChooser& ChooseFile()
{
    static FileChooser chooser = [](QWidget* parent, bool save, const QString& title, const QString& filter,
                                    const QString& proposed) {
        return save ? QFileDialog::getSaveFileName(parent, title, proposed, filter)
                    : QFileDialog::getOpenFileName(parent, title, proposed, filter);
    };
    return chooser;
}

// Rethrows to find the type, so it must be called from inside a catch block; with no exception in
// flight, the bare throw terminates the program.
void ShowCurrentError()
{
    try {
        throw;
    } catch (const platform::Error& e) {
        QXUtils::ShowErrorInfo(e.Message());
    } catch (const std::exception& e) {
        QXUtils::ShowErrorInfo(QString::fromUtf8(e.what()));
    }
}

// "Main" becomes “Main”账套, while "Main账套" becomes “Main账套” without a second 账套.
QString AccountSetWord(const QString& desc)
{
    return desc.contains(QStringLiteral("账套")) ? QStringLiteral("“") + desc + QStringLiteral("”")
                                                 : QStringLiteral("“") + desc + QStringLiteral("”账套");
}

} // namespace ServerUi
