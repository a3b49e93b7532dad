/*
 * Reads the start-up switches into a ServerCommandLine and carries out the registration they ask
 * for. Parsing has no side effects; PerformRegistration alone touches the machine settings. The
 * caller passes in whether a display exists and should look at error before acting on the other
 * fields.
 */
#include "server/core/settings/ServerCommandLine.h"

#include "platform/core/Settings.h"
#include "server/core/settings/ServiceConst.h"

#include <QFileInfo>

namespace {

// The switch name of an argument, or empty when it is not a switch.
QString SwitchName(const QString& argument)
{
    // "--" must be tested before "-", or "--headless" would yield the name "-headless".
    if (argument.startsWith(u"--"))
        return argument.mid(2);
    if (argument.startsWith(u'/') || argument.startsWith(u'-'))
        return argument.mid(1);
    return {};
}

} // namespace

ServerCommandLine ParseServerCommandLine(const QStringList& arguments, bool displayAvailable)
{
    ServerCommandLine result;
    result.headless = !displayAvailable;
    for (const QString& argument : arguments) {
        // An argument that is no switch gives an empty name, matches nothing below and is reported
        // as unknown.
        const QString name = SwitchName(argument);
        auto is = [&](const char* s) { return name.compare(QLatin1StringView(s), Qt::CaseInsensitive) == 0; };
        RegistrationAction action = RegistrationAction::None;
        if (is("REGSERVER"))
            action = RegistrationAction::Register;
        else if (is("UNREGSERVER"))
            action = RegistrationAction::Unregister;
        else if (is("headless"))
            result.headless = true;
        else if (!is("AUTOMATION") && !is("EMBEDDING")) {
            result.error = QStringLiteral("无法识别的命令行参数：%1").arg(argument);
            return result;
        }
        if (action != RegistrationAction::None) {
            // Repeating the same switch is accepted; only REGSERVER together with UNREGSERVER is
            // an error, in either order.
            if (result.registration != RegistrationAction::None && result.registration != action) {
                result.error = QStringLiteral("不能同时注册和注销服务器。");
                return result;
            }
            result.registration = action;
        }
    }
    return result;
}

bool DisplayAvailable()
{
    // Tested first, so the offscreen platform counts as no display even when DISPLAY is set.
    if (qEnvironmentVariable("QT_QPA_PLATFORM").compare(u"offscreen", Qt::CaseInsensitive) == 0)
        return false;
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

QString ServerClassKey()
{
    return QStringLiteral("\\SOFTWARE\\Classes\\") + ServiceConst::ServerClassId;
}

bool PerformRegistration(const ServerCommandLine& commandLine, const QString& programPath)
{
    if (commandLine.registration == RegistrationAction::None)
        return false;
    platform::Settings settings(platform::SettingsScope::Machine, ServerClassKey());
    if (commandLine.registration == RegistrationAction::Register) {
        // Stored as an absolute path, so the record does not depend on the folder the program was
        // started from.
        settings.WriteString(QStringLiteral("ProgramPath"), QFileInfo(programPath).absoluteFilePath());
    } else {
        settings.DeleteKey();
    }
    settings.Flush();
    return true;
}
