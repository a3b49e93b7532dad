#pragma once
// A form test's new log-in (testing/LoginAgain.h) with the test program's
// framework (FrameworkTestUtil.h's InProcessPlugin) stopped meanwhile and
// started again after.

#include "framework/tests/FrameworkTestUtil.h"
#include "testing/LoginAgain.h"

#include <initializer_list>
#include <memory>

namespace frameworktest {

// in goes before the log-out; only after a good log-in are the lists read
// and in started again. The log-in's answer (0: logged in).
[[nodiscard]] inline int LoginAgain(tallytest::PluginFixture& env, std::unique_ptr<InProcessPlugin>& in,
                                    std::initializer_list<const char*> lists = {},
                                    const QString& user = tallytest::PluginFixture::User,
                                    const QString& password = tallytest::PluginFixture::Password)
{
    in.reset();
    const int answer = tallytest::LoginAgain(env, lists, user, password);
    if (answer == 0)
        in = std::make_unique<InProcessPlugin>(*env.shell);
    return answer;
}

} // namespace frameworktest
