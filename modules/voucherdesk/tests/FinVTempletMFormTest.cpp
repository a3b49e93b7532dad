// The voucher template entry form on a new template of the test set: its
// save check as one table, the recurrence lists and the type switch, the
// side panels, the prior line copied onto the entry row under the entry
// options, the plug-in's registration, and a template entered, saved,
// approved and changed through the shell with the plug-in library.

#include "controls/forms/QXFrameSettings.h"
#include "controls/widgets/QXCtrls.h"
#include "client/IQXChildForm.h"
#include "framework/QXDllExport.h"
#include "framework/QXDialogForms.h"
#include "modules/voucherdesk/templates/FinVTempletMForm.h"
#include "modules/voucherdesk/templates/FinVTempletDM.h"
#include "modules/voucherdesk/tests/ListDialogProbe.h"
#include "modules/voucherdesk/tests/VoucherSaveFixture.h"
#include "platform/data/Field.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Editors.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QSpinBox>
#include <QScrollArea>
#include <array>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace vouchertest {
namespace {

using billtest::Warnings;
using platform::ui::GridColumn;

// Each character is one switch of the entry options. Positions in the comments and case names
// count from 1, so position 1 is index 0 and position 27 is index 26. Here position 1 is on.
constexpr const char* kDefaultOptions = "100000000000000000000110000100";

// The find dialog of the module: records the condition it was preset with
// and closes with Cancel.
class RecordingFind : public TDocFindForm {
public:
    // The list is held by reference, so it must outlive every dialog made with it.
    RecordingFind(QWidget* owner, QStringList& seen) : TDocFindForm(owner), m_seen(seen) {}
    // No event loop is started, so a find button's handler runs straight through without waiting
    // for a user.
    int exec() override
    {
        m_seen << WhereText;
        return QDialog::Rejected;
    }

private:
    QStringList& m_seen;
};

// The fixture holds one form at a time in entry. Tests call Open first, then fill the header and
// lines through the data module or the editors. The helpers all work on that current form, so a
// reference from an earlier Open is dead after the next one.
class TempletForm : public VoucherSave {
protected:
    void SetUp() override
    {
        VoucherSave::SetUp();
        // A skip or fatal failure in the base's SetUp only returns from that function, so it has
        // to be asked for again here before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The category that FillHeader names by its ID c1, and that the shell test finds by typing
        // its short name.
        Db().Execute(QStringLiteral("INSERT INTO T0110100 (ID, GroupID, Code, Name, FullName, LevelCode, PLevelCode) "
                                    "VALUES ('c1', 21, '01', '月末', '月末结转', '01.', '')"));
        // These settings are static and outlive the test, so they are kept before being
        // overwritten. TearDown reads them back by the same index order.
        saved = {QXFrame::CFormMinWidth, QXFrame::CFormMaxWidth, QXFrame::CGridDataRowHeight};
        QXFrame::CFormMinWidth = 1024;
        QXFrame::CFormMaxWidth = 1300;
        QXFrame::CGridDataRowHeight = 20;
        QXFrame::CAcctEnterOption = QString::fromLatin1(kDefaultOptions);
    }
    void TearDown() override
    {
        // The form goes first, while everything the base fixture set up is still there.
        entry.reset();
        QXFrame::CFormMinWidth = saved[0];
        QXFrame::CFormMaxWidth = saved[1];
        QXFrame::CGridDataRowHeight = saved[2];
        VoucherSave::TearDown();
    }
    // The form on a new template, width wide.
    TFinVTempletMForm& Open(int width = 1185)
    {
        // The new form is built before reset deletes the old one, so two forms exist for a moment
        // unless the caller has reset entry beforehand.
        entry.reset(TQXCustomForm::Create<TFinVTempletMForm>());
        entry->resize(width, 700);
        bool canShow = true;
        entry->PrepareModule(canShow);
        // Mode "C" with an empty key and a null parameter is what makes this a new template.
        entry->SetModuleParams(QStringLiteral("C"), QString(), Variant());
        entry->ShowModule(canShow);
        return *entry;
    }
    // Dereferences entry, so Open must have run.
    TFinVTempletDM& DM() { return entry->TempletDM(); }
    void SetHeader(std::initializer_list<std::pair<const char*, Variant>> values)
    {
        // Edit is called only from the browse state; a header already being edited or inserted is
        // carried on with. The Post at the end leaves the values in the record, where the save
        // check reads them.
        ClientDataSet& e = DM().cdsEntry;
        if (e.State() == platform::dsBrowse)
            e.Edit();
        for (const auto& [field, value] : values)
            e.FieldByName(QLatin1String(field)).SetValue(value);
        e.Post();
    }
    // A complete header of a percentage template.
    void FillHeader()
    {
        SetHeader({{"VTempletID", Variant(QStringLiteral("c1"))},
                   {"VTempletFullName", Variant(QStringLiteral("月末结转"))},
                   {"TempletDesc", Variant(QStringLiteral("月末计提"))}});
        // The type comes last, after the header has been posted, and through the editor, so that
        // the form also switches its panels and columns to the percentage layout.
        ChooseType("01");
    }
    void ChooseType(const char* type)
    {
        // Stands in for a user's choice: the value is set, posted to the header, and the form's
        // handler called directly. "01" is the percentage type and "02" the recurring one.
        entry->edDocType->SetEditValue(Variant(QLatin1String(type)));
        entry->edDocType->PostEditValue();
        entry->DocTypeChanged();
    }
    // A null pointer clears the frequency instead of choosing one.
    void ChooseFrequency(const char* frequency)
    {
        entry->edFrequency->SetEditValue(frequency ? Variant(QLatin1String(frequency)) : Variant::Null());
        entry->edFrequency->PostEditValue();
        entry->FrequencyChanged();
    }
    // Two ratio lines of 6602 / 2202, numbered.
    void TwoLines()
    {
        PutTestRmbLine(DM(), 1, {{"ItNum", Variant(1)}, {"ItExplanation", Variant(QStringLiteral("计提"))}, {"ItDebit", Variant(100)}});
        PutTestLine(DM(), 2, {{"ItNum", Variant(2)}, {"ItAcctID", Variant(6)}, {"ItAcctCode", Variant(QStringLiteral("2202"))},
                              {"AcctDC", Variant(QStringLiteral("C"))}, {"ItCredit", Variant(100)}});
    }
    QStringList Column(ClientDataSet& ds, const char* field)
    {
        // Rows are read by index from what the data set currently shows, so for a filtered list
        // only the rows passing the filter are returned.
        QStringList values;
        for (int r = 0; r < ds.RecordCount(); ++r)
            values << ds.ValueAt(r, ds.FieldByName(QLatin1String(field)).Index()).ToString();
        return values;
    }
    GridColumn* Col(const char* field) { return entry->grdItem->ColumnByFieldName(QLatin1String(field)); }
    // A null field comes back as the text "<null>", which the expected strings below rely on.
    static QString Text(const ClientDataSet& ds, const char* field) { return FieldText(ds, field); }

    std::unique_ptr<TFinVTempletMForm> entry;
    // In order: minimum form width, maximum form width, grid row height.
    std::array<int, 3> saved{};
};

} // namespace

// Each failing step of the save check, in order: the header messages in an
// information box with the editor to correct; the line messages left for
// the base's warning with the failing line current; the duplicate number;
// the empty last line dropped or refused by option position 1; a template
// shown for browsing checked no further than its header and line count.
TEST_P(TempletForm, SaveCheckSteps)
{
    // Takes the number 0900, so the case that enters the same number by hand meets a duplicate.
    Db().Execute(QStringLiteral("INSERT INTO T0210200 (DocEntry, NumCa, DocNum, DocStatus) VALUES (900, 1, '0900', 'CG')"));
    struct Case {
        const char* name;
        // Run on a freshly opened form, just before the check.
        std::function<void()> steps;
        bool passes;
        const char* message;   // "information:...", "warning:..." or the module's CheckErrorText
        const char* focus;     // the editor's name, the grid column's field or "grid"
        int currentLine;       // 0: not checked
    };
    // Returns the steps for one number. docNum is captured by copy because the parameter is gone
    // by the time the steps run; the fixture itself is still alive then.
    const auto number = [&](const char* docNum) {
        return [&, docNum] {
            FillHeader();
            TwoLines();
            SetHeader({{"HandWrtten", Variant(true)}, {"DocNum", Variant(QLatin1String(docNum))}});
        };
    };
    const auto lastLine = [&](const char* options) {
        return [&, options] {
            FillHeader();
            TwoLines();
            PutTestLine(DM(), 3, {{"ItNum", Variant(3)}, {"ItExplanation", Variant(QStringLiteral("计提"))}});
            QXFrame::CAcctEnterOption = QLatin1String(options);
        };
    };
    // Most header cases add no lines and still expect the header's message, which proves the
    // header is checked before the line count. A number or description of blanks only counts as
    // missing.
    const std::vector<Case> cases = {
        {"no number", [&] { FillHeader(); TwoLines(); SetHeader({{"DocNum", Variant(QStringLiteral(" "))}}); }, false,
         "information:必须输入模板编号！", "edDocNum", 0},
        {"no category", [&] { FillHeader(); SetHeader({{"VTempletFullName", Variant::Null()}}); }, false,
         "information:必须选择模板分类！", "edVTempletFullName", 0},
        {"no description", [&] { FillHeader(); SetHeader({{"TempletDesc", Variant(QStringLiteral("  "))}}); }, false,
         "information:必须输入模板描述！", "edTempletDesc", 0},
        {"no type",
         [&] {
             FillHeader();
             SetHeader({{"DocType", Variant::Null()}});
             // The null type is written straight to the data set, so the form has to be told about
             // it.
             entry->DocTypeChanged();
         },
         false, "information:必须选择模板类型！", "edDocType", 0},
        {"recurring without frequency",
         [&] {
             FillHeader();
             ChooseType("02");
             ChooseFrequency(nullptr);
             // ChooseFrequency has already cleared the editor; this makes sure the header field
             // itself is null.
             SetHeader({{"Frequency", Variant::Null()}});
         },
         false, "information:必须选择模板执行频率！", "edFrequency", 0},
        {"weekly without value",
         [&] {
             FillHeader();
             ChooseType("02");
             ChooseFrequency("W");
             SetHeader({{"FrequencyValue", Variant::Null()}});
         },
         false, "information:必须输入模板频率值！", "edFrequencyValue", 0},
        {"yearly without next date",
         [&] {
             FillHeader();
             ChooseType("02");
             // A yearly template has no value to enter, so the check goes on to the next execution
             // date.
             ChooseFrequency("Y");
             SetHeader({{"NextDate", Variant::Null()}});
         },
         false, "information:必须输入模板下一个执行日！", "edNextDate", 0},
        {"once needs no value",
         [&] {
             FillHeader();
             ChooseType("02");
             ChooseFrequency("O");
             SetHeader({{"FrequencyValue", Variant::Null()}});
             TwoLines();
         },
         true, "", "", 0},
        {"the template frequency needs no next date",
         [&] {
             FillHeader();
             ChooseType("02");
             ChooseFrequency("T");
             SetHeader({{"NextDate", Variant::Null()}});
             TwoLines();
         },
         true, "", "", 0},
        {"no lines", [&] { FillHeader(); }, false, "information:必须输入模板分录行！", "grid", 0},
        {"browsing stops after the header",
         [&] {
             FillHeader();
             // This line has no account and no amount, which would fail a full check. It passes
             // because the read-only project editor set below makes the check treat the template
             // as only being browsed.
             PutTestLine(DM(), 1, {{"ItExplanation", Variant(QStringLiteral("计提"))}});
             entry->edProject->SetReadOnly(true);
         },
         true, "", "", 0},
        {"the same word and number", number("0900"), false,
         "warning:输入凭证字编号无效，已经存在此凭证字编号的凭证模板。", "edDocNum", 0},
        {"a quote in the number is a literal", number("09'00"), true, "", "", 0},
        {"line 1 without explanation",
         [&] {
             FillHeader();
             TwoLines();
             PutTestLine(DM(), 1, {{"ItExplanation", Variant::Null()}});
         },
         false, "必须输入模板第一行的摘要信息。", "ItExplanation", 1},
        {"a ratio line without ratio",
         [&] {
             FillHeader();
             TwoLines();
             PutTestLine(DM(), 2, {{"ItCredit", Variant::Null()}});
         },
         false, "必须输入模板第 2 行的发生金额比。", "ItCredit", 2},
        {"a bank line without settlement",
         [&] {
             FillHeader();
             TwoLines();
             // The bank flag on the line is what asks for a settlement method. The focus goes to
             // the detail panel's editor, not to a grid column.
             PutTestLine(DM(), 2, {{"ItAcctID", Variant(3)}, {"ItAcctCode", Variant(QStringLiteral("1002"))},
                                   {"AcctIsBank", Variant(true)}});
         },
         false, "必须选择模板第 2 行的结算方式。", "edPayMethod", 2},
        {"option 1 drops the empty last line", lastLine(kDefaultOptions), true, "", "", 0},
        {"without option 1 the last line has no account", lastLine("000000000000000000000110000100"), false,
         "必须选择模板第 3 行的会计科目。", "ItAcctCode", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The last two cases replace the options, so each case starts again from the defaults, set
        // before the form opens.
        QXFrame::CAcctEnterOption = QString::fromLatin1(kDefaultOptions);
        Open();
        c.steps();
        // The check returns its outcome instead of showing a box, so message, focus and line can
        // be compared without a dialog.
        const FinVTempletMForm::SaveCheckOutcome out = FinVTempletMForm::RunSaveCheck(DM(), *entry->cdsPublic, entry->SaveCheckInputs());
        EXPECT_EQ(out.ok, c.passes);
        // A failure is reported in one of three places, looked at in this order. A passing case
        // expects "", so all three must then be empty.
        const QString message = !out.information.isEmpty() ? QStringLiteral("information:") + out.information
                                : !out.warning.isEmpty()   ? QStringLiteral("warning:") + out.warning
                                                           : DM().CheckErrorText();
        EXPECT_EQ(message.toStdString(), c.message);
        const std::string focus = c.focus;
        const std::string named = out.focus.name.toStdString();
        // The grid as a whole is told by its kind; an editor or a grid column is told by its name.
        if (focus == "grid") {
            EXPECT_EQ(out.focus.kind, FinVTempletMForm::CheckFocus::Grid);
        } else {
            EXPECT_EQ(named, focus);
        }
        if (c.currentLine > 0) {
            EXPECT_EQ(DM().cdsItem.RecNo(), c.currentLine);
        }
        // The check changes the data while it runs: three lines went in and two remain.
        if (std::string(c.name) == "option 1 drops the empty last line") {
            EXPECT_EQ(DM().LineCount(), 2);
        }
        // Destroys this form before the next Open, which would otherwise build the new one beside
        // it.
        entry.reset();
    }

    // Through the form: a header failure in an information box and the
    // focus on its editor; a line failure left for the base's warning with
    // the panel rebuilt.
    TFinVTempletMForm& f = Open();
    // Keyboard focus can only be given inside a shown, active window, so the form is shown and
    // activated and the pending events are handled first.
    f.show();
    f.activateWindow();
    QApplication::setActiveWindow(&f);
    QApplication::processEvents();
    FillHeader();
    SetHeader({{"TempletDesc", Variant::Null()}});
    {
        // Each call gets its own Warnings, so texts holds just the messages of that call.
        Warnings messages;
        EXPECT_FALSE(f.ValidateInput());
        EXPECT_EQ(messages.texts, QStringList{QStringLiteral("information:必须输入模板描述！")});
    }
    SetHeader({{"TempletDesc", Variant(QStringLiteral("月末计提"))}});
    TwoLines();
    PutTestLine(DM(), 2, {{"ItCredit", Variant::Null()}});
    // Opening the form and filling it may rebuild the panel too, so only the increase from here on
    // counts.
    const int rebuilds = f.PanelRebuilds();
    {
        Warnings messages;
        // Goes through the module instead of the form. The exact one-element list shows that the
        // form added no box of its own to the base's warning.
        EXPECT_FALSE(DM().CanSave());
        EXPECT_EQ(messages.texts, QStringList{QStringLiteral("warning:必须输入模板第 2 行的发生金额比。")});
    }
    EXPECT_GT(f.PanelRebuilds(), rebuilds);
    EXPECT_EQ(DM().cdsItem.RecNo(), 2);
}

// The two local lists, the value list following the frequency, and what a
// frequency opens; then the template type switching the amount columns.
TEST_P(TempletForm, RecurrenceListsAndTheTypeSwitch)
{
    TFinVTempletMForm& f = Open();
    EXPECT_EQ(Column(*f.cdsFrequency, "Frequency").join(u' ').toStdString(), "D W M S H Y O T");
    EXPECT_EQ(Column(*f.cdsFrequency, "FrequencyDesc").join(u' '),
              QStringLiteral("每天 每周 每月 每季 每半年 每年 一次性 模板"));
    EXPECT_EQ(f.cdsFrequencyValue->RecordCount(), 0) << "empty until a frequency is chosen";
    FillHeader();
    // The frequencies belong to a recurring template, so the type is switched before any is
    // chosen.
    ChooseType("02");
    struct Case {
        const char* frequency;
        const char* values;          // FrequencyValue of the filtered list
        const char* firstText;
        bool valueWritable;
        bool nextDateShown;
    };
    // The weekly list starts with 7, shown as Sunday, and goes on with 1 to 6. The first text is
    // therefore that of value 7, not of value 1.
    const std::vector<Case> cases = {
        {"D", "1 2 3 4 5 6 7 8 9 10 15 30 45 60", "每隔 1 天", true, true},
        {"W", "7 1 2 3 4 5 6", "在星期日", true, true},
        {"M", "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30 31", "在 1 号", true, true},
        {"S", "", "", false, true},
        {"H", "", "", false, true},
        {"Y", "", "", false, true},
        {"O", "", "", false, true},
        {"T", "", "", false, false},
        {nullptr, "", "", false, false},
    };
    // All cases run on the same form, so each one also proves that the previous filter is gone:
    // after the 31 days of "M", "S" must show an empty list.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frequency ? c.frequency : "empty");
        ChooseFrequency(c.frequency);
        EXPECT_EQ(Column(*f.cdsFrequencyValue, "FrequencyValue").join(u' ').toStdString(), c.values);
        if (*c.firstText) {
            EXPECT_EQ(Column(*f.cdsFrequencyValue, "FrequencyValueDesc").value(0), QString::fromUtf8(c.firstText));
        }
        EXPECT_EQ(!f.edFrequencyValue->EffectiveReadOnly(), c.valueWritable);
        // isVisibleTo asks whether the panel would show if its parent did. The form is never shown
        // in this test, so isVisible would be false for every panel.
        EXPECT_EQ(f.plBottomMid->isVisibleTo(f.plBottom), c.nextDateShown);
        // The empty case has no text to compare with, and a null pointer must not reach the
        // comparison.
        if (c.frequency) {
            EXPECT_EQ(Text(DM().cdsEntry, "Frequency").toStdString(), c.frequency);
        }
    }
    // The type: the recurrence panel, the ratio column, decimals, formats
    // and captions.
    const QXFrame::TSysValues& sys = QXDllExport::SysValues;
    const QXFrame::TSysDecimal& dec = QXDllExport::SysDecimal;
    // The type is still "02" here. The recurrence panel stays although the last case left the
    // frequency empty; only its next-date part is hidden.
    EXPECT_TRUE(f.plBottom->isVisibleTo(f.plClient));
    EXPECT_FALSE(Col("ItGroupIndex")->Visible());
    EXPECT_EQ(Col("ItDebit")->Caption(), QStringLiteral("借方"));
    EXPECT_EQ(Col("ItCredit")->Caption(), QStringLiteral("贷方"));
    EXPECT_EQ(Col("ItDebit")->Properties().decimalPlaces, sys.CurDigit);
    EXPECT_EQ(Col("ItCredit")->DisplayFormat(), sys.CurFormat);
    ChooseType("01");
    EXPECT_FALSE(f.plBottom->isVisibleTo(f.plClient));
    EXPECT_TRUE(Col("ItGroupIndex")->Visible());
    EXPECT_EQ(Col("ItDebit")->Caption(), QStringLiteral("借方 %"));
    EXPECT_EQ(Col("ItCredit")->Caption(), QStringLiteral("贷方 %"));
    EXPECT_EQ(Col("ItDebit")->Properties().decimalPlaces, dec.Percent);
    // The ratio format comes from the system settings and can be empty; the total's format is then
    // not compared.
    if (!dec.RatesFormat.isEmpty()) {
        EXPECT_EQ(Col("ItDebit")->SummaryFormat(), dec.RatesFormat);
    }
    // The same kind again: no second " %", the module still told.
    SetHeader({{"DocType", Variant(QStringLiteral("02"))}});
    ChooseType("01");
    EXPECT_EQ(Col("ItDebit")->Caption(), QStringLiteral("借方 %"));
    EXPECT_EQ(Text(DM().cdsEntry, "DocType"), QStringLiteral("01"));
}

// The body keeps CFormMinWidth .. CFormMaxWidth; the spare width goes to
// the right panel, or to both with option position 27.
TEST_P(TempletForm, SidePanelsFromTheSpareWidth)
{
    struct Case {
        const char* name;
        int width;
        bool both;
        int left;    // 0: hidden
        int right;   // 0: hidden
    };
    // At width 1200 the spare is 1200 - 1024 = 176. One panel gets 176 - 3 = 173. Two panels share
    // 176 - 6 = 170, so 85 each; with an odd spare the left would round down and the right take
    // the rest. At 1040 the spare of 16 shows no panel, and at 1500 the right gets 473.
    const std::vector<Case> cases = {
        {"narrow: no panel", 1040, false, 0, 0},
        {"right only", 1200, false, 0, 1200 - 1024 - 3},
        {"both with position 27", 1200, true, (1200 - 1024 - 6) / 2, 1200 - 1024 - (1200 - 1024 - 6) / 2 - 6},
        {"wider than the maximum", 1500, false, 0, 1500 - 1024 - 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QXFrame::CAcctEnterOption = QString::fromLatin1(kDefaultOptions);
        // Position 27 is index 26. It is set before Open, so the form already opens with it.
        QXFrame::CAcctEnterOption[26] = c.both ? u'1' : u'0';
        TFinVTempletMForm& f = Open(c.width);
        // Qt holds back the resize event of a widget that is not shown, so the arrangement is
        // asked for directly.
        f.ArrangeFrame();
        EXPECT_EQ(f.plLeft->isVisibleTo(&f), c.left > 0);
        EXPECT_EQ(f.plRight->isVisibleTo(&f), c.right > 0);
        if (c.left > 0) {
            EXPECT_EQ(f.plLeft->width(), c.left);
        }
        if (c.right > 0) {
            EXPECT_EQ(f.plRight->width(), c.right);
        }
        EXPECT_EQ(f.plClient->width(), std::min(c.width, 1024));
        // With the body at 1024 this is (1024 - 838) / 2 = 93.
        EXPECT_EQ(f.plHeaderRMid->width(), std::max(0, (f.plClient->width() - 838) / 2));
    }
}

// A splitter dragged: its panel follows the mouse and the header columns
// the body's new width.
TEST_P(TempletForm, ADraggedSplitterResizesItsPanel)
{
    TFinVTempletMForm& f = Open(1200);
    // The drag needs real geometry, so the form is shown and its layout has run.
    f.show();
    ASSERT_TRUE(f.plRight->isVisible());
    const int before = f.plRight->width();
    const QPointF start(1, 10);
    const auto send = [&](QEvent::Type type, const QPointF& at, Qt::MouseButtons buttons) {
        // The global position is worked out when each event is built, from where the splitter
        // stands at that moment.
        QMouseEvent event(type, at, f.spRight->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(f.spRight, &event);
    };
    send(QEvent::MouseButtonPress, start, Qt::LeftButton);
    // The right panel lies to the right of its splitter, so 20 pixels to the left make it 20
    // wider.
    send(QEvent::MouseMove, start - QPointF(20, 0), Qt::LeftButton);
    // On release the set of pressed buttons no longer contains the one let go, hence NoButton.
    send(QEvent::MouseButtonRelease, start - QPointF(20, 0), Qt::NoButton);
    EXPECT_EQ(f.plRight->width(), before + 20);
    // With the 173 pixels a width of 1200 gives the right panel at the start, the body ends at
    // 1200 - 173 - 20 - 4 = 1007, and the header column checked below goes from 93 to (1007 - 838)
    // / 2 = 84.
    EXPECT_EQ(f.plClient->width(), 1200 - before - 20 - 4);
    EXPECT_EQ(f.spRight->x() + f.spRight->width() + 1, f.plRight->x());
    EXPECT_EQ(f.plHeaderRMid->width(), (f.plClient->width() - 838) / 2);
}

// The number and attachment count open only for a hand-written number in
// edit mode 3; a negative spin value becomes 0; "模板变更" stays off on a
// new template.
TEST_P(TempletForm, HandWrittenNumberAndAttachments)
{
    TFinVTempletMForm& f = Open();
    // What follows holds for edit mode 3 only, so another mode ends the test here.
    ASSERT_EQ(f.EditMode(), 3);
    EXPECT_TRUE(f.edDocNum->EffectiveReadOnly());
    EXPECT_TRUE(f.edAccesCount->EffectiveReadOnly());
    EXPECT_FALSE(f.sbChanged->isEnabled());
    f.cbHandWrtten->SetEditValue(Variant(true));
    f.HandWrittenClicked();
    // The editors' read-only state is worked out again here from the hand-written mark; the two
    // checks below depend on it.
    f.UpdateState();
    EXPECT_FALSE(f.edDocNum->EffectiveReadOnly());
    EXPECT_FALSE(f.edAccesCount->EffectiveReadOnly());
    f.sbAccesCount->setValue(3);
    EXPECT_EQ(Text(DM().cdsEntry, "AccesCount"), QStringLiteral("3"));
    // Follows a value of 3, so the 0 expected in the header was really written and is not left
    // over from the new template.
    f.sbAccesCount->setValue(-1);
    EXPECT_EQ(Text(DM().cdsEntry, "AccesCount"), QStringLiteral("0"));
    EXPECT_EQ(f.sbAccesCount->value(), 0);
}

// The detail panel's list buttons, each dialog answered OK: both open only
// while their editor is writable; both are titled "数据定义".
TEST_P(TempletForm, ListMaintenanceDialogs)
{
    TFinVTempletMForm& f = Open();
    EXPECT_EQ(ListDialogsShown(f), (QStringList{QStringLiteral("project 数据定义"), QStringLiteral("pay method 数据定义")}));
}

// "百分比模板" and "经常性记账模板" both search with the one fixed
// condition "ApproveTag = 0".
TEST_P(TempletForm, BothFindButtonsSearchUnapprovedTemplates)
{
    TFinVTempletMForm& f = Open();
    QStringList seen;
    // Replaces the module's dialog factory. The function refers to the local list, so it may be
    // called only while this test body runs.
    DM().FindFormClass = [&seen](QWidget* owner) -> TDocFindForm* { return new RecordingFind(owner, seen); };
    // A direct call returns after the handler has finished, so the dialog has already recorded its
    // condition when the list is compared. Two entries also mean one dialog per button.
    QMetaObject::invokeMethod(f.sbListForPeriod, "OnClick", Qt::DirectConnection);
    QMetaObject::invokeMethod(f.sbApproveTag, "OnClick", Qt::DirectConnection);
    EXPECT_EQ(seen, (QStringList{QStringLiteral("ApproveTag = 0"), QStringLiteral("ApproveTag = 0")}));
    EXPECT_EQ(f.sbListForPeriod->toolTip(), QStringLiteral("查询全部百分比记账凭证模板"));
    EXPECT_EQ(f.sbApproveTag->toolTip(), QStringLiteral("查询全部经常性记账凭证模板"));
}

// The entry row after the last line takes from line 1 what the options
// name; the explanation shortcuts and the explanation-only line.
TEST_P(TempletForm, ThePriorLineOnTheEntryRow)
{
    const QString base = QStringLiteral("000000000000000000000000000000");
    // Builds an option string with just the named positions on; they count from 1, so position p
    // is index p - 1.
    const auto options = [&](std::initializer_list<int> on) {
        QString text = base;
        for (int p : on)
            text[p - 1] = u'1';
        return text;
    };
    struct Case {
        const char* name;
        QString options;
        const char* expected;   // fields of line 2 afterwards
    };
    // The expected text lists these eleven fields in this order, separated by blanks, so no value
    // in it may contain a blank.
    const char* fields[] = {"ItExplanation", "ItAcctCode", "ItCur", "ExchRate", "ItDebit", "ItCredit", "ItTotalFC",
                            "Qty", "PayMethod", "SuppCode", "ItGroupIndex"};
    const std::vector<Case> cases = {
        {"defaults: the explanation", QString::fromLatin1(kDefaultOptions),
         "计提 <null> RMB 1 <null> <null> <null> <null> <null> <null> 3"},
        {"nothing to copy", options({6}), "<null> <null> <null> <null> <null> <null> <null> <null> <null> <null> <null>"},
        {"21 balances before an account", options({1, 21}),
         "计提 <null> RMB 1 <null> 13 13 <null> <null> <null> 3"},
        {"the account and its check items", options({2, 3, 4}),
         "<null> 1003 RMB 1 <null> <null> <null> <null> 支票 S01 3"},
        {"10 without 9: the currency and rate", options({10}),
         "<null> <null> USD 6.5 <null> <null> <null> <null> <null> <null> 3"},
        {"10 with 9: the system currency", options({9, 10}),
         "<null> <null> RMB 1 13 <null> 13 <null> <null> <null> 3"},
        {"10 with 9 and 8: the currency", options({8, 9, 10}),
         "<null> <null> USD 6.5 13 <null> 2 <null> <null> <null> 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QXFrame::CAcctEnterOption = c.options;
        Open();
        FillHeader();
        TFinVTempletDM& dm = DM();
        PutTestUsdLine(dm, 1);
        // Lays the test's own values over the USD line just put at position 1; currency and rate
        // stay as they were.
        PutTestLine(dm, 1, {{"ItExplanation", Variant(QStringLiteral("计提"))}, {"ItDebit", Variant(13)},
                            {"ItTotalFC", Variant(2)}, {"ItGroupIndex", Variant(3)}, {"PayMethod", Variant(QStringLiteral("支票"))},
                            {"SupplierID", Variant(4)}, {"SuppCode", Variant(QStringLiteral("S01"))}});
        // An appended and posted empty record plays the entry row after the last line.
        dm.cdsItem.Append();
        dm.cdsItem.Post();
        dm.cdsItem.SetRecNo(2);
        // Both guards are on before the call, so a copy that simply switched them off at the end
        // would fail the check below.
        dm.FieldGuard = true;
        dm.LineEventGuard = true;
        dm.CopyPriorLine();
        EXPECT_TRUE(dm.FieldGuard && dm.LineEventGuard) << "the guards come back";
        dm.cdsItem.SetRecNo(2);
        QStringList got;
        for (const char* field : fields)
            got << Text(dm.cdsItem, field);
        EXPECT_EQ(got.join(u' ').toStdString(), c.expected);
        entry.reset();
    }

    // The explanation: ".." and "//", line 1 refused empty, an
    // explanation-only line deleted when cleared.
    QXFrame::CAcctEnterOption = base;
    Open();
    FillHeader();
    TFinVTempletDM& dm = DM();
    PutTestRmbLine(dm, 1, {{"ItExplanation", Variant(QStringLiteral("第一行"))}});
    PutTestRmbLine(dm, 2, {{"ItExplanation", Variant(QStringLiteral("第二行"))}});
    PutTestRmbLine(dm, 3);
    PutTestRmbLine(dm, 4);
    dm.FieldGuard = true;
    dm.LineEventGuard = true;
    // Enters text on one line as the grid would: empty text is passed as null. The result is the
    // error if the entry was refused, otherwise what the line then holds.
    const auto typed = [&](int line, const QString& text) {
        dm.cdsItem.SetRecNo(line);
        Variant value = text.isEmpty() ? Variant::Null() : Variant(text);
        QString error;
        bool failed = false;
        dm.SetLineExplanation(value, error, failed);
        return failed ? error : Text(dm.cdsItem, "ItExplanation");
    };
    EXPECT_EQ(typed(3, QStringLiteral("..")), QStringLiteral("第二行"));
    EXPECT_EQ(typed(4, QStringLiteral("//")), QStringLiteral("第一行"));
    EXPECT_EQ(Text(dm.cdsEntry, "FactorIndic"), QStringLiteral("<null>")) << "only line 1 writes the header";
    EXPECT_EQ(typed(1, QString()), QStringLiteral("必须输入记账凭证第一行的摘要信息。"));
    EXPECT_EQ(typed(1, QStringLiteral("月末")), QStringLiteral("月末"));
    EXPECT_EQ(Text(dm.cdsEntry, "FactorIndic"), QStringLiteral("月末"));
    // A line with only an explanation, then cleared.
    PutTestLine(dm, 5, {{"ItAcctID", Variant(0)}});
    dm.SetLineCount(4);
    EXPECT_EQ(typed(5, QStringLiteral("备注")), QStringLiteral("备注"));
    // Account -1 marks a line that has only an explanation. Entering it also raised the line count
    // from 4 to 5.
    EXPECT_EQ(Text(dm.cdsItem, "ItAcctID"), QStringLiteral("-1"));
    EXPECT_EQ(dm.LineCount(), 5);
    // The returned text is not compared: clearing deletes the line, and what counts is the line
    // count falling back to 4.
    typed(5, QString());
    EXPECT_EQ(dm.LineCount(), 4);
    // On a prior line without explanation ".." stays.
    PutTestLine(dm, 2, {{"ItExplanation", Variant::Null()}});
    EXPECT_EQ(typed(3, QStringLiteral("..")), QStringLiteral(".."));
}

// The three module forms registered once, in order; a second registration
// of the same classes is refused by name.
TEST_P(TempletForm, ThePlugInRegistersItsThreeForms)
{
    ASSERT_TRUE(QXDllExport::PluginObject);
    const QStringList names{QStringLiteral("TFINVOUCHERMFORM"), QStringLiteral("TFINVTEMPLETMFORM"),
                            QStringLiteral("TFINVOUCHERBFORM")};
    // The names are kept in upper case and in the order of registration.
    EXPECT_EQ(QXDllExport::PluginObject->FormClassNames(), names);
    // A second CreatePlugin reuses the object without registering again.
    IQXPlugin* again = nullptr;
    CreatePlugin(again, env->shell.get(), qobject_cast<QApplication*>(QCoreApplication::instance()),
                 QGuiApplication::primaryScreen());
    EXPECT_EQ(again, static_cast<IQXPlugin*>(QXDllExport::PluginObject));
    EXPECT_EQ(QXDllExport::PluginObject->FormClassNames(), names);
    // CreatePlugin handed out one more reference to the shared object; giving it back keeps the
    // count even for the tests that follow.
    if (again)
        again->Release();
    ASSERT_TRUE(QXDllExport::RegisterFormsProc);
    QString refusal;
    try {
        // The first class is already registered, so this throws at once and the list stays as it
        // was. Without an exception refusal stays empty and the comparison fails.
        QXDllExport::RegisterFormsProc();
    } catch (const platform::Error& error) {
        refusal = error.Message();
    }
    EXPECT_EQ(refusal, QStringLiteral("动态库内注册模块号 TFinVoucherMForm 错误"));
    EXPECT_EQ(QXDllExport::PluginObject->FormClassNames(), names);
}

// Through the shell and the plug-in library: "FAVT" opens the form on a
// new template; a two-line percentage template is typed in, saved and
// approved; a template change then saves and approves the new ratios.
TEST_P(TempletForm, EnteredSavedApprovedAndChangedThroughTheShell)
{
    ClientDataSet table;
    table.SetRemoteServer(QXDllExport::AppServer);
    table.SetProviderName(QStringLiteral("SYS_SMModules"));
    // The provider is given only the condition; the row it finds supplies the class, object type
    // and library name used below.
    table.SetCommandText(QStringLiteral("WHERE MCode = 'FAVT'"));
    table.Open();
    ASSERT_EQ(table.RecordCount(), 1);
    EXPECT_EQ(table.FieldByName(QStringLiteral("ClassName")).AsString().toStdString(), "TFinVTempletMForm");
    EXPECT_EQ(table.FieldByName(QStringLiteral("ObjType")).AsInteger(), 2102);
    // The library name comes from the database row, so the shell loads the form from the library
    // the module table names.
    env->modules << tallytest::ModuleRow{QStringLiteral("FAVT"), table.FieldByName(QStringLiteral("DllFile")).AsString(),
                                         QStringLiteral("TFinVTempletMForm")};
    // Lives for the whole test, so any message raised on the way can be printed with a later
    // failure.
    Warnings messages;
    const int handle = env->Open(QStringLiteral("FAVT"), 0, QStringLiteral("C"), QString(), Variant());
    ASSERT_GT(handle, 0) << messages.texts.join(u' ').toStdString();
    QWidget* form = env->Form(handle);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->metaObject()->className(), QByteArray("TFinVTempletMForm"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("凭证模板"));
    EXPECT_TRUE(env->frame.title.startsWith(QStringLiteral("凭证模板"))) << env->frame.title.toStdString();
    form->resize(1185, 700);
    form->show();
    // Saving and approving go through this interface, as the shell's own commands do.
    IQXChildForm* child = tallytest::ChildFormOf(handle);
    ASSERT_TRUE(child);

    // The form comes from the plug-in library, so its parts are reached by object name and
    // meta-object calls instead of through its members.
    const auto editor = [form](const char* name) {
        auto* e = form->findChild<platform::ui::CustomEdit*>(QLatin1String(name));
        EXPECT_TRUE(e) << name;
        return e;
    };
    // Typed into an editor and taken, as on leaving it.
    const auto type = [&](const char* name, const QString& text) {
        platform::ui::CustomEdit* e = editor(name);
        e->SetEditText(text);
        EXPECT_TRUE(e->PostEditValue()) << name;
    };
    // A value chosen from a list editor.
    const auto choose = [&](const char* name, const Variant& value) {
        platform::ui::CustomEdit* e = editor(name);
        e->SetEditValue(value);
        QMetaObject::invokeMethod(e, "EditValueChanged", Qt::DirectConnection);
    };
    type("edVTempletFullName", QStringLiteral("月末"));
    type("edTempletDesc", QStringLiteral("工资分摊"));
    choose("edDocType", Variant(QStringLiteral("01")));
    auto* grid = form->findChild<platform::ui::GridView*>(QStringLiteral("grdItem"));
    ASSERT_TRUE(grid);
    // Both data sets belong to the form, so these references are good only until CloseForm at the
    // end.
    ClientDataSet& lines = *grid->DataSet();
    ClientDataSet& header = *editor("edTempletDesc")->DataSet();
    // The short name typed above was looked up and replaced by the category's full name.
    EXPECT_EQ(Text(header, "VTempletFullName"), QStringLiteral("月末结转"));
    // Typed cells: explanation, account and amount, line by line.
    const auto cell = [&](int line, const char* field, const QString& text) {
        if (lines.RecNo() != line)
            lines.SetRecNo(line);
        try {
            // SetText takes the value as typed text, so lookups and checks run as for a user. A
            // refusal is recorded with the field's name and the test goes on.
            lines.FieldByName(QLatin1String(field)).SetText(text);
        } catch (const platform::Error& error) {
            ADD_FAILURE() << field << ": " << error.Message().toStdString();
        }
        // The field's own handling may have posted the line already, so Post is called only while
        // it is still being edited.
        if (lines.State() != platform::dsBrowse)
            lines.Post();
    };
    cell(1, "ItExplanation", QStringLiteral("分摊工资"));
    cell(1, "ItAcctCode", QStringLiteral("6602"));
    cell(1, "ItDebit", QStringLiteral("100"));
    cell(2, "ItAcctCode", QStringLiteral("2202"));
    EXPECT_EQ(Text(lines, "ItExplanation"), QStringLiteral("分摊工资")) << "the entry row took line 1's explanation";
    cell(2, "ItCredit", QStringLiteral("100"));
    EXPECT_EQ(Text(lines, "ItGroupIndex"), QStringLiteral("1"));

    child->Save();
    // Read after the save, when the header holds the key of the stored template; the queries below
    // all use it.
    const int entry = header.FieldByName(QStringLiteral("DocEntry")).AsInteger();
    const QString where = QStringLiteral(" FROM T0210200 WHERE DocEntry = %1").arg(entry);
    ASSERT_EQ(Db().Value(QStringLiteral("SELECT COUNT(*)") + where).ToInt(), 1) << messages.texts.join(u' ').toStdString();
    // A saved template has status CG; approval below turns it into AC.
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT DocStatus") + where).ToString(), QStringLiteral("CG"));
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT TempletDesc") + where).ToString(), QStringLiteral("工资分摊"));
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT FactorIndic") + where).ToString(), QStringLiteral("分摊工资"));
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT COUNT(*) FROM T0210220 WHERE DocEntry = %1").arg(entry)).ToInt(), 2);

    child->Audit();
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT DocStatus") + where).ToString(), QStringLiteral("AC"))
        << messages.texts.join(u' ').toStdString();
    QWidget* change = form->findChild<QWidget*>(QStringLiteral("sbChanged"));
    ASSERT_TRUE(change);
    EXPECT_TRUE(change->isEnabled()) << "an approved template shown read-only";

    // The change: new ratios, saved (and approved again) by the save command.
    QMetaObject::invokeMethod(change, "OnClick", Qt::DirectConnection);
    // The last state the form gave a shell action.
    const auto action = [&](const char* name) {
        const QString prefix = QStringLiteral("Action %1 ").arg(QLatin1String(name));
        // Searches the recorded shell calls from the newest back, so the latest state wins. The
        // state is the one character after the action's name, and "-" means the action was never
        // set. The index is signed so that the loop can end below 0.
        for (qsizetype i = env->frame.calls.size() - 1; i >= 0; --i) {
            if (env->frame.calls[i].startsWith(prefix))
                return env->frame.calls[i].mid(prefix.size()).left(1).toStdString();
        }
        return std::string("-");
    };
    EXPECT_EQ(action("sbEnter"), "1");
    EXPECT_EQ(action("sbSave"), "0");
    // Both sides go to 60, so the template still balances.
    cell(1, "ItDebit", QStringLiteral("60"));
    cell(2, "ItCredit", QStringLiteral("60"));
    child->Save();
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT DocStatus") + where).ToString(), QStringLiteral("AC"))
        << messages.texts.join(u' ').toStdString();
    // Compared as a Decimal, so the text does not depend on how a backend returns the number.
    EXPECT_EQ(platform::Decimal::FromVariant(Db().Value(QStringLiteral("SELECT DocDebit") + where)).ToString(),
              QStringLiteral("60"));
    EXPECT_TRUE(change->isEnabled()) << "read-only again after the change";
    // Leaves a picture of the form in the working directory; whether it could be written is not
    // checked.
    form->grab().save(QDir::current().filePath(QStringLiteral("FinVTempletMForm.png")));
    // Comes last, since the form, its editors and both data sets are gone afterwards.
    EXPECT_EQ(env->Library(QStringLiteral("FAVT")).Plugin().CloseForm(handle), 0);
}

// Runs every test of the fixture once per database backend. The backend's text becomes part of the
// test name, so it must be unique and made of characters googletest accepts there.
INSTANTIATE_TEST_SUITE_P(Backends, TempletForm, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

} // namespace vouchertest
