#include "modules/till/TillListParts.h"

#include "client/IQXShell.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/core/Variant.h"

namespace till {

void DisableListActions()
{
    if (IQXShell* shell = QXDllExport::ShellIntf)
        for (const char* action : {"sbDemandList", "sbPartQuery", "sbLastPrice", "sbSortBy", "DataFind"})
            shell->SetActionState(QLatin1String(action), false, true);
}

void OpenCashJournal(int parentHandle, const QString& packetXml)
{
    QXDllExport::WaitScope wait;
    QXDllExport::LockShellUpdate();
    try {
        QXDllExport::OpenModule(QStringLiteral("FCJL"), parentHandle, QStringLiteral("S:W"), QString(),
                                platform::Variant(packetXml));
    } catch (...) {
        QXDllExport::UnlockShellUpdate(true);
        throw;
    }
    QXDllExport::UnlockShellUpdate(true);
}

} // namespace till
