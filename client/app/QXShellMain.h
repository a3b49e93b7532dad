#pragma once
// The client's main window: the MDI frame (TQXCustomMDIForm) with the main
// menu, the toolbar, the module title bar and the status bar. It never
// acts on business data itself: every command of its menus and toolbar
// goes to the active module form through IQXChildForm and the optional
// command interfaces of IQXActions.h. It runs the log-in sequence on its
// first showing, hosts the about box, the support-request and
// change-password dialogs, a calculator button and a run box for module
// codes, and keeps the server connection alive.
//
// Actions are QActions named as module forms know them (SetActionState
// finds them by name), kept in list order in Actions(). A shortcut that
// several actions share has one dispatcher that fires the first enabled
// action of the list. Menus show their own entries, each mirroring the
// state of its action. Toolbar buttons follow their action's enabled and
// visible state when the action's state changes and keep captions of
// their own.

#include "client/QXUIShell.h"

#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class IQXDataActions;
class IQXDocActions;
class IQXEditActions;
class IQXListActions;
class IQXRowActions;
class IQXChildForm;
class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QMenuBar;
class QShortcut;
class QTimer;
class QWidget;
class TQXPanel;
class TQXSpeedButton;
namespace platform {
class ClientDataSet;
}

class TQXShellMainForm : public TQXCustomMDIForm {
    Q_OBJECT
public:
    // The application title and the product title of the welcome text.
    static inline const QString ProductTitle = QStringLiteral("TolvanOrvex企业管理软件");
    // The program name after a module title in the window caption.
    static inline const QString CaptionSuffix = QStringLiteral("TolvanOrvex财务软件");
    static inline const QString RequiredVersion = QStringLiteral("2013");
    static constexpr int KeepAliveInterval = 100000;
    static constexpr int CloseDebounce = 100;

    explicit TQXShellMainForm(TChildShell& shell, QWidget* parent = nullptr);
    ~TQXShellMainForm() override;

    // ---- frame operations
    bool LoginSequence() override;
    // UpdateActions, then the active form's UpdateShellActions.
    void RefreshShellActions() override;
    void SetBusy(bool busy) override;
    void ClearStatus() override;
    void SetModuleTitle(const QString& title) override;
    void StatusInformation(const QString& text, const QString& icon) override;
    void StatusWarning(const QString& text, const QString& icon) override;
    void StatusError(const QString& text, const QString& icon) override;

    // The ten steps that set the actions for the active module form.
    void UpdateActions();
    // Sets every toolbar caption (the log-in sequence calls it).
    void ResetToolbar();

    // ---- actions
    // Every action in list order.
    const QList<QAction*>& Actions() const { return m_actions; }
    QAction* Action(const QString& name) const { return m_byName.value(name); }
    // The shortcut of an action (kept apart from QAction::shortcut, which
    // the dispatchers replace).
    static QKeySequence ShortcutOf(const QAction* action);
    // Fires the first enabled action of the key's list; its name, empty
    // when none fired (or the key has no action).
    QString DispatchShortcut(const QKeySequence& key);
    // The actions that share a key, in list order.
    QList<QAction*> ActionsOfShortcut(const QKeySequence& key) const;

    // ---- commands with handlers of their own
    void sbCloseClick();
    void sbBackClick();
    void sbCancelOldClick();
    // Enter in the run box.
    void RunItem();
    void ToggleTitleBar(bool visible);
    void ToggleStatusBar(bool visible);
    void KeepAlive();
    void RunCalculator();
    // The calculator program: the client setting Calculator, else the first
    // desktop calculator on PATH; empty when none.
    static QString FindCalculator();

    // ---- components (names as module forms and tests know them)
    QMenuBar* FuncManager = nullptr;
    QWidget* plMainToolbar = nullptr;
    TQXPanel* plTitleBar = nullptr;
    QLabel* lbTitleBar = nullptr;
    TQXPanel* plStatusBar = nullptr;
    QLabel* lbStatusDesc = nullptr;
    QLabel* lbStatusOne = nullptr;
    QLabel* lbStatusTwo = nullptr;
    QLabel* lbStatusThree = nullptr;
    QLabel* lbStatusFive = nullptr;
    QLabel* imgInformation = nullptr;
    QLabel* imgWarning = nullptr;
    QComboBox* cbxRunItem = nullptr;
    QTimer* TimerClose = nullptr;
    QTimer* TimerLJ = nullptr;
    QAction* menRelogin = nullptr;
    QAction* menExportTo = nullptr;
    QAction* menModInfobar = nullptr;
    QAction* menStatusbar = nullptr;
    TQXSpeedButton* Button(const QString& name) const { return m_buttons.value(name); }

    bool LoginCancelled() const { return m_loginCancelled; }
    // The log-in background frame while the log-in sequence shows it.
    QWidget* LoginFace() const { return m_loginFace; }

protected:
    // The log-in dialog's modal result (QDialog::Accepted after a log-in).
    virtual int RunLoginDialog();
    // The warning dialog.
    virtual void ShowWarning(const QString& text);
    // The modal dialogs of the menus.
    virtual void ShowAbout();
    virtual void ShowSupportRequest();
    virtual void ShowSupportHistory();
    virtual void ShowChangePassword();

    bool CanCloseFrame() override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct ActionDef;
    void CreateActions();
    void CreateMenus();
    void CreateToolbar();
    void CreateStatusBar();
    QAction* AddAction(const ActionDef& def);
    void InstallShortcuts();
    QAction* MenuEntry(QMenu* menu, const QString& actionName, const QString& caption = QString());
    TQXSpeedButton* AddButton(const QString& name, const QString& caption, const QString& hint,
                              const QString& actionName);
    void LinkButton(TQXSpeedButton* button, QAction* action);
    void FitButton(TQXSpeedButton* button);
    void FormActivate();
    void ShowLoginFace();
    void FreeLoginFace();
    void FillStatusBar();
    void ApplyMenuFont();
    void SetStatus(const QString& text, const QString& kind);
    void EditCommand(const char* method);
    void Navigate(int which);
    void RunSafely(const std::function<void()>& command);

    // The active module form's interfaces; null when it lacks one.
    IQXChildForm* ActiveChildForm() const;
    IQXDataActions* ActiveDataActions() const;
    IQXRowActions* ActiveRowActions() const;
    IQXDocActions* ActiveDocActions() const;
    IQXListActions* ActiveListActions() const;
    IQXEditActions* ActiveEditActions() const;

    QList<QAction*> m_actions;
    QHash<QString, QAction*> m_byName;
    QHash<QString, TQXSpeedButton*> m_buttons;
    QList<QShortcut*> m_shortcuts;
    QList<QMenu*> m_offBarMenus;
    QWidget* m_body = nullptr;
    QPointer<QWidget> m_loginFace;
    QString m_welcomeTitle;
    bool m_activatedOnce = false;
    bool m_loginCancelled = false;
    bool m_inLogin = false;
};
