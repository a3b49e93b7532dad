/*
 * Builds the demo account set in stages and reports each one to the installer. CreateDemo checks
 * the settings and the demo file, probes for a data source, counts the expected work, picks a free
 * name, and lets the creation engine restore the file. EngineSteps translates the engine's step
 * texts into calls on DemoProgress, which turns a counter into a position. Until the engine has
 * succeeded there is no new set to undo; after that, a failure deletes the set. The earlier demo's
 * list row is removed last, once a log-in to the new set has worked.
 */
#include "setup/DemoAccountSet.h"

#include "controls/QXUtils.h"
#include "platform/core/Errors.h"
#include "platform/remote/Session.h"
#include "platform/sql/Connection.h"
#include "server/core/accountsets/AccountSetBackup.h"
#include "server/core/accountsets/AccountSetCreation.h"
#include "server/core/AccountSetManager.h"
#include "server/core/settings/ServerSettings.h"
#include "server/core/ServiceCore.h"
#include "server/core/ServiceModule.h"

#include <QDir>
#include <QFileInfo>
#include <QHostAddress>
#include <QSysInfo>

#include <algorithm>
#include <memory>

namespace DemoAccountSet {

using platform::Variant;

namespace {

const QString ConfiguringText = QStringLiteral("正在配置账套安装环境...");
const QString ConnectingText = QStringLiteral("正在进行数据库连接...");
const QString ConnectFailedText = QStringLiteral("SQL Server 数据库连接失败，未成功安装演示账套...");
const QString ReadingText = QStringLiteral("正在读取演示账套文件...");
const QString ReadFailedText = QStringLiteral("读取演示账套文件失败，未成功安装演示账套...");
const QString CreatingFilesText = QStringLiteral("正在创建数据库文件...");
const QString TablesText = QStringLiteral("正在创建数据库表对象...");
const QString ImportText = QStringLiteral("正在导入演示账套...");
const QString ImportDataText = QStringLiteral("正在导入演示账套数据...");
const QString IndexesText = QStringLiteral("正在添加数据库索引...");
const QString RoutinesText = QStringLiteral("正在创建数据库存储过程...");
const QString UsersText = QStringLiteral("在修改演示账套用户信息...");
const QString SavingText = QStringLiteral("正在保存演示账套数据配置...");
const QString FinalText = QStringLiteral("正在进行演示账套最后的初始化处理...");
const QString DoneText = QStringLiteral("完成演示账套安装。");

// The product tag and version the client's log-in sends.
const QString ClientTag = QStringLiteral("TDSI9297");

// platform::Error carries its message as a QString; the text of other exceptions is read as UTF-8.
QString ErrorText(const std::exception& error)
{
    if (const auto* e = dynamic_cast<const platform::Error*>(&error))
        return e->Message();
    return QString::fromUtf8(error.what());
}

// Maps the creation engine's step texts onto the installer's: each phase
// is announced once, in order (also a phase without scripts, such as the
// routines, which the account set keeps in the server's code), then every
// script or table counts a step and repeats the phase's text when the
// position moved.
class EngineSteps {
public:
    // The values are the order of announcement. Reach compares them and adds 1, and Repeated uses
    // them as an index, so a new phase needs its place here and in the texts table.
    enum Phase { None, Tables, Import, Indexes, Routines };

    explicit EngineSteps(DemoProgress& progress) : m_progress(progress) {}

    void operator()(const QString& step)
    {
        // Steps are recognised by how their text begins, so these prefixes must match the engine's
        // wording. A text with no known prefix neither counts nor shows.
        Phase phase = None;
        if (step.startsWith(u"创建数据表"))
            phase = Tables;
        else if (step.startsWith(u"初始化 "))
            phase = Import;
        else if (step.startsWith(u"添加索引"))
            phase = Indexes;
        else if (step.startsWith(u"创建存储过程"))
            phase = Routines;
        if (phase == None)
            return;
        // Announcing comes before counting, so a phase's heading precedes its first step. A late
        // step of an earlier phase still counts, but the phase never moves back.
        Reach(phase);
        m_progress.Tick(Repeated(phase));
    }

    // Announces every phase up to phase that has not been announced yet.
    void Reach(Phase phase)
    {
        // If the first step seen is an index step, this announces Tables, Import and Indexes in
        // one call. Import goes through Step and so adds 1 to the counter; the others go through
        // Say and add nothing.
        while (m_phase < phase) {
            m_phase = Phase(m_phase + 1);
            if (m_phase == Import)
                m_progress.Step(ImportText);
            else
                m_progress.Say(Repeated(m_phase));
        }
    }

private:
    static const QString& Repeated(Phase phase)
    {
        // Indexed by Phase. The empty first entry stands for None, which operator() filters out
        // before it gets here.
        static const QString texts[] = {QString(), TablesText, ImportDataText, IndexesText, RoutinesText};
        return texts[phase];
    }

    DemoProgress& m_progress;
    Phase m_phase = None;
};

// Whether the demo user logs in to the set without a password, through a
// session of the server's core; the reason when not.
QString LoginProblem(ServiceCore& core, const QString& dbName)
{
    // The core was created before the new set was, so its list has to be read again before a
    // log-in can find the set.
    core.ReloadAccountSets();
    TZarnServiceNWA session(core, platform::remote::PeerInfo{QHostAddress(QHostAddress::LocalHost), 0});
    const int result = session.LoginUser(DemoUser, QString(), dbName, ClientTag, QSysInfo::machineHostName(),
                                         QStringLiteral("127.0.0.1"), QString(), QStringLiteral("CH"));
    if (result == TZarnServiceNWA::LoginOk) {
        session.LogoutUser();
        return {};
    }
    // Read from the session that failed. When it gives no reason, the numeric result is shown in
    // its place.
    const QString reason = session.GetLastErrorInfo();
    return QStringLiteral("演示账套用户%1不能登录（%2）。")
        .arg(DemoUser, reason.isEmpty() ? QStringLiteral("结果 %1").arg(result) : reason);
}

} // namespace

int DemoProgress::Position() const
{
    // With a total of 1500, counter 7 gives 0.47 and shows 0, while counter 8 gives 0.53 and shows
    // 1. SetTotal keeps the divisor at 1 or more.
    const int position = int(QXUtils::RoundHalfAwayToInt(double(m_counter) * 100.0 / double(m_total)));
    // The lower bound keeps the bar from going back when SetTotal raises the total. clamp needs
    // m_last to be at most 100, which holds because it is set just from this result or to 100.
    return std::clamp(position, m_last, 100);
}

void DemoProgress::Say(const QString& text)
{
    m_last = Position();
    if (m_sink)
        m_sink(text, m_last, 100);
}

void DemoProgress::Step(const QString& text)
{
    ++m_counter;
    Say(text);
}

void DemoProgress::Tick(const QString& text)
{
    ++m_counter;
    // With a total of 200, counter 11 gives 5.5 and shows 6; counter 12 gives 6 again and stays
    // silent. m_last changes in Say, so silent ticks add up until the position moves.
    if (Position() != m_last)
        Say(text);
}

// Leaves the counter and m_last alone, so the next Say continues from the earlier position.
void DemoProgress::Raw(const QString& text, int position, int maximum)
{
    if (m_sink)
        m_sink(text, position, maximum);
}

void DemoProgress::Finish()
{
    // From a last position of 97 this sends 98, 99 and 100. The expected total is an estimate, and
    // this loop closes whatever gap is left.
    for (int position = m_last + 1; position <= 100; ++position)
        if (m_sink)
            m_sink(FinalText, position, 100);
    m_last = 100;
    if (m_sink)
        m_sink(DoneText, 100, 100);
}

QString DemoDatabaseName(const QDateTime& now, const std::function<bool(const QString&)>& taken)
{
    QString name = QStringLiteral("Orvex") + now.toString(QStringLiteral("yyyyMMddHHmmsszzz"));
    // The numbers pile up, since each is added to the name already tried: first a suffix of 1,
    // then 12, then 123. An exception from taken ends the search.
    for (int counter = 1; taken(name); ++counter)
        name += QString::number(counter);
    return name;
}

int CreateDemo(const std::optional<QString>& server, const QString& user, const QString& password,
               const QString& programFolder, DemoProgress& progress)
{
    progress.Raw(ConfiguringText, 0, 100);
    // The server's settings and the files it needs; without them nothing
    // is said (the installer has not installed the server).
    ServerSettings settings;
    try {
        settings = ServerSettings::Load(programFolder);
    } catch (const std::exception&) {
        return -1;
    }
    if (!QFileInfo(settings.CommonAppData).isDir())
        return -1;
    const QString demoFile = QDir(settings.CommonAppData).filePath(DemoFileName);
    if (!QFileInfo(demoFile).isFile())
        return -1;

    progress.Step(ConnectingText);
    const std::optional<ConnectionProbe::DataSource> source =
        ConnectionProbe::Probe(server, user, password, ConnectionProbe::CreationTimeoutSeconds);
    if (!source) {
        progress.Say(ConnectFailedText);
        return -1;
    }

    progress.Step(ReadingText);
    std::unique_ptr<ServiceCore> core;
    std::unique_ptr<platform::sql::Connection> systemDb;
    int scripts = 0;
    int demoTables = 0;
    try {
        core = std::make_unique<ServiceCore>(settings);
        systemDb = core->OpenSystemDatabase();
        scripts = systemDb->QueryValue(QStringLiteral("SELECT COUNT(*) FROM T0000196")).ToInt();
        // The whole file is parsed here for its table count, which also reveals an unreadable file
        // before anything is created. The engine later gets the path, not this result.
        demoTables = int(AccountSetBackup::ReadBackupFile(demoFile).size());
    } catch (const std::exception& error) {
        progress.Say(ErrorText(error));
        progress.Say(ReadFailedText);
        return -1;
    }
    progress.Count();
    // The counter stands at 4 here: it starts at 1, and two Steps and one Count follow. With 200
    // scripts and 86 tables the total becomes 200 + 4 + 86 + 10 = 300, and the Count below makes
    // the next position 5 of 300, shown as 2.
    progress.SetTotal(scripts + progress.Counter() + demoTables + 10);
    progress.Count();
    progress.Raw(CreatingFilesText, 0, 0);

    AccountSetRow row;
    row.DBCode = DemoCode;
    row.DBDesc = DemoDesc;
    row.DBType = source->embedded ? QStringLiteral("SQLITE") : QStringLiteral("PGSQL");
    row.ServerName = source->embedded ? QString() : source->server;
    row.SysLogin = source->sysLogin;
    row.DBUser = source->user;
    row.NaativeClient = false;
    QString folder;
    try {
        if (source->embedded) {
            folder = AccountSetCreation::GetDataFolder(settings);
            if (folder.isEmpty()) {
                progress.Say(QStringLiteral("创建目录") + QDir::toNativeSeparators(settings.DataPath) + QStringLiteral("失败"));
                return -1;
            }
        }
        // A name is taken when the account-set list has it, or when a file or database of that
        // name exists without being listed. The PostgreSQL check throws if the server stops
        // answering, which ends in the catch below.
        row.DBName = DemoDatabaseName(QDateTime::currentDateTime(), [&](const QString& name) {
            if (systemDb->QueryValue(QStringLiteral("SELECT COUNT(*) FROM T0000140 WHERE DBName = ?"), {Variant(name)}).ToInt() > 0)
                return true;
            // Joined without a separator, so folder has to bring its own trailing one.
            if (source->embedded)
                return QFileInfo::exists(folder + name + QStringLiteral(".db"));
            return ConnectionProbe::PgDatabaseExists(*source, name, ConnectionProbe::CreationTimeoutSeconds);
        });
    } catch (const std::exception& error) {
        progress.Say(ErrorText(error));
        return -1;
    }
    progress.Count();

    AccountSetRow created;
    try {
        // The engine gets a lambda that refers to this object and not a copy of it, so the phase
        // reached is still known for the Reach call after the creation.
        EngineSteps steps(progress);
        created = AccountSetCreation::CreateAccountSet(*systemDb, row, source->password, settings,
                                                       [&](const QString& step) { steps(step); }, demoFile);
        steps.Reach(EngineSteps::Routines);
    } catch (const std::exception& error) {
        // The engine has left nothing behind.
        progress.Say(ErrorText(error));
        return -1;
    }

    try {
        progress.Step(UsersText);
        {
            // The inner block closes this connection before the log-in test and before a possible
            // Delete; PostgreSQL refuses to drop a database that still has connections.
            auto db = platform::sql::Connection::Open(*GetConnectionString(created, settings));
            db->Execute(QStringLiteral("UPDATE T0010010 SET Password = NULL"));
        }
        // Thrown so that a refused log-in takes the same way out as a database error and the new
        // set is deleted.
        if (const QString problem = LoginProblem(*core, created.DBName); !problem.isEmpty())
            throw platform::Error(problem);
        // The new row has the same DBCode as the earlier one, so the name comparison is what
        // spares it. Coming after the log-in test, the delete leaves the earlier demo listed if
        // the new one fails.
        progress.Step(SavingText);
        // The demo row replaces an earlier demo row; every other set stays.
        systemDb->Execute(QStringLiteral("DELETE FROM T0000140 WHERE DBCode = ? AND DBName <> ?"),
                          {Variant(DemoCode), Variant(created.DBName)});
    } catch (const std::exception& error) {
        // The text is saved before the clean-up, and an exception from Delete is swallowed, so the
        // installer sees the original cause.
        const QString message = ErrorText(error);
        try {
            AccountSetManager(*systemDb, settings).Delete(created.DBName);
        } catch (...) {
        }
        progress.Say(message);
        return -1;
    }
    progress.Finish();
    return 1;
}

} // namespace DemoAccountSet
