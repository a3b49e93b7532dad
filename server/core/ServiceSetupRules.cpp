// The server's rules over the set-up state of an account set and over the
// control-centre data of the system database.
//
// - The options row T0100000 (QX_SysInitInfo and every other account-set
//   provider that writes it; batches never do): InitialAudit (the account
//   set is started) never goes back: a delta that writes it false over a stored true, or deletes a
//   started row, is refused; writing it true over a stored false needs a
//   manager or a level of draft or better on object type 1006 (the
//   parameter wizard's right). The stored value is read, never the old
//   value the client sent.
// - SYS_SMModules, SYS_SMFaceControl and SYS_SMPMDefine are shared by every
//   account set and user: only a manager's session writes them.
// A refusal raises its text; it becomes the session's last error and the
// provider's transaction drops the delta.

#include "platform/core/Errors.h"
#include "server/core/ServiceModule.h"
#include "server/core/ServiceSupport.h"

using platform::Variant;
using platform::sql::Statement;

namespace {

const QString NoRestartText = QStringLiteral("账套已被启用，启用标志不能取消。");
const QString StartRightText = QStringLiteral("启用账套失败，只有系统管理员或有账套参数配置权限的用户才可以启用账套。");
const QString ManagerOnlyText = QStringLiteral("只有系统管理员才可以修改控制中心的模块设置。");
constexpr int WizardObjType = 1006;

bool Truth(const Variant& v)
{
    return !v.IsEmpty() && v.ToBool();
}

} // namespace

void TZarnServiceNWA::CheckSystemRowAudit(TQXPacketDataSet& delta, TUpdateKind kind)
{
    const int auditAt = delta.FieldIndex(QStringLiteral("InitialAudit"));
    const int keyAt = delta.FieldIndex(QStringLiteral("DefID"));
    RequireConnection();
    // The stored flag of the row the delta names.
    const auto storedFlag = [&]() -> bool {
        if (keyAt < 0)
            return false;
        const Variant key = delta.OldValue(keyAt);
        if (key.IsEmpty() || key.IsUnassigned())
            return false;
        Statement st = m_query->OpenStatement(QStringLiteral("SELECT InitialAudit FROM T0100000 WHERE DefID = ?"), {key});
        return st.Next() && Truth(st.Value(0));
    };
    if (kind == ukDelete) {
        if (storedFlag())
            throw platform::DataError(NoRestartText);
        return;
    }
    if (auditAt < 0)
        return;
    const Variant next = delta.NewValue(auditAt);
    if (next.IsUnassigned())
        return;
    const bool was = kind == ukModify && storedFlag();
    const bool will = Truth(next);
    if (was && !will)
        throw platform::DataError(NoRestartText);
    if (!was && will) {
        const int level = Levels().Level(WizardObjType);
        if (level != RightMap::FullLevel && level != RightMap::DraftLevel && !IsManager())
            throw platform::DataError(StartRightText);
    }
}

void TZarnServiceNWA::CheckCashFlowOpeningWrite()
{
    RequireConnection();
    Statement st = m_query->OpenStatement(
        QStringLiteral("SELECT ISNULL(GLStartPeriodID, 0), ISNULL(GLNowPeriodID, 0) FROM T0100000 WHERE DefID = 1"), {});
    if (st.Next() && st.Value(0).ToInt() != st.Value(1).ToInt())
        throw platform::DataError(QStringLiteral("已有会计期间结账，现金流量初始数据不能再修改。"));
}

void TZarnServiceNWA::CheckManagerWrite()
{
    if (!IsManager())
        throw platform::DataError(ManagerOnlyText);
}
