#pragma once

#include <QImage>
#include <QList>
#include <QString>

namespace cross {

// One animation file shown a frame at a time. A failed load keeps the
// previous file.
class GifPlayer {
  public:
    // Loads the ".gif" of a ".swf" name (see resolveMovieFile, against the
    // asset roots when relative). Returns false and keeps the old file when
    // nothing loads.
    bool setMovie(const QString& path);
    const QString& Movie() const { return m_movie; }
    void Forward();
    void Rewind();
    int TotalFrames() const { return int(m_frames.size()); }
    int CurrentFrame() const { return m_current; }
    // The current frame, or a null image when nothing is loaded.
    QImage Img() const;
    // The current frame scaled to a panel of the given size.
    QImage paint(int width, int height) const;

  private:
    QString m_movie;
    QList<QImage> m_frames;
    int m_current = 0;
};

// The file a movie path plays: an absolute path as it stands, a relative one
// in the data folder, then the share folder (see resolveMovieFile). Empty
// when there is none.
QString findMovieFile(const QString& path);

// Every frame of a GIF file; empty when the file is missing or not a picture.
QList<QImage> readAnimationFrames(const QString& file);

} // namespace cross
