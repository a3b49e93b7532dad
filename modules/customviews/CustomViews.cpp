/*
 * Builds the two view forms in code and registers their classes with the plug-in object. The
 * constructors create the bars and the grid and connect the signals, whose handlers go through Run
 * to the Apply and ShowDetail methods. Those methods store the new limit, condition or dates in
 * members that come from the base classes and then call LoadData(true), so the state must be set
 * before the load. PrepareModule and LoadDefinition call the base version first, then bring the
 * widgets into line with it.
 */
#include "modules/customviews/CustomViews.h"

#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/ListFormBars.h"
#include "framework/ShowBrowseForm.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridView.h"

#include <QBoxLayout>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>
#include <functional>

using platform::ClientDataSet;

namespace {

QToolButton* AddButton(QWidget* parent, QBoxLayout* layout, const QString& text, const QString& name)
{
    return ListFormBars::AddToolButton(parent, layout, text, name);
}

QFrame* AddSeparator(QWidget* parent, QBoxLayout* layout)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);
    return line;
}

// "到第一行", "到上一行", "到下一行", "到最后一行" over a dataset.
void AddNavigation(QWidget* parent, QBoxLayout* layout, std::function<ClientDataSet*()> data)
{
    const struct {
        const char* text;
        const char* name;
        void (ClientDataSet::*move)();
    } buttons[] = {{"到第一行", "btnFirst", &ClientDataSet::First},
                   {"到上一行", "btnPrior", &ClientDataSet::Prior},
                   {"到下一行", "btnNext", &ClientDataSet::Next},
                   {"到最后一行", "btnLast", &ClientDataSet::Last}};
    for (const auto& b : buttons) {
        QToolButton* button = AddButton(parent, layout, QString::fromUtf8(b.text), QLatin1String(b.name));
        // Copied out of the local table, because the click handler runs long after buttons[] is
        // gone.
        const auto move = b.move;
        QObject::connect(button, &QToolButton::clicked, parent, [data, move] {
            // The dataset is asked for at each click, so a caller may add the buttons before its
            // dataset exists or is open.
            ClientDataSet* ds = data();
            if (ds && ds->Active())
                (ds->*move)();
        });
    }
}

using ListFormBars::Run;

} // namespace

// ================================================================ TDefBrowseBForm

TDefBrowseBForm::TDefBrowseBForm()
{
    setObjectName(QStringLiteral("DefBrowseBForm"));
    setWindowTitle(QStringLiteral("自定义查询表"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_toolbar = new QWidget(this);
    m_toolbar->setObjectName(QStringLiteral("tbTools"));
    auto* tools = new QHBoxLayout(m_toolbar);
    tools->setContentsMargins(4, 2, 4, 2);
    m_show = AddButton(m_toolbar, tools, QStringLiteral("查询行明细..."), QStringLiteral("btnShow"));
    AddSeparator(m_toolbar, tools);
    // m_data is still null at this point. The lambda holds the form and reads the member at click
    // time, after the dataset has been created further down.
    AddNavigation(m_toolbar, tools, [this] { return m_data; });
    tools->addStretch(1);
    // Hidden until LoadDefinition knows whether there is a detail provider.
    m_toolbar->setVisible(false);
    layout->addWidget(m_toolbar);

    auto* condition = new QWidget(this);
    auto* line = new QHBoxLayout(condition);
    line->setContentsMargins(4, 2, 4, 2);
    line->addWidget(new QLabel(QStringLiteral("查找条件 - "), condition));
    m_value = new QLineEdit(condition);
    m_value->setObjectName(QStringLiteral("edValue"));
    line->addWidget(m_value, 1);
    m_top = ListFormBars::AddTopBox(condition, line);
    m_top->setGroupSeparatorShown(true);
    // Must agree with the TopCount set in PrepareModule, or the box would show another limit than
    // the first load uses. Setting the value does not emit editingFinished, so nothing loads here.
    m_top->setValue(200);
    layout->addWidget(condition);

    auto* grid = ListFormBars::AddSplitGrid(this, layout, QStringLiteral("grdData"));
    m_data = CreateClientDataSet(QStringLiteral("cdsData"));
    platform::ui::GridView* view = grid->CreateView();
    view->setObjectName(QStringLiteral("tvData"));
    view->SetDataSet(m_data);
    view->SetEditing(false);
    AttachGrid(grid);
    SetGridView(view);
    SetMainDataSet(m_data);

    connect(m_show, &QToolButton::clicked, this, [this] { Run(this, [this] { ShowDetail(); }); });
    connect(view, &QAbstractItemView::doubleClicked, this, [this] {
        // A double-click obeys the same condition as the button. With the toolbar hidden
        // isVisibleTo is false, so a list without a detail provider ignores it.
        if (m_show->isVisibleTo(this) && m_show->isEnabled())
            Run(this, [this] { ShowDetail(); });
    });
    connect(m_top, &QSpinBox::editingFinished, this, [this] {
        m_value->setFocus();
        Run(this, [this] { ApplyTop(m_top->value()); });
    });
    // editingFinished comes on Enter and also when the box loses the focus, so ApplySearch may get
    // the same text again.
    connect(m_value, &QLineEdit::editingFinished, this, [this] { Run(this, [this] { ApplySearch(m_value->text()); }); });
}

void TDefBrowseBForm::PrepareModule(bool& canShow)
{
    TDefCustomBrowseBForm::PrepareModule(canShow);
    SetDetailDataSet(m_data);
    // Set after the base call so that this value stands.
    TopCount = 200;
}

void TDefBrowseBForm::LoadDefinition()
{
    TDefCustomBrowseBForm::LoadDefinition();
    // The base call above has to read the definition first. The navigation buttons sit on the same
    // bar and are shown or hidden with it.
    m_toolbar->setVisible(!SourceProvider.isEmpty());
}

void TDefBrowseBForm::ApplyTop(int count)
{
    if (count < 0)
        count = 0;
    // Keeps the box right when the limit comes from code. Called from the box itself the values
    // are equal, unless a negative count was raised to 0.
    if (m_top->value() != count)
        m_top->setValue(count);
    TopCount = count;
    LoadData(true);
}

void TDefBrowseBForm::ApplySearch(const QString& text)
{
    if (text.isEmpty()) {
        // Leaving an empty box without a condition in force costs no reload.
        if (WhereText.isEmpty())
            return;
        WhereText.clear();
    } else {
        BuildQuickFind(text, WhereText);
    }
    LoadData(true);
}

// ================================================================= TDefMonthRForm

TDefMonthRForm::TDefMonthRForm()
{
    setObjectName(QStringLiteral("DefMonthRForm"));
    setWindowTitle(QStringLiteral("自定义统计表"));
    ListDataSet()->SetProviderName(QStringLiteral("QX_PURRepStat0101"));
    BandedView()->SetKeyFieldNames(QStringLiteral("RowID"));
    BandedView()->SetShowFooter(true);

    auto* layout = qobject_cast<QVBoxLayout*>(this->layout());
    auto* toolbar = new QWidget(this);
    toolbar->setObjectName(QStringLiteral("tbTools"));
    auto* tools = new QHBoxLayout(toolbar);
    tools->setContentsMargins(4, 2, 4, 2);
    m_show = AddButton(toolbar, tools, QStringLiteral("统计明细"), QStringLiteral("btnShow"));
    AddSeparator(toolbar, tools);
    AddNavigation(toolbar, tools, [this] { return PivotDataSet(); });
    tools->addStretch(1);

    auto* condition = new QWidget(this);
    auto* line = new QHBoxLayout(condition);
    line->setContentsMargins(4, 2, 4, 2);
    line->addWidget(new QLabel(QStringLiteral("统计条件 - "), condition));
    m_begin = new QDateEdit(condition);
    m_begin->setObjectName(QStringLiteral("edBeginDate"));
    m_begin->setCalendarPopup(true);
    m_begin->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    line->addWidget(m_begin);
    line->addWidget(new QLabel(QStringLiteral("至"), condition));
    m_end = new QDateEdit(condition);
    m_end->setObjectName(QStringLiteral("edEndDate"));
    m_end->setCalendarPopup(true);
    m_end->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    line->addWidget(m_end);
    m_refresh = new QToolButton(condition);
    m_refresh->setObjectName(QStringLiteral("btnRefesh"));
    m_refresh->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    m_refresh->setIconSize(QSize(16, 16));
    m_refresh->setAutoRaise(true);
    m_refresh->setCursor(Qt::PointingHandCursor);
    m_refresh->setToolTip(QStringLiteral("刷新统计数据"));
    line->addWidget(m_refresh);
    line->addStretch(1);
    if (layout) {
        // Both bars go in at position 0, so the one inserted last, the toolbar, ends up above the
        // dates and both above what the base form had laid out.
        layout->insertWidget(0, condition);
        layout->insertWidget(0, toolbar);
    }

    connect(m_refresh, &QToolButton::clicked, this, [this] {
        Run(this, [this] {
            // A guard object, so the wait also ends when the load throws. Without a shell there is
            // no wait to begin or end.
            struct Wait {
                Wait()
                {
                    if (QXDllExport::ShellIntf)
                        QXDllExport::BeginWait();
                }
                ~Wait()
                {
                    if (QXDllExport::ShellIntf)
                        QXDllExport::EndWait(true);
                }
            } wait;
            BeginGridUpdate();
            // Declared after wait and therefore destroyed before it: the grid update is closed
            // first, then the wait, on a failed load too.
            struct End {
                TDefMonthRForm* f;
                ~End() { f->EndGridUpdate(false); }
            } end{this};
            ApplyDates();
        });
    });
    connect(m_show, &QToolButton::clicked, this, [this] { Run(this, [this] { ShowDetail(); }); });
    // No check of the button is needed here, since ShowDetail itself returns when there is no
    // source provider or no row.
    connect(BandedView(), &QAbstractItemView::doubleClicked, this, [this] { Run(this, [this] { ShowDetail(); }); });
}

TDefMonthRForm::~TDefMonthRForm()
{
    // Still null when no detail was ever opened, which delete accepts.
    delete m_detail;
}

void TDefMonthRForm::PrepareModule(bool& canShow)
{
    TChildMonthReportForm::PrepareModule(canShow);
    // The boxes take the range the base call has left in BeginDate and EndDate. Changing them
    // loads nothing; that waits for the refresh button.
    m_begin->setDate(BeginDate.Date());
    m_end->setDate(EndDate.Date());
}

void TDefMonthRForm::ApplyDates()
{
    // Both ends of the range are stored before the load, so it never runs with one new and one old
    // date.
    SetBeginDate(platform::DateTime::FromDate(m_begin->date()));
    SetEndDate(platform::DateTime::FromDate(m_end->date()));
    LoadData(true);
}

void TDefMonthRForm::ShowDetail()
{
    ClientDataSet* pivot = PivotDataSet();
    // Without a source provider the report has no lines to name.
    if (SourceProvider.isEmpty() || !pivot->Active() || pivot->IsEmpty())
        return;
    QXDllExport::WaitScope wait;
    // Created at the first call and kept for the next ones. It still holds the last row's settings
    // then, so everything that depends on the row, the dates or the condition is set again below.
    if (!m_detail)
        m_detail = TQXCustomForm::Create<TShowBrowseForm>(this);
    // With title 销售统计 and subtitle 按客户 this reads 销售统计:按客户-明细. An empty subtitle leaves the colon
    // in place.
    m_detail->TitleLabel()->setText(GetTitle() + u':' + SubTitle() + QStringLiteral("-明细"));
    m_detail->Data()->Close();
    m_detail->Data()->SetProviderName(SourceProvider);
    m_detail->TopText.clear();
    m_detail->SetFixedWhere(FixedWhereText);
    QString dates;
    GetDateCondition(dates);
    // The brackets keep an OR inside the user's condition from taking the dates with it: "a OR b"
    // becomes "(a OR b) AND (dates)". Without a user condition the dates stand alone.
    m_detail->WhereText = WhereText.isEmpty() ? dates : u'(' + WhereText + QStringLiteral(") AND (") + dates + u')';
    // The focused pivot row goes into a condition of its own, separate from WhereText.
    BuildKeyCondition(m_detail->KeyWhereText);
    m_detail->OrderText = InnerOrderText;
    // Loaded before exec, which blocks until the dialog is closed.
    m_detail->LoadData(true);
    m_detail->exec();
}

namespace {

// Module rows name a form by its class name, so a form left out here could not be opened that way.
void RegisterForms()
{
    QXDllExport::PluginObject->RegisterFormClass<TDefMonthRForm>();
    QXDllExport::PluginObject->RegisterFormClass<TDefBrowseBForm>();
}

} // namespace

TALLY_PLUGIN_FORMS(RegisterForms)
