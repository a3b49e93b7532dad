#pragma once
// The embedded preview of a prepared report: one page at a time on a grey
// desk, zoom 1.0 (the page at its size on the screen), whole page and page
// width, moves to the first, prior, next and last page, printing and the
// export menu. During a batch the preview is detached from its model
// (which the caller may rebuild) and disabled.

#include "platform/report/PageModel.h"

#include <QWidget>

class QLabel;
class QScrollArea;
class QToolButton;

namespace platform::ui {

class ReportPreview : public QWidget {
    Q_OBJECT
public:
    enum class ZoomMode { Custom, WholePage, PageWidth };

    explicit ReportPreview(QWidget* parent = nullptr);
    ~ReportPreview() override;

    // The model shown (the caller keeps it); the first page is shown.
    void SetModel(const report::PageModel* model);
    const report::PageModel* Model() const { return m_model; }
    QString Title() const { return m_title; }
    void SetTitle(const QString& title) { m_title = title; }

    int PageCount() const;
    int CurrentPage() const { return m_page; }   // 0-based
    void SetPage(int page);
    void FirstPage() { SetPage(0); }
    void PriorPage() { SetPage(m_page - 1); }
    void NextPage() { SetPage(m_page + 1); }
    void LastPage() { SetPage(PageCount() - 1); }

    double Zoom() const { return m_zoom; }
    ZoomMode Mode() const { return m_mode; }
    void SetZoom(double zoom);   // 1.0: the page at its size on the screen
    void ZoomWholePage();
    void ZoomPageWidth();

    // A batch: detached and disabled until EndBatch shows model.
    void BeginBatch();
    void EndBatch(const report::PageModel* model);
    bool InBatch() const { return m_batch; }

    // Screen pixels per 0.1 mm at the current zoom.
    double Scale() const;
    QWidget* Canvas() const;
    QToolButton* Button(const QString& objectName) const;
    QLabel* PageLabel() const { return m_pageLabel; }

signals:
    void PageChanged(int page);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class PageCanvas;
    void Relayout();
    void Print();
    const report::PageModel* m_model = nullptr;
    QString m_title;
    int m_page = 0;
    double m_zoom = 1.0;
    ZoomMode m_mode = ZoomMode::WholePage;
    bool m_batch = false;
    QScrollArea* m_scroll = nullptr;
    PageCanvas* m_canvas = nullptr;
    QLabel* m_pageLabel = nullptr;
};

} // namespace platform::ui
