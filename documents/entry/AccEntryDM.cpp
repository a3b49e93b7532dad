/*
 * Keeps the document's totals in step while account lines are entered, replaced or deleted, and
 * hands the finished document to the shell for posting.
 */
#include "documents/entry/AccEntryDM.h"

#include "client/DocPosting.h"
#include "client/IQXShell.h"
#include "framework/QXDllExport.h"
#include "platform/core/Errors.h"
#include "platform/data/Field.h"

#include <QScopedValueRollback>

using platform::ClientDataSet;
using platform::Field;

TAccEntryDM::TAccEntryDM(QObject* owner, int objType) : TBillEntryDM(owner, objType)
{
    cdsItem.BeforeDelete = [this](ClientDataSet&) { cdsItemBeforeDelete(); };
}

bool TAccEntryDM::HasAccount() const
{
    // A missing field, a null and a key of 0 or less all count as no account.
    const Field* key = cdsItem.FindField(AccountKeyField);
    return key && !key->IsNull() && key->AsInteger() > 0;
}

void TAccEntryDM::CommitNewLine()
{
    const QScopedValueRollback<bool> fieldGuard(FieldGuard, false);
    if (cdsItem.State() == platform::dsBrowse)
        cdsItem.Edit();
    // Decided before the line is changed, because the last step depends on how the line started.
    const bool newLine = cdsItem.RecNo() == m_lineCount + 1 && !HasAccount();
    if (!newLine) {
        // The old amount leaves the total before the line is cleared; AddLineTotal later adds the
        // new one. Changing 100 to 150 takes a total of 500 to 400, then 550.
        SubtractLineTotal();
        ClearLine();
    }
    ItemChanged();
    if (cdsItem.State() == platform::dsEdit || cdsItem.State() == platform::dsInsert)
        cdsItem.Post();
    CalcLineAmounts();
    AddLineTotal();
    if (newLine)
        TBillEntryDM::CommitNewLine();
}

void TAccEntryDM::PostToLedger()
{
    if (!QXDllExport::ShellIntf)
        throw platform::Error(QString::fromUtf16(DocPosting::NotInstalledText));
    QXDllExport::ShellIntf->PostDocument(cdsEntry, &cdsItem, 0);
}

void TAccEntryDM::EnsureEditing(const QString& text)
{
    (void)text;
    CanEditLines();
}

void TAccEntryDM::cdsItemBeforeDelete()
{
    const Field* docIt = cdsItem.FindField(LineKeyField);
    // Runs before the row goes, while its amounts can still be read.
    if (CanEditLines() && docIt && docIt->AsInteger() != 0)
        SubtractLineTotal();
}
