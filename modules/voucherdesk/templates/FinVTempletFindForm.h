#pragma once
// TFinVTempletFindForm: the voucher template finder (title " 记账凭证模板"),
// the find dialog of the template data module; the voucher entry form keeps
// its own instance restricted to approved templates (fixed condition
// "DocStatus = 'AC'"). It lists QX_FINDocVTemplet newest first (at most
// CFindTopCount rows), keyed by DocEntry; OK hands back the chosen
// template's DocEntry (KeyValue).
//
// The extra condition starts by hiding closed and cancelled templates; a
// keyword search or a category pick replaces it, so they appear then. The
// category box edCase drops down the tree of template categories (level
// group 21); a double-click on a node lists the templates of that category
// and its subcategories (VLevelCode beginning with the node's level code).
// Every typed text enters as a quoted literal with its quotes doubled.

#include "modules/voucherdesk/entry/FinFindForm.h"

namespace platform::ui {
class TreePopupEdit;
}

class TFinVTempletFindForm : public TFinFindForm {
    Q_OBJECT
public:
    explicit TFinVTempletFindForm(QWidget* parent = nullptr);

    static QString InitialCondition();
    // The search box's condition; empty for an empty text.
    static QString SearchCondition(const QString& text);
    // The category condition of a level code; empty for an empty code.
    static QString CategoryCondition(const QString& levelCode);
    // The amount's format for a template type: CURFORMAT for recurring
    // templates ("02"), a percentage for the others.
    static QString AmountFormat(const QString& docType);

    void Search() override;
    // The current row of cdsTree chosen as the category.
    void ChooseCategory();

    platform::ClientDataSet* cdsTree = nullptr;
    platform::ClientDataSet* cdsCase = nullptr;
    platform::ui::TreePopupEdit* edCase = nullptr;

    // The base's load, then the amount texts.
    void LoadData(bool reload) override;

private:
    // DocCredit's text by the row's DocType.
    void HookAmountText();
};
