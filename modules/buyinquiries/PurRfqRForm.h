#pragma once
// TPurRfqRForm: the condition form for creating requests for quotation
// from demand ("依据需求量创建询价单", sub-title "条件"), a module form that
// shows the conditions' layout — the supplier ABC class and the supplier,
// the demand sources, plant, numbering, purchase group and office,
// currency, demand dates, the merge and release options and the supplier
// choice — and runs no command: no editor is bound to data and no control
// acts.

#include "framework/QXCustomChildForm.h"

class TPurRfqRForm : public TQXCustomChildForm {
    Q_OBJECT
public:
    explicit TPurRfqRForm(QWidget* parent = nullptr);

    void PrepareModule(bool& canShow) override;
};
