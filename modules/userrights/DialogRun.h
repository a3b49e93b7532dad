#pragma once
// How the user forms show their modal dialogs (the password dialog, the
// pickers, the access definition dialog and its builder): exec() unless a
// test puts its own step here.

#include <functional>

class QDialog;

namespace DialogRun {
extern std::function<int(QDialog& dialog)> RunDialog;
}
