// The account-set manager and its dialogs driven as a user would: the grid
// shows the list again after every operation.

#include "UiFixture.h"

#include "controls/widgets/QXCtrls.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "server/core/accountsets/AccountSetBackup.h"
#include "server/core/AccountSetManager.h"
#include "server/ui/DBBackupForm.h"
#include "server/ui/DBConfigForm.h"
#include "server/ui/DatabaseBForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

using namespace uitest;

namespace {

class Manager : public UiFixture {
protected:
    // The grid's rows as "DBCode DBDesc DBName".
    static QStringList Rows(TDatabaseBForm& form)
    {
        QStringList rows;
        platform::ClientDataSet& list = *form.List();
        for (int i = 0; i < list.RecordCount(); ++i)
            rows << QStringLiteral("%1 %2 %3").arg(list.ValueAt(i, list.FieldByName(QStringLiteral("DBCode")).Index()).ToString(),
                                                   list.ValueAt(i, list.FieldByName(QStringLiteral("DBDesc")).Index()).ToString(),
                                                   list.ValueAt(i, list.FieldByName(QStringLiteral("DBName")).Index()).ToString());
        return rows;
    }
    // The creation dialog filled in and confirmed by the hook.
    std::function<int(TDBConfigForm&)> Fill(const QString& code, const QString& desc, const QString& name,
                                            const QString& restore = {})
    {
        return [=](TDBConfigForm& d) {
            d.edDBCode->setText(code);
            d.edDBDesc->setText(desc);
            if (!name.isEmpty())
                d.edDBName->setText(name);
            if (!restore.isEmpty()) {
                d.ckForDB->setChecked(true);
                d.edFileName->setText(restore);
            }
            return d.Confirm() ? 1 : 2;
        };
    }
};

TEST_F(Manager, EmptyListShowsTheHintAndDisablesTheRowButtons)
{
    TDatabaseBForm form(*core, *systemDb);
    form.show();
    EXPECT_TRUE(form.lbNoData->isVisible());
    EXPECT_EQ(form.lbNoData->text(), QStringLiteral("需要创建账套"));
    for (TQXSpeedButton* b : {form.sbUnreg, form.sbDelete, form.sbConfig, form.sbStop, form.sbBackup, form.sbUpdate,
                              form.sbFrist, form.sbPrior, form.sbNext, form.sbLast})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_TRUE(form.sbNew->isEnabled());
    EXPECT_TRUE(form.sbInitDB->isHidden()) << "design-mode buttons only in design mode";
    EXPECT_TRUE(form.sbUpdateproc->isHidden());
}

TEST_F(Manager, CreateConfigureFreezeUnregisterRegisterAndUpgrade)
{
    DialogScript script;
    TDatabaseBForm form(*core, *systemDb);
    form.show();

    form.RunConfigDialog = Fill(QStringLiteral("001"), QStringLiteral("华东贸易"), QStringLiteral("East"));
    form.CreateAccountSet();
    ASSERT_EQ(Rows(form), QStringList{QStringLiteral("001 华东贸易 East")}) << script.Texts("error").join("\n").toStdString();
    EXPECT_FALSE(form.lbNoData->isVisible());
    EXPECT_TRUE(QFileInfo::exists(QDir(DataPath()).filePath(QStringLiteral("East.db"))));
    EXPECT_FALSE(form.sbUpdate->isEnabled()) << "a new set has the program's version";
    EXPECT_TRUE(form.sbConfig->isEnabled());

    // Configure: the dialog starts from the row, without its password.
    form.RunConfigDialog = [](TDBConfigForm& d) {
        EXPECT_EQ(d.edDBCode->text(), QStringLiteral("001"));
        EXPECT_TRUE(d.edDBPassword->text().isEmpty());
        d.edDBDesc->setText(QStringLiteral("华东贸易公司"));
        return d.Confirm() ? 1 : 2;
    };
    form.ConfigureAccountSet();
    EXPECT_EQ(Rows(form), QStringList{QStringLiteral("001 华东贸易公司 East")});

    // Freeze and enable again, each after its question.
    script.Answer({1});
    form.FreezeAccountSet();
    EXPECT_FALSE(form.List()->FieldByName(QStringLiteral("Valid")).AsBoolean());
    EXPECT_EQ(form.sbStop->Caption(), QStringLiteral("启用"));
    EXPECT_FALSE(core->FindAccountSet(QStringLiteral("East"))->Valid) << "the server's list follows";
    script.Answer({1});
    form.FreezeAccountSet();
    EXPECT_TRUE(form.List()->FieldByName(QStringLiteral("Valid")).AsBoolean());
    EXPECT_EQ(script.Texts("question"),
              (QStringList{QStringLiteral("是否冻结“华东贸易公司”账套？"), QStringLiteral("是否启用“华东贸易公司”账套？")}));

    // Unregister keeps the file; registering it again gives a row without version.
    script.Answer({2});
    form.UnregisterAccountSet();
    EXPECT_EQ(Rows(form).size(), 1) << "no: nothing happens";
    script.Answer({1});
    form.UnregisterAccountSet();
    EXPECT_TRUE(Rows(form).isEmpty());
    EXPECT_TRUE(form.lbNoData->isVisible());
    EXPECT_TRUE(QFileInfo::exists(QDir(DataPath()).filePath(QStringLiteral("East.db"))));

    form.RunConfigDialog = [](TDBConfigForm& d) {
        EXPECT_TRUE(d.btnTest->isVisibleTo(&d));
        EXPECT_TRUE(d.ckForDB->isHidden());
        d.edDBCode->setText(QStringLiteral("009"));
        d.edDBDesc->setText(QStringLiteral("旧账套"));
        d.edDBName->setText(QStringLiteral("East"));
        return d.Confirm() ? 1 : 2;
    };
    form.RegisterAccountSet();
    ASSERT_EQ(Rows(form), QStringList{QStringLiteral("009 旧账套 East")});
    EXPECT_TRUE(form.sbUpdate->isEnabled()) << "a registered database has no version";

    script.Answer({1});
    form.UpgradeAccountSet();
    EXPECT_FALSE(form.sbUpdate->isEnabled());
    EXPECT_EQ(form.List()->FieldByName(QStringLiteral("DBVer")).AsString(), AccountSetCreation::DatabaseVersion);
    EXPECT_EQ(script.Texts("question").last(), QStringLiteral("升级前，是否已备份“旧账套”？"));
    EXPECT_EQ(script.Texts("information").last(), QStringLiteral("成功完成“旧账套”的升级。"));
}

TEST_F(Manager, BackupRestoreIntoANewSetAndDeleteAfterBothQuestions)
{
    DialogScript script;
    CreateSet(QStringLiteral("001"), QStringLiteral("华东"), QStringLiteral("East"));
    TDatabaseBForm form(*core, *systemDb);
    form.show();

    const QString file = TempFile(QStringLiteral("east.qbk"));
    nextFile = file;
    form.RunBackupDialog = [](TDBBackupForm& d) {
        EXPECT_TRUE(d.rb3->isChecked()) << "the whole set by default";
        d.ChooseFile();
        return d.Backup() ? 1 : 2;
    };
    form.BackupAccountSet();
    ASSERT_TRUE(QFileInfo::exists(file)) << script.Texts("error").join("\n").toStdString();
    ASSERT_FALSE(chosen.empty());
    EXPECT_TRUE(chosen.back().text.endsWith(AccountSetBackup::ProposedFileName(QStringLiteral("华东"))));
    EXPECT_EQ(script.Texts("information").last(), QStringLiteral("成功完成账套数据的备份。"));

    form.RunConfigDialog = [&](TDBConfigForm& d) {
        d.edDBCode->setText(QStringLiteral("002"));
        d.edDBDesc->setText(QStringLiteral("华东副本"));
        d.edDBName->setText(QStringLiteral("EastCopy"));
        d.ckForDB->setChecked(true);
        EXPECT_EQ(d.btnOk->Caption(), QStringLiteral("恢复"));
        nextFile = file;
        d.btnFile->click();
        EXPECT_EQ(d.edFileName->text(), file);
        return d.Confirm() ? 1 : 2;
    };
    form.CreateAccountSet();
    ASSERT_EQ(Rows(form), (QStringList{QStringLiteral("001 华东 East"), QStringLiteral("002 华东副本 EastCopy")}))
        << script.Texts("error").join("\n").toStdString();
    EXPECT_EQ(form.CurrentRow()->DBName, QStringLiteral("EastCopy")) << "the new row is current";

    // Delete asks both questions; "no" to the second keeps everything.
    const QStringList questions = AccountSetManager::DeleteQuestions(*form.CurrentRow());
    script.messages.clear();
    script.Answer({1, 2});
    form.DeleteAccountSet();
    EXPECT_EQ(script.Texts("question"), questions);
    EXPECT_EQ(Rows(form).size(), 2);
    script.Answer({1, 1});
    form.DeleteAccountSet();
    EXPECT_EQ(Rows(form), QStringList{QStringLiteral("001 华东 East")});
    EXPECT_FALSE(QFileInfo::exists(QDir(DataPath()).filePath(QStringLiteral("EastCopy.db"))));
}

TEST_F(Manager, ConfigurationFileSavedAndLoadedBack)
{
    DialogScript script;
    CreateSet(QStringLiteral("001"), QStringLiteral("华东"), QStringLiteral("East"));
    CreateSet(QStringLiteral("002"), QStringLiteral("华南"), QStringLiteral("South"));
    TDatabaseBForm form(*core, *systemDb);
    form.show();

    const QString file = TempFile(QStringLiteral("sets.oxz"));
    nextFile = file;
    form.SaveConfiguration();
    ASSERT_TRUE(QFileInfo::exists(file));
    EXPECT_EQ(chosen.back().text, QStringLiteral("保存账套配置文件|") + AccountSetManager::ConfigurationFileName());

    script.Answer({1});
    form.UnregisterAccountSet();
    ASSERT_EQ(Rows(form).size(), 1);
    form.LoadConfiguration();
    EXPECT_EQ(Rows(form), (QStringList{QStringLiteral("001 华东 East"), QStringLiteral("002 华南 South")}));
    form.LoadConfiguration();
    EXPECT_EQ(Rows(form).size(), 2) << "a second load adds nothing";

    // A file that is no list packet.
    QFile junk(TempFile(QStringLiteral("junk.oxz")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a packet");
    junk.close();
    nextFile = junk.fileName();
    form.LoadConfiguration();
    EXPECT_EQ(script.Texts("information").last(), QStringLiteral("指定的恢复账套配置文件无效。"));
    EXPECT_EQ(Rows(form).size(), 2);
}

// The checks of the creation dialog, in their order; each names its field.
TEST_F(Manager, CreationChecksInOrderWithTheFocusOnTheField)
{
    struct Case {
        const char* code;
        const char* desc;
        const char* name;
        bool restore;
        bool pg;
        bool sqlLogin;
        const char* user;
        const char* server;
        const char* message;
        QLineEdit* TDBConfigForm::*field;
    };
    const Case cases[] = {
        {" ", "", "", true, true, true, "", "", "必须输入账套号。", &TDBConfigForm::edDBCode},
        {"1", " ", "", true, true, true, "", "", "必须输入账套名称。", &TDBConfigForm::edDBDesc},
        {"1", "a", " ", true, true, true, "", "", "必须输入数据库实体。", &TDBConfigForm::edDBName},
        {"1", "a", "n", true, true, true, "", "", "必须输入恢复账套文件。", &TDBConfigForm::edFileName},
        {"1", "a", "n", false, true, true, " ", "", "必须输入 SQL Server 的登录用户。", &TDBConfigForm::edDBUser},
        {"1", "a", "n", false, true, true, "u", " ", "必须输入数据库服务器。", &TDBConfigForm::edServerName},
        {"1", "a", "n", false, true, false, "", " ", "必须输入数据库服务器。", &TDBConfigForm::edServerName},
    };
    AccountSetManager manager(*systemDb, core->Settings(), core.get());
    for (const Case& c : cases) {
        DialogScript script;
        TDBConfigForm d(u'C', manager, *systemDb, core->Settings());
        d.show();
        QApplication::setActiveWindow(&d);
        d.edDBCode->setText(QString::fromUtf8(c.code));
        d.edDBDesc->setText(QString::fromUtf8(c.desc));
        d.edDBName->setText(QString::fromUtf8(c.name));
        d.ckForDB->setChecked(c.restore);
        if (c.pg) {
            d.edDBType->setCurrentIndex(d.edDBType->findData(QStringLiteral("PGSQL")));
            (c.sqlLogin ? d.ckSQLLogin : d.ckSysLogin)->setChecked(true);
            d.edDBUser->setText(QString::fromUtf8(c.user));
            d.edServerName->setText(QString::fromUtf8(c.server));
        }
        EXPECT_FALSE(d.Confirm());
        ASSERT_EQ(script.messages.size(), 1u) << c.message;
        EXPECT_EQ(script.messages[0], (Message{QStringLiteral("warning"), QString::fromUtf8(c.message)}));
        EXPECT_EQ(d.focusWidget(), d.*c.field) << c.message;
        EXPECT_TRUE(d.isVisible()) << "the dialog stays open";
    }
    EXPECT_TRUE(manager.List().isEmpty());
}

TEST_F(Manager, CancelledCreationLeavesNoDatabaseAndNoRow)
{
    DialogScript script;
    TDatabaseBForm form(*core, *systemDb);
    form.show();
    QStringList steps;
    ServerUi::ProgressObserver() = [&](ServerUi::TProgressForm& progress, const QString& text) {
        steps << text;
        if (text.startsWith(QStringLiteral("初始化")))
            progress.btnCancel->click();
    };
    bool closed = true;
    form.RunConfigDialog = [&](TDBConfigForm& d) {
        d.edDBCode->setText(QStringLiteral("001"));
        d.edDBDesc->setText(QStringLiteral("取消的账套"));
        d.edDBName->setText(QStringLiteral("Cancelled"));
        closed = d.Confirm();
        return closed ? 1 : 2;
    };
    form.CreateAccountSet();
    EXPECT_FALSE(closed);
    ASSERT_FALSE(steps.isEmpty());
    EXPECT_TRUE(steps.first().startsWith(QStringLiteral("创建数据表"))) << "the headless step texts are shown";
    EXPECT_TRUE(Rows(form).isEmpty());
    EXPECT_TRUE(QDir(DataPath()).entryList(QDir::Files).isEmpty()) << QDir(DataPath()).entryList().join(",").toStdString();
    EXPECT_EQ(script.Texts("information"), QStringList{ServerUi::CancelledText});
    EXPECT_TRUE(script.Texts("error").isEmpty());
}

TEST_F(Manager, BackupWithoutAFileNameIsRefusedBeforeAnyWork)
{
    DialogScript script;
    CreateSet(QStringLiteral("001"), QStringLiteral("华东"), QStringLiteral("East"));
    auto db = platform::sql::Connection::Open(*core->GetConnectionString(QStringLiteral("East")));
    TDBBackupForm d(*systemDb, *db, QStringLiteral("华东"));
    d.show();
    QApplication::setActiveWindow(&d);
    d.edFileName->setText(QStringLiteral("   "));
    EXPECT_FALSE(d.Backup());
    EXPECT_EQ(script.messages, (std::vector<Message>{{QStringLiteral("information"), QStringLiteral("必须指定备份文件名称。")}}));
    EXPECT_EQ(d.focusWidget(), d.edFileName);
    EXPECT_TRUE(QDir(m_dir.path()).entryList(QStringList{QStringLiteral("*.qbk")}, QDir::Files).isEmpty());
}

} // namespace
