// TFinReVoucherNumForm: the period and order of the journal's voucher
// renumbering.

#include "modules/voucherdesk/journal/FinReVoucherNumForm.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

using platform::ClientDataSet;

namespace {

// Gives 0 for a missing, closed or empty init dataset, an unknown field or a null, so callers can
// take 0 as no value.
int SysInitInt(const char* name)
{
    const ClientDataSet* init = QXDllExport::SysInitInfoData;
    const platform::Field* f =
        init && init->Active() && !init->IsEmpty() ? init->FindField(QLatin1String(name)) : nullptr;
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

// A line edit taking at most the given number of digits. The pattern also accepts empty text, and
// this matters: QLineEdit holds back editingFinished while its validator is not satisfied, so a
// cleared box could not otherwise reach its default.
QLineEdit* DigitsBox(QWidget* parent, const char* name, int digits, int width)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(digits)), box));
    box->setFixedWidth(width);
    return box;
}

// At this width little more than the arrows shows; the number itself appears in the line edit
// beside it. The spin box still holds the value, and its range is what clamps typed input.
QSpinBox* SpinButton(QWidget* parent, const char* name, int low, int high)
{
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(QLatin1String(name));
    spin->setRange(low, high);
    spin->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    spin->setFixedWidth(18);
    return spin;
}

} // namespace

TFinReVoucherNumForm::TFinReVoucherNumForm(QWidget* parent) : TChildDialogForm(parent)
{
    setObjectName(QStringLiteral("FinReVoucherNumForm"));
    setWindowTitle(QStringLiteral("设定"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->setSpacing(8);
    auto* title = new QLabel(QStringLiteral(" 凭证整理:设定"), this);
    title->setObjectName(QStringLiteral("lbTitle"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);

    auto* periodGroup = new QGroupBox(QStringLiteral("重排凭证号记帐凭证所在期间"), this);
    auto* periodRow = new QHBoxLayout(periodGroup);
    edBeginYear = DigitsBox(periodGroup, "edBeginYear", 4, 50);
    sbBeginYear = SpinButton(periodGroup, "sbBeginYear", 1500, 2500);
    edBeginPeriod = DigitsBox(periodGroup, "edBeginPeriod", 2, 32);
    sbBeginPeriod = SpinButton(periodGroup, "sbBeginPeriod", 1, 60);
    periodRow->addWidget(edBeginYear);
    periodRow->addWidget(sbBeginYear);
    periodRow->addWidget(new QLabel(QStringLiteral("年"), periodGroup));
    periodRow->addSpacing(12);
    periodRow->addWidget(edBeginPeriod);
    periodRow->addWidget(sbBeginPeriod);
    periodRow->addWidget(new QLabel(QStringLiteral("期"), periodGroup));
    periodRow->addStretch(1);
    layout->addWidget(periodGroup);

    auto* orderGroup = new QGroupBox(QStringLiteral("重排凭证号排列方式："), this);
    auto* orderColumn = new QVBoxLayout(orderGroup);
    rbDocNum = new QRadioButton(QStringLiteral("依据凭证号顺序重排"), orderGroup);
    rbDocNum->setObjectName(QStringLiteral("rbDocNum"));
    rbDocDate = new QRadioButton(QStringLiteral("依据记帐日期重排"), orderGroup);
    rbDocDate->setObjectName(QStringLiteral("rbDocDate"));
    // Radio buttons with the same parent exclude each other, so checking one clears the other.
    rbDocNum->setChecked(true);
    orderColumn->addWidget(rbDocNum);
    orderColumn->addWidget(rbDocDate);
    layout->addWidget(orderGroup);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOk = new TQXBitBtn(this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->SetCaption(QStringLiteral("重排"));
    btnCancel = new TQXBitBtn(this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->SetCaption(QStringLiteral("取消"));
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);

    cdsPeriods = CreateClientDataSet(QStringLiteral("cdsPeriods"));
    // A server the dataset already has is kept; only a dataset without one takes the
    // application's.
    if (!cdsPeriods->RemoteServer())
        cdsPeriods->SetRemoteServer(QXDllExport::AppServer);
    cdsPeriods->SetProviderName(QStringLiteral("QX_FINPostingPeriods"));
    // This condition is never true, so opening the dataset before a real one is set yields no
    // rows.
    cdsPeriods->SetCommandText(QStringLiteral("WHERE -1=1"));

    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
    connect(edBeginYear, &QLineEdit::editingFinished, this, [this] { edBeginYearPropertiesValidate(); });
    connect(edBeginPeriod, &QLineEdit::editingFinished, this, [this] { edBeginPeriodPropertiesValidate(); });
    connect(sbBeginYear, &QSpinBox::valueChanged, this, [this] { sbBeginYearPropertiesEditValueChanged(); });
    connect(sbBeginPeriod, &QSpinBox::valueChanged, this, [this] { sbBeginPeriodPropertiesEditValueChanged(); });
    // Comes last because it needs the boxes, the spin buttons and cdsPeriods to exist.
    FormCreate();
}

TFinReVoucherNumForm::~TFinReVoucherNumForm() = default;

// Looks up the current period by its ID and passes its year and number through the same validation
// as typed text, which brings box and spin button into step.
void TFinReVoucherNumForm::FormCreate()
{
    // The current GL period's year and number.
    int year = 0;
    int no = 0;
    // Without a positive current ID or a server no query is sent, and year and no stay 0.
    if (const int now = SysInitInt("GLNowPeriodID"); now > 0 && cdsPeriods->RemoteServer()) {
        cdsPeriods->Close();
        cdsPeriods->SetCommandText(QStringLiteral("WHERE PeriodID = %1").arg(now));
        cdsPeriods->Open();
        if (!cdsPeriods->IsEmpty()) {
            year = cdsPeriods->FieldByName(QStringLiteral("Year")).AsInteger();
            no = cdsPeriods->FieldByName(QStringLiteral("No")).AsInteger();
        }
        // Puts the dataset back to closed with the condition that matches nothing, as the
        // constructor set it up.
        cdsPeriods->Close();
        cdsPeriods->SetCommandText(QStringLiteral("WHERE -1=1"));
    }
    // A 0 becomes empty text, which the validators turn into the server date's year and period 1.
    edBeginYear->setText(year > 0 ? QString::number(year) : QString());
    edBeginYearPropertiesValidate();
    edBeginPeriod->setText(no > 0 ? QString::number(no) : QString());
    edBeginPeriodPropertiesValidate();
}

// Takes the typed text into the spin button and writes the clamped result back. Typing 999 gives
// 1500 and 2600 gives 2500, while empty text or 0000 gives the year of the server date.
void TFinReVoucherNumForm::edBeginYearPropertiesValidate()
{
    const QString text = edBeginYear->text().trimmed();
    const int value = text.isEmpty() || text.toInt() == 0 ? QXDllExport::GetSysDate().Date().year() : text.toInt();
    {
        // Keeps valueChanged from running the spin button's handler in the middle of this; the box
        // is written once, below.
        const QSignalBlocker block(sbBeginYear);
        sbBeginYear->setValue(value);
    }
    // Needed even if the spin button did not change. With it at 1500, typing 12 clamps to 1500
    // again, and without this line the box would go on showing 12.
    edBeginYear->setText(QString::number(sbBeginYear->value()));
}

void TFinReVoucherNumForm::sbBeginYearPropertiesEditValueChanged()
{
    edBeginYear->setText(QString::number(sbBeginYear->value()));
}

// Works as the year's validation does, with 1 as the default: 75 becomes 60, and 07 is shown as 7.
void TFinReVoucherNumForm::edBeginPeriodPropertiesValidate()
{
    const QString text = edBeginPeriod->text().trimmed();
    const int value = text.isEmpty() || text.toInt() == 0 ? 1 : text.toInt();
    {
        const QSignalBlocker block(sbBeginPeriod);
        sbBeginPeriod->setValue(value);
    }
    edBeginPeriod->setText(QString::number(sbBeginPeriod->value()));
}

void TFinReVoucherNumForm::sbBeginPeriodPropertiesEditValueChanged()
{
    edBeginPeriod->setText(QString::number(sbBeginPeriod->value()));
}

// Tests the date button, so the order is by number whenever that one is not checked.
bool TFinReVoucherNumForm::ByNumber() const
{
    return !rbDocDate->isChecked();
}

// Checks the chosen period on the server and publishes it only if it may be renumbered. A refusal
// shows a warning and leaves the dialog open.
void TFinReVoucherNumForm::btnOkClick()
{
    // Both boxes are validated again so that text not yet committed by editingFinished counts. The
    // spin buttons read next then hold values within their ranges.
    edBeginYearPropertiesValidate();
    edBeginPeriodPropertiesValidate();
    const int year = sbBeginYear->value();
    const int no = sbBeginPeriod->value();
    cdsPeriods->Close();
    cdsPeriods->SetCommandText(QStringLiteral("WHERE Year = %1 AND No = %2").arg(year).arg(no));
    cdsPeriods->Open();
    // No row means no such period; the fields below can be read only once this has passed.
    if (cdsPeriods->IsEmpty()) {
        QXUtils::ShowWarningInfo(QStringLiteral("指定会计期间无效。"));
        return;
    }
    const int periodID = cdsPeriods->FieldByName(QStringLiteral("PeriodID")).AsInteger();
    const platform::Field& posted = cdsPeriods->FieldByName(QStringLiteral("GLPost"));
    // A null GLPost counts as not posted. With a current period ID of 15, ID 14 is refused and 15
    // passes if not posted; with no current ID the limit is 0 and excludes no positive ID.
    if ((!posted.IsNull() && posted.AsBoolean()) || periodID < SysInitInt("GLNowPeriodID")) {
        QXUtils::ShowWarningInfo(QStringLiteral("指定会计期间已经登帐，不能对记帐凭证重新编号。"));
        return;
    }
    // Set only after every check and before accept(), so they are ready when the dialog closes. In
    // a dialog that was refused or cancelled from the start they are still 0.
    PeriodID = periodID;
    Year = year;
    PeriodNo = no;
    accept();
}

void TFinReVoucherNumForm::btnCancelClick()
{
    reject();
}
