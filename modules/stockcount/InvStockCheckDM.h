#pragma once
// TInvStockCheckDM: the data module of the stock count (object type 3504,
// "库存盘点单") on the stock bill module TInvEntryDM: headers
// QX_INVDocStockCheck, lines QX_INVDocStockCheckIt. A count names one plant
// and warehouse; each line holds an item's book quantity AccQty (its stock
// there when the item was put on the line; PackAccQty in packs), the
// counted quantity ActualQty (PackActualQty) and their difference Qty =
// ActualQty - AccQty (PackQty), valued ItTotal = Price x Qty. A line not
// counted yet (no counted quantity) has no difference.
//
// Only the approving save runs the document hooks (no batch or serial
// records): the server's hook books the differences into stock, sets the
// items' last count date InvCntDate to the count's date and advances their
// next count date InvNextCntDate by their cycle; the module reads those rows
// again after every save (cdsNextDate) and writes none of them. Cancel,
// restore and close are refused (AllowClose stays off).

#include "documents/stock/InvEntryDM.h"

class TSelRefitForm;

class TInvStockCheckDM : public TInvEntryDM {
public:
    static constexpr int ObjType = 3504;
    explicit TInvStockCheckDM(QObject* owner = nullptr);
    ~TInvStockCheckDM() override;

    // The stock bill's fill, then AccQty := the warehouse row's InvCurr,
    // PackAccQty := InvCurrPack (AccQty / PackUMRate when the row keeps no
    // pack quantity and the rate is fixed), the counted quantities and the
    // differences cleared.
    void ItemChanged() override;
    // ActualQty from PackActualQty x PackUMRate when it is 0 or empty (and
    // packs were counted); the differences Qty = ActualQty - AccQty and
    // PackQty = PackActualQty - PackAccQty (0 stays 0; none while nothing
    // was counted), packs whole with PackQtyToInt; then the stock bill's
    // amounts.
    void CalcLineAmounts() override;
    // The lines from the first: an empty ItDesc; on an approving save
    // (DocStatus "AC") ActualQty <> AccQty + Qty ("需要输入<item>实存数量。");
    // an empty UMName. The first failure goes to CheckErrorText.
    bool Validate() override;

    // The quantity cells (each leaves DocTotal with the line's amount first
    // and comes back with the new one; nothing unless the bill may be
    // edited; not while another of them runs).
    void AccQtyEntered(platform::Variant& value, QString& errorText, bool& error);
    void PackAccQtyEntered(platform::Variant& value, QString& errorText, bool& error);
    // A negative count is refused ("输入数量不能小于等于零。"); 0 is taken.
    void ActualQtyEntered(platform::Variant& value, QString& errorText, bool& error);
    void PackActualQtyEntered(platform::Variant& value, QString& errorText, bool& error);
    // Refused unless DynamicUM ("不可以修改<ItDesc>每辅助单位数量。") and for a
    // rate not above 0 ("输入每辅助单位数量不能小于等于零。"); a new rate
    // recomputes ActualQty from the counted packs.
    void PackUMRateEntered(platform::Variant& value, QString& errorText, bool& error) override;

    // "选择待盘点": the items of the header's warehouse due for counting
    // (InvNextCntDate up to today); the checked ones become lines.
    void PickCountItems();
    // The due items' condition of a plant and warehouse on a date
    // (yyyy-MM-dd), the texts as quoted literals.
    static QString DueCondition(const QDate& date, const QString& plant, const QString& warehouse);
    // The picker's rows of the item ids, in that order, as new lines.
    void TakeCountItems(platform::ClientDataSet& rows, const QList<int>& partIDs);
    TSelRefitForm* CountPicker();

    // cdsEntry's before-apply: the approving save runs the document hooks;
    // no save writes batch or serial records.
    void cdsEntryBeforeApplyUpdates();
    bool BeforeApplyRunsAhead() const override { return true; }
    // The counted items' stock rows at the header's plant and warehouse
    // read again (their count dates as the server left them).
    void AfterSave() override;

    // The stock price bases (the stock bills' wiring opens them).
    platform::ClientDataSet cdsStockPrice{QStringLiteral("cdsStockPrice")};
    // The counted items' stock rows (QX_BMListWHMateriel), read only.
    platform::ClientDataSet cdsNextDate{QStringLiteral("cdsNextDate")};

protected:
    // The stock bill defaults, then JrnlMemo "库存盘点".
    void EntryAfterInsert() override;

private:
    // Runs write on the current line between the line's amount leaving and
    // coming back into DocTotal, with the line recomputed; nothing unless
    // the bill may be edited and no other quantity cell runs.
    void EditQuantities(const std::function<void(platform::ClientDataSet& line)>& write);
    // The counted quantities check of ActualQtyEntered / PackActualQtyEntered.
    static bool RefuseNegative(const platform::Variant& value, QString& errorText, bool& error);
    // A counted quantity typed in units or in packs; the other follows.
    void EnterCounted(platform::Variant& value, QString& errorText, bool& error, bool inPacks);

    TSelRefitForm* m_countPicker = nullptr;
    bool m_entering = false;
};
