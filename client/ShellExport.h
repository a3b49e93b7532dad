#pragma once
// Interfaces and registries shared by the client and its plug-ins keep
// default visibility, so their type information is one in a process even
// when a plug-in is built with hidden visibility.
#define TALLY_SHELL_EXPORT __attribute__((visibility("default")))
