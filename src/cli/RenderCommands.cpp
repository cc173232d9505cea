// Text rendering, LED encoding, the sign preview and sample animations.
#include "cli/Cli.h"
#include "programs/ItemRendering.h"
#include "render/GifWriter.h"
#include "render/LedData.h"
#include "render/PainBmp.h"
#include "render/PreviewRecorder.h"
#include "render/PreviewSource.h"
#include "render/SampleAnimations.h"
#include "settings/DataFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace cross::cli {
namespace {

constexpr int kFrameScale = 3; // preview pictures big enough to look at

struct SizeChoice {
    int fontsize;
    int showlab_1;
};
constexpr SizeChoice kSizeChoices[] = {{8, 80}, {9, 96}, {12, 128}, {16, 144}, {17, 160}};

int renderCommand(Context& c) {
    const QString text = c.args.value(QStringLiteral("text"));
    const QString out = c.args.value(QStringLiteral("out"));
    if (!c.args.has(QStringLiteral("text")) || out.isEmpty())
        return c.usage(QStringLiteral("expected --text TEXT and --out PATH.bmp"));
    if (!out.endsWith(QLatin1String(".bmp"), Qt::CaseInsensitive))
        return c.usage(QStringLiteral("--out must name a .bmp file"));
    PreviewItem item;
    item.nameint = c.args.has(QStringLiteral("two-line")) ? TwoLineTextType : FreeTextType;
    item.Font5x7 = c.args.has(QStringLiteral("two-line")) ? 1 : 0;
    item.dirstr = QFileInfo(out).absoluteFilePath();
    const int size = c.args.value(QStringLiteral("size"), QStringLiteral("9")).toInt();
    const SizeChoice* choice = nullptr;
    for (const SizeChoice& s : kSizeChoices)
        if (s.fontsize == size)
            choice = &s;
    if (!choice)
        return c.usage(QStringLiteral("--size must be 8, 9, 12, 16 or 17"));
    item.fontsize = choice->fontsize;
    item.showlab_1 = choice->showlab_1;
    const int limit = c.args.value(QStringLiteral("limit"), QStringLiteral("1080")).toInt();
    if (limit != 720 && limit != 1080)
        return c.usage(QStringLiteral("--limit must be 720 or 1080"));
    QString editorText = text;
    editorText.replace(QLatin1String("\\n"), QLatin1String("\n"));
    TextStyle style{c.args.has(QStringLiteral("bold")), c.args.has(QStringLiteral("italic")),
                    c.args.has(QStringLiteral("underline"))};
    QString family;
    if (!checkRenderFont(&family))
        c.err << "crossctl render: warning: \"Arial\" resolved to " << family << "\n";
    if (!QDir().mkpath(QFileInfo(item.dirstr).absolutePath()))
        return c.fail(QStringLiteral("cannot create the folder of %1").arg(out));
    const TextRenderRun run = renderTextItem(item, editorText, style, limit);
    if (!run.error.isEmpty())
        return c.fail(run.error);
    if (item.Font5x7 == 0 && run.text != editorText)
        c.err << "crossctl render: text cut to " << run.text.size() << " characters to fit "
              << limit << " pixels\n";
    for (const QString& f : run.files)
        c.out << f << "\n";
    return ExitOk;
}

int encodeCommand(Context& c) {
    if (c.args.positional.size() != 1)
        return c.usage(QStringLiteral("expected FILE.bmp"));
    QString error;
    const auto data = BitmapToLedData(c.args.positional[0], &error);
    if (!data)
        return c.fail(error);
    c.out << toHex(*data) << "\n";
    return ExitOk;
}

int previewCommand(Context& c) {
    const QString outDir = c.args.value(QStringLiteral("out"));
    bool ok = false;
    const int frameCount = c.args.value(QStringLiteral("frames")).toInt(&ok);
    if (!ok || frameCount <= 0 || outDir.isEmpty())
        return c.usage(QStringLiteral("expected --frames N (N > 0) and --out DIR"));
    QString error;
    std::optional<QList<PreviewItem>> items;
    // A program file's text bitmaps are restored here, not into the data
    // folder: previewing only reads.
    QTemporaryDir bitmaps;
    if (c.args.has(QStringLiteral("item-json"))) {
        if (!c.args.positional.isEmpty())
            return c.usage(QStringLiteral("give either PROGRAM.db or --item-json FILE"));
        QFile f(c.args.value(QStringLiteral("item-json")));
        if (!f.open(QIODevice::ReadOnly))
            return c.fail(QStringLiteral("cannot read %1").arg(f.fileName()));
        items = previewItemsFromJson(f.readAll(), &error);
        // Picture paths in the file are relative to the file's folder.
        if (items)
            for (PreviewItem& item : *items)
                if (!item.dirstr.isEmpty())
                    item.dirstr =
                        QFileInfo(f.fileName()).absoluteDir().absoluteFilePath(item.dirstr);
    } else {
        if (c.args.positional.size() != 1)
            return c.usage(QStringLiteral("expected PROGRAM.db or --item-json FILE"));
        if (!bitmaps.isValid())
            return c.fail(
                QStringLiteral("cannot create a temporary folder: %1").arg(bitmaps.errorString()));
        const auto read = previewItemsFromProgramFile(
            c.args.positional[0],
            c.args.has(QStringLiteral("duty")) ? ProgramKind::Duty : ProgramKind::Normal,
            bitmaps.path(), &error);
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
    const int first = c.args.value(QStringLiteral("item"), QStringLiteral("1")).toInt(&ok) - 1;
    if (!ok || first < 0 || first >= items->size())
        return c.usage(QStringLiteral("--item must be between 1 and %1").arg(items->size()));
    RecordOptions options;
    options.maxFrames = frameCount;
    options.playAll = c.args.has(QStringLiteral("play-all"));
    options.now = QDateTime::currentDateTime();
    if (c.args.has(QStringLiteral("now"))) {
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
    const QList<RecordedFrame> frames = recordPreview(*items, first, options, loadLd0Bitmap);
    QList<GifFrame> gif;
    for (int i = 0; i < frames.size(); ++i) {
        const RecordedFrame& f = frames[i];
        const QImage image = renderSignImage(f.grid, f.colours, kFrameScale);
        const QString name = QStringLiteral("frame_%1.png").arg(i + 1, 4, 10, QLatin1Char('0'));
        const QString path = QDir(outDir).filePath(name);
        if (!image.save(path, "PNG"))
            return c.fail(QStringLiteral("cannot write %1").arg(path));
        c.out << name << " " << f.atMs << " ms item " << (f.item + 1)
              << (f.gridVisible ? "" : " (animation)") << "\n";
        const qint64 next = i + 1 < frames.size() ? frames[i + 1].atMs : f.atMs + 1000;
        gif.append(GifFrame{image, int(std::max<qint64>(10, next - f.atMs))});
    }
    if (c.args.has(QStringLiteral("gif"))) {
        if (!writeAnimatedGif(c.args.value(QStringLiteral("gif")), gif, &error))
            return c.fail(error);
    }
    return ExitOk;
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

const Register encode(
    {{"encode"}, "FILE.bmp", "Print the LED bytes of a bitmap in hex.", {}, encodeCommand, true});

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
             true});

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
                            return int(ExitOk);
                        },
                        true});

} // namespace
} // namespace cross::cli
