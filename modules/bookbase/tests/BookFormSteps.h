#pragma once
// The steps the book form fixtures share (LedgerFormCase, ItemBookFormCase):
// the form prepared and shown, condition fields of its frame's record,
// column readings and a picture; the plug-in fixture, the in-process
// plug-in and the form, released in that reverse order after each test.
// The form type needs QueryFrame (with cdsWhere) and grdData; a fixture
// whose form finds its columns another way overrides Col.

#include "framework/tests/FrameworkTestUtil.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"
#include "testing/PluginFixture.h"

#include <QApplication>
#include <QDir>
#include <QStringList>
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

namespace ledgertest {

template <class TForm>
class BookFormSteps : public ::testing::TestWithParam<platform::sql::Backend> {
protected:
    void TearDown() override
    {
        form.reset();
        in.reset();
        env.reset();
    }

    // A new form of type T (TForm or its twin), prepared and shown.
    template <class T = TForm>
    T& Form()
    {
        T* made = TQXCustomForm::Create<T>();
        form.reset(made);
        bool canShow = true;
        made->PrepareModule(canShow);
        EXPECT_TRUE(canShow);
        made->resize(1200, 640);
        made->show();
        QApplication::processEvents();
        return *made;
    }

    platform::ClientDataSet& Where() { return *form->QueryFrame->cdsWhere; }
    // A field of the condition record set and posted.
    void Set(const char* field, const platform::Variant& value)
    {
        platform::ClientDataSet& w = Where();
        if (w.State() != platform::dsEdit && w.State() != platform::dsInsert)
            w.Edit();
        w.FieldByName(QLatin1String(field)).SetValue(value);
        w.Post();
    }

    virtual platform::ui::GridColumn* Col(const char* field)
    {
        return form->grdData->ColumnByFieldName(QLatin1String(field));
    }
    // The columns' captions joined by '|'.
    QString Captions(std::initializer_list<const char*> fields)
    {
        QStringList out;
        for (const char* f : fields)
            out << Col(f)->Caption();
        return out.join(u'|');
    }
    // '1' for each shown column, '0' for each hidden one.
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

    std::unique_ptr<tallytest::PluginFixture> env;
    std::unique_ptr<frameworktest::InProcessPlugin> in;
    std::unique_ptr<TForm> form;
};

} // namespace ledgertest
