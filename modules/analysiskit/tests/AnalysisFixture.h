#pragma once
// What the analysis kit's server tests share: an in-process server on the
// test's backend with the account set "demo", seeded by the test, and the
// administrator's session; numbers as the tests compare them.

#include "platform/core/Decimal.h"
#include "platform/data/Field.h"
#include "testing/AdminSetTest.h"

#include <gtest/gtest.h>

#include <QList>

namespace tallytest {

class AnalysisServerTest : public AdminSetTest {
protected:
    // The statements that fill "demo" before the session logs in.
    virtual QList<const char*> Seed() const { return {}; }

    void SetUp() override
    {
        SetUpServer();
        if (IsSkipped())
            return;
        for (const char* sql : Seed())
            Set().Execute(QString::fromUtf8(sql));
        session = Session();
    }
};

// A field's value as text: texts as they are, numbers rounded to `decimals`
// without trailing zeros, NULL empty.
inline QString FieldText(const platform::Field& f, int decimals = 6)
{
    if (f.IsNull())
        return QString();
    if (f.DataType() == platform::FieldType::String || f.DataType() == platform::FieldType::WideString)
        return f.AsString();
    QString v = platform::Decimal::FromVariant(f.Value()).Round(decimals).ToString();
    while (v.contains(u'.') && v.endsWith(u'0'))
        v.chop(1);
    if (v.endsWith(u'.'))
        v.chop(1);
    return v;
}

inline std::string BackendLabel(const ::testing::TestParamInfo<Backend>& info) { return BackendText(info.param); }

} // namespace tallytest
