#pragma once

#include <string>
#include <vector>

class QWidget;

// Each text a shown list of the window draws cut with an ellipsis while the list keeps room it
// could show more of it in: width right of its columns, or width beside the widest text (or the
// heading) of another column. Each problem names the text and the free width.
std::vector<std::string> CutWhileRoomFree(QWidget& window);

// Each text a shown list of the window draws cut with an ellipsis, room or not.
std::vector<std::string> CutTexts(QWidget& window);

// Whether some shown list of the window draws a text at all.
bool DrawsListTexts(QWidget& window);
