#pragma once
// TFinBatchpostForm ("经常性记账", object type 2162, module FARB): the
// recurring voucher run. It lists the approved recurring templates ("02")
// whose NextDate has come and makes, for each selected one, a voucher dated
// today (numbered for today, in today's period) with the template's lines;
// the template's NextDate moves on by one step of its frequency
// (ledgerruns::AdvanceNextDate). With full rights the template's ApproveTag
// (as shown in the list, where the user may change it) makes the voucher
// approved and its DueTag marks the lines "C"; a user with draft rights
// makes drafts only. The run frame is TLedgerRunForm's.

#include "modules/ledgerruns/LedgerRunForm.h"

class TFinBatchpostForm : public TLedgerRunForm {
    Q_OBJECT
public:
    explicit TFinBatchpostForm(QWidget* parent = nullptr);

    static Kind RunKind();

protected:
    QString ChangedSinceLoad(platform::ClientDataSet& list, platform::ClientDataSet& stored) override;
    void RunRow(platform::ClientDataSet& list, platform::ClientDataSet& stored, ledgerruns::VoucherWriter& writer,
                const ledgerruns::VoucherPlan& base) override;
    // Every row selected after a load (the list's own value, never sent).
    void Loaded() override;
    // ApproveTag and DueTag are shown and changeable with full rights only.
    void ApplyRights() override;
};
