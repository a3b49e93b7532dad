/*
 * Opens the two set-up dialogs and switches an account set to started. Both dialogs go through
 * RunDialog when it is set. StartAccountSet asks UserIsManager first, then reads the system row
 * again inside its transaction and tests that fresh row rather than the shell's copy, which
 * AccountSetStarted reads. One scratch dataset serves both reads, so it is closed and given a new
 * provider before each Open.
 */
#include "modules/navhub/SetupCommands.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "modules/navhub/FinGLAccountingConfigureMForm.h"
#include "modules/navhub/StartGLForm.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/sql/SqlLiteral.h"

#include <memory>

using platform::ClientDataSet;

namespace SetupCommands {

namespace {

// A missing field, a null and a text of blanks come out alike as an empty string, so callers test
// one case.
QString Text(const ClientDataSet& rows, const char* name)
{
    const platform::Field* f = rows.FindField(QLatin1String(name));
    return f && !f->IsNull() ? f->AsString().trimmed() : QString();
}

bool Flag(const ClientDataSet& rows, const char* name)
{
    const platform::Field* f = rows.FindField(QLatin1String(name));
    return f && !f->IsNull() && f->AsBoolean();
}

// A missing or null field counts as 0, which StartAccountSet takes as no period chosen.
int Number(const ClientDataSet& rows, const char* name)
{
    const platform::Field* f = rows.FindField(QLatin1String(name));
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

} // namespace

std::function<int(QDialog& dialog)> RunDialog;

void ConfirmPostingAccounts(QWidget* owner)
{
    std::unique_ptr<TFinGLAccountingConfigureMForm> dialog(TQXCustomForm::Create<TFinGLAccountingConfigureMForm>(owner));
    if (RunDialog)
        RunDialog(*dialog);
    else
        dialog->exec();
}

bool ConfigureAccountSet(QWidget* owner)
{
    std::unique_ptr<TStartGLForm> wizard(TQXCustomForm::Create<TStartGLForm>(owner));
    const int result = RunDialog ? RunDialog(*wizard) : wizard->exec();
    if (result != QDialog::Accepted)
        return false;
    if (wizard->ReloginNeeded) {
        // Destroys the wizard before the message and the new login; ReloginNeeded has to be read
        // before this.
        wizard.reset();
        QXUtils::ShowInformation(QStringLiteral("改变账套参数后需要重新登录系统！"));
        if (QXDllExport::ShellIntf)
            QXDllExport::ShellIntf->Relogin();
    }
    return true;
}

bool UserIsManager(ClientDataSet& query)
{
    const QString user = QXDllExport::GetUserID();
    query.Close();
    query.SetProviderName(QStringLiteral("QX_SysUser"));
    // The user id goes in as a quoted SQL literal, so a quote inside it cannot end the text early.
    query.SetCommandText(QStringLiteral("WHERE UserID = ") + platform::sql::QuotedLiteral(user));
    query.Open();
    const bool manager = !query.IsEmpty() && Flag(query, "Manager");
    query.Close();
    return manager;
}

bool AccountSetStarted()
{
    const ClientDataSet* info = QXDllExport::SysInitInfoData;
    return info && info->Active() && !info->IsEmpty() && Flag(*info, "InitialAudit");
}

bool StartAccountSet(ClientDataSet& query)
{
    // Each way out below calls EndWait before it shows its message.
    QXDllExport::BeginWait();
    bool manager = false;
    try {
        manager = UserIsManager(query);
    } catch (const platform::Error& e) {
        QXDllExport::EndWait();
        QXUtils::ShowWarningInfo(e.Message());
        return false;
    }
    if (!manager) {
        QXDllExport::EndWait();
        QXUtils::ShowWarningInfo(QStringLiteral("启用账套失败，只有系统管理员才可以启用账套。"));
        return false;
    }
    try {
        QXDllExport::ServerTransaction transaction;
        query.Close();
        query.SetProviderName(QStringLiteral("QX_SysInitInfo"));
        // The dataset still carries the WHERE UserID condition of UserIsManager, which must not
        // reach this provider.
        query.SetCommandText(QString());
        query.Open();
        if (query.IsEmpty())
            throw platform::Error(QStringLiteral("启用账套前，必须进行账套参数配置。"));
        if (Flag(query, "InitialAudit"))
            throw platform::Error(QStringLiteral("账套已被启用，不可以重新启用账套。"));
        if (Number(query, "GLNowPeriodID") == 0)
            throw platform::Error(QStringLiteral("启用账套失败，必须在账套参数配置中指定财务系统启用会计期间。"));
        if (Text(query, "SysCur").isEmpty() || Text(query, "CurrName").isEmpty())
            throw platform::Error(QStringLiteral("启用账套失败，必须指定系统本位币。"));
        query.Edit();
        query.FieldByName(QStringLiteral("InitialAudit")).SetAsBoolean(true);
        query.Post();
        QXDllExport::ApplyUpdatesChecked(query, true);
        transaction.Commit();
        // Copied only after Commit, so a failed start does not show up in the shell as a started
        // set.
        if (QXDllExport::SysInitInfoData)
            QXDllExport::SysInitInfoData->SetData(query.Data());
        query.Close();
    } catch (const platform::Error& e) {
        query.Close();
        QXDllExport::EndWait();
        QXUtils::ShowWarningInfo(e.Message());
        return false;
    }
    QXDllExport::EndWait();
    QXUtils::ShowInformation(QStringLiteral("账套已成功启用！"));
    return true;
}

} // namespace SetupCommands
