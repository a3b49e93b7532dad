#pragma once
// The server's main window: the online-user list with its status text, the
// menus, the tray icon and the keys of the design-mode tools. The window
// works on the server's shared state (ServiceCore); closing it hides it
// while the tray icon stays, and only the exit items end the server.

#include "server/ui/QXConst.h"

#include <QPointer>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QSystemTrayIcon;
class ServiceCore;
class TQXPanel;

namespace platform {
class ClientDataSet;
}
namespace platform::ui {
class Grid;
class GridView;
}

class TServiceForm : public QXConst::TQXCustomForm {
    Q_OBJECT
public:
    // With a tray (useTray) the window starts hidden behind its tray icon;
    // without one it is shown at start and its close box asks whether to
    // end the server.
    TServiceForm(ServiceCore& core, bool useTray, QWidget* parent = nullptr);
    ~TServiceForm() override;

    // The exit items: with users online the question of ExitQuestion first.
    // True when the server is to end (Exited has been emitted).
    bool RequestExit();
    static QString ExitQuestion(int users);
    // The end of the desktop session: ends at once, without questions.
    void EndSession();
    bool Closing() const { return m_closing; }

    void ShowMainWindow();
    void ToggleDesignMode();
    void OpenAccountSetManager();
    void OpenProviderEditor();
    void ShowAboutBox();
    // Takes the online-user list again (on every change of the list).
    void RefreshOnlineUsers();

    QMenuBar* MainMenu;
    QAction* miExit;
    QAction* miDatabase;
    QAction* miHelp;
    QAction* miAbout;
    QMenu* TrayMenu;
    QAction* tmOpen;
    QAction* tmExit;
    QAction* tmAbout;
    QSystemTrayIcon* TrayIcon = nullptr;
    QLabel* lbTitle;
    QLabel* lbNoUser;
    QLabel* lbDesignMode;
    QLabel* lbStatus;
    TQXPanel* pnTop;
    TQXPanel* pnBottom;
    platform::ui::Grid* grdOnline;
    platform::ui::GridView* tvOnline;
    platform::ClientDataSet* OnlineData() const { return m_online.get(); }

signals:
    // The user chose to end the server (or the desktop session ends).
    void Exited();

protected:
    void DoKeyDown(int& key, Qt::KeyboardModifiers shift) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void Relayout();
    void FitColumnsToText();
    void Exit();

    ServiceCore& m_core;
    std::unique_ptr<platform::ClientDataSet> m_online;
    bool m_useTray;
    bool m_closing = false;
};
