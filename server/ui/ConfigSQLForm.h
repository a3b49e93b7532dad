#pragma once
// The provider SQL editor: lists the provider definitions of the system
// database (T0000120) with a filter, shows and edits one definition with its
// update tables (T0000121), adds, saves and deletes. The reading and writing
// is ProviderDefinitions'; the editor keeps the edits of one definition
// until they are saved or cancelled.

#include "server/core/ProviderDefinitions.h"
#include "server/ui/QXConst.h"

#include <memory>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class TQXSpeedButton;
class TQXBitBtn;

namespace platform {
class ClientDataSet;
}
namespace platform::ui {
class Grid;
class GridView;
}

class TConfigSQLForm : public QXConst::TQXCustomForm {
    Q_OBJECT
public:
    explicit TConfigSQLForm(platform::sql::Connection& systemDb, QWidget* parent = nullptr);
    ~TConfigSQLForm() override;

    // Reads the list with the filter of the window (at most 200 by SqlTag).
    void LoadDefinitions();
    // True when the current definition has changes that are not saved; then
    // the user is told so and the focus goes to the name.
    bool CheckPendingEdits();
    void AddDefinition();
    // Saves the current definition with its update tables; true on success.
    bool SaveDefinition();
    void DeleteDefinition();
    // Drops the changes of the current definition (a new one goes).
    void CancelEdits();
    bool Modified() const { return m_modified; }
    int CurrentIndex() const { return m_current; }
    const QList<ProviderDefinitions::Definition>& Definitions() const { return m_definitions; }

    QLabel* lbCount;
    QLabel* lbListTitle;
    QLabel* lbDetail;
    QLineEdit* edValue;
    QCheckBox* ckTable;
    QCheckBox* cbInitValue;
    platform::ui::Grid* grdList;
    platform::ui::GridView* tvList;
    QLineEdit* edTag;
    QLineEdit* edSysTag;
    QCheckBox* cxDBCheckBox1;
    QCheckBox* cbStoredProc;
    QLineEdit* edStoredProcName;
    QLineEdit* edDocTag;
    QLineEdit* edSqlVer;
    QLineEdit* edRemark;
    QLineEdit* edGroupTag1;
    QPlainTextEdit* edSqlSelect;
    platform::ui::Grid* grdTables;
    platform::ui::GridView* tvTables;
    TQXSpeedButton* sbInsert;
    TQXSpeedButton* sbDelete;
    TQXBitBtn* btnSave;
    TQXBitBtn* btnCancel;
    platform::ClientDataSet* ListData() const { return m_list.get(); }
    platform::ClientDataSet* TableData() const { return m_tables.get(); }

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ShowDefinition(int index);
    ProviderDefinitions::Definition DefinitionFromControls() const;
    QList<ProviderDefinitions::UpdateTable> TablesFromGrid() const;
    void FillListRow(int index);
    void ListScrolled();
    void MarkModified();
    void UpdateDetailCaption();
    void Relayout();
    bool AskToClose();

    platform::sql::Connection& m_systemDb;
    std::unique_ptr<platform::ClientDataSet> m_list;
    std::unique_ptr<platform::ClientDataSet> m_tables;
    QList<ProviderDefinitions::Definition> m_definitions;
    QList<std::optional<ProviderDefinitions::Key>> m_keys;   // none: never saved
    int m_current = -1;
    bool m_modified = false;
    bool m_loading = false;
    bool m_closeAsked = false;
};
