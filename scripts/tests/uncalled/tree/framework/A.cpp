/*
 * Gives TA its constructor and five methods, all with empty bodies.
 */
#include "framework/A.h"

TA::TA() {}

void TA::Used() {}

void TA::Unused() {}

void TA::ByName() {}

void TA::OnlyInComment() {}

void TA::Hook() {}
