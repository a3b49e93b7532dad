#pragma once
// The engine of the customer and supplier pickers (one form, two sets of
// names): a partner of QX_DMCustomer or QX_DMSupplier, chosen by mode
// (SetMode), options and the district tree.
//
// Modes set the only-open option and which balance, contact and date
// columns show; with only-open checked the list keeps the partners with a
// non-zero balance among the mode's tests. Unless "显示禁用…" is checked
// only partners in use ("AC") are listed. "依据代码排序" sorts by code
// first, else by the last sale or purchase, newest first.
//
// The district button at the right of the search box drops down the
// district tree (QX_DMLevel, group 10, read on the first drop-down);
// choosing a node lists the partners whose address begins with the node's
// full name or whose district lies in the node (equals it, for a leaf).

#include "framework/common/pickers/SelListForm.h"

class QCheckBox;

namespace platform::ui {
class TreePopupEdit;
} // namespace platform::ui

class TSelPartnerForm : public TSelListForm {
    Q_OBJECT
public:
    // What tells the customer and the supplier picker apart.
    struct Names {
        QString title;          // lbTitle
        QString provider;
        QString keyField;       // CustomerID / SupplierID
        QString codeField;      // CustCode / SuppCode
        QString nameField;      // CustName / SuppName
        QString foreignField;   // CustEName / SuppEName
        QString balanceField;   // CustBalance / SuppBalance
        QString dateField;      // LastSalDate / LastPurDate
        QString statusField;    // CustStatus / SuppStatus
        QString groupMode;      // "G" / "P": invoiced balance
        QString codeCaption, nameCaption, balanceCaption, dlvCaption, advanceCaption, invoDlvCaption, dateCaption;
        QString openOption;     // "仅显示未清客户" / "仅显示未清供应商"
        QString stopOption;     // "显示禁用客户" / "显示禁用供应商"
        QString emptyMessage;   // "必须选择客户。" / "必须选择供应商。"
        bool contactsInModes;   // the modes C, R, D, T, I, L show the contact columns
        bool muteWhenInactive;  // option clicks do nothing from deactivation to the next showing's load
    };

    TSelPartnerForm(const Names& names, QWidget* parent);

    QCheckBox* ckOpen = nullptr;
    QCheckBox* ckStop = nullptr;
    QCheckBox* ckSortForCode = nullptr;
    platform::ui::TreePopupEdit* edDistrict = nullptr;
    platform::ClientDataSet* cdsDistrict = nullptr;

    // Stores the mode letter, sets the only-open option (and shows its box;
    // the default mode hides it) and the columns for it; never loads. Any
    // letter but G/P (by kind), C, R, D, T, I, L is the default mode.
    void SetMode(const QString& mode);
    const QString& Mode() const { return m_mode; }

    // The district of the tree's current node becomes the user's condition
    // and the list reloads (what a double-click on a node does).
    void ChooseDistrict();

    // Rebuilds the option condition and the order from the options, then loads.
    void LoadData(bool reload) override;
    // The filter dialog comes over the picker: the supplier picker is deactivated.
    void FindData() override;

    // The option condition and the order the options give now.
    QString OptionCondition() const;
    QString OptionOrder() const;

protected:
    void EmptyList() override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct ModeRule;
    static const ModeRule& RuleOf(const QString& mode, const QString& groupMode);
    void OptionClicked();
    void OpenDistricts();
    void Mute();

    Names m_names;
    QString m_mode;
    QStringList m_tests;          // balance tests of the mode
    bool m_settingMode = false;
    bool m_muted = false;
};
