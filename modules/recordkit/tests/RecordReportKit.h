#pragma once
// What the record plug-ins' tests share: the module opens the forms ask the
// shell for, recorded (code, kind, name, parameter text), and an ageing
// report on its side's frame that reads and writes the bucket file of a
// temporary folder (cut-off 2026-06-30), prepared (its first load run).

#include "modules/recordkit/AgeingReportForm.h"
#include "modules/recordkit/DaysIfFrame.h"
#include "testing/PluginFixture.h"

#include <QDir>
#include <QLayout>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace recordkittest {

class Kit {
public:
    explicit Kit(tallytest::PluginFixture& env)
    {
        QDir(files.path()).mkpath(QStringLiteral("env/data"));
        env.frame.openModule = [this](const QString& code, int, const QString& kind, const QString& name,
                                      const platform::Variant& value) {
            opened << QStringList{code, kind, name, value.ToString()};
            return 0;
        };
    }
    QString BucketFile() const { return QDir(files.path()).filePath(QStringLiteral("env/data/accountdays.dat")); }

    template <class Form, class Frame>
    std::unique_ptr<Form> Report() const
    {
        auto form = std::make_unique<Form>();
        form->Frame = new Frame(form->plNote);
        form->plNote->layout()->addWidget(form->Frame);
        form->Frame->FilePath = BucketFile();
        form->Frame->FallbackPath.clear();
        form->Frame->InitFrame();
        form->Frame->SetEndDate(QDate(2026, 6, 30));
        bool canShow = true;
        form->PrepareModule(canShow);   // the first load
        return form;
    }

    QTemporaryDir files;
    QList<QStringList> opened;
};

} // namespace recordkittest
