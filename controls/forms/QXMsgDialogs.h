#pragma once
// The five message dialogs every message of the client and the plug-ins
// goes through: error, warning, information, yes/no question and save
// question. Each is a form on the form base with a raised panel, an icon, a
// word-wrapping message label lbInfo and its buttons. QXUtils::ShowErrorInfo
// and its siblings (QXUtilsDialogs.h) make, show and free them.
//
// Design size: client area 420 x 112. The error, warning and information
// dialogs fit their height to the message when they are shown: a label of
// 60 pixels or more grows the form, and moves the button down, by (label
// height - 59). Only the warning and information labels take the height of
// their text; the error label keeps its 362 x 59.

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

    static constexpr int DesignWidth = 420;
    static constexpr int DesignHeight = 112;
    static constexpr int LabelDesignHeight = 59;

protected:
    TQXMessageDialog(QWidget* parent, const QString& caption, const QString& labelText, int iconKind,
                     bool iconRight, int labelWidth, bool labelGrows);

    TQXBitBtn* AddButton(const QString& name, const QString& caption, int modalResult, int left);
    // Lays out for the current message (sizing rule in the header comment).
    void FitToText();
    void showEvent(QShowEvent* event) override;

private:
    TQXPanel* m_panel;
    QLabel* m_icon;
    QList<TQXBitBtn*> m_buttons;
    bool m_labelGrows;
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
