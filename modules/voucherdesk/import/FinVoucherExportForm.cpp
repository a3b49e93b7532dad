/*
 * Exports voucher lines of a chosen date range and status to a file, through a dialog and a grid
 * that is never shown. The constructor builds the inputs and ties the hidden grid view to cdsData.
 * On OK, Condition turns the inputs into the filter text, the user picks a file, and only then are
 * the look-up lists and cdsData opened and the view written out. Errors thrown on the way surface
 * in the click handler and leave the dialog open.
 */
#include "modules/voucherdesk/import/FinVoucherExportForm.h"

#include "controls/QXUtils.h"
#include "controls/widgets/QXCtrls.h"
#include "documents/entry/EntryData.h"
#include "framework/QXBrowseForm.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "modules/voucherdesk/journal/FinVoucherBForm.h"
#include "modules/voucherdesk/import/VoucherExchangeColumns.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/Editors.h"
#include "platform/ui/ErrorReport.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

using platform::ClientDataSet;
using platform::Variant;

namespace {

// One box of three radio buttons. The position in buttons is also the number handed to
// StatusFilterText, so the order of the captions matters: 0 and 1 each add a condition, 2 adds
// none.
struct StatusGroup {
    const char* caption;
    const char* buttons[3];
    TFinVoucherBForm::FilterGroup filter;
};

// In the dialog's order; the condition takes them in the journal's.
constexpr StatusGroup kGroups[4] = {
    {"审核", {"未审核", "已审核", "全部"}, TFinVoucherBForm::fgApprove},
    {"复核", {"未复核", "已复核", "全部"}, TFinVoucherBForm::fgCheck},
    {"登帐", {"未登帐", "已登帐", "全部"}, TFinVoucherBForm::fgPost},
    {"出纳签字", {"未签字", "已签字", "全部"}, TFinVoucherBForm::fgCashier},
};

} // namespace

TFinVoucherExportForm::TFinVoucherExportForm(QWidget* parent) : TChildDialogForm(parent)
{
    setObjectName(QStringLiteral("FinVoucherExportForm"));
    setWindowTitle(QStringLiteral("导出"));
    auto* layout = new QVBoxLayout(this);
    AddTitle(this, layout, QStringLiteral(" 记帐凭证:导出"));

    layout->addWidget(new QLabel(QStringLiteral("导出凭证日期选择："), this));
    auto* dates = new QHBoxLayout;
    edBegin = new platform::ui::DateEdit(this);
    edBegin->setObjectName(QStringLiteral("edBegin"));
    edEnd = new platform::ui::DateEdit(this);
    edEnd->setObjectName(QStringLiteral("edEnd"));
    // One reading of the date fills both editors, so the default range begins and ends on the same
    // value.
    const Variant today(QXDllExport::GetSysDate());
    edBegin->SetEditValue(today);
    edEnd->SetEditValue(today);
    dates->addWidget(new QLabel(QStringLiteral("开始日期"), this));
    dates->addWidget(edBegin);
    dates->addWidget(new QLabel(QStringLiteral("至"), this));
    dates->addWidget(edEnd);
    dates->addStretch(1);
    layout->addLayout(dates);

    layout->addWidget(new QLabel(QStringLiteral("导出凭证状态选择："), this));
    auto* groups = new QHBoxLayout;
    for (int g = 0; g < 4; ++g) {
        auto* box = new QGroupBox(QString::fromUtf8(kGroups[g].caption), this);
        auto* column = new QVBoxLayout(box);
        auto* group = new QButtonGroup(this);
        for (int b = 0; b < 3; ++b) {
            auto* radio = new QRadioButton(QString::fromUtf8(kGroups[g].buttons[b]), box);
            // The name carries box and button: the second button of the third box is rbStatus21.
            radio->setObjectName(QStringLiteral("rbStatus%1%2").arg(g).arg(b));
            group->addButton(radio, b);
            column->addWidget(radio);
            rbStatus[g][b] = radio;
        }
        // With "全部" checked in every box the condition holds just the dates and the user's limit.
        rbStatus[g][2]->setChecked(true);
        groups->addWidget(box);
    }
    layout->addLayout(groups);

    AddButtons(this, layout, btnOk, btnCancel, [this] { btnOkClick(); });

    cdsData = CreateClientDataSet(QStringLiteral("cdsData"));
    cdsData->SetProviderName(QStringLiteral("QX_FINDocVoucherItList"));
    grdData = new platform::ui::Grid(this);
    grdData->setObjectName(QStringLiteral("grdData"));
    // The grid serves as the column layout and row source for ExportGridFile, not for display.
    grdData->hide();
    tvData = grdData->CreateView();
    tvData->setObjectName(QStringLiteral("tvData"));
    tvData->SetDataSet(cdsData);
    BuildColumns();
}

TFinVoucherExportForm::~TFinVoucherExportForm() = default;

void TFinVoucherExportForm::AddTitle(QWidget* dialog, QBoxLayout* layout, const QString& text)
{
    auto* title = new QLabel(text, dialog);
    title->setObjectName(QStringLiteral("lbTitle"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);
}

// Creates the buttons and hands them back through the two references. The handler keeps its own
// copy of okClick, so the caller's function object may be gone by the time of the click; the
// dialog as context ends the connections when it is destroyed.
void TFinVoucherExportForm::AddButtons(QDialog* dialog, QBoxLayout* layout, TQXBitBtn*& ok, TQXBitBtn*& cancel,
                                       const std::function<void()>& okClick)
{
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    ok = new TQXBitBtn(dialog);
    ok->setObjectName(QStringLiteral("btnOk"));
    ok->SetCaption(QStringLiteral("导出"));
    cancel = new TQXBitBtn(dialog);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    cancel->SetCaption(QStringLiteral("取消"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    QObject::connect(ok, &QPushButton::clicked, dialog, [dialog, okClick] {
        // An exception must not escape into Qt's event loop, so a missing date or a failed export
        // is reported here.
        try {
            okClick();
        } catch (...) {
            platform::ui::ReportCurrentException(dialog);
        }
    });
    QObject::connect(cancel, &QPushButton::clicked, dialog, [dialog] { dialog->reject(); });
}

void TFinVoucherExportForm::BuildColumns()
{
    for (const QString& field : VoucherExchangeColumns::ExportOrder()) {
        // A line saved without its account's name shows its account's full name.
        platform::ui::GridColumn* column =
            tvData->CreateColumn(field == QLatin1String("ItAcctName") ? QStringLiteral("ExportAcctName") : field);
        // Named after the exchange field rather than the data field: the column reading
        // ExportAcctName is still tvDataItAcctName, and btnOkClick recovers the caption key from
        // this name.
        column->setObjectName(QStringLiteral("tvData") + field);
        column->SetCaption(VoucherExchangeColumns::CaptionOf(field));
    }
    // The currency and the payment method by name.
    struct Lookup {
        const char *field, *provider, *key, *shown;
    };
    // Runs after the loop above because it fetches columns that loop created; ItCur and PayMethod
    // therefore have to be in ExportOrder.
    for (const Lookup& l : {Lookup{"ItCur", "QX_BMListCurrency", "CurrCode", "CurrName"},
                            Lookup{"PayMethod", "QX_BMListPayMethod", "PayMethod", "PayMthDesc"}}) {
        ClientDataSet* list = CreateClientDataSet(QLatin1String(l.provider));
        list->SetProviderName(QLatin1String(l.provider));
        // Kept unopened here; btnOkClick opens the lists at each export.
        m_lookups << list;
        platform::ui::GridColumn* column = tvData->ColumnByFieldName(QLatin1String(l.field));
        // A local copy, so the changes take effect only through SetProperties below.
        platform::ui::EditorProperties p = column->Properties();
        p.listDataSet = list;
        p.keyFieldNames = QLatin1String(l.key);
        p.listFieldNames = QLatin1String(l.shown);
        p.resultFieldName = QLatin1String(l.shown);
        column->SetEditorKind(platform::ui::EditorKind::LookupCombo);
        column->SetProperties(p);
    }
}

// Builds the filter text without the WHERE, which btnOkClick adds. An empty date gets the focus
// and throws, so no condition with an open end is returned.
QString TFinVoucherExportForm::Condition() const
{
    const Variant begin = edBegin->EditValue();
    const Variant end = edEnd->EditValue();
    if (begin.IsEmpty()) {
        edBegin->setFocus();
        throw platform::Error(QStringLiteral("必须输入凭证开始日期。"));
    }
    if (end.IsEmpty()) {
        edEnd->setFocus();
        throw platform::Error(QStringLiteral("必须输入凭证结束日期。"));
    }
    // Both ends are inclusive; the same date twice selects that one day.
    QString condition = QStringLiteral("DocDate >= '") + QXUtils::FormatDateYMD(begin.ToDateTime()) +
                        QStringLiteral("' AND DocDate <= '") + QXUtils::FormatDateYMD(end.ToDateTime()) +
                        QStringLiteral("' ");
    // The user's voucher access, as the journal appends it.
    const QString limit = EntryData::SessionVar(QStringLiteral("AccountingLimit")).ToString().trimmed();
    // The brackets keep an OR inside the limit from widening the date range and the status
    // conditions joined by AND.
    if (!limit.isEmpty())
        condition += QStringLiteral(" AND (") + limit + u')';
    for (TFinVoucherBForm::FilterGroup filter : {TFinVoucherBForm::fgApprove, TFinVoucherBForm::fgCheck,
                                                 TFinVoucherBForm::fgCashier, TFinVoucherBForm::fgPost}) {
        // rbStatus is indexed in the dialog's order, so the box is searched by its filter. The
        // cashier box is g = 3 but its text goes in before that of the posting box, g = 2.
        for (int g = 0; g < 4; ++g) {
            if (kGroups[g].filter != filter)
                continue;
            // Stops before button 2, "全部". The text is appended as it comes, so StatusFilterText
            // has to bring its own leading AND.
            for (int b = 0; b < 2; ++b)
                if (rbStatus[g][b]->isChecked())
                    condition += TFinVoucherBForm::StatusFilterText(filter, b);
        }
    }
    return condition;
}

void TFinVoucherExportForm::btnOkClick()
{
    // Evaluated before the file is asked for, so a missing date stops the export early. Cancelling
    // the file choice returns with the dialog still open and nothing queried.
    const QString condition = Condition();
    TChildBrowseForm::ExportChoice choice;
    if (!TChildBrowseForm::ChooseExportFile(this, choice))
        return;
    // Starts after the file dialog has closed and lasts to the end of the method, also when
    // something below throws.
    QXDllExport::WaitScope wait;
    for (ClientDataSet* list : m_lookups) {
        // Closing first makes a second export in the same dialog read the names afresh.
        list->Close();
        list->Open();
    }
    // The captions of the exchange files (the grid's item columns may have
    // taken the account set's).
    for (platform::ui::GridColumn* column : tvData->findChildren<platform::ui::GridColumn*>())
        column->SetCaption(VoucherExchangeColumns::CaptionOf(column->objectName().mid(6)));
    // Closed before the new command text is set, so Open runs with the current condition. The
    // order keeps the lines of one voucher together, with DocIt ordering them within it.
    cdsData->Close();
    cdsData->SetCommandText(QStringLiteral("WHERE ") + condition + QStringLiteral(" ORDER BY DocDate, NumCa, DocNum, DocIt"));
    cdsData->Open();
    // A failure here skips accept, so the dialog stays open for another try and WrittenFile is not
    // assigned.
    WrittenFile = TChildBrowseForm::ExportGridFile(*tvData, choice.fileName, choice.filterIndex, QString());
    accept();
}
