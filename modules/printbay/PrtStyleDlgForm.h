#pragma once
// The template name dialog "打印模板": "打印模板名称:" over the editor
// edValue, which has the focus when shown. "确认" is accepted only for a
// trimmed name that is not empty, "无打印模板" or "创建模板名称"; otherwise
// the warning "必须输入打印模板名称。" shows and the dialog stays open.
// "取消" or Escape closes with cancel.

#include "controls/forms/QXFrame.h"

class QLabel;
class QLineEdit;
class TQXBitBtn;

class TPrtStyleDlgForm : public TQXCustomForm {
    Q_OBJECT
public:
    explicit TPrtStyleDlgForm(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;         // "打印模板名称:"
    QLineEdit* edValue = nullptr;
    TQXBitBtn* btnOk = nullptr;       // "确认"
    TQXBitBtn* btnCancel = nullptr;   // "取消", also Escape

    // The trimmed name (what the caller reads on OK).
    QString Value() const;
    // mrOk or mrCancel.
    int ShowModal();

    void btnOkClick();

protected:
    void showEvent(QShowEvent* event) override;
};
