#pragma once
// TDocEntryDM: the non-visual data module behind every sales and purchase
// document (orders, deliveries and receipts, invoices, returns, credit
// notes, quotations, requisitions, retail slips, opening documents). It
// holds one document at a time as a header (cdsEntry) and a line dataset
// (cdsItem) plus the datasets a module registers, creates new documents
// with a preview id and number, opens documents by id, walks a navigation
// list, keeps the line grid padded with blank rows, offers the look-ups of
// the line and header handlers, and saves, approves, deletes, cancels,
// restores and closes a document on the server.
//
// A concrete module derives from it: it passes its object type to the
// constructor, names the providers of cdsEntry, cdsItem and cdsNavigation,
// registers its own datasets (RegisterDataSets), sets FinderClass and
// overrides the virtual operations that differ. Its entry form (which
// implements TDocEntryHost) creates and owns it.
//
// Numbering and ids: a new header shows the id (GetEntityID) and number
// (GetDocNum) that the server gives with commit 0, which reserve nothing;
// every save takes the real ones with commit 1 inside the save's server
// transaction (the server serialises the counters until the commit), so
// concurrent sessions get distinct values and a failed save takes none.
//
// Save: one server transaction holds the numbering, the before-hook
// (DocBeforeUpdates), the deltas of every registered dataset, the inventory
// record of a first approval of a stock-moving type (once per document:
// the record header is unique on ObjType and DocEntry), the after-hook
// (DocAfterUpdates) and, for a just-approved postable document without a
// voucher, AutoPost. Any failure rolls all of it back and puts the
// datasets' pending changes back, so the user can correct and save again.
// Only a conflict of the apply (a row changed by another session) is told
// as "其他用户已修改凭证。" ("其他用户已修改参照凭证。" for a new document);
// every other failure keeps its own text.
//
// The virtual operations are declared in slot order. The line arithmetic,
// the quantity and price handlers and the header totals live in
// documents/entry/EntryLines.cpp and documents/entry/DocTotals.cpp; operations whose
// bodies belong to later modules (line commands, look-up dialogs, batch
// and serial records, the other field-change handlers) are empty hooks
// here.

#include "documents/entry/EntryDM.h"
#include "platform/core/Decimal.h"
#include "platform/core/Variant.h"
#include "platform/data/ClientDataSet.h"

#include <QList>
#include <QPointer>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <span>

class IQXDocActions;
class IQXRowActions;
class TDocFindForm;
class TForestockListForm;
class TSelPartUnitForm;
class TSelPartnerForm;
class TPartnerInfoForm;
class TLinkmanInfoForm;
class TSelTradePartForm;
class TDataRowImportForm;
class TBatchSerialRecords;
class TEntryFeeForm;
class TPriceHistoryForm;
class QWidget;

namespace platform::ui {
class GridView;
}
namespace DocumentActions {
template <class Module>
class ModuleActions;
}
namespace EntrySave {
struct EntryFlags;
}

// What the data module asks of its owning entry form. The trade document
// entry form implements it; a module whose owner does not runs without a
// form (titles, edit modes and shell actions are then only kept).
class TDocEntryHost {
public:
    virtual ~TDocEntryHost() = default;
    // The form's window (parent of the module's dialogs and of modules
    // opened from the document).
    virtual QWidget* HostWidget() = 0;
    // The form's window handle as the shell's OpenModule takes it.
    virtual int HostHandle() const = 0;
    virtual QString HostTitle() const = 0;
    virtual void SetHostTitle(const QString& title) = 0;
    virtual void SetHostSubTitle(const QString& subTitle) = 0;
    // The form's access level for the object type (1 full, 2 draft, 3 read
    // only, 0 none).
    virtual int HostAccessLevel() const = 0;
    // Enables and disables the shell's actions for the document's state.
    virtual void RefreshShellActions() = 0;
    // 1 browse, 2 insert, 3 edit (the form base's editor styles).
    virtual void SetHostEditMode(int mode) = 0;
    virtual void SetLineGridReadOnly(bool readOnly) = 0;
    // The form's first header control and the first visible grid column.
    virtual void FocusFirstInput() = 0;
    // The form's own check before a save (true in the base form).
    virtual bool MaySave() = 0;
    // The line grid view; null while the form has none.
    virtual platform::ui::GridView* LineView() const = 0;
    // Detaches (true) and reattaches (false) the line grid from cdsItem.
    virtual void DetachLineGrid(bool detach) = 0;
    // True while the shell's module parameters are applied to the new form.
    virtual bool ApplyingParams() const = 0;
    // Cleared: the framework frees the new form instead of showing it.
    virtual void SetMayShow(bool mayShow) = 0;
    // The default .its column layout file of the line view; empty when none.
    virtual QString DefaultLayoutPath() const = 0;
    // Writes the line view's column layout to the file.
    virtual void SaveLineLayout(const QString& path) = 0;
    // Hides the cost and price columns the session may not see.
    virtual void HideCostAndPriceColumns() = 0;
    // A line display mode was added (its number).
    virtual void DisplayModeAdded(int mode) = 0;

    // ---- line summary (documents/entry/EntryLineCommands.cpp)
    // The summary grid view (null while the form has none) and the summary
    // layout file of the line view (.itx; empty when none).
    virtual platform::ui::GridView* SummaryView() const { return nullptr; }
    virtual QString SummaryLayoutPath() const { return QString(); }
};

class TDocEntryDM : public TEntryDM {
public:
    struct PartnerSide;
    struct ItemSide;
    struct FeeSide;
    // owner: the entry form (a TDocEntryHost) or any other object. partner,
    // items and fees: the document's side (customer, sales items and sales
    // fees; supplier, purchase items and purchase fees), kept by
    // reference; null for a module without.
    TDocEntryDM(QObject* owner, int objType, const PartnerSide* partner = nullptr, const ItemSide* items = nullptr,
                const FeeSide* fees = nullptr);
    ~TDocEntryDM() override;
    TDocEntryDM(const TDocEntryDM&) = delete;
    TDocEntryDM& operator=(const TDocEntryDM&) = delete;

    // Titles of the object types: as the constructor sets them (column 1)
    // and as SetObjType sets them (column 2); empty for any other type.
    static QString ConstructorTitle(int objType);
    static QString ObjTypeTitle(int objType);
    // Object types that produce GL vouchers.
    static bool IsPostableType(int objType);
    // Object types that write an inventory record at their first approval
    // (invoices and credit notes only when they are no pre-invoice).
    static bool IsStockMovingType(int objType, bool preInvoice);
    // The state number of a DocStatus code (CG 1, CH 2, AC 3, CA 4, CL 5),
    // 0 for any other code.
    static int StateOf(const QString& docStatus);

    // ---- virtual operations, in slot order
    // A failure leaves its message in ValidationText.
    virtual bool ValidateDocument() { return true; }
    // Header open, state 1, ready and not loading.
    virtual bool CanEdit();
    // Unsaved changes of the header, the pay info or real lines (blank rows
    // never count; closed and cancelled documents only through the header
    // flag); pad: the blank rows come back afterwards.
    virtual bool IsModified(bool pad);
    virtual bool KeepLinesReadOnly() { return true; }
    // Qty - OpenQty of the current line, exact; 0 for a line in state "0"
    // or "N".
    virtual platform::Decimal ClearedQty();
    // After a quantity change (reprice: the module may take a price of the
    // new quantity); nothing in the base.
    virtual void RepriceForQuantity(bool reprice) { (void)reprice; }
    virtual void DeleteAllLines();
    virtual void UpdateLineEditing();
    virtual void UpdateFormEditState();
    // Line arithmetic (documents/entry/EntryLines.cpp) and header totals
    // (documents/entry/DocTotals.cpp).
    // Takes the current line out of the totals and empties its fields.
    virtual void ClearLine();
    // The tax of the fee lines (cdsExpns) in local and document currency (0
    // and 0 without a fee side); reconvert: their document-currency amounts
    // follow DocRate first.
    virtual void SumExpenseTax(platform::Decimal& taxSum, platform::Decimal& taxSumFC, bool reconvert);
    virtual void BlankZeroHeaderFields();
    virtual void BlankZeroLineFields();
    // The quantity from the current line's factors; a quantity below the
    // cleared one is refused.
    virtual void QtyFromFactors(QString& errorText, bool& error);
    // Recomputes the current line from its quantity and amount (or price).
    virtual void RecalcLine();
    // Discount amounts, document total, rounding, advance, balances.
    virtual void CalcDocTotals();
    // The current line into or out of the header sums; a row behind the
    // counted lines is not in them (it enters when it is counted). recalc:
    // CalcDocTotals follows.
    virtual void AddLineToTotals(bool recalc = true);
    virtual void RemoveLineFromTotals(bool recalc = true);
    virtual void LoadContacts() {}
    // After a line was filled at the first blank row.
    virtual void CountNewLine();
    // Spreads the fee lines over the counted lines (DistrbSum, DistrbSumFC)
    // by each fee's DistrbMthd; nothing without a fee side.
    virtual void DistributeExpenses();
    // Hands the saved document to posting; runs inside the save's
    // transaction, a failure undoes the save.
    virtual void AutoPost() {}
    // The source document's line into the current line (documents/
    // entry/EntrySources.cpp); the caller recomputes the line afterwards.
    virtual void CopySourceLine(platform::ClientDataSet& source, bool useDocumentRate);
    virtual void ClearLineFollowUpQty() {}
    // The item in cdsPublic into the current line (the side's FillItemLine).
    virtual void ItemChanged() { FillItemLine(); }
    // The current line into the one-row buffer (every writable field).
    virtual void CopyLineToBuffer();
    // The buffer into the current line, without the copied line's source and
    // follow-up references and processed quantities (a copy is a new line).
    virtual void PasteLineFromBuffer();
    virtual void EnterMultiQty();
    virtual void FillSupplierPartFields(platform::ClientDataSet& row);
    virtual void FillCustomerPartFields(platform::ClientDataSet& row);
    // The finder restricted by a fixed condition (the caller's own SQL).
    virtual void FindWithCondition(const QString& condition);
    // Batch and serial records of the lines (documents/entry/EntryBatchSerial.cpp).
    virtual void WriteLineBatchRecord();
    virtual void WriteLineSerialRecord();
    virtual void PostBatchSerialRecords();
    virtual void OpenDocument(int docEntry);
    // Raises the rights, closed-period and validation failures; answers
    // false for a silent refusal (validation without text, the form's
    // MaySave); other failures are rolled back and raised with their text.
    virtual bool SaveDocument();
    virtual void FindDocument();
    virtual void NewDocument();
    virtual void DeleteDocument();
    virtual void CancelDocument();
    virtual void RestoreDocument();
    virtual void CloseDocument();
    virtual void CopyDocument() {}
    virtual void FirstDocument();
    virtual void PriorDocument();
    virtual void NextDocument();
    virtual void LastDocument();
    virtual void PickSupplierItems();
    virtual void PickCustomerItems();
    // Line commands (documents/entry/EntryLineCommands.cpp). Processing fees from the
    // customer's fee prices of the line's property values.
    virtual void UpdateLineProcessingFees();
    virtual void EnterBatchInfoPrice();
    virtual void DistributeQtyByWeight();
    // The real lines to an Excel, HTML, XML or text file.
    virtual void ExportLines();
    // The row import dialog; after OK TakeImportedLines.
    virtual void ImportLines();
    virtual void BatchInputPartnerItems();
    // Inserts a line above the current one, appends one at the first blank
    // row, deletes the current line, copies it below itself (amendments:
    // after the last line).
    virtual void InsertLine();
    virtual void AppendLine();
    virtual void DeleteLine();
    virtual void CopyLine();
    virtual void CopyCellFromAbove() {}
    virtual void CopyCellFromBelow() {}
    virtual void ShowRowDetails() {}
    virtual void ExtraDocumentCommand() {}
    // The shell's stock enquiry of the current line's item and plant.
    virtual void ShowItemInfo();
    // The document column set-up dialog over the line view.
    virtual void ShowDocumentSetup();
    virtual void ShowGrossProfit() {}
    virtual void ShowPayType() {}
    virtual void CalcVolumeWeight() {}
    virtual void ShowTransactionJournal() {}
    virtual void EditDocumentPrint() {}
    virtual void ShowLastPrice() {}
    // The current line's source (BaseType, BaseEntry) and follow-up
    // (TargetType, TargetEntry) document, opened through the shell.
    virtual void OpenBaseDocument();
    virtual void OpenTargetDocument();
    virtual void NewContact() {}
    virtual void ShowContacts() {}
    // Approval ("保存为正文"); failures restore the status and are shown as
    // a warning.
    virtual void AuditDocument();
    virtual void UndoApproval() {}
    virtual void ShowStateReport() {}
    virtual void ShowSerialReport() {}
    virtual void ShowBatchReport() {}
    // Asks for a name and adds a named line display mode (cdsItShow).
    virtual void NewLineDisplayMode();
    virtual void ShowPriceWindow();
    // The lines condensed into cdsSum by the summary layout file
    // (documents/entry/EntryLineCommands.cpp).
    virtual void BuildLineSummary();
    // The forecast stock of the current line's item in its plant.
    virtual void ShowForecastStock();
    // The header's GL voucher (documents/entry/DocServices.cpp).
    virtual void OpenLinkedVoucher();
    virtual void BeforeUnitChange() {}
    virtual void AfterUnitChange() {}
    // The unit picker of the current line's pack unit and unit
    // (documents/entry/EntryLookups.cpp); after a pick ApplyPackUnit / ApplyLineUnit.
    virtual void ChangePackUnit();
    virtual void ChangeLineUnit();
    virtual void LineHook() {}
    // Field-change handlers of the line editors: the editor's value (which
    // the handler may replace), an error text and a refusal flag.
    // (documents/entry/EntryLines.cpp; an empty value counts as 0.)
    virtual void QtyChanged(platform::Variant& value, QString& errorText, bool& error);
    virtual void PackQtyChanged(platform::Variant& value, QString& errorText, bool& error);
    virtual void PackUMRateChanged(platform::Variant& value, QString& errorText, bool& error);
    virtual void WastageQtyChanged(platform::Variant& value, QString& errorText, bool& error);
    virtual void TaxCodeChanged(const platform::Variant& taxCode);
    virtual void ItCurChanged(const QString& currency);
    virtual void InfPriceChanged(platform::Variant& value, QString& errorText, bool& error);
    virtual void FeePriceChanged(platform::Variant& value, QString& errorText, bool& error);
    virtual void FixPriceChanged(platform::Variant& value, QString& errorText, bool& error);
    virtual void LineDiscPrcntChanged(platform::Variant& value, QString& errorText, bool& error);
    virtual void PriceChanged(platform::Variant& value, QString& errorText, bool& error);
    virtual void TaxPriceChanged(platform::Variant& value, QString& errorText, bool& error);
    virtual void ItTotalFCChanged(platform::Variant& value, QString& errorText, bool& error);
    virtual void TaxTotalFCChanged(platform::Variant& value, QString& errorText, bool& error);
    virtual void DistrbSumFCChanged(platform::Variant& value, QString& errorText, bool& error);
    // A typed unit: the item's unit of that code or name, else refused
    // (documents/entry/EntryLookups.cpp).
    virtual void UnitEntered(platform::Variant& value, QString& errorText, bool& error);
    // A typed bar code: only the edit test.
    virtual void CodeBarsEntered(platform::Variant& value, QString& errorText, bool& error);
    // The typed batch date sets the other from BatchDays; empty clears both
    // (documents/entry/DocServices.cpp).
    virtual void BatchBeginEntered(platform::Variant& value, QString& errorText, bool& error);
    virtual void BatchEndEntered(platform::Variant& value, QString& errorText, bool& error);
    // Header handlers (documents/entry/DocTotals.cpp).
    virtual void IncludeTaxChanged();
    virtual void NumberingChanged(int numCa);
    // The currency's row in cdsPublic (the form runs OpenCurrency first; a
    // missing row is looked up); an unknown code changes nothing.
    virtual void DocCurChanged(const QString& currency);
    virtual void DocRateChanged(platform::Variant& value, QString& errorText, bool& error);
    virtual void AdvanRatChanged(platform::Variant& value, QString& errorText, bool& error);
    virtual void AdvanceFCChanged(platform::Variant& value, QString& errorText, bool& error);
    virtual void DocPaymentChanged(platform::Variant& value, QString& errorText, bool& error);
    virtual void DocGatheringChanged(platform::Variant& value, QString& errorText, bool& error);
    virtual void DocTotalChanged(platform::Variant& value, QString& errorText, bool& error);
    virtual void DiscPrcntChanged(platform::Variant& value, QString& errorText, bool& error);
    virtual void DiscSumChanged(platform::Variant& value, QString& errorText, bool& error);
    virtual void RoundingChanged(platform::Variant& value, QString& errorText, bool& error);

    // ---- non-virtual operations
    // A value typed into a factor column (Factor0 to Factor9) into its
    // field (blank as empty), then QtyFromFactors.
    void ApplyColumnValue(const QString& fieldName, const platform::Variant& value, QString& errorText, bool& error);
    // The counted lines' round(TaxPrcnt/100 x ItTotalFC, DeciDigit), without
    // the header discount.
    platform::Decimal SumLineTaxFC();
    // Rewrites every counted line's tax for a header discount rate (a
    // fraction); answers the new sums of TaxSum and TaxSumFC.
    struct TaxSums {
        platform::Decimal local;
        platform::Decimal fc;
    };
    TaxSums ApplyHeaderDiscountToLineTax(const platform::Decimal& rate);
    // Binds the line fields of the trade document grid columns (Qty,
    // PackQty, PackUMRate, Factor0-9, WastageQty, InfPrice, FeePrice,
    // FixPrice, DiscPrcnt, Price, TaxPrice, ItTotalFC, TaxTotalFC,
    // DistrbSumFC, TaxID, ItCur) and the header editors' fields (DocCur,
    // DocRate, DocTotalFC, RoundingFC, IncludeTax, NumCa, DiscPrcnt,
    // DiscSumFC, AdvanRat, AdvanceFC, DocPaymentFC, DocGatheringFC) to their
    // handlers: a typed text runs the handler, a refusal throws its text.
    // Call after the datasets were opened (again).
    void BindLineEditors();
    void BindHeaderEditors();
    // The shell's "add": asks "凭证已被修改，继续将取消本次修改？" before it
    // drops a changed document, then NewDocument.
    void AppendDocument();
    // Stores the type, sets the form's title from ObjTypeTitle (any other
    // type keeps the form's caption) and the postable flag.
    void SetObjType(int objType);
    // Reopens every registered dataset with "WHERE DocEntry = <id>", then
    // the pay-info row; LineCount becomes the line rows.
    void LoadDocument(int docEntry);
    // Blank rows: drops the rows after LineCount; pads the line dataset to
    // MinRowCount (one blank row more after the last line of an editable
    // draft).
    void TrimItemRows();
    void PadItemRows();
    void SetMinRowCount(int rows);
    int MinRowCount() const { return m_minRowCount; }
    // Disables (true) or enables (false) the controls of every registered
    // dataset; enabling refreshes the form's edit state and line editing.
    void SetControlsDisabled(bool disabled);
    bool ControlsDisabled() const { return m_frozen; }
    // Posts every registered dataset in insert or edit state.
    void PostPendingEdits();
    // Trims, validates and pads again; the result of ValidateDocument.
    bool ValidateForSave();
    // The edit check of a save: false (after the warning "系统禁止修改/删除
    // 他人填制凭证。") when ModifyLimit is on and a saved document was made
    // by another user.
    bool CheckEditAllowed();
    // Opens the navigation list when it is closed and has a provider.
    void OpenNavigation();

    // ---- look-ups into cdsPublic (texts enter as quoted literals)
    void OpenCurrency(const QString& code);
    void OpenTax(int taxID);
    void OpenBuyItem(int partID, const QString& plant);
    void OpenSalesItem(int partID, const QString& plant);
    // At most two sales items matching the text (two: ambiguous).
    void FindSalesItems(const QString& text, const QString& plant);
    // Items whose code starts with the text, whose description contains
    // it, or whose EAN code, search key or SWW data equals it, of the plant
    // or of none, for sale.
    static QString ItemSearchWhere(const QString& text, const QString& plant);

    // ---- look-ups of the line grid and the customer editors
    // (documents/entry/EntryLookups.cpp; texts enter as quoted literals, ids as numbers)
    // The picker of the property column (DefProp0..9) whose button was
    // pressed: the item's value list, or the check item's values.
    void PickPropValue(const QString& fieldName);
    // A typed property value: a code becomes its value; a value not in the
    // list is refused for a check-item property and where PartDefCheck
    // requires a known value, else kept with a status warning.
    void PropValueEntered(const QString& fieldName, platform::Variant& value, QString& errorText, bool& error);
    // Customers whose code begins with the text or whose name contains it.
    static QString CustomerSearchWhere(const QString& text);
    void OpenCustomer(int customerID);
    // At most two customers (two: not unique), latest sale first; the extra
    // condition (the caller's own SQL) applies to the whole search.
    void FindCustomers(const QString& text, const QString& extraCondition);
    // Makes the finder once and gives it the fixed condition.
    void SetFinderCondition(const QString& condition);
    // The unit picker, made on first use and kept.
    TSelPartUnitForm* GetUnitPicker();
    // A picked unit of the current line: the quantity converted, the pack
    // quantity or rate following, the prices keeping the line's amount.
    void ApplyLineUnit(const QString& unit, const QString& unitName);
    // A picked pack unit: the pack quantity converted, the pack rate anew.
    void ApplyPackUnit(const QString& packUnit, const QString& packUnitName);

    // The typed texts of UMName (UnitEntered), CodeBars (CodeBarsEntered)
    // and DefProp0..9 (PropValueEntered) run their handlers; a refusal
    // raises its text. BindLineEditors ends with it.
    void BindLookupEditors();
    // The buttons of the view's UMName, PackUMName and DefProp0..9 columns
    // open their pickers (ChangeLineUnit, ChangePackUnit, PickPropValue).
    void BindLookupColumns(platform::ui::GridView& view);

    // ---- line commands (documents/entry/EntryLineCommands.cpp)
    // The rows of a row import become lines after the last one (clearAll:
    // the lines are deleted first, not for amendments; takePrices: the
    // rows' prices are taken).
    void TakeImportedLines(platform::ClientDataSet& rows, bool clearAll, bool takePrices);
    // The fee-price rows of a customer up to a date as the fee update reads
    // them (QX_DMCustomerFeePrice), into rows.
    static void OpenFeePrices(platform::ClientDataSet& rows, int customerID, const platform::DateTime& feeDate);

    // ---- command interfaces (client/IQXActions.h): each method runs its
    // operation. RowActions answers IQXDataActions too.
    IQXRowActions& RowActions();
    IQXDocActions& DocActions();

    // ---- module state
    // 1 CG, 2 CH, 3 AC, 4 CA, 5 CL or restricted view, 0 none.
    int DocState() const { return m_stateCode; }
    int CurrentEntry() const { return m_currentEntry; }
    bool Ready() const { return m_ready; }
    bool Loading() const { return m_loading; }
    bool Modified() const { return m_modified; }
    bool Postable() const { return m_postable; }
    bool LineEvents() const { return m_lineEvents; }
    // The owning entry form; null when the owner is none.
    TDocEntryHost* Host() const { return m_host; }
    TDocFindForm* Finder() const { return m_finder; }

    // A typed partner code matches only the partners meeting this
    // condition (the module's own SQL; empty: every partner); with
    // FirstPartnerMatch several matches take the first one found instead
    // of opening the picker (PartnerCodeEntered).
    QString PartnerCodeCondition;
    bool FirstPartnerMatch = false;
    // Set by modules and by the operations before a save.
    QString FinderCondition;
    QString StockMark = QStringLiteral("+");
    bool AppendBlankRow = true;
    bool ImmediateStock = false;
    bool PostAfterSave = false;
    bool RunAfterHook = false;
    bool UseServerHooks = false;
    bool Amendment = false;
    int ApprovedLines = 0;
    // The server routines an order's change runs around the base's apply,
    // in the save's transaction ("exec <begin> <DocEntry>" before,
    // "exec <end> <DocEntry>" after); empty: the type has no change.
    QString ChangeBeginRoutine;
    QString ChangeEndRoutine;
    // Set by the entry form while its line summary page is shown.
    bool SummaryViewActive = false;
    QString ValidationText;
    // The finder's class; the finder is made once, owned by the module.
    std::function<TDocFindForm*(QWidget* owner)> FinderClass;

    platform::ClientDataSet cdsCause{QStringLiteral("cdsCause")};
    // One-row copy of a line.
    platform::ClientDataSet cdsLineBuffer{QStringLiteral("cdsLineBuffer")};

protected:
    // The document may save in one server call (EntrySave::EntrySteps::oneCall)
    // when no batch or serial record and no before-apply handler needs the
    // separate calls; a module whose save runs server work around the base's
    // apply (a routine bracket) says no here while that work is due.
    virtual bool SavesInOneCall() const { return true; }
    // With ImmediateStock: whether the current line of cdsItem goes into
    // or out of stock, so the approving save writes its batch and serial
    // records (every line by default).
    virtual bool LineMovesStock() const { return true; }
    // The header's defaults when cdsEntry appends a row.
    void EntryAfterInsert() override;
    // The document's flags as the save (documents/entry/EntrySave.h) takes
    // them.
    EntrySave::EntryFlags SaveFlags() const override;
    void ItemAfterInsert();
    void ItemAfterScroll();
    // The state changes of cancel, restore and close once allowed
    // (StateStepAllowed): the new status saved; a failed save sets the
    // state back and warns.
    void ChangeState(const QString& status, const QString& statusDesc, int stateOnFailure);
    // CanEdit with access, on a real line (not a blank row).
    bool CanEditLines();
    // Closed-period check of save and audit.
    void CheckClosedPeriod() const;
    void SetSubTitle(const QString& text);
    void SetTitle(const QString& text);
    void Navigate(int step);
    // Line arithmetic helpers (documents/entry/EntryLines.cpp). BeginLineChange:
    // false (nothing done) when the line cannot be edited; else the line is
    // out of the totals and in edit state. EndLineChange: RecalcLine, the
    // line back into the totals (CalcDocTotals), DistributeExpenses.
    bool LineEditable();
    bool BeginLineChange();
    void EndLineChange(bool distribute);
    // ItTotalFC := Price x Qty, kept exact for RecalcLine.
    void SetAmountFromPrice();
    void SetQuantity(const platform::Decimal& qty, const platform::Decimal& cleared);
    void FollowQuantity(const platform::Decimal& qty, const QString& calCase);
    void PriceFromFix(const platform::Decimal& fix);
    void InfOrFeePriceChanged(const char* field, platform::Variant& value);
    void AmountChanged(const platform::Decimal& amountFC, const char* shownField, platform::Variant& value);
    void RecalcGrossProfit(const platform::Decimal& q, const platform::Decimal& itTotal, const platform::Decimal& dr,
                           int dd);
    void RunEditorHandler(void (TDocEntryDM::*handler)(platform::Variant&, QString&, bool&), const QString& text);
    // Header helpers (documents/entry/DocTotals.cpp).
    bool LineCounted() const;
    void MoveLineInTotals(int sign, bool recalc);
    // The whole-document frame: FReady and FLineEvents off, the line
    // controls disabled, the current line kept; restored also on failure.
    void WalkCountedLines(const std::function<void(int row)>& step);
    // The document fees, one engine for both sides of trade
    // (documents/entry/DocFees.cpp): the fee lines' tax in local and
    // document currency (reconvert: their document amounts follow the
    // header's DocRate first, FeeDistribution::RecomputeAtRate), and their
    // spread over the counted lines into DistrbSum and DistrbSumFC
    // (FeeDistribution::DistributeFees; byWeight: "W" by the lines'
    // Weight1, the purchase side's rule; else "W" puts the fee on the last
    // line, as the sales lines carry no weight the fee may follow).
    void SumFeeLineTax(platform::ClientDataSet& fees, platform::Decimal& taxSum, platform::Decimal& taxSumFC,
                       bool reconvert);
    void SpreadFeeLines(platform::ClientDataSet& fees, bool byWeight);
    // What both sides of trade do alike (documents/entry/DocTradeSide.cpp):
    // PutPublicItemIntoLine: the item in cdsPublic into the current line (a
    // row other than the first blank one is emptied first), ItemChanged,
    // the amounts, and a new line counted. TakePickedItems: the picked items
    // as lines from the current row on (open: the side's item look-up into
    // cdsPublic), without line events, the current row kept, the fees
    // spread once after, also on failure. ApplyContactRow: the contact of
    // the list into LinkMan and LinkPhone (-1: nothing chosen; a missing id
    // clears both). HandToShellPosting: the header, lines and fees to the
    // shell's PostDocument. CheckTradeLine: the checks of the current line
    // both sides make first (total, quantity, free quantity, with wastage
    // the wastage quantity, with plant the place of business, the required
    // properties), false with the text in ValidationText; lead names the
    // line ("第N行" + description + item word).
    void PutPublicItemIntoLine();
    void TakePickedItems(const QList<int>& partIDs, const std::function<void(int partID)>& open,
                         QString& firstPartCode);
    void ApplyContactRow(platform::ClientDataSet& contacts, int linkManID);
    void HandToShellPosting(platform::ClientDataSet& fees);
    struct LineCheckRules {
        bool wastage = false;
        bool plant = false;
    };
    bool CheckTradeLine(const QString& lead, const LineCheckRules& rules);
    // The save's walk of both sides' line checks: the current line's
    // pending edit posted, then check(lead) on each real line (up to
    // LineCount) from the first, cdsItem standing on it, lead "第" ItNum
    // "行" ItDesc + the item word. No line: false with
    // EntryData::NoLinesText() in ValidationText; else false at the first
    // failing check (its text in ValidationText), true after the last.
    bool WalkTradeLines(const std::function<bool(const QString& lead)>& check);
    void SetHeaderTax(const TaxSums& lines);
    std::optional<platform::Decimal> AdvanceInput(const platform::Variant& value, bool rate);
    void PaidAmountChanged(const char* field, const char* localField, platform::Variant& value, QString& errorText,
                           bool& error);
    void ConvertLinesToRate(const QString& oldCur, const QString& newCur, const platform::Decimal& rate,
                            bool allLinesOfOldCur);
    // The current line's TaxSum and TaxSumFC from its ItTotal for a header
    // discount rate (a fraction); answers TaxSum.
    platform::Decimal SetLineTax(const platform::Decimal& discountRate);
    // The net price a handler set (or a whole-document change keeps) as
    // num / den, exact; RecalcLine takes it in place of amount / quantity.
    struct PriceFraction {
        platform::Decimal num;
        platform::Decimal den;
    };
    std::optional<PriceFraction> m_pendingPrice;

    int m_minRowCount = 0;
    // Set while DeleteLine and DeleteAllLines delete a line they took out of
    // the totals themselves: a module's before-delete handler leaves the
    // totals alone then.
    bool m_lineLeftTotals = false;
    bool m_ready = false;
    bool m_loading = false;
    bool m_frozen = false;
    bool m_modified = false;
    bool m_postable = false;
    bool m_lineEvents = false;
    bool m_savedLineEvents = false;
    TDocEntryHost* m_host = nullptr;
    TDocFindForm* m_finder = nullptr;
    // Dialogs of the look-ups and line commands, made on first use; children
    // of the form (or of none), freed with the module unless freed before.
    QPointer<TSelPartUnitForm> m_unitPicker;
    QPointer<TForestockListForm> m_forecast;
    QPointer<TDataRowImportForm> m_importForm;
    // The rows of a line command: post the current line, wait state,
    // controls off, blank rows trimmed; at the end (also after a failure)
    // padded again, controls on, shell actions refreshed.
    struct LineCommand;
    // The frame of the row commands: a LineCommand (documents/entry/
    // DocLineFrame.h); wholeDocument makes no difference.
    std::unique_ptr<LineFrame> OpenLineFrame(bool wholeDocument) override;
    DocumentActions::ModuleActions<TDocEntryDM>& Actions();
    std::unique_ptr<DocumentActions::ModuleActions<TDocEntryDM>> m_actions;

    // ---- payment terms, payment details and address dialogs
    // (documents/entry/DocPayTerms.cpp)
public:
    // The term of CDS_PayTerm into the header while CanEdit: its two
    // percentages, TaxDate and DueDate from DocDate by the term's case, and
    // PayTermText where the header has it. A code the list does not hold
    // changes nothing.
    void ApplyPayTerm(int payTerm);
    // The payment-term dialog over the header; "确认" in an editing mode of a
    // draft writes term, percentages, the dialog's two dates and the text.
    void ShowPayTermDialog();
    // The header's term text (the fee percentage takes no part in it).
    static QString BuildPayTermText(int payTermCase, int discDays, int dueDays, const platform::Decimal& discPrcnt,
                                    const platform::Decimal& feePrcnt);
    // The address of ShipToID / PayToID (> 0) in the address dialog.
    void ShowShipToAddress();
    void ShowPayToAddress();
    // The payment details of PayID (a new row proposes a new PayID and the
    // document date); "确认" in an editing mode of a draft writes them back.
    void ShowPayInfo();
    // The entry form's edit mode (1 browse, 2 the editors tagged 1, 3 every
    // editor); without a form the one UpdateFormEditState would set.
    int HostEditMode() const;
    // The edit mode of the document's state and the access level.
    int FormEditMode() const;

public:
    // ---- services of the document modules (documents/entry/DocServices.cpp)
    // A new document date: a number of the header's class for it (unless
    // typed by hand) and TaxDate moved up to it when it passes TaxDate.
    // RenumberForDate only while CanEdit; SetDocDate also writes DocDate.
    void RenumberForDate(const platform::Variant& date);
    void SetDocDate(const platform::Variant& date);
    // The line volume from its dimensions (an empty value counts as 0), or
    // typed (the dimensions cleared); the fees follow. Only while CanEdit.
    void LengthEntered(const platform::Variant& value);
    void WidthEntered(const platform::Variant& value);
    void HeightEntered(const platform::Variant& value);
    void VolumeEntered(const platform::Variant& value);
    // Volume := Length1 x Width1 x Height1 rounded to 2 decimals.
    void CalcLineVolume();
    // Look-ups into cdsPublic for the purchase modules and the account
    // editors; texts enter as quoted literals.
    void FindBuyItems(const QString& text, const QString& plant, bool firstOnly);
    void OpenSupplier(int supplierID);
    static QString SupplierSearchWhere(const QString& text);
    void FindSuppliers(const QString& text, const QString& extraCondition);
    void FindAccount(const QString& text, const QString& extraCondition);
    // An account held on the header: the fields it is written to and the
    // typed look-up's condition beyond a leaf account (empty: any leaf
    // account).
    struct HeaderAccount {
        const char* id;
        const char* code;
        const char* name;
        const char* condition;
    };
    // The cash or bank account of an amount paid or received at once
    // (PayAcctID, AcctCode, AcctName); its picker lists the leaf accounts
    // of CashAccounts() (QX_BMListAccounting's condition).
    static const HeaderAccount PaymentAccount;
    static QString CashAccounts();
    // id, code, name := the account row's AcctID, AcctCode, FullName.
    void TakeHeaderAccount(const HeaderAccount& fields, const platform::ClientDataSet& account);
    // A typed account text: empty clears the three fields; else the first
    // leaf account under the condition, in code order, whose code is the
    // text or whose name contains it; none answers false with errorText
    // "输入会计科目不存在" and keeps the account the header has.
    bool HeaderAccountEntered(const HeaderAccount& fields, const QString& text, QString& errorText);
    // The current line's source reference cleared (a set BaseType stays).
    void ClearBaseReference();
    // Amendment mode: the lines up to LineCount are approved ones.
    void SetAmendment(bool on);

    // The order change of an approved document. BeginAmendment: full
    // access on a stored document (state 3): the document editable in
    // memory (state 1), amendment on with the present lines locked, the
    // controls off while the rows are trimmed and padded again;
    // `partnerBalance` writes the header's partner balance. Answers whether
    // it began.
    bool BeginAmendment(const std::function<void()>& partnerBalance);
    // "订单变更" of an order: BeginAmendment with the header's partner
    // balance (the side's balanceField) := the partner's row (by the side's
    // idField, through provider into lookup, the module's look-up dataset)
    // ownBalance (CustBalance / SuppBalance) + DlvBalance - ReturnBalance -
    // LoanBalance - Advance, exact; nothing is written when the partner has
    // no row. closeLookup: the look-up is closed once the balance is
    // written.
    bool BeginPartnerAmendment(platform::ClientDataSet& lookup, const QString& provider, const char* ownBalance,
                               bool closeLookup);
    // True while the current line is a locked line of amendment.
    bool CurrentLineLocked() const;
    // "撤销行" on a locked line: "C" untouched, "A" back to "N" without a
    // question, any other "A" after "确认撤销第n行<desc><item word>？".
    void CancelAmendedLine();
    // After a save of an amendment: when the document was stored, the
    // amendment ends and the document is approved again (state 3).
    void EndStoredAmendment(bool stored);
    // In amendment with change routines: the base's apply between them.
    void ApplyDocumentUpdates() override;

private:
    // The number of class numCa for date: a fresh one for an unsaved
    // header, else the server's changed number from the saved values.
    QString NumberForDate(int numCa, const platform::DateTime& date);
    void RenumberAt(const platform::DateTime& date);
    void DimensionEntered(const char* field, const platform::Variant& value);
    TBatchSerialRecords& Records();
    std::shared_ptr<TBatchSerialRecords> m_records;

private:
    struct HeaderDialogs;
    struct HeaderDialogsDeleter {
        void operator()(HeaderDialogs* dialogs) const;
    };
    HeaderDialogs& GetHeaderDialogs();
    void ShowAddress(const char* idField);
    // The dialogs' results are written only in an editing mode of a draft.
    bool HeaderWritable() const;
    std::unique_ptr<HeaderDialogs, HeaderDialogsDeleter> m_headerDialogs;

    // ---- batch line entry (documents/entry/DocBatchEntry.cpp): the quantity
    // spread (EnterMultiQty), the price batch (EnterBatchInfoPrice), lines
    // from the partner's items (BatchInputPartnerItems, Pick...Items) and a
    // line's partner item number (Pick...Part, ...PartNumEntered).
public:
    void BatchInputSupplierItems(int supplierID, platform::ui::GridView* lineView);
    void BatchInputCustomerItems(int customerID, platform::ui::GridView* lineView);
    void PickSupplierPart(int supplierID, int partID);
    void PickCustomerPart(int customerID, int partID);
    // The validator of the line's partner item number column.
    void SupplierPartNumEntered(platform::Variant& value, QString& errorText, bool& error, int partID, int supplierID);
    void CustomerPartNumEntered(platform::Variant& value, QString& errorText, bool& error, int partID, int customerID);
    // The steps after the dialogs' OK, for every caller: the copy's
    // quantities back into the lines by DocIt; one list price into every
    // line; the rows of a partner's item list (allItems: also those without
    // a quantity are not skipped; prices: the listed prices converted) or
    // the marked rows (SelTag) of a pick list appended as lines.
    void TakeSpreadQuantities(platform::ClientDataSet& copy);
    void ApplyBatchPrice(const platform::Decimal& price);
    void TakePartnerItems(platform::ClientDataSet& rows, bool customer, bool allItems, bool prices);
    void TakeMarkedItems(platform::ClientDataSet& rows, bool customer);

protected:
    // A new line at the end from an item of the partner list, read from
    // the purchase (supplier) or sales item list of the session's plant.
    void AppendPartnerLine(int partID, bool customer);
    // A filled line posted, recomputed and into the totals, counted.
    void FinishNewLine();
    // The batch frame around step; afterwards the cursor on row backTo (0:
    // the first line).
    void RunLineBatch(const std::function<void()>& step, int backTo);

private:
    struct BatchDialogs;
    struct BatchDialogsDeleter {
        void operator()(BatchDialogs* dialogs) const;
    };
    BatchDialogs& GetBatchDialogs();
    bool BatchAllowed();
    void BatchInputItems(bool customer, int partnerID, platform::ui::GridView* lineView);
    void PickPartnerItems(bool customer);
    // The single partner item picker on a condition: the picked row, or
    // null on Cancel.
    platform::ClientDataSet* PartPicker(bool customer, const QString& condition);
    void FillPartnerFields(platform::ClientDataSet& row, const char* numberField);
    void PartnerPartNumEntered(bool customer, platform::Variant& value, QString& errorText, bool& error, int partID,
                               int partnerID);
    // A counted line out of the totals, changed, its amount from the price,
    // recomputed and into the totals again.
    void ChangeCountedLine(const std::function<void()>& change);
    std::unique_ptr<BatchDialogs, BatchDialogsDeleter> m_batchDialogs;

protected:
    // The recent prices of the current line's item (a side's
    // ShowLastPrice): a line without an item is told "没有选择行" + the item
    // word + "。"; else the side's dialog, made by `make` on first use and
    // freed with the module, shows the item and the header's partner (the
    // previous call's partner when the header has no partner field).
    void ShowPriceHistory(const std::function<TPriceHistoryForm*(QWidget* parent)>& make);
    QPointer<TPriceHistoryForm> m_priceHistory;

private:

    // ---- the document's partner (documents/entry/DocPartner.cpp): the
    // customer of a sales document, the supplier of a purchase one, in one
    // flow. The side's PartnerSide names what differs; ApplyPartner and
    // TakesPartnerAddresses are the side's own steps.
public:
    struct PartnerSide {
        const char16_t* word;          // 客户 / 供应商
        const char* idField;           // CustomerID / SupplierID
        const char* codeField;         // CustCode / SuppCode
        const char* headerNameField;   // DocCustName / DocSuppName
        const char* tempField;         // TempCust / TempSupp
        const char* balanceField;      // CDocBalance / SDocBalance
        const char* balanceCall;       // GetCustBalance / GetSuppBalance
        const char* contactsProvider;  // QX_BMListCLinkMan / QX_BMListSLinkMan
        const char* addressesProvider; // QX_BMListCustAddress / QX_BMListSuppAddress
        // A cleared partner also sets this header flag true (null: none) and
        // reloads the addresses (else they stay).
        const char* flagOnClear;
        bool clearReloadsAddresses;
        // Contacts of a header without partner clear its contact (else the
        // contact stays).
        bool contactsClearedWithoutPartner;
        // The partner row by id, and at most two by a typed text, into
        // cdsPublic; the picker's search condition of a text; the picker.
        void (TDocEntryDM::*open)(int partnerID);
        void (TDocEntryDM::*find)(const QString& text, const QString& extraCondition);
        QString (*searchWhere)(const QString& text);
        TSelPartnerForm* (*makePicker)(QWidget* parent);
        // The partner's master file dialog (ShowPartnerMaster) and its
        // caption; the kind of the partner's contacts ("C" / "S").
        TPartnerInfoForm* (*makeMaster)(QWidget* parent) = nullptr;
        const char16_t* masterCaption = nullptr;
        const char* contactKind = nullptr;
    };
    const PartnerSide* Partner() const { return m_partner; }

    // The partner row in cdsPublic into the header (nothing in the base).
    virtual void ApplyPartner() {}
    // The partner by id, while CanEdit: refused with the information
    // "修改<word>需要首先清除<item word>行。" while lines exist; else opened,
    // applied when found (ApplyPartner) and its addresses loaded.
    virtual void SelectPartner(int partnerID);
    // A typed partner code, while CanEdit: refused (the same text) while
    // lines exist; the header's code changes nothing; empty clears the
    // partner; among the partners of PartnerCodeCondition one match (or
    // with FirstPartnerMatch the first of several) is applied and becomes
    // the value, none is refused with "输入<word>代码错误。", two open the
    // picker with the text and the value becomes the header's code after it.
    virtual void PartnerCodeEntered(platform::Variant& value, QString& errorText, bool& error);
    // Whether the document takes the partner's addresses (LoadPartnerAddresses).
    virtual bool TakesPartnerAddresses() const { return true; }

    // The partner picker, made on first use: a non-empty mode and extra
    // condition go to it, its only-open box is cleared, a search text is
    // preset with the side's search condition; OK runs SelectPartner.
    void PickPartner(const QString& mode, const QString& extraCondition, const QString& searchText);
    // The header's partner, name and journal memo cleared, the temporary
    // flag false; the contacts (and by the side the addresses) follow.
    void ClearPartner();
    // cdsLinkMan reopened for the header's partner; while CanEdit the
    // header's LinkManID becomes the first contact's (none: LinkManID,
    // LinkMan and LinkPhone cleared).
    void OpenPartnerContacts();
    // cdsAddress reopened for the header's partner ("WHERE -1=1" without
    // one) when TakesPartnerAddresses; while CanEdit ShipToID/ShipTo and
    // PayToID/PayTo become the first addresses flagged DefShipTo and
    // DefPayTo (none, or no partner: cleared).
    void LoadPartnerAddresses();
    // The contact of cdsLinkMan into LinkMan and LinkPhone (-1: nothing).
    void ApplyContact(int linkManID);
    // The header partner's master file (a partner id above 0; else the
    // information "没有选择<word>。") and the header contact's dialog of the
    // side's contact kind (a LinkManID above 0; else "没有选择联系人。"),
    // each made on first use and shown modally with the wait state on.
    void ShowPartnerMaster();
    void ShowPartnerContact();
    // The display word of items (CaptionPartName, default "存货").
    QString ItemWord() const;

    platform::ClientDataSet cdsLinkMan{QStringLiteral("cdsLinkMan")};
    platform::ClientDataSet cdsAddress{QStringLiteral("cdsAddress")};

protected:
    // After a load: a draft's balance field (when the header has it) from
    // the side's balance call.
    void LoadPartnerBalance();
    // The balance field (when the header has it) from the balance call.
    void SetPartnerBalance();
    // The tail of ApplyPartner for both sides: the contacts reloaded, the
    // row's LinkManID (when set) into the header and its contact applied,
    // the row's DocCur (when set and other) through DocCurChanged.
    void TakePartnerContactAndCurrency(const platform::ClientDataSet& row);
    // The first row of the list whose flag is set into the id and text
    // fields; false when no row has it (or the list is closed).
    static bool TakeDefaultAddress(platform::ClientDataSet& header, platform::ClientDataSet& addresses, const char* flag,
                                   const char* idField, const char* textField);

private:
    QString PartnerRefusal() const;
    const PartnerSide* m_partner = nullptr;
    QPointer<TSelPartnerForm> m_partnerPicker;
    QPointer<TPartnerInfoForm> m_partnerMaster;
    QPointer<TLinkmanInfoForm> m_contactInfo;

    // ---- the side's items (documents/entry/DocTradeSide.cpp): the item
    // picker, an item chosen by id and a typed item code, one flow for the
    // sales and the purchase items; the side's ItemSide names its picker,
    // look-ups and the plant they search.
public:
    // A line field and the header's or item's field it is taken from.
    struct FieldCopy {
        const char* line;
        const char* from;
    };
    // What the two sides' item fill takes under their own names; the rest
    // of the fill is one (FillItemLine).
    struct LineFill {
        // Header fields into the line (sales: SpID; purchase: FTCode, BuyerID).
        std::span<const FieldCopy> fromHeader;
        // The side's item fields: plant and warehouse, pack unit, tax,
        // price policy and limits.
        std::span<const FieldCopy> fromItem;
        // The side's unit and its name (SalUM / PurUM); an item without one
        // gives the line its base unit.
        const char* unit;
        const char* unitName;
        // With the side's unit GrossBuyPr is taken from this item field and
        // is 0 with the base unit (null: GrossBuyPr is not touched).
        const char* unitGrossPrice;
        // The line's partner item number (VendeeNum / VendorNum), from the
        // partner's item row's PartNum.
        const char* partnerItemNum;
    };
    struct ItemSide {
        TSelTradePartForm* (*makePicker)(QWidget* parent);
        // The item by id, and at most two by a typed text, into cdsPublic.
        void (TDocEntryDM::*open)(int partID, const QString& plant);
        void (*find)(TDocEntryDM& dm, const QString& text, const QString& plant);
        // The picker's search condition of a text.
        QString (*searchWhere)(const QString& text, const QString& plant);
        // The plant the look-ups search for a given one (empty: none given).
        QString (*plant)(const TDocEntryDM& dm, const QString& given);
        // The item fill of a line (FillItemLine); null: the side fills none.
        const LineFill* fill = nullptr;
    };

protected:
    // The multi-select item picker over the side's plant for the given
    // one; a search text is preset with the side's search condition; every
    // chosen item becomes a line (TakePickedItems), firstPartCode the first
    // one's code (empty when nothing was chosen).
    void PickSideItems(const QString& searchText, const QString& plant, QString& firstPartCode);
    // The item by id into the current line while CanEdit (without line
    // events, the controls off), then the fees spread.
    void AddSideItem(int partID);
    // A typed item code while CanEdit on a line: the line's code nothing,
    // empty clears the line, one match fills it, none clears it and is
    // refused with "输入<item word>编码无效。", two open the picker with the
    // text and the value becomes the first chosen code.
    void SideItemCodeEntered(platform::Variant& value, QString& errorText, bool& error);
    // Fills the current line from the item in cdsPublic by the side's
    // LineFill: the header's currency, rate, formats, project and the side's
    // header fields; the item's flags, decimals, properties, units and tax;
    // the pack rate (0 → 1); the partner's item row (PartnerItemRows, TOP 1
    // of the partner and item) with its number and default properties; the
    // default price (LineDefaultPrice); the open and pack quantities; the
    // requested date; no follow-up quantities; then the type's own fields
    // (LineTypeFields). Nothing without an item on the line.
    void FillItemLine();
    // The side's partner item rows (reopened by FillItemLine); the default
    // price of the filled line, with that row current; the object type's
    // own line fields.
    virtual platform::ClientDataSet* PartnerItemRows() { return nullptr; }
    virtual void LineDefaultPrice() {}
    virtual void LineTypeFields() {}
    // The header's field into every counted line that has it (nothing
    // without lines), in the whole-document frame (WalkCountedLines).
    void CopyHeaderToLines(const char* field);

private:
    const ItemSide* m_items = nullptr;
    QPointer<TSelTradePartForm> m_itemPicker;

    // ---- the document's fees (documents/entry/DocFees.cpp): the fee lines
    // of both sides of trade and their dialog in one engine; the side's
    // FeeSide names what differs.
public:
    struct FeeSide {
        // The fee dialog's kind: "S" (the shell's tax list SalTax) or "P"
        // (PurTax).
        const char* kind;
        // True on every new fee line where the line has it (CustTag /
        // SuppTag).
        const char* tagField;
        // "W" spread by the lines' Weight1 (purchase), else on the last line
        // (sales).
        bool byWeight;
    };
    const FeeSide* Fees() const { return m_fees; }
    // The fee dialog (TEntryFeeForm, made on first use and kept): the fee
    // lines, the side's kind, the header's decimals, format and rate; read
    // only unless the document is a draft (state 1). On OK in a draft:
    // FeeSumFC and FeeSum from the dialog, the header's tax moved by the
    // change of the fee tax while IncludeTax is on (the header's tax is the
    // lines' and the fees' only then, DocTotals.cpp), the document totals,
    // then the spread when lines are counted. Nothing without a fee side.
    void EditDocumentFees();

    // The fee lines; a side names their provider and registers them.
    platform::ClientDataSet cdsExpns{QStringLiteral("cdsExpns")};

private:
    // A new fee line: the header's DocEntry and the side's tag.
    void FeeLineAfterInsert();
    const FeeSide* m_fees = nullptr;
    QPointer<TEntryFeeForm> m_feeForm;
};
