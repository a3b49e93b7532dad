// navhub_chartdata <source root>: writes the chart-of-accounts templates'
// data source (ChartTemplateData::DataSourcePath below the root) from the
// chart lists. Run it after editing the lists; the build reads the file.

#include "modules/navhub/tools/ChartTemplateData.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: navhub_chartdata <source root>\n");
        return 2;
    }
    try {
        const QString path = QDir(QString::fromLocal8Bit(argv[1])).filePath(QString::fromLatin1(ChartTemplateData::DataSourcePath));
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(ChartTemplateData::DataSource().toUtf8()) < 0 || !file.commit()) {
            std::fprintf(stderr, "navhub_chartdata: cannot write %s\n", qPrintable(path));
            return 1;
        }
        std::printf("%s\n", qPrintable(path));
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "navhub_chartdata: %s\n", e.what());
        return 1;
    }
}
