#pragma once
// A test's new log-in on the plug-in fixture's shell: logged out and in
// again as the fixture's user (or another), with the shell's lists named
// read again;
// and the stored rights such a log-in reads.

#include "testing/PluginFixture.h"

#include <initializer_list>

namespace tallytest {

// The step after a test changes rights, options or rows that a session
// reads when it starts. The shell keeps its lists from its first log-in;
// the lists named ("CDS_SysInitInfo", "CDS_DocCur", ...) are read again,
// only after a good log-in. The log-in's answer (0: logged in), for the
// caller's ASSERT_EQ.
[[nodiscard]] inline int LoginAgain(PluginFixture& env, std::initializer_list<const char*> lists = {},
                                    const QString& user = PluginFixture::User,
                                    const QString& password = PluginFixture::Password)
{
    env.shell->Logout();
    const int answer = env.Login(user, password);
    if (answer != 0)
        return answer;
    for (const char* list : lists)
        env.shell->ReopenListDataSet(QLatin1String(list));
    return 0;
}

// The fixture's user group's stored right on objType replaced (T0010021:
// 1 full, 2 read only, 3 draft; -1: none stored); a session reads it when
// it next checks a level, a new log-in's from the start.
inline void StoreRight(PluginFixture& env, int objType, int rightValue)
{
    env.server.Set(QStringLiteral("demo"))
        .Execute(QStringLiteral("DELETE FROM T0010021 WHERE UserGroup = ? AND ObjType = ?"),
                 {platform::Variant(PluginFixture::UserGroup), platform::Variant(objType)});
    if (rightValue >= 0)
        env.GrantRight(objType, rightValue);
}

} // namespace tallytest
