/*
 * Asks the server, through a data set opened for this one call, which right a user group holds,
 * and translates the stored number into the program's own level.
 */
#include "client/RightCheck.h"

#include "platform/data/ClientDataSet.h"
#include "platform/remote/ServerConnection.h"

namespace RightCheck {

int AccessLevel(platform::remote::ServerConnection& connection, int userGroup, int objType)
{
    platform::ClientDataSet rights(QStringLiteral("cdsCheckRight"));
    rights.SetRemoteServer(&connection);
    rights.SetProviderName(QStringLiteral("QX_SysCheckRight"));
    // Both values are whole numbers: nothing of them reaches the text as SQL.
    rights.SetCommandText(QStringLiteral("WHERE UserGroup = %1 AND ObjType = %2").arg(userGroup).arg(objType));
    rights.Open();
    if (rights.IsEmpty())
        return 0;
    // Stored 2 and 3 change places on the way out, so a level must not be compared with a raw
    // RightValue.
    switch (rights.FieldByName(QStringLiteral("RightValue")).AsInteger()) {
    case 1:
        return 1;
    case 2:
        return 3;
    case 3:
        return 2;
    default:
        return 0;
    }
}

} // namespace RightCheck
