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
#include <QList>
#include <QString>

#include <functional>
#include <utility>

class QFormLayout;
class QLineEdit;
class QPushButton;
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
    // open), the object types of objTypeWhere and both document-type lists
    // (with sources: a row given a source loses its account).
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
    // A document type needs its description and, unless its account comes
    // from a source (DocTypeFor not 0), its account: else the page shows
    // the list with the empty column focused and "必须输入 '<caption> '" is
    // raised.
    void CheckDocType(platform::ClientDataSet& rows);

    // ---- the document-type page
    struct DocTypePage {
        const char* caption;          // the tab's
        const char* receiptsLabel;    // above each list
        const char* issuesLabel;
        // True: the buttons read "添加" / "删除" with the full text as hint;
        // false: the full text ("添加入库凭证类型" ...) on the button.
        bool shortButtons;
        const char* accountCaption;   // the account column's, and its check's
        int textWidth;                // the description, name and remark columns
        int accountWidth;
        int minHeight;                // of each grid, 0: none
        // The sources of the account (DocTypeFor: value, text); none: no
        // source column, and every row needs its account.
        QList<std::pair<int, QString>> sources;
    };
    // The page: per list its label, grid ("grdIn" / "grdOut", views "tvIn" /
    // "tvOut") and buttons ("btnAddIn", "btnDelIn", "btnAddOut",
    // "btnDelOut"); the lists' checks before a post.
    void AddDocTypePage(QTabWidget* pages, const DocTypePage& page);
    platform::ui::GridView* DocTypeView(bool receipts) const { return receipts ? m_inView : m_outView; }
    // The add and delete buttons after the lists.
    void UpdateDocTypeButtons();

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
    QTabWidget* m_pages = nullptr;
    QWidget* m_docTypePage = nullptr;
    QString m_accountCaption;
    bool m_sourced = false;
    platform::ClientDataSet* m_sources = nullptr;
    platform::ui::GridView *m_inView = nullptr, *m_outView = nullptr;
    QPushButton *m_addIn = nullptr, *m_delIn = nullptr, *m_addOut = nullptr, *m_delOut = nullptr;
};
