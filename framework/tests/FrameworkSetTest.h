#pragma once
// The gtest base of a form test whose framework runs in process:
// tallytest::PluginSetTest (env on the parameter's backend, the PostgreSQL
// case skipped without a cluster) with `in`, the test program's framework
// (FrameworkTestUtil.h's InProcessPlugin) started on env's shell by
// StartFramework().
//
// SetUp is both. A fixture that grants rights or writes rows the start reads
// overrides SetUp, returns when StartPlugin() answers false, and calls
// StartFramework() after those steps:
//
//   void SetUp() override
//   {
//       if (!StartPlugin())
//           return;
//       env->GrantRight(2001);
//       StartFramework();
//   }
//
// in goes before env when the fixture goes: a derived class's members
// first, then in, then env, with no TearDown.

#include "framework/tests/FrameworkTestUtil.h"
#include "testing/PluginSetTest.h"

#include <memory>

namespace frameworktest {

class FrameworkSetTest : public tallytest::PluginSetTest {
protected:
    void SetUp() override
    {
        if (!StartPlugin())
            return;
        StartFramework();
    }
    void StartFramework() { in = std::make_unique<InProcessPlugin>(*env->shell); }

    std::unique_ptr<InProcessPlugin> in;
};

} // namespace frameworktest
