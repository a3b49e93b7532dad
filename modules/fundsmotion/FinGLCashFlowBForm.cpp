/*
 * Shows the cash-flow statement for a date range, currency and level, and exports its numbered
 * rows as a text file. A change of date or currency ends in LoadData, which runs Compute under the
 * guarded load: it writes the conditions to cdsWhere, has the batches fill the temporary table,
 * sets the level filter and calls LoadList. AfterLoadData then completes the rows that were read.
 * PrepareModule must run first, since it seeds the condition record and the empty temporary table.
 * m_settingUp and Querying keep the currency handler from loading while code sets the values.
 */
#include "modules/fundsmotion/FinGLCashFlowBForm.h"

#include "client/IQXShell.h"
#include "client/QXListDataDM.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCommon.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/QXDllExport.h"
#include "framework/common/pickers/DateifFrame.h"
#include "ledger/BookBatch.h"
#include "ledger/RecordFields.h"
#include "modules/bookbase/LedgerSession.h"
#include "modules/fundsmotion/CashFlowLooks.h"
#include "modules/fundsmotion/CashFlowRows.h"
#include "modules/glqueryframes/GLFrameFields.h"
#include "modules/glqueryframes/GLFramePeriods.h"
#include "platform/core/Decimal.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Editors.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridStyle.h"
#include "platform/ui/GridView.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSaveFile>
#include <QSpinBox>

using platform::ClientDataSet;
using platform::Variant;
using platform::ui::GridColumn;

namespace {

const QString kAmountFormat = QStringLiteral(",0.00####;-,0.00####");

// A date for the condition record; an empty editor leaves it empty.
Variant DateValue(const QDate& d) { return d.isValid() ? Variant(platform::DateTime::FromDate(d)) : Variant(); }

// An empty amount gives an empty text, not 0, so the line in the tax file keeps both commas.
QString Plain(const Variant& v)
{
    if (v.IsNull() || v.IsEmpty())
        return QString();
    return platform::Decimal::FromVariant(v).ToString();
}

} // namespace

TFinGLCashFlowBForm::TFinGLCashFlowBForm(QWidget* parent) : TGLBookForm(parent)
{
    setObjectName(QStringLiteral("FinGLCashFlowBForm"));
    SetObjType(CashFlowBatches::kStatementType);
    setWindowTitle(QStringLiteral("现金流量表"));
    Querying = true;
    cdsData->SetProviderName(QStringLiteral("QX_FinGLCashFlow"));

    using platform::FieldType;
    cdsWhere = CreateClientDataSet(QStringLiteral("cdsWhere"));
    cdsWhere->AddField(QStringLiteral("BeginDate"), FieldType::Date);
    cdsWhere->AddField(QStringLiteral("EndDate"), FieldType::Date);
    cdsWhere->AddField(QStringLiteral("CurrCode"), FieldType::String, 8);
    cdsWhere->AddField(QStringLiteral("CurrName"), FieldType::String, 32);
    cdsWhere->AddField(QStringLiteral("DueTag"), FieldType::Boolean);
    cdsWhere->CreateDataSet();

    // The currencies with "ALLCUR" first (all currencies in the local one).
    cdsCur = CreateClientDataSet(QStringLiteral("cdsCur"));
    CashFlowRows::FillCurrencies(*cdsCur);

    auto* row = new QHBoxLayout(plNote);
    row->setContentsMargins(4, 2, 4, 2);
    DateFrame = new TDateifFrame(plNote);
    DateFrame->setObjectName(QStringLiteral("DateFrame"));
    row->addWidget(DateFrame);
    edCurrCode = AddCurrencyBox(row, plNote, cdsCur);
    row->addWidget(glqueryframes::Label(plNote, QStringLiteral("级次"), "lbDacvLevels"));
    edDacvLevels = new QLineEdit(plNote);
    edDacvLevels->setObjectName(QStringLiteral("edDacvLevels"));
    edDacvLevels->setFixedWidth(36);
    row->addWidget(edDacvLevels);
    sbDacvLevels = new QSpinBox(plNote);
    sbDacvLevels->setObjectName(QStringLiteral("sbDacvLevels"));
    sbDacvLevels->setRange(1, 99);
    row->addWidget(sbDacvLevels);
    btnTaxFile = new TQXSpeedButton(plNote);
    btnTaxFile->setObjectName(QStringLiteral("btnTaxFile"));
    btnTaxFile->SetCaption(QStringLiteral("导出网上报税文件"));
    btnTaxFile->setFixedWidth(120);
    row->addWidget(btnTaxFile);
    row->addStretch(1);
    plNote->setFixedHeight(35);

    ckDueTag = AddOption(QStringLiteral("ckDueTag"), QStringLiteral("包含未登帐凭证"), QStringLiteral("DueTag"));

    connect(edCurrCode, &platform::ui::CustomEdit::EditValueChanged, this, [this] {
        if (m_settingUp || Querying)
            return;
        m_currency = edCurrCode->EditValue().ToString();
        LoadData(true);
    });
    // The spin follows the level text when entered; the text follows the spin.
    connect(sbDacvLevels, &QSpinBox::valueChanged, this, [this](int v) {
        // The flag is set while the spin follows the text. Without it a typed 0 or an empty text
        // could be overwritten with 1 and lose its meaning of all levels in LevelCondition.
        // Neither level handler loads, so a new level counts from the next load.
        if (!m_settingUp)
            edDacvLevels->setText(QString::number(std::max(1, v)));
    });
    connect(edDacvLevels, &QLineEdit::editingFinished, this, [this] {
        m_settingUp = true;
        sbDacvLevels->setValue(std::max(1, edDacvLevels->text().trimmed().toInt()));
        m_settingUp = false;
    });
    connect(btnTaxFile, &TQXSpeedButton::OnClick, this, [this] {
        try {
            ExportTaxFile();
        } catch (const platform::Error& e) {
            QXUtils::ShowErrorInfo(e.Message());
        }
    });
    AskFileName = [this](const QString& proposed) {
        return QFileDialog::getSaveFileName(this, QStringLiteral("导出到网上报税文件"), proposed,
                                            QStringLiteral("文本文件 (*.txt)"));
    };

    m_looks = std::make_unique<CashFlowLooks>(this);
    grdData->OnGetContentStyle = [this](int r, const GridColumn*) {
        return const_cast<platform::ui::GridStyle*>(CellStyle(r));
    };
    BuildColumns();
    resize(900, 560);
}

TFinGLCashFlowBForm::~TFinGLCashFlowBForm()
{
    // The callback captures this and reaches m_looks, which is destroyed before the base class and
    // its grid; a late repaint must not call it.
    grdData->OnGetContentStyle = nullptr;
}

void TFinGLCashFlowBForm::BuildColumns()
{
    grdData->BeginUpdate();
    grdData->ClearColumns();
    // Emptied together with the grid's columns, so that no entry points to a removed one.
    m_columns.clear();
    platform::ui::GridBand* band = grdData->CreateBand();
    const auto add = [&](const char* field, const QString& caption, int width, bool visible) {
        GridColumn* c = CashFlowColumn(*grdData, band, field, caption, width, visible);
        m_columns.insert(QLatin1String(field), c);
        return c;
    };
    add("RowID", QStringLiteral("RowID"), 40, false);
    add("DacvNum", QStringLiteral("DacvNum"), 40, false);
    add("DacvLevels", QStringLiteral("DacvLevels"), 40, false);
    add("DacvDesc", QStringLiteral("项目"), 420, true);
    add("NumID", QStringLiteral("行次"), 48, true)->SetAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    add("LJTotal", QStringLiteral("本年累计金额"), 130, true)->SetDisplayFormat(kAmountFormat);
    add("LJTotalFC", QStringLiteral("本年累计金额(原币)"), 130, false)->SetDisplayFormat(kAmountFormat);
    add("DacvTotal", QStringLiteral("金额"), 130, true)->SetDisplayFormat(kAmountFormat);
    add("DacvTotalFC", QStringLiteral("金额(原币)"), 130, false)->SetDisplayFormat(kAmountFormat);
    grdData->EndUpdate();
}

// Gives null for a field BuildColumns did not add. Compute uses the result for DacvTotalFC without
// a check, so that column must stay.
GridColumn* TFinGLCashFlowBForm::Column(const QString& field) const { return m_columns.value(field); }

void TFinGLCashFlowBForm::PrepareModule(bool& canShow)
{
    SetTitle(QStringLiteral("现金流量表"));
    SetSubTitle(QStringLiteral("查阅"));
    // While this is set, the spin and the currency box take their start values without rewriting
    // the level text or loading.
    m_settingUp = true;
    edDacvLevels->setText(QStringLiteral("3"));
    sbDacvLevels->setValue(3);
    edCurrCode->SetEditValue(Variant(CashFlowBatches::kAllCurrencies));
    // Set directly, because the currency handler returns early while the flags are set.
    m_currency = CashFlowBatches::kAllCurrencies;
    DateFrame->lbDate->setText(QStringLiteral("记账日期"));
    DateFrame->OnRefresh = [this](bool) { LoadData(true); };
    DateFrame->Init(QStringLiteral("AC"));
    m_settingUp = false;
    // Seeded once; a later call keeps the record. The date frame is initialised above because its
    // dates go in here.
    if (cdsWhere->RecordCount() == 0) {
        cdsWhere->Append();
        cdsWhere->FieldByName(QStringLiteral("CurrCode")).SetValue(Variant(m_currency));
        cdsWhere->FieldByName(QStringLiteral("CurrName")).SetValue(Variant(QStringLiteral("(综合本位币)")));
        cdsWhere->FieldByName(QStringLiteral("BeginDate")).SetValue(DateValue(DateFrame->BeginDate()));
        cdsWhere->FieldByName(QStringLiteral("EndDate")).SetValue(DateValue(DateFrame->EndDate()));
        cdsWhere->FieldByName(QStringLiteral("DueTag")).SetValue(Variant(true));
        cdsWhere->Post();
        cdsWhere->MergeChangeLog();
    }
    WhereDataSet = cdsWhere;
    FixedOrderText = QStringLiteral("ORDER BY RowID");   // the batch's code order
    // The empty #TFundsFlow (session tables need no right): without a level
    // on 2083 the list reads it with "WHERE -1=1" and stays empty.
    PrepareBook(canShow, cdsWhere, QString(), [](BookBatch::BatchRunner& batches) {
        batches.Run(CashFlowBatches::InitDataText());
    });
    Querying = false;
    // The statement of the current GL period is computed as the form opens.
    if (canShow)
        LoadData(true);
}

void TFinGLCashFlowBForm::UpdateShellActions()
{
    TGLBookForm::UpdateShellActions();
    if (Closing())
        return;
    CashFlowShellActions();
}

void TFinGLCashFlowBForm::SetCurrency(const QString& code)
{
    // If the editor signals the change from inside this call, the handler has already stored the
    // code and loaded, and the block below is skipped, so there is no second load. If the flags
    // held the handler back, the code is stored without a load.
    edCurrCode->SetEditValue(Variant(code));
    if (m_currency != code) {
        m_currency = code;
        if (!m_settingUp && !Querying)
            LoadData(true);
    }
}

// Uses the text, not the spin: empty or "0" means all levels, and text that is no number falls
// back to level 1.
QString TFinGLCashFlowBForm::LevelCondition() const
{
    const QString level = edDacvLevels->text().trimmed();
    if (level.isEmpty() || level == u"0")
        return QString();
    // With level 1 the read gives DacvLevels <= 1 plus the level 2 rows whose DacvNum is 3; from
    // level 2 on the second part adds nothing.
    return QStringLiteral("(DacvLevels <= %1 OR (DacvLevels = 2 AND DacvNum = 3))").arg(std::max(1, level.toInt()));
}

// Runs the given condition text against the posting periods and takes the PeriodID of the first
// row; 0 stands for no matching period.
int TFinGLCashFlowBForm::PeriodOf(const QString& command) const
{
    ClientDataSet periods;
    periods.SetRemoteServer(QXDllExport::ShellConnection);
    periods.SetProviderName(QStringLiteral("QX_FINPostingPeriods"));
    periods.SetCommandText(command);
    periods.Open();
    return periods.IsEmpty() ? 0 : periods.FieldByName(QStringLiteral("PeriodID")).AsInteger();
}

CashFlowBatches::Conditions TFinGLCashFlowBForm::Conditions() const
{
    CashFlowBatches::Conditions c;
    c.begin = DateFrame->BeginDate();
    c.end = DateFrame->EndDate();
    c.currCode = m_currency;
    // Of the user's conditions only this one is read from the record; the currency and the dates
    // come from m_currency and the date frame.
    c.dueTag = ledger::Flag(*cdsWhere, "DueTag", true);
    const ledger::SessionValues session = bookbase::LedgerSession();
    const int start = session.glStartPeriodID;
    // A start period of 0 gives 1 here, a start of 5 stays 5.
    c.rollFrom = std::max(1, start);
    ClientDataSet first;
    first.SetRemoteServer(QXDllExport::ShellConnection);
    first.SetProviderName(QStringLiteral("QX_FINPostingPeriods"));
    first.SetCommandText(QStringLiteral("WHERE PeriodID = %1").arg(start));
    first.Open();
    if (!first.IsEmpty())
        c.ledgerStart = first.FieldByName(QStringLiteral("PostingFrom")).AsDateTime().Date();
    const CashFlowBatches::PeriodLookup lookup = [this](const QString& command) { return PeriodOf(command); };
    // YearBegin is given c, so the fields above are filled first. Both spans end on the same day
    // and differ only in where they begin: this one serves the year-to-date column, the next one
    // the chosen range.
    c.year = CashFlowBatches::ResolvePeriods(lookup, CashFlowBatches::YearBegin(c), c.end, start);
    c.range = CashFlowBatches::ResolvePeriods(lookup, c.begin, c.end, start);
    return c;
}

void TFinGLCashFlowBForm::LoadData(bool reload)
{
    Q_UNUSED(reload);
    if (Closing() || !ConditionRecord())
        return;
    if (AccessLevel() == 0) {
        LoadList();
        return;
    }
    // An error thrown in any step of Compute skips the steps after it, LoadList included, and is
    // left to the guard.
    RunGuardedLoad([this] { Compute(); });
}

void TFinGLCashFlowBForm::Compute()
{
    // The date frame's messages stop the load.
    DateFrame->GetDateRange(QStringLiteral("T0210100.DocDate"));
    glqueryframes::EditRecord(*cdsWhere);
    cdsWhere->FieldByName(QStringLiteral("CurrCode")).SetValue(Variant(m_currency));
    cdsWhere->FieldByName(QStringLiteral("CurrName")).SetValue(Variant(edCurrCode->DisplayText()));
    cdsWhere->FieldByName(QStringLiteral("BeginDate")).SetValue(DateValue(DateFrame->BeginDate()));
    cdsWhere->FieldByName(QStringLiteral("EndDate")).SetValue(DateValue(DateFrame->EndDate()));
    glqueryframes::PostRecord(*cdsWhere);
    // The transaction-currency column's format: the chosen currency's, for
    // all currencies the local one's.
    const QString shown = m_currency == CashFlowBatches::kAllCurrencies ? QXDllExport::SysValues.SysCur : m_currency;
    QString format = QXDllExport::SysValues.CurFormat;
    // Field 2 is FormatStr, in the order in which the list's fields are made. A currency missing
    // from the list or without a format keeps the session's CurFormat.
    if (const int r = CashFlowRows::CurrencyRow(*cdsCur, shown, QXDllExport::SysValues.SysCur);
        r >= 0 && !cdsCur->ValueAt(r, 2).ToString().isEmpty())
        format = cdsCur->ValueAt(r, 2).ToString();
    Column(QStringLiteral("DacvTotalFC"))->SetDisplayFormat(m_currency == CashFlowBatches::kAllCurrencies
                                                                ? QXDllExport::SysValues.CurFormat
                                                                : format);
    const CashFlowBatches::Conditions c = Conditions();
    // Must come before LoadList, which reads the table these batches fill.
    CashFlowBatches::RunStatement(Batches(), c);
    const QString level = LevelCondition();
    // Set anew for each load, so clearing the level drops the previous limit; 1=1 lets every row
    // through.
    FixedWhereText = level.isEmpty() ? QStringLiteral("1=1") : level;
    LoadList();
}

void TFinGLCashFlowBForm::AfterLoadData()
{
    TGLBookForm::AfterLoadData();
    // When the list cannot be opened for reading, the rows are left as they are and nothing is
    // completed.
    if (!OpenReadList(true))
        return;
    CashFlowRows::Options o;
    o.code15 = CashFlowRows::SupplementaryLevelCode();
    // zeros and yearCashRows keep their default true. The returned texts are not used here; they
    // serve the opening-values form.
    CashFlowRows::Complete(*cdsData, o);
}

const platform::ui::GridStyle* TFinGLCashFlowBForm::CellStyle(int row) const
{
    // The grid's row is taken as the record's position, so it is checked against the record count
    // first. The focused row gets no style and keeps the grid's own look.
    if (!cdsData->Active() || row < 0 || row >= cdsData->RecordCount() || row == grdData->FocusedRow())
        return nullptr;
    ClientDataSet& d = *cdsData;
    return m_looks->Style(d.ValueAt(row, d.FieldByName(QStringLiteral("DacvNum")).Index()).ToInt(),
                          d.ValueAt(row, d.FieldByName(QStringLiteral("DacvLevels")).Index()).ToInt());
}

QColor TFinGLCashFlowBForm::RowColour(int row) const
{
    const platform::ui::GridStyle* s = CellStyle(row);
    return s ? s->TextColor() : QColor();
}

// Writes the rows as loaded and completed, so rows cut off by the level condition are not in the
// file. With NumID 5 and the amounts 1200.5 and 300 the line is 5,1200.5,300.
QByteArray TFinGLCashFlowBForm::TaxFileText() const
{
    QByteArray out;
    ClientDataSet& d = *cdsData;
    if (!d.Active())
        return out;
    const int fNum = d.FieldByName(QStringLiteral("NumID")).Index();
    const int fLJ = d.FieldByName(QStringLiteral("LJTotal")).Index();
    const int fTotal = d.FieldByName(QStringLiteral("DacvTotal")).Index();
    for (int r = 0; r < d.RecordCount(); ++r) {
        const Variant n = d.ValueAt(r, fNum);
        if (n.IsNull() || n.IsEmpty())
            continue;
        out += (QString::number(n.ToInt()) + u',' + Plain(d.ValueAt(r, fLJ)) + u',' + Plain(d.ValueAt(r, fTotal))).toUtf8() +
               "\r\n";
    }
    return out;
}

QString TFinGLCashFlowBForm::TaxFileName() const
{
    QString name = glqueryframes::SysInitValue("UseOrg").ToString() + u'-' +
                   DateFrame->BeginDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("到") +
                   DateFrame->EndDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("现金流量表");
    // The organisation is stored text: characters a file name may not hold go.
    for (QChar& ch : name)
        if (QStringLiteral("\\/:*?\"<>|").contains(ch) || ch.unicode() < 0x20)
            ch = u'_';
    return name + QStringLiteral(".txt");
}

void TFinGLCashFlowBForm::ExportTaxFile()
{
    const QString path = AskFileName ? AskFileName(TaxFileName()) : QString();
    if (path.isEmpty())
        return;
    IQXShell* shell = QXDllExport::ShellIntf;
    if (shell)
        shell->BeginWait();
    // QSaveFile writes to a temporary file and replaces the target at commit, so a failed export
    // leaves an existing file as it was.
    QSaveFile file(path);
    // The chain stops at the first failing step. An empty list writes 0 bytes, which counts as
    // success and gives an empty file. The file is opened without text mode, so the CR LF line
    // ends are written unchanged.
    const bool ok = file.open(QIODevice::WriteOnly) && file.write(TaxFileText()) >= 0 && file.commit();
    if (shell)
        shell->EndWait(false);
    if (cdsData->Active())
        cdsData->First();
    // Thrown only after EndWait, so the wait state is over when the message shows. The button's
    // handler catches it; another caller has to do so itself.
    if (!ok)
        throw platform::Error(QStringLiteral("不能写入文件“%1”：%2").arg(path, file.errorString()));
}
