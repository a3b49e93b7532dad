#include "server/ui/DatabaseBForm.h"

#include "controls/forms/QXFrame.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "controls/widgets/QXExtCtrls.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridView.h"
#include "server/core/accountsets/AccountSetBackup.h"
#include "server/core/ServiceCore.h"
#include "server/ui/DBBackupForm.h"
#include "server/ui/DBConfigForm.h"
#include "server/ui/DBInitForm.h"
#include "server/ui/ServerUi.h"

#include <QApplication>
#include <QLabel>
#include <QStyle>

using platform::ClientDataSet;
using platform::Variant;

namespace {

constexpr int TitleHeight = 34;
constexpr int ToolHeight = 34;

struct Restore {
    Restore() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Restore() { QApplication::restoreOverrideCursor(); }
    Restore(const Restore&) = delete;
    Restore& operator=(const Restore&) = delete;
};

} // namespace

TDatabaseBForm::TDatabaseBForm(ServiceCore& core, platform::sql::Connection& systemDb, QWidget* parent)
    : TQXCustomForm(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), m_core(core), m_systemDb(systemDb),
      m_manager(systemDb, core.Settings(), &core), m_list(std::make_unique<ClientDataSet>(QStringLiteral("cdsList")))
{
    setObjectName(QStringLiteral("DatabaseBForm"));
    setWindowTitle(QStringLiteral("账套"));
    resize(900, 460);

    lbTitle = QXConst::CreateTitleBand(this, QStringLiteral(" 账套管理"));

    const auto button = [this](const char* name, const QString& caption, const QString& hint, auto handler,
                               QStyle::StandardPixmap picture = QStyle::SP_CustomBase) {
        auto* b = new TQXSpeedButton(this);
        b->setObjectName(QLatin1String(name));
        b->SetCaption(caption);
        b->setToolTip(hint);
        if (picture != QStyle::SP_CustomBase)
            b->SetGlyph(style()->standardIcon(picture).pixmap(16, 16).toImage());
        connect(b, &TQXSpeedButton::OnClick, this, [this, handler] {
            try {
                (this->*handler)();
            } catch (...) {
                ServerUi::ShowCurrentError();
            }
        });
        return b;
    };
    using F = TDatabaseBForm;
    const auto move = [this](int how) {
        m_list->CheckBrowseMode();
        if (how == 0)
            m_list->First();
        else if (how == 1)
            m_list->Prior();
        else if (how == 2)
            m_list->Next();
        else
            m_list->Last();
        UpdateActions();
    };
    sbFrist = new TQXSpeedButton(this);
    sbPrior = new TQXSpeedButton(this);
    sbNext = new TQXSpeedButton(this);
    sbLast = new TQXSpeedButton(this);
    const struct {
        TQXSpeedButton* b;
        const char* name;
        QStyle::StandardPixmap picture;
    } nav[] = {{sbFrist, "sbFrist", QStyle::SP_MediaSkipBackward},
               {sbPrior, "sbPrior", QStyle::SP_MediaSeekBackward},
               {sbNext, "sbNext", QStyle::SP_MediaSeekForward},
               {sbLast, "sbLast", QStyle::SP_MediaSkipForward}};
    for (int i = 0; i < 4; ++i) {
        nav[i].b->setObjectName(QLatin1String(nav[i].name));
        nav[i].b->SetGlyph(style()->standardIcon(nav[i].picture).pixmap(16, 16).toImage());
        connect(nav[i].b, &TQXSpeedButton::OnClick, this, [move, i] { move(i); });
    }
    sbNew = button("sbNew", QStringLiteral("创建"), QStringLiteral("创建新的账套"), &F::CreateAccountSet, QStyle::SP_FileIcon);
    sbAppend = button("sbAppend", QStringLiteral("注册"), QStringLiteral("注册已经存在的账套"), &F::RegisterAccountSet,
                      QStyle::SP_FileDialogNewFolder);
    sbDelete = button("sbDelete", QStringLiteral("删除"), QStringLiteral("删除账套"), &F::DeleteAccountSet, QStyle::SP_TrashIcon);
    sbUnreg = button("sbUnreg", QStringLiteral("注销"), QStringLiteral("注销账套"), &F::UnregisterAccountSet,
                     QStyle::SP_DialogDiscardButton);
    sbConfig = button("sbConfig", QStringLiteral("配置"), QStringLiteral("重新配置账套参数"), &F::ConfigureAccountSet,
                      QStyle::SP_FileDialogDetailedView);
    sbStop = button("sbStop", QStringLiteral("冻结"), QStringLiteral("冻结账套"), &F::FreezeAccountSet, QStyle::SP_BrowserStop);
    sbBackup = button("sbBackup", QStringLiteral("备份"), QStringLiteral("备份账套"), &F::BackupAccountSet,
                      QStyle::SP_DialogSaveButton);
    sbUpdate = button("sbUpdate", QStringLiteral("升级"), QStringLiteral("升级账套"), &F::UpgradeAccountSet, QStyle::SP_ArrowUp);
    btnPZSave = button("btnPZSave", QStringLiteral("备份配置"), QStringLiteral("软件升级前备份账套配置"), &F::SaveConfiguration);
    btnZTLoad = button("btnZTLoad", QStringLiteral("恢复配置"), QStringLiteral("软件升级后恢复账套配置"), &F::LoadConfiguration);
    sbInitDB = button("sbInitDB", QStringLiteral("安装配置"), QStringLiteral("系统数据库安装配置"), &F::OpenSetupGenerator);
    sbUpdateproc = button("sbUpdateproc", QString(), QStringLiteral("重新创建账套的函数与存储过程"), &F::RecreateRoutines,
                          QStyle::SP_BrowserReload);
    sbClose = button("sbClose", QStringLiteral("关闭"), QStringLiteral("关闭账套管理"), &F::reject, QStyle::SP_DialogCloseButton);
    sbInitDB->setVisible(m_core.DesignMode());
    sbUpdateproc->setVisible(m_core.DesignMode());

    pnTop = new TQXPanel(this);
    pnTop->BorderShape()->SetBorderStyle(qbsNone);
    pnBottom = new TQXPanel(this);
    pnBottom->BorderShape()->SetBorderStyle(qbsNone);
    grdList = new platform::ui::Grid(this);
    grdList->setObjectName(QStringLiteral("grdList"));
    tvList = grdList->CreateView();
    tvList->setObjectName(QStringLiteral("tvList"));
    tvList->SetEditing(false);
    tvList->SetRowSelect(true);
    tvList->setSortingEnabled(false);
    tvList->SetNoDataText(QStringLiteral(" "));
    lbNoData = new QLabel(QStringLiteral("需要创建账套"), this);
    lbNoData->setObjectName(QStringLiteral("lbNoData"));
    lbNoData->setAlignment(Qt::AlignCenter);
    lbNoData->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_list->AfterScroll = [this](ClientDataSet&) { UpdateActions(); };
    LoadList();
    EnsureLooks();
    Relayout();
}

TDatabaseBForm::~TDatabaseBForm()
{
    tvList->SetDataSet(nullptr);
}

void TDatabaseBForm::LoadList(const QString& dbName)
{
    m_loading = true;
    struct Done {
        TDatabaseBForm& f;
        ~Done()
        {
            f.m_loading = false;
            f.UpdateActions();
        }
    } done{*this};
    QString keep = dbName;
    if (keep.isEmpty() && m_list->Active() && !m_list->IsEmpty())
        keep = m_list->FieldByName(QStringLiteral("DBName")).AsString();
    const bool first = !m_list->Active();
    m_list->DisableControls();
    m_list->SetData(m_manager.ConfigurationPacket());
    m_list->SetReadOnly(true);
    if (platform::Field* user = m_list->FindField(QStringLiteral("DBUser"))) {
        user->OnGetText = [this](platform::Field& field, QString& text, bool) {
            text = field.AsString();
            platform::Field* sys = m_list->FindField(QStringLiteral("SysLogin"));
            platform::Field* type = m_list->FindField(QStringLiteral("DBType"));
            if (sys && type && sys->AsBoolean() && type->AsString().trimmed().compare(u"PGSQL", Qt::CaseInsensitive) == 0)
                text = QStringLiteral("系统用户");
        };
    }
    m_list->First();
    if (!keep.isEmpty())
        m_list->Locate(QStringLiteral("DBName"), Variant(keep));
    m_list->EnableControls();
    if (first) {
        tvList->SetDataSet(m_list.get());
        const struct {
            const char* field;
            const char* caption;
            int width;
        } columns[] = {{"DBCode", "账套号", 70},        {"DBDesc", "账套名称", 170},  {"DBName", "数据库实体", 190},
                       {"ServerName", "DB服务器", 90}, {"DBType", "DB类型", 64},     {"DBUser", "DB用户", 80},
                       {"Valid", "启用", 44},          {"CreateData", "创建日期", 90}};
        for (const auto& c : columns) {
            platform::ui::GridColumn* column = tvList->CreateColumn(QLatin1String(c.field));
            column->setObjectName(QStringLiteral("tvList") + QLatin1String(c.field));
            column->SetCaption(QString::fromUtf8(c.caption));
            column->SetWidth(c.width);
            if (QLatin1String(c.field) == u"Valid")
                column->SetEditorKind(platform::ui::EditorKind::CheckBox);
            if (QLatin1String(c.field) == u"CreateData")
                column->SetDisplayFormat(QStringLiteral("yyyy-mm-dd"));
        }
    }
}

std::optional<AccountSetRow> TDatabaseBForm::CurrentRow() const
{
    if (!m_list->Active() || m_list->IsEmpty())
        return std::nullopt;
    return const_cast<AccountSetManager&>(m_manager).Find(m_list->FieldByName(QStringLiteral("DBName")).AsString());
}

void TDatabaseBForm::UpdateActions()
{
    if (m_loading)
        return;
    const std::optional<AccountSetRow> row = CurrentRow();
    for (TQXSpeedButton* b : {sbUnreg, sbDelete, sbConfig, sbStop, sbBackup, sbInitDB, sbUpdateproc})
        b->setEnabled(row.has_value());
    sbUpdate->setEnabled(row && AccountSetManager::CanUpgrade(*row));
    sbStop->SetCaption(row && !row->Valid ? QStringLiteral("启用") : QStringLiteral("冻结"));
    const int recNo = m_list->Active() ? m_list->RecNo() : 0;
    const int count = m_list->Active() ? m_list->RecordCount() : 0;
    sbFrist->setEnabled(recNo > 1);
    sbPrior->setEnabled(recNo > 1);
    sbNext->setEnabled(count > 0 && recNo < count);
    sbLast->setEnabled(count > 0 && recNo < count);
    lbNoData->setVisible(count == 0);
}

void TDatabaseBForm::RunConfig(QChar mode)
{
    const std::optional<AccountSetRow> current = CurrentRow();
    if (mode == u'M' && !current)
        return;
    TDBConfigForm dialog(mode, m_manager, m_systemDb, m_core.Settings(), current && mode == u'M' ? current->DBName : QString(),
                         this);
    const int result = RunConfigDialog ? RunConfigDialog(dialog) : dialog.exec();
    if (result == 1)
        LoadList(dialog.Row().DBName);
}

void TDatabaseBForm::CreateAccountSet() { RunConfig(u'C'); }
void TDatabaseBForm::RegisterAccountSet() { RunConfig(u'A'); }
void TDatabaseBForm::ConfigureAccountSet() { RunConfig(u'M'); }

void TDatabaseBForm::FreezeAccountSet()
{
    const std::optional<AccountSetRow> row = CurrentRow();
    if (!row)
        return;
    const QString question = row->Valid ? QStringLiteral("是否冻结“") + row->DBDesc + QStringLiteral("”账套？")
                                        : QStringLiteral("是否启用“") + row->DBDesc + QStringLiteral("”账套？");
    if (QXUtils::AskQuestion(question) != 1)
        return;
    m_manager.SetValid(row->DBName, !row->Valid);
    LoadList(row->DBName);
}

void TDatabaseBForm::UnregisterAccountSet()
{
    const std::optional<AccountSetRow> row = CurrentRow();
    if (!row || QXUtils::AskQuestion(QStringLiteral("是否注销“") + row->DBDesc + QStringLiteral("”账套？")) != 1)
        return;
    m_manager.Unregister(row->DBName);
    LoadList();
}

void TDatabaseBForm::DeleteAccountSet()
{
    const std::optional<AccountSetRow> row = CurrentRow();
    if (!row)
        return;
    for (const QString& question : AccountSetManager::DeleteQuestions(*row))
        if (QXUtils::AskQuestion(question) != 1)
            return;
    {
        Restore cursor;
        m_manager.Delete(row->DBName);
    }
    LoadList();
}

std::unique_ptr<platform::sql::Connection> TDatabaseBForm::OpenAccountSet(const AccountSetRow& row)
{
    const std::optional<platform::sql::ConnectionDescriptor> descriptor = GetConnectionString(row, m_core.Settings());
    if (!descriptor)
        throw platform::DataError(QStringLiteral("账套“%1”的数据库类型“%2”不能连接。").arg(row.DBDesc, row.DBType));
    return platform::sql::Connection::Open(*descriptor);
}

void TDatabaseBForm::BackupAccountSet()
{
    const std::optional<AccountSetRow> row = CurrentRow();
    if (!row)
        return;
    std::unique_ptr<platform::sql::Connection> db = OpenAccountSet(*row);
    TDBBackupForm dialog(m_systemDb, *db, row->DBDesc, this);
    if (RunBackupDialog)
        RunBackupDialog(dialog);
    else
        dialog.exec();
}

void TDatabaseBForm::UpgradeAccountSet()
{
    const std::optional<AccountSetRow> row = CurrentRow();
    if (!row)
        return;
    if (QXUtils::AskQuestion(QStringLiteral("升级前，是否已备份") + ServerUi::AccountSetWord(row->DBDesc) + QStringLiteral("？")) != 1)
        return;
    QString message;
    const bool done = ServerUi::RunWithProgress(this, QStringLiteral("升级账套"), [&](const ServerUi::Progress& progress) {
        message = m_manager.Upgrade(row->DBName, progress);
    });
    LoadList(row->DBName);
    if (!done)
        QXUtils::ShowInformation(ServerUi::CancelledText);
    else
        QXUtils::ShowInformation(message);
}

void TDatabaseBForm::RecreateRoutines()
{
    const std::optional<AccountSetRow> row = CurrentRow();
    if (!row)
        return;
    QString message;
    const bool done = ServerUi::RunWithProgress(this, QStringLiteral("重新创建过程"), [&](const ServerUi::Progress& progress) {
        message = m_manager.RecreateRoutines(row->DBName, m_core.DesignMode(), progress);
    });
    QXUtils::ShowInformation(done ? message : ServerUi::CancelledText);
}

void TDatabaseBForm::SaveConfiguration()
{
    const QString file = ServerUi::ChooseFile()(this, true, QStringLiteral("保存账套配置文件"),
                                                QStringLiteral("账套配置文件(*.oxz)"), AccountSetManager::ConfigurationFileName());
    if (file.isEmpty())
        return;
    Restore cursor;
    m_manager.SaveConfiguration(file.endsWith(QStringLiteral(".oxz"), Qt::CaseInsensitive) ? file : file + QStringLiteral(".oxz"));
}

void TDatabaseBForm::LoadConfiguration()
{
    const QString file = ServerUi::ChooseFile()(this, false, QStringLiteral("选择账套配置文件"),
                                                QStringLiteral("账套配置文件(*.oxz)"), QString());
    if (file.isEmpty())
        return;
    try {
        Restore cursor;
        m_manager.LoadConfiguration(file);
    } catch (const platform::FormatError& e) {
        QXUtils::ShowInformation(e.Message());
        return;
    }
    LoadList();
    m_list->First();
}

void TDatabaseBForm::OpenSetupGenerator()
{
    const std::optional<AccountSetRow> row = CurrentRow();
    if (!row)
        return;
    std::unique_ptr<platform::sql::Connection> db = OpenAccountSet(*row);
    TDBInitForm dialog(m_systemDb, *db, row->DBDesc, this);
    dialog.exec();
}

void TDatabaseBForm::Relayout()
{
    const QXConst::LookSettings& looks = QXConst::Looks();
    const int w = width();
    lbTitle->setGeometry(0, 0, w, TitleHeight);
    int x = 4;
    const int y = TitleHeight + 2;
    for (TQXSpeedButton* b : {sbFrist, sbPrior, sbNext, sbLast}) {
        b->setGeometry(x, y, 28, ToolHeight - 4);
        x += 29;
    }
    x += 8;
    for (TQXSpeedButton* b : {sbNew, sbAppend, sbDelete, sbUnreg, sbConfig, sbStop, sbBackup, sbUpdate, btnPZSave, btnZTLoad,
                              sbInitDB, sbUpdateproc}) {
        if (b->isHidden())
            continue;
        const int text = b->Caption().isEmpty() ? 0 : b->fontMetrics().horizontalAdvance(b->Caption());
        const int bw = (b->Glyph().isNull() ? 14 : 26) + text + (text > 0 && !b->Glyph().isNull() ? 6 : 0);
        b->setGeometry(x, y, bw, ToolHeight - 4);
        x += bw + 1;
    }
    sbClose->setGeometry(std::max(x + 8, w - 70), y, 66, ToolHeight - 4);
    const int top0 = TitleHeight + ToolHeight + 2;
    const int area = std::max(0, height() - top0 - 4);
    const int spare = SpareGridHeight(area);
    const int top = spare / 2 + 1;
    const int bottom = spare - spare / 2 + 1;
    pnTop->setGeometry(0, top0, w, top);
    grdList->setGeometry(0, top0 + top, w, std::max(0, area - top - bottom));
    pnBottom->setGeometry(0, top0 + area - bottom, w, bottom);
    const int labelWidth = w * 2 / 3;
    lbNoData->setGeometry((w - labelWidth) / 2, grdList->y() + looks.GridHeaderHeight + looks.GridDataRowHeight, labelWidth,
                          looks.GridDataRowHeight + 4);
    lbNoData->raise();
}

void TDatabaseBForm::resizeEvent(QResizeEvent* event)
{
    TQXCustomForm::resizeEvent(event);
    Relayout();
}
