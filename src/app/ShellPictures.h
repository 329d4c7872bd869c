#pragma once

// Registers the shell's own pictures with the picture provider: the program icon (128) and the
// connect button's picture (195).
void RegisterShellPictures();
