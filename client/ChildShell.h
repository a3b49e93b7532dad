#pragma once
// The client's one shell object. It owns what outlives a module form: the
// client settings, the two server connections (socket and local), the
// log-in state and session values, the shared list data, the grid layout
// store, the posting engine and the stock enquiry dialog, and implements
// IQXShell for the plug-ins.
//
// The settings live under the user key ClientRegPath (platform::Settings,
// user scope). The main window and the plug-in loader register themselves
// as the frame (IQXShellFrame); the operations that need them fail with an
// error naming what is missing until they do.
//
// One interface thread uses the shell; only the reference count is atomic.

#include "client/DocPosting.h"
#include "client/IQXShell.h"
#include "client/ShellFrame.h"

#include "platform/core/DateTime.h"
#include "platform/core/Variant.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>

namespace platform {
class ClientDataSet;
namespace remote {
class ClientConnection;
class ServerConnection;
} // namespace remote
} // namespace platform

class TGUIData;
class TQXListData;

enum class TShellWindowState { Normal, Maximized, Minimized };

// The values of the client key that this shell reads and writes.
struct TClientSettings {
    QString Language = QStringLiteral("CH");
    QString Host = QStringLiteral("127.0.0.1");
    QString Corporation;
    int Port = 52111;
    QString Position;   // main window: top, left, height, width joined by ":"
    // The built-in user of a new account set.
    QString UserName = QStringLiteral("Administrator");
    QString DBCode, DBName, DBDesc;
    TShellWindowState WindowState = TShellWindowState::Normal;
    bool SocketType = true;      // true: socket connection; false: local connection
    bool DesignModule = false;
};

class TChildShell : public IQXShell {
public:
    static inline const QString ClientRegPath = QStringLiteral("\\Software\\Brenmark\\Orvex\\NWA\\Client");
    static inline const QString ProductTag = QStringLiteral("TDSI9297");
    static inline const QString MainPageModule = QStringLiteral("SFMF");

    // Makes the connection of the local kind (by default a LocalConnection
    // with a core of its own on this user's machine settings).
    using LocalConnectionFactory = std::function<std::unique_ptr<platform::remote::ServerConnection>()>;
    // Shows a warning to the user (the warning dialog by default).
    using WarningHandler = std::function<void(const QString&)>;
    // Makes the stock enquiry dialog on first use.
    using PartInfoFactory = std::function<std::unique_ptr<IQXPartInfoDialog>(IQXShell&)>;

    // Loads the settings and installs the exit procedure. The first shell
    // made becomes the process-wide Instance().
    TChildShell();
    // Frees what it owns, logs out when logged in, closes both connections.
    virtual ~TChildShell();
    TChildShell(const TChildShell&) = delete;
    TChildShell& operator=(const TChildShell&) = delete;

    static TChildShell* Instance();
    // Closes and drops a local connection made before.
    void SetLocalConnectionFactory(LocalConnectionFactory factory);
    void SetWarningHandler(WarningHandler handler);
    void SetPartInfoFactory(PartInfoFactory factory);
    void SetFrame(IQXShellFrame* frame) { m_frame = frame; }
    IQXShellFrame* Frame() const { return m_frame; }

    // ---- settings
    // Defaults, then every value of the client key (a missing one written
    // with its default); new layout store and module dataset.
    void LoadSettings();
    // Writes every setting back to the client key.
    void SaveSettings();
    const TClientSettings& Settings() const { return m_settings; }
    void SetHost(const QString& host);
    void SetPort(int port);
    void SetSocketType(bool socket);
    void SetDesignModule(bool on) { m_settings.DesignModule = on; }
    void SetLanguage(const QString& language) { m_settings.Language = language; }
    void SetUserName(const QString& name) { m_settings.UserName = name; }
    void SetAccountSet(const QString& code, const QString& name, const QString& desc);
    // The closing main window's state and position, written to the key at once.
    void SetWindowPlacement(TShellWindowState state, const QString& position);

    // ---- connections and session
    // Connects the current connection when open is true; whether it is
    // connected. Failures give false.
    bool Connect(bool open);
    // 0 when logged in; -1/-2 unknown user or wrong password, -3/-4 the
    // account set could not be connected, -5 no connection to the server,
    // anything else a server failure (its text through GetLastErrorInfo).
    // Errors after the server accepted the log-in log out again and go on.
    int Login(const QString& userName, const QString& password, const QString& productTag, const QString& dbName);
    void LoadInitData();
    void LoadPeriod(int periodID);
    // The server's LogoutUser result, 0 when not logged in, -1 on failure.
    int Logout();
    // Frees the session's objects, logs out and closes both connections
    // (the re-login's first half; LoadSettings is the second).
    void ReleaseSession();
    bool LoggedIn() const { return m_loggedIn; }
    // The access level of the user's group for an object type: 0 none,
    // 1 full, 2 draft only, 3 read only.
    int CheckRight(int objType);
    int WaitCount() const { return m_waitCount; }
    int UpdateCount() const { return m_updateCount; }
    void SetHasRelogin(bool on) { m_hasRelogin = on; }
    void SetRefreshGUI(bool on) { m_refreshGUI = on; }
    int MainPageHandle() const { return m_mainPageHandle; }
    void SetMainPageHandle(int handle) { m_mainPageHandle = handle; }
    TGUIData& GUIData();
    // Set at program end: the next Release frees the shell.
    void SetFreeOnRelease(bool on) { m_freeOnRelease = on; }

    // ---- IQXShell
    int QueryInterface(const QUuid& iid, void** object) override;
    int AddRef() override;
    int Release() override;
    double GetFixRate(const QString& currCode) override;
    void GetVar(const QString& name, platform::Variant& value) override;
    platform::Variant Var(const QString& name);
    platform::remote::ServerConnection& GetConnection() override;
    void GetListDataPacket(const QString& name, QString& packet) override;
    int OpenModule(const QString& moduleCode, int parentHandle, const QString& kind, const QString& name,
                   const platform::Variant& value) override;
    TQXListData& GetListData() override;
    void GetDataObjectPacket(const QString& dataObject, QString& packet) override;
    void GetViewObjectPacket(const QString& objNo, QString& packet) override;
    void GetViewShowPacket(const QString& objNo, QString& packet) override;
    void GetViewColumnsPacket(const QString& objNo, const QString& showNo, QString& packet) override;
    int CheckVersion(const QString& product, const QString& version) override;
    void BeginWait() override;
    void EndWait(bool reset) override;
    void EndUpdate(bool reset) override;
    void BeginUpdate() override;
    void Relogin() override;
    void SetModuleTitle(const QString& title) override;
    void StatusInformation(const QString& text, const QString& icon) override;
    void StatusWarning(const QString& text, const QString& icon) override;
    void StatusError(const QString& text, const QString& icon) override;
    void SetDocDate(const platform::DateTime& value) override;
    void SetActionState(const QString& name, bool enabled, bool visible) override;
    void ShowStatus(const QString& text, QChar kind, const QString& icon) override;
    void ReopenListDataSet(const QString& name) override;
    void GetFormValue(int formHandle, const QString& name, platform::Variant& value) override;
    void SetFormParams(int formHandle, const QString& kind, const QString& name,
                       const platform::Variant& value) override;
    void ShowPartInfo(const QString& siteCode, int partID) override;
    void RestoreGridLayout(const QString& objNo, const QString& showNo, const QString& catalogueShowNo,
                           platform::ui::GridView* view, bool useCatalogue, bool reserved) override;
    void SaveGridLayout(const QString& objNo, const QString& showNo, const QString& catalogueShowNo,
                        const QString& dataObject, platform::ui::GridView* view, bool addColumns,
                        bool syncCatalogue) override;
    void SaveGridColumns(const QString& objNo, const QString& showNo, const QString& packet, bool replace) override;
    void BuildDataObject(const QString& dataObject, const QString& sourceDataObject) override;
    void PostDocument(platform::ClientDataSet& header, platform::ClientDataSet* lines,
                      platform::ClientDataSet* expns) override;

    // The cut of a version text CheckVersion compares.
    static QString VersionCut(const QString& version);
    // Item captions read from CDS_SysInitInfo at log-in.
    const QString& CaptionPartCode() const { return m_captionPartCode; }
    const QString& CaptionPartDesc() const { return m_captionPartDesc; }
    const QString& CaptionPartName() const { return m_captionPartName; }

private:
    void ResetSessionValues();
    void ReadSessionValues();
    void Warn(const QString& text);
    void RequireSessionObjects() const;
    IQXShellFrame& RequireFrame(const char* operation) const;
    platform::remote::ServerConnection& SocketConnection();
    platform::remote::ServerConnection& LocalConnection();
    void CloseConnection(platform::remote::ServerConnection* connection);
    void CloseBoth();
    void FreeSessionObjects();

    TClientSettings m_settings;
    std::unique_ptr<platform::remote::ClientConnection> m_socket;
    std::unique_ptr<platform::remote::ServerConnection> m_local;
    LocalConnectionFactory m_localFactory;
    WarningHandler m_warn;
    PartInfoFactory m_partInfoFactory;
    IQXShellFrame* m_frame = nullptr;

    bool m_loggedIn = false;
    QHash<QString, platform::Variant> m_values;   // session values by upper-case GetVar name
    QString m_captionPartCode, m_captionPartDesc, m_captionPartName;
    int m_waitCount = 0;
    int m_updateCount = 0;
    bool m_hasRelogin = false;
    bool m_refreshGUI = false;
    bool m_freeOnRelease = false;
    std::atomic<int> m_refCount{0};
    int m_mainPageHandle = 0;

    std::unique_ptr<TQXListData> m_listData;
    std::unique_ptr<TGUIData> m_guiData;
    std::unique_ptr<platform::ClientDataSet> m_moduleDataSet;
    std::unique_ptr<platform::ClientDataSet> m_rateDataSet;
    std::unique_ptr<IDocPostingEngine> m_posting;
    std::unique_ptr<IQXPartInfoDialog> m_partInfo;
};
