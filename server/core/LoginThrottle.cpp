/*
 * Makes repeated failed logins wait longer and longer. A failure is recorded under the lower-cased
 * user name and, separately, under the address; the wait is the longer of the two, and a success
 * removes both entries. Nothing here sleeps or refuses a login: the caller has to act on the delay
 * it is given. Remaining, Bump, Prune and Now take no lock and count on the calling method holding
 * m_mutex.
 */
#include "server/core/LoginThrottle.h"

#include <algorithm>

using std::chrono::milliseconds;
using TimePoint = std::chrono::steady_clock::time_point;

LoginThrottle::LoginThrottle(Clock clock) : m_clock(std::move(clock)) {}

void LoginThrottle::SetFirstDelay(milliseconds delay)
{
    std::lock_guard lock(m_mutex);
    m_firstDelay = delay;
}

TimePoint LoginThrottle::Now() const
{
    return m_clock ? m_clock() : std::chrono::steady_clock::now();
}

milliseconds LoginThrottle::Remaining(const QHash<QString, Entry>& table, const QString& key, TimePoint now) const
{
    const auto it = table.constFind(key);
    if (it == table.cend() || it->until <= now)
        return milliseconds(0);
    // Rounded up: 0.2 ms left is reported as 1 ms, not as 0, which means no wait.
    return std::chrono::ceil<milliseconds>(it->until - now);
}

milliseconds LoginThrottle::Delay(const QString& userName, const QString& address) const
{
    std::lock_guard lock(m_mutex);
    const TimePoint now = Now();
    return std::max(Remaining(m_names, userName.toLower(), now), Remaining(m_addresses, address, now));
}

milliseconds LoginThrottle::Bump(QHash<QString, Entry>& table, const QString& key, TimePoint now)
{
    if (table.size() >= MaxEntries)
        Prune(table, now);
    Entry& e = table[key];
    e.failures = std::min(e.failures + 1, 32);
    milliseconds delay = m_firstDelay;
    // With a first delay of 1000 ms, failures 1, 2 and 3 give 1000, 2000 and 4000 ms. Doubling
    // stops once MaxDelay is reached, so a high count cannot overflow the delay.
    for (int i = 1; i < e.failures && delay < MaxDelay; ++i)
        delay *= 2;
    delay = std::min(delay, MaxDelay);
    // A new failure never brings forward the end of a wait already running, even if SetFirstDelay
    // has lowered the delay since.
    e.until = std::max(e.until, now + delay);
    return delay;
}

void LoginThrottle::Prune(QHash<QString, Entry>& table, TimePoint now)
{
    // An entry outlives its wait by Forget, so a failure soon afterwards still continues the old
    // count.
    for (auto it = table.begin(); it != table.end();)
        it = it->until + Forget < now ? table.erase(it) : std::next(it);
}

milliseconds LoginThrottle::Failed(const QString& userName, const QString& address)
{
    std::lock_guard lock(m_mutex);
    const TimePoint now = Now();
    ++m_failures;
    return std::max(Bump(m_names, userName.toLower(), now), Bump(m_addresses, address, now));
}

void LoginThrottle::Succeeded(const QString& userName, const QString& address)
{
    std::lock_guard lock(m_mutex);
    m_names.remove(userName.toLower());
    m_addresses.remove(address);
}

std::int64_t LoginThrottle::FailureCount() const
{
    std::lock_guard lock(m_mutex);
    return m_failures;
}
