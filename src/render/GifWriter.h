#pragma once

#include <QFile>
#include <QImage>
#include <QList>
#include <QString>
#include <memory>

struct GifFileType;

namespace cross {

struct GifFrame {
    QImage image;
    int delayMs = 100;
};

// Writes an animated GIF that loops forever, one frame at a time, so memory
// does not grow with the number of frames. Every frame takes the first
// frame's size. Colours come from the first frame's palette; a frame with
// other colours carries its own (at most 256 colours a frame; preview
// pictures use a handful). The file is created with the usual permissions
// (the process's umask applies).
class GifStreamWriter {
  public:
    explicit GifStreamWriter(QString path);
    ~GifStreamWriter();
    GifStreamWriter(const GifStreamWriter&) = delete;
    GifStreamWriter& operator=(const GifStreamWriter&) = delete;

    // False once anything failed; `error()` says why.
    bool add(const QImage& image, int delayMs);
    // Writes the trailer and closes the file.
    bool finish();
    const QString& error() const { return m_error; }
    int frameCount() const { return m_frames; }

  private:
    bool start(QSize size, const QImage& first);
    bool fail(const QString& why);

    QString m_path;
    QFile m_file;
    struct Closer {
        void operator()(GifFileType* gif) const;
    };
    std::unique_ptr<GifFileType, Closer> m_gif;
    QSize m_size;
    QList<QRgb> m_palette; // the global colour table
    int m_frames = 0;
    QString m_error;
};

// All frames at once, as a whole file (complete, or the old one left as it
// was). Returns false with `error` set when the file cannot be written.
bool writeAnimatedGif(const QString& path, const QList<GifFrame>& frames, QString* error);

} // namespace cross
