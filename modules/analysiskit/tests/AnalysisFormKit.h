#pragma once
// What the analysis plug-ins' form tests share: a money cell as text (two
// decimals, empty for NULL), a frame on a fixed session date, a prepared
// report, its levels and comparison period set as a user sets them, and the
// three reports of a plug-in opened by module code in the running shell,
// each checked by class name, its data-source frame and its period frame.

#include "modules/analysiskit/PeriodIfFrames.h"
#include "modules/querykit/QueryIfFrame.h"
#include "platform/ui/Editors.h"
#include "platform/core/Decimal.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "testing/PluginFixture.h"

#include <QDate>
#include <QStringList>

#include <memory>
#include <gtest/gtest.h>

namespace analysistest {

inline QString Money(platform::ClientDataSet& ds, int row, const char* field)
{
    ds.SetRecNo(row);
    const platform::Field& f = ds.FieldByName(QLatin1String(field));
    return f.IsNull() ? QString() : platform::Decimal::FromVariant(f.Value()).Round(2).ToString();
}

// A frame on a fixed session date.
template <class Frame>
class OnDay : public Frame {
public:
    explicit OnDay(const QDate& day, bool purchase = false) : Frame(purchase), m_day(day) {}
    QDate Today() const override { return m_day; }

private:
    QDate m_day;
};

// A report made and prepared (its frames built, its empty table open).
template <class Form>
std::unique_ptr<Form> Prepared()
{
    auto form = std::make_unique<Form>();
    bool canShow = true;
    form->PrepareModule(canShow);
    return form;
}

// The levels chosen as the pop-up does, then closed.
inline void Levels(TQueryIfFrame& frame, const QStringList& codes)
{
    for (int i = 0; i < codes.size(); ++i)
        frame.SetLevel(i + 1, codes[i]);
    frame.LevelsClosed();
}

// The comparison frame's years (under review, compared with) and months,
// typed and validated without a reload.
inline void Period(TComparativeIfFrame& frame, int year, int comparisonYear, int firstMonth, int lastMonth)
{
    const bool loading = frame.Loading;
    frame.Loading = true;
    frame.edEndYear->SetEditValue(platform::Variant(QString::number(year)));
    frame.edEndYearPropertiesValidate();
    frame.edBeginYear->SetEditValue(platform::Variant(QString::number(comparisonYear)));
    frame.edBeginYearPropertiesValidate();
    frame.SetLastMonth(lastMonth);
    frame.SetFirstMonth(firstMonth);
    frame.Loading = loading;
}

struct ModuleCase {
    const char* code;
    const char* className;
    const char* frame;   // the period frame's object name
};

// The modules' rows added, each opened by its code: the form of its class
// with the data-source frame (sourceFrame) and its period frame. The forms
// are the plug-in's own copies of the engine: known by names only.
inline void OpenEach(tallytest::PluginFixture& env, const char* dllFile, const char* sourceFrame,
                     std::initializer_list<ModuleCase> modules)
{
    for (const ModuleCase& m : modules)
        env.modules << tallytest::ModuleRow{QLatin1String(m.code), QLatin1String(dllFile), QLatin1String(m.className)};
    for (const ModuleCase& m : modules) {
        SCOPED_TRACE(m.code);
        const int handle = env.Open(QLatin1String(m.code), 0, QStringLiteral("B"));
        ASSERT_GT(handle, 0);
        QWidget* form = env.Form(handle);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(QByteArray(form->metaObject()->className()), QByteArray(m.className));
        EXPECT_NE(form->findChild<QWidget*>(QLatin1String(sourceFrame)), nullptr);
        EXPECT_NE(form->findChild<QWidget*>(QLatin1String(m.frame)), nullptr);
        form->resize(1280, 520);
        form->grab().save(QLatin1String(m.className) + QStringLiteral(".png"));
    }
}

} // namespace analysistest
