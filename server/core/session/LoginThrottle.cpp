/*
 * Slows down repeated failed log-ins by keeping one table keyed by user name and another keyed by
 * address. A failure lengthens the wait in both, an admission hands out the next free turn, and a
 * success clears both entries. The methods that use the tables from outside take the one mutex,
 * while Remaining, Step, Bump and Prune take no lock and rely on their caller holding it.
 */
#include "server/core/session/LoginThrottle.h"

#include "platform/sql/Collation.h"

#include <algorithm>

using std::chrono::milliseconds;
using TimePoint = std::chrono::steady_clock::time_point;

LoginThrottle::LoginThrottle(Clock clock) : m_clock(std::move(clock)) {}

void LoginThrottle::SetFirstDelay(milliseconds delay)
{
    std::lock_guard lock(m_mutex);
    m_firstDelay = delay;
}

// Control characters reject the name with nullopt. Only trailing spaces are cut, so a name of
// nothing but spaces gives an empty string, not nullopt.
std::optional<QString> LoginThrottle::NormalisedName(const QString& typed)
{
    for (const QChar c : typed)
        if (c.unicode() < 0x20 || (c.unicode() >= 0x7f && c.unicode() <= 0x9f))
            return std::nullopt;
    qsizetype n = typed.size();
    while (n > 0 && typed[n - 1] == u' ')
        --n;
    return typed.left(n);
}

QByteArray LoginThrottle::NameKey(const QString& userName)
{
    return platform::sql::TextKey(userName);
}

TimePoint LoginThrottle::Now() const
{
    return m_clock ? m_clock() : std::chrono::steady_clock::now();
}

milliseconds LoginThrottle::Remaining(const Table& table, const QByteArray& key, TimePoint now) const
{
    const auto it = table.constFind(key);
    if (it == table.cend() || it->until <= now)
        return milliseconds(0);
    // Rounded up, so a wait of 0.2 ms is reported as 1 ms and not as no wait.
    return std::chrono::ceil<milliseconds>(it->until - now);
}

milliseconds LoginThrottle::Delay(const QString& userName, const QString& address) const
{
    std::lock_guard lock(m_mutex);
    const TimePoint now = Now();
    return std::max(Remaining(m_names, NameKey(userName), now), Remaining(m_addresses, address.toUtf8(), now));
}

// With a first delay of 1000 ms, failures 1, 2 and 3 give 1000, 2000 and 4000 ms, up to MaxDelay.
// Doubling stops once the limit is reached.
milliseconds LoginThrottle::Step(int failures) const
{
    milliseconds delay = m_firstDelay;
    for (int i = 1; i < failures && delay < MaxDelay; ++i)
        delay *= 2;
    return std::min(delay, MaxDelay);
}

milliseconds LoginThrottle::Admit(const QString& userName, const QString& address)
{
    std::lock_guard lock(m_mutex);
    const TimePoint now = Now();
    Entry* entries[] = {nullptr, nullptr};
    if (const auto it = m_names.find(NameKey(userName)); it != m_names.end())
        entries[0] = &*it;
    if (const auto it = m_addresses.find(address.toUtf8()); it != m_addresses.end())
        entries[1] = &*it;
    TimePoint turn = now;
    for (const Entry* e : entries)
        if (e)
            turn = std::max({turn, e->until, e->nextTurn});
    // Moving the turn on spaces out simultaneous attempts. With one failure, a 1000 ms step and no
    // block left, three calls at the same moment get 0, 1000 and 2000 ms. A name and address
    // without entries get 0 and nothing is recorded.
    for (Entry* e : entries)
        if (e)
            e->nextTurn = turn + Step(e->failures);
    return std::chrono::ceil<milliseconds>(turn - now);
}

milliseconds LoginThrottle::Bump(Table& table, const QByteArray& key, TimePoint now)
{
    // Pruning comes before the lookup because erasing could invalidate the reference taken below.
    if (table.size() >= MaxEntries)
        Prune(table, now);
    Entry& e = table[key];
    e.failures = std::min(e.failures + 1, 32);
    const milliseconds delay = Step(e.failures);
    // The later time wins, so a new failure never shortens a block already running.
    e.until = std::max(e.until, now + delay);
    return delay;
}

void LoginThrottle::Prune(Table& table, TimePoint now)
{
    for (auto it = table.begin(); it != table.end();)
        it = std::max(it->until, it->nextTurn) + Forget < now ? table.erase(it) : std::next(it);
}

milliseconds LoginThrottle::Failed(const QString& userName, const QString& address)
{
    std::lock_guard lock(m_mutex);
    const TimePoint now = Now();
    ++m_failures;
    return std::max(Bump(m_names, NameKey(userName), now), Bump(m_addresses, address.toUtf8(), now));
}

void LoginThrottle::Succeeded(const QString& userName, const QString& address)
{
    std::lock_guard lock(m_mutex);
    m_names.remove(NameKey(userName));
    m_addresses.remove(address.toUtf8());
}

std::int64_t LoginThrottle::FailureCount() const
{
    std::lock_guard lock(m_mutex);
    return m_failures;
}
