#pragma once
// TInvMovementDM: the data module of the stock transfer (object type 3503,
// "存货调拨") on the stock bill module TInvEntryDM: headers
// QX_INVDocMovement, lines QX_INVDocMovementIt. The header names the source
// plant and warehouse; each line its destination plant and warehouse
// (ToFTCode, ToWHCode; another warehouse than the source's code). A
// transfer is cross-plant when a line's destination plant differs from the
// header's; the save sets MFtTag so, and only a cross-plant transfer is
// handed to posting. Lines are typed, picked from the warehouse, or taken
// from the material plan's transfer demand ("选择待调拨": the demand lines
// replace the bill's lines).
//
// Only the approving save runs the document hooks (the server moves the
// stock with ImmStocks set, and lowers the demand taken); the batch and
// serial records are written then, out of the source ("D"), with ImmStocks
// only. Cancel, restore and close are refused (AllowClose stays off).

#include "documents/stock/DemandPicker.h"
#include "documents/stock/InvEntryDM.h"

class TSelWHForm;

// The transfer demand picker (" 待转储存货需求").
class TSelMRPForm : public TDemandPickerForm {
    Q_OBJECT
public:
    explicit TSelMRPForm(QWidget* parent = nullptr)
        : TDemandPickerForm(QStringLiteral(" 待转储存货需求"), QStringLiteral("预调总量"), parent) {}
};

class TInvMovementDM : public TInvEntryDM {
public:
    static constexpr int ObjType = 3503;
    explicit TInvMovementDM(QObject* owner = nullptr);
    ~TInvMovementDM() override;

    // No line: the information "没有输入凭证行数据！"; then per line, the first
    // failure to CheckErrorText: ItDesc, Qty 0, UMName, ToFTCode
    // ("需要选择调拨到场所。"), ToWHCode ("需要选择调拨到仓库。"); then the
    // stock bill's property checks. Sets the cross-plant flag.
    bool Validate() override;
    // The stock bill's fill, then ToFTCode := the header's plant and
    // FromMRP false.
    void ItemChanged() override;
    // The document type changed (its code): unless it is "02", every line
    // bound for another plant is bound for the header's plant again, its
    // destination warehouse cleared. Only on an editable bill.
    void EnterEditState(const QString& docType) override;

    // The "到仓库" button: a warehouse of the line's destination plant other
    // than the source warehouse's code ("请选择目标场所!" without a plant).
    void PickTargetWarehouse();
    void TakeTargetWarehouse(const QString& code, const QString& name);
    // The destination plant edited: its warehouse cleared.
    void ClearTargetWarehouse();
    static QString TargetWarehouseCondition(const QString& toPlant, const QString& sourceWarehouse);

    // "选择待调拨": the plant's open transfer demand; the selected rows
    // replace the lines (nothing selected: the lines stay).
    void PickTransferDemand();
    static QString DemandCondition(const QString& plant);
    void TakeDemand(platform::ClientDataSet& demand, const QList<int>& demIDs);
    TSelMRPForm* DemandPicker();

    // A line is bound for another plant than the header's.
    bool CrossPlant() const { return m_crossPlant; }

    // cdsEntry's before-apply: the approving save runs the document hooks
    // and, with ImmStocks, writes the batch and serial records ("D");
    // MFtTag := the lines' cross-plant flag.
    void cdsEntryBeforeApplyUpdates();
    bool BeforeApplyRunsAhead() const override { return true; }

    platform::ClientDataSet cdsStockPrice{QStringLiteral("cdsStockPrice")};

protected:
    // The stock bill defaults, then UpdInvntry and UpdOpening "0", ImmStocks
    // true, MFtTag false, JrnlMemo "存货调拨".
    void EntryAfterInsert() override;

private:
    // Some real line's ToFTCode differs from the header's FTCode.
    bool LinesCrossPlant();

    TSelWHForm* m_warehousePicker = nullptr;
    TSelMRPForm* m_demandPicker = nullptr;
    bool m_crossPlant = false;
};
