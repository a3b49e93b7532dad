#pragma once
// The five message dialogs every message of the client and the plug-ins
// goes through: error, warning, information, yes/no question and save
// question. Each is a form on the form base with a raised panel, an icon, a
// word-wrapping message label lbInfo and its buttons. QXUtils::ShowErrorInfo
// and its siblings (QXUtilsDialogs.h) make, show and free them.
//
// Each dialog is sized to its message when it is shown, before it is placed
// over its owner: the text takes its natural width between MinTextWidth
// and MaxTextWidth (longer lines wrap), the icon sits beside it (a one-line
// text centred on the icon), the buttons are centred below and the dialog
// is as wide as the text or the buttons need and as tall as the text.

#include "controls/forms/QXFrame.h"

class QLabel;
class TQXBitBtn;
class TQXPanel;

// Layout shared by the five dialogs.
class TQXMessageDialog : public TQXCustomForm {
    Q_OBJECT
public:
    TQXPanel* Panel() const { return m_panel; }
    QLabel* Icon() const { return m_icon; }
    QLabel* lbInfo = nullptr;

    static constexpr int MinTextWidth = 220;
    static constexpr int MaxTextWidth = 480;

    // Lays out for the current message (sizing rule in the header comment).
    void FitToText();
    void setVisible(bool visible) override;
    // The button that has the focus when the dialog shows: the default
    // button, else the first.
    TQXBitBtn* FocusButton() const;

protected:
    TQXMessageDialog(QWidget* parent, const QString& caption, const QString& labelText, int iconKind, bool iconRight);

    TQXBitBtn* AddButton(const QString& name, const QString& caption, int modalResult);
    void showEvent(QShowEvent* event) override;

private:
    TQXPanel* m_panel;
    QLabel* m_icon;
    QList<TQXBitBtn*> m_buttons;
    bool m_iconRight;
};

class TErrorInfoFrom : public TQXMessageDialog {
    Q_OBJECT
public:
    explicit TErrorInfoFrom(QWidget* parent = nullptr);
    TQXBitBtn* btnOk;

protected:
    // Enter closes the dialog with OK.
    void DoKeyPress(QChar& key) override;
};

class TWarningInfoFrom : public TQXMessageDialog {
    Q_OBJECT
public:
    explicit TWarningInfoFrom(QWidget* parent = nullptr);
    TQXBitBtn* btnYes;
};

class TInformationFrom : public TQXMessageDialog {
    Q_OBJECT
public:
    explicit TInformationFrom(QWidget* parent = nullptr);
    TQXBitBtn* btnYes;
};

// "是" gives OK, "否" (and Escape, and closing) Cancel.
class TAskDialogFrom : public TQXMessageDialog {
    Q_OBJECT
public:
    explicit TAskDialogFrom(QWidget* parent = nullptr);
    TQXBitBtn* btnYes;
    TQXBitBtn* btNo;
};

// "是" gives Yes, "否" No, "取消" (and Escape, and closing) Cancel.
class TAskSaveFrom : public TQXMessageDialog {
    Q_OBJECT
public:
    explicit TAskSaveFrom(QWidget* parent = nullptr);
    TQXBitBtn* btnYes;
    TQXBitBtn* btNo;
    TQXBitBtn* btnCancel;
};
