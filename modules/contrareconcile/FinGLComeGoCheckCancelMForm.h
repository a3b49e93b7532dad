#pragma once
// TFinGLComeGoCheckCancelMForm ("编辑", " 往来核销：取消"): the date from
// which the write-offs are undone, preset to the session date. "确认(&O)"
// closes it only while the date box shows a date; "取消(&C)" closes it.
//
// UndoCommand gives the batch the write-off form runs for that date: the
// server's undo routine by name (the date as a 'yyyy-MM-dd' literal), which
// restores every line, opening and history row of every account and user
// from that date on, inside the session's transaction.

#include "framework/QXDialogForms.h"

#include <QDate>
#include <QString>

class TQXBitBtn;

namespace platform::ui {
class DateEdit;
}

class TFinGLComeGoCheckCancelMForm : public TChildDialogForm {
    Q_OBJECT
public:
    explicit TFinGLComeGoCheckCancelMForm(QWidget* parent = nullptr);

    // The date shown; invalid when the box is empty.
    QDate Date() const;
    void SetDate(const QDate& date);
    // "确认(&O)": accepts when a date is shown.
    void btnOkClick();

    // The undo of every write-off recorded on or after date.
    static QString UndoCommand(const QDate& date);
    // The question before it runs: the date, and that it covers every account and user.
    static QString Question(const QDate& date);

    platform::ui::DateEdit* edDate = nullptr;
    TQXBitBtn* btnOk = nullptr;
    TQXBitBtn* btnCancel = nullptr;
};
