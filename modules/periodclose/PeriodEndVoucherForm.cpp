// The shared part of the two period-end voucher forms: the period box, the
// voucher box (category, date, summary, the split check boxes), the run
// button and the hint, the voucher field checks and the hand-over of the
// parameter record to the period-end module.

#include "modules/periodclose/PeriodEndVoucherForm.h"
#include "client/ShellText.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/pickers/SelAccountingForm.h"
#include "ledger/GLPostRun.h"
#include "modules/periodclose/PeriodCloseDM.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QVBoxLayout>

using platform::ClientDataSet;
using platform::Variant;

// Lays out the boxes from top to bottom and wires the clicks, but loads no data: the category list
// is filled in PrepareModule and the period in ShowPeriod.
TPeriodEndVoucherForm::TPeriodEndVoucherForm(const Texts& texts, QWidget* parent)
    : TQXCustomChildForm(parent), m_texts(texts)
{
    setWindowTitle(texts.caption);
    SetObjType(texts.objType);
    cdsNumCa = CreateClientDataSet(QStringLiteral("cdsNumCa"));
    cdsNumCa->SetProviderName(QStringLiteral("QX_BMListNumCa"));
    cdsIF = CreateClientDataSet(QStringLiteral("cdsIF"));
    cdsPublic = CreateClientDataSet(QStringLiteral("cdsPublic"));

    auto* outer = new QVBoxLayout(this);
    auto* period = new QGroupBox(texts.periodBox, this);
    auto* pg = new QHBoxLayout(period);
    edYear = new QSpinBox(period);
    edYear->setRange(1900, 3000);
    edPeriodNo = new QSpinBox(period);
    edPeriodNo->setRange(1, 300);
    for (QSpinBox* s : {edYear, edPeriodNo}) {
        // Read-only blocks typing, while setValue from ShowPeriod still works, so the boxes serve
        // as a display of the period.
        s->setReadOnly(true);
        s->setButtonSymbols(QAbstractSpinBox::NoButtons);
        s->setMinimumWidth(70);
    }
    pg->addWidget(new QLabel(QStringLiteral("会计年度"), period));
    pg->addWidget(edYear);
    pg->addWidget(new QLabel(QStringLiteral("会计期间"), period));
    pg->addWidget(edPeriodNo);
    pg->addStretch(1);
    outer->addWidget(period);

    // Left empty here; it reserves the place between the period box and the split box for further
    // content.
    m_body = new QVBoxLayout;
    outer->addLayout(m_body);

    auto* split = new QGroupBox(texts.splitBox, this);
    auto* sg = new QHBoxLayout(split);
    ckALL = new QCheckBox(texts.allText, split);
    ckDiffGain = new QCheckBox(texts.gainText, split);
    ckDiffLoss = new QCheckBox(texts.lossText, split);
    // Starts in a state the click handlers maintain: at least one box is checked, and ckALL
    // excludes the other two.
    ckALL->setChecked(true);
    for (QCheckBox* c : {ckALL, ckDiffGain, ckDiffLoss})
        sg->addWidget(c);
    sg->addStretch(1);
    outer->addWidget(split);

    m_voucherBox = new QGroupBox(QStringLiteral("凭证"), this);
    auto* vg = new QGridLayout(m_voucherBox);
    edNumCa = new platform::ui::LookupComboBox(m_voucherBox);
    edNumCa->SetListDataSet(cdsNumCa);
    // The edit value is the NumCa key while the user sees NumDesc; both end up in the parameter
    // record, as NumCa and CaDesc.
    edNumCa->SetKeyFieldNames(QStringLiteral("NumCa"));
    edNumCa->SetListFieldNames(QStringLiteral("NumDesc"));
    edNumCa->SetResultFieldName(QStringLiteral("NumDesc"));
    edDate = new platform::ui::DateEdit(m_voucherBox);
    edExplanation = new QLineEdit(texts.explanation, m_voucherBox);
    edExplanation->setMaxLength(128);
    vg->addWidget(new QLabel(QStringLiteral("凭证字"), m_voucherBox), 0, 0);
    vg->addWidget(edNumCa, 0, 1);
    vg->addWidget(new QLabel(QStringLiteral("凭证日期"), m_voucherBox), 1, 0);
    vg->addWidget(edDate, 1, 1);
    vg->addWidget(new QLabel(QStringLiteral("凭证摘要"), m_voucherBox), 2, 0);
    // The summary spans columns 1 to 3, and column 3 takes the spare width, so only this editor
    // grows with the window.
    vg->addWidget(edExplanation, 2, 1, 1, 3);
    vg->setColumnStretch(3, 1);
    outer->addWidget(m_voucherBox);

    // The grids are sized to their rows: a tall window's spare height goes
    // below the voucher box, not into the boxes.
    outer->addStretch(1);
    lbInfo = new QLabel(texts.noStartInfo, this);
    lbInfo->setStyleSheet(QStringLiteral("color: red"));
    lbInfo->setVisible(false);
    lbInfo->setWordWrap(true);
    outer->addWidget(lbInfo);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnRun = new QPushButton(QStringLiteral("执行"), this);
    buttons->addWidget(btnRun);
    outer->addLayout(buttons);

    connect(btnRun, &QPushButton::clicked, this, [this] { btnRunClick(); });
    // The handlers listen to clicked, not toggled: setChecked does not emit clicked, so a handler
    // that changes the other boxes cannot set off their handlers in turn.
    connect(ckALL, &QCheckBox::clicked, this, [this] { ckALLClick(); });
    connect(ckDiffGain, &QCheckBox::clicked, this, [this] { ckDiffGainClick(); });
    connect(ckDiffLoss, &QCheckBox::clicked, this, [this] { ckDiffLossClick(); });
}

TPeriodEndVoucherForm::~TPeriodEndVoucherForm()
{
    // Both are created on first use and may still be null here, which delete accepts. The module
    // was made without an owner, so nothing else frees it.
    delete m_picker;
    delete m_module;
}

void TPeriodEndVoucherForm::PrepareModule(bool& canShow)
{
    TQXCustomChildForm::PrepareModule(canShow);
    SetTitle(m_texts.caption);
    SetSubTitle(QStringLiteral("处理"));
    cdsNumCa->Close();
    cdsNumCa->SetCommandText(QStringLiteral("WHERE ObjType = 2101 ORDER BY SortNo"));
    cdsNumCa->Open();
    Variant chosen = Variant::Null();
    // Preselects the category whose text equals the configured one and falls back to the first
    // row. With an empty list the value stays null, which CheckVoucherFields later rejects.
    for (cdsNumCa->First(); !cdsNumCa->Eof(); cdsNumCa->Next())
        if (cdsNumCa->FieldByName(QStringLiteral("NumDesc")).AsString() == m_texts.numDesc) {
            chosen = cdsNumCa->FieldByName(QStringLiteral("NumCa")).Value();
            break;
        }
    if (chosen.IsNull() && !cdsNumCa->IsEmpty()) {
        cdsNumCa->First();
        chosen = cdsNumCa->FieldByName(QStringLiteral("NumCa")).Value();
    }
    edNumCa->SetEditValue(chosen);
}

// ------------------------------------------------------------------ split

void TPeriodEndVoucherForm::ckALLClick()
{
    if (ckALL->isChecked()) {
        ckDiffGain->setChecked(false);
        ckDiffLoss->setChecked(false);
    } else if (!ckDiffGain->isChecked() && !ckDiffLoss->isChecked()) {
        // Clearing ckALL while the other two are off would leave nothing selected, so both are
        // switched on instead.
        ckDiffGain->setChecked(true);
        ckDiffLoss->setChecked(true);
    }
}

// Checking this box clears ckALL. Unchecking it restores ckALL only if the loss box is off too:
// with gain and loss both on, clearing gain leaves loss alone; clearing loss next brings ckALL
// back.
void TPeriodEndVoucherForm::ckDiffGainClick()
{
    if (ckDiffGain->isChecked())
        ckALL->setChecked(false);
    else if (!ckDiffLoss->isChecked())
        ckALL->setChecked(true);
}

void TPeriodEndVoucherForm::ckDiffLossClick()
{
    if (ckDiffLoss->isChecked())
        ckALL->setChecked(false);
    else if (!ckDiffGain->isChecked())
        ckALL->setChecked(true);
}

// ------------------------------------------------------------------ run

void TPeriodEndVoucherForm::btnRunClick()
{
    // The enabled state is tested again because this method can also be called without a click;
    // ShowPeriod disables the button while no period is started.
    if (!btnRun->isEnabled() || QXUtils::AskQuestion(m_texts.question) != 1)
        return;
    try {
        Run();
    } catch (const platform::Error& e) {
        // The wait state ends before the message appears, so the dialog is not shown under it.
        QXDllExport::EndWait(true);
        QXUtils::ShowErrorInfo(e.Message());
        return;
    }
    QXDllExport::EndWait(true);
}

// ------------------------------------------------------------------ period

bool TPeriodEndVoucherForm::ShowPeriod()
{
    // A startPeriod of zero means the ledger has not been started. The result drives the period
    // boxes, the default voucher date, the run button and the red hint together.
    const GLPostRun::PeriodRow now = GLPostRun::ReadCurrentPeriod(*QXDllExport::AppServer);
    const bool started = now.startPeriod != 0;
    if (started) {
        PeriodID = now.period;
        edYear->setValue(now.year);
        edPeriodNo->setValue(now.no);
        PostingTo = now.postingTo;
        // Proposes the end of the current period as voucher date. An invalid end date leaves the
        // editor empty, and CheckVoucherFields then demands an entry.
        edDate->SetEditValue(PostingTo.isValid() ? Variant(platform::DateTime::FromDate(PostingTo)) : Variant::Null());
    } else {
        PeriodID = 0;
        PostingTo = QDate();
        const platform::DateTime today = QXDllExport::GetSysDate();
        edYear->setValue(today.Date().year());
        // With no period to show, the boxes get the current year and period 1 as filler; PeriodID
        // 0 marks that there is no real period behind them.
        edPeriodNo->setValue(1);
        edDate->SetEditValue(Variant(platform::DateTime::FromDate(today.Date())));
    }
    btnRun->setEnabled(started);
    lbInfo->setVisible(!started);
    return started;
}

QDate TPeriodEndVoucherForm::VoucherDate() const
{
    // An empty editor gives an invalid QDate, which callers must test with isValid. The time of
    // day is dropped.
    const Variant v = edDate->EditValue();
    return v.IsEmpty() || v.IsNull() ? QDate() : v.ToDateTime().Date();
}

// Checks the local fields first and queries the server only once they are filled. Each field check
// sets the focus before throwing, so the user lands on the editor to correct. Returns the PeriodID
// of the period that contains the voucher date.
int TPeriodEndVoucherForm::CheckVoucherFields()
{
    const QDate date = VoucherDate();
    if (!date.isValid()) {
        edDate->setFocus();
        throw platform::Error(QStringLiteral("必须输入凭证日期。"));
    }
    const Variant numCa = edNumCa->EditValue();
    // The display text is tested besides the key, because FillVoucherParameters passes it on as
    // CaDesc and a key without a matching text would leave that blank.
    if (numCa.IsEmpty() || numCa.IsNull() || edNumCa->DisplayText().trimmed().isEmpty()) {
        edNumCa->setFocus();
        throw platform::Error(QStringLiteral("必须输入凭证字。"));
    }
    if (edExplanation->text().trimmed().isEmpty()) {
        edExplanation->setFocus();
        throw platform::Error(QStringLiteral("必须输入凭证摘要。"));
    }
    const QString day = date.toString(Qt::ISODate);
    // Both markers take the same ISO date, and both bounds are inclusive, so a date equal to
    // PostingTo still belongs to the period.
    ClientDataSet& period = Public(QStringLiteral("QX_FINPostingPeriods"),
                                   QStringLiteral("WHERE PostingFrom <= '%1' AND PostingTo >= '%1'").arg(day));
    if (period.IsEmpty())
        throw platform::Error(QStringLiteral("凭证日期所在期间不存在，不能保存凭证。"));
    // Compares with the year and number on display, so ShowPeriod must have filled those boxes
    // beforehand.
    if (period.FieldByName(QStringLiteral("Year")).AsInteger() != edYear->value() ||
        period.FieldByName(QStringLiteral("No")).AsInteger() != edPeriodNo->value())
        throw platform::Error(QStringLiteral("凭证日期必须是当前期间！"));
    return period.FieldByName(QStringLiteral("PeriodID")).AsInteger();
}

bool TPeriodEndVoucherForm::HasUnpostedVoucher(int period)
{
    // One row is enough to answer the question, hence TOP 1.
    return !Public(QStringLiteral("QX_FINDocVoucher"), QStringLiteral("TOP 1 WHERE DueTag = 0 AND PeriodID = %1").arg(period))
                .IsEmpty();
}

// Runs a query on the one shared dataset and returns a reference to it. The next call closes and
// reloads that dataset, so read what you need first: a row from TypedAccount is gone once
// HasUnpostedVoucher has run.
ClientDataSet& TPeriodEndVoucherForm::Public(const QString& provider, const QString& command)
{
    cdsPublic->Close();
    cdsPublic->SetProviderName(provider);
    cdsPublic->SetCommandText(command);
    cdsPublic->Open();
    return *cdsPublic;
}

bool TPeriodEndVoucherForm::SmallScreen()
{
    // The available geometry leaves out areas such as a taskbar. Without a primary screen the
    // answer is false.
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen && screen->availableGeometry().height() < 600;
}

void TPeriodEndVoucherForm::FitGridRows(platform::ui::Grid& grid, const platform::ui::GridView& view, int rows)
{
    // Keeps room for one row even when the grid is empty. With a header of 24, rows of 20 and a
    // frame of 1, three rows give 24 + 60 + 2 + 2 = 88, and no rows give 48.
    grid.setFixedHeight(view.HeaderHeight() + std::max(1, rows) * view.DataRowHeight() + 2 * grid.frameWidth() + 2);
}

// ------------------------------------------------------------------ accounts

bool TPeriodEndVoucherForm::KeepsItems(const QString& format)
{
    // Matches the marker anywhere in the format and is case-sensitive, so ":y" does not count.
    return format.contains(QLatin1String(":Y"));
}

// Returns the picker's own dataset, or null if the dialog was cancelled or holds no rows. The form
// keeps ownership, and the next call reuses the same picker, so callers must neither delete the
// result nor hold on to it.
ClientDataSet* TPeriodEndVoucherForm::PickAccount(const QString& fixedWhere)
{
    if (!m_picker)
        m_picker = TQXCustomForm::Create<TSelAccountingForm>();
    m_picker->setWindowTitle(QStringLiteral("从清单选择"));
    // Set on every call, because the picker is kept and would otherwise carry the previous filter.
    m_picker->LeafOnly = true;
    m_picker->FixedWhereText = fixedWhere;
    // RunPicker, when set, takes the place of the modal dialog and must return a QDialog result
    // code.
    const int result = RunPicker ? RunPicker(*m_picker) : m_picker->exec();
    if (result != QDialog::Accepted || !m_picker->cdsData->Active() || m_picker->cdsData->IsEmpty())
        return nullptr;
    return m_picker->cdsData;
}

// Resolves a typed code by prefix and takes the lowest match: with 100101 and 100102 on file,
// typing 1001 gives 100101. The row lives in the shared dataset of Public and lasts until its next
// query.
ClientDataSet& TPeriodEndVoucherForm::TypedAccount(const QString& code, const QString& condition)
{
    QString text = QStringLiteral("TOP 1 WHERE IsNode = 1 AND ");
    // The condition is joined with AND, so one that contains OR needs its own parentheses.
    if (!condition.isEmpty())
        text += condition + QStringLiteral(" AND ");
    // arg works on this last piece only, so a percent sign in the condition is left alone.
    text += QStringLiteral("AcctCode Like %1 ORDER BY AcctCode").arg(ShellText::Quoted(code + u'%'));
    ClientDataSet& account = Public(QStringLiteral("QX_BMListAccounting"), text);
    if (account.IsEmpty())
        throw platform::Error(QStringLiteral("输入科目代码无效。"));
    return account;
}

// ------------------------------------------------------------------ hand-over

TPeriodCloseDM& TPeriodEndVoucherForm::Module()
{
    if (!m_module)
        m_module = new TPeriodCloseDM(nullptr);
    return *m_module;
}

// Rebuilds the parameter dataset from a list of name:type items separated by spaces. "PeriodID:I
// DocDate:D CaDesc:S20" gives an integer, a date and a string of size 20. The new record stays
// open for SetParam until HandOver posts it.
void TPeriodEndVoucherForm::NewParameterRecord(const QString& layout)
{
    // The old fields and definitions go first, so that a second run does not add to the previous
    // layout.
    cdsIF->Close();
    cdsIF->ClearFields();
    cdsIF->GetFieldDefs().Clear();
    for (const QString& item : layout.split(u' ', Qt::SkipEmptyParts)) {
        const QString name = item.section(u':', 0, 0);
        const QString type = item.section(u':', 1);
        // An item without a type counts as a string, and so does an unknown letter. The size is
        // the number after the letter, or 0 if there is none.
        const QChar kind = type.isEmpty() ? QChar(u'S') : type.at(0);
        if (kind == u'I')
            cdsIF->GetFieldDefs().Add(name, platform::FieldType::Integer);
        else if (kind == u'B')
            cdsIF->GetFieldDefs().Add(name, platform::FieldType::Boolean);
        else if (kind == u'D')
            cdsIF->GetFieldDefs().Add(name, platform::FieldType::Date);
        else
            cdsIF->GetFieldDefs().Add(name, platform::FieldType::WideString, type.mid(1).toInt());
    }
    cdsIF->CreateDataSet();
    cdsIF->Append();
}

void TPeriodEndVoucherForm::SetParam(const char* name, const Variant& value)
{
    // Writes to the record left open by NewParameterRecord, so the name must appear in that layout
    // and the call must come before HandOver.
    cdsIF->FieldByName(QLatin1String(name)).SetValue(value);
}

QString TPeriodEndVoucherForm::Text(const ClientDataSet& rows, const char* name)
{
    // A missing column and a null value both give an empty string, so rows from providers with
    // different columns can be read alike.
    const platform::Field* f = rows.FindField(QLatin1String(name));
    return f && !f->IsNull() ? f->AsString() : QString();
}

int TPeriodEndVoucherForm::Int(const ClientDataSet& rows, const char* name)
{
    const platform::Field* f = rows.FindField(QLatin1String(name));
    // Missing and null both become 0, which the caller cannot tell from a stored zero.
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

platform::ui::GridColumn* TPeriodEndVoucherForm::AddColumn(platform::ui::GridView& view, const char* field,
                                                           const QString& caption, int width, bool readOnly, bool visible)
{
    platform::ui::GridColumn* c = view.CreateColumn(QLatin1String(field));
    c->SetCaption(caption);
    c->SetWidth(width);
    c->SetReadOnly(readOnly);
    c->SetVisible(visible);
    return c;
}

// Copies the form's entries into the open parameter record, whose layout must declare each name
// set here. Call it after CheckVoucherFields has accepted the date and category. PeriodID is the
// current period from ShowPeriod, while DocPeriodID is the caller's value for the voucher.
void TPeriodEndVoucherForm::FillVoucherParameters(int docPeriodID)
{
    const auto set = [this](const char* name, const Variant& value) { SetParam(name, value); };
    const Variant date(platform::DateTime::FromDate(VoucherDate()));
    set("PeriodID", Variant(PeriodID));
    set("DiffGain", Variant(ckDiffGain->isChecked()));
    set("DiffLoss", Variant(ckDiffLoss->isChecked()));
    set("ALLType", Variant(ckALL->isChecked()));
    set("DocPeriodID", Variant(docPeriodID));
    set("DocDate", date);
    set("NumCa", edNumCa->EditValue());
    set("Explanation", Variant(edExplanation->text().trimmed()));
    set("TaxDateTo", date);
    set("ValueDateTo", date);
    set("CaDesc", Variant(edNumCa->DisplayText()));
}

TPeriodCloseDM& TPeriodEndVoucherForm::HandOver()
{
    // Post completes the open record, and merging the change log turns the pending insert into
    // plain data before it is passed on.
    cdsIF->Post();
    cdsIF->MergeChangeLog();
    TPeriodCloseDM& module = Module();
    // The module has its own cdsIF, which is closed and refilled on each hand-over. The returned
    // module still belongs to the form.
    module.cdsIF->Close();
    module.cdsIF->SetData(cdsIF->Data());
    return module;
}
