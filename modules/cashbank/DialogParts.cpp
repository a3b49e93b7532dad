/*
 * Wires datasets and drop-downs from the names its callers pass, so a dialog states only what
 * differs. A box built here typically takes a dataset from the first builder as its list.
 */
#include "modules/cashbank/DialogParts.h"

#include "controls/forms/QXFrame.h"
#include "framework/QXDllExport.h"
#include "platform/data/ClientDataSet.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/Editors.h"

namespace cashbank {

platform::ClientDataSet* RemoteDataSet(TQXCustomForm& form, const char* name, const QString& provider)
{
    platform::ClientDataSet* ds = form.CreateClientDataSet(QLatin1String(name));
    ds->SetProviderName(provider);
    ds->SetRemoteServer(QXDllExport::ShellConnection);
    return ds;
}

platform::ui::LookupComboBox* LookupBox(QWidget* parent, const char* name, platform::ClientDataSet* list, const char* key,
                                        const char* shown, platform::ClientDataSet* row, const char* field)
{
    auto* box = Named<platform::ui::LookupComboBox>(parent, name);
    box->SetListDataSet(list);
    box->SetKeyFieldNames(QLatin1String(key));
    box->SetListFieldNames(QLatin1String(shown));
    box->SetShowListHeader(false);
    // The list side is set up in either case. With a null field, row is not used at all and the
    // caller reads and sets the box's value itself.
    if (field)
        box->SetDataBinding(row, QLatin1String(field));
    return box;
}

} // namespace cashbank
