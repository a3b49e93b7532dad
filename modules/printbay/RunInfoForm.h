#pragma once
// The progress dialog "运行信息" of a batch print: the bold title lbTitle,
// the word-wrapping text lbInfo, an animation of 32 pictures (img01 …
// img32, stacked at one place, one brought to the front per tick of the
// one-second timer timRun) and the button btnYes "停止".
//
// When shown the stop flag is cleared, img01 comes to the front and the
// timer starts. At a tick with the stop flag set the timer stops, img32
// comes to the front, lbInfo shows "打印完成" and the dialog closes with
// OK; otherwise the next picture (after 32 the first) comes to the front.
// The timer keeps running when the dialog loses the activation, so the end
// of a batch closes it even after the user clicked elsewhere. btnYes sets
// the stop flag, stops the timer and closes with OK; the caller reads the
// flag to know that the user stopped.

#include "controls/forms/QXFrame.h"

#include <QList>

class QLabel;
class QTimer;
class TQXBitBtn;

class TRunInfoForm : public TQXCustomForm {
    Q_OBJECT
public:
    explicit TRunInfoForm(QWidget* parent = nullptr);

    QLabel* lbTitle = nullptr;        // "正在运行"
    QLabel* lbInfo = nullptr;         // "运行提示信息..."
    QList<QLabel*> img;               // img01 … img32
    TQXBitBtn* btnYes = nullptr;      // "停止"
    QTimer* timRun = nullptr;         // 1 second

    bool StopFlag() const { return m_stop; }
    void SetStopFlag(bool on) { m_stop = on; }
    int Frame() const { return m_frame; }   // 1 … 32: the picture in front
    QLabel* FrontPicture() const;

    // mrOk (every way it closes).
    int ShowModal();

    // The timer's tick (tests call it as an injected clock).
    void timRunTimer();
    void btnYesClick();

    // The 32 animation frames (a printer feeding a sheet, a ring of dots).
    static QList<QImage> AnimationFrames(int size = 48);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BringToFront(int frame);
    bool m_stop = false;
    int m_frame = 1;
};
