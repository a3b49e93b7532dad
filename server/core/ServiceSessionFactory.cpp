/*
 * Builds one session per peer over a shared core, trying to read the account-set list beforehand.
 */
#include "server/core/ServiceSessionFactory.h"

#include "platform/core/Errors.h"
#include "server/core/ServiceCore.h"
#include "server/core/ServiceModule.h"

#include <QDebug>

std::unique_ptr<platform::remote::Session> ServiceSessionFactory::CreateSession(const platform::remote::PeerInfo& peer)
{
    // Covers the load alone: an exception from the session's constructor below still reaches the
    // caller.
    try {
        m_core.LoadSystemData();
    } catch (const platform::Error& e) {
        qWarning().noquote() << "the account-set list cannot be read:" << e.Message();
    } catch (const std::exception& e) {
        // Anything thrown that is neither of the two types passes through, and no session is made.
        qWarning().noquote() << "the account-set list cannot be read:" << e.what();
    }
    return std::make_unique<TZarnServiceNWA>(m_core, peer);
}
