// The multi-column ledger's query frame in a book's filter panel: its
// defaults with and without layouts, periods up to 60, and the layout
// dialog that the book plug-in provides through the factory.

#include "modules/glqueryframes/FinGLCoteDetailedIfDBFrame.h"
#include "modules/glqueryframes/tests/GLFrameFixture.h"
#include "platform/data/Field.h"
#include "platform/ui/Editors.h"

#include "controls/widgets/QXCtrls.h"

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QSpinBox>
#include <QTimer>

// Places the multi-column ledger's query frame in a book host and checks its condition record, its
// layout list and its period inputs against a small set of books. Layouts are rows of T0200091 and
// have to be inserted before the first call of Frame, which creates the frame and runs
// InitConditions. Field reads the condition record through Frame, so it can trigger that creation
// too. The design dialog comes from a factory held by the frame's class, which outlives a single
// test and is therefore cleared in TearDown.
static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

using glframetest::FrameTest;
using platform::Variant;

constexpr int kLedgerObjType = 2063;

class CoteFrame : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        // Follows the base SetUp, which has to prepare env first, and comes before any test places
        // the frame.
        env->GrantRight(kLedgerObjType);
    }
    void TearDown() override
    {
        // The factory set in the design test captures that test's locals by reference. Left in
        // place it would refer to dead variables, and the fresh-frame test would find the design
        // button visible.
        TFinGLCoteDetailedIfDBFrame::SetDesignDialogFactory({});
        FrameTest::TearDown();
    }
    void AddLayout(int id, const char* name)
    {
        Db().Execute(QStringLiteral("INSERT INTO T0200091 (CoteDetailedID, CoteDetailed, AcctID, AcctCode, SumDesc) "
                                    "VALUES (?, ?, 5001, '5001', '1')"),
                     {Variant(id), Variant(QString::fromUtf8(name))});
    }
    // Creates the frame once and returns the same pointer afterwards. Layouts added after the
    // first call do not take part in the initial choice.
    TFinGLCoteDetailedIfDBFrame* Frame()
    {
        if (!frame) {
            frame = book->Place<TFinGLCoteDetailedIfDBFrame>();
            frame->InitConditions();
        }
        return frame;
    }
    Variant Field(const char* name) { return Frame()->cdsWhere->FieldByName(QLatin1String(name)).Value(); }

    TFinGLCoteDetailedIfDBFrame* frame = nullptr;
};

TEST_P(CoteFrame, AFreshFrameTakesTheCurrentPeriodAndTheFirstLayout)
{
    // The higher number is inserted first, so the expected choice of 10000 shows that the first
    // layout goes by number and not by order of insertion.
    AddLayout(10001, "管理费用多栏明细账");
    AddLayout(10000, "销售费用多栏明细账");
    TFinGLCoteDetailedIfDBFrame* f = Frame();
    EXPECT_EQ(f->periods->BeginYear(), 2026);
    EXPECT_EQ(f->periods->BeginPeriod(), 3);
    EXPECT_EQ(f->periods->EndPeriod(), 3);
    EXPECT_EQ(Field("CoteDetailedID").ToInt(), 10000);
    EXPECT_EQ(f->LayoutName(), QStringLiteral("销售费用多栏明细账"));
    EXPECT_EQ(f->cdsCote->FieldByName(QStringLiteral("CoteDetailedID")).AsInteger(), 10000);
    EXPECT_EQ(Field("DataType").ToInt(), 1001);
    EXPECT_EQ(Field("BeginLevels").ToInt(), 2);
    EXPECT_EQ(Field("EndLevels").ToInt(), 4);
    EXPECT_EQ(Field("CurrCode").ToString(), QStringLiteral("ALLCUR"));
    EXPECT_TRUE(Field("DueTag").ToBool());
    EXPECT_TRUE(Field("Frozen").ToBool());
    EXPECT_FALSE(Field("BeingTag").ToBool());
    EXPECT_EQ(f->cdsWhere->FindField(QStringLiteral("BeginYear")), nullptr);
    EXPECT_EQ(f->cdsWhere->FindField(QStringLiteral("ShowStyle")), nullptr);
    EXPECT_EQ(f->cdsWhere->FieldByName(QStringLiteral("CoteDetailedID")).DataType(), platform::FieldType::SmallInt);
    EXPECT_EQ(f->cdsWhere->FieldByName(QStringLiteral("EndPeriodCode")).Size(), 32);
    // Starts with a text so that the check below proves GetItemWhere empties its argument and does
    // not merely leave it alone.
    QString item = QStringLiteral("x");
    f->GetItemWhere(item);
    EXPECT_EQ(item, QString());
    // Without a factory the design button is hidden.
    EXPECT_FALSE(f->sbType->isVisibleTo(f));
    EXPECT_FALSE(f->ckShowLJ->isVisibleTo(f));
    f->btnRefreshClick();
    // One entry of kind 1 after the click also shows that placing and filling the frame had not
    // queried the book by itself.
    EXPECT_EQ(book->refreshKinds, (QList<int>{1}));
    EXPECT_TRUE(book->Render(QStringLiteral("gl-cote-frame.png")));
}

TEST_P(CoteFrame, WithoutLayoutsTheChoiceStaysEmpty)
{
    EXPECT_TRUE(Field("CoteDetailedID").IsEmpty());
    EXPECT_TRUE(Frame()->cdsCote->IsEmpty());
}

TEST_P(CoteFrame, PeriodsRunToSixtyAndResolveOnlyWhenTheSetHasThem)
{
    TFinGLCoteDetailedIfDBFrame* f = Frame();
    EXPECT_EQ(f->periods->sbBeginPeriod->maximum(), 60);
    EXPECT_EQ(f->periods->sbEndPeriod->maximum(), 60);
    f->periods->edEndPeriod->setText(QStringLiteral("14"));
    // setText does not emit editingFinished, so the signal is sent by hand to make the frame take
    // over the typed 14.
    emit f->periods->edEndPeriod->editingFinished();
    EXPECT_EQ(f->periods->EndPeriod(), 14);
    // The input accepts 14 because its limit is 60, but the set has no such period yet. After the
    // insert below, the same input resolves without being typed again.
    EXPECT_FALSE(book->Run([f] { f->ResolvePeriods(); }));
    EXPECT_EQ(book->message, QStringLiteral("输入结束会计期间无效。"));
    Db().Execute(QStringLiteral("INSERT INTO T0102000 (PeriodID, [Year], [No], PeriodCode, PeriodName, PostingFrom, PostingTo, "
                                "Active, Locked) VALUES (14, 2026, 14, '2026-14', '2026年调整期', '2026-12-31', "
                                "'2026-12-31', 'Y', 'N')"));
    ASSERT_TRUE(book->Run([f] { f->ResolvePeriods(); })) << book->message.toStdString();
    EXPECT_EQ(Field("BeginPeriodID").ToInt(), 3);
    EXPECT_EQ(Field("EndPeriodID").ToInt(), 14);
    EXPECT_EQ(Field("EndPeriodCode").ToString(), QStringLiteral("2026-14"));
    EXPECT_EQ(Field("EndDate").ToDateTime().Date(), QDate(2026, 12, 31));
    // The start floor and the pending edit of the record, as the general frame.
    f->cdsWhere->Edit();
    f->cdsWhere->FieldByName(QStringLiteral("BeingTag")).SetValue(Variant(true));
    f->periods->SetBegin(2026, 1);
    f->periods->SetEnd(2026, 1);
    ASSERT_TRUE(book->Run([f] { f->ResolvePeriods(); }));
    // The typed period 1 lies before the start of the books and is raised to 2, in the record as
    // well as in the input. BeingTag, changed but not yet posted, survives and is posted along
    // with it.
    EXPECT_EQ(Field("BeginPeriodID").ToInt(), 2);
    EXPECT_EQ(Field("EndPeriodID").ToInt(), 2);
    EXPECT_EQ(f->periods->edBeginPeriod->text(), QStringLiteral("2"));
    EXPECT_TRUE(Field("BeingTag").ToBool());
    EXPECT_EQ(f->cdsWhere->State(), platform::dsBrowse);
}

TEST_P(CoteFrame, TheDesignButtonShowsTheBooksDialogAndListsItsLayoutsAfterwards)
{
    AddLayout(10000, "管理费用多栏明细账");
    int shown = 0;
    QWidget* owner = nullptr;
    TFinGLCoteDetailedIfDBFrame::SetDesignDialogFactory([&](QWidget* o) {
        owner = o;
        auto* dialog = new QDialog(o);
        // The dialog adds a layout and closes.
        QTimer::singleShot(0, dialog, [&, dialog] {
            ++shown;
            AddLayout(10001, "制造费用多栏明细账");
            // Renames the layout that is currently chosen, so the checks below can tell a list
            // read again from one that merely gained a row.
            Db().Execute(QStringLiteral("UPDATE T0200091 SET CoteDetailed = '管理费用明细' WHERE CoteDetailedID = 10000"));
            dialog->accept();
        });
        return dialog;
    });
    TFinGLCoteDetailedIfDBFrame* f = Frame();
    EXPECT_TRUE(f->sbType->isVisibleTo(f));
    EXPECT_EQ(f->cdsCote->RecordCount(), 1);
    EXPECT_TRUE(book->Render(QStringLiteral("gl-cote-frame-design.png")));
    f->sbTypeClick();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(owner, f);
    EXPECT_EQ(f->cdsCote->RecordCount(), 2);
    // The choice stays on 10000 although the list was read again, and the name shown for it is the
    // new one.
    EXPECT_EQ(Field("CoteDetailedID").ToInt(), 10000);
    EXPECT_EQ(f->cdsCote->FieldByName(QStringLiteral("CoteDetailed")).AsString(), QStringLiteral("管理费用明细"));
    EXPECT_EQ(f->LayoutName(), QStringLiteral("管理费用明细"));
    EXPECT_EQ(f->edType->ResultTextOf(Variant(10001)), QStringLiteral("制造费用多栏明细账"));
    // Choosing a layout moves the list onto it (the book reads its columns there).
    f->edType->SetEditValue(Variant(10001));
    EXPECT_EQ(f->cdsCote->FieldByName(QStringLiteral("CoteDetailedID")).AsInteger(), 10001);
    EXPECT_EQ(book->refreshes, 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, CoteFrame, ::testing::ValuesIn(tallytest::Backends()), glframetest::BackendName);

} // namespace
