/*
 * Shows one contact row as read-only label text and reads it afresh when the dialog is shown. The
 * constructor builds the label grid and the data set, but reads nothing. showEvent calls
 * LoadContact, which picks the provider from ContactKind and the row from ContactID, so the caller
 * sets both before exec(). A failed load is reported inside showEvent.
 */
#include "framework/common/masterdata/LinkmanInfoForm.h"

#include "controls/widgets/QXCtrls.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/ErrorReport.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>

TLinkmanInfoForm::TLinkmanInfoForm(QWidget* parent) : TEditDialogForm(parent)
{
    setObjectName(QStringLiteral("LinkmanInfoForm"));
    setWindowTitle(QStringLiteral("显示联系人信息"));
    cdsData = CreateClientDataSet(QStringLiteral("cdsData"));
    cdsData->SetProviderName(QStringLiteral("QX_DMSuppLinkMan"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    int row = 0;
    // A pair takes two grid columns: column 0 fills 0 and 1, column 1 fills 2 and 3. Only the
    // right-hand pair moves row on, so left and right calls must come in that order.
    const auto value = [this, grid, &row](const QString& caption, const QString& name, int column = 0) {
        auto* label = new QLabel(this);
        label->setObjectName(name);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid->addWidget(new QLabel(caption, this), row, column * 2, Qt::AlignTop);
        grid->addWidget(label, row, column * 2 + 1);
        if (column == 1)
            ++row;
        return label;
    };
    lbFirstName = value(QStringLiteral("姓:"), QStringLiteral("lbFirstName"));
    lbLastName = value(QStringLiteral("名:"), QStringLiteral("lbLastName"), 1);
    lbShowName = value(QStringLiteral("显示为:"), QStringLiteral("lbShowName"));
    lbJobTitle = value(QStringLiteral("职务:"), QStringLiteral("lbJobTitle"), 1);
    lbIsTemp = value(QStringLiteral("离职:"), QStringLiteral("lbIsTemp"));
    // IsTemp has no right-hand neighbour, so row is moved on by hand; otherwise the phone pair
    // would land in the same cells.
    ++row;
    lbBsPhone = value(QStringLiteral("商务电话:"), QStringLiteral("lbBsPhone"));
    lbFax = value(QStringLiteral("传真:"), QStringLiteral("lbFax"), 1);
    lbMobph = value(QStringLiteral("移动电话:"), QStringLiteral("lbMobph"));
    lbHmPhone = value(QStringLiteral("家庭电话:"), QStringLiteral("lbHmPhone"), 1);
    lbEMail = value(QStringLiteral("办公邮件:"), QStringLiteral("lbEMail"));
    lbEMail2 = value(QStringLiteral("私人邮件:"), QStringLiteral("lbEMail2"), 1);
    grid->addWidget(new QLabel(QStringLiteral("备        注:"), this), row, 0, Qt::AlignTop);
    lbRemark = new QLabel(this);
    lbRemark->setObjectName(QStringLiteral("lbRemark"));
    lbRemark->setWordWrap(true);
    lbRemark->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lbRemark->setMinimumHeight(48);
    grid->addWidget(lbRemark, row, 1, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    layout->addLayout(grid);
    layout->addStretch(1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    btnClose = new TQXBitBtn(this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->SetCaption(QStringLiteral("关闭"));
    btnClose->setDefault(true);
    bottom->addWidget(btnClose);
    layout->addLayout(bottom);
    connect(btnClose, &QPushButton::clicked, this, [this] { accept(); });
    resize(430, 230);
}

// QDialog sends Escape and the title bar's close button here, so exec() returns Accepted for them
// as well.
void TLinkmanInfoForm::reject()
{
    accept();
}

void TLinkmanInfoForm::showEvent(QShowEvent* event)
{
    TEditDialogForm::showEvent(event);
    // Spontaneous show events come from the window system, for example on restoring a minimised
    // window, and need no new read.
    if (event->spontaneous())
        return;
    // An exception must not pass out of a Qt event handler, so it is reported here.
    try {
        LoadContact();
    } catch (...) {
        platform::ui::ReportCurrentException(this);
    }
}

void TLinkmanInfoForm::LoadContact()
{
    QXDllExport::BeginWait();
    // The destructor ends the wait on every way out, including a throw from Open or FieldByName.
    struct Finish {
        ~Finish() { QXDllExport::EndWait(true); }
    } finish;
    // Closed before the provider and command change, so that Open reads the new contact instead of
    // keeping the rows of the previous showing.
    cdsData->Close();
    if (ContactKind == u"C")
        cdsData->SetProviderName(QStringLiteral("QX_DMCustLinkMan"));
    else if (ContactKind == u"S")
        cdsData->SetProviderName(QStringLiteral("QX_DMSuppLinkMan"));
    // ContactID is an int, so it needs no quoting: 57 gives WHERE LinkManID = 57.
    cdsData->SetCommandText(QStringLiteral("WHERE LinkManID = %1").arg(ContactID));
    cdsData->Open();
    const auto text = [this](const char* field) { return cdsData->FieldByName(QLatin1String(field)).AsString(); };
    lbFirstName->setText(text("FirstName"));
    lbLastName->setText(text("LastName"));
    lbShowName->setText(text("ShowName"));
    lbJobTitle->setText(text("JobTitle"));
    lbIsTemp->setText(cdsData->FieldByName(QStringLiteral("IsTemp")).AsBoolean() ? QStringLiteral("是") : QStringLiteral("否"));
    lbBsPhone->setText(text("BsPhone") + u'-' + text("BsExt"));
    lbFax->setText(text("Fax"));
    lbMobph->setText(text("Mobph"));
    lbHmPhone->setText(text("HmPhone") + u'-' + text("HmExt"));
    lbEMail->setText(text("EMail"));
    lbEMail2->setText(text("EMail2"));
    lbRemark->setText(text("Remark"));
}
