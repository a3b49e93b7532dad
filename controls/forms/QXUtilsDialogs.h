#pragma once
// The message functions of the shared utility unit: each makes one message
// dialog (QXMsgDialogs.h) over the active window, puts the text into it,
// shows it modally and frees it. The questions return the button pressed as
// a modal result (mrOk 1, mrCancel 2, mrYes 6, mrNo 7).
//
// They live in the widget library; QXUtils.h keeps the headless functions.

#include <QString>

namespace QXUtils {

void ShowErrorInfo(const QString& text);
void ShowWarningInfo(const QString& text);
void ShowInformation(const QString& text);
// mrOk for "是", mrCancel for "否", Escape or closing the dialog.
int AskQuestion(const QString& text);
// mrYes, mrNo or mrCancel ("取消", Escape or closing the dialog).
int AskSave(const QString& text);

} // namespace QXUtils
