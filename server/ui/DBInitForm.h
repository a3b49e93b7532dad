#pragma once
// The set-up data generator (design mode): writes the system database's
// creation scripts, stored data and templates from a reference account
// set. The work is SchemaScripts', SetupData's and SetupTemplates'; the
// window chooses the data kind, the level and the chart-of-accounts
// template and shows what was generated. A plain window, not the dialog
// base of the other server windows.

#include <QDialog>
#include <memory>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace platform {
class ClientDataSet;
}
namespace platform::sql {
class Connection;
}
namespace platform::ui {
class Grid;
class GridView;
}

class TDBInitForm : public QDialog {
    Q_OBJECT
public:
    TDBInitForm(platform::sql::Connection& systemDb, platform::sql::Connection& accountSetDb, const QString& dbDesc,
                QWidget* parent = nullptr);
    ~TDBInitForm() override;

    // The operations of the buttons; each reports its failure in a box.
    void GenerateScripts();      // "产生数据库脚本"
    void GenerateStoredData();   // "产生系统数据"
    void StoreChartOfAccounts(); // "更新选择的科目数据"
    void StoreReports();         // "更新报表数据"
    void StoreCashFlow();        // "更新现金流量表"
    void StoreObjectTypes();     // "更新 T0000050"
    void UpdateEntityKeys();     // "Button4"
    // Reads the data kinds (T0000194) and the templates (T0102010) again.
    void LoadLists();

    QLabel* lbTitle;
    QPushButton* btnCreateSQL;
    QPushButton* Button2;
    QPushButton* BitBtn1;
    QPushButton* Button1;
    QPushButton* Button7;
    QPushButton* Button6;
    QPushButton* Button4;
    QRadioButton* rb1;
    QRadioButton* rb2;
    QRadioButton* rb3;
    QPlainTextEdit* Memo1;
    QPlainTextEdit* Memo2;
    platform::ui::Grid* grdKinds;
    platform::ui::Grid* grdTemplates;
    platform::ClientDataSet* Kinds() const { return m_kinds.get(); }
    platform::ClientDataSet* Templates() const { return m_templates.get(); }

private:
    QString CurrentTemplate() const;
    void Run(const QString& title, const std::function<void()>& work);

    platform::sql::Connection& m_systemDb;
    platform::sql::Connection& m_accountSetDb;
    std::unique_ptr<platform::ClientDataSet> m_kinds;
    std::unique_ptr<platform::ClientDataSet> m_templates;
};
