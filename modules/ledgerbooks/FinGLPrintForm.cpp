/*
 * Runs the modal dialog that picks a period, level and account range for a batch print. The
 * one-row dataset cdsAccounting is the shared state: bound editors write it directly, while the
 * spin buttons, the account picker and the field events go through the Take and Validate methods.
 * The flag m_taking marks writes made by the form itself, so that field events and control signals
 * do not answer each other. OpenRecord must run before controls are bound, and ShowRecord refills
 * the unbound inputs on show. OK accepts only after CheckRange has found both posting periods and
 * posted them into the record.
 */
#include "modules/ledgerbooks/FinGLPrintForm.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/ListDialogColumns.h"
#include "framework/common/pickers/SelAccountingForm.h"
#include "modules/glqueryframes/GLFramePeriods.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Editors.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

using platform::ClientDataSet;
using platform::FieldType;
using platform::Variant;

namespace {

const QString NoSuchAccount = QStringLiteral("输入会计科目不存在");
constexpr int LevelMin = 1;
constexpr int LevelMax = 100;
constexpr int EmptyLevel = 2;   // what an empty or 0 level becomes

// The record's fields, string sizes in characters.
const glqueryframes::RecordField RecordFields[] = {
    {"ID", FieldType::Integer, 0},
    {"BeginLevels", FieldType::Integer, 0},
    {"EndLevels", FieldType::Integer, 0},
    {"Begin", FieldType::Integer, 0},
    {"BeginCode", FieldType::WideString, 64},
    {"BeginName", FieldType::WideString, 128},
    {"BeginLevelCode", FieldType::WideString, 256},
    {"End", FieldType::Integer, 0},
    {"EndCode", FieldType::WideString, 68},
    {"EndName", FieldType::WideString, 128},
    {"EndLevelCode", FieldType::WideString, 256},
    {"BeginYear", FieldType::Integer, 0},
    {"BeginPeriodID", FieldType::Integer, 0},
    {"BeginPeriodCode", FieldType::WideString, 32},
    {"BeginDate", FieldType::Date, 0},
    {"EndYear", FieldType::Integer, 0},
    {"EndPeriodID", FieldType::Integer, 0},
    {"EndPeriodCode", FieldType::WideString, 64},
    {"EndDate", FieldType::Date, 0},
    {"BeginPeriod", FieldType::Integer, 0},
    {"EndPeriod", FieldType::Integer, 0},
    {"OnlyIsNode", FieldType::Boolean, 0},
};

// Builds the name of a field, or the tail of a control name, for one side of the range:
// Side(false, "PeriodID") gives "EndPeriodID". Without a suffix the result is "Begin" or "End",
// the fields that hold the account's AcctID.
QString Side(bool begin, const char* suffix = "")
{
    return QLatin1String(begin ? "Begin" : "End") + QLatin1String(suffix);
}

// A null field reads as 0, so callers handle a missing number and a stored 0 with one test.
int Number(const ClientDataSet& record, const QString& name)
{
    const platform::Field& f = record.FieldByName(name);
    return f.IsNull() ? 0 : f.AsInteger();
}

QSpinBox* SpinButton(QWidget* parent, const char* name)
{
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(QLatin1String(name));
    spin->setRange(LevelMin, LevelMax);
    spin->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    // Just wide enough for the arrows: the number itself is shown by the level editor beside it.
    spin->setFixedWidth(18);
    return spin;
}

platform::ui::MaskEdit* LevelEdit(QWidget* parent, const char* name)
{
    auto* edit = new platform::ui::MaskEdit(parent);
    edit->setObjectName(QLatin1String(name));
    // The mask accepts zero to three digits. Zero digits must stay possible so that the editor can
    // be emptied, which ValidateLevels then turns into EmptyLevel.
    edit->SetEditMask(QStringLiteral("[0-9]{0,3}"), platform::ui::MaskKind::RegExpr);
    edit->setFixedWidth(40);
    return edit;
}

} // namespace

TFinGLPrintForm::TFinGLPrintForm(QWidget* parent) : TChildDialogForm(parent)
{
    setObjectName(QStringLiteral("FinGLPrintForm"));
    setWindowTitle(QStringLiteral("科目选择"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    cdsAccounting = CreateClientDataSet(QStringLiteral("cdsAccounting"));
    cdsPeriods = CreateClientDataSet(QStringLiteral("cdsPeriods"));
    cdsPeriods->SetProviderName(QStringLiteral("QX_FINPostingPeriods"));
    // The record comes first because BuildControls binds editors to its fields by name.
    OpenRecord();
    BuildControls();
}

TFinGLPrintForm::~TFinGLPrintForm() = default;

void TFinGLPrintForm::BuildControls()
{
    auto* layout = new QVBoxLayout(this);
    lbTitle = new QLabel(QStringLiteral("批量打印：科目范围选择"), this);
    lbTitle->setObjectName(QStringLiteral("lbTitle"));
    QFont bold = lbTitle->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    lbTitle->setFont(bold);
    layout->addWidget(lbTitle);

    const auto label = [](QWidget* parent, const QString& text) { return new QLabel(text, parent); };

    // "期间范围": begin year and period "至" end year and period.
    auto* periodBox = new QGroupBox(QStringLiteral("期间范围"), this);
    periodBox->setObjectName(QStringLiteral("gbPeriods"));
    periods = new glqueryframes::PeriodInputs(periodBox, glqueryframes::PeriodRules{13, true, false});
    auto* periodRow = new QHBoxLayout(periodBox);
    periodRow->addWidget(periods->edBeginYear);
    periodRow->addWidget(periods->sbBeginYear);
    periodRow->addWidget(label(periodBox, QStringLiteral("年")));
    periodRow->addWidget(periods->edBeginPeriod);
    periodRow->addWidget(periods->sbBeginPeriod);
    periodRow->addWidget(label(periodBox, QStringLiteral("期  至")));
    periodRow->addWidget(periods->edEndYear);
    periodRow->addWidget(periods->sbEndYear);
    periodRow->addWidget(label(periodBox, QStringLiteral("年")));
    periodRow->addWidget(periods->edEndPeriod);
    periodRow->addWidget(periods->sbEndPeriod);
    periodRow->addWidget(label(periodBox, QStringLiteral("期")));
    periodRow->addStretch(1);
    layout->addWidget(periodBox);

    // "科目级次": begin level "至" end level.
    auto* levelBox = new QGroupBox(QStringLiteral("科目级次"), this);
    levelBox->setObjectName(QStringLiteral("gbLevels"));
    edBeginLevels = LevelEdit(levelBox, "edBeginLevels");
    sbBeginLevels = SpinButton(levelBox, "sbBeginLevels");
    edEndLevels = LevelEdit(levelBox, "edEndLevels");
    sbEndLevels = SpinButton(levelBox, "sbEndLevels");
    auto* levelRow = new QHBoxLayout(levelBox);
    levelRow->addWidget(label(levelBox, QStringLiteral("从")));
    levelRow->addWidget(edBeginLevels);
    levelRow->addWidget(sbBeginLevels);
    levelRow->addWidget(label(levelBox, QStringLiteral("级  至")));
    levelRow->addWidget(edEndLevels);
    levelRow->addWidget(sbEndLevels);
    levelRow->addWidget(label(levelBox, QStringLiteral("级")));
    levelRow->addStretch(1);
    layout->addWidget(levelBox);

    // The accounts: code with its picker button, full name read-only.
    auto* accountBox = new QGroupBox(QStringLiteral("科目范围"), this);
    accountBox->setObjectName(QStringLiteral("gbAccounts"));
    auto* accountGrid = new QGridLayout(accountBox);
    // One pass per side builds a row: code editor with button, then the name. The names from Side
    // serve both as field names and, after "ed", as object names, so renaming a record field also
    // renames its control.
    for (const bool begin : {true, false}) {
        auto* code = new platform::ui::ButtonEdit(accountBox);
        code->setObjectName(QStringLiteral("ed") + Side(begin, "Code"));
        code->setFixedWidth(150);
        code->SetDataBinding(cdsAccounting, Side(begin, "Code"));
        auto* name = new platform::ui::TextEdit(accountBox);
        name->setObjectName(QStringLiteral("ed") + Side(begin, "Name"));
        name->SetDataBinding(cdsAccounting, Side(begin, "Name"));
        name->SetReadOnly(true);
        // The name is filled from the chosen account, so tabbing goes past it.
        name->setFocusPolicy(Qt::NoFocus);
        const int row = begin ? 0 : 1;
        accountGrid->addWidget(label(accountBox, begin ? QStringLiteral("开始科目") : QStringLiteral("结束科目")), row, 0);
        accountGrid->addWidget(code, row, 1);
        accountGrid->addWidget(name, row, 2);
        (begin ? edBeginCode : edEndCode) = code;
        (begin ? edBeginName : edEndName) = name;
        connect(code, &platform::ui::CustomEdit::ButtonClick, this, [this, begin] {
            // Reading the picker's fields or writing the record can raise platform::Error. It is
            // caught here because an exception must not travel out of a slot through Qt's event
            // loop.
            try {
                PickAccount(begin);
            } catch (const platform::Error& e) {
                QXUtils::ShowErrorInfo(e.Message());
            }
        });
    }
    accountGrid->setColumnStretch(2, 1);
    layout->addWidget(accountBox);

    // The options.
    ckOnlyIsNode = new platform::ui::CheckBox(this);
    ckOnlyIsNode->setObjectName(QStringLiteral("ckOnlyIsNode"));
    ckOnlyIsNode->setText(QStringLiteral("仅打印明细科目"));
    ckOnlyIsNode->SetDataBinding(cdsAccounting, QStringLiteral("OnlyIsNode"));
    // Of the three options only ckOnlyIsNode is bound to the record. The states of ck1 and ck2
    // exist in the controls alone and have to be read from there.
    ck1 = new QCheckBox(QStringLiteral("不打印无发生额的科目"), this);
    ck1->setObjectName(QStringLiteral("ck1"));
    ck1->setChecked(true);
    ck2 = new QCheckBox(QStringLiteral("不打印无发生额且余额为零的科目"), this);
    ck2->setObjectName(QStringLiteral("ck2"));
    ck2->setChecked(true);
    // Set by hand because ck1 was checked before its toggled signal is connected, so ck1Click does
    // not run for the initial state.
    ck2->setVisible(false);
    auto* options = new QHBoxLayout;
    options->addWidget(ckOnlyIsNode);
    options->addWidget(ck1);
    options->addWidget(ck2);
    options->addStretch(1);
    layout->addLayout(options);
    layout->addStretch(1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOk = ListDialogColumns::CreateButton(this, QStringLiteral("打印预览"), QStringLiteral("btnOk"));
    btnCancel = ListDialogColumns::CreateButton(this, QStringLiteral("取消"), QStringLiteral("btnCancel"));
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);

    // Bound only now that both spin buttons exist, since a change of a level field writes to them.
    // The signals are connected after the binding, so the first display of the values does not
    // count as an edit.
    edBeginLevels->SetDataBinding(cdsAccounting, QStringLiteral("BeginLevels"));
    edEndLevels->SetDataBinding(cdsAccounting, QStringLiteral("EndLevels"));
    for (const bool begin : {true, false}) {
        connect(begin ? edBeginLevels : edEndLevels, &platform::ui::CustomEdit::EditValueChanged, this,
                [this, begin] { ValidateLevels(begin); });
        // The valueChanged signal also fires when code calls setValue. The m_taking test lets
        // through just the changes that do not come from the form's own writes.
        connect(begin ? sbBeginLevels : sbEndLevels, &QSpinBox::valueChanged, this, [this, begin] {
            if (!m_taking)
                SpinLevels(begin);
        });
    }
    connect(ck1, &QCheckBox::toggled, this, [this] { ck1Click(); });
    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    resize(560, 300);
}

void TFinGLPrintForm::OpenRecord()
{
    // Makes repeated calls harmless: the constructor opens the record, and showEvent calls this
    // again without losing values a caller has filled in between.
    if (cdsAccounting->Active())
        return;
    glqueryframes::CreateRecord(*cdsAccounting, RecordFields);
    cdsAccounting->Append();
    for (const auto& [name, value] : {std::pair{"ID", 1}, std::pair{"BeginLevels", 1}, std::pair{"EndLevels", 1},
                                      std::pair{"BeginPeriod", 1}, std::pair{"EndPeriod", 12}})
        cdsAccounting->FieldByName(QLatin1String(name)).SetAsInteger(value);
    cdsAccounting->Post();
    // Folds the inserted row into the base data, so that it does not stand as a pending change.
    cdsAccounting->MergeChangeLog();
    // The events are attached after the initial row is posted. On the constructor's call the spin
    // buttons are still null, and an OnChange raised by the starting levels would use them.
    for (const bool begin : {true, false}) {
        cdsAccounting->FieldByName(Side(begin, "Code")).OnValidate = [this, begin](platform::Field& f) {
            ValidateCode(begin, f);
        };
        cdsAccounting->FieldByName(Side(begin, "Levels")).OnChange = [this, begin](platform::Field& f) {
            // The former value is saved instead of assuming false: when TakeLevel writes the
            // field, m_taking is already true and must still be true after this event returns.
            const bool was = m_taking;
            m_taking = true;
            (begin ? sbBeginLevels : sbEndLevels)->setValue(f.IsNull() ? LevelMin : f.AsInteger());
            m_taking = was;
        };
    }
}

void TFinGLPrintForm::ShowRecord()
{
    const ClientDataSet& r = *cdsAccounting;
    // A year or period the record does not hold takes the inputs' rule
    // for an empty one.
    int beginYear = Number(r, QStringLiteral("BeginYear"));
    // A freshly made record has no years but periods 1 and 12, so it shows period 1 to 12 of the
    // current year. A missing end year follows the begin year, and a missing end period the begin
    // period.
    if (beginYear <= 0)
        beginYear = periods->Today().year();
    int endYear = Number(r, QStringLiteral("EndYear"));
    if (endYear <= 0)
        endYear = beginYear;
    const int beginPeriod = std::max(1, Number(r, QStringLiteral("BeginPeriod")));
    int endPeriod = Number(r, QStringLiteral("EndPeriod"));
    if (endPeriod <= 0)
        endPeriod = beginPeriod;
    periods->SetBegin(beginYear, beginPeriod);
    periods->SetEnd(endYear, endPeriod);
    const bool was = m_taking;
    // Without the flag, showing a level would run SpinLevels and put the record into edit. A
    // missing level is shown as 1 here while the record stays as it is.
    m_taking = true;
    sbBeginLevels->setValue(std::max(LevelMin, Number(r, QStringLiteral("BeginLevels"))));
    sbEndLevels->setValue(std::max(LevelMin, Number(r, QStringLiteral("EndLevels"))));
    m_taking = was;
}

void TFinGLPrintForm::showEvent(QShowEvent* event)
{
    OpenRecord();
    // Needed on show because the period inputs are not bound: they take what the record holds now,
    // and period entries that were never confirmed with OK are replaced.
    ShowRecord();
    ck2->setVisible(!ck1->isChecked());
    TChildDialogForm::showEvent(event);
}

void TFinGLPrintForm::EditRecord()
{
    // Edit is called from browse state only; a record already being edited keeps its pending
    // values.
    if (cdsAccounting->State() == platform::dsBrowse)
        cdsAccounting->Edit();
}

// ------------------------------------------------------------------ levels

void TFinGLPrintForm::TakeLevel(bool begin, int value)
{
    // Covers an emptied editor as well, since Number has turned its null into 0.
    if (value <= 0)
        value = EmptyLevel;
    EditRecord();
    const bool was = m_taking;
    // Keeps the editor's change signal from re-entering ValidateLevels while both ends are
    // written. The spin buttons still follow, because the OnChange events of the fields do not
    // test the flag.
    m_taking = true;
    ClientDataSet& r = *cdsAccounting;
    r.FieldByName(Side(begin, "Levels")).SetAsInteger(value);
    // The other end follows a change that put the range out of order.
    const QString other = Side(!begin, "Levels");
    const int otherValue = Number(r, other);
    // With levels 1 to 1, a begin level of 3 finds the end at 1 < 3 and raises it to 3. With 3 to
    // 5, an end level of 2 finds the begin at 3 > 2 and lowers it to 2. The end just changed wins,
    // and an other end already in order is left alone.
    if (begin ? otherValue < value : otherValue > value)
        r.FieldByName(other).SetAsInteger(value);
    m_taking = was;
}

void TFinGLPrintForm::ValidateLevels(bool begin)
{
    if (m_taking)
        return;
    // The level is read from the record, not from the editor's text.
    TakeLevel(begin, Number(*cdsAccounting, Side(begin, "Levels")));
}

void TFinGLPrintForm::SpinLevels(bool begin)
{
    TakeLevel(begin, (begin ? sbBeginLevels : sbEndLevels)->value());
}

// ------------------------------------------------------------------ accounts

void TFinGLPrintForm::TakeAccount(bool begin, const ClientDataSet* account)
{
    EditRecord();
    const bool was = m_taking;
    // The Code field is among those written. With the flag set, ValidateCode returns at once;
    // otherwise it would look the picked code up again and could refuse it.
    m_taking = true;
    ClientDataSet& r = *cdsAccounting;
    // Pairs of the record's suffix and the account's field; the empty suffix is the account id.
    // ValidateCode fills the same fields apart from Code, so a field added here belongs there too.
    const std::pair<const char*, const char*> copies[] = {
        {"", "AcctID"}, {"Code", "AcctCode"}, {"Name", "FullName"}, {"LevelCode", "LevelCode"}};
    try {
        for (const auto& [suffix, source] : copies) {
            platform::Field& target = r.FieldByName(Side(begin, suffix));
            if (account)
                target.SetValue(account->FieldByName(QLatin1String(source)).Value());
            else
                target.Clear();
        }
    } catch (...) {
        // If the flag stayed set after an exception, later edits of codes and levels would pass
        // without their checks.
        m_taking = was;
        throw;
    }
    m_taking = was;
}

// Runs as the OnValidate event of a Code field, so an exception thrown here refuses the new code.
// The method fills the side's other three fields and leaves Code to the assignment in progress.
void TFinGLPrintForm::ValidateCode(bool begin, platform::Field& field)
{
    if (m_taking)
        return;
    const QString code = field.IsNull() ? QString() : field.AsString().trimmed();
    if (code.isEmpty()) {
        const bool was = m_taking;
        m_taking = true;
        // Id, name and level code go together with the code, so no remains of the former account
        // stay beside an empty code.
        for (const char* suffix : {"", "Name", "LevelCode"})
            cdsAccounting->FieldByName(Side(begin, suffix)).Clear();
        m_taking = was;
        return;
    }
    ClientDataSet& account = LookupAccount(code);
    if (account.IsEmpty()) {
        // The editor keeps the focus for correcting the code.
        QWidget* edit = begin ? edBeginCode : edEndCode;
        // The focus is set from the event loop, after the exception below has ended the current
        // change. With the editor as context object, the call is dropped if the editor is
        // destroyed first.
        QTimer::singleShot(0, edit, [edit] { edit->setFocus(); });
        throw platform::Error(NoSuchAccount);
    }
    const bool was = m_taking;
    m_taking = true;
    cdsAccounting->FieldByName(Side(begin)).SetValue(account.FieldByName(QStringLiteral("AcctID")).Value());
    cdsAccounting->FieldByName(Side(begin, "Name")).SetValue(account.FieldByName(QStringLiteral("FullName")).Value());
    cdsAccounting->FieldByName(Side(begin, "LevelCode"))
        .SetValue(account.FieldByName(QStringLiteral("LevelCode")).Value());
    m_taking = was;
}

QString TFinGLPrintForm::SetAccountCode(bool begin, const QString& code)
{
    EditRecord();
    platform::Field& field = cdsAccounting->FieldByName(Side(begin, "Code"));
    // The assignment triggers ValidateCode, whose refusal arrives as platform::Error and is
    // returned as text, so a caller can fill the record without handling exceptions.
    try {
        if (code.trimmed().isEmpty())
            field.Clear();
        else
            field.SetAsString(code.trimmed());
    } catch (const platform::Error& e) {
        return e.Message();
    }
    return QString();
}

bool TFinGLPrintForm::PickAccount(bool begin)
{
    // Created once with the dialog as parent, then reused by the buttons of both sides.
    if (!m_picker)
        m_picker = TQXCustomForm::Create<TSelAccountingForm>(this);
    m_picker->LeafOnly = false;
    const int result = RunPicker ? RunPicker(*m_picker) : m_picker->exec();
    ClientDataSet* picked = m_picker->cdsData;
    // A cancelled picker, or one without an open, filled dataset, leaves the record untouched.
    if (result != QDialog::Accepted || !picked || !picked->Active() || picked->IsEmpty())
        return false;
    TakeAccount(begin, picked);
    return true;
}

// ------------------------------------------------------------------ OK

TFinGLPrintForm::Refusal TFinGLPrintForm::CheckRange()
{
    ClientDataSet& r = *cdsAccounting;
    // Posts what is still being edited, so the checks below read settled values.
    if (r.State() != platform::dsBrowse)
        r.Post();
    const auto empty = [&r](const char* name) {
        const platform::Field& f = r.FieldByName(QLatin1String(name));
        return f.IsNull() || f.AsString().trimmed().isEmpty();
    };
    // All conditions are evaluated while the table is built, and the loop reports the first failed
    // one in table order. The period entries are tested by their editors' text because they are
    // not bound to the record. Missing input carries error = false and is shown as information; a
    // period that cannot be found carries true.
    const struct {
        bool failed;
        const char16_t* text;
        QWidget* focus;
    } checks[] = {
        {empty("BeginLevels"), u"必须指定批量打印的开始级次。", edBeginLevels},
        {empty("EndLevels"), u"必须指定批量打印的结束级次。", edEndLevels},
        {empty("BeginCode"), u"必须指定批量打印的开始科目。", edBeginCode},
        {empty("EndCode"), u"必须指定批量打印的结束科目。", edEndCode},
        {periods->edBeginYear->text().trimmed().isEmpty(), u"必须指定批量打印的开始年份。", periods->edBeginYear},
        {periods->edBeginPeriod->text().trimmed().isEmpty(), u"必须指定批量打印的开始期间。", periods->edBeginPeriod},
        {periods->edEndYear->text().trimmed().isEmpty(), u"必须指定批量打印的结束年份。", periods->edEndYear},
        {periods->edEndPeriod->text().trimmed().isEmpty(), u"必须指定批量打印的结束期间。", periods->edEndPeriod},
    };
    for (const auto& check : checks)
        if (check.failed)
            return {QString::fromUtf16(check.text), check.focus, false};

    // Both periods by the spin buttons' year and number.
    for (const bool begin : {true, false}) {
        const int year = begin ? periods->BeginYear() : periods->EndYear();
        const int no = begin ? periods->BeginPeriod() : periods->EndPeriod();
        glqueryframes::PostingPeriod p;
        if (!glqueryframes::ReadPeriod(*cdsPeriods, QStringLiteral("TOP 1 WHERE Year = %1 AND No = %2").arg(year).arg(no), p))
            return {begin ? QStringLiteral("输入开始会计期间无效。") : QStringLiteral("输入结束会计期间无效。"),
                    begin ? periods->edBeginYear : periods->edEndYear, true};
        // Needed in each pass, since the Post at its end puts the record back into browse state.
        // The begin side is therefore already stored when the end period turns out not to exist; a
        // later OK writes both again.
        EditRecord();
        r.FieldByName(Side(begin, "Period")).SetAsInteger(p.no);
        r.FieldByName(Side(begin, "Year")).SetAsInteger(p.year);
        r.FieldByName(Side(begin, "PeriodID")).SetAsInteger(p.id);
        r.FieldByName(Side(begin, "Date")).SetValue(p.from);
        r.FieldByName(Side(begin, "PeriodCode")).SetAsString(p.code);
        r.Post();
    }
    return {};
}

void TFinGLPrintForm::btnOkClick()
{
    Refusal refusal;
    try {
        refusal = CheckRange();
    } catch (const platform::Error& e) {
        // Failures raised while posting or reading periods have no control to point to, so the
        // focus stays where it is.
        refusal = {e.Message(), nullptr, true};
    }
    if (refusal.text.isEmpty()) {
        done(QDialog::Accepted);
        return;
    }
    // The focus moves before the message opens, so the user is back at the field in question once
    // it is closed.
    if (refusal.focus)
        refusal.focus->setFocus();
    if (refusal.error)
        QXUtils::ShowErrorInfo(refusal.text);
    else
        QXUtils::ShowInformation(refusal.text);
}

void TFinGLPrintForm::ck1Click()
{
    // Accounts without movement and with a zero balance are a part of those without movement.
    // While ck1 leaves out the larger group, ck2 has nothing to add and is hidden; it keeps its
    // check mark meanwhile.
    ck2->setVisible(!ck1->isChecked());
}
