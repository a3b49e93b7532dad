/*
 * Holds the replaceable step that runs modal dialogs, blocking by default.
 */
#include "modules/userrights/DialogRun.h"

#include <QDialog>

std::function<int(QDialog&)> DialogRun::RunDialog = [](QDialog& dialog) { return dialog.exec(); };
