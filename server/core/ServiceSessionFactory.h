#pragma once
// Creates the remote data module of each accepted connection. The system
// data is loaded first when it has not been yet; a failure there is logged
// and the session is created all the same (its log-in then finds no
// account set, and the next session tries again).

#include "platform/remote/Session.h"

class ServiceCore;

class ServiceSessionFactory : public platform::remote::SessionFactory {
public:
    explicit ServiceSessionFactory(ServiceCore& core) : m_core(core) {}
    std::unique_ptr<platform::remote::Session> CreateSession(const platform::remote::PeerInfo& peer) override;

private:
    ServiceCore& m_core;
};
