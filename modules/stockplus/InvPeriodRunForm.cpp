/*
 * Shows the accounting period that is due and provides the steps for running a server routine on
 * it. ReadOptions and ReadPeriod share the dataset cdsPublic, so each read replaces the one before
 * and its values are copied out at once. The period found goes through KeepPeriod into PeriodID
 * and the two display boxes, and SetRunnable decides on the button and the hint.
 * CostingPeriodStill repeats the reading to see whether the kept period is still due; RunBatch
 * composes the command text and Run executes it and tells the outcome.
 */
#include "modules/stockplus/InvPeriodRunForm.h"

#include "client/QXListDataDM.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

using platform::ClientDataSet;
using platform::Field;

namespace stockplus {

namespace {

// The box only displays. Its range still matters, since QSpinBox pulls a value outside it to the
// nearest limit: with 1900 to 3000, a year of 0 would show as 1900.
QSpinBox* PeriodEditor(QWidget* parent, const char* name, int low, int high)
{
    auto* e = new QSpinBox(parent);
    e->setObjectName(QLatin1String(name));
    e->setRange(low, high);
    e->setReadOnly(true);
    e->setButtonSymbols(QAbstractSpinBox::NoButtons);
    e->setMinimumWidth(90);
    return e;
}

// A missing field and a null both read as 0, which the period numbers here use for "none".
int IntOf(const ClientDataSet& ds, const char* name)
{
    const Field* f = ds.FindField(QLatin1String(name));
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

// A missing or null date comes back as an invalid QDate, which callers can test with isValid.
QDate DateOf(const ClientDataSet& ds, const char* name)
{
    const Field* f = ds.FindField(QLatin1String(name));
    return f && !f->IsNull() ? f->AsDateTime().Date() : QDate();
}

} // namespace

TInvPeriodRunForm::TInvPeriodRunForm(const Texts& texts, QWidget* parent)
    : TQXCustomChildForm(parent), m_caption(QString::fromUtf8(texts.caption)), m_startHint(QString::fromUtf8(texts.infoText))
{
    setObjectName(QLatin1String(texts.objectName));
    setWindowTitle(m_caption);
    SetObjType(texts.objType);
    cdsPublic = CreateClientDataSet(QStringLiteral("cdsPublic"));

    // A narrow panel at the top left: the run needs no more room.
    auto* page = new QHBoxLayout(this);
    page->setContentsMargins(24, 20, 24, 20);
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("plRun"));
    panel->setFixedWidth(460);
    page->addWidget(panel);
    page->addStretch(1);
    auto* outer = new QVBoxLayout(panel);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(12);

    auto* period = new QGroupBox(QStringLiteral("会计期间    "), panel);
    period->setObjectName(QStringLiteral("gbPeriod"));
    auto* grid = new QGridLayout(period);
    edYear = PeriodEditor(period, "edYear", 1900, 3000);
    edPeriodNo = PeriodEditor(period, "edPeriodNo", 1, 300);
    grid->addWidget(new QLabel(QStringLiteral("会计年"), period), 0, 0);
    grid->addWidget(edYear, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("期间"), period), 0, 2);
    grid->addWidget(edPeriodNo, 0, 3);
    grid->setColumnStretch(4, 1);
    outer->addWidget(period);

    // The choice between two ways of running appears only when the texts name a first button; the
    // second name and both captions are then needed too.
    if (texts.firstName) {
        auto* kind = new QGroupBox(QStringLiteral("处理方式    "), panel);
        kind->setObjectName(QStringLiteral("gbKind"));
        auto* rows = new QVBoxLayout(kind);
        m_first = new QRadioButton(QString::fromUtf8(texts.firstText), kind);
        m_first->setObjectName(QLatin1String(texts.firstName));
        m_second = new QRadioButton(QString::fromUtf8(texts.secondText), kind);
        m_second->setObjectName(QLatin1String(texts.secondName));
        auto* group = new QButtonGroup(this);
        group->addButton(m_first);
        group->addButton(m_second);
        m_first->setChecked(true);
        rows->addWidget(m_first);
        rows->addWidget(m_second);
        outer->addWidget(kind);
    }
    // Kept so that AddSection can still insert into the layout after construction.
    m_outer = outer;

    lbInfo = new QLabel(m_startHint, panel);
    lbInfo->setObjectName(QStringLiteral("lbInfo"));
    lbInfo->setStyleSheet(QStringLiteral("color: red"));
    lbInfo->setWordWrap(true);
    // Hidden until SetRunnable is given a hint to show.
    lbInfo->setVisible(false);
    outer->addWidget(lbInfo);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnRun = new QPushButton(QString::fromUtf8(texts.runText), panel);
    btnRun->setObjectName(QStringLiteral("btnRun"));
    btnRun->setMinimumWidth(90);
    buttons->addWidget(btnRun);
    outer->addLayout(buttons);
    outer->addStretch(1);
}

TInvPeriodRunForm::~TInvPeriodRunForm() = default;

// Inserting at the hint's position puts the section directly above it, so several sections appear
// in the order of the calls.
void TInvPeriodRunForm::AddSection(QWidget* section)
{
    m_outer->insertWidget(m_outer->indexOf(lbInfo), section);
}

// Reads the options and the due period afresh and compares with the period on display. The result
// in due is filled in both outcomes; false means the user has been told and the display has moved
// on.
bool TInvPeriodRunForm::CostingPeriodStill(const QString& movedOn, Period& due)
{
    // The shell's copy of the options is left alone here.
    ReadOptions(false);
    // A ledger without a start period has no due period, so the default Period is used and the
    // server is not asked.
    due = GLStartPeriodID != 0 ? ReadPeriod(CostingDuePeriodText()) : Period{};
    // The test for 0 matters when neither side has a period: 0 equals 0, yet there is nothing to
    // run.
    if (due.id == PeriodID && due.id != 0)
        return true;
    QXUtils::ShowInformation(movedOn);
    KeepPeriod(due);
    // Only the lack of any period blocks the button here; when another period is due, its state is
    // left unchanged.
    if (due.id == 0)
        SetRunnable(false, movedOn);
    return false;
}

// Uses the numbers ReadOptions has stored, so that must have run before.
QString TInvPeriodRunForm::CostingDuePeriodText() const
{
    // The ledger is closed after the stock in the intended order; a ledger
    // ahead of the stock leaves the stock's current period due first.
    int from = GLNowPeriodID;
    // The earlier period counts: ledger 15 and stock 13 start the search at 13, ledger 13 and
    // stock 14 also at 13. Stock that has not started leaves the ledger's number alone.
    if (InvStartPeriodID != 0 && InvNowPeriodID > 0)
        from = std::min(from, InvNowPeriodID);
    // Takes the first period from there on with InvPost=0; starting at 13 with 13 already posted,
    // it finds 14 if that one is open.
    return QStringLiteral("TOP 1 WHERE PeriodID >= %1 AND InvPost=0 ORDER BY PeriodID").arg(from);
}

void TInvPeriodRunForm::PrepareModule(bool& canShow)
{
    SetTitle(m_caption);
    SetSubTitle(QStringLiteral("处理"));
    TQXCustomChildForm::PrepareModule(canShow);
}

void TInvPeriodRunForm::ReadOptions(bool toShell)
{
    // Closed first because the dataset may still hold the periods read by ReadPeriod under another
    // provider.
    cdsPublic->Close();
    cdsPublic->SetRemoteServer(QXDllExport::AppServer);
    cdsPublic->SetProviderName(QStringLiteral("QX_SysInitInfo"));
    // Clears the condition a previous ReadPeriod has left behind, which does not belong to this
    // provider.
    cdsPublic->SetCommandText(QString());
    cdsPublic->Open();
    GLStartPeriodID = IntOf(*cdsPublic, "GLStartPeriodID");
    GLNowPeriodID = IntOf(*cdsPublic, "GLNowPeriodID");
    InvStartPeriodID = IntOf(*cdsPublic, "InvStartPeriodID");
    InvNowPeriodID = IntOf(*cdsPublic, "InvNowPeriodID");
    // On request the fresh options are also put into the shell's dataset, provided the shell has
    // one.
    if (toShell && QXDllExport::ListData)
        if (ClientDataSet* shell = QXDllExport::ListData->FindDataSet(QStringLiteral("CDS_SysInitInfo")))
            shell->SetData(cdsPublic->Data());
}

TInvPeriodRunForm::Period TInvPeriodRunForm::ReadPeriod(const QString& commandText)
{
    cdsPublic->Close();
    cdsPublic->SetRemoteServer(QXDllExport::AppServer);
    cdsPublic->SetProviderName(QStringLiteral("QX_FINPostingPeriods"));
    cdsPublic->SetCommandText(commandText);
    cdsPublic->Open();
    Period p;
    // No match gives a default Period; callers recognise it by id 0.
    if (cdsPublic->IsEmpty())
        return p;
    // Values come from the record the dataset stands on after opening, so the command text has to
    // put the wanted period first.
    p.id = IntOf(*cdsPublic, "PeriodID");
    p.year = IntOf(*cdsPublic, "Year");
    p.no = IntOf(*cdsPublic, "No");
    p.from = DateOf(*cdsPublic, "PostingFrom");
    p.to = DateOf(*cdsPublic, "PostingTo");
    p.invPost = IntOf(*cdsPublic, "InvPost") != 0;
    return p;
}

void TInvPeriodRunForm::KeepPeriod(const Period& period)
{
    PeriodID = period.id;
    // PeriodID stays 0 while the boxes show the server's year and period 1, so the display alone
    // does not tell whether a period is due.
    if (period.id == 0) {
        ShowServerYear();
        return;
    }
    PeriodYear = period.year;
    PeriodNo = period.no;
    ShowKept();
}

void TInvPeriodRunForm::ShowServerYear()
{
    // The year comes from the server's date, not from the clock of the workstation.
    PeriodYear = QXDllExport::GetSysDate().Date().year();
    PeriodNo = 1;
    ShowKept();
}

void TInvPeriodRunForm::ShowKept()
{
    edYear->setValue(PeriodYear);
    edPeriodNo->setValue(PeriodNo);
}

void TInvPeriodRunForm::SetRunnable(bool on, const QString& hint)
{
    // The caller's consent is not enough: without access level 1 the button stays disabled.
    btnRun->setEnabled(on && AccessLevel() == 1);
    // An empty hint hides the label and leaves its old text in place.
    if (!hint.isEmpty())
        lbInfo->setText(hint);
    lbInfo->setVisible(!hint.isEmpty());
}

QString TInvPeriodRunForm::RunBatch(const QString& routine, const Period& period, const QString& tail) const
{
    // All values go into one arg call, which replaces the markers in a single pass, so a percent
    // sign inside a value is not taken for a marker. The tail follows the closing quote directly
    // and must bring its own comma: period 7 with tail ",1" ends in 'to',1 after the two dates.
    // Both dates must be valid, or empty quotes are sent.
    return QStringLiteral("-- rights: %1\nexec %2 %3,'%4','%5'%6")
        .arg(QString::number(ObjType()), routine, QString::number(period.id),
             period.from.toString(Qt::ISODate), period.to.toString(Qt::ISODate), tail);
}

// Only the answer 1 counts as consent; any other way of closing the question is a no.
bool TInvPeriodRunForm::Ask(const QString& question)
{
    return QXUtils::AskQuestion(question) == 1;
}

bool TInvPeriodRunForm::Run(const QString& batch, const QString& completion)
{
    try {
        // The wait scope ends with the try block, on success and on failure, so both messages
        // appear after it is over.
        QXDllExport::WaitScope wait;
        QXDllExport::ExecuteBatch(batch);
    } catch (const std::exception& e) {
        QApplication::beep();
        QXUtils::ShowErrorInfo(QString::fromUtf8(e.what()));
        // On false the completion text has not been shown, and the caller must not go on as if the
        // run had happened.
        return false;
    }
    QXUtils::ShowInformation(completion);
    return true;
}

} // namespace stockplus
