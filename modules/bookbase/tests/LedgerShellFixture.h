#pragma once
// The books' form tests: the shell logged in as the plug-in fixture's user
// on the test ledger, seeded with its vouchers, posted and closed through
// period 12 by the real runs, with the given rights and the shell's lists
// read again (the shell keeps CDS_SysInitInfo and CDS_DocCur from its first
// log-in, before the seeding).

#include "ledger/tests/LedgerBookFixture.h"

#include "testing/LoginAgain.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace ledgertest {

inline void OpenShellOnLedger(tallytest::PluginFixture& env, LedgerBook& book, std::initializer_list<int> rights)
{
    book.SeedLedger();
    book.SeedVouchers();
    {
        auto admin = env.server.Connect(tallytest::ConnectionKind::Local);
        ASSERT_EQ(env.server.Login(*admin, QStringLiteral("Administrator"), QString(), QStringLiteral("demo")), 0);
        ASSERT_EQ(book.PostAndClose(*admin, 12), 13);
    }
    for (int right : rights)
        env.GrantRight(right);
    ASSERT_EQ(tallytest::LoginAgain(env, {"CDS_SysInitInfo", "CDS_DocCur"}), 0);
}

} // namespace ledgertest
