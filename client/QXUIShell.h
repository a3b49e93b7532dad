#pragma once
// The base of the client's main window: the MDI frame in which every
// module form is shown. A QMainWindow around a QMdiArea; module forms sit
// in frameless, maximised sub-windows. It places itself from the shell's
// Position, owns the plug-in loader (TQXDllRef), handles the messages with
// which module forms ask to be closed, shown, cancelled or left
// (FormMessages.h), routes the close, back and cancel commands to the
// active module form, runs the re-login, answers the shell's frame calls
// (IQXShellFrame) and installs the application's error handler.
//
// A busy flag keeps the close, back and cancel routines and the messages
// from running inside one another: a command that arrives while one runs
// does nothing, a message waits until it has ended.
//
// The main window derives from it and fills the abstract operations
// (log-in sequence, busy state, status bar and module title).

#include "client/QXDllRef.h"
#include "client/ShellExport.h"
#include "client/ShellFrame.h"

#include "platform/ui/ErrorReport.h"

#include <QList>
#include <QMainWindow>
#include <QPair>
#include <QPointer>
#include <QRect>
#include <memory>

class IQXShell;
class QMdiArea;
class QMdiSubWindow;
class TChildShell;

class TALLY_SHELL_EXPORT TQXCustomMDIForm : public QMainWindow, public IQXShellFrame, protected IQXDllRefHost {
    Q_OBJECT
public:
    // Installs the error handler, places the window from the shell's
    // settings, creates the plug-in loader and registers as the shell's frame.
    explicit TQXCustomMDIForm(TChildShell& shell, QWidget* parent = nullptr);
    ~TQXCustomMDIForm() override;

    TChildShell& Shell() const { return m_shell; }
    QMdiArea* MdiArea() const { return m_mdiArea; }
    // Null once SaveStateAndLogout has freed it.
    TQXDllRef* DllRef() const { return m_dllRef.get(); }
    bool Busy() const { return m_busy; }

    // ---- operations the main window fills, in this order
    virtual bool LoginSequence() = 0;
    // The active module form's UpdateShellActions.
    virtual void RefreshShellActions() override;
    void SetBusy(bool busy) override = 0;
    virtual void ClearStatus() = 0;
    void SetModuleTitle(const QString& title) override = 0;
    void StatusInformation(const QString& text, const QString& icon) override = 0;
    void StatusWarning(const QString& text, const QString& icon) override = 0;
    void StatusError(const QString& text, const QString& icon) override = 0;

    // ---- the loader
    int OpenModule(const QString& moduleCode, int parentHandle, const QString& kind, const QString& name,
                   const platform::Variant& value) override;
    void LoadModules(const platform::DataPacket& packet);
    void GetFormValue(int formHandle, const QString& name, platform::Variant& value) override;
    void SetFormParams(int formHandle, const QString& kind, const QString& name,
                       const platform::Variant& value) override;

    // ---- commands of the main window
    // Close and back: true when the form closed (or there was nothing to
    // do), false when a form refused. Nothing (true) while busy.
    bool CloseActive();
    bool BackActive();
    // Drops the active form's unsaved edits and shows its parent.
    void CancelActive();
    // The re-login (shell slot 18).
    void Relogin() override;
    // Frees the loader (closing every form and unloading every library),
    // hands the window state and position to the shell, logs out.
    void SaveStateAndLogout();

    // A main-window action or control by name: an action takes both
    // states; a control with a positive Tag takes them, and so does the
    // action it is linked to. Anything else: nothing.
    void SetActionState(const QString& name, bool enabled, bool visible) override;
    void LockWindowUpdate(bool locked) override;

    // ---- module forms
    // The handle of the active module form, 0 when none.
    int ActiveFormHandle() const;
    // The handle of the main control page (the shell's, else the loader's).
    int MainPageHandle() const;
    QMdiSubWindow* SubWindowOf(int formHandle) const;

    // The window's rectangle for a Position text "top:left:height:width"
    // inside a work area: empty gives the whole work area; a height or
    // width not above 0 or larger than the work area becomes the work
    // area's; a window reaching past the work area is centred (at least 0).
    static QRect Placement(const QString& position, const QRect& workArea);
    // The Position text of the window now: top, left, the height when it is
    // below the work-area height (else 0) and the width likewise.
    QString PositionText() const;

protected:
    bool event(QEvent* event) override;
    // While a modal box is open the close is refused and asked again every
    // ModalCloseRetry ms until the box is gone.
    void closeEvent(QCloseEvent* event) override;
    static constexpr int ModalCloseRetry = 100;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Whether the window may close: every open module form is asked.
    virtual bool CanCloseFrame();
    // Closes every module form and unloads every library while the whole
    // window still stands. The destructor of each class deriving from this
    // one calls it first: a form closing asks the shell for a wait cursor,
    // a status line or the busy state, which the derived window answers.
    void ReleaseModules();
    // Ends the process at once (a re-login that failed or was cancelled).
    virtual void HaltProcess(int exitCode);
    // The application's error handler: the error dialog.
    virtual void ShowApplicationError(const QString& message);

    // IQXDllRefHost
    QObject* MessageTarget() override { return this; }
    void FormCreated(int formHandle) override;
    void FormShown(int formHandle) override;
    void LockDrawing(bool locked) override;

private:
    bool RunCloseOrBack(bool close);
    void HandleMessage(int message, int formHandle);
    void ReplayDeferred();
    QMdiSubWindow* Embed(QWidget* form);
    void ApplyDrawingLock();

    TChildShell& m_shell;
    QMdiArea* m_mdiArea;
    std::unique_ptr<TQXDllRef> m_dllRef;
    platform::ui::ErrorHandler m_previousErrorHandler;
    bool m_busy = false;
    bool m_closed = false;
    bool m_updateLocked = false;
    bool m_drawLocked = false;
    QList<QPair<int, int>> m_deferred;   // messages that arrived while busy
};
