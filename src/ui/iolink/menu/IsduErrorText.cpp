/*
 * Maps a device error code to a text id through a fixed table and loads that id's string.
 */
#include "ui/iolink/menu/IsduErrorText.h"

#include <utility>

#include "ui/texts/LoadStringById.h"

namespace {

constexpr unsigned kUnknownErrorText = 689;
// The device's ISDU errors and their texts.
constexpr std::pair<uint16_t, unsigned> kErrorTexts[] = {
    {0x8000, 690}, {0x8011, 691}, {0x8012, 692}, {0x8020, 693}, {0x8021, 694}, {0x8022, 695},
    {0x8023, 696}, {0x8030, 697}, {0x8031, 698}, {0x8032, 699}, {0x8033, 700}, {0x8034, 701},
    {0x8035, 702}, {0x8036, 703}, {0x8040, 704}, {0x8041, 705}, {0x8082, 706},
};

}  // namespace

QString IsduErrorText(uint16_t deviceError) {
    // Kept when no pair matches: 0x8012 gives 692, while 0x8013 is not in the table and stays at
    // 689.
    unsigned textId = kUnknownErrorText;
    for (const auto& [code, id] : kErrorTexts)
        if (code == deviceError) textId = id;
    QString text;
    return LoadStringById(text, textId);
}
