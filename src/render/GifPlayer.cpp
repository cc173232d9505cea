/*
 * Loads an animation file's frames into memory and steps through them. findMovieFile turns a movie
 * path into a file on disk and readAnimationFrames decodes it. GifPlayer holds those frames with
 * one current index that Forward, Rewind, Img and paint share.
 */
#include "render/GifPlayer.h"

#include "render/AnimationCatalog.h"
#include "settings/DataFolder.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

namespace cross {

QList<QImage> readAnimationFrames(const QString& file) {
    QList<QImage> frames;
    QImageReader reader(file);
    // The format is taken from the file's bytes, not its suffix.
    reader.setDecideFormatFromContent(true);
    QImage frame;
    // Bounded: a damaged file must not loop forever.
    for (int i = 0; i < 10000 && reader.read(&frame); ++i)
        frames << frame.convertToFormat(QImage::Format_ARGB32);
    return frames;
}

QString findMovieFile(const QString& path) {
    if (QFileInfo(path).isAbsolute()) {
        const QFileInfo info(path);
        // An absolute path is split into folder and name for resolveMovieFile.
        return resolveMovieFile(info.absolutePath(), info.fileName());
    }
    // The first root that has a match wins.
    for (const QString& root : DataFolder::assetRoots()) {
        const QString file = resolveMovieFile(root, path);
        if (!file.isEmpty())
            return file;
    }
    return QString();
}

bool GifPlayer::setMovie(const QString& path) {
    const QString file = findMovieFile(path);
    if (file.isEmpty())
        return false;
    QList<QImage> frames = readAnimationFrames(file);
    if (frames.isEmpty())
        return false;
    // The frames are replaced only after a decode succeeds, so a failed load keeps the old file.
    // m_movie stores the path as given, not the resolved file.
    m_frames = std::move(frames);
    m_current = 0;
    m_movie = path;
    return true;
}

void GifPlayer::Forward() {
    if (m_frames.isEmpty())
        return;
    m_current = (m_current + 1) % int(m_frames.size());
}

void GifPlayer::Rewind() {
    if (m_frames.isEmpty())
        return;
    m_current = 0;
}

QImage GifPlayer::Img() const {
    return m_frames.isEmpty() ? QImage() : m_frames[m_current];
}

QImage GifPlayer::paint(int width, int height) const {
    QImage out(width, height, QImage::Format_ARGB32);
    out.fill(Qt::black);
    if (!m_frames.isEmpty()) {
        QPainter p(&out);
        // The frame is stretched to the whole panel, so its aspect ratio is not kept.
        p.drawImage(QRect(0, 0, width, height), m_frames[m_current]);
    }
    return out;
}

} // namespace cross
