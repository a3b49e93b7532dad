#pragma once
// TFinACItemEnterForm ("输入", " 日记账：辅助核算项"): the small modal dialog
// in which the journal entry dialogs enter the check items of a line's
// offsetting account, over the GL books' check-item frame (one panel per
// item of the account's ACItemFormat; the frame's one-row record
// cdsItemWhere is the dialog's record). The opener sets Format, copies the
// line's check items into the record (CopyFromLine), shows it and after OK
// copies them back (CopyToLine). The journal keeps the project as
// ProjCode/ProjTitle, the frame as Project/ProjectDesc.

#include "framework/QXDialogForms.h"

class TFinGLCheckItemIfDBFrame;
class TQXBitBtn;
class QWidget;

class TFinACItemEnterForm : public TChildDialogForm {
    Q_OBJECT
public:
    explicit TFinACItemEnterForm(QWidget* parent = nullptr);
    ~TFinACItemEnterForm() override;

    QString Format;   // the line's ACItemFormat
    platform::ClientDataSet* Record() const;
    TFinGLCheckItemIfDBFrame* Frame() const { return m_frame; }

    // The record from the line's same-named fields (change log merged), and
    // back into the line (which must be in edit state).
    void CopyFromLine(const platform::ClientDataSet& line);
    void CopyToLine(platform::ClientDataSet& line) const;

    void btnOkClick();
    TQXBitBtn* btnOk = nullptr;
    TQXBitBtn* btnCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* plData = nullptr;
    TFinGLCheckItemIfDBFrame* m_frame = nullptr;
};
