#pragma once
// Window handles of module forms: positive numbers from one process-wide
// counter, never reused, so a higher handle is a later form. A plug-in
// assigns a handle when it creates a module form; the handle leaves the
// registry when the widget is destroyed. The shell and every plug-in share
// this registry (it lives in the shell library). User-interface thread only.

#include "client/ShellExport.h"

class IQXChildForm;
class QWidget;

namespace FormHandles {

// A new handle for form; childForm (may be null) is its IQXChildForm.
// A form that already has one keeps it.
TALLY_SHELL_EXPORT int Assign(QWidget* form, IQXChildForm* childForm = nullptr);
// The form of a handle; null when unknown or destroyed.
TALLY_SHELL_EXPORT QWidget* Widget(int handle);
// The handle of a form (or of the module form that contains widget); 0 when none.
TALLY_SHELL_EXPORT int Handle(const QWidget* widget);
// The IQXChildForm registered with a handle; null when none.
TALLY_SHELL_EXPORT IQXChildForm* ChildForm(int handle);
// Forgets a handle before its widget goes (a form freed by its plug-in).
TALLY_SHELL_EXPORT void Release(int handle);

} // namespace FormHandles
