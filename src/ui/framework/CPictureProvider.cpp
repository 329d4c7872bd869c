#include "ui/framework/CPictureProvider.h"

#include <utility>

CPictureProvider& CPictureProvider::Instance() {
    static CPictureProvider provider;
    return provider;
}

void CPictureProvider::Register(int pictureId, Painter painter) {
    m_painters[pictureId] = std::move(painter);
    m_cache.erase(pictureId);
}

QImage CPictureProvider::Picture(int pictureId) {
    const auto cached = m_cache.find(pictureId);
    if (cached != m_cache.end()) return cached->second;
    const auto painter = m_painters.find(pictureId);
    if (painter == m_painters.end()) return QImage();
    return m_cache[pictureId] = painter->second();
}
