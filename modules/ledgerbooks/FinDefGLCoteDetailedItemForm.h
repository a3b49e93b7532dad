#pragma once
// TFinDefGLCoteDetailedItemForm ("编辑"): one multi-column layout, its
// header in cdsCote (QX_FINDefCoteDetailed) and its column rows in cdsItem
// (QX_FINDefCoteDetailedItem). The caller sets LayoutID (-1 for a new
// layout) and the title label before showing; the dialog ends with OK only
// after a successful save, cdsCote then holding the saved header.
//
// Editing is local to the two datasets. The column grid always ends with
// one blank row in which the next account is typed or picked (the upkeep
// after every post and delete; suspended while auto-arrange and save walk
// the rows). A typed account code takes the account with exactly that
// code, else the first by code that begins with it; the text is a quoted
// literal compared by SUBSTRING, so "%" and "_" are plain characters. An
// account stands in one column at most (IsAccountUsed over cdsCheck, the
// copy of the rows refreshed after every post, delete and auto-arrange).
//
// Save ("确认") runs in one server transaction: a new header draws its id
// from the entity class GLCoteDetailedID only here (a cancelled layout
// draws none); the transfer and exclusion conditions are written from the
// codes (each matched account's "LevelCode like '<level code>%'", the
// level code quoted, several accounts joined by " OR "); the column rows
// are written as the grid shows them, ColNo 1..n, blank rows left out: the
// rows read at show are deleted and the current ones inserted, so accounts
// moved between rows never meet the unique (CoteDetailedID, AcctID) index
// half-way. Any failure rolls back, shows the message and keeps every edit.

#include "framework/QXDialogForms.h"

#include <QString>

#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;
class TSelAccountingForm;

namespace platform {
class ClientDataSet;
struct DataPacket;
namespace ui {
class ButtonEdit;
class Grid;
class GridView;
class LookupComboBox;
class TextEdit;
} // namespace ui
} // namespace platform

class TFinDefGLCoteDetailedItemForm : public TDefDialogForm {
    Q_OBJECT
public:
    explicit TFinDefGLCoteDetailedItemForm(QWidget* parent = nullptr);
    ~TFinDefGLCoteDetailedItemForm() override;

    // The layout to edit; -1 for a new one.
    int LayoutID = -1;

    QLabel* lbTitle = nullptr;
    platform::ui::TextEdit* edCoteDetailed = nullptr;        // "多栏账名称"
    platform::ui::ButtonEdit* edAcctCode = nullptr;          // "主科目"
    platform::ui::TextEdit* edAcctName = nullptr;            // the main account's full name (read only)
    platform::ui::ButtonEdit* edSumAccountCaption = nullptr; // "结转到科目"
    platform::ui::ButtonEdit* edAccountingCaption = nullptr; // "排除含科目凭证" (hidden)
    platform::ui::LookupComboBox* edSumDesc = nullptr;       // "结转类别" (hidden)
    platform::ui::Grid* grdData = nullptr;
    platform::ui::GridView* tvData = nullptr;
    QPushButton* btnOk = nullptr;      // "确认"
    QPushButton* btnCancel = nullptr;  // "取消"
    QPushButton* btnAuto = nullptr;    // "自动编排"
    QCheckBox* ckAuto = nullptr;       // "自动编排明细科目"

    platform::ClientDataSet* cdsCote = nullptr;    // the header
    platform::ClientDataSet* cdsItem = nullptr;    // the column rows
    platform::ClientDataSet* cdsCheck = nullptr;   // copy of the column rows
    platform::ClientDataSet* cdsDC = nullptr;      // DCCode / DCDesc
    platform::ClientDataSet* cdsType = nullptr;    // TypeValue / TypeDesc
    platform::ClientDataSet* cdsPublic = nullptr;  // QX_BMListAccounting look-ups

    // ---- handlers
    void FormShow();
    void btnOkClick();
    void btnCancelClick();
    void btnAutoClick();
    // Main account: the picker (any level), the typed code (throws
    // platform::Error with the refusal).
    void edOffsettingAcctCodePropertiesButtonClick();
    void edOffsettingAcctCodePropertiesValidate(const QString& text);
    void edSumAccountCaptionPropertiesButtonClick();
    void edAccountingCaptionPropertiesButtonClick();
    // Column account of the current row: the picker (leaf accounts), the
    // typed code (throws platform::Error with the refusal).
    void grdDataAcctCodePropertiesButtonClick();
    void grdDataAcctCodePropertiesValidate(const QString& text);
    // Deletes the current column row (Ctrl+Delete in the grid).
    void DeleteColumnRow();

    // A row of cdsCheck other than the current column row holds acctID.
    bool IsAccountUsed(int acctID) const;

    // The condition written for a code list ("a;b,c"): one "LevelCode like
    // '<level code>%'" term per account whose code is listed, in the
    // order of the list, joined by " OR "; NULL for an empty list or when
    // no code matches.
    platform::Variant BuildCondition(const QString& codes);
    // The codes of a list: split at ";" and ",", trimmed, empty ones and
    // repeats left out.
    static QStringList SplitCodes(const QString& codes);
    // The command text that finds a typed account code (exact, else the
    // first by code that begins with it).
    static QString TypedCodeCommand(const QString& code);

    TSelAccountingForm* MainPicker() const { return m_mainPicker; }
    TSelAccountingForm* ColumnPicker() const { return m_columnPicker; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void BindFields();
    void RefreshCheck();
    void AppendBlankRow();
    // Opens cdsPublic on a typed code; false when no account matches.
    bool FindTypedAccount(const QString& text);
    // Copies the account of source's current row into the header.
    void TakeMainAccount(const platform::ClientDataSet& source);
    void TakeColumnAccount(const platform::ClientDataSet& source);
    // Appends a picked code to a code list field.
    void PickIntoCodeList(const char* field);
    TSelAccountingForm* MainPickerMade();
    void Save();

    TSelAccountingForm* m_mainPicker = nullptr;
    TSelAccountingForm* m_columnPicker = nullptr;
    // The upkeep of the blank row is suspended.
    bool m_suspended = false;
    // The column rows as read at show (what a save replaces).
    std::unique_ptr<platform::DataPacket> m_itemsRead;
};
