// Data-aware editors: following the cursor, writing back through the
// field, read-only, formats, the lookup combo and the editor styles.

#include "UiTestUtil.h"

#include "platform/data/Abort.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Editors.h"
#include "platform/ui/EditStyle.h"

#include <QCalendarWidget>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace uitest;
using testutil::MakeItems;

namespace {

// Shared setup for the tests of bound editors: a dataset, a form that parents the editors, and a
// recorder that collects the errors they report. A test adds its editors with Add, which binds
// them at once, and calls Show when it needs real focus, keys or mouse clicks. It then changes one
// side, the editor or the dataset, and checks the other.
class EditorTest : public ::testing::Test {
protected:
    // The form owns the layout. Add calls form.layout() without a check, so the layout has to be
    // set here.
    EditorTest() : ds(MakeItems()) { form.setLayout(new QVBoxLayout); }
    // The body of a destructor runs before the members go, so hiding the form, and any focus
    // change it causes, happens while the dataset and the recorder still exist.
    ~EditorTest() override { form.hide(); }

    // The form owns the new editor, so tests keep a plain pointer and delete nothing. An empty
    // field name leaves the editor unbound, for callers that must configure it before it reads a
    // value.
    template <class T>
    T* Add(const QString& field)
    {
        auto* e = new T(&form);
        form.layout()->addWidget(e);
        if (!field.isEmpty())
            e->SetDataBinding(ds.get(), field);
        return e;
    }

    // Focus events reach an editor only in an active window, hence both activation calls;
    // processing the events here lets showing and activation finish before the test moves the
    // focus.
    void Show()
    {
        form.show();
        form.activateWindow();
        QApplication::setActiveWindow(&form);
        QApplication::processEvents();
    }

    ErrorRecorder errors;   // outlives the form, whose editors may still report
    // Declared before the form and so destroyed after it: at teardown the editors go first, while
    // their dataset is still there. A test may still reset it early.
    std::unique_ptr<ClientDataSet> ds;
    QWidget form;
};

QString Text(CustomEdit* e)
{
    return e->EditText();
}

// A dataset with one date-time field "At" holding 2024-01-02 08:30.
std::unique_ptr<ClientDataSet> MakeTimes()
{
    auto ds = std::make_unique<ClientDataSet>();
    ds->GetFieldDefs().Add("At", FieldType::DateTime);
    ds->CreateDataSet();
    // A time other than midnight lets the tests tell a time of day that was kept from one that was
    // dropped.
    ds->AppendRecord({DateTime::FromParts(QDate(2024, 1, 2), QTime(8, 30))});
    ds->First();
    return ds;
}

} // namespace

// ---------------------------------------------------------------- binding

TEST_F(EditorTest, FollowsTheCursorAndWritesBackThroughTheField)
{
    TextEdit* e = Add<TextEdit>("Code");
    Show();
    EXPECT_EQ(Text(e), "A1");
    ds->Next();
    EXPECT_EQ(Text(e), "B2");
    ds->Insert();
    EXPECT_EQ(Text(e), "") << "a new record";
    ds->Cancel();
    EXPECT_EQ(Text(e), "B2");

    // The new text is pending at first: the dataset enters edit state, but the field still reads
    // B2. PostEditValue moves Q9 into the field and clears the modified flag.
    e->SetEditText("Q9");
    EXPECT_TRUE(e->IsModified());
    EXPECT_EQ(ds->State(), dsEdit) << "changing the text puts the dataset in edit state";
    EXPECT_EQ(ds->FieldByName("Code").AsString(), "B2");
    EXPECT_TRUE(e->PostEditValue());
    EXPECT_EQ(ds->FieldByName("Code").AsString(), "Q9");
    EXPECT_FALSE(e->IsModified());

    // A post from code takes the pending text; a cancel drops it.
    e->SetEditText("R1");
    ds->Post();
    EXPECT_EQ(ds->FieldByName("Code").AsString(), "R1");
    // The post above ended the edit, so this text starts a new one. Cancel drops it and the editor
    // falls back to the posted R1.
    e->SetEditText("yy");
    ds->Cancel();
    EXPECT_EQ(Text(e), "R1");
    e->SetEditText("zz");
    // Reset restores the text from the field on its own, with no Cancel on the dataset.
    e->Reset();
    EXPECT_EQ(Text(e), "R1");
    EXPECT_FALSE(e->IsModified());

    // Closing unbinds from the field objects, reopening binds again.
    const DataPacket data = ds->Data();
    ds->Close();
    EXPECT_EQ(e->GetField(), nullptr);
    EXPECT_EQ(Text(e), "");
    // Loading the packet opens the dataset again on its first row. The edits above were made on
    // the second row, so A1 is expected here and not R1.
    ds->SetData(data);
    EXPECT_EQ(e->GetField(), ds->FindField("Code"));
    EXPECT_EQ(Text(e), "A1");
}

TEST_F(EditorTest, LeavingTheEditorWritesAndARefusedValueStaysForCorrecting)
{
    TextEdit* id = Add<TextEdit>("ID");
    // The second editor only gives the focus somewhere to go, as leaving the first one is what
    // triggers the write.
    TextEdit* other = Add<TextEdit>("Code");
    Show();
    id->setFocus();
    QApplication::processEvents();
    // ID is an integer field, so "abc" cannot be converted when the focus leaves. The text ends as
    // "abc" and not "1abc", so the typed keys replaced the old value.
    QTest::keyClicks(id->InnerWidget(), "abc");
    other->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(errors.messages.size(), 1);
    EXPECT_TRUE(id->IsModified());
    EXPECT_EQ(Text(id), "abc");
    EXPECT_EQ(ds->FieldByName("ID").AsInteger(), 1);

    id->setFocus();
    QApplication::processEvents();
    id->SetEditText("7");
    QTest::keyClick(id->InnerWidget(), Qt::Key_Return);
    EXPECT_EQ(ds->FieldByName("ID").AsInteger(), 7) << "Enter writes";
    // A second pending change on top of the written 7: Escape goes back to the field's value, not
    // to the 1 the record started with.
    id->SetEditText("8");
    QTest::keyClick(id->InnerWidget(), Qt::Key_Escape);
    EXPECT_EQ(Text(id), "7") << "Escape drops the change";
    id->SetEditText("9");
    other->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(ds->FieldByName("ID").AsInteger(), 9);
    // Still the one error from "abc"; the later writes of 7 and 9 added none.
    EXPECT_EQ(errors.messages.size(), 1);
}

TEST_F(EditorTest, ARefusedEditRevertsTheTextAndAbortIsSilent)
{
    TextEdit* e = Add<TextEdit>("Code");
    // The hook runs when the new text asks the dataset to enter edit state. An exception from it
    // stops the edit, and the editor catches it, puts A1 back and stays unmodified. Abort is
    // swallowed without a message.
    ds->BeforeEdit = [](ClientDataSet&) { Abort(); };
    e->SetEditText("x");
    EXPECT_EQ(ds->State(), dsBrowse);
    EXPECT_EQ(Text(e), "A1");
    EXPECT_FALSE(e->IsModified());
    EXPECT_TRUE(errors.messages.isEmpty());
    // An ordinary error from the same hook is reported with its own text. The list was empty until
    // now, so it must hold exactly this one message.
    ds->BeforeEdit = [](ClientDataSet&) { throw DataError("locked"); };
    e->SetEditText("x");
    EXPECT_EQ(errors.messages, QStringList{"locked"});
}

TEST_F(EditorTest, ReadOnlyEditorsFieldsAndDataSetsRefuseTyping)
{
    TextEdit* text = Add<TextEdit>("Code");
    CheckBox* flag = Add<CheckBox>("Flag");
    Show();
    // An unchecked cast: it relies on the inner widget of a TextEdit being a QLineEdit.
    auto* line = static_cast<QLineEdit*>(text->InnerWidget());
    struct Case {
        const char* what;
        std::function<void(bool)> set;
    };
    // Each case makes one level read-only by itself: the editor, the field or the whole dataset.
    // Any one of them must be enough to block both typing and clicking.
    const Case cases[] = {
        {"editor", [&](bool on) { text->SetReadOnly(on); flag->SetReadOnly(on); }},
        {"field", [&](bool on) { ds->FieldByName("Code").SetReadOnly(on); ds->FieldByName("Flag").SetReadOnly(on); }},
        {"dataset", [&](bool on) { ds->SetReadOnly(on); }},
    };
    for (const Case& c : cases) {
        c.set(true);
        EXPECT_TRUE(text->EffectiveReadOnly()) << c.what;
        EXPECT_TRUE(flag->EffectiveReadOnly()) << c.what;
        QTest::keyClicks(line, "zz");
        // Flag starts out true, so a click that got through would show as an unchecked box, a
        // false field and a dataset in edit state.
        flag->click();
        EXPECT_EQ(ds->State(), dsBrowse) << c.what;
        EXPECT_EQ(Text(text), "A1") << c.what;
        EXPECT_EQ(ds->FieldByName("Code").AsString(), "A1") << c.what;
        EXPECT_TRUE(ds->FieldByName("Flag").AsBoolean()) << c.what;
        EXPECT_EQ(flag->checkState(), Qt::Checked) << c.what;
        // Lifted before the next case, which would otherwise pass because of this level and not
        // its own.
        c.set(false);
    }
    text->SetReadOnly(true);
    EXPECT_TRUE(line->isReadOnly());
    text->SetReadOnly(false);
    // An edit and cancel make the dataset change state twice; the editor must come out of it
    // writable, down to the inner line.
    ds->Edit();
    ds->Cancel();
    EXPECT_FALSE(text->EffectiveReadOnly());
    EXPECT_FALSE(line->isReadOnly());
}

TEST_F(EditorTest, ADestroyedDataSetUnbindsItsEditors)
{
    TextEdit* e = Add<TextEdit>("Code");
    CheckBox* c = Add<CheckBox>("Flag");
    // The dataset dies while its editors live on. They must drop their pointers and show no value:
    // empty text, and the grey state in the check box.
    ds.reset();
    EXPECT_EQ(e->DataSet(), nullptr);
    EXPECT_EQ(c->DataSet(), nullptr);
    EXPECT_EQ(Text(e), "");
    EXPECT_EQ(c->checkState(), Qt::PartiallyChecked);
}

// Fields rebuilt while the controls are off send no event: the editor
// finds its field again instead of reading a freed one.
TEST_F(EditorTest, FieldsRebuiltWhileControlsAreOff)
{
    TextEdit* e = Add<TextEdit>("Code");
    const QString shown = Text(e);
    ds->DisableControls();
    const QString xml = ds->XMLData();
    ds->Close();
    ds->SetXMLData(xml);
    // The remembered text came from the first row, so the cursor has to be there for the last
    // comparison to hold.
    ds->First();
    // Checked while the controls are still off, so the editor has to find the new field object
    // when asked, not when the controls come back.
    EXPECT_EQ(e->GetField(), ds->FindField(QStringLiteral("Code")));
    ds->EnableControls();
    EXPECT_EQ(Text(e), shown);
}

// ---------------------------------------------------------------- currency

TEST(CurrencyEdit, DisplayFormatsDecimalsAndSeparators)
{
    // The text goes in, the display text and value are expected out. The value is rounded to the
    // given decimals: with 6 places, -0.1234567 becomes -0.123457. The format then decides
    // grouping and digits for display, even where thousands is false.
    struct Case {
        int decimals;
        const char* format;
        bool thousands;
        const char* text;
        const char* display;
        double value;
    };
    // As a double, 1.005 lies just below 1.005, so rounding its binary value to two places would
    // give 1.00; the expected 1.01 needs decimal rounding. With "#" before the point, 0.5 shows as
    // ".50", without a leading zero.
    const Case cases[] = {
        {2, "", false, "1234.5", "1234.50", 1234.5},
        {2, "", true, "1234.5", "1,234.50", 1234.5},
        {2, "", false, "1,234.5", "1234.50", 1234.5},
        {2, "", false, "1.005", "1.01", 1.01},   // decimal rounding, half away from zero
        {2, "", false, "-1.005", "-1.01", -1.01},
        {0, "", false, "2.5", "3", 3},
        {6, "￥,0.00;-￥,0.00", false, "1234.5", "￥1,234.50", 1234.5},
        {6, "￥,0.00;-￥,0.00", false, "-1234567.5", "-￥1,234,567.50", -1234567.5},
        {6, ",#.00####;-,#.00####", false, "1234.5678912", "1,234.567891", 1234.567891},
        {6, ",#.00####;-,#.00####", false, "0.5", ".50", 0.5},
        {6, ",#.00####;-,#.00####", false, "-0.1234567", "-.123457", -0.123457},
        {6, "#,##0.00", false, "1000000", "1,000,000.00", 1000000},
    };
    for (const Case& c : cases) {
        // A new editor for each row, so no setting is carried over from the row before.
        CurrencyEdit e;
        e.SetDecimalPlaces(c.decimals);
        e.SetDisplayFormat(c.format);
        e.SetUseThousandSeparator(c.thousands);
        e.SetEditText(c.text);
        EXPECT_EQ(e.DisplayText(), QString::fromUtf8(c.display)) << c.text << " " << c.format;
        EXPECT_TRUE(e.PostEditValue());
        EXPECT_DOUBLE_EQ(e.Value(), c.value) << c.text;
        // The first check formats the typed text, this one the value taken from it; the display
        // must not jump when the value is posted.
        EXPECT_EQ(e.DisplayText(), QString::fromUtf8(c.display)) << "after taking the value";
    }
}

TEST(CurrencyEdit, ReformatsATextWithAnotherDisplayFormat)
{
    // Text in, display text out: 6 decimals and no format to read it, then
    // the wanted format to show it.
    const auto reformat = [](const QString& text, const QString& format) {
        CurrencyEdit e;
        e.SetDecimalPlaces(6);
        e.SetDisplayFormat(QString());
        e.SetEditText(text);
        e.SetDisplayFormat(format);
        return e.DisplayText();
    };
    EXPECT_EQ(reformat("12345.678", "￥,0.00;-￥,0.00"), "￥12,345.68");
    // The value is still -0.004 at six decimals, so it is shown as negative, and only the display
    // is rounded to 0.00. The minus sign therefore stays.
    EXPECT_EQ(reformat("-0.004", "￥,0.00;-￥,0.00"), "-￥0.00");
    EXPECT_EQ(reformat("3.1415926", ",#.00####;-,#.00####"), "3.141593");
    // An empty text means no value, so it gives an empty display and not a formatted zero.
    EXPECT_EQ(reformat("", "￥,0.00"), "");
}

TEST_F(EditorTest, CurrencyEditBoundToAnAmount)
{
    auto* e = Add<CurrencyEdit>("Amount");
    auto* other = Add<TextEdit>("Code");
    e->SetDisplayFormat("￥,0.00;-￥,0.00");
    e->SetDecimalPlaces(2);
    Show();
    // The formatted text shows only while the editor lacks the focus, so the focus is moved away
    // before the first check.
    other->setFocus();
    QApplication::processEvents();
    auto* line = static_cast<QLineEdit*>(e->InnerWidget());
    EXPECT_EQ(Text(e), "￥10.00");
    EXPECT_TRUE(line->alignment() & Qt::AlignRight);
    e->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(Text(e), "10") << "the plain number while editing";
    EXPECT_TRUE(line->alignment() & Qt::AlignLeft);
    // Leaving the editor rounds to the two decimal places set above: 1234.567 is stored as
    // 1234.57, and the display format comes back.
    e->SetEditText("1234.567");
    other->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(ds->FieldByName("Amount").AsCurrency(), Currency::FromString(u"1234.57"));
    EXPECT_EQ(Text(e), "￥1,234.57");

    e->SetLeftAlignmentOnEditing(false);
    e->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(line->alignment() & Qt::AlignRight);

    // The same bad text fails in two ways: PostEditValue reports one error and returns false,
    // while EditValue throws to its caller.
    e->SetEditText("12a");
    EXPECT_FALSE(e->PostEditValue());
    EXPECT_EQ(errors.messages.size(), 1);
    EXPECT_THROW(e->EditValue(), ConversionError);
}

// ---------------------------------------------------------------- dates and times

TEST(DateEdit, WithoutButtonAndTimeStoresTheDayOnly)
{
    auto ds = MakeTimes();
    ErrorRecorder errors;
    // Declared after the dataset and the recorder, so the editor is destroyed before both.
    DateEdit e;
    e.SetDataBinding(ds.get(), "At");
    EXPECT_EQ(e.EditText(), "2024-01-02");
    EXPECT_TRUE(e.ButtonVisible(0));
    e.SetShowButton(false);
    EXPECT_FALSE(e.ButtonVisible(0));

    e.SetEditText("2024-05-06");
    ASSERT_TRUE(e.PostEditValue());
    EXPECT_EQ(ds->FieldByName("At").AsDateTime(), DateTime::FromParts(QDate(2024, 5, 6), QTime(8, 30)))
        << "the time of day is kept by default";

    // With the time not saved, the typed 13:45 is dropped and the day is stored at midnight.
    // Slashes and a month or day of one digit are read as well.
    e.SetSaveTime(false);
    e.SetEditText("2024/5/7 13:45");
    ASSERT_TRUE(e.PostEditValue());
    EXPECT_EQ(ds->FieldByName("At").AsDateTime(), DateTime::FromDate(QDate(2024, 5, 7)));

    // Saving the time is still off, yet 13:45:10 is stored: showing the time wins over that
    // setting.
    e.SetShowTime(true);
    e.SetEditText("2024-05-08 13:45:10");
    ASSERT_TRUE(e.PostEditValue());
    EXPECT_EQ(ds->FieldByName("At").AsDateTime(), DateTime::FromParts(QDate(2024, 5, 8), QTime(13, 45, 10)));
    EXPECT_EQ(e.EditText(), "2024-05-08 13:45:10");

    // There is no month 13, so the text is refused with one error and the field keeps its value.
    // An empty text, below, is accepted and writes Null.
    e.SetEditText("2024-13-40");
    EXPECT_FALSE(e.PostEditValue());
    EXPECT_EQ(errors.messages.size(), 1);
    EXPECT_EQ(ds->FieldByName("At").AsDateTime(), DateTime::FromParts(QDate(2024, 5, 8), QTime(13, 45, 10)));
    e.SetEditText("");
    ASSERT_TRUE(e.PostEditValue());
    EXPECT_TRUE(ds->FieldByName("At").IsNull());
}

TEST(DateEdit, PicksFromTheCalendar)
{
    auto ds = MakeTimes();
    DateEdit e;
    e.SetDataBinding(ds.get(), "At");
    e.SetSaveTime(false);
    e.show();
    e.DropDown();
    ASSERT_TRUE(e.IsDroppedDown());
    EXPECT_EQ(e.Calendar()->selectedDate(), QDate(2024, 1, 2));
    // A date selected in the calendar reaches the field only through CloseUp(true). The second
    // round selects March 1 and closes with false, so February 29 stays.
    e.Calendar()->setSelectedDate(QDate(2024, 2, 29));
    e.CloseUp(true);
    EXPECT_FALSE(e.IsDroppedDown());
    EXPECT_EQ(ds->FieldByName("At").AsDateTime(), DateTime::FromDate(QDate(2024, 2, 29)));
    e.DropDown();
    e.Calendar()->setSelectedDate(QDate(2024, 3, 1));
    e.CloseUp(false);
    EXPECT_EQ(ds->FieldByName("At").AsDateTime(), DateTime::FromDate(QDate(2024, 2, 29)));
}

TEST(TimeEdit, ReplacesTheTimeOfADateTime)
{
    auto ds = MakeTimes();
    ErrorRecorder errors;
    TimeEdit e;
    e.SetDataBinding(ds.get(), "At");
    EXPECT_EQ(e.EditText(), "08:30:00");
    e.SetEditText("13:45:10");
    ASSERT_TRUE(e.PostEditValue());
    EXPECT_EQ(ds->FieldByName("At").AsDateTime(), DateTime::FromParts(QDate(2024, 1, 2), QTime(13, 45, 10)));
    // Hour 25 is refused, and the field keeps 13:45:10. Reset then drops the refused text and
    // shows the field's time in the new format without seconds.
    e.SetEditText("25:00");
    EXPECT_FALSE(e.PostEditValue());
    EXPECT_EQ(errors.messages.size(), 1);
    e.SetShowSeconds(false);
    e.Reset();
    EXPECT_EQ(e.EditText(), "13:45");
}

// ---------------------------------------------------------------- check box

TEST(CheckBox, CheckedAndUncheckedValuesOfAnyType)
{
    ClientDataSet ds;
    ds.GetFieldDefs().Add("Tag", FieldType::String, 1);
    ds.CreateDataSet();
    ds.AppendRecord({"Y"});
    ds.AppendRecord({"N"});
    // Null matches neither the checked nor the unchecked value, so it shows as the partial state.
    ds.AppendRecord({Variant::Null()});
    ds.First();
    CheckBox box;
    box.SetValueChecked("Y");
    box.SetValueUnchecked("N");
    box.SetDataBinding(&ds, "Tag");
    EXPECT_EQ(box.checkState(), Qt::Checked);
    ds.Next();
    EXPECT_EQ(box.checkState(), Qt::Unchecked);
    ds.Next();
    EXPECT_EQ(box.checkState(), Qt::PartiallyChecked);
    EXPECT_TRUE(box.EditValue().IsNull());

    // Created after the cursor moves, so the spy counts only the two clicks.
    QSignalSpy changed(&box, &CheckBox::EditValueChanged);
    // A click writes to the field at once, with no PostEditValue. From the partial state the first
    // click gives Y and the second N.
    box.click();
    EXPECT_EQ(ds.State(), dsEdit);
    EXPECT_EQ(ds.FieldByName("Tag").AsString(), "Y");
    EXPECT_EQ(box.checkState(), Qt::Checked);
    box.click();
    EXPECT_EQ(ds.FieldByName("Tag").AsString(), "N");
    EXPECT_EQ(changed.count(), 2);

    // Without a dataset the box keeps the value itself, and true and false stand for checked and
    // unchecked unless set otherwise.
    CheckBox alone;
    alone.SetEditValue(Variant(true));
    EXPECT_EQ(alone.checkState(), Qt::Checked);
    alone.click();
    EXPECT_EQ(alone.EditValue(), Variant(false));
}

// ---------------------------------------------------------------- lookup combo

class LookupTest : public EditorTest {
protected:
    // A1 and B2 are also the codes of the first two item rows, so they resolve to a title. The
    // third item's code is left out of the list, which the test for an unknown key relies on.
    LookupTest()
    {
        list.GetFieldDefs().Add("Code", FieldType::String, 10);
        list.GetFieldDefs().Add("Title", FieldType::WideString, 20);
        list.CreateDataSet();
        list.AppendRecord({"A1", "apple"});
        list.AppendRecord({"B2", "pear"});
        list.AppendRecord({"C4", "plum"});
        list.First();
    }

    LookupComboBox* Combo()
    {
        // Added unbound, so that the list, its key and the result field are known before the
        // binding makes the combo resolve its first key, A1 to "apple".
        auto* c = Add<LookupComboBox>(QString());
        c->SetListDataSet(&list);
        c->SetKeyFieldNames("Code");
        c->SetListFieldNames("Code;Title");
        c->SetResultFieldName("Title");
        c->SetDataBinding(ds.get(), "Code");
        return c;
    }

    ClientDataSet list;
};

TEST_F(LookupTest, ShowsTheResultOfTheKeyAndFollowsTheCursor)
{
    LookupComboBox* c = Combo();
    EXPECT_EQ(Text(c), "apple");
    ds->Next();
    EXPECT_EQ(Text(c), "pear");
    ds->Next();
    EXPECT_EQ(Text(c), "") << "a key the list does not have";
    EXPECT_EQ(c->ResultTextOf("C4"), "plum");
    EXPECT_EQ(list.RecNo(), 1) << "resolving moves no cursor";
}

TEST_F(LookupTest, PickingFromTheListWritesTheKey)
{
    LookupComboBox* c = Combo();
    Show();
    c->DropDown();
    ASSERT_TRUE(c->IsDroppedDown());
    ASSERT_NE(c->ListView(), nullptr);
    EXPECT_EQ(c->ListView()->ColumnCount(), 2);
    EXPECT_EQ(list.RecNo(), 1) << "the list opens on the current key";
    // The list opens on A1, so one step down reaches B2, and Return writes that key, not the
    // title, to the field.
    QTest::keyClick(c->ListView(), Qt::Key_Down);
    QTest::keyClick(c->ListView(), Qt::Key_Return);
    EXPECT_FALSE(c->IsDroppedDown());
    EXPECT_EQ(ds->FieldByName("Code").AsString(), "B2");
    EXPECT_EQ(Text(c), "pear");

    // Now the list starts from B2. Down moves on to C4, but Escape gives the move up and the field
    // keeps B2.
    c->DropDown();
    QTest::keyClick(c->ListView(), Qt::Key_Down);
    QTest::keyClick(c->ListView(), Qt::Key_Escape);
    EXPECT_EQ(ds->FieldByName("Code").AsString(), "B2");
}

TEST_F(LookupTest, TypingCompletesFromTheListAndStrangersAreRefused)
{
    LookupComboBox* c = Combo();
    Show();
    c->setFocus();
    QApplication::processEvents();
    auto* line = static_cast<QLineEdit*>(c->InnerWidget());
    line->selectAll();
    // The first letter fits both "pear" and "plum"; "pl" fits only "plum". The completed "um" is
    // selected, so further typing would replace it.
    QTest::keyClicks(line, "pl");
    EXPECT_EQ(line->text(), "plum");
    EXPECT_EQ(line->selectedText(), "um");
    ASSERT_TRUE(c->PostEditValue());
    EXPECT_EQ(ds->FieldByName("Code").AsString(), "C4");

    line->selectAll();
    QTest::keyClicks(line, "zz");
    EXPECT_FALSE(c->PostEditValue());
    ASSERT_EQ(errors.messages.size(), 1);
    EXPECT_EQ(errors.messages.first(), QStringLiteral("“zz”不在列表中，请从下拉列表中选择。"));
    EXPECT_EQ(ds->FieldByName("Code").AsString(), "C4");

    // A typed key (a code) is taken as well.
    line->selectAll();
    // No title begins with "b2", so the text is matched against the keys, ignoring case, and the
    // combo then shows the title of B2.
    QTest::keyClicks(line, "b2");
    ASSERT_TRUE(c->PostEditValue());
    EXPECT_EQ(ds->FieldByName("Code").AsString(), "B2");
    EXPECT_EQ(Text(c), "pear");

    c->SetListStyle(ListStyle::FixedList);
    c->Reset();
    EXPECT_TRUE(line->isReadOnly()) << "a fixed list takes no typing";
}

// ---------------------------------------------------------------- other editors

TEST_F(EditorTest, MaskEditRefusesTextsOutsideTheMask)
{
    auto* e = Add<MaskEdit>("Code");
    // The expression has to cover the whole text: four digits are wanted, so "12" is refused and
    // "2024" taken.
    e->SetEditMask("\\d\\d\\d\\d", MaskKind::RegExpr);
    e->SetEditText("12");
    EXPECT_FALSE(e->PostEditValue());
    EXPECT_EQ(errors.messages.size(), 1);
    e->SetEditText("2024");
    EXPECT_TRUE(e->PostEditValue());
    EXPECT_EQ(ds->FieldByName("Code").AsString(), "2024");

    e->SetEditMask("99-99;_", MaskKind::Standard);
    auto* line = static_cast<QLineEdit*>(e->InnerWidget());
    line->setText("12-3");
    // setText on a QLineEdit does not count as typing (it emits no textEdited), so the masked text
    // is read back and handed to the editor as an edit.
    e->SetEditText(line->text());
    EXPECT_FALSE(e->PostEditValue());
    line->setText("12-34");
    e->SetEditText(line->text());
    EXPECT_TRUE(e->PostEditValue());
    EXPECT_EQ(ds->FieldByName("Code").AsString(), "12-34");
}

TEST_F(EditorTest, MemoKeepsLinesAndButtonEditTellsItsButtons)
{
    auto* memo = Add<Memo>("Name");
    memo->SetEditText("第一行\n第二行");
    EXPECT_EQ(ds->State(), dsEdit);
    // Post takes the memo's pending text without a PostEditValue, line break included.
    ds->Post();
    EXPECT_EQ(ds->FieldByName("Name").AsString(), "第一行\n第二行");
    ds->Next();
    EXPECT_EQ(memo->TextWidget()->toPlainText(), "pear");

    auto* button = Add<ButtonEdit>("Code");
    const int extra = button->AddButton(EditButtonKind::Text, "…");
    Show();
    QSignalSpy clicks(button, &CustomEdit::ButtonClick);
    // ButtonRect is in the editor's coordinates, and childAt finds the widget to click there. The
    // signal carries the button's index: the one AddButton returned, or 0 for the button the
    // editor starts with.
    QTest::mouseClick(button->childAt(button->ButtonRect(extra).center()), Qt::LeftButton);
    QTest::mouseClick(button->childAt(button->ButtonRect(0).center()), Qt::LeftButton);
    ASSERT_EQ(clicks.count(), 2);
    EXPECT_EQ(clicks.at(0).at(0).toInt(), extra);
    EXPECT_EQ(clicks.at(1).at(0).toInt(), 0);
}

TEST(PopupEdit, ShowsTheCallersControlAndTellsHowItClosed)
{
    QWidget home;
    auto* list = new QListWidget(&home);
    PopupEdit e;
    e.SetPopupControl(list);
    e.show();
    QSignalSpy init(&e, &PopupEdit::InitPopup);
    QSignalSpy closed(&e, &PopupEdit::PopupClosed);
    e.DropDown();
    EXPECT_TRUE(e.IsDroppedDown());
    EXPECT_EQ(init.count(), 1);
    // The home widget is never shown, so a visible list proves that it was moved into the popup.
    EXPECT_TRUE(list->isVisible());
    e.CloseUp(true);
    ASSERT_EQ(closed.count(), 1);
    EXPECT_TRUE(closed.at(0).at(0).toBool());
    EXPECT_EQ(list->parentWidget(), &home) << "the control goes home";
    e.DropDown();
    e.CloseUp(false);
    EXPECT_FALSE(closed.at(1).at(0).toBool());
    e.SetReadOnly(true);
    e.DropDown();
    EXPECT_FALSE(e.IsDroppedDown());
}

// ---------------------------------------------------------------- styles

TEST(EditStyle, AReadAndAWriteLookDressTheEditors)
{
    // Both styles are declared before the editor, so they outlive it while it refers to them.
    EditStyle read, write;
    read.SetColor(QColor(0xd4, 0xd0, 0xc8));
    read.SetBorderColor(Qt::blue);
    read.SetBorderStyle(EditBorderStyle::Single);
    read.SetHotTrack(false);
    QFont font("Noto Sans CJK SC");
    font.setPointSize(13);
    read.SetFont(font);
    write.SetColor(Qt::white);
    write.SetBorderStyle(EditBorderStyle::None);

    TextEdit e;
    e.resize(120, 24);
    e.SetStyleController(&read);
    // grab renders the editor without showing it. At a height of 24, the pixel at y 12 lies
    // halfway down the left edge, so the border is checked there as well as at the corner.
    QImage img = e.grab().toImage();
    EXPECT_EQ(QColor(img.pixel(0, 0)), QColor(Qt::blue)) << "the border";
    EXPECT_EQ(QColor(img.pixel(0, 12)), QColor(Qt::blue));
    EXPECT_EQ(QColor(img.pixel(1, 1)), QColor(0xd4, 0xd0, 0xc8)) << "inside";
    EXPECT_EQ(e.font().pointSize(), 13);

    // This style sets no font and no border, so the 13 points of the previous style must not
    // linger, and the background reaches the corner pixel.
    e.SetStyleController(&write);
    img = e.grab().toImage();
    EXPECT_EQ(QColor(img.pixel(0, 0)), QColor(Qt::white)) << "no border";
    EXPECT_NE(e.font().pointSize(), 13) << "the style's font goes with it";

    write.SetColor(Qt::yellow);   // a changed style restyles its editors
    EXPECT_EQ(e.InnerWidget()->palette().color(QPalette::Base), QColor(Qt::yellow));
    img = e.grab().toImage();
    EXPECT_EQ(QColor(img.pixel(0, 0)), QColor(Qt::yellow));

    // The editor's own values win over the controller's, whichever it gets.
    e.Style()->SetBorderStyle(EditBorderStyle::Single);
    // The editor sets its own border and font but no colour. Under the read style, green beats
    // blue and 9 points beat 13, while the background still comes from the controller.
    e.Style()->SetBorderColor(Qt::green);
    e.Style()->SetFont(QFont("Tahoma", 9));
    e.SetStyleController(&read);
    img = e.grab().toImage();
    EXPECT_EQ(QColor(img.pixel(0, 0)), QColor(Qt::green));
    EXPECT_EQ(QColor(img.pixel(1, 1)), QColor(0xd4, 0xd0, 0xc8)) << "the controller's colour";
    EXPECT_EQ(e.font().pointSize(), 9);
}
