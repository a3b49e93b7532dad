#pragma once
// Asks the name of a new display layout of document lines. The result
// value is the text as typed (blanks around it kept); a text of blanks
// only is refused with a warning.

#include "controls/forms/QXFrame.h"

class QLineEdit;
class TQXBitBtn;

class TShowItNameForm : public TQXCustomForm {
    Q_OBJECT
public:
    explicit TShowItNameForm(QWidget* parent = nullptr);

    QLineEdit* edShowName = nullptr;
    TQXBitBtn* btnOk = nullptr;
    TQXBitBtn* btnCancel = nullptr;
    // Empty text at every showing; the typed name after OK.
    platform::Variant ResultValue;

    void Confirm();

protected:
    void showEvent(QShowEvent* event) override;
};
