#pragma once
// Slows password guessing: every failed log-in of a user name and of a peer
// address doubles the wait before the next attempt for that name or that
// address may be answered (0.5 s after the first failure, then 1 s, 2 s, ...
// at most 30 s); a successful log-in clears both. The caller waits out
// Admit() before it checks a password and Delay() after a failure. While a
// name or an address is backing off, Admit gives parallel attempts turns
// one back-off step apart, so many connections (from many addresses)
// guessing one name get no more guesses than one connection would.
// Names count as the log-in's look-up compares them (platform::sql::
// TextKey: case, width, trailing blanks and ignorable characters do not
// make another name), so spellings of one name share its back-off.
// Thread-safe; the clock can be injected for tests.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>

class LoginThrottle {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    static constexpr std::chrono::milliseconds FirstDelay{500};
    static constexpr std::chrono::milliseconds MaxDelay{30000};
    // Entries are dropped once their wait has passed by this much and the
    // table has grown past MaxEntries, so random names cannot fill memory.
    static constexpr std::chrono::minutes Forget{15};
    static constexpr int MaxEntries = 10000;

    explicit LoginThrottle(Clock clock = {});

    // The name a log-in looks up: trailing blanks cut; nullopt when it holds
    // a control character (U+0000-U+001F, U+007F-U+009F), which the look-up
    // would ignore and no user's name holds.
    static std::optional<QString> NormalisedName(const QString& typed);
    // The wait after a first failure (FirstDelay unless a test shortens it).
    void SetFirstDelay(std::chrono::milliseconds delay);

    // How long an attempt for this name from this address must still wait.
    std::chrono::milliseconds Delay(const QString& userName, const QString& address) const;
    // The same for an attempt about to be checked, taking its turn: the
    // next attempt of a backing-off name or address waits one step more.
    std::chrono::milliseconds Admit(const QString& userName, const QString& address);
    // Counts a failure and returns the wait it sets.
    std::chrono::milliseconds Failed(const QString& userName, const QString& address);
    void Succeeded(const QString& userName, const QString& address);
    // Failed log-ins since the start.
    std::int64_t FailureCount() const;

private:
    struct Entry {
        int failures = 0;
        std::chrono::steady_clock::time_point until{};
        std::chrono::steady_clock::time_point nextTurn{};   // of the next admitted attempt
    };
    std::chrono::milliseconds Step(int failures) const;
    std::chrono::steady_clock::time_point Now() const;
    using Table = QHash<QByteArray, Entry>;
    static QByteArray NameKey(const QString& userName);
    std::chrono::milliseconds Remaining(const Table& table, const QByteArray& key,
                                        std::chrono::steady_clock::time_point now) const;
    std::chrono::milliseconds Bump(Table& table, const QByteArray& key, std::chrono::steady_clock::time_point now);
    void Prune(Table& table, std::chrono::steady_clock::time_point now);

    Clock m_clock;
    std::chrono::milliseconds m_firstDelay = FirstDelay;
    mutable std::mutex m_mutex;
    Table m_names;       // by NameKey
    Table m_addresses;   // by peer address
    std::int64_t m_failures = 0;
};
