#include "modules/userrights/DialogRun.h"

#include <QDialog>

std::function<int(QDialog&)> userrights::RunDialog = [](QDialog& dialog) { return dialog.exec(); };
