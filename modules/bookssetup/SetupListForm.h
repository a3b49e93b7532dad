#pragma once
// TSetupListBForm: the one list design of the finance set-up's registers
// (voucher words, banks, bank accounts, accountants, cashiers). A toolbar
// with the four arrows and the list's commands, a grid of fixed columns
// over one provider, the button states refreshed when the focused row
// changes (at once on the first move, then after 200 ms without a further
// move), a double click acting as "修改" while that button is enabled. The
// lists name their differences: provider, key, columns, commands and which
// access levels may change rows. Nothing is ever deleted from these lists.

#include "framework/QXBrowseForm.h"
#include "framework/QXDialogForms.h"
#include "platform/ui/GridColumns.h"

#include <QHash>
#include <QSize>

#include <functional>
#include <span>
#include <vector>

class QBoxLayout;
class QCheckBox;
class QDialog;
class QLabel;
class QTimer;
class QToolButton;
class TSetupRecordMForm;

namespace platform::ui {
class CustomEdit;
class GridView;
} // namespace platform::ui

// Row helpers of the registers' forms.
namespace SetupRows {
// The field's text, empty when null or missing.
QString Text(const platform::ClientDataSet& rows, const QString& name);
// The field's integer, 0 when null or missing.
int Int(const platform::ClientDataSet& rows, const QString& name);
void Reopen(platform::ClientDataSet& rows, const QString& commandText);
// Puts a browsed row in edit.
void EditRow(platform::ClientDataSet& rows);
void PostIfEditing(platform::ClientDataSet& rows);
} // namespace SetupRows

// The bottom bar of the registers' editors and code dialogs: the "go on
// adding" box (cbAddNew; option null: none, then null is returned), the save
// button (saveName, runs save) and the close button (btnClose, rejects).
QCheckBox* AddSaveCloseBar(QDialog& dialog, QBoxLayout& layout, const char* option, const char* saveText,
                           const char* saveName, const char* closeText, const std::function<void()>& save);

class TSetupListBForm : public TChildBrowseForm {
    Q_OBJECT
public:
    struct Command {
        const char* text;
        const char* name;
        const char* hint;
        std::function<void()> action;
    };

    void PrepareModule(bool& canShow) override;
    void ShowModule(bool& canShow) override;
    // The shell's sort and find do nothing: the lists are read whole.
    void SortBy() override {}
    void Find() override {}

    // Reopens the list and focuses key (the previous row when no row has it).
    void Reload(const platform::Variant& key = platform::Variant::Null());
    // The arrows and the commands' states; lists add their own in States().
    void UpdateState();
    QToolButton* Button(const char* name) const;
    QWidget* Arrow(const char* name) const;
    QLabel* EmptyBar() const { return m_emptyBar; }
    platform::Variant FocusedKey() const;
    bool HasRows() const;
    // The access levels that may add and change rows (1 only, or 1 and 2).
    bool CanChange() const;

    platform::ClientDataSet* cdsData = nullptr;
    QTimer* Timer = nullptr;

protected:
    TSetupListBForm(const QString& objectName, const QString& caption, int objType, const QString& provider,
                    const QString& keyField, std::span<const platform::ui::ColumnSpec> columns,
                    const std::vector<Command>& commands, const QString& emptyText);
    ~TSetupListBForm() override;

    // The list's own button states after the common ones.
    virtual void States() {}
    // Title and sub-title of the module.
    virtual void Titles() = 0;
    // Whether access level 2 (draft) may add and change too.
    bool DraftMayChange = false;
    // The flag a toggle flips ("BKIsStop", "Frozen"...): see Toggle.
    // Flips a boolean field of the focused row after the question, applies
    // the list in a server transaction; on failure the row goes back, the
    // message is shown. With extra the caller sets more fields of the row.
    bool Toggle(const QString& field, const QString& question,
                const std::function<void(platform::ClientDataSet&, bool)>& extra = {});
    // Shows the no-data hint while the list is empty.
    void UpdateEmptyBar();
    // The toggle button's state: enabled while there are rows and the
    // level may change them; onText while the focused row's flag is off,
    // else offText. True while the flag is off. Then the no-data hint.
    bool ToggleStates(const char* button, const QString& flag, const QString& onText, const QString& offText);
    // Title, "清单" and no order of the list.
    void ListTitles(const QString& title);
    // Opens the record editor on key (0: a new row; addNext checks its
    // "go on adding"), shows it by show and, when it saved, reloads the list
    // on the last saved key.
    void OpenRecordEditor(TSetupRecordMForm& editor, int key, bool addNext, const std::function<void()>& show);
    // The focused row's key for "修改": 0 without rows or while "修改" is
    // disabled.
    int EditableKey() const;

    int m_objType = 0;
    QString m_keyField;

private:
    QLabel* m_emptyBar = nullptr;
    bool m_reloading = false;
};

// A register list whose rows one record editor adds and changes ("添加":
// a new row with "go on adding"; "修改" and the double click: the focused
// row). The editor is made by makeEditor on first use and kept; RunEditor
// replaces its modal showing (test hook).
template <class Editor>
class TSetupRecordListBForm : public TSetupListBForm {
public:
    void Add() { OpenEditor(0, true); }
    void EditRow()
    {
        if (const int key = EditableKey())
            OpenEditor(key, false);
    }
    std::function<int(Editor&)> RunEditor;
    Editor* CurrentEditor() const { return m_editor; }

protected:
    TSetupRecordListBForm(std::function<Editor*(QWidget*)> makeEditor, const QString& objectName,
                          const QString& caption, int objType, const QString& provider, const QString& keyField,
                          std::span<const platform::ui::ColumnSpec> columns, const std::vector<Command>& commands,
                          const QString& emptyText)
        : TSetupListBForm(objectName, caption, objType, provider, keyField, columns, commands, emptyText),
          m_makeEditor(std::move(makeEditor))
    {
    }

private:
    void OpenEditor(int key, bool addNext)
    {
        if (!m_editor)
            m_editor = m_makeEditor(this);
        OpenRecordEditor(*m_editor, key, addNext, [this] { RunEditor ? RunEditor(*m_editor) : m_editor->exec(); });
    }

    std::function<Editor*(QWidget*)> m_makeEditor;
    Editor* m_editor = nullptr;
};

// TSetupRecordMForm: the one editor frame of the registers' rows (banks,
// bank accounts, accountants, cashiers): a bold title, the body (m_body, a
// column of group boxes), "go on adding" (cbAddNew), "保存(&S)" (btnSave,
// runs SaveRecord) and "关闭(&C)". The boxes of m_boxes are bound to the
// fields of their names; a check's failure focuses its box.
class TSetupRecordMForm : public TChildDialogForm {
    Q_OBJECT
public:
    // Opens the row of key (0 or unknown: a new one).
    virtual void Start(int key) = 0;
    QString Title() const;
    bool Saved = false;
    int LastKey = -1;
    QCheckBox* AddNext() const { return m_addNext; }
    platform::ClientDataSet* cdsData = nullptr;

protected:
    TSetupRecordMForm(const QString& provider, const char* option, QWidget* parent);
    // "保存": false when refused or failed (message shown).
    virtual bool SaveRecord() = 0;
    void SetTitleText(const QString& text);
    void Bind();
    // Posts the typed boxes and the row; false (the warning shown) when a
    // check of the row refused.
    bool PostEdits();
    void Fail(const char* field, const QString& text);
    // After a save: the next new row when "go on adding" is checked, else
    // the editor closes with OK.
    void Finish();

    QHash<QString, platform::ui::CustomEdit*> m_boxes;
    QWidget* m_body = nullptr;

private:
    QLabel* m_title = nullptr;
    QCheckBox* m_addNext = nullptr;
};

// TSetupCodeDialogForm: the code table editors the record editors open
// (bank groups, job titles): a heading, an editable grid of fixed columns
// (grdData) over one provider, "保存" (btnOk: saves; the focused row's
// resultField becomes the result and the dialog closes with OK, or with
// Cancel when the table is empty) and "关闭" (btnClose).
class TSetupCodeDialogForm : public TDefDialogForm {
    Q_OBJECT
public:
    void LoadData() override;
    // "保存": false when it failed (message shown).
    bool SaveRows();
    platform::ui::GridView* View() const { return m_view; }

protected:
    TSetupCodeDialogForm(const QString& objectName, const QString& caption, const QString& heading, bool boldHeading,
                         const QString& provider, const QString& keyField,
                         std::span<const platform::ui::ColumnSpec> columns, const QString& resultField, QSize size,
                         QWidget* parent);

private:
    platform::ui::GridView* m_view = nullptr;
    QString m_resultField;
};
