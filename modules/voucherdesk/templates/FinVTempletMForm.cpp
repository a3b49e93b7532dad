// TFinVTempletMForm: construction, local lists, layout, edit states, header
// handlers and toolbar of the template entry form.

#include "modules/voucherdesk/templates/FinVTempletMForm.h"

#include "client/IQXShell.h"
#include "controls/QXUtils.h"
#include "controls/forms/QXFrameSettings.h"
#include "controls/widgets/QXCtrls.h"
#include "documents/entry/EntryData.h"
#include "framework/QXDllExport.h"
#include "documents/finance/FinAccountingCheckItemMForm.h"
#include "framework/common/masterdata/CodeTableForm.h"
#include "framework/common/masterdata/DefExplanationForm.h"
#include "framework/common/levels/DefLevelForm.h"
#include "modules/voucherdesk/templates/FinVTempletDM.h"
#include "modules/voucherdesk/lines/VoucherFormWidgets.h"
#include "platform/core/Errors.h"
#include "platform/core/Settings.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"
#include "platform/sql/SqlLiteral.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTimer>

using platform::ClientDataSet;
using platform::Field;
using platform::FieldType;
using platform::Variant;
using platform::ui::CheckBox;
using platform::ui::CurrencyEdit;
using platform::ui::DateEdit;
using platform::ui::GridColumn;
using platform::ui::LookupComboBox;
using platform::ui::Memo;
using platform::ui::TextEdit;
using namespace VoucherFormWidgets;

namespace {

constexpr int kHeaderHeight = 81;
constexpr int kBottomHeight = 25;
constexpr int kPanelWidth = 237;
// Two columns of kHeaderColumn (419 + 419 = 838). SplitterMoved halves the body width beyond this
// to get the gap between them, so the two constants have to change together.
constexpr int kHeaderContent = 838;
constexpr int kHeaderColumn = 419;

bool HasRow(const ClientDataSet& ds)
{
    return EntryData::HasRow(ds);
}

// An absent field, a dataset without a row and an empty value all come back as an empty string, so
// callers cannot tell them apart.
QString Text(const ClientDataSet& ds, const char* field)
{
    const Field* f = ds.FindField(QLatin1String(field));
    return f && HasRow(ds) ? f->AsString() : QString();
}

// The frequencies of a recurring template, in list order.
struct FrequencyRow {
    const char* code;
    const char16_t* text;
};
// The codes are also written out as literals in TakesValue, FrequencyChanged and the value rows of
// FillLocalLists; a new frequency with values of its own has to be added there too. The value list
// stores its code in a field one character wide.
constexpr FrequencyRow kFrequencies[] = {
    {"D", u"每天"}, {"W", u"每周"}, {"M", u"每月"}, {"S", u"每季"},
    {"H", u"每半年"}, {"Y", u"每年"}, {"O", u"一次性"}, {"T", u"模板"},
};

// The properties are changed on a local copy, so the new digit count reaches the column through
// SetProperties and not before.
void SetColumnDecimals(GridColumn* column, int digits)
{
    platform::ui::EditorProperties p = column->Properties();
    p.decimalPlaces = digits;
    column->SetProperties(p);
}

// True for the codes that have rows in cdsFrequencyValue; it has to agree with the add calls in
// FillLocalLists, or the value editor opens on an empty list.
bool TakesValue(const QString& frequency)
{
    return frequency == QLatin1String("D") || frequency == QLatin1String("W") || frequency == QLatin1String("M");
}

} // namespace

// ------------------------------------------------------------------ creation

TFinVTempletMForm::TFinVTempletMForm(QWidget* parent)
    : TVoucherEntryFrame({.lookupKind = VoucherAuxEntry::LookupKind::FirstCode,
                          .rowTimerMs = 100,
                          .accountButtonField = "ItAcctCode",
                          .opaqueLineFiller = false,
                          .objectType = TFinVTempletDM::ObjectType,
                          .projectKey = "Project",
                          .lineColumnDecimals = true,
                          .noCellEndEllipsis = true,
                          .balanceHint = u"凭证科目借贷自动找平",
                          .headerHeight = kHeaderHeight,
                          .bottomHeight = kBottomHeight,
                          .docNumCaption = u"编号",
                          .docNumLabelWidth = 40,
                          .docNumX = 196,
                          .docNumWidth = 78,
                          .handWrittenCaption = u"手工编号",
                          .handWrittenWidth = 74,
                          .shareNameWhenCodeHidden = false,
                          .emptyLayoutIsFirst = true,
                          .fitRowsAfterOptions = false,
                          .classEditorWithoutClass = true,
                          .maintainedValueNeedsRow = false,
                          .payMethodCheckedAfterDialog = false,
                          .reloadProvidedListsOnly = false},
                         parent)
{
    setWindowTitle(QStringLiteral("凭证模板"));
    // The module has to exist before BuildForm, because BuildHeader and BuildBottom bind their
    // editors to its cdsEntry.
    CreateDataModule<TFinVTempletDM>();
    cdsPublic = CreateClientDataSet(QStringLiteral("cdsPublic"));
    cdsPublic->SetProviderName(QStringLiteral("QX_FINPostingPeriods"));
    cdsFrequency = CreateClientDataSet(QStringLiteral("cdsFrequency"));
    cdsFrequencyValue = CreateClientDataSet(QStringLiteral("cdsFrequencyValue"));
    // Filled ahead of BuildForm, since BuildBottom binds the two frequency editors to these lists.
    // BuildForm is called in this constructor, not the base's: during base construction the
    // virtual building steps would not yet reach this class's overrides.
    FillLocalLists();
    BuildForm();
}

void TFinVTempletMForm::FinishBuild()
{
    SetFirstControl(edTempletDesc);
}

TFinVTempletMForm::~TFinVTempletMForm()
{
    // The row timer stops first; the dialogs made on first use are freed
    // before the line grid goes.
    ReleaseFrame(true, [this] {
        // A QPointer turns null when its object is destroyed, so a picker that was never opened,
        // or is already gone, makes this delete do nothing.
        delete m_categoryPicker.data();
        delete m_explanationList.data();
        delete m_projectForm.data();
        delete m_payMethodForm.data();
        delete m_checkItemForm.data();
    });
}

// The cast is unchecked and rests on the constructor having created a TFinVTempletDM. DataModule()
// is dereferenced as well, hence the HasModule tests that come first in handlers such as
// NumCaChanged.
TFinVTempletDM& TFinVTempletMForm::TempletDM() const
{
    return static_cast<TFinVTempletDM&>(*DataModule());
}

void TFinVTempletMForm::FillLocalLists()
{
    ClientDataSet& f = *cdsFrequency;
    f.AddField(QStringLiteral("Frequency"), FieldType::String, 8);
    f.AddField(QStringLiteral("FrequencyDesc"), FieldType::String, 32);
    f.CreateDataSet();
    for (const FrequencyRow& row : kFrequencies) {
        f.Append();
        f.FieldByName(QStringLiteral("Frequency")).SetAsString(QLatin1String(row.code));
        f.FieldByName(QStringLiteral("FrequencyDesc")).SetAsString(QString::fromUtf16(row.text));
        f.Post();
    }
    // The appended rows become the dataset's base state instead of staying in the log as pending
    // inserts.
    f.MergeChangeLog();
    f.First();

    ClientDataSet& v = *cdsFrequencyValue;
    // A row number of its own is needed because FrequencyValue repeats: the value 1 occurs under
    // "D", "W" and "M".
    v.AddField(QStringLiteral("RowID"), FieldType::String, 64);
    v.AddField(QStringLiteral("Frequency"), FieldType::String, 1);
    v.AddField(QStringLiteral("FrequencyValue"), FieldType::Integer);
    v.AddField(QStringLiteral("FrequencyValueDesc"), FieldType::String, 32);
    v.CreateDataSet();
    int rowID = 0;
    // rowID is captured by reference, so numbering runs on across the groups: 14 day rows get 1 to
    // 14, the weekdays 15 to 21 and the days of the month 22 to 52.
    const auto add = [&v, &rowID](const char* frequency, int value, const QString& text) {
        v.Append();
        v.FieldByName(QStringLiteral("RowID")).SetAsString(QString::number(++rowID));
        v.FieldByName(QStringLiteral("Frequency")).SetAsString(QLatin1String(frequency));
        v.FieldByName(QStringLiteral("FrequencyValue")).SetAsInteger(value);
        v.FieldByName(QStringLiteral("FrequencyValueDesc")).SetAsString(text);
        v.Post();
    };
    for (int n = 1; n <= 10; ++n)
        add("D", n, QStringLiteral("每隔 %1 天").arg(n));
    // Continues the "D" group after 1 to 10 with a few longer intervals; the numbers in between
    // are not offered.
    for (int n : {15, 30, 45, 60})
        add("D", n, QStringLiteral("每隔 %1 天").arg(n));
    static const char16_t* const weekdays[] = {u"在星期日", u"在星期一", u"在星期二", u"在星期三",
                                               u"在星期四", u"在星期五", u"在星期六"};
    // Sunday comes first in the list but is stored as 7, while Monday to Saturday keep their array
    // index 1 to 6. The index 0 is therefore not a stored value.
    add("W", 7, QString::fromUtf16(weekdays[0]));
    for (int n = 1; n <= 6; ++n)
        add("W", n, QString::fromUtf16(weekdays[n]));
    for (int n = 1; n <= 31; ++n)
        add("M", n, QStringLiteral("在 %1 号").arg(n));
    v.MergeChangeLog();
    // Empty until a frequency is chosen.
    v.SetFilter(QStringLiteral("Frequency = ''"));
    v.SetFiltered(true);
    v.First();
}

void TFinVTempletMForm::BuildToolbar()
{
    // The handlers are lambdas over this, so members such as actEValue are read at the click and
    // not while the row is being built.
    BuildToolbarRow({
        {&sbListForPeriod, "sbListForPeriod", u"百分比模板", u"查询全部百分比记账凭证模板", 72, [this] { FindTemplets(); }},
        {&sbApproveTag, "sbApproveTag", u"经常性记账模板", u"查询全部经常性记账凭证模板", 96, [this] { FindTemplets(); }},
        {&QXSpeedButton1, "QXSpeedButton1", u"选项", u"凭证输入选项设置", 40, [this] { ShowEntryOptions(); }},
        // "=" runs the balancing action (nothing while it is disabled).
        {&btnPH, "btnPH", u"=", u"凭证科目借贷自动找平", 24, [this] { actEValue->trigger(); }},
        {&sbChanged, "sbChanged", u"模板变更", u"变更已审核的记账凭证模板", 64, [this] { ChangeTemplet(); }},
    });
}

void TFinVTempletMForm::BuildHeader()
{
    ClientDataSet* e = &DataModule()->cdsEntry;
    TFinVTempletDM& dm = TempletDM();
    BuildHeaderPanels();

    QWidget* m = plHeaderMid;
    MakeLabel(m, QStringLiteral("模板分类"), "lbVTempletFullName", 0, 1, 68);
    edVTempletFullName = MakeEntryEditor<TextEdit>(m, "edVTempletFullName", e, "VTempletFullName", 72, 1, 316,
                                                   [this](const Variant& typed) {
                                                       // CategoryEntered takes a value it may change, so
                                                       // the typed one is copied first; the copy ends with
                                                       // this lambda.
                                                       Variant value = typed;
                                                       QString errorText;
                                                       bool error = false;
                                                       CategoryEntered(value, errorText, error);
                                                       // A refusal comes back as a flag and a text; it is
                                                       // turned into an exception here so that the editor's
                                                       // entry does not carry on as if accepted.
                                                       if (error)
                                                           throw platform::Error(errorText);
                                                   });
    sbVTempletFullName = MakeButton(m, "sbVTempletFullName", QStringLiteral("..."), QStringLiteral("选择模板分类"), 22);
    // Starts 2 pixels after the category editor (72 + 316 = 388) and ends at 412, the right edge
    // of the description editor below (72 + 340).
    sbVTempletFullName->setGeometry(390, 1, 22, EditorHeight);
    connect(sbVTempletFullName, &TQXSpeedButton::OnClick, this, [this] { CategoryButtonClicked(); });
    MakeLabel(m, QStringLiteral("模板描述"), "lbTempletDesc", 0, 22, 68);
    edTempletDesc = MakeEditor<Memo>(m, "edTempletDesc", e, "TempletDesc", 72, 22, 340);
    edTempletDesc->setFixedHeight(3 * EditorHeight + 2);

    QWidget* r = plHeaderRight;
    // Has to come before the lines below, which use edNumCa and edDocNum.
    BuildNumberEditors();
    // The word's list from the start; the number read only until a
    // hand-written one is asked for.
    BindList(edNumCa, &dm.cdsNumCa, "NumCa", "NumDesc");
    edDocNum->SetReadOnly(true);
    QXFrame::SetTag(edDocNum, -1);
    MakeLabel(r, QStringLiteral("附单据数"), "lbAccesCount", 0, 22, 56);
    edAccesCount = MakeEditor<CurrencyEdit>(r, "edAccesCount", e, "AccesCount", 60, 22, 74);
    edAccesCount->SetDecimalPlaces(0);
    // The grouped format means the editor's text may hold commas, such as "1,200"; eventFilter
    // strips them before converting.
    edAccesCount->SetDisplayFormat(QStringLiteral(",0"));
    sbAccesCount = new QSpinBox(r);
    sbAccesCount->setObjectName(QStringLiteral("sbAccesCount"));
    // Sits flush against the count editor, which ends at 60 + 74 = 134.
    sbAccesCount->setGeometry(134, 22, 16, EditorHeight);
    // The minimum is -1 so that a step down from 0 still raises valueChanged. With an empty editor
    // the spinner stands at 0; one step down gives -1, and AccesCountSpun turns that into a
    // written 0. With a minimum of 0 that step would raise no signal.
    sbAccesCount->setRange(-1, 99999);
    // The spinner's own number is made invisible because edAccesCount beside it shows the count;
    // just the arrows are meant to be seen.
    sbAccesCount->setStyleSheet(QStringLiteral("QSpinBox { color: transparent; background: transparent; border: none; }"));
    // Lets eventFilter copy the editor's number into the spinner when the mouse enters it.
    sbAccesCount->installEventFilter(this);
    connect(sbAccesCount, &QSpinBox::valueChanged, this, [this](int v) { AccesCountSpun(v); });
    MakeLabel(r, QStringLiteral("模板类型"), "lbDocType", 152, 22, 56);
    edDocType = MakeEditor<LookupComboBox>(r, "edDocType", e, "DocType", 212, 22, 140);
    BindList(edDocType, &dm.cdsDocType, "DocType", "DocDesc");
    MakeLabel(r, QStringLiteral("参考 1"), "lbRefInfo1", 0, 43, 56);
    edRefInfo1 = MakeEditor<TextEdit>(r, "edRefInfo1", e, "RefInfo1", 60, 43, 140);
    QXFrame::SetTag(edRefInfo1, 1);
    MakeLabel(r, QStringLiteral("参考 2"), "lbRefInfo2", 204, 43, 44);
    edRefInfo2 = MakeEditor<TextEdit>(r, "edRefInfo2", e, "RefInfo2", 252, 43, 160);
    QXFrame::SetTag(edRefInfo2, 1);
    // The line layout selector: hidden.
    BuildLineLayoutSelector(r, 64);

    connect(edDocType, &LookupComboBox::EditValueChanged, this, [this] { DocTypeChanged(); });
}

void TFinVTempletMForm::BuildBottom()
{
    ClientDataSet* e = &DataModule()->cdsEntry;
    plBottom = MakePanel(plClient, "plBottom");
    // Hidden matches the percentage layout set in FinishShowSetup. DocTypeChanged reads this
    // visibility to learn which layout is in force.
    plBottom->setVisible(false);
    plBottomRMid = MakePanel(plBottom, "plBottomRMid");
    QWidget* f = MakePanel(plBottom, "plBottomLeft");
    f->setGeometry(0, 3, kHeaderColumn, EditorHeight);
    Label62 = MakeLabel(f, QStringLiteral("频率"), "Label62", 0, 0, 68);
    edFrequency = MakeEditor<LookupComboBox>(f, "edFrequency", e, "Frequency", 72, 0, 110);
    BindList(edFrequency, cdsFrequency, "Frequency", "FrequencyDesc");
    edFrequencyValue = MakeEditor<LookupComboBox>(f, "edFrequencyValue", e, "FrequencyValue", 186, 0, 130);
    // The key FrequencyValue is not unique over the whole list; the filter FrequencyChanged sets
    // on the frequency code is what makes a value such as 1 stand for a single row.
    BindList(edFrequencyValue, cdsFrequencyValue, "FrequencyValue", "FrequencyValueDesc");
    plBottomMid = MakePanel(plBottom, "plBottomMid");
    // Shares its starting position with plBottomLeft; PlaceFormParts and SplitterMoved later move
    // it under the right header column.
    plBottomMid->setGeometry(0, 3, kHeaderColumn, EditorHeight);
    MakeLabel(plBottomMid, QStringLiteral("下一个执行日"), "lbNextDate", 0, 0, 96);
    edNextDate = MakeEditor<DateEdit>(plBottomMid, "edNextDate", e, "NextDate", 100, 0, 120);
    // Stays hidden until FrequencyChanged sees a frequency that has a next date.
    plBottomMid->setVisible(false);
    connect(edFrequency, &LookupComboBox::EditValueChanged, this, [this] { FrequencyChanged(); });
    connect(edFrequencyValue, &LookupComboBox::EditValueChanged, this, [this] { FrequencyValueChanged(); });
}

// ------------------------------------------------------------------ show

void TFinVTempletMForm::FinishShowSetup()
{
    // A new template is a percentage one until its type says otherwise.
    ApplyAmountFormats(false);
    // Together with the percentage formats and the hidden recurrence panel this is the start state
    // DocTypeChanged counts on. It touches the formats and this column when the type switches
    // between recurring and not, so the three have to agree here.
    if (GridColumn* group = Column("ItGroupIndex"))
        group->SetVisible(true);
}

void TFinVTempletMForm::ShowModule(bool& canShow)
{
    TVoucherEntryFrame::ShowModule(canShow);
    plHeaderMid->move(0, 0);
    ArrangeFrame();
    FitGridRows();
}

// Can be called repeatedly with the same argument: decimals and formats are simply set again, and
// the caption suffix is added or removed when its presence does not fit the type. If either amount
// column is missing, nothing is changed.
void TFinVTempletMForm::ApplyAmountFormats(bool recurring)
{
    const QXFrame::TSysValues& sys = QXDllExport::SysValues;
    const QXFrame::TSysDecimal& dec = QXDllExport::SysDecimal;
    const int digits = recurring ? sys.CurDigit : dec.Percent;
    const QString format = recurring ? sys.CurFormat : dec.RatesFormat;
    GridColumn* debit = Column("ItDebit");
    GridColumn* credit = Column("ItCredit");
    if (!debit || !credit)
        return;
    for (GridColumn* c : {debit, credit}) {
        SetColumnDecimals(c, digits);
        // An empty system format leaves the column's present formats in place; the decimals set
        // above still apply.
        if (!format.isEmpty()) {
            c->SetDisplayFormat(format);
            c->SetSummaryFormat(format);
        }
    }
    // The debit caption alone decides for both columns, so the two captions have to be changed
    // together. "Debit" becomes "Debit %", and a second percentage call then finds the mark and
    // adds nothing.
    const bool marked = debit->Caption().contains(u'%');
    if (!recurring && !marked) {
        debit->SetCaption(debit->Caption() + QStringLiteral(" %"));
        credit->SetCaption(credit->Caption() + QStringLiteral(" %"));
    } else if (recurring && marked) {
        // chopped(2) takes off exactly the space and percent sign appended above: "Debit %"
        // becomes "Debit" again.
        debit->SetCaption(debit->Caption().chopped(2));
        credit->SetCaption(credit->Caption().chopped(2));
    }
}

// ------------------------------------------------------------------ layout

void TFinVTempletMForm::PlaceFormParts(const FrameWidths&, int, int, int spareHalf)
{
    // The recurrence panel follows the header's columns: frequency under
    // the left column, the next date under the right one.
    plBottomRMid->setGeometry(kHeaderColumn, 0, std::max(0, spareHalf), kBottomHeight);
    // With spareHalf 50 the filler covers 419 to 469 and the next date starts at 469; a negative
    // spareHalf counts as 0 and the date starts at 419.
    plBottomMid->move(plBottomRMid->x() + plBottomRMid->width(), 3);
}

void TFinVTempletMForm::SplitterMoved()
{
    // Nothing to lay out while the form is closing or before the body panel exists.
    if (Closing() || !plClient)
        return;
    spRight->move(plRight->x() - 1 - spRight->width(), spRight->y());
    // Half of the width beyond the two header columns: a body of 1038 pixels gives a gap of (1038
    // - 838) / 2 = 100. Below 838 the gap is 0, and the right column keeps its place after the
    // left one instead of overlapping it.
    const int rmid = std::max(0, (plClient->width() - kHeaderContent) / 2);
    plHeaderRMid->setGeometry(plHeaderMid->x() + plHeaderMid->width() + 1, 0, rmid, kHeaderHeight);
    plHeaderRight->move(plHeaderRMid->x() + plHeaderRMid->width(), 0);
    // The same gap goes into the recurrence panel, so that the next date keeps following the right
    // header column. The filler is resized first because the next line reads its width.
    plBottomRMid->resize(rmid, kBottomHeight);
    plBottomMid->move(plBottomRMid->x() + plBottomRMid->width(), 3);
}

int TFinVTempletMForm::SplitterStartWidth(QWidget* splitter) const
{
    // Any splitter other than spLeft counts as the right one, here and in SplitterDragged.
    return splitter == spLeft ? plLeft->width() : plRight->width();
}

void TFinVTempletMForm::SplitterDragged(QWidget* splitter, int sideWidth)
{
    // A hidden side panel counts as width 0, which also leaves its splitter allowance out of the
    // sum below. The dragged side is held at 1 or more, so it is not mistaken for a hidden one.
    int left = plLeft->isVisible() ? plLeft->width() : 0;
    int right = plRight->isVisible() ? plRight->width() : 0;
    (splitter == spLeft ? left : right) = std::max(1, sideWidth);
    // Six pixels go with a left panel and four with a right one. In a form 1000 wide with sides of
    // 200 and 150 the body gets 1000 - 150 - 206 - 4 = 640, above the limit of 237 + 160 = 397,
    // and the drag is taken.
    const int central = width() - right - (left > 0 ? left + 6 : 0) - (right > 0 ? 4 : 0);
    if (central >= kPanelWidth + 160) {
        PlaceFrame({.central = central, .left = left, .right = right});
        // Runs after PlaceFrame, because it works from the new position of plRight and the new
        // width of plClient.
        SplitterMoved();
    }
}

bool TFinVTempletMForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == sbAccesCount && event->type() == QEvent::Enter) {
        // The spin button takes the number shown in its editor.
        const QSignalBlocker block(sbAccesCount);
        // Taken on mouse entry so that the next click steps from the number on screen, even one
        // typed by hand. The signal blocker keeps this synchronising from reaching AccesCountSpun,
        // which would write to the editor.
        const QString text = edAccesCount->EditText().trimmed();
        // Empty text counts as 0, and so does text that is no number, since toInt returns 0 on
        // failure. "1,200" becomes 1200.
        sbAccesCount->setValue(text.isEmpty() ? 0 : QLocale::c().toInt(QString(text).remove(u',')));
    }
    // The enter event is passed on rather than consumed, so the spinner still handles it itself.
    return TVoucherEntryFrame::eventFilter(watched, event);
}

bool TFinVTempletMForm::event(QEvent* event)
{
    const bool handled = TVoucherEntryFrame::event(event);
    // The null test covers events that arrive before BuildHeaderPanels has run. The base handles
    // the event first and its result is returned unchanged.
    if (event->type() == QEvent::WindowActivate && plHeaderMid)
        plHeaderMid->move(0, 0);
    return handled;
}

// ------------------------------------------------------------------ state

void TFinVTempletMForm::UpdateState()
{
    TVoucherEntryFrame::UpdateState();
    // May be called before the module or the header editors exist; the base's part has run by
    // then.
    if (!HasModule() || !edDocNum)
        return;
    TFinVTempletDM& dm = TempletDM();
    const ClientDataSet& e = dm.cdsEntry;
    // 1. Balancing follows the voucher word's writability.
    btnPH->setEnabled(EditorWritable(edNumCa));
    // 2. A saved template shown read-only may be changed with full right.
    sbChanged->setEnabled(dm.AccessLevel() == 1 && !EditorWritable(edTempletDesc) && HasRow(e));
    // 3. The number.
    SetDocNumEditable();
    // 4. A source document shows its name and reference.
    const bool named = !Text(e, "ObjName").isEmpty();
    ClientDataSet* entry = &dm.cdsEntry;
    // Both outcomes set the binding explicitly, so moving from a template with an ObjName to one
    // without puts the editors back on RefInfo1 and RefInfo2.
    edRefInfo1->SetDataBinding(entry, named ? QStringLiteral("ObjName") : QStringLiteral("RefInfo1"));
    edRefInfo2->SetDataBinding(entry, named ? QStringLiteral("BaseRef") : QStringLiteral("RefInfo2"));
    // 5. The attachment count follows the number editor.
    const bool numberWritable = EditorWritable(edDocNum);
    SetEditorWritable(edAccesCount, numberWritable);
    sbAccesCount->setEnabled(numberWritable);
    {
        const QSignalBlocker block(sbAccesCount);
        sbAccesCount->setValue(edAccesCount->EditText().trimmed().isEmpty() ? 0 : edAccesCount->EditText().toInt());
    }
    // 6. The detail panel, then the type's layout.
    RefreshLinePanel();
    if (sbItemEnter)
        sbItemEnter->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    DocTypeChanged();
    // 7. The references of a source document stay as they are.
    if (EditMode() == emInsert) {
        SetEditorWritable(edRefInfo1, !named);
        SetEditorWritable(edRefInfo2, !named);
    }
}

// ------------------------------------------------------------------ header handlers

void TFinVTempletMForm::HandWrittenClicked()
{
    SetDocNumEditable();
    // The writability is settled first, then the focus moves. A box ticked while the form is
    // hidden, or one being cleared, changes the writability alone.
    if (cbHandWrtten->isChecked() && isVisible())
        edDocNum->setFocus();
}

void TFinVTempletMForm::NumCaChanged()
{
    if (!HasModule())
        return;
    const Variant v = edNumCa->EditValue();
    // An emptied word is not passed on, so the template's numbering is left as it stands.
    if (!v.IsNull() && !v.IsEmpty())
        TempletDM().NumCaChanged(v.ToInt());
}

void TFinVTempletMForm::DocTypeChanged()
{
    // plBottom is tested because UpdateState or the type editor may call this before BuildBottom
    // has made the panel.
    if (!HasModule() || !plBottom)
        return;
    const Variant type = edDocType->EditValue();
    const QString docType = type.IsNull() || type.IsEmpty() ? QString() : type.ToString();
    const bool recurring = docType == QLatin1String("02");
    // isVisibleTo asks whether the panel would show if plClient did, so the comparison also holds
    // while the form itself is hidden. With isVisible a recurring type would look like a change on
    // every call made then. The costly relayout runs just on a real switch.
    if (recurring != plBottom->isVisibleTo(plClient)) {
        plBottom->setVisible(recurring);
        Label62->setVisible(recurring);
        if (GridColumn* group = Column("ItGroupIndex"))
            group->SetVisible(!recurring);
        ApplyAmountFormats(recurring);
        ArrangeFrame();
        FitGridRows();
    }
    // An empty type gets the percentage layout but is not handed to the module. A given type is
    // passed on even when the layout did not switch, as between two non-recurring types, and the
    // detail panel is rebuilt after it.
    if (!docType.isEmpty()) {
        TempletDM().SetDocType(docType);
        RefreshLinePanel();
    }
}

void TFinVTempletMForm::FrequencyChanged()
{
    if (!HasModule())
        return;
    const Variant v = edFrequency->EditValue();
    const QString f = v.IsNull() || v.IsEmpty() ? QString() : v.ToString();
    // Narrows the value list to the chosen code: "W" leaves the seven weekday rows, while "Y" has
    // none.
    cdsFrequencyValue->SetFilter(QStringLiteral("Frequency = ") + platform::sql::QuotedLiteral(f));
    cdsFrequencyValue->SetFiltered(true);
    if (f.isEmpty()) {
        SetEditorWritable(edFrequencyValue, false);
        plBottomMid->setVisible(false);
        return;
    }
    TempletDM().SetFrequency(f);
    // Frequency "T" is the one code that goes without a next execution date.
    plBottomMid->setVisible(f != QLatin1String("T"));
    // Needs both a code with values and state code 1: "M" in state 1 opens the editor, "Y" keeps
    // it read only in any state.
    SetEditorWritable(edFrequencyValue, TakesValue(f) && TempletDM().StateCode() == 1);
}

void TFinVTempletMForm::FrequencyValueChanged()
{
    if (!HasModule())
        return;
    const Variant v = edFrequencyValue->EditValue();
    // The list holds integers but the module is handed the value as text, so 15 arrives as "15".
    // An empty value is ignored.
    if (!v.IsNull() && !v.IsEmpty())
        TempletDM().SetFrequencyValue(Variant(v.ToString()));
}

void TFinVTempletMForm::CategoryButtonClicked()
{
    // The type editor's writability stands in for that of the record: when it is read only, the
    // category cannot be picked either.
    if (!HasModule() || !EditorWritable(edDocType))
        return;
    // Made at the first click and kept for later ones; the group and title are set once, whereas
    // InitialID below is set before each showing.
    if (!m_categoryPicker) {
        auto* picker = TQXCustomForm::Create<TDefLevelForm>(this);
        picker->GroupID = 21;
        picker->Title = QStringLiteral("凭证模板分类");
        m_categoryPicker = picker;
    }
    TDefLevelForm& picker = *m_categoryPicker;
    ClientDataSet& e = TempletDM().cdsEntry;
    picker.InitialID = Text(e, "VTempletID");
    const bool ok = RunModal(picker) == QDialog::Accepted;
    ClientDataSet& tree = *picker.cdsData;
    // The record's own ID is kept unless the dialog was accepted on a tree with rows. After a
    // cancel the copy below therefore works with the category the record already had.
    QString id = Text(e, "VTempletID");
    if (ok && tree.Active() && !tree.IsEmpty())
        id = tree.FieldByName(QStringLiteral("ID")).AsString();
    // A record already in insert or edit state is left in it; calling Edit is needed just from
    // browse, before the fields are written.
    if (e.State() == platform::dsBrowse)
        e.Edit();
    // Locate also moves the tree's cursor to the row, which the lambda below relies on when it
    // reads the source fields.
    const bool found = tree.Active() && !id.isEmpty() && tree.Locate(QStringLiteral("ID"), Variant(id));
    // One found flag serves the five fields, so they come from the same tree row or are cleared
    // together, and no mix of two categories can arise.
    const auto take = [&](const char* target, const char* source) {
        Field& f = e.FieldByName(QLatin1String(target));
        if (found)
            f.SetValue(tree.FieldByName(QLatin1String(source)).Value());
        else
            f.Clear();
    };
    take("VTempletID", "ID");
    take("VTempletCode", "Code");
    take("VTempletName", "Name");
    take("VTempletFullName", "FullName");
    take("VLevelCode", "LevelCode");
}

// Without a module the arguments stay untouched, so the caller's error flag keeps the false it
// started with.
void TFinVTempletMForm::CategoryEntered(Variant& value, QString& errorText, bool& error)
{
    if (HasModule())
        TempletDM().SetTempletCategory(value, errorText, error);
}

void TFinVTempletMForm::AccesCountSpun(int value)
{
    if (!EditorWritable(edAccesCount))
        return;
    const int count = std::max(0, value);
    // A step down from 0 arrives as -1 and is put back to 0. The blocker stops this correction
    // from calling the method again.
    if (count != value) {
        const QSignalBlocker block(sbAccesCount);
        sbAccesCount->setValue(count);
    }
    edAccesCount->SetEditText(QString::number(count));
    // SetEditText changes the shown text; posting then commits it the way a typed number would be.
    edAccesCount->PostEditValue();
}

// ------------------------------------------------------------------ toolbar

void TFinVTempletMForm::FindTemplets()
{
    if (HasModule())
        TempletDM().FindWithText(QStringLiteral("ApproveTag = 0"));
}

void TFinVTempletMForm::EntryOptionsTaken()
{
    // The lines shown again under the options, the grid redrawn.
    TFinVTempletDM& dm = TempletDM();
    // The rollback objects restore the two flags on every way out, exceptions included. They are
    // set before the begin and end pair so that the refresh runs under them.
    const QScopedValueRollback<bool> loading(dm.Loading, true);
    const QScopedValueRollback<bool> handlers(dm.FieldGuard, false);
    dm.BeginEndItemUpdate(true);
    dm.BeginEndItemUpdate(false);
    grdItem->viewport()->update();
}

void TFinVTempletMForm::ChangeTemplet()
{
    // Checked again here although UpdateState disables the button without full right, since the
    // method is public and can be called without it.
    if (!HasModule() || TempletDM().AccessLevel() != 1)
        return;
    TempletDM().BeginTempletChange();
    // Without a shell the change still begins in the module; just the states of the two shell
    // actions are not touched.
    if (IQXShell* shell = QXDllExport::ShellIntf) {
        shell->SetActionState(QStringLiteral("sbEnter"), true, true);
        shell->SetActionState(QStringLiteral("sbSave"), false, true);
    }
}
