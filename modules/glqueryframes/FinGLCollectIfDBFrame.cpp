/*
 * Builds the filter row of the account summary and turns its inputs into SQL condition fragments.
 * The constructor creates the data sets and controls. InitFrame then fills the lists and appends
 * the single row of cdsWhere, which the handlers update as the user works. Currency and the root
 * check box are bound to that row, while levels and voucher numbers are copied by hand through
 * TakeLevels, ShowLevels and TakeNumbers. ResolvePeriods writes the period fields, and Conditions
 * gathers the row, the fragments and the display texts for the owner. Posting state and checked
 * words are read straight from their controls.
 */
#include "modules/glqueryframes/FinGLCollectIfDBFrame.h"

#include "client/ShellText.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/QXDllExport.h"
#include "framework/common/VoucherNumberRule.h"
#include "modules/glqueryframes/GLAccountPopup.h"
#include "modules/glqueryframes/GLFrameFields.h"
#include "modules/glqueryframes/GLFrameLists.h"
#include "modules/glqueryframes/GLFrameStyles.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/CheckListEdit.h"
#include "platform/ui/Editors.h"
#include "platform/ui/EditStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <tuple>

using platform::ClientDataSet;
using platform::FieldType;
using platform::Variant;

using glqueryframes::Guard;
using glqueryframes::Label;
using glqueryframes::Number;
using glqueryframes::Text;

namespace {

// The condition record of the account summary, in its order. DocCaStr
// holds the checked words' texts joined, which outgrow a short field when
// many words are checked.
const glqueryframes::RecordField kRecord[] = {
    {"DataType", FieldType::Integer, 0},           {"BeginLevels", FieldType::Integer, 0},
    {"EndLevels", FieldType::Integer, 0},          {"BeginAcctID", FieldType::Integer, 0},
    {"EndAcctID", FieldType::Integer, 0},          {"BeginAcctType", FieldType::Integer, 0},
    {"EndAcctType", FieldType::Integer, 0},        {"BeginLevelCode", FieldType::WideString, 50},
    {"EndLevelCode", FieldType::WideString, 50},   {"BeginAcctCode", FieldType::WideString, 60},
    {"EndAcctCode", FieldType::WideString, 60},    {"BeginCurrCode", FieldType::WideString, 8},
    {"BeginAcctDC", FieldType::WideString, 1},     {"BeginPeriodID", FieldType::Integer, 0},
    {"EndPeriodID", FieldType::Integer, 0},        {"BeginPeriodCode", FieldType::WideString, 32},
    {"EndPeriodCode", FieldType::WideString, 32},  {"BeginDate", FieldType::DateTime, 0},
    {"EndDate", FieldType::DateTime, 0},           {"CurrCode", FieldType::WideString, 8},
    {"CurrName", FieldType::WideString, 64},       {"OnlyIsNode", FieldType::Boolean, 0},
    {"BeingTag", FieldType::Boolean, 0},           {"BeingBalanceTag", FieldType::Boolean, 0},
    {"IsOffsetting", FieldType::Boolean, 0},       {"DueTag", FieldType::Boolean, 0},
    {"Frozen", FieldType::Boolean, 0},             {"ACItemFormat", FieldType::WideString, 256},
    {"DocTypeStr", FieldType::WideString, 64},     {"DocCaStr", FieldType::WideMemo, 0},
    {"BeginNum", FieldType::Integer, 0},           {"EndNum", FieldType::Integer, 0},
    {"NotShowRoot", FieldType::Boolean, 0},
};

// These texts are both the rows of the drop-down list and the values AcctWhere compares with the
// shown text, so list and comparison must keep using the same constants. kAllDocs matches neither
// comparison and therefore adds no condition.
const QString kAllDocs = QStringLiteral("所有凭证");
const QString kPosted = QStringLiteral("已登帐凭证");
const QString kUnposted = QStringLiteral("未登帐凭证");

// Shared by the spin buttons' range and the cap in TakeLevels, so typing and stepping end at the
// same highest level.
constexpr int kLevelMax = 10;

// Narrow enough to serve as a pair of arrows; the level itself is read in the line edit beside it,
// which the valueChanged handler fills.
QSpinBox* LevelSpin(QWidget* parent, const char* name)
{
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(QLatin1String(name));
    spin->setRange(1, kLevelMax);
    spin->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    spin->setFixedWidth(18);
    return spin;
}

// The pattern accepts zero digits on purpose: QLineEdit emits editingFinished only for acceptable
// input, so an emptied field still reports and is read as 0. Callers must keep the digit count
// within int: nine digits give at most 999999999, whereas a ten-digit text can overflow, and toInt
// then returns 0.
QLineEdit* DigitsEdit(QWidget* parent, const char* name, int digits, int width)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,%1}").arg(digits)), edit));
    edit->setFixedWidth(width);
    return edit;
}

} // namespace

TFinGLCollectIfDBFrame::TFinGLCollectIfDBFrame(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FinGLCollectIfDBFrame"));
    cdsWhere = new ClientDataSet(QStringLiteral("cdsWhere"));
    // Only configured here; InitFrame assigns the connection and opens it.
    cdsNumCa = new ClientDataSet(QStringLiteral("cdsNumCa"));
    cdsNumCa->SetProviderName(QStringLiteral("QX_BMListNumCa"));
    cdsNumCa->SetCommandText(QStringLiteral("WHERE ObjType = 2101 ORDER BY ObjType,SortNo,NumCa"));
    cdsPeriods = glqueryframes::NewPeriodList();
    cdsCur = glqueryframes::NewCurrencyList();
    cdsDocType = new ClientDataSet(QStringLiteral("cdsDocType"));
    cdsDocType->AddField(QStringLiteral("DocType"), FieldType::WideString, 16);
    cdsDocType->CreateDataSet();
    for (const QString& t : {kAllDocs, kPosted, kUnposted})
        cdsDocType->AppendRecord({Variant(t)});
    cdsDocType->MergeChangeLog();
    cdsDocType->First();
    glqueryframes::MakeEditStyles(*this, escWrite, escRead);
    // Comes last because the controls take cdsCur, cdsDocType and the edit styles, which must
    // exist by then.
    BuildControls();
}

TFinGLCollectIfDBFrame::~TFinGLCollectIfDBFrame()
{
    // The editors are child widgets and are destroyed by the QWidget base after this body has run.
    // They are detached first so that none still refers to a data set deleted below.
    edCur->SetDataBinding(nullptr, QString());
    edCur->SetListDataSet(nullptr);
    edDocType->SetListDataSet(nullptr);
    ckNotShowRoot->SetDataBinding(nullptr, QString());
    delete cdsWhere;
    delete cdsNumCa;
    delete cdsPeriods;
    delete cdsCur;
    delete cdsDocType;
}

void TFinGLCollectIfDBFrame::BuildControls()
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(3);

    edBeginLevels = DigitsEdit(this, "edBeginLevels", 2, 24);
    sbBeginLevels = LevelSpin(this, "sbBeginLevels");
    edEndLevels = DigitsEdit(this, "edEndLevels", 2, 24);
    sbEndLevels = LevelSpin(this, "sbEndLevels");

    edCur = glqueryframes::CurrencyEdit(this, cdsCur, escWrite);
    edCur->setFixedWidth(110);
    edCur->SetDropDownRows(18);
    edCur->SetListStyle(platform::ui::ListStyle::FixedList);

    edDocType = new platform::ui::LookupComboBox(this);
    edDocType->setObjectName(QStringLiteral("edDocType"));
    edDocType->setFixedWidth(100);
    edDocType->SetListDataSet(cdsDocType);
    edDocType->SetKeyFieldNames(QStringLiteral("DocType"));
    edDocType->SetListFieldNames(QStringLiteral("DocType"));
    edDocType->SetShowListHeader(false);
    edDocType->SetListStyle(platform::ui::ListStyle::FixedList);
    edDocType->SetStyleController(escWrite);
    edDocType->SetEditValue(Variant(kAllDocs));

    edCa = new platform::ui::CheckListEdit(this);
    edCa->setObjectName(QStringLiteral("edCa"));
    edCa->setFixedWidth(110);
    edCa->SetDropDownRows(16);
    edCa->SetStyleController(escWrite);

    edBeginNum = DigitsEdit(this, "edBeginNum", 9, 48);
    edEndNum = DigitsEdit(this, "edEndNum", 9, 48);

    ckNotShowRoot = new platform::ui::CheckBox(QStringLiteral("不显示总分类"), this);
    ckNotShowRoot->setObjectName(QStringLiteral("ckNotShowRoot"));

    periods = std::make_unique<glqueryframes::PeriodInputs>(this, glqueryframes::PeriodRules{60, false});

    btnRefresh = glqueryframes::MakeRefreshButton(this);

    row->addWidget(Label(this, QStringLiteral("科目级次"), "lbLevels"));
    row->addWidget(edBeginLevels);
    row->addWidget(sbBeginLevels);
    row->addWidget(Label(this, QStringLiteral("至"), "lbLevelsTo"));
    row->addWidget(edEndLevels);
    row->addWidget(sbEndLevels);
    row->addSpacing(6);
    periods->AddTo(*row);
    row->addSpacing(6);
    row->addWidget(Label(this, QStringLiteral("货币"), "lbCur"));
    row->addWidget(edCur);
    row->addWidget(Label(this, QStringLiteral("凭证范围"), "lbDocType"));
    row->addWidget(edDocType);
    row->addWidget(Label(this, QStringLiteral("凭证字"), "lbCa"));
    row->addWidget(edCa);
    row->addWidget(Label(this, QStringLiteral("凭证号"), "lbNum"));
    row->addWidget(edBeginNum);
    row->addWidget(Label(this, QStringLiteral("至"), "lbNumTo"));
    row->addWidget(edEndNum);
    row->addWidget(ckNotShowRoot);
    row->addWidget(btnRefresh);
    row->addStretch(1);

    // Wires both level pairs with the same code; the flag tells TakeLevels which end of the range
    // changed. The structured bindings are passed on through init-captures because C++17 lambdas
    // cannot capture them directly.
    for (const auto& [edit, spin, begin] : {std::tuple{edBeginLevels, sbBeginLevels, true}, {edEndLevels, sbEndLevels, false}}) {
        connect(edit, &QLineEdit::editingFinished, this, [this, side = begin] { Guard(this, [this, side] { TakeLevels(side); }); });
        // m_showing is set while ShowLevels moves the spin boxes; without the test, showing the
        // record would write back into it.
        connect(spin, &QSpinBox::valueChanged, this, [this, line = edit, side = begin](int value) {
            if (m_showing)
                return;
            Guard(this, [this, line, side, value] {
                // The text must be set before TakeLevels, which reads the line edit and not the
                // spin box.
                line->setText(QString::number(value));
                TakeLevels(side);
            });
        });
    }
    // Leaving either field takes both numbers, since TakeNumbers reads the two edits together.
    for (QLineEdit* e : {edBeginNum, edEndNum})
        connect(e, &QLineEdit::editingFinished, this, [this] { Guard(this, [this] { TakeNumbers(); }); });
    connect(edCur, &platform::ui::CustomEdit::EditValueChanged, this, [this] { Guard(this, [this] { CurrencyChanged(); }); });
    connect(btnRefresh, &TQXSpeedButton::OnClick, this, [this] { btnRefreshClick(); });
}

// ---- initialisation ----------------------------------------------------------------

void TFinGLCollectIfDBFrame::InitFrame()
{
    // While Initializing is set, TakeLevels and CurrencyChanged return at once, so filling and
    // binding the controls neither changes the levels nor asks the owner for a refresh.
    const glqueryframes::FlagScope busy(Initializing, false);
    glqueryframes::FillParent(*this);
    glqueryframes::InitStyles(*this, *escWrite, *escRead, palette().color(QPalette::WindowText));

    // The GL voucher's words, unchecked, in the list's order.
    if (!cdsNumCa->Active()) {
        // Opened on the first call only; later calls reuse the rows and just rebuild the check
        // list.
        cdsNumCa->SetRemoteServer(QXDllExport::ShellConnection);
        cdsNumCa->Open();
    }
    // Item n of the check list must stay row n of cdsNumCa, because CheckedWords turns a checked
    // index straight into a row index. Skipping or sorting entries here would select the wrong
    // words.
    edCa->ClearItems();
    for (cdsNumCa->First(); !cdsNumCa->Eof(); cdsNumCa->Next())
        edCa->AddItem(Text(*cdsNumCa, "NumDesc"));
    cdsNumCa->First();

    periods->SetCurrentPeriod(*cdsPeriods);

    glqueryframes::OpenCurrencies(*cdsCur);

    // The bound controls let go of cdsWhere before its structure is created anew, and are bound
    // again once the new row is posted. This also lets InitFrame run more than once.
    edCur->SetDataBinding(nullptr, QString());
    ckNotShowRoot->SetDataBinding(nullptr, QString());
    glqueryframes::CreateRecord(*cdsWhere, kRecord);
    cdsWhere->Append();
    glqueryframes::SetConditionDefaults(*cdsWhere, false, 1, 1);
    cdsWhere->FieldByName(QStringLiteral("NotShowRoot")).SetValue(Variant(true));
    // Zero is also what TakeNumbers reads from an empty edit, so untouched number fields compare
    // equal to the row and cause no write.
    cdsWhere->FieldByName(QStringLiteral("BeginNum")).SetValue(Variant(0));
    cdsWhere->FieldByName(QStringLiteral("EndNum")).SetValue(Variant(0));
    cdsWhere->Post();
    edCur->SetDataBinding(cdsWhere, QStringLiteral("CurrCode"));
    ckNotShowRoot->SetDataBinding(cdsWhere, QStringLiteral("NotShowRoot"));
    // The level controls have no data binding, so the defaults have to be copied into them
    // explicitly.
    ShowLevels();
}

// ---- levels ------------------------------------------------------------------------------

void TFinGLCollectIfDBFrame::ShowLevels()
{
    // The earlier state is restored at the end instead of false, so a call made while the flag is
    // already set does not clear it too soon.
    const bool was = m_showing;
    m_showing = true;
    const int b = Number(*cdsWhere, "BeginLevels");
    const int e = Number(*cdsWhere, "EndLevels");
    edBeginLevels->setText(QString::number(b));
    edEndLevels->setText(QString::number(e));
    sbBeginLevels->setValue(b);
    sbEndLevels->setValue(e);
    m_showing = was;
}

// Takes the typed level in the same way as leaving the field does, but without Guard around it.
void TFinGLCollectIfDBFrame::ValidateBeginLevels()
{
    TakeLevels(true);
}

void TFinGLCollectIfDBFrame::ValidateEndLevels()
{
    TakeLevels(false);
}

void TFinGLCollectIfDBFrame::TakeLevels(bool begin)
{
    if (Initializing || !cdsWhere->Active())
        return;
    const QLineEdit* edit = begin ? edBeginLevels : edEndLevels;
    // Typed text is capped at kLevelMax before it is handed over: "12" becomes "10", and an empty
    // field becomes "0". TakeLevel works on the record, and ShowLevels afterwards replaces the
    // typed text with what the record then holds.
    glqueryframes::TakeLevel(*cdsWhere, begin, QString::number(std::min(edit->text().trimmed().toInt(), kLevelMax)));
    glqueryframes::PostRecord(*cdsWhere);
    ShowLevels();
}

// ---- currency, numbers, refresh ------------------------------------------------------------

void TFinGLCollectIfDBFrame::CurrencyChanged()
{
    // Rebinding the currency edit in InitFrame can change its value, and that must not start a
    // refresh.
    if (Initializing)
        return;
    if (OnRefresh)
        OnRefresh(true);
}

// Const although it writes the row, because only the pointer cdsWhere belongs to the frame's const
// state; AcctWhere, itself const, depends on this.
void TFinGLCollectIfDBFrame::TakeNumbers() const
{
    if (!cdsWhere->Active())
        return;
    const int b = edBeginNum->text().trimmed().toInt();
    const int e = edEndNum->text().trimmed().toInt();
    // Equal numbers leave the row untouched. The null tests are needed beside the comparison so
    // that a null field is still written, for example as 0 when its edit is empty.
    if (Number(*cdsWhere, "BeginNum") == b && Number(*cdsWhere, "EndNum") == e &&
        !cdsWhere->FieldByName(QStringLiteral("BeginNum")).IsNull() && !cdsWhere->FieldByName(QStringLiteral("EndNum")).IsNull())
        return;
    glqueryframes::EditRecord(*cdsWhere);
    cdsWhere->FieldByName(QStringLiteral("BeginNum")).SetValue(Variant(b));
    cdsWhere->FieldByName(QStringLiteral("EndNum")).SetValue(Variant(e));
    cdsWhere->Post();
}

void TFinGLCollectIfDBFrame::btnRefreshClick()
{
    if (OnRefresh)
        OnRefresh(true);
}

// ---- periods and fragments -------------------------------------------------------------

void TFinGLCollectIfDBFrame::ResolvePeriods()
{
    // Must run first, as the lookup below uses the EndPeriodID it leaves in the record. If that
    // period is not found, EndDate stays as this call left it.
    glqueryframes::ResolvePeriods(*periods, *cdsPeriods, *cdsWhere);
    // The summary's end date is the last day of its end period.
    glqueryframes::PostingPeriod end;
    if (glqueryframes::ReadPeriod(*cdsPeriods, QStringLiteral("WHERE PeriodID = %1").arg(Number(*cdsWhere, "EndPeriodID")), end)) {
        glqueryframes::EditRecord(*cdsWhere);
        cdsWhere->FieldByName(QStringLiteral("EndDate")).SetValue(end.to);
    }
    // Runs whether or not the period was found. The row is not posted here; AcctWhere calls
    // PostRecord before it reads the voucher numbers.
    glqueryframes::EditRecord(*cdsWhere);
}

// Returns the NumCa values of the checked words. An empty list, whether nothing is checked or the
// list is not open, means no restriction by word in AcctWhere.
QList<int> TFinGLCollectIfDBFrame::CheckedWords() const
{
    QList<int> ids;
    if (!cdsNumCa->Active())
        return ids;
    const platform::Field* numCa = cdsNumCa->FindField(QStringLiteral("NumCa"));
    if (!numCa)
        return ids;
    for (int index : edCa->CheckedIndexes()) {
        // An index beyond the loaded rows is skipped and not looked up.
        if (index < cdsNumCa->RecordCount())
            ids.append(cdsNumCa->ValueAt(index, numCa->Index()).ToInt());
    }
    return ids;
}

// The summary's @AcctWhere (the voucher numbers taken into the record first).
QString TFinGLCollectIfDBFrame::AcctWhere() const
{
    // Each part is joined with AND only if there is already text, so any combination of filters
    // gives a well-formed fragment. All documents, ALLCUR, no checked word and an empty number
    // range leave it empty.
    QString text;
    const QString docType = edDocType->EditText();
    if (docType == kPosted)
        text = QStringLiteral("TV.DueTag = 1");
    else if (docType == kUnposted)
        text = QStringLiteral("TV.DueTag = 0");

    const QString curr = Text(*cdsWhere, "CurrCode");
    // ALLCUR stands for no currency restriction; any other code becomes an equality test placed in
    // front of the posting test.
    if (curr != u"ALLCUR") {
        const QString test = QStringLiteral("TB.ItCur = ") + ShellText::Quoted(curr);
        text = text.isEmpty() ? test : test + QStringLiteral(" AND ") + text;
    }

    // The parentheses keep the alternatives together, since AND binds tighter than OR in SQL. With
    // words 3 and 5 checked, the part is "(TV.NumCa = 3 OR TV.NumCa = 5) "; without them, word 5
    // would bypass the currency and posting tests.
    const QList<int> words = CheckedWords();
    if (!words.isEmpty()) {
        QStringList list;
        for (int id : words)
            list << QStringLiteral("TV.NumCa = %1").arg(id);
        const QString joined = list.join(QStringLiteral(" OR "));
        text = text.isEmpty() ? QStringLiteral("(") + joined + QStringLiteral(") ")
                              : text + QStringLiteral(" AND (") + joined + QStringLiteral(") ");
    }

    // Pending changes are posted first, because TakeNumbers returns early when the numbers are
    // unchanged and would then leave them unposted. TakeNumbers itself picks up digits typed in a
    // field that has not yet been left.
    glqueryframes::PostRecord(*cdsWhere);
    TakeNumbers();
    const QString range = VoucherNumberRule::RangeText(QStringLiteral("TV.DocNum"), Number(*cdsWhere, "BeginNum"),
                                                   Number(*cdsWhere, "EndNum"));
    if (!range.isEmpty())
        text = text.isEmpty() ? range : text + QStringLiteral(" AND ") + range + u' ';
    // The leading AND lets the fragment follow an existing condition directly. With only posted
    // vouchers chosen and no other filter, the result is " AND TV.DueTag = 1"; with no filter at
    // all it stays empty.
    if (!text.isEmpty())
        text = QStringLiteral(" AND ") + text;
    return text;
}

glqueryframes::FrameConditions TFinGLCollectIfDBFrame::Conditions() const
{
    glqueryframes::FrameConditions c;
    c.query.record = cdsWhere;
    // Posts the row and updates its numbers as a side effect, so it stands before the level fields
    // are read.
    c.query.acctWhere = AcctWhere();
    // Both bounds are inclusive and come from the record, not from the edits: levels 1 and 3 give
    // "Levels >= 1 AND Levels <= 3".
    c.levelWhere = QStringLiteral("Levels >= %1 AND Levels <= %2")
                       .arg(Number(*cdsWhere, "BeginLevels"))
                       .arg(Number(*cdsWhere, "EndLevels"));
    // The following texts are what the controls display, as opposed to the codes and ids used in
    // the conditions.
    c.currName = edCur->DisplayText();
    c.docTypesText = edDocType->EditText();
    c.wordsText = edCa->Text();
    glqueryframes::ReadShownPeriods(*periods, c);
    return c;
}
