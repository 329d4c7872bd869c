#pragma once

#include <QImage>
#include <functional>
#include <map>

// The program's pictures by resource id. Each picture is drawn once by the painter registered
// for its id and then kept.
class CPictureProvider {
public:
    using Painter = std::function<QImage()>;

    static CPictureProvider& Instance();

    void Register(int pictureId, Painter painter);
    // A null image for an id nobody registered.
    QImage Picture(int pictureId);

private:
    // The pictures drawn here, registered from the start.
    CPictureProvider();

    std::map<int, Painter> m_painters;
    std::map<int, QImage> m_cache;
};
