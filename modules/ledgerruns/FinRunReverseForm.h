#pragma once
// TFinRunReverseForm ("冲销凭证", object type 2161, module FARR): the
// reversal run. It lists the vouchers marked for reversal (Reverse) whose
// ReverseDate has come — user drafts only when system-made, cancelled ones
// never — and makes, for each one whose Reverse box stays checked, a draft
// reversing voucher dated today: the due voucher's lines with every amount,
// foreign amount and quantity of the opposite sign (and the header sums),
// numbered for today in today's period, pointing back through BaseType,
// BaseEntry and BaseRef. The due voucher then takes ReverseTag, loses
// Reverse and ReverseDate and gets CancelDate. A row whose box the user
// cleared stays due. The run frame is TLedgerRunForm's.

#include "modules/ledgerruns/LedgerRunForm.h"

class TFinRunReverseForm : public TLedgerRunForm {
    Q_OBJECT
public:
    explicit TFinRunReverseForm(QWidget* parent = nullptr);

    static Kind RunKind();

protected:
    QString ChangedSinceLoad(platform::ClientDataSet& list, platform::ClientDataSet& stored) override;
    void RunRow(platform::ClientDataSet& list, platform::ClientDataSet& stored, ledgerruns::VoucherWriter& writer,
                const ledgerruns::VoucherPlan& base) override;
    // RefInfo1 shows ObjName and RefInfo2 BaseRef when empty.
    void Loaded() override;
};
