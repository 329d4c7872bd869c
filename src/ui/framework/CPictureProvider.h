#pragma once

#include <QImage>
#include <functional>
#include <map>

// The program's pictures by resource id. Each picture is drawn once by the painter registered
// for its id and then kept. The framework's own pictures are registered from the start.
class CPictureProvider {
public:
    using Painter = std::function<QImage()>;

    // The revert arrow of the settings pages' revert button.
    static constexpr int kRevertPicture = 229;
    // The settings file and the station beside the export and import page's unit lists.
    static constexpr int kSettingsFilePicture = 181;
    static constexpr int kStationPicture = 184;

    static CPictureProvider& Instance();

    void Register(int pictureId, Painter painter);
    // A null image for an id nobody registered.
    QImage Picture(int pictureId);

private:
    CPictureProvider();

    std::map<int, Painter> m_painters;
    std::map<int, QImage> m_cache;
};
