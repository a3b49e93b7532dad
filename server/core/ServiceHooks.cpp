// Hook procedures, named procedures, the planning-run reset and partner
// balances of the remote data module. The procedures are routines of the
// session connection's registry (DocumentHooks.h installs the standard ones).

#include "server/core/ServiceModule.h"

#include "platform/core/Errors.h"
#include "server/core/hooks/DocumentHooks.h"
#include "server/core/ServiceCore.h"
#include "server/core/ServiceSupport.h"

#include <QDebug>
#include <QRegularExpression>

using platform::Variant;
using platform::ParamDirection;
using platform::sql::RoutineParam;
using platform::sql::RoutineParams;

namespace {

// The object type of planning runs: a failed after-hook resets the run.
constexpr int PlanningRunObjectType = 6105;

// Input values are moved into the parameter, and the routine finds them by name.
RoutineParam In(const char* name, Variant value)
{
    return RoutineParam{QString::fromLatin1(name), ParamDirection::Input, std::move(value)};
}

// The parameter goes both ways: the routine sees the text the caller already holds and may replace
// it. RunHook looks for this name after the call, so each parameter list for a hook must include
// it.
RoutineParam ErrorTextParam(const QString& errorText)
{
    return RoutineParam{QStringLiteral("@ErrorText"), ParamDirection::InputOutput, Variant(errorText)};
}

RoutineParams DocumentParams(int objectType, int docEntry, int ctrQty, const QString& errorText)
{
    // The quantity control goes in as a boolean, and just 1 turns it on: 0, 2 or -1 all arrive as
    // false. ExeStoredProc passes its number unchanged instead.
    return {In("@ObjectType", Variant(objectType)), In("@DocEntry", Variant(docEntry)),
            In("@CtrQty", Variant(ctrQty == 1)), ErrorTextParam(errorText)};
}

RoutineParams LineParams(int objectType, int docEntry, int docIt, const QString& errorText)
{
    return {In("@ObjectType", Variant(objectType)), In("@DocEntry", Variant(docEntry)), In("@DocIt", Variant(docIt)),
            ErrorTextParam(errorText)};
}

RoutineParams OperationParams(int trnsType, int paramInt1, int paramInt2, int paramInt3, const QString& paramStr1,
                              const QString& paramStr2, const QString& paramStr3, const QString& errorText)
{
    return {In("@Trnstype", Variant(trnsType)),   In("@Paramint1", Variant(paramInt1)),
            In("@Paramint2", Variant(paramInt2)), In("@Paramint3", Variant(paramInt3)),
            In("@Paramstr1", Variant(paramStr1)), In("@Paramstr2", Variant(paramStr2)),
            In("@Paramstr3", Variant(paramStr3)), ErrorTextParam(errorText)};
}

// "name;1" or "dbo.name;1": anything else names no procedure.
bool IsProcedureCall(const QString& text)
{
    // The form is built once and kept between calls. "P0011001;1" and "dbo.P0011001;1" match in
    // either letter case; "P0011001", "P0011001;2" and "other.P0011001;1" do not.
    static const QRegularExpression form(QStringLiteral("^(dbo\\.)?[A-Za-z_][A-Za-z0-9_]*;1$"),
                                         QRegularExpression::CaseInsensitiveOption);
    return form.match(text).hasMatch();
}

} // namespace

// Returns true just when the routine threw. A routine that refuses by filling @ErrorText gives
// false with a text in errorText, so callers judge success by errorText and use the result only to
// tell a failure from a refusal. An unknown or malformed name is thrown to the caller as SqlError,
// since that test stands before the try block.
bool TZarnServiceNWA::RunHook(const QString& procedure, RoutineParams& params, QString& errorText)
{
    RequireConnection();
    const platform::sql::RoutineRegistry& routines = m_connection->Routines();
    if (!IsProcedureCall(procedure) || !routines.Contains(procedure))
        throw platform::SqlError(QStringLiteral("Could not find stored procedure '%1'.").arg(procedure));
    // The scope needs a name so that it lasts until the function returns and covers the whole
    // call. Rights levels are looked up through the callback when asked for, not copied here.
    const DocumentHooks::SessionScope scope([this](int objectType) { return Levels().Level(objectType); }, HookUser(),
                                            &m_hookStash);
    try {
        routines.Call(*m_connection, procedure, params);
    } catch (const std::exception& e) {
        errorText = ServiceSupport::MessageOf(e);
        return true;
    }
    // The incoming text already went out in the parameters. Without this clearing, an @ErrorText
    // the routine emptied would leave the old text standing and the caller would report -1.
    errorText.clear();
    for (const RoutineParam& p : params)
        if (p.name.compare(u"@ErrorText", Qt::CaseInsensitive) == 0 && !p.value.IsEmpty())
            errorText = p.value.ToString();
    return false;
}

DocumentHooks::SessionUser TZarnServiceNWA::HookUser() const
{
    DocumentHooks::SessionUser user;
    user.userID = m_info.UserID;
    user.userName = m_info.UserName;
    user.userGroup = m_info.UserGroup;
    user.empID = m_info.EmpID;
    user.modifyLimit = m_info.ModifyLimit != 0;
    user.ctrQty = m_info.CtrQty;
    user.ctrPrice = m_info.CtrPrice;
    user.curDigit = m_info.DeciDigit;
    user.ctrCredit = m_info.CtrCredit;
    return user;
}

// A document's or line's hook runs for a session that may write the
// object type (level 1 or 2); the after-hooks, which cascade, only inside
// the session's transaction after a delta of the type passed its checks
// there (a provider that names no type counts for every type, as its
// deltas are not checked by type either).
bool TZarnServiceNWA::HookAllowed(int objectType, bool after, QString& errorText)
{
    // On refusal errorText is overwritten with the standard text; when the hook is allowed it
    // stays untouched, because it still has to go into the routine's parameters.
    RequireConnection();
    const int level = Levels().Level(objectType);
    bool allowed = level == RightMap::FullLevel || level == RightMap::DraftLevel;
    if (allowed && after)
        allowed = m_connection->InTransaction() &&
                  (m_passedAnyType || m_passedTypes.contains(objectType));
    if (!allowed)
        errorText = RightMap::RefusalText();
    return allowed;
}

int TZarnServiceNWA::DocBeforeUpdates(int objectType, int docEntry, int ctrQty, QString& errorText)
{
    if (!HookAllowed(objectType, false, errorText))
        return -1;
    // The parameters take their copy of errorText here, before RunHook overwrites it with the
    // outcome.
    RoutineParams params = DocumentParams(objectType, docEntry, ctrQty, errorText);
    RunHook(QStringLiteral("P0011001;1"), params, errorText);
    // One test covers both a thrown error and a refusal, as RunHook puts either into errorText.
    return errorText.isEmpty() ? 0 : -1;
}

int TZarnServiceNWA::DocAfterUpdates(int objectType, int docEntry, int ctrQty, QString& errorText)
{
    if (!HookAllowed(objectType, true, errorText))
        return -1;
    RoutineParams params = DocumentParams(objectType, docEntry, ctrQty, errorText);
    // RunHook stands first in the condition so that the hook runs for every object type. The reset
    // follows only when a planning run's routine threw; a refusal through @ErrorText does not
    // reset it. Here docEntry serves as the run's CalID.
    if (RunHook(QStringLiteral("P0011002;1"), params, errorText) && objectType == PlanningRunObjectType)
        Cancelmrprun(docEntry);
    return errorText.isEmpty() ? 0 : -1;
}

int TZarnServiceNWA::TrnsBefore(int trnsType, int paramInt1, int paramInt2, int paramInt3, const QString& paramStr1,
                                const QString& paramStr2, const QString& paramStr3, QString& errorText)
{
    RoutineParams params =
        OperationParams(trnsType, paramInt1, paramInt2, paramInt3, paramStr1, paramStr2, paramStr3, errorText);
    RunHook(QStringLiteral("P0010001;1"), params, errorText);
    return errorText.isEmpty() ? 0 : -1;
}

int TZarnServiceNWA::TrnsAfter(int trnsType, int paramInt1, int paramInt2, int paramInt3, const QString& paramStr1,
                               const QString& paramStr2, const QString& paramStr3, QString& errorText)
{
    RoutineParams params =
        OperationParams(trnsType, paramInt1, paramInt2, paramInt3, paramStr1, paramStr2, paramStr3, errorText);
    RunHook(QStringLiteral("P0010002;1"), params, errorText);
    return errorText.isEmpty() ? 0 : -1;
}

int TZarnServiceNWA::DocItBeforeUpdates(int objectType, int docEntry, int docIt, QString& errorText)
{
    if (!HookAllowed(objectType, false, errorText))
        return -1;
    RoutineParams params = LineParams(objectType, docEntry, docIt, errorText);
    RunHook(QStringLiteral("P0012001;1"), params, errorText);
    return errorText.isEmpty() ? 0 : -1;
}

// Takes the same after-hook conditions as DocAfterUpdates, but a routine that throws resets no
// planning run; that belongs to the document hook alone.
int TZarnServiceNWA::DocItAfterUpdates(int objectType, int docEntry, int docIt, QString& errorText)
{
    if (!HookAllowed(objectType, true, errorText))
        return -1;
    RoutineParams params = LineParams(objectType, docEntry, docIt, errorText);
    RunHook(QStringLiteral("P0012002;1"), params, errorText);
    return errorText.isEmpty() ? 0 : -1;
}

int TZarnServiceNWA::ExeStoredProc(const QString& procName, int objectType, int docEntry, int docIt, int ctrQty,
                                   QString& errorText)
{
    // The object type is part of the interface but no parameter of the call.
    (void)objectType;
    RoutineParams params{In("@DocEntry", Variant(docEntry)), In("@DocIt", Variant(docIt)),
                         In("@CtrQty", Variant(ctrQty)), ErrorTextParam(errorText)};
    // The caller gives the bare name: "MyProc" becomes "MyProc;1". A name that already ends in
    // ";1" would become "MyProc;1;1", which RunHook rejects with SqlError.
    RunHook(procName + QStringLiteral(";1"), params, errorText);
    return errorText.isEmpty() ? 0 : -1;
}

// Refusal is thrown as AccessError, not returned as a text, so it also passes through
// DocAfterUpdates to that method's caller.
void TZarnServiceNWA::Cancelmrprun(int calID)
{
    RequireConnection();
    // Resetting a planning run writes it: full or draft right on its type.
    const int level = Levels().Level(PlanningRunObjectType);
    if (m_core.RightsChecks() && level != RightMap::FullLevel && level != RightMap::DraftLevel)
        throw platform::AccessError(RightMap::RefusalText());
    // A calID that matches no row changes nothing and is not reported.
    m_query->ExecuteStatement(
        QStringLiteral("UPDATE T0610500 SET CalStatus = 'N', StartTime = NULL, StopTime = NULL WHERE CalID = ?"),
        {Variant(calID)});
}

// Never throws for a standard exception: a missing connection or failing routine is logged and
// gives 0.0, so the result alone does not tell a failure from a zero balance.
double TZarnServiceNWA::Balance(const QString& routine, int partnerID)
{
    // The second argument of the balance routines is always 0.
    try {
        RequireConnection();
        // Called directly with arguments by position, not through RunHook: the name carries no
        // ";1" and no hook session scope is set up.
        const platform::sql::RoutineResult result =
            m_connection->Routines().Call(*m_connection, routine, QList<Variant>{Variant(partnerID), Variant(0)});
        // Covers both no row at all and a row without columns, either of which would make the
        // front() calls below invalid.
        if (result.rows.empty() || result.rows.front().isEmpty())
            return 0.0;
        const Variant& value = result.rows.front().front();
        return value.IsEmpty() ? 0.0 : value.ToDouble();
    } catch (const std::exception& e) {
        qWarning().noquote() << "balance" << routine << "of" << partnerID << "failed:" << ServiceSupport::MessageOf(e);
        return 0.0;
    }
}

// The balance routines of the account set (DocumentHooks.h).
double TZarnServiceNWA::GetCustBalance(int customerID, int includeEx)
{
    (void)includeEx;   // has no effect on the balance
    return Balance(QStringLiteral("GetCustBalance"), customerID);
}

double TZarnServiceNWA::GetSuppBalance(int supplierID, int includeEx)
{
    (void)includeEx;
    // As for customers, includeEx is ignored; only the routine name differs.
    return Balance(QStringLiteral("GetSuppBalance"), supplierID);
}
