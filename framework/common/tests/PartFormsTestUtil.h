#pragma once
// What the tests of the item and line forms share: the texts of the
// message boxes shown (each closed with OK) and the user's plant for the
// length of a test.

#include "framework/QXDllExport.h"
#include "testing/MessageDialogScript.h"

#include <QDialog>
#include <QString>
#include <QStringList>

namespace partformstest {

// Collects the text of every message box and closes it with OK.
struct SeenMessages : tallytest::MessageDialogScript {
    QStringList seen;
    int Answered(const QString&, const QString& text) override
    {
        seen << text;
        return QDialog::Accepted;
    }
};

// The user's plant for the length of a test.
struct UserPlant {
    explicit UserPlant(const QString& plant) : saved(QXDllExport::SysValues.FTCode)
    {
        QXDllExport::SysValues.FTCode = plant;
    }
    ~UserPlant() { QXDllExport::SysValues.FTCode = saved; }
    QString saved;
};

} // namespace partformstest
