#pragma once
// The interface of every module form through which the main window's
// toolbar and menus reach the active module, and the frame asks whether a
// form may close. A module form registers it with its window handle
// (FormHandles::Assign), so the frame finds it from the handle or the
// widget without casting across libraries.
//
// The order of the virtual functions is binding; never insert one in the
// middle.

#include "client/ShellExport.h"

#include <QUuid>

inline constexpr char IID_IQXChildForm[] = "{928FFFEA-7825-4F6F-B2AE-E046D273EB4B}";

class TALLY_SHELL_EXPORT IQXChildForm {
public:
    // 0-2
    virtual int QueryInterface(const QUuid& iid, void** object) = 0;
    virtual int AddRef() = 0;
    virtual int Release() = 0;
    // 3-18
    virtual void Audit() = 0;
    virtual void Save() = 0;
    virtual void Print() = 0;
    virtual void Cancel() = 0;
    virtual void PrintPreview() = 0;
    virtual void SendEmail() = 0;
    virtual void SendMessage() = 0;
    virtual void ToWord() = 0;
    virtual void ToExcel() = 0;
    virtual void UpdateShellActions() = 0;
    virtual void ShowVoucher() = 0;
    virtual void SerialBatchNo() = 0;
    virtual void Reserved() = 0;
    virtual void ItemAttribute() = 0;
    virtual void Accessories() = 0;
    virtual void CloseQuery(bool& canClose) = 0;

protected:
    ~IQXChildForm() = default;
};
