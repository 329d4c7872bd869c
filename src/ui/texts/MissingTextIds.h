#pragma once

#include <vector>

// Text ids asked for that had no text in the language asked for, in the order first asked,
// each once. ksv_shots and the tests read them to find labels that would show nothing.
void RecordMissingTextId(unsigned textId);
std::vector<unsigned> TakeMissingTextIds();
