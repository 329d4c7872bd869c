/*
 * Turns a listener's log of events into the lines a caching reader would speak. Each event finds
 * or creates the record of its cell, and a change event then overwrites one field of it. Records
 * and focus outlast a call.
 */
#include "ui/kit/CCachingReader.h"

void CCachingReader::Take(CScreenReader& listener) {
    for (const CScreenReader::Heard& heard : listener.HeardSoFar()) {
        if (heard.row < 0 || heard.column < 0) continue;
        Kept& kept = KeptOf(heard);
        const CellKey cell{heard.object, heard.row, heard.column};
        switch (heard.type) {
            case QAccessible::Focus:
                m_focused = cell;
                Say(kept);
                break;
            case QAccessible::NameChanged:
                kept.name = heard.text;
                if (cell == m_focused) Say(kept);
                break;
            case QAccessible::DescriptionChanged:
                kept.description = heard.description;
                if (cell == m_focused && !kept.description.isEmpty()) m_said.append(kept.description);
                break;
            default:
                break;
        }
    }
    listener.Forget();
}

// Only a cell's first event fills both texts; a later focus event carrying another name still gets
// the old one back.
CCachingReader::Kept& CCachingReader::KeptOf(const CScreenReader::Heard& heard) {
    const auto [place, added] = m_kept.try_emplace({heard.object, heard.row, heard.column});
    if (added) place->second = {heard.text, heard.description};
    return place->second;
}
