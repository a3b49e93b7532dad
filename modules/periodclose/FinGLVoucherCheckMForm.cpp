// The voucher data check: the rate repair from the begin date on, then one
// batch that counts the matching vouchers and sums their lines into the
// session's #GLVoucherCheckResult, read back through
// QX_FinGLVoucherCheckResult and written into the result memo.

#include "modules/periodclose/FinGLVoucherCheckMForm.h"
#include "client/ShellText.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "ledger/GLPostRun.h"
#include "platform/core/Decimal.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/Editors.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <optional>

using platform::ClientDataSet;
using platform::Field;
using platform::Variant;

namespace {

// Counts the vouchers within a date range and further filters and shows their debit and credit
// totals. btnRunClick gathers the controls into a Conditions value, CheckWhere turns it into SQL
// text, CheckBatch wraps that in a statement filling a temporary table, and cdsResult reads the
// table back. The voucher type -1 stands for no restriction in ShowModule, the change handler,
// CheckWhere and btnRunClick, so these must agree. The rate repair and the batch have to run in
// this order before cdsResult is opened.
QDate DateOf(const platform::ui::DateEdit& edit)
{
    const Variant v = edit.EditValue();
    return v.IsEmpty() || v.IsNull() ? QDate() : v.ToDateTime().Date();
}

// An amount in the session's money format (CURFORMAT), as the books and
// the journal show money; sums of doubles on SQLite are rounded to the
// columns' six places first.
QString AmountText(const Field* f)
{
    std::optional<platform::Decimal> d;
    // Goes through the value's text to reach a decimal, so that rounding to six places works on
    // decimal digits and not on a binary fraction.
    if (f && !f->IsNull())
        d = platform::Decimal::FromString(f->AsVariant().ToString());
    // Text that does not parse as a decimal falls back to the field's float value. A missing or
    // null field counts as 0.
    const double value = d ? d->Round(6).ToDouble() : (f && !f->IsNull() ? f->AsFloat() : 0.0);
    const QString& money = QXDllExport::SysValues.CurFormat;
    // The fallback format groups thousands and shows two places, with a second section that puts
    // the minus sign before negative amounts.
    return platform::FieldFormat::FormatFloat(money.isEmpty() ? QStringLiteral(",0.00;-,0.00") : money, value);
}

} // namespace

TFinGLVoucherCheckMForm::TFinGLVoucherCheckMForm(QWidget* parent) : TQXCustomChildForm(parent)
{
    setObjectName(QStringLiteral("FinGLVoucherCheckMForm"));
    setWindowTitle(QStringLiteral("凭证检查"));
    SetObjType(2050);

    cdsNumCa = std::make_unique<ClientDataSet>();
    cdsNumCa->SetProviderName(QStringLiteral("QX_BMListNumCa"));
    cdsResult = std::make_unique<ClientDataSet>();
    cdsResult->SetProviderName(QStringLiteral("QX_FinGLVoucherCheckResult"));
    cdsPublic = std::make_unique<ClientDataSet>();
    // Hands the raw pointers to the base form while the unique_ptrs keep ownership. The destructor
    // has to take them out again.
    for (ClientDataSet* ds : {cdsNumCa.get(), cdsResult.get(), cdsPublic.get()})
        AddDataSet(ds);

    auto* outer = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    edBegin = new platform::ui::DateEdit(this);
    edEnd = new platform::ui::DateEdit(this);
    edPZZ = new platform::ui::LookupComboBox(this);
    edPZZ->SetListDataSet(cdsNumCa.get());
    edPZZ->SetKeyFieldNames(QStringLiteral("NumCa"));
    edPZZ->SetListFieldNames(QStringLiteral("NumDesc"));
    edPZZ->SetResultFieldName(QStringLiteral("NumDesc"));
    edB_PZH = new QSpinBox(this);
    edE_PZH = new QSpinBox(this);
    for (QSpinBox* s : {edB_PZH, edE_PZH}) {
        s->setRange(0, 999999);
        // The number range starts locked, because voucher numbers are compared within one chosen
        // type; the change handler unlocks it.
        s->setEnabled(false);
    }
    edZDR = new QLineEdit(this);
    ckDug = new QCheckBox(QStringLiteral("包含未登账凭证"), this);
    grid->addWidget(new QLabel(QStringLiteral("日期从"), this), 0, 0);
    grid->addWidget(edBegin, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("到"), this), 0, 2);
    grid->addWidget(edEnd, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("凭证字"), this), 1, 0);
    grid->addWidget(edPZZ, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("凭证号"), this), 2, 0);
    grid->addWidget(edB_PZH, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("到"), this), 2, 2);
    grid->addWidget(edE_PZH, 2, 3);
    grid->addWidget(new QLabel(QStringLiteral("制单人"), this), 3, 0);
    grid->addWidget(edZDR, 3, 1);
    grid->addWidget(ckDug, 3, 2, 1, 2);
    outer->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnRun = new QPushButton(QStringLiteral("执行检查"), this);
    buttons->addWidget(btnRun);
    outer->addLayout(buttons);
    outer->addWidget(new QLabel(QStringLiteral("检查结果"), this));
    edResult = new platform::ui::Memo(this);
    edResult->SetReadOnly(true);
    outer->addWidget(edResult, 1);

    connect(edPZZ, &platform::ui::CustomEdit::EditValueChanged, this, [this] { edPZZPropertiesEditValueChanged(); });
    connect(btnRun, &QPushButton::clicked, this, [this] { btnRunClick(); });
}

TFinGLVoucherCheckMForm::~TFinGLVoucherCheckMForm()
{
    // The datasets are freed after this body but before the base class is destroyed. Without the
    // removal the base form would be left holding pointers to freed objects.
    for (ClientDataSet* ds : {cdsNumCa.get(), cdsResult.get(), cdsPublic.get()})
        RemoveDataSet(ds);
}

void TFinGLVoucherCheckMForm::PrepareModule(bool& canShow)
{
    TQXCustomChildForm::PrepareModule(canShow);
    SetTitle(QStringLiteral("凭证检查"));
    SetSubTitle(QStringLiteral("处理"));
}

void TFinGLVoucherCheckMForm::ShowModule(bool& canShow)
{
    TQXCustomChildForm::ShowModule(canShow);
    // Reopened at each show, which also drops the extra row added last time, so it does not pile
    // up.
    cdsNumCa->Close();
    cdsNumCa->SetCommandText(QStringLiteral("WHERE ObjType = 2101 ORDER BY SortNo"));
    cdsNumCa->Open();
    cdsNumCa->First();
    // Adds an entry for all types in front of the first row. It exists in this list for the combo
    // box; nothing in this form sends it to the server.
    cdsNumCa->Insert();
    cdsNumCa->FieldByName(QStringLiteral("NumCa")).SetAsInteger(-1);
    cdsNumCa->FieldByName(QStringLiteral("NumDesc")).SetAsString(QStringLiteral("全部"));
    cdsNumCa->FieldByName(QStringLiteral("SortNo")).SetAsInteger(-1);
    cdsNumCa->FieldByName(QStringLiteral("ObjType")).SetAsInteger(2101);
    cdsNumCa->Post();
    edPZZ->SetEditValue(Variant(-1));
    // Called directly, so that the number boxes are set correctly without relying on a change
    // signal when the value was -1 already.
    edPZZPropertiesEditValueChanged();
    const GLPostRun::PeriodRow now = GLPostRun::ReadCurrentPeriod(*QXDllExport::AppServer);
    // Without a valid start date the edits keep what they hold, and btnRunClick asks for dates if
    // they are empty.
    if (now.postingFrom.isValid()) {
        edBegin->SetEditValue(Variant(platform::DateTime::FromDate(now.postingFrom)));
        edEnd->SetEditValue(Variant(platform::DateTime::FromDate(now.postingTo)));
    }
    edResult->SetEditText(QString());
}

void TFinGLVoucherCheckMForm::edPZZPropertiesEditValueChanged()
{
    const Variant v = edPZZ->EditValue();
    // An empty selection is treated like the entry for all types, the same reading that
    // btnRunClick uses.
    const bool all = v.IsEmpty() || v.IsNull() || v.ToInt() == -1;
    edB_PZH->setEnabled(!all);
    edE_PZH->setEnabled(!all);
    if (all) {
        // Returned to 0 as well as disabled, so a range typed for one type does not come back when
        // another is chosen.
        edB_PZH->setValue(0);
        edE_PZH->setValue(0);
    }
}

QString TFinGLVoucherCheckMForm::CheckWhere(const Conditions& c)
{
    // Both dates are part of the range. btnRunClick supplies them as ISO text made from checked
    // dates.
    QString w = QStringLiteral("T0210100.DocDate >= '%1' AND T0210100.DocDate <= '%2'").arg(c.begin, c.end);
    if (c.numCa != -1) {
        w += QStringLiteral(" AND T0210100.NumCa = %1").arg(c.numCa);
        // The range applies when both numbers are above 0. From 3 to 8 takes vouchers 3 through 8;
        // with 3 and 0 there is no restriction by number. The cast makes the comparison numeric,
        // so 10 comes after 9.
        if (c.fromNum > 0 && c.toNum > 0)
            w += QStringLiteral(" AND CAST(T0210100.DocNum AS int) >= %1 AND CAST(T0210100.DocNum AS int) <= %2")
                     .arg(c.fromNum)
                     .arg(c.toNum);
    }
    if (!c.maker.trimmed().isEmpty())
        w += QStringLiteral(" AND T0210100.Maker = ") + ShellText::Quoted(c.maker.trimmed());
    // Unposted vouchers are left out unless the box is ticked; leaving out the condition admits
    // both kinds.
    if (!c.unposted)
        w += QStringLiteral(" AND T0210100.DueTag = 1");
    return w;
}

QString TFinGLVoucherCheckMForm::CheckBatch(const QString& where)
{
    // The old table is dropped first, because SELECT INTO fails when the target exists, as it
    // would on a second run in the same session. Counting distinct DocEntry values counts a
    // voucher with four lines once, while the sums take in the four lines. With no match the
    // statement still yields one row, with a count of 0 and null sums.
    return QStringLiteral("-- rights: 2050\n"
                          "IF object_id('tempdb..#GLVoucherCheckResult') is not null DROP TABLE #GLVoucherCheckResult\n"
                          "SELECT COUNT(DISTINCT T0210120.DocEntry) AS RC, SUM(T0210120.ItDebit) AS SDebit, "
                          "SUM(T0210120.ItCredit) AS SCredit INTO #GLVoucherCheckResult FROM T0210120 LEFT OUTER JOIN "
                          "T0210100 ON T0210120.DocEntry = T0210100.DocEntry WHERE ") +
           where + u'\n';
}

void TFinGLVoucherCheckMForm::btnRunClick()
{
    const QDate begin = DateOf(*edBegin);
    const QDate end = DateOf(*edEnd);
    // Checked before BeginWait(), so this early return leaves no wait state behind.
    if (!begin.isValid() || !end.isValid()) {
        QXUtils::ShowWarningInfo(QStringLiteral("请输入检查的日期范围。"));
        return;
    }
    Conditions c;
    c.begin = begin.toString(Qt::ISODate);
    c.end = end.toString(Qt::ISODate);
    const Variant numCa = edPZZ->EditValue();
    // An empty selection must become -1 here, as CheckWhere would otherwise filter on a type that
    // was not chosen.
    c.numCa = numCa.IsEmpty() || numCa.IsNull() ? -1 : numCa.ToInt();
    c.fromNum = edB_PZH->value();
    c.toNum = edE_PZH->value();
    c.maker = edZDR->text();
    c.unposted = ckDug->isChecked();
    QXDllExport::BeginWait();
    try {
        // The repair comes first so that the sums include its corrections. It covers vouchers from
        // the begin date on and ignores the end date and the other filters.
        QXDllExport::ExecuteBatch(GLPostRun::RateRepair(
            QStringLiteral("DocEntry in (SELECT DocEntry FROM T0210100 WHERE DocDate >= '%1')").arg(c.begin),
            QXDllExport::SysValues.SysCur));
        QXDllExport::ExecuteBatch(CheckBatch(CheckWhere(c)));
        // Closing first forces a fresh read; the dataset would otherwise keep the rows of an
        // earlier check.
        cdsResult->Close();
        cdsResult->SetCommandText(QString());
        cdsResult->Open();
        QStringList lines;
        const Field* rc = cdsResult->FindField(QStringLiteral("RC"));
        // A count of 0 is the normal sign that nothing matched, since the batch leaves one row
        // even then. The empty and null tests cover a result that could not be read as expected.
        if (!cdsResult->IsEmpty() && rc && !rc->IsNull() && rc->AsInteger() != 0) {
            lines << QStringLiteral("共检查 %1 张记账凭证").arg(rc->AsInteger())
                  << QStringLiteral("　借方金额合计：") + AmountText(cdsResult->FindField(QStringLiteral("SDebit")))
                  << QStringLiteral("　贷方金额合计：") + AmountText(cdsResult->FindField(QStringLiteral("SCredit")));
        } else {
            lines << QStringLiteral("没有需要检查的记账凭证。");
        }
        cdsResult->Close();
        edResult->SetEditText(lines.join(u'\n'));
        // Both the normal path and the handler end the wait state, and the handler does so before
        // its message box appears.
        QXDllExport::EndWait(true);
    } catch (const std::exception& e) {
        QXDllExport::EndWait(true);
        QXUtils::ShowErrorInfo(QString::fromUtf8(e.what()));
    }
}
