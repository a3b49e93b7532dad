#pragma once
// TInitIntoDM: the data module of the opening stock (object type 3509,
// "存货期初入库"): the stock of one warehouse of a plant when the account set
// started, the opening member of the other stock bill engine
// (documents/stock/InvOtherDM.h, OtherStockKind::opening): providers
// QX_InitDocInto / QX_InitDocIntoIt, direction "A", a new bill's
// UpdInvntry "N", PriceList "A" and JrnlMemo "初始库存量". Drafts save
// without the server's document hooks; the approving save runs them (the
// server books the lines in at their amounts, server/routines/StockIssue)
// and writes no batch or serial record. Cancel, restore and close do
// nothing (the provider refuses them).
//
// "期初变更" (BeginOpeningChange, access level 1 on an approved or closed
// document): the change mode reports state 1 (editable) whatever DocStatus
// holds, the status reads "正文 - 变更中", and the approve command saves the
// change: DocStatus back to what is stored, and "exec P0350906 <DocEntry>",
// the base's apply and "exec P0350907 <DocEntry>" in the save's one
// transaction (the server takes the earlier stock off, books the changed
// lines once and rewrites the movement record; a refusal rolls the whole
// save back). The mode ends with a stored change or a load.

#include "documents/stock/InvOtherDM.h"

namespace StockOpeningKinds {
const OtherStockKind& OpeningStock();
} // namespace StockOpeningKinds

class TInitIntoDM : public TInvOtherDM {
public:
    static constexpr int ObjType = 3509;
    explicit TInitIntoDM(QObject* owner = nullptr) : TInvOtherDM(StockOpeningKinds::OpeningStock(), owner) {}

    static QString ChangeTitle() { return QStringLiteral("正文 - 变更中"); }
    bool CanBeginOpeningChange() const;
    void BeginOpeningChange();
    bool OpeningChange() const { return m_change; }

    void UpdateStateCode() override;
    void LoadBill(int docEntry) override;
    bool SaveBill() override;
    void ApplyDocumentUpdates() override;

protected:
    bool SavesInOneCall() override { return !m_change && TInvOtherDM::SavesInOneCall(); }

private:
    void EndOpeningChange();

    bool m_change = false;
    // DocStatus and StatusDesc as stored when the change began.
    QString m_storedStatus;
    QString m_storedDesc;
};
