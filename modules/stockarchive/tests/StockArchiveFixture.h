#pragma once
// What the inventory records' tests share beside the stock fixture of the
// inventory extensions: a provider opened on the logged-in shell's server.

#include "framework/QXDllExportHelpers.h"
#include "modules/stockplus/tests/StockPlusFixture.h"

#include <memory>

namespace stockarchivetest {

inline std::unique_ptr<platform::ClientDataSet> OpenProvider(const QString& provider, const QString& command = {})
{
    auto ds = std::make_unique<platform::ClientDataSet>();
    ds->SetRemoteServer(QXDllExport::ShellConnection);
    ds->SetProviderName(provider);
    ds->SetCommandText(command);
    ds->Open();
    return ds;
}

} // namespace stockarchivetest
