#pragma once
// SIGINT and SIGTERM handled in the event loop: the signal handler only
// writes a byte to a socket pair, and a notifier on the other end runs the
// program's handler (quitting the event loop) in the main thread, where
// the program may clean up as on any other exit.

#include <QCoreApplication>
#include <functional>

namespace platform {

// Installs the handlers once per process; handler runs in app's thread for
// each signal that arrives. Nothing is installed when no socket pair can
// be made.
void OnTerminationSignals(QCoreApplication& app, std::function<void()> handler);

} // namespace platform
