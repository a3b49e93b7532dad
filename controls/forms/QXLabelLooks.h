#pragma once
// The looks a form gives each label of its own (part of the QXFrame unit;
// QXFrame.cpp defines it): the interface font name, size 8 made the
// interface size, tag 1 hot-light and tag 2 highlight text, the item word of
// the account set, and, unless a layout places it, an unaligned label
// taller than 10 pixels with text moves up by CTLabelPosSize and one with a
// font above 10 points grows by the excess. Frames, which are no form,
// apply it to their labels.

class QObject;

namespace QXFrame {

// QLabel and TQXCustomLabel; false (and nothing done) for any other component.
bool ApplyLabelLooks(QObject* component);

} // namespace QXFrame
