#pragma once
// The texts a report template yields: one band with one text object per
// template (values expanded as expression text), bound to the given data
// sets, prepared by the report engine. Header only.

#include "platform/data/ClientDataSet.h"
#include "platform/report/Report.h"

#include <QList>
#include <QStringList>

#include <functional>
#include <utility>

namespace tallytest {

// `dataBand` puts the objects on a master data band over "frxDBData"
// (one page line per record); otherwise on the report title. `setup`
// runs on the report before it is prepared (e.g. to register functions).
inline QStringList RenderTemplateTexts(const QStringList& templates,
                                       const QList<std::pair<QString, platform::ClientDataSet*>>& data = {},
                                       bool dataBand = false,
                                       const std::function<void(platform::report::Report&)>& setup = {})
{
    using namespace platform::report;
    Report report;
    if (setup)
        setup(report);
    Band band;
    band.type = dataBand ? BandType::MasterData : BandType::ReportTitle;
    band.dataSet = QStringLiteral("frxDBData");
    band.height = 50;
    int x = 0;
    for (const QString& t : templates) {
        ReportObject o;
        o.x = x;
        x += 10;
        o.w = 5;
        o.h = 50;
        o.text = t;
        o.expandValues = true;
        band.objects << o;
    }
    report.Definition().bands << band;
    for (const auto& [name, ds] : data)
        report.BindDataSet(name, ds);
    report.Prepare();
    QStringList out;
    const Page& page = report.Prepared().Pages().front();
    for (const Item& item : page.items)
        out << page.Text(item).toString();
    return out;
}

} // namespace tallytest
