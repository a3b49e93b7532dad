#pragma once
// The messages with which module forms talk to the client's main window,
// and the mark the main window leaves on a form it has already asked
// whether it may close.
//
// Messages are queued custom events posted to the main window; each
// carries the window handle of the module form it is about (FormHandles.h):
//   0x81C2 close this form, 0x81C3 show this form, 0x81CB close the client,
//   0x81CD cancel on this form, 0x81CE back from this form.
// The event class lives in the shell library, so a queued event never
// outlives the code of the plug-in that posted it.
//
// Close approval: the main window asks the active module form's
// IQXChildForm::CloseQuery before it starts a close or back chain and marks
// the form approved for the length of the chain. A plug-in's CloseForm asks
// a form's CloseQuery before freeing it unless the form is marked approved,
// so every form of a chain is asked once.

#include "client/ShellExport.h"

#include <QEvent>

class QObject;
class QWidget;

namespace FormMessages {

inline constexpr int CloseForm = 0x81C2;
inline constexpr int ShowForm = 0x81C3;
inline constexpr int CloseClient = 0x81CB;
inline constexpr int CancelForm = 0x81CD;
inline constexpr int BackForm = 0x81CE;

class TALLY_SHELL_EXPORT TFormMessage : public QEvent {
public:
    TFormMessage(int message, int formHandle);
    ~TFormMessage() override;
    int Message() const { return int(type()); }
    int FormHandle() const { return m_formHandle; }

private:
    int m_formHandle;
};

// Whether an event is one of the five messages.
TALLY_SHELL_EXPORT bool IsFormMessage(const QEvent* event);
// Posts message with formHandle to target (the main window).
TALLY_SHELL_EXPORT void Post(QObject* target, int message, int formHandle);
// Posts message about form (its handle) to the window that holds form.
TALLY_SHELL_EXPORT void PostFromForm(QWidget* form, int message);

// The close-approval mark of a form handle (nothing for an unknown handle).
TALLY_SHELL_EXPORT void SetCloseApproved(int formHandle, bool approved);
TALLY_SHELL_EXPORT bool CloseApproved(int formHandle);

} // namespace FormMessages
