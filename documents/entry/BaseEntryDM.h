#pragma once
// TBaseEntryDM: the data module of one-table documents, documents of one
// header row and no lines (opening receivables and payables, bank deposits
// and withdrawals). It gives them the whole document life on the entry
// engine (TEntryDM, EntrySave): a new document with a provisional id and
// number, finding and opening, navigation by DocEntry, saving in one server
// transaction between the server's document hooks (id and number taken
// inside it), approving (with the automatic posting of the types that post
// on approval), voiding, restoring, closing, deleting drafts (with their
// T0000080 row), the payment row, the voucher, the partner and contact
// files, and the edit mode and shell actions of its form.
//
// A concrete module derives it, passes its object type to the constructor,
// names the header's provider (cdsEntry and cdsNavigation), sets its finder
// class, switches the server hooks on where it wants them, and adds its own
// defaults (after EntryAfterInsert's) and checks (Validate, the form's
// CheckRequiredFields).
//
// The virtual operations are in the order of the one-table base's slots;
// an empty body is a hook the base leaves to the derived module.

#include "documents/entry/EntryDM.h"
#include "platform/core/Variant.h"

#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class IQXDocActions;
class IQXRowActions;
class TBaseEntryForm;
class TDocFindForm;
class QWidget;
namespace DocumentActions {
template <class Module>
class ModuleActions;
}

class TBaseEntryDM : public TEntryDM {
public:
    TBaseEntryDM(QObject* owner, int objType);
    ~TBaseEntryDM() override;
    TBaseEntryDM(const TBaseEntryDM&) = delete;
    TBaseEntryDM& operator=(const TBaseEntryDM&) = delete;

    // The title of one-table documents of a type; empty for a type without
    // one (the form keeps its own caption).
    static QString TitleOf(int objType);
    // The types whose save and approval skip the closed-period check.
    static bool SkipsPeriodCheck(int objType);

    // ---- virtual operations, in slot order
    // 1: a draft is open and no load runs; the header is put in edit.
    virtual bool CanEdit();
    // 2: the document check before a save.
    virtual bool Validate() { return true; }
    // 3: pending edits posted; any registered dataset holds changes.
    virtual bool IsModified();
    // 4: the form's edit mode from the state and the right level.
    virtual void UpdateEditMode();
    // 5: after a new document was started and after one was opened.
    virtual void DocumentLoaded() {}
    // 6: the header to the shell's posting (no lines).
    virtual void AutoPost();
    // 7: the finder's user condition replaced, then Find.
    virtual void FindWhere(const QString& condition);
    // 8: the document of the entry (-1: an empty form).
    virtual void OpenDocument(int docEntry);
    // 9: true when saved; a failure is raised with its text.
    virtual bool Save();
    // 10: the finder, then the chosen document.
    virtual void Find();
    // 11: a new draft (asks first when the open one has changes).
    virtual void NewDocument();
    // 12: deletes the open draft (asks first).
    virtual void DeleteDocument();
    // 13-15: void (3 → CA), restore (4 → AC), close (3 → CL).
    virtual void CancelDocument();
    virtual void RestoreDocument();
    virtual void CloseDocument();
    // 16
    virtual void CopyDocument() {}
    // 17-20: navigation by DocEntry.
    virtual void First();
    virtual void Prior();
    virtual void Next();
    virtual void Last();
    // 21-34: document-action hooks.
    virtual void RowList() {}
    virtual void ExtraCommand() {}
    virtual void PartQuery() {}
    virtual void Setup() {}
    virtual void GrossProfit() {}
    virtual void PayType() {}
    virtual void VolumeAndWeight() {}
    virtual void BookOfAccount() {}
    virtual void PrintDoc() {}
    virtual void LastPrice() {}
    virtual void BaseDoc() {}
    virtual void TargetDoc() {}
    virtual void NewContact() {}
    virtual void ShowContactAction() {}
    // 35: saves the document as final ("AC").
    virtual void Approve();
    // 36-40
    virtual void UnApprove() {}
    virtual void StateReport() {}
    virtual void SerialReport() {}
    virtual void BatchReport() {}
    virtual void ShowSaveTo() {}
    // 41: the document's GL voucher.
    virtual void ShowJournalVoucher();
    // 42
    virtual void SpareHook() {}
    // 43-44: the partner's file and the contact of the document.
    virtual void ShowPartnerInfo();
    virtual void ShowContactInfo();
    // 45: a provisional number for another numbering class.
    virtual void NumCaChanged(int numCa);

    // ---- other operations
    // Replaces the registered datasets; cdsEntry is appended when missing.
    void RegisterDataSets(const QList<platform::ClientDataSet*>& dataSets);
    // The finder (made on first use) takes the user condition.
    void SetFindFilter(const QString& condition);
    // Every registered dataset and the payment row of the entry.
    void LoadDocument(int docEntry);
    // Posts each registered dataset in edit or insert and edits it again.
    void PostPendingEdits();
    // A provisional number for a new date (only while CanEdit).
    void DocDateChanged(const platform::DateTime& date);
    // The same, then the date written (an open header suffices).
    void SetDocDate(const platform::Variant& date);
    // The payment details dialog of a header with PayID.
    void ShowPayInfo();
    // Look-ups into cdsPublic; codes and texts enter as quoted literals.
    void OpenCurrency(const QString& currCode);
    // The leaf account of the code, with an optional condition (the
    // module's own SQL).
    void LookupAccount(const QString& acctCode, const QString& condition = QString());
    // At most two customers whose code begins with the text or whose name
    // contains it, the most recent sold-to first (none, one or several).
    void FindCustomers(const QString& text, const QString& condition = QString());
    void OpenCustomer(int customerID);
    void FindSuppliers(const QString& text, const QString& condition = QString());
    void OpenSupplier(int supplierID);

    // The shell's command interfaces: data and document actions; the row
    // operations of IQXRowActions do nothing (there are no lines).
    IQXRowActions& RowActions();
    IQXDocActions& DocActions();

    int State() const { return m_stateCode; }
    int CurrentEntry() const { return m_currentEntry; }
    TBaseEntryForm* Form() const { return m_form; }
    TDocFindForm* Finder() const { return m_finder; }

    // The finder's class; the finder is made once, owned by the module.
    std::function<TDocFindForm*(QWidget* owner)> FindFormClass;
    // The server's document hooks run around the apply.
    bool UseServerHooks = false;
    // Datasets are being (re)opened or reverted: CanEdit answers false.
    bool Loading = false;

    // The header's defaults of a new document (a derived module calls it
    // first, then adds its own).
    void EntryAfterInsert() override;

protected:
    EntrySave::EntryFlags SaveFlags() const override;
    // Row commands do not exist here.
    std::unique_ptr<LineFrame> OpenLineFrame(bool wholeDocument) override;

public:
    // The row commands of IQXRowActions: nothing (there are no lines).
    void NoLineCommand() {}

protected:

    // The open header's state number from DocStatus (an unknown code keeps
    // it), its sub-title, the header in edit.
    void TakeHeaderState();
    void SetSubTitleText(const QString& text);
    // The shell's actions of the owner form.
    void RefreshActions();
    // Opens the navigation's one row of the command; false when none.
    bool NavigationRow(const QString& command, int& docEntry);
    // Navigation with the question on unsaved changes and the wait state.
    void Navigate(const std::function<void()>& step);
    // The DocNum preview for a date and a class (nothing when hand-written).
    void PreviewNumber(const platform::DateTime& date, int numCa);
    // Void, restore and close.
    void ChangeState(int requiredState, const QString& status, const QString& statusDesc, bool refreshActions);
    // The rights and period checks of a save and of an approval.
    void CheckPeriod() const;

    TBaseEntryForm* m_form = nullptr;
    TDocFindForm* m_finder = nullptr;
    // Set by Approve for a type that posts on approval (2207, 2208).
    bool m_postAfterSave = false;
    bool m_journalCapable = false;
    std::shared_ptr<struct BaseEntryDialogs> m_dialogs;
    BaseEntryDialogs& Dialogs();
    DocumentActions::ModuleActions<TBaseEntryDM>& Actions();
    std::unique_ptr<DocumentActions::ModuleActions<TBaseEntryDM>> m_actions;
};
