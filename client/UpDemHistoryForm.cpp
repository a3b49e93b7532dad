/*
 * Shows support requests in an in-memory dataset and lets the user add, fetch, delete and mark
 * them through one TSupportRequests object. The actions change that store; the rows on screen are
 * a copy, which RefreshList rebuilds from the store with the current count and search text. A
 * refresh comes either directly from an action or through a single-shot timer started by the
 * search fields and the show event. The dialog owns both store and dataset and lends the store to
 * the new-request dialog.
 */
#include "client/UpDemHistoryForm.h"

#include "client/ChildShell.h"
#include "client/SupportRequests.h"
#include "client/UpDemInfoForm.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

using platform::Variant;

namespace {

// Anything but "0" and "1" reads as closed, so "2" and an empty status both give the last text.
QString StatusText(const QString& status)
{
    if (status == u"0")
        return QStringLiteral("提交");
    if (status == u"1")
        return QStringLiteral("待阅");
    return QStringLiteral("结案");
}

} // namespace

TUpDemHistoryForm::TUpDemHistoryForm(TChildShell& shell, QWidget* owner)
    : TQXCustomForm(owner), m_shell(shell), m_requests(std::make_unique<TSupportRequests>()),
      m_list(std::make_unique<platform::ClientDataSet>(QStringLiteral("cdsDemand")))
{
    setObjectName(QStringLiteral("UpDemHistoryForm"));
    setWindowTitle(QStringLiteral("历史服务支持"));

    // The order of these fields matters: RefreshList appends its records by position, so a field
    // added or moved here must be added or moved there too.
    m_list->AddField(QStringLiteral("rid"), platform::FieldType::String, 38);
    // OnGetText changes only the text shown. AsString still gives the raw code, which
    // RowDoubleClick compares with "1".
    m_list->AddField(QStringLiteral("status"), platform::FieldType::String, 1).OnGetText =
        [](platform::Field& f, QString& text, bool) { text = StatusText(f.AsString()); };
    m_list->AddField(QStringLiteral("puter"), platform::FieldType::String, 50);
    m_list->AddField(QStringLiteral("putdate"), platform::FieldType::DateTime).SetDisplayFormat(QStringLiteral("yyyy-mm-dd"));
    m_list->AddField(QStringLiteral("putinfo"), platform::FieldType::Memo);
    m_list->AddField(QStringLiteral("answerdate"), platform::FieldType::DateTime)
        .SetDisplayFormat(QStringLiteral("yyyy-mm-dd"));
    m_list->AddField(QStringLiteral("answerinfo"), platform::FieldType::Memo);
    m_list->CreateDataSet();

    // Search line.
    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("查找服务支持 - "), this));
    edValue = new QLineEdit(this);
    edValue->setObjectName(QStringLiteral("edValue"));
    search->addWidget(edValue, 1);
    edTop = new QSpinBox(this);
    edTop->setObjectName(QStringLiteral("edTop"));
    edTop->setRange(0, 1000000);
    edTop->setValue(100);
    edTop->setPrefix(QStringLiteral("最近 "));
    edTop->setSuffix(QStringLiteral(" 条问题"));
    edTop->setGroupSeparatorShown(true);
    search->addWidget(edTop);

    QXBitBtn2 = new QPushButton(QStringLiteral("新提问..."), this);
    QXBitBtn2->setObjectName(QStringLiteral("QXBitBtn2"));
    btnRefup = new QPushButton(QStringLiteral("获取答复"), this);
    btnRefup->setObjectName(QStringLiteral("btnRefup"));
    btnRefup->setToolTip(QStringLiteral("获取客服答复"));
    btnDelete = new QPushButton(QStringLiteral("删除"), this);
    btnDelete->setObjectName(QStringLiteral("btnDelete"));
    btnDelete->setToolTip(QStringLiteral("清除帐套的全部访问记录"));
    SpeedButton1 = new QPushButton(QStringLiteral("删除全部"), this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setToolTip(QStringLiteral("清除帐套的全部访问记录"));
    for (QPushButton* b : {QXBitBtn2, btnRefup, btnDelete, SpeedButton1})
        search->addWidget(b);

    auto* grid = new platform::ui::Grid(this);
    grid->setObjectName(QStringLiteral("Grid"));
    platform::ui::GridView* view = grid->CreateView();
    view->SetEditing(false);
    view->SetRowSelect(true);
    const struct {
        const char* field;
        const char16_t* caption;
        int width;
    } columns[] = {
        {"status", u"状态", 50},        {"puter", u"提问人", 80},        {"putdate", u"提问日期", 90},
        {"putinfo", u"问题描述", 260},  {"answerdate", u"答复日期", 90}, {"answerinfo", u"答复结果", 260},
    };
    for (const auto& c : columns) {
        platform::ui::GridColumn* column = view->CreateColumn(QLatin1String(c.field));
        column->SetCaption(QString::fromUtf16(c.caption));
        column->SetWidth(c.width);
    }
    view->SetDataSet(m_list.get());
    connect(view, &QAbstractItemView::doubleClicked, this, [this] { RowDoubleClick(); });

    btnCancel = new QPushButton(QStringLiteral("关闭 (&C)"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // Result 2 is neither QDialog::Accepted (1) nor QDialog::Rejected (0).
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(2); });
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(btnCancel);

    auto* root = new QVBoxLayout(this);
    root->addLayout(search);
    root->addWidget(grid, 1);
    root->addLayout(bottom);
    resize(860, 460);

    TimerRefresh = new QTimer(this);
    TimerRefresh->setObjectName(QStringLiteral("TimerRefresh"));
    // Starting a running timer begins its interval again, so triggers close together end in one
    // reload: starts at 0 ms and 300 ms give a single refresh at 800 ms.
    TimerRefresh->setSingleShot(true);
    TimerRefresh->setInterval(500);
    connect(TimerRefresh, &QTimer::timeout, this, [this] { RefreshList(); });
    // editingFinished comes on Enter or loss of focus, not on each keystroke; qOverload<> picks
    // the start() without an interval argument.
    connect(edValue, &QLineEdit::editingFinished, TimerRefresh, qOverload<>(&QTimer::start));
    connect(edTop, &QSpinBox::editingFinished, TimerRefresh, qOverload<>(&QTimer::start));
    connect(QXBitBtn2, &QPushButton::clicked, this, [this] { QXBitBtn2Click(); });
    connect(btnRefup, &QPushButton::clicked, this, [this] { btnRefupClick(); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { btnDeleteClick(); });
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
}

// Members are destroyed before the QWidget base deletes its children, so a grid left to Qt would
// outlive m_list while still attached to it.
TUpDemHistoryForm::~TUpDemHistoryForm()
{
    // The grid goes before the dataset it shows.
    qDeleteAll(findChildren<platform::ui::Grid*>());
}

void TUpDemHistoryForm::showEvent(QShowEvent* event)
{
    TQXCustomForm::showEvent(event);
    TimerRefresh->start();
}

void TUpDemHistoryForm::RefreshList()
{
    // A direct call makes a pending timed refresh needless, so it is cancelled here. Callers that
    // want a later one must start the timer after this method.
    TimerRefresh->stop();
    // Remembered before the rows are emptied, so the cursor can return to the same request; an
    // empty list leaves it blank.
    const QString current = m_list->IsEmpty() ? QString() : m_list->FieldByName(QStringLiteral("rid")).AsString();
    QList<TSupportRequests::Row> rows;
    try {
        // The store is read before m_list is touched, so on an error the old rows stay on screen.
        rows = m_requests->List(edTop->value(), edValue->text());
    } catch (const platform::Error& e) {
        QXUtils::ShowWarningInfo(e.Message());
        return;
    }
    m_list->DisableControls();
    m_list->EmptyDataSet();
    // An answer date of 0 ms stands for no answer yet and becomes Null, which leaves the cell
    // without a date.
    for (const TSupportRequests::Row& r : rows)
        m_list->AppendRecord({Variant(r.rid), Variant(r.status), Variant(r.puter), Variant(r.putdate),
                              Variant(r.putinfo), r.answerdate.MSecs() == 0 ? Variant::Null() : Variant(r.answerdate),
                              Variant(r.answerinfo)});
    m_list->MergeChangeLog();
    // Falls back to the first row when the former request was deleted or no longer matches the
    // search.
    if (current.isEmpty() || !m_list->Locate(QStringLiteral("rid"), Variant(current)))
        m_list->First();
    m_list->EnableControls();
}

void TUpDemHistoryForm::btnRefupClick()
{
    if (m_requests->WaitingCount() == 0) {
        QXUtils::ShowInformation(QStringLiteral("没有需要刷新的问题记录。"));
        return;
    }
    if (!TSupportRequests::Configured()) {
        QXUtils::ShowWarningInfo(TSupportRequests::NotConfiguredText());
        return;
    }
    m_shell.BeginWait();
    TSupportRequests::FetchResult result;
    try {
        result = m_requests->FetchAnswers();
    } catch (const platform::Error& e) {
        // A thrown error is folded into the result, so both ways of failing leave the wait state
        // first and then share the branch below.
        result.Error = e.Message();
    }
    m_shell.EndWait(false);
    if (!result.Error.isEmpty()) {
        RefreshList();
        QXUtils::ShowWarningInfo(QStringLiteral("网络连接失败，无法刷新提交问题的答复结果！"));
        return;
    }
    RefreshList();
    // Must follow RefreshList, which stops the timer; in the other order this second, delayed
    // reload would be cancelled.
    TimerRefresh->start();
}

void TUpDemHistoryForm::btnDeleteClick()
{
    if (m_list->IsEmpty())
        return;
    // Deletes the current row without asking. Its rid is still current when RefreshList starts, so
    // once the store no longer lists it the cursor lands on the first row.
    m_requests->Delete(m_list->FieldByName(QStringLiteral("rid")).AsString());
    RefreshList();
}

void TUpDemHistoryForm::SpeedButton1Click()
{
    if (QXUtils::AskQuestion(QStringLiteral("确定要删除全部服务支持记录吗？")) != 1)
        return;
    m_requests->DeleteAll();
    // Clears the screen at once; the timer then rereads the store half a second later.
    m_list->EmptyDataSet();
    TimerRefresh->start();
}

void TUpDemHistoryForm::QXBitBtn2Click()
{
    {
        // The dialog gets this form's own store, so it does not create or delete one, and a
        // request sent there is in the list read below.
        TUpDemInfoForm* form = TQXCustomForm::Create<TUpDemInfoForm>(m_shell, this, m_requests.get());
        form->edNote->clear();
        form->exec();
        delete form;
    }
    RefreshList();
    TimerRefresh->start();
}

void TUpDemHistoryForm::RowDoubleClick()
{
    if (m_list->IsEmpty() || m_list->FieldByName(QStringLiteral("status")).AsString() != u"1")
        return;
    // Copied out first, because RefreshList empties the dataset the value comes from.
    const QString rid = m_list->FieldByName(QStringLiteral("rid")).AsString();
    if (m_requests->MarkRead(rid))
        RefreshList();
}
