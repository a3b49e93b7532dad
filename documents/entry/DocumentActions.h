/*
 * Turns a call on one of the command interfaces into one indirect call on a document module.
 * CommandTable holds a member pointer per command and can be tested for gaps at compile time;
 * ModuleActions pairs one module with one table and keeps no state of its own. A host first asks
 * QueryInterface for an interface, then calls methods on the pointer it got, and each call runs
 * the module's operation to its end before returning. Exceptions from an operation pass through to
 * the host. Module and table are held by reference, so both must outlive the object.
 */
#pragma once
// The command interfaces (client/IQXActions.h) of a document data module:
// one object answers IQXDataActions, IQXRowActions and IQXDocActions and
// runs, for each method, the module's operation named in the module's
// table. The bill entry base and the trade document base each give their
// own table (their operations keep their own names); a member pointer to a
// virtual operation calls the derived module's override.

#include "client/IQXActions.h"

namespace DocumentActions {

// All members share the type Op, so a positional initialiser that swaps two entries still compiles
// and swaps two commands. Keep the member order and the tables in step. An initialiser that is too
// short leaves the remaining pointers null, which Complete reports.
template <class Module>
struct CommandTable {
    using Op = void (Module::*)();
    // IQXDataActions 1-11
    Op Find, Append, Delete, Cancel, Resume, Close, Copy, First, Next, Prior, Last;
    // IQXRowActions 12-26
    Op RowAppend, RowDelete, RowCopy, RowColCopyForPrior, RowColCopyForNext, DemandList, RowMultiEnter,
        PickSupplierItems, PickCustomerItems, UpdateLineProcessingFees, EnterBatchInfoPrice, RowEnterMultiQty,
        RowExport, RowImport, RowInsert;
    // IQXDocActions 1-20
    Op RowList, ExtraCommand, PartQuery, Setup, GrossProfit, PayType, VolumeAndWeight, BookOfAccount, PrintDoc,
        LastPrice, BaseDoc, TargetDoc, NewContact, ShowContact, ToText, UnToText, StateReport, SerialReport,
        BatchReport, ShowSaveTo;

    // Every method has its operation (checked where a table is defined).
    constexpr bool Complete() const
    {
        // This list is kept by hand beside the members: an operation added above but not here
        // could be null without Complete noticing.
        for (Op op : {Find, Append, Delete, Cancel, Resume, Close, Copy, First, Next, Prior, Last, RowAppend,
                      RowDelete, RowCopy, RowColCopyForPrior, RowColCopyForNext, DemandList, RowMultiEnter,
                      PickSupplierItems, PickCustomerItems, UpdateLineProcessingFees, EnterBatchInfoPrice,
                      RowEnterMultiQty, RowExport, RowImport, RowInsert, RowList, ExtraCommand, PartQuery, Setup,
                      GrossProfit, PayType, VolumeAndWeight, BookOfAccount, PrintDoc, LastPrice, BaseDoc, TargetDoc,
                      NewContact, ShowContact, ToText, UnToText, StateReport, SerialReport, BatchReport, ShowSaveTo}) {
            if (op == nullptr)
                return false;
        }
        return true;
    }
};

// Two separate interface bases mean two base subobjects with their own addresses, which is why
// QueryInterface has to choose between them.
template <class Module>
class ModuleActions final : public IQXRowActions, public IQXDocActions {
public:
    ModuleActions(Module& module, const CommandTable<Module>& table) : m(module), t(table) {}

    // IQXDataActions and IQXRowActions answer as the row interface,
    // IQXDocActions as the document interface; nothing else.
    int QueryInterface(const QUuid& iid, void** object) override
    {
        // The row pointer also serves a caller that asked for the data interface. The cast before
        // the store matters: the caller reads the void pointer back as that interface, so it must
        // hold that base's address, not simply this.
        if (iid == QUuid(IID_IQXDataActions) || iid == QUuid(IID_IQXRowActions)) {
            *object = static_cast<IQXRowActions*>(this);
            return 0;
        }
        if (iid == QUuid(IID_IQXDocActions)) {
            *object = static_cast<IQXDocActions*>(this);
            return 0;
        }
        *object = nullptr;
        // An unknown id gives a null pointer and -1, so a caller can test either one.
        return -1;
    }
    // No count is kept, so Release never destroys the object; its lifetime is its owner's alone.
    int AddRef() override { return 1; }
    int Release() override { return 1; }

    // The brackets are needed because a call binds tighter than .* does. The pointer is not tested
    // here, so a table must be complete before it is used.
    void Find() override { (m.*t.Find)(); }
    void Append() override { (m.*t.Append)(); }
    void Delete() override { (m.*t.Delete)(); }
    void Cancel() override { (m.*t.Cancel)(); }
    void Resume() override { (m.*t.Resume)(); }
    void Close() override { (m.*t.Close)(); }
    void Copy() override { (m.*t.Copy)(); }
    void First() override { (m.*t.First)(); }
    void Next() override { (m.*t.Next)(); }
    void Prior() override { (m.*t.Prior)(); }
    void Last() override { (m.*t.Last)(); }
    void RowAppend() override { (m.*t.RowAppend)(); }
    void RowDelete() override { (m.*t.RowDelete)(); }
    void RowCopy() override { (m.*t.RowCopy)(); }
    void RowColCopyForPrior() override { (m.*t.RowColCopyForPrior)(); }
    void RowColCopyForNext() override { (m.*t.RowColCopyForNext)(); }
    void DemandList() override { (m.*t.DemandList)(); }
    void RowMultiEnter() override { (m.*t.RowMultiEnter)(); }
    void PickSupplierItems() override { (m.*t.PickSupplierItems)(); }
    void PickCustomerItems() override { (m.*t.PickCustomerItems)(); }
    void UpdateLineProcessingFees() override { (m.*t.UpdateLineProcessingFees)(); }
    void EnterBatchInfoPrice() override { (m.*t.EnterBatchInfoPrice)(); }
    void RowEnterMultiQty() override { (m.*t.RowEnterMultiQty)(); }
    void RowExport() override { (m.*t.RowExport)(); }
    void RowImport() override { (m.*t.RowImport)(); }
    void RowInsert() override { (m.*t.RowInsert)(); }

    void RowList() override { (m.*t.RowList)(); }
    void ExtraCommand() override { (m.*t.ExtraCommand)(); }
    void PartQuery() override { (m.*t.PartQuery)(); }
    void Setup() override { (m.*t.Setup)(); }
    void GrossProfit() override { (m.*t.GrossProfit)(); }
    void PayType() override { (m.*t.PayType)(); }
    void VolumeAndWeight() override { (m.*t.VolumeAndWeight)(); }
    void BookOfAccount() override { (m.*t.BookOfAccount)(); }
    void PrintDoc() override { (m.*t.PrintDoc)(); }
    void LastPrice() override { (m.*t.LastPrice)(); }
    void BaseDoc() override { (m.*t.BaseDoc)(); }
    void TargetDoc() override { (m.*t.TargetDoc)(); }
    void NewContact() override { (m.*t.NewContact)(); }
    void ShowContact() override { (m.*t.ShowContact)(); }
    void ToText() override { (m.*t.ToText)(); }
    void UnToText() override { (m.*t.UnToText)(); }
    void StateReport() override { (m.*t.StateReport)(); }
    void SerialReport() override { (m.*t.SerialReport)(); }
    void BatchReport() override { (m.*t.BatchReport)(); }
    void ShowSaveTo() override { (m.*t.ShowSaveTo)(); }

private:
    // A reference, so derived overrides are reached through the object itself and no copy of the
    // module is made.
    Module& m;
    const CommandTable<Module>& t;
};

} // namespace DocumentActions
