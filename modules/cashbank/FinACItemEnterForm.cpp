/*
 * Carries the check items of one journal line through an editable record that belongs to the
 * embedded frame. The opener sets Format, fills the record from the line, shows the dialog and
 * copies the record back once it is accepted. Showing the dialog applies Format to the frame and
 * fits the window to the result, so Format must be set first.
 */
#include "modules/cashbank/FinACItemEnterForm.h"

#include "controls/widgets/QXCtrls.h"
#include "modules/glqueryframes/FinGLCheckItemIfDBFrame.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>

using platform::ClientDataSet;

namespace {

// Record field ← journal line field, where the two name it apart.
QString LineFieldOf(const QString& recordField)
{
    // Both copy directions go through this one mapping, so a field pair named apart is added here
    // once. The record's "Project" finds the line's "ProjCode"; a name not listed is looked up
    // unchanged.
    if (recordField.compare(QLatin1String("Project"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("ProjCode");
    if (recordField.compare(QLatin1String("ProjectDesc"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("ProjTitle");
    return recordField;
}

} // namespace

TFinACItemEnterForm::TFinACItemEnterForm(QWidget* parent) : TChildDialogForm(parent)
{
    setObjectName(QStringLiteral("FinACItemEnterForm"));
    setWindowTitle(QStringLiteral("输入"));
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral(" 日记账：辅助核算项"), this);
    title->setObjectName(QStringLiteral("lbTitle"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);
    plData = new QWidget(this);
    plData->setObjectName(QStringLiteral("plData"));
    auto* data = new QVBoxLayout(plData);
    data->setContentsMargins(0, 0, 0, 0);
    m_frame = new TFinGLCheckItemIfDBFrame(plData);
    m_frame->setObjectName(QStringLiteral("FinGLCheckItemIfDBFrame"));
    // The frame takes no room until showEvent has applied a format and measured it.
    m_frame->setFixedHeight(0);
    m_frame->InitFrame();
    data->addWidget(m_frame);
    data->addStretch(1);
    layout->addWidget(plData, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOk = new TQXBitBtn(this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->SetCaption(QStringLiteral("确认"));
    btnCancel = new TQXBitBtn(this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->SetCaption(QStringLiteral("取消"));
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
    resize(560, 250);
}

// The selectors are released while the frame still exists; the frame itself goes later, with the
// child widgets of plData.
TFinACItemEnterForm::~TFinACItemEnterForm()
{
    if (m_frame)
        m_frame->FreeSelectors();
}

ClientDataSet* TFinACItemEnterForm::Record() const
{
    return m_frame->cdsItemWhere;
}

void TFinACItemEnterForm::CopyFromLine(const ClientDataSet& line)
{
    ClientDataSet& r = *Record();
    // Reusing the existing row keeps the record at one row however often the dialog is opened.
    if (r.IsEmpty())
        r.Append();
    else
        r.Edit();
    for (int i = 0; i < r.FieldCount(); ++i) {
        platform::Field& f = r.Fields(i);
        // A record field without a counterpart in the line is skipped and keeps the value it had.
        if (const platform::Field* from = line.FindField(LineFieldOf(f.FieldName())))
            f.SetValue(from->Value());
    }
    r.Post();
    // Folding the loaded values into the base data means that the change log afterwards holds only
    // what the user enters.
    r.MergeChangeLog();
}

// Writes straight into the line's current row and neither starts nor posts the edit, so the caller
// can set further fields before posting. Fields that the line lacks are skipped.
void TFinACItemEnterForm::CopyToLine(ClientDataSet& line) const
{
    const ClientDataSet& r = *Record();
    for (int i = 0; i < r.FieldCount(); ++i) {
        const platform::Field& f = r.Fields(i);
        if (platform::Field* to = line.FindField(LineFieldOf(f.FieldName())))
            to->SetValue(f.Value());
    }
}

void TFinACItemEnterForm::showEvent(QShowEvent* event)
{
    // The fixed height left by the constructor or the previous showing is lifted first, so the
    // frame can take the size of the new format.
    m_frame->setMinimumHeight(0);
    m_frame->setMaximumHeight(QWIDGETSIZE_MAX);
    m_frame->ApplyCheckItemFormat(Format, false);
    const int frameHeight = m_frame->sizeHint().height();
    m_frame->setFixedHeight(frameHeight);
    // The window grows by what the frame lacks in plData, plus 15 pixels. With a window of 250, a
    // frame of 150 and plData at 100 this gives 250 + 150 - 100 + 15 = 315. A frame lower than 110
    // gets the standard 250, which also shrinks the window again after a taller format.
    resize(width(), frameHeight >= 110 ? height() + frameHeight - plData->height() + 15 : 250);
    TChildDialogForm::showEvent(event);
}

void TFinACItemEnterForm::btnOkClick()
{
    ClientDataSet& r = *Record();
    // An edit still open is posted before the dialog closes, so that the opener copies finished
    // values. Cancel goes straight to reject and posts nothing.
    if (r.State() == platform::dsEdit || r.State() == platform::dsInsert)
        r.Post();
    accept();
}
