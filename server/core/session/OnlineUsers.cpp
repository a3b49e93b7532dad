/*
 * Keeps the list of live sessions through two queues and three timers. QueueLogin and QueueLogout
 * only append to a queue, adjust the count and switch a timer on; the passes that Tick runs later
 * turn the entries into added or erased rows, and the refresh pass sweeps out rows nobody marked.
 * Functions ending in Locked expect the caller to hold m_mutex, which is not recursive. The public
 * ones take it in an inner block and call Notify after that block, so a slot may call back into
 * the list.
 */
#include "server/core/session/OnlineUsers.h"

#include <QDateTime>
#include <QMetaObject>
#include <algorithm>

namespace OnlineUsers {

// AddLocked and SwitchAccountSet repeat these text sizes as literals, so a size changed here must
// be changed there too.
const std::vector<Field> Fields = {
    {"LoginID", 38, "", 0},
    {"UserID", 38, "", 0},
    {"UserName", 64, "使用者", 90},
    {"LoginTime", 0, "登录时间", 121},
    {"SysNo", 8, "系统", 0},
    {"LogoutTime", 0, "结束时间", 0},
    {"CompName", 64, "工作站", 98},
    {"IPAddres", 15, "IP 地址", 96},
    {"MacNo", 17, "实际地址", 122},
    {"DBName", 32, "使用账套", 86},
    {"DBDesc", 128, "", 0},
    {"AcceTag", 0, "标示", 0},
    {"UseModule", 8, "操作模块", 0},
    {"LastErrorInfo", 256, "最后错误信息", 0},
    {"Online", 0, "", 0},
};

const QString Title = QStringLiteral(" 当前使用者");
const QString EmptyLabel = QStringLiteral("没有使用者连接到此服务器");

} // namespace OnlineUsers

namespace {

// Counts UTF-16 units, as QString does, and keeps the leading ones.
QString Cut(const QString& text, int size)
{
    return text.size() > size ? text.left(size) : text;
}

// 1 s plus 50 ms a row: 10 rows give 1500 ms, while 200 rows give 11000 and so fall to the cap,
// 8000 for log-ins and 6000 for removals.
std::int64_t NextInterval(std::size_t rows, std::int64_t max)
{
    return std::min<std::int64_t>(std::int64_t(rows) * 50 + 1000, max);
}

} // namespace

// Log-ins queued at 0 and 500 ms thus share the pass due at 2000 ms, and a steady stream of them
// cannot push it back.
void TOnlineUsers::Timer::SwitchOn(platform::DateTime now)
{
    // Switching on a running timer does not restart its count.
    if (enabled)
        return;
    enabled = true;
    startedAt = now;
}

TOnlineUsers::TOnlineUsers(Clock clock, QObject* parent) : QObject(parent), m_clock(std::move(clock))
{
    m_login.interval = OnlineUsers::LoginTimerStart;
    m_remove.interval = OnlineUsers::RemoveTimerStart;
    m_refresh.interval = OnlineUsers::RefreshInterval;
}

TOnlineUsers::~TOnlineUsers() = default;

// Mostly called with m_mutex held, so an injected clock must not call into the list.
platform::DateTime TOnlineUsers::Now() const
{
    return m_clock ? m_clock() : platform::DateTime::FromDateTime(QDateTime::currentDateTime());
}

// Counts the user at once, before a row exists. The braces below fill TLoginData in its own field
// order, which differs from the parameter order; as all are QStrings, a swapped pair would still
// compile.
void TOnlineUsers::QueueLogin(const QString& UserName, const QString& DBName, const QString& UserID,
                              const QString& LoginID, const QString& MacNo, const QString& IPAddres,
                              const QString& CompName, const QString& SysNo)
{
    {
        std::lock_guard lock(m_mutex);
        m_loginQueue.push_back({UserName, DBName, SysNo, CompName, IPAddres, MacNo, LoginID, UserID});
        ++m_userCount;
        m_statusText = QStringLiteral("当前连接使用者总数为 ") + QString::number(m_userCount) + QStringLiteral(" 个。");
        m_login.SwitchOn(Now());
    }
    Notify(true);
}

// Lowers the count without looking for a row, so unknown or repeated log-outs lower it too; the
// clamp stops it at 0.
void TOnlineUsers::QueueLogout(const QString& LoginID)
{
    {
        std::lock_guard lock(m_mutex);
        m_logoutQueue.append(LoginID);
        m_userCount = std::max(m_userCount - 1, 0);
        SetCountStatusLocked();
        // A log-out whose log-in waits behind others leaves the removal timer
        // to a later log-out; one whose log-in is first waits for the log-in pass.
        const auto queued = std::find_if(m_loginQueue.begin(), m_loginQueue.end(),
                                         [&](const TLoginData& d) { return d.LoginID == LoginID; });
        if (queued == m_loginQueue.end() || queued == m_loginQueue.begin())
            m_remove.SwitchOn(Now());
    }
    Notify(true);
}

// Emits Changed() only when a cleared mark becomes set. A log-in still in the queue has no row to
// mark and needs none, since AddLocked sets the mark itself.
void TOnlineUsers::MarkUserOnline(const QString& LoginID)
{
    bool marked = false;
    {
        std::lock_guard lock(m_mutex);
        for (auto& row : m_rows) {
            if (row.LoginID == LoginID) {
                marked = !row.Online;
                row.Online = true;
                break;
            }
        }
    }
    if (marked)
        Notify(false);
}

// The queued entry takes the full name because AddLocked cuts it later; the row is cut here. Only
// a changed row is announced.
void TOnlineUsers::SwitchAccountSet(const QString& LoginID, const QString& DBName)
{
    bool changed = false;
    {
        std::lock_guard lock(m_mutex);
        for (TLoginData& queued : m_loginQueue)
            if (queued.LoginID == LoginID)
                queued.DBName = DBName;
        for (TOnlineUser& row : m_rows) {
            if (row.LoginID == LoginID) {
                row.DBName = Cut(DBName, 32);
                changed = true;
            }
        }
    }
    if (changed)
        Notify(false);
}

// A LoginID already listed keeps its first row and LoginTime.
void TOnlineUsers::AddLocked(const TLoginData& data)
{
    const bool exists = std::any_of(m_rows.begin(), m_rows.end(),
                                    [&](const TOnlineUser& row) { return row.LoginID == data.LoginID; });
    if (exists)
        return;
    TOnlineUser row;
    row.LoginID = Cut(data.LoginID, 38);
    row.UserID = Cut(data.UserID, 38);
    row.UserName = Cut(data.UserName, 64);
    // The time of the pass that adds the row, not of QueueLogin.
    row.LoginTime = Now();
    row.SysNo = Cut(data.SysNo, 8);
    row.CompName = Cut(data.CompName, 64);
    row.IPAddres = Cut(data.IPAddres, 15);
    row.MacNo = Cut(data.MacNo, 17);
    row.DBName = Cut(data.DBName, 32);
    // Starts marked, so the first sweep only clears the mark and a new session has until the
    // second one to renew it.
    row.Online = true;
    m_rows.insert(m_rows.begin(), std::move(row));
}

// An unknown LoginID is no error; it returns false and leaves the rows alone.
bool TOnlineUsers::RemoveLocked(const QString& LoginID)
{
    const auto it = std::find_if(m_rows.begin(), m_rows.end(),
                                 [&](const TOnlineUser& row) { return row.LoginID == LoginID; });
    if (it == m_rows.end())
        return false;
    m_rows.erase(it);
    return true;
}

// Each row is either unmarked or erased, so a row goes at the second sweep in a row that finds no
// new mark.
int TOnlineUsers::SweepLocked()
{
    int removed = 0;
    for (auto it = m_rows.begin(); it != m_rows.end();) {
        if (it->Online) {
            it->Online = false;
            ++it;
        } else {
            it = m_rows.erase(it);
            ++removed;
        }
    }
    return removed;
}

// This and the next two functions change rows only: count, status text, empty label and timers
// stay as they are, hence Notify(false).
void TOnlineUsers::AddOnlineUser(const TLoginData& data)
{
    {
        std::lock_guard lock(m_mutex);
        AddLocked(data);
    }
    Notify(false);
}

void TOnlineUsers::RemoveOnlineUser(const QString& LoginID)
{
    {
        std::lock_guard lock(m_mutex);
        RemoveLocked(LoginID);
    }
    Notify(false);
}

int TOnlineUsers::SweepOnlineUsers()
{
    int removed = 0;
    {
        std::lock_guard lock(m_mutex);
        removed = SweepLocked();
    }
    Notify(false);
    return removed;
}

// Call it after m_userCount has its new value.
void TOnlineUsers::SetCountStatusLocked()
{
    m_statusText = m_userCount == 0
        ? QStringLiteral("没有使用者连接。")
        : QStringLiteral("当前连接使用者为 ") + QString::number(m_userCount) + QStringLiteral(" 个。");
}

// SwitchOn leaves a running refresh timer alone, so frequent passes do not postpone the sweep. An
// emptied list stops it, and the next row begins a full interval.
void TOnlineUsers::EndPassLocked(platform::DateTime now)
{
    m_emptyLabelVisible = m_rows.empty();
    if (m_rows.empty())
        m_refresh.enabled = false;
    else
        m_refresh.SwitchOn(now);
}

// Each row goes in at the top, so the last queued log-in ends up first. The new interval follows
// the whole list's size and applies from the next switch-on.
void TOnlineUsers::TimerLoginPass()
{
    {
        std::lock_guard lock(m_mutex);
        const platform::DateTime now = Now();
        m_login.enabled = false;
        for (const auto& data : m_loginQueue)
            AddLocked(data);
        m_loginQueue.clear();
        m_login.interval = NextInterval(m_rows.size(), OnlineUsers::LoginTimerMax);
        EndPassLocked(now);
    }
    Notify(true);
}

void TOnlineUsers::TimerRemovePass()
{
    {
        std::lock_guard lock(m_mutex);
        const platform::DateTime now = Now();
        // Removing now would drop the id of a session whose row is not in yet, and the row added
        // afterwards would stay until swept.
        if (!m_loginQueue.empty()) {
            // Stays on and tries again once the log-in pass has added the rows.
            m_remove.startedAt = now;
            // With startedAt moved to now the timer is no longer due, which lets the loop in Tick
            // end.
            return;
        }
        m_remove.enabled = false;
        for (const auto& id : std::as_const(m_logoutQueue))
            RemoveLocked(id);
        m_logoutQueue.clear();
        m_remove.interval = NextInterval(m_rows.size(), OnlineUsers::RemoveTimerMax);
        EndPassLocked(now);
    }
    Notify(true);
}

void TOnlineUsers::RefreshOnlinePass()
{
    {
        std::lock_guard lock(m_mutex);
        const platform::DateTime now = Now();
        if (m_rows.empty()) {
            m_refresh.startedAt = now;
            return;
        }
        const int removed = SweepLocked();
        // Apart from QueueLogout, this is the only place that lowers the count.
        m_userCount = std::max(m_userCount - removed, 0);
        SetCountStatusLocked();
        m_emptyLabelVisible = m_rows.empty();
        // Switched off first because SwitchOn ignores a running timer; otherwise it would stay due
        // and Tick would run it again.
        m_refresh.enabled = false;
        m_refresh.SwitchOn(now);
    }
    Notify(true);
}

// Picks one timer under the lock, then releases it because the pass locks again. On a tie the
// earlier in the list wins, so log-ins are added before removals look for them. Passes restart
// from the present, so a long clock jump does not replay missed intervals.
void TOnlineUsers::Tick()
{
    for (;;) {
        Timer* due = nullptr;
        {
            std::lock_guard lock(m_mutex);
            const platform::DateTime now = Now();
            for (Timer* t : {&m_login, &m_remove, &m_refresh}) {
                if (t->enabled && t->Due() <= now && (!due || t->Due() < due->Due()))
                    due = t;
            }
        }
        if (!due)
            break;
        if (due == &m_login)
            TimerLoginPass();
        else if (due == &m_remove)
            TimerRemovePass();
        else
            RefreshOnlinePass();
    }
    ArmDriver();
}

std::optional<platform::DateTime> TOnlineUsers::NextDue() const
{
    std::lock_guard lock(m_mutex);
    std::optional<platform::DateTime> next;
    for (const Timer* t : {&m_login, &m_remove, &m_refresh}) {
        if (t->enabled && (!next || t->Due() < *next))
            next = t->Due();
    }
    return next;
}

// Call it in the object's thread, where the QTimer must live. A further call only re-arms.
void TOnlineUsers::RunTimers()
{
    if (!m_driver) {
        m_driver = new QTimer(this);
        m_driver->setSingleShot(true);
        connect(m_driver, &QTimer::timeout, this, &TOnlineUsers::Tick);
        m_driven = true;
    }
    ArmDriver();
}

void TOnlineUsers::ArmDriver()
{
    if (!m_driver)
        return;
    const auto next = NextDue();
    if (!next) {
        m_driver->stop();
        return;
    }
    // An overdue timer gives 0 and fires at the next event loop turn. A wait above the cap is
    // split: Tick finds nothing due and arms again.
    const std::int64_t wait = std::max<std::int64_t>(next->MSecs() - Now().MSecs(), 0);
    m_driver->start(int(std::min<std::int64_t>(wait, OnlineUsers::RefreshInterval)));
}

// Call it without the lock, as directly connected slots run inside the emit. Arming is queued
// because m_driver belongs to the object's thread while callers may be on another.
void TOnlineUsers::Notify(bool timerSwitchedOn)
{
    if (timerSwitchedOn && m_driven)
        QMetaObject::invokeMethod(this, &TOnlineUsers::ArmDriver, Qt::QueuedConnection);
    emit Changed();
}

std::vector<TOnlineUser> TOnlineUsers::Rows() const
{
    std::lock_guard lock(m_mutex);
    return m_rows;
}

QStringList TOnlineUsers::LoginQueue() const
{
    std::lock_guard lock(m_mutex);
    QStringList ids;
    for (const auto& data : m_loginQueue)
        ids.append(data.LoginID);
    return ids;
}

QStringList TOnlineUsers::LogoutQueue() const
{
    std::lock_guard lock(m_mutex);
    return m_logoutQueue;
}

int TOnlineUsers::UserCount() const
{
    std::lock_guard lock(m_mutex);
    return m_userCount;
}

QString TOnlineUsers::StatusText() const
{
    std::lock_guard lock(m_mutex);
    return m_statusText;
}

// Follows the last pass, not direct calls of AddOnlineUser or RemoveOnlineUser.
bool TOnlineUsers::EmptyLabelVisible() const
{
    std::lock_guard lock(m_mutex);
    return m_emptyLabelVisible;
}

// Returns a copy of the TimerState part, taken under the lock.
TOnlineUsers::TimerState TOnlineUsers::LoginTimer() const
{
    std::lock_guard lock(m_mutex);
    return m_login;
}

TOnlineUsers::TimerState TOnlineUsers::RemoveTimer() const
{
    std::lock_guard lock(m_mutex);
    return m_remove;
}

TOnlineUsers::TimerState TOnlineUsers::RefreshTimer() const
{
    std::lock_guard lock(m_mutex);
    return m_refresh;
}
