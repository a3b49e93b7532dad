/*
 * Offers one button for each setup step on a pair of databases, the system database and one
 * account set. The constructor builds the window and loads the lists of data kinds and chart
 * templates from the system database. The script and stored-data steps run under the progress
 * window and write their results to the memos; the others go through Run, which shows a wait
 * cursor and then a message. Steps that depend on a selection read the current record of its list
 * at the click. Exceptions in a step end as a message, so the window stays usable.
 */
#include "server/ui/DBInitForm.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridView.h"
#include "server/core/accountsets/SchemaScripts.h"
#include "server/core/accountsets/SetupData.h"
#include "server/core/accountsets/SetupTemplates.h"
#include "server/ui/ServerUi.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

// The data sets exist before the grids, and the views are attached before LoadLists fills them.
// Captions are set last, because the columns are created only during that load.
TDBInitForm::TDBInitForm(platform::sql::Connection& systemDb, platform::sql::Connection& accountSetDb, const QString& dbDesc,
                         QWidget* parent)
    : QDialog(parent), m_systemDb(systemDb), m_accountSetDb(accountSetDb),
      m_kinds(std::make_unique<platform::ClientDataSet>(QStringLiteral("cdsKinds"))),
      m_templates(std::make_unique<platform::ClientDataSet>(QStringLiteral("cdsTemplates")))
{
    setObjectName(QStringLiteral("DBInitForm"));
    setWindowTitle(QStringLiteral("数据库安装配置"));
    resize(900, 600);

    lbTitle = new QLabel(QStringLiteral(" 账套安装配置：") + dbDesc, this);
    lbTitle->setObjectName(QStringLiteral("lbTitle"));
    QFont titleFont = font();
    titleFont.setPointSize(12);
    titleFont.setBold(true);
    lbTitle->setFont(titleFont);
    lbTitle->setGeometry(8, 4, 880, 30);

    const auto button = [this](const char* name, const QString& caption, int x, int y, int w) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(x, y, w, 28);
        return b;
    };
    btnCreateSQL = button("btnCreateSQL", QStringLiteral("产生数据库脚本"), 8, 40, 150);
    auto* note = new QLabel(QStringLiteral("依据账套数据库中的表结构及主键与索引"), this);
    note->setGeometry(166, 44, 360, 20);
    note->setStyleSheet(QStringLiteral("color: gray"));

    auto* levels = new QGroupBox(QStringLiteral("数据级别"), this);
    levels->setGeometry(8, 76, 260, 52);
    rb1 = new QRadioButton(QStringLiteral("初始化"), levels);
    rb1->setObjectName(QStringLiteral("rb1"));
    rb1->setGeometry(10, 22, 76, 22);
    // The least extensive level is preselected here; GenerateStoredData reads the three buttons at
    // the click.
    rb1->setChecked(true);
    rb2 = new QRadioButton(QStringLiteral("基础数据"), levels);
    rb2->setObjectName(QStringLiteral("rb2"));
    rb2->setGeometry(88, 22, 84, 22);
    rb3 = new QRadioButton(QStringLiteral("完整备份"), levels);
    rb3->setObjectName(QStringLiteral("rb3"));
    rb3->setGeometry(172, 22, 84, 22);
    Button2 = button("Button2", QStringLiteral("产生系统数据"), 276, 92, 120);

    auto* kindsCaption = new QLabel(QStringLiteral("数据类别"), this);
    kindsCaption->setGeometry(8, 136, 200, 20);
    grdKinds = new platform::ui::Grid(this);
    grdKinds->setObjectName(QStringLiteral("grdKinds"));
    grdKinds->setGeometry(8, 158, 260, 150);
    platform::ui::GridView* kinds = grdKinds->CreateView();
    // The list is for choosing only: the row the user selects is the record that
    // GenerateStoredData reads. The template list below works the same way for CurrentTemplate.
    kinds->SetEditing(false);
    kinds->SetRowSelect(true);
    kinds->SetDataSet(m_kinds.get());
    kinds->SetNoDataText(QStringLiteral(" "));

    auto* templatesCaption = new QLabel(QStringLiteral("科目模板"), this);
    templatesCaption->setGeometry(276, 136, 200, 20);
    grdTemplates = new platform::ui::Grid(this);
    grdTemplates->setObjectName(QStringLiteral("grdTemplates"));
    grdTemplates->setGeometry(276, 158, 300, 150);
    platform::ui::GridView* templates = grdTemplates->CreateView();
    templates->SetEditing(false);
    templates->SetRowSelect(true);
    templates->SetDataSet(m_templates.get());
    templates->SetNoDataText(QStringLiteral(" "));

    BitBtn1 = button("BitBtn1", QStringLiteral("更新选择的科目数据"), 590, 158, 160);
    Button1 = button("Button1", QStringLiteral("更新报表数据"), 590, 192, 160);
    Button7 = button("Button7", QStringLiteral("更新现金流量表"), 590, 226, 160);
    Button6 = button("Button6", QStringLiteral("更新 T0000050"), 590, 260, 160);
    Button4 = button("Button4", QStringLiteral("Button4"), 760, 158, 120);
    Button4->setToolTip(QStringLiteral("依据主键设置实体编号计数器的字段名"));

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setGeometry(8, 318, 600, 272);
    Memo2 = new QPlainTextEdit(this);
    Memo2->setObjectName(QStringLiteral("Memo2"));
    Memo2->setReadOnly(true);
    Memo2->setGeometry(616, 318, 276, 272);

    connect(btnCreateSQL, &QPushButton::clicked, this, &TDBInitForm::GenerateScripts);
    connect(Button2, &QPushButton::clicked, this, &TDBInitForm::GenerateStoredData);
    connect(BitBtn1, &QPushButton::clicked, this, &TDBInitForm::StoreChartOfAccounts);
    connect(Button1, &QPushButton::clicked, this, &TDBInitForm::StoreReports);
    connect(Button7, &QPushButton::clicked, this, &TDBInitForm::StoreCashFlow);
    connect(Button6, &QPushButton::clicked, this, &TDBInitForm::StoreObjectTypes);
    connect(Button4, &QPushButton::clicked, this, &TDBInitForm::UpdateEntityKeys);

    // A failed load is shown but does not keep the window from opening. The steps that need a
    // selection check for an inactive or empty list themselves.
    try {
        LoadLists();
    } catch (...) {
        ServerUi::ShowCurrentError();
    }
    // After a failed load there may be no columns, so this line tests for one and the loop below
    // runs over the actual count.
    if (kinds->ColumnCount() > 0)
        kinds->Columns(0)->SetCaption(QStringLiteral("类别"));
    // The field name decides, not the position: AcctTempCode gets its caption and a width of 70,
    // the other column gets 200.
    for (int i = 0; i < templates->ColumnCount(); ++i) {
        platform::ui::GridColumn* c = templates->Columns(i);
        c->SetCaption(c->FieldName() == u"AcctTempCode" ? QStringLiteral("编码") : QStringLiteral("模板名称"));
        c->SetWidth(c->FieldName() == u"AcctTempCode" ? 70 : 200);
    }
}

// The data sets are members and are destroyed right after this body, while the grids are child
// widgets and live until the QDialog base goes. Detaching the views first keeps them from pointing
// at destroyed data sets in between.
TDBInitForm::~TDBInitForm()
{
    for (platform::ui::Grid* g : {grdKinds, grdTemplates})
        g->View()->SetDataSet(nullptr);
}

// An exception from either query leaves the method before the columns are made, so the caller must
// handle both the error and views without columns.
void TDBInitForm::LoadLists()
{
    m_kinds->SetData(SetupTemplates::QueryPacket(m_systemDb, QStringLiteral("SELECT DataID FROM T0000194 ORDER BY DataID")));
    m_templates->SetData(SetupTemplates::QueryPacket(
        m_systemDb, QStringLiteral("SELECT AcctTempCode, AcctTempDesc FROM T0102010 ORDER BY AcctTempCode")));
    // Columns are made only for a view that has none, so loading again would keep the captions and
    // widths the constructor has set.
    for (platform::ui::Grid* g : {grdKinds, grdTemplates})
        if (g->View()->ColumnCount() == 0)
            g->View()->CreateAllColumns();
}

// Gives the code of the template selected in the list and throws a DataError when there is none.
// The callers use it inside the work they hand to Run, so that this error is shown to the user
// too.
QString TDBInitForm::CurrentTemplate() const
{
    if (!m_templates->Active() || m_templates->IsEmpty())
        throw platform::DataError(QStringLiteral("请先选择一个科目模板。"));
    return m_templates->FieldByName(QStringLiteral("AcctTempCode")).AsString();
}

// Runs one short step and reports its outcome; title is the text shown on success, not a window
// title. Qt stacks override cursors, so each path takes back the one set here, and does so before
// its message opens. Exceptions stop here, so a caller continues after a failure as well.
void TDBInitForm::Run(const QString& title, const std::function<void()>& work)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        work();
        QApplication::restoreOverrideCursor();
        QXUtils::ShowInformation(title);
    } catch (...) {
        QApplication::restoreOverrideCursor();
        ServerUi::ShowCurrentError();
    }
}

// The memos are cleared first, so after a cancellation or an error they do not show the scripts of
// an earlier run as if they were new.
void TDBInitForm::GenerateScripts()
{
    Memo1->clear();
    Memo2->clear();
    try {
        SchemaScripts::Generated generated;
        const bool done = ServerUi::RunWithProgress(this, windowTitle(), [&](const ServerUi::Progress& progress) {
            generated = SchemaScripts::GenerateTableScripts(m_systemDb, m_accountSetDb, progress);
        });
        if (!done) {
            QXUtils::ShowInformation(ServerUi::CancelledText);
            return;
        }
        Memo1->setPlainText(generated.text);
        // The first line is always written, the other two only when they have names. With 120
        // scripts, A and B added and nothing removed, the memo shows "数据表脚本：120 个" and
        // "加入表清单：A、B".
        QStringList notes;
        notes << QStringLiteral("数据表脚本：%1 个").arg(generated.tables.size());
        if (!generated.listed.isEmpty())
            notes << QStringLiteral("加入表清单：") + generated.listed.join(QStringLiteral("、"));
        if (!generated.unlisted.isEmpty())
            notes << QStringLiteral("移出表清单：") + generated.unlisted.join(QStringLiteral("、"));
        Memo2->setPlainText(notes.join(QLatin1Char('\n')));
    } catch (...) {
        ServerUi::ShowCurrentError();
    }
}

// The check of the selection is inside the try block, so a missing data kind is reported in the
// same way as a failure of the work.
void TDBInitForm::GenerateStoredData()
{
    try {
        if (!m_kinds->Active() || m_kinds->IsEmpty())
            throw platform::DataError(QStringLiteral("请先选择一个数据类别。"));
        // Read once before the run, so the work and the closing message name the same kind.
        const int dataID = m_kinds->FieldByName(QStringLiteral("DataID")).AsInteger();
        const AccountSetBackup::Level level = rb1->isChecked()   ? AccountSetBackup::Level::Init
                                              : rb2->isChecked() ? AccountSetBackup::Level::Base
                                                                 : AccountSetBackup::Level::Full;
        int tables = 0;
        QStringList notes;
        const bool done = ServerUi::RunWithProgress(this, windowTitle(), [&](const ServerUi::Progress& progress) {
            // The inner callback collects each progress text for the memo and passes it on to the
            // progress window. It is noted first, so it is kept even if the call to progress
            // throws.
            tables = SetupData::GenerateStoredData(m_systemDb, m_accountSetDb, dataID, level, [&](const QString& text) {
                notes << text;
                progress(text);
            });
        });
        // Reached after a cancellation too, so the memo then lists the steps reported up to that
        // point. An exception skips this line and leaves the memo as it was.
        Memo2->setPlainText(notes.join(QLatin1Char('\n')));
        QXUtils::ShowInformation(done ? QStringLiteral("已产生类别 %1 的系统数据：%2 个数据表。").arg(dataID).arg(tables)
                                      : ServerUi::CancelledText);
    } catch (...) {
        ServerUi::ShowCurrentError();
    }
}

// The template is read when Run calls the lambda, not before, which puts an error about a missing
// selection under Run's handling. StoreReports and StoreCashFlow follow the same pattern.
void TDBInitForm::StoreChartOfAccounts()
{
    Run(QStringLiteral("已更新选择的科目数据。"), [this] {
        SetupTemplates::StoreChartOfAccounts(m_systemDb, m_accountSetDb, CurrentTemplate());
    });
}

void TDBInitForm::StoreReports()
{
    Run(QStringLiteral("已更新报表数据。"), [this] {
        SetupTemplates::StoreReportTemplates(m_systemDb, m_accountSetDb, CurrentTemplate());
    });
}

void TDBInitForm::StoreCashFlow()
{
    Run(QStringLiteral("已更新现金流量表。"), [this] {
        SetupTemplates::StoreCashFlowItems(m_systemDb, m_accountSetDb, CurrentTemplate());
    });
}

// Needs no template, so it does not depend on the lists having been loaded.
void TDBInitForm::StoreObjectTypes()
{
    Run(QStringLiteral("已更新 T0000050。"), [this] { SetupTemplates::StoreObjectTypeTemplate(m_systemDb, m_accountSetDb); });
}

void TDBInitForm::UpdateEntityKeys()
{
    int changed = 0;
    // Capturing the local by reference is valid because Run calls the work before it returns. This
    // step uses the account-set connection alone.
    Run(QStringLiteral("已设置实体编号计数器的字段名。"), [&] { changed = SetupTemplates::UpdateEntityKeyColumns(m_accountSetDb); });
    Memo2->setPlainText(QStringLiteral("更新的计数器：%1 个").arg(changed));
}
