/*
 * Declares TA, a class with four plain methods and one virtual.
 */
#pragma once
class TA {
public:
    TA();
    void Used();
    void Unused();
    void ByName();
    void OnlyInComment();
    virtual void Hook();
};
