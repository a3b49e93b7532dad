#pragma once
// The skip of a test's PostgreSQL case when TALLY_TEST_PG names no cluster
// (scripts/test and scripts/pg-cluster set it), written once for every
// fixture and test body:
//
//   if (tallytest::SkippedWithoutCluster(GetParam()))
//       return;
//
// GTEST_SKIP() marks the running test skipped wherever it is called but
// returns only from its own function, so the helper answers whether it
// skipped and the caller returns: from SetUp (gtest then runs no test body)
// or from the test body itself.

#include "platform/sql/TypeLookup.h"

#include <QtGlobal>
#include <gtest/gtest.h>

namespace tallytest {

// True, with the running test marked skipped, when backend is PostgreSQL and
// there is no test cluster (TALLY_TEST_PG unset or empty, as PgText() of
// TestServer.h reads it; a fixture that does not link tally_testing uses this
// header too); false, nothing marked, otherwise.
inline bool SkippedWithoutCluster(platform::sql::Backend backend)
{
    if (backend != platform::sql::Backend::PostgreSQL || !qEnvironmentVariableIsEmpty("TALLY_TEST_PG"))
        return false;
    [] { GTEST_SKIP() << "PostgreSQL case skipped: TALLY_TEST_PG is not set (scripts/test sets it)"; }();
    return true;
}

} // namespace tallytest
