#pragma once
// The account-set manager: the list of account sets (T0000140) with its
// operations, each carried out by AccountSetManager, AccountSetCreation or
// AccountSetBackup. In design mode it also offers the set-up data generator
// and the re-creation of an account set's routines.

#include "server/core/AccountSetManager.h"
#include "server/ui/QXConst.h"

#include <memory>

class QLabel;
class ServiceCore;
class TQXPanel;
class TQXSpeedButton;

namespace platform {
class ClientDataSet;
}
namespace platform::ui {
class Grid;
class GridView;
}

class TDatabaseBForm : public QXConst::TQXCustomForm {
    Q_OBJECT
public:
    TDatabaseBForm(ServiceCore& core, platform::sql::Connection& systemDb, QWidget* parent = nullptr);
    ~TDatabaseBForm() override;

    AccountSetManager& Manager() { return m_manager; }
    platform::ClientDataSet* List() const { return m_list.get(); }
    // Reads the list again and goes to the row of dbName (when given).
    void LoadList(const QString& dbName = {});
    void UpdateActions();
    // The current row; nullopt when the list is empty.
    std::optional<AccountSetRow> CurrentRow() const;

    // The operations of the buttons.
    void CreateAccountSet();   // "创建"
    void RegisterAccountSet(); // "注册"
    void ConfigureAccountSet();// "配置"
    void FreezeAccountSet();   // "冻结"
    void UnregisterAccountSet();
    void DeleteAccountSet();
    void BackupAccountSet();
    void UpgradeAccountSet();
    void RecreateRoutines();
    void SaveConfiguration();
    void LoadConfiguration();
    void OpenSetupGenerator();

    // Runs mode "C", "A" or "M" of the creation dialog; the hook lets tests
    // drive the dialog (it gets the dialog before it is shown and returns
    // the modal result instead of showing it).
    std::function<int(class TDBConfigForm& dialog)> RunConfigDialog;
    std::function<int(class TDBBackupForm& dialog)> RunBackupDialog;

    QLabel* lbTitle;
    QLabel* lbNoData;
    platform::ui::Grid* grdList;
    platform::ui::GridView* tvList;
    TQXPanel* pnTop;
    TQXPanel* pnBottom;
    TQXSpeedButton* sbFrist;
    TQXSpeedButton* sbPrior;
    TQXSpeedButton* sbNext;
    TQXSpeedButton* sbLast;
    TQXSpeedButton* sbNew;
    TQXSpeedButton* sbAppend;
    TQXSpeedButton* sbDelete;
    TQXSpeedButton* sbUnreg;
    TQXSpeedButton* sbConfig;
    TQXSpeedButton* sbStop;
    TQXSpeedButton* sbBackup;
    TQXSpeedButton* sbUpdate;
    TQXSpeedButton* btnPZSave;
    TQXSpeedButton* btnZTLoad;
    TQXSpeedButton* sbClose;
    TQXSpeedButton* sbInitDB;
    TQXSpeedButton* sbUpdateproc;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void RunConfig(QChar mode);
    std::unique_ptr<platform::sql::Connection> OpenAccountSet(const AccountSetRow& row);
    void Relayout();

    ServiceCore& m_core;
    platform::sql::Connection& m_systemDb;
    AccountSetManager m_manager;
    std::unique_ptr<platform::ClientDataSet> m_list;
    bool m_loading = false;
};
