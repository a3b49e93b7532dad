#pragma once
// Start-up switches of the server. A switch starts with "/", "-" or "--" and
// is matched in any case:
//   REGSERVER    record the server's class id and program path, then end
//   UNREGSERVER  remove that record, then end
//   AUTOMATION, EMBEDDING   accepted and ignored
//   headless     no window and no tray icon (also when there is no display)

#include <QString>
#include <QStringList>

enum class RegistrationAction { None, Register, Unregister };

struct ServerCommandLine {
    RegistrationAction registration = RegistrationAction::None;
    bool headless = false;
    // Not empty when the arguments cannot be used; the program prints it
    // and ends.
    QString error;
};

// The arguments without the program name. Reads nothing and changes nothing.
ServerCommandLine ParseServerCommandLine(const QStringList& arguments, bool displayAvailable);

// Whether a window can be shown: not on the offscreen platform, and only
// with DISPLAY or WAYLAND_DISPLAY set.
bool DisplayAvailable();

// Machine settings key of the server's class record.
QString ServerClassKey();

// Carries out the registration switch of the command line; returns true
// when there was one (the program then ends). Throws platform::IoError when
// the settings cannot be written.
bool PerformRegistration(const ServerCommandLine& commandLine, const QString& programPath);
