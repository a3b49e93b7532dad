/*
 * Builds the list set-up dialog by giving the base its kind without pinned columns.
 */
#include "modules/glqueryframes/BrowseSetupFixForm.h"

TBrowseSetupFixForm::TBrowseSetupFixForm(QWidget* parent, platform::remote::ServerConnection* connection)
    : TBrowseSetupForm(parent, connection, Kind::ListWithoutPinned)
{
    setObjectName(QStringLiteral("BrowseSetupFixForm"));
}
