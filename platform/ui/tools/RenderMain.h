#pragma once
// Entry point shared by the render programs that scripts/render-ui runs.
// A library's program lists its samples, each a function building a widget,
// and calls Run: every sample is shown on the offscreen platform and saved
// as <output folder>/<name>.png. The output folder is the first argument.
//
//   int main(int argc, char** argv)
//   {
//       return platform::ui::render::Run(argc, argv, {{"panel", [] { return new TQXPanel; }}});
//   }
//
// Name the program's target <something>_render so that the script finds it.

#include <QApplication>
#include <QDir>
#include <QList>
#include <QString>
#include <QWidget>
#include <cstdio>
#include <functional>
#include <memory>

namespace platform::ui::render {

struct Sample {
    QString name;
    std::function<QWidget*()> make;
};

inline int Run(int argc, char** argv, const QList<Sample>& samples)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("render");
    if (!QDir().mkpath(out)) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(out));
        return 1;
    }
    int failures = 0;
    for (const Sample& sample : samples) {
        std::unique_ptr<QWidget> widget(sample.make());
        widget->show();
        QApplication::processEvents();
        const QString file = QDir(out).filePath(sample.name + QStringLiteral(".png"));
        if (widget->grab().save(file)) {
            std::printf("%s\n", qPrintable(file));
        } else {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}

} // namespace platform::ui::render
