#pragma once

// Registers picture 196, the small button picture beside the analog force-value editor that
// opens the force-value dialog.
void RegisterForceValueButtonPicture();
