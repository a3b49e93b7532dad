/*
 * Keeps one client session with the server: stored settings, the choice between a socket and a
 * local connection, log-in and log-out, and the named values, lists, layouts, posting engine and
 * frame calls that forms use through the shell. LoadSettings prepares the objects, Login opens the
 * connection and fills the value map, the lists and the posting period, and GetVar then answers
 * from that map before it asks the server. Logout ends the server session but keeps the client
 * objects, while ReleaseSession also frees most of them, so LoadSettings has to run again before
 * the next Login. Server traffic goes through GetConnection, which keeps the connection type not
 * in use closed.
 */
#include "client/ChildShell.h"

#include "client/RightCheck.h"

#include "client/GUIData.h"
#include "client/QXListDataDM.h"
#include "client/ShellText.h"

#include "controls/QXUtils.h"
#include "controls/forms/QXFrameSettings.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "platform/core/Errors.h"
#include "platform/core/Settings.h"
#include "platform/data/ClientDataSet.h"
#include "platform/remote/ClientConnection.h"
#include "platform/remote/Protocol.h"
#include "server/core/LocalConnection.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>

#include <cstdlib>

using platform::ClientDataSet;
using platform::DateTime;
using platform::Variant;
using platform::VariantArray;
using platform::remote::ServerConnection;

namespace {

// The first shell constructed, not owned here. A second shell does not replace it, and the
// destructor clears it, so it may be null.
TChildShell* g_instance = nullptr;

// How a session value read from the server is kept.
enum class Kind {
    Text,
    Integer,
    Real,
    Boolean,
    Positive,   // 1 when the server value is greater than 0, else 0
    BoolFlag,   // 1 or 0: the server value read as a boolean
    Date,
};

// One row is enough to give a value a default, have it read at log-in and make it available
// through GetVar. Write the name in upper case, because GetVar upper-cases what it looks up and
// the map keys are compared exactly. The two names differ where the server knows the value
// differently: DOCDATE is filled from the server's DATE.
struct ServerValue {
    const char* name;        // the GetVar name
    const char* serverName;  // sent upper-cased to GetVarinfo
    Kind kind;
};

// In the order the log-in reads them.
constexpr ServerValue ServerValues[] = {
    {"SYSCUR", "SYSCUR", Kind::Text},
    {"CURRNDMTHD", "CURRNDMTHD", Kind::Text},
    {"CURDIGIT", "CURDIGIT", Kind::Integer},
    {"CURRATES", "CURRATES", Kind::Real},
    {"CURFORMAT", "CURFORMAT", Kind::Text},
    {"QUANTITIES", "QUANTITIES", Kind::Integer},
    {"QUANTITIESFORMAT", "QUANTITIESFORMAT", Kind::Text},
    {"RATES", "RATES", Kind::Integer},
    {"RATESFORMAT", "RATESFORMAT", Kind::Text},
    {"PERCENT", "PERCENT", Kind::Integer},
    {"PERCENTFORMAT", "PERCENTFORMAT", Kind::Text},
    {"LOGINID", "LOGINID", Kind::Text},
    {"USERID", "USERID", Kind::Text},
    {"USERNAME", "USERNAME", Kind::Text},
    {"USERGROUP", "USERGROUP", Kind::Integer},
    {"RIGHTNUM", "RIGHTNUM", Kind::Text},
    {"EMPID", "EMPID", Kind::Integer},
    {"EMPCODE", "EMPCODE", Kind::Text},
    {"EMPNAME", "EMPNAME", Kind::Text},
    {"DEPTID", "DEPTID", Kind::Integer},
    {"DEPTCODE", "DEPTCODE", Kind::Text},
    {"DEPTNAME", "DEPTNAME", Kind::Text},
    {"FTCODE", "FTCODE", Kind::Text},
    {"SOCODE", "SOCODE", Kind::Text},
    {"POCODE", "POCODE", Kind::Text},
    {"WHCODE", "WHCODE", Kind::Text},
    {"PLCODE", "PLCODE", Kind::Text},
    {"CTRQTY", "CTRQTY", Kind::Positive},
    {"MAXDISC", "MAXDISC", Kind::Real},
    {"MAXDOCTOTAL", "MAXDOCTOTAL", Kind::Real},
    {"CTRDOCTOTAL", "CTRDOCTOTAL", Kind::Boolean},
    {"CTRCREDIT", "CTRCREDIT", Kind::BoolFlag},
    {"CTRPRICE", "CTRPRICE", Kind::BoolFlag},
    {"MODIFYLIMIT", "MODIFYLIMIT", Kind::Positive},
    {"COSTSHOWLIMIT", "COSTSHOWLIMIT", Kind::Positive},
    {"PRICESHOWLIMIT", "PRICESHOWLIMIT", Kind::Positive},
    {"ACCOUNTINGLIMIT", "ACCOUNTINGLIMIT", Kind::Text},
    {"DOCDATE", "DATE", Kind::Date},
};

const Variant ZeroDate = Variant(DateTime::FromMSecs(0));

// Gives the value that stands before log-in and after a failed read. Its type matches what Convert
// produces for the same kind, so readers see one type in both states. A new kind needs a case in
// both functions.
Variant DefaultOf(Kind kind)
{
    switch (kind) {
    case Kind::Text:
        return Variant(QString());
    case Kind::Integer:
    case Kind::Positive:
    case Kind::BoolFlag:
        return Variant(0);
    case Kind::Real:
        return Variant(0.0);
    case Kind::Boolean:
        return Variant(false);
    case Kind::Date:
        return ZeroDate;
    }
    // Reached only for a kind without a case, which would then start as an empty Variant.
    return {};
}

// Brings a server answer to the type the session map keeps. A conversion that throws
// ConversionError is handled in ReadSessionValues, which then leaves the earlier value in place.
Variant Convert(Kind kind, const Variant& value)
{
    switch (kind) {
    case Kind::Text:
        return Variant(value.ToString());
    case Kind::Integer:
        return Variant(value.ToInt());
    case Kind::Real:
        return Variant(value.ToDouble());
    case Kind::Boolean:
        return Variant(value.ToBool());
    case Kind::Positive:
        // Compared as a double so that a fraction counts: 0.5 gives 1, while 0 and -1 give 0.
        return Variant(value.ToDouble() > 0 ? 1 : 0);
    case Kind::BoolFlag:
        return Variant(value.ToBool() ? 1 : 0);
    case Kind::Date:
        return Variant(value.ToDateTime());
    }
    return value;
}

// From and to dates alternate, and LoadPeriod relies on it: even positions receive the start of
// the period and odd positions its end. Add names in such pairs and adjust the loop bound there.
const char* const PeriodDates[] = {"POSTINGFROM", "POSTINGTO", "VALUEDATEFROM",
                                   "VALUEDATETO", "TAXDATEFROM", "TAXDATETO"};

QString Key(const char* name)
{
    return QString::fromLatin1(name);
}

// A period's Active and Locked flags: "Y"/"N" texts, or numbers and booleans.
bool PeriodFlag(const Variant& value)
{
    if (value.Type() == platform::VariantType::String) {
        // Case and outer blanks do not matter: " y " becomes "Y" and counts as set. Texts outside
        // the three accepted ones, such as "N", "0" or an empty text, count as not set.
        const QString text = value.StringRef().trimmed().toUpper();
        return text == QLatin1String("Y") || text == QLatin1String("1") || text == QLatin1String("TRUE");
    }
    // An empty value counts as not set and is tested first, so it is not converted.
    return !value.IsEmpty() && value.ToBool();
}

// Runs at process exit and ends a session that is still open on the server. It finds the shell
// through g_instance, which is null once that shell is destroyed. Exceptions are swallowed because
// one leaving an atexit handler would terminate the process.
void ShellExitProc()
{
    TChildShell* shell = g_instance;
    if (!shell || !shell->LoggedIn())
        return;
    try {
        shell->Logout();
        // Logout closes the connection itself, except when its server call fails outright. This
        // covers that case.
        if (shell->GetConnection().Connected())
            shell->GetConnection().Close();
    } catch (...) {
    }
}

} // namespace

// ------------------------------------------------------------------ lifetime

TChildShell::TChildShell()
{
    LoadSettings();
    if (!g_instance)
        g_instance = this;
    // The handler is registered once per process, however many shells are constructed, since
    // std::atexit would run it once for each registration.
    static bool exitInstalled = false;
    if (!exitInstalled) {
        exitInstalled = true;
        std::atexit(ShellExitProc);
    }
}

// The order matters. The objects that use the shell, its lists or its connection go first, then
// the server session ends while the connection still exists, then the remaining data sets go, and
// the connections they were given come last.
TChildShell::~TChildShell()
{
    if (g_instance == this)
        g_instance = nullptr;
    m_rateDataSet.reset();
    // The posting engine was built with a reference to *m_listData, so it has to go before the
    // list data does.
    m_posting.reset();
    m_partInfo.reset();
    m_guiData.reset();
    if (m_loggedIn) {
        // An exception leaving a destructor would terminate the process, so a failed log-out is
        // dropped.
        try {
            Logout();
        } catch (...) {
        }
    }
    m_listData.reset();
    m_moduleDataSet.reset();
    CloseBoth();
    m_local.reset();
    m_socket.reset();
}

TChildShell* TChildShell::Instance()
{
    return g_instance;
}

// Drops an existing local connection so that the next LocalConnection call builds one with the new
// factory. Call it before log-in, because Login hands the connection's address to the data sets
// and the list data.
void TChildShell::SetLocalConnectionFactory(LocalConnectionFactory factory)
{
    if (m_local) {
        try {
            CloseConnection(m_local.get());
        } catch (...) {
        }
        m_local.reset();
    }
    m_localFactory = std::move(factory);
}

void TChildShell::SetWarningHandler(WarningHandler handler)
{
    m_warn = std::move(handler);
}

void TChildShell::SetPartInfoFactory(PartInfoFactory factory)
{
    m_partInfoFactory = std::move(factory);
}

// Follows the COM convention: on a match the caller receives a counted reference and must call
// Release, otherwise the pointer is set to null. The object argument must not be null, as it is
// written in both cases.
int TChildShell::QueryInterface(const QUuid& iid, void** object)
{
    if (iid == QUuid::fromString(QLatin1String(IID_IQXShell))) {
        *object = static_cast<IQXShell*>(this);
        AddRef();
        return 0;
    }
    *object = nullptr;
    return E_NOINTERFACE_RESULT;
}

int TChildShell::AddRef()
{
    return ++m_refCount;
}

// Reaching zero does not free the shell by itself. Deletion depends on m_freeOnRelease, and with
// that set the next Release deletes the shell whatever the count was, so no other reference may be
// used afterwards.
int TChildShell::Release()
{
    const int count = --m_refCount;
    if (m_freeOnRelease) {
        m_refCount = 0;
        // No member may be touched after this line, which is why a constant is returned.
        delete this;
        return 0;
    }
    return count;
}

// ------------------------------------------------------------------ settings

void TChildShell::LoadSettings()
{
    // Prepares the shell for a log-in, both at construction and again after ReleaseSession. It
    // clears the logged-in flag without telling the server, so an open session has to be ended
    // first.
    m_settings = TClientSettings();
    m_waitCount = 0;
    m_updateCount = 0;
    m_loggedIn = false;
    m_freeOnRelease = false;
    ResetSessionValues();
    m_rateDataSet = std::make_unique<ClientDataSet>(QStringLiteral("cdsRate"));

    // If the settings store fails part of the way, the values already read stay and the remaining
    // ones keep their defaults. The shell can still start.
    try {
        platform::Settings key(platform::SettingsScope::User, ClientRegPath);
        TClientSettings& s = m_settings;
        s.Language = key.ReadStringOrInit(QStringLiteral("LANGUAGE"), s.Language);
        s.Host = key.ReadStringOrInit(QStringLiteral("Host"), s.Host);
        s.Corporation = key.ReadStringOrInit(QStringLiteral("Corporation"), s.Corporation);
        s.Port = int(key.ReadIntegerOrInit(QStringLiteral("Port"), s.Port));
        s.Position = key.ReadStringOrInit(QStringLiteral("Position"), s.Position);
        s.UserName = key.ReadStringOrInit(QStringLiteral("UserName"), s.UserName);
        s.DBCode = key.ReadStringOrInit(QStringLiteral("DBCode"), s.DBCode);
        s.DBName = key.ReadStringOrInit(QStringLiteral("DBName"), s.DBName);
        s.DBDesc = key.ReadStringOrInit(QStringLiteral("DBDesc"), s.DBDesc);
        const qint64 state = key.ReadIntegerOrInit(QStringLiteral("WindowState"), 0);
        // Stored as 1 for maximized. Other numbers are taken as normal, and SaveSettings writes 1
        // or 0 to match.
        s.WindowState = state == 1 ? TShellWindowState::Maximized : TShellWindowState::Normal;
        s.SocketType = key.ReadBoolOrInit(QStringLiteral("SocketType"), s.SocketType);
        s.DesignModule = key.ReadBoolOrInit(QStringLiteral("DModule"), s.DesignModule);
        key.Flush();
    } catch (const platform::Error& e) {
        // The defaults stay in force.
        qWarning().noquote() << "client settings cannot be stored:" << e.Message();
    }
    // Repeated here because ResetSessionValues ran above while m_settings still held the default
    // user name, not the stored one.
    m_values.insert(QStringLiteral("USERNAME"), Variant(m_settings.UserName));

    // Kept when it already exists, since forms may hold its lists across a new log-in. The GUI
    // data and the module data set are made anew each time.
    if (!m_listData)
        m_listData = std::make_unique<TQXListData>();
    // The callback captures this shell, so the GUI data must not outlive it. The unique pointer
    // and the destructor see to that.
    m_guiData = std::make_unique<TGUIData>([this](const QString& name) { return Var(name); });
    m_guiData->SetLanguage(m_settings.Language);
    m_moduleDataSet = std::make_unique<ClientDataSet>(QStringLiteral("cdsModules"));

    // The socket object is reused as well, and only its host, port and server id are set again.
    // The data sets given its address before stay valid.
    if (!m_socket)
        m_socket = std::make_unique<platform::remote::ClientConnection>();
    m_socket->SetHost(m_settings.Host);
    m_socket->SetPort(m_settings.Port);
    m_socket->SetServerGUID(QLatin1String(platform::remote::ServerClassId));
}

// Writes the whole settings block. Exceptions are passed on, and since Login calls this inside its
// guarded part, one raised here undoes the log-in.
void TChildShell::SaveSettings()
{
    platform::Settings key(platform::SettingsScope::User, ClientRegPath);
    const TClientSettings& s = m_settings;
    key.WriteString(QStringLiteral("LANGUAGE"), s.Language);
    key.WriteString(QStringLiteral("Host"), s.Host);
    key.WriteString(QStringLiteral("Corporation"), s.Corporation);
    key.WriteInteger(QStringLiteral("Port"), s.Port);
    key.WriteString(QStringLiteral("Position"), s.Position);
    key.WriteString(QStringLiteral("UserName"), s.UserName);
    key.WriteString(QStringLiteral("DBCode"), s.DBCode);
    key.WriteString(QStringLiteral("DBName"), s.DBName);
    key.WriteString(QStringLiteral("DBDesc"), s.DBDesc);
    key.WriteInteger(QStringLiteral("WindowState"), s.WindowState == TShellWindowState::Maximized ? 1 : 0);
    key.WriteBool(QStringLiteral("SocketType"), s.SocketType);
    key.WriteBool(QStringLiteral("DModule"), s.DesignModule);
    key.Flush();
}

// Changes the values in memory. They reach the store with the next SaveSettings, and a successful
// Login replaces the name with the one it was given.
void TChildShell::SetAccountSet(const QString& code, const QString& name, const QString& desc)
{
    m_settings.DBCode = code;
    m_settings.DBName = name;
    m_settings.DBDesc = desc;
}

// Stores just these two entries, so an edited host, port or account set that has not been saved
// stays out of the store.
void TChildShell::SetWindowPlacement(TShellWindowState state, const QString& position)
{
    m_settings.WindowState = state;
    m_settings.Position = position;
    platform::Settings key(platform::SettingsScope::User, ClientRegPath);
    key.WriteString(QStringLiteral("Position"), position);
    key.WriteInteger(QStringLiteral("WindowState"), state == TShellWindowState::Maximized ? 1 : 0);
    key.Flush();
}

// ------------------------------------------------------------------ connections

ServerConnection& TChildShell::SocketConnection()
{
    return *m_socket;
}

// Creates the connection on first use. An installed factory takes precedence and must return an
// object, since the result is dereferenced. The leading :: is needed because inside this class the
// plain name means this method.
ServerConnection& TChildShell::LocalConnection()
{
    if (!m_local)
        m_local = m_localFactory ? m_localFactory() : std::make_unique<::LocalConnection>();
    return *m_local;
}

void TChildShell::CloseConnection(ServerConnection* connection)
{
    if (connection && connection->Connected())
        connection->Close();
}

// Each close has its own guard, so a failure on the local connection does not leave the socket
// open.
void TChildShell::CloseBoth()
{
    try {
        CloseConnection(m_local.get());
    } catch (...) {
    }
    try {
        CloseConnection(m_socket.get());
    } catch (...) {
    }
}

// This is more than a getter: it closes the connection of the other type first. With SocketType
// set and the local connection open, for example, the call closes the local one and returns the
// socket. It does not open what it returns; Connect does that.
ServerConnection& TChildShell::GetConnection()
{
    if (m_settings.SocketType) {
        CloseConnection(m_local.get());
        return SocketConnection();
    }
    CloseConnection(m_socket.get());
    return LocalConnection();
}

// Any exception, from the opening or from closing the other connection, becomes false, and the
// reason is lost to the caller. With open false it just reports the present state.
bool TChildShell::Connect(bool open)
{
    try {
        ServerConnection& connection = GetConnection();
        if (open && !connection.Connected())
            connection.Open();
        return connection.Connected();
    } catch (...) {
        return false;
    }
}

void TChildShell::SetHost(const QString& host)
{
    if (host == m_settings.Host)
        return;
    // The current connection is closed before the host changes, so that the next opening uses the
    // new host. An unchanged host returned above and leaves a running connection alone. The local
    // connection may still be null here, which CloseConnection accepts.
    CloseConnection(m_settings.SocketType ? static_cast<ServerConnection*>(m_socket.get()) : m_local.get());
    m_socket->SetHost(host);
    m_settings.Host = host;
}

void TChildShell::SetPort(int port)
{
    if (port == m_settings.Port)
        return;
    // The port concerns the socket alone, so an active local connection stays open.
    if (m_settings.SocketType)
        CloseConnection(m_socket.get());
    m_socket->SetPort(port);
    m_settings.Port = port;
}

void TChildShell::SetSocketType(bool socket)
{
    if (socket == m_settings.SocketType)
        return;
    m_settings.SocketType = socket;
    // Only the switch to the socket closes the other side here. In the opposite direction the
    // socket is closed by the next GetConnection call.
    if (socket)
        CloseConnection(m_local.get());
}

// ------------------------------------------------------------------ log-in

void TChildShell::ResetSessionValues()
{
    m_values.clear();
    for (const ServerValue& v : ServerValues)
        m_values.insert(Key(v.name), DefaultOf(v.kind));
    // The inserts from here on replace table defaults or add names the table lacks. USERGROUP
    // becomes -1 instead of the integer default 0, and USERNAME offers the last stored user.
    m_values.insert(QStringLiteral("USERNAME"), Variant(m_settings.UserName));
    m_values.insert(QStringLiteral("USERGROUP"), Variant(-1));
    m_values.insert(QStringLiteral("USERDOCID"), Variant(1));
    m_values.insert(QStringLiteral("PERIODID"), Variant(0));
    m_values.insert(QStringLiteral("PERIODCODE"), Variant(QString()));
    m_values.insert(QStringLiteral("PERIODNAME"), Variant(QString()));
    m_values.insert(QStringLiteral("PERIODACTIVE"), Variant(false));
    m_values.insert(QStringLiteral("PERIODLOCKED"), Variant(false));
    for (const char* name : PeriodDates)
        m_values.insert(Key(name), ZeroDate);
    m_captionPartCode.clear();
    m_captionPartDesc.clear();
    m_captionPartName.clear();
}

// Asks the server for each table row in turn, one call per value. A row that is refused, answered
// with a code other than 0 or impossible to convert keeps its present value, and the loop goes on.
// Other failures leave the method and make Login roll back.
void TChildShell::ReadSessionValues()
{
    ServerConnection& connection = GetConnection();
    for (const ServerValue& v : ServerValues) {
        // The second element is a placeholder. The index list {1} in the call names it, and the
        // answer is read from args[1] afterwards.
        VariantArray args{Variant(Key(v.serverName).toUpper()), Variant()};
        int answer = -1;
        try {
            answer = connection.Call(QStringLiteral("GetVarinfo"), args, {1}).ToInt();
        } catch (const platform::remote::RemoteError&) {
            answer = -1;   // the server refused this one; keep the value
        }
        if (answer != 0)
            continue;
        try {
            m_values.insert(Key(v.name), Convert(v.kind, args[1]));
        } catch (const platform::ConversionError&) {
            // a value of the wrong type keeps the previous one
        }
    }
}

// Returns 0 on success or when already logged in, -5 when no connection could be opened, and
// otherwise the server's code. Failures after the server has accepted the user come out as
// exceptions. The objects made by LoadSettings must exist, as they are used without a check.
int TChildShell::Login(const QString& userName, const QString& password, const QString& productTag,
                       const QString& dbName)
{
    if (m_loggedIn)
        return 0;
    if (!Connect(true))
        return -5;
    ServerConnection& connection = GetConnection();
    const QString computer = QXUtils::GetLocalComputerName();
    const QString ip = QXUtils::GetHostIPAddress(computer);
    const QString mac = QXUtils::GetAdapterAddress(computer);
    VariantArray args{Variant(userName), Variant(password), Variant(dbName),  Variant(productTag),
                      Variant(computer), Variant(ip),       Variant(mac),     Variant(m_settings.Language)};
    Variant answer;
    try {
        answer = connection.Call(QStringLiteral("LoginUser"), args, {});
    } catch (const platform::remote::RemoteError& e) {
        // A LastError failure carries the server's own answer and becomes a return code, with -9
        // when it is empty. Failures of other channels go to the caller, and the shell is still
        // logged out at this point.
        if (e.Channel() != platform::remote::FailureChannel::LastError)
            throw;
        answer = e.Result().IsEmpty() ? Variant(-9) : e.Result();
    }
    // The low byte is read as a signed number: 255 becomes -1 and 251 becomes -5, while -9 passes
    // through as 247 and comes out as -9 again.
    const int result = int(qint8(quint8(answer.ToInt() & 0xFF)));
    if (result != 0)
        return result;

    // Set before the remaining steps, because Logout does nothing while this is false. The
    // rollback below needs it to end the session on the server.
    m_loggedIn = true;
    // The posting engine read the former session's settings and lists.
    m_posting.reset();
    try {
        // A new session starts from the values before log-in, so nothing
        // of an earlier user survives a read that fails.
        ResetSessionValues();
        m_listData->SetConnection(&connection);
        LoadInitData();
        m_moduleDataSet->SetProviderName(QStringLiteral("SYS_SMModules"));
        // The condition matches no row. GetVar sets a real one for each module lookup.
        m_moduleDataSet->SetCommandText(QStringLiteral("WHERE 1=-1"));
        m_moduleDataSet->SetRemoteServer(&connection);
        m_rateDataSet->SetRemoteServer(&connection);
        m_rateDataSet->SetProviderName(QStringLiteral("QX_DMCurrency"));
        m_guiData->SetConnection(&connection);
        m_guiData->SetLanguage(m_settings.Language);
        m_settings.DBName = dbName;
        ReadSessionValues();
        // The start period comes from the initial lists, so LoadInitData has to run first. An
        // empty id becomes 0, which makes LoadPeriod choose by date.
        const Variant period =
            m_listData->DataSetByName(QStringLiteral("CDS_SysInitInfo")).FieldByName(QStringLiteral("GLNowPeriodID")).Value();
        LoadPeriod(period.IsEmpty() ? 0 : period.ToInt());
        // Taken from the map after ReadSessionValues, so the server's form of the name is stored.
        // If the server did not supply it, the earlier stored name remains.
        m_settings.UserName = m_values.value(QStringLiteral("USERNAME")).ToString();
        SaveSettings();
    } catch (...) {
        // Nothing half-made stays: the server session ends, the list data
        // and the values go back to their state before log-in. The lists
        // are closed and set aside, not freed: after a Logout without
        // ReleaseSession a form may still hold one.
        try {
            Logout();
        } catch (...) {
        }
        m_loggedIn = false;
        m_listData->SetAsideSessionLists();
        ResetSessionValues();
        throw;
    }
    return 0;
}

// Fetches the packet that names this session's lists, opens them and takes the part captions from
// the system list. A refusal by the server leads to a warning and no lists, not to an exception.
void TChildShell::LoadInitData()
{
    try {
        ServerConnection& connection = GetConnection();
        QString packet;
        try {
            packet = connection.Call(QStringLiteral("QueryInitData")).ToString();
        } catch (const platform::remote::RemoteError& e) {
            // A LastError refusal leaves the packet empty, so it continues in the branch below
            // that asks for the error text.
            if (e.Channel() != platform::remote::FailureChannel::LastError)
                throw;
        }
        if (packet.isEmpty()) {
            Warn(connection.Call(QStringLiteral("GetLastErrorInfo")).ToString());
            // No list of an earlier session may pass for this one's (a
            // form may still hold one: closed, not freed).
            m_listData->SetAsideSessionLists();
            return;
        }
        ClientDataSet rows;
        rows.SetXMLData(packet);
        QList<std::pair<QString, QString>> lists;
        for (rows.First(); !rows.Eof(); rows.Next())
            lists.append({rows.FieldByName(QStringLiteral("DocTag")).AsString(),
                          rows.FieldByName(QStringLiteral("DataTag")).AsString()});
        // A shell logged in before still holds that session's lists: they
        // are read again from the new account set, the same objects kept.
        m_listData->OpenSessionLists(lists);
        ClientDataSet& init = m_listData->DataSetByName(QStringLiteral("CDS_SysInitInfo"));
        m_captionPartCode = init.FieldByName(QStringLiteral("CaptionPartCode")).AsString();
        m_captionPartDesc = init.FieldByName(QStringLiteral("CaptionPartDesc")).AsString();
        m_captionPartName = init.FieldByName(QStringLiteral("CaptionPartName")).AsString();
        QXFrame::PartCodeCaption = m_captionPartCode;
        QXFrame::PartDescCaption = m_captionPartDesc;
        QXFrame::PartNameCaption = m_captionPartName;
    } catch (const platform::Error& e) {
        // Rethrown as a plain platform::Error with the same message. The caller sees one type,
        // whatever kind of error was raised inside.
        throw platform::Error(e.Message());
    } catch (const std::exception& e) {
        throw platform::Error(QString::fromUtf8(e.what()));
    }
}

// Finds the posting period and copies it into the session map. A non-zero id is looked up
// directly, without falling back to the date when it is missing.
void TChildShell::LoadPeriod(int periodID)
{
    ClientDataSet period(QStringLiteral("cdsPeriod"));
    period.SetRemoteServer(&GetConnection());
    period.SetProviderName(QStringLiteral("QX_FINPostingPeriods"));
    if (periodID != 0) {
        period.SetCommandText(QStringLiteral("TOP 1 WHERE PeriodID = %1").arg(periodID));
        period.Open();
    } else {
        // DATE is not a key of the session map, so Var sends this to the server instead of reading
        // the DOCDATE a user may have changed.
        const QString date = Var(QStringLiteral("DATE")).ToDateTime().Date().toString(QStringLiteral("yyyy-MM-dd"));
        // Takes the earliest period that has not ended by the date. With monthly periods and
        // 2024-02-15, January is dropped because it ends on 01-31, and of February and March the
        // order picks February.
        period.SetCommandText(QStringLiteral("TOP 1 WHERE PostingTo >= %1 ORDER BY PostingFrom").arg(ShellText::Quoted(date)));
        period.Open();
        // The date lies after the end of every period, so the one that starts last is used.
        if (period.IsEmpty()) {
            period.Close();
            period.SetCommandText(QStringLiteral("TOP 1 WHERE 1=1 ORDER BY PostingFrom DESC"));
            period.Open();
        }
    }
    if (period.IsEmpty()) {
        m_values.insert(QStringLiteral("PERIODID"), Variant(0));
        m_values.insert(QStringLiteral("PERIODCODE"), Variant(QString()));
        m_values.insert(QStringLiteral("PERIODNAME"), Variant(QString()));
        m_values.insert(QStringLiteral("PERIODACTIVE"), Variant(false));
        // Without a period the session counts as locked and inactive, whereas the state before
        // log-in has this flag false.
        m_values.insert(QStringLiteral("PERIODLOCKED"), Variant(true));
        for (const char* name : PeriodDates)
            m_values.insert(Key(name), ZeroDate);
        return;
    }
    const auto field = [&](const char* name) { return period.FieldByName(QLatin1String(name)).Value(); };
    m_values.insert(QStringLiteral("PERIODID"), Variant(field("PeriodID").ToInt()));
    m_values.insert(QStringLiteral("PERIODCODE"), Variant(field("PeriodCode").ToString()));
    m_values.insert(QStringLiteral("PERIODNAME"), Variant(field("PeriodName").ToString()));
    m_values.insert(QStringLiteral("PERIODACTIVE"), Variant(PeriodFlag(field("Active"))));
    m_values.insert(QStringLiteral("PERIODLOCKED"), Variant(PeriodFlag(field("Locked"))));
    const Variant from = Variant(field("PostingFrom").ToDateTime());
    const Variant to = Variant(field("PostingTo").ToDateTime());
    // Positions 0, 2 and 4 are the FROM names and 1, 3 and 5 the TO names, so the posting, value
    // date and tax date ranges all receive the same two dates.
    for (int i = 0; i < 6; ++i)
        m_values.insert(Key(PeriodDates[i]), i % 2 == 0 ? from : to);
}

// Returns the server's answer, or -1 when the call fails, and 0 when there was no session. Errors
// do not leave this method, and the shell counts as logged out afterwards in any case.
int TChildShell::Logout()
{
    if (!m_loggedIn)
        return 0;
    int result = 0;
    try {
        ServerConnection& connection = GetConnection();
        if (connection.Connected()) {
            try {
                result = connection.Call(QStringLiteral("LogoutUser")).ToInt();
            } catch (const platform::remote::RemoteError& e) {
                if (e.Channel() != platform::remote::FailureChannel::LastError)
                    throw;
                // The server refused but the connection works, so its code is returned and the
                // connection is still closed below. Other failures skip that close.
                result = e.Result().IsEmpty() ? -1 : e.Result().ToInt();
            }
            connection.Close();
        }
    } catch (...) {
        result = -1;
    }
    m_loggedIn = false;
    return result;
}

void TChildShell::FreeSessionObjects()
{
    m_rateDataSet.reset();
    m_posting.reset();
    m_partInfo.reset();
    m_guiData.reset();
}

// Tears the session down for a new log-in. The dependent objects go while the connection is still
// there, and the list data object is reset, not freed. Until LoadSettings runs again,
// RequireSessionObjects makes the methods that need the freed objects throw.
void TChildShell::ReleaseSession()
{
    FreeSessionObjects();
    if (m_loggedIn)
        Logout();
    m_moduleDataSet.reset();
    m_listData->Reset();
    CloseBoth();
}

// ------------------------------------------------------------------ values

void TChildShell::Warn(const QString& text)
{
    if (m_warn)
        m_warn(text);
    else
        QXUtils::ShowWarningInfo(text);
}

// Convenience form of GetVar that returns the value. It may also call the server, with the same
// exceptions.
Variant TChildShell::Var(const QString& name)
{
    Variant value;
    GetVar(name, value);
    return value;
}

// Looks names up without regard to case or outer blanks. The order is special names, then the
// session map, then local settings, and last the server, so a map entry wins over a setting of the
// same name.
void TChildShell::GetVar(const QString& name, Variant& value)
{
    const QString key = name.trimmed().toUpper();
    if (key == QLatin1String("DOCDATE")) {
        value = m_values.value(key);
        return;
    }
    if (key.startsWith(QLatin1String("MCODE:"))) {
        RequireSessionObjects();
        // Cuts off the six characters of "MCODE:". The key was upper-cased as a whole, so the
        // module code is searched in upper case, and an unknown code gives an empty text.
        const QString code = key.mid(6);
        m_moduleDataSet->Close();
        m_moduleDataSet->SetCommandText(QStringLiteral("WHERE MCode = ") + ShellText::Quoted(code));
        m_moduleDataSet->Open();
        value = m_moduleDataSet->IsEmpty() ? Variant(QString())
                                           : Variant(m_moduleDataSet->FieldByName(QStringLiteral("ClassName")).AsString());
        m_moduleDataSet->Close();
        return;
    }
    if (key == QLatin1String("HASRELOGIN")) {
        value = Variant(m_hasRelogin);
        // Reading clears the flag, so just the first reader after it was set sees true.
        m_hasRelogin = false;
        return;
    }
    const auto it = m_values.constFind(key);
    if (it != m_values.constEnd()) {
        value = *it;
        return;
    }
    if (key == QLatin1String("DESIGNMODULE")) {
        value = Variant(m_settings.DesignModule);
        return;
    }
    if (key == QLatin1String("SERVERNAME")) {
        value = Variant(m_settings.Host);
        return;
    }
    if (key == QLatin1String("PORT")) {
        value = Variant(m_settings.Port);
        return;
    }
    if (key == QLatin1String("DBNAME")) {
        value = Variant(m_settings.DBName);
        return;
    }
    if (key == QLatin1String("LANGUAGE")) {
        value = Variant(m_settings.Language);
        return;
    }
    if (key == QLatin1String("REGPATH")) {
        value = Variant(ClientRegPath);
        return;
    }
    if (key == QLatin1String("REFRESHGUI")) {
        value = Variant(m_refreshGUI);
        return;
    }
    ServerConnection& connection = GetConnection();
    VariantArray args{Variant(key), Variant()};
    const int answer = connection.Call(QStringLiteral("GetVarinfo"), args, {1}).ToInt();
    // A name the server does not know gives a null Variant, not an exception. A failing call
    // itself does throw.
    value = answer == 0 ? args[1] : Variant::Null();
}

// Changes the date for this client session alone. Nothing is sent to the server, and the next
// log-in sets it again from the server's DATE.
void TChildShell::SetDocDate(const DateTime& value)
{
    m_values.insert(QStringLiteral("DOCDATE"), Variant(value));
}

void TChildShell::RequireSessionObjects() const
{
    // Between ReleaseSession and the next LoadSettings of a re-login.
    if (!m_rateDataSet || !m_moduleDataSet || !m_guiData)
        throw platform::Error(QStringLiteral("正在重新登录，请稍后再试。"));
}

// Returns -1 after a warning when the currency is not defined, so callers have to test for it
// before calculating.
double TChildShell::GetFixRate(const QString& currCode)
{
    RequireSessionObjects();
    // One data set serves all calls and stays open after each, so the previous currency's row is
    // closed before the condition changes.
    m_rateDataSet->Close();
    m_rateDataSet->SetCommandText(QStringLiteral("WHERE CurrCode=") + ShellText::Quoted(currCode));
    m_rateDataSet->Open();
    if (m_rateDataSet->IsEmpty()) {
        Warn(QStringLiteral("未定义货币编码［") + currCode + QStringLiteral("］"));
        return -1;
    }
    return m_rateDataSet->FieldByName(QStringLiteral("FixPrcnt")).AsFloat();
}

// Keeps the text up to the first dot, then the next part with its dot and one more character:
// "10.12.34" becomes "10.12.3". Without a dot the head is empty and a single character is left, so
// "2013" becomes "2".
QString TChildShell::VersionCut(const QString& version)
{
    const int dot = version.indexOf(QLatin1Char('.'));
    const QString head = version.left(dot + 1);
    const QString rest = version.mid(dot + 1);
    const int n = rest.indexOf(QLatin1Char('.')) + 1;
    return head + rest.left(n + 1);
}

int TChildShell::CheckVersion(const QString& product, const QString& version)
{
    if (product != QLatin1String("ZARN"))
        return -1;
    return VersionCut(version) == VersionCut(QStringLiteral("2013")) ? 0 : -1;
}

// Uses the group from the session map, which is -1 until log-in has read the real one.
int TChildShell::CheckRight(int objType)
{
    return RightCheck::AccessLevel(GetConnection(), m_values.value(QStringLiteral("USERGROUP")).ToInt(), objType);
}

// ------------------------------------------------------------------ list data

TQXListData& TChildShell::GetListData()
{
    return *m_listData;
}

// Leaves the packet as the caller passed it when the list is not open, so set it to a known value
// before the call.
void TChildShell::GetListDataPacket(const QString& name, QString& packet)
{
    ClientDataSet& dataSet = m_listData->DataSetByName(name);
    if (dataSet.Active())
        packet = dataSet.XMLData();
}

// Reads the rows again in the same object, so forms that hold a reference to the list keep a valid
// one.
void TChildShell::ReopenListDataSet(const QString& name)
{
    ClientDataSet& dataSet = m_listData->DataSetByName(name);
    dataSet.Close();
    dataSet.Open();
}

// ------------------------------------------------------------------ wait and update

void TChildShell::BeginWait()
{
    // A program without a GUI application object has no cursor to set, so that part is skipped.
    const bool gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    // Qt keeps override cursors on a stack, and each one set needs one restore. Setting it for the
    // outermost wait alone lets EndWait restore it once.
    if (m_waitCount == 0 && gui)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    ++m_waitCount;
    if (m_frame)
        m_frame->SetBusy(true);
}

void TChildShell::EndWait(bool reset)
{
    if (m_waitCount == 0)
        return;
    // With reset all nested waits end together: a count of 3 goes straight to 0 and the cursor is
    // restored once. A surplus EndWait has already returned above.
    m_waitCount = reset ? 0 : m_waitCount - 1;
    if (m_waitCount == 0 && qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QGuiApplication::restoreOverrideCursor();
    if (m_frame)
        m_frame->SetBusy(false);
}

void TChildShell::BeginUpdate()
{
    // The frame is locked by the outermost call alone. After two BeginUpdate calls the first
    // EndUpdate leaves it locked and the second unlocks it.
    if (m_updateCount == 0 && m_frame)
        m_frame->LockWindowUpdate(true);
    ++m_updateCount;
}

void TChildShell::EndUpdate(bool reset)
{
    if (m_updateCount == 0)
        return;
    // The count cannot fall below 0, because the test above returns first. With reset the frame is
    // unlocked at once, whatever the nesting.
    m_updateCount = reset ? 0 : m_updateCount - 1;
    if (m_updateCount == 0 && m_frame)
        m_frame->LockWindowUpdate(false);
}

// ------------------------------------------------------------------ frame

IQXShellFrame& TChildShell::RequireFrame(const char* operation) const
{
    if (!m_frame)
        throw platform::Error(QStringLiteral("客户端主窗口尚未安装，不能执行“%1”。").arg(QLatin1String(operation)));
    return *m_frame;
}

int TChildShell::OpenModule(const QString& moduleCode, int parentHandle, const QString& kind, const QString& name,
                            const Variant& value)
{
    return RequireFrame("OpenModule").OpenModule(moduleCode, parentHandle, kind, name, value);
}

void TChildShell::Relogin()
{
    RequireFrame("Relogin").Relogin();
}

void TChildShell::SetModuleTitle(const QString& title)
{
    RequireFrame("SetModuleTitle").SetModuleTitle(title);
}

void TChildShell::StatusInformation(const QString& text, const QString& icon)
{
    RequireFrame("StatusInformation").StatusInformation(text, icon);
}

void TChildShell::StatusWarning(const QString& text, const QString& icon)
{
    RequireFrame("StatusWarning").StatusWarning(text, icon);
}

void TChildShell::StatusError(const QString& text, const QString& icon)
{
    RequireFrame("StatusError").StatusError(text, icon);
}

void TChildShell::SetActionState(const QString& name, bool enabled, bool visible)
{
    RequireFrame("SetActionState").SetActionState(name, enabled, visible);
}

// The kind is compared exactly, so a lower-case or unknown letter shows nothing and raises no
// error.
void TChildShell::ShowStatus(const QString& text, QChar kind, const QString& icon)
{
    if (kind == QLatin1Char('E'))
        StatusError(text, icon);
    else if (kind == QLatin1Char('I'))
        StatusInformation(text, icon);
    else if (kind == QLatin1Char('W'))
        StatusWarning(text, icon);
}

void TChildShell::GetFormValue(int formHandle, const QString& name, Variant& value)
{
    // The frame is checked before the value is cleared, so a missing frame leaves the caller's
    // value unchanged. After the check, a form that supplies nothing yields an empty Variant.
    IQXShellFrame& frame = RequireFrame("GetFormValue");
    value = Variant();
    frame.GetFormValue(formHandle, name, value);
}

void TChildShell::SetFormParams(int formHandle, const QString& kind, const QString& name, const Variant& value)
{
    RequireFrame("SetFormParams").SetFormParams(formHandle, kind, name, value);
}

// The dialog is created at the first call and reused until the session objects are freed. A later
// change of the factory takes effect only after that.
void TChildShell::ShowPartInfo(const QString& siteCode, int partID)
{
    if (!m_partInfo) {
        if (!m_partInfoFactory)
            throw platform::Error(QStringLiteral("库存查询对话框尚未安装。"));
        m_partInfo = m_partInfoFactory(*this);
    }
    m_partInfo->ShowPart(siteCode, partID);
}

void TChildShell::PostDocument(ClientDataSet& header, ClientDataSet* lines, ClientDataSet* expns)
{
    // The engine is built on first use and then kept. Login drops it, because it holds what it
    // read from the former session, and the next posting builds a new one.
    if (!m_posting) {
        const DocPostingFactory& factory = DocPosting::Factory();
        if (!factory)
            throw platform::Error(QString::fromUtf16(DocPosting::NotInstalledText));
        m_posting = factory(*this, *m_listData);
    }
    m_posting->PostDocument(header, lines, expns);
}

// ------------------------------------------------------------------ layouts

TGUIData& TChildShell::GUIData()
{
    RequireSessionObjects();
    return *m_guiData;
}

void TChildShell::GetDataObjectPacket(const QString& dataObject, QString& packet)
{
    packet = GUIData().GetDataObjectPacket(dataObject);
}

void TChildShell::GetViewObjectPacket(const QString& objNo, QString& packet)
{
    packet = GUIData().GetViewObjectPacket(objNo);
}

void TChildShell::GetViewShowPacket(const QString& objNo, QString& packet)
{
    packet = GUIData().GetViewShowPacket(objNo);
}

void TChildShell::GetViewColumnsPacket(const QString& objNo, const QString& showNo, QString& packet)
{
    packet = GUIData().GetViewColumnsPacket(objNo, showNo);
}

void TChildShell::RestoreGridLayout(const QString& objNo, const QString& showNo, const QString& catalogueShowNo,
                                    platform::ui::GridView* view, bool useCatalogue, bool reserved)
{
    GUIData().RestoreGridLayout(objNo, showNo, catalogueShowNo, view, useCatalogue, reserved);
}

void TChildShell::SaveGridLayout(const QString& objNo, const QString& showNo, const QString& catalogueShowNo,
                                 const QString& dataObject, platform::ui::GridView* view, bool addColumns,
                                 bool syncCatalogue)
{
    GUIData().SaveGridLayout(objNo, showNo, catalogueShowNo, dataObject, view, addColumns, syncCatalogue);
}

void TChildShell::SaveGridColumns(const QString& objNo, const QString& showNo, const QString& packet, bool replace)
{
    GUIData().SaveGridColumns(objNo, showNo, packet, replace);
}

void TChildShell::BuildDataObject(const QString& dataObject, const QString& sourceDataObject)
{
    GUIData().BuildDataObject(dataObject, sourceDataObject);
}
