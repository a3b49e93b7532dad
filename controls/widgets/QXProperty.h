#pragma once
// The first step of a control's property setter: false when the field
// already holds the value (nothing to repaint or lay out again), else the
// field takes it and true.

template <class T, class U>
inline bool QXSetProperty(T& field, const U& value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}
