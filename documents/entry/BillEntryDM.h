#pragma once
// TBillEntryDM: the non-visual data module behind a bill entry form. It
// holds one bill (a header dataset, a line dataset and the datasets a
// derived module registers), loads it from the server's providers, gives a
// new header its defaults, and saves it in one server transaction with its
// final entity id and number, between the server's document hooks, with the
// stock movement record that an approving save of a stock bill leaves.
//
// A derived module passes its object type to the constructor and gives
// cdsEntry and cdsItem their providers; it overrides only the virtual
// operations that differ.
//
// Numbering: a new header shows a provisional id and a preview number that
// take nothing from the server's counters; the first save takes the final
// id and number inside the save's transaction (the server locks the
// counter until the commit, so concurrent sessions get distinct values); a
// saved bill keeps its number while its category and date stay, and a
// hand-written number (HandWrtten) is never replaced.

#include "documents/entry/EntryDM.h"
#include "platform/core/Decimal.h"
#include "platform/core/Variant.h"
#include "platform/data/ClientDataSet.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>

class IQXDocActions;
class IQXRowActions;
class TBillEntryForm;
class TDataRowImportForm;
class TSelPartUnitForm;
class TBatchSerialRecords;
class TDocFindForm;
class QWidget;
class TEnterPartForm;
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

class TBillEntryDM : public TEntryDM {
public:
    TBillEntryDM(QObject* owner, int objType);
    ~TBillEntryDM() override;
    TBillEntryDM(const TBillEntryDM&) = delete;
    TBillEntryDM& operator=(const TBillEntryDM&) = delete;

    // The title of bills of an object type; empty for a type without one
    // (the form keeps its own caption). 6102 takes the item word.
    static QString TitleOf(int objType, const QString& itemWord);
    // The language folder name, or empty when the text is not plain.
    static QString PlainLanguage(const QString& language);

    // ---- virtual operations, in slot order.
    virtual bool CanEditLines();
    virtual void GetBearing(QString& bearing) { bearing = Bearing; }
    // The base sets DocTotal to the sum of the lines (SumDocTotal).
    virtual bool Validate()
    {
        SumDocTotal();
        return true;
    }
    virtual void ClearAllLines(bool repad);
    virtual void UpdateGridEditing();
    virtual void UpdateEditMode();
    virtual void ClearLine();
    // The line amounts and the document total (documents/entry/EntryLines.cpp):
    // CalcLineAmounts rounds Qty and PackQty and, when the line has Price
    // and ItTotal, sets ItTotal = price x quantity x rate (a rate of 0
    // counts as 1); Add/SubtractLineTotal move the current line's ItTotal
    // into or out of the header's DocTotal (exact, null when 0) when the
    // header has DocTotal. A module without amounts lacks those fields and
    // nothing happens; LinesCleared does nothing in the base.
    virtual void LinesCleared();
    virtual void CalcLineAmounts();
    virtual void AddLineTotal();
    virtual void SubtractLineTotal();
    virtual void LoadBill(int docEntry);
    virtual void UpdateStateCode();
    virtual void CommitNewLine();
    virtual void FillWarehouseItemData();
    virtual void FillPlantItemData();
    virtual bool ReadOnlyWhenApproved() { return true; }
    virtual void PostToLedger() {}
    virtual void ApprovalHook() {}
    virtual void AfterApprovalHook() {}
    virtual void BeforeDeleteLine() {}
    virtual void AfterDeleteLine() {}
    virtual void AfterImportLine(platform::ClientDataSet& importData) { (void)importData; }
    virtual void AfterSave() {}
    // Qty - OpenQty of the current line, exact; 0 without lines or without
    // an OpenQty field.
    virtual platform::Decimal QtyOpenCheck();
    virtual void QtyFromFactors();
    virtual void CopySourceLine(platform::ClientDataSet& source, bool useDocumentRate);
    virtual void ClearLineFollowUpQty() {}
    virtual void ItemChanged() {}
    virtual void KeepLineCopy();
    virtual void PasteLineCopy();
    virtual void OpenNavigation();
    // The bill has unsaved changes; blank rows never count.
    virtual bool IsModified();
    virtual void ClearBaseReference();
    virtual void ApplySupplierItem(platform::ClientDataSet& row);
    virtual void ApplyCustomerItem(platform::ClientDataSet& row);
    virtual void ReopenNavigation();
    virtual void FindWithText(const QString& text);
    virtual void WriteBatchDoc();
    virtual void WriteSerialDoc();
    virtual void ApplyBatchSerialRecords();
    virtual void NewBill();
    // Posts every registered dataset in edit or insert state and puts it
    // back into edit state.
    virtual void PostPendingEdits();
    // The shell's "add": asks before discarding changes, then NewBill.
    virtual void AppendBill();
    // Checks before a save; shows its own warning and leaves its text in
    // CheckErrorText. The shell's wait state opened for the checks is
    // closed by the caller's EndWait with reset.
    virtual bool CanSave();
    virtual bool SaveBill();
    // SaveBill, then (when it saved) saved and NewBill: a save whose next
    // step is a new bill. The new bill's preview is sent while the server
    // saves, right behind the save, so the server works it out as soon as
    // the save is done, while this side reloads.
    bool SaveThenNewBill(const std::function<void()>& saved = {});
    virtual void OpenBill(int docEntry);
    // The find dialog (FindFormClass), then the chosen bill.
    virtual void FindBill();
    // Record navigation over cdsNavigation.
    virtual void FirstFiltered();
    virtual void PriorFiltered();
    virtual void NextFiltered();
    virtual void LastFiltered();
    virtual void BeginOperation();
    virtual void EndOperation();
    // Runs body between BeginOperation and EndOperation; EndOperation also
    // runs when body throws, and the failure passes on. With resetWait the
    // shell's wait is reset after it either way.
    void RunOperation(const std::function<void()>& body, bool resetWait);
    virtual void BeforeDelete() {}
    // ---- state operations. Delete, cancel, restore and close show their own
    // messages and raise "操作权限限制！" without the right; AuditBill shows
    // nothing but its question and leaves its outcome in MessageText.
    virtual void DeleteBill();
    virtual void CancelBill();
    virtual void RestoreBill();
    virtual void CloseBill();
    virtual void CopyBill() {}
    virtual void PickSupplierItems();
    virtual void PickCustomerItems();
    virtual void LineCommand1() {}
    virtual void LineCommand2() {}
    virtual void EnterMultiQty() {}
    virtual void ExportLines();
    virtual void ImportLines();
    virtual void BatchEnterItems();
    virtual void InsertLine();
    virtual void AppendLine();
    virtual void DeleteLine();
    virtual void CopyLine();
    virtual void CopyColumnForPrior() {}
    virtual void CopyColumnForNext() {}
    // The twenty document commands, in the order of IQXDocActions.
    virtual void RowList() {}
    virtual void ExtraCommand() {}
    virtual void StockEnquiry();
    virtual void LineLayoutSetup();
    virtual void GrossProfit() {}
    virtual void PayType() {}
    virtual void VolumeAndWeight() {}
    virtual void BookOfAccount() {}
    virtual void PrintDoc() {}
    virtual void LastPrice() {}
    virtual void OpenBaseDocument();
    virtual void OpenTargetDocument();
    virtual void NewContact() {}
    virtual void ShowContactCommand() {}
    virtual void AuditBill();
    virtual void UnauditBill() {}
    virtual void StateReport() {}
    virtual void SerialReport() {}
    virtual void BatchReport() {}
    virtual void SaveLineLayout();
    virtual void ShowVoucher();
    virtual int CurrentPartID();
    virtual void SummarizeLines();
    virtual void ShowPartnerFile();
    virtual void ShowContact();
    virtual void ForecastStock();
    virtual void BeforeUnitChange() {}
    virtual void AfterUnitChange() {}
    virtual void ChangePackUnit();
    virtual void ChangeLineUnit();
    virtual void UnitEntered(platform::Variant& value, QString& errorText, bool& error);
    virtual void DocDateChanged(const platform::DateTime& date);
    virtual void SetDocDate(platform::Variant& value, QString& errorText, bool& error);
    virtual void NumCaChanged(int numCa);
    virtual void PackQtyChanged(platform::Variant& value, QString& errorText, bool& error);
    virtual void PackUMRateEntered(platform::Variant& value, QString& errorText, bool& error);
    virtual void QtyChanged(platform::Variant& value, QString& errorText, bool& error);
    virtual void PriceChanged(platform::Variant& value, QString& errorText, bool& error);
    virtual void ItTotalChanged(platform::Variant& value, QString& errorText, bool& error);
    virtual void CodeBarsEntered(platform::Variant& value, QString& errorText, bool& error);
    virtual void BatchBeginChanged(platform::Variant& value, QString& errorText, bool& error);
    virtual void BatchEndChanged(platform::Variant& value, QString& errorText, bool& error);

    // Object types whose approved bills are handed to posting.
    static bool IsAutoPostType(int objType);

    // The validation of the factor columns Factor0 to Factor9: the value
    // (null when blank) into the field, then QtyFromFactors.
    void ApplyColumnValue(const QString& fieldName, const platform::Variant& value);
    // A new line unit (ChangeLineUnit after its picker): the quantity is
    // converted by the server into the new unit, the pack rate follows, the
    // price keeps the line amount of the same physical quantity, then
    // QtyChanged. A new pack unit (ChangePackUnit after its picker): the
    // pack quantity is converted and the rate follows; the total stays.
    void ApplyLineUnit(const QString& unit, const QString& unitName);
    void ApplyPackUnit(const QString& packUnit, const QString& packUnitName);
    // Batch entry of a partner's items (BatchEnterItems: the header's
    // customer, else its supplier): the dialog's rows replace the lines.
    void EnterSupplierItems(int supplierID, platform::ui::GridView* view);
    void EnterCustomerItems(int customerID, platform::ui::GridView* view);
    // After the dialog's OK: every row with a quantity (every row with all)
    // becomes a line through the item look-up and ItemChanged, with the
    // row's partner number in partnerNumField when the line has it.
    void TakeBatchItems(platform::ClientDataSet& rows, bool all, const QString& partnerNumField);
    // Item property values DefProp0 to DefProp9 (n the field's last
    // digit): from the property's check-item class when the item custom
    // set-up gives one (CheckID n above 0), else from the item property
    // value list. A typed value that matches none is refused when the
    // line's PartDefCheck marks the property as listed only, else kept
    // with a status warning.
    void PickPropValue(const QString& fieldName);
    void PropValueEntered(const QString& fieldName, platform::Variant& value, bool& error, QString& errorText);
    // The unit picker, made on first use and kept.
    TSelPartUnitForm* UnitPicker();

    // ---- batch and serial records (documents/entry/EntryBatchSerial.cpp)
    // The records (documents/entry/BatchSerialRecords.h), made on first use and
    // kept with the module; the bill's existing records load once per save.
    TBatchSerialRecords& BatchSerial();
    // From SaveBill after the bill was applied: for every line WriteBatchDoc
    // (IsBatch) and WriteSerialDoc (IsSerialNumber), then
    // ApplyBatchSerialRecords; nothing for a bill without lines.
    void WriteBatchSerialRecords();
    // The unit code before the last unit change.
    QString PrevUMCode;
    // DocTotal := the sum of the real lines' ItTotal (null when 0); for a
    // module's Validate, so no path leaves the total out of step.
    void SumDocTotal();

    // ---- look-ups into cdsPublic (documents/entry/EntryLookups.cpp)
    // Each closes cdsPublic, names the provider, sets the condition and
    // opens it; the caller reads the current row before the next look-up.
    // Texts (typed or codes) enter every condition as quoted literals with
    // their quotes doubled (EntryData::Quoted); "begins with" is LIKE
    // text%, "contains" LIKE %text%; ids enter as integers. "The first n
    // rows" is the provider's TOP n. An extra condition is the caller's own
    // SQL, built the same way, and applies to every alternative.
    // QX_BMListMateriel: "WHERE PartID = <id>", and " AND (<condition>)"
    // when a condition is given (the module's own SQL, never user text).
    void OpenItem(int partID, const QString& condition = QString());
    // QX_BMListWHMateriel: the item's row of a plant and warehouse (the
    // texts enter as quoted literals).
    void OpenWarehouseItem(int partID, const QString& plant, const QString& warehouse);
    // The item data of a new line: stock bills (3501 to 3599) whose header
    // has FTCode and WHCode by warehouse, others by item.
    void OpenLineItem(int partID);
    // The search condition over a warehouse's items: code begins with the
    // text, description contains it, or EANCode/SearchKey/SWWData equals
    // it; FTCode and WHCode equal the plant and warehouse; StockMag = 1.
    // Every text enters as a quoted literal (quotes doubled).
    static QString ItemSearchWhere(const QString& text, const QString& plant, const QString& warehouse);
    // QX_BMListWHMateriel: the first 2 rows of ItemSearchWhere, latest
    // InvLastDate first, then PartCode.
    void FindWarehouseItems(const QString& text, const QString& plant, const QString& warehouse);
    // Suppliers and customers (QX_BMListSupplier, QX_BMListCustomer).
    void OpenSupplier(int supplierID);
    static QString SupplierSearchWhere(const QString& text);
    void FindSuppliers(const QString& text);
    static QString CustomerSearchWhere(const QString& text);
    void OpenCustomer(int customerID);
    // The extra condition is the module's own SQL (never user text).
    void FindCustomers(const QString& text, const QString& extraCondition = QString());
    // QX_BMListSalMateriel; an empty plant becomes the session plant, then
    // the current row of CDS_Plant.
    void OpenSalesItem(int partID, const QString& plant = QString());
    // Look-ups of the planning and finance bills. Items of a plant
    // (QX_BMListFTMateriel) by FTPartID/FTFTCode; the buy and sales items
    // of a plant or of none (FTFTCode NULL); employees (QX_BMListEmp);
    // currencies, taxes and detail accounts (IsNode 1; without an extra
    // condition the code must equal the text).
    void FindPlanItems(const QString& text, const QString& extraCondition = QString());
    void OpenPlantItem(int partID, const QString& plant);
    void FindPlantItem(const QString& text, const QString& plant);
    void OpenBuyItem(int partID, const QString& plant);
    static QString BuyItemSearchWhere(const QString& text, const QString& plant);
    void FindBuyItems(const QString& text, const QString& plant);
    static QString SalesItemSearchWhere(const QString& text, const QString& plant);
    void FindSalesItems(const QString& text, const QString& plant = QString());
    static QString EmployeeSearchWhere(const QString& text, const QString& extraCondition = QString());
    void OpenEmployee(int empID, const QString& extraCondition = QString());
    void FindEmployees(const QString& text, const QString& extraCondition = QString());
    void OpenCurrency(const QString& currCode);
    void OpenTax(int taxID);
    void FindAccount(const QString& text, const QString& extraCondition = QString());
    // A partner's item for the current line (the single-line pickers).
    void PickSupplierPart(int supplierID, int partID);
    void PickCustomerPart(int customerID, int partID);
    // The find dialog (made from FindFormClass on first use) gets the
    // search condition; raises "没有定义查找窗体类" without a class.
    void SetFindText(const QString& text);
    // A customer part number typed in a line (VendeeNum).
    void CustPartNumEntered(platform::Variant& value, QString& errorText, bool& error, int partID, int customerID);
    // The payment details of a bill whose header has PayID: the dialog
    // edits a copy of cdsPayInfo; OK in edit mode 3 takes it back into
    // cdsPayInfo and the header (PayMethod, BizNum, PayRemark).
    void ShowPayInfo();

    // ---- line tools
    // ImportLines after the dialog's OK: the rows become lines (see
    // documents/entry/LineImport.h), replacing the lines when clearAll, else after
    // them; each line through the item look-up, ItemChanged, AfterImportLine,
    // CalcLineAmounts and AddLineTotal. The view is padded again and the
    // guards set also when a line fails.
    void TakeImportedLines(platform::ClientDataSet& rows, bool clearAll, bool takePrices);
    // The row import dialog, made by the first ImportLines and kept.
    TDataRowImportForm* ImportForm() const { return m_importForm; }

    // Blank rows: removes the rows after LineCount; pads the lines to
    // VisibleRowCount (and one entry row more in a full draft).
    void TrimItemRows();
    void RefreshItemView();
    // Nested brackets that disable and enable the datasets' controls.
    void BeginEndUpdate(bool begin);
    void BeginEndItemUpdate(bool begin);
    void SetVisibleRowCount(int count);
    // LineCount := the rows of cdsItem (after its changes were dropped).
    void CountLines() { m_lineCount = cdsItem.Active() ? cdsItem.RecordCount() : 0; }
    int VisibleRowCount() const { return m_visibleRowCount; }

    // The command interfaces (client/IQXActions.h): each method runs the
    // operation of its command. IQXRowActions answers IQXDataActions too.
    IQXRowActions& RowActions();
    IQXDocActions& DocActions();

    int StateCode() const { return m_stateCode; }
    int LoadedEntry() const { return m_currentEntry; }
    const QString& MessageText() const { return m_messageText; }
    const QString& CheckErrorText() const { return m_checkErrorText; }
    // Runs 200 ms after a find or a navigation step opened a bill: find and
    // navigation refuse to start meanwhile (a second click is swallowed).
    QTimer timOpenDoc;

    // Flags a derived module or a state operation sets before saving.
    bool AutoNumber = true;        // the first save takes the final id and number
    bool UseDocHooks = false;      // the save runs the server's document hooks
    bool AuditSave = false;        // the save approves: stock movement record, after-hook
    // The after-hook (DocAfterUpdates) ends every save that keeps a header,
    // not only an approving one (vouchers: their own sign-offs never
    // approve). The stock movement record stays with the approving save.
    bool AfterHookOnEverySave = false;
    bool AutoPostPending = false;  // the save ends with PostToLedger
    bool AutoBlankRow = true;      // a draft keeps one blank entry row after its last line
    bool AutoPostType = false;     // computed at approval
    bool WriteBatchSerial = false;
    bool SummaryView = false;
    // The save writes only sign-off fields (a module's own approval): no
    // change of content, so ModifyLimit does not stop it.
    bool SignOffSave = false;

    // Guards and brackets (see BeginOperation).
    bool Loading = false;
    bool LineEventGuard = false;
    bool SavedLineEventGuard = false;
    bool FieldGuard = false;
    bool PostingEdits = false;
    bool Scrolling = false;
    bool Updating() const { return m_updateDepth > 0; }
    bool ItemUpdating() const { return m_itemUpdateDepth > 0; }
    int ReopenRecNo = -1;
    int ReopenEntry = -1;

    QString Bearing = QStringLiteral("+");
    QString KeyField = QStringLiteral("DocEntry");
    QString LineKeyField = QStringLiteral("DocIt");
    QString FocusField = QStringLiteral("PartCode");
    // A part of the navigation list's command beside NavigationWhere.
    QString NavigationRestriction;
    // The find dialog's class; the dialog is made once, owned by the module.
    std::function<TDocFindForm*(QWidget* owner)> FindFormClass;
    TDocFindForm* FindForm() const { return m_findForm; }
    // The owning bill form; null when the owner is no bill form.
    TBillEntryForm* Form() const { return m_form; }

protected:
    // ---- the save in one server call (EntrySave::EntrySteps::oneCall)
    // The bill may save in one call: none of the registered datasets has a
    // before-apply handler (a module whose handlers need neither the server
    // nor the final id and number says so by overriding this).
    virtual bool SavesInOneCall();
    // The reads LoadBill makes, for the one call's answer: every registered
    // dataset by KeyField (the header's must find its row), the payment
    // row by the header's PayID.
    virtual void AddReloadReads(EntrySave::OneCallReads& reads);

    // The scope of a change of many lines (an import, a selection, a batch
    // entry): the field and line events off and the datasets' controls
    // held. At its end a row left in edit is cancelled, the view is padded
    // again (and back on line rowAt when that is still a line), the
    // controls and events are on again and the shell's actions updated; a
    // failure there is dropped, the change's own failure is the one to
    // report.
    struct LineBatch {
        explicit LineBatch(TBillEntryDM& dm, int rowAt = 0);
        ~LineBatch();
        LineBatch(const LineBatch&) = delete;
        LineBatch& operator=(const LineBatch&) = delete;
        TBillEntryDM& dm;
        int rowAt;
    };
    // Appends a line of the item after the last row, numbered after the
    // lines; lookUp (the item's look-up into cdsPublic) and ItemChanged
    // fill it, and it is left in edit.
    void AppendItemLine(int partID, const std::function<void(int partID)>& lookUp);

    // The header's defaults when cdsEntry appends a row.
    void EntryAfterInsert() override;
    // The bill's flags as the save (documents/entry/EntrySave.h) takes them.
    EntrySave::EntryFlags SaveFlags() const override;
    // Cancel, restore and close: the new state, saved; a failed save warns
    // with its text and shows the stored bill again.
    void SaveStateChange(const QString& status, const QString& statusDesc);
    // The navigation list's first, prior, next or last row (65 to 68).
    void MoveFiltered(int step);
    void ItemAfterInsert();
    // cdsItem's before-delete: a line with an item that the user deletes
    // leaves the document total.
    void ItemBeforeDelete();
    void ChangeDocTotal(bool add);
    // The current row is one of the bill's lines (not a blank row).
    bool OnRealLine() const;
    // A row command may run: a right, the lines open, a draft, on a line.
    bool RowCommandAllowed() const;
    // The bill's frame of a row command: the controls of the lines
    // (BeginEndItemUpdate) or of every dataset (BeginEndUpdate); a failure
    // cancels the row's edit and is shown; Close is RefreshItemView.
    std::unique_ptr<LineFrame> OpenLineFrame(bool wholeDocument) override;
    // DocNum for a date and category, asked without taking a number;
    // nothing for a hand-written number.
    void Renumber(const platform::DateTime& date, int numCa);
    void ItemAfterScroll();

    bool m_viewRestricted = false;   // OpenBill found no bill it may show
    bool m_newAfterSave = false;     // SaveThenNewBill's save is running
    QString m_messageText;
    QString m_checkErrorText;
    TBillEntryForm* m_form = nullptr;
    TDocFindForm* m_findForm = nullptr;
    TDataRowImportForm* m_importForm = nullptr;
    // The multi-selections of a partner's items (documents/entry/EntryLineCommands.cpp):
    // pickers made on first use as children of the form; one engine for
    // both sides, and the picked rows (SelTag true) added as lines.
    class TSelSuppPartGForm* m_suppPartsPicker = nullptr;
    class TSelCustPartGForm* m_custPartsPicker = nullptr;
    void PickPartnerItems(bool customer);
    void TakePickedItems(platform::ClientDataSet& rows);
    TSelPartUnitForm* m_unitPicker = nullptr;
    TEnterPartForm* m_supplierEntry = nullptr;
    TEnterPartForm* m_customerEntry = nullptr;
    // The look-ups' dialogs (partner item pickers, master files, contact,
    // forecast stock, payment details), each made on first use and kept;
    // freed with the module (EntryLookups.cpp).
    std::shared_ptr<struct BillLookupDialogs> m_lookupDialogs;
    std::shared_ptr<TBatchSerialRecords> m_batchSerial;
    BillLookupDialogs& LookupDialogs();
    int m_visibleRowCount = 0;
    int m_updateDepth = 0;
    int m_itemUpdateDepth = 0;
    platform::VariantArray m_lineCopy;
    QStringList m_lineCopyFields;
    DocumentActions::ModuleActions<TBillEntryDM>& Actions();
    std::unique_ptr<DocumentActions::ModuleActions<TBillEntryDM>> m_actions;
};
