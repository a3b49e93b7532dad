#pragma once
// The optional command interfaces of module forms through which the main
// window's menus and toolbar reach the active module form, next to
// IQXChildForm (IQXChildForm.h). The main window asks the active form's
// IQXChildForm for them with QueryInterface and the identifiers below; a
// form that does not answer one gets none of its commands.
//
// - IQXDataActions: the record commands of entry forms.
// - IQXRowActions: the line commands of document forms; it extends
//   IQXDataActions (operations 1 to 11 are the same).
// - IQXDocActions: the document commands of document forms.
// - IQXListActions: the commands of list (browse) forms.
// - IQXEditActions: the navigation of single-record edit forms.
//
// Operations take no arguments and return nothing; they are numbered from
// 1 after the three of the base interface. The order of the virtual
// functions is binding; never insert one in the middle. The interfaces'
// reference counting never frees a form (forms live by ownership).

#include <QUuid>

inline constexpr char IID_IQXDataActions[] = "{72E2F5C4-B05C-46F8-983F-66972FD835E7}";
inline constexpr char IID_IQXRowActions[] = "{AC62A935-04BC-4AED-8A97-2CFE9ADDF0A3}";
inline constexpr char IID_IQXDocActions[] = "{94F6932E-DDE2-4EC4-91CD-741C5508844C}";
inline constexpr char IID_IQXListActions[] = "{920E2D9F-B9FF-43B5-87B5-D85AF51A55D6}";
inline constexpr char IID_IQXEditActions[] = "{09BD133A-0C9E-42D2-BEB1-FFB8847D22A9}";

class IQXDataActions {
public:
    // 0-2
    virtual int QueryInterface(const QUuid& iid, void** object) = 0;
    virtual int AddRef() = 0;
    virtual int Release() = 0;
    // 1-11
    virtual void Find() = 0;
    virtual void Append() = 0;
    virtual void Delete() = 0;
    virtual void Cancel() = 0;
    virtual void Resume() = 0;
    virtual void Close() = 0;
    virtual void Copy() = 0;
    virtual void First() = 0;
    virtual void Next() = 0;
    virtual void Prior() = 0;
    virtual void Last() = 0;

protected:
    ~IQXDataActions() = default;
};

class IQXRowActions : public IQXDataActions {
public:
    // 12-26
    virtual void RowAppend() = 0;
    virtual void RowDelete() = 0;
    virtual void RowCopy() = 0;
    virtual void RowColCopyForPrior() = 0;
    virtual void RowColCopyForNext() = 0;
    virtual void DemandList() = 0;
    virtual void RowMultiEnter() = 0;
    virtual void PickSupplierItems() = 0;
    virtual void PickCustomerItems() = 0;
    virtual void UpdateLineProcessingFees() = 0;
    virtual void EnterBatchInfoPrice() = 0;
    virtual void RowEnterMultiQty() = 0;
    virtual void RowExport() = 0;
    virtual void RowImport() = 0;
    virtual void RowInsert() = 0;

protected:
    ~IQXRowActions() = default;
};

class IQXDocActions {
public:
    // 0-2
    virtual int QueryInterface(const QUuid& iid, void** object) = 0;
    virtual int AddRef() = 0;
    virtual int Release() = 0;
    // 1-20
    virtual void RowList() = 0;
    virtual void ExtraCommand() = 0;
    virtual void PartQuery() = 0;
    virtual void Setup() = 0;
    virtual void GrossProfit() = 0;
    virtual void PayType() = 0;
    virtual void VolumeAndWeight() = 0;
    virtual void BookOfAccount() = 0;
    virtual void PrintDoc() = 0;
    virtual void LastPrice() = 0;
    virtual void BaseDoc() = 0;
    virtual void TargetDoc() = 0;
    virtual void NewContact() = 0;
    virtual void ShowContact() = 0;
    virtual void ToText() = 0;
    virtual void UnToText() = 0;
    virtual void StateReport() = 0;
    virtual void SerialReport() = 0;
    virtual void BatchReport() = 0;
    virtual void ShowSaveTo() = 0;

protected:
    ~IQXDocActions() = default;
};

class IQXListActions {
public:
    // 0-2
    virtual int QueryInterface(const QUuid& iid, void** object) = 0;
    virtual int AddRef() = 0;
    virtual int Release() = 0;
    // 1-9
    virtual void SortBy() = 0;
    virtual void Find() = 0;
    virtual void First() = 0;
    virtual void Next() = 0;
    virtual void Prior() = 0;
    virtual void Last() = 0;
    virtual void Setup() = 0;
    virtual void ExportTo() = 0;
    virtual void ForecastStock() = 0;

protected:
    ~IQXListActions() = default;
};

class IQXEditActions {
public:
    // 0-2
    virtual int QueryInterface(const QUuid& iid, void** object) = 0;
    virtual int AddRef() = 0;
    virtual int Release() = 0;
    // 1-4
    virtual void First() = 0;
    virtual void Next() = 0;
    virtual void Prior() = 0;
    virtual void Last() = 0;

protected:
    ~IQXEditActions() = default;
};
