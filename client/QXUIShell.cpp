/*
 * Runs the main window: module forms are embedded as maximised, frameless sub-windows, and open,
 * close, back and cancel requests go to the loader in m_dllRef. One routine runs at a time: while
 * m_busy is set, form messages collect in m_deferred and are posted again once it has ended. The
 * loader is null after ReleaseModules, so the calls that use it check for that first. Closing the
 * window and logging in again both ask the open forms before anything is freed.
 */
#include "client/QXUIShell.h"

#include "client/ChildShell.h"
#include "client/FormHandles.h"
#include "client/FormMessages.h"
#include "client/IQXChildForm.h"

#include "controls/forms/QXFrame.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "platform/core/Errors.h"
#include "platform/data/DataPacket.h"
#include "platform/remote/ServerConnection.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <memory>
#include <vector>

using platform::Variant;

namespace {

QRect WorkArea()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

// Ends a wait (and an update, when begun) and clears the busy flag, also on error.
class BusyScope {
public:
    BusyScope(TChildShell& shell, bool& busy, bool update) : m_shell(shell), m_busy(busy), m_update(update)
    {
        m_busy = true;
        m_shell.BeginWait();
        if (m_update)
            m_shell.BeginUpdate();
    }
    // Undone in reverse order, with the busy flag cleared last, so a form message delivered while
    // the update or wait ends is still deferred.
    ~BusyScope()
    {
        if (m_update)
            m_shell.EndUpdate(false);
        m_shell.EndWait(false);
        m_busy = false;
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    TChildShell& m_shell;
    bool& m_busy;
    bool m_update;
};

// The close-approval mark of the form the window asked, for one chain.
class ApprovedScope {
public:
    // Keeps the handle number and no pointer, because the form may already be freed when the
    // destructor takes the mark away. The mark also goes when the chain refuses or throws.
    explicit ApprovedScope(int handle) : m_handle(handle) { FormMessages::SetCloseApproved(m_handle, true); }
    ~ApprovedScope() { FormMessages::SetCloseApproved(m_handle, false); }
    ApprovedScope(const ApprovedScope&) = delete;
    ApprovedScope& operator=(const ApprovedScope&) = delete;

private:
    int m_handle;
};

// A handle without a child form counts as consent, and so does a form that leaves canClose
// untouched.
bool AskCloseQuery(int handle)
{
    bool canClose = true;
    if (IQXChildForm* form = FormHandles::ChildForm(handle))
        form->CloseQuery(canClose);
    return canClose;
}

} // namespace

TQXCustomMDIForm::TQXCustomMDIForm(TChildShell& shell, QWidget* parent)
    : QMainWindow(parent), m_shell(shell), m_mdiArea(new QMdiArea(this))
{
    m_mdiArea->setObjectName(QStringLiteral("MDIClient"));
    m_mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setCentralWidget(m_mdiArea);

    // The handler captures this window, so the destructor has to put the previous one back before
    // the window is gone.
    m_previousErrorHandler =
        platform::ui::SetErrorHandler([this](QWidget*, const QString& message) { ShowApplicationError(message); });

    // The geometry is set before the maximised state, so the stored rectangle is what the window
    // returns to when it is restored. A state of Minimized is not applied: such a window opens at
    // its stored position.
    setGeometry(Placement(m_shell.Settings().Position, WorkArea()));
    if (m_shell.Settings().WindowState == TShellWindowState::Maximized)
        setWindowState(Qt::WindowMaximized);

    m_dllRef = std::make_unique<TQXDllRef>(m_shell, static_cast<IQXDllRefHost&>(*this));
    m_shell.SetFrame(this);
}

TQXCustomMDIForm::~TQXCustomMDIForm()
{
    // The window that derives from this one is already gone here: what is
    // still open (a class that did not call ReleaseModules) closes with the
    // shell no longer pointing at the window, so a closing form's wait or
    // status call finds no frame instead of a half-destroyed one.
    if (m_shell.Frame() == this)
        m_shell.SetFrame(nullptr);
    // Goes before the error handler is restored, so an error reported while forms close still
    // reaches this window's handler.
    m_dllRef.reset();
    platform::ui::SetErrorHandler(std::move(m_previousErrorHandler));
}

void TQXCustomMDIForm::ReleaseModules()
{
    // reset clears the pointer before it destroys the loader, so a closing form that calls back
    // into the window already finds no loader, and OpenModule throws instead of using one that is
    // half destroyed. The loader frees its forms without asking, so callers ask first. A second
    // call does nothing.
    m_dllRef.reset();
}

// ------------------------------------------------------------------ placement

QRect TQXCustomMDIForm::Placement(const QString& position, const QRect& workArea)
{
    // The text is top:left:height:width, while QRect takes left, top, width, height. In an area
    // 1900 wide and 1000 high, "100:200:600:800" gives QRect(200, 100, 800, 600). With a top of
    // 500 the window would end at 1100, so it is centred instead at (1000 - 600) / 2 = 200.
    const int areaHeight = workArea.height();
    const int areaWidth = workArea.width();
    if (position.isEmpty())
        return QRect(0, 0, areaWidth, areaHeight);
    const QStringList parts = position.split(QLatin1Char(':'));
    // A missing or unreadable part counts as 0, which for height and width means the full area.
    const auto part = [&parts](int i) { return i < parts.size() ? parts[i].trimmed().toInt() : 0; };
    int top = part(0);
    int left = part(1);
    int height = part(2);
    int width = part(3);
    if (height <= 0 || height > areaHeight)
        height = areaHeight;
    if (width <= 0 || width > areaWidth)
        width = areaWidth;
    if (top + height > areaHeight)
        top = std::max(0, (areaHeight - height) / 2);
    if (left + width > areaWidth)
        left = std::max(0, (areaWidth - width) / 2);
    return QRect(left, top, width, height);
}

// The counterpart of Placement. A side that fills the work area is written as 0, so the next start
// uses the full size of whatever screen it then finds; a height of 1000 in an area 1000 high
// becomes 0.
QString TQXCustomMDIForm::PositionText() const
{
    const QRect area = WorkArea();
    const QRect g = geometry();
    return QStringLiteral("%1:%2:%3:%4")
        .arg(g.top())
        .arg(g.left())
        .arg(g.height() < area.height() ? g.height() : 0)
        .arg(g.width() < area.width() ? g.width() : 0);
}

// ------------------------------------------------------------------ module forms

QMdiSubWindow* TQXCustomMDIForm::SubWindowOf(int formHandle) const
{
    // Walks up the parents, since the form need not be the direct child of its sub-window. The
    // first sub-window found decides: one belonging to another MDI area counts as not embedded.
    QWidget* form = FormHandles::Widget(formHandle);
    for (QWidget* w = form ? form->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w))
            return sub->mdiArea() == m_mdiArea ? sub : nullptr;
    }
    return nullptr;
}

int TQXCustomMDIForm::ActiveFormHandle() const
{
    if (QMdiSubWindow* current = m_mdiArea->currentSubWindow()) {
        if (const int handle = FormHandles::Handle(current->widget()))
            return handle;
    }
    // The current sub-window lost its form: the latest activated one that has one.
    const QList<QMdiSubWindow*> subs = m_mdiArea->subWindowList(QMdiArea::ActivationHistoryOrder);
    // Activation order puts the latest sub-window last, so the list is read backwards. The result
    // is 0 when no sub-window holds a registered form.
    for (auto it = subs.crbegin(); it != subs.crend(); ++it) {
        if (const int handle = FormHandles::Handle((*it)->widget()))
            return handle;
    }
    return 0;
}

int TQXCustomMDIForm::MainPageHandle() const
{
    // The shell's handle comes first, the loader's is the fallback. Both may be 0, which is why
    // callers test handle != 0 before comparing; otherwise "no active form" would pass for the
    // main page.
    if (const int handle = m_shell.MainPageHandle())
        return handle;
    return m_dllRef ? m_dllRef->MainPageHandle() : 0;
}

QMdiSubWindow* TQXCustomMDIForm::Embed(QWidget* form)
{
    auto* sub = new QMdiSubWindow(nullptr, Qt::FramelessWindowHint);
    sub->setObjectName(form->objectName() + QStringLiteral("_Sub"));
    // Closing must not delete the sub-window, because it is removed only when its form is
    // destroyed.
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    sub->setSystemMenu(nullptr);
    sub->setWidget(form);
    // The shell alone switches and closes module forms.
    sub->installEventFilter(this);
    // Watched as well as the sub-window, so that the blocked key combinations are caught when the
    // form itself has the focus.
    form->installEventFilter(this);
    m_mdiArea->addSubWindow(sub);
    // A form its plug-in frees takes its sub-window with it.
    connect(form, &QObject::destroyed, sub, [sub] {
        // Hidden at once but deleted later, because the signal is sent from within the form's own
        // destruction. Until then the sub-window exists without a form, a case ActiveFormHandle
        // skips.
        sub->hide();
        sub->deleteLater();
    });
    return sub;
}

void TQXCustomMDIForm::FormCreated(int formHandle)
{
    QWidget* form = FormHandles::Widget(formHandle);
    if (!form)
        return;
    // A form already embedded keeps its sub-window and is only shown and activated again, so
    // FormShown can share this routine.
    QMdiSubWindow* sub = SubWindowOf(formHandle);
    if (!sub)
        sub = Embed(form);
    form->show();
    sub->showMaximized();
    m_mdiArea->setActiveSubWindow(sub);
}

void TQXCustomMDIForm::FormShown(int formHandle)
{
    FormCreated(formHandle);
}

void TQXCustomMDIForm::RefreshShellActions()
{
    if (const int handle = ActiveFormHandle()) {
        if (IQXChildForm* form = FormHandles::ChildForm(handle))
            form->UpdateShellActions();
    }
}

// ------------------------------------------------------------------ loader calls

int TQXCustomMDIForm::OpenModule(const QString& moduleCode, int parentHandle, const QString& kind, const QString& name,
                                 const Variant& value)
{
    // The caller expects a form handle, so a missing loader is an error here, whereas LoadModules
    // passes over it.
    if (!m_dllRef)
        throw platform::Error(QStringLiteral("客户端已经退出，不能打开模块 %1。").arg(moduleCode));
    return m_dllRef->OpenModule(moduleCode, parentHandle, kind, name, value);
}

void TQXCustomMDIForm::LoadModules(const platform::DataPacket& packet)
{
    if (m_dllRef)
        m_dllRef->LoadModules(packet);
}

void TQXCustomMDIForm::GetFormValue(int formHandle, const QString& name, Variant& value)
{
    if (!m_dllRef)
        throw platform::Error(TQXDllRef::ErrorText(1006, QString::number(unsigned(formHandle))));
    m_dllRef->GetFormValue(formHandle, name, value);
}

void TQXCustomMDIForm::SetFormParams(int formHandle, const QString& kind, const QString& name, const Variant& value)
{
    if (!m_dllRef)
        throw platform::Error(TQXDllRef::ErrorText(1006, QString::number(unsigned(formHandle))));
    m_dllRef->SetFormParams(formHandle, kind, name, value);
}

// ------------------------------------------------------------------ close, back, cancel

bool TQXCustomMDIForm::RunCloseOrBack(bool closing)
{
    // A call made while another routine runs does nothing and reports true; only a refusal gives
    // false.
    if (m_busy)
        return true;
    const int handle = ActiveFormHandle();
    const bool mainPage = handle != 0 && handle == MainPageHandle();
    bool result = true;
    {
        // The drawing update is held only for an ordinary form. With no active form, or with the
        // main page, just the wait is begun.
        BusyScope scope(m_shell, m_busy, handle != 0 && !mainPage);
        if (handle == 0 || !m_dllRef) {
            result = true;
        } else if (mainPage) {
            // Closing the main page closes the client.
            close();
            // The window is not closed yet: closeEvent finds m_busy set, ignores the event and
            // posts CloseClient, which is handled after this routine. The true result means the
            // request was taken, not that the forms agreed.
            result = true;
        } else if (AskCloseQuery(handle)) {
            const ApprovedScope approved(handle);
            const int answer = closing ? m_dllRef->CloseOpenForm(handle) : m_dllRef->BackForm(handle);
            // The active form has agreed by now, but one of its children can still refuse, and
            // then the loader answers -1.
            result = answer != -1;
        } else {
            result = false;
        }
    }
    // Stands outside the block above so that m_busy is already clear when the waiting messages are
    // posted.
    ReplayDeferred();
    return result;
}

bool TQXCustomMDIForm::CloseActive()
{
    return RunCloseOrBack(true);
}

bool TQXCustomMDIForm::BackActive()
{
    return RunCloseOrBack(false);
}

void TQXCustomMDIForm::CancelActive()
{
    if (m_busy)
        return;
    const int handle = ActiveFormHandle();
    const bool mainPage = handle != 0 && handle == MainPageHandle();
    {
        BusyScope scope(m_shell, m_busy, handle != 0 && !mainPage);
        if (handle != 0 && m_dllRef) {
            if (mainPage) {
                close();
            } else {
                // Cancelling asks no CloseQuery. The form's own Cancel runs first, then the
                // loader's chain for the same handle.
                if (IQXChildForm* form = FormHandles::ChildForm(handle))
                    form->Cancel();
                m_dllRef->CancelForm(handle);
            }
        }
    }
    ReplayDeferred();
}

// ------------------------------------------------------------------ messages

bool TQXCustomMDIForm::event(QEvent* e)
{
    if (FormMessages::IsFormMessage(e)) {
        const auto* message = static_cast<const FormMessages::TFormMessage*>(e);
        if (m_busy) {
            // The code and handle are copied, because Qt deletes a posted event once it has been
            // delivered.
            m_deferred.append({message->Message(), message->FormHandle()});
        } else {
            // An exception must not pass through Qt's event dispatch, so it is reported here and
            // the waiting messages are still replayed.
            try {
                HandleMessage(message->Message(), message->FormHandle());
            } catch (...) {
                platform::ui::ReportCurrentException(this);
            }
            ReplayDeferred();
        }
        return true;
    }
    return QMainWindow::event(e);
}

void TQXCustomMDIForm::HandleMessage(int message, int formHandle)
{
    // Handled before BusyScope sets m_busy. Under the scope, closeEvent would ignore the close and
    // post this message again without end.
    if (message == FormMessages::CloseClient) {
        close();
        return;
    }
    if (!m_dllRef)
        return;
    BusyScope scope(m_shell, m_busy, false);
    switch (message) {
    case FormMessages::CloseForm:
        m_dllRef->CloseOpenForm(formHandle);
        break;
    case FormMessages::ShowForm:
        m_dllRef->ShowOpenForm(formHandle, QStringLiteral("S"), QString(), Variant::Null());
        break;
    case FormMessages::CancelForm:
        m_dllRef->CancelForm(formHandle);
        break;
    case FormMessages::BackForm:
        m_dllRef->BackForm(formHandle);
        break;
    default:
        break;
    }
}

void TQXCustomMDIForm::ReplayDeferred()
{
    // Messages that waited for a routine are posted again, in order.
    const QList<QPair<int, int>> deferred = std::exchange(m_deferred, {});
    // The member list was emptied beforehand, so a message that has to wait again goes into a
    // fresh list and not into the one being walked.
    for (const auto& [message, handle] : deferred)
        FormMessages::Post(this, message, handle);
}

bool TQXCustomMDIForm::eventFilter(QObject* watched, QEvent* e)
{
    if (qobject_cast<QMdiSubWindow*>(watched) || FormHandles::Handle(qobject_cast<QWidget*>(watched))) {
        // Only the sub-window's Close is swallowed. Letting it through would hide a form that the
        // loader still lists as open.
        if (e->type() == QEvent::Close && qobject_cast<QMdiSubWindow*>(watched)) {
            e->ignore();
            return true;
        }
        // Both event types carry a QKeyEvent, so the cast holds for either. Ctrl with Tab,
        // Backtab, F4 or F6 is consumed, since these would switch or close sub-windows without the
        // loader.
        if (e->type() == QEvent::KeyPress || e->type() == QEvent::ShortcutOverride) {
            const auto* key = static_cast<QKeyEvent*>(e);
            const bool ctrl = key->modifiers().testFlag(Qt::ControlModifier);
            if (ctrl && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab || key->key() == Qt::Key_F4
                         || key->key() == Qt::Key_F6)) {
                e->ignore();
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, e);
}

// ------------------------------------------------------------------ closing and re-login

bool TQXCustomMDIForm::CanCloseFrame()
{
    // With the loader released there is no form left to ask, so the window may close.
    return !m_dllRef || m_dllRef->QueryCloseForms();
}

void TQXCustomMDIForm::closeEvent(QCloseEvent* e)
{
    // State is saved and the session ended once; a later close event is accepted straight away.
    if (m_closed) {
        e->accept();
        return;
    }
    if (m_busy) {
        // Closing waits until the running routine has ended.
        FormMessages::Post(this, FormMessages::CloseClient, 0);
        e->ignore();
        return;
    }
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != this) {
        // A modal box runs its loop with a module form's handler below it on
        // the stack: closing now would free that form (and unload its
        // library) under the box. The close is asked again once it is gone.
        QTimer::singleShot(ModalCloseRetry, this, [this] { close(); });
        e->ignore();
        return;
    }
    bool canClose = false;
    // An error while asking counts as a refusal, because canClose is still false.
    try {
        canClose = CanCloseFrame();
    } catch (...) {
        platform::ui::ReportCurrentException(this);
    }
    if (!canClose) {
        e->ignore();
        return;
    }
    // An error here is reported but does not keep the window open, since the forms may already be
    // freed.
    try {
        SaveStateAndLogout();
    } catch (...) {
        platform::ui::ReportCurrentException(this);
    }
    m_closed = true;
    e->accept();
}

void TQXCustomMDIForm::SaveStateAndLogout()
{
    // Forms and libraries go first, while the session is still open; the log-out follows at the
    // end.
    ReleaseModules();
    const bool normal = !(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
    // The current rectangle is stored only for a normal window. In the other states it is not the
    // size to return to, so the earlier position text is kept.
    if (normal)
        m_shell.SetWindowPlacement(TShellWindowState::Normal, PositionText());
    else
        m_shell.SetWindowPlacement((windowState() & Qt::WindowMaximized) ? TShellWindowState::Maximized
                                                                         : TShellWindowState::Minimized,
                                   m_shell.Settings().Position);
    if (m_shell.LoggedIn()) {
        try {
            // Logging out needs the connection, so it comes before the close.
            m_shell.Logout();
            platform::remote::ServerConnection& connection = m_shell.GetConnection();
            if (connection.Connected())
                connection.Close();
        } catch (...) {
            // Leaving: a server that cannot be reached is no reason to stay.
        }
    }
}

void TQXCustomMDIForm::Relogin()
{
    if (!m_dllRef)
        return;
    m_shell.BeginWait();
    const int active = ActiveFormHandle();
    const int mainPage = MainPageHandle();
    bool canClose = true;
    try {
        // The active form is asked first, then the others without it and the main page, so no form
        // is asked twice. Up to this point nothing has been freed, and a refusal or an error
        // leaves the session as it was.
        canClose = active == 0 || AskCloseQuery(active);
        // Every other form is asked before anything is freed.
        if (canClose)
            canClose = m_dllRef->QueryCloseForms({mainPage, active});
    } catch (...) {
        m_shell.EndWait(false);
        throw;
    }
    ClearStatus();
    StatusInformation(QStringLiteral("就绪"), QString());
    if (!canClose) {
        m_shell.EndWait(false);
        return;
    }
    m_shell.BeginUpdate();
    m_shell.SetHasRelogin(true);
    m_shell.SetRefreshGUI(true);
    try {
        // Every form has been asked above.
        QList<int> asked;
        // The list names every open form, the main page included, so UnloadPlugins does not repeat
        // the questions.
        for (const TQXOpenForm& row : m_dllRef->OpenForms())
            asked.append(row.FormHandle);
        if (!m_dllRef->UnloadPlugins(asked))
            throw platform::Error(QStringLiteral("模块窗体不能关闭，重新登录已取消。"));
        // Comes after the unload, so the forms that used the session's datasets are gone before it
        // is released.
        m_shell.ReleaseSession();
        // The main library stays loaded: it lets go of the ended session's
        // datasets (read again once the new session is open).
        m_dllRef->ReloadSystemInfo();
        m_shell.EndUpdate(true);
        m_shell.EndWait(true);
        m_shell.LoadSettings();
        m_shell.SetRefreshGUI(true);
        // There is no old session to return to, so an unsuccessful log-in ends the client, with
        // exit code 0; an error ends it with 1.
        if (!LoginSequence()) {
            HaltProcess(0);
            return;
        }
        m_shell.EndUpdate(true);
        m_shell.SetRefreshGUI(false);
        m_shell.EndWait(true);
    } catch (...) {
        m_shell.EndUpdate(true);
        m_shell.EndWait(true);
        // The session is gone: say why before the client ends.
        platform::ui::ReportCurrentException(this);
        HaltProcess(1);
    }
}

void TQXCustomMDIForm::HaltProcess(int exitCode)
{
    hide();
    // exit only tells the event loop to end and then returns, so the caller must stop its own work
    // afterwards.
    QCoreApplication::exit(exitCode);
}

void TQXCustomMDIForm::ShowApplicationError(const QString& message)
{
    QXUtils::ShowErrorInfo(message);
}

// ------------------------------------------------------------------ actions and drawing

void TQXCustomMDIForm::SetActionState(const QString& name, bool enabled, bool visible)
{
    if (name.isEmpty())
        return;
    QObject* component = findChild<QObject*>(name);
    if (!component)
        return;
    if (auto* action = qobject_cast<QAction*>(component)) {
        action->setVisible(visible);
        action->setEnabled(enabled);
        return;
    }
    auto* control = qobject_cast<QWidget*>(component);
    // A widget whose tag is 0 or less is left alone, even when its name matches. Actions need no
    // tag.
    if (!control || QXFrame::Tag(control) <= 0)
        return;
    if (auto* button = qobject_cast<QToolButton*>(control)) {
        // The action is set before the button, because a tool button follows the changes of its
        // default action; the lines below then fix the button's own state.
        if (QAction* action = button->defaultAction()) {
            action->setVisible(visible);
            action->setEnabled(enabled);
        }
    }
    control->setEnabled(enabled);
    control->setVisible(visible);
}

void TQXCustomMDIForm::ApplyDrawingLock()
{
    // Either flag keeps the window locked. When LockDrawing is released while m_updateLocked is
    // still true, locked stays true and updates are already off, so the next test returns without
    // a change.
    const bool locked = m_updateLocked || m_drawLocked;
    if (locked != updatesEnabled())
        return;
    setUpdatesEnabled(!locked);
    // A plug-in call made under the lock may run the event queue (pending
    // form messages), and with it the window's update request: the repaint
    // manager then skips painting but keeps its dirty widgets, and every
    // later mark counts on that request, so the window would stay stale
    // until the X server exposed it again. The unlock asks for the sync
    // anew; with nothing dirty it costs nothing.
    if (!locked)
        QCoreApplication::postEvent(this, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
}

void TQXCustomMDIForm::LockWindowUpdate(bool locked)
{
    // A flag, not a count: one release ends this lock however often it was set. LockDrawing has
    // its own flag, so neither can lift the other's lock.
    m_updateLocked = locked;
    ApplyDrawingLock();
}

void TQXCustomMDIForm::LockDrawing(bool locked)
{
    m_drawLocked = locked;
    ApplyDrawingLock();
}
