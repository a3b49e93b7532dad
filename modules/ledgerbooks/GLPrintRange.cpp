/*
 * Gets the account range of a batch print and turns it into the text that selects the accounts.
 * AskRange passes the request to an installed asker or, without one, to the modal dialog. The
 * dialog path writes the proposal into the dialog's record, waits for OK and reads the record back
 * into a Range. The asker is state shared by all callers in the process, while Range's two text
 * methods depend on nothing but the range's own fields.
 */
#include "modules/ledgerbooks/GLPrintRange.h"

#include "client/ShellText.h"
#include "controls/widgets/QXCtrls.h"
#include "modules/glqueryframes/FinGLItemBalanceLevelForm.h"
#include "modules/ledgerbooks/FinGLPrintForm.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

#include <QCheckBox>
#include <memory>

using platform::ClientDataSet;

namespace GLPrintRange {

namespace {

// A function-local static is built on first use, so it is ready even for a call made during static
// initialization. The reference lets SetRangeAsker replace the stored function.
RangeAsker& Asker()
{
    static RangeAsker asker;
    return asker;
}

// A NULL field reads as 0, so an account or period the user left open comes back with id 0.
int Number(const ClientDataSet& record, const char* name)
{
    const platform::Field& f = record.FieldByName(QLatin1String(name));
    return f.IsNull() ? 0 : f.AsInteger();
}

QString Text(const ClientDataSet& record, const char* name)
{
    const platform::Field& f = record.FieldByName(QLatin1String(name));
    return f.IsNull() ? QString() : f.AsString();
}

platform::DateTime Date(const ClientDataSet& record, const char* name)
{
    const platform::Field& f = record.FieldByName(QLatin1String(name));
    return f.IsNull() ? platform::DateTime() : f.AsDateTime();
}

// The caller's range is written after OK alone; a cancel returns false and leaves it as it was.
bool ShowDialog(QWidget* owner, const Proposal& proposal, Range& range)
{
    std::unique_ptr<TFinGLPrintForm> dialog(TQXCustomForm::Create<TFinGLPrintForm>(owner));
    ClientDataSet& r = *dialog->cdsAccounting;
    // The field writes need the record in edit state, and Post completes them before the dialog is
    // shown.
    r.Edit();
    const std::pair<const char*, int> values[] = {
        {"ID", 1},
        {"BeginLevels", proposal.beginLevels},
        {"EndLevels", proposal.endLevels},
        {"BeginYear", proposal.beginYear},
        {"BeginPeriod", proposal.beginPeriod},
        {"EndYear", proposal.endYear},
        {"EndPeriod", proposal.endPeriod},
    };
    for (const auto& [name, value] : values)
        r.FieldByName(QLatin1String(name)).SetAsInteger(value);
    r.FieldByName(QStringLiteral("OnlyIsNode")).SetAsBoolean(proposal.onlyIsNode);
    r.Post();
    if (glqueryframes::ShowCentredModal(*dialog) != mrOk)
        return false;

    range = Range{};
    range.beginLevels = Number(r, "BeginLevels");
    range.endLevels = Number(r, "EndLevels");
    range.beginAcctID = Number(r, "Begin");
    range.beginCode = Text(r, "BeginCode");
    range.beginLevelCode = Text(r, "BeginLevelCode");
    range.endAcctID = Number(r, "End");
    range.endCode = Text(r, "EndCode");
    range.endLevelCode = Text(r, "EndLevelCode");
    range.beginYear = Number(r, "BeginYear");
    range.beginPeriod = Number(r, "BeginPeriod");
    range.beginPeriodID = Number(r, "BeginPeriodID");
    range.beginDate = Date(r, "BeginDate");
    range.beginPeriodCode = Text(r, "BeginPeriodCode");
    range.endYear = Number(r, "EndYear");
    range.endPeriod = Number(r, "EndPeriod");
    range.endPeriodID = Number(r, "EndPeriodID");
    range.endDate = Date(r, "EndDate");
    range.endPeriodCode = Text(r, "EndPeriodCode");
    range.onlyIsNode = r.FieldByName(QStringLiteral("OnlyIsNode")).AsBoolean();
    range.noMovement = dialog->ck1->isChecked();
    // ck1 takes precedence: with both boxes ticked the result is noMovement true and
    // noMovementNoBalance false, so the two flags are not true together.
    range.noMovementNoBalance = range.noMovement ? false : dialog->ck2->isChecked();
    return true;
}

} // namespace

QString Range::AccountFilter() const
{
    // With the end code "1.03." the upper bound is '1.03.A'. The descendant "1.03.01." sorts below
    // it because digits come before letters, while the sibling "1.04." sorts above it. The Levels
    // bounds then limit the depth within that span.
    return QStringLiteral("LevelCode >= ") + ShellText::Quoted(beginLevelCode) + QStringLiteral(" AND LevelCode <= ") +
           ShellText::Quoted(endLevelCode + QLatin1Char('A')) + QStringLiteral(" AND Levels >= ") +
           QString::number(beginLevels) + QStringLiteral(" AND Levels <= ") + QString::number(endLevels);
}

QString Range::AccountCommandText() const
{
    return (onlyIsNode ? QStringLiteral("WHERE IsNode = 1 AND ") : QStringLiteral("WHERE 1 = 1 AND ")) + AccountFilter() +
           QStringLiteral(" ORDER BY AcctType, LevelCode");
}

bool AskRange(QWidget* owner, const Proposal& proposal, Range& range)
{
    if (Asker())
        return Asker()(owner, proposal, range);
    return ShowDialog(owner, proposal, range);
}

void SetRangeAsker(RangeAsker asker)
{
    Asker() = std::move(asker);
}

} // namespace GLPrintRange
