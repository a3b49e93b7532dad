#pragma once
// The gtest base of a book form's tests on the test ledger: the plug-in
// fixture, the ledger, the in-process plug-in and the form, with the steps
// the tests share (a prepared and shown form, condition fields, a load over
// a period range, column and caption readings, a picture). The derived
// fixture's SetUp seeds the ledger and logs in (OpenShellOnLedger or its
// own steps), then makes the in-process plug-in.

#include "modules/ledgerbooks/tests/LedgerBookFixture.h"

#include "framework/tests/FrameworkTestUtil.h"
#include "modules/glqueryframes/FinGLIfDB_Frm.h"
#include "modules/glqueryframes/GLFramePeriods.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/GridColumn.h"
#include "testing/PluginFixture.h"

#include <QApplication>
#include <QDir>
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

namespace ledgertest {

template <class TForm>
class LedgerFormCase : public ::testing::TestWithParam<platform::sql::Backend> {
protected:
    void TearDown() override
    {
        form.reset();
        in.reset();
        env.reset();
    }

    // A prepared and shown form.
    TForm& Form()
    {
        form.reset(TQXCustomForm::Create<TForm>());
        bool canShow = true;
        form->PrepareModule(canShow);
        EXPECT_TRUE(canShow);
        form->resize(1200, 640);
        form->show();
        QApplication::processEvents();
        return *form;
    }
    platform::ClientDataSet& Where() { return *form->QueryFrame->cdsWhere; }
    void Set(const char* field, const platform::Variant& value)
    {
        platform::ClientDataSet& w = Where();
        if (w.State() != platform::dsEdit)
            w.Edit();
        w.FieldByName(QLatin1String(field)).SetValue(value);
        w.Post();
    }
    // The period inputs as year/number pairs, then a load.
    void Load(int beginYear, int beginNo, int endYear, int endNo)
    {
        form->QueryFrame->periods->SetBegin(beginYear, beginNo);
        form->QueryFrame->periods->SetEnd(endYear, endNo);
        form->LoadData(true);
    }
    QString Text(const char* field) { return form->cdsData->FieldByName(QLatin1String(field)).AsString(); }
    QString Shown(const char* field) { return form->cdsData->FieldByName(QLatin1String(field)).DisplayText(); }
    platform::ui::GridColumn* Col(const char* field) { return form->Column(QLatin1String(field)); }
    QString Captions(std::initializer_list<const char*> fields)
    {
        QStringList out;
        for (const char* f : fields)
            out << Col(f)->Caption();
        return out.join(u'|');
    }
    QString Visible(std::initializer_list<const char*> fields)
    {
        QString out;
        for (const char* f : fields)
            out += Col(f)->Visible() ? u'1' : u'0';
        return out;
    }
    // The form as <name>-<backend>.png in the working folder.
    void Render(const QString& name)
    {
        QApplication::processEvents();
        const QString path = QDir::current().filePath(name + QStringLiteral("-") +
                                                      QString::fromStdString(tallytest::BackendText(GetParam())) +
                                                      QStringLiteral(".png"));
        EXPECT_TRUE(form->grab().save(path)) << path.toStdString();
    }

    bool withRight = true;
    std::unique_ptr<tallytest::PluginFixture> env;
    std::unique_ptr<LedgerBook> ledger;
    std::unique_ptr<frameworktest::InProcessPlugin> in;
    std::unique_ptr<TForm> form;
};

} // namespace ledgertest
