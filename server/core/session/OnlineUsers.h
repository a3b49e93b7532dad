#pragma once
// The server's list of logged-in sessions.
//
// Sessions never write the rows themselves: log-in and log-out put entries
// into two queues that the log-in and removal timers drain. Each live session
// marks its row every 600 s; every 690 s a sweep clears the marks and removes
// the rows that were not marked since the sweep before. The list is kept in
// memory only.
//
// Every operation may be called from any thread; one mutex guards the rows,
// queues, counters and timers, so a timer pass runs as a whole and never
// interleaves with another pass or a mark. Observers connect to Changed(),
// emitted after each change outside the lock (queued to receivers living on
// other threads). The timers run on an injectable clock: Tick() fires the
// timers that are due at the clock's present; RunTimers() drives them with a
// Qt timer in the object's thread.

#include "platform/core/DateTime.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

// One queued log-in.
struct TLoginData {
    QString UserName;
    QString DBName;
    QString SysNo;
    QString CompName;
    QString IPAddres;
    QString MacNo;
    QString LoginID;
    QString UserID;
};

// One row of the list; texts are cut to their field sizes.
struct TOnlineUser {
    QString LoginID;                                // the key
    QString UserID;
    QString UserName;
    platform::DateTime LoginTime;
    QString SysNo;
    std::optional<platform::DateTime> LogoutTime;   // always null
    QString CompName;
    QString IPAddres;
    QString MacNo;
    QString DBName;
    QString DBDesc;
    bool AcceTag = false;
    QString UseModule;
    QString LastErrorInfo;
    bool Online = false;                            // the alive mark

    bool operator==(const TOnlineUser&) const = default;
};

namespace OnlineUsers {

struct Field {
    const char* name;
    int size;              // characters of a text field; 0 for others
    const char* caption;   // grid column caption, empty when the field has none
    int width;             // grid column width, 0 when not shown
};

// The list's fields in order, with the grid's captions and widths. The
// "使用账套" column shows the DBDesc of the account set named by DBName.
extern const std::vector<Field> Fields;

extern const QString Title;        // above the grid
extern const QString EmptyLabel;   // over the grid while the list is empty

constexpr std::int64_t LoginTimerStart = 2000;
constexpr std::int64_t LoginTimerMax = 8000;
constexpr std::int64_t RemoveTimerStart = 1000;
constexpr std::int64_t RemoveTimerMax = 6000;
constexpr std::int64_t RefreshInterval = 690000;
constexpr std::int64_t MarkInterval = 600000;   // each session's own mark timer

} // namespace OnlineUsers

class TOnlineUsers : public QObject {
    Q_OBJECT
public:
    using Clock = std::function<platform::DateTime()>;

    // Without a clock the system's local time is used.
    explicit TOnlineUsers(Clock clock = {}, QObject* parent = nullptr);
    ~TOnlineUsers() override;

    // Called by a session at log-in and log-out, and by its mark timer.
    void QueueLogin(const QString& UserName, const QString& DBName, const QString& UserID,
                    const QString& LoginID, const QString& MacNo, const QString& IPAddres,
                    const QString& CompName, const QString& SysNo);
    void QueueLogout(const QString& LoginID);
    void MarkUserOnline(const QString& LoginID);
    // The session switched account sets (SetDB): its row, or its queued
    // log-in, names the new set.
    void SwitchAccountSet(const QString& LoginID, const QString& DBName);

    // Row operations of the timer passes.
    void AddOnlineUser(const TLoginData& data);
    void RemoveOnlineUser(const QString& LoginID);
    int SweepOnlineUsers();   // the number of rows removed

    // The timer passes; Tick() runs them when due, tests may call them directly.
    void TimerLoginPass();
    void TimerRemovePass();
    void RefreshOnlinePass();
    // Fires every timer that is due at the clock's present, earliest first.
    void Tick();
    // When the next enabled timer is due; none while all are off.
    std::optional<platform::DateTime> NextDue() const;
    // Drives Tick() from a Qt timer in this object's thread, re-armed
    // whenever a timer is switched on.
    void RunTimers();

    struct TimerState {
        bool enabled = false;
        std::int64_t interval = 0;     // ms
        platform::DateTime startedAt;  // when it was last switched on or fired
    };

    std::vector<TOnlineUser> Rows() const;   // top row first
    QStringList LoginQueue() const;          // LoginID texts, first queued first
    QStringList LogoutQueue() const;
    int UserCount() const;
    QString StatusText() const;
    bool EmptyLabelVisible() const;
    TimerState LoginTimer() const;
    TimerState RemoveTimer() const;
    TimerState RefreshTimer() const;

signals:
    void Changed();

private:
    struct Timer : TimerState {
        void SwitchOn(platform::DateTime now);
        platform::DateTime Due() const { return startedAt.AddMSecs(interval); }
    };

    platform::DateTime Now() const;
    void AddLocked(const TLoginData& data);
    bool RemoveLocked(const QString& LoginID);
    int SweepLocked();
    void EndPassLocked(platform::DateTime now);
    void SetCountStatusLocked();
    void Notify(bool timerSwitchedOn);
    void ArmDriver();

    Clock m_clock;
    mutable std::mutex m_mutex;
    std::vector<TOnlineUser> m_rows;
    std::vector<TLoginData> m_loginQueue;
    QStringList m_logoutQueue;
    int m_userCount = 0;
    QString m_statusText;
    bool m_emptyLabelVisible = true;
    Timer m_login;
    Timer m_remove;
    Timer m_refresh;
    QTimer* m_driver = nullptr;         // used in this object's thread only
    std::atomic<bool> m_driven = false;
};
