#pragma once
// TSalShipDM: the one engine of the sales documents that ship or bill goods
// to a customer from his earlier documents — the sales delivery (8102,
// modules/salesshipping), the consignment delivery (8106,
// modules/salesconsign), the sales invoice (8103, modules/salesbilling),
// the sales credit note (8107, modules/salescredits) and the opening open
// delivery (8112, modules/salesopening). A SalShipKind names a member's
// differences: its
// type and providers, its source kinds (the pickers' record and the type
// of each kind), the pickers' titles, whether an order line reported from
// production delivers what production reported, and the pickers and the
// finder the plug-in makes.
//
// Lines are typed like any sales line or taken over from the source kinds,
// each taken-over line keeping its source reference (BaseType, BaseEntry,
// BaseIt, BaseRef) and the source's open quantity as WaitQty.
//
// Every save runs the server's document hooks of the type; only the save
// that approves the document changes its sources there (server/routines/
// StockIssue with IssueWriteBack): each source line's open quantity goes
// down and its delivered quantity up, the source headers' flags follow,
// with ImmStocks on the goods leave stock, and the hook sets the open
// delivery amount OpenDlvBalance, once. That save writes the batch and
// serial out-records (StockMark "D"). These documents are neither
// cancelled, restored nor closed.

#include "documents/sales/SalEntryDM.h"

#include <QPointer>

#include <functional>
#include <vector>

struct SourceKind;
struct SourcePickerKind;
struct SourcePickerColumn;
class TSelRefDocForm;
class TSelRefItForm;
class TSelWoitForm;

struct SalShipKind {
    int objType;
    const char* headerProvider;
    const char* lineProvider;
    const char* expenseProvider;
    // The pickers' record and the object type of each of its kinds, in
    // the record's order.
    const SourcePickerKind& (*sources)();
    std::vector<int> sourceTypes;
    // Titles of the document picker and labels of the line picker, mode 0
    // (follow-up) and mode 1 (copy); an empty pickLineTitle: the source
    // kind's lineTitle followed by "行" (mode 0 and the per-line pick).
    QString pickDocTitle;
    QString copyDocTitle;
    QString pickLineTitle;
    QString copyLineTitle;
    // Mode 0: an order line reported from production (MakeEnter above 0)
    // delivers MakeEnter; false: always the open quantity.
    bool productionQuantity = true;
    // The plug-in's pickers (created on first use, without owner) and
    // finder.
    std::function<TSelRefDocForm*()> newDocPicker;
    std::function<TSelRefItForm*()> newLinePicker;
    std::function<TDocFindForm*(QWidget*)> finder;
    // A take-over keeps the lines entered before and appends the taken ones
    // (the invoice); false: the taken lines replace every line.
    bool appendLines = false;
    // Mode 0 on an order line: the line takes the order line's ToPurchase
    // and no base price (the invoice); false: the order line's Price is the
    // base price (the shipping documents).
    bool orderToPurchase = false;
    // The source kind (its place in the record) whose lines are taken by
    // their returned quantity not yet credited (OReturnQty; the credit
    // note's invoices): mode 0 takes Qty := OReturnQty without a WaitQty,
    // and every taken line's InvoiceRetrunTag says whether it came from
    // that kind; -1: none.
    int returnedKind = -1;
    // Mode 0 takes every kind's posting price and accounts as the base
    // (BaseItPrice := PostPrice, the accounts), a stock issue made from an
    // order included (the credit note); false: orders and stock issues
    // from orders give their Price.
    bool postedBase = false;
    // The goods come back in (the credit note): the approving save writes
    // batch and serial receipt records (StockMark "A") only when they move
    // (ImmStocks and not PreInvoice), any other save the records alone
    // ("+"); false: the approving save writes out-records ("D").
    bool booksIn = false;
    // The module's list condition, the finder's fixed condition and the
    // navigation's (the delivery and the opening open delivery share one
    // table and tell their rows apart by ObjType); empty: none.
    QString listCondition = QString();
    // An opening document (the opening open delivery, 8112): no sources
    // (`sources` null, no pickers), every new document has ImmStocks on
    // whatever the sales option, every save runs the server's document
    // hooks and none writes batch or serial records. Its approving save's
    // mark on the server sets OpenDlvBalance := NetTotal, once, and moves
    // no stock (server/routines/StockIssue).
    bool opening = false;
};

namespace SalShipSources {
// A source kind of the shipping documents' pickers: the customer's
// approved documents whose follow-up is not complete, their open, not
// cancelled lines, the remark "基于 <caption> ".
SourceKind Kind(const char* radio, const QString& caption, const char* docProvider, const char* lineProvider);
// The pickers' record without kinds: "从清单选择" with "选择", the
// customer's fields, the copy mode's condition (non-draft documents whose
// follow-up is complete), the document columns and the line columns;
// stockColumns adds the order line's stock on hand ("现货量") and what
// production reported ("未清下线").
SourcePickerKind Record(bool stockColumns);
// The customer stock issues ("销售出仓"): no price or amount (their free
// text instead), no office columns, the document's name from SourceName.
SourceKind StockIssueKind();
} // namespace SalShipSources

class TSalShipDM : public TSalEntryDM {
public:
    TSalShipDM(QObject* owner, const SalShipKind& kind);
    ~TSalShipDM() override;

    const SalShipKind& ShipKind() const { return m_kind; }

    // Neither cancelled, restored nor closed: these do nothing (the stock
    // and write-back stay in force).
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
    // out-records (StockMark "D"); any other save writes none ("-"), nor
    // does any save of an opening document. A kind
    // that books in (booksIn) writes receipt records ("A") when its goods
    // move, else the records alone ("+"). The
    // open delivery amount is the hook's: a client write of it would be a
    // change of content, refused under ModifyLimit for another maker's
    // document.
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
    // accounts), then, with the kind's productionQuantity, an order line
    // reported from production (MakeEnter above 0) delivers MakeEnter at
    // MakeEnterRate, its factors cleared when that differs from the order
    // line's Qty.
    void FollowUpRules(const platform::ClientDataSet& source, int sourceType);

    // A base reference typed into the current line's BaseRef: empty clears
    // the reference; otherwise the customer's earliest open, not cancelled
    // source line of the line's item (of the line's BaseType, 8101 when
    // none) whose "DocNum-ItNum" begins with the text (a quote of the text
    // matched literally) is copied into the line with the follow-up rules;
    // none: error with "输入基础凭证参考号无效。" and the line unchanged.
    void BaseRefEntered(const platform::Variant& value, QString& errorText, bool& error);
    // The BaseRef cell's button: the line picker in single selection on the
    // lines of the current line's BaseType (8101 when none) — this
    // customer's open, not cancelled lines of the line's item, prices
    // hidden for stock issues; on OK the chosen line is copied into the
    // current line (a line without item first takes the source's item) at
    // the rate choice with the follow-up rules, off and back onto the
    // totals. Answers whether a line was taken; a type the document does
    // not take from opens nothing.
    bool PickLineSource();
    // The line-list provider of a source type (empty for a type the
    // document does not take from; 0 is an order).
    QString SourceLineProvider(int baseType) const;
    // The picker record's kind of a source type (null for a type the
    // document does not take from; 0 is an order).
    const SourceKind* SourceKindOf(int baseType) const;

    // "复制产品入库单": the finished-goods receipt picker on this customer;
    // on OK every line is replaced by the selected receipt lines (item,
    // the source-line copy at the receipt's own rate). ckSalOrder
    // unchecked at OK: no reference, the receipt's Qty and pack rate;
    // checked: a line made for a sales order refers to that order line
    // (BaseType 8101), WaitQty the order line's open quantity, the
    // receipt's Qty and pack rate, the order's price. The remark stays;
    // the fees are spread again. Answers whether the lines were replaced.
    bool CopyFinishedGoodsReceipts();
    void TakeFinishedGoodsLines();

    TSelRefDocForm* DocPicker();
    TSelRefItForm* LinePicker();
    TSelWoitForm* ReceiptPicker();

    // The cash or bank account of the amount settled at once (received at
    // invoicing, refunded by a credit note). The picker lists the leaf
    // accounts of TDocEntryDM::CashAccounts() (QX_BMListAccounting's
    // condition); the typed look-up takes the first leaf cash or bank
    // account, in code order, whose code is the text or whose name contains
    // it (TDocEntryDM::PaymentAccount).
    // PayAcctID, AcctCode, AcctName := the account row's AcctID, AcctCode,
    // FullName.
    void TakeCashAccount(const platform::ClientDataSet& account);
    // A typed account text: empty clears PayAcctID, AcctCode and AcctName;
    // no such account answers false with errorText "输入会计科目不存在" and
    // keeps the account the header has.
    bool CashAccountEntered(const QString& text, QString& errorText);

protected:
    // The sales defaults, then the shipping document's: UpdOpening,
    // WHOpening and IntoOpening "0", no instalments, OpenDlvBalance 0 and
    // ImmStocks from the sales option ImmStocks (an opening document: on).
    void EntryAfterInsert() override;

private:
    const SalShipKind& m_kind;
    QPointer<TSelRefDocForm> m_docPicker;
    QPointer<TSelRefItForm> m_linePicker;
    QPointer<TSelWoitForm> m_receiptPicker;
};
