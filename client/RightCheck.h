#pragma once
// The user's access level for an object type, read through the provider
// QX_SysCheckRight: the stored right 1 (full) gives 1, 2 (read-only) gives
// 3, 3 (draft) gives 2; any other value, or no row, gives 0. The shell and
// every plug-in ask it the same way.

#include "client/ShellExport.h"

namespace platform::remote {
class ServerConnection;
}

namespace RightCheck {

TALLY_SHELL_EXPORT int AccessLevel(platform::remote::ServerConnection& connection, int userGroup, int objType);

} // namespace RightCheck
