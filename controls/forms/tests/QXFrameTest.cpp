/*
 * Tests the common form base through small forms built in code: controls are created as children,
 * AfterConstruction gives them their looks, and the test then reads the controls back. The looks
 * come from the QXFrame globals, so a test assigns these before it constructs the form or calls
 * AfterConstruction, and the FormTest fixture restores them. Later tests cover what a form does
 * once it is running: edit modes that switch editors between a read and a write style, the
 * attached grid with its no-data hint and nested updates, and the preview of keys. Datasets are
 * local or fed by stub servers, so no real server is needed. The last tests check the helpers for
 * number text, cell drawing and grid layout by themselves.
 */
#include "controls/forms/QXFrame.h"

#include "FormTestUtil.h"
#include "controls/widgets/QXCtrls.h"
#include "controls/widgets/QXExtCtrls.h"
#include "controls/widgets/QXStdCtrls.h"
#include "platform/core/Errors.h"
#include "platform/data/AppServer.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/FieldDefs.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/EditStyle.h"
#include "platform/ui/Editors.h"
#include "platform/ui/ErrorReport.h"

#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace platform::ui;
using platform::ClientDataSet;
using platform::FieldType;
using platform::Variant;
using platform::VariantArray;

namespace {

// A form whose hooks count their calls.
class ProbeForm : public TQXCustomForm {
public:
    using TQXCustomForm::TQXCustomForm;
    // Tests compare these counters with exact numbers, so an extra call fails as surely as a
    // missing one.
    int updateStateCalls = 0;
    int relayoutCalls = 0;
    int initFormCalls = 0;
    // The three overrides do not call the base, so whatever the base would do in these hooks does
    // not happen in a ProbeForm.
    void UpdateState() override { ++updateStateCalls; }
    void Relayout(int) override { ++relayoutCalls; }
    void InitForm() override { ++initFormCalls; }
};

// One open local dataset with a few typed fields and rows.
void FillDataSet(ClientDataSet& ds, int rows = 2)
{
    // The order of the definitions is the order of the values in AppendRecord below; a new field
    // has to be added in both places.
    ds.GetFieldDefs().Add(QStringLiteral("PartCode"), FieldType::String, 20);
    ds.GetFieldDefs().Add(QStringLiteral("ItDesc"), FieldType::String, 40);
    ds.GetFieldDefs().Add(QStringLiteral("ItNum"), FieldType::Integer);
    ds.GetFieldDefs().Add(QStringLiteral("Amount"), FieldType::Currency);
    ds.GetFieldDefs().Add(QStringLiteral("DocDate"), FieldType::DateTime);
    ds.GetFieldDefs().Add(QStringLiteral("Done"), FieldType::Boolean);
    ds.GetFieldDefs().Add(QStringLiteral("Remark"), FieldType::Memo);
    ds.CreateDataSet();
    // Row i holds the code P and i, the number i + 1 and the amount 1.5 * i: the second row is P1,
    // 2 and 1.5. With rows = 0 the dataset is open but empty, which the no-data hint test uses.
    for (int i = 0; i < rows; ++i)
        ds.AppendRecord(VariantArray{Variant(QStringLiteral("P%1").arg(i)), Variant(QStringLiteral("item")),
                                     Variant(i + 1), Variant(1.5 * i), Variant(), Variant(false), Variant()});
}

QLabel* NewLabel(QWidget* parent, const QString& text, QRect geometry)
{
    // The geometry is set by hand and the label is in no layout, because the looks move only such
    // labels.
    auto* label = new QLabel(text, parent);
    label->setGeometry(geometry);
    return label;
}

// ---- edit modes -----------------------------------------------------------------

struct EditorSet {
    // One editor of each kind that the edit modes deal with. The parent form owns them; this
    // struct only holds the pointers and may be copied freely.
    ButtonEdit* button;
    CurrencyEdit* currency;
    DateEdit* date;
    LookupComboBox* lookup;
    MaskEdit* mask;
    PopupEdit* popup;
    Memo* memo;
    TimeEdit* time;
    CheckBox* check;
    QList<QWidget*> All() const
    {
        return {button, currency, date, lookup, mask, popup, memo, time, check};
    }
};

// Makes the editors as direct children of the parent. A null dataset leaves them all unbound,
// which matters because some kinds are restyled only when bound. The tag goes to every editor of
// the set.
EditorSet MakeEditors(QWidget* parent, ClientDataSet* ds, int tag)
{
    EditorSet e{new ButtonEdit(parent), new CurrencyEdit(parent), new DateEdit(parent),
                new LookupComboBox(parent), new MaskEdit(parent), new PopupEdit(parent),
                new Memo(parent), new TimeEdit(parent), new CheckBox(parent)};
    if (ds) {
        e.button->SetDataBinding(ds, QStringLiteral("PartCode"));
        e.currency->SetDataBinding(ds, QStringLiteral("Amount"));
        e.date->SetDataBinding(ds, QStringLiteral("DocDate"));
        e.lookup->SetDataBinding(ds, QStringLiteral("ItNum"));
        e.mask->SetDataBinding(ds, QStringLiteral("PartCode"));
        e.popup->SetDataBinding(ds, QStringLiteral("ItDesc"));
        e.memo->SetDataBinding(ds, QStringLiteral("Remark"));
        e.time->SetDataBinding(ds, QStringLiteral("DocDate"));
        e.check->SetDataBinding(ds, QStringLiteral("Done"));
    }
    for (QWidget* w : e.All())
        QXFrame::SetTag(w, tag);
    return e;
}

// The check box is not a CustomEdit and has to be sorted out first. Everything else is cast
// without a check, so a caller may pass only check boxes and CustomEdit descendants.
bool ReadOnlyOf(QWidget* w)
{
    if (auto* c = qobject_cast<CheckBox*>(w))
        return c->ReadOnly();
    return static_cast<CustomEdit*>(w)->ReadOnly();
}

// Same precondition as ReadOnlyOf. The result is null for an editor that has not been given a
// style, and tests use that to see which editors were left out.
EditStyle* StyleOf(QWidget* w)
{
    if (auto* c = qobject_cast<CheckBox*>(w))
        return c->StyleController();
    return static_cast<CustomEdit*>(w)->StyleController();
}

using EditModeTest = FormTest;

// The table spells out the rule: modes 0 and 1 make nothing writable, mode 2 only editors with tag
// 1, and mode 3 everything except tag -1. Tag 5, for instance, is read-only in mode 2 and writable
// in mode 3.
TEST_F(EditModeTest, WritabilityByModeAndTag)
{
    const struct {
        int mode;
        int tag;
        bool writable;
    } cases[] = {
        {0, 0, false}, {0, 1, false}, {0, -1, false},
        {1, 0, false}, {1, 1, false}, {1, -1, false},
        {2, 0, false}, {2, 1, true},  {2, -1, false}, {2, 5, false},
        {3, 0, true},  {3, 1, true},  {3, -1, false}, {3, 5, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " tag " << c.tag);
        ProbeForm form;
        ClientDataSet* ds = form.CreateClientDataSet();
        FillDataSet(*ds);
        const EditorSet e = MakeEditors(&form, ds, c.tag);
        form.AfterConstruction();
        // From another mode, so that every case restyles.
        form.SetEditMode(c.mode == 1 ? 2 : 1);
        form.SetEditMode(c.mode);
        for (QWidget* w : e.All()) {
            SCOPED_TRACE(w->metaObject()->className());
            // Read-only state and style must change together, otherwise an editor would look
            // writable while refusing input, or the reverse.
            EXPECT_EQ(ReadOnlyOf(w), !c.writable);
            EditStyle* style = StyleOf(w);
            ASSERT_NE(style, nullptr);
            // Check boxes get the looks on the button-face colour.
            const EditStyle* expected = c.writable ? form.GetWriteStyle() : form.GetReadStyle();
            // Only the border is compared for every kind, since a check box has a controller other
            // than the form's two; the other editors must share the very same style object,
            // checked below.
            EXPECT_EQ(style->BorderStyle(), expected->BorderStyle());
            if (qobject_cast<CheckBox*>(w)) {
                EXPECT_EQ(style->Color(), QXCommon::ToQColor(clBtnFace));
                // Check boxes are also disabled when not writable, which the other editors are not
                // checked for.
                EXPECT_EQ(w->isEnabled(), c.writable);
            } else {
                EXPECT_EQ(style, expected);
            }
        }
        EXPECT_EQ(form.EditMode(), c.mode);
    }
}

TEST_F(EditModeTest, SameModeRestylesNothingButCallsUpdateState)
{
    ProbeForm form;
    ClientDataSet* ds = form.CreateClientDataSet();
    FillDataSet(*ds);
    auto* edit = new ButtonEdit(&form);
    edit->SetDataBinding(ds, QStringLiteral("PartCode"));
    form.AfterConstruction();
    form.SetEditMode(3);
    // The count is 1 after one mode change, so AfterConstruction itself did not call UpdateState.
    EXPECT_EQ(form.updateStateCalls, 1);
    EXPECT_FALSE(edit->ReadOnly());

    // Undoes by hand what mode 3 set. If the repeated call restyled anything, the editor would
    // become writable again and get its controller back.
    edit->SetReadOnly(true);
    edit->SetStyleController(nullptr);
    form.SetEditMode(3);
    EXPECT_EQ(form.updateStateCalls, 2);
    EXPECT_TRUE(edit->ReadOnly());
    EXPECT_EQ(edit->StyleController(), nullptr);
}

TEST_F(EditModeTest, WhichEditorsEachModeRestyles)
{
    // InitEditMode takes the plain button, date, mask and popup edits as
    // well; SetEditMode leaves them; memo and time only when bound; a plain
    // text edit never.
    ProbeForm form;
    ClientDataSet* ds = form.CreateClientDataSet();
    FillDataSet(*ds);
    const EditorSet bound = MakeEditors(&form, ds, 0);
    // A second set without a dataset, so that bound and unbound editors of each kind can be
    // compared on the same form.
    const EditorSet plain = MakeEditors(&form, nullptr, 0);
    auto* text = new TextEdit(&form);
    text->SetDataBinding(ds, QStringLiteral("PartCode"));
    // Two views that differ only in the no-data text: this one keeps the stock text, the other is
    // given its own.
    platform::ui::GridView* view = (new Grid(&form))->CreateView();
    platform::ui::GridView* hinted = (new Grid(&form))->CreateView();
    hinted->SetNoDataText(QStringLiteral("无数据"));
    form.AfterConstruction();

    form.InitEditMode(3);
    // Unlike SetEditMode, InitEditMode does not call the UpdateState hook.
    EXPECT_EQ(form.updateStateCalls, 0);
    for (QWidget* w : bound.All())
        EXPECT_EQ(StyleOf(w), qobject_cast<CheckBox*>(w) ? StyleOf(w) : form.GetWriteStyle()) << w->metaObject()->className();
    // Memo and time are left out of this list because they get a style only when bound; the two
    // checks after the loop cover them.
    const QList<QWidget*> initPlain = {plain.button, plain.currency, plain.date, plain.lookup, plain.mask,
                                       plain.popup, plain.check};
    for (QWidget* w : initPlain)
        EXPECT_NE(StyleOf(w), nullptr) << w->metaObject()->className();
    EXPECT_EQ(StyleOf(plain.memo), nullptr);
    EXPECT_EQ(StyleOf(plain.time), nullptr);
    EXPECT_EQ(text->StyleController(), nullptr);
    // The views' stock no-data text gives way to a blank; an own one stays.
    EXPECT_EQ(view->NoDataText(), QStringLiteral(" "));
    EXPECT_EQ(hinted->NoDataText(), QStringLiteral("无数据"));

    form.SetEditMode(1);
    for (QWidget* w : bound.All())
        EXPECT_TRUE(ReadOnlyOf(w)) << w->metaObject()->className();
    // Of the unbound editors, these three follow SetEditMode.
    for (QWidget* w : {static_cast<QWidget*>(plain.lookup), static_cast<QWidget*>(plain.currency),
                       static_cast<QWidget*>(plain.check)})
        EXPECT_TRUE(ReadOnlyOf(w)) << w->metaObject()->className();
    // These four were made writable by InitEditMode(3) and must still be so, because SetEditMode
    // passes over them when they are unbound.
    for (QWidget* w : {static_cast<QWidget*>(plain.button), static_cast<QWidget*>(plain.date),
                       static_cast<QWidget*>(plain.mask), static_cast<QWidget*>(plain.popup)})
        EXPECT_FALSE(ReadOnlyOf(w)) << w->metaObject()->className();
    EXPECT_FALSE(text->ReadOnly());
}

TEST_F(EditModeTest, DateAndCurrencyEditorsChangeWithTheMode)
{
    ProbeForm form;
    ClientDataSet* ds = form.CreateClientDataSet();
    FillDataSet(*ds);
    auto* date = new DateEdit(&form);
    date->SetDataBinding(ds, QStringLiteral("DocDate"));
    // Switched on here so that the checks below prove that the mode change switches it off.
    date->SetShowTime(true);
    auto* money = new CurrencyEdit(&form);
    // A currency format; while the editor is unbound the looks leave it in place, so the number
    // format expected below must come from the mode change.
    money->SetDisplayFormat(QStringLiteral("￥,0.00;-￥,0.00"));
    form.AfterConstruction();
    // Bound only after the looks: the edit-mode change still applies.
    money->SetDataBinding(ds, QStringLiteral("Amount"));
    // Set after the looks for the same reason: the looks turn it off too, and only a later change
    // can show that SetEditMode does so as well.
    money->SetLeftAlignmentOnEditing(true);
    // With tag 0 the editors are read-only in mode 2, so the date editor also loses its drop-down
    // button.
    form.SetEditMode(2);
    EXPECT_FALSE(date->ShowButton());
    EXPECT_FALSE(date->ShowTime());
    EXPECT_FALSE(date->SaveTime());
    EXPECT_EQ(money->DecimalPlaces(), 6);
    EXPECT_EQ(money->DisplayFormat(), QStringLiteral(",#.00####;-,#.00####"));
    EXPECT_FALSE(money->LeftAlignmentOnEditing());
}

TEST_F(EditModeTest, DesignStyleControllersAreAdopted)
{
    ProbeForm form;
    auto* read = new EditStyle(&form);
    // The form finds its two controllers by object name, escRead and escWrite; the names are part
    // of the contract between a form's design and the base.
    read->setObjectName(QStringLiteral("escRead"));
    auto* write = new EditStyle(&form);
    write->setObjectName(QStringLiteral("escWrite"));
    // Without one of the two names a controller is not adopted, but it still gets common looks: no
    // border and no hot tracking.
    auto* other = new EditStyle(&form);
    other->SetHotTrack(true);
    form.AfterConstruction();
    EXPECT_EQ(form.GetReadStyle(), read);
    EXPECT_EQ(form.GetWriteStyle(), write);
    EXPECT_EQ(read->BorderStyle(), EditBorderStyle::Single);
    EXPECT_EQ(read->Color(), QXCommon::ToQColor(clBtnFace));
    EXPECT_EQ(write->Color(), QXCommon::ToQColor(clWindow));
    EXPECT_EQ(write->ButtonStyle(), EditButtonStyle::Simple);
    EXPECT_EQ(write->ButtonTransparency(), ButtonTransparency::WhenInactive);
    EXPECT_EQ(other->BorderStyle(), EditBorderStyle::None);
    EXPECT_FALSE(other->HotTrack());

    // A created controller is freed when a design one replaces it.
    ProbeForm second;
    // A QPointer turns null when its object is deleted, so it shows that the replaced controller
    // was freed without touching freed memory.
    QPointer<EditStyle> created = second.GetReadStyle();
    auto* adopted = new EditStyle(&second);
    second.SetReadStyle(adopted);
    EXPECT_TRUE(created.isNull());
    EXPECT_EQ(second.GetReadStyle(), adopted);
    // The adopted controller takes over the settings font as well.
    EXPECT_EQ(adopted->Font().family(), QXFrame::CFontName);
}

// ---- looks ------------------------------------------------------------------------

using LooksTest = FormTest;

TEST_F(LooksTest, LabelsMoveTakeFontColourAndItemWord)
{
    // The globals are set before the form exists. The word 物料 replaces 存货 in captions, and labels
    // move up by 3 pixels.
    QXFrame::CTLabelPosSize = 3;
    QXFrame::PartNameCaption = QStringLiteral("物料");
    ProbeForm form;
    QLabel* moved = NewLabel(&form, QStringLiteral("存货编码"), QRect(10, 50, 80, 17));
    // A label with only blanks is not moved, and neither is the one below with a height of 10.
    QLabel* blank = NewLabel(&form, QStringLiteral("  "), QRect(10, 80, 80, 17));
    QLabel* small = NewLabel(&form, QStringLiteral("短"), QRect(10, 110, 80, 10));
    auto* qx = new TQXLabel(&form);
    // Auto-size is switched off so that the caption and font set later do not change the geometry
    // under test.
    qx->SetAutoSize(false);
    qx->setGeometry(100, 50, 80, 17);
    // The item word twice in a row, to show that a single occurrence is replaced.
    qx->SetCaption(QStringLiteral("存货存货"));
    QXFrame::SetTag(qx, 1);
    QLabel* high = NewLabel(&form, QStringLiteral("高亮"), QRect(10, 140, 80, 17));
    QXFrame::SetTag(high, 2);
    QLabel* keep = NewLabel(&form, QStringLiteral("存货"), QRect(10, 170, 80, 17));
    // Opts the label out of every look: text, position and font all have to survive.
    QXFrame::SetTag(keep, QXFrame::NoLooksTag);
    QFont big = keep->font();
    big.setPointSize(12);
    QLabel* large = NewLabel(&form, QStringLiteral("大字"), QRect(10, 200, 80, 20));
    large->setFont(big);
    keep->setFont(QFont(QStringLiteral("Courier"), 8));
    // The layout places this label, so the looks must not move it, though its text still changes.
    auto* layout = new QVBoxLayout(new QWidget(&form));
    QLabel* laidOut = new QLabel(QStringLiteral("存货"));
    layout->addWidget(laidOut);
    const QRect laidOutBefore = laidOut->geometry();
    form.AfterConstruction();

    // 50 - 3 = 47.
    EXPECT_EQ(moved->y(), 47);
    EXPECT_EQ(moved->text(), QStringLiteral("物料编码"));
    EXPECT_EQ(blank->y(), 80);
    EXPECT_EQ(small->y(), 110);
    EXPECT_EQ(qx->y(), 47);
    EXPECT_EQ(qx->Caption(), QStringLiteral("物料存货"));   // the first word only
    // The tag selects the text colour: 1 gives the hot-light colour and 2 the highlight colour.
    EXPECT_EQ(qx->palette().color(QPalette::WindowText), QXCommon::ToQColor(clHotLight));
    EXPECT_EQ(high->palette().color(QPalette::WindowText), QXCommon::ToQColor(clHighlight));
    EXPECT_EQ(moved->font().family(), QXFrame::CFontName);
    // Size 12 > 10: two pixels taller and two higher, after the move.
    EXPECT_EQ(large->geometry(), QRect(10, 200 - 3 - 2, 80, 22));
    EXPECT_EQ(keep->text(), QStringLiteral("存货"));
    EXPECT_EQ(keep->y(), 170);
    EXPECT_EQ(keep->font().family(), QStringLiteral("Courier"));
    EXPECT_EQ(laidOut->text(), QStringLiteral("物料"));
    EXPECT_EQ(laidOut->geometry(), laidOutBefore);
}

TEST_F(LooksTest, ItemWordStaysWhenItIsTheSystemWord)
{
    ProbeForm form;
    QLabel* label = NewLabel(&form, QStringLiteral("存货编码"), QRect(0, 0, 80, 17));
    auto* check = new CheckBox(QStringLiteral("存货停用"), &form);
    auto* panel = new TQXPanel(&form);
    panel->SetCaption(QStringLiteral("存货"));
    form.AfterConstruction();
    // The system word and the configured word are the same here, so captions stay as written.
    EXPECT_EQ(label->text(), QStringLiteral("存货编码"));
    EXPECT_EQ(check->text(), QStringLiteral("存货停用"));

    // Affects only the form constructed next; the first form already has its looks and is not
    // touched again.
    QXFrame::PartNameCaption = QStringLiteral("商品");
    ProbeForm other;
    auto* check2 = new CheckBox(QStringLiteral("存货停用"), &other);
    auto* panel2 = new TQXPanel(&other);
    panel2->SetCaption(QStringLiteral("存货信息"));
    other.AfterConstruction();
    // The same replacement reaches check boxes and panels, not just labels.
    EXPECT_EQ(check2->text(), QStringLiteral("商品停用"));
    EXPECT_EQ(panel2->Caption(), QStringLiteral("商品信息"));
}

TEST_F(LooksTest, ButtonsAndPanelsTakeBorderSettings)
{
    // 9 differs from the default 5 and from the bit buttons' 6, so a mix-up of the two settings
    // would show.
    QXFrame::CSpeedFadeVale = 9;
    QXFrame::CBtnBorderWidth = 2;
    QXFrame::CPanelFadeVale = 7;
    ProbeForm form;
    auto* speed = new TQXSpeedButton(&form);
    auto* bit = new TQXBitBtn(&form);
    bit->setGeometry(0, 0, 75, 25);
    QFont f = bit->font();
    // A font of 13 points is too large for the button height of 25, and the looks raise it to 28.
    f.setPointSize(13);
    bit->setFont(f);
    auto* plainPanel = new TQXPanel(&form);       // width 3, fade 4
    auto* taggedPanel = new TQXPanel(&form);
    QXFrame::SetTag(taggedPanel, 1);
    auto* flatPanel = new TQXPanel(&form);
    // A panel without a border is meant to stay without one; the looks leave its fade value at 4
    // too.
    flatPanel->BorderShape()->SetBorderWidth(0);
    auto* keptButton = new TQXSpeedButton(&form);
    QXFrame::SetTag(keptButton, QXFrame::NoLooksTag);
    form.AfterConstruction();

    EXPECT_TRUE(speed->BorderShape()->DrawLine());
    EXPECT_EQ(speed->BorderShape()->FadeVale(), 9);
    EXPECT_EQ(speed->BorderShape()->BorderWidth(), 2);
    EXPECT_TRUE(bit->BorderShape()->DrawLine());
    EXPECT_EQ(bit->BorderShape()->FadeVale(), 6);   // CBtnFadeVale, not the speed buttons' value
    EXPECT_EQ(bit->BorderShape()->BorderWidth(), 2);
    EXPECT_EQ(bit->height(), 28);
    EXPECT_EQ(plainPanel->BorderShape()->BorderWidth(), 2);
    EXPECT_EQ(plainPanel->BorderShape()->FadeVale(), 3);
    // The panel fade setting goes to the tagged panel only; the untagged one gets 3.
    EXPECT_EQ(taggedPanel->BorderShape()->FadeVale(), 7);
    EXPECT_EQ(flatPanel->BorderShape()->BorderWidth(), 0);
    EXPECT_EQ(flatPanel->BorderShape()->FadeVale(), 4);
    // The opted-out button keeps its stock values: no line and fade 4.
    EXPECT_FALSE(keptButton->BorderShape()->DrawLine());
    EXPECT_EQ(keptButton->BorderShape()->FadeVale(), 4);
}

TEST_F(LooksTest, GridViewsColumnsAndGrids)
{
    // Each of these differs from the default (23, 20, off, on), so the stock values of a view
    // cannot satisfy the checks.
    QXFrame::CGridHeaderHeight = 25;
    QXFrame::CGridDataRowHeight = 23;
    QXFrame::CGridIndicator = true;
    QXFrame::CCellHints = false;
    QXFrame::PartCodeCaption = QStringLiteral("物料编码");
    QXFrame::PartDescCaption = QStringLiteral("物料名称");
    ProbeForm form;
    ClientDataSet* ds = form.CreateClientDataSet();
    FillDataSet(*ds);
    auto* grid = new Grid(&form);
    // Turned off on purpose; the looks have to turn it on again.
    grid->SetNativeStyle(false);
    platform::ui::GridView* first = grid->CreateView();
    first->SetDataSet(ds);
    GridColumn* code = first->CreateColumn(QStringLiteral("PartCode"));
    GridColumn* desc = first->CreateColumn(QStringLiteral("ItDesc"));
    // Field names are matched without regard to case: itnum is found as ItNum here and PARTCODE as
    // PartCode below.
    GridColumn* num = first->CreateColumn(QStringLiteral("itnum"));
    auto* ownStyle = new GridStyle(&form);
    num->SetStyle(ownStyle);
    auto* grid2 = new Grid(&form);
    BandedGridView* banded = grid2->CreateBandedView();
    banded->SetDataSet(ds);
    GridColumn* code2 = banded->CreateColumn(QStringLiteral("PARTCODE"));
    code2->SetBand(banded->CreateBand(QStringLiteral("存货")));
    auto* kept = new Grid(&form);
    // Grid and view carry separate tags, so both are opted out. Being created last, they would
    // otherwise become the form's grid and view.
    QXFrame::SetTag(kept, QXFrame::NoLooksTag);
    platform::ui::GridView* keptView = kept->CreateView();
    QXFrame::SetTag(keptView, QXFrame::NoLooksTag);
    form.AfterConstruction();

    // A banded view is a view like any other here, so both kinds must pass the same checks.
    for (platform::ui::GridView* v : {first, static_cast<platform::ui::GridView*>(banded)}) {
        EXPECT_EQ(v->HeaderHeight(), 25);
        EXPECT_EQ(v->DataRowHeight(), 23);
        EXPECT_TRUE(v->ShowIndicator());
        EXPECT_FALSE(v->CellHints());
        EXPECT_TRUE(v->CellEndEllipsis());
        EXPECT_TRUE(v->HeaderEndEllipsis());
        EXPECT_EQ(v->Style(platform::ui::GridView::Background), form.GetGridStyle());
        ASSERT_NE(v->Style(platform::ui::GridView::Content), nullptr);
        EXPECT_EQ(v->Style(platform::ui::GridView::Content)->Font().family(), QXFrame::CFontName);
        EXPECT_NE(v->Style(platform::ui::GridView::Header), nullptr);
        EXPECT_NE(v->Style(platform::ui::GridView::Footer), nullptr);
    }
    EXPECT_EQ(banded->BandHeaderHeight(), 25);
    EXPECT_TRUE(banded->BandHeaderEndEllipsis());
    EXPECT_EQ(code->Caption(), QStringLiteral("物料编码"));
    EXPECT_EQ(desc->Caption(), QStringLiteral("物料名称"));
    EXPECT_EQ(code2->Caption(), QStringLiteral("物料编码"));
    // A column with a style of its own takes the form's column style (Tag 8).
    ASSERT_NE(num->Style(), nullptr);
    // The column's own style object is replaced, not edited, while a column that had no style
    // keeps none.
    EXPECT_NE(num->Style(), ownStyle);
    EXPECT_EQ(QXFrame::Tag(num->Style()), 8);
    EXPECT_EQ(code->Style(), nullptr);
    EXPECT_EQ(form.PartCodeColumn(), code2);   // the last one
    EXPECT_EQ(form.ItemNoColumn(), num);
    // The last Tag-0 view and grid are the form's.
    EXPECT_EQ(form.GridView(), banded);
    EXPECT_EQ(form.GridControl(), grid2);
    EXPECT_TRUE(grid->NativeStyle());
    // 23 is the stock header height; the configured 25 did not reach this view.
    EXPECT_EQ(keptView->HeaderHeight(), 23);
    EXPECT_FALSE(keptView->ShowIndicator());

    // Column size changes reach Relayout unless the form kind is 2.
    first->Columns(0)->SetWidth(first->Columns(0)->Width() + 10);
    EXPECT_EQ(form.relayoutCalls, 1);
    code2->SetWidth(code2->Width() + 10);
    EXPECT_EQ(form.relayoutCalls, 2);
    form.SetFormKind(2);
    // The signal still fires, but a form of kind 2 ignores it and the count stays at 2.
    first->Columns(0)->SetWidth(first->Columns(0)->Width() + 10);
    EXPECT_EQ(form.relayoutCalls, 2);
}

TEST_F(LooksTest, PartDescCaptionFallsBackToPartDesc)
{
    QXFrame::PartDescCaption = QStringLiteral("物料名称");
    ProbeForm form;
    auto* grid = new Grid(&form);
    platform::ui::GridView* view = grid->CreateView();
    view->CreateColumn(QStringLiteral("PartCode"));
    // The view has no ItDesc column, so the item name caption goes to PartDesc instead.
    GridColumn* desc = view->CreateColumn(QStringLiteral("PartDesc"));
    platform::ui::GridView* other = (new Grid(&form))->CreateView();
    GridColumn* lonely = other->CreateColumn(QStringLiteral("PartDesc"));
    lonely->SetCaption(QStringLiteral("名称"));
    form.AfterConstruction();
    EXPECT_EQ(desc->Caption(), QStringLiteral("物料名称"));
    EXPECT_EQ(lonely->Caption(), QStringLiteral("名称"));   // no PartCode column: untouched
}

TEST_F(LooksTest, EditorsTakeLooks)
{
    // 0 centres the amounts; the expected alignment would differ from this under the default of 2.
    QXFrame::CCurrencyHorzStyle = 0;
    ProbeForm form;
    ClientDataSet* ds = form.CreateClientDataSet();
    FillDataSet(*ds);
    auto* money = new CurrencyEdit(&form);
    money->SetDataBinding(ds, QStringLiteral("Amount"));
    money->SetDisplayFormat(QStringLiteral("￥,0.00;-￥,0.00"));
    auto* plainMoney = new CurrencyEdit(&form);
    plainMoney->SetDisplayFormat(QStringLiteral("￥,0.00;-￥,0.00"));
    auto* lookup = new LookupComboBox(&form);
    form.AfterConstruction();
    EXPECT_EQ(money->Alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_TRUE(money->UseThousandSeparator());
    EXPECT_FALSE(money->LeftAlignmentOnEditing());
    EXPECT_EQ(money->DecimalPlaces(), 6);
    EXPECT_EQ(money->DisplayFormat(), QStringLiteral(",#.00####;-,#.00####"));
    // An unbound currency editor keeps the format it was given; a bound one gets the format with
    // two to six decimals.
    EXPECT_EQ(plainMoney->DisplayFormat(), QStringLiteral("￥,0.00;-￥,0.00"));
    EXPECT_EQ(lookup->ListStyle(), ListStyle::EditFixedList);
    EXPECT_FALSE(lookup->ShowListHeader());
    EXPECT_EQ(lookup->ListGridLines(), GridLines::None);
}

TEST_F(LooksTest, YaHeiStyleGivesCurrencyEditorsTahoma)
{
    // Sets the font globals before the form is constructed, because the form takes its font from
    // them at that moment.
    QXFrame::ApplyFontSettings(QStringLiteral("微软雅黑"), 30);
    ProbeForm form;
    ClientDataSet* ds = form.CreateClientDataSet();
    FillDataSet(*ds);
    auto* money = new CurrencyEdit(&form);
    money->SetDataBinding(ds, QStringLiteral("Amount"));
    form.AfterConstruction();
    EXPECT_EQ(form.font().family(), QStringLiteral("微软雅黑"));
    EXPECT_EQ(form.font().pointSize(), 9);
    // Only the family differs from the form: the size stays at the 9 points of the style.
    EXPECT_EQ(money->font().family(), QStringLiteral("Tahoma"));
    // InitEditMode applies fonts again and must not bring the form's family back into the currency
    // editor.
    form.InitEditMode(3);
    EXPECT_EQ(money->font().family(), QStringLiteral("Tahoma"));
    EXPECT_EQ(money->font().pointSize(), 9);
}

// A remote server that hands out one empty table and counts the calls.
class CountingServer : public platform::AppServer {
public:
    int getRecords = 0;
    // Reports no errors and keeps nothing, since the tests only open datasets. The other overrides
    // return empty results for the same reason.
    platform::DataPacket AS_ApplyUpdates(const QString&, const platform::DataPacket&, int, int& errorCount,
                                         Variant&) override
    {
        errorCount = 0;
        return {};
    }
    platform::DataPacket AS_GetRecords(const QString&, int, int& recsOut, int, const QString&, Variant&,
                                       Variant&) override
    {
        ++getRecords;
        // The packet has to describe at least one field for the client dataset to open on it, so a
        // small table is built and its data handed out. No rows are sent, and the count out says
        // 0.
        ClientDataSet table;
        table.GetFieldDefs().Add(QStringLiteral("ID"), FieldType::Integer);
        table.CreateDataSet();
        recsOut = 0;
        return table.Data();
    }
    Variant AS_DataRequest(const QString&, const Variant&) override { return {}; }
    Variant AS_GetProviderNames() override { return {}; }
    Variant AS_GetParams(const QString&, Variant&) override { return {}; }
    platform::DataPacket AS_RowRequest(const QString&, const platform::DataPacket&, int, Variant&) override
    {
        return {};
    }
    void AS_Execute(const QString&, const QString&, Variant&, Variant&) override {}
};

TEST_F(LooksTest, DataSetsGetTheConnectionAndTagOneOpens)
{
    CountingServer server;
    ProbeForm form;
    form.SetConnection(&server);
    ClientDataSet* opened = form.CreateClientDataSet(QStringLiteral("cdsMain"));
    opened->SetProviderName(QStringLiteral("QX_Test"));
    // Tag 1 asks the form to open the dataset as part of the looks; without it a dataset is
    // connected but stays closed, as cdsLines shows.
    opened->SetTag(1);
    // Not created by the form, so it has to be made known with AddDataSet to be served like the
    // form's own datasets.
    ClientDataSet member(QStringLiteral("cdsLines"));
    form.AddDataSet(&member);
    ClientDataSet* kept = form.CreateClientDataSet();
    kept->SetTag(QXFrame::NoLooksTag);
    form.AfterConstruction();
    EXPECT_EQ(form.initFormCalls, 1);
    EXPECT_EQ(opened->RemoteServer(), &server);
    EXPECT_TRUE(opened->Active());
    EXPECT_EQ(member.RemoteServer(), &server);
    EXPECT_FALSE(member.Active());
    // The opted-out dataset is not even given the connection.
    EXPECT_EQ(kept->RemoteServer(), nullptr);
    EXPECT_EQ(server.getRecords, 1);
    form.AfterConstruction();   // once only
    // One fetch for one opened dataset, and the second AfterConstruction adds none.
    EXPECT_EQ(server.getRecords, 1);
    EXPECT_EQ(form.initFormCalls, 1);
    // The dataset is a local declared after the form and is destroyed before it, so it is taken
    // off the form's list while it still exists.
    form.RemoveDataSet(&member);
    EXPECT_EQ(form.GetProviderName(), QString());
    form.SetMainDataSet(opened);
    // With no name of its own the form reports the provider of its main dataset; a name set on the
    // form takes precedence.
    EXPECT_EQ(form.GetProviderName(), QStringLiteral("QX_Test"));
    form.SetProviderName(QStringLiteral("QX_Own"));
    EXPECT_EQ(form.GetProviderName(), QStringLiteral("QX_Own"));
}

// A server whose provider cannot be opened.
class FailingServer : public CountingServer {
public:
    platform::DataPacket AS_GetRecords(const QString&, int, int&, int, const QString&, Variant&,
                                       Variant&) override
    {
        // Thrown while a dataset opens, which for a tag 1 dataset is inside AfterConstruction.
        throw platform::DataError(QStringLiteral("无法打开"));
    }
};

// Prepares a dataset that will fail to open, but does not open it: the constructor succeeds and
// the error comes only when the looks are applied, by Create or by showing the form.
class FailingForm : public ProbeForm {
public:
    explicit FailingForm(platform::AppServer* server, bool* destroyed) : m_destroyed(destroyed)
    {
        SetConnection(server);
        ClientDataSet* ds = CreateClientDataSet();
        ds->SetProviderName(QStringLiteral("QX_Fails"));
        ds->SetTag(1);
    }
    ~FailingForm() override { *m_destroyed = true; }

private:
    // Points into the test, so the flag has to outlive the form.
    bool* m_destroyed;
};

TEST_F(LooksTest, FailuresReachTheCallerOrTheErrorHandler)
{
    FailingServer server;
    bool destroyed = false;
    // Create constructs the form and then applies the looks. When the second step throws, the
    // caller never receives a pointer, so Create has to delete the form itself before the error
    // goes on.
    EXPECT_THROW(TQXCustomForm::Create<FailingForm>(&server, &destroyed), platform::DataError);
    EXPECT_TRUE(destroyed);   // not leaked

    QStringList reported;
    // The handler keeps a reference to the local list, so the previous one has to be put back
    // before the test returns.
    const ErrorHandler previous = SetErrorHandler([&](QWidget*, const QString& m) { reported.append(m); });
    {
        FailingForm shown(&server, &destroyed);
        shown.show();   // looks applied on show: the failure is reported, not thrown
        // An exception must not travel through Qt's event handling, so on this path the message
        // goes to the handler and show returns normally.
        EXPECT_EQ(reported, QStringList{QStringLiteral("无法打开")});

        auto* edit = new TextEdit(&shown);
        shown.OnKeyDown = [](int&, Qt::KeyboardModifiers) { throw platform::DataError(QStringLiteral("按键失败")); };
        Activate(&shown);
        edit->setFocus();
        // Sent to the focused inner widget, as a real key would be; the form sees it first through
        // its key preview, where OnKeyDown throws.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(QApplication::focusWidget(), &press);
        // The second message, after the one from opening. If it were missing, value would give an
        // empty string and the comparison would fail without a crash.
        EXPECT_EQ(reported.value(1), QStringLiteral("按键失败"));
        EXPECT_EQ(edit->EditText(), QString());   // the key is spent
    }
    SetErrorHandler(previous);
}

TEST_F(LooksTest, FormTakesSettingsFontAndShowingAppliesLooksOnce)
{
    QXFrame::CFontName = QStringLiteral("Noto Sans CJK SC");
    QXFrame::CFontSize = 11;
    QXFrame::CTLabelPosSize = 2;
    auto* form = new ProbeForm;
    QLabel* label = NewLabel(form, QStringLiteral("标签"), QRect(5, 20, 60, 17));
    // The font is there before the form is shown, so it is set in the constructor and not by the
    // looks.
    EXPECT_EQ(form->font().family(), QStringLiteral("Noto Sans CJK SC"));
    EXPECT_EQ(form->font().pointSize(), 11);
    EXPECT_EQ(form->palette().color(QPalette::Window), QXCommon::ToQColor(clBtnFace));
    EXPECT_FALSE(form->IsConstructed());
    form->show();
    EXPECT_TRUE(form->IsConstructed());
    // Up by CTLabelPosSize, and by one more for the font of size 11.
    EXPECT_EQ(label->y(), 17);
    form->hide();
    form->show();
    // Moving the label is not repeatable: a second pass would put it at 14. This is why the looks
    // are applied once per form and not on each show.
    EXPECT_EQ(label->y(), 17);
    delete form;

    ProbeForm* made = TQXCustomForm::Create<ProbeForm>();
    // Create returns a form that is ready for use without having been shown.
    EXPECT_TRUE(made->IsConstructed());
    EXPECT_EQ(made->initFormCalls, 1);
    delete made;
}

// ---- grid attachment, no-data hint, grid updates -------------------------------------

using GridServiceTest = FormTest;

TEST_F(GridServiceTest, NoDataHintPlacementAndTexts)
{
    ProbeForm form;
    // The form and its grid get fixed sizes, because the place of the hint is calculated from
    // them.
    form.resize(600, 500);
    ClientDataSet* ds = form.CreateClientDataSet();
    FillDataSet(*ds, 0);
    // The hint label is made when a grid is attached, so until then the call has no effect.
    form.ShowNoDataHint(QStringLiteral("[:D]"));   // no label yet
    EXPECT_EQ(form.GetNoDataHint(), QString());
    form.SetMainDataSet(ds);

    auto* panel = new QWidget(&form);
    panel->setGeometry(0, 0, 600, 500);
    auto* grid = new Grid(panel);
    grid->setGeometry(10, 20, 410, 300);
    QXFrame::SetTag(grid, 7);   // not attached by the looks
    form.AfterConstruction();
    EXPECT_EQ(form.GridControl(), nullptr);
    form.AttachGrid(grid);
    QLabel* hint = form.NoDataLabel();
    ASSERT_NE(hint, nullptr);
    // The hint becomes a sibling of the grid, so that its position is in the same coordinates as
    // the grid's.
    EXPECT_EQ(hint->parentWidget(), panel);
    EXPECT_TRUE(hint->isHidden());
    EXPECT_EQ(form.GetNoDataHint(), QStringLiteral("未查询到满足条件的记录！"));
    // 410 div 20 = 20: left 10 + 60, width 280; top 20 + 23 + 15.
    EXPECT_EQ(hint->geometry(), QRect(70, 58, 280, 40));

    form.ShowNoDataHint(QStringLiteral("没有单据"));
    EXPECT_FALSE(hint->isHidden());
    EXPECT_EQ(form.GetNoDataHint(), QStringLiteral("没有单据"));
    // An empty text hides the hint, while [:D] brings back the default text.
    form.ShowNoDataHint(QString());
    EXPECT_TRUE(hint->isHidden());
    form.ShowNoDataHint(QStringLiteral("[:D]"));
    EXPECT_EQ(form.GetNoDataHint(), QStringLiteral("未查询到满足条件的记录！"));

    form.show();
    grid->setGeometry(0, 40, 200, 100);   // the hint follows the grid
    // The rule again with other numbers: 200 div 20 = 10, so left is 0 + 30 and the width 140; the
    // top is 40 + 23 + 15 = 78.
    EXPECT_EQ(hint->geometry(), QRect(30, 78, 140, 40));

    // A banded view showing band headers puts it one header lower.
    BandedGridView* banded = grid->CreateBandedView();
    form.SetGridView(banded);
    // Switching band headers or views does not change the grid's size, so the placement is asked
    // for explicitly here and after the next change.
    form.PlaceNoDataHint();
    EXPECT_EQ(hint->y(), 40 + 23 + 15 + 23);
    banded->SetShowBandHeaders(false);
    form.PlaceNoDataHint();
    EXPECT_EQ(hint->y(), 40 + 23 + 15);

    // The main dataset shows the hint exactly when it has no rows.
    form.ShowNoDataHint(QString());
    // Setting the same dataset again evaluates its row count afresh; the test does this after
    // adding a row as well.
    form.SetMainDataSet(ds);
    EXPECT_FALSE(hint->isHidden());
    ds->AppendRecord(VariantArray{Variant(QStringLiteral("P")), Variant(), Variant(1), Variant(), Variant(),
                                  Variant(), Variant()});
    form.SetMainDataSet(ds);
    EXPECT_TRUE(hint->isHidden());

    // Another grid elsewhere takes the hint with it; the old one no longer moves it.
    auto* grid2 = new Grid(&form);
    grid2->setGeometry(100, 100, 400, 200);
    form.AttachGrid(grid2);
    EXPECT_EQ(form.NoDataLabel(), hint);
    EXPECT_EQ(hint->parentWidget(), &form);
    // 400 div 20 = 20 gives left 100 + 60 and width 280; the top is 100 + 23 + 15.
    EXPECT_EQ(hint->geometry(), QRect(160, 138, 280, 40));
    grid->setGeometry(0, 0, 100, 100);
    EXPECT_EQ(hint->geometry(), QRect(160, 138, 280, 40));
}

TEST_F(GridServiceTest, GridUpdatesNest)
{
    ProbeForm form;
    auto* grid = new Grid(&form);
    platform::ui::GridView* view = grid->CreateView();
    form.SetGridView(view);
    form.BeginGridUpdate();
    form.BeginGridUpdate();
    form.BeginGridUpdate();
    EXPECT_EQ(form.GridUpdateCount(), 3);
    EXPECT_TRUE(view->IsUpdateLocked());
    // false takes off one level, from 3 to 2, so the view stays locked.
    form.EndGridUpdate(false);
    EXPECT_TRUE(view->IsUpdateLocked());
    // true drops all remaining levels at once, from 2 to 0, and releases the view.
    form.EndGridUpdate(true);
    EXPECT_EQ(form.GridUpdateCount(), 0);
    EXPECT_FALSE(view->IsUpdateLocked());
    // One end too many is ignored: the count does not go below 0, so the next begin still locks
    // the view.
    form.EndGridUpdate(false);
    EXPECT_EQ(form.GridUpdateCount(), 0);
    EXPECT_FALSE(view->IsUpdateLocked());

    // A pending update moves to a new view, unless the form kind is 2.
    platform::ui::GridView* next = grid->CreateView();
    form.BeginGridUpdate();
    // The lock moves with the view: the old one is released and the new one locked, so that
    // neither is left frozen or repainting during the update.
    form.SetGridView(next);
    EXPECT_FALSE(view->IsUpdateLocked());
    EXPECT_TRUE(next->IsUpdateLocked());
    form.SetFormKind(2);
    // In kind 2 the lock is not carried over, so the form's current view is now unlocked while the
    // former one is still locked.
    form.SetGridView(view);
    EXPECT_FALSE(view->IsUpdateLocked());
    EXPECT_TRUE(next->IsUpdateLocked());
    form.EndGridUpdate(false);   // ends on the current view only if it is locked
    EXPECT_TRUE(next->IsUpdateLocked());
    // The form no longer looks after this lock, so the test releases it itself.
    next->EndUpdate();
}

TEST_F(GridServiceTest, MainDataSetFallsBackToTheView)
{
    ProbeForm form;
    EXPECT_EQ(form.GetMainDataSet(), nullptr);
    EXPECT_FALSE(form.HasDBGridView());
    ClientDataSet* ds = form.CreateClientDataSet();
    ds->SetProviderName(QStringLiteral("QX_View"));
    platform::ui::GridView* view = (new Grid(&form))->CreateView();
    view->SetDataSet(ds);
    form.SetGridView(view);
    EXPECT_TRUE(form.HasDBGridView());
    // No main dataset was set; the form takes the one its view shows, and the provider name
    // follows from that.
    EXPECT_EQ(form.GetMainDataSet(), ds);
    EXPECT_EQ(form.GetProviderName(), QStringLiteral("QX_View"));
}

// ---- keys ------------------------------------------------------------------------

using KeyTest = FormTest;

// Delivers a press and a release straight to the target and returns after both are handled. The
// target is fixed for both, even when the press moves the focus elsewhere. The text matters:
// without it no character reaches OnKeyPress.
void SendKey(QWidget* target, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(target, &release);
}

TEST_F(KeyTest, EnterMovesToTheNextControl)
{
    ProbeForm form;
    auto* first = new TextEdit(&form);
    auto* check = new CheckBox(QStringLiteral("勾选"), &form);
    auto* button = new QPushButton(QStringLiteral("按钮"), &form);
    auto* memo = new Memo(&form);
    form.AfterConstruction();
    Activate(&form);

    first->setFocus();
    // The editor hands its focus to an inner widget, so keys are sent to the application's focus
    // widget and not to the editor.
    ASSERT_TRUE(first->InnerWidget()->hasFocus());
    SendKey(QApplication::focusWidget(), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_TRUE(check->hasFocus());
    SendKey(check, Qt::Key_Enter, Qt::KeypadModifier, QStringLiteral("\r"));
    EXPECT_TRUE(button->hasFocus());   // the data-aware check box takes Enter as Tab

    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    // Lets the push button react to Enter by a click, which is the behaviour the form must not
    // take away.
    button->setAutoDefault(true);
    SendKey(button, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_TRUE(button->hasFocus());   // buttons keep Enter
    EXPECT_EQ(clicks, 1);

    memo->setFocus();
    QWidget* memoInner = QApplication::focusWidget();
    SendKey(memoInner, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_EQ(QApplication::focusWidget(), memoInner);   // a new line, not the next control
    // The memo kept the key and made a line break of it.
    EXPECT_EQ(memo->TextWidget()->toPlainText(), QStringLiteral("\n"));

    first->setFocus();
    SendKey(QApplication::focusWidget(), Qt::Key_Return, Qt::ControlModifier, QStringLiteral("\r"));
    EXPECT_TRUE(first->InnerWidget()->hasFocus());   // Ctrl+Enter is not Tab

    // PressEnterKey goes through the event loop like a real key.
    first->setFocus();
    // The key is only posted: the focus is unchanged right after the call and moves when the
    // events are processed.
    QXFrame::PressEnterKey();
    EXPECT_TRUE(first->InnerWidget()->hasFocus());
    QApplication::processEvents();
    EXPECT_TRUE(check->hasFocus());
}

// With the form itself focused (no control of it is), Enter presses the
// form's default button; without one it moves to the first control.
TEST_F(KeyTest, EnterOnTheFormItselfPressesItsDefaultButton)
{
    // The button can take focus but comes after the edit, so focus on the edit shows that Enter
    // acted as Tab.
    ProbeForm form;
    auto* first = new TextEdit(&form);
    auto* button = new QPushButton(QStringLiteral("确定"), &form);
    button->setAutoDefault(false);   // not made the default when the form shows
    form.AfterConstruction();
    Activate(&form);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });

    form.setFocus();
    SendKey(&form, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_TRUE(first->InnerWidget()->hasFocus());
    EXPECT_EQ(clicks, 0);

    button->setDefault(true);
    // The first Enter moved the focus away, so it is put back on the form before the second try.
    form.setFocus();
    SendKey(&form, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_EQ(clicks, 1);
    // Pressing the default button leaves the focus where it was.
    EXPECT_TRUE(form.hasFocus());
}

TEST_F(KeyTest, EnterInAGridStaysInTheGrid)
{
    ProbeForm form;
    ClientDataSet* ds = form.CreateClientDataSet();
    FillDataSet(*ds);
    auto* grid = new Grid(&form);
    platform::ui::GridView* view = grid->CreateView();
    view->SetDataSet(ds);
    view->CreateColumn(QStringLiteral("PartCode"));
    // A control after the grid for Enter to move to by mistake; without it the test would prove
    // nothing.
    auto* after = new TextEdit(&form);
    form.AfterConstruction();
    Activate(&form);
    view->setFocus();
    SendKey(view, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_FALSE(after->InnerWidget()->hasFocus());
    // The focus may be on the view or on a child of it, such as a cell's editor; both count as
    // staying in the grid.
    EXPECT_TRUE(view->isAncestorOf(QApplication::focusWidget()) || view->hasFocus());
}

TEST_F(KeyTest, KeyPreviewSeesKeysFirst)
{
    ProbeForm form;
    auto* edit = new TextEdit(&form);
    auto* next = new TextEdit(&form);
    QList<int> downs;
    QString presses;
    // The key comes by reference: setting it to 0 consumes it, and the focused control does not
    // see it. OnKeyPress works the same way with a null character.
    form.OnKeyDown = [&](int& key, Qt::KeyboardModifiers) {
        downs.append(key);
        if (key == Qt::Key_F2)
            key = 0;
    };
    form.OnKeyPress = [&](QChar& c) {
        presses += c;
        if (c == u'x')
            c = QChar();
    };
    form.AfterConstruction();
    Activate(&form);
    edit->setFocus();
    QWidget* inner = QApplication::focusWidget();
    SendKey(inner, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    SendKey(inner, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    SendKey(inner, Qt::Key_F2);
    EXPECT_EQ(downs, (QList<int>{Qt::Key_A, Qt::Key_X, Qt::Key_F2}));
    // F2 carries no text and was consumed, so it adds nothing here. The x is listed because the
    // handler saw it before it was dropped.
    EXPECT_EQ(presses, QStringLiteral("ax"));
    EXPECT_EQ(edit->EditText(), QStringLiteral("a"));   // x consumed by the form
    // Enter as Tab sends no character to OnKeyPress.
    SendKey(inner, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_EQ(presses, QStringLiteral("ax"));
    EXPECT_TRUE(next->InnerWidget()->hasFocus());
}

TEST_F(KeyTest, ClosingTheWindowGivesCancel)
{
    ProbeForm form;
    form.AfterConstruction();
    // Queued, because exec does not return until the form is closed: the call waits in the event
    // queue and runs inside exec's own loop.
    QMetaObject::invokeMethod(&form, [&] { form.close(); }, Qt::QueuedConnection);
    EXPECT_EQ(form.exec(), mrCancel);
}

// ---- numbers and helpers ----------------------------------------------------------

TEST_F(FormTest, FormatNumberText)
{
    // The cases cover three rules. Group separators are removed before the text is read, so
    // 1,234,567.125 becomes 1234567.13 under 0.00. A # before the point drops a leading zero, so
    // 0.5 becomes .50. Text that is not a number as a whole, such as 12abc, comes back unchanged,
    // as does empty text.
    ProbeForm form;
    const struct {
        const char* text;
        const char* format;
        const char* expected;
    } cases[] = {
        {"", "￥,0.00;-￥,0.00", ""},
        {"1234.5", "￥,0.00;-￥,0.00", "￥1,234.50"},
        {"-1234.5", "￥,0.00;-￥,0.00", "-￥1,234.50"},
        {"1,234,567.125", "0.00", "1234567.13"},
        {"2.1234567", ",0.00####", "2.123457"},
        {"12", ",#.00####;-,#.00####", "12.00"},
        {"0.5", ",#.00####;-,#.00####", ".50"},
        {" 7 ", "0", "7"},
        {"abc", "0.00", "abc"},
        {"12abc", "0.00", "12abc"},
    };
    for (const auto& c : cases) {
        QString text = QString::fromUtf8(c.text);
        // The text is changed in place, so each case works on a fresh copy.
        form.FormatNumberText(text, QString::fromUtf8(c.format));
        EXPECT_EQ(text, QString::fromUtf8(c.expected)) << c.text << " / " << c.format;
    }
}

TEST(FormHelpers, DrawGradientCell)
{
    QImage image(60, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        // The painter lives in its own block, so that it has finished with the image before the
        // pixels are read.
        QPainter p(&image);
        p.setBrush(QColor(Qt::yellow));
        p.setPen(QColor(Qt::black));
        // The rectangle covers x from 10 to 39 and y from 5 to 34; the pixels checked below lie
        // just inside and just outside these edges. The brush gives the background and the pen the
        // text.
        QXFrame::DrawGradientCell(QStringLiteral("W W W W W W W W"), p, QRect(10, 5, 30, 30));
        QXFrame::DrawGradientCell(QStringLiteral("x"), p, QRect(50, 30, -5, 8));   // nothing
    }
    EXPECT_EQ(image.pixelColor(9, 5), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(10, 5), QColor(Qt::yellow));
    EXPECT_EQ(image.pixelColor(39, 34), QColor(Qt::yellow));
    EXPECT_EQ(image.pixelColor(40, 34), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(50, 30), QColor(Qt::white));
    // Text only inside the 2-pixel margin; wrapped onto more than one line.
    int inkRows = 0, firstInk = -1, lastInk = -1;
    for (int y = 5; y < 35; ++y) {
        bool ink = false;
        for (int x = 10; x < 40; ++x) {
            const QColor c = image.pixelColor(x, y);
            // Any pixel that is not plain background counts as text, including the softened edges
            // of the letters.
            if (c != QColor(Qt::yellow)) {
                ink = true;
                // With a margin of 2 the text may use x from 10 + 2 = 12 up to 37.
                EXPECT_GE(x, 12);
                EXPECT_LT(x, 38);
            }
        }
        if (ink) {
            ++inkRows;
            lastInk = y;
            if (firstInk < 0)
                firstInk = y;
        }
    }
    // The margin applies at the top as well: 5 + 2 = 7.
    EXPECT_GE(firstInk, 7);
    // Ink spread over more than the height of one line means that the text was wrapped.
    EXPECT_GT(lastInk - firstInk, QFontMetrics(QFont()).height());
    EXPECT_GT(inkRows, 0);
}

TEST_F(FormTest, CopyGridLayout)
{
    ProbeForm form;
    auto* grid = new Grid(&form);
    platform::ui::GridView* source = grid->CreateView();
    GridColumn* sA = source->CreateColumn(QStringLiteral("A"));
    GridColumn* sB = source->CreateColumn(QStringLiteral("B"));
    // Exists only in the source; a column without a counterpart must be passed over without
    // creating one in the target.
    source->CreateColumn(QStringLiteral("Z"));
    sA->SetCaption(QStringLiteral("甲"));
    sA->SetWidth(120);
    sB->SetCaption(QStringLiteral("乙"));
    sB->SetVisible(false);
    // Brings B in front of A, so that the order to be copied differs from the order of creation.
    sB->SetIndex(0);
    platform::ui::GridView* target = grid->CreateView();
    // Lower case on purpose: columns are paired by field name regardless of case, and not by
    // position.
    GridColumn* tA = target->CreateColumn(QStringLiteral("a"));
    GridColumn* tC = target->CreateColumn(QStringLiteral("C"));
    GridColumn* tB = target->CreateColumn(QStringLiteral("B"));
    tC->SetCaption(QStringLiteral("丙"));
    QXFrame::CopyGridLayout(*source, *target);
    EXPECT_EQ(tA->Caption(), QStringLiteral("甲"));
    EXPECT_EQ(tA->Width(), 120);
    EXPECT_EQ(tB->Caption(), QStringLiteral("乙"));
    EXPECT_FALSE(tB->Visible());
    EXPECT_EQ(tB->Index(), 0);
    // The matched columns take the source's order, B then A, although the target had A first.
    EXPECT_EQ(tA->Index(), 1);
    // C has no counterpart in the source, so its caption is left as it was.
    EXPECT_EQ(tC->Caption(), QStringLiteral("丙"));
}

} // namespace
