/*
 * Shows the balance of one account, period and currency as six rows, DataType 0 to 5, with the
 * caller's own debit and credit sums added on the client. The caller must set the query fields,
 * Sums and AcctDC before showing the form, because showEvent starts the query. Query has the
 * server fill a session table, reads it into cdsBalance, lets AdjustRows rework the rows and drops
 * the table on the way out. RowStyle then colours the rows whose direction is opposite to AcctDC.
 */
#include "modules/voucherdesk/lines/FinShowBalanceForm.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "modules/voucherdesk/lines/VoucherBalanceSql.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridStyle.h"
#include "platform/ui/GridView.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>

using platform::Decimal;

namespace {

// Amounts show at least two and at most six decimals, quantities only the decimals they have:
// 1234.5 appears as 1,234.50 and as 1,234.5.
const QString kAmountFormat = QStringLiteral(",0.00####;-,0.00####");
const QString kQtyFormat = QStringLiteral(",0.######;-,0.######");

// The parent owns the label. The object name is optional, so fixed captions stay unnamed and the
// value labels can be found by name.
QLabel* Caption(QWidget* parent, const QString& text, const QString& name = QString())
{
    auto* label = new QLabel(text, parent);
    if (!name.isEmpty())
        label->setObjectName(name);
    return label;
}

} // namespace

TFinShowBalanceForm::TFinShowBalanceForm(QWidget* parent) : TQXCustomForm(parent)
{
    setObjectName(QStringLiteral("FinShowBalanceForm"));
    setWindowTitle(QStringLiteral("余额查询"));
    auto* layout = new QVBoxLayout(this);

    lbTitle = Caption(this, QStringLiteral(" 会计科目期间余额：查询"), QStringLiteral("lbTitle"));
    QFont titleFont = lbTitle->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.2);
    lbTitle->setFont(titleFont);
    layout->addWidget(lbTitle);

    auto* info = new QGridLayout;
    lbAcctName = Caption(this, QString(), QStringLiteral("lbAcctName"));
    lbItemDesc = Caption(this, QString(), QStringLiteral("lbItemDesc"));
    lbPeriod = Caption(this, QString(), QStringLiteral("lbPeriod"));
    lbUnit = Caption(this, QString(), QStringLiteral("lbUnit"));
    lbCurrName = Caption(this, QString(), QStringLiteral("lbCurrName"));
    info->addWidget(Caption(this, QStringLiteral("会计科目：")), 0, 0);
    info->addWidget(lbAcctName, 0, 1, 1, 3);
    info->addWidget(Caption(this, QStringLiteral("辅助项目：")), 1, 0);
    info->addWidget(lbItemDesc, 1, 1, 1, 3);
    info->addWidget(Caption(this, QStringLiteral("会计期间：")), 2, 0);
    info->addWidget(lbPeriod, 2, 1);
    info->addWidget(Caption(this, QStringLiteral("币种：")), 2, 2);
    info->addWidget(lbCurrName, 2, 3);
    info->addWidget(Caption(this, QStringLiteral("计量单位：")), 3, 0);
    info->addWidget(lbUnit, 3, 1);
    info->setColumnStretch(1, 1);
    info->setColumnStretch(3, 1);
    layout->addLayout(info);

    cdsBalance = CreateClientDataSet(QStringLiteral("cdsBalance"));
    cdsBalance->SetProviderName(QStringLiteral("QX_FINAcctCBalance"));
    // The balance table is the session's: read on the connection the batch
    // runs on.
    cdsBalance->SetRemoteServer(QXDllExport::AppServer);
    cxData = new platform::ui::Grid(this);
    cxData->setObjectName(QStringLiteral("cxData"));
    tvData = cxData->CreateView();
    tvData->SetDataSet(cdsBalance);
    // DataType is the row number 0 to 5 and so identifies a row.
    tvData->SetKeyFieldNames(QStringLiteral("DataType"));
    tvData->SetEditing(false);
    tvData->SetRowSelect(true);
    struct Spec {
        const char* field;
        const char* caption;
        int width;
        const QString* format;
    };
    // The row caption column has no header text (a blank, as an empty
    // caption would show the field's name).
    const Spec columns[] = {{"ItemDesc", " ", 110, nullptr},
                            {"DC", "方向", 50, nullptr},
                            {"Value", "金额", 130, &kAmountFormat},
                            {"ValueFC", "外币", 130, &kAmountFormat},
                            {"Qty", "数量", 108, &kQtyFormat}};
    for (const Spec& s : columns) {
        platform::ui::GridColumn* column = tvData->CreateColumn(QLatin1String(s.field));
        column->SetCaption(QString::fromUtf8(s.caption));
        column->SetWidth(s.width);
        column->SetReadOnly(true);
        if (s.format)
            column->SetDisplayFormat(*s.format);
    }
    m_red = new platform::ui::GridStyle(this);
    m_red->SetTextColor(Qt::red);
    // The column is ignored, so a row is coloured as a whole.
    tvData->OnGetContentStyle = [this](int row, const platform::ui::GridColumn*) { return RowStyle(row); };
    layout->addWidget(cxData);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    btnCancel = new TQXBitBtn(this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->SetCaption(QStringLiteral("返回"));
    // Keeps Enter from pressing this button just because it has the focus or is the dialog's sole
    // push button.
    btnCancel->setAutoDefault(false);
    bottom->addWidget(btnCancel);
    layout->addLayout(bottom);
    connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });

    AttachGrid(cxData);
    SetGridView(tvData);
    SetMainDataSet(cdsBalance);
    resize(560, 330);
}

// Any other text, such as "平" on a balanced row, gives an empty string, which RowStyle takes as
// nothing to compare.
QString TFinShowBalanceForm::RowDirection(const QString& dc)
{
    if (dc == QStringLiteral("借"))
        return QStringLiteral("D");
    if (dc == QStringLiteral("贷"))
        return QStringLiteral("C");
    return QString();
}

// Null means no special style. The grid can ask while Query has the dataset closed or holding
// fewer rows, hence the range checks, and a selected row is left to the selection's look. With
// AcctDC "D", a "贷" row maps to "C" and turns red, while a "平" row stays plain.
platform::ui::GridStyle* TFinShowBalanceForm::RowStyle(int row) const
{
    if (!cdsBalance->Active() || row < 0 || row >= cdsBalance->RecordCount() || tvData->IsRowSelected(row))
        return nullptr;
    const platform::Field* dc = cdsBalance->FindField(QStringLiteral("DC"));
    if (!dc)
        return nullptr;
    const QString side = RowDirection(cdsBalance->ValueAt(row, dc->Index()).ToString());
    return !side.isEmpty() && side != AcctDC ? m_red : nullptr;
}

void TFinShowBalanceForm::Query()
{
    // Room for the header and exactly six rows, plus two pixels.
    cxData->setFixedHeight(tvData->HeaderHeight() + 6 * tvData->DataRowHeight() + 2);
    const QXDllExport::WaitScope wait;
    // Declared before the batch so that the table is dropped on every exit, also when the batch or
    // the open throws. The error is swallowed because an exception leaving a destructor would end
    // the program. The wait, declared earlier, outlasts the drop.
    struct DropTable {
        ~DropTable()
        {
            try {
                QXDllExport::ExecuteBatch(VoucherBalanceSql::DropBalanceTable());
            } catch (const std::exception&) {
                // The session table goes with the session anyway.
            }
        }
    } drop;
    cdsBalance->Close();
    // Raises the server's last error text (nothing is shown then).
    QXDllExport::ExecuteBatch(
        VoucherBalanceSql::BalanceBatch(VoucherBalanceSql::BalanceKind::Popup, AcctID, PeriodID, CurrCode, DocEntry, ItemWhere));
    // The order by DataType puts the rows in their fixed sequence 0 to 5.
    cdsBalance->SetCommandText(QStringLiteral("WHERE 1=1 ORDER BY DataType"));
    cdsBalance->Open();
    // AdjustRows leaves the dataset at its end, so the cursor is put back on the first row
    // afterwards.
    AdjustRows();
    cdsBalance->First();
}

// Works in two passes: an empty result first gets its six rows, then every row takes the sums, its
// direction and its blanks. Emptiness is noted before anything is appended, and the guard enables
// the controls again also on a throw.
void TFinShowBalanceForm::AdjustRows()
{
    platform::ClientDataSet& ds = *cdsBalance;
    const bool empty = ds.IsEmpty();
    ds.DisableControls();
    struct Enable {
        platform::ClientDataSet& ds;
        ~Enable() { ds.EnableControls(); }
    } enable{ds};
    platform::Field& type = ds.FieldByName(QStringLiteral("DataType"));
    platform::Field& desc = ds.FieldByName(QStringLiteral("ItemDesc"));
    platform::Field& dc = ds.FieldByName(QStringLiteral("DC"));
    // The order amount, foreign currency, quantity must match the debit and credit arrays below,
    // as one index k serves all three.
    platform::Field* figures[] = {&ds.FieldByName(QStringLiteral("Value")), &ds.FieldByName(QStringLiteral("ValueFC")),
                                  &ds.FieldByName(QStringLiteral("Qty"))};
    // Without server rows the figures stay null here. The loop below then treats these rows like
    // loaded ones, so the sums still appear.
    if (empty)
        for (int i = 0; i < 6; ++i) {
            ds.Append();
            type.SetAsInteger(i);
            desc.SetAsString(VoucherBalanceSql::BalanceRowCaption(i));
            if (i == 0 || i == 5)
                dc.SetAsString(QStringLiteral("平"));
            ds.Post();
        }

    const bool sysCur = CurrCode == QXDllExport::SysValues.SysCur;
    const Decimal debit[] = {Sums.debit, Sums.debitFC, Sums.debitQty};
    const Decimal credit[] = {Sums.credit, Sums.creditFC, Sums.creditQty};
    for (ds.First(); !ds.Eof(); ds.Next()) {
        const int row = type.AsInteger();
        const bool balanceRow = row == 0 || row == 5;
        Decimal v[3];
        for (int k = 0; k < 3; ++k)
            v[k] = Decimal::FromVariant(figures[k]->Value());
        ds.Edit();
        // Row 0 keeps the server's figures. Rows 1 and 3 take the debit sums, 2 and 4 the credit
        // sums, and row 5 the difference. A row 5 of 100 with sums of 50 debit and 200 credit
        // becomes 100 + 50 - 200 = -50.
        if (row != 0 && !Sums.IsZero()) {
            for (int k = 0; k < 3; ++k) {
                if (row == 1 || row == 3)
                    v[k] += debit[k];
                else if (row == 2 || row == 4)
                    v[k] += credit[k];
                else
                    v[k] += debit[k] - credit[k];
            }
            // Provisional: the sign test below changes it to "贷" for a negative amount and to "平"
            // for zero.
            if (row == 5)
                dc.SetAsString(QStringLiteral("借"));
        }
        if (!v[0].IsZero()) {
            // The amount alone decides the side, and all three figures flip together so that their
            // relation holds: -50, -10 and 3 become 50, 10 and -3 with "贷".
            if (balanceRow && v[0].Sign() < 0) {
                for (Decimal& d : v)
                    d = -d;
                dc.SetAsString(QStringLiteral("贷"));
            }
        } else if (balanceRow) {
            dc.SetAsString(QStringLiteral("平"));
        }
        for (int k = 0; k < 3; ++k)
            figures[k]->SetValue(v[k].ToVariant());
        // The clearing must follow the SetValue loop, which would otherwise write the zeros back.
        // Zero amounts and quantities become blank, whereas the foreign figure is blanked when the
        // currency is the system currency, whatever its value.
        if (v[0].IsZero())
            figures[0]->Clear();
        if (v[2].IsZero())
            figures[2]->Clear();
        if (sysCur)
            figures[1]->Clear();
        ds.Post();
    }
}

void TFinShowBalanceForm::showEvent(QShowEvent* event)
{
    TQXCustomForm::showEvent(event);
    // Spontaneous show events come from the window system, for example on restoring a minimized
    // window, and must not run the query again. Showing the form from code does query afresh.
    if (event->spontaneous())
        return;
    // The error is shown here because Qt does not support exceptions passing out of an event
    // handler. The form stays open.
    try {
        Query();
    } catch (const platform::Error& e) {
        QXUtils::ShowErrorInfo(e.Message());
    }
}
