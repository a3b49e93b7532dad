#pragma once
// What the tests of the opening partner balances (the opening receivables
// and payables, documents/finance/InitBalanceDM.h) share: the fixture
// workbooks' paths (the test target defines TALLY_WORKBOOK_FIXTURES) and an
// amount field as exact text.

#include "framework/common/doctools/PartLineRules.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

#include <QDir>
#include <QString>

#include <gtest/gtest.h>

namespace openingtest {

inline QString Fixture(const char* name)
{
    return QDir(QStringLiteral(TALLY_WORKBOOK_FIXTURES)).filePath(QLatin1String(name));
}

// Both file kinds of the fixture `stem` (.xlsx, .xls) read three rows whose
// second is in USD, on the account `account` (given by its full name), of
// the partner `partner` in the field `partnerID`, and all pass the check.
template <class ImportForm>
void ExpectBothKindsRead(const char* stem, const char* partnerID, int partner, int account)
{
    for (const char* kind : {".xlsx", ".xls"}) {
        const QByteArray file = QByteArray(stem) + kind;
        SCOPED_TRACE(file.constData());
        ImportForm form;
        ASSERT_EQ(form.LoadWorkbook(Fixture(file.constData())), 3);
        platform::ClientDataSet& rows = *form.cdsData;
        rows.SetRecNo(2);
        EXPECT_EQ(rows.FieldByName(QStringLiteral("DocCur")).AsString(), QStringLiteral("USD"));
        EXPECT_EQ(rows.FieldByName(QStringLiteral("DocAcctID")).AsInteger(), account);
        EXPECT_EQ(rows.FieldByName(QLatin1String(partnerID)).AsInteger(), partner);
        EXPECT_NO_THROW(form.CheckAll());
    }
}

// Each row of the open import form checked alone: its message (empty when
// it passes); `passed` then reads the passing row.
template <class ImportForm, class Passed>
void ExpectRowMessages(ImportForm& form, std::initializer_list<const char*> messages, Passed passed)
{
    int row = 0;
    for (const char* message : messages) {
        SCOPED_TRACE(row + 1);
        form.cdsData->SetRecNo(++row);
        QString got;
        try {
            form.CheckRow();
            if (!message)
                passed(*form.cdsData);
        } catch (const platform::Error& error) {
            got = error.Message();
        }
        form.cdsData->Cancel();
        EXPECT_EQ(got, QString::fromUtf8(message ? message : ""));
    }
}

inline QString Amount(const platform::ClientDataSet& ds, const char* name)
{
    return PartLineRules::Value(ds, name).ToString();
}

} // namespace openingtest
