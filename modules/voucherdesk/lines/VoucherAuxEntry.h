#pragma once
// The look-ups and entry checks shared by the two places where a GL
// voucher line's auxiliary items are typed: the auxiliary entry popup
// (TFinVCheckEnterForm) and the auxiliary panel of the voucher entry form
// (TFinVoucherMForm).
//
// CheckItemLookup resolves a typed code of a check-item member (supplier,
// customer, department, employee, warehouse, item) or of a user-defined
// slot: an empty text clears the line's id, code and name; one match is
// written into the line; two or more open the member's pick list preset
// with the text and the same search; nothing found is refused with the
// member's message. The pickers are made on first use and live with the
// owner widget.
//
// The entry checks refuse a typed quantity against the side of the line's
// amount, a negative price and a negative rate; the arithmetic that follows
// an accepted value is the caller's (the voucher data module's rules).

#include "platform/core/Variant.h"

#include <QPointer>
#include <QString>
#include <array>
#include <functional>
#include <memory>

class QWidget;
class TDefExplanationForm;
class TSelAccountingCheckItemForm;
class TSelListForm;

namespace platform {
class ClientDataSet;
}

namespace VoucherAuxEntry {

// The members with a code editor, in the order of the panels.
enum Member { Supplier, Customer, Dept, Emp, Warehouse, Part, MemberCount };

// The format's entry code of a member ("S", "C", "D", "E", "W", "P").
QString EntryCode(Member member);
// The line's id, code and name fields of a member.
const char* IdField(Member member);
const char* CodeField(Member member);
const char* NameField(Member member);
// The popup's short caption of a member ("供应商" ..).
QString Caption(Member member);
// The supplier's and customer's names may be typed in the popup.
bool NameWritable(Member member);

// An empty text when the typed value passes, else the refusal.
QString QtyRefusal(const platform::Variant& value, const platform::ClientDataSet& line);
QString PriceRefusal(const platform::Variant& value);
QString RateRefusal(const platform::Variant& value);

// How a typed code is resolved.
enum class LookupKind {
    // The voucher's: code begins with or name contains the text; two
    // matches open the pick list.
    CodeOrName,
    // The template's: the row whose code equals the text, else the first
    // whose code begins with it (the member's order: code, for items the
    // latest LastDate, for slots SortCode); the master-data providers and
    // their "编号" messages.
    FirstCode,
};

// The standard explanation list closed with OK (accepted): its text goes
// to setExplanation (a refusal is shown as a warning); when the chosen row
// names an account, that account (read with scratch) goes to applyAccount
// and the text into the line's ItExplanation and the header's JrnlMemo.
// false when nothing was taken.
bool TakeStandardExplanation(TDefExplanationForm& list, bool accepted, platform::ClientDataSet& scratch,
                             platform::ClientDataSet& line, platform::ClientDataSet& header,
                             const std::function<void(platform::Variant&, QString&, bool&)>& setExplanation,
                             const std::function<void(platform::ClientDataSet&)>& applyAccount);

class CheckItemLookup {
public:
    // owner: the parent of the pick lists; line: the lines.
    CheckItemLookup(QWidget* owner, platform::ClientDataSet* line, LookupKind kind = LookupKind::CodeOrName);
    ~CheckItemLookup();
    CheckItemLookup(const CheckItemLookup&) = delete;
    CheckItemLookup& operator=(const CheckItemLookup&) = delete;

    void SetLine(platform::ClientDataSet* line) { m_line = line; }

    enum class Outcome {
        Cleared,    // empty text: id, code and name cleared
        Taken,      // one match, or a choice in the pick list
        NotTaken,   // several matches and the pick list was left
        Refused,    // nothing matches: errorText holds the message
    };
    Outcome MemberCodeEntered(Member member, const QString& text, QString& errorText);
    // slot 1 to 8 of class classId; several matches open the pick list only
    // when pickAllowed.
    Outcome SlotCodeEntered(int slot, int classId, const QString& text, QString& errorText, bool pickAllowed = true);
    // The picker buttons: true when a row was chosen and written.
    bool PickMember(Member member);
    bool PickSlot(int slot, int classId);

private:
    void TakeRow(const char* idField, const char* codeField, const char* nameField, platform::ClientDataSet& from,
                 const char* fromId, const char* fromCode, const char* fromName);
    void TakeSlotRow(int slot, platform::ClientDataSet& from);
    void EnsureLineEdit();
    // FirstCode: m_public on the equal code, else on the first beginning
    // with it; false when none.
    bool OpenFirstCode(const QString& provider, const QString& fixedCondition, const char* codeField,
                       const QString& text, const QString& order);
    TSelListForm* MemberPicker(Member member);
    TSelAccountingCheckItemForm* SlotPicker();

    QWidget* m_owner = nullptr;
    platform::ClientDataSet* m_line = nullptr;
    LookupKind m_kind = LookupKind::CodeOrName;
    std::unique_ptr<platform::ClientDataSet> m_public;
    std::array<QPointer<TSelListForm>, MemberCount> m_pickers{};
    QPointer<TSelAccountingCheckItemForm> m_slotPicker;
};

} // namespace VoucherAuxEntry
