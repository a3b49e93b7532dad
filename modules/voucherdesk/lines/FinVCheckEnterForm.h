#pragma once
// The line auxiliary entry popup (caption "科目辅助核算项输入"): completes
// the focused GL voucher line with what its account asks for beyond the
// amount: check items (supplier, customer, department, sales division,
// sales department, purchasing department, employee, warehouse, item, the
// eight user-defined slots), quantity and price, currency, rate and foreign
// amount, and the settlement data of bank accounts. It edits the line
// dataset in place and owns no data.
//
// Use (the voucher module, which keeps one popup per module):
//   form->EntryDataSet = &cdsEntry; form->ItemDataSet = &cdsItem;
//   form->CheckClassDataSet = &cdsACheck;
//   form->lbTitle->setText("记账凭证分录：" + code + " - " + name);
//   post the line; form->exec()   // Accepted ("确认") or Rejected ("取消")
// Showing arranges the panels from the line's ACItemFormat and flags (see
// ArrangePanels) and puts the line into edit. "确认" posts the line; "取消"
// (Esc) undoes nothing: the caller cancels the line's pending edit.
//
// The code editors, quantity, price, foreign amount and rate are not bound
// to the line: their typed values go through the handlers below (value,
// out error text, out error flag), which write the line and show the
// line's values again; a refused value keeps the typed text and the focus.
// The name, unit, settlement and look-up editors are bound to the line.

#include "controls/forms/QXFrame.h"
#include "modules/voucherdesk/lines/VoucherAuxEntry.h"
#include "platform/core/Variant.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <array>
#include <memory>

class QLabel;
class TQXBitBtn;

namespace platform {
class ClientDataSet;
namespace ui {
class ButtonEdit;
class CurrencyEdit;
class CustomEdit;
class DateEdit;
class LookupComboBox;
class TextEdit;
} // namespace ui
} // namespace platform

class TFinVCheckEnterForm : public TQXCustomForm {
    Q_OBJECT
public:
    explicit TFinVCheckEnterForm(QWidget* parent = nullptr);
    ~TFinVCheckEnterForm() override;

    // The check-item members with a code editor, in the order of the
    // panels: supplier, customer, department, employee, warehouse, item.
    using Member = VoucherAuxEntry::Member;
    static constexpr Member Supplier = VoucherAuxEntry::Supplier;
    static constexpr Member Customer = VoucherAuxEntry::Customer;
    static constexpr Member Dept = VoucherAuxEntry::Dept;
    static constexpr Member Emp = VoucherAuxEntry::Emp;
    static constexpr Member Warehouse = VoucherAuxEntry::Warehouse;
    static constexpr Member Part = VoucherAuxEntry::Part;
    static constexpr int MemberCount = VoucherAuxEntry::MemberCount;

    // ---- set by the caller before the first show
    platform::ClientDataSet* EntryDataSet = nullptr;        // the voucher header
    platform::ClientDataSet* ItemDataSet = nullptr;         // the voucher lines
    platform::ClientDataSet* CheckClassDataSet = nullptr;   // ACheckID, ACheckName

    // Resets the slot classes to -1 and shows, places and styles the
    // panels for the current line; the form's height follows.
    void ArrangePanels();
    // The first visible editor in the focus order (null when none).
    QWidget* FirstEditor() const;

    // ---- handlers of typed values
    void MemberCodeEntered(Member member, platform::Variant& value, QString& errorText, bool& error);
    // slot 1 to 8.
    void SlotCodeEntered(int slot, platform::Variant& value, QString& errorText, bool& error);
    void QtyEntered(platform::Variant& value, QString& errorText, bool& error);
    void PriceEntered(platform::Variant& value, QString& errorText, bool& error);
    void ForeignAmountEntered(platform::Variant& value, QString& errorText, bool& error);
    void RateEntered(platform::Variant& value, QString& errorText, bool& error);
    // The base amounts from the foreign amount and the rate.
    void RecalcLineAmounts();
    // Picker buttons.
    void PickMember(Member member);
    void PickSlot(int slot);
    // "添加结算方式".
    void AddPayMethod();
    // "确认" and "取消".
    void btnOkClick();
    void btnCancelClick();

    // The class id of a slot (1 to 8) after the arrangement; -1 for none.
    int SlotClass(int slot) const { return m_slotClass[slot - 1]; }

    QLabel* lbTitle = nullptr;
    QWidget* plItCur = nullptr;
    QWidget* plItTotalFC = nullptr;
    QWidget* plItemQty = nullptr;
    QWidget* plPayInfo = nullptr;
    QWidget* plOGCode = nullptr;
    QWidget* plSOCode = nullptr;
    QWidget* plPOCode = nullptr;
    std::array<QWidget*, MemberCount> plMember{};
    std::array<QLabel*, MemberCount> lbMember{};
    std::array<platform::ui::ButtonEdit*, MemberCount> edMemberCode{};
    std::array<platform::ui::TextEdit*, MemberCount> edMemberName{};
    std::array<QWidget*, 8> plDefRef{};
    std::array<QLabel*, 8> lbDefRefCode{};
    std::array<platform::ui::ButtonEdit*, 8> edDefRefCode{};
    std::array<platform::ui::TextEdit*, 8> edDefRefName{};
    QLabel* lbOGCode = nullptr;
    QLabel* lbSOCode = nullptr;
    QLabel* lbPOCode = nullptr;
    platform::ui::LookupComboBox* edItCur = nullptr;
    platform::ui::CurrencyEdit* edDocRate = nullptr;
    platform::ui::CurrencyEdit* edItTotalFC = nullptr;
    platform::ui::CurrencyEdit* edQty = nullptr;
    platform::ui::TextEdit* edUMName = nullptr;
    platform::ui::CurrencyEdit* edPrice = nullptr;
    platform::ui::LookupComboBox* edPayMethod = nullptr;
    TQXBitBtn* sbPayMethod = nullptr;
    platform::ui::DateEdit* edPayDate = nullptr;
    platform::ui::TextEdit* edPayNum = nullptr;
    platform::ui::LookupComboBox* edOGCode = nullptr;
    platform::ui::LookupComboBox* edSOCode = nullptr;
    platform::ui::LookupComboBox* edPOCode = nullptr;
    // Hidden labels whose colours mark required and ordinary entries.
    QLabel* lbDocDate = nullptr;
    QLabel* lbRefInfo1 = nullptr;
    TQXBitBtn* btnOk = nullptr;
    TQXBitBtn* btnCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    void BindEditors();
    // The line's values into the unbound editors.
    void LoadEditors();
    void EnsureLineEdit();
    void QtyOrPriceEntered(bool quantity, platform::Variant& value, QString& errorText, bool& error);
    // A refused value: the message at the editor, which keeps the text.
    void Refuse(QWidget* editor, const QString& message);
    void WireUnbound(platform::ui::CustomEdit* editor,
                     void (TFinVCheckEnterForm::*handler)(platform::Variant&, QString&, bool&));

    std::array<int, 8> m_slotClass{};
    std::unique_ptr<VoucherAuxEntry::CheckItemLookup> m_lookup;
    platform::ClientDataSet* m_boundTo = nullptr;
};
