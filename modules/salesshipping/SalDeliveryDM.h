#pragma once
// TSalDeliveryDM: the data module of the sales delivery (object type 8102,
// "销售发货"), on the sales document module. A delivery ships goods to a
// customer; its lines are typed like any sales line or taken over from the
// customer's approved orders, pre-invoices ("预开账单"), returns (their
// exchange) and stock issues ("销售出仓"), each taken-over line keeping its
// source reference (BaseType, BaseEntry, BaseIt, BaseRef) and the source's
// open quantity as WaitQty.
//
// Every save runs the server's document hooks of 8102; only the save that
// approves the delivery changes its sources there (server/routines/
// StockIssue with IssueWriteBack): each source line's open quantity goes
// down and its delivered quantity up, the source headers' flags follow,
// and with ImmStocks on the goods leave stock, and the hook sets the open
// delivery amount OpenDlvBalance to DocTotal, once. That save writes the
// batch and serial out-records (StockMark "D"). Deliveries cannot be
// cancelled, restored or closed.

#include "documents/sales/SalEntryDM.h"

#include <QPointer>

struct SourceKind;

class TSelRefdocForm;
class TSelRefitForm;

class TSalDeliveryDM : public TSalEntryDM {
public:
    static constexpr int ObjType = 8102;

    // Object type 8102, the header, line, navigation and expense providers
    // QX_SALDocDelivery, QX_SALDocDeliveryIt, QX_SALDocDelivery,
    // QX_SALDocDeliveryExpns; the finder TSalDeliveryFindForm.
    explicit TSalDeliveryDM(QObject* owner = nullptr);
    ~TSalDeliveryDM() override;

    // A delivery is neither cancelled, restored nor closed: these do
    // nothing (its stock and write-back stay in force).
    void CancelDocument() override;
    void RestoreDocument() override;
    void CloseDocument() override;
    // The base's unit change; then, when the unit was changed on a counted
    // line with a WaitQty, WaitQty converted from the old unit into the new
    // one through the server. When that conversion fails the unit change
    // is undone, so the line never mixes units.
    void ChangeLineUnit() override;

    // cdsEntry's before-apply: the server hooks run; the approving save
    // (state not yet 3, DocStatus "AC") writes the batch and serial
    // out-records (StockMark "D"); any other save writes none ("-"). The
    // open delivery amount is the hook's: a client write of it would be a
    // change of content, refused under ModifyLimit for another maker's
    // delivery.
    void cdsEntryBeforeApplyUpdates();
    bool BeforeApplyRunsAhead() const override { return true; }

    // "选择待发货" (mode 0) and "复制源" (mode 1): the document picker (this
    // customer's documents), the line picker on the chosen kind's lines
    // (mode 0: open, not cancelled ones), then TakeSourceLines. A cancelled
    // document picker changes nothing; after the line picker (also
    // cancelled) the fees are spread again. Answers whether the lines were
    // replaced.
    bool CopyFromSources(int mode);
    // After the line picker's OK: every line is replaced by the selected
    // rows, in grid order (item, the source-line copy at the rate choice;
    // mode 1 the source's Qty without any reference; mode 0 FollowUpRules);
    // in mode 0 the remark names the chosen documents.
    void TakeSourceLines(int mode);
    // Mode 0's rules on the current line copied from `source` of type
    // `sourceType`: the base price and accounts by the type (orders and
    // stock issues from orders: the source's Price; else its PostPrice and
    // accounts), then an order line reported from production (MakeEnter
    // above 0) delivers MakeEnter at MakeEnterRate, its factors cleared when
    // that differs from the order line's Qty.
    void FollowUpRules(const platform::ClientDataSet& source, int sourceType);

    // A base reference typed into the current line's BaseRef: empty clears
    // the reference; otherwise the customer's earliest open, not cancelled
    // source line of the line's item (of the line's BaseType, 8101 when
    // none) whose "DocNum-ItNum" begins with the text (a quote of the text
    // matched literally) is copied into the line with the
    // follow-up rules; none: error with "输入基础凭证参考号无效。" and the
    // line unchanged.
    void BaseRefEntered(const platform::Variant& value, QString& errorText, bool& error);
    // The line-list provider of a source type (empty for a type the
    // delivery does not take from; 0 is an order).
    static QString SourceLineProvider(int baseType);

    TSelRefdocForm* DocPicker();
    TSelRefitForm* LinePicker();

protected:
    // The sales defaults, then the delivery's: UpdOpening, WHOpening and
    // IntoOpening "0", no instalments, OpenDlvBalance 0 and ImmStocks from
    // the sales option ImmStocks.
    void EntryAfterInsert() override;

private:
    QPointer<TSelRefdocForm> m_docPicker;
    QPointer<TSelRefitForm> m_linePicker;
};
