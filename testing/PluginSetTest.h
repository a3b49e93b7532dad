#pragma once
// The gtest base of a form test on the parameter's backend (SQLite,
// PostgreSQL; instantiate it as "Backends/..." so scripts/test runs its
// PostgreSQL cases): `env`, the plug-in fixture (PluginFixture.h) on a local
// connection to a test server on that backend, made by StartPlugin(). The
// PostgreSQL case is skipped when TALLY_TEST_PG names no cluster.
//
// SetUp is StartPlugin() alone. A fixture that does more overrides SetUp and
// returns when StartPlugin() answers false (the case was skipped):
//
//   void SetUp() override
//   {
//       if (!StartPlugin())
//           return;
//       env->GrantRight(2141);
//   }
//
// env goes when the fixture goes, after the derived fixture's own members:
// C++ destroys a derived class's members before its base's, so the forms a
// fixture holds go before the shell and the server they use, with no
// TearDown. A fixture whose end needs steps around env's (a setting
// removed after the shell has gone, a handler given back) keeps its TearDown
// and resets env there.

#include "testing/ClusterSkip.h"
#include "testing/PluginFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace tallytest {

class PluginSetTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override
    {
        if (!StartPlugin())
            return;
    }

    // The skip, then env on the parameter's backend with the test plug-in's
    // modules and extraModules; false when the case was skipped.
    [[nodiscard]] bool StartPlugin(const QList<ModuleRow>& extraModules = {})
    {
        if (SkippedWithoutCluster(GetParam()))
            return false;
        env = std::make_unique<PluginFixture>(ConnectionKind::Local, GetParam(), extraModules);
        return true;
    }

    std::unique_ptr<PluginFixture> env;
};

} // namespace tallytest
