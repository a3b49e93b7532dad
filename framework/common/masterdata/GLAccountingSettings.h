#pragma once
// The posting-account settings as one unit under the forms that edit them
// (the books set-up's module form and the navigator's dialog): the
// settings row of T0100040 (QX_DMGLAccountingConfigure; each setting X is
// X = AcctID, XCode, XName), the voucher word of the object types
// (QX_DMObjType, words from QX_BMListNumCa), the internal stock receipt
// (3511) and issue (3521) document types with their accounts
// (QX_DMDocType), the account look-up and picker, and the save of the four
// tables in one server transaction.
//
// A form names its differences: which object types list their voucher word
// (Open), how the add counter of new document types starts (CountRows), and
// its own document-type grids, checks and messages. New document types get
// ObjType -1 and DocTypeFor 0 until the save gives them their list's type
// and the codes after the highest stored code; a row whose account comes
// from elsewhere (DocTypeFor not 0) is saved without one.

#include <QHash>
#include <QString>

#include <functional>

class QFormLayout;
class QLineEdit;
class QTabWidget;
class QWidget;
class TQXCustomForm;
class TSelAccountingForm;

namespace platform {
class ClientDataSet;
class AppServer;
namespace ui {
class ButtonEdit;
class GridView;
} // namespace ui
} // namespace platform

class TGLAccountingSettings {
public:
    static constexpr int ReceiptType = 3511;
    static constexpr int IssueType = 3521;
    static constexpr int MaxDocTypes = 100;

    // Makes the tables as datasets of form (cdsConfig, cdsObjType, cdsNumCa,
    // cdsIn, cdsOut, cdsAccount) on connection.
    TGLAccountingSettings(TQXCustomForm& form, platform::AppServer* connection);
    ~TGLAccountingSettings();
    TGLAccountingSettings(const TGLAccountingSettings&) = delete;
    TGLAccountingSettings& operator=(const TGLAccountingSettings&) = delete;

    platform::ClientDataSet *config, *objTypes, *numCa, *in, *out;
    platform::ClientDataSet* DocTypes(bool receipts) const { return receipts ? in : out; }

    // True: the add counter of a list starts at the larger of its row count
    // and its highest numeric code; false: at the highest numeric code.
    bool CountRows = false;
    // Runs the account picker in place of its modal showing (test hook);
    // returns its modal result.
    std::function<int(TSelAccountingForm& picker)> RunPicker;

    // Opens the tables: the words once, the settings row (refreshed when
    // open), the object types of objTypeWhere and both document-type lists.
    void Open(const QString& objTypeWhere);

    // ---- the settings row
    // An editor pair for setting in form (code "ed" + setting, name "ed" +
    // setting + "Name"); the code's button picks, a typed code sets.
    void AddSettingEditor(QFormLayout* form, QWidget* box, const QString& setting, const QString& label);
    bool HasEditor(const QString& setting) const { return m_codeEdits.contains(setting); }
    const QHash<QString, platform::ui::ButtonEdit*>& CodeEdits() const { return m_codeEdits; }
    // The editors show the row.
    void ShowSettings();
    // Puts the row in edit (an empty table gets its one row).
    void EditRow();
    // Sets or (account null) clears setting from the account's current row.
    void SetSetting(const QString& setting, const platform::ClientDataSet* account);
    // A typed code: empty clears; otherwise a leaf, unfrozen account of
    // exactly that code, else "输入科目代码无效。" (raised; the setting keeps
    // its value).
    void SetSettingCode(const QString& setting, const QString& code);
    void PickSetting(const QString& setting);

    // ---- accounts
    // The leaf, unfrozen account of code (raises "输入科目代码无效。").
    platform::ClientDataSet& FindAccount(const QString& code);
    // The picker on leaf accounts: its chosen row, or null.
    const platform::ClientDataSet* PickAccount();

    // ---- document types
    // The current row of rows takes (or clears) the account.
    void SetDocTypeAccount(platform::ClientDataSet& rows, const platform::ClientDataSet* account);
    void SetDocTypeCode(bool receipts, const QString& code);
    void PickDocType(bool receipts);
    bool CanAdd(bool receipts) const;
    // Only rows added since loading can be deleted.
    bool CanDelete(bool receipts) const;
    void AddDocType(bool receipts);
    void DeleteDocType(bool receipts);
    // The first empty field a document type needs ("DocDesc", then
    // "AcctCode" unless sourced and DocTypeFor is not 0), or empty.
    static QString MissingField(const platform::ClientDataSet& rows, bool sourced);

    // ---- the voucher words page "记账字" (grid "grdObjType")
    platform::ui::GridView* AddWordPage(QTabWidget* pages);

    // ---- saving
    // Posts the pending edits of the four tables (raises what a check raises).
    void PostAll();
    // New document types take their list's type and the codes after the
    // highest stored one, in list order; sourced rows keep no account.
    void NumberNewDocTypes();
    // Applies the four tables in one server transaction and reopens the
    // shell's CDS_GLAcct; on failure rolls back, warns and returns false
    // (every pending change stays).
    bool Apply();

private:
    TQXCustomForm& m_form;
    platform::ClientDataSet* m_account = nullptr;
    TSelAccountingForm* m_picker = nullptr;
    int m_inCounter = 0;
    int m_outCounter = 0;
    QHash<QString, platform::ui::ButtonEdit*> m_codeEdits;
    QHash<QString, QLineEdit*> m_nameEdits;
};
