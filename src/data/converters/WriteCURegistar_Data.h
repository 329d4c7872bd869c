#pragma once

#include "data/converters/ReadCURegistar_Data.h"

// Converts the reply of a register write (F110), which carries the register data like a read.
class WriteCURegistar_Data : public ReadCURegistar_Data {};
