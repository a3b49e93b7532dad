#pragma once
// What the shell needs of the client's main window (the MDI frame base
// and its plug-in loader) and of the stock enquiry dialog. The frame
// registers itself with the shell when it is created; until then the
// shell operations that reach it fail with an error naming what is
// missing.

#include "platform/core/Variant.h"

#include <QString>

class IQXShellFrame {
public:
    virtual ~IQXShellFrame() = default;

    // The plug-in loader (open-form table).
    virtual int OpenModule(const QString& moduleCode, int parentHandle, const QString& kind, const QString& name,
                           const platform::Variant& value) = 0;
    virtual void GetFormValue(int formHandle, const QString& name, platform::Variant& value) = 0;
    virtual void SetFormParams(int formHandle, const QString& kind, const QString& name,
                               const platform::Variant& value) = 0;
    // The main window.
    virtual void Relogin() = 0;
    virtual void SetModuleTitle(const QString& title) = 0;
    virtual void StatusInformation(const QString& text, const QString& icon) = 0;
    virtual void StatusWarning(const QString& text, const QString& icon) = 0;
    virtual void StatusError(const QString& text, const QString& icon) = 0;
    virtual void SetActionState(const QString& name, bool enabled, bool visible) = 0;
    // Busy state while a wait is in progress.
    virtual void SetBusy(bool busy) = 0;
    // Locks (true) or releases (false) the drawing of the main window.
    virtual void LockWindowUpdate(bool locked) = 0;
};

// The stock enquiry dialog; created by the shell on first use through the
// factory the client frame registers.
class IQXPartInfoDialog {
public:
    virtual ~IQXPartInfoDialog() = default;
    // Loads the item and shows the dialog modally.
    virtual void ShowPart(const QString& siteCode, int partID) = 0;
};
