#pragma once
// The drop-down window of the editors: a popup under its editor that closes
// on a click outside it (not accepted) or through Close.

#include <QFrame>
#include <functional>

namespace platform::ui {

class PopupWindow : public QFrame {
public:
    explicit PopupWindow(QWidget* owner);

    // Shows the window below anchor (above it when the screen has no room).
    void ShowUnder(QWidget* anchor, QSize size);
    void Close(bool accepted);

    std::function<void(bool accepted)> OnClosed;

protected:
    void hideEvent(QHideEvent* event) override;

private:
    bool m_accepted = false;
};

} // namespace platform::ui
