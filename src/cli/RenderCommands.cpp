// Text rendering, LED encoding, the sign preview and sample animations.
#include "cli/Cli.h"
#include "programs/ItemRendering.h"
#include "render/AnimationCatalog.h"
#include "render/BmpFile.h"
#include "render/GifPlayer.h"
#include "render/GifWriter.h"
#include "render/LedData.h"
#include "render/PreviewCapture.h"
#include "render/PreviewSource.h"
#include "render/SampleAnimations.h"
#include "render/TextItemBitmap.h"
#include "settings/DataFolder.h"
#include "settings/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

namespace cross::cli {
namespace {

constexpr int kFrameScale = 3; // preview pictures big enough to look at

struct SizeChoice {
    int fontsize;
    int showlab_1;
};
constexpr SizeChoice kSizeChoices[] = {{8, 80}, {9, 96}, {12, 128}, {16, 144}, {17, 160}};

// Renders one text item to a .bmp path and prints each file that renderTextItem reports. Every
// argument is checked before any folder is created, so a rejected argument leaves the disk
// untouched.
int renderCommand(Context& c) {
    const QString text = c.args.value(QStringLiteral("text"));
    const QString out = c.args.value(QStringLiteral("out"));
    // --text is tested with has() rather than for emptiness, so an empty text is accepted, while a
    // missing or empty --out is refused.
    if (!c.args.has(QStringLiteral("text")) || out.isEmpty())
        return c.usage(QStringLiteral("expected --text TEXT and --out PATH.bmp"));
    if (!out.endsWith(QLatin1String(".bmp"), Qt::CaseInsensitive))
        return c.usage(QStringLiteral("--out must name a .bmp file"));
    PreviewItem item;
    // --two-line sets both the item type and Font5x7; Font5x7 later decides whether a shortened
    // text is reported.
    item.nameint = c.args.has(QStringLiteral("two-line")) ? TwoLineTextType : FreeTextType;
    item.Font5x7 = c.args.has(QStringLiteral("two-line")) ? 1 : 0;
    // Storing the absolute path means the mkpath below and the renderer resolve the same folder,
    // whatever the working directory.
    item.dirstr = QFileInfo(out).absoluteFilePath();
    // A non-numeric --size becomes 0 through toInt, matches no table entry and falls through to
    // the usage error below.
    const int size = c.args.value(QStringLiteral("size"), QStringLiteral("9")).toInt();
    const SizeChoice* choice = nullptr;
    for (const SizeChoice& s : kSizeChoices)
        if (s.fontsize == size)
            choice = &s;
    if (!choice)
        return c.usage(QStringLiteral("--size must be 8, 9, 12, 16 or 17"));
    item.fontsize = choice->fontsize;
    item.showlab_1 = choice->showlab_1;
    // Anything other than 720 or 1080 is refused, including unparsable text, which toInt turns
    // into 0.
    const int limit = c.args.value(QStringLiteral("limit"), QStringLiteral("1080")).toInt();
    if (limit != 720 && limit != 1080)
        return c.usage(QStringLiteral("--limit must be 720 or 1080"));
    QString editorText = text;
    // A literal backslash-n typed on a command line becomes a real line break, so "A\nB" gives two
    // lines with --two-line.
    editorText.replace(QLatin1String("\\n"), QLatin1String("\n"));
    TextStyle style{c.args.has(QStringLiteral("bold")), c.args.has(QStringLiteral("italic")),
                    c.args.has(QStringLiteral("underline"))};
    QString family;
    // A font mismatch is only a warning; rendering continues with whatever family was resolved.
    if (!checkRenderFont(&family))
        c.err << "crossctl render: warning: \"Arial\" resolved to " << family << "\n";
    if (!QDir().mkpath(QFileInfo(item.dirstr).absolutePath()))
        return c.fail(QStringLiteral("cannot create the folder of %1").arg(out));
    const TextRenderRun run = renderTextItem(item, editorText, style, limit);
    if (!run.error.isEmpty())
        return c.fail(run.error);
    // For single-line text, a returned text that differs from the input means the renderer
    // shortened it to fit the limit; two-line items are never reported here.
    if (item.Font5x7 == 0 && run.text != editorText)
        c.err << "crossctl render: text cut to " << run.text.size() << " characters to fit "
              << limit << " pixels\n";
    for (const QString& f : run.files)
        c.out << f << "\n";
    return ExitOk;
}

// Converts the bitmap named by the single positional argument to LED bytes and prints them as one
// hex line. The encode registration requires exactly one argument, so positional[0] always exists.
int encodeCommand(Context& c) {
    QString error;
    const auto data = BitmapToLedData(c.args.positional[0], &error);
    if (!data)
        return c.fail(error);
    c.out << toHex(*data) << "\n";
    return ExitOk;
}

// Frames of an earlier run in the output folder, by their naming only.
bool removeOldFrames(const QString& outDir, QString* error) {
    // The glob also matches names such as frame_a.png; the regex narrows removal to frame_ plus
    // digits, so other files in the folder survive. The first failed removal stops with an error
    // and leaves the remaining frames in place.
    static const QRegularExpression ownName(QStringLiteral(R"(^frame_\d+\.png$)"));
    QDir dir(outDir);
    for (const QString& name : dir.entryList({QStringLiteral("frame_*.png")}, QDir::Files)) {
        if (!ownName.match(name).hasMatch())
            continue;
        if (!dir.remove(name)) {
            *error = QStringLiteral("cannot remove the earlier frame %1").arg(dir.filePath(name));
            return false;
        }
    }
    return true;
}

// The picture of a frame: the LED grid, or the animation player's frame
// scaled over the whole cross as the desktop's player panel shows it.
QImage signPicture(const CapturedFrame& f) {
    // The grid is drawn first at kFrameScale. When an animation picture is present, it is
    // stretched over the whole image rect and covers the grid completely.
    QImage image = renderSignImage(f.grid, f.colours, kFrameScale);
    if (!f.picture.isNull()) {
        QPainter p(&image);
        p.drawImage(image.rect(), f.picture);
    }
    return image;
}

// Loads items from a JSON file or a program file, renders the JSON text items, then steps
// capturePreview. Each distinct frame is written as a numbered PNG, and also to a GIF when one is
// asked for. The command fails when fewer frames than --frames are produced.
int previewCommand(Context& c) {
    const QString outDir = c.args.value(QStringLiteral("out"));
    bool ok = false;
    // The ok flag rejects non-numbers; zero and negative counts are usage errors too.
    const int frameCount = c.args.value(QStringLiteral("frames")).toInt(&ok);
    if (!ok || frameCount <= 0 || outDir.isEmpty())
        return c.usage(QStringLiteral("expected --frames N (N > 0) and --out DIR"));
    QString error;
    std::optional<QList<PreviewItem>> items;
    // A program file's text bitmaps are restored here, not into the data
    // folder: previewing only reads.
    QTemporaryDir bitmaps;
    // --item-json and a positional program file are mutually exclusive.
    if (c.args.has(QStringLiteral("item-json"))) {
        if (!c.args.positional.isEmpty())
            return c.usage(QStringLiteral("give either PROGRAM.db or --item-json FILE"));
        QFile f(c.args.value(QStringLiteral("item-json")));
        if (!f.open(QIODevice::ReadOnly))
            return c.fail(QStringLiteral("cannot read %1").arg(f.fileName()));
        // On a parse failure items stays empty and error is filled; both are reported after the
        // branch.
        items = previewItemsFromJson(f.readAll(), &error);
        // Picture paths in the file are relative to the file's folder (an
        // animation's dirstr is its colour choice, not a path).
        if (items)
            for (PreviewItem& item : *items)
                if (IsTextType(item.nameint) && !item.dirstr.isEmpty())
                    item.dirstr =
                        QFileInfo(f.fileName()).absoluteDir().absoluteFilePath(item.dirstr);
    } else {
        if (c.args.positional.isEmpty())
            return c.usage(QStringLiteral("expected PROGRAM.db or --item-json FILE"));
        // Only the program-file path restores bitmaps into the temporary folder, so only this path
        // needs it to be valid.
        if (!bitmaps.isValid())
            return c.fail(
                QStringLiteral("cannot create a temporary folder: %1").arg(bitmaps.errorString()));
        const auto read = previewItemsFromProgramFile(
            c.args.positional[0],
            c.args.has(QStringLiteral("duty")) ? ProgramKind::Duty : ProgramKind::Normal,
            bitmaps.path(), &error);
        // A failure to restore the bitmaps is only a warning: the items are still previewed.
        if (read) {
            items = read->items;
            if (!read->bitmapError.isEmpty())
                c.err << "crossctl preview: warning: the text bitmaps could not be restored ("
                      << read->bitmapError << "); text items show a dark band\n";
        }
    }
    if (!items)
        return c.fail(error);
    if (items->isEmpty())
        return c.fail(QStringLiteral("the program has no items"));
    // --item counts from 1 and becomes a 0-based index. For example, --item 3 with 5 items gives
    // first = 2, and --item 0 gives -1, which is refused.
    const int first = c.args.value(QStringLiteral("item"), QStringLiteral("1")).toInt(&ok) - 1;
    if (!ok || first < 0 || first >= items->size())
        return c.usage(QStringLiteral("--item must be between 1 and %1").arg(items->size()));
    CaptureOptions options;
    options.maxFrames = frameCount;
    options.playAll = c.args.has(QStringLiteral("play-all"));
    // Every distinct frame takes a few steps; the bound only stops a preview
    // that makes no progress.
    options.maxTicks = std::max<qint64>(options.maxTicks, qint64(frameCount) * 1000);
    options.now = QDateTime::currentDateTime();
    if (c.args.has(QStringLiteral("now"))) {
        // Text that is not ISO yields an invalid QDateTime, which is rejected.
        options.now = QDateTime::fromString(c.args.value(QStringLiteral("now")), Qt::ISODate);
        if (!options.now.isValid())
            return c.usage(
                QStringLiteral("--now must be an ISO date and time such as 2024-06-21T12:34:00"));
    }
    if (!QDir().mkpath(outDir))
        return c.fail(QStringLiteral("cannot create %1").arg(outDir));
    // Text items described by their text are rendered first, as the editor
    // does; a program file's items come with their stored bitmaps.
    for (int i = 0; i < items->size() && c.args.has(QStringLiteral("item-json")); ++i) {
        PreviewItem& item = (*items)[i];
        if (!IsTextType(item.nameint) || item.datastring.isEmpty())
            continue;
        if (item.dirstr.isEmpty())
            item.dirstr = QDir(outDir).absoluteFilePath(QStringLiteral("item%1.bmp").arg(i + 1));
        TextStyle style{IsBold(item.fontbold), item.fontItalic != 0, item.fontunderline != 0};
        const TextRenderRun run = renderTextItem(item, item.datastring, style, 1080);
        if (!run.error.isEmpty())
            return c.fail(run.error);
    }
    // Old frames are removed only after all inputs and text renders have succeeded and before new
    // frames are written. A shorter run therefore never leaves stale, higher-numbered frames
    // beside the new ones.
    if (!removeOldFrames(outDir, &error))
        return c.fail(error);

    // The animation files the items play, from the data folder's settings.
    const IniDocument settings = IniDocument::load(DataFolder::settingsFile());
    // Holds the indices of items already reported, so each missing animation is warned about once,
    // even when loadAnimation runs again for the same item.
    QSet<int> missing;
    // Returns an empty list when no file is configured, found or readable. The warning tells an
    // empty catalog path apart from a configured file that is missing.
    const auto loadAnimation = [&](const PreviewItem& item, int index) {
        const QString path = previewAnimationFile(item, settings, IsInverse(item.fontbold));
        const QString file = path.isEmpty() ? QString() : findMovieFile(path);
        const QList<QImage> frames = file.isEmpty() ? QList<QImage>() : readAnimationFrames(file);
        if (frames.isEmpty() && !missing.contains(index)) {
            missing.insert(index);
            c.err << "crossctl preview: item " << index + 1 << ": "
                  << (path.isEmpty() ? QStringLiteral("no animation file (the position is not in "
                                                      "the animation catalog of the settings)")
                                     : QStringLiteral("animation file %1 missing (crossctl "
                                                      "animations generate writes the samples)")
                                           .arg(path))
                  << "\n";
        }
        return frames;
    };

    // The GIF stream is opened only for --gif; every PNG written is then appended to it.
    std::optional<GifStreamWriter> gif;
    if (c.args.has(QStringLiteral("gif")))
        gif.emplace(c.args.value(QStringLiteral("gif")));
    // Each frame is written when the next one shows how long it stays, so
    // only one frame is held at a time.
    std::optional<CapturedFrame> pending;
    int written = 0;
    // Frame numbers are zero-padded to at least four digits, or more when the count needs them:
    // --frames 50 gives frame_0001.png, and --frames 12345 gives frame_00001.png.
    const int digits = std::max(4, int(QString::number(frameCount).size()));
    // Writes frame f as shown until untilMs. Any failure stores its reason in error and returns
    // false, which the capture callback passes back to capturePreview.
    const auto write = [&](const CapturedFrame& f, qint64 untilMs) {
        const QImage image = signPicture(f);
        const QString name =
            QStringLiteral("frame_%1.png").arg(written + 1, digits, 10, QLatin1Char('0'));
        const QString path = QDir(outDir).filePath(name);
        if (const QString why = writeImageFile(image, path, "PNG"); !why.isEmpty()) {
            error = why;
            return false;
        }
        ++written;
        c.out << name << " " << f.atMs << " ms item " << (f.item + 1)
              << (f.gridVisible ? "" : " (animation)") << "\n";
        // The GIF delay is the frame's display time, floored at 10. A frame at 500 ms followed by
        // one at 505 ms therefore gets 10, not 5.
        if (gif && !gif->add(image, int(std::max<qint64>(10, untilMs - f.atMs)))) {
            error = gif->error();
            return false;
        }
        return true;
    };
    const CaptureSummary summary = capturePreview(
        *items, first, options, loadLd0Bitmap, loadAnimation, [&](const CapturedFrame& f) {
            const bool ok = !pending || write(*pending, f.atMs);
            pending = f;
            return ok;
        });
    // Stopped means a write failed inside the callback, so error holds its reason.
    if (summary.end == RecordEnd::Stopped)
        return c.fail(error);
    // The last frame has no successor, so it is given a fixed duration of one second.
    if (pending && !write(*pending, pending->atMs + 1000))
        return c.fail(error);
    if (gif && !gif->finish())
        return c.fail(gif->error());
    c.out.flush();
    // The run succeeds only with exactly frameCount frames. Fewer frames stay on disk, but the
    // command exits with a failure.
    if (written == frameCount)
        return ExitOk;
    // Fewer frames than asked: a script must not take them for the whole.
    if (summary.end == RecordEnd::Still)
        return c.fail(QStringLiteral("%1 of %2 frames: the picture does not change after frame "
                                     "%1%3")
                          .arg(written)
                          .arg(frameCount)
                          .arg(options.playAll
                                   ? QString()
                                   : QStringLiteral(" (--play-all moves on to the next item)")));
    // Any other end means the tick bound stopped the capture before enough distinct frames
    // appeared.
    return c.fail(QStringLiteral("only %1 of %2 frames: the preview made no more within %3 "
                                 "steps")
                      .arg(written)
                      .arg(frameCount)
                      .arg(options.maxTicks));
}

const Register
    render({{"render"},
            "--text TEXT --out PATH.bmp",
            "Render a text item for the ten display models beside PATH; prints the files.",
            {{"text", "TEXT", "the text (for --two-line, a line break or \\n separates the lines)"},
             {"out", "PATH.bmp", "the item's picture path"},
             {"size", "8|9|12|16|17", "font size (17 = outline); default 9"},
             {"bold", "", "bold"},
             {"italic", "", "italic"},
             {"underline", "", "underline"},
             {"two-line", "", "two lines in the sign's pixel font"},
             {"limit", "720|1080", "text width limit; default 1080"}},
            renderCommand,
            true});

const Register encode({{"encode"},
                       "FILE.bmp",
                       "Print the LED bytes of a bitmap in hex.",
                       {},
                       encodeCommand,
                       true,
                       {1, 1}});

// Takes zero or one positional argument, the optional program file.
const Register
    preview({{"preview"},
             "[PROGRAM.db] --frames N --out DIR",
             "Step the sign preview and write one PNG per distinct frame with its time.",
             {{"item", "N", "first item to play (from 1); default 1"},
              {"duty", "", "the duty program of the file"},
              {"frames", "N", "number of distinct frames to write"},
              {"out", "DIR", "folder of the PNG frames"},
              {"now", "ISO-TIME", "the clock at the start; default now"},
              {"play-all", "", "move on to the next item as the sign does"},
              {"gif", "FILE", "also write the frames as an animated GIF"},
              {"item-json", "FILE", "read the items from a JSON array instead of a program"}},
             previewCommand,
             true,
             {0, 1}});

const Register
    animationsGenerate({{"animations", "generate"},
                        "",
                        "Write sample animation files into the data folder's \"video\" trees.",
                        {},
                        [](Context& c) {
                            const SampleResult r = generateSampleAnimations(DataFolder::root());
                            if (!r.error.isEmpty())
                                return c.fail(r.error);
                            c.out << r.files.size() << " files written under " << DataFolder::root()
                                  << "\n";
                            // The cast makes this return an int, so the lambda has one deduced
                            // return type.
                            return int(ExitOk);
                        },
                        true});

} // namespace
} // namespace cross::cli
