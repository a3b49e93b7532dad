#pragma once
// The dialog bases of the plug-in framework: the modal dialog whose
// datasets reach the server through the shell's connection
// (TChildDialogForm), the find dialog sized after the host's main window
// (TFindDialogForm), the lookup dialog over a server list (TDocFindForm),
// and the master-data editors built on them: the definition table editor
// (TDefDialogForm), the editor that opens in an edit mode
// (TEditDialogForm) and the one-record editor (TRecordDialogForm).
//
// The command texts are built by the static Build* functions, blanks
// included, so callers and tests see exactly what goes to the provider.

#include "controls/forms/QXFrame.h"
#include "platform/core/Variant.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace platform {
class ClientDataSet;
}

class TChildDialogForm : public TQXCustomForm {
    Q_OBJECT
public:
    explicit TChildDialogForm(QWidget* parent = nullptr);
    ~TChildDialogForm() override;

    // Opens LookupDataSet (provider QX_BMListAccounting, made on first use)
    // on the leaf account of code, within condition when not empty.
    platform::ClientDataSet& LookupAccount(const QString& code, const QString& condition = QString());
    platform::ClientDataSet* LookupDataSet() const { return m_lookupDataSet.get(); }
    static QString BuildLookupAccountText(const QString& code, const QString& condition);

    // The size of the host's main window (the shell's main form, else the
    // active window, else the primary screen's available area).
    static QSize HostMainWindowSize();
    // Its frame in screen coordinates (the primary screen's available area
    // when there is no window).
    static QRect HostMainWindowRect();
    // Extra height that makes a grid of gridHeight show whole rows
    // (headerHeight, footer and scroll bar already taken into the
    // arguments); gridLinesOff is true for CFindGridLines 2 or 3.
    static int WholeRowsExtra(int gridHeight, int borderWidth, bool gridLinesOff);
    // Grows the dialog so that its grid shows whole rows.
    void FitToWholeRows();

    // Design mode: Ctrl+Alt+Shift+L lays the view's columns out after the
    // catalogue rows of the main dataset's provider (ENV_EnvDataObject):
    // position, width, visibility (IsVisible and not InnerTag) and caption.
    void DoKeyDown(int& key, Qt::KeyboardModifiers shift) override;
    void ApplyCatalogueLayout();

private:
    std::unique_ptr<platform::ClientDataSet> m_lookupDataSet;
};

class TFindDialogForm : public TChildDialogForm {
    Q_OBJECT
public:
    explicit TFindDialogForm(QWidget* parent = nullptr);

    // The condition without the word WHERE, handed back by a custom find dialog.
    QString WhereText;

    // The dialog's size after a main window of mainWindow: 4/5 of its width
    // and 3/5 of its height (fallbacks 660 and 348), each only when wider
    // (taller) than the dialog and smaller than the main window.
    static QSize SizeAfterMainWindow(const QSize& mainWindow, const QSize& dialog);

protected:
    void InitForm() override;
    void LooksApplied() override;
    void showEvent(QShowEvent* event) override;

private:
    // Once, as soon as a grid is attached (by the form or by its looks).
    void SizeAndStyleGrid();
    bool m_gridSized = false;
};

class TSetWhereForm;

class TDocFindForm : public TChildDialogForm {
    Q_OBJECT
public:
    explicit TDocFindForm(QWidget* parent = nullptr);
    ~TDocFindForm() override;

    bool ColumnsReady = false;
    QString FixedWhereText;
    // Made on first use, owned by the dialog; they keep their rows between uses.
    TSetWhereForm* FilterDialog = nullptr;
    TFindDialogForm* FindDialog = nullptr;
    // The module's own find dialog in place of the filter dialog (optional).
    std::function<TFindDialogForm*(QWidget* owner)> FindDialogClass;
    QString OrderText;
    QString TopText;        // "TOP n " at construction; empty: no limit
    QString ExtraWhereText;
    QString KeyWhereText;
    QString WhereText;
    platform::Variant KeyValue;
    // A list view whose column captions, widths and visibility the item
    // columns copy (optional).
    platform::ui::GridView* TemplateView = nullptr;

    // Once (ColumnsReady): the item code, description, model and custom
    // property columns take the account set's captions and the template's
    // widths, and stand after the description column.
    virtual void SetupPartColumns();
    virtual void SetFixedWhere(const QString& text);
    // Asks for the user's condition (the module's find dialog, else the
    // filter dialog titled after the dialog's "lbTitle" label, else
    // "凭证") and reloads on OK.
    virtual void FindData();
    // Builds the command text and opens the main dataset, keeping the
    // focused row (by the view's KeyFieldNames, else by record number). The shell's wait and the
    // grid update end also when the open fails; the error goes on.
    virtual void LoadData(bool reload);

    static QString BuildCommandText(const QString& topText, const QString& fixedWhere, const QString& keyWhere,
                                    const QString& extraWhere, const QString& where, const QString& order);
    QString CommandText() const;

    // 5/6 of the main window's width (at most 980 unless maxWidth allows
    // more, at least 660) and 4/6 of its height (at least 348).
    static QSize SizeAfterMainWindow(const QSize& mainWindow, const QSize& dialog, int maxWidth);

protected:
    void showEvent(QShowEvent* event) override;
};

class TDefDialogForm : public TChildDialogForm {
    Q_OBJECT
public:
    explicit TDefDialogForm(QWidget* parent = nullptr);

    platform::ClientDataSet* DataSet = nullptr;
    bool AutoNumber = true;
    QString KeyField;   // the key column and the entity tag of its id counter
    QString OrderText;
    QString FixedWhereText;
    QString WhereText;
    // The value the dialog hands back (the key of the chosen row, as the
    // descendant sets it); Null until a row is chosen.
    platform::Variant ResultValue = platform::Variant::Null();

    // Numbers new rows (key 0 or less) from the server's id counter and
    // sends the changes in one server transaction; on failure the
    // transaction is rolled back and "数据已被使用，或其他用户已修改数据。"
    // raised (the server's own text in design mode).
    virtual void Save();
    virtual void LoadData();

    static QString BuildCommandText(const QString& fixedWhere, const QString& where, const QString& order);

protected:
    void showEvent(QShowEvent* event) override;
};

class TEditDialogForm : public TChildDialogForm {
    Q_OBJECT
public:
    explicit TEditDialogForm(QWidget* parent = nullptr);

protected:
    // Edit mode 0 becomes 3; the editors are styled for the mode.
    void InitForm() override;
};

class TRecordDialogForm : public TChildDialogForm {
    Q_OBJECT
public:
    explicit TRecordDialogForm(QWidget* parent = nullptr);
    ~TRecordDialogForm() override;

    bool Loading = false;
    std::vector<platform::ClientDataSet*> DataSets;   // the master first
    platform::ClientDataSet* MainDataSet = nullptr;
    TDocFindForm* FindDialog = nullptr;
    // Makes the find dialog (owned by this dialog) on first use.
    std::function<TDocFindForm*(QWidget* owner)> FindDialogClass;
    QString KeyFields;   // names separated by ";"
    bool Saved = false;
    platform::Variant KeyTemplate;   // an array for a key of several fields

    virtual bool IsModified();
    virtual bool SaveRecord();
    virtual bool Validate() { return true; }
    virtual bool CanSave() { return true; }
    virtual void InitDialog() {}
    virtual void FindByText(const QString& text);
    virtual void LoadRecord(const platform::Variant& key);
    virtual void FindRecord();
    virtual void NewRecord();

    void SetDataSets(const std::vector<platform::ClientDataSet*>& dataSets);
    void PostAll();
    void ApplyAll();
    void AcceptAll();

    // "WHERE ..." for key under keyFields (one name, or several separated
    // by ";" with an array key); single quotes in text values are doubled.
    static QString BuildKeyWhere(const QString& keyFields, const platform::Variant& key);
    static QStringList SplitKeyFields(const QString& keyFields);
    // Where a dialog of size dialog stands centred on host (screen
    // coordinates), never left of or above host's corner.
    static QPoint CentredOn(const QRect& host, const QSize& dialog);
    // The master's current row is deleted, or the master holds a deleted row.
    bool MasterRowDeleted() const;

protected:
    // Runs InitDialog at the end of construction.
    void InitForm() override;
};
