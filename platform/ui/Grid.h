#pragma once
// The grid control: a framed container that shows one grid view. Forms
// place and size the control; the view inside carries columns and data.

#include <QFrame>
#include <QPointer>

namespace platform::ui {

class GridView;
class BandedGridView;

class Grid : public QFrame {
    Q_OBJECT
public:
    explicit Grid(QWidget* parent = nullptr);
    ~Grid() override;

    GridView* View() const { return m_view; }
    // Shows view (reparented to the grid). The previous view stays a hidden
    // child of the grid.
    void SetView(GridView* view);
    // A new plain or banded view, shown at once.
    GridView* CreateView();
    BandedGridView* CreateBandedView();

    // Headers drawn by the platform style, else flat; passed to the view.
    bool NativeStyle() const { return m_nativeStyle; }
    void SetNativeStyle(bool on);

signals:
    void Resized();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<GridView> m_view;
    bool m_nativeStyle = true;
};

} // namespace platform::ui
