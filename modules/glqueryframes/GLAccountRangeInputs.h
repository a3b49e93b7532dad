#pragma once
// The account range of the GL query frames that pick a begin and an end
// account from the chart, one implementation for all of them: the two
// drop-down edits sharing one account popup (GLAccountPopup.h), what they
// write into the condition record, a typed code, the list's client filter
// with the leaf, frozen and level options, and the colours of the edits.
//
// Record fields: the begin side BeginAcctID, BeginAcctCode, BeginAcctName,
// BeginFullName, BeginAcctType, BeginLevelCode, BeginCurrCode, BeginAcctDC,
// ACItemFormat (and QtyEnter where the rules ask for it); the end side
// EndAcctID, EndAcctCode, EndAcctType, EndLevelCode, EndAcctName,
// EndFullName. The edits show the side's full name or account name
// (AccountRangeRules::shownField).
//
// A typed code is taken when exactly that AcctCode is in the filtered list,
// else refused with "输入科目代码无效。" (the side keeps its account); an
// emptied edit clears its side. When the list is filtered again, a chosen
// begin account that it no longer shows clears both sides, an end account
// the end side, so the edits never show an account the query ignores.
//
// The frame keeps the decisions that differ: what taking an account does
// besides copying it (OnTakeBegin / OnTakeEnd, called from the popup and a
// typed code; by default TakeBegin / TakeEnd) and what a double-click in
// the popup does after it (the frame's grdDataDblClick).

#include <QObject>
#include <QString>
#include <functional>

class QWidget;

namespace platform {
class ClientDataSet;
}
namespace platform::ui {
class EditStyle;
class PopupEdit;
} // namespace platform::ui

namespace glqueryframes {

class AccountPopup;

struct AccountRangeRules {
    const char* shownField = "FullName";  // the edits show Begin<shownField> / End<shownField>
    bool listFromLevelOne = false;        // the list starts at level 1 whatever BeginLevels says
    bool copyQtyEnter = false;            // the begin side also writes QtyEnter
    bool editAfterClear = false;          // an emptied edit leaves the record in edit (else posted)
};

class AccountRangeInputs : public QObject {
    Q_OBJECT
public:
    // The edits (named beginName and endName, children of frame) and the
    // popup (named panelName) are made here; the frame places the edits.
    AccountRangeInputs(QWidget* frame, platform::ClientDataSet& accounts, platform::ui::EditStyle& write,
                       platform::ui::EditStyle& read, const QString& beginName, const QString& endName,
                       const QString& panelName, const AccountRangeRules& rules);
    ~AccountRangeInputs() override;

    platform::ui::PopupEdit* edBegin = nullptr;
    platform::ui::PopupEdit* edEnd = nullptr;
    AccountPopup* list = nullptr;

    // The record the inputs write (nullptr while it is rebuilt).
    void Bind(platform::ClientDataSet* where);
    bool Initializing = false;

    // What a chosen account does; the default copies it (TakeBegin, TakeEnd).
    std::function<void()> OnTakeBegin;
    std::function<void()> OnTakeEnd;
    // The frame's reaction to a double-click in the popup grid.
    std::function<void()> OnDoubleClick;

    // Copy the focused account of the list into a side (record in edit; an
    // empty list copies nothing). TakeBegin colours the begin edit when the
    // account is another than the last one taken, TakeEnd always.
    void TakeBegin();
    void TakeEnd();
    void ClearBegin();
    void ClearEnd();
    // A typed code on leaving an edit; throws "输入科目代码无效。".
    void ValidateAccountCode(bool begin, const QString& text);
    // The list's filter after the record's options, then the sides it no
    // longer lists cleared.
    void ApplyAccountFilter();
    // A typed or spun level ("0" or empty gives 2), then the filter.
    void ValidateLevels(bool begin);
    // Opens the popup for a side ("B" or "E"): the list on that side's
    // account, the panel sized for the listed rows.
    void OpenPopup(const QString& side);
    // The popup closed: the record posted and back in edit.
    void ClosePopup();
    const QString& Side() const { return m_side; }
    // The popup grid's name text of the list's current row.
    QString NameText() const;
    // The record's sides and levels shown in the edits (no signals).
    void ShowAccounts();
    void ShowLevels();
    // The level edits read-only while only leaf accounts are listed.
    void ShowLevelState();

private:
    void Edit();
    void Post();
    void Colour(platform::ui::PopupEdit* edit);

    QWidget* m_frame;
    platform::ClientDataSet& m_accounts;
    platform::ui::EditStyle& m_write;
    platform::ui::EditStyle& m_read;
    platform::ClientDataSet* m_where = nullptr;
    AccountRangeRules m_rules;
    QString m_side = QStringLiteral("B");
    int m_lastBegin = -1;
    bool m_showing = false;
};

} // namespace glqueryframes
