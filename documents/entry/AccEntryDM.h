#pragma once
// TAccEntryDM: the accounting bill base. Its lines are keyed by an account
// (AccountKeyField, "ItAcctID" for vouchers) instead of an item: a line
// counts as filled when that key is positive. It is the base of the GL
// voucher module, of the voucher template module and of the receipt and
// payment modules. It adds no datasets; against the bill base it changes
// the preparation of a line that takes an account (CommitNewLine), the
// line-delete hook, the hand-over to ledger posting and adds EnsureEditing.

#include "documents/entry/BillEntryDM.h"

#include <QString>

class TAccEntryDM : public TBillEntryDM {
public:
    // The bill base's constructor; the derived class passes its object type
    // and sets AccountKeyField and its providers afterwards.
    TAccEntryDM(QObject* owner, int objType);

    // Prepares the current row to take an account: a new row (record number
    // LineCount + 1 without a positive account key) becomes a line through
    // the bill base (which keeps a blank row after it); an existing line
    // leaves the running total and is cleared (ClearLine) first. Both then
    // run ItemChanged, post the row, recompute its amounts and add it to the
    // running total. FieldGuard is cleared meanwhile and restored after,
    // also on failure.
    void CommitNewLine() override;
    bool ReadOnlyWhenApproved() override { return true; }
    // Hands the header and the lines to the shell's document posting
    // (IQXShell::PostDocument, mode 0).
    void PostToLedger() override;
    void ItemChanged() override {}
    // Puts the header into edit state (CanEditLines); the text is not used.
    // The template module overrides it.
    virtual void EnsureEditing(const QString& text);

    // cdsItem's before-delete: a line the user deletes while the lines can
    // be edited and whose DocIt is not 0 leaves the running total.
    void cdsItemBeforeDelete();

    // The field whose positive value marks a row as a line.
    QString AccountKeyField = QStringLiteral("ItAcctID");

protected:
    // The current row's account key is positive.
    bool HasAccount() const;
};
