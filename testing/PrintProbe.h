#pragma once
// What the tests of printing callers need of the real print forms
// (bin/Lib/printbay.so behind the module rows "PRTB" and "PRTD"): a print
// template in the server's catalogue with its file, the handle of the
// print form the caller opens through the shell, and the texts of the
// form's preview. Header only.

#include "platform/report/Report.h"
#include "platform/sql/Connection.h"
#include "platform/ui/ReportPreview.h"
#include "testing/PluginFixture.h"

#include <QDir>
#include <QStringList>

namespace tallytest {

// A catalogue row of the environment database and the server's copy of
// its template (the definition of report).
inline void AddPrintTemplate(PluginFixture& env, const QString& id, int objType, int index, const QString& name,
                             platform::report::Report& report)
{
    platform::sql::ConnectionDescriptor d;
    d.database = env.server.settings.CommonAppData + QStringLiteral("/env/verize_CH.db");
    platform::sql::Connection::Open(d)->Execute(
        QStringLiteral("INSERT INTO TPrintTemplates (TemplatesID, ObjType, IndexNo, TemplatesName) VALUES (?, ?, ?, ?)"),
        {platform::Variant(id), platform::Variant(objType), platform::Variant(index), platform::Variant(name)});
    const QString folder = env.server.core->GetTemplatePath();
    QDir().mkpath(folder);
    report.SaveToFile(QDir(folder).filePath(id + QStringLiteral(".prm")));
}

// A report of one data band over dataSet with one text per row.
inline platform::report::Report RowReport(const QString& dataSet, const QString& text)
{
    platform::report::Report report;
    platform::report::Band band;
    band.type = platform::report::BandType::MasterData;
    band.dataSet = dataSet;
    band.height = 60;
    platform::report::ReportObject o;
    o.w = 1800;
    o.h = 60;
    o.text = text;
    band.objects << o;
    report.Definition().bands << band;
    return report;
}

// The shell opens modules as before; handle gets the last one opened.
inline void RecordOpenedHandle(PluginFixture& env, int& handle)
{
    auto open = env.frame.openModule;
    env.frame.openModule = [open, &handle](const QString& code, int parent, const QString& kind, const QString& name,
                                           const platform::Variant& value) {
        return handle = open(code, parent, kind, name, value);
    };
}

// The texts of the print form's prepared pages, in order; empty without a
// preview or a prepared report.
inline QStringList PreviewTexts(QWidget* form)
{
    QStringList texts;
    auto* preview = form ? form->findChild<platform::ui::ReportPreview*>(QStringLiteral("frxPreview")) : nullptr;
    if (!preview || !preview->Model())
        return texts;
    for (const QString& line : preview->Model()->Dump().split(u'\n', Qt::SkipEmptyParts))
        if (line.section(u' ', 1, 1) == u"text")
            texts << line.section(u' ', 6);
    return texts;
}

} // namespace tallytest
