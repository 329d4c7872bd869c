/*
 * Gives the picture provider a drawing function for each unit picture and icon, and lists the ids
 * they are registered under.
 */
#include "ui/units/widgets/UnitPictures.h"

#include <mutex>

#include "ui/framework/CPictureProvider.h"
#include "ui/units/CUIDataCnv.h"
#include "ui/units/widgets/UnitIconPainter.h"
#include "ui/units/widgets/UnitPicturePainter.h"

void RegisterUnitPictures() {
    static std::once_flag registered;
    std::call_once(registered, [] {
        CPictureProvider& provider = CPictureProvider::Instance();
        for (const UnitPictureDesign& design : UnitPictureDesigns()) {
            // Capturing the design by reference holds because the table lives as long as the
            // program. The displays are made anew for each drawing and outlast the painter that
            // refers to them.
            provider.Register(design.pictureId, [&design] {
                const CUIDataCnv displays;
                return UnitPicturePainter(design, displays).Paint();
            });
        }
        for (const int iconId : UnitIconPainter::IconIds())
            provider.Register(iconId, [iconId] { return UnitIconPainter::Paint(iconId); });
    });
}

std::vector<int> UnitPictureIds() {
    std::vector<int> ids;
    for (const UnitPictureDesign& design : UnitPictureDesigns()) ids.push_back(design.pictureId);
    return ids;
}

std::vector<int> UnitIconIds() {
    return UnitIconPainter::IconIds();
}
