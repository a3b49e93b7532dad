// sysdbgen --root DIR --output DIR SOURCE...
// Reads and checks the system data sources (paths relative to the root) and
// writes qptdmd.db, accountset.db, accountset.sql and the environment
// database verize_CH.db into the output folder.
// A faulty source ends the program with "path:line: what" and status 1.

#include "platform/core/Errors.h"
#include "server/sysdb/SystemData.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QString root;
    QString output;
    QStringList sources;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == u"--root" && i + 1 < args.size())
            root = args[++i];
        else if (args[i] == u"--output" && i + 1 < args.size())
            output = args[++i];
        else
            sources.append(args[i]);
    }
    if (root.isEmpty() || output.isEmpty()) {
        std::fputs("usage: sysdbgen --root DIR --output DIR SOURCE...\n", stderr);
        return 2;
    }
    try {
        const QList<SystemData::SourceFile> files = SystemData::ReadSources(root, sources);
        if (!QDir().mkpath(output))
            throw platform::IoError(QStringLiteral("cannot create %1").arg(output));
        const QDir out(output);
        SystemData::BuildTemplate(files, SystemData::Database::System, out.filePath(QLatin1String(SystemData::SystemTemplateName)));
        SystemData::BuildTemplate(files, SystemData::Database::AccountSet, out.filePath(QLatin1String(SystemData::AccountSetTemplateName)));
        SystemData::BuildTemplate(files, SystemData::Database::Environment,
                                  out.filePath(SystemData::EnvironmentTemplateName(QLatin1String(SystemData::EnvironmentLanguage))));
        SystemData::WriteScript(SystemData::Statements(files, SystemData::Database::AccountSet),
                                out.filePath(QLatin1String(SystemData::AccountSetScriptName)));
    } catch (const platform::Error& e) {
        std::fprintf(stderr, "sysdbgen: error: %s\n", e.what());
        return 1;
    }
    return 0;
}
