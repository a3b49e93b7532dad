#pragma once
// The detail panel of the focused line beside the line grid, shared by the
// two entry forms of the voucher desk: the voucher entry form (its
// auxiliary panel) and the voucher template entry form (its line detail
// panel). One builder makes the stack of small panels (project, offsetting
// line, currency and rate, quantity and price, amount in the line currency,
// settlement, the check-item members, the eight user-defined slots, the
// references), one arrangement decides per line which of them show and
// stacks them; the forms hold the widgets as their second base, so their
// code names the editors directly.
//
// What differs between the forms is a parameter: the title, whether the
// settlement panel shows its date, number and buttons, which button sits
// beside the amount in the line currency, whether the editors carry the
// edit-mode tags, whether required check items colour their labels, and
// whether the amount in the line currency shows at all (a template's only
// for recurring templates).

#include "platform/core/Variant.h"
#include "modules/voucherdesk/lines/VoucherAuxEntry.h"

#include <QPalette>
#include <QString>
#include <array>
#include <functional>

class QLabel;
class QScrollArea;
class QWidget;
class TQXSpeedButton;

namespace platform {
class ClientDataSet;
}
namespace platform::ui {
class CurrencyEdit;
class DateEdit;
class LookupComboBox;
class TextEdit;
} // namespace platform::ui

namespace LineDetailPanel {

struct LinePanelWidgets {
    QWidget* plItemEnter = nullptr;
    QLabel* cxgTitle = nullptr;
    QScrollArea* sbItemEnter = nullptr;
    QWidget* plItemBox = nullptr;
    platform::ui::LookupComboBox* edProject = nullptr;
    TQXSpeedButton* sbProject = nullptr;
    QWidget* plOffsetting = nullptr;
    platform::ui::LookupComboBox* edOffsettingAcct = nullptr;
    QWidget* plItCur = nullptr;
    platform::ui::LookupComboBox* edItCur = nullptr;
    platform::ui::CurrencyEdit* edDocRate = nullptr;
    QWidget* plItemQty = nullptr;
    platform::ui::CurrencyEdit* edQty = nullptr;
    platform::ui::TextEdit* edUMName = nullptr;
    platform::ui::CurrencyEdit* edPrice = nullptr;
    QWidget* plItTotalFC = nullptr;
    platform::ui::CurrencyEdit* edItTotalFC = nullptr;
    TQXSpeedButton* sbEValueFC = nullptr;   // voucher: the amount from the base amount
    TQXSpeedButton* sbEValue = nullptr;     // template: balances the line
    QWidget* plPayInfo = nullptr;
    platform::ui::LookupComboBox* edPayMethod = nullptr;
    TQXSpeedButton* sbPayMethod = nullptr;
    platform::ui::DateEdit* edPayDate = nullptr;
    platform::ui::TextEdit* edPayNum = nullptr;
    TQXSpeedButton* btnShowPayInfo = nullptr;
    // The check-item panels: supplier, customer, department, sales
    // division, sales department, purchasing department, employee,
    // warehouse, item, in stacking order.
    QWidget* plSupplier = nullptr;
    QLabel* lbSupplier = nullptr;
    platform::ui::TextEdit* edSuppCode = nullptr;
    platform::ui::TextEdit* edSuppName = nullptr;
    QWidget* plCustomer = nullptr;
    QLabel* lbCustomer = nullptr;
    platform::ui::TextEdit* edCustCode = nullptr;
    platform::ui::TextEdit* edCustName = nullptr;
    QWidget* plDept = nullptr;
    QLabel* lbDept = nullptr;
    platform::ui::TextEdit* edDeptCode = nullptr;
    platform::ui::TextEdit* edDeptName = nullptr;
    QWidget* plOGCode = nullptr;
    QLabel* lbOGCode = nullptr;
    platform::ui::LookupComboBox* edOGCode = nullptr;
    QWidget* plSOCode = nullptr;
    QLabel* lbSOCode = nullptr;
    platform::ui::LookupComboBox* edSOCode = nullptr;
    QWidget* plPOCode = nullptr;
    QLabel* lbPOCode = nullptr;
    platform::ui::LookupComboBox* edPOCode = nullptr;
    QWidget* plEmp = nullptr;
    QLabel* lbEmp = nullptr;
    platform::ui::TextEdit* edEmpCode = nullptr;
    platform::ui::TextEdit* edEmpName = nullptr;
    QWidget* plWH = nullptr;
    QLabel* lbWH = nullptr;
    platform::ui::TextEdit* edWHCode = nullptr;
    platform::ui::TextEdit* edWHName = nullptr;
    QWidget* plPart = nullptr;
    QLabel* lbPart = nullptr;
    platform::ui::TextEdit* edPartCode = nullptr;
    platform::ui::TextEdit* edPartDesc = nullptr;
    std::array<QWidget*, 8> plDefRef{};
    std::array<QLabel*, 8> lbDefRefCode{};
    std::array<QLabel*, 8> lbDefRefName{};
    std::array<platform::ui::TextEdit*, 8> edDefRefCode{};
    std::array<platform::ui::TextEdit*, 8> edDefRefName{};
    std::array<TQXSpeedButton*, 8> sbACItem{};
    QWidget* plRef = nullptr;
    platform::ui::TextEdit* edRef1 = nullptr;
    platform::ui::TextEdit* edRef2 = nullptr;
    platform::ui::TextEdit* edRef3 = nullptr;
    QWidget* plComeAndGo = nullptr;                    // never shown
    platform::ui::TextEdit* edCostRulesID = nullptr;   // hidden
    QWidget* plLeftTop = nullptr;                      // hidden
    platform::ui::DateEdit* edDueDate = nullptr;
    platform::ui::DateEdit* edItemTaxDate = nullptr;
    platform::ui::DateEdit* edPostDate = nullptr;

    // The code editor of a member.
    platform::ui::TextEdit* MemberCodeEditor(VoucherAuxEntry::Member member) const;
};

// What differs between the two forms' panels.
struct LinePanelKind {
    QString title;               // the caption of the title bar
    bool payDetails = true;      // settlement date, number, add and details buttons
    bool balanceButton = false;  // sbEValue (balancing) in place of sbEValueFC
    bool editModeTags = false;   // tags of the form base's edit-mode rule
};

// What the editors and buttons do; every handler may be empty.
struct LinePanelHandlers {
    // Typed values of the entry editors (a refusal throws).
    std::function<void(const platform::Variant&)> currency, rate, qty, price, totalFC;
    std::function<void(VoucherAuxEntry::Member, const platform::Variant&)> memberCode;
    std::function<void(int slot, const platform::Variant&)> slotCode;
    std::function<void(VoucherAuxEntry::Member)> pickMember;
    std::function<void(int slot)> pickSlot, classButton;
    std::function<void()> projectChanged, maintainProjects, maintainPayMethods, showPayInfo, totalFCButton;
    std::function<void()> ogChanged, soChanged, poChanged;
};

// Builds the panel into w, plItemEnter a child of parent, width fixed.
void BuildLinePanel(LinePanelWidgets& w, QWidget* parent, platform::ClientDataSet* line, const LinePanelKind& kind,
                    const LinePanelHandlers& handlers);
inline constexpr int LinePanelWidth = 237;

// The facts one arrangement decides from.
struct LinePanelState {
    const platform::ClientDataSet* line = nullptr;
    bool posted = false;                 // the header's DueTag
    bool editing = false;                // edit mode 3
    bool foreignAmountShown = true;      // the amount in the line currency may show
    bool foreignAmountWritable = false;  // ... and is writable
    QString sysCur;                      // the system currency
    bool priceInLineDigits = false;      // the price editor takes the line's decimals and format
    bool editModeTags = false;           // the currency editor's tag follows its writability
    platform::ClientDataSet* classes = nullptr;      // check-item classes (ACheckID, ACheckName)
    platform::ClientDataSet* offsetting = nullptr;   // the offsetting list, filtered to the other lines
    // The form's writability and style of an editor.
    std::function<void(QWidget*, bool)> setWritable;
    // Label colours of required (":Y") and other check items; none given:
    // the labels keep their colour.
    const QPalette* requiredPalette = nullptr;
    const QPalette* plainPalette = nullptr;
};

// Shows, hides and stacks the panels for the current line and returns the
// class id of each user-defined slot (-1: none).
std::array<int, 8> ArrangeLinePanel(LinePanelWidgets& w, const LinePanelState& state);

// The class id of user-defined slot 1 to 8 in a check-item format without
// its closing bracket: the digits behind "DRn:" and the flag and "="; -1
// when the slot has no entry or no id.
int SlotClassID(const QString& format, int slot);

} // namespace LineDetailPanel
