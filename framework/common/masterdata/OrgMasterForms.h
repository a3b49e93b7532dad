#pragma once
// The sales and purchase organisation's master lists and their record
// dialogs: one list engine and two record cores, each list or dialog a
// spec of its differences.
//
// - TOrgListForm: a browse list with the four arrow buttons, "添加",
//   "修改", the neighbour buttons (enabled at levels 1 to 3 of the
//   neighbour's object type; they open its module by code), an optional
//   post toggle ("离岗"/"上岗"), the row limit and the quick find. New at
//   levels 1 and 2, Edit (and a double-click) at level 1 only; a dialog
//   made at another level is in browse mode. After a save the list reloads
//   and, when its `TOrgListSpec` names one, refreshes the shell's list (CDS_SalSO,
//   CDS_POCode, CDS_SalOG) so other forms see the change at once.
// - TOrgRecordForm: the record dialog frame: title line, editors grid,
//   "保存后连续添加…", "保存(&S)" and "关闭(&C)". A save that fails shows its
//   text and keeps the input; a save with the box ticked starts a new row.
// - TPostRecordForm ("post on an employee": salespersons, buyers, stock
//   keepers): the post is bound to an employee by the pick list or by a
//   typed code prefix (the first employee whose code begins with it); a
//   code that matches none unbinds, and the save makes a new employee
//   (EmpID taken in the save's transaction, state "AC", joining date the
//   post's BeginDate, the office's department and site). The employee's
//   code, name, title and contact fields are written to the employee in the
//   same transaction as the post row. "产生新职员代码" previews the staff
//   number (1025, 1); the server counts it when the save uses it.
// - TOfficeRecordForm ("office on a department": sales offices, purchase
//   organisations): the office is bound to a department by the pick list
//   (the site's departments) or a typed code prefix (any site; the office
//   then takes the department's site), or gets a new department (DeptID,
//   entity class "DeptID") at its first save; the office code is the
//   department id as text. The department's code, name, site and contact
//   fields are written in the office's transaction. The proposed code is
//   the next number after the site's highest numeric code (the count + 1
//   when larger), zero-filled to the width of the site's first code.

#include "framework/QXBrowseForm.h"
#include "framework/QXDialogForms.h"
#include "framework/common/masterdata/CodeTableForm.h"

#include <QGridLayout>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QCheckBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTimer;
class QToolButton;
class TQXBitBtn;
class TSelDeptForm;
class TSelEmployeeForm;

namespace platform::ui {
class ButtonEdit;
class CustomEdit;
class DateEdit;
class GridView;
class LookupComboBox;
class MaskEdit;
} // namespace platform::ui

// ------------------------------------------------------------------ record frame

class TOrgRecordForm : public TRecordDialogForm {
    Q_OBJECT
public:
    TOrgRecordForm(const char* name, const char* caption, int objType, const char* enterCaption,
                   QWidget* parent = nullptr);

    // "保存(&S)": saves; on success SavedKey is the row's key; with the box
    // ticked a new row follows, else the dialog closes with OK. A failure
    // is shown and the dialog stays open.
    void btnSaveClick();
    // The key of the saved row (0 until a save).
    int SavedKey = 0;

    platform::ClientDataSet* cdsData = nullptr;
    QLabel* lbTitle = nullptr;
    QCheckBox* ckEnter = nullptr;
    TQXBitBtn* btnSave = nullptr;
    TQXBitBtn* btnClose = nullptr;
    TQXBitBtn* sbCode = nullptr;

    // A lookup of a shell list (nullptr when the shell has none).
    static platform::ClientDataSet* ShellList(const QString& name);
    static QString Text(const platform::ClientDataSet& rows, const QString& field);
    static int Int(const platform::ClientDataSet& rows, const QString& field);
    void EditRow();
    // The first editor whose field's display text is empty gets the focus
    // (false), else true.
    bool Complete(const QList<platform::ui::CustomEdit*>& editors);
    // A duplicate: focus, optional beep, warning, false.
    bool Refuse(QWidget* focus, const QString& text, bool beep);

protected:
    // A label and an editor bound to field of cdsData in the editors grid
    // at (row, column pair); tag 1 writable always, 0 in new rows only.
    template <class Editor>
    Editor* Add(int row, int column, const char* label, const char* name, const char* field, int tag, int span = 1);
    void AddWidget(int row, int column, const char* label, QWidget* widget, int span = 1);
    // A small "..." or code button.
    TQXBitBtn* SmallButton(const char* name, const char* caption, const char* hint);
    // Puts a button right of an editor in the editor's cell.
    void PlaceBeside(QWidget* editor, QWidget* button);
    // The key of the current row, kept as SavedKey after a save.
    virtual int ResultKey() { return 1; }
    // After a save with the box ticked: the new row's focus and buttons.
    virtual void AfterContinue() {}
    QGridLayout* m_grid = nullptr;
};

template <class Editor>
Editor* TOrgRecordForm::Add(int row, int column, const char* label, const char* name, const char* field, int tag, int span)
{
    auto* editor = new Editor(m_grid->parentWidget());
    editor->setObjectName(QLatin1String(name));
    editor->SetDataBinding(cdsData, QLatin1String(field));
    QXFrame::SetTag(editor, tag);
    AddWidget(row, column, label, editor, span);
    return editor;
}

// ------------------------------------------------------------------ post on an employee

struct TPostSpec {
    const char* name;           // object name
    const char* caption;
    int objType;                // 1820, 1312, 1031
    const char* provider;       // the post rows
    const char* keyField;       // SpID, BuyerID, CustosID
    const char* keyFields;      // with the office or site and warehouse
    const char* remarkField;    // SpRemark, BuyerRemark, CuRemark
    const char* officeField;    // SOCode, POCode; "" for a keeper
    const char* officeProvider; // QX_DefSalSO, QX_DMPO
    const char* duplicateText;  // the same employee twice in one office or warehouse
    bool duplicateBeeps;
    bool personal;              // sex, birthday, QQ, MSN and the other personal fields
    const char* enterCaption;
};

class TPostRecordForm : public TOrgRecordForm {
    Q_OBJECT
public:
    TPostRecordForm(const TPostSpec& spec, QWidget* parent = nullptr);
    const TPostSpec& Spec() const { return m_spec; }

    // The employee's fields a post copies (from the pick list, to the employee).
    QStringList EmployeeFields() const;
    // The pick list's button; RunPicker replaces its modal run in tests.
    void PickEmployee();
    std::function<int(TSelEmployeeForm&)> RunPicker;
    // A typed code (the editor left with a changed text).
    void EmpCodeEntered(const QString& text);
    // The employee row into the post (its id the post's key).
    void TakeEmployee(const platform::ClientDataSet& employee);
    // "产生新职员代码": the staff number the server proposes today.
    void NewEmpCode();
    // The job titles; RunTitles replaces the editor's modal run in tests.
    void EditTitles();
    std::function<int(TCodeTableForm&)> RunTitles;

    bool CanSave() override;
    bool Validate() override;
    bool SaveRecord() override;
    void InitDialog() override;
    void NewRecord() override;
    void LoadRecord(const platform::Variant& key) override;

    platform::ClientDataSet* cdsEmployee = nullptr;
    platform::ClientDataSet* cdsTitles = nullptr;
    platform::ClientDataSet* cdsOffice = nullptr;
    platform::ui::ButtonEdit* edEmpCode = nullptr;
    platform::ui::MaskEdit* edEmpName = nullptr;
    platform::ui::LookupComboBox* edEmpTitle = nullptr;
    TQXBitBtn* cbEmpTitle = nullptr;
    platform::ui::DateEdit* edBeginDate = nullptr;
    platform::ui::LookupComboBox* edSexCa = nullptr;

protected:
    int ResultKey() override;
    void AfterContinue() override;
    void showEvent(QShowEvent* event) override;
    // The editors in the order of the completeness check (the dialog's own first).
    virtual QList<platform::ui::CustomEdit*> Required() const;
    // The condition of the second duplicate check (the same employee in the
    // same office or warehouse); the widget focused on a refusal.
    virtual QString SameEmployeeCondition() const;
    virtual QWidget* SameEmployeeFocus() const = 0;
    // The rows the dialog adds above the employee's (0 when none).
    int m_firstRow = 0;

private:
    void BeforeSend();
    void ShowCodeButton();
    const TPostSpec& m_spec;
    TSelEmployeeForm* m_picker = nullptr;
    TCodeTableForm* m_titleEditor = nullptr;
    platform::ClientDataSet* cdsSex = nullptr;
    bool m_sent = false;
};

// ------------------------------------------------------------------ office on a department

struct TOfficeSpec {
    const char* name;
    const char* caption;
    int objType;               // 1804, 1311
    const char* provider;      // QX_DefSalSO, QX_DMPO
    const char* codeField;     // SOCode, POCode
    const char* deptField;     // SODeptID, PODeptID
    const char* nameField;     // SOName, POName
    const char* remarkField;   // SORemark, PORemark
    const char* existsText;    // the department is already an office
    const char* enterCaption;
};

class TOfficeRecordForm : public TOrgRecordForm {
    Q_OBJECT
public:
    TOfficeRecordForm(const TOfficeSpec& spec, QWidget* parent = nullptr);
    const TOfficeSpec& Spec() const { return m_spec; }

    // The proposed department code of the site (the code button).
    void ProposeCode();
    // The next code after the site's codes: the highest numeric code + 1
    // (the count + 1 when larger), as wide as the first code; "0001" for
    // none.
    static QString NextDeptCode(const QStringList& siteCodes);
    // The pick list's button (the site's departments); RunPicker replaces
    // its modal run in tests.
    void PickDept();
    std::function<int(TSelDeptForm&)> RunPicker;
    // A typed department code (any site).
    void DeptCodeEntered(const QString& text);
    // The department row into the office.
    void TakeDept(const platform::ClientDataSet& dept);
    // The code button and the site editor after the code editor.
    void CodeExitRule();

    bool CanSave() override;
    bool Validate() override;
    bool SaveRecord() override;
    void InitDialog() override;

    platform::ClientDataSet* cdsDept = nullptr;
    platform::ClientDataSet* cdsSite = nullptr;
    platform::ui::ButtonEdit* edDeptCode = nullptr;
    platform::ui::LookupComboBox* edFTCode = nullptr;
    platform::ui::MaskEdit* edDeptName = nullptr;
    platform::ui::MaskEdit* edName = nullptr;

protected:
    int ResultKey() override;
    void AfterContinue() override;
    void showEvent(QShowEvent* event) override;

private:
    void BeforeSend();
    QString SiteName(const QString& site) const;
    const TOfficeSpec& m_spec;
    TSelDeptForm* m_picker = nullptr;
    bool m_sent = false;
};

// ------------------------------------------------------------------ job titles

// The job titles (property rows of PropType "JobTitle"): a new row takes its
// id at once; before every post the code takes the name, so an employee's
// EmpTitle holds the title's name. The server refuses deleting a title an
// employee holds.
class TPostTitleForm : public TCodeTableForm {
    Q_OBJECT
public:
    explicit TPostTitleForm(QWidget* parent = nullptr);
};

// ------------------------------------------------------------------ list

struct TOrgListSpec {
    struct Column {
        const char* field, *caption;
        int width;
        bool visible;
    };
    struct Neighbour {
        const char* button, *caption, *hint, *module;
        int objType;
    };
    const char* name;
    const char* caption;
    const char* title;
    const char* findLabel;
    int objType;
    const char* provider;
    const char* keyField;       // the grid's row key
    const char* order;          // FixedOrderText
    // The quick-find condition of a text (quotes already doubled).
    QString (*find)(const QString& t);
    QList<Column> columns;
    QList<Neighbour> neighbours;
    const char* postNoun;       // "销售员", …: the post toggle; "" none
    const char* shellList;      // refreshed after a save; "" none
};

class TOrgListForm : public TChildBrowseForm {
    Q_OBJECT
public:
    explicit TOrgListForm(const TOrgListSpec& spec);
    ~TOrgListForm() override;
    const TOrgListSpec& Spec() const { return m_spec; }

    void PrepareModule(bool& canShow) override;
    void UpdateState() override;
    void UpdateShellActions() override;
    // The shell's attachments action: the current row's attachments.
    void Accessories() override;

    void ApplyFind(const QString& text);
    void ApplyTop(int count);
    // "添加" (isNew) or "修改": the record dialog, made on first use.
    void OpenRecord(bool isNew);
    // "离岗"/"上岗": EndDate set to the server date or cleared, after the
    // question, in one server transaction; a failure cancels the change.
    void TogglePost();
    void OpenNeighbour(const QString& module);

    QToolButton* Button(const char* name) const;
    int Level() const { return m_level; }
    TOrgRecordForm* Dialog() const { return m_dialog; }

    platform::ClientDataSet* cdsData = nullptr;
    QSpinBox* edTop = nullptr;
    QLineEdit* edValue = nullptr;

protected:
    // The record dialog (made once) and the key of the current row.
    virtual TOrgRecordForm* MakeDialog() = 0;
    virtual platform::Variant RowKey() const = 0;
    virtual QString AddTitle() const = 0;
    virtual QString EditTitle() const = 0;
    // The attachment key of the current row (entry and text key).
    virtual void AttachmentKey(int& entry, QString& key) const = 0;
    // Lookups of the grid's columns (after the shell's lists exist).
    virtual void PrepareColumns(platform::ui::GridView*) {}
    // A grid column showing text of a list for the stored key.
    static void Lookup(platform::ui::GridView* view, const char* field, platform::ClientDataSet* list,
                       const QString& key, const QString& text);

private:
    const TOrgListSpec& m_spec;
    TOrgRecordForm* m_dialog = nullptr;
    QTimer* m_scrollTimer = nullptr;
    int m_level = 0;
};
