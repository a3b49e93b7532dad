#pragma once
// A form standing in for a GL book in the query-frame tests: a filter
// panel plNote that holds the frame, the book's load counted on the
// frame's OnRefresh (OnReload), and a query run as the books make it: resolve the
// periods, fill the batch placeholders from the frame's fragments, run the
// batches on the session (ExecuteBatch, which raises the server's last
// error) and show the message of a failure instead of querying.
//
//   glframetest::BookHostForm book;
//   auto* frame = book.Place<TFinGLIfDBFrame>();       // parent plNote, the book's font, OnRefresh
//   frame->InitFrame();
//   bool ran = book.Run([&] { frame->ResolvePeriods(); },
//                       {glframetest::Fill(batch, {{"@AcctWhere", where}})});
//   book.Render("gl-frame.png");                         // a picture of the form
//
// The result rows of a batch go to a table of the test's own (the session's
// temporary tables are not visible to the test's database handle).

#include "framework/QXDllExportHelpers.h"
#include "platform/core/Errors.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QList>
#include <QMap>
#include <QPainter>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QVBoxLayout>
#include <functional>

namespace glframetest {

// Replaces every occurrence of each placeholder by its text.
inline QString Fill(QString text, const QMap<QString, QString>& values)
{
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        text.replace(it.key(), it.value());
    return text;
}

class BookHostForm : public QWidget {
public:
    explicit BookHostForm(QWidget* parent = nullptr) : QWidget(parent)
    {
        setObjectName(QStringLiteral("BookHostForm"));
        setWindowTitle(QStringLiteral("账簿"));
        resize(960, 300);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        plNote = new QFrame(this);
        plNote->setObjectName(QStringLiteral("plNote"));
        plNote->setFrameShape(QFrame::StyledPanel);
        plNote->setMinimumHeight(34);
        lbGrid = new QLabel(QStringLiteral("请设置查询条件后刷新数据。"), this);
        lbGrid->setObjectName(QStringLiteral("lbGrid"));
        lbGrid->setAlignment(Qt::AlignCenter);
        column->addWidget(plNote);
        column->addWidget(lbGrid, 1);
    }

    // Creates a frame in the filter panel with the book's font and its load
    // on OnRefresh; the frame's own set-up is the caller's.
    template <class Frame>
    Frame* Place()
    {
        auto* frame = new Frame(plNote);
        frame->setFont(font());
        const auto load = [this](int kind) {
            ++refreshes;
            refreshKinds.append(kind);
            if (OnLoad)
                OnLoad();
        };
        // The item books' frame names its callback OnReload.
        if constexpr (requires(Frame* f) { f->OnReload; })
            frame->OnReload = load;
        else
            frame->OnRefresh = load;
        return frame;
    }

    // One query run: resolve (a thrown platform::Error stops the run with
    // its message), then the batches in order. False with the message kept
    // when the run stopped.
    bool Run(const std::function<void()>& resolve, const QStringList& batches = {})
    {
        message.clear();
        try {
            if (resolve)
                resolve();
            for (const QString& batch : batches)
                QXDllExport::ExecuteBatch(batch);
        } catch (const platform::Error& e) {
            message = e.Message();
            lbGrid->setText(message);
            return false;
        }
        ++runs;
        lbGrid->setText(QStringLiteral("查询完成。"));
        return true;
    }

    // Shows the form and saves a picture of it (path relative to the test's
    // working folder); false when the file could not be written.
    bool Render(const QString& path)
    {
        show();
        QApplication::processEvents();
        return grab().save(path);
    }

    // The same with an open drop-down (a window of its own) drawn in at its
    // place; the picture grows where the drop-down reaches past the form.
    bool RenderWithPopup(const QString& path, QWidget* popup)
    {
        show();
        QApplication::processEvents();
        const QPixmap form = grab();
        const QPixmap drop = popup->grab();
        const QPoint at = mapFromGlobal(popup->mapToGlobal(QPoint(0, 0)));
        QPixmap both(std::max(form.width(), at.x() + drop.width()), std::max(form.height(), at.y() + drop.height()));
        both.fill(Qt::white);
        QPainter painter(&both);
        painter.drawPixmap(0, 0, form);
        painter.drawPixmap(at, drop);
        painter.end();
        return both.save(path);
    }

    QFrame* plNote = nullptr;
    QLabel* lbGrid = nullptr;
    // The book's load beside the counting (optional).
    std::function<void()> OnLoad;
    int refreshes = 0;
    QList<int> refreshKinds;
    int runs = 0;
    QString message;
};

} // namespace glframetest
