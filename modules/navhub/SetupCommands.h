#pragma once
// The set-up commands shared by the main console and the control-centre
// pages.

#include <functional>

class QDialog;
class QWidget;

namespace platform {
class ClientDataSet;
}

namespace SetupCommands {

// Starts the account set: refuses a user who is not a manager, then inside
// one server transaction reads QX_SysInitInfo and refuses, in this order, a
// missing row, a set already started, no general-ledger current period and
// an empty base currency; sets InitialAudit, applies (the server refuses
// the write too unless the user may start the set), commits and copies the
// row into the shell's CDS_SysInitInfo so that every module sees it at
// once. Shows the refusal or success message; true when the set started.
// query is a scratch dataset of the caller (closed afterwards).
bool StartAccountSet(platform::ClientDataSet& query);

// The user's manager flag (QX_SysUser), false when there is no row.
bool UserIsManager(platform::ClientDataSet& query);

// InitialAudit of the shell's CDS_SysInitInfo.
bool AccountSetStarted();

// The posting-account dialog, owned by owner, shown modally and freed.
void ConfirmPostingAccounts(QWidget* owner);

// The parameter wizard, owned by owner, shown modally and freed; after its
// OK, when it needs it, "改变账套参数后需要重新登录系统！" and the shell logs
// in again. True when the wizard closed with OK.
bool ConfigureAccountSet(QWidget* owner);

// Test hook: runs a set-up dialog in place of its modal showing and
// returns its modal result.
extern std::function<int(QDialog& dialog)> RunDialog;

} // namespace SetupCommands
