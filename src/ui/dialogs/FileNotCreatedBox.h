#pragma once

// The box of a debug or trace file that cannot be created: a Japanese text and caption in every
// language, an OK button only, over no window.
void ShowFileNotCreatedBox();
