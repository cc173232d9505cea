/*
 * Draws a fixed set of sample animations and writes them as animated GIFs. Each sample is a list
 * of frames, built either by lighting LEDs of a grid directly (catalog numbers, temperature, cross
 * arms) or by recording the preview engine playing an item (clock, date). Frames from a grid
 * become images through renderSignImage. Every file goes through one Writer, which remembers the
 * relative names it wrote so a repeated name is written once. After the first failure the Writer
 * refuses all further writes, so the result carries that first error.
 */
#include "render/SampleAnimations.h"

#include "render/AnimationCatalog.h"
#include "render/ClockFonts.h"
#include "render/GifWriter.h"
#include "render/PreviewCapture.h"
#include "settings/DataFolder.h"
#include "settings/IniFile.h"
#include "settings/Localization.h"
#include "settings/SettingsKeys.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>

namespace cross {

namespace {

constexpr int kSampleAnimations = 29;
constexpr int kSampleFrames = 12;
// The sample clock and date always show the same moment.
const QDateTime kSampleMoment(QDate(2024, 6, 21), QTime(12, 34));

// The colour versions (video2G) are drawn in amber, so they differ at a glance.
constexpr PreviewColours kColourVersion{qRgb(255, 160, 0), qRgb(255, 160, 0)};

// "C" with a degree sign, 8 x 8, for the temperature samples.
constexpr std::array<uint8_t, 8> kDegreeC{0xC0, 0xDC, 0x22, 0x20, 0x20, 0x22, 0x1C, 0x00};

QString gifName(const QString& swfPath) {
    // Drops the last four characters of the catalog path, so "video/01.swf" becomes
    // "video/01.gif".
    return swfPath.chopped(4) + QStringLiteral(".gif");
}

class Writer {
  public:
    explicit Writer(QString root) : m_root(std::move(root)) {}
    // Several items share a file (the static date of sizes 48 and 64, say):
    // each file is written once.
    bool write(const QString& relativeSwf, const QList<GifFrame>& frames) {
        // After one failure the run stops writing: every later call returns false and the first
        // error stays in the result.
        if (!m_result.error.isEmpty())
            return false;
        const QString rel = gifName(relativeSwf);
        if (m_result.files.contains(rel))
            return true;
        const QString path = QDir(m_root).filePath(rel);
        QString error;
        // An empty folder from writableFolder or a failed GIF write ends the run, with the reason
        // that step reported.
        if (DataFolder::writableFolder(QFileInfo(path).absolutePath(), &error).isEmpty() ||
            !writeAnimatedGif(path, frames, &error)) {
            m_result.error = error;
            return false;
        }
        m_result.files << rel;
        return true;
    }
    bool written(const QString& relativeSwf) const {
        return m_result.files.contains(gifName(relativeSwf));
    }
    // Writes a file unless this run wrote it already.
    bool writeOnce(const QString& relativeSwf, const QList<GifFrame>& frames) {
        return written(relativeSwf) || write(relativeSwf, frames);
    }
    SampleResult result() const { return m_result; }

  private:
    QString m_root;
    SampleResult m_result;
};

// A grid holding only the cross, or nothing when crossOn is false, obtained by starting the
// preview engine on an item of kind 0 at the sample moment.
LedGrid emptyGrid(bool crossOn, bool inverse) {
    PreviewItem blank;
    blank.nameint = 0; // no kind: just the cross
    blank.showlab = crossOn ? 1 : 0;
    PreviewEngine e;
    e.start(blank, kSampleMoment, false, inverse);
    return e.grid();
}

void setBand(LedGrid& g, int x, int y, bool on) {
    // Coordinates are relative to the band and anything outside it is dropped, so the digit row
    // shifted to y = -1 loses its top row instead of writing into the rows above the band.
    if (x >= 0 && x < kSignSize && y >= 0 && y < kBandRows)
        g[size_t((kBandTop + y) * kSignSize + x)] = on ? LedBand : LedOff;
}

// Catalog sample: the number in the 8 x 16 font with a lit bar sweeping
// under it.
QList<GifFrame> catalogFrames(int n, const PreviewColours& colours, bool still) {
    QList<GifFrame> frames;
    const QString text = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
    const PreviewSource src = sourceFromClockText(text, 48);
    const int count = still ? 1 : kSampleFrames;
    for (int f = 0; f < count; ++f) {
        LedGrid g = emptyGrid(true, false);
        // Odd frames raise the digits by one row, so the moving version bobs; the still version
        // never shifts.
        const int shift = still ? 0 : (f % 2);
        for (int y = 0; y < kBandRows; ++y)
            for (int x = 0; x < src.width; ++x)
                setBand(g, 16 + x, y - shift, src.at(y, x));
        if (!still)
            for (int x = 0; x < 8; ++x)
                setBand(g, (f * 4 + x) % kSignSize, 15, true);
        frames.append(GifFrame{renderSignImage(g, colours), 120});
    }
    return frames;
}

QList<GifFrame> capturedFrames(const PreviewItem& item) {
    CaptureOptions o;
    o.now = kSampleMoment;
    o.maxFrames = 240;
    o.playAll = true; // one run of the effect
    o.stopAtItemEnd = true;
    // The picture callback gives no image for the item.
    QList<CapturedFrame> rec =
        capturePreview({item}, 0, o, [](const PreviewItem&) { return QImage(); });
    QList<GifFrame> frames;
    for (int i = 0; i < rec.size(); ++i) {
        // Each frame lasts until the next one was recorded, and the last one gets 1000 ms.
        // Durations are clamped to 20..10000 ms, so with frames recorded at 0 and 5 ms the first
        // is still shown for 20 ms.
        const qint64 next = i + 1 < rec.size() ? rec[i + 1].atMs : rec[i].atMs + 1000;
        frames.append(GifFrame{renderSignImage(rec[i].grid, rec[i].colours),
                               int(std::clamp<qint64>(next - rec[i].atMs, 20, 10000))});
    }
    return frames;
}

// The item for the clock and date samples: kind, mode and size come from the caller, and Check_BB
// is set for the still versions. Speed and stop time are fixed, and the cross is shown.
PreviewItem infoItem(int kind, int mode, int size, bool still) {
    PreviewItem item;
    item.nameint = kind;
    item.inmodeint = mode;
    item.showlab_1 = size;
    item.Check_BB = still ? 1 : 0;
    item.inspeed = 3;
    item.stoptime = 1;
    item.showlab = 1;
    return item;
}

QList<GifFrame> temperatureFrames(int infoColor, bool inverse, bool still) {
    QList<GifFrame> frames;
    const PreviewSource digits = sourceFromClockText(QStringLiteral("21"), 32);
    const int count = still ? 1 : 2;
    for (int f = 0; f < count; ++f) {
        LedGrid g = emptyGrid(true, inverse);
        // The moving version blinks: its second frame leaves the band dark, or fully lit when
        // inverse.
        const bool show = still || f == 0;
        for (int y = 0; y < kBandRows; ++y) {
            for (int x = 0; x < kSignSize; ++x) {
                bool on = false;
                // Digits start at column 12. The 8 x 8 glyph covers columns 30..37 and rows 4..11,
                // is read most significant bit first, and wins where it overlaps the digits.
                if (show && x >= 12 && x < 12 + digits.width)
                    on = digits.at(y, x - 12);
                if (show && x >= 30 && x < 38 && y >= 4 && y < 12)
                    on = (kDegreeC[size_t(y - 4)] >> (7 - (x - 30))) & 1;
                setBand(g, x, y, on != inverse);
            }
        }
        frames.append(GifFrame{renderSignImage(g, previewColours(infoColor)), 500});
    }
    return frames;
}

QList<GifFrame> armFrames(int infoColor, bool inverse) {
    QList<GifFrame> frames;
    const QRgb arm = previewColours(infoColor).arm;
    for (int f = 0; f < 2; ++f) {
        // Each of the 16 x 16 motif cells becomes a 4 x 4 block of the 64 x 64 image, lit as a 3 x
        // 3 square so one dark pixel separates neighbouring LEDs.
        QImage img(64, 64, QImage::Format_RGB32);
        img.fill(qRgb(0, 0, 0));
        QPainter p(&img);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const bool bit = (kCrossMotif[size_t(y)] >> (15 - x)) & 1;
                // Frame 0 lights the cells whose motif bit equals inverse. Frame 1 lights every
                // cell when not inverse, and none when inverse.
                const bool lit = f == 0 ? (bit == inverse) : !inverse;
                if (lit)
                    p.fillRect(4 * x, 4 * y, 3, 3, QColor(arm));
            }
        p.end();
        frames.append(GifFrame{img, 600});
    }
    return frames;
}

} // namespace

SampleResult generateSampleAnimations(const QString& root) {
    Writer w(root);
    // Every catalog animation in normal colours, and in each language that
    // has its own version of it (the default language list); a colour
    // version where the colour list of the settings offers one for the
    // animation's code in that language.
    const QString local = QDir(root).filePath(QStringLiteral("tiaoping.ini"));
    // A settings file under root wins over the bundled copy, so the colour versions follow that
    // file's colour list.
    const IniDocument settings = IniDocument::load(
        QFileInfo::exists(local) ? local : DataFolder::asset(QStringLiteral("tiaoping.ini")));
    AnimationCatalog colourFlags;
    colourFlags.colorFlags = parseNumberList(settingText(settings, kAnimationList, "ColorList"));
    const QString listText =
        settingDefault(qs(kGBAnimination), QStringLiteral("LanguageAni")).value_or(QString());
    for (const char* language : {"FRANCAIS", "ENGLISH", "NEDERLANDS", "ITALIANO"}) {
        const int L = LanguageIndex(QLatin1String(language));
        for (int n = 1; n <= kSampleAnimations; ++n) {
            for (bool still : {false, true}) {
                // catalogFrames runs before writeOnce is called, so frames are drawn for every
                // language even when the path repeats; writeOnce only avoids a second write.
                w.writeOnce(AnimationFilePath(still, n, QStringLiteral("0"),
                                              QLatin1String(language), listText),
                            catalogFrames(n, previewColours(0), still));
                if (colourChoiceOffered(colourFlags, n, L))
                    w.writeOnce(AnimationFilePath(still, n, QStringLiteral("1"),
                                                  QLatin1String(language), listText),
                                catalogFrames(n, kColourVersion, still));
            }
        }
    }
    for (int size : {32, 48, 64}) {
        for (int mode = 1; mode <= 18; ++mode) {
            if (mode == 17)
                continue;
            const QString file = timeAnimationFile(size, false, mode);
            // The capture is inside the if, so a mode whose file name an earlier mode already
            // produced is not captured again.
            if (!w.written(file))
                w.write(file, capturedFrames(infoItem(139, mode, size, false)));
        }
        w.write(timeAnimationFile(size, true, 1), capturedFrames(infoItem(139, 1, size, false)));
        w.write(dateAnimationFile(size, false, 3), capturedFrames(infoItem(138, 3, size, false)));
        w.write(dateAnimationFile(size, true, 3), capturedFrames(infoItem(138, 3, size, true)));
        for (bool inverse : {false, true}) {
            for (int info : {0, 1}) {
                for (int mode = 1; mode <= 18; ++mode) {
                    // The temperature frames do not depend on mode: the same frames are written
                    // under all 18 mode names for each colour and inverse choice.
                    w.write(temperatureAnimationFile(size, false, mode, info, inverse),
                            temperatureFrames(info, inverse, false));
                }
            }
            w.write(temperatureAnimationFile(size, true, 1, 0, inverse),
                    temperatureFrames(0, inverse, true));
        }
    }
    w.write(dateAnimationFile(32, true, 1), capturedFrames(infoItem(138, 1, 32, true)));
    for (int info : {0, 2})
        for (bool inverse : {false, true})
            w.write(crossArmFile(info, inverse), armFrames(info, inverse));
    return w.result();
}

} // namespace cross
