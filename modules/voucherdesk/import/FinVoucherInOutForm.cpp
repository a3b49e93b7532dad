/*
 * Builds the period and file dialog in its constructor and checks the entered period when the OK
 * button is pressed. The two spin boxes start from the session's init data and are the only input
 * the check reads. Their numbers form the condition of cdsPeriods, and the dialog closes with
 * accept() only if the row found passes both tests. The browse button works apart from this: it
 * puts the name from RunSaveDialog into edFileName and touches no file.
 */
#include "modules/voucherdesk/import/FinVoucherInOutForm.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "modules/voucherdesk/import/FinVoucherExportForm.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

#include <QButtonGroup>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

using platform::ClientDataSet;

// A replaceable function object, so the dialog can be driven without a real file window.
std::function<QString(QWidget*)> TFinVoucherInOutForm::RunSaveDialog = [](QWidget* parent) {
    QFileDialog dialog(parent, QStringLiteral("保存为"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // QFileDialog appends this suffix to a name typed without an extension.
    dialog.setDefaultSuffix(QStringLiteral("xlsx"));
    dialog.setNameFilters({QStringLiteral("Excel 工作簿(*.xlsx)"), QStringLiteral("Excel 97-2003 工作簿(*.xls)"),
                           QStringLiteral("XML 数据(*.xml)")});
    // Cancelling and accepting without a file both give an empty string, which the caller takes as
    // no choice.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
};

namespace {

// Reads one positive integer from the session's init row. The fallback stands in for a missing,
// closed or empty dataset, an unknown field, a null, and also a zero or negative value: a stored 0
// for GLNowPeriodNo gives 1.
int InitValue(const char* field, int fallback)
{
    const ClientDataSet* init = QXDllExport::SysInitInfoData;
    const platform::Field* f = init && init->Active() && !init->IsEmpty() ? init->FindField(QLatin1String(field)) : nullptr;
    return f && !f->IsNull() && f->AsInteger() > 0 ? f->AsInteger() : fallback;
}

} // namespace

TFinVoucherInOutForm::TFinVoucherInOutForm(QWidget* parent) : TChildDialogForm(parent)
{
    setObjectName(QStringLiteral("FinVoucherInOutForm"));
    setWindowTitle(QStringLiteral("导入\\导出设置"));
    auto* layout = new QVBoxLayout(this);
    TFinVoucherExportForm::AddTitle(this, layout, QStringLiteral(" 记帐凭证:导入\\导出"));

    auto* period = new QHBoxLayout;
    period->addWidget(new QLabel(QStringLiteral("导出记帐凭证所在期间"), this));
    sbBeginYear = new QSpinBox(this);
    sbBeginYear->setObjectName(QStringLiteral("sbBeginYear"));
    // The range must come before the value: a new QSpinBox ends at 99 and would clamp a year such
    // as 2024 to it.
    sbBeginYear->setRange(1500, 2500);
    sbBeginYear->setValue(InitValue("GLNowPeriodYear", QXDllExport::GetSysDate().Date().year()));
    sbBeginPeriod = new QSpinBox(this);
    sbBeginPeriod->setObjectName(QStringLiteral("sbBeginPeriod"));
    sbBeginPeriod->setRange(1, 60);
    sbBeginPeriod->setValue(InitValue("GLNowPeriodNo", 1));
    period->addWidget(sbBeginYear);
    period->addWidget(new QLabel(QStringLiteral("年"), this));
    period->addWidget(sbBeginPeriod);
    period->addWidget(new QLabel(QStringLiteral("期"), this));
    period->addStretch(1);
    layout->addLayout(period);

    // Builds one titled group of radio buttons and returns them in caption order, so the indexes
    // used below depend on the order of the captions. checked is a zero-based index into the same
    // list.
    auto choice = [&](const QString& caption, const QStringList& buttons, int checked) {
        auto* box = new QGroupBox(caption, this);
        auto* column = new QVBoxLayout(box);
        auto* group = new QButtonGroup(box);
        QList<QRadioButton*> made;
        for (const QString& text : buttons) {
            auto* radio = new QRadioButton(text, box);
            group->addButton(radio);
            column->addWidget(radio);
            made << radio;
        }
        made[checked]->setChecked(true);
        layout->addWidget(box);
        return made;
    };
    const auto mode = choice(QStringLiteral("处理方式："), {QStringLiteral("导入凭证"), QStringLiteral("导出凭证")}, 1);
    rbImport = mode[0];
    rbExport = mode[1];
    const auto which = choice(QStringLiteral("导出凭证选择："),
                              {QStringLiteral("序时簿中选中的记帐凭证"), QStringLiteral("序时簿中显示的全部记帐凭证"),
                               QStringLiteral("指定期间的记帐凭证")},
                              2);
    rbSelected = which[0];
    rbListed = which[1];
    rbPeriod = which[2];

    auto* files = new QGridLayout;
    auto fileBox = [&](int row, const QString& caption, const char* name) {
        files->addWidget(new QLabel(caption, this), row, 0);
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(name));
        // Read-only to the user, but setText still works, which is how the browse button fills in
        // its choice.
        edit->setReadOnly(true);
        files->addWidget(edit, row, 1);
        return edit;
    };
    edFileName = fileBox(0, QStringLiteral("导出记帐凭证文件："), "edFileName");
    auto* browse = new TQXBitBtn(this);
    browse->setObjectName(QStringLiteral("btnFileName"));
    browse->SetCaption(QStringLiteral("..."));
    files->addWidget(browse, 0, 2);
    edImportFile = fileBox(1, QStringLiteral("需要导入的凭证文件"), "edImportFile");
    edFormatFile = fileBox(2, QStringLiteral("需要导入的文件格式定义"), "edFormatFile");
    layout->addLayout(files);
    connect(browse, &QPushButton::clicked, this, [this] { edFileNamePropertiesButtonClick(); });

    // btnOk and btnCancel are passed by reference and are set by this call.
    TFinVoucherExportForm::AddButtons(this, layout, btnOk, btnCancel, [this] { btnOkClick(); });

    cdsPeriods = CreateClientDataSet(QStringLiteral("cdsPeriods"));
    cdsPeriods->SetProviderName(QStringLiteral("QX_FINPostingPeriods"));
}

TFinVoucherInOutForm::~TFinVoucherInOutForm() = default;

void TFinVoucherInOutForm::edFileNamePropertiesButtonClick()
{
    // An empty std::function throws when called, so an unset hook counts as a cancelled dialog.
    // Cancelling keeps the name chosen earlier.
    const QString chosen = RunSaveDialog ? RunSaveDialog(this) : QString();
    if (!chosen.isEmpty())
        edFileName->setText(chosen);
}

void TFinVoucherInOutForm::btnOkClick()
{
    // Closed first so that Open runs with the new condition. Year 2024 and period 3 give WHERE
    // [Year] = 2024 AND [No] = 3.
    cdsPeriods->Close();
    cdsPeriods->SetCommandText(
        QStringLiteral("WHERE [Year] = %1 AND [No] = %2").arg(sbBeginYear->value()).arg(sbBeginPeriod->value()));
    cdsPeriods->Open();
    // Has to precede the field reads below, which need a row. Returning without accept() keeps the
    // dialog open for another period.
    if (cdsPeriods->IsEmpty()) {
        QXUtils::ShowWarningInfo(QStringLiteral("指定会计期间无效。"));
        return;
    }
    // With no current period known this is 0, so the comparison below refuses no positive PeriodID
    // and the GLPost flag alone decides.
    const int now = InitValue("GLNowPeriodID", 0);
    // Either test refuses the period. With a current period ID of 15, ID 14 is refused, while 15
    // and 16 pass unless they are posted.
    if (cdsPeriods->FieldByName(QStringLiteral("GLPost")).AsBoolean() ||
        cdsPeriods->FieldByName(QStringLiteral("PeriodID")).AsInteger() < now) {
        QXUtils::ShowWarningInfo(QStringLiteral("指定会计期间已经登帐，不能导入新记帐凭证。"));
        return;
    }
    accept();
}
