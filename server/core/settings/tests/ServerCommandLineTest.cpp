/*
 * Tests how the server's start arguments become a decision: register, unregister, run with or
 * without a display, or stop with an error. Parsing takes the display state as a parameter, so the
 * switch table runs the same on a desktop and on a build machine. DisplayAvailable is tested apart
 * by changing the process environment. Registration is followed through to the machine settings
 * key that it writes and removes.
 */
#include "server/core/settings/ServerCommandLine.h"

#include "platform/core/Settings.h"

#include <gtest/gtest.h>

TEST(ServerCommandLine, Switches)
{
    // Switches ignore case and accept "/", "-" or "--" in front; a bare word or a lone "/" is an
    // error. Headless results from the switch or from a missing display. Repeating a switch is
    // harmless, but register together with unregister is an error that leaves the first action in
    // the result, so callers must look at error before acting on registration.
    struct Case {
        QStringList arguments;
        bool display;
        RegistrationAction registration;
        bool headless;
        bool error;
    } cases[] = {
        {{}, true, RegistrationAction::None, false, false},
        {{}, false, RegistrationAction::None, true, false},
        {{"/REGSERVER"}, true, RegistrationAction::Register, false, false},
        {{"-regserver"}, true, RegistrationAction::Register, false, false},
        {{"--RegServer", "/regserver"}, true, RegistrationAction::Register, false, false},
        {{"/UnRegServer"}, true, RegistrationAction::Unregister, false, false},
        {{"/AUTOMATION", "-Embedding"}, true, RegistrationAction::None, false, false},
        {{"--headless"}, true, RegistrationAction::None, true, false},
        {{"/HEADLESS", "/embedding"}, true, RegistrationAction::None, true, false},
        {{"/REGSERVER", "/UNREGSERVER"}, true, RegistrationAction::Register, false, true},
        {{"/PORT"}, true, RegistrationAction::None, false, true},
        {{"REGSERVER"}, true, RegistrationAction::None, false, true},
        {{"/"}, true, RegistrationAction::None, false, true},
    };
    for (const Case& c : cases) {
        const ServerCommandLine r = ParseServerCommandLine(c.arguments, c.display);
        const std::string label = c.arguments.join(u' ').toStdString();
        EXPECT_EQ(r.registration, c.registration) << label;
        EXPECT_EQ(r.headless, c.headless) << label;
        EXPECT_EQ(!r.error.isEmpty(), c.error) << label;
    }
    // The message quotes the argument as it was typed, prefix included.
    EXPECT_TRUE(ParseServerCommandLine({"-x"}, true).error.contains(u"-x"));
}

TEST(ServerCommandLine, DisplayFollowsThePlatformAndTheDisplayVariables)
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    const QByteArray display = qgetenv("DISPLAY");
    const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
    // An empty platform leaves the decision to the two display variables, of which one is enough.
    // The offscreen platform wins over a DISPLAY that is set.
    struct Case {
        const char* platform;
        const char* display;
        const char* wayland;
        bool available;
    } cases[] = {
        {"", "", "", false},
        {"", ":0", "", true},
        {"", "", "wayland-0", true},
        {"offscreen", ":0", "", false},
        {"xcb", ":0", "", true},
    };
    for (const Case& c : cases) {
        qputenv("QT_QPA_PLATFORM", c.platform);
        qputenv("DISPLAY", c.display);
        qputenv("WAYLAND_DISPLAY", c.wayland);
        EXPECT_EQ(DisplayAvailable(), c.available) << c.platform << " " << c.display << " " << c.wayland;
    }
    auto restore = [](const char* name, const QByteArray& value) {
        // qgetenv returns a null array for an unset variable and an empty one for a variable set
        // to nothing, so the two are put back differently.
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    };
    restore("QT_QPA_PLATFORM", platform);
    restore("DISPLAY", display);
    restore("WAYLAND_DISPLAY", wayland);
}

TEST(ServerCommandLine, RegistrationIsWrittenAndRemoved)
{
    // False means that no registration was asked for and nothing was written; true means that the
    // action was carried out.
    EXPECT_FALSE(PerformRegistration(ParseServerCommandLine({"/AUTOMATION"}, false), QStringLiteral("/opt/t/tallyhost")));
    EXPECT_FALSE(platform::Settings(platform::SettingsScope::Machine, ServerClassKey()).KeyExists());

    EXPECT_TRUE(PerformRegistration(ParseServerCommandLine({"/REGSERVER"}, false), QStringLiteral("/opt/t/tallyhost")));
    {
        platform::Settings key(platform::SettingsScope::Machine, ServerClassKey());
        EXPECT_TRUE(key.KeyPath().contains(u"{D8B18F12-9FEB-4F9E-84B8-98A667CED822}"));
        EXPECT_EQ(key.ReadString(QStringLiteral("ProgramPath")), QStringLiteral("/opt/t/tallyhost"));
    }
    EXPECT_TRUE(PerformRegistration(ParseServerCommandLine({"-unregserver"}, false), QStringLiteral("/opt/t/tallyhost")));
    // Unregistering removes the whole key, not just ProgramPath.
    EXPECT_FALSE(platform::Settings(platform::SettingsScope::Machine, ServerClassKey()).KeyExists());
}
